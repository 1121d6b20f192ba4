#pragma once
// The program-wide keyboard shortcut registry: named modules of actions, each bound to a key combination.
// A key that reaches the application's shortcut event runs the first enabled action bound to it whose module
// accepts it (the default module first, then the modules in the order added) and counts as handled.
// Modules can be switched off one by one, or all together with PauseModules and back with ResumeModules.
//
// Shortcut values: the virtual key code in the low byte, plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt and
// 0x1000 Meta (ShortCut below makes them).

#include <cstdint>
#include <functional>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "platform/lcl/lcl_types.h"

namespace zf {

class TList;
class TxomShortcutAction;
class TxomShortcutModule;

using TShortCut = uint16_t;
// Accept starts true; the handler may refuse the action.
using TxomShortcutAcceptEvent = std::function<void(TObject* Sender, TxomShortcutAction* Action, bool& Accept)>;

// Key and shift state as one shortcut value; a key code above 255 gives 0.
TShortCut ShortCut(uint16_t key, lcl::TShiftState shift);

class TxomShortcutAction : public TXOMObject {
    ZF_CLASS(TxomShortcutAction, TXOMObject)
public:
    explicit TxomShortcutAction(TCollection* collection = nullptr);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent value) { FOnExecute = std::move(value); }
    TShortCut Shortcut() const { return FShortcut; }
    void SetShortcut(TShortCut value) { FShortcut = value; }

    virtual void DoExecute();
    // Runs the action when enabled; whether it ran.
    virtual bool Execute();
    // "Save (Ctrl+S)".
    std::string DisplayText() const;

private:
    std::string FCaption;
    bool FEnabled = true;
    TNotifyEvent FOnExecute;
    TShortCut FShortcut = 0;
};

class TxomShortcutActions : public TXOMClass {
    ZF_CLASS(TxomShortcutActions, TXOMClass)
public:
    explicit TxomShortcutActions(TPersistent* owner = nullptr);

    TxomShortcutAction* Items(int index) const override;
    using TXOMClass::SetItems;
    bool Enabled() const { return FEnabled; }
    // Sets every action's Enabled too.
    void SetEnabled(bool value);

    // Replaces an action bound to the same shortcut; the new one takes the list's Enabled.
    TxomShortcutAction* AddAction(TShortCut shortcut, const std::string& caption, TNotifyEvent onExecute);
    TxomShortcutAction* FindByShortcut(TShortCut shortcut) const;
    // Ignoring case.
    TxomShortcutAction* FindByCaption(const std::string& caption) const;

private:
    bool FEnabled = true;
};

class TxomShortcutModule : public TXOMObject {
    ZF_CLASS(TxomShortcutModule, TXOMObject)
public:
    explicit TxomShortcutModule(TCollection* collection = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    const TxomShortcutAcceptEvent& OnAcceptAction() const { return FOnAcceptAction; }
    void SetOnAcceptAction(TxomShortcutAcceptEvent value) { FOnAcceptAction = std::move(value); }
    const std::string& ModuleName() const { return FModuleName; }
    void SetModuleName(const std::string& value) { FModuleName = value; }
    TxomShortcutActions* Actions() const { return FActions; }
    bool Enabled() const;
    void SetEnabled(bool value);

    virtual bool AcceptAction(TxomShortcutAction* action);
    TxomShortcutAction* AddAction(TShortCut shortcut, const std::string& caption, TNotifyEvent onExecute);
    TxomShortcutAction* FindAction(TShortCut shortcut) const;
    TxomShortcutAction* FindActionByCaption(const std::string& caption) const;

private:
    TxomShortcutAcceptEvent FOnAcceptAction;
    std::string FModuleName;
    TxomShortcutActions* FActions = nullptr;
};

class TxomShortcutModules : public TXOMClass {
    ZF_CLASS(TxomShortcutModules, TXOMClass)
public:
    explicit TxomShortcutModules(TPersistent* owner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TxomShortcutModule* Items(int index) const override;
    using TXOMClass::SetItems;
    // Tried before every module of the list; not one of its items.
    TxomShortcutModule* DefaultModule() const { return FDefaultModule; }

    // Whether an enabled, accepted action ran for the shortcut.
    virtual bool HandleShortcut(TShortCut shortcut);
    TxomShortcutModule* AddModule(const std::string& name);
    // Ignoring case.
    TxomShortcutModule* FindModule(const std::string& name) const;
    // Switches off the enabled modules (the default one too) and remembers them for ResumeModules.
    void PauseModules();
    void ResumeModules();

private:
    bool ModuleHandles(TxomShortcutModule* module, TShortCut shortcut);
    bool Holds(TxomShortcutModule* module) const;

    TxomShortcutModule* FDefaultModule = nullptr;
    TList* FPausedModules = nullptr;
};

// Holds the registry and binds it to the application's key handling: every form derived from
// TxomSandboxMainForm offers its key presses here before its focused control sees them.
class TxomAppEventHandler : public TObject {
    ZF_CLASS(TxomAppEventHandler, TObject)
public:
    TxomAppEventHandler();
    ~TxomAppEventHandler() override;
    TxomShortcutModules* ShortcutModules() const { return FShortcutModules; }
    // The application's shortcut event: Handled when an action ran.
    void AppShortCut(uint16_t key, lcl::TShiftState shift, bool& handled);

private:
    TxomShortcutModules* FShortcutModules = nullptr;
};

// The program's registry, made on first use (with its handler); DoneShortcuts frees both.
TxomShortcutModules* ShortcutModules();
TxomAppEventHandler* AppEventHandler();
void DoneShortcuts();

} // namespace zf
