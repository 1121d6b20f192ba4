#pragma once
// TScriptItem: a stored script that runs its source in a scripter of its class. A persistent item keeps its
// scripter, and with it the compiled script and its globals, from run to run (it binds what the caller hands
// in only when the source changed); other items make a scripter for each run and free it afterwards.

#include <functional>

#include "framework/xom_object.h"
#include "rtl/string_list.h"

namespace zf {

class TcvElement;
class TCustomScriptMethods;
class TCustomScriptObjects;
class TxomScripter;

class TScriptItem : public TXOMObject {
    ZF_CLASS(TScriptItem, TXOMObject)
public:
    explicit TScriptItem(TCollection* collection = nullptr);
    ~TScriptItem() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // An item in collection whose scripters are of scripterClass (TxomScripter when none).
    static TScriptItem* CreateScript(TCollection* collection, TClass scripterClass);

    // Runs the source with what is given bound (each may be none). False when the script's result is the
    // Boolean False; True otherwise, also for an empty source. The script's errors leave here.
    virtual bool RunScript(TCustomScriptObjects* objects, TCustomScriptMethods* methods, TcvElement* variables,
                           TcvElement* constants);
    // Raises OnPrepareScripter.
    virtual void DoPrepareScripter(TxomScripter* scripter);

    TClass ScripterClass() const { return FScripterClass; }
    void SetScripterClass(TClass value) { FScripterClass = value; }
    bool Persistent() const { return FPersistent; }
    void SetPersistent(bool value) { FPersistent = value; }
    TStringList* SourceCode() const { return FSourceCode; }
    void SetSourceCode(TStringList* value) { FSourceCode->Assign(value); }
    bool WithGUI() const { return FWithGUI; }
    void SetWithGUI(bool value) { FWithGUI = value; }
    // The scripter kept between runs (persistent items), or none.
    TxomScripter* Scripter() const { return FScripter; }

    std::function<void(TxomScripter* scripter)> OnPrepareScripter;

private:
    void FreeScripter();

    TClass FScripterClass = nullptr;
    bool FPersistent = false;
    bool FWithGUI = false;
    TStringList* FSourceCode = nullptr;
    TxomScripter* FScripter = nullptr;
};

} // namespace zf
