/*
 * Shows pictures in turn with two images, one showing and one free to load into. The timer, the
 * keys and a click lead through NextSlide or PreviousSlide to ChangeTo, which loads the free
 * image, swaps the roles and starts a transition; its end arrives in TransitionDone and
 * FinishChange puts both images at rest. FLeaving is set just for the length of a change and is
 * what Changing() tests. The timer runs only while the show is running and not paused.
 */
#include "catalog/views/slide_show.h"

#include <cmath>

#include "controls/small_shapes.h"
#include "platform/lcl/keys.h"
#include "vector/core/positions.h"
#include "vector/scene/kit_timers.h"

namespace zf {

ZF_PUBLISHED(TvxSlideShow) {
    using C = TvxSlideShow;
    c.Property("Animation", &C::Animation, &C::SetAnimation).Default(int(slaFade));
    c.Property("SlideSpeed", &C::SlideSpeed, &C::SetSlideSpeed).Default(0.5f);
    c.Property("IdleTime", &C::IdleTime, &C::SetIdleTime).Default(3.0f);
    c.Property("OnLoadNextSlide", &C::OnLoadNextSlide, &C::SetOnLoadNextSlide);
}

TvxSlideShow::TvxSlideShow(TComponent* AOwner) : TvxLayout(AOwner) {}

void TvxSlideShow::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetCanFocused(true);
    SetHitTest(true);
    // The loop goes over the addresses of the fields, so both images get the same set-up and are
    // stored in place.
    for (TvxSlideImage** slot : {&FSlide1, &FSlide2}) {
        auto* slide = Create<TvxSlideImage>(this);
        slide->SetStored(false);
        slide->SetLocked(true);
        // Clicks belong to the show.
        slide->SetHitTest(false);
        // The sender is the finished animation; the slide is what it moved.
        slide->SetOnAnimationFinish([this, slide](TObject*) { TransitionDone(slide); });
        AddObject(slide);
        *slot = slide;
    }
    FSlide2->SetVisible(false);
    FActiveSlide = FSlide1;
    FTimer = Create<TvxTimer>(this);
    FTimer->SetEnabled(false);
    FTimer->SetSubComponent(true);
    FTimer->SetOnTimer([this](TObject*) {
        // A tick that falls into a running change is skipped, so a slow transition is not cut
        // short by the timer.
        if (!Changing()) NextSlide();
    });
    // Before the timer existed SetIdleTime could only store the value; this call hands it on.
    SetIdleTime(FIdleTime);
    Realign();
}

void TvxSlideShow::BeforeDestruction() {
    FOnLoadNextSlide = nullptr;
    // The timer is silenced before it is freed, and its handler captures this.
    if (FTimer) {
        FTimer->SetEnabled(false);
        FTimer->SetOnTimer(nullptr);
    }
    FreeAndNil(FTimer);
    for (TvxSlideImage* slide : {FSlide1, FSlide2})
        if (slide) slide->SetOnAnimationFinish(nullptr);
    TvxLayout::BeforeDestruction();
}

void TvxSlideShow::Realign() {
    TvxLayout::Realign();
    // A change in progress places its images itself; it ends with them at rest.
    if (!FSlide1 || Changing()) return;
    PlaceAtRest(FSlide1);
    PlaceAtRest(FSlide2);
}

// Resets place, size and opacity, but leaves visibility to the caller.
void TvxSlideShow::PlaceAtRest(TvxImage* AImage) {
    AImage->SetBounds(0, 0, Width(), Height());
    AImage->SetOpacity(1);
}

TvxImage* TvxSlideShow::Other() const {
    return FActiveSlide == FSlide1 ? static_cast<TvxImage*>(FSlide2) : FSlide1;
}

void TvxSlideShow::SetIdleTime(float Value) {
    FIdleTime = Value < 0 ? 0 : Value;
    // At least one millisecond: 0 gives an interval of 1, and 3 gives 3000.
    if (FTimer) FTimer->SetInterval(uint32_t(std::lround(std::fmax(FIdleTime, 0.001f) * 1000)));
}

void TvxSlideShow::Restart() {
    // Disabling first starts the idle time over.
    FTimer->SetEnabled(false);
    FTimer->SetEnabled(FRunning && !FPaused);
}

// The handler may rewrite AIndex, which is why it is a reference. PreviousSlide on slide 0 asks
// for -1, which ends the show unless the handler turns it into a valid number. With no handler, an
// index of 0 or more counts as loaded.
bool TvxSlideShow::LoadInto(int& AIndex, TvxImage* AImage) {
    if (FOnLoadNextSlide) FOnLoadNextSlide(this, AIndex, AImage);
    return AIndex >= 0;
}

void TvxSlideShow::Start(int AIndex) {
    // Ends a running change first, so FActiveSlide is settled before a picture is loaded into it.
    if (Changing()) FinishChange();
    if (!LoadInto(AIndex, FActiveSlide)) {
        Stop();
        return;
    }
    FIndex = AIndex;
    Other()->SetVisible(false);
    FActiveSlide->SetVisible(true);
    PlaceAtRest(FActiveSlide);
    FRunning = true;
    FPaused = false;
    Restart();
}

// Leaves a running transition alone; it still ends through TransitionDone.
void TvxSlideShow::Stop() {
    FRunning = false;
    FPaused = false;
    FTimer->SetEnabled(false);
}

void TvxSlideShow::Pause() {
    if (!FRunning) return;
    FPaused = true;
    FTimer->SetEnabled(false);
}

void TvxSlideShow::Resume() {
    // Does nothing unless paused, so Resume cannot start a show that was stopped.
    if (!FPaused) return;
    FPaused = false;
    Restart();
}

void TvxSlideShow::SetPaused(bool Value) {
    if (Value) Pause();
    else Resume();
}

void TvxSlideShow::NextSlide() {
    ChangeTo(FIndex + 1, 1);
}

void TvxSlideShow::PreviousSlide() {
    ChangeTo(FIndex - 1, -1);
}

void TvxSlideShow::ChangeTo(int AIndex, int Direction) {
    // A second request during a change completes the first one at once, which frees the other
    // image for loading.
    if (Changing()) FinishChange();
    TvxImage* coming = Other();
    if (!LoadInto(AIndex, coming)) {
        Stop();
        return;
    }
    // Stores the number as the handler left it, not as it was asked for.
    FIndex = AIndex;
    // From here Changing() is true, and Realign keeps its hands off both images.
    FLeaving = FActiveSlide;
    FActiveSlide = coming;
    PlaceAtRest(coming);
    coming->SetVisible(true);
    coming->BringToFront();
    const float speed = FSlideSpeed;
    if (speed <= 0) {
        FinishChange();
        Restart();
        return;
    }
    const float w = Width(), h = Height();
    // Going back reverses a shift.
    const float sign = Direction < 0 ? -1.0f : 1.0f;
    switch (FAnimation) {
    case slaFade:
        coming->SetOpacity(0);
        coming->AnimateFloat("Opacity", 1, speed);
        break;
    case slaShiftLeft:
    case slaShiftRight: {
        // With width 800, slaShiftLeft going forward brings the new image from 800 to 0 while the
        // old one goes from 0 to -800. Going back, sign is -1 and both directions turn round.
        const float from = (FAnimation == slaShiftLeft ? w : -w) * sign;
        coming->Position()->SetX(from);
        coming->AnimateFloat("Position.X", 0, speed);
        FLeaving->AnimateFloat("Position.X", -from, speed);
        break;
    }
    case slaShiftTop:
    case slaShiftBottom: {
        const float from = (FAnimation == slaShiftTop ? h : -h) * sign;
        coming->Position()->SetY(from);
        coming->AnimateFloat("Position.Y", 0, speed);
        FLeaving->AnimateFloat("Position.Y", -from, speed);
        break;
    }
    default:
        // No visible transition: the slide image's spare number times the swap.
        static_cast<TvxSlideImage*>(coming)->SetDummyFloat(0);
        coming->AnimateFloat("DummyFloat", 1, speed);
        break;
    }
    // The idle time counts from the start of the transition: with 3 s idle and 0.5 s speed, the
    // picture rests for 2.5 s. When the show is stopped or paused the timer stays off, so a manual
    // change does not start it.
    Restart();
}

void TvxSlideShow::TransitionDone(TObject* Sender) {
    // The leaving image's animation reports here too; only the coming image's end completes the
    // change, and a late report finds Changing() false.
    if (Sender == FActiveSlide && Changing()) FinishChange();
}

// Call only while Changing(), since the leaving image is used without a check. FLeaving is cleared
// before the animations are killed, so a finish reported from there cannot come back in.
void TvxSlideShow::FinishChange() {
    TvxImage* leaving = FLeaving;
    FLeaving = nullptr;
    for (TvxImage* image : {leaving, FActiveSlide}) {
        image->KillAnimation("Opacity");
        image->KillAnimation("Position.X");
        image->KillAnimation("Position.Y");
        image->KillAnimation("DummyFloat");
    }
    leaving->SetVisible(false);
    PlaceAtRest(leaving);
    PlaceAtRest(FActiveSlide);
    static_cast<TvxSlideImage*>(FActiveSlide)->SetDummyFloat(1);
}

void TvxSlideShow::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxLayout::KeyDown(Key, KeyChar, Shift);
    switch (Key) {
    case VK_RIGHT: NextSlide(); break;
    case VK_LEFT: PreviousSlide(); break;
    case VK_SPACE: SetPaused(!FPaused); break;
    default: return;
    }
    // A key used here is zeroed to mark it as handled; other keys have returned above and keep
    // their value.
    Key = 0;
    KeyChar = 0;
}

void TvxSlideShow::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    // Read before the base call, which may reset the pressed state.
    const bool pressed = IsMouseDown();
    TvxLayout::MouseUp(Button, Shift, X, Y);
    if (pressed && Button == mbLeft) NextSlide();
}

} // namespace zf
