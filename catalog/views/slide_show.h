#pragma once
// TvxSlideShow: pictures shown one after another in two slide images that take turns. Each change asks
// OnLoadNextSlide to load the coming picture into the image that is not showing, then brings that image in
// with the chosen transition (a fade, a shift from one side, or none: a timed swap) over SlideSpeed seconds.
// Between changes the show idles IdleTime seconds. A click or the Right key shows the next slide, Left the
// previous one, Space pauses and resumes.

#include <functional>

#include "vector/scene/background.h"

namespace zf {

class TvxImage;
class TvxSlideImage;
class TvxTimer;

enum TvxSlideAnimation { slaNone, slaFade, slaShiftLeft, slaShiftRight, slaShiftTop, slaShiftBottom, slaPath };
ZF_ENUM_NAMES(TvxSlideAnimation, "slaNone", "slaFade", "slaShiftLeft", "slaShiftRight", "slaShiftTop",
              "slaShiftBottom", "slaPath")

// Idx: the slide wanted, which the handler may change (below 0 ends the show); AImage: where to load it.
using TvxSlideEvent = std::function<void(TObject* Sender, int& Idx, TvxImage* AImage)>;

class TvxSlideShow : public TvxLayout {
    ZF_CLASS(TvxSlideShow, TvxLayout)
public:
    explicit TvxSlideShow(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Realign() override;
    void KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;

    // Loads slide AIndex into the active image at once and runs the show from there.
    virtual void Start(int AIndex);
    virtual void Stop();
    virtual void Pause();
    virtual void Resume();
    virtual void PreviousSlide();
    virtual void NextSlide();

    TvxSlideImage* Slide1() const { return FSlide1; }
    TvxSlideImage* Slide2() const { return FSlide2; }
    // The image on show (after a change, the one coming in).
    TvxImage* ActiveSlide() const { return FActiveSlide; }
    // The number of the slide on show (Index is the object's place among its siblings). Setting it only
    // stores the number: the next change counts from it.
    int SlideIndex() const { return FIndex; }
    void SetSlideIndex(int Value) { FIndex = Value; }
    bool Paused() const { return FPaused; }
    void SetPaused(bool Value);
    bool Running() const { return FRunning; }
    bool Changing() const { return FLeaving != nullptr; }

    TvxSlideAnimation Animation() const { return FAnimation; }
    void SetAnimation(TvxSlideAnimation Value) { FAnimation = Value; }
    // Seconds a change takes.
    float SlideSpeed() const { return FSlideSpeed; }
    void SetSlideSpeed(float Value) { FSlideSpeed = Value < 0 ? 0 : Value; }
    // Seconds between changes while the show runs.
    float IdleTime() const { return FIdleTime; }
    void SetIdleTime(float Value);
    const TvxSlideEvent& OnLoadNextSlide() const { return FOnLoadNextSlide; }
    void SetOnLoadNextSlide(TvxSlideEvent Value) { FOnLoadNextSlide = std::move(Value); }

private:
    void ChangeTo(int AIndex, int Direction);
    bool LoadInto(int& AIndex, TvxImage* AImage);
    void TransitionDone(TObject* Sender);
    void FinishChange();
    void PlaceAtRest(TvxImage* AImage);
    void Restart();
    TvxImage* Other() const;

    TvxSlideImage* FSlide1 = nullptr; // owned children
    TvxSlideImage* FSlide2 = nullptr;
    TvxImage* FActiveSlide = nullptr;
    TvxImage* FLeaving = nullptr; // the image going out during a change
    TvxTimer* FTimer = nullptr;   // owned
    int FIndex = 0;
    bool FPaused = false;
    bool FRunning = false;
    TvxSlideAnimation FAnimation = slaFade;
    float FSlideSpeed = 0.5f;
    float FIdleTime = 3;
    TvxSlideEvent FOnLoadNextSlide;
};

} // namespace zf
