/*
 * Publishes the containers' properties and pushes the callout and size-grip settings into parts of
 * the loaded style. The values live in the controls' own fields, and ApplyStyle copies them to
 * whatever part FindResource finds, so a setter must store its field before it has the style
 * applied again. A style that lacks the part is accepted and the value simply waits in the field.
 */
#include "vector/controls/panels.h"

#include "vector/core/scene_interface.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxSelectionItem)
ZF_IMPLEMENT_CLASS(TvxPanel)
ZF_PUBLISHED(TvxCalloutPanel) {
    using C = TvxCalloutPanel;
    // These defaults equal the field initialisers in the header; keep the two in step when
    // changing either.
    c.Property("CalloutWidth", &C::CalloutWidth, &C::SetCalloutWidth).Default(23.0f);
    c.Property("CalloutLength", &C::CalloutLength, &C::SetCalloutLength).Default(11.0f);
    c.Property("CalloutPosition", &C::CalloutPosition, &C::SetCalloutPosition).Default(vxCalloutTop);
    c.Property("CalloutOffset", &C::CalloutOffset, &C::SetCalloutOffset).Default(0.0f);
}
ZF_PUBLISHED(TvxStatusBar) {
    c.Property("ShowSizeGrip", &TvxStatusBar::ShowSizeGrip, &TvxStatusBar::SetShowSizeGrip).Default(true);
    c.Property("Align", &TvxStatusBar::Align, &TvxStatusBar::SetAlign).Default(vaBottom);
}
ZF_PUBLISHED(TvxToolBar) { c.Property("Align", &TvxToolBar::Align, &TvxToolBar::SetAlign).Default(vaTop); }
ZF_IMPLEMENT_CLASS(TvxHudPanel)
ZF_IMPLEMENT_CLASS(TvxHudStatusBar)

TvxSelectionItem::TvxSelectionItem(TComponent* AOwner) : TvxControl(AOwner) { FHitTest = false; }

void TvxSelectionItem::PaintChildren() {
    if (IsDesigning()) return;
    TvxControl::PaintChildren();
}

TvxPanel::TvxPanel(TComponent* AOwner) : TvxControl(AOwner) {
    SetWidth(120);
    SetHeight(100);
}

TvxCalloutPanel::TvxCalloutPanel(TComponent* AOwner) : TvxPanel(AOwner) {}

void TvxCalloutPanel::ApplyStyle() {
    // The inherited pass comes first, so the four values below are written over whatever it leaves
    // in the part.
    TvxPanel::ApplyStyle();
    // The part's name is spelt as the styles have always spelt it; without it the style root itself is used.
    TvxObject* part = FindResource("Backgound");
    // The root is tried only when no part was found. A part of another class does not fall back to
    // it: the cast below fails and nothing is set.
    if (!part) part = dynamic_cast<TvxCalloutRectangle*>(FStyleObject);
    if (auto* callout = dynamic_cast<TvxCalloutRectangle*>(part)) {
        callout->SetCalloutWidth(FCalloutWidth);
        callout->SetCalloutLength(FCalloutLength);
        callout->SetCalloutPosition(FCalloutPosition);
        callout->SetCalloutOffset(FCalloutOffset);
    }
}

// ApplyStyle reads all four fields, so the new value is stored before the call. On a fresh panel
// SetCalloutWidth(23) returns at once, while SetCalloutWidth(30) stores 30 and passes it on with
// the other three.
#define ZF_CALLOUT_SETTER(Name, Type)                                                                        \
    void TvxCalloutPanel::Set##Name(Type Value) {                                                            \
        if (F##Name == Value) return;                                                                        \
        F##Name = Value;                                                                                     \
        ApplyStyle();                                                                                        \
    }
ZF_CALLOUT_SETTER(CalloutWidth, float)
ZF_CALLOUT_SETTER(CalloutLength, float)
ZF_CALLOUT_SETTER(CalloutPosition, TvxCalloutPosition)
ZF_CALLOUT_SETTER(CalloutOffset, float)
#undef ZF_CALLOUT_SETTER

TvxStatusBar::TvxStatusBar(TComponent* AOwner) : TvxControl(AOwner) {
    SetHeight(22);
    SetAlign(vaBottom);
}

void TvxStatusBar::ApplyStyle() {
    TvxControl::ApplyStyle();
    auto* grip = dynamic_cast<TvxVisualObject*>(FindResource("sizegrip"));
    if (!grip) return;
    grip->SetVisible(FShowSizeGrip);
    // Only a running scene unlocks the grip and lets it take the mouse; at design time or without
    // a scene the style's own flags stay.
    if (FScene && !FScene->GetDesignTime()) {
        grip->SetLocked(false);
        grip->SetHitTest(true);
    }
}

void TvxStatusBar::SetShowSizeGrip(bool Value) {
    if (FShowSizeGrip == Value) return;
    FShowSizeGrip = Value;
    SetResource(std::string(Resource()));
}

TvxToolBar::TvxToolBar(TComponent* AOwner) : TvxControl(AOwner) {
    SetHeight(40);
    SetAlign(vaTop);
}

} // namespace zf
