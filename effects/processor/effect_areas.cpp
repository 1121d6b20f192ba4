// The catalog's areas of a picture (faces and other regions) drawn onto its pixels.
#include <algorithm>

#include "effects/effect_kinds.h"
#include "effects/processor/effect_catalog.h"
#include "effects/processor/effect_processor.h"
#include "helpers/number_ranges.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/color.h"
#include "vector/core/font.h"

namespace zf {

// Draws straight into the picture's pixels, giving each outline and caption a contrasting shadow.
// The undo entry is taken before any drawing, and both it and AfterEffect happen even when there
// is no catalog or no area.
void TEffectProcessor::EffectApplyAreas(TImageItem* image, TvxColor color, bool drawCaptions) {
    if (!image) return;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efApplyAreas]);
    TEffectCatalog* catalog = CatalogSteps();
    TvxBitmap32Gr* graphic = image->Graphic();
    if (catalog && !graphic->IsEmpty()) {
        const std::vector<TEffectArea> areas = catalog->PictureAreas(image);
        if (!areas.empty()) {
            TvxBitmap32* bitmap = graphic->Bitmap();
            TvxCanvas* canvas = bitmap->Canvas();
            const float width = float(bitmap->Width()), height = float(bitmap->Height());
            const TvxColor shadow = vxColorInvert(color);
            // One hundredth of the longer side, held between 8 and 100: 4000 by 3000 gives 40, 600
            // by 400 gives 8.
            const float fontSize = float(ConstrainFloat(std::max(width, height) / 100.0, 8, 100));
            // EndScene is called only when BeginScene succeeded; otherwise nothing is drawn.
            if (canvas->BeginScene()) {
                for (const TEffectArea& area : areas) {
                    // Set again for each area, because drawing a caption leaves the fill solid and
                    // the stroke off.
                    canvas->Fill()->SetStyle(vxBrushNone);
                    canvas->Stroke()->SetStyle(vxBrushSolid);
                    canvas->SetStrokeThickness(1.0f);
                    // Areas are stored as fractions, so Left 0.25 on a 4000 pixel wide bitmap
                    // becomes 1000.
                    const TvxRect r{area.Left * width, area.Top * height, area.Right * width, area.Bottom * height};
                    // The inverted colour goes first, one pixel right and down, so the real
                    // outline lies on top.
                    canvas->Stroke()->SetSolidColor(shadow);
                    canvas->DrawRect(TvxRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1}, 2.0f, 2.0f,
                                     AllCorners, 1.0f, vxCornerRound);
                    canvas->Stroke()->SetSolidColor(color);
                    canvas->DrawRect(r, 2.0f, 2.0f, AllCorners, 1.0f, vxCornerRound);
                    if (drawCaptions && !area.Caption.empty()) {
                        canvas->Font()->SetFamily("Arial");
                        canvas->Font()->SetSize(fontSize);
                        canvas->Fill()->SetStyle(vxBrushSolid);
                        canvas->Stroke()->SetStyle(vxBrushNone);
                        canvas->Fill()->SetSolidColor(shadow);
                        // The caption is placed at the area's lower left corner, shadow before
                        // text as with the outline.
                        bitmap->TextOut(area.Caption, r.Left + 1, r.Bottom + 1);
                        canvas->Fill()->SetSolidColor(color);
                        bitmap->TextOut(area.Caption, r.Left, r.Bottom);
                    }
                }
                canvas->EndScene();
            }
        }
    }
    AfterEffect(image);
}

} // namespace zf
