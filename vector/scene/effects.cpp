// TvxEffect, and the effect passes of TvxVisualObject: the effect list's state, the effect rectangle and the
// rendering of the processed images.
#include "vector/scene/effects.h"

#include "rtl/class_cast.h"
#include "rtl/numbers.h"
#include "rtl/string_utils.h"
#include "vector/core/bitmap.h"
#include "vector/core/canvas.h"
#include "vector/core/geometry.h"
#include "vector/core/scene_interface.h"

namespace zf {

ZF_PUBLISHED(TvxEffect) {
    c.Property("Enabled", &TvxEffect::Enabled, &TvxEffect::SetEnabled).Default(true);
    c.Property("Trigger", &TvxEffect::Trigger, &TvxEffect::SetTrigger);
}

// --- TvxEffect ------------------------------------------------------------------------------------------

TvxEffect::TvxEffect(TComponent* AOwner) : TvxObject(AOwner) {}

TvxEffect::~TvxEffect() {
    FreeAndNil(FCacheBitmap);
}

// The virtual RecalcEffect has to be called here: once ~TvxEffect runs, a subclass's override can
// no longer be reached.
void TvxEffect::BeforeDestruction() {
    RecalcEffect();
    TvxObject::BeforeDestruction();
}

void TvxEffect::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    // Comes before UpdateParentEffects because UpdateEffects marks the parent's own images stale
    // only while its FHasEffects is set, and RecheckEffects is what sets it.
    if (FEnabled && FParent && FParent->IsVisual()) FParent->Visual()->RecheckEffects();
    UpdateParentEffects();
    RecalcEffect();
}

void TvxEffect::RecalcEffect() {}

TvxRect TvxEffect::GetRect(const TvxRect& R) {
    return R;
}

TvxPoint TvxEffect::GetOffset() {
    return {0, 0};
}

void TvxEffect::ProcessEffect(TvxCanvas*, TvxBitmap*, float) {
    RecalcEffect();
}

// Walks the ';'-separated conditions and hands the last usable result to SetEnabled. With the
// trigger "A=true;B=false" and both properties 0, the first condition gives false and the second
// true, so the effect ends up enabled although A does not match.
void TvxEffect::ApplyTrigger(TvxObject* AInstance, const std::string& ATriggerName) {
    if (FTrigger.empty() || !AInstance || !ContainsText(FTrigger, ATriggerName)) return;
    bool result = false;
    size_t start = 0;
    while (start <= FTrigger.size()) {
        size_t end = FTrigger.find(';', start);
        if (end == std::string::npos) end = FTrigger.size();
        std::string_view condition(FTrigger.data() + start, end - start);
        start = end + 1;
        size_t eq = condition.find('=');
        // A piece without '=' is skipped, which also covers the empty piece after a trailing ';'.
        if (eq == std::string_view::npos) continue;
        PPropInfo prop = GetPropInfo(AInstance, Trim(condition.substr(0, eq)));
        if (!prop ||
            !(prop->Kind == tkBool || (prop->Kind == tkEnumeration && SameText(prop->TypeName, "Boolean"))))
            continue;
        std::string value = Trim(condition.substr(eq + 1));
        int64_t ordinal = GetOrdProp(AInstance, prop);
        // Not a chain of ands: each condition on an existing property overwrites the result.
        result = (SameText(value, "true") && ordinal > 0) || (SameText(value, "false") && ordinal == 0);
    }
    // When no condition names an existing Boolean property, the result is still false and the
    // effect is switched off.
    SetEnabled(result);
}

void TvxEffect::UpdateParentEffects() {
    if (IsLoading() || !FParent || !FParent->IsVisual()) return;
    TvxVisualObject* parent = FParent->Visual();
    parent->UpdateEffects();
    parent->RecalcUpdateRect();
    // Enabled forced on, so that the repainted area takes in the effect's margins.
    bool saved = FEnabled;
    // GetEffectsRect leaves out disabled effects, so an effect just switched off would lose its
    // margins from the repaint. The field is written directly because SetEnabled would call back
    // into this method.
    FEnabled = true;
    try {
        parent->Repaint();
    } catch (...) {
        FEnabled = saved;
        throw;
    }
    FEnabled = saved;
}

// --- effects of TvxVisualObject -----------------------------------------------------------------------

TvxEffect* TvxVisualObject::AsEffect(TvxObject* AObject) {
    return ClassCast<TvxEffect>(AObject);
}

bool TvxVisualObject::IsEnabledEffect(TvxObject* AObject) {
    TvxEffect* effect = AsEffect(AObject);
    return effect && effect->Enabled();
}

// Each effect gets the plain local rectangle, so margins are united and do not add up. For an
// object of {0, 0, 100, 50} and effects needing {-5, -5, 105, 55} and {3, 3, 110, 60}, the result
// is {-5, -5, 110, 60}.
TvxRect TvxVisualObject::GetEffectsRect() {
    TvxRect r = LocalRect();
    for (TvxEffect* effect : FEffects)
        if (effect->Enabled()) r = vxUnionRect(r, effect->GetRect(LocalRect()));
    return r;
}

// Climbs the parent chain even when this object has no effects itself, and stops at the first
// parent that is missing or not visual.
void TvxVisualObject::UpdateEffects() {
    if (FHasEffects) FUpdateEffects = true;
    // The images of the ancestors contain this object.
    if (FParent && FParent->IsVisual()) FParent->Visual()->UpdateEffects();
}

// Recomputes FHasEffects, without which ApplyEffect draws nothing. One enabled effect is enough;
// during an animation the flag stays off.
void TvxVisualObject::RecheckEffects() {
    FHasEffects = false;
    if (FAnimating || FEffects.empty()) return;
    for (TvxEffect* effect : FEffects)
        if (effect->Enabled()) {
            FUpdateEffects = true;
            Repaint();
            FHasEffects = true;
            return;
        }
}

bool TvxVisualObject::EffectsDisablePaint() {
    if (FAnimating) return false;
    for (TvxEffect* effect : FEffects)
        if (effect->Enabled() && effect->DisablePaint()) return true;
    return false;
}

bool TvxVisualObject::EffectsPaintOver() {
    if (FAnimating) return false;
    for (TvxEffect* effect : FEffects)
        if (effect->Enabled() && effect->PaintOver()) return true;
    return false;
}

// Draws the processed image of each enabled effect, in list order. When the images are stale, each
// is first rebuilt: the object is painted into the effect's bitmap and ProcessEffect alters it in
// place. Otherwise the cached bitmaps are drawn as they are.
void TvxVisualObject::ApplyEffect() {
    if (FEffects.empty() || !FScene || FAnimating || !FHasEffects) return;
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const int state = canvas->SaveCanvas();
    // Read once up front, so that all effects of this pass take the same path whatever painting
    // does to the flag.
    const bool rebuild = FUpdateEffects;
    const TvxPoint scale = AbsoluteScale();
    const bool highSpeed = FRotateAngle == 0;
    try {
        // A copy: painting the object into an image must not disturb the walk over its effects.
        std::vector<TvxEffect*> effects = FEffects;
        for (TvxEffect* effect : effects) {
            if (!effect->Enabled()) continue;
            TvxRect r = effect->GetRect({0, 0, FWidth, FHeight});
            if (rebuild) {
                // The bitmap is sized in scaled units. For a 100 by 50 object, an effect rectangle
                // of {-5, -5, 105, 55} and a scale of 2, r becomes {-10, -10, 210, 110} and the
                // bitmap 220 by 120.
                vxMultiplyRect(r, scale.X, scale.Y);
                const int w = static_cast<int>(Trunc(vxRectWidth(r)));
                const int h = static_cast<int>(Trunc(vxRectHeight(r)));
                TvxBitmap*& bitmap = effect->FCacheBitmap;
                if (!bitmap)
                    bitmap = Create<TvxBitmap>(w, h);
                else if (bitmap->Width() != w || bitmap->Height() != h)
                    bitmap->SetSize(w, h);
                // A rectangle less than one unit wide or high after scaling truncates to 0 and
                // leaves nothing to paint.
                if (bitmap->IsEmpty()) continue;
                TvxCanvas* target = bitmap->Canvas();
                if (!target) continue;
                const int targetState = target->SaveCanvas();
                target->BeginScene();
                // A bitmap of unchanged size is reused and still holds the last processed picture,
                // which must not show through.
                target->Clear(0);
                target->SetMatrix(IdentityMatrix);
                const TvxPoint o = effect->GetOffset();
                // The object's place inside the effect image: with an offset of (5, 5), a 100 by
                // 50 object and a scale of 2, it is painted into {10, 10, 210, 110}.
                TvxRect at{o.X, o.Y, o.X + FWidth, o.Y + FHeight};
                vxMultiplyRect(at, scale.X, scale.Y);
                PaintTo(target, at, nullptr, 1);
                target->EndScene();
                target->RestoreCanvas(targetState);
                effect->ProcessEffect(target, bitmap, scale.X);
                // Back to object units, because the image is drawn below under AbsoluteMatrix.
                vxMultiplyRect(r, 1 / scale.X, 1 / scale.Y);
            }
            TvxBitmap* image = effect->FCacheBitmap;
            // Without a rebuild, an effect that has never been rendered has no image yet and is
            // passed over.
            if (!image || image->IsEmpty()) continue;
            canvas->SetMatrix(AbsoluteMatrix());
            canvas->DrawBitmap(image, image->BoundsRect(), r, AbsoluteOpacity(), highSpeed, 1);
        }
    } catch (...) {
        canvas->RestoreCanvas(state);
        throw;
    }
    // Rendering into the images marks the object stale again (its matrix changes meanwhile).
    if (rebuild) FUpdateEffects = false;
    canvas->RestoreCanvas(state);
}

} // namespace zf
