#pragma once
// TEventScriptObject: a script bound to a named program event. Its code is its SourceCode, or else the text
// of FileName; a run gets the objects and methods handed to it, the object itself as "EventObject", and the
// variables and constants of the firing. A timed script (TimedInterval above 0) runs on each tick of a
// thread timer while started.

#include <string>

#include "framework/xom_class.h"
#include "framework/xom_object.h"
#include "rtl/date_time.h"

namespace zf {

class TcvElement;
class TCustomScriptMethods;
class TCustomScriptObjects;
class TEventScriptModel;
class TThreadTimer;

class TEventScriptObject : public TXOMObject {
    ZF_CLASS(TEventScriptObject, TXOMObject)
public:
    explicit TEventScriptObject(TCollection* collection = nullptr);
    ~TEventScriptObject() override;
    void BeforeDestruction() override;

    const std::string& EventName() const { return FEventName; }
    void SetEventName(const std::string& value) { FEventName = value; }
    const std::string& SourceCode() const { return FSourceCode; }
    void SetSourceCode(const std::string& value) { FSourceCode = value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    TDateTime FileStamp() const { return FFileStamp; }
    void SetFileStamp(TDateTime value) { FFileStamp = value; }
    bool Synchronized() const { return FSynchronized; }
    void SetSynchronized(bool value) { FSynchronized = value; }
    // Above 0: a timer (stopped) of that many milliseconds; changing it stops and frees the old one.
    int32_t TimedInterval() const { return FTimedInterval; }
    void SetTimedInterval(int32_t value);
    bool WaitForFinish() const { return FWaitForFinish; }
    void SetWaitForFinish(bool value) { FWaitForFinish = value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }

    // What a run receives besides the object itself; none for the model's objects, owned by a run's copy.
    TCustomScriptObjects* EventCustomObjects() const { return FEventCustomObjects; }
    TCustomScriptMethods* EventCustomMethods() const { return FEventCustomMethods; }
    TcvElement* EventVariables() const { return FEventVariables; }
    TcvElement* EventConstants() const { return FEventConstants; }
    // Gives the object lists of its own, copies of these (each may be none).
    void TakeRunData(TCustomScriptObjects* objects, TCustomScriptMethods* methods, TcvElement* variables,
                     TcvElement* constants);
    TThreadTimer* EventScriptTimer() const { return FEventScriptTimer; }
    // The message of the last run that failed, for the owner's OnEventError.
    const std::string& LastError() const { return FLastError; }
    void SetLastError(const std::string& value) { FLastError = value; }

    // A timed script: starts its timer; any other: runs it now. Errors leave here.
    virtual void StartEventScript();
    virtual void StopEventScript();
    // Runs the code in a scripter of its own; nothing without code.
    void RunEventScriptNow();
    // The script's code: SourceCode, or the text of FileName (once the user allows it to run); empty when
    // it has none.
    std::string ScriptText() const;

private:
    // The model whose list holds this object, or none.
    TEventScriptModel* Model() const;
    void TimerTick();
    void FreeRunData();

    std::string FEventName;
    std::string FSourceCode;
    std::string FFileName;
    TDateTime FFileStamp = 0;
    bool FSynchronized = false;
    int32_t FTimedInterval = -1;
    bool FWaitForFinish = false;
    bool FEnabled = true;
    TCustomScriptObjects* FEventCustomObjects = nullptr;
    TCustomScriptMethods* FEventCustomMethods = nullptr;
    TcvElement* FEventVariables = nullptr;
    TcvElement* FEventConstants = nullptr;
    TThreadTimer* FEventScriptTimer = nullptr;
    std::string FLastError;
};

class TEventScriptClass : public TXOMClass {
    ZF_CLASS(TEventScriptClass, TXOMClass)
public:
    explicit TEventScriptClass(TPersistent* owner = nullptr, const std::string& name = "");
    TEventScriptObject* Items(int index) const override;
};

// Every method of source added to dest with its handler (a list's own Merge leaves handlers out).
void CopyScriptMethods(TCustomScriptMethods* dest, TCustomScriptMethods* source);

} // namespace zf
