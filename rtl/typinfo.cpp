#include "rtl/typinfo.h"

#include <cstring>
#include <strings.h>

#include "rtl/object.h"

namespace zf {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

PPropInfo Required(const TObject* obj, std::string_view name) {
    PPropInfo p = GetPropInfo(obj, name);
    if (!p) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
    return p;
}

[[noreturn]] void WrongKind(PPropInfo prop) {
    throw EPropertyError("Invalid property type for \"" + prop->Name + "\": " + GetEnumName(prop->Kind));
}

[[noreturn]] void ReadOnly(PPropInfo prop) {
    throw EPropertyError("Property \"" + prop->Name + "\" is read-only");
}

template <class F>
const F& Getter(PPropInfo prop, const F& f) {
    if (!f) WrongKind(prop);
    return f;
}

template <class F>
const F& Setter(PPropInfo prop, const F& f) {
    if (!f) ReadOnly(prop);
    return f;
}

} // namespace

bool TPropInfo::IsOrdinal() const {
    switch (Kind) {
    case tkInteger: case tkChar: case tkEnumeration: case tkSet: case tkWChar: case tkBool: case tkInt64:
    case tkQWord: case tkUChar:
        return true;
    default:
        return false;
    }
}

bool TPropInfo::IsText() const {
    return Kind == tkSString || Kind == tkLString || Kind == tkAString || Kind == tkWString || Kind == tkUString;
}

bool TPropInfo::Writable() const {
    return SetOrd || SetFloat || SetStr || SetObject || SetVariant || SetMethod;
}

PPropInfo GetPropInfo(TClass cls, std::string_view name) {
    if (!cls) return nullptr;
    for (PPropInfo p : cls->Properties)
        if (SameName(p->Name, name)) return p;
    return nullptr;
}

PPropInfo GetPropInfo(const TObject* obj, std::string_view name) {
    return obj ? GetPropInfo(obj->ClassType(), name) : nullptr;
}

const TPropList& GetPropList(TClass cls) { return cls->Properties; }

bool IsPublishedProp(const TObject* obj, std::string_view name) { return GetPropInfo(obj, name) != nullptr; }

bool IsStoredProp(const TObject* obj, PPropInfo prop) { return !prop->Stored || prop->Stored(obj); }

std::optional<float> FloatDefault(PPropInfo prop) {
    if (prop->Kind != tkFloat || !prop->Default) return std::nullopt;
    uint32_t bits = static_cast<uint32_t>(*prop->Default);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TTypeKind PropType(const TObject* obj, std::string_view name) { return Required(obj, name)->Kind; }

int64_t GetOrdProp(const TObject* obj, PPropInfo prop) {
    if (!prop->IsOrdinal()) WrongKind(prop);
    return Getter(prop, prop->GetOrd)(obj);
}
int64_t GetOrdProp(const TObject* obj, std::string_view name) { return GetOrdProp(obj, Required(obj, name)); }

void SetOrdProp(TObject* obj, PPropInfo prop, int64_t value) {
    if (!prop->IsOrdinal()) WrongKind(prop);
    Setter(prop, prop->SetOrd)(obj, value);
}
void SetOrdProp(TObject* obj, std::string_view name, int64_t value) { SetOrdProp(obj, Required(obj, name), value); }

long double GetFloatProp(const TObject* obj, PPropInfo prop) {
    if (prop->Kind != tkFloat) WrongKind(prop);
    return Getter(prop, prop->GetFloat)(obj);
}
long double GetFloatProp(const TObject* obj, std::string_view name) {
    return GetFloatProp(obj, Required(obj, name));
}

void SetFloatProp(TObject* obj, PPropInfo prop, long double value) {
    if (prop->Kind != tkFloat) WrongKind(prop);
    Setter(prop, prop->SetFloat)(obj, value);
}
void SetFloatProp(TObject* obj, std::string_view name, long double value) {
    SetFloatProp(obj, Required(obj, name), value);
}

std::string GetStrProp(const TObject* obj, PPropInfo prop) {
    if (!prop->IsText()) WrongKind(prop);
    return Getter(prop, prop->GetStr)(obj);
}
std::string GetStrProp(const TObject* obj, std::string_view name) { return GetStrProp(obj, Required(obj, name)); }

void SetStrProp(TObject* obj, PPropInfo prop, const std::string& value) {
    if (!prop->IsText()) WrongKind(prop);
    Setter(prop, prop->SetStr)(obj, value);
}
void SetStrProp(TObject* obj, std::string_view name, const std::string& value) {
    SetStrProp(obj, Required(obj, name), value);
}

TObject* GetObjectProp(const TObject* obj, PPropInfo prop) {
    if (prop->Kind != tkClass) WrongKind(prop);
    return Getter(prop, prop->GetObject)(obj);
}
TObject* GetObjectProp(const TObject* obj, std::string_view name) {
    return GetObjectProp(obj, Required(obj, name));
}

void SetObjectProp(TObject* obj, PPropInfo prop, TObject* value) {
    if (prop->Kind != tkClass) WrongKind(prop);
    if (value && prop->PropClass && !value->InheritsFrom(prop->PropClass))
        throw EPropertyError("Invalid value for property");
    Setter(prop, prop->SetObject)(obj, value);
}
void SetObjectProp(TObject* obj, std::string_view name, TObject* value) {
    SetObjectProp(obj, Required(obj, name), value);
}

std::any GetMethodProp(const TObject* obj, PPropInfo prop) {
    if (prop->Kind != tkMethod) WrongKind(prop);
    return Getter(prop, prop->GetMethod)(obj);
}

void SetMethodProp(TObject* obj, PPropInfo prop, const std::any& value) {
    if (prop->Kind != tkMethod) WrongKind(prop);
    Setter(prop, prop->SetMethod)(obj, value);
}

void GetVariantProp(const TObject* obj, PPropInfo prop, Variant& value) {
    if (prop->Kind != tkVariant) WrongKind(prop);
    Getter(prop, prop->GetVariant)(obj, value);
}

void SetVariantProp(TObject* obj, PPropInfo prop, const Variant& value) {
    if (prop->Kind != tkVariant) WrongKind(prop);
    Setter(prop, prop->SetVariant)(obj, value);
}

std::string GetEnumProp(const TObject* obj, std::string_view name) {
    PPropInfo p = Required(obj, name);
    if (!p->EnumType || p->Kind == tkSet) WrongKind(p);
    return GetEnumName(*p->EnumType, static_cast<int>(GetOrdProp(obj, p)));
}

void SetEnumProp(TObject* obj, std::string_view name, std::string_view value) {
    PPropInfo p = Required(obj, name);
    if (!p->EnumType || p->Kind == tkSet) WrongKind(p);
    int v = GetEnumValue(*p->EnumType, value);
    if (v < 0) throw EPropertyError("Unknown enumeration value: \"" + std::string(value) + "\"");
    SetOrdProp(obj, p, v);
}

std::string SetToString(PPropInfo prop, int64_t bits, bool brackets) {
    if (prop->Kind != tkSet || !prop->EnumType) WrongKind(prop);
    std::string text;
    for (int i = 0; i < 64; ++i) {
        if (!((static_cast<uint64_t>(bits) >> i) & 1u)) continue;
        if (!text.empty()) text += ',';
        text += GetEnumName(*prop->EnumType, i);
    }
    return brackets ? "[" + text + "]" : text;
}

int64_t StringToSet(PPropInfo prop, std::string_view text) {
    if (prop->Kind != tkSet || !prop->EnumType) WrongKind(prop);
    std::string_view s = text;
    auto trim = [](std::string_view v) {
        while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    };
    s = trim(s);
    if (!s.empty() && s.front() == '[') s.remove_prefix(1);
    if (!s.empty() && s.back() == ']') s.remove_suffix(1);
    uint64_t bits = 0;
    while (!s.empty()) {
        size_t comma = s.find(',');
        std::string_view item = trim(s.substr(0, comma));
        s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
        if (item.empty()) continue;
        int v = GetEnumValue(*prop->EnumType, item);
        if (v < 0 || v >= 64) throw EPropertyError("Unknown enumeration value: \"" + std::string(item) + "\"");
        bits |= uint64_t(1) << v;
    }
    return static_cast<int64_t>(bits);
}

std::string GetSetProp(const TObject* obj, std::string_view name, bool brackets) {
    PPropInfo p = Required(obj, name);
    return SetToString(p, GetOrdProp(obj, p), brackets);
}

void SetSetProp(TObject* obj, std::string_view name, std::string_view value) {
    PPropInfo p = Required(obj, name);
    SetOrdProp(obj, p, StringToSet(p, value));
}

} // namespace zf
