/*
 * Reads and writes an object's published properties as variants by switching on the property's
 * kind. The overloads that take a name resolve it first and pass the result on, so the conversion
 * rules live only in the PPropInfo overloads. Range checks run before the setter is called, so a
 * rejected number leaves the property as it was.
 */
#include "rtl/prop_value.h"

#include <limits>

#include "rtl/object.h"

namespace zf {

namespace {

// Turns a failed lookup into an exception, because the overloads that receive the result
// dereference it without a null test.
PPropInfo Required(const TObject* obj, std::string_view name) {
    PPropInfo p = GetPropInfo(obj, name);
    if (!p) throw EPropertyError("Unknown property: \"" + std::string(name) + "\"");
    return p;
}

struct OrdRange {
    int64_t Min, Max;
};

// The kind decides first, then the storage type. An enumeration with type data uses its own
// bounds; one without falls through to the width of its OrdType, so otUByte gives 0 to 255. An
// unlisted OrdType gets the whole int64_t range, which lets every value pass.
OrdRange RangeOf(PPropInfo prop) {
    switch (prop->Kind) {
    case tkBool:
        return {0, 1};
    case tkEnumeration:
        if (prop->EnumType) return {prop->EnumType->MinValue, prop->EnumType->MaxValue()};
        break;
    default:
        break;
    }
    switch (prop->OrdType) {
    case otSByte:
        return {INT8_MIN, INT8_MAX};
    case otUByte:
        return {0, UINT8_MAX};
    case otSWord:
        return {INT16_MIN, INT16_MAX};
    case otUWord:
        return {0, UINT16_MAX};
    case otSLong:
        return {INT32_MIN, INT32_MAX};
    case otULong:
        return {0, UINT32_MAX};
    default:
        return {INT64_MIN, INT64_MAX};
    }
}

// Both bounds are allowed: for otSByte 127 passes and 128 raises.
int64_t CheckedOrdinal(PPropInfo prop, int64_t value) {
    OrdRange r = RangeOf(prop);
    if (value < r.Min || value > r.Max) throw ERangeError("Range error");
    return value;
}

bool IsText(const Variant& v) {
    return VarType(v) == varString || VarType(v) == varOleStr || VarType(v) == varUString;
}

} // namespace

Variant GetPropValue(const TObject* obj, std::string_view name, bool preferStrings) {
    return GetPropValue(obj, Required(obj, name), preferStrings);
}

Variant GetPropValue(const TObject* obj, PPropInfo prop, bool preferStrings) {
    switch (prop->Kind) {
    case tkInteger: {
        int64_t v = GetOrdProp(obj, prop);
        // Unsigned 32-bit values need their own cast: 4294967295 would come out of the int32_t one
        // as -1.
        if (prop->OrdType == otULong) return static_cast<uint32_t>(v);
        return static_cast<int32_t>(v);
    }
    case tkChar:
    case tkWChar:
    case tkUChar:
        return static_cast<int32_t>(GetOrdProp(obj, prop));
    case tkBool:
        return GetOrdProp(obj, prop) != 0;
    case tkEnumeration:
        // Without type data there are no names to give, so the ordinal is returned even when
        // strings are preferred.
        if (preferStrings && prop->EnumType)
            return GetEnumName(*prop->EnumType, static_cast<int>(GetOrdProp(obj, prop)));
        return GetOrdProp(obj, prop);
    case tkSet:
        if (preferStrings) return SetToString(prop, GetOrdProp(obj, prop), false);
        return GetOrdProp(obj, prop);
    case tkInt64:
        return GetOrdProp(obj, prop);
    case tkQWord:
        return static_cast<uint64_t>(GetOrdProp(obj, prop));
    case tkFloat:
        return static_cast<double>(GetFloatProp(obj, prop));
    case tkSString:
    case tkLString:
    case tkAString:
        return GetStrProp(obj, prop);
    case tkWString:
        return Variant::FromText(GetStrProp(obj, prop), varOleStr);
    case tkUString:
        return Variant::FromText(GetStrProp(obj, prop), varUString);
    case tkVariant: {
        Variant v;
        GetVariantProp(obj, prop, v);
        return v;
    }
    case tkMethod:
        // Events go one way only: SetPropValue has no case for tkMethod and raises
        // EPropertyConvertError.
        return prop->TypeName;
    case tkClass:
        return VarFromObject(GetObjectProp(obj, prop));
    default:
        throw EPropertyConvertError("Invalid Property Type: " + prop->TypeName);
    }
}

void SetPropValue(TObject* obj, std::string_view name, const Variant& value) {
    SetPropValue(obj, Required(obj, name), value);
}

void SetPropValue(TObject* obj, PPropInfo prop, const Variant& value) {
    switch (prop->Kind) {
    case tkBool:
        // Text and Boolean variants are converted by AsBoolean, while a number must be exactly 0
        // or 1: writing 2 raises ERangeError instead of counting as true.
        if (IsText(value) || VarType(value) == varBoolean)
            SetOrdProp(obj, prop, value.AsBoolean() ? 1 : 0);
        else
            SetOrdProp(obj, prop, CheckedOrdinal(prop, value.AsInt64()));
        return;
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkUChar:
        SetOrdProp(obj, prop, CheckedOrdinal(prop, value.AsInt64()));
        return;
    case tkEnumeration:
        if (IsText(value))
            SetEnumProp(obj, prop->Name, value.AsString());
        else
            SetOrdProp(obj, prop, CheckedOrdinal(prop, value.AsInt64()));
        return;
    case tkSet:
        // A number is taken as the bit mask itself, without a range check. The cast to uint32_t
        // keeps the upper half clear: -1 sets bits 0 to 31, not all 64.
        if (IsText(value))
            SetOrdProp(obj, prop, StringToSet(prop, value.AsString()));
        else
            SetOrdProp(obj, prop, static_cast<uint32_t>(value.AsInteger()));
        return;
    case tkInt64:
        SetOrdProp(obj, prop, value.AsInt64());
        return;
    case tkQWord:
        // The setter carries the same 64 bits as a signed number: 18446744073709551615 travels as
        // -1, and the cast in GetPropValue turns it back.
        SetOrdProp(obj, prop, static_cast<int64_t>(value.AsQWord()));
        return;
    case tkFloat:
        SetFloatProp(obj, prop, value.AsDouble());
        return;
    case tkSString:
    case tkLString:
    case tkAString:
    case tkWString:
    case tkUString:
        SetStrProp(obj, prop, VarToStr(value));
        return;
    case tkVariant:
        SetVariantProp(obj, prop, value);
        return;
    // Objects travel as handles; a stale handle raises EInvalidCast, a wrong class EPropertyError.
    case tkClass:
        SetObjectProp(obj, prop, VarToObject(value));
        return;
    default:
        throw EPropertyConvertError("SetPropValue: Invalid Property Type " + prop->TypeName);
    }
}

} // namespace zf
