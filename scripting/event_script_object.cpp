/*
 * Holds a script bound to an event, finds its text and runs it in a fresh scripter. TakeRunData
 * fills the object's own lists and elements, which RunEventScriptNow then hands to the scripter.
 * StartEventScript either runs the script at once, letting errors reach the caller, or enables the
 * timer, whose ticks report failures through the model instead.
 */
#include "scripting/event_script_object.h"

#include "framework/element_tree.h"
#include "framework/script_objects/custom_scripting.h"
#include "framework/thread_timer.h"
#include "framework/xom_thread.h"
#include "rtl/file_name_parts.h"
#include "rtl/string_list.h"
#include "scripting/event_script_model.h"
#include "scripting/script_trust.h"
#include "scripting/xom_scripter.h"

namespace zf {

// The declared defaults equal the member initialisers in the class; change both together, or a
// fresh object no longer matches its defaults.
ZF_PUBLISHED(TEventScriptObject) {
    using T = TEventScriptObject;
    c.Property("EventName", &T::EventName, &T::SetEventName);
    c.Property("SourceCode", &T::SourceCode, &T::SetSourceCode);
    c.Property("FileName", &T::FileName, &T::SetFileName).Kind(tkWString);
    c.Property("FileStamp", &T::FileStamp, &T::SetFileStamp).Default(0.0);
    c.Property("Synchronized", &T::Synchronized, &T::SetSynchronized).Default(false);
    c.Property("TimedInterval", &T::TimedInterval, &T::SetTimedInterval).Default(-1);
    c.Property("WaitForFinish", &T::WaitForFinish, &T::SetWaitForFinish).Default(false);
    c.Property("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
}

TEventScriptObject::TEventScriptObject(TCollection* collection) : TXOMObject(collection) {}

TEventScriptObject::~TEventScriptObject() = default;

void TEventScriptObject::BeforeDestruction() {
    // The timer goes first because its ticks use the run data freed next.
    FreeAndNil(FEventScriptTimer);
    FreeRunData();
    TXOMObject::BeforeDestruction();
}

void TEventScriptObject::FreeRunData() {
    FreeAndNil(FEventCustomObjects);
    FreeAndNil(FEventCustomMethods);
    FreeAndNil(FEventVariables);
    FreeAndNil(FEventConstants);
}

void TEventScriptObject::TakeRunData(TCustomScriptObjects* objects, TCustomScriptMethods* methods,
                                     TcvElement* variables, TcvElement* constants) {
    // The old data is freed before the arguments are read, so never pass this object's own lists
    // or elements. Afterwards all four members exist, even where an argument was null.
    FreeRunData();
    FEventCustomObjects = Create<TCustomScriptObjects>();
    FEventCustomObjects->Merge(objects);
    FEventCustomMethods = Create<TCustomScriptMethods>();
    CopyScriptMethods(FEventCustomMethods, methods);
    FEventVariables = Create<TcvElement>();
    if (variables) FEventVariables->Assign(variables);
    FEventConstants = Create<TcvElement>();
    if (constants) FEventConstants->Assign(constants);
}

void TEventScriptObject::SetTimedInterval(int32_t value) {
    // Setting the same interval again leaves a running timer undisturbed. Going from 1000 to 0
    // drops the timer, after which StartEventScript runs the script directly.
    if (value == FTimedInterval) return;
    FTimedInterval = value;
    if (FEventScriptTimer) {
        FEventScriptTimer->Stop();
        FreeAndNil(FEventScriptTimer);
    }
    if (value > 0) {
        FEventScriptTimer = Create<TThreadTimer>();
        FEventScriptTimer->SetInterval(value);
        FEventScriptTimer->SetOnTimer([this](TObject*) { TimerTick(); });
    }
}

void TEventScriptObject::TimerTick() {
    // Keeps a late tick from starting a run while the program shuts down.
    if (ApplicationTerminating()) return;
    try {
        RunEventScriptNow();
    } catch (const std::exception& e) {
        // A timed run that fails is told like any other; the ticks go on.
        if (TEventScriptModel* model = Model()) {
            // Set before the event so that its handler can read the message. Without a model the
            // failure is dropped here.
            SetLastError(e.what());
            model->RaiseEvent(EventScriptFailed, this);
        }
    }
}

void TEventScriptObject::StartEventScript() {
    if (FEventScriptTimer)
        FEventScriptTimer->SetEnabled(true);
    else
        RunEventScriptNow();
}

void TEventScriptObject::StopEventScript() {
    if (FEventScriptTimer) FEventScriptTimer->SetEnabled(false);
}

std::string TEventScriptObject::ScriptText() const {
    if (!FSourceCode.empty()) return FSourceCode;
    if (FFileName.empty() || !FileExists(FFileName)) return "";
    Owned<TStringList> lines = MakeOwned<TStringList>();
    lines->LoadFromFile(FFileName);
    // The text is loaded once, checked and returned, so what was checked is what runs; reading the
    // file again afterwards would break that. The call's result is not used, so only an exception
    // can stop the run here.
    CheckScriptFileTrusted(FFileName, lines->Text());
    return lines->Text();
}

void TEventScriptObject::RunEventScriptNow() {
    const std::string text = ScriptText();
    // Declared before the scripter, which receives plain pointers to these lists, so that they are
    // destroyed after it.
    Owned<TCustomScriptObjects> objects = MakeOwned<TCustomScriptObjects>();
    objects->Merge(FEventCustomObjects);
    objects->AddCustomObject("EventObject", this);
    Owned<TCustomScriptMethods> methods = MakeOwned<TCustomScriptMethods>();
    CopyScriptMethods(methods.get(), FEventCustomMethods);
    if (text.empty()) return;
    // Each run has a scripter of its own: runs of one event may overlap on several threads.
    Owned<TxomScripter> scripter = MakeOwned<TxomScripter>();
    scripter->SetCustomObjects(objects.get());
    scripter->SetCustomMethods(methods.get());
    // Unlike the lists above, these are the object's own elements, not copies made for the run;
    // they exist only after TakeRunData.
    if (FEventVariables) scripter->SetScriptVariables(FEventVariables);
    if (FEventConstants) scripter->SetScriptConstants(FEventConstants);
    scripter->SetSourceCode(text);
    // With no event name, a file "scripts/save.pas" gives the script name "save.pas".
    scripter->ScriptName = FEventName.empty() ? ExtractFileName(FFileName) : FEventName;
    scripter->Execute();
}

TEventScriptModel* TEventScriptObject::Model() const {
    TCollection* list = Collection();
    // The static cast requires that the object lives only in lists derived from TXOMClass. The
    // dynamic cast gives null when the list belongs to some other kind of model.
    return list ? dynamic_cast<TEventScriptModel*>(static_cast<TXOMClass*>(list)->XOMModel()) : nullptr;
}

ZF_IMPLEMENT_CLASS(TEventScriptClass)

TEventScriptClass::TEventScriptClass(TPersistent* owner, const std::string& name)
    : TXOMClass(TEventScriptObject::StaticClass(), owner, name) {}

TEventScriptObject* TEventScriptClass::Items(int index) const {
    // The cast holds because the constructor names TEventScriptObject as the item class.
    return static_cast<TEventScriptObject*>(TXOMClass::Items(index));
}

void CopyScriptMethods(TCustomScriptMethods* dest, TCustomScriptMethods* source) {
    // Copying a list onto itself must be refused: each Add would raise Count and the loop would
    // never reach its end. Otherwise copies are appended, so 3 methods added to 2 give 5, with no
    // check for duplicates.
    if (!dest || !source || dest == source) return;
    for (int i = 0; i < source->Count(); ++i) {
        auto* copy = static_cast<TCustomScriptMethod*>(dest->Add());
        copy->Assign(source->Items(i));
        copy->MethodHandler = source->Items(i)->MethodHandler;
    }
}

} // namespace zf
