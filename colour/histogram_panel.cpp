/*
 * Turns the level table of an owned TvxHistogram into bars and a text readout on a panel of fixed
 * size. SetMode passes the channel to the histogram, shows its name and starts a one-second timer;
 * until that timer ends, pointer moves leave the caption alone. After that MouseMove writes level
 * and count into the same caption and keeps the selection and the icon hover flags, and Paint
 * draws from those fields. AfterConstruction must have run before the panel is used, since it
 * creates the histogram, timer, menu and icon path.
 */
#include "colour/histogram_panel.h"

#include <algorithm>
#include <cmath>

#include "framework/translation.h"
#include "platform/lcl/cursors.h"
#include "platform/lcl/menus.h"
#include "rtl/numbers.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/kit_timers.h"

namespace zf {

// The clipping flags and the selection are not published: they are run-time state that the pointer
// handlers change.
ZF_PUBLISHED(TvxMacHistogram) {
    using T = TvxMacHistogram;
    c.Property("AllowSelections", &T::AllowSelections, &T::SetAllowSelections).Default(true);
    c.Property("BlackPoint", &T::BlackPoint, &T::SetBlackPoint).Default(0);
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("LiveMode", &T::LiveMode, &T::SetLiveMode).Default(true);
    c.Property("Mode", &T::Mode, &T::SetMode);
    c.Property("Radius", &T::Radius, &T::SetRadius).Default(0);
    c.Property("ShowClipping", &T::ShowClipping, &T::SetShowClipping).Default(true);
    c.Property("ShowGrid", &T::ShowGrid, &T::SetShowGrid).Default(true);
    c.Property("ShowPopup", &T::ShowPopup, &T::SetShowPopup).Default(true);
    c.Property("WhitePoint", &T::WhitePoint, &T::SetWhitePoint).Default(255);
    c.Property("OnBlackClipping", &T::OnBlackClipping, &T::SetOnBlackClipping);
    c.Property("OnModeChanged", &T::OnModeChanged, &T::SetOnModeChanged);
    c.Property("OnWhiteClipping", &T::OnWhiteClipping, &T::SetOnWhiteClipping);
}

namespace {

// The control set's cross cursor; its picture is registered above this folder.
constexpr TCursor crHistogramCross = 10005;

constexpr const char* ClippingIconPath =
    "M 326.094,313.606 L 365,276.575 L 325.313,346.575 L 314.531,326.731 L 275,366.575 L 315.156,296.575 "
    "L 326.094,313.606 Z";

// Caption is what SetMode shows on the panel, MenuEntry what BuildChannelMenu lists.
struct TModeText {
    const char* Caption;
    const char* MenuEntry;
};
// Indexed by the TvxHistogramMode value, so the rows must stay in the order of the enumeration
// from hmRGB to hmComposite.
constexpr TModeText ModeTexts[] = {
    {"RGB mode", "RGB"},
    {"Red channel", "Red"},
    {"Green channel", "Green"},
    {"Blue channel", "Blue"},
    {"Hue", "Hue"},
    {"Saturation", "Saturation"},
    {"Luminosity", "Luminosity"},
    {"Composite mode", "Composite"},
};

// Alpha comes first: 0xDC is 220 of 255, so bars drawn over each other in composite mode let the
// lower ones show through.
constexpr TvxColor BarRed = 0xDCA40000, BarGreen = 0xDC008000, BarBlue = 0xDC1B50E8, BarGrey = 0xDC808080;

// Grey serves the modes without a colour of their own. Composite does not depend on this choice,
// because Paint draws its three channels with their colours directly.
TvxColor ModeColor(TvxHistogramMode mode) {
    switch (mode) {
    case hmRed:
        return BarRed;
    case hmGreen:
        return BarGreen;
    case hmBlue:
        return BarBlue;
    default:
        return BarGrey;
    }
}

} // namespace

TvxMacHistogram::TvxMacHistogram(TComponent* AOwner) : TvxRectangle(AOwner) {}

// Builds the owned parts in the order they are needed: the histogram before anything asks for the
// mode, the timer before SetMode starts it. The closing SetMode call therefore runs against a
// complete panel.
void TvxMacHistogram::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    FHistogram = Create<TvxHistogram>();
    FHistogram->SetOnCalculated([this](TObject*) { HistogramChanged(); });
    // Calls the base directly with the fixed size and keeps the current position.
    TvxRectangle::SetBounds(Position()->X(), Position()->Y(), FFixedWidth, FFixedHeight);
    Fill()->SetStyle(vxBrushSolid);
    Fill()->SetColor("#FF000000");
    Stroke()->SetStyle(vxBrushSolid);
    Stroke()->SetColor("#FF444444");
    SetStrokeThickness(1);
    SetCorners(TvxCorners{vxCornerTopLeft, vxCornerTopRight});
    SetxRadius(FRadius);
    SetyRadius(FRadius);
    SetCursor(crHistogramCross);
    SetHitTest(true);
    // Set straight into the field; the SetMode call below starts the timer that clears it.
    FCaption = TranslateText("RGB mode");
    FCaptionTimer = Create<TvxTimer>(this);
    FCaptionTimer->SetEnabled(false);
    FCaptionTimer->SetInterval(1000);
    FCaptionTimer->SetOnTimer([this](TObject*) { CaptionTimerTick(); });
    FClipIcon = Create<TvxPathData>();
    FClipIcon->SetData(ClippingIconPath);
    FChannelMenu = Create<TPopupMenu>(this);
    // The entries are made when the menu opens, so the check mark and the translated texts match
    // that moment.
    FChannelMenu->OnPopup = [this](TObject*) { BuildChannelMenu(); };
    SetPopupMenu(FChannelMenu);
    UpdateIconRects();
    SetMode(hmRGB);
}

// The timer goes first so that no tick reaches a half-dismantled panel, and the menu is detached
// before it is freed so that the base does not keep a dangling pointer. The base teardown comes
// last.
void TvxMacHistogram::BeforeDestruction() {
    FreeAndNil(FCaptionTimer);
    FreeAndNil(FClipIcon);
    SetPopupMenu(nullptr);
    FreeAndNil(FChannelMenu);
    FreeAndNil(FHistogram);
    TvxRectangle::BeforeDestruction();
}

// --- properties

TvxBitmap* TvxMacHistogram::Bitmap() const {
    return FHistogram ? FHistogram->Bitmap() : nullptr;
}

void TvxMacHistogram::SetBitmap(TvxBitmap* Value) {
    if (FHistogram) FHistogram->SetBitmap(Value);
}

TvxHistogramMode TvxMacHistogram::Mode() const {
    return FHistogram ? FHistogram->Mode() : hmRGB;
}

// There is no early return for an unchanged mode: choosing the current channel again shows its
// caption once more and fires OnModeChanged.
void TvxMacHistogram::SetMode(TvxHistogramMode Value) {
    if (FHistogram) FHistogram->SetMode(Value);
    // The clamp keeps the caption lookup inside ModeTexts.
    SetCaption(TranslateText(ModeTexts[std::clamp<int>(Value, hmRGB, hmComposite)].Caption));
    if (!IsDesigning() && FCaptionTimer) {
        // Restarted, so a second change shows its caption for a full second too.
        FCaptionTimer->SetEnabled(false);
        FCaptionTimer->SetEnabled(true);
    }
    Repaint();
    DoModeChanged();
}

// Works as a one-shot: the first tick switches the timer off. That also lets MouseMove write its
// readout again, since it returns early while the timer is enabled.
void TvxMacHistogram::CaptionTimerTick() {
    if (IsDesigning() || IsLoading() || IsDestroying()) return;
    FCaptionTimer->SetEnabled(false);
    SetCaption("");
    Repaint();
}

// Does not start the timer. The text stays until a running timer, a mode change or the pointer
// handlers replace or clear it.
void TvxMacHistogram::SetCaption(const std::string& Value) {
    if (Value == FCaption) return;
    FCaption = Value;
    Repaint();
}

void TvxMacHistogram::SetLiveMode(bool Value) {
    if (Value == FLiveMode) return;
    FLiveMode = Value;
    SetCursor(Value ? crHistogramCross : lcl::crDefault);
}

void TvxMacHistogram::SetRadius(float Value) {
    if (Value == FRadius) return;
    FRadius = Value;
    SetxRadius(Value);
    SetyRadius(Value);
}

void TvxMacHistogram::SetShowGrid(bool Value) {
    if (Value == FShowGrid) return;
    FShowGrid = Value;
    Repaint();
}

// Hiding the menu only detaches it; the panel keeps the object and can attach it again later.
void TvxMacHistogram::SetShowPopup(bool Value) {
    if (Value == FShowPopup) return;
    FShowPopup = Value;
    SetPopupMenu(Value ? FChannelMenu : nullptr);
}

// Keeps FBlackPoint below FWhitePoint: with the white point at 200, a request for 230 ends at 199.
// The white point is at least 1 by the matching rule in SetWhitePoint, so the subtraction cannot
// go below 0.
void TvxMacHistogram::SetBlackPoint(uint8_t Value) {
    if (Value == FBlackPoint) return;
    FBlackPoint = static_cast<uint8_t>(std::min<int>(Value, FWhitePoint - 1));
    Repaint();
}

// The mirror of SetBlackPoint: with the black point at 100, a request for 40 ends at 101. The
// black point is at most 254, so adding 1 still fits a byte.
void TvxMacHistogram::SetWhitePoint(uint8_t Value) {
    if (Value == FWhitePoint) return;
    FWhitePoint = static_cast<uint8_t>(std::max<int>(Value, FBlackPoint + 1));
    Repaint();
}

// --- size

void TvxMacHistogram::SetWidth(float) {
    TvxRectangle::SetWidth(FFixedWidth);
}

void TvxMacHistogram::SetHeight(float) {
    TvxRectangle::SetHeight(FFixedHeight);
}

// The position passes through, while the requested size is dropped in favour of the fixed one.
void TvxMacHistogram::SetBounds(float X, float Y, float, float) {
    TvxRectangle::SetBounds(X, Y, FFixedWidth, FFixedHeight);
}

void TvxMacHistogram::Realign() {
    TvxRectangle::Realign();
    UpdateIconRects();
}

void TvxMacHistogram::UpdateIconRects() {
    const float w = Width(), h = Height();
    FBlackIconRect = {4, h - 19, 19, h - 4};
    FWhiteIconRect = {w - 19, h - 19, w - 4, h - 4};
}

// --- events

void TvxMacHistogram::DoBlackClipping() {
    if (FOnBlackClipping) FOnBlackClipping(this);
}

void TvxMacHistogram::DoWhiteClipping() {
    if (FOnWhiteClipping) FOnWhiteClipping(this);
}

void TvxMacHistogram::DoModeChanged() {
    if (FOnModeChanged) FOnModeChanged(this);
}

// A recount can finish before the panel has been placed on a parent, and then there is nothing to
// repaint.
void TvxMacHistogram::HistogramChanged() {
    if (Parent()) Repaint();
}

void TvxMacHistogram::Clear() {}

// Visibility comes before the fade, as a hidden panel would show none of it. Hide leaves the
// opacity at 0, so the next Show fades up from there.
void TvxMacHistogram::Show() {
    if (Visible()) return;
    SetVisible(true);
    AnimateFloat("Opacity", 1, 0.2f);
}

// The waiting animation matters here: making the panel invisible at once would cut the fade off.
void TvxMacHistogram::Hide() {
    if (!Visible()) return;
    AnimateFloatWait("Opacity", 0, 0.2f);
    SetVisible(false);
}

// Runs on every opening, so the old entries are removed first or the list would grow each time.
void TvxMacHistogram::BuildChannelMenu() {
    TMenuItem* root = FChannelMenu->Items();
    root->Clear();
    for (int mode = hmRGB; mode <= hmComposite; ++mode) {
        auto* item = Create<TMenuItem>(FChannelMenu);
        item->SetCaption(TranslateText(ModeTexts[mode].MenuEntry));
        item->SetChecked(mode == Mode());
        // The tag carries the mode from the loop to the click handler, which reads it back through
        // the captured item.
        item->SetTag(mode);
        item->OnClick = [this, item](TObject*) { SetMode(static_cast<TvxHistogramMode>(item->Tag())); };
        root->Add(item);
    }
}

// --- the counts

std::array<double, 256> TvxMacHistogram::LevelValues(TvxHistogramMode AMode, bool Counts) const {
    std::array<double, 256> values{};
    const TvxHistogram::TLevels& table = Counts ? FHistogram->Counts() : FHistogram->Shares();
    for (int level = 0; level < 256; ++level) {
        const auto& row = table[level];
        switch (AMode) {
        case hmRed:
            values[level] = row[hcRed];
            break;
        case hmGreen:
            values[level] = row[hcGreen];
            break;
        case hmBlue:
            values[level] = row[hcBlue];
            break;
        case hmHue:
            values[level] = row[hcHue];
            break;
        case hmSaturation:
            values[level] = row[hcSaturation];
            break;
        case hmLuminosity:
            values[level] = row[hcLuminosity];
            break;
        // Reached by hmRGB and hmComposite. Paint asks for the three channels one by one in
        // composite mode, so there the sum serves the pointer readout.
        default:
            values[level] = row[hcRed] + row[hcGreen] + row[hcBlue];
            break;
        }
    }
    return values;
}

std::array<int, 256> TvxMacHistogram::BarHeights(const std::array<double, 256>& Values, int MaxHeight) {
    // The scale is the peak before the last rise: a single spike is cut at the top instead of flattening
    // every other bar.
    double m = 0, s = 0;
    // m is the running maximum in level order and s the maximum it replaced. For 40, 50, 200, 100
    // the pair ends as m = 200, s = 50; with a MaxHeight of 100 the bars become 80, 100, 100, 100,
    // the last two cut from 400 and 200. The 100 after the peak does not change s, because it
    // never exceeds m.
    for (double v : Values) {
        if (v > m) {
            s = m;
            m = v;
        }
    }
    // If the first non-zero value is also the largest, nothing was replaced and the peak itself is
    // the scale: 200, 100 gives heights 100 and 50.
    if (s == 0) s = m;
    std::array<int, 256> heights{};
    // Values that are all zero leave here, before the division by s.
    if (s <= 0) return heights;
    for (size_t i = 0; i < Values.size(); ++i)
        heights[i] = static_cast<int>(std::min<int64_t>(Round(Values[i] / s * MaxHeight), MaxHeight));
    return heights;
}

// --- painting

void TvxMacHistogram::DrawBars(TvxCanvas* ACanvas, const std::array<double, 256>& Values, TvxColor AColor,
                               float AOpacity) {
    const float h = Height();
    // Two units less than the panel's height, so the tallest bar stays clear of the top and bottom
    // edge: 100 at a height of 102.
    const std::array<int, 256> heights = BarHeights(Values, static_cast<int>(Round(h)) - 2);
    ACanvas->Stroke()->SetSolidColor(AColor);
    for (int i = 0; i < 256; ++i) {
        if (heights[i] <= 0) continue;
        // Level i has the one-unit column that starts at i + 1, and the half puts the line in its
        // middle. Level 0 is drawn at 1.5 and level 255 at 256.5, which leaves one unit free on
        // either side of a 258 wide panel. MouseMove relies on the same offset.
        const float x = i + 1 + 0.5f;
        ACanvas->DrawLine({x, h - 1}, {x, h - 1 - heights[i]}, AOpacity);
    }
}

// Needs a valid canvas, which Paint has checked before it calls.
void TvxMacHistogram::DrawGrid() {
    if (!FShowGrid) return;
    TvxCanvas* canvas = Canvas();
    canvas->SetStrokeDash(vxDashDashDotDot);
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor("#FF262626");
    // Four lines cut the 255 steps into fifths, at 51.5, 102.5, 153.5 and 204.5.
    for (int k = 1; k <= 4; ++k) {
        const float x = 51.0f * k + 0.5f;
        canvas->DrawLine({x, 1}, {x, Height() - 2}, AbsoluteOpacity());
    }
    // Put back to solid, or the dashes would carry over to whatever is drawn next.
    canvas->SetStrokeDash(vxDashSolid);
}

// Hover paints the icon white and the switched-on state paints its colour over that, so an icon
// that is both shows its colour on a white base. With neither, nothing is drawn and the corner
// looks empty until the pointer finds it.
void TvxMacHistogram::DrawClippingIcon(TvxCanvas* ACanvas, const TvxRect& R, bool Over, bool On,
                                       TvxColor OnColor, float AOpacity) {
    if (!Over && !On) return;
    ACanvas->Fill()->SetStyle(vxBrushSolid);
    if (Over) {
        ACanvas->Fill()->SetSolidColor(0xFFFFFFFF);
        ACanvas->FillPath(FClipIcon, R, AOpacity);
    }
    if (On) {
        ACanvas->Fill()->SetSolidColor(OnColor);
        ACanvas->FillPath(FClipIcon, R, AOpacity);
    }
}

// Paints from back to front: the rectangle, the selection, the grid, the bars, the shading outside
// the two points, the caption and the icons. The canvas state is saved first and restored at the
// end, so the brush, dash and font changes do not leak to other controls.
void TvxMacHistogram::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const int saved = canvas->SaveCanvas();
    TvxRectangle::Paint();
    const float W = Width(), H = Height(), opacity = AbsoluteOpacity();
    canvas->SetStrokeThickness(1);
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetStyle(vxBrushSolid);

    // Both ends are -1 while there is no selection. A drag may run to the left, so the smaller end
    // is taken as the left edge.
    if (FSelStart >= 0 && FSelEnd >= 0) {
        canvas->Fill()->SetSolidColor(vxColor(100, 149, 177, 220));
        canvas->FillRect({std::min(FSelStart, FSelEnd), 1, std::max(FSelStart, FSelEnd), H - 2}, 0, 0,
                         AllCorners, 0.9f * opacity, vxCornerRound);
    }
    DrawGrid();
    canvas->SetStrokeDash(vxDashSolid);

    if (FHistogram && FHistogram->PixelCount() > 0 && !IsDesigning()) {
        canvas->Stroke()->SetColor("#FF262626");
        // Composite draws three separate layers, and each is scaled by its own peak in BarHeights,
        // so heights cannot be compared between the colours.
        if (Mode() == hmComposite) {
            DrawBars(canvas, LevelValues(hmRed, false), BarRed, opacity);
            DrawBars(canvas, LevelValues(hmGreen, false), BarGreen, opacity);
            DrawBars(canvas, LevelValues(hmBlue, false), BarBlue, opacity);
        } else {
            DrawBars(canvas, LevelValues(Mode(), false), ModeColor(Mode()), opacity);
        }
    }

    const TvxColor shade = vxColor(192, 192, 192, 220);
    // At the default points of 0 and 255 neither shade nor marker line is drawn.
    if (FBlackPoint > 0) {
        canvas->Fill()->SetSolidColor(shade);
        canvas->FillRect({0, 1, static_cast<float>(FBlackPoint), H - 1}, 0, 0, AllCorners, 0.2f * opacity,
                         vxCornerRound);
        canvas->Stroke()->SetSolidColor(shade);
        canvas->DrawLine({FBlackPoint + 0.5f, H - 1}, {FBlackPoint + 0.5f, 1}, 0.3f * opacity);
    }
    if (FWhitePoint < 255) {
        canvas->Fill()->SetSolidColor(shade);
        canvas->FillRect({FWhitePoint + 1.0f, 1, W - 1, H - 1}, 0, 0, AllCorners, 0.2f * opacity,
                         vxCornerRound);
        canvas->Stroke()->SetSolidColor(shade);
        canvas->DrawLine({FWhitePoint + 0.5f, H - 1}, {FWhitePoint + 0.5f, 1}, 0.3f * opacity);
    }

    if (!FCaption.empty()) {
        canvas->Font()->SetFamily("Arial");
        canvas->Font()->SetSize(10);
        canvas->Fill()->SetColor("#FF9F9F9F");
        // A carriage return splits the caption in two, and the part before it goes to the right:
        // "Level: 5\rCount: 12" puts the count on the left and the level on the right. Without one
        // the whole text stands on the left.
        const size_t cr = FCaption.find('\r');
        const std::string left = cr == std::string::npos ? FCaption : FCaption.substr(cr + 1);
        const std::string right = cr == std::string::npos ? std::string() : FCaption.substr(0, cr);
        const TvxRect leftBox{10, 6, 140, 20}, rightBox{W - 140, 6, W - 10, 20};
        canvas->FillText(leftBox, leftBox, left, false, opacity, vxTextAlignNear, vxTextAlignCenter);
        if (!right.empty())
            canvas->FillText(rightBox, rightBox, right, false, opacity, vxTextAlignFar, vxTextAlignCenter);
    }

    if (FShowClipping) {
        DrawClippingIcon(canvas, FBlackIconRect, FOverBlackIcon, FBlackClipping, vxColor(0, 0, 255, 220),
                         opacity);
        DrawClippingIcon(canvas, FWhiteIconRect, FOverWhiteIcon, FWhiteClipping, vxColor(255, 0, 0, 220),
                         opacity);
    }
    if (saved >= 0) canvas->RestoreCanvas(saved);
}

// --- the pointer

void TvxMacHistogram::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxRectangle::MouseMove(Shift, X, Y, Dx, Dy);
    if (IsDesigning() || !FLiveMode || (FCaptionTimer && FCaptionTimer->Enabled())) return;
    // The accepted X range 1..256 maps to levels 0..255, which keeps the index into counts below
    // valid.
    if (!FHistogram || FHistogram->PixelCount() <= 0 || X < 1 || X > 256) return;
    const std::array<double, 256> counts = LevelValues(Mode(), true);
    const int level = static_cast<int>(Round(X - 1));
    std::string text = TranslateText("Level") + ": " + std::to_string(level) + "\r" + TranslateText("Count") +
                       ": " + std::to_string(Round(counts[level]));
    // The right button marks a range even when AllowSelections is off; that flag governs the left
    // button alone.
    if ((FAllowSelections && Shift.Contains(ssLeft)) || Shift.Contains(ssRight)) {
        // -1 can mark a missing start because an accepted X is at least 1. The start stays put for
        // the rest of the drag while the end follows the pointer.
        if (FSelStart == -1) FSelStart = X;
        FSelEnd = X;
        // Pointer positions become levels through the same minus one as above. A drag from 21 back
        // to 11 gives a = 10 and b = 20, and the sum includes both ends, so it covers 11 levels.
        const int a = static_cast<int>(std::clamp<int64_t>(Round(std::min(FSelStart, FSelEnd) - 1), 0, 255));
        const int b = static_cast<int>(std::clamp<int64_t>(Round(std::max(FSelStart, FSelEnd) - 1), 0, 255));
        int64_t n = 0;
        for (int i = a; i <= b; ++i)
            n += Round(counts[i]);
        text = TranslateText("Level") + ": " + std::to_string(a) + ".." + std::to_string(b) + "\r" +
               TranslateText("Count") + ": " + std::to_string(n);
    } else {
        // A move without a selecting button drops any range left over.
        FSelStart = FSelEnd = -1;
    }
    // Written to the field directly, since SetCaption would add a repaint to the one at the end.
    FCaption = text;
    FOverBlackIcon = vxPtInRect({X, Y}, FBlackIconRect);
    FOverWhiteIcon = vxPtInRect({X, Y}, FWhiteIconRect);
    SetCursor(FOverBlackIcon || FOverWhiteIcon ? lcl::crHandPoint : lcl::crDefault);
    Repaint();
}

void TvxMacHistogram::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxRectangle::MouseDown(Button, Shift, X, Y);
    // Run as a move first, so that the hover flags tested below belong to the pressed point and a
    // drag range starts right there.
    MouseMove(Shift, X, Y, 0, 0);
    if (FOverBlackIcon) FBlackClipping = !FBlackClipping;
    if (FBlackClipping) DoBlackClipping();
    if (FOverWhiteIcon) FWhiteClipping = !FWhiteClipping;
    if (FWhiteClipping) DoWhiteClipping();
}

// The hover flags stay as they are, because the pointer is still over the panel; MouseLeave is
// where they are reset.
void TvxMacHistogram::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxRectangle::MouseUp(Button, Shift, X, Y);
    FSelStart = FSelEnd = -1;
    FCaption.clear();
    Repaint();
}

void TvxMacHistogram::MouseLeave() {
    TvxRectangle::MouseLeave();
    FCaption.clear();
    FSelStart = FSelEnd = -1;
    FOverBlackIcon = FOverWhiteIcon = false;
    Repaint();
}

} // namespace zf
