// The "OM" library: relational objects, their lists and models, the object model's list routines, its
// service object and its unit-wide values.
#include "framework/om_class.h"
#include "framework/om_model.h"
#include "framework/om_object.h"
#include "framework/om_service.h"
#include "framework/om_set_operations.h"
#include "framework/om_unit.h"
#include "rtl/memory_stream.h"
#include "rtl/streams.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace om_library {

using namespace bindlib;
using script_bind::Method;

namespace {

// The clipboard list slot: only scripts use it. Held as a handle, so a list freed meanwhile reads nil.
int64_t gClipboard = 0;

TOMClass* ListArg(VM& vm, int i) {
    return Arg<TOMClass>(vm, i);
}
TOMObject* ItemArg(VM& vm, int i) {
    return Arg<TOMObject>(vm, i);
}

// An object a single-object function made: free-standing, so the script owns it.
Variant SofResult(TSelectObjectFunc f, TOMObject* obj) {
    if (!obj) RaiseScriptError("Object expected but nil found");
    bool isNew = false;
    TOMObject* r = f(obj, isNew);
    return isNew ? ScriptOwned(r) : Obj(r);
}

void BindOMObject(TatClass* c) {
    ClassMethod(c, "Create", 1, [](VM& vm) {
        TOMClass* list = ListArg(vm, 0);
        TObject* made = CreateInstance(RtlClassOf(vm.MachineClass()), list);
        vm.SetResult(list ? Obj(made) : ScriptOwned(made));
    });
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    BindSetUpTearDown(c);
    Method<&TOMObject::OMClass>(c, "OMClass");
    Proc(c, "Assign", 1, [](VM& vm) {
        TObject* other = ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true);
        // Another class changes nothing.
        if (auto* source = dynamic_cast<TOMObject*>(other)) Self<TOMObject>(vm)->Assign(source);
    });
    Proc(c, "Define", 3, [](VM& vm) { Self<TOMObject>(vm)->Define(ItemArg(vm, 0), ItemArg(vm, 1), ItemArg(vm, 2)); });
    Proc(c, "Update", 2, [](VM& vm) {
        TObject* a = ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true);
        Self<TOMObject>(vm)->Update(a, Int(vm, 1));
    });
    Proc(c, "MoveTo", 1, [](VM& vm) { Self<TOMObject>(vm)->MoveTo(ListArg(vm, 0)); });
    Fn(c, "CopyTo", 1, [](VM& vm) { vm.SetResult(Obj(Self<TOMObject>(vm)->CopyTo(Need<TOMClass>(vm, 0)))); });
    Fn(c, "HideTo", 1, [](VM& vm) { vm.SetResult(Obj(Self<TOMObject>(vm)->HideTo(Need<TOMClass>(vm, 0)))); });
    c->BindProperty("Original", [](TObject* o) { return Obj(Self<TOMObject>(o)->Original()); },
                    [](TObject* o, const Variant& v) { Self<TOMObject>(o)->SetOriginal(ArgOf<TOMObject>(v)); });
    c->BindProperty("Text", [](TObject* o) { return Text(Self<TOMObject>(o)->Name()); },
                    [](TObject* o, const Variant& v) { Self<TOMObject>(o)->SetName(VarToStr(v)); });
    c->BindProperty("Source", [](TObject* o) { return Obj(Self<TOMObject>(o)->Source()); }, nullptr);
    c->BindProperty("Target", [](TObject* o) { return Obj(Self<TOMObject>(o)->Target()); }, nullptr);
    c->BindProperty("Target2", [](TObject* o) { return Obj(Self<TOMObject>(o)->Target2()); }, nullptr);
}

// Items[i] of a list: reading gives the object; writing hands the value to the persistent assignment of
// the object there, which fails for classes that do not provide it.
void BindItems(TatClass* c) {
    c->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TOMClass>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TOMClass>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
}

void BindOMClass(TatClass* c) {
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    Proc(c, "Assign", 1, [](VM& vm) { Self<TOMClass>(vm)->Assign(Need<TOMClass>(vm, 0)); });
    Method<&TOMClass::FindItem>(c, "FindItem");
    Method<&TOMClass::OMModel>(c, "OMModel");
    Method<&TOMClass::Add>(c, "Add");
    BindItems(c);
    // The collection's own count, which the engine's class library would give.
    c->BindProperty("Count", [](TObject* o) { return Variant(Self<TOMClass>(o)->Count()); }, nullptr);
    auto relation = [c](const char* name, TOMLink link) {
        c->BindProperty(name, [link](TObject* o) { return Obj(Self<TOMClass>(o)->RelationClass(link)); },
                        [link](TObject* o, const Variant& v) {
                            TOMClass* list = Self<TOMClass>(o);
                            TOMClass* r[3] = {list->SourceClass(), list->TargetClass(), list->Target2Class()};
                            r[link] = ArgOf<TOMClass>(v);
                            list->DefineRelations(r[0], r[1], r[2]);
                        });
    };
    relation("SourceClass", olSource);
    relation("TargetClass", olTarget);
    relation("Target2Class", olTarget2);
}

void BindOMModel(TatClass* c) {
    c->DefineConstructor("Create", 1, [](VM& vm) {
        vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0))));
    });
    Method<&TOMModel::Load>(c, "Load");
    Method<&TOMModel::Save>(c, "Save");
    Proc(c, "ToStream", 1, [](VM& vm) { Self<TOMModel>(vm)->ToStream(Need<TStream>(vm, 0)); });
    Method<&TOMModel::AsString>(c, "AsString");
    Fn(c, "AsStream", 0, [](VM& vm) { vm.SetResult(ScriptOwned(Self<TOMModel>(vm)->AsStream())); });
    Method<&TOMModel::FromString>(c, "FromString");
    Proc(c, "FromStream", 1, [](VM& vm) { Self<TOMModel>(vm)->FromStream(Need<TStream>(vm, 0)); });
    c->BindProperty("Changed", [](TObject* o) { return Variant(Self<TOMModel>(o)->Modified()); },
                    [](TObject* o, const Variant& v) { Self<TOMModel>(o)->SetModified(v.AsBoolean()); });
}

// The routines of the service object, bound once on the service's class and once on the library.
template <class Bind>
void BindListRoutines(Bind bind) {
    bind("Reveal", 3, [](VM& vm) { Reveal(ListArg(vm, 0), ListArg(vm, 1), ListArg(vm, 2)); });
    bind("Move", 2, [](VM& vm) { Move(ListArg(vm, 0), ListArg(vm, 1)); });
    bind("Hide", 2, [](VM& vm) { Hide(ListArg(vm, 0), ListArg(vm, 1)); });
    bind("FindName", 3, [](VM& vm) { FindName(ListArg(vm, 0), Str(vm, 1), ListArg(vm, 2)); });
    bind("FindDefined", 5, [](VM& vm) { FindDefined(ListArg(vm, 0), ItemArg(vm, 1), ItemArg(vm, 2), ListArg(vm, 4), ItemArg(vm, 3)); });
    bind("FindDefined2", 5, [](VM& vm) { FindDefined2(ListArg(vm, 0), Str(vm, 1), Str(vm, 2), ListArg(vm, 4), Str(vm, 3)); });
    bind("TargetsOfSource", 4, [](VM& vm) { TargetsOfSource(ListArg(vm, 0), ItemArg(vm, 1), ListArg(vm, 2), Bool(vm, 3)); });
    bind("SourcesOfTarget", 4, [](VM& vm) { SourcesOfTarget(ListArg(vm, 0), ItemArg(vm, 1), ListArg(vm, 2), Bool(vm, 3)); });
    bind("TargetsOfTarget2", 4, [](VM& vm) { TargetsOfTarget2(ListArg(vm, 0), ItemArg(vm, 1), ListArg(vm, 2), Bool(vm, 3)); });
    bind("Targets2OfTarget", 4, [](VM& vm) { Targets2OfTarget(ListArg(vm, 0), ItemArg(vm, 1), ListArg(vm, 2), Bool(vm, 3)); });
    bind("Targets", 2, [](VM& vm) { Targets(ListArg(vm, 0), ListArg(vm, 1)); });
    bind("Targets2", 2, [](VM& vm) { Targets2(ListArg(vm, 0), ListArg(vm, 1)); });
    bind("Minus", 3, [](VM& vm) { Minus(ListArg(vm, 0), ListArg(vm, 1), ListArg(vm, 2)); });
    bind("Intersection", 3, [](VM& vm) { Intersection(ListArg(vm, 0), ListArg(vm, 1), ListArg(vm, 2)); });
    bind("RemoveDuplicates", 2, [](VM& vm) { RemoveDuplicates(ListArg(vm, 0), ListArg(vm, 1)); });
}

void BindOMService(TatClass* c) {
    auto debug = [c](const char* name) {
        Proc(c, name, 4, [](VM& vm) { OMDebugHook(Str(vm, 0), Str(vm, 1), Str(vm, 2), Str(vm, 3)); });
    };
    for (const char* name : {"Start", "During", "Stop", "Error"}) debug(name);
    Proc(c, "SetSettings", 1, [](VM& vm) { Self<TOMService>(vm)->SetSettings(Arg<TOMSettings>(vm, 0)); });
    Method<&TOMService::GetSettings>(c, "GetSettings");
    Proc(c, "Copy", 3, [](VM& vm) { OMCopy(ListArg(vm, 0), ListArg(vm, 1), ItemArg(vm, 2)); });
    BindListRoutines([c](const char* name, int args, TScriptMethod m) { Proc(c, name, args, std::move(m)); });
    Proc(c, "Outersection", 3, [](VM& vm) { Minus(ListArg(vm, 0), ListArg(vm, 1), ListArg(vm, 2)); });
    Method<&TOMService::NewGUID>(c, "NewGUID");
    c->BindProperty("TrashBin", [](TObject* o) { return Obj(Self<TOMService>(o)->TrashBin()); }, nullptr);
}

void BindSmallModels(TatLibrary& lib, TatClass* omObject, TatClass* omClass, TatClass* omModel) {
    TatClass* settings = lib.BindClass("TOMSettings", omModel, TOMSettings::StaticClass());
    settings->DefineConstructor("Create", 1, [](VM& vm) {
        TClass cls = RtlClassOf(vm.MachineClass());
        auto* made = static_cast<TOMSettings*>(CreateInstance(cls));
        made->SetDescription(Str(vm, 0));
        vm.SetResult(Obj(made));
    });
    TatClass* user = lib.BindClass("TUser", omObject, TUser::StaticClass());
    Proc(user, "Assign", 1, [](VM& vm) {
        if (auto* source = dynamic_cast<TOMObject*>(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true)))
            Self<TUser>(vm)->Assign(source);
    });
    TatClass* line = lib.BindClass("TDebugLine", omObject, TDebugLine::StaticClass());
    Proc(line, "Assign", 1, [](VM& vm) {
        if (auto* source = dynamic_cast<TOMObject*>(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true)))
            Self<TDebugLine>(vm)->Assign(source);
    });
    TatClass* users = lib.BindClass("TUsers", omClass, TUsers::StaticClass());
    Method<&TUsers::Add>(users, "Add");
    BindItems(users);
    TatClass* lines = lib.BindClass("TDebugLines", omClass, TDebugLines::StaticClass());
    BindItems(lines);
}

void BindRoutines(TatLibrary& lib) {
    auto sof = [&lib](const char* name, TSelectObjectFunc f) {
        Fn(lib, name, 1, [f](VM& vm) { vm.SetResult(SofResult(f, ItemArg(vm, 0))); });
    };
    sof("CopySOF", &CopySOF);
    sof("SourceSOF", &SourceSOF);
    sof("TargetSOF", &TargetSOF);
    sof("Target2SOF", &Target2SOF);
    sof("SwapSourceTargetSOF", &SwapSourceTargetSOF);
    sof("SwapSourceTarget2SOF", &SwapSourceTarget2SOF);
    sof("SwapTargetTarget2SOF", &SwapTargetTarget2SOF);

    // Routines that forward: the typed adapters read the lists and objects (nil allowed) and texts.
    using namespace script_bind;
    Routine<&OMCopy>(lib, "OMCopy");
    BindListRoutines([&lib](const char* name, int args, TScriptMethod m) { Proc(lib, name, args, std::move(m)); });
    Routine<&SwapSourceTarget>(lib, "SwapSourceTarget");
    Routine<&SwapSourceTarget2>(lib, "SwapSourceTarget2");
    Routine<&SwapTargetTarget2>(lib, "SwapTargetTarget2");
    Routine<&UniqueSources>(lib, "UniqueSources");
    Routine<&UniqueTargets>(lib, "UniqueTargets");
    Routine<&UniqueTarget2s>(lib, "UniqueTarget2s");
    Routine<&Sources>(lib, "Sources");
    Routine<&FilterOnName>(lib, "FilterOnName");
    Routine<&FilterOnSource>(lib, "FilterOnSource");
    Routine(lib, "FilterBeforeTime", [](TOMClass* list, double time) { FilterBeforeTime(list, time); });
    Routine<&FindGUID>(lib, "FindGUID");
    Fn(lib, "FindFirstDefined", 4, [](VM& vm) {
        vm.SetResult(Obj(FindFirstDefined(ListArg(vm, 0), Need<TOMObject>(vm, 1), Need<TOMObject>(vm, 2), ItemArg(vm, 3))));
    });
    // A list made here (no destination given) belongs to the script.
    auto walk = [&lib](const char* name, TOMClass* (*f)(TOMClass*, TOMObject*, bool, TOMClass*)) {
        Fn(lib, name, 4, [f](VM& vm) {
            TOMClass* given = ListArg(vm, 3);
            TOMClass* result = f(ListArg(vm, 0), ItemArg(vm, 1), Bool(vm, 2), given);
            vm.SetResult(result && result != given ? ScriptOwned(result) : Obj(result));
        });
    };
    walk("Targets2OfSource", &Targets2OfSource);
    walk("SourcesOfTarget2", &SourcesOfTarget2);
    Routine<&TargetExist>(lib, "TargetExist");

    Routine<&GetDebugLines>(lib, "GetDebugLines");
    Routine<&BlockDebug>(lib, "BlockDebug");
    Routine<&UnBlockDebug>(lib, "UnBlockDebug");
    Fn(lib, "OMGetLocalTime", 0, [](VM& vm) { vm.SetResult(VarFromDateTime(OMGetLocalTime())); });
    // The object model's start and end make and free the program's service and trash bin, which the
    // program goes on using: the script may not run them.
    for (const char* name : {"OMInitialization", "OMFinalization"})
        Fn(lib, name, 0, [name = std::string(name)](VM&) {
            RaiseScriptError(name + " is run by the program: a script cannot start or end the object model");
        });
}

void BindUnitValues(TatLibrary& lib) {
    // The object model frees its trash bin at the end; a list put there by a script would be freed twice
    // (or used after the script freed it), so scripts read it only.
    lib.AddVariable("TrashBin", [] { return Obj(TrashBin); }, nullptr);
    lib.AddVariable("Clipboard", [] {
        TObject* list = nullptr;
        try {
            list = ObjectFromHandle(gClipboard);
        } catch (const EInvalidCast&) {
            gClipboard = 0; // freed meanwhile
        }
        return Obj(list);
    }, [](const Variant& v) { gClipboard = ObjectHandle(ValueAsObject(v, TOMClass::StaticClass(), true)); });
    lib.AddVariable("ExcludeUnits", [] { return Text(ExcludeUnits); }, [](const Variant& v) { ExcludeUnits = VarToStr(v); });
    lib.AddVariable("ExcludeMethods", [] { return Text(ExcludeMethods); },
                    [](const Variant& v) { ExcludeMethods = VarToStr(v); });
    lib.AddVariable("OMService", [] { return Obj(OMService); }, [](const Variant& v) {
        OMService = static_cast<TOMService*>(ValueAsObject(v, TOMService::StaticClass(), false));
    });
}

void InitOM(TatLibrary& lib) {
    TatClass* omObject = lib.BindClass("TOMObject", nullptr, TOMObject::StaticClass());
    TatClass* omClass = lib.BindClass("TOMClass", nullptr, TOMClass::StaticClass());
    TatClass* omModel = lib.BindClass("TOMModel", nullptr, TOMModel::StaticClass());
    BindOMObject(omObject);
    BindOMClass(omClass);
    BindOMModel(omModel);
    BindSmallModels(lib, omObject, omClass, omModel);
    BindOMService(lib.BindClass("TOMService", nullptr, TOMService::StaticClass()));
    BindRoutines(lib);
    BindUnitValues(lib);
    for (auto [name, value] : {std::pair{"CompScanned", 0}, {"CompUnknown", 1}, {"CompConnected", 2},
                               {"CompDisconnected", 3}, {"CompIsHost", 4}, {"mStartMethod", 0}, {"mInMethod", 1},
                               {"mEndMethod", 2}})
        lib.BindConstant(name, value);
}

} // namespace

} // namespace om_library

void RegisterOMLibrary() {
    using namespace om_library;
    RegisterBindingLibrary("OM", &InitOM);
}

} // namespace zf
