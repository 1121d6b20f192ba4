/*
 * Carries a command's changes out to the controls linked to it, and their update and execute
 * requests back to the command. An action keeps raw pointers to its links; a link enters or leaves
 * that list in SetAction, and whichever side is destroyed first undoes the pairing. The setters of
 * a custom action hand the new value to the links, store it, then call Change. An action and its
 * list also point at each other, and SetActionList is the one place that edits both sides.
 */
#include "platform/lcl/actions.h"

#include <algorithm>

namespace zf {

ZF_IMPLEMENT_CLASS(TBasicAction)
ZF_IMPLEMENT_CLASS(TBasicActionLink)
ZF_IMPLEMENT_CLASS(TActionLink)
ZF_IMPLEMENT_CLASS(TCustomAction)
ZF_IMPLEMENT_CLASS(TCustomActionList)
ZF_PUBLISHED(TActionList) {
    c.Property("Images", &TActionList::Images, &TActionList::SetImages);
}
// Each Default equals the field's initial value in the class, such as -1 for FImageIndex, so
// change the two together.
ZF_PUBLISHED(TAction) {
    using A = TAction;
    c.Property("Caption", &A::Caption, &A::SetCaption).Kind(tkWString);
    c.Property("Enabled", &A::Enabled, &A::SetEnabled).Default(true);
    c.Property("HelpContext", &A::HelpContext, &A::SetHelpContext).Default(0);
    c.Property("HelpKeyword", &A::HelpKeyword, &A::SetHelpKeyword).Kind(tkWString);
    c.Property("HelpType", &A::HelpType, &A::SetHelpType).Default(htContext);
    c.Property("Hint", &A::Hint, &A::SetHint).Kind(tkWString);
    c.Property("ImageIndex", &A::ImageIndex, &A::SetImageIndex).Default(-1);
    c.Property("Visible", &A::Visible, &A::SetVisible).Default(true);
    c.Property("OnExecute", &A::OnExecute, &A::SetOnExecute);
    c.Property("OnUpdate", &A::OnUpdate, &A::SetOnUpdate);
}

// --- the basic action ---------------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// The loop ends only because SetAction(nullptr) makes the link erase itself from FClients, one
// entry per pass. An override of SetAction must therefore call the base version, or this never
// returns.
void TBasicAction::BeforeDestruction() {
    while (!FClients.empty()) FClients.back()->SetAction(nullptr);
    TComponent::BeforeDestruction();
}

bool TBasicAction::Execute() {
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!FOnUpdate) return false;
    FOnUpdate(this);
    return true;
}

// There is no test for an unchanged value: setting the same handler again still runs the links and
// Change. The links are called while OnExecute still answers the old handler.
void TBasicAction::SetOnExecute(TNotifyEvent Value) {
    // Copied, so every link may take it.
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->SetOnExecute(Value);
    FOnExecute = std::move(Value);
    Change();
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    if (std::ranges::find(FClients, Value) == FClients.end()) FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) { std::erase(FClients, Value); }

void TBasicAction::Change() {
    if (FOnChange) FOnChange(this);
    for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->Change();
}

// --- links --------------------------------------------------------------------------------------------

void TBasicActionLink::AfterConstruction() {
    TObject::AfterConstruction();
    // AssignClient is virtual, and an override in a derived link would not be reached from the
    // base constructor, so the call waits until here.
    AssignClient(FClient);
}

TBasicActionLink::~TBasicActionLink() {
    if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = Value;
    if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute() { return FAction && FAction->Execute(); }
bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() {
    if (FOnChange) FOnChange(FAction);
}

bool TActionLink::IsCaptionLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsEnabledLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsHintLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsVisibleLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsHelpLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
// OnExecute belongs to TBasicAction, so any action will do here, while the answers above need a
// TCustomAction.
bool TActionLink::IsOnExecuteLinked() { return FAction != nullptr; }

bool TActionLink::DoShowHint(std::string& HintStr) {
    if (auto* action = dynamic_cast<TCustomAction*>(FAction)) return action->DoHint(HintStr);
    return true;
}

// --- the custom action --------------------------------------------------------------------------------

bool TCustomAction::DoHint(std::string& HintStr) {
    bool canShow = true;
    if (FOnHint) FOnHint(HintStr, canShow);
    return canShow;
}

// With Caption going from Open to Save, every TActionLink gets Save while Caption() still answers
// Open; then the field is stored and Change runs. Other links are skipped here and hear only
// Change. A link must not set the same property back from its call, because the field is still old
// and the equality test would not stop the repeat.
template <class V, class F> void TCustomAction::Broadcast(V& field, const V& value, F set) {
    if (field == value) return;
    // The links compare their control with the old value, so it changes only after them.
    for (TBasicActionLink* client : std::vector<TBasicActionLink*>(FClients))
        if (auto* link = dynamic_cast<TActionLink*>(client)) set(link);
    field = value;
    Change();
}

void TCustomAction::SetCaption(const std::string& Value) {
    Broadcast(FCaption, Value, [&](TActionLink* link) { link->SetCaption(Value); });
}
void TCustomAction::SetEnabled(bool Value) {
    Broadcast(FEnabled, Value, [&](TActionLink* link) { link->SetEnabled(Value); });
}
void TCustomAction::SetHint(const std::string& Value) {
    Broadcast(FHint, Value, [&](TActionLink* link) { link->SetHint(Value); });
}
void TCustomAction::SetVisible(bool Value) {
    Broadcast(FVisible, Value, [&](TActionLink* link) { link->SetVisible(Value); });
}
void TCustomAction::SetHelpContext(int Value) {
    Broadcast(FHelpContext, Value, [&](TActionLink* link) { link->SetHelpContext(Value); });
}
void TCustomAction::SetHelpKeyword(const std::string& Value) {
    Broadcast(FHelpKeyword, Value, [&](TActionLink* link) { link->SetHelpKeyword(Value); });
}
void TCustomAction::SetHelpType(THelpType Value) {
    Broadcast(FHelpType, Value, [&](TActionLink* link) { link->SetHelpType(Value); });
}

// TActionLink has no operation for the image, so the links learn of it through Change alone, after
// the field is stored.
void TCustomAction::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Change();
}

void TCustomAction::SetActionList(TCustomActionList* Value) {
    if (FActionList == Value) return;
    if (FActionList) std::erase(FActionList->FActions, this);
    FActionList = Value;
    if (Value) Value->FActions.push_back(this);
    Change();
}

// Leaves the list while the links are still attached, so the Change from SetActionList reaches
// them; the base call then detaches them.
void TCustomAction::BeforeDestruction() {
    SetActionList(nullptr);
    TBasicAction::BeforeDestruction();
}

// --- the action list ----------------------------------------------------------------------------------

void TCustomActionList::BeforeDestruction() {
    while (!FActions.empty()) FActions.back()->SetActionList(nullptr);
    SetImages(nullptr);
    TComponent::BeforeDestruction();
}

void TCustomActionList::SetImages(TComponent* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // No RemoveFreeNotification is needed here, as the image list is already going away.
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

} // namespace zf
