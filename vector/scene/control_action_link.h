#pragma once
// TvxControlActionLink: the link between a styled control and an action. The action's changes reach the
// control only while the control still shows what the action showed (its text, Enabled, Hint, Visible,
// help, OnClick), so a value the control set itself is kept.

#include <functional>

#include "platform/lcl/actions.h"

namespace zf {

class TvxControl;

class TvxControlActionLink : public TActionLink {
    ZF_CLASS(TvxControlActionLink, TActionLink)
public:
    using TActionLink::TActionLink;

    TvxControl* Client() const { return FClient; }

    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    bool IsHelpLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const std::string& Value) override;
    void SetEnabled(bool Value) override;
    void SetHint(const std::string& Value) override;
    void SetVisible(bool Value) override;
    void SetHelpContext(int Value) override;
    void SetHelpKeyword(const std::string& Value) override;
    void SetHelpType(THelpType Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    // Lets a custom action adjust the hint; always true.
    bool DoShowHint(std::string& HintStr) override;

protected:
    // The client must be a styled control.
    void AssignClient(TObject* AClient) override;

private:
    TCustomAction* Custom() const { return dynamic_cast<TCustomAction*>(FAction); }

    TvxControl* FClient = nullptr;
};

// Links AClient to Value through its link object (made on first use as a Link with the client; nullptr frees
// it): the client watches the action's freeing, hears its changes through OnActionChange (with the action
// as sender) and takes its values at once (checking defaults while the action is being loaded).
template <class Link>
void VxLinkAction(TComponent* AClient, Link*& ALink, TBasicAction* Value,
                  std::function<void(TObject* Sender, bool CheckDefaults)> OnActionChange) {
    if (!Value) {
        if (ALink) {
            if (TBasicAction* action = ALink->Action()) action->RemoveFreeNotification(AClient);
            FreeAndNil(ALink);
        }
        return;
    }
    if (!ALink) {
        ALink = Create<Link>(AClient);
        ALink->SetOnChange([OnActionChange](TObject* Sender) { OnActionChange(Sender, false); });
    } else if (TBasicAction* old = ALink->Action(); old && old != Value) {
        old->RemoveFreeNotification(AClient);
    }
    ALink->SetAction(Value);
    OnActionChange(Value, Value->ComponentState().Contains(csLoading));
    Value->FreeNotification(AClient);
}

// A text control's text (its published "Text"); false for a control that is no text control or keeps
// its text unpublished.
bool VxControlText(TvxControl* AControl, std::string& Text);
void VxSetControlText(TvxControl* AControl, const std::string& Text);
// Two handlers are taken for the same when both are empty or both hold callables of one type.
bool VxSameHandler(const TNotifyEvent& A, const TNotifyEvent& B);

} // namespace zf
