#pragma once
// Actions: a command with its caption, enabled and visible state, hint, help and handler, shared by the
// controls linked to it. A control links through an action link, which the action tells of every change
// (its OnChange, and the Set... operation of each property) and which forwards Update and Execute.

#include <string>
#include <vector>

#include "rtl/component.h"

namespace zf {

enum THelpType { htKeyword, htContext };
ZF_ENUM_NAMES(THelpType, "htKeyword", "htContext")

class TBasicActionLink;

// HintStr may be changed; CanShow false hides the hint.
using THintEvent = std::function<void(std::string& HintStr, bool& CanShow)>;

class TBasicAction : public TComponent {
    ZF_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner = nullptr);
    // The links lose their action first.
    void BeforeDestruction() override;

    // Runs OnExecute; true when there was one.
    virtual bool Execute();
    // Runs OnUpdate; true when there was one.
    virtual bool Update();
    void RegisterChanges(TBasicActionLink* Value);
    void UnRegisterChanges(TBasicActionLink* Value);

    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent Value);
    const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TNotifyEvent Value) { FOnUpdate = std::move(Value); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    // OnChange, then each link's change.
    virtual void Change();

    std::vector<TBasicActionLink*> FClients;

private:
    TNotifyEvent FOnChange;
    TNotifyEvent FOnExecute;
    TNotifyEvent FOnUpdate;
};

class TBasicActionLink : public TObject {
    ZF_CLASS(TBasicActionLink, TObject)
public:
    explicit TBasicActionLink(TObject* AClient = nullptr) : FClient(AClient) {}
    void AfterConstruction() override;
    ~TBasicActionLink() override;

    TBasicAction* Action() const { return FAction; }
    virtual void SetAction(TBasicAction* Value);
    virtual bool Execute();
    virtual bool Update();
    virtual bool IsOnExecuteLinked() { return true; }
    virtual void SetOnExecute(const TNotifyEvent& Value) { (void)Value; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    friend class TBasicAction;
    // Takes the client object given at creation.
    virtual void AssignClient(TObject* AClient) { (void)AClient; }
    // The action changed: OnChange with the action as sender.
    virtual void Change();

    TBasicAction* FAction = nullptr;

private:
    TObject* FClient;
    TNotifyEvent FOnChange;
};

// The properties of a custom action that reach its linked controls. Each "is linked" answer here says only
// that the action is a TCustomAction; a control's link adds its own conditions.
class TActionLink : public TBasicActionLink {
    ZF_CLASS(TActionLink, TBasicActionLink)
public:
    using TBasicActionLink::TBasicActionLink;

    virtual bool IsCaptionLinked();
    virtual bool IsEnabledLinked();
    virtual bool IsHintLinked();
    virtual bool IsVisibleLinked();
    virtual bool IsHelpLinked();
    bool IsOnExecuteLinked() override;
    virtual void SetCaption(const std::string& Value) { (void)Value; }
    virtual void SetEnabled(bool Value) { (void)Value; }
    virtual void SetHint(const std::string& Value) { (void)Value; }
    virtual void SetVisible(bool Value) { (void)Value; }
    virtual void SetHelpContext(int Value) { (void)Value; }
    virtual void SetHelpKeyword(const std::string& Value) { (void)Value; }
    virtual void SetHelpType(THelpType Value) { (void)Value; }
    // Whether the hint shows; the action may change its text.
    virtual bool DoShowHint(std::string& HintStr);
};

class TCustomActionList;

class TCustomAction : public TBasicAction {
    ZF_CLASS(TCustomAction, TBasicAction)
public:
    using TBasicAction::TBasicAction;
    // Leaves its action list.
    void BeforeDestruction() override;

    // The list the action belongs to (its images are the action's), nullptr when none.
    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* Value);
    // The action's picture in its list's Images, -1 for none; a change is reported to the linked controls.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);

    // OnHint may change the text or hide the hint; answers whether it shows.
    virtual bool DoHint(std::string& HintStr);

    // Each setter stores a new value, hands it to every linked control's link and reports a change.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value);
    const std::string& HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const std::string& Value);
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value);
    const THintEvent& OnHint() const { return FOnHint; }
    void SetOnHint(THintEvent Value) { FOnHint = std::move(Value); }

private:
    template <class V, class F> void Broadcast(V& field, const V& value, F set);

    std::string FCaption;
    bool FEnabled = true;
    std::string FHint;
    bool FVisible = true;
    int FHelpContext = 0;
    std::string FHelpKeyword;
    THelpType FHelpType = htContext;
    THintEvent FOnHint;
    TCustomActionList* FActionList = nullptr;
    int FImageIndex = -1;
};

// A form's actions, with the image list their ImageIndex points into.
class TCustomActionList : public TComponent {
    ZF_CLASS(TCustomActionList, TComponent)
public:
    using TComponent::TComponent;
    // The actions leave the list.
    void BeforeDestruction() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    TCustomAction* Actions(int Index) const { return FActions.at(static_cast<size_t>(Index)); }
    // Any image list component (the kit's TvxImageList, say); a freed one is forgotten.
    TComponent* Images() const { return FImages; }
    void SetImages(TComponent* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomAction;
    std::vector<TCustomAction*> FActions;
    TComponent* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    ZF_CLASS(TActionList, TCustomActionList)
public:
    using TCustomActionList::TCustomActionList;
};

// The action a form places: its properties published.
class TAction : public TCustomAction {
    ZF_CLASS(TAction, TCustomAction)
public:
    using TCustomAction::TCustomAction;
};

} // namespace zf
