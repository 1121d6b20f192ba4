#include "framework/prop_engine.h"

#include <memory>
#include <mutex>

#include "framework/hashed_string_list.h"
#include "framework/named_lock.h"
#include "framework/xom_object.h"
#include "rtl/date_format.h"
#include "rtl/float_text.h"
#include "rtl/prop_value.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TOMProp)
ZF_IMPLEMENT_CLASS(TOMProps)
ZF_IMPLEMENT_CLASS(TPropEngine)

namespace {

// The definitions of one class in registration order; the registry's collection owns them.
class TOMPropClassList : public TObject {
public:
    TOMPropList Items;
};

} // namespace

// --- the shared objects -------------------------------------------------------------------------

TxomCriticalSection& PropEngineLock() {
    static TxomCriticalSection* lock = new TxomCriticalSection("OMPropEngine.CriticalProp");
    return *lock;
}

TOMProps* PropertyRegistry() {
    static TOMProps* registry = Create<TOMProps>("Properties collection");
    return registry;
}

TOMProps* BasePropertyCache() {
    static TOMProps* cache = Create<TOMProps>("OMProps");
    return cache;
}

TPropEngine* PropEngine() {
    static TPropEngine* engine = Create<TPropEngine>();
    return engine;
}

namespace {

class TEngineGuard {
public:
    TEngineGuard() { PropEngineLock().Enter(); }
    ~TEngineGuard() { PropEngineLock().Leave(); }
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

bool IsSimpleKind(TTypeKind kind) {
    switch (kind) {
    case tkUnknown: case tkInteger: case tkChar: case tkFloat: case tkSString: case tkLString: case tkAString:
    case tkWString: case tkUString: case tkVariant: case tkWChar: case tkInt64: case tkQWord: return true;
    default: return false;
    }
}

bool IsNumericKind(TTypeKind kind) { return kind == tkInteger || kind == tkFloat || kind == tkInt64 || kind == tkQWord; }

} // namespace

// --- TOMProp ------------------------------------------------------------------------------------

TOMProp::TOMProp(TCollection* collection) : TOMObject(collection) {}

void TOMProp::Assign(TOMObject* source) {
    TOMObject::Assign(source);
    auto* p = dynamic_cast<TOMProp*>(source);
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
    if (p->FBaseDataType != dtUnknown) FDataType = p->FDataType;
}

void TOMProp::SetTypeKind(TTypeKind kind) {
    FTypeKind = kind;
    FBaseDataType = FDataType = DataTypeOfKind(kind);
}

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

void TOMProp::SetEditLocked(bool value) { FEditLocked = FReadOnly || value; }

namespace {

// The base data class registers as its first object is made; one probe object makes sure it did.
void EnsureBaseClassRegistered() {
    static std::once_flag once;
    std::call_once(once, [] { Create<TXOMObject>(nullptr)->Free(); });
}

} // namespace

bool TOMProp::IsBaseProperty() const {
    EnsureBaseClassRegistered();
    return PropertyRegistry()->FindProp(TXOMObject::StaticClass(), FPropName) != nullptr;
}

TOMProp* TOMProp::BaseDefinition() const {
    EnsureBaseClassRegistered();
    TOMProps* cache = BasePropertyCache();
    TClass base = TXOMObject::StaticClass();
    if (TOMProp* cached = cache->FindProp(base, FPropName)) return cached;
    TOMProp* original = PropertyRegistry()->FindProp(base, FPropName);
    if (!original) return nullptr;
    TEngineGuard guard;
    TOMProp* copy = cache->Add();
    copy->Assign(original);
    cache->EnsureClass(base)->push_back(copy);
    return copy;
}

bool TOMProp::IsBooleanEnum() const {
    return (FTypeKind == tkEnumeration || FTypeKind == tkBool) && FDataType == dtBoolean;
}

Variant TOMProp::ConvertReadValue(const Variant& value) const {
    if (IsNumericKind(FTypeKind)) return VarIsNull(value) ? Variant(0) : value;
    if (FTypeKind == tkSet) {
        std::string text = VarToStr(value);
        return text.empty() ? Variant("[]") : value;
    }
    if (FTypeKind == tkClass && FDataType == dtStringList && VarIsNull(value)) return Variant("");
    return value;
}

Variant TOMProp::GetValue(const TObject* instance, bool preferStrings) const {
    Variant value = Null();
    if (instance) {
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
        if (d == 0) return "";
        return FDataType == dtDate ? DateToStr(d) : FDataType == dtTime ? TimeToStr(d) : DateTimeToStr(d);
    }
    case dtStringList: {
        TObject* obj = (VarIsNull(v) || VarIsStr(v)) ? nullptr : VarToObject(v);
        auto* list = dynamic_cast<TStrings*>(obj);
        return list ? list->Text() : std::string();
    }
    default: return VarToStr(v);
    }
}

Variant TOMProp::ConvertEmptyWriteValue(const Variant& value) const {
    if (!VarIsEmpty(value) && !VarIsNull(value) && !VarToStr(value).empty()) return value;
    if (IsBooleanEnum()) return Variant(false);
    switch (FTypeKind) {
    case tkInteger: case tkFloat: case tkInt64: case tkQWord: case tkEnumeration: return Variant(0);
    case tkBool: return Variant(false);
    default: return Variant("");
    }
}

void TOMProp::SetValue(TObject* sender, TObject* instance, const Variant& value) {
    if (!instance) return;
    PPropInfo info = FInfo ? FInfo : GetPropInfo(instance, FPropName);
    if (info) {
        if (FTypeKind == tkClass) {
            if (FDataType == dtStringList) {
                if (auto* list = dynamic_cast<TStrings*>(GetObjectProp(instance, info))) {
                    list->Clear();
                    list->SetText(VarToStr(value));
                }
            } else {
                TObject* given = VarIsNull(value) || VarIsEmpty(value) ? nullptr : VarToObject(value);
                auto* current = dynamic_cast<TPersistent*>(GetObjectProp(instance, info));
                bool reference = FDataType == dtXObject || FDataType == dtXDynaObject || FDataType == dtXLookupObject;
                if (!reference && current)
                    current->Assign(dynamic_cast<TPersistent*>(given));
                else
                    SetObjectProp(instance, info, given);
            }
        } else {
            SetPropValue(instance, info, ConvertEmptyWriteValue(value));
        }
    }
    if (auto* obj = dynamic_cast<TXOMObject*>(instance)) obj->NotifyPropChange(sender, this, true, 1);
}

std::any TOMProp::GetEventHandler(const TObject* instance) const {
    if (FTypeKind != tkMethod || !instance || !FInfo) return {};
    return GetMethodProp(instance, FInfo);
}

void TOMProp::SetEventHandler(TObject* instance, const std::any& handler) const {
    if (FTypeKind != tkMethod || !instance || !FInfo) return;
    SetMethodProp(instance, FInfo, handler);
}

void TOMProp::ApplyDefault(TObject* instance) {
    if (FReadOnly || VarIsNull(FDefaultValue)) return;
    if (IsSimpleKind(FTypeKind) && !GetValueText(instance).empty()) return;
    SetValue(nullptr, instance, ConvertReadValue(FDefaultValue));
}

bool TOMProp::Validate(const TObject* instance, std::string& message) const {
    bool result = true;
    bool haveText = false;
    std::string text;
    auto valueText = [&]() -> const std::string& {
        if (!haveText) {
            text = GetValueText(instance);
            haveText = true;
        }
        return text;
    };
    auto fail = [&](const std::string& m) {
        result = false;
        message = m;
    };
    if (FRequired) {
        bool empty;
        if (FTypeKind == tkClass) {
            Variant v = GetValue(instance, false);
            empty = VarIsNull(v) || VarIsEmpty(v) || VarToObject(v) == nullptr;
        } else {
            empty = valueText().empty();
        }
        if (empty) fail(FDisplayName + " is a required field.");
    }
    if (FMaxLength != 0 && static_cast<double>(Utf8Length(valueText())) > FMaxLength)
        fail(FDisplayName + " exceeds the maximum length of " + FloatToStr(FMaxLength) + ".");
    if (FMinLength != 0 && FMinLength > static_cast<double>(Utf8Length(valueText())))
        fail(FDisplayName + " does not meet the minimum length of " + FloatToStr(FMinLength) + ".");
    try {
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
    FClassIndex->SetOwnsObjects(true);
}

TOMProps::~TOMProps() {
    {
        TEngineGuard guard;
        delete FClassIndex;
        FClassIndex = nullptr;
    }
}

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

bool TOMProps::CheckClass(TClass cls, const TOMPropList*& list) const {
    list = GetPropList(cls);
    if (!list)
        throw Exception("OMPropEngine: Error requested class " + (cls ? cls->ClassName : std::string()) +
                        " does not exist in the cache list. Please report to your vendor.");
    return true;
}

TOMProp* TOMProps::FindProp(TClass cls, const std::string& name) const {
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
    TOMPropList items = static_cast<TOMPropClassList*>(FClassIndex->Objects(index))->Items;
    FClassIndex->Delete(index);
    for (TOMProp* p : items) p->Free();
    return !items.empty();
}

bool TOMProps::RegisterClass(const TObject* instance, bool storedOnly) {
    if (!instance) return false;
    TClass cls = instance->ClassType();
    TEngineGuard guard;
    if (FClassIndex->IndexOf(cls->ClassName) >= 0) return false;
    TOMPropList* list = EnsureClass(cls);
    TOMProps* registry = PropertyRegistry();
    for (PPropInfo info : zf::GetPropList(cls)) {
        if (storedOnly && !IsStoredProp(instance, info)) continue;
        if (FindProp(cls, info->Name)) continue;
        if (registry != this) {
            if (TOMProp* known = registry->FindProp(cls, info->Name)) {
                TOMProp* copy = Add();
                copy->Assign(known);
                list->push_back(copy);
                continue;
            }
        }
        TOMProp* p = Add();
        p->FPropClass = cls;
        p->FPropName = p->FDisplayName = info->Name;
        p->FInfo = info;
        p->FStored = IsStoredProp(instance, info);
        p->SetTypeKind(info->Kind);
        if (info->TypeName == "Boolean") p->FDataType = dtBoolean;
        p->FReadOnly = !info->Writable();
        if (info->Kind == tkClass) {
            p->FObjectClass = info->PropClass;
            if (info->PropClass && info->PropClass->InheritsFrom(TStrings::StaticClass())) p->FDataType = dtStringList;
        }
        if (info->Kind != tkMethod) p->FEditLocked = p->FReadOnly;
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
    TOMProp* p = checkExisting ? registry->FindProp(cls, name) : nullptr;
    if (!p) {
        TEngineGuard guard;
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
    if (dataType != dtUnknown && dataType != p->FBaseDataType) {
        TEngineGuard guard;
        p->FBaseDataType = p->FDataType = dataType;
        if (dataType == dtBoolInt) p->FDefaultValue = Variant("0");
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
    registry->RegisterClass(instance, storedOnly);
    if (skipAnyOnly && dataTypes == TPropDataTypes{dtAny}) return;
    TClass cls = instance->ClassType();
    const TOMPropList* list = registry->GetPropList(cls);
    if (!list) return;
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
                TObject* obj = p->Info() && instance ? GetObjectProp(instance, p->Info()) : nullptr;
                auto* data = dynamic_cast<TXOMObject*>(obj);
                part = data ? data->EntryString() : "(none)";
            } else if (p->DataType() == dtDate || p->DataType() == dtDateTime || p->DataType() == dtTime) {
                Variant v = p->GetValue(instance, false);
                double d = VarIsNull(v) || VarIsEmpty(v) ? 0.0 : v.AsDouble();
                part = p->DataType() == dtDate ? DateToStr(d) : p->DataType() == dtTime ? TimeToStr(d)
                                                                                       : DateTimeToStr(d);
            } else {
                part = p->GetValueText(instance);
            }
            // Every part after the first brings its separator, also an empty one.
            text += first ? part : "; " + part;
            first = false;
        }
    }
    return text.empty() ? defaultText : text;
}

} // namespace zf
