// The "XOM" library: the framework's data objects, their lists and models with registered lists, marks,
// validation, copies and persistence. Members the "OM" library binds on the parent classes are reached
// here too.
#include <functional>
#include <string>

#include "framework/hashed_string_list.h"
#include "framework/om_service.h"
#include "framework/om_unit.h"
#include "framework/prop_engine.h"
#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/exception_classes.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/signed_in_rights.h"

namespace zf {
namespace xom_library {

using namespace bindlib;
using script_bind::Method;

namespace {

// The framework's own service value: the object model's service at start, a separate value after. A
// handle, so a service freed by the object model's finalisation reads nil.
int64_t gFrameworkService = 0;
bool gFrameworkServiceSet = false;

TXOMObject* XSelf(VM& vm) {
    return Self<TXOMObject>(vm);
}
TXOMClass* XListSelf(VM& vm) {
    return Self<TXOMClass>(vm);
}
TOMObject* AnyObject(VM& vm, int i) {
    return Arg<TOMObject>(vm, i);
}

// Streams come from the Classes library; the argument must be a live stream.
TStream* StreamArg(VM& vm, int i) {
    return Need<TStream>(vm, i);
}

// Every member that writes the object itself: on the signed-in user or its rights it goes through the
// check of their rights.
void WriteSelf(VM& vm, const std::function<void(TXOMObject*)>& write) {
    WriteGuardingRights(XSelf(vm), [&](TObject* o) { write(static_cast<TXOMObject*>(o)); });
}

TPropDataTypes KindsArg(VM& vm, int i) {
    TPropDataTypes kinds;
    uint32_t mask = SetFromValue(vm.ArgValue(i));
    for (int bit = 0; bit < 32; ++bit)
        if ((mask & (1u << bit)) && bit <= dtXClass) kinds.Include(static_cast<TPropDataType>(bit));
    return kinds;
}


void BindXOMObject(TatClass* c) {
    ClassMethod(c, "Create", 1, [](VM& vm) {
        auto* list = Arg<TOMClass>(vm, 0);
        TObject* made = CreateInstance(RtlClassOf(vm.MachineClass()), list);
        vm.SetResult(list ? Obj(made) : ScriptOwned(made));
    });
    BindSetUpTearDown(c);
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    Fn(c, "OMClass", 0, [](VM& vm) { vm.SetResult(Obj(XSelf(vm)->XOMClass())); });
    Method<&TXOMObject::GetNewGUID>(c, "GetNewGUID");
    Fn(c, "MoveTo", 2, [](VM& vm) { vm.SetResult(Obj(XSelf(vm)->MoveTo(Arg<TOMClass>(vm, 0), Bool(vm, 1)))); });
    Fn(c, "CopyTo", 2, [](VM& vm) { vm.SetResult(Obj(XSelf(vm)->CopyTo(Need<TOMClass>(vm, 0), Bool(vm, 1)))); });
    Fn(c, "HideTo", 2, [](VM& vm) { vm.SetResult(Obj(XSelf(vm)->HideTo(Need<TOMClass>(vm, 0), Bool(vm, 1)))); });
    Proc(c, "CleanAssign", 1, [](VM& vm) {
        TOMObject* source = AnyObject(vm, 0);
        WriteSelf(vm, [source](TXOMObject* o) { o->CleanAssign(source); });
    });
    Proc(c, "QuickAssign", 1, [](VM& vm) {
        auto* source = Need<TXOMObject>(vm, 0);
        WriteSelf(vm, [source](TXOMObject* o) { o->QuickAssign(source); });
    });
    Proc(c, "BaseAssign", 2, [](VM& vm) {
        TOMObject* source = AnyObject(vm, 0);
        const bool withObjects = Bool(vm, 1);
        WriteSelf(vm, [source, withObjects](TXOMObject* o) { o->BaseAssign(source, withObjects); });
    });
    Proc(c, "AssignButObjects", 1, [](VM& vm) {
        TOMObject* source = AnyObject(vm, 0);
        WriteSelf(vm, [source](TXOMObject* o) { o->AssignButObjects(source); });
    });
    Proc(c, "Assign", 1, [](VM& vm) {
        TOMObject* source = AnyObject(vm, 0);
        WriteSelf(vm, [source](TXOMObject* o) { o->Assign(source); });
    });
    Proc(c, "AssignButGUID", 1, [](VM& vm) {
        TOMObject* source = AnyObject(vm, 0);
        WriteSelf(vm, [source](TXOMObject* o) { o->AssignButGUID(source); });
    });
    Method<&TXOMObject::AsString>(c, "AsString");
    Proc(c, "FromString", 1, [](VM& vm) {
        const std::string text = Str(vm, 0);
        WriteSelf(vm, [&text](TXOMObject* o) { o->FromString(text); });
    });
    Method<&TXOMObject::Mark>(c, "Mark");
    Method<&TXOMObject::UnMark>(c, "UnMark");
    // Validate(Sender, var Msg, Prop): the message the checks leave goes back into the script's variable.
    Fn(c, "Validate", 3, [](VM& vm) {
        std::string message = Str(vm, 1);
        TObject* sender = ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true);
        bool valid = XSelf(vm)->Validate(sender, message, Arg<TOMProp>(vm, 2));
        vm.SetResult(valid);
        vm.WriteBackArg(1, Text(message));
    }).SetByRefArgs({1});
    Proc(c, "ReadProperties", 2, [](VM& vm) {
        XSelf(vm)->ReadProperties(Arg<TOMProps>(vm, 0), KindsArg(vm, 1));
    });
    Method<&TXOMObject::GetProperty>(c, "GetProperty");
    Method<&TXOMObject::CountClasses>(c, "CountClasses");
    Proc(c, "SaveToStream", 1, [](VM& vm) { XSelf(vm)->SaveToStream(StreamArg(vm, 0)); });
    Proc(c, "LoadFromStream", 1, [](VM& vm) {
        TStream* stream = StreamArg(vm, 0);
        const int64_t start = stream->Position();
        // A check reads the stream first; the write reads it again from where the script left it.
        WriteSelf(vm, [stream, start](TXOMObject* o) {
            stream->SetPosition(start);
            o->LoadFromStream(stream);
        });
    });
    Method<&TXOMObject::SaveToFile>(c, "SaveToFile");
    Proc(c, "LoadFromFile", 1, [](VM& vm) {
        const std::string fileName = Str(vm, 0);
        WriteSelf(vm, [&fileName](TXOMObject* o) { o->LoadFromFile(fileName); });
    });

    c->BindProperty("InAssign", [](TObject* o) { return Variant(Self<TXOMObject>(o)->InAssign()); },
                    [](TObject* o, const Variant& v) { Self<TXOMObject>(o)->SetInAssign(v.AsBoolean()); });
    c->BindProperty("Original", [](TObject* o) { return Obj(Self<TXOMObject>(o)->Original()); },
                    [](TObject* o, const Variant& v) { Self<TXOMObject>(o)->SetOriginal(ArgOf<TXOMObject>(v)); });
    c->BindProperty("Source", [](TObject* o) { return Obj(Self<TXOMObject>(o)->Source()); },
                    [](TObject* o, const Variant& v) {
                        auto* self = Self<TXOMObject>(o);
                        auto* source = ArgOf<TXOMObject>(v);
                        self->SetSourceGUID(source ? source->GUID() : std::string());
                        self->SetSource(source);
                    });
    c->BindProperty("Target", [](TObject* o) { return Obj(Self<TXOMObject>(o)->Target()); }, nullptr);
    c->BindProperty("Target2", [](TObject* o) { return Obj(Self<TXOMObject>(o)->Target2()); }, nullptr);
    c->BindProperty("PropCount", [](TObject* o) { return Variant(Self<TXOMObject>(o)->PropCount()); }, nullptr);
    c->BindIndexedProperty(
        "Props", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TXOMObject>(o)->Props(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            // Goes to the holding list's item write; an object in no data list has nowhere to write.
            if (TXOMClass* list = Self<TXOMObject>(o)->XOMClass()) list->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        });
    c->BindIndexedProperty("Prop", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TXOMObject>(o)->Prop(VarToStr(ix[0]))); },
                           nullptr);
    c->BindProperty("EntryString", [](TObject* o) { return Text(Self<TXOMObject>(o)->EntryString()); }, nullptr);
    c->BindProperty("SourceEntryString", [](TObject* o) { return Text(Self<TXOMObject>(o)->SourceEntryString()); }, nullptr);
    c->BindProperty("TargetEntryString", [](TObject* o) { return Text(Self<TXOMObject>(o)->TargetEntryString()); }, nullptr);
    c->BindProperty("StateIndex", [](TObject* o) { return Variant(Self<TXOMObject>(o)->StateIndex()); },
                    [](TObject* o, const Variant& v) { Self<TXOMObject>(o)->SetStateIndex(ValueAsInteger(v)); });
    c->BindProperty("UID", [](TObject* o) { return Text(Self<TXOMObject>(o)->UID()); },
                    [](TObject* o, const Variant& v) { Self<TXOMObject>(o)->SetUID(VarToStr(v)); });
}

void BindFlag(TatClass* c, const char* name, bool (TXOMClass::*get)() const, void (TXOMClass::*set)(bool)) {
    c->BindProperty(name, [get](TObject* o) { return Variant((Self<TXOMClass>(o)->*get)()); },
                    [set](TObject* o, const Variant& v) { (Self<TXOMClass>(o)->*set)(v.AsBoolean()); });
}

// Sort(Names, Descending): property names as a comma-separated text or an array of texts.
std::vector<std::string> SortNames(const Variant& v) {
    std::vector<std::string> names;
    if (VarIsArray(v)) {
        for (int i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i) names.push_back(VarToStr(v.GetElement({i})));
        return names;
    }
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(VarToStr(v));
    for (int i = 0; i < list->Count(); ++i) names.push_back(list->Strings(i));
    return names;
}

void BindXOMClass(TatClass* c) {
    c->DefineConstructor("Create", 2, [](VM& vm) {
        TClass itemClass = ClassArg(vm.ArgValue(0), TXOMObject::StaticClass());
        TClass cls = RtlClassOf(vm.MachineClass());
        TXOMClass* made;
        if (cls == TXOMClass::StaticClass()) {
            made = Create<TXOMClass>(itemClass, nullptr, Str(vm, 1));
        } else {
            // A derived list knows its item class; it is made through its own creation and then named.
            made = static_cast<TXOMClass*>(CreateInstance(cls));
            made->SetName(Str(vm, 1));
        }
        vm.SetResult(Obj(made));
    });
    BindSetUpTearDown(c);
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    BindScriptLock<TXOMClass, &TXOMClass::LockList, &TXOMClass::UnLockList>(c, "LockList", "UnLockList");
    Method<&TXOMClass::BeginUIDIndex>(c, "BeginUIDIndex");
    Method<&TXOMClass::EndUIDIndex>(c, "EndUIDIndex");
    Proc(c, "CopyTo", 1, [](VM& vm) { XListSelf(vm)->CopyTo(Need<TOMClass>(vm, 0), true); });
    Method<&TXOMClass::DeleteItem>(c, "DeleteItem");
    Method<&TXOMClass::Exchange>(c, "Exchange");
    Method<&TXOMClass::MarkAll>(c, "MarkAll");
    Method<&TXOMClass::UnMarkAll>(c, "UnMarkAll");
    Method<&TXOMClass::MaxReached>(c, "MaxReached");
    Method<&TXOMClass::QuotedGuidList>(c, "QuotedGuidList");
    Fn(c, "Overlaps", 1, [](VM& vm) { vm.SetResult(XListSelf(vm)->Overlaps(Need<TXOMClass>(vm, 0))); });
    Method<&TXOMClass::Add>(c, "Add");
    Proc(c, "Assign", 1, [](VM& vm) { XListSelf(vm)->Assign(Need<TOMClass>(vm, 0)); });
    Fn(c, "OMModel", 0, [](VM& vm) { vm.SetResult(Obj(XListSelf(vm)->XOMModel())); });
    Method<&TXOMClass::Clear>(c, "Clear");
    Proc(c, "RemoveDuplicates", 1, [](VM& vm) { XListSelf(vm)->RemoveDuplicates(Arg<TOMClass>(vm, 0)); });
    Method<&TXOMClass::Mark>(c, "Mark");
    Method<&TXOMClass::UnMark>(c, "UnMark");
    Method<&TXOMClass::CountMarked>(c, "CountMarked");
    Method<&TXOMClass::CountUnMarked>(c, "CountUnMarked");
    Method<&TXOMClass::FirstMarked>(c, "FirstMarked");
    Proc(c, "ReadProperties", 2, [](VM& vm) {
        // The list is a by-reference argument, written back after the member has run.
        auto* target = Arg<TOMProps>(vm, 0);
        XListSelf(vm)->ReadProperties(target, KindsArg(vm, 1));
        vm.WriteBackArg(0, Obj(target));
    }).SetByRefArgs({0});
    Method<&TXOMClass::GetProperty>(c, "GetProperty");
    Fn(c, "AddPropDefinition", 2, [](VM& vm) {
        vm.SetResult(Obj(XListSelf(vm)->AddPropDefinition(Str(vm, 0), static_cast<TPropDataType>(Int(vm, 1)))));
    });
    Proc(c, "AddNotifiers", 1, [](VM& vm) {
        XListSelf(vm)->AddNotifiers(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true));
    });
    Proc(c, "NotifyPropEvent", 6, [](VM& vm) {
        auto any = [&vm](int i) { return ValueAsObject(vm.ArgValue(i), static_cast<TClass>(nullptr), true); };
        XListSelf(vm)->NotifyPropEvent(Arg<TOMProp>(vm, 0), any(1), Bool(vm, 5), Int(vm, 2), any(3), Arg<TXOMClass>(vm, 4));
    });
    Proc(c, "SaveToStream", 1, [](VM& vm) { XListSelf(vm)->SaveToStream(StreamArg(vm, 0)); });
    Proc(c, "LoadFromStream", 1, [](VM& vm) { XListSelf(vm)->LoadFromStream(StreamArg(vm, 0)); });
    Method<&TXOMClass::SaveToFile>(c, "SaveToFile");
    Method<&TXOMClass::LoadFromFile>(c, "LoadFromFile");
    // Sorting by property values, as the program's lists sort.
    Proc(c, "Sort", 2, [](VM& vm) {
        XListSelf(vm)->Sort(SortNames(vm.ArgValue(0)), vm.InputArgCount() > 1 && Bool(vm, 1) ? stDescending : stAscending);
    }).MinArgCount = 1;

    c->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TXOMClass>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TXOMClass>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
    BindFlag(c, "Visible", &TXOMClass::Visible, &TXOMClass::SetVisible);
    BindFlag(c, "Copyable", &TXOMClass::Copyable, &TXOMClass::SetCopyable);
    BindFlag(c, "UseLocking", &TXOMClass::UseLocking, &TXOMClass::SetUseLocking);
    BindFlag(c, "Destroying", &TXOMClass::Destroying, &TXOMClass::SetDestroying);
    c->BindProperty("StateIndex", [](TObject* o) { return Variant(Self<TXOMClass>(o)->StateIndex()); },
                    [](TObject* o, const Variant& v) { Self<TXOMClass>(o)->SetStateIndex(ValueAsInteger(v)); });
    c->BindProperty("Marked", [](TObject* o) { return Variant(Self<TXOMClass>(o)->Marked()); },
                    [](TObject* o, const Variant& v) { Self<TXOMClass>(o)->SetMarked(v.AsBoolean()); });
    c->BindProperty("PropCount", [](TObject* o) { return Variant(Self<TXOMClass>(o)->PropCount()); }, nullptr);
    c->BindIndexedProperty(
        "Props", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TXOMClass>(o)->Props(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TXOMClass>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        });
    c->BindProperty("EntryString", [](TObject* o) { return Text(Self<TXOMClass>(o)->EntryString()); }, nullptr);
    c->BindProperty("MaxCount", [](TObject* o) { return Variant(Self<TXOMClass>(o)->MaxCount()); },
                    [](TObject* o, const Variant& v) { Self<TXOMClass>(o)->SetMaxCount(ValueAsInteger(v)); });
    c->BindProperty("UIDIndex", [](TObject* o) { return Obj(Self<TXOMClass>(o)->UIDIndex()); }, nullptr);
    c->BindProperty("UID", [](TObject* o) { return Text(Self<TXOMClass>(o)->UID()); },
                    [](TObject* o, const Variant& v) { Self<TXOMClass>(o)->SetUID(VarToStr(v)); });
    c->BindProperty("MarkedUID", [](TObject* o) { return Text(Self<TXOMClass>(o)->MarkedUID()); },
                    [](TObject* o, const Variant& v) { Self<TXOMClass>(o)->SetMarkedUID(VarToStr(v)); });
}

void BindModelClasses(TatClass* c) {
    Fn(c, "FindClass", 1, [](VM& vm) { vm.SetResult(Obj(Self<TModelClasses>(vm)->FindClass(Arg<TXOMClass>(vm, 0)))); });
    Method<&TModelClasses::ClearAll>(c, "ClearAll");
    Method<&TModelClasses::ResetAll>(c, "ResetAll");
    Method<&TModelClasses::SetDestroying>(c, "SetDestroying");
    c->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TModelClasses>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TModelClasses>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
}

TXOMModel* XModelSelf(VM& vm) {
    return Self<TXOMModel>(vm);
}

void BindXOMModel(TatClass* c) {
    c->DefineConstructor("Create", 1, [](VM& vm) {
        vm.SetResult(Obj(CreateInstance(RtlClassOf(vm.MachineClass()), Arg<TComponent>(vm, 0))));
    });
    Proc(c, "BeforeDestruction", 0, [](VM&) { RaiseScriptError("BeforeDestruction runs when the object is freed"); });
    Proc(c, "Destroy", 0, [](VM& vm) { DestroyObject(vm.MachineInstance()); });
    Proc(c, "Assign", 1, [](VM& vm) {
        if (auto* other = dynamic_cast<TXOMModel*>(ValueAsObject(vm.ArgValue(0), static_cast<TClass>(nullptr), true)))
            XModelSelf(vm)->Assign(other);
    });
    Method<&TXOMModel::Clear>(c, "Clear");
    Method<&TXOMModel::Reset>(c, "Reset");
    Proc(c, "Save", 2, [](VM& vm) { XModelSelf(vm)->Save(Str(vm, 0), Bool(vm, 1)); });
    Proc(c, "Load", 2, [](VM& vm) { XModelSelf(vm)->Load(Str(vm, 0), Bool(vm, 1)); });
    Proc(c, "ToStream", 2, [](VM& vm) { XModelSelf(vm)->ToStream(StreamArg(vm, 0), Bool(vm, 1)); });
    Proc(c, "FromStream", 2, [](VM& vm) { XModelSelf(vm)->FromStream(StreamArg(vm, 0), Bool(vm, 1)); });
    Method<&TXOMModel::FindRegisteredClass>(c, "FindRegisteredClass");
    Fn(c, "AddPropDefinition", 2, [](VM& vm) {
        vm.SetResult(Obj(XModelSelf(vm)->AddPropDefinition(Str(vm, 0), static_cast<TPropDataType>(Int(vm, 1)))));
    });
    c->BindProperty("StateIndex", [](TObject* o) { return Variant(Self<TXOMModel>(o)->StateIndex()); },
                    [](TObject* o, const Variant& v) { Self<TXOMModel>(o)->SetStateIndex(ValueAsInteger(v)); });
    c->BindProperty("RegisteredClasses", [](TObject* o) { return Obj(Self<TXOMModel>(o)->RegisteredClasses()); }, nullptr);
}

struct TatXOMDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatXOMDispatcher";
};

void InitXOM(TatLibrary& lib) {
    TatClass* omObject = ClassOfLibrary("OM", "TOMObject");
    TatClass* omClass = ClassOfLibrary("OM", "TOMClass");
    TatClass* omModel = ClassOfLibrary("OM", "TOMModel");
    // The object model's classes under their names here too; their members are those "OM" binds.
    lib.BindClass("TOMModel", omModel);
    TatClass* prop = lib.BindClass("TOMProp", omObject, TOMProp::StaticClass());
    lib.BindClass("TOMProps", omClass, TOMProps::StaticClass());
    lib.BindClass("TOMService", ClassOfLibrary("OM", "TOMService"));
    lib.BindClass("TOMSettings", ClassOfLibrary("OM", "TOMSettings"));
    (void)prop;
    // The framework's exception classes: handlers name them, and read the number a list gives.
    lib.BindClass("ERIFailed");
    lib.BindClass("EXOMError");
    script::RegisterScriptExceptionClass("ERIFailed", "Exception", [](const std::string& m) { throw ERIFailed(m); });
    script::RegisterScriptExceptionClass("EXOMError", "Exception", [](const std::string& m) { throw EXOMError(m); });
    script::RegisterExceptionMember("EXOMError", "ErrorNumber", [](const Exception& e) {
        return Variant(static_cast<int32_t>(dynamic_cast<const EXOMError&>(e).ErrorNumber()));
    });
    TatClass* xomObject = lib.BindClass("TXOMObject", omObject, TXOMObject::StaticClass());
    lib.BindClass("TXOMHashStringList", nullptr, TMyHashedStringList::StaticClass());
    TatClass* xomClass = lib.BindClass("TXOMClass", omClass, TXOMClass::StaticClass());
    lib.BindClass("TModelClass", xomObject, TModelClass::StaticClass());
    TatClass* modelClasses = lib.BindClass("TModelClasses", xomClass, TModelClasses::StaticClass());
    TatClass* xomModel = lib.BindClass("TXOMModel", omModel, TXOMModel::StaticClass());
    BindXOMObject(xomObject);
    BindXOMClass(xomClass);
    BindModelClasses(modelClasses);
    BindXOMModel(xomModel);

    if (!gFrameworkServiceSet) {
        gFrameworkServiceSet = true;
        gFrameworkService = ObjectHandle(OMService);
    }
    // The object's validator, which Validate asks after each definition's own check.
    BindEventType<TXOMValidateEvent, TatXOMDispatcher>(lib, "TObjectValidator");
    lib.AddVariable("OMService", [] {
        TObject* service = nullptr;
        try {
            service = ObjectFromHandle(gFrameworkService);
        } catch (const EInvalidCast&) {
            gFrameworkService = 0; // freed by the object model's finalisation
        }
        return Obj(service);
    }, [](const Variant& v) {
        gFrameworkService = ObjectHandle(ValueAsObject(v, TOMService::StaticClass(), false));
    });
    lib.BindConstant("coUseFiltering", 0);
    lib.BindConstant("coUseRelationships", 1);
}

} // namespace

} // namespace xom_library

void RegisterXOMLibrary() {
    using namespace xom_library;
    RegisterBindingLibrary("XOM", &InitXOM);
}

} // namespace zf
