// What other objects paint onto the picture: frame designs, captions, titles, watermarks and graphics.

#include <mutex>

#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/frame_layer.h"
#include "effects/overlays/image_title.h"
#include "effects/overlays/overlay_captions.h"
#include "effects/overlays/step_overlays.h"
#include "effects/overlays/watermark.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_processor.h"
#include "effects/processor/processor_unit.h"
#include "framework/translation.h"
#include "imaging/adjust/colour.h"
#include "imaging/bitmap32.h"
#include "imaging/formats/icc_settings.h"
#include "imaging/bitmap_graphic.h"
#include "layout/collage/image_caption.h"
#include "macros/item_parse_mask.h"
#include "model/image_item.h"
#include "model/options.h"

namespace zf {

// Paints frames, captions, titles, watermarks and graphics into the picture's bitmap, and converts
// its colours between profiles. Each effect checks its arguments, records the current pixels as an
// undo step, changes the bitmap in place and then calls AfterEffect. The step has to come first,
// because it stores the pixels as they are at that moment. An effect that returns at its checks
// records no step and fires no event. If the painting throws, the step is already listed and
// AfterEffect is not reached.
void TEffectProcessor::EffectFrame(TImageItem* image, TFrameDesign* design, TOptions* options) {
    if (!image || !design) return;
    // The zf:: is needed: inside this class the plain name EffectCaptions means the method, not
    // the table of captions.
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efFrame]);
    design->ApplyToBitmap(image->Graphic()->Bitmap(), image, options ? options : Options(), FOnProgress);
    AfterEffect(image);
}

void TEffectProcessor::EffectCaption(TImageItem* image, TImageCaption* caption, TOptions* options) {
    if (!image || !caption) return;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efCaption]);
    PaintImageCaption(image, caption, options ? options : Options());
    AfterEffect(image);
}

void TEffectProcessor::EffectCaptions(TImageItem* image, TImageCaptions* captions, TOptions* options,
                                      TStrings* values, TObject* scriptObjects) {
    if (!image) return;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efCaption]);
    PaintImageCaptions(image, captions, options ? options : Options(), values, scriptObjects);
    AfterEffect(image);
}

void TEffectProcessor::EffectTitle(TImageItem* image, TImageTitle* title, TOptions* options) {
    if (!image || !title) return;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efTitle]);
    // The mask is expanded into a copy, so title keeps its mask text and can be used for the next
    // picture with that picture's own values.
    auto work = MakeOwned<TImageTitle>();
    work->Assign(title);
    std::string text;
    ParseMask(image, title->CaptionText(), options ? options : Options(), text);
    work->SetCaptionText(text);
    work->Draw(image->Graphic()->Bitmap());
    work.reset();
    AfterEffect(image);
}

void TEffectProcessor::EffectWatermarks(TImageItem* image, TImageWatermarks* watermarks) {
    if (!image) return;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efWatermark]);
    if (watermarks && watermarks->Count() > 0) {
        // One working object serves the whole list and is refilled for each entry. The entries are
        // applied in list order, so a later watermark lies over an earlier one.
        auto work = MakeOwned<TImageWatermark>();
        for (int i = 0; i < watermarks->Count(); ++i) {
            work->Assign(watermarks->Items(i));
            work->ApplyToBitmap(image->Graphic()->Bitmap());
        }
    }
    AfterEffect(image);
}

void TEffectProcessor::EffectDrawGraphic(TImageItem* image, TvxBitmap32Gr* graphic, TvxDrawStyle drawStyle,
                                         uint8_t opacity) {
    // The size is tested before the step is recorded, so an empty graphic leaves no undo entry
    // that changes nothing.
    if (!image || !graphic || graphic->Width() <= 0 || graphic->Height() <= 0) return;
    AddUndoGraphic(image->Graphic(), TranslateText("Draw Graphic"));
    auto copy = MakeOwned<TvxBitmap32>();
    copy->Assign(graphic->Bitmap());
    auto draw = MakeOwned<TvxDrawBitmapTransform>();
    draw->SetOnProgress(FOnProgress);
    draw->SetDrawStyle(drawStyle);
    draw->SetOpacity(opacity);
    draw->SetGraphicBmp(copy.get());
    draw->Apply(image->Graphic()->Bitmap());
    // The transform was given a plain pointer to copy, so it is released before the bitmap. Both
    // are gone before the handler in AfterEffect runs.
    draw.reset();
    copy.reset();
    AfterEffect(image);
}

void TEffectProcessor::EffectICSColors(TImageItem* image, TICSSettings* settings, std::string& sourceFile,
                                       std::string& targetFile, std::string& proofFile, bool reverse) {
    if (!image || !settings) return;
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[efICSColors]);
    {
        // The colour-management library and its temporary profile files are shared by every processor.
        TEffectProcessorLock lock;
        auto transform = MakeOwned<TvxICSTransform>();
        transform->SetOnProgress(FOnProgress);
        // The profiles are worked out in the transform's own settings, so neither the detected
        // source nor the swap changes the caller's.
        TICSSettings* own = transform->Settings();
        own->Assign(settings);
        // Detection has to come before the swap. With detected source P and target T, reverse
        // converts from T to P; in the other order the detected profile would replace T as the
        // source.
        if (settings->AutoInputProfile()) {
            std::string input = own->SourceICSFile();
            own->InputProfileFor(image->ExifFileName(), false, input);
            own->SetSourceICSFile(input);
        }
        if (reverse) {
            const std::string target = own->TargetICSFile();
            own->SetTargetICSFile(own->SourceICSFile());
            own->SetSourceICSFile(target);
        }
        transform->Apply(image->Graphic()->Bitmap());
        // Read before the transform goes, since it holds these settings. After a reverse the names
        // are the swapped ones, as used for the conversion. The block then ends, so AfterEffect
        // runs without the lock.
        sourceFile = own->SourceICSFile();
        targetFile = own->TargetICSFile();
        proofFile = own->ProofICSFile();
    }
    AfterEffect(image);
}

// Called for each processor that is constructed, but the registration runs once in the process;
// should it throw, call_once lets the next call try again. The runner leads frame steps back to
// ApplyEffect.
void InitEffectOverlays() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterOverlayStepClasses();
        SetFrameStepRunner([](TEffectObject* step, TImageItem* image) { ApplyEffect(step, image, nullptr); });
    });
}

} // namespace zf
