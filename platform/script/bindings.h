#pragma once
// What a host binds into a scripter: routines, objects of bound classes, variables reached through a getter
// and setter, and constants. A bound routine or method receives the call in progress (TatVirtualMachine):
// its arguments are the script's own values, read and written in place.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "rtl/object.h"
#include "rtl/typinfo.h"
#include "rtl/variant.h"

namespace zf {

class TList;
class TatClass;
class TatPascalScripter;

// An array literal passed to a bound routine, its values evaluated by the caller without a Variant array;
// one is made only when the routine reads the argument as a Variant.
struct TArgElements {
    const Variant* Data;
    size_t Count;
    bool Made; // the argument's Variant now holds the array
};

class TatVirtualMachine {
public:
    // `byRef` tells, per argument, which ones the script passed as variables (shorter: the rest by value).
    TatVirtualMachine(Variant* const* args, int argCount, const std::vector<bool>& byRef, Variant& result,
                      TObject* machineInstance)
        : FArgs(args), FArgCount(argCount), FByRef(byRef), FResult(result), FMachineInstance(machineInstance) {}

    int InputArgCount() const { return FArgCount; }
    // Argument i (from 0), as the script passed it.
    const Variant& ArgValue(int i) const;
    // The elements of argument i when it is an array of one dimension, in index order, without copies:
    // false for any other value.
    bool ArgElements(int i, std::span<const Variant>& elements) const;
    // The literals the caller evaluated in place: entry i is set for argument i where bit i of `given` is.
    void SetArgElements(TArgElements* elements, uint32_t given) {
        FElements = elements;
        FElementArgs = given;
    }
    // Writes a by-reference argument back into the script's variable; an argument passed as a value
    // raises "Method expects argument %d as variable reference".
    void WriteBackArg(int i, const Variant& value);
    void SetResult(const Variant& value) { FResult = value; }
    void SetResult(Variant&& value) { FResult = std::move(value); }
    Variant& Result() { return FResult; }
    // The object whose method runs (nullptr for a routine).
    TObject* MachineInstance() const { return FMachineInstance; }
    // The class a class method or constructor was called on (a descendant of the class that bound it).
    const TatClass* MachineClass() const { return FMachineClass; }
    void SetMachineClass(const TatClass* cls) { FMachineClass = cls; }

private:
    Variant* const* FArgs;
    int FArgCount;
    const std::vector<bool>& FByRef;
    Variant& FResult;
    TObject* FMachineInstance;
    const TatClass* FMachineClass = nullptr;
    TArgElements* FElements = nullptr;
    uint32_t FElementArgs = 0;

    TArgElements* Literal(int i) const {
        return FElementArgs && i < 32 && (FElementArgs >> i & 1) && !FElements[i].Made ? &FElements[i] : nullptr;
    }
};

using TScriptMethod = std::function<void(TatVirtualMachine&)>;

struct TScriptMethodInfo {
    std::string Name;
    int ArgCount = 0;
    int MinArgCount = -1; // fewer arguments a call may give (the rest are optional); -1: ArgCount
    bool HasResult = false;
    std::vector<bool> ByRef; // per argument; shorter means by value
    TScriptMethod Method;
    bool IsClassMethod = false; // called on a class (Cls.Name): MachineClass is set, MachineInstance is not
    // A class method whose result is a new object: the script owns it and may free it.
    bool IsConstructor = false;
    // A class method that a call on an object refuses: run there it would set up a live object again.
    bool ClassOnly = false;

    TScriptMethodInfo& SetByRefArgs(std::initializer_list<int> indexes);
};

// A scripter as the handlers of its routines see it: nil once it is gone. A run holds the lock, so that
// one thread at a time runs in the scripter and the scripter waits for the run before it goes; a routine
// of a scripter made on the main thread runs on the main thread, whichever thread raised the event.
struct TScripterLife {
    TatPascalScripter* Scripter = nullptr;
    uint64_t Thread = 0; // the thread that made the scripter
    std::recursive_mutex Lock;
};

// A script routine held as an event handler. It holds its scripter weakly: once the scripter is freed,
// RunRoutineWithArgs does nothing.
class TScriptRoutineRef {
public:
    TScriptRoutineRef() = default;
    TScriptRoutineRef(std::weak_ptr<TScripterLife> scripter, std::string routine)
        : FScripter(std::move(scripter)), FRoutine(std::move(routine)) {}
    const std::string& Routine() const { return FRoutine; }
    bool Armed() const { return !FRoutine.empty() && !FScripter.expired(); }
    // False while the scripter refuses event handlers (its OnExecuteEvent); true once it is gone.
    bool DispatchAllowed() const;
    // Runs the routine with `args`; var parameters write back into them and `result` (when given) receives
    // the function's result. False, and nothing run, when the scripter is gone.
    bool RunRoutineWithArgs(std::vector<Variant>& args, Variant* result = nullptr) const;

private:
    std::weak_ptr<TScripterLife> FScripter;
    std::string FRoutine;
};

struct TScriptPropertyInfo {
    std::string Name;
    std::function<Variant(TObject*)> Getter;              // empty: cannot be read
    std::function<void(TObject*, const Variant&)> Setter; // empty: cannot be written
    // An event property: a script assigns one of its routines (or nil) to it.
    std::function<void(TObject*, const TScriptRoutineRef&)> EventSetter;
    // An indexed property (Strings[i], Values[name]): reached only with its IndexCount indexes, which the
    // indexed getter and setter receive as the script gave them.
    int IndexCount = 0;
    std::function<Variant(TObject*, const Variant* indexes)> IndexedGetter;
    std::function<void(TObject*, const Variant* indexes, const Variant& value)> IndexedSetter;
};

// A class as scripts see it: its methods and properties by lower-case name. With the runtime class it
// binds, objects of that class (and of descendants bound nowhere else) are checked against it, and its
// published properties are reached after the registered members.
class TatClass {
public:
    explicit TatClass(std::string name, TatClass* ancestor = nullptr, TClass rtlClass = nullptr)
        : FName(std::move(name)), FAncestor(ancestor), FRtlClass(rtlClass) {}
    const std::string& Name() const { return FName; }
    TatClass* Ancestor() const { return FAncestor; }
    // The class whose members this one inherits: the ancestor it was bound with, else the entry of its
    // runtime class's nearest bound ancestor.
    const TatClass* Parent() const;
    TClass RtlClass() const { return FRtlClass; }
    bool InheritsFrom(const TatClass* other) const;

    TScriptMethodInfo& BindMethod(const std::string& name, int argCount, bool hasResult, TScriptMethod method);
    TScriptMethodInfo& DefineConstructor(const std::string& name, int argCount, TScriptMethod method);
    TScriptPropertyInfo& BindProperty(const std::string& name, std::function<Variant(TObject*)> getter,
                                      std::function<void(TObject*, const Variant&)> setter);
    // An indexed property; the default one is also reached by indexing the object itself (list[i]).
    TScriptPropertyInfo& BindIndexedProperty(const std::string& name, int indexCount,
                                             std::function<Variant(TObject*, const Variant*)> getter,
                                             std::function<void(TObject*, const Variant*, const Variant&)> setter,
                                             bool isDefault = false);
    TScriptPropertyInfo& DefineEvent(const std::string& name, std::function<void(TObject*, const TScriptRoutineRef&)> setter);
    // Looks in the class and its ancestors.
    const TScriptMethodInfo* FindMethod(const std::string& lowerName) const;
    // Registered properties first, most derived class first, then the published properties of the runtime
    // class (made into entries once, on first use).
    const TScriptPropertyInfo* FindProperty(const std::string& lowerName) const;
    // The default indexed property of the class or its nearest ancestor that has one; nullptr for none.
    const TScriptPropertyInfo* DefaultProperty() const;
    // The members bound on this class itself, not those it inherits (letter case as bound; no order).
    void ForEachOwnMethod(const std::function<void(const TScriptMethodInfo&)>& f) const;
    void ForEachOwnProperty(const std::function<void(const TScriptPropertyInfo&)>& f) const;
    // A check run before every read and write of a published property of this class and of the classes
    // below it (the main-thread rule of scene classes); it raises to refuse. Set before scripts look.
    void SetPublishedGuard(std::function<void()> guard) { FPublishedGuard = std::move(guard); }
    // Tells whether an object of this class (and of the classes below it) sits in a place of the program
    // that its owner and collection do not show (a layer list, a parent): see HandedToProgram.
    void SetHandedOverCheck(std::function<bool(const TObject&)> check) { FHandedOver = std::move(check); }
    bool HandedOver(const TObject& obj) const;

private:
    std::string FName;
    TatClass* FAncestor;
    TClass FRtlClass;
    mutable std::mutex FPublishedLock;
    mutable std::unordered_map<std::string, std::unique_ptr<TScriptPropertyInfo>> FPublished;
    std::unordered_map<std::string, std::unique_ptr<TScriptMethodInfo>> FMethods;
    std::unordered_map<std::string, std::unique_ptr<TScriptPropertyInfo>> FProperties;
    const TScriptPropertyInfo* FDefault = nullptr;
    std::function<void()> FPublishedGuard;
    std::function<bool(const TObject&)> FHandedOver;
};

namespace script {

enum class TBindingKind { Routine, Object, Variable, Constant, Class };

// One name bound on a scripter. Its address stays fixed while it is bound, so compiled code refers to it.
struct TBinding {
    TBindingKind Kind = TBindingKind::Constant;
    std::string Name;
    Variant Value;                          // Constant
    TScriptMethodInfo Routine;              // Routine
    TObject* Object = nullptr;              // Object
    TatClass* Class = nullptr;              // Object, Class
    std::function<Variant()> Getter;        // Variable
    std::function<void(const Variant&)> Setter;
};

} // namespace script

// A record as scripts see it: a copy of its fields, by name. A bound member that gives a record makes a
// new wrapper (each read its own copy, so changing it changes nothing in the program); one that takes a
// record copies the fields back out. The running script owns the wrappers made for it.
class TatRecordWrapper : public TObject {
    ZF_CLASS(TatRecordWrapper, TObject)
public:
    TatRecordWrapper() = default;
    // A wrapper with these fields, handed to the running script; its handle as a script value.
    static Variant Make(std::vector<std::pair<std::string, Variant>> fields);
    // The same for a wrapper of a record class of its own, made by the caller (freed here on failure).
    static Variant Make(TatRecordWrapper* wrapper, std::vector<std::pair<std::string, Variant>> fields);
    // The same for a wrapper class of a record type of its own (its ClassName is what scripts see).
    template <class W>
    static Variant MakeAs(std::vector<std::pair<std::string, Variant>> fields) {
        return Make(Create<W>(), std::move(fields));
    }
    // A wrapper of class W with these fields (`names`: an array that lives as long as the program), handed
    // to the running script. The memory and field list of a wrapper the thread's scripts dropped are used
    // again where they wait, so a record made per call allocates nothing.
    template <class W>
    static Variant Make(std::span<const char* const> names, std::span<Variant> values) {
        void* kept = KeptMemory(typeid(W));
        return MakeLaidOut(kept ? new (kept) W() : new W(), names, values);
    }
    // Frees a wrapper the script dropped; one made by Make<W> leaves its memory and field list for the
    // next Make of its class and fields.
    static void Recycle(TatRecordWrapper* w);
    void SetFields(std::vector<std::pair<std::string, Variant>> fields) {
        FFields = std::move(fields);
        FLayout = nullptr;
    }
    // The wrapper a script value carries; a script error for anything else.
    static TatRecordWrapper& Of(const Variant& value);

    // nullptr when the record has no such field (letter case ignored).
    Variant* Field(const std::string& name);
    const Variant& operator[](const std::string& name);

private:
    // Runs AfterConstruction on the new wrapper, then fills it and hands it to the running script.
    static Variant MakeLaidOut(TatRecordWrapper* w, std::span<const char* const> names, std::span<Variant> values);
    // The memory of a dropped wrapper of this exact type, to be made anew in; nullptr when none waits.
    static void* KeptMemory(const std::type_info& type);
    std::vector<std::pair<std::string, Variant>> FFields;
    const char* const* FLayout = nullptr; // the names Make was given, while the fields are still those
};

// Value conventions of bound members.
// The lenient integer: integers unchanged, floats and dates to the nearest (halves to even), numeric texts
// (either decimal separator, at most 255 characters) parsed and rounded, True 1, empty, null and anything
// unreadable 0, an array of small integers (a set literal) as its bit mask.
int32_t ValueAsInteger(const Variant& value);
// The object a value carries, checked: nil, a freed object or one not of `cls` fail the script.
// `allowNil` lets nil through as nullptr.
TObject* ValueAsObject(const Variant& value, const TatClass* cls, bool allowNil = false);
TObject* ValueAsObject(const Variant& value, TClass cls, bool allowNil = false);
// Hands an object made for the running script (a record wrapper, say) to it: the script may free it, and
// what it leaves is freed with the compiled script. Outside a run, inside a TScriptArgumentScope, it waits
// for the routine the scope's arguments are for. False when neither (the caller keeps it).
bool AdoptScriptObject(TObject* obj);
// While it lives, objects made for the arguments of a script routine that the program calls (the record
// wrappers of an event it fires) wait for that routine: the next routine to run on this thread takes them
// as its script's own; what none takes goes with the scope.
class TScriptArgumentScope {
public:
    TScriptArgumentScope();
    ~TScriptArgumentScope();
    TScriptArgumentScope(const TScriptArgumentScope&) = delete;
    TScriptArgumentScope& operator=(const TScriptArgumentScope&) = delete;

private:
    std::vector<TObject*> FWaiting;
    std::vector<TObject*>* FOuter;
};
// Frees an object the running script made, as the script's Free does (a Destroy member); false, and
// nothing freed, for an object the program or an owner holds.
bool FreeScriptObject(TObject* obj);
// Frees an object a script frees; inside a routine the program called (an event handler) a component
// waits for the main loop, so that the sender of the event outlives the event.
void FreeScriptObjectNowOrLater(TObject* obj);
// True when an object a script made now sits in a place of the program: it has an owner, a collection, or
// the place its bound class tells. It then belongs to that place and stays when the script ends.
bool HandedToProgram(const TObject& obj);
// Free and Destroy of a script: frees an object the running script made; any other (one the program
// handed in as a parameter, a global, a list's item) is a script error naming its class. nil does nothing.
void FreeScriptMade(TObject* obj);
// An object of the running script now belongs to a place of the program that frees it (a list that owns
// its items): the script's end leaves it, and the script's Free of it is refused.
void GiveScriptObjectToProgram(TObject* obj);
// The same for a place that frees what it holds (an owning list) given an object of the running script. When
// the script made the place too, the object goes with the place, and until then the program's plain places it
// is put into still let go of it when it goes.
void GiveScriptObjectToPlace(TObject* place, TObject* obj);
// A place of the program that keeps what it is given without owning it (a plain list the running script did
// not make) now refers to an object the running script made: when the object goes, by the script's Free or by
// the end of its run, `drop` takes it out of the place first, if the place still lives. Anything else (an
// object the program holds, a place the script made, no run) is left as it is.
void WatchScriptObjectIn(TObject* place, TObject* obj, void (*drop)(TObject* place, TObject* obj));
// The same for a plain list: the object leaves the list (every entry of it) when it goes.
void WatchScriptObjectInList(TList* list, TObject* obj);
// After a script's change that may have freed objects it made without its Free (an owning list's Delete,
// Clear or replaced item): they leave the places watched for them.
void DropGoneScriptObjects();
// Refuses putting an object the program holds into a container the running script made (a parent, a page
// control), a script error naming both: the container goes when the script frees it or ends, and would take
// the program's object with it. Anything else passes.
void RefuseIntoScriptMade(TObject& obj, TObject* container);
std::string CannotFreeMessage(const TObject& obj);
// An object the running script made, which the program takes from now on (the script's end no longer frees
// it); a script error naming its class for one the program or an owner holds. nil does nothing.
void HandScriptObjectOver(TObject* obj);
// True when the running script freed the object at that address: a reference some list still holds to it
// is stale (the object is not reached).
bool ScriptFreedObject(const TObject* obj);
// The script routine a value names (@Routine), as a handler of the running script; nil gives an unarmed
// one, anything else fails the script.
TScriptRoutineRef ScriptRoutineOf(const Variant& value);
// A set between its bit mask and the script's set literal (an array of ordinals).
Variant SetToValue(uint32_t mask);
uint32_t SetFromValue(const Variant& value);

} // namespace zf
