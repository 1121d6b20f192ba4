#pragma once
// The common sequence of an effect, for the processor's own sources: record the step, run one transform
// with the processor's progress on the picture's bitmap, free it, tell the owner.

#include "effects/processor/effect_processor.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"

namespace zf {

template <class T, class Setup>
void TEffectProcessor::RunTransform(TImageItem* image, TEffect hint, Setup setup) {
    AddUndoGraphic(image->Graphic(), zf::EffectCaptions[hint]);
    Owned<T> transform = MakeOwned<T>();
    transform->SetOnProgress(FOnProgress);
    setup(transform.get());
    transform->Apply(image->Graphic()->Bitmap());
    transform.reset();
    AfterEffect(image);
}

} // namespace zf
