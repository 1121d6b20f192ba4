/*
 * Paints a horizontal two-colour ramp into the bitmap of a track bar. A concrete bar's constructor
 * hands its range, starting value, end colours and opacity to InitRamp, which stores them and asks
 * the base for a refill; FillBitmap then works from the stored fields.
 */
#include "colour/gradient_track_bars.h"

#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxRampTrackBar)
ZF_IMPLEMENT_CLASS(TvxRedTrackBar)
ZF_IMPLEMENT_CLASS(TvxGreenTrackBar)
ZF_IMPLEMENT_CLASS(TvxBlueTrackBar)
ZF_IMPLEMENT_CLASS(TvxTemperatureTrackBar)
ZF_IMPLEMENT_CLASS(TvxToneTrackBar)

void TvxRampTrackBar::InitRamp(float AMin, float AMax, float AValue, const std::string& AFrom,
                               const std::string& ATo, float AOpacity) {
    // The limits go in before the value, and the colours and opacity before RefillBitmap, because
    // FillBitmap reads those fields.
    SetMax(AMax);
    SetMin(AMin);
    SetValue(AValue);
    FFrom = AFrom;
    FTo = ATo;
    FRampOpacity = AOpacity;
    RefillBitmap();
}

void TvxRampTrackBar::FillBitmap() {
    // Until the subclass has named its colours there is nothing to paint.
    if (!FBitmap || FFrom.empty()) return;
    TvxCanvas* canvas = FBitmap->Canvas();
    if (!canvas || !canvas->BeginScene()) return;
    canvas->Fill()->SetStyle(vxBrushGradient);
    TvxGradient* gradient = canvas->Fill()->Gradient();
    // Stops left from an earlier fill would mix with the new ones, so the list is emptied first.
    gradient->Points()->Clear();
    gradient->Points()->AddPoint(FFrom, 0);
    gradient->Points()->AddPoint(FTo, 1);
    gradient->StartPosition()->SetPoint({0, 0});
    gradient->StopPosition()->SetPoint({1, 0});
    canvas->FillRect({0, 0, float(FBitmap->Width()), float(FBitmap->Height())}, 0, 0, AllCorners, FRampOpacity,
                     vxCornerRound);
    canvas->EndScene();
}

// The ramp base is fully constructed when this body runs, so a virtual FillBitmap call reaches its
// override.
TvxRedTrackBar::TvxRedTrackBar(TComponent* AOwner) : TvxRampTrackBar(AOwner) {
    InitRamp(-100, 100, 0, "#FF000000", "#FFFF0000", 1);
}

TvxGreenTrackBar::TvxGreenTrackBar(TComponent* AOwner) : TvxRampTrackBar(AOwner) {
    InitRamp(-100, 100, 0, "#FF000000", "#FF00FF00", 1);
}

TvxBlueTrackBar::TvxBlueTrackBar(TComponent* AOwner) : TvxRampTrackBar(AOwner) {
    InitRamp(-100, 100, 0, "#FF000000", "#FF0000FF", 1);
}

// 6500 is the midpoint of 1000..12000, so this bar starts centred like those that start at 0
// between equal limits.
TvxTemperatureTrackBar::TvxTemperatureTrackBar(TComponent* AOwner) : TvxRampTrackBar(AOwner) {
    InitRamp(1000, 12000, 6500, "#FF0000FF", "#FFFFFF00", 0.9f);
}

TvxToneTrackBar::TvxToneTrackBar(TComponent* AOwner) : TvxRampTrackBar(AOwner) {
    InitRamp(-60, 60, 0, "#FF00FF00", "#FFFF00FF", 0.9f);
}

} // namespace zf
