/*
 * Hands the picture item three callbacks that paint frame designs, a single frame and captions.
 * Each receives its settings as a plain TObject, casts it to the type it needs and does nothing
 * when the cast fails. Frames and captions go through a short-lived processor, while designs are
 * applied directly to the canvas.
 */
#include "effects/processor/item_export_painters.h"

#include "effects/overlays/frame_design.h"
#include "effects/processor/effect_processor.h"
#include "imaging/bitmap_graphic.h"
#include "layout/collage/image_caption.h"
#include "model/image_item.h"
#include "model/item_export_steps.h"
#include "model/options.h"

namespace zf {

namespace {

// A processor of its own for each copy, without undo: the copies are never edited further.
Owned<TEffectProcessor> ExportProcessor() {
    auto processor = MakeOwned<TEffectProcessor>();
    processor->SetUseUndo(false);
    return processor;
}

} // namespace

void InstallItemExportPainters() {
    TItemExportPainters painters;
    painters.FrameDesigns = [](TImageItem* source, TvxBitmap32Gr* canvas, TObject* designs, TOptions* options) {
        auto* list = dynamic_cast<TFrameDesigns*>(designs);
        if (!list || !canvas || list->Count() == 0) return;
        // The designs work on a private copy, so source keeps its picture; without a source they
        // start from an empty item.
        auto work = MakeOwned<TImageItem>();
        if (source) work->Assign(source);
        for (int i = 0; i < list->Count(); ++i) {
            list->Items(i)->ApplyTo(canvas, work.get(), options);
            // The next design frames what this one made.
            if (work->Graphic()->HasBitmap() && !work->Graphic()->IsEmpty())
                canvas->Bitmap()->Assign(work->Graphic()->Bitmap());
        }
    };
    painters.Framer = [](TImageItem* image, TObject* framer, TOptions* options) {
        // The temporary processor lives until the end of this statement, so EffectFrame must be
        // done with it on return.
        if (auto* design = dynamic_cast<TFrameDesign*>(framer)) ExportProcessor()->EffectFrame(image, design, options);
    };
    painters.Captions = [](TImageItem* image, TObject* captions, TOptions* options) {
        if (auto* list = dynamic_cast<TImageCaptions*>(captions))
            ExportProcessor()->EffectCaptions(image, list, options, nullptr, nullptr);
    };
    SetItemExportPainters(std::move(painters));
}

// An empty set replaces all three callbacks at once.
void UninstallItemExportPainters() { SetItemExportPainters({}); }

} // namespace zf
