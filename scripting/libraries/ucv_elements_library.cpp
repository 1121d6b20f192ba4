// The "ucvElements" library: element trees (a name, a value, attributes and children) with their XML and
// JSON forms; the payload of notifier messages, queued items and raw settings.
#include <mutex>
#include <unordered_map>

#include "framework/element_tree.h"
#include "framework/stream_classes.h"
#include "rtl/lists.h"
#include "rtl/streams.h"
#include "rtl/string_list.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {

using namespace bindlib;
using script_bind::Method;

namespace {

TcvElement* ElementSelf(VM& vm) {
    return Self<TcvElement>(vm);
}

// The Enum members collect into a list the script gave: a string list (each element with its name) or a
// plain list. False, and nothing collected, for nil.
bool CollectElements(VM& vm, int listArg, const std::function<bool(TList*)>& enumerate) {
    TObject* target = ValueAsObject(vm.ArgValue(listArg), static_cast<TClass>(nullptr), true);
    if (!target) return false;
    if (auto* list = dynamic_cast<TList*>(target)) return enumerate(list);
    auto* strings = dynamic_cast<TStrings*>(target);
    if (!strings) RaiseScriptError("Object of class " + target->ClassName() + " is not a list");
    auto found = MakeOwned<TList>();
    bool any = enumerate(found.get());
    for (int i = 0; i < found->Count(); ++i) {
        auto* e = static_cast<TcvElement*>(found->Items(i));
        strings->AddObject(e->Name(), e);
    }
    return any;
}

// The element does not own what its Data slots point to. What a script puts there it may free while the
// element lives on, so each slot a script set keeps the object's handle beside it: a read then finds a
// freed object out instead of reaching through the stale pointer.
struct TSlotKey {
    int64_t Element;
    int Slot;
    bool operator==(const TSlotKey&) const = default;
};
struct TSlotKeyHash {
    size_t operator()(const TSlotKey& k) const { return std::hash<int64_t>()(k.Element * 4 + k.Slot); }
};
struct TScriptSlot {
    const void* Pointer;
    int64_t Handle;
};
std::mutex gScriptSlotsGuard;
std::unordered_map<TSlotKey, TScriptSlot, TSlotKeyHash> gScriptSlots;

// An object slot of the element, as a script value: only objects cross (a raw pointer reads nil).
Variant SlotValue(TcvElement* e, int slot, void* value) {
    if (!e->DataIsObject(slot) || !value) return Obj(nullptr);
    std::lock_guard guard(gScriptSlotsGuard);
    auto it = gScriptSlots.find({ObjectHandle(e), slot});
    if (it != gScriptSlots.end() && it->second.Pointer == value) {
        try {
            return Obj(ObjectFromHandle(it->second.Handle));
        } catch (const EInvalidCast&) {
            RaiseScriptError("Object reference is not valid (the object was freed)");
        }
    }
    return Obj(static_cast<TObject*>(value));
}

void SetSlot(TcvElement* e, int slot, const Variant& v, void (TcvElement::*set)(TObject*)) {
    TObject* obj = ArgOf<TObject>(v);
    (e->*set)(obj);
    std::lock_guard guard(gScriptSlotsGuard);
    TSlotKey key{ObjectHandle(e), slot};
    if (obj)
        gScriptSlots[key] = {obj, ObjectHandle(obj)};
    else
        gScriptSlots.erase(key);
}

std::vector<std::string> PathNames(VM& vm, int i) {
    auto* list = Need<TStrings>(vm, i);
    std::vector<std::string> names;
    for (int k = 0; k < list->Count(); ++k) names.push_back(list->Strings(k));
    return names;
}

void BindElement(TatClass* c) {
    BindSetUpTearDown(c);
    Proc(c, "Assign", 1, [](VM& vm) { ElementSelf(vm)->Assign(Arg<TOMObject>(vm, 0)); });
    Method<&TcvElement::GetAttr>(c, "GetAttr");
    Proc(c, "SetAttr", 2, [](VM& vm) { ElementSelf(vm)->SetAttr(Str(vm, 0), vm.ArgValue(1)); });
    Method<&TcvElement::GetProp>(c, "GetProp");
    Proc(c, "SetProp", 2, [](VM& vm) { ElementSelf(vm)->AddProp(Str(vm, 0), vm.ArgValue(1)); });
    Fn(c, "AddProperty", 2, [](VM& vm) { vm.SetResult(Obj(ElementSelf(vm)->AddProperty(Str(vm, 0), vm.ArgValue(1)))); });
    Fn(c, "AddProp", 2, [](VM& vm) { vm.SetResult(Obj(ElementSelf(vm)->AddProp(Str(vm, 0), vm.ArgValue(1)))); });
    Method<&TcvElement::DelProp>(c, "DelProp");
    Fn(c, "AddAttr", 2, [](VM& vm) { vm.SetResult(Obj(ElementSelf(vm)->AddAttr(Str(vm, 0), vm.ArgValue(1)))); });
    Method<&TcvElement::DelAttr>(c, "DelAttr");
    Proc(c, "LoadFromXMLStream", 1, [](VM& vm) { ElementSelf(vm)->LoadFromXMLStream(Need<TStream>(vm, 0)); });
    Method<&TcvElement::LoadFromXML>(c, "LoadFromXML");
    Method<&TcvElement::LoadFromXMLFile>(c, "LoadFromXMLFile");
    Proc(c, "SaveAsXMLStream", 1, [](VM& vm) { ElementSelf(vm)->SaveAsXMLStream(Need<TStream>(vm, 0)); });
    Fn(c, "SaveAsXML", 0, [](VM& vm) {
        std::string text;
        ElementSelf(vm)->SaveAsXML(text);
        vm.SetResult(Text(std::move(text)));
    });
    Method<&TcvElement::SaveAsXMLFile>(c, "SaveAsXMLFile");
    Method<&TcvElement::SaveAsFormattedXMLFile>(c, "SaveAsFormattedXMLFile");
    Proc(c, "_LoadFromJSON", 2, [](VM& vm) { ElementSelf(vm)->DoLoadFromJSON(Str(vm, 0), Bool(vm, 1)); });
    Proc(c, "LoadFromJSON", 1, [](VM& vm) { ElementSelf(vm)->DoLoadFromJSON(Str(vm, 0), true); });
    Proc(c, "WideLoadFromJSON", 1, [](VM& vm) { ElementSelf(vm)->DoLoadFromJSON(Str(vm, 0), false); });
    Method<&TcvElement::Reset>(c, "Reset");
    Proc(c, "Clear", 0, [](VM& vm) { ElementSelf(vm)->Reset(); });
    Method<&TcvElement::IndexOfProp>(c, "IndexOfProp");
    Method<&TcvElement::IndexOfAttr>(c, "IndexOfAttr");
    Proc(c, "Merge", 1, [](VM& vm) { ElementSelf(vm)->Merge(Need<TcvElement>(vm, 0)); });
    Proc(c, "MergeTo", 1, [](VM& vm) { ElementSelf(vm)->MergeTo(Need<TcvElement>(vm, 0)); });
    auto byName = [c](const char* name) {
        Fn(c, name, 3, [](VM& vm) {
            TcvElement* self = ElementSelf(vm);
            std::string what = Str(vm, 0);
            bool recursive = Bool(vm, 2);
            vm.SetResult(CollectElements(vm, 1, [&](TList* l) { return self->EnumElems(what, l, recursive); }));
        });
    };
    byName("EnumElems");
    byName("EnumProps");
    using TEnum = bool (TcvElement::*)(const Variant&, TList*, bool);
    auto byValue = [c](const char* name, TEnum member) {
        Fn(c, name, 3, [member](VM& vm) {
            TcvElement* self = ElementSelf(vm);
            Variant value = vm.ArgValue(0);
            bool recursive = Bool(vm, 2);
            vm.SetResult(CollectElements(vm, 1, [&](TList* l) { return (self->*member)(value, l, recursive); }));
        });
    };
    byValue("EnumValues", &TcvElement::EnumValues);
    byValue("EnumPropsWithPropValue", &TcvElement::EnumPropsWithPropValue);
    byValue("EnumPropsWithAttrValue", &TcvElement::EnumPropsWithAttrValue);
    Method<&TcvElement::FindProp>(c, "FindProp");
    Method<&TcvElement::FindAttr>(c, "FindAttr");
    Fn(c, "FindHierarchyProp", 2, [](VM& vm) { vm.SetResult(Obj(ElementSelf(vm)->FindHierarchyProp(PathNames(vm, 0), Bool(vm, 1)))); });
    Method<&TcvElement::FindHierarchyDotProp>(c, "FindHierarchyDotProp");
    Method<&TcvElement::FindHierarchyCSVProp>(c, "FindHierarchyCSVProp");

    for (const char* name : {"Properties", "Prop", "Values"})
        c->BindIndexedProperty(
            name, 1, [](TObject* o, const Variant* ix) { return Self<TcvElement>(o)->GetProp(VarToStr(ix[0])); },
            [](TObject* o, const Variant* ix, const Variant& v) { Self<TcvElement>(o)->AddProp(VarToStr(ix[0]), v); },
            std::string(name) == "Properties");
    c->BindIndexedProperty(
        "Attr", 1, [](TObject* o, const Variant* ix) { return Self<TcvElement>(o)->GetAttr(VarToStr(ix[0])); },
        [](TObject* o, const Variant* ix, const Variant& v) { Self<TcvElement>(o)->SetAttr(VarToStr(ix[0]), v); });
    c->BindIndexedProperty(
        "PropAttr", 1, [](TObject* o, const Variant* ix) { return Self<TcvElement>(o)->PropAttr(VarToStr(ix[0])); },
        [](TObject* o, const Variant* ix, const Variant& v) { Self<TcvElement>(o)->SetPropAttr(VarToStr(ix[0]), v); });
    c->BindIndexedProperty("PropAttrVal", 1,
                           [](TObject* o, const Variant* ix) { return Obj(Self<TcvElement>(o)->PropAttrVal(VarToStr(ix[0]))); },
                           nullptr);
    c->BindIndexedProperty("Elem", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TcvElement>(o)->Elem(VarToStr(ix[0]))); },
                           nullptr);
    c->BindIndexedProperty("AttrElem", 1,
                           [](TObject* o, const Variant* ix) { return Obj(Self<TcvElement>(o)->AttrElem(VarToStr(ix[0]))); },
                           nullptr);
    using TSet = void (TcvElement::*)(TObject*);
    c->BindProperty("Data", [](TObject* o) { auto* e = Self<TcvElement>(o); return SlotValue(e, 0, e->Data()); },
                    [](TObject* o, const Variant& v) { SetSlot(Self<TcvElement>(o), 0, v, static_cast<TSet>(&TcvElement::SetData)); });
    c->BindProperty("Data2", [](TObject* o) { auto* e = Self<TcvElement>(o); return SlotValue(e, 1, e->Data2()); },
                    [](TObject* o, const Variant& v) { SetSlot(Self<TcvElement>(o), 1, v, static_cast<TSet>(&TcvElement::SetData2)); });
    c->BindProperty("Data3", [](TObject* o) { auto* e = Self<TcvElement>(o); return SlotValue(e, 2, e->Data3()); },
                    [](TObject* o, const Variant& v) { SetSlot(Self<TcvElement>(o), 2, v, static_cast<TSet>(&TcvElement::SetData3)); });
    c->BindProperty("BinaryValue", [](TObject* o) { return Obj(Self<TcvElement>(o)->BinaryValue()); }, nullptr);
    c->BindProperty("Value", [](TObject* o) { return Self<TcvElement>(o)->Value(); },
                    [](TObject* o, const Variant& v) { Self<TcvElement>(o)->SetValue(v); });
}

TcvElements* ListSelf(VM& vm) {
    return Self<TcvElements>(vm);
}

void BindElements(TatClass* c) {
    BindSetUpTearDown(c);
    // The direction travels as one byte: 0 ascending, anything else descending.
    Proc(c, "SortByProp", 2, [](VM& vm) { ListSelf(vm)->SortByProperties(Str(vm, 0), (Int(vm, 1) & 0xFF) != 0); });
    Proc(c, "SortByProperties", 2, [](VM& vm) { ListSelf(vm)->SortByProperties(Str(vm, 0), (Int(vm, 1) & 0xFF) != 0); });
    Proc(c, "Merge", 1, [](VM& vm) { ListSelf(vm)->Merge(Need<TcvElements>(vm, 0)); });
    Method<&TcvElements::FindNamed>(c, "FindNamed");
    Method<&TcvElements::FindNamed2>(c, "FindNamed2");
    Fn(c, "FindValue", 2, [](VM& vm) { vm.SetResult(Obj(ListSelf(vm)->FindValue(vm.ArgValue(0), Bool(vm, 1)))); });
    Fn(c, "EnumValues", 3, [](VM& vm) {
        TcvElements* self = ListSelf(vm);
        Variant value = vm.ArgValue(0);
        bool recursive = Bool(vm, 2);
        vm.SetResult(CollectElements(vm, 1, [&](TList* l) { return self->EnumValues(value, l, recursive); }));
    });
    Method<&TcvElements::IndexFor>(c, "IndexFor");
    Method<&TcvElements::IndexOf>(c, "IndexOf");
    Method<&TcvElements::NameExists>(c, "NameExists");
    c->BindIndexedProperty(
        "Items", 1, [](TObject* o, const Variant* ix) { return Obj(Self<TcvElements>(o)->Items(ValueAsInteger(ix[0]))); },
        [](TObject* o, const Variant* ix, const Variant& v) {
            Self<TcvElements>(o)->SetItems(ValueAsInteger(ix[0]), ArgOf<TOMObject>(v));
        },
        true);
}

void InitElements(TatLibrary& lib) {
    TatClass* element = lib.BindClass("TcvElement", ClassOfLibrary("XOM", "TXOMObject"), TcvElement::StaticClass());
    TatClass* elements = lib.BindClass("TcvElements", ClassOfLibrary("XOM", "TXOMClass"), TcvElements::StaticClass());
    TatClass* model = lib.BindClass("TcvElementModel", ClassOfLibrary("XOM", "TXOMModel"), TcvElementModel::StaticClass());
    BindElement(element);
    BindElements(elements);
    BindSetUpTearDown(model);
}

} // namespace

void RegisterUcvElementsLibrary() {
    RegisterBindingLibrary("ucvElements", &InitElements);
}

} // namespace zf
