/*
 * Registers the overlay classes and gives typed access to the title or frame design an editing
 * step holds; a null step yields null rather than an exception.
 */
#include "effects/overlays/step_overlays.h"

#include "effects/effect_object.h"
#include "effects/overlays/frame_design.h"
#include "effects/overlays/image_title.h"
#include "rtl/class_cast.h"

namespace zf {

namespace {
template <class T>
T* HeldAs(TPersistent* held, const char* className) {
    // Tested before the cast, so a step made before registration is reported by class name.
    if (IsUnregisteredHeld(held)) throw EClassNotFound(std::string("Class \"") + className + "\" not found");
    return As<T>(held);
}
} // namespace

void RegisterOverlayStepClasses() { RegisterClasses({TImageTitle::StaticClass(), TFrameDesign::StaticClass()}); }

TImageTitle* EffectTitleOf(const TEffectObject* step) {
    return step ? HeldAs<TImageTitle>(step->EffectTitle(), EffectTitleClassName) : nullptr;
}

TFrameDesign* EffectFrameDesignOf(const TEffectObject* step) {
    return step ? HeldAs<TFrameDesign>(step->EffectFrameDesign(), EffectFrameDesignClassName) : nullptr;
}

} // namespace zf
