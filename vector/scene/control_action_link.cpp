/*
 * Passes an action's changes on to a styled control, but only for values where the two still
 * agree. Each setter first asks its linked test, which compares the control's present value with
 * the action's. The action must therefore call the setter before it stores its own new value, or
 * the two already differ and the change is dropped. AssignClient has to run first, since the tests
 * and setters work on the client it stores.
 */
#include "vector/scene/control_action_link.h"

#include "rtl/exceptions.h"
#include "rtl/typinfo.h"
#include "vector/scene/control.h"
#include "vector/scene/kit_registry.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxControlActionLink)

bool VxControlText(TvxControl* AControl, std::string& Text) {
    // The text control class comes from the kit's registry; while none is registered, no control
    // counts as a text control.
    TClass textControl = VxKitClasses().TextControl;
    if (!AControl || !textControl || !AControl->InheritsFrom(textControl)) return false;
    // Text controls that keep their text unpublished (items, expanders) have no caption to take.
    PPropInfo prop = GetPropInfo(AControl, "Text");
    if (!prop || !prop->IsText()) return false;
    Text = GetStrProp(AControl, prop);
    return true;
}

void VxSetControlText(TvxControl* AControl, const std::string& Text) {
    // The old text is read only to learn whether the control has a text that can be set; its value
    // is not used.
    std::string old;
    if (VxControlText(AControl, old)) SetStrProp(AControl, "Text", Text);
}

bool VxSameHandler(const TNotifyEvent& A, const TNotifyEvent& B) {
    // Two empty handlers match, an empty and a filled one do not.
    if (!A || !B) return !A && !B;
    return A.target_type() == B.target_type();
}

void TvxControlActionLink::AssignClient(TObject* AClient) {
    // Most tests use FClient without a null check, so a wrong client is refused here.
    FClient = As<TvxControl>(AClient);
    if (!FClient) throw EInvalidCast("Invalid type cast");
}

bool TvxControlActionLink::IsCaptionLinked() {
    std::string text;
    // The base test runs first because Custom() is dereferenced without a check and is null for an
    // action that is not a custom one.
    return TActionLink::IsCaptionLinked() && VxControlText(FClient, text) && text == Custom()->Caption();
}

bool TvxControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && Custom()->Enabled() == FClient->Enabled();
}

bool TvxControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->GetHint() == Custom()->Hint();
}

bool TvxControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && Custom()->Visible() == FClient->Visible();
}

bool TvxControlActionLink::IsHelpLinked() {
    if (!TActionLink::IsHelpLinked()) return false;
    TCustomAction* action = Custom();
    // The three help values count as one group: a control that differs in one of them keeps all
    // three.
    return FClient->HelpContext() == action->HelpContext() && FClient->HelpKeyword() == action->HelpKeyword() &&
           FClient->HelpType() == action->HelpType();
}

bool TvxControlActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && VxSameHandler(FClient->OnClick(), FAction->OnExecute());
}

void TvxControlActionLink::SetCaption(const std::string& Value) {
    if (IsCaptionLinked()) VxSetControlText(FClient, Value);
}

void TvxControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TvxControlActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}

void TvxControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}

void TvxControlActionLink::SetHelpContext(int Value) {
    if (IsHelpLinked()) FClient->SetHelpContext(Value);
}

void TvxControlActionLink::SetHelpKeyword(const std::string& Value) {
    if (IsHelpLinked()) FClient->SetHelpKeyword(Value);
}

void TvxControlActionLink::SetHelpType(THelpType Value) {
    if (IsHelpLinked()) FClient->SetHelpType(Value);
}

void TvxControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->SetOnClick(Value);
}

bool TvxControlActionLink::DoShowHint(std::string& HintStr) {
    // An action that is not a custom one leaves HintStr as it came.
    if (TCustomAction* action = Custom()) action->DoHint(HintStr);
    return true;
}

} // namespace zf
