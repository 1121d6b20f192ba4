/*
 * Declares an overlay that draws sliders and push buttons on a viewer and works them through hot
 * spots. The layer owns a collection of gauges, a repeat timer and two fonts, while each gauge
 * keeps pointers to the hot spots of its own parts, so a spot found under the mouse can be traced
 * back to its gauge. Painting, change and button steps are virtual methods paired with event
 * fields, which lets descendants or plain callbacks alter the behaviour.
 */
#pragma once
// The gauge layer: a small control panel drawn over the viewer's viewport: horizontal sliders (gauges) near
// the bottom, a row of push buttons (Apply and Cancel from the start) and a caption, operated with the mouse
// through hot spots. Holding a gauge's nav button repeats its step on the repeat timer (the main loop's
// timeout; tests give the layer a timer they fire themselves).

#include <functional>
#include <memory>
#include <string>

#include "layout/graphics/font32.h"
#include "layout/view/selection_layers.h"
#include "rtl/collection.h"

namespace zf {

// Declared ahead because the callback types below take gauge pointers and the gauge and its layer
// point at one another.
class TcvGauge;
class TcvGaugeLayer;
class TTimer;

enum TcvGaugeAlign { galLeft, galRight, galCenter };
enum TcvGaugeGutterStyle { ggsSolid };
enum TcvGaugeThumbAlign { talDefault, talCenter };

using TcvGaugePositionName = std::function<void(TcvGauge* AGauge, std::string& Text)>;
using TcvGaugePainter = std::function<void(TcvGauge* AGauge, TcvBitmap32* ABitmap)>;
using TcvGaugeEvent = std::function<void(TObject* Sender, TcvGauge* AGauge)>;
using TcvCanApplyEvent = std::function<void(TObject* Sender, bool& CanApply)>;
using TcvButtonClickEvent = std::function<void(TObject* Sender, TLvHotSpot* AButton)>;

// The auto-repeat timer: ticks on the main loop every Interval milliseconds while running.
class TcvRepeatTimer : public TObject {
    ZF_CLASS(TcvRepeatTimer, TObject)
public:
    ~TcvRepeatTimer() override;
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    // Start, Stop and Running are virtual, so a descendant can replace the scheduling altogether
    // and call the protected Tick whenever it wants a repeat.
    virtual bool Running() const { return FRunning; }
    virtual void Start();
    virtual void Stop();
    int Tag = 0;
    std::function<void()> OnTick;

protected:
    void Tick() {
        // Calling an empty std::function throws, so a timer without a handler has to be caught
        // here.
        if (OnTick) OnTick();
    }

private:
    // In milliseconds: the default of 10 allows at most about 100 ticks a second.
    uint32_t FInterval = 10;
    bool FRunning = false;
    TTimer* FTimer = nullptr;
};

class TcvGauge : public TCollectionItem {
    ZF_CLASS(TcvGauge, TCollectionItem)
public:
    explicit TcvGauge(TCollection* Collection = nullptr);
    ~TcvGauge() override;

    TcvGaugeLayer* Layer() const { return FLayer; }
    TcvGaugeAlign Align = galRight;
    int MinValue = 0, MaxValue = 100;
    int Increment = 1;
    int Position() const;
    void SetPosition(int Value);
    int BarWidth = -1;
    int MaxBarWidth = 400;
    int BarHeight = 16;
    int32_t BarColor = 0x808080;
    // Colours are given without alpha and the opacity stands in a byte of its own, 0 to 255, so
    // 128 is about half.
    uint8_t BarOpacity = 128;
    int GutterMargin = 4;
    int32_t GutterColor = 0xA4A4A4;
    uint8_t GutterOpacity = 128;
    TcvGaugeGutterStyle GutterStyle = ggsSolid;
    int ThumbWidth = 10;
    int32_t ThumbColor = 0x404040;
    uint8_t ThumbOpacity = 255;
    TcvGaugeThumbAlign ThumbAlign = talDefault;
    unsigned Offset = 30;
    std::string Title;
    TFont32* TitleFont() const { return FTitleFont.get(); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool ShowNavButtons() const { return FShowNavButtons; }
    void SetShowNavButtons(bool Value);
    // A plain field like this takes a new value without running any code. Visible, Enabled and
    // ShowNavButtons go through setters instead.
    bool ShowEditor = true;
    bool KeepEditInSync = true;
    int Tag = 0;
    bool SavedEnabled = true, SavedVisible = true;
    const TRect& PaintedArea() const { return FPaintedArea; }
    TcvGaugePositionName OnPositionName;
    TcvGaugePainter OnPaintBar, OnPaintGutter, OnPaintThumb;
    TNotifyEvent OnChange;

    // These accessors fix the meaning of the FSpots indexes: 0 bar, 1 gutter, 2 thumb, 3 left
    // button, 4 right button. Code that fills the array has to keep this order.
    TLvHotSpot* BarSpot() const { return FSpots[0]; }
    TLvHotSpot* GutterSpot() const { return FSpots[1]; }
    TLvHotSpot* ThumbSpot() const { return FSpots[2]; }
    TLvHotSpot* LeftNavSpot() const { return FSpots[3]; }
    TLvHotSpot* RightNavSpot() const { return FSpots[4]; }
    bool OwnsSpot(const TLvHotSpot* H) const;

    virtual void DoChange();
    virtual void GetPositionName(std::string& Text);
    virtual void PaintBar(TBitmap32* Bitmap, const TRect& R);
    virtual void PaintGutter(TBitmap32* Bitmap, const TRect& R);
    virtual void PaintThumb(TBitmap32* Bitmap, const TRect& R);
    virtual void PaintNavButtons(TBitmap32* Bitmap, const TRect& Left, const TRect& Right);
    virtual void CalcBarRect(const TRect& View, TBitmap32* Bitmap, TRect& R, bool Compact, int BottomOffset);
    virtual bool IsValidChar(char Ch);
    virtual void Paint(const TRect& View, TBitmap32* Bitmap, int BottomOffset);
    int PositionFromX(int X);
    void PositionBounds(int P, int& Lo, int& Hi);
    int XFromPosition(int P);
    // The gutter's rectangle (control pixels).
    TRect GutterRect() const;
    void SetGutterRect(const TRect& R);

private:
    // The layer needs this to reach FLayer, FPosition and FSpots, which outsiders can read or set
    // only through the public methods.
    friend class TcvGaugeLayer;
    void PlaceSpot(TLvHotSpot* Spot, const TRect& R);
    // Hands Bitmap's part R to Painter through a bitmap of R's size.
    bool CustomPaint(const TcvGaugePainter& Painter, TBitmap32* Bitmap, const TRect& R);

    TcvGaugeLayer* FLayer = nullptr;
    // A new gauge starts about a third of the way along its default range of 0 to 100.
    int FPosition = 33;
    // Freed together with the gauge; TitleFont() only lends the pointer.
    std::unique_ptr<TFont32, TObjectDeleter> FTitleFont;
    bool FVisible = true, FEnabled = true, FShowNavButtons = true;
    TRect FPaintedArea;
    // All entries start as null, so the spot accessors can return null until the array is filled.
    TLvHotSpot* FSpots[5] = {};
};

class TcvGauges : public TCollection {
    ZF_CLASS(TcvGauges, TCollection)
public:
    TcvGauges();
    // The cast is unchecked, so the collection must hold nothing but TcvGauge items.
    TcvGauge* Items(int Index) const { return static_cast<TcvGauge*>(TCollection::Items(Index)); }
};

class TcvGaugeLayer : public TcvHotSpotSelectionLayer {
    ZF_CLASS(TcvGaugeLayer, TcvHotSpotSelectionLayer)
public:
    explicit TcvGaugeLayer(TcvImageViewer* Viewer);
    ~TcvGaugeLayer() override;

    static constexpr int GaugeHotID = 100;
    static constexpr int ButtonHotID = 1000;

    // Lent, not given: the layer stays the owner, so don't delete the timer or keep the pointer
    // across SetRepeatTimer.
    TcvRepeatTimer* RepeatTimer() const { return FTimer.get(); }
    // Takes the timer (owned from now on).
    void SetRepeatTimer(TcvRepeatTimer* Timer);
    TcvGauge* ActiveGauge = nullptr;
    bool Dragging = false;
    const TRect& PaintedArea() const { return FPaintedArea; }
    std::string Caption;
    TFont32* CaptionFont() const { return FCaptionFont.get(); }
    TFont32* ButtonFont() const { return FButtonFont.get(); }
    TcvGaugeEvent OnGaugeChange;
    // The viewer clears this while it paints the layer into a bitmap (GetMergedBitmap, ApplyLayer)
    // and restores it afterwards, so don't store a lasting choice here during such a call.
    bool ShowGauges = true;
    bool AutoLayout = true;
    TNotifyEvent OnApplied;
    TcvCanApplyEvent OnCanApply;
    TNotifyEvent OnCancel;
    TcvButtonClickEvent OnButtonClick;
    int ButtonSpacing = 15;
    TcvGaugeAlign GaugeAlign = galRight;
    TcvGauges* Gauges() const { return FGauges.get(); }
    TLvHotSpot* ApplyButton() const { return FApplyButton; }
    TLvHotSpot* CancelButton() const { return FCancelButton; }

    virtual void PaintButton(TBitmap32* Bitmap, TLvHotSpot* Button);
    virtual void GaugeChanged(TcvGauge* Gauge);
    virtual bool IsOverPanel(TPoint P);
    // Accepts the ten ASCII digits only. A minus sign or a decimal point is refused, so a
    // descendant that needs one must override this.
    virtual bool IsValidChar(char Ch) { return Ch >= '0' && Ch <= '9'; }
    virtual void DoGaugeChange(TcvGauge* Gauge);
    virtual void ButtonClicked(TLvHotSpot* Button);
    virtual bool DoCanApply();
    // The base version does no work and reports success; a descendant puts its real work here and
    // returns false to report failure.
    virtual bool Apply() { return true; }
    virtual void DoApplied();
    virtual void Cancel();
    virtual void DoButtonClick(TLvHotSpot* Button);
    virtual TcvGauge* AddGauge(const std::string& Title);
    virtual TcvGauge* AddSwitch(const std::string& Title);
    virtual TLvHotSpot* AddButton(const std::string& Name, const std::string& Caption);
    virtual bool RemoveButton(const std::string& Name);
    virtual void RemoveButtons();

    // The gauge part or push button at P (viewport, 100 %), searched from the last hot spot.
    TLvHotSpot* PanelSpotAt(TPoint P);
    TcvGauge* GaugeOfSpot(const TLvHotSpot* H) const;

    TLvHotSpot* HotSpotAt(TPoint P) override;
    bool IsOverHotSpot(TPoint P) override;
    void PaintOverlay(TBitmap32* Buffer) override;
    void VisibilityChanged() override;
    void MouseDown(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(lcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(lcl::TMouseButton Button, lcl::TShiftState Shift, int X, int Y) override;

protected:
    bool DoHitTest(int X, int Y) override;
    void PaintPanel(TBitmap32* Buffer);
    void RepeatTick();

private:
    void Unite(const TRect& R, bool& First);

    // Members are destroyed in reverse order, so unless the destructor releases them sooner the
    // gauges go first, then the fonts, and the timer last.
    std::unique_ptr<TcvRepeatTimer, TObjectDeleter> FTimer;
    TRect FPaintedArea;
    std::unique_ptr<TFont32, TObjectDeleter> FCaptionFont, FButtonFont;
    std::unique_ptr<TcvGauges, TObjectDeleter> FGauges;
    TLvHotSpot* FApplyButton = nullptr;
    TLvHotSpot* FCancelButton = nullptr;
};

} // namespace zf
