/*
 * Runs a stored source text and reports its Boolean outcome, making the scripter on demand.
 * RunScript drops a scripter that no longer fits, binds and prepares, compiles if needed, then
 * initializes, executes and finalizes in that order. The item owns FScripter and frees it after a
 * run or at its own end.
 */
#include "scripting/script_item.h"

#include "scripting/xom_scripter.h"

namespace zf {

ZF_PUBLISHED(TScriptItem) {
    using T = TScriptItem;
    c.Property("Persistent", &T::Persistent, &T::SetPersistent).Default(false);
    c.Property("SourceCode", &T::SourceCode, &T::SetSourceCode);
    c.Property("WithGUI", &T::WithGUI, &T::SetWithGUI).Default(false);
}

TScriptItem::TScriptItem(TCollection* collection) : TXOMObject(collection) {}

TScriptItem::~TScriptItem() = default;

void TScriptItem::AfterConstruction() {
    TXOMObject::AfterConstruction();
    // The list pointer is set once here; SetSourceCode assigns into it, so it needs this step to
    // have run.
    FSourceCode = Create<TStringList>();
    if (!FScripterClass) FScripterClass = TxomScripter::StaticClass();
}

void TScriptItem::BeforeDestruction() {
    TXOMObject::BeforeDestruction();
    // The scripter has this item bound as ScriptItem, so it must not outlive it.
    FreeScripter();
    FreeAndNil(FSourceCode);
}

TScriptItem* TScriptItem::CreateScript(TCollection* collection, TClass scripterClass) {
    TScriptItem* item = Create<TScriptItem>(collection);
    item->FScripterClass = scripterClass ? scripterClass : TxomScripter::StaticClass();
    return item;
}

void TScriptItem::FreeScripter() { FreeAndNil(FScripter); }

void TScriptItem::DoPrepareScripter(TxomScripter* scripter) {
    if (OnPrepareScripter) OnPrepareScripter(scripter);
}

bool TScriptItem::RunScript(TCustomScriptObjects* objects, TCustomScriptMethods* methods, TcvElement* variables,
                            TcvElement* constants) {
    // A run with a window of its own has nothing to run yet.
    if (FWithGUI) return false;
    if (FSourceCode->Count() == 0) return true;
    // A kept scripter also goes when Persistent was switched off or the class changed since the
    // last run.
    if (FScripter && (!FPersistent || FScripter->ClassType() != FScripterClass)) FreeScripter();
    if (!FScripter) {
        // The static_cast below holds only for TxomScripter and its descendants, so any other
        // class falls back to TxomScripter.
        TClass cls = FScripterClass && FScripterClass->InheritsFrom(TxomScripter::StaticClass())
                         ? FScripterClass
                         : TxomScripter::StaticClass();
        // Script items run on worker threads too: their scripters belong to them, not to a form.
        FScripter = static_cast<TxomScripter*>(CreateInstance(cls, nullptr));
    }
    bool result = true;
    try {
        const std::string text = FSourceCode->Text();
        if (FScripter->SourceCode() != text) {
            FScripter->BindGlobalObject("ScriptItem", this);
            FScripter->SetCustomObjects(objects);
            FScripter->SetCustomMethods(methods);
            FScripter->SetScriptVariables(variables);
            FScripter->SetScriptConstants(constants);
            FScripter->SetSourceCode(text);
        }
        // Called on each run, for a kept scripter too, and ahead of Compile so that a handler can
        // still bind names.
        DoPrepareScripter(FScripter);
        if (!FScripter->Compiled()) FScripter->Compile();
        FScripter->RunInitialize();
        Variant value = FScripter->Execute();
        // Only a Boolean can change the outcome: an Integer 0 or no result still counts as True.
        if (value.VType() == varBoolean) result = value.AsBoolean();
        FScripter->RunFinalize();
    } catch (...) {
        // RunFinalize is skipped after an error, and a persistent item keeps its scripter even
        // then.
        if (!FPersistent) FreeScripter();
        throw;
    }
    if (!FPersistent) FreeScripter();
    return result;
}

} // namespace zf
