#pragma once
// The title and frame design an editing step holds, typed: the step's own folder lies below these classes
// and makes them by registered class name.

namespace zf {

class TEffectObject;
class TFrameDesign;
class TImageTitle;

// Registers TImageTitle and TFrameDesign, so that steps made from now on hold them.
void RegisterOverlayStepClasses();
// The step's title or frame design. EClassNotFound when the step holds none (made before the class was
// registered): such a step cannot carry the kind's settings.
TImageTitle* EffectTitleOf(const TEffectObject* step);
TFrameDesign* EffectFrameDesignOf(const TEffectObject* step);

} // namespace zf
