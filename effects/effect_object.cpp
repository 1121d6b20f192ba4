#include "effects/effect_object.h"

#include "rtl/string_utils.h"

namespace zf {

ZF_PUBLISHED(TEffectObject) {
    using T = TEffectObject;
    c.Property("Effect", &T::Effect, &T::SetEffect);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("_EffectName", &T::_EffectName).Kind(tkWString);
}
ZF_IMPLEMENT_CLASS(TEffectObjects)

void TEffectObject::SetEffect(TEffect value) {
    FEffect = value;
    FImageEffect = IsAdjustmentEffect(value);
}

std::string TEffectObject::_EffectName() const { return FEffect < EffectCount ? EffectCaptions[FEffect] : ""; }

TEffectObjects::TEffectObjects(TPersistent* owner, const std::string& name)
    : TCVAClass(TEffectObject::StaticClass(), owner, name) {}

TEffectObject* TEffectObjects::Items(int index) const { return static_cast<TEffectObject*>(TCVAClass::Items(index)); }

TEffectObject* TEffectObjects::FindEffect(TEffect kind) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Effect() == kind) return Items(i);
    return nullptr;
}

TEffectObject* TEffectObjects::FindEffectNamed(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(EffectKindName(Items(i)->Effect()), name)) return Items(i);
    return nullptr;
}

void TEffectObjects::EnumImageEffects(bool isImageEffect, TEffectObjects* list) const {
    if (!list) return;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ImageEffect() == isImageEffect) Items(i)->CopyTo(list, true);
}

} // namespace zf
