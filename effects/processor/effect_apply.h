#pragma once
// Carrying out one editing step on one picture: the step's kind chooses one operation of the processor,
// its stored values are the operation's arguments, and the step's opacity and blend mode lay the result
// over the unchanged picture. It lives beside the processor because the step's list sits below it.

namespace zf {

class TEffectObject;
class TObject;
class TStrings;
class TEffectProcessor;
class TImageItem;

// Applies step to image through processor (nullptr: a processor of its own for this call). values and
// scriptObjects go to the operations that expand text masks (a batch's values; nullptr otherwise). Nothing without a picture or a step; a kind whose
// operation this program does not have raises ENotImplemented and leaves the picture as it was.
void ApplyEffect(TEffectObject* step, TImageItem* image, TEffectProcessor* processor, TStrings* values = nullptr,
                 TObject* scriptObjects = nullptr);

// Frame layers filled by an effect run their step through ApplyEffect once this has run; every processor
// runs it when it is made, so frames painted by any processor reach the steps.
void InitEffectOverlays();

} // namespace zf
