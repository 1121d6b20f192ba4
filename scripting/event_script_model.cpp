/*
 * Turns a fired event name into a run of the matching script on a thread, and the run's messages
 * back into events for the model's owner. Fire looks the script up, gathers the objects and
 * methods for that one run and starts the thread. Messages return through the notify handler,
 * which finds the script by GUID and hands it to RaiseEvent. InitEventScripts and DoneEventScripts
 * bracket the life of the program's model.
 */
#include "scripting/event_script_model.h"

#include "framework/element_tree.h"
#include "framework/script_objects/custom_scripting.h"
#include "helpers/settings_access.h"
#include "rtl/string_utils.h"
#include "scripting/event_script_thread.h"

namespace zf {

namespace {

TCVAScriptEvents* gScriptEvents = nullptr;

} // namespace

// --- handler ------------------------------------------------------------------------------------

ZF_IMPLEMENT_CLASS(TEventNotifyHandler)

void TEventNotifyHandler::Deliver(int message, const std::string& guid, const std::string& errorText) {
    if (!FModel) return;
    // Looked up afresh by GUID, since the item may have left the list during the run; the event is
    // then raised with a null sender.
    auto* script = static_cast<TEventScriptObject*>(FModel->Events()->FindItem(guid));
    // Stored before the event is raised, so that an OnEventError handler can already read
    // LastError.
    if (script && message == EventScriptFailed) script->SetLastError(errorText);
    FModel->RaiseEvent(message, script);
}

// --- model --------------------------------------------------------------------------------------

ZF_PUBLISHED(TEventScriptModel) {
    c.Property("Enabled", &TEventScriptModel::Enabled, &TEventScriptModel::SetEnabled);
}

TEventScriptModel::TEventScriptModel(TComponent* owner) : TXOMModel(owner) {}

TEventScriptModel::~TEventScriptModel() = default;

void TEventScriptModel::AfterConstruction() {
    TXOMModel::AfterConstruction();
    FEvents = Create<TEventScriptClass>(this, "Events");
    FEventCustomObjects = Create<TCustomScriptObjects>();
    FEventCustomMethods = Create<TCustomScriptMethods>();
    FNotifyHandler = Create<TEventNotifyHandler>(this);
}

void TEventScriptModel::BeforeDestruction() {
    TXOMModel::BeforeDestruction();
    FreeAndNil(FEvents);
    FreeAndNil(FEventCustomObjects);
    FreeAndNil(FEventCustomMethods);
    // Detached before it is freed, so a Deliver arriving in between returns at once.
    if (FNotifyHandler) FNotifyHandler->SetModel(nullptr);
    FreeAndNil(FNotifyHandler);
}

TEventScriptObject* TEventScriptModel::EventLookup(const std::string&, bool) { return nullptr; }

// Stops at the first match whether or not it is enabled, so of two scripts sharing a name Fire
// considers only the earlier.
TEventScriptObject* TEventScriptModel::FindEvent(const std::string& eventName) const {
    for (int i = 0; i < FEvents->Count(); ++i)
        if (SameText(FEvents->Items(i)->EventName(), eventName)) return FEvents->Items(i);
    return nullptr;
}

void TEventScriptModel::RaiseEvent(int message, TEventScriptObject* script) {
    const TNotifyEvent* event = message == EventScriptStarted ? &OnEventStart
                                : message == EventScriptEnded ? &OnEventEnd
                                : message == EventScriptFailed ? &OnEventError
                                                               : nullptr;
    if (event && *event) {
        TNotifyEvent handler = *event; // the handler may replace itself
        handler(script);
    }
}

void TEventScriptModel::Fire(const std::string& eventName, TCustomScriptObjects* objects, TObject* object1,
                             const std::string& name1, TObject* object2, const std::string& name2, TObject* object3,
                             const std::string& name3) {
    if (!FEnabled) return;
    TEventScriptObject* script = FindEvent(eventName);
    if (!script || !script->Enabled()) return;
    // These four containers die when Fire returns, which without waiting can be before the run
    // ends. The thread must therefore not keep pointers to them beyond that.
    Owned<TCustomScriptObjects> runObjects = MakeOwned<TCustomScriptObjects>();
    Owned<TCustomScriptMethods> runMethods = MakeOwned<TCustomScriptMethods>();
    Owned<TcvElement> variables = MakeOwned<TcvElement>();
    Owned<TcvElement> constants = MakeOwned<TcvElement>();
    runObjects->Merge(FEventCustomObjects);
    runObjects->Merge(objects);
    CopyScriptMethods(runMethods.get(), FEventCustomMethods);
    // An object passed with the name "Item" is added as "Item"; the same first object with an
    // empty name becomes "AObject". Null objects are skipped.
    const struct {
        TObject* Object;
        const std::string& Name;
        const char* Default;
    } named[] = {{object1, name1, "AObject"}, {object2, name2, "AObject2"}, {object3, name3, "AObject3"}};
    for (const auto& n : named)
        if (n.Object) runObjects->AddCustomObject(n.Name.empty() ? n.Default : n.Name, n.Object);

    auto* thread = Create<TEventScriptThread>(script, ObjectHandle(FNotifyHandler), variables.get(), constants.get(),
                                              runObjects.get(), runMethods.get());
    // Read before Resume, so the choice cannot depend on what the run does to the script object.
    const bool wait = script->WaitForFinish();
    thread->Resume();
    if (wait) {
        // On the main thread WaitFor serves the run's messages meanwhile, so nothing waits on the other.
        thread->WaitFor();
        // Only a waited thread is freed here; an unwaited one is not touched after Resume, as it
        // may already have ended.
        thread->Free();
    }
}

ZF_IMPLEMENT_CLASS(TCVAScriptEvents)

// --- the program's model ------------------------------------------------------------------------

void InitEventScripts() {
    // A repeated call keeps the existing model and does not read the setting again.
    if (gScriptEvents) return;
    gScriptEvents = Create<TCVAScriptEvents>();
    gScriptEvents->SetEnabled(ReadFromRegistry("Events", "Enabled", false).AsBoolean());
}

void DoneEventScripts() { FreeAndNil(gScriptEvents); }

TCVAScriptEvents* ScriptEvents() { return gScriptEvents; }

} // namespace zf
