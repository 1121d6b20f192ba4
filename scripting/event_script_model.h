#pragma once
// Event scripts: a part of the program fires an event by name (Fire), and the event script bound to that
// name runs on a thread of its own (or on the main thread when Synchronized), waited for or not. The model
// tells its owner on the main thread when each run starts, ends or fails (OnEventStart, OnEventEnd,
// OnEventError, the sender being the model's event script object); a failing script never reaches the
// firing code.
//
//   ScriptEvents()->SetEnabled(true);
//   ScriptEvents()->Fire("ImageSaved", nullptr, item, "Item");

#include <string>

#include "framework/xom_model.h"
#include "scripting/event_script_object.h"

namespace zf {

class TEventScriptModel;

// The run messages, as the design numbers them.
inline constexpr int EventScriptStarted = 19924;
inline constexpr int EventScriptEnded = 19925;
inline constexpr int EventScriptFailed = 20023;

// Receives the run messages on the main thread and raises the model's events. Runs reach it by its object
// handle, so a run that outlives the model finds nothing.
class TEventNotifyHandler : public TObject {
    ZF_CLASS(TEventNotifyHandler, TObject)
public:
    explicit TEventNotifyHandler(TEventScriptModel* model = nullptr) : FModel(model) {}
    TEventScriptModel* Model() const { return FModel; }
    void SetModel(TEventScriptModel* model) { FModel = model; }
    // The model's event for message, with the model's script of that GUID; errorText for failures.
    void Deliver(int message, const std::string& guid, const std::string& errorText);

private:
    TEventScriptModel* FModel;
};

class TEventScriptModel : public TXOMModel {
    ZF_CLASS(TEventScriptModel, TXOMModel)
public:
    explicit TEventScriptModel(TComponent* owner = nullptr);
    ~TEventScriptModel() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TEventScriptClass* Events() const { return FEvents; }
    TCustomScriptObjects* EventCustomObjects() const { return FEventCustomObjects; }
    TCustomScriptMethods* EventCustomMethods() const { return FEventCustomMethods; }
    TEventNotifyHandler* NotifyHandler() const { return FNotifyHandler; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    virtual void EventHook() {}
    // Nothing is looked up this way; none.
    virtual TEventScriptObject* EventLookup(const std::string& name, bool flag);
    // Runs the first enabled event script named eventName (letter case ignored), with objects and the
    // three named objects ("AObject", "AObject2", "AObject3" when a name is empty) handed to it. Nothing
    // while the model is disabled.
    virtual void Fire(const std::string& eventName, TCustomScriptObjects* objects = nullptr,
                      TObject* object1 = nullptr, const std::string& name1 = "", TObject* object2 = nullptr,
                      const std::string& name2 = "", TObject* object3 = nullptr, const std::string& name3 = "");

    // The first event script of that name, letter case ignored; none when there is none.
    TEventScriptObject* FindEvent(const std::string& eventName) const;
    // Raises the model's event for message with script (main thread).
    void RaiseEvent(int message, TEventScriptObject* script);

    TNotifyEvent OnEventEnd;
    TNotifyEvent OnEventStart;
    TNotifyEvent OnEventError;

private:
    TEventScriptClass* FEvents = nullptr;
    TCustomScriptObjects* FEventCustomObjects = nullptr;
    TCustomScriptMethods* FEventCustomMethods = nullptr;
    TEventNotifyHandler* FNotifyHandler = nullptr;
    bool FEnabled = true;
};

// The program's model of event scripts.
class TCVAScriptEvents : public TEventScriptModel {
    ZF_CLASS(TCVAScriptEvents, TEventScriptModel)
public:
    using TEventScriptModel::TEventScriptModel;
};

// Makes ScriptEvents, switched on by the setting "Enabled" of section "Events" (off by default).
void InitEventScripts();
void DoneEventScripts();
// The program's model; none before InitEventScripts.
TCVAScriptEvents* ScriptEvents();

} // namespace zf
