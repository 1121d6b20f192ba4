/*
 * Shows a picture that belongs to someone else by lending it to the image base class in place of
 * the image's own bitmap. SetBitmap32 makes the swap and hooks the picture's change event;
 * PictureChanged then forgets what was known about its transparency, tells the base class and
 * fires OnChange. Paint picks the interpolation for PaintImage, which lets the base class draw and
 * lays the grid on top. OpaqueArea tells a caller which scene pixels the picture is sure to cover.
 * The swap must be undone before the base class is torn down.
 */
#include "viewer/image32.h"

#include <algorithm>
#include <cmath>

#include "imaging/bitmap32.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/geometry.h"

namespace zf {

// The defaults equal the values set in AfterConstruction; change both together.
ZF_PUBLISHED(TvxImage32) {
    using T = TvxImage32;
    c.Property("GridRule", &T::GridRule, &T::SetGridRule).Default(grGoldenRule);
    c.Property("ShowGrid", &T::ShowGrid, &T::SetShowGrid).Default(false);
    c.Property("ShowSharpened", &T::ShowSharpened, &T::SetShowSharpened).Default(false);
    c.Property("OnChange", &T::OnChange, &T::SetOnChange);
}

namespace {

constexpr double Phi = 1.618033988749895;
constexpr const char* GridColor = "#CCFF9000";

// Restores a value when the scope ends, also when drawing raises.
template <class T> struct TRestore {
    T& Slot;
    T Saved;
    explicit TRestore(T& ASlot) : Slot(ASlot), Saved(ASlot) {}
    ~TRestore() { Slot = Saved; }
};

} // namespace

TvxImage32::TvxImage32(TComponent* AOwner) : TvxMacBrushImage(AOwner) {}

void TvxImage32::AfterConstruction() {
    TvxMacBrushImage::AfterConstruction();
    FGridRule = grGoldenRule;
    FGridSize = 50;
    FShowGrid = false;
    FShowSharpened = false;
}

void TvxImage32::BeforeDestruction() {
    // The image frees the bitmap it holds: give it back its own, never the shared picture.
    if (FOwnBitmap) {
        // Must come before the inherited call, while the base class still has its bitmap to
        // exchange.
        ExchangeBitmap(FOwnBitmap);
        FOwnBitmap = nullptr;
    }
    // A picture outlives the control: it must not call back into a freed one.
    if (FPicture) FPicture->SetOnChange(nullptr);
    FPicture = nullptr;
    TvxMacBrushImage::BeforeDestruction();
}

// Attaches, replaces or detaches the picture. Passing the same picture again keeps its handler and
// repeats the remaining steps.
void TvxImage32::SetBitmap32(TvxBitmap32* Value) {
    // The picture that leaves stops reporting here; it would otherwise call a control that may be gone.
    if (FPicture && FPicture != Value) FPicture->SetOnChange(nullptr);
    FPicture = Value;
    FOpaqueKnown = TOpaqueKnown::Unknown;
    if (Value) {
        TvxBitmap* previous = ExchangeBitmap(Value);
        // Only the first attachment hands back the image's own bitmap. Later ones hand back the
        // previous picture, which must not be kept here, or the destructor path would give the
        // base class a bitmap it does not own.
        if (!FOwnBitmap) FOwnBitmap = previous;
    } else if (FOwnBitmap) {
        ExchangeBitmap(FOwnBitmap);
        FOwnBitmap = nullptr;
        BitmapChanged();
    }
    if (FShowSharpened && FPicture) UpdateDisplayCopy();
    if (Value) {
        // The handler goes in before the notification, so that a change reported by that call
        // reaches PictureChanged.
        Value->SetOnChange([this](TObject*) { PictureChanged(); });
        Value->BitmapChanged();
    }
    InvalidateRect(vxInflatedRect(LocalRect(), 1, 1));
}

void TvxImage32::PictureChanged() {
    // An edit may have added transparency, so the check in PictureOpaque starts over.
    FOpaqueKnown = TOpaqueKnown::Unknown;
    BitmapChanged();
    DoChange();
}

void TvxImage32::SetShowGrid(bool Value) {
    if (FShowGrid == Value) return;
    FShowGrid = Value;
    Repaint();
}

void TvxImage32::SetShowSharpened(bool Value) {
    if (FShowSharpened == Value) return;
    FShowSharpened = Value;
    UpdateDisplayCopy();
    Repaint();
}

void TvxImage32::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxImage32::Paint() {
    UpdateBitmapRect();
    // The quality is a setting shared beyond this control, so the change must last for this paint
    // only.
    TRestore<int32_t> quality(CanvasHighSpeedQuality);
    if (KeyIsDown()) CanvasHighSpeedQuality = vxNearestNeighbourQuality;
    if (FPicture) PaintImage();
}

// Answers in two steps: the first call after a change just notes the question and says no, the
// second scans, and later calls reuse the result. A picture edited between paints therefore never
// reaches the scan.
bool TvxImage32::PictureOpaque() {
    switch (FOpaqueKnown) {
    case TOpaqueKnown::Unknown:
        FOpaqueKnown = TOpaqueKnown::AskedOnce;
        return false;
    case TOpaqueKnown::AskedOnce: {
        const uint32_t* p = FPicture->Bits();
        const int64_t n = int64_t(FPicture->Width()) * FPicture->Height();
        // ANDing the pixels leaves the alpha byte at FF only if it is FF in each of them: FF and
        // 7F give 7F. The colour bits are dropped after each block of 4096, and the first block
        // with a transparent pixel ends the scan.
        uint32_t all = 0xFF000000u;
        for (int64_t i = 0; i < n && all == 0xFF000000u; i += 4096) {
            const int64_t end = std::min(n, i + 4096);
            for (int64_t k = i; k < end; ++k) all &= p[k];
            all &= 0xFF000000u;
        }
        FOpaqueKnown = p && n > 0 && all == 0xFF000000u ? TOpaqueKnown::Opaque : TOpaqueKnown::NotOpaque;
        break;
    }
    default:
        break;
    }
    return FOpaqueKnown == TOpaqueKnown::Opaque;
}

bool TvxImage32::OpaqueArea(TvxRect& Area) {
    if (!FPicture || FPicture->IsEmpty() || !Visible() || DisablePaint() || HasEffects() || FShowSharpened ||
        WrapMode() != vxImageStretch || !BitmapMargins()->MarginEmpty() || BitmapOpacity() != 1 ||
        AbsoluteOpacity() != 1)
        return false;
    // A child that clips its parent leaves a hole in the picture.
    for (int i = 0; i < ChildrenCount(); ++i)
        if (Children(i)->IsVisual() && Children(i)->Visual()->ClipParent()) return false;
    const TvxMatrix m = AbsoluteMatrix();
    // Only shifted images qualify; under rotation or scaling the rectangle arithmetic below would
    // not hold.
    if (m.m11 != 1 || m.m22 != 1 || m.m12 != 0 || m.m21 != 0) return false;
    // Asked after the cheaper tests, because a call can cost a full scan and moves the two-step
    // check forward.
    if (!PictureOpaque()) return false;
    // Pixel for pixel the picture covers its rectangle exactly; scaled, a filter may soften its edges (and
    // those of a reduced copy) by up to two source pixels.
    const float scale = Width() / float(FPicture->Width());
    const bool exact = Width() == float(FPicture->Width()) && Height() == float(FPicture->Height()) &&
                       m.m31 == std::floor(m.m31) && m.m32 == std::floor(m.m32) && scale >= 0.5f;
    // At a scale of 2.5 the inset is 2 * 3 + 2 = 8 on each side; at 0.5 the scale counts as 1 and
    // the inset is 4.
    const float inset = exact ? 0 : 2 * std::ceil(std::max(scale, 1.0f)) + 2;
    TvxRect r;
    if (!vxIntersectRect(r, LocalRectToAbsolute(LocalRect()), LocalRectToAbsolute(ClipRect()))) return false;
    // Rounded inwards, so that a partly covered pixel is not promised. A small area can vanish
    // through this and the inset, hence the last test.
    Area = {std::ceil(r.Left) + inset, std::ceil(r.Top) + inset, std::floor(r.Right) - inset,
            std::floor(r.Bottom) - inset};
    return Area.Right > Area.Left && Area.Bottom > Area.Top;
}

void TvxImage32::PaintImage() {
    const bool saved = DisableInterpolation();
    const TvxRect& v = ViewportSource();
    const float w = float(FPicture->Width()), h = float(FPicture->Height());
    // Magnified or panned pictures stay sharp; only a whole picture drawn reduced is smoothed.
    const bool fast = BitmapScale() >= 1 || v.Left > 0 || v.Top > 0 || v.Right < w - 1 || v.Bottom < h - 1;
    // The flag is reached through a setter, so it is put back by hand on both paths.
    try {
        SetDisableInterpolation(fast);
        TvxMacBrushImage::Paint();
    } catch (...) {
        SetDisableInterpolation(saved);
        throw;
    }
    SetDisableInterpolation(saved);
    if (FShowGrid) PaintGrid({0, 0, Width(), Height()});
}

void TvxImage32::PaintGrid(const TvxRect& R) {
    TvxCanvas* canvas = Canvas();
    if (!canvas || FGridRule == grNone) return;
    canvas->Stroke()->SetStyle(vxBrushSolid);
    canvas->Stroke()->SetColor(GridColor);
    canvas->SetStrokeDash(vxDashSolid);
    canvas->SetStrokeThickness(0.75f);
    const float half = canvas->StrokeThickness() / 2;
    const float W = vxRectWidth(R), H = vxRectHeight(R);
    auto vertical = [&](float x, float o) { canvas->DrawLine({x + half, R.Bottom - half}, {x + half, R.Top + half}, o); };
    auto horizontal = [&](float y, float o) { canvas->DrawLine({R.Right - half, y + half}, {R.Left + half, y + half}, o); };
    if (FGridRule == grGrid) {
        const float o = 0.4f * AbsoluteOpacity();
        // A width of 230 with a grid size of 50 gives n = 4 and five lines, at 0, 50, 100, 150 and
        // 200 from the left edge.
        const int n = int(std::floor(W / float(FGridSize)));
        for (int i = 0; i <= n; ++i) vertical(std::trunc(R.Left) + float(i * FGridSize), o);
        const int m = int(std::floor(H / float(FGridSize)));
        for (int i = 0; i <= m; ++i) horizontal(std::trunc(R.Top) + float(i * FGridSize), o);
        return;
    }
    // Measured from both sides. For a width of 1000 thirds give 333 and 667; the golden ratio
    // gives 618 and 382, so x1 then lies to the right of x2.
    const double divisor = FGridRule == grThirdsRule ? 3.0 : Phi;
    // Whole numbers, halves to even.
    const float x1 = float(std::nearbyint(R.Left + W / divisor)), x2 = float(std::nearbyint(R.Right - W / divisor));
    const float y1 = float(std::nearbyint(R.Top + H / divisor)), y2 = float(std::nearbyint(R.Bottom - H / divisor));
    const float o = 0.7f * AbsoluteOpacity();
    vertical(x1, o);
    vertical(x2, o);
    horizontal(y1, o);
    horizontal(y2, o);
}

} // namespace zf
