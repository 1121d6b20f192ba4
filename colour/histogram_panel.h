#pragma once
// TvxMacHistogram: a fixed-size panel that draws the histogram of a bitmap, one line per level 0..255, for
// one channel (red, green, blue, hue, saturation, luminosity), the sum of red, green and blue, or the three
// colour channels over each other. Moving the pointer names the level and its pixel count; dragging marks a
// range and shows its total. Levels outside the black and white points are shaded; two lightning icons in
// the bottom corners toggle clipping indications; a right-click menu picks the channel.

#include <array>
#include <string>

#include "vector/core/types.h"
#include "vector/scene/histogram.h"
#include "vector/scene/shapes.h"

namespace zf {

class TPopupMenu;
class TvxPathData;
class TvxTimer;

class TvxMacHistogram : public TvxRectangle {
    ZF_CLASS(TvxMacHistogram, TvxRectangle)
public:
    explicit TvxMacHistogram(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // The source bitmap of the counts (not owned); setting it recounts and repaints.
    TvxBitmap* Bitmap() const;
    void SetBitmap(TvxBitmap* Value);
    TvxHistogram* Histogram() const { return FHistogram; }
    TvxHistogramMode Mode() const;
    // Switches the channel, shows its caption for one second and fires OnModeChanged.
    void SetMode(TvxHistogramMode Value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool LiveMode() const { return FLiveMode; }
    void SetLiveMode(bool Value);
    float Radius() const { return FRadius; }
    void SetRadius(float Value);
    bool ShowClipping() const { return FShowClipping; }
    void SetShowClipping(bool Value) { FShowClipping = Value; }
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool Value);
    bool ShowPopup() const { return FShowPopup; }
    void SetShowPopup(bool Value);
    bool AllowSelections() const { return FAllowSelections; }
    void SetAllowSelections(bool Value) { FAllowSelections = Value; }
    uint8_t BlackPoint() const { return FBlackPoint; }
    uint8_t WhitePoint() const { return FWhitePoint; }
    bool BlackClipping() const { return FBlackClipping; }
    bool WhiteClipping() const { return FWhiteClipping; }
    // Pointer X where the range began and where it is now; -1 while there is none.
    float SelectionStart() const { return FSelStart; }
    float SelectionEnd() const { return FSelEnd; }
    const TvxRect& BlackIconRect() const { return FBlackIconRect; }
    const TvxRect& WhiteIconRect() const { return FWhiteIconRect; }
    TvxTimer* CaptionTimer() const { return FCaptionTimer; }
    TPopupMenu* ChannelMenu() const { return FChannelMenu; }

    const TNotifyEvent& OnBlackClipping() const { return FOnBlackClipping; }
    void SetOnBlackClipping(TNotifyEvent Value) { FOnBlackClipping = std::move(Value); }
    const TNotifyEvent& OnWhiteClipping() const { return FOnWhiteClipping; }
    void SetOnWhiteClipping(TNotifyEvent Value) { FOnWhiteClipping = std::move(Value); }
    const TNotifyEvent& OnModeChanged() const { return FOnModeChanged; }
    void SetOnModeChanged(TNotifyEvent Value) { FOnModeChanged = std::move(Value); }

    // Below WhitePoint, above BlackPoint.
    virtual void SetBlackPoint(uint8_t Value);
    virtual void SetWhitePoint(uint8_t Value);
    virtual void DrawGrid();
    virtual void DoBlackClipping();
    virtual void DoWhiteClipping();
    virtual void DoModeChanged();
    virtual void HistogramChanged();
    virtual void Clear();
    // Fade in or out over 0.2 seconds; Hide waits for its fade.
    virtual void Show();
    virtual void Hide();

    // Every size change keeps the fixed size; SetBounds still moves the panel.
    void SetWidth(float Value) override;
    void SetHeight(float Value) override;
    void SetBounds(float X, float Y, float AWidth, float AHeight) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void MouseLeave() override;
    void Paint() override;
    void Realign() override;

    // The bar heights of one channel's values, each scaled by the channel's second highest peak and cut at
    // MaxHeight; all zero for values that are all zero.
    static std::array<int, 256> BarHeights(const std::array<double, 256>& Values, int MaxHeight);

protected:
    // The size the panel keeps; derived panels set their own before the size is applied.
    float FFixedWidth = 258;
    float FFixedHeight = 102;
    TPopupMenu* FChannelMenu = nullptr;

private:
    void BuildChannelMenu();
    void CaptionTimerTick();
    void UpdateIconRects();
    // The value of every level in the mode's channel (sum of red, green and blue for hmRGB).
    std::array<double, 256> LevelValues(TvxHistogramMode AMode, bool Counts) const;
    void DrawBars(TvxCanvas* ACanvas, const std::array<double, 256>& Values, TvxColor AColor, float AOpacity);
    void DrawClippingIcon(TvxCanvas* ACanvas, const TvxRect& R, bool Over, bool On, TvxColor OnColor,
                          float AOpacity);

    TvxHistogram* FHistogram = nullptr;
    std::string FCaption;
    bool FLiveMode = true;
    TNotifyEvent FOnBlackClipping;
    TNotifyEvent FOnModeChanged;
    TNotifyEvent FOnWhiteClipping;
    float FRadius = 3;
    TvxTimer* FCaptionTimer = nullptr;
    bool FShowClipping = true;
    bool FShowGrid = true;
    bool FShowPopup = true;
    float FSelStart = -1;
    float FSelEnd = -1;
    bool FAllowSelections = true;
    TvxPathData* FClipIcon = nullptr;
    uint8_t FBlackPoint = 0;
    bool FBlackClipping = false;
    TvxRect FBlackIconRect;
    bool FOverBlackIcon = false;
    uint8_t FWhitePoint = 255;
    bool FWhiteClipping = false;
    TvxRect FWhiteIconRect;
    bool FOverWhiteIcon = false;
};

} // namespace zf
