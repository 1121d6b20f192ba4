/*
 * Keeps the margins and the enabled state of painted properties and decides when their owner hears
 * of a change. A change to a graphic property goes through Update, which runs Rebuild and then
 * Changed, or only leaves a mark while BeginUpdate calls are open. The outermost EndUpdate settles
 * that mark, so each BeginUpdate needs its EndUpdate.
 */
#include "layout/graphics/graphic_property.h"

namespace zf {

ZF_PUBLISHED(TRectProperty) {
    c.Property("Left", &TRectProperty::Left, &TRectProperty::SetLeft);
    c.Property("Top", &TRectProperty::Top, &TRectProperty::SetTop);
    c.Property("Right", &TRectProperty::Right, &TRectProperty::SetRight);
    c.Property("Bottom", &TRectProperty::Bottom, &TRectProperty::SetBottom);
}

ZF_PUBLISHED(TCustomGraphicProperty) {
    c.Property("Enabled", &TCustomGraphicProperty::Enabled, &TCustomGraphicProperty::SetEnabled);
}

void TRectProperty::SetMargin(int32_t& Field, int32_t Value) {
    if (Field == Value) return;
    Field = Value;
    DoChanged();
}

void TRectProperty::DoChanged() {
    if (OnChanged) OnChanged(this);
}

void TRectProperty::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TRectProperty*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are set directly because the setters would notify once per margin. The one
    // notification comes even if nothing differs.
    FLeft = src->FLeft;
    FRight = src->FRight;
    FTop = src->FTop;
    FBottom = src->FBottom;
    DoChanged();
}

void TCustomGraphicProperty::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Update();
}

void TCustomGraphicProperty::EndUpdate() {
    --FUpdateCount;
    if (FUpdateCount != 0) return;
    if (FNeedsUpdate)
        Update();
    else
        Changed();
}

// The open update around Rebuild holds back OnChanged until the work is done. If Rebuild itself
// asks for an Update, the mark is set again and EndUpdate starts another rebuild, so a Rebuild
// that asks every time would never finish.
void TCustomGraphicProperty::Update() {
    FNeedsUpdate = true;
    if (FUpdateCount != 0) return;
    BeginUpdate();
    FNeedsUpdate = false;
    // With the flag clear, the end of this update is Changed, also when the rebuild fails.
    try {
        Rebuild();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCustomGraphicProperty::Changed() {
    if (FUpdateCount <= 0 && OnChanged) OnChanged(this);
}

void TCustomGraphicProperty::Assign(TPersistent* Source) {
    if (!dynamic_cast<TCustomGraphicProperty*>(Source)) {
        TPersistent::Assign(Source);
        return;
    }
    // However many setters AssignProperties calls, they share one rebuild at the end.
    BeginUpdate();
    try {
        AssignProperties(Source);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCustomGraphicProperty::AssignProperties(TPersistent* Source) {
    if (auto* src = dynamic_cast<TCustomGraphicProperty*>(Source)) SetEnabled(src->FEnabled);
}

void TCustomGraphicProperty::Render(TBitmap32* Src, TBitmap32* Dst, const TRect& R, int X, int Y) {
    (void)Src;
    (void)Dst;
    (void)R;
    (void)X;
    (void)Y;
}

} // namespace zf
