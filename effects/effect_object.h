#pragma once
// TEffectObject: one editing step, an effect kind with its parameters; TEffectObjects: an ordered list of
// steps. This holds the step's kind, its switch and its caption; the parameters follow with applying.

#include <string>

#include "effects/effect_kinds.h"
#include "model/model_base.h"

namespace zf {

class TEffectObject : public TCVAObject {
    ZF_CLASS(TEffectObject, TCVAObject)
public:
    using TCVAObject::TCVAObject;

    TEffect Effect() const { return FEffect; }
    // Stores the kind; ImageEffect then tells whether it is an adjustment.
    void SetEffect(TEffect value);
    bool ImageEffect() const { return FImageEffect; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The translated caption of the kind.
    std::string _EffectName() const;

private:
    TEffect FEffect = efNone;
    bool FEnabled = true;
    bool FImageEffect = true;
};

class TEffectObjects : public TCVAClass {
    ZF_CLASS(TEffectObjects, TCVAClass)
public:
    explicit TEffectObjects(TPersistent* owner = nullptr, const std::string& name = "");
    TEffectObject* Items(int index) const override;
    // The first step of the kind, or none.
    TEffectObject* FindEffect(TEffect kind) const;
    bool ContainsEffect(TEffect kind) const { return FindEffect(kind) != nullptr; }
    // The first step whose kind's name ("efSharpen") is name in any letter case, or none.
    TEffectObject* FindEffectNamed(const std::string& name) const;
    // Copies into list every step whose ImageEffect is isImageEffect; nothing without a list.
    void EnumImageEffects(bool isImageEffect, TEffectObjects* list) const;
};

} // namespace zf
