#pragma once
// TvxControl, the base of every styled control: the control does not paint its own look. It finds a style
// object by name (its Resource, else "<class name without its first three letters>style") in the scene's
// style, then in the kit's built-in style, clones it and inserts the copy as its first child, so the copy is
// painted below every other child. It also fades a "hot" part of the style in and out on hover and focus,
// pushes its data to the controls bound to it, and keeps the help properties.

#include <string>
#include <vector>

#include "platform/lcl/actions.h"
#include "vector/scene/object.h"

namespace zf {

class TvxControlActionLink;

class TvxControl : public TvxVisualObject {
    ZF_CLASS(TvxControl, TvxVisualObject)
public:
    explicit TvxControl(TComponent* AOwner = nullptr);
    ~TvxControl() override;
    void BeforeDestruction() override;
    void Loaded() override;

    // --- style ---
    // A new copy of this control's style, owned by the caller; nullptr when none is found.
    TvxObject* GetStyleObject();
    void ApplyResource() override;
    void UpdateResource() override;
    // Runs after a new style copy was inserted; subclasses call it, then look up their parts.
    virtual void ApplyStyle();
    // Runs just before the applied copy is freed.
    virtual void FreeStyle() {}
    // The applied copy's parts first, then the control's own children.
    TvxObject* FindResource(const std::string& AName) override;
    const std::string& Resource() const { return FResource; }
    void SetResource(const std::string& Value);
    // The applied copy (child 0), or nullptr before the first application.
    TvxObject* StyleObject() const { return FStyleObject; }
    bool StylePending() const { return FStylePending; }
    // "Buttonstyle" for TvxButton.
    static std::string DefaultStyleName(TClass AClass);

    // --- hot display ---
    bool HotDisplay() const { return FHotDisplay; }
    virtual void SetHotDisplay(bool Value);
    // 0; half the absolute opacity when hot; the full absolute opacity when focused.
    virtual float GetPaintOpacity(bool Hot);
    virtual void UpdateHotDisplay(bool Hot, bool Animated);
    TvxVisualObject* HotPart() const { return FHotPart; }
    // The opacity the hot display last computed (0 before); owners of inline editors preset it.
    float HotOpacity() const { return FHotOpacity; }
    void SetHotOpacity(float Value) { FHotOpacity = Value; }
    void MouseEnter() override;
    void MouseLeave() override;
    void EnterFocus() override;
    void KillFocus() override;
    void BeforePaint() override;

    // --- binding ---
    TvxControl* BindingSource() const { return FBindingSource; }
    virtual void SetBindingSource(TvxControl* Value);
    // Every bound control's SetData receives this control's GetData, in list order.
    void UpdateBinding();
    const std::vector<TvxControl*>& BoundControls() const { return FBound; }

    // --- action ---
    // The linked action, nullptr when none.
    virtual TBasicAction* GetAction();
    // Links the control to the action (taking its values as ActionChange does) or, with nullptr, unlinks it.
    void SetAction(TBasicAction* Value);
    // Copies a custom action's text, Enabled, Hint, Visible and OnExecute (as OnClick); with CheckDefaults
    // only into values the control still has at their defaults.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    // Lets the linked action update itself (the scene host calls it when idle).
    virtual void InitiateAction();
    TvxControlActionLink* ActionLink() const { return FActionLink; }

    // --- help ---
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value) { FHelpType = Value; }
    const std::string& HelpKeyword() const { return FHelpKeyword; }
    // Outside loading the help type follows.
    void SetHelpKeyword(const std::string& Value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value);
    bool AutoTranslate() const { return FAutoTranslate; }
    void SetAutoTranslate(bool Value) { FAutoTranslate = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

    bool FHotDisplay = false;
    float FHotOpacity = 0;
    TvxVisualObject* FHotPart = nullptr; // part of the applied copy
    TvxObject* FStyleObject = nullptr;   // owned as a child
    bool FStylePending = true;
    std::vector<TvxControl*> FBound;
    TvxControl* FBindingSource = nullptr;
    bool FAutoTranslate = false;
    THelpType FHelpType = htContext;
    std::string FHelpKeyword;
    int FHelpContext = 0;
    std::string FResource;
    TvxControlActionLink* FActionLink = nullptr; // owned
};

// The built-in style: the tree read from the program's resource "DEFAULTVXSTYLE" on first need, kept for
// the rest of the run; nullptr while it is not loaded.
TvxObject* BuiltinStyle();
// Loads it when the resource exists; answers BuiltinStyle().
TvxObject* LoadBuiltinStyle();

// Lets the scene host reach the actions of styled controls when idle.
void InstallControlHooks();

} // namespace zf
