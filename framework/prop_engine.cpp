/*
 * Keeps a shared registry of property definitions, filed by class name, and uses them to read,
 * write, default and validate object properties through run-time type information. RegisterClass
 * builds a class's definitions from that information, DefineProp adds or retypes single ones, and
 * CopyProps hands copies to other collections. A read passes from GetPropValue through
 * ConvertReadValue, which fills in nulls and may substitute; a write reverses substitutions first,
 * then stores the value and notifies the object. One engine lock guards the class index, and it
 * must be re-entrant because methods that hold it call others that take it again.
 */
#include "framework/prop_engine.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/hashed_string_list.h"
#include "framework/named_lock.h"
#include "framework/xom_object.h"
#include "helpers/durations.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/prop_value.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TSubstitute)
ZF_IMPLEMENT_CLASS(TSubstitutes)
ZF_IMPLEMENT_CLASS(TOptionList)
ZF_IMPLEMENT_CLASS(TOMProp)
ZF_IMPLEMENT_CLASS(TOMProps)
ZF_IMPLEMENT_CLASS(TPropEngine)

namespace {

// The definitions of one class in registration order; the registry's collection owns them.
class TOMPropClassList : public TObject {
public:
    // Plain pointers: deleting this list leaves the definitions alive. RemoveClass relies on that,
    // as it drops the index entry first and frees the definitions afterwards.
    TOMPropList Items;
};

} // namespace

// --- the shared objects -------------------------------------------------------------------------

TxomCriticalSection& PropEngineLock() {
    // Made on first use and not destroyed at exit, so code that runs in static destructors can
    // still take the lock. The registry, the base cache and the engine below follow the same
    // pattern.
    static TxomCriticalSection* lock = new TxomCriticalSection("OMPropEngine.CriticalProp");
    return *lock;
}

TOMProps* PropertyRegistry() {
    static TOMProps* registry = Create<TOMProps>("Properties collection");
    return registry;
}

// A collection apart from the registry, filled one property at a time by TOMProp::BaseDefinition.
// Its entries are copies, so removing a class from the registry leaves them in place.
TOMProps* BasePropertyCache() {
    static TOMProps* cache = Create<TOMProps>("OMProps");
    return cache;
}

TPropEngine* PropEngine() {
    static TPropEngine* engine = Create<TPropEngine>();
    return engine;
}

namespace {

class TEngineGuard : public std::lock_guard<TxomCriticalSection> {
public:
    TEngineGuard() : lock_guard(PropEngineLock()) {}
};

// The rtl's kinds follow the runtime that reads the streams; the engine groups them as the program's
// data types expect: every text kind is a string, Boolean an enumeration, QWord an integer.
TPropDataType DataTypeOfKind(TTypeKind kind) {
    switch (kind) {
    case tkInteger: case tkInt64: case tkQWord: return dtInteger;
    case tkChar: case tkWChar: case tkUChar: return dtChar;
    case tkEnumeration: case tkBool: return dtEnum;
    case tkFloat: return dtFloat;
    case tkSet: return dtSet;
    case tkMethod: return dtMethod;
    case tkSString: case tkLString: case tkAString: case tkWString: case tkUString: return dtString;
    case tkVariant: return dtVariant;
    case tkArray: case tkDynArray: return dtArray;
    case tkRecord: return dtRecord;
    case tkInterface: return dtInterface;
    case tkClass: return dtClass;
    default: return dtUnknown;
    }
}

// ApplyDefault asks this: for these kinds a default goes in only while the current text is empty.
// Enumerations, sets and classes are not listed, so their default is written whatever they hold.
bool IsSimpleKind(TTypeKind kind) {
    switch (kind) {
    case tkUnknown: case tkInteger: case tkChar: case tkFloat: case tkSString: case tkLString: case tkAString:
    case tkWString: case tkUString: case tkVariant: case tkWChar: case tkInt64: case tkQWord: return true;
    default: return false;
    }
}

bool IsNumericKind(TTypeKind kind) { return kind == tkInteger || kind == tkFloat || kind == tkInt64 || kind == tkQWord; }

bool IsTextKind(TTypeKind kind) {
    switch (kind) {
    case tkChar: case tkSString: case tkLString: case tkAString: case tkWString: case tkWChar: case tkUString:
    case tkUChar: return true;
    default: return false;
    }
}

// The object whose handle a value holds; a value that is no integer (or no live handle) gives none.
TObject* ObjectOfValue(const Variant& value) {
    if (VarIsEmpty(value) || VarIsNull(value)) return nullptr;
    int64_t handle = 0;
    // An ordinal is taken as the handle itself; anything else must have a text that parses as a
    // whole number.
    if (VarIsOrdinal(value)) handle = value.AsInt64();
    else if (!TryStrToInt64(VarToStr(value), handle)) return nullptr;
    try {
        return ObjectFromHandle(handle);
    } catch (const EInvalidCast&) {
        return nullptr;
    }
}

// Applies fn to each element of a comma text and joins the results as comma text again.
template <class F>
std::string MapCommaText(const std::string& text, F fn) {
    // Going through a string list lets its comma text rules do the splitting and quoting, so an
    // element that itself contains a comma stays one element.
    auto list = MakeOwned<TStringList>();
    list->SetCommaText(text);
    for (int i = 0; i < list->Count(); ++i) list->SetStrings(i, fn(list->Strings(i)));
    return list->CommaText();
}

} // namespace

// --- TSubstitute, TSubstitutes, TOptionList -----------------------------------------------------

TSubstitute::TSubstitute(TCollection* collection) : TOMObject(collection) {}

void TSubstitute::Assign(TOMObject* source) {
    TOMObject::Assign(source);
    if (auto* s = dynamic_cast<TSubstitute*>(source)) {
        FFromValue = s->FFromValue;
        FToValue = s->FToValue;
    }
}

TSubstitutes::TSubstitutes(TPersistent* owner) : TOMClass(TSubstitute::StaticClass(), owner, "") {}

void TSubstitutes::SetItems(int index, TOMObject* value) { Items(index)->Assign(value); }

// Compares as text, so a number 1 matches an entry stored as "1". The comparison is
// case-sensitive, and among entries with equal text the first added wins.
TSubstitute* TSubstitutes::FindFrom(const Variant& value) const {
    std::string text = VarToStr(value);
    for (int i = 0; i < Count(); ++i)
        if (VarToStr(Items(i)->FromValue()) == text) return Items(i);
    return nullptr;
}

TSubstitute* TSubstitutes::FindTo(const Variant& value) const {
    std::string text = VarToStr(value);
    for (int i = 0; i < Count(); ++i)
        if (VarToStr(Items(i)->ToValue()) == text) return Items(i);
    return nullptr;
}

// A cycle of substitutions must not hang a read; five steps cover every chain the program defines.
constexpr int MaxSubstitutionSteps = 5;

// Follows chains: with A to B and B to C, A gives C. The default is returned only when the first
// look-up finds nothing. For a cycle of A to B and B to A, starting at A, the five steps give B,
// A, B, A, B, and the result is B.
Variant TSubstitutes::Substitute(const Variant& value, const Variant& defaultValue) const {
    Variant result = defaultValue;
    Variant key = value;
    for (int step = 0; step < MaxSubstitutionSteps; ++step) {
        TSubstitute* s = FindFrom(key);
        if (!s) break;
        result = s->ToValue();
        key = result;
    }
    return result;
}

// Walks the chain backwards: with A to B and B to C, C gives B and then A. Where several entries
// share one target, FindTo picks the first, so a value that came from a later entry does not
// return to its own source.
Variant TSubstitutes::Unsubstitute(const Variant& value, const Variant& defaultValue) const {
    Variant result = defaultValue;
    Variant key = value;
    for (int step = 0; step < MaxSubstitutionSteps; ++step) {
        TSubstitute* s = FindTo(key);
        if (!s) break;
        result = s->FromValue();
        key = result;
    }
    return result;
}

// Keeps the options unique by exact text; a duplicate is left out and answered with -1 instead of
// an index.
int TOptionList::Add(const std::string& s) {
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) == s) return -1;
    return TStringList::Add(s);
}

// --- TOMProp ------------------------------------------------------------------------------------

TOMProp::TOMProp(TCollection* collection)
    : TOMObject(collection), FValueNames(Create<TStringList>()), FOptions(Create<TOptionList>()) {}

TOMProp::~TOMProp() {
    FValueNames->Free();
    if (FSubstitutes) FSubstitutes->Free();
    FOptions->Free();
}

void TOMProp::Assign(TOMObject* source) {
    TOMObject::Assign(source);
    auto* p = dynamic_cast<TOMProp*>(source);
    // Any other kind of source has had its base part copied by now; the definition's own fields
    // then stay as they were.
    if (!p) return;
    FPropClass = p->FPropClass;
    FPropName = p->FPropName;
    FInfo = p->FInfo;
    FTypeKind = p->FTypeKind;
    FReadOnly = p->FReadOnly;
    FDisplayName = p->FDisplayName;
    FMaxLength = p->FMaxLength;
    FMinLength = p->FMinLength;
    FDefinedFlag = p->FDefinedFlag;
    FInDisplayText = p->FInDisplayText;
    FDefaultValue = p->FDefaultValue;
    FEditLocked = p->FEditLocked;
    FRequired = p->FRequired;
    FMinValue = p->FMinValue;
    FMaxValue = p->FMaxValue;
    FIntAttribute[0] = p->FIntAttribute[0];
    FIntAttribute[1] = p->FIntAttribute[1];
    FIntAttribute[2] = p->FIntAttribute[2];
    FStorageName = p->FStorageName;
    FReference = p->FReference;
    FTextAttribute = p->FTextAttribute;
    FGroup = p->FGroup;
    FStep = p->FStep;
    FFlagAttribute = p->FFlagAttribute;
    FExtraText = p->FExtraText;
    if (p->FBaseDataType != dtUnknown) FDataType = p->FDataType;
    if (FSubstitutes) {
        FSubstitutes->Free();
        FSubstitutes = nullptr;
    }
    // Entries are copied one by one into a new collection that this definition owns, so a later
    // AddSubstitute on either side does not show in the other. A null pointer stands for no
    // substitutions.
    if (p->FSubstitutes) {
        FSubstitutes = Create<TSubstitutes>();
        for (int i = 0; i < p->FSubstitutes->Count(); ++i) FSubstitutes->Add()->Assign(p->FSubstitutes->Items(i));
    }
    FOptions->Clear();
    FOptions->AddStrings(p->FOptions);
}

// Overwrites both data types, so a finer type such as dtBoolean or dtStringList has to be set
// after this call, as RegisterClass does.
void TOMProp::SetTypeKind(TTypeKind kind) {
    FTypeKind = kind;
    FBaseDataType = FDataType = DataTypeOfKind(kind);
}

// Several kinds share a number: Boolean answers 3 like an enumeration and QWord 16 like Int64. A
// kind without a case gives 0.
int TOMProp::ClassicTypeKind() const {
    switch (FTypeKind) {
    case tkInteger: return 1;
    case tkChar: return 2;
    case tkEnumeration: case tkBool: return 3;
    case tkFloat: return 4;
    case tkSString: return 5;
    case tkSet: return 6;
    case tkClass: return 7;
    case tkMethod: return 8;
    case tkWChar: return 9;
    case tkLString: case tkAString: return 10;
    case tkWString: case tkUString: return 11;
    case tkVariant: return 12;
    case tkArray: return 13;
    case tkRecord: return 14;
    case tkInterface: return 15;
    case tkInt64: case tkQWord: return 16;
    case tkDynArray: return 17;
    default: return 0;
    }
}

// A read-only property stays locked: passing false has an effect only on a writable one. FReadOnly
// must therefore be set before this is called.
void TOMProp::SetEditLocked(bool value) { FEditLocked = FReadOnly || value; }

bool TOMProp::GetOptionsFlag() const { return FOptions->Flag(); }

void TOMProp::SetOptionsFlag(bool value) { FOptions->SetFlag(value); }

void TOMProp::AddOption(const std::string& text) { FOptions->Add(text); }

// Each source value has one entry: adding the same source again replaces its target. The
// collection is made with the first entry, which is why other methods test the pointer before use.
void TOMProp::AddSubstitute(const Variant& from, const Variant& to) {
    if (!FSubstitutes) FSubstitutes = Create<TSubstitutes>();
    TSubstitute* s = FSubstitutes->FindFrom(from);
    if (!s) {
        s = FSubstitutes->Add();
        s->SetFromValue(from);
    }
    s->SetToValue(to);
}

Variant TOMProp::SubstituteValue(const Variant& value) const {
    return FSubstitutes ? FSubstitutes->Substitute(value, value) : value;
}

namespace {

// The base data class registers as its first object is made; one probe object makes sure it did.
void EnsureBaseClassRegistered() {
    static std::once_flag once;
    std::call_once(once, [] { Create<TXOMObject>(nullptr)->Free(); });
}

} // namespace

// The cache holds a base definition once it was asked for; asking fills it from the registry.
bool TOMProp::IsBaseProperty() const { return BaseDefinition() != nullptr; }

TOMProp* TOMProp::BaseDefinition() const {
    // Must come before the guard. Making the probe object may register its class, which takes the
    // engine lock; a thread holding that lock while waiting for the once-flag could block the
    // thread that is making the probe.
    EnsureBaseClassRegistered();
    TOMProps* cache = BasePropertyCache();
    TClass base = TXOMObject::StaticClass();
    TEngineGuard guard;
    // The guard covers look-up, copy and insertion together, so two threads asking for the same
    // property cannot both add a copy.
    if (TOMProp* cached = cache->FindProp(base, FPropName)) return cached;
    TOMProp* original = PropertyRegistry()->FindProp(base, FPropName);
    if (!original) return nullptr;
    TOMProp* copy = cache->Add();
    copy->Assign(original);
    cache->EnsureClass(base)->push_back(copy);
    return copy;
}

// The rtl gives Boolean its own kind; the engine treats it as the enumeration it is.
bool TOMProp::IsBooleanEnum() const {
    if (FTypeKind != tkEnumeration && FTypeKind != tkBool) return false;
    // The names count only in the order True, False. ConvertReadValue depends on this when it
    // takes index 1 for a missing Boolean.
    return FDataType == dtBoolean ||
           (FValueNames->Count() == 2 && FValueNames->Strings(0) == "True" && FValueNames->Strings(1) == "False");
}

Variant TOMProp::ConvertReadValue(const Variant& value) const {
    if (IsNumericKind(FTypeKind)) {
        // A number that is present comes back without substitution; only a null is replaced, by 0
        // and then by whatever 0 maps to. GetSubstitutedText applies the substitutions to the
        // number's text.
        if (!VarIsNull(value)) return value;
        return SubstituteValue(Variant(0));
    }
    if (FTypeKind == tkEnumeration || FTypeKind == tkBool) {
        Variant v = value;
        // A null enumeration reads as its first value name, but a Boolean one with the names True
        // and False reads as index 1, "False". Without value names the null goes on unchanged.
        if (VarIsNull(v) && FValueNames->Count() > 0)
            v = Variant(FValueNames->Strings(IsBooleanEnum() && FValueNames->Count() > 1 ? 1 : 0));
        return SubstituteValue(v);
    }
    if (FTypeKind == tkSet) {
        std::string text = VarToStr(value);
        // Substitution works on each element, not on the whole text: with a to x, "a,b" becomes
        // "x,b". An empty set reads as "[]", so it can be told from a missing text.
        if (FSubstitutes)
            text = MapCommaText(text, [&](const std::string& e) { return VarToStr(SubstituteValue(Variant(e))); });
        else
            text = MapCommaText(text, [](const std::string& e) { return e; });
        return Variant(text.empty() ? std::string("[]") : text);
    }
    if (FTypeKind == tkClass) {
        if (FDataType == dtStringList && VarIsNull(value)) return Variant("");
        return value;
    }
    return SubstituteValue(value);
}

Variant TOMProp::GetValue(const TObject* instance, bool preferStrings) const {
    Variant value = Null();
    if (instance) {
        // A definition made by name may carry no type information, so it is looked up on the
        // instance. If that fails too, or there is no instance, the null goes through
        // ConvertReadValue, and a numeric property still reads as 0.
        PPropInfo info = FInfo ? FInfo : GetPropInfo(instance, FPropName);
        if (info) value = GetPropValue(instance, info, preferStrings);
    }
    return ConvertReadValue(value);
}

std::string TOMProp::GetValueText(const TObject* instance) const {
    Variant v = GetValue(instance, true);
    switch (FDataType) {
    case dtDate:
    case dtDateTime:
    case dtTime: {
        if (VarIsNull(v) || VarIsEmpty(v)) return "";
        double d = v.AsDouble();
        // The value 0 counts as no date, so an unset date shows as empty text. Validate then sees
        // a required date as missing, and ApplyDefault sees it as free to fill.
        if (d == 0) return "";
        return FDataType == dtDate ? DateToStr(d) : FDataType == dtTime ? TimeToStr(d) : DateTimeToStr(d);
    }
    case dtStringList: {
        // The value holds the list's handle, not its text, so the object is resolved first. A
        // handle that leads to no string list gives empty text.
        auto* list = dynamic_cast<TStrings*>(ObjectOfValue(v));
        return list ? list->Text() : std::string();
    }
    // A definition that belongs to no collection gives empty text here; the date and list cases
    // above do not ask for one.
    default: return Collection() ? VarToStr(v) : std::string();
    }
}

// Substitutes on the text, which also reaches numbers that ConvertReadValue leaves alone: for an
// integer 1 with 1 mapped to True, GetValueText gives "1" and this gives "True".
std::string TOMProp::GetSubstitutedText(const TObject* instance) const {
    std::string text = GetValueText(instance);
    return FSubstitutes ? VarToStr(FSubstitutes->Substitute(Variant(text), Variant(text))) : text;
}

Variant TOMProp::ConvertEmptyWriteValue(const Variant& value) const {
    if (!VarIsEmpty(value) && !VarIsNull(value) && !VarToStr(value).empty()) return value;
    // Tested before the enumeration case below, since a Boolean may have the enumeration kind and
    // would otherwise be written as 0 instead of false.
    if (IsBooleanEnum() || FTypeKind == tkBool) return Variant(false);
    if (IsNumericKind(FTypeKind) || FTypeKind == tkEnumeration) return Variant(0);
    if (IsTextKind(FTypeKind)) return Variant("");
    // Sets, classes, variants and the remaining kinds get the empty value as it came.
    return value;
}

void TOMProp::SetValue(TObject* sender, TObject* instance, const Variant& newValue) {
    if (!instance) return;
    Variant value = newValue;
    // Substitutions are undone before anything is stored, so the caller may pass the text a read
    // gave. A value without an entry passes through unchanged because it serves as its own
    // default.
    if (FSubstitutes) {
        if (FTypeKind == tkSet)
            value = Variant(MapCommaText(VarToStr(value), [&](const std::string& e) {
                return VarToStr(FSubstitutes->Unsubstitute(Variant(e), Variant(e)));
            }));
        else
            value = FSubstitutes->Unsubstitute(value, value);
    }
    PPropInfo info = FInfo ? FInfo : GetPropInfo(instance, FPropName);
    if (info) {
        if (FTypeKind == tkClass) {
            if (FDataType == dtStringList) {
                // The text goes into the list the instance already has, and the list object itself
                // is kept. If the property holds no list, nothing is written.
                if (auto* list = dynamic_cast<TStrings*>(GetObjectProp(instance, info))) {
                    list->Clear();
                    list->SetText(VarToStr(value));
                }
            } else {
                TObject* given = ObjectOfValue(value);
                auto* current = dynamic_cast<TPersistent*>(GetObjectProp(instance, info));
                // For these data types the property points at an object, so the pointer is
                // replaced and an empty value or unknown handle clears it. For other types an
                // existing object takes over the given object's content and keeps its identity;
                // the pointer is set only where no persistent object is there yet.
                bool reference = FDataType == dtXObject || FDataType == dtXDynaObject || FDataType == dtXLookupObject;
                auto* currentData = dynamic_cast<TOMObject*>(current);
                auto* givenData = dynamic_cast<TOMObject*>(given);
                // Data objects copy through their own Assign; the persistent one would refuse them.
                if (!reference && currentData && givenData)
                    currentData->Assign(givenData);
                else if (!reference && current)
                    current->Assign(dynamic_cast<TPersistent*>(given));
                else
                    SetObjectProp(instance, info, given);
            }
        } else {
            SetPropValue(instance, info, ConvertEmptyWriteValue(value));
        }
    }
    // Reached also when no type information was found and nothing was stored, so every call with
    // an instance reports to a data object. An exception from the write skips the notice.
    if (auto* obj = dynamic_cast<TXOMObject*>(instance)) obj->NotifyPropChange(sender, this, true, 1);
}

std::any TOMProp::GetEventHandler(const TObject* instance) const {
    if (FTypeKind != tkMethod || !instance) return {};
    PPropInfo info = FInfo ? FInfo : GetPropInfo(instance, FPropName);
    return info ? GetMethodProp(instance, info) : std::any();
}

// Writes the handler directly: unlike SetValue, it neither looks at substitutions nor sends a
// change notice.
void TOMProp::SetEventHandler(TObject* instance, const std::any& handler) const {
    if (FTypeKind != tkMethod || !instance) return;
    if (PPropInfo info = FInfo ? FInfo : GetPropInfo(instance, FPropName)) SetMethodProp(instance, info, handler);
}

void TOMProp::ApplyDefault(TObject* instance) {
    if (FReadOnly || VarIsNull(FDefaultValue)) return;
    if (IsSimpleKind(FTypeKind) && !GetValueText(instance).empty()) return;
    // The default is kept in its stored form. For a dtBoolInt text property "0" is converted to
    // "False" here, and SetValue turns it back into "0" before storing.
    SetValue(nullptr, instance, ConvertReadValue(FDefaultValue));
}

bool TOMProp::Validate(const TObject* instance, std::string& message) const {
    bool result = true;
    bool haveText = false;
    std::string text;
    // Reads the text at most once, and only if a check needs it; the required, maximum and minimum
    // checks share the result.
    auto valueText = [&]() -> const std::string& {
        if (!haveText) {
            text = GetValueText(instance);
            haveText = true;
        }
        return text;
    };
    // Later checks overwrite the message, so when several fail the caller sees the last one. When
    // none fails the message is left untouched, which is why IsValid clears it first.
    auto fail = [&](const std::string& m) {
        result = false;
        message = m;
    };
    if (FRequired) {
        bool empty;
        if (FTypeKind == tkClass) {
            // A class property is filled when it refers to an object, so the object is tested here
            // and not its text.
            Variant v = GetValue(instance, false);
            empty = VarIsNull(v) || VarIsEmpty(v) || VarToObject(v) == nullptr;
        } else {
            empty = valueText().empty();
        }
        if (empty) fail(FDisplayName + " is a required field.");
    }
    // A limit of 0 switches the check off, here and for the minimum length below.
    if (FMaxLength != 0 && static_cast<double>(Utf8Length(valueText())) > FMaxLength)
        fail(FDisplayName + " exceeds the maximum length of " + FloatToStr(FMaxLength) + ".");
    if (FMinLength != 0 && FMinLength > static_cast<double>(Utf8Length(valueText())))
        fail(FDisplayName + " does not meet the minimum length of " + FloatToStr(FMinLength) + ".");
    try {
        // The range counts only when the minimum is below the maximum, so equal bounds mean no
        // limit. Both ends are allowed: with 1 to 10, 10 passes and 11 fails.
        if (FMinValue < FMaxValue) {
            Variant v = GetValue(instance, false);
            if (v < FMinValue) fail(FDisplayName + " does not comply to the defined minimum value.");
            if (FMaxValue < v) fail(FDisplayName + " does not comply to the defined maximum value.");
        }
    } catch (const Exception&) {
        // A value that cannot be compared passes the range check.
    }
    return result;
}

bool TOMProp::IsValid(const TObject* instance, std::string& message) const {
    message.clear();
    return Validate(instance, message);
}

// --- TOMProps -----------------------------------------------------------------------------------

TOMProps::TOMProps(const std::string& name)
    : TOMClass(TOMProp::StaticClass(), nullptr, name), FClassIndex(new TMyHashedStringList(1024, 3, false)) {
    // The index owns the class lists, so deleting an entry frees its list. The definitions in it
    // belong to the collection.
    FClassIndex->SetOwnsObjects(true);
}

namespace {

// Every object made registers its class: the last class each thread saw registered skips the engine lock.
// Removing a class or freeing a registry makes every thread's memo stale.
std::atomic<uint64_t> gClassIndexGeneration = 0;

struct TRegisteredMemo {
    struct TEntry {
        const TOMProps* Props = nullptr;
        TClass Class = nullptr;
        uint64_t Generation = 0;
    };
    // One slot per class, chosen by its address: a metadata read alone makes objects of a dozen classes
    // in turn, and a few slots taken in rotation missed on most of them.
    static constexpr size_t Slots = 64;
    TEntry Entries[Slots];

    static size_t SlotOf(TClass cls) {
        // The multiplication spreads the address over 64 bits, and the shift by 58 keeps the top
        // six, which gives a slot from 0 to 63. Changing Slots means changing the shift as well.
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(cls) * UINT64_C(0x9E3779B97F4A7C15)) >> 58);
    }
    // The address of the collection is part of the match, since several collections can register
    // the same class. The generation must agree too, so an entry from before a removal no longer
    // counts.
    bool Knows(const TOMProps* props, TClass cls, uint64_t generation) const {
        const TEntry& e = Entries[SlotOf(cls)];
        return e.Props == props && e.Class == cls && e.Generation == generation;
    }
    void Remember(const TOMProps* props, TClass cls, uint64_t generation) {
        // Two classes that fall on the same slot push each other out. That costs a trip through
        // the lock but does not change the answer.
        Entries[SlotOf(cls)] = {props, cls, generation};
    }
};
// One memo per thread, so it is read and written without a lock.
thread_local TRegisteredMemo gRegisteredMemo;

} // namespace

TOMProps::~TOMProps() {
    // A new collection could be made at this one's address; without the raised generation, a
    // thread's old entry would make it believe that the new collection already knows the class.
    ++gClassIndexGeneration;
    {
        TEngineGuard guard;
        delete FClassIndex;
        FClassIndex = nullptr;
    }
}

void TOMProps::SetItems(int index, TOMObject* value) { Items(index)->Assign(value); }

// Takes no lock, so the caller must hold it. Entries are filed by class name, and the returned
// list stays valid until the class is removed or the collection is freed.
TOMPropList* TOMProps::EnsureClass(TClass cls) {
    int index = FClassIndex->IndexOf(cls->ClassName);
    if (index < 0) index = FClassIndex->AddObject(cls->ClassName, new TOMPropClassList);
    return &static_cast<TOMPropClassList*>(FClassIndex->Objects(index))->Items;
}

bool TOMProps::HasClass(TClass cls) const {
    TEngineGuard guard;
    return cls && FClassIndex->IndexOf(cls->ClassName) >= 0;
}

const TOMPropList* TOMProps::GetPropList(TClass cls) const {
    if (!cls) return nullptr;
    // A look-up may rebuild the class index (after a class was removed): never beside a registration.
    TEngineGuard guard;
    int index = FClassIndex->IndexOf(cls->ClassName);
    return index < 0 ? nullptr : &static_cast<TOMPropClassList*>(FClassIndex->Objects(index))->Items;
}

int TOMProps::GetPropCount(TClass cls) const {
    const TOMPropList* list = GetPropList(cls);
    return list ? static_cast<int>(list->size()) : 0;
}

TOMProp* TOMProps::GetProp(TClass cls, int index) const {
    const TOMPropList* list = GetPropList(cls);
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(index)];
}

// Does not return false: a class without an entry, or a null class, ends in the exception.
bool TOMProps::CheckClass(TClass cls, const TOMPropList*& list) const {
    list = GetPropList(cls);
    if (!list)
        throw Exception("OMPropEngine: Error requested class " + (cls ? cls->ClassName : std::string()) +
                        " does not exist in the cache list. Please report to your vendor.");
    return true;
}

TOMProp* TOMProps::FindProp(TClass cls, const std::string& name) const {
    // Held for the whole walk, so another thread's registration cannot grow the list in the middle
    // of it. GetPropList takes the lock a second time inside. Names match without regard to case,
    // and the first match wins.
    TEngineGuard guard;
    if (const TOMPropList* list = GetPropList(cls))
        for (TOMProp* p : *list)
            if (AnsiSameText(p->PropName(), name)) return p;
    return nullptr;
}

bool TOMProps::RemoveClass(TClass cls) {
    TEngineGuard guard;
    int index = cls ? FClassIndex->IndexOf(cls->ClassName) : -1;
    if (index < 0) return false;
    // Copied out first, because deleting the index entry frees the list that holds these pointers.
    // The return value is false as well for a class whose entry was there but held no definitions.
    TOMPropList items = static_cast<TOMPropClassList*>(FClassIndex->Objects(index))->Items;
    ++gClassIndexGeneration;
    FClassIndex->Delete(index);
    for (TOMProp* p : items) p->Free();
    return !items.empty();
}

// Builds the definitions once per class and returns true only for the call that does so. That
// first instance and its storedOnly flag decide which properties get in; later calls with another
// flag add nothing until the class is removed.
bool TOMProps::RegisterClass(const TObject* instance, bool storedOnly) {
    if (!instance) return false;
    TClass cls = instance->ClassType();
    TRegisteredMemo& memo = gRegisteredMemo;
    // Read before the lock is taken. If a removal slips in between, the memo is written with the
    // older number and fails to match next time, which only costs another look-up.
    const uint64_t generation = gClassIndexGeneration.load(std::memory_order_acquire);
    if (memo.Knows(this, cls, generation)) return false;
    TEngineGuard guard;
    if (FClassIndex->IndexOf(cls->ClassName) >= 0) {
        memo.Remember(this, cls, generation);
        return false;
    }
    TOMPropList* list = EnsureClass(cls);
    TOMProps* registry = PropertyRegistry();
    for (PPropInfo info : zf::GetPropList(cls)) {
        if (storedOnly && !IsStoredProp(instance, info)) continue;
        // Skips a name that is already listed, including one that differs only in case.
        if (FindProp(cls, info->Name)) continue;
        if (registry != this) {
            // Other collections take over the shared registry's definition where there is one,
            // with the settings made on it since. Only names unknown there are built from type
            // information.
            if (TOMProp* known = registry->FindProp(cls, info->Name)) {
                TOMProp* copy = Add();
                copy->Assign(known);
                list->push_back(copy);
                continue;
            }
        }
        TOMProp* p = Add();
        p->FPropClass = cls;
        p->FPropName = p->FDisplayName = p->FStorageName = info->Name;
        p->FInfo = info;
        p->FStored = IsStoredProp(instance, info);
        p->SetTypeKind(info->Kind);
        // Only FDataType changes; FBaseDataType keeps the dtEnum that SetTypeKind gave it, and the
        // filter in CopyProps goes by the base type.
        if (info->TypeName == "Boolean") p->FDataType = dtBoolean;
        p->FReadOnly = !info->Writable();
        if (info->Kind == tkClass) {
            p->FObjectClass = info->PropClass;
            if (info->PropClass && info->PropClass->InheritsFrom(TStrings::StaticClass())) p->FDataType = dtStringList;
        }
        if (info->Kind != tkMethod) p->FEditLocked = p->FReadOnly;
        if (info->Kind == tkEnumeration || info->Kind == tkBool || info->Kind == tkSet) p->FValueNames->Clear();
        list->push_back(p);
    }
    return true;
}

// --- TPropEngine --------------------------------------------------------------------------------

TOMProp* TPropEngine::DefineProp(const TObject* instance, const std::string& name, bool checkExisting,
                                 TPropDataType dataType) {
    if (!instance) return nullptr;
    TClass cls = instance->ClassType();
    TOMProps* registry = PropertyRegistry();
    // Without checkExisting a further definition is added even if the name is known, and FindProp
    // goes on returning the earlier one.
    TOMProp* p = checkExisting ? registry->FindProp(cls, name) : nullptr;
    if (!p) {
        TEngineGuard guard;
        // This creates the class entry if there is none, and RegisterClass then takes the class as
        // done. Register a class first if its other properties are wanted too.
        TOMPropList* list = registry->EnsureClass(cls);
        p = registry->Add();
        p->FPropClass = cls;
        p->FPropName = p->FDisplayName = name;
        p->FInfo = GetPropInfo(cls, name);
        if (p->FInfo) p->SetTypeKind(p->FInfo->Kind);
        p->FStored = false;
        p->FDefinedFlag = false;
        list->push_back(p);
    }
    // Skipped when the type is already the base type, so repeating the same definition does not
    // reset a default that was changed later.
    if (dataType != dtUnknown && dataType != p->FBaseDataType) {
        TEngineGuard guard;
        p->FBaseDataType = p->FDataType = dataType;
        if (dataType == dtBoolInt) {
            // The property stores "1" or "0" while users see and choose True or False; the two
            // substitutions translate in both directions.
            p->FDefaultValue = Variant("0");
            p->AddSubstitute(Variant("1"), Variant("True"));
            p->AddSubstitute(Variant("0"), Variant("False"));
            p->AddOption("True");
            p->AddOption("False");
        }
    }
    return p;
}

TOMProp* TPropEngine::FindObjectProp(const TObject* instance, const std::string& name) const {
    return instance ? FindProp(instance->ClassType(), name) : nullptr;
}

TOMProp* TPropEngine::FindProp(TClass cls, const std::string& name) const {
    return PropertyRegistry()->FindProp(cls, name);
}

int TPropEngine::PropCount(TClass cls) const { return PropertyRegistry()->GetPropCount(cls); }

const TOMPropList* TPropEngine::PropList(TClass cls) const { return PropertyRegistry()->GetPropList(cls); }

bool TPropEngine::RemoveClass(TClass cls) { return PropertyRegistry()->RemoveClass(cls); }

void TPropEngine::CopyProps(const TObject* instance, TOMProps* target, TPropDataTypes dataTypes, bool storedOnly,
                            bool skipAnyOnly) {
    if (!instance || !target) return;
    TOMProps* registry = PropertyRegistry();
    // Done before the early return, so a call with just dtAny and skipAnyOnly still registers the
    // class but copies nothing.
    registry->RegisterClass(instance, storedOnly);
    if (skipAnyOnly && dataTypes == TPropDataTypes{dtAny}) return;
    TClass cls = instance->ClassType();
    const TOMPropList* list = registry->GetPropList(cls);
    if (!list) return;
    // Runs backwards because each copy is moved to the front: for A, B, C the target gets C, then
    // B C, then A B C. The registry's order is kept, and the copies stand before whatever the
    // target already held.
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        TOMProp* p = *it;
        if (p->PropClass() != cls) continue;
        if (!dataTypes.Contains(dtAny) && !dataTypes.Contains(p->BaseDataType())) continue;
        TOMProp* copy = target->Add();
        copy->Assign(p);
        copy->SetIndex(0);
    }
}

// --- display text -------------------------------------------------------------------------------

std::string GetPropertiesText(TClass cls, const TObject* instance, const std::string& defaultText) {
    std::string text;
    const TOMPropList* list = PropertyRegistry()->GetPropList(cls);
    if (list) {
        bool first = true;
        for (TOMProp* p : *list) {
            if (!p->InDisplayText()) continue;
            std::string part;
            if (p->TypeKind() == tkClass) {
                auto* data = dynamic_cast<TXOMObject*>(ObjectOfValue(p->GetValue(instance, false)));
                part = data ? data->EntryString() : "(none)";
            } else if (p->DataType() == dtDate || p->DataType() == dtDateTime || p->DataType() == dtTime ||
                       p->DataType() == dtDuration) {
                Variant v = p->GetValue(instance, false);
                // A missing date or duration counts as 0 and is still formatted, whereas
                // GetValueText gives empty text for such a date.
                double d = VarIsNull(v) || VarIsEmpty(v) ? 0.0 : v.AsDouble();
                switch (p->DataType()) {
                case dtDate: part = DateToStr(d); break;
                case dtTime: part = TimeToStr(d); break;
                case dtDateTime: part = DateTimeToStr(d); break;
                default: part = DurationToText(durDays | durHours | durMinutes | durSeconds, true, false, d);
                }
            } else {
                part = p->GetSubstitutedText(instance);
            }
            // Every part after the first brings its separator, also an empty one.
            text += first ? part : "; " + part;
            first = false;
        }
    }
    // The default replaces a wholly empty text only. One empty part gives the default, but two
    // empty parts give "; ", which is kept.
    return text.empty() ? defaultText : text;
}

// --- duration text ------------------------------------------------------------------------------

std::string DurationToText(int parts, bool skipZero, bool shortNames, double duration) {
    // The mask keeps the low seven bits, so higher bits in parts do not reach FromBits: 0x85
    // becomes 0x05.
    return GetDurationString(duration, TTimeParts::FromBits(static_cast<uint32_t>(parts) & 0x7F), skipZero,
                             shortNames);
}

} // namespace zf
