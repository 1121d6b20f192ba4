/*
 * Lets a running script reach the program's routines, objects and records. Classes keep their
 * members under lower-case names; a lookup climbs from the class asked to its parents and, for a
 * property, ends at the published properties of the runtime class. A bound routine gets its
 * arguments through the call object, which turns an array literal into a Variant array only on
 * demand. In the other direction, an event handler holds its scripter weakly and runs under that
 * scripter's lock. Record wrappers must be adopted by a running script or a waiting argument
 * scope, and dropped ones leave memory and field lists in a per-thread pool for the next.
 */
#include "platform/script/bindings.h"

#include <cmath>

#include "platform/script/event_dispatch.h"
#include "platform/script/lexer.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/collection.h"
#include "rtl/component.h"
#include "rtl/float_text.h"
#include "rtl/free_later.h"
#include "rtl/main_queue.h"
#include "rtl/numbers.h"
#include "rtl/object.h"
#include "rtl/prop_value.h"
#include "rtl/string_utils.h"
#include "rtl/variant_access.h"

namespace zf {

const Variant& TatVirtualMachine::ArgValue(int i) const {
    if (i < 0 || i >= FArgCount) RaiseScriptError("Argument index out of range: " + std::to_string(i));
    // The literal is copied into the argument's own Variant on the first read only. Once Made is
    // set, Literal gives nullptr for this argument, so later reads, through ArgElements too, see
    // that Variant and not the caller's elements.
    if (TArgElements* literal = Literal(i)) {
        *FArgs[i] = VarArrayOf(std::vector<Variant>(literal->Data, literal->Data + literal->Count));
        literal->Made = true;
    }
    return *FArgs[i];
}

// The span borrows its elements from the caller's literal or from the array inside the argument,
// so it must not be used after that argument is written. On false, `elements` is left as it was.
bool TatVirtualMachine::ArgElements(int i, std::span<const Variant>& elements) const {
    if (i < 0 || i >= FArgCount) RaiseScriptError("Argument index out of range: " + std::to_string(i));
    if (const TArgElements* literal = Literal(i)) {
        elements = {literal->Data, literal->Count};
        return true;
    }
    const std::vector<Variant>* made = VarArrayElementsInPlace(*FArgs[i]);
    if (!made) return false;
    elements = *made;
    return true;
}

void TatVirtualMachine::WriteBackArg(int i, const Variant& value) {
    if (i < 0 || i >= FArgCount) RaiseScriptError("Argument index out of range: " + std::to_string(i));
    // FByRef may be shorter than the argument list, and what lies past its end counts as by value:
    // with flags for one argument, writing back argument 2 raises here.
    if (static_cast<size_t>(i) >= FByRef.size() || !FByRef[static_cast<size_t>(i)])
        RaiseScriptError("Method expects argument " + std::to_string(i) + " as variable reference");
    *FArgs[i] = value;
}

// The map owns each record through a pointer, so the returned reference survives later bindings of
// other names. Binding the same name again, in any letter case, destroys the old record, and
// references to it must not be kept.
TScriptMethodInfo& TatClass::BindMethod(const std::string& name, int argCount, bool hasResult,
                                        TScriptMethod method) {
    auto info = std::make_unique<TScriptMethodInfo>();
    info->Name = name;
    info->ArgCount = argCount;
    info->HasResult = hasResult;
    info->Method = std::move(method);
    TScriptMethodInfo& ref = *info;
    FMethods[script::LowerName(name)] = std::move(info);
    return ref;
}

TScriptPropertyInfo& TatClass::BindProperty(const std::string& name, std::function<Variant(TObject*)> getter,
                                            std::function<void(TObject*, const Variant&)> setter) {
    auto info = std::make_unique<TScriptPropertyInfo>();
    info->Name = name;
    info->Getter = std::move(getter);
    info->Setter = std::move(setter);
    TScriptPropertyInfo& ref = *info;
    std::unique_ptr<TScriptPropertyInfo>& slot = FProperties[script::LowerName(name)];
    // This has to come before the assignment below, which destroys the old record and would leave
    // FDefault pointing at freed memory.
    if (slot.get() == FDefault) FDefault = nullptr; // a property bound again under that name replaces it
    slot = std::move(info);
    return ref;
}

TScriptPropertyInfo& TatClass::BindIndexedProperty(const std::string& name, int indexCount,
                                                   std::function<Variant(TObject*, const Variant*)> getter,
                                                   std::function<void(TObject*, const Variant*, const Variant&)> setter,
                                                   bool isDefault) {
    // The plain getter and setter stay empty, so the property can be reached only with its
    // indexes. FDefault is set after this call because BindProperty clears it when the name being
    // replaced was the default.
    TScriptPropertyInfo& p = BindProperty(name, nullptr, nullptr);
    p.IndexCount = indexCount;
    p.IndexedGetter = std::move(getter);
    p.IndexedSetter = std::move(setter);
    if (isDefault) FDefault = &p;
    return p;
}

const TatClass* TatClass::Parent() const {
    if (FAncestor) return FAncestor;
    // A class bound without its ancestor still reaches the members another library binds on its runtime
    // ancestors; each step goes strictly up the runtime classes, so the walk ends.
    return FRtlClass && FRtlClass->ClassParent ? FindScripterClass(FRtlClass->ClassParent) : nullptr;
}

// One check that answers true is enough. A class without a check, or whose check says no, does not
// stop the walk, so a derived class cannot overrule a yes from further up.
bool TatClass::HandedOver(const TObject& obj) const {
    for (const TatClass* c = this; c; c = c->Parent())
        if (c->FHandedOver && c->FHandedOver(obj)) return true;
    return false;
}

bool HandedToProgram(const TObject& obj) {
    if (auto* c = dynamic_cast<const TComponent*>(&obj); c && c->Owner()) return true;
    if (auto* item = dynamic_cast<const TCollectionItem*>(&obj); item && item->Collection()) return true;
    const TatClass* cls = FindScripterClass(obj.ClassType());
    return cls && cls->HandedOver(obj);
}

const TScriptPropertyInfo* TatClass::DefaultProperty() const {
    for (const TatClass* c = this; c; c = c->Parent())
        if (c->FDefault) return c->FDefault;
    return nullptr;
}

// The name must already be in lower case, as the keys are. The most derived binding wins and hides
// those of the same name above it.
const TScriptMethodInfo* TatClass::FindMethod(const std::string& lowerName) const {
    for (const TatClass* c = this; c; c = c->Parent()) {
        auto it = c->FMethods.find(lowerName);
        if (it != c->FMethods.end()) return it->second.get();
    }
    return nullptr;
}

const TScriptPropertyInfo* TatClass::FindProperty(const std::string& lowerName) const {
    for (const TatClass* c = this; c; c = c->Parent()) {
        auto it = c->FProperties.find(lowerName);
        if (it != c->FProperties.end()) return it->second.get();
    }
    if (!FRtlClass) return nullptr;
    // Lookups are const but fill FPublished, so the cache is locked against scripts on other
    // threads. The registered maps above are read without the lock, so members have to be bound
    // before such lookups begin.
    std::lock_guard lock(FPublishedLock);
    auto it = FPublished.find(lowerName);
    if (it != FPublished.end()) return it->second.get();
    // A name that is not found is not remembered: each further lookup of it asks the runtime class
    // again.
    PPropInfo prop = GetPropInfo(FRtlClass, lowerName);
    if (!prop) return nullptr;
    std::function<void()> guard;
    // The first guard found is the only one used; guards do not add up. It is copied into the
    // accessors below, so a guard set later does not reach an entry already in the cache.
    for (const TatClass* c = this; c && !guard; c = c->FAncestor) guard = c->FPublishedGuard;
    auto info = std::make_unique<TScriptPropertyInfo>();
    info->Name = prop->Name;
    info->Getter = [prop, guard](TObject* obj) {
        if (guard) guard();
        return GetPropValue(obj, prop, true);
    };
    if (prop->Kind == tkMethod && prop->Writable())
        // An event: a script assigns a routine to it through the dispatcher bound for its type.
        info->EventSetter = [prop, guard](TObject* obj, const TScriptRoutineRef& routine) {
            if (guard) guard();
            // The current handler serves twice: the type it holds selects the adapter, and the
            // adapter receives it when it makes the replacement.
            std::any current = GetMethodProp(obj, prop);
            const script::TEventAdapter* adapter = script::FindEventAdapter(current.type());
            if (!adapter) script::RaiseNoEventAdapter(prop->Name, prop->TypeName);
            SetMethodProp(obj, prop, adapter->Make(routine, current, esReplaceEvent));
        };
    else if (prop->Writable())
        info->Setter = [prop, guard](TObject* obj, const Variant& v) {
            if (guard) guard();
            SetPropValue(obj, prop, v);
        };
    // The address is taken before the record moves into the map; it stays good because the map
    // moves only the owning pointer. A property that is not writable is stored with its getter
    // alone.
    const TScriptPropertyInfo* ref = info.get();
    FPublished.emplace(lowerName, std::move(info));
    return ref;
}

// The callback must not bind methods on this class: an insertion can rehash the map while it is
// being walked.
void TatClass::ForEachOwnMethod(const std::function<void(const TScriptMethodInfo&)>& f) const {
    for (const auto& [name, m] : FMethods) f(*m);
}

void TatClass::ForEachOwnProperty(const std::function<void(const TScriptPropertyInfo&)>& f) const {
    for (const auto& [name, p] : FProperties) f(*p);
}

// A class counts as inheriting from itself; nullptr gives false.
bool TatClass::InheritsFrom(const TatClass* other) const {
    for (const TatClass* c = this; c; c = c->Parent())
        if (c == other) return true;
    return false;
}

// A constructor always has a result, the new object, and is called on a class, so its method finds
// the class in MachineClass and no MachineInstance.
TScriptMethodInfo& TatClass::DefineConstructor(const std::string& name, int argCount, TScriptMethod method) {
    TScriptMethodInfo& m = BindMethod(name, argCount, true, std::move(method));
    m.IsClassMethod = true;
    m.IsConstructor = true;
    return m;
}

TScriptPropertyInfo& TatClass::DefineEvent(const std::string& name,
                                           std::function<void(TObject*, const TScriptRoutineRef&)> setter) {
    TScriptPropertyInfo& p = BindProperty(name, nullptr, nullptr);
    p.EventSetter = std::move(setter);
    return p;
}

// The flags grow only as far as the highest index given: {0, 2} on an empty list gives true,
// false, true, and argument 3 onwards stays by value. Negative indexes are skipped.
TScriptMethodInfo& TScriptMethodInfo::SetByRefArgs(std::initializer_list<int> indexes) {
    for (int i : indexes) {
        if (i < 0) continue;
        if (ByRef.size() <= static_cast<size_t>(i)) ByRef.resize(static_cast<size_t>(i) + 1, false);
        ByRef[static_cast<size_t>(i)] = true;
    }
    return *this;
}

namespace {
thread_local int tProgramCalls = 0; // routines the program called on this thread, still running
} // namespace

void FreeScriptObjectNowOrLater(TObject* obj) {
    // The program goes on with the object that raised the event, and the form holding it, after a
    // handler returns: a component freed by a handler goes once the program is back in its loop.
    if (tProgramCalls > 0 && dynamic_cast<TComponent*>(obj)) return FreeOnMainLoop(obj);
    obj->Free();
}

bool TScriptRoutineRef::RunRoutineWithArgs(std::vector<Variant>& args, Variant* result) const {
    // The shared pointer keeps the lock alive for the whole call even if the scripter goes
    // meanwhile. That is why the Scripter pointer is tested again once the lock is held.
    std::shared_ptr<TScripterLife> life = FScripter.lock();
    if (!life || FRoutine.empty()) return false;
    auto run = [&] {
        std::lock_guard hold(life->Lock);
        if (!life->Scripter) return false; // gone meanwhile
        // Counting through a scope object brings the depth back down when the routine raises as
        // well, and nested calls are counted one by one. A count left above zero would make every
        // later free of a component on this thread wait for the main loop.
        struct TCallScope {
            TCallScope() { ++tProgramCalls; }
            ~TCallScope() { --tProgramCalls; }
        } call;
        Variant r = life->Scripter->ExecuteSubroutine(FRoutine, args);
        if (result) *result = std::move(r);
        return true;
    };
    // A worker hands the call to the main thread, where the scripter runs and goes.
    if (life->Thread == MainThreadID() && !IsMainThread()) {
        // The lock is taken inside `run`, on the main thread, and not here: a worker that held it
        // while waiting would block the very thread it waits for. A scripter made on another
        // thread runs on the calling thread instead.
        bool ran = false;
        Synchronize([&] { ran = run(); });
        return ran;
    }
    return run();
}

// True means only that nothing refuses the event. For a scripter that is gone the answer is true
// as well, and it is RunRoutineWithArgs that then runs nothing.
bool TScriptRoutineRef::DispatchAllowed() const {
    std::shared_ptr<TScripterLife> life = FScripter.lock();
    if (!life) return true;
    std::lock_guard hold(life->Lock);
    if (!life->Scripter) return true;
    return !life->Scripter->OnExecuteEvent || life->Scripter->OnExecuteEvent();
}

namespace {

// Banker's rounding of a finite double into the Integer range; 0 for what does not fit.
int32_t RoundToInteger(double d) {
    // Infinities and NaN give 0. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(d)) return 0;
    double r = std::nearbyint(d); // the default rounding mode rounds halves to even
    // A finite value out of range keeps its low 32 bits: 4294967301 gives 5 and 3000000000 gives
    // -1294967296. The remainder goes through int64_t because converting a double that does not
    // fit straight to int32_t is undefined.
    if (r < INT32_MIN || r > INT32_MAX) return static_cast<int32_t>(static_cast<int64_t>(std::fmod(r, 4294967296.0)));
    return static_cast<int32_t>(r);
}

// Commas become points and there is no thousand separator, so "1,5" and "1.5" both give 1.5, while
// "1,000" gives 1 and not a thousand. The result does not depend on the separators of the default
// settings.
bool ParseLenientNumber(const std::string& text, double& value) {
    if (text.empty() || text.size() > 255) return false;
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = '.';
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = '.';
    settings.ThousandSeparator = 0;
    return TryStrToFloat(t, value, settings);
}

} // namespace

int32_t ValueAsInteger(const Variant& value) {
    TVarType t = value.VType();
    // varArray is a flag added to the element type, so arrays must be caught before the switch,
    // whose cases name plain types. SetFromValue calls back here only for values that are not
    // arrays, so the two cannot recurse endlessly. An element outside 0 to 31 still raises.
    if (t & varArray) return static_cast<int32_t>(SetFromValue(value));
    switch (t) {
    case varEmpty: case varNull: case varUnknown: case varDispatch: case varError: return 0;
    case varBoolean: return value.AsBoolean() ? 1 : 0;
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varQWord:
        // Wider integers are cut to their low 32 bits: 4294967297 gives 1.
        return static_cast<int32_t>(value.AsInt64());
    case varSingle: case varDouble: case varCurrency: case varDate: return RoundToInteger(value.AsDouble());
    case varString: case varOleStr: case varUString: {
        double d;
        return ParseLenientNumber(value.AsString(), d) ? RoundToInteger(d) : 0;
    }
    default:
        try {
            return value.AsInteger();
        } catch (const Exception&) {
            return 0;
        }
    }
}

// Empty and Null count as nil. `allowNil` excuses nil only: a freed object, a value that is no
// object and an object of the wrong class still raise. With a null `cls` an object of any class
// passes.
TObject* ValueAsObject(const Variant& value, TClass cls, bool allowNil) {
    TObject* obj = nullptr;
    try {
        if (!VarIsEmpty(value) && !VarIsNull(value)) obj = VarToObject(value);
    } catch (const EInvalidCast&) {
        RaiseScriptError("Object reference is not valid (the object was freed)");
    } catch (const EVariantError&) {
        RaiseScriptError("Object expected");
    }
    if (!obj) {
        if (allowNil) return nullptr;
        RaiseScriptError("Object expected but nil found");
    }
    if (cls && !obj->InheritsFrom(cls))
        RaiseScriptError("Object of class " + obj->ClassName() + " is not a " + cls->ClassName);
    return obj;
}

// The check is made against the runtime class; a bound class that has none sets no limit on the
// object's class.
TObject* ValueAsObject(const Variant& value, const TatClass* cls, bool allowNil) {
    TObject* obj = ValueAsObject(value, cls ? cls->RtlClass() : nullptr, allowNil);
    return obj;
}

ZF_IMPLEMENT_CLASS(TatRecordWrapper)

Variant TatRecordWrapper::Make(std::vector<std::pair<std::string, Variant>> fields) {
    return Make(Create<TatRecordWrapper>(), std::move(fields));
}

Variant TatRecordWrapper::Make(TatRecordWrapper* w, std::vector<std::pair<std::string, Variant>> fields) {
    // The wrapper belongs to this function from here on: it is either adopted or freed. FLayout is
    // not set on this path, so Recycle later frees such a wrapper and does not pool it.
    w->FFields = std::move(fields);
    if (!AdoptScriptObject(w)) {
        // No script runs to own it: nothing could free it later.
        w->Free();
        RaiseScriptError("Record wrappers are made for a running script");
    }
    return VarFromObject(w);
}

namespace {

using TFieldList = std::vector<std::pair<std::string, Variant>>;

// What wrappers dropped on this thread leave for the next ones: field lists by their names, and the
// wrappers' memory by their type. Bounded, so what a burst of records leaves behind stays small.
class TWrapperLeftovers {
public:
    ~TWrapperLeftovers() {
        // This is set first, so that a wrapper dropped while the thread's remaining data is torn
        // down is freed and does not reach into a pool that is going. The blocks hold no live
        // objects any more, so only their memory is released.
        gone = true;
        for (TMemory& m : FMemory)
            for (void* block : m.Blocks) ::operator delete(block);
    }
    // The lists kept for these names; nullptr when none are kept yet and `create` is false.
    std::vector<TFieldList>* Of(const char* const* layout, bool create) {
        // Lists are matched by the address of the names array, not by its text, which is why that
        // array must live as long as the program. The returned pointer holds only until another
        // layout is added.
        for (TFields& p : FFieldLists)
            if (p.Layout == layout) return &p.Lists;
        if (!create) return nullptr;
        FFieldLists.push_back({layout, {}});
        return &FFieldLists.back().Lists;
    }
    bool Room(size_t fields) const { return FFields + fields <= kMaxFields; }
    void Added(size_t fields) { FFields += fields; }
    void Taken(size_t fields) { FFields -= std::min(FFields, fields); }

    // Only an exact type match will do, since a block has just the size of the wrapper that left
    // it. The caller must construct a new object in it.
    void* TakeMemory(const std::type_info& type) {
        for (TMemory& m : FMemory)
            if (*m.Type == type) {
                if (m.Blocks.empty()) return nullptr;
                void* block = m.Blocks.back();
                m.Blocks.pop_back();
                --FBlocks;
                return block;
            }
        return nullptr;
    }
    // False when full: the caller frees the wrapper as usual.
    bool KeepMemory(TatRecordWrapper* w) {
        if (FBlocks == kMaxBlocks) return false;
        const std::type_info& type = typeid(*w);
        std::vector<void*>* blocks = nullptr;
        for (TMemory& m : FMemory)
            if (*m.Type == type) blocks = &m.Blocks;
        if (!blocks) blocks = &FMemory.emplace_back(TMemory{&type, {}}).Blocks;
        // Room is made while the wrapper is still whole. If the allocation failed after the
        // destructor had run, the wrapper could be neither kept nor freed; with the room reserved,
        // the push_back below cannot fail.
        blocks->reserve(blocks->size() + 1);
        w->BeforeDestruction();
        w->~TatRecordWrapper(); // its handle goes: stale from now on, as a freed wrapper's
        blocks->push_back(w);
        ++FBlocks;
        return true;
    }

    // Set once this thread's leftovers are gone: what its end drops after that is freed.
    static thread_local bool gone;

private:
    // This bound counts fields, not lists: records of four fields may leave 8192 lists. The bound
    // on blocks is shared by all wrapper types of the thread.
    static constexpr size_t kMaxFields = 32768;
    static constexpr size_t kMaxBlocks = 16384;
    struct TFields {
        const char* const* Layout;
        std::vector<TFieldList> Lists;
    };
    struct TMemory {
        const std::type_info* Type;
        std::vector<void*> Blocks;
    };
    std::vector<TFields> FFieldLists; // a few record types: a list is quicker than a map
    std::vector<TMemory> FMemory;
    size_t FFields = 0;
    size_t FBlocks = 0;
};

thread_local bool TWrapperLeftovers::gone = false;
thread_local TWrapperLeftovers tLeftovers;

} // namespace

void* TatRecordWrapper::KeptMemory(const std::type_info& type) {
    // `gone` is tested before tLeftovers is touched, because the pool may already be destroyed
    // while the thread ends.
    return TWrapperLeftovers::gone ? nullptr : tLeftovers.TakeMemory(type);
}

Variant TatRecordWrapper::MakeLaidOut(TatRecordWrapper* w, std::span<const char* const> names,
                                      std::span<Variant> values) {
    try {
        // Make<W> constructs with plain or placement new, so this step of an object's creation is
        // run by hand; KeepMemory runs its counterpart, BeforeDestruction.
        w->AfterConstruction();
    } catch (...) {
        w->Free();
        throw;
    }
    std::vector<TFieldList>* pool = TWrapperLeftovers::gone ? nullptr : tLeftovers.Of(names.data(), true);
    if (pool && !pool->empty()) {
        // A kept list already holds the names in order, so only the values are replaced. This
        // relies on a names array being passed with the same length each time, and on `values`
        // having an entry for every name.
        w->FFields = std::move(pool->back());
        pool->pop_back();
        tLeftovers.Taken(names.size());
        for (size_t i = 0; i < names.size(); ++i) w->FFields[i].second = std::move(values[i]);
    } else {
        w->FFields.reserve(names.size());
        for (size_t i = 0; i < names.size(); ++i) w->FFields.emplace_back(names[i], std::move(values[i]));
    }
    // This marks the fields as still those of the layout, which lets Recycle pool them; SetFields
    // clears the mark.
    w->FLayout = names.data();
    if (!AdoptScriptObject(w)) {
        w->Free();
        RaiseScriptError("Record wrappers are made for a running script");
    }
    return VarFromObject(w);
}

void TatRecordWrapper::Recycle(TatRecordWrapper* w) {
    // Only Make<W> lays fields out, and it makes the wrapper as exactly W: its memory fits the next W.
    if (w->FLayout && !TWrapperLeftovers::gone && tLeftovers.Room(w->FFields.size())) {
        // Values a script stored may be texts or arrays: they go now, not when the list is next used.
        for (auto& field : w->FFields)
            if (field.second.VType() != varDouble) field.second.Clear();
        // The size is counted before the list is moved, as it is zero afterwards. If KeepMemory
        // then refuses, the field list stays in the pool and only the emptied wrapper is freed.
        tLeftovers.Added(w->FFields.size());
        tLeftovers.Of(w->FLayout, true)->push_back(std::move(w->FFields));
        if (tLeftovers.KeepMemory(w)) return;
    }
    w->Free();
}

TatRecordWrapper& TatRecordWrapper::Of(const Variant& value) {
    // The cast and the dereference hold because ValueAsObject raises for nil and for an object of
    // any other class.
    return *static_cast<TatRecordWrapper*>(ValueAsObject(value, TatRecordWrapper::StaticClass()));
}

// The pointer leads into the wrapper's own field list, so it must not be used after SetFields or
// once the wrapper is recycled.
Variant* TatRecordWrapper::Field(const std::string& name) {
    for (auto& [n, v] : FFields)
        if (SameText(n, name)) return &v;
    return nullptr;
}

const Variant& TatRecordWrapper::operator[](const std::string& name) {
    Variant* v = Field(name);
    if (!v) RaiseScriptError("Unknown record field: '" + name + "'");
    return *v;
}

// Bits become ordinals in ascending order: mask 5 gives [0, 2].
Variant SetToValue(uint32_t mask) {
    std::vector<Variant> items;
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) items.emplace_back(i);
    return VarArrayOf(items);
}

uint32_t SetFromValue(const Variant& value) {
    // A value that is not an array is taken as the mask itself: 5 stays 5, whereas the set [5]
    // gives 32.
    if (!(value.VType() & varArray)) return static_cast<uint32_t>(ValueAsInteger(value));
    uint32_t mask = 0;
    int low = VarArrayLowBound(value, 1), high = VarArrayHighBound(value, 1);
    for (int i = low; i <= high; ++i) {
        int64_t bit = value.GetElement({i}).AsInt64();
        // The range is checked before the shift, since shifting a 32-bit value by 32 or more, or
        // by a negative count, is undefined. A repeated element sets the same bit again and
        // changes nothing.
        if (bit < 0 || bit > 31) RaiseScriptError("Set element out of range: " + std::to_string(bit));
        mask |= 1u << bit;
    }
    return mask;
}

} // namespace zf
