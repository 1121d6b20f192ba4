#include "framework/forms/shortcuts.h"

#include "framework/trace.h"
#include "helpers/ui/scene_helpers.h"
#include "rtl/lists.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

constexpr const char* TraceChannel = "xomShortcuts";

void Trace(const std::string& text) {
    if (IsDebugging()) DebugLog(TraceChannel, text, 0);
}

} // namespace

TShortCut ShortCut(uint16_t key, lcl::TShiftState shift) {
    if (key > 255) return 0;
    TShortCut result = key;
    if (shift.Contains(lcl::ssShift)) result |= 0x2000;
    if (shift.Contains(lcl::ssCtrl)) result |= 0x4000;
    if (shift.Contains(lcl::ssAlt)) result |= 0x8000;
    // The desktop reports the Windows key as Super or as Meta.
    if (shift.Contains(lcl::ssMeta) || shift.Contains(lcl::ssSuper)) result |= 0x1000;
    return result;
}

ZF_PUBLISHED(TxomShortcutAction) {
    using T = TxomShortcutAction;
    c.Property("Caption", &T::Caption, &T::SetCaption).Kind(tkWString);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
    c.Property("OnExecute", &T::OnExecute, &T::SetOnExecute);
    c.Property("Shortcut", &T::Shortcut, &T::SetShortcut).TypeName("TShortCut");
}

TxomShortcutAction::TxomShortcutAction(TCollection* collection) : TXOMObject(collection) {}

void TxomShortcutAction::DoExecute() {
    if (FOnExecute) FOnExecute(this);
}

bool TxomShortcutAction::Execute() {
    if (!FEnabled) return false;
    DoExecute();
    return true;
}

std::string TxomShortcutAction::DisplayText() const { return FCaption + " (" + vxShortCutToText(FShortcut) + ")"; }

ZF_PUBLISHED(TxomShortcutActions) {
    using T = TxomShortcutActions;
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
}

TxomShortcutActions::TxomShortcutActions(TPersistent* owner) : TXOMClass(TxomShortcutAction::StaticClass(), owner) {}

TxomShortcutAction* TxomShortcutActions::Items(int index) const {
    return static_cast<TxomShortcutAction*>(TXOMClass::Items(index));
}

void TxomShortcutActions::SetEnabled(bool value) {
    FEnabled = value;
    for (int i = 0; i < Count(); ++i) Items(i)->SetEnabled(value);
}

TxomShortcutAction* TxomShortcutActions::AddAction(TShortCut shortcut, const std::string& caption,
                                                    TNotifyEvent onExecute) {
    if (TxomShortcutAction* old = FindByShortcut(shortcut)) old->Free();
    auto* action = static_cast<TxomShortcutAction*>(AddUnchecked());
    action->SetCaption(caption);
    action->SetShortcut(shortcut);
    action->SetOnExecute(std::move(onExecute));
    action->SetEnabled(FEnabled);
    return action;
}

TxomShortcutAction* TxomShortcutActions::FindByShortcut(TShortCut shortcut) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Shortcut() == shortcut) return Items(i);
    return nullptr;
}

TxomShortcutAction* TxomShortcutActions::FindByCaption(const std::string& caption) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->Caption(), caption)) return Items(i);
    return nullptr;
}

ZF_PUBLISHED(TxomShortcutModule) {
    using T = TxomShortcutModule;
    c.Property("OnAcceptAction", &T::OnAcceptAction, &T::SetOnAcceptAction);
    c.Property("ModuleName", &T::ModuleName, &T::SetModuleName).Kind(tkWString);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled);
}

TxomShortcutModule::TxomShortcutModule(TCollection* collection) : TXOMObject(collection) {}

void TxomShortcutModule::AfterConstruction() {
    FActions = Create<TxomShortcutActions>(nullptr);
    TXOMObject::AfterConstruction();
}

void TxomShortcutModule::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    FreeAndNil(FActions);
}

bool TxomShortcutModule::Enabled() const { return FActions->Enabled(); }

void TxomShortcutModule::SetEnabled(bool value) {
    Trace("Shortcut Module " + FModuleName + " " + (value ? "Enabled" : "Disabled"));
    FActions->SetEnabled(value);
}

bool TxomShortcutModule::AcceptAction(TxomShortcutAction* action) {
    bool accept = true;
    if (FOnAcceptAction) FOnAcceptAction(this, action, accept);
    return accept;
}

TxomShortcutAction* TxomShortcutModule::AddAction(TShortCut shortcut, const std::string& caption,
                                                   TNotifyEvent onExecute) {
    return FActions->AddAction(shortcut, caption, std::move(onExecute));
}

TxomShortcutAction* TxomShortcutModule::FindAction(TShortCut shortcut) const {
    return FActions->FindByShortcut(shortcut);
}

TxomShortcutAction* TxomShortcutModule::FindActionByCaption(const std::string& caption) const {
    return FActions->FindByCaption(caption);
}

ZF_IMPLEMENT_CLASS(TxomShortcutModules)

TxomShortcutModules::TxomShortcutModules(TPersistent* owner) : TXOMClass(TxomShortcutModule::StaticClass(), owner) {}

void TxomShortcutModules::AfterConstruction() {
    TXOMClass::AfterConstruction();
    FDefaultModule = Create<TxomShortcutModule>(nullptr);
    FDefaultModule->SetModuleName("Default");
    FPausedModules = Create<TList>();
}

void TxomShortcutModules::BeforeDestruction() {
    FreeAndNil(FPausedModules);
    FreeAndNil(FDefaultModule);
    TXOMClass::BeforeDestruction();
}

TxomShortcutModule* TxomShortcutModules::Items(int index) const {
    return static_cast<TxomShortcutModule*>(TXOMClass::Items(index));
}

bool TxomShortcutModules::ModuleHandles(TxomShortcutModule* module, TShortCut shortcut) {
    TxomShortcutAction* action = module->FindAction(shortcut);
    if (!action || !action->Enabled()) return false;
    const std::string text = vxShortCutToText(shortcut);
    Trace("Before Shortcut Execute: " + text);
    if (!module->AcceptAction(action)) {
        Trace("Shortcut not accepted: " + text);
        return false;
    }
    action->Execute();
    Trace("After Shortcut Execute: " + text);
    return true;
}

bool TxomShortcutModules::HandleShortcut(TShortCut shortcut) {
    if (ModuleHandles(FDefaultModule, shortcut)) return true;
    // An action may add or drop modules: the list is read afresh on every step.
    for (int i = 0; i < Count(); ++i)
        if (ModuleHandles(Items(i), shortcut)) return true;
    return false;
}

bool TxomShortcutModules::Holds(TxomShortcutModule* module) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i) == module) return true;
    return false;
}

TxomShortcutModule* TxomShortcutModules::AddModule(const std::string& name) {
    auto* module = static_cast<TxomShortcutModule*>(AddUnchecked());
    module->SetModuleName(name);
    return module;
}

TxomShortcutModule* TxomShortcutModules::FindModule(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiSameText(Items(i)->ModuleName(), name)) return Items(i);
    return nullptr;
}

void TxomShortcutModules::PauseModules() {
    FPausedModules->Clear();
    auto pause = [this](TxomShortcutModule* module) {
        if (!module->Enabled()) return;
        FPausedModules->Add(module);
        module->SetEnabled(false);
    };
    pause(FDefaultModule);
    for (int i = 0; i < Count(); ++i) pause(Items(i));
    Trace("ShortcutModules Paused");
}

void TxomShortcutModules::ResumeModules() {
    for (int i = 0; i < FPausedModules->Count(); ++i) {
        auto* module = static_cast<TxomShortcutModule*>(FPausedModules->Items(i));
        // A module freed while paused is no longer ours to enable.
        if (module != FDefaultModule && !Holds(module)) continue;
        try {
            module->SetEnabled(true);
        } catch (const std::exception&) {
            // the others are resumed all the same
        }
    }
    FPausedModules->Clear();
    Trace("ShortcutModules Resumed");
}

ZF_IMPLEMENT_CLASS(TxomAppEventHandler)

TxomAppEventHandler::TxomAppEventHandler() { FShortcutModules = Create<TxomShortcutModules>(nullptr); }

TxomAppEventHandler::~TxomAppEventHandler() { FreeAndNil(FShortcutModules); }

void TxomAppEventHandler::AppShortCut(uint16_t key, lcl::TShiftState shift, bool& handled) {
    handled = FShortcutModules->HandleShortcut(ShortCut(key, shift));
}

namespace {
TxomAppEventHandler* gAppEventHandler = nullptr;
}

TxomAppEventHandler* AppEventHandler() {
    if (!gAppEventHandler) gAppEventHandler = Create<TxomAppEventHandler>();
    return gAppEventHandler;
}

TxomShortcutModules* ShortcutModules() { return AppEventHandler()->ShortcutModules(); }

void DoneShortcuts() { FreeAndNil(gAppEventHandler); }

} // namespace zf
