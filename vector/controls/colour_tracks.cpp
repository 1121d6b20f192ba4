/*
 * Paints a colour ramp into a bitmap and shows it as the fill of the track's background shape.
 * ApplyStyle finds that shape, and UpdateBitmap makes a bitmap of its size, calls the virtual
 * FillBitmap to paint it and hands it to the shape's brush. Realign goes through UpdateBitmap
 * again, so a resized track gets a new ramp while an unchanged size reuses the old one. FillBitmap
 * runs only on a freshly made bitmap, so a class whose ramp has to be painted anew calls
 * RefillBitmap.
 */
#include "vector/controls/colour_tracks.h"

#include <cmath>

#include "rtl/numbers.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/brush_bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxBitmapTrackBar) {
    using C = TvxBitmapTrackBar;
    c.Property("Max", &C::Max, &C::SetMax).Default(1.0f);
    c.Property("Frequency", &C::Frequency, &C::SetFrequency).Default(0.0f);
}
ZF_IMPLEMENT_CLASS(TvxHueTrackBar)
ZF_IMPLEMENT_CLASS(TvxAlphaTrackBar)
ZF_IMPLEMENT_CLASS(TvxBWTrackBar)
ZF_IMPLEMENT_CLASS(TvxHudHueTrackBar)
ZF_IMPLEMENT_CLASS(TvxHudAlphaTrackBar)
ZF_IMPLEMENT_CLASS(TvxHudBWTrackBar)

// --- TvxBitmapTrackBar ------------------------------------------------------------------------------------

TvxBitmapTrackBar::TvxBitmapTrackBar(TComponent* AOwner) : TvxTrackBar(AOwner) {
    SetResource("trackbarstyle");
    FMax = 1;
    // A ramp over 0..1 is continuous: a step of 1 would leave only its two ends.
    FFrequency = 0;
}

TvxBitmapTrackBar::~TvxBitmapTrackBar() { FreeAndNil(FBitmap); }

// The base applies the style first, since the part is looked up in it. A style with no
// "background" shape leaves the pointer null, and UpdateBitmap then does nothing.
void TvxBitmapTrackBar::ApplyStyle() {
    TvxTrackBar::ApplyStyle();
    FBitmapBackground = dynamic_cast<TvxShape*>(FindResource("background"));
    if (FBitmapBackground) UpdateBitmap();
}

// The pointer is dropped before the base frees the style's parts. The bitmap is kept, and serves
// again if the next style's part has the same size.
void TvxBitmapTrackBar::FreeStyle() {
    FBitmapBackground = nullptr;
    TvxTrackBar::FreeStyle();
}

void TvxBitmapTrackBar::Realign() {
    TvxTrackBar::Realign();
    UpdateBitmap();
}

void TvxBitmapTrackBar::RefillBitmap() {
    FreeAndNil(FBitmap);
    UpdateBitmap();
}

void TvxBitmapTrackBar::UpdateBitmap() {
    if (!FBitmapBackground) return;
    const int width = static_cast<int>(std::trunc(FBitmapBackground->Width()));
    const int height = static_cast<int>(std::trunc(FBitmapBackground->Height()));
    // Sizes are compared in whole pixels: a part growing from 100.0 to 100.7 keeps its bitmap, one
    // growing to 101 gets a new one.
    if (FBitmap && (FBitmap->Width() != width || FBitmap->Height() != height)) FreeAndNil(FBitmap);
    if (!FBitmap) {
        FBitmap = Create<TvxBitmap>(width < 0 ? 0 : width, height < 0 ? 0 : height);
        FillBitmap();
    }
    TvxBrush* fill = FBitmapBackground->Fill();
    fill->SetStyle(vxBrushBitmap);
    // Stretched over the part, so that each value's colour lies under the thumb at that value (a tiled
    // bitmap brush is drawn enlarged).
    fill->Bitmap()->SetWrapMode(vxWrapTileStretch);
    fill->Bitmap()->SetBitmap(FBitmap);
    Repaint();
}

float TvxBitmapTrackBar::RampPosition(int X, int Y) const {
    // The last pixel stays just short of 1: in a bitmap 100 wide, column 99 gives 0.99. The
    // callers loop over the bitmap's pixels, so an empty bitmap never leads to a division by zero.
    if (FOrientation == vxVertical) return static_cast<float>(Y) / static_cast<float>(FBitmap->Height());
    return static_cast<float>(X) / static_cast<float>(FBitmap->Width());
}

void TvxBitmapTrackBar::FillGreyRamp() {
    for (int y = 0; y < FBitmap->Height(); ++y) {
        TvxColor* row = FBitmap->Scanline(y);
        for (int x = 0; x < FBitmap->Width(); ++x) {
            // With a width of 100, column 0 gives 0 and column 99 gives 252, so the bright end is
            // not quite white.
            const auto c = static_cast<uint8_t>(Round(RampPosition(x, y) * 255));
            row[x] = vxColor(c, c, c, 255);
        }
    }
    FBitmap->Changed();
}

void TvxBitmapTrackBar::PaintOSXTrack() {
    if (!FBackground) return;
    PaintOSXOutline();
    // Set after the outline is painted, so that this stroke is the one that remains.
    FBackground->Stroke()->SetStyle(vxBrushSolid);
    FBackground->Stroke()->SetColor("#FF171717");
}

// --- the ramps --------------------------------------------------------------------------------------------

TvxHueTrackBar::TvxHueTrackBar(TComponent* AOwner) : TvxBitmapTrackBar(AOwner) {
    SetMax(1);
    SetValue(0.5f);
    RefillBitmap();
}

void TvxHueTrackBar::FillBitmap() {
    for (int y = 0; y < FBitmap->Height(); ++y) {
        TvxColor* row = FBitmap->Scanline(y);
        for (int x = 0; x < FBitmap->Width(); ++x) row[x] = vxHSLtoRGB(RampPosition(x, y), 1, 0.5f);
    }
    FBitmap->Changed();
}

TvxAlphaTrackBar::TvxAlphaTrackBar(TComponent* AOwner) : TvxBitmapTrackBar(AOwner) {
    SetMax(1);
    SetValue(1);
    RefillBitmap();
}

void TvxAlphaTrackBar::FillBitmap() {
    const int width = FBitmap->Width(), height = FBitmap->Height();
    for (int y = 0; y < height; ++y) {
        TvxColor* row = FBitmap->Scanline(y);
        // Squares of 3 by 3 pixels: at (4, 0) the sum is 1, odd, so grey; at (4, 4) it is 2, so
        // white.
        for (int x = 0; x < width; ++x) row[x] = ((x / 3) + (y / 3)) % 2 ? 0xFFA0A0A0 : 0xFFFFFFFF;
    }
    FBitmap->Changed();
    TvxCanvas* canvas = FBitmap->Canvas();
    // When the canvas cannot be drawn on, the plain checkerboard stays as the track.
    if (!canvas || !canvas->BeginScene()) return;
    canvas->Fill()->SetStyle(vxBrushGradient);
    TvxGradient* gradient = canvas->Fill()->Gradient();
    gradient->Points()->Clear();
    gradient->Points()->AddPoint("#00FFFFFF", 0);
    gradient->Points()->AddPoint("#FFFFFFFF", 1);
    gradient->StartPosition()->SetPoint({0, 0});
    gradient->StopPosition()->SetPoint({1, 0});
    canvas->FillRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0, AllCorners, 1,
                     vxCornerRound);
    canvas->EndScene();
}

TvxBWTrackBar::TvxBWTrackBar(TComponent* AOwner) : TvxBitmapTrackBar(AOwner) {
    SetMax(1);
    SetValue(0.5f);
    RefillBitmap();
}

void TvxBWTrackBar::FillBitmap() { FillGreyRamp(); }

// No refill is needed: the base constructor has painted the hue ramp, and FillBitmap already
// reaches that class's version from here on.
TvxHudHueTrackBar::TvxHudHueTrackBar(TComponent* AOwner) : TvxHueTrackBar(AOwner) { SetResource("hudtrackbarstyle"); }

TvxHudAlphaTrackBar::TvxHudAlphaTrackBar(TComponent* AOwner) : TvxAlphaTrackBar(AOwner) {
    SetResource("hudtrackbarstyle");
}

// Derived from the bare bitmap bar, whose FillBitmap is empty, so this constructor has to paint
// the ramp itself.
TvxHudBWTrackBar::TvxHudBWTrackBar(TComponent* AOwner) : TvxBitmapTrackBar(AOwner) {
    SetResource("hudtrackbarstyle");
    RefillBitmap();
}

} // namespace zf
