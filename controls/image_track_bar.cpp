/*
 * Draws the slider from bitmaps and turns mouse and key input into a value. The input routes end
 * in SetValue, which hands over to Validate for snapping, clamping, the event and the repaint;
 * while loading, values are stored raw. Paint measures the thumb's travel into FTrackLength, and
 * OnThumb and MouseMove reuse that number, so hits and drags follow the last painted geometry. A
 * press only starts a drag, whereas a click on the track acts at release.
 */
#include "controls/image_track_bar.h"

#include <algorithm>
#include <cmath>

#include "controls/unit_services.h"
#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/bitmap_resource.h"
#include "vector/core/canvas.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxMacTrackbarImages)

ZF_PUBLISHED(TvxMacTrackbar) {
    using C = TvxMacTrackbar;
    // The defaults repeat the field initialisers of the class, such as 25 for Value and 100 for
    // PosMax; change both places together.
    c.Property("DblClickSetsTo", &C::DblClickSetsTo, &C::SetDblClickSetsTo).Default(cNoDblClickValue);
    c.Property("Frequency", &C::Frequency, &C::SetFrequency).Default(1);
    c.Property("Flooded", &C::Flooded, &C::SetFlooded);
    c.Property("TrackbarStyle", &C::TrackbarStyle, &C::SetTrackbarStyle);
    c.Property("Value", &C::Value, &C::SetValue).Default(25);
    c.Property("PosMin", &C::PosMin, &C::SetPosMin).Default(0);
    c.Property("PosMax", &C::PosMax, &C::SetPosMax).Default(100);
    c.Property("OnValueChanged", &C::OnValueChanged, &C::SetOnValueChanged);
}

namespace {

// SetStyle joins these into resource names: the third row gives TBITunesL for the left cap but
// TBCvaToff for the thumb, the last one TBSimpleToffR.
struct TLook {
    int32_t Offset;
    const char* Track;  // prefix of the caps and middles
    const char* Thumb;  // prefix of the two thumbs
    const char* Suffix; // after "Toff" and "Ton"
};

// In the order of TvxMacTrackbarStyle.
constexpr TLook Looks[] = {
    {3, "TBITunes", "TBITunes", ""},  {4, "TBIPhone", "TBIPhone", ""}, {8, "TBITunes", "TBCva", ""},
    {5, "TBITunes", "TBAmber", ""},   {41, "TBLarge", "TBLarge", ""},  {3, "TBSimple", "TBSimple", ""},
    {3, "TBSimple", "TBSimple", "R"},
};

void Load(TvxBitmap*& Target, const std::string& Name) {
    // Fetched before the old picture is freed, so a load that throws leaves Target pointing at a
    // live bitmap.
    TvxBitmap* loaded = vxBitmapFromResource(Name);
    FreeAndNil(Target);
    Target = loaded;
}

} // namespace

// --- pictures ------------------------------------------------------------------------------------------

TvxMacTrackbarImages::TvxMacTrackbarImages() = default;

void TvxMacTrackbarImages::AfterConstruction() {
    TPersistent::AfterConstruction();
    for (TvxBitmap** b : {&bmpL, &bmpR, &bmpM, &bmpMoff, &bmpToff, &bmpTon}) *b = Create<TvxBitmap>(1, 1);
    SetStyle(tbsITunes);
}

void TvxMacTrackbarImages::BeforeDestruction() {
    for (TvxBitmap** b : {&bmpL, &bmpR, &bmpM, &bmpMoff, &bmpToff, &bmpTon}) FreeAndNil(*b);
    TPersistent::BeforeDestruction();
}

void TvxMacTrackbarImages::SetStyle(TvxMacTrackbarStyle Value) {
    FStyle = Value;
    // A value of 7 is past the seven rows: row 0 then supplies the names, Offset stays, and Style
    // still reports 7.
    const bool known = static_cast<size_t>(Value) < std::size(Looks);
    const TLook& look = Looks[known ? Value : tbsITunes];
    if (known) Offset = look.Offset;
    const std::string track = look.Track, thumb = look.Thumb, suffix = look.Suffix;
    Load(bmpL, track + "L");
    Load(bmpR, track + "R");
    Load(bmpM, track + "M");
    Load(bmpMoff, track + "Moff");
    Load(bmpToff, thumb + "Toff" + suffix);
    Load(bmpTon, thumb + "Ton" + suffix);
}

// --- the track bar -------------------------------------------------------------------------------------

TvxMacTrackbar::TvxMacTrackbar(TComponent* AOwner) : TvxControl(AOwner) {}

void TvxMacTrackbar::AfterConstruction() {
    TvxControl::AfterConstruction();
    FImages = Create<TvxMacTrackbarImages>();
    SetCanFocused(true);
    SetHeight(20);
    SetWidth(150);
    FTrackLength = Width();
}

void TvxMacTrackbar::BeforeDestruction() {
    FreeAndNil(FImages);
    TvxControl::BeforeDestruction();
}

void TvxMacTrackbar::DoValueChanged() {
    if (FOnValueChanged) FOnValueChanged(this);
}

void TvxMacTrackbar::SetValue(int32_t Value) {
    if (Value == FValue) return;
    FValue = Value;
    // The limits may still be on their way while loading, so clamping now could cut a value that
    // the final range allows.
    if (IsLoading()) return;
    Validate();
}

void TvxMacTrackbar::Validate() {
    const int64_t f = FFrequency, a = FValue;
    // Snaps to the nearest multiple, negatives too: with f 10, 37 gives 30 + 10 = 40 and -37 gives
    // -30 - 10 = -40. Clamping comes second, so a limit wins over the grid: 97 with PosMax 95
    // becomes 100, then 95. SetFrequency keeps f at 1 or more, so the division holds.
    const int64_t snapped = (a / f) * f + Round(static_cast<double>(a % f) / static_cast<double>(f)) * f;
    FValue = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(snapped, FPosMin), FPosMax));
    DoValueChanged();
    Repaint();
}

void TvxMacTrackbar::SetPosMin(int32_t Value) {
    if (FPosMin == Value) return;
    FPosMin = Value;
    if (!IsLoading()) Validate();
}

void TvxMacTrackbar::SetPosMax(int32_t Value) {
    if (FPosMax == Value) return;
    FPosMax = Value;
    if (!IsLoading()) Validate();
}

void TvxMacTrackbar::SetFrequency(int32_t Value) {
    // Zero would break the division in Validate, and a step longer than the range is ignored: 0 to
    // 100 takes 100 but not 101. The subtraction is done in 64 bits so that it can't overflow.
    if (Value == FFrequency || Value < 1 || static_cast<int64_t>(Value) > static_cast<int64_t>(FPosMax) - FPosMin)
        return;
    FFrequency = Value;
    if (!IsLoading()) Validate();
}

void TvxMacTrackbar::SetFlooded(bool Value) {
    if (FFlooded == Value) return;
    FFlooded = Value;
    Repaint();
}

TvxMacTrackbarStyle TvxMacTrackbar::TrackbarStyle() const {
    return FImages ? FImages->Style() : tbsITunes;
}

void TvxMacTrackbar::SetTrackbarStyle(TvxMacTrackbarStyle Value) {
    if (!FImages || FImages->Style() == Value) return;
    FImages->SetStyle(Value);
    Repaint();
}

void TvxMacTrackbar::Paint() {
    TvxControl::Paint();
    if (!FImages) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    TvxBitmap* thumb = FImages->bmpToff;
    TvxBitmap* left = FImages->bmpL;
    TvxBitmap* right = FImages->bmpR;
    const float opacity = AbsoluteOpacity();
    auto draw = [&](TvxBitmap* b, float x, float y, bool fast) {
        const float w = static_cast<float>(b->Width()), h = static_cast<float>(b->Height());
        canvas->DrawBitmap(b, {0, 0, w, h}, {x, y, x + w, y + h}, opacity, fast, 1);
    };
    // The range is taken as at least 1: a zero or reversed range draws the thumb at the start.
    const float range = std::max(Range(), 1.0f);
    // Only the width beyond the thumb is travel: width 150, thumb 20 and value 25 of 0 to 100 give
    // 0.25 * 130 = 32.5.
    const float thumbX = static_cast<float>(FValue - FPosMin) / range * (Width() - static_cast<float>(thumb->Width()));
    const float half = static_cast<float>(thumb->Width()) / 2;
    const float dy = static_cast<float>(thumb->Height() - left->Height()) / 2;
    const float offset = static_cast<float>(FImages->Offset);
    draw(left, half - offset, dy, false);
    TvxBitmap* filled = FFlooded ? FImages->bmpM : FImages->bmpMoff;
    // The filled part runs to the thumb's centre, 42.5 in that example; the thumb is drawn last,
    // over the seam.
    const int64_t filledEnd = Round(half + thumbX);
    for (int64_t i = static_cast<int64_t>(std::trunc(half - offset + static_cast<float>(left->Width()))); i <= filledEnd; ++i)
        draw(filled, static_cast<float>(i), dy, true);
    const float rightX = Width() - static_cast<float>(right->Width()) - half + offset;
    const int64_t emptyEnd = Round(rightX);
    for (int64_t i = static_cast<int64_t>(std::trunc(half + thumbX)); i <= emptyEnd; ++i)
        draw(FImages->bmpMoff, static_cast<float>(i), dy, true);
    draw(right, rightX, dy, false);
    FTrackLength = Width() - 2 * half;
    // Positions come from the normal thumb even while the dragged picture is shown.
    draw(FDragging ? FImages->bmpTon : thumb, thumbX, 0, false);
}

bool TvxMacTrackbar::OnThumb(TShiftState Shift, float X, float Y) {
    // Without the left button, or at design time, the answer is just whether a drag is on. FImages
    // must exist; MouseDown tests it first.
    if (SceneDesignTime() || !Shift.Contains(ssLeft)) return FDragging;
    const float range = std::max(Range(), 1.0f);
    const float pos = static_cast<float>(FValue - FPosMin) / range * FTrackLength;
    const TvxBitmap* thumb = FImages->bmpToff;
    return pos < X && X < pos + static_cast<float>(thumb->Width()) && 0 < Y && Y < static_cast<float>(thumb->Height());
}

void TvxMacTrackbar::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseDown(Button, Shift, X, Y);
    if (FImages && OnThumb(Shift, X, Y) && !SceneDesignTime()) {
        Capture();
        FDragging = true;
    }
    Repaint();
}

void TvxMacTrackbar::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FDragging || !FImages || FTrackLength <= 0) return;
    const float half = static_cast<float>(FImages->bmpToff->Width()) / 2;
    // Puts the thumb's centre under the pointer: half 10 and travel 130 turn X 75 into 100 * 65 /
    // 130 = 50. The clamp comes before the cast because the pointer may be far outside.
    const int64_t v = Round(static_cast<double>(FPosMin) + Range() * (X - half) / FTrackLength);
    SetValue(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, FPosMin), FPosMax)));
    Repaint();
}

void TvxMacTrackbar::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxControl::MouseUp(Button, Shift, X, Y);
    // A click on the track jumps by its share of the full width, so X 15 of 150 gives 10. A
    // release that ends a drag or follows a double click is left out, as it would overwrite the
    // value just set.
    if (FImages && !FDblClicked && !FDragging && Y < static_cast<float>(FImages->bmpToff->Height()) && 0 < X &&
        X < Width())
        SetValue(static_cast<int32_t>(FPosMin + Round(Range() * X / Width())));
    FDblClicked = false;
    ReleaseCapture();
    FDragging = false;
    Repaint();
}

void TvxMacTrackbar::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxControl::KeyDown(Key, KeyChar, Shift);
    if (!Shift.Empty()) return;
    if (Key == 37 || Key == 40) SetValue(FValue - 1);
    else if (Key == 38 || Key == 39) SetValue(FValue + 1);
}

void TvxMacTrackbar::DblClick() {
    // The constant, or anything below it, means no jump. The flag set here lasts until the next
    // release, which MouseUp then doesn't take for a click.
    if (FDblClickSetsTo > cNoDblClickValue) {
        SetValue(FDblClickSetsTo);
        FDblClicked = true;
    }
    TvxControl::DblClick();
}

void TvxMacTrackbar::MouseEnter() {
    TvxControl::MouseEnter();
    Repaint();
}

void TvxMacTrackbar::MouseLeave() {
    TvxControl::MouseLeave();
    Repaint();
}

} // namespace zf
