#include "platform/script/types.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "rtl/currency.h"
#include "rtl/utf8.h"

namespace zf::script {

bool FindTypeName(std::string_view lowerName, TTypeKind& kind) {
    static const std::unordered_map<std::string_view, TTypeKind> names = {
        {"variant", TTypeKind::Variant},       {"olevariant", TTypeKind::Variant},
        {"integer", TTypeKind::Integer},       {"longint", TTypeKind::Integer},
        {"int64", TTypeKind::Int64},           {"nativeint", TTypeKind::Int64},
        {"byte", TTypeKind::Byte},             {"word", TTypeKind::Word},
        {"shortint", TTypeKind::ShortInt},     {"smallint", TTypeKind::SmallInt},
        {"cardinal", TTypeKind::Cardinal},     {"longword", TTypeKind::Cardinal},
        {"double", TTypeKind::Double},         {"extended", TTypeKind::Double},
        {"real", TTypeKind::Double},           {"single", TTypeKind::Single},
        {"currency", TTypeKind::Currency},     {"tdatetime", TTypeKind::DateTime},
        {"boolean", TTypeKind::Boolean},       {"string", TTypeKind::String},
        {"ansistring", TTypeKind::String},     {"widestring", TTypeKind::WideString},
        {"unicodestring", TTypeKind::UnicodeString}, {"char", TTypeKind::Char},
        {"widechar", TTypeKind::Char},         {"ansichar", TTypeKind::Char},
    };
    auto it = names.find(lowerName);
    if (it == names.end()) return false;
    kind = it->second;
    return true;
}

TVarType StoredVarType(TTypeKind kind) {
    switch (kind) {
    case TTypeKind::Integer: return varInteger;
    case TTypeKind::Int64: return varInt64;
    case TTypeKind::Byte: return varByte;
    case TTypeKind::Word: return varWord;
    case TTypeKind::ShortInt: return varShortInt;
    case TTypeKind::SmallInt: return varSmallint;
    case TTypeKind::Cardinal: return varLongWord;
    case TTypeKind::Double: return varDouble;
    case TTypeKind::Single: return varSingle;
    case TTypeKind::Currency: return varCurrency;
    case TTypeKind::DateTime: return varDate;
    case TTypeKind::Boolean: return varBoolean;
    case TTypeKind::String: return varString;
    case TTypeKind::Char: return varString;
    case TTypeKind::WideString: return varOleStr;
    case TTypeKind::UnicodeString: return varUString;
    case TTypeKind::Variant:
    case TTypeKind::Object:
    case TTypeKind::Record:
    case TTypeKind::Set:
    case TTypeKind::Array: return varVariant;
    }
    return varVariant;
}

bool OrdinalBounds(TTypeKind kind, int64_t& low, int64_t& high) {
    switch (kind) {
    case TTypeKind::Integer: low = INT32_MIN; high = INT32_MAX; return true;
    case TTypeKind::Int64: low = INT64_MIN; high = INT64_MAX; return true;
    case TTypeKind::Byte: low = 0; high = 255; return true;
    case TTypeKind::Word: low = 0; high = 65535; return true;
    case TTypeKind::ShortInt: low = -128; high = 127; return true;
    case TTypeKind::SmallInt: low = -32768; high = 32767; return true;
    case TTypeKind::Cardinal: low = 0; high = UINT32_MAX; return true;
    case TTypeKind::Boolean: low = 0; high = 1; return true;
    case TTypeKind::Char: low = 0; high = 0xFFFF; return true;
    default: return false;
    }
}

namespace {

bool IsIntegral(TVarType t) {
    switch (t) {
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64: case varQWord:
        return true;
    default:
        return false;
    }
}

// Integral sources wrap to the target's width, as a typed Pascal store does; others convert by the variant
// rules (floats round half to even, texts are parsed).
int64_t OrdinalOf(const Variant& v) {
    if (v.VType() == varBoolean) return v.AsBoolean() ? 1 : 0; // Integer(True) is 1
    if (IsIntegral(v.VType())) return v.VType() == varQWord ? static_cast<int64_t>(v.AsQWord()) : v.AsInt64();
    return v.AsInt64();
}

} // namespace

Variant ConvertTo(TTypeKind kind, const Variant& value) {
    switch (kind) {
    case TTypeKind::Variant:
    case TTypeKind::Object:
    case TTypeKind::Record:
    case TTypeKind::Set:
    case TTypeKind::Array: return value;
    case TTypeKind::Integer: return Variant(static_cast<int32_t>(OrdinalOf(value)));
    case TTypeKind::Int64: return Variant(OrdinalOf(value));
    case TTypeKind::Byte: return Variant(static_cast<uint8_t>(OrdinalOf(value)));
    case TTypeKind::Word: return Variant(static_cast<uint16_t>(OrdinalOf(value)));
    case TTypeKind::ShortInt: return Variant(static_cast<int8_t>(OrdinalOf(value)));
    case TTypeKind::SmallInt: return Variant(static_cast<int16_t>(OrdinalOf(value)));
    case TTypeKind::Cardinal: return Variant(static_cast<uint32_t>(OrdinalOf(value)));
    case TTypeKind::Double: return Variant(value.AsDouble());
    case TTypeKind::Single: return Variant(static_cast<float>(value.AsDouble()));
    case TTypeKind::Currency: return VarAsType(value, varCurrency);
    case TTypeKind::DateTime: return VarFromDateTime(value.AsDateTime());
    case TTypeKind::Boolean: return Variant(value.AsBoolean());
    case TTypeKind::String: return Variant(value.AsString());
    case TTypeKind::Char: {
        std::string s = value.VType() == varString || value.VType() == varOleStr || value.VType() == varUString
                            ? value.AsString()
                            : Utf8Encode(static_cast<char32_t>(value.AsInt64()));
        TUtf8Char first = Utf8Decode(s, 0);
        return Variant(s.substr(0, first.Size));
    }
    case TTypeKind::WideString: return Variant::FromText(value.AsString(), varOleStr);
    case TTypeKind::UnicodeString: return Variant::FromText(value.AsString(), varUString);
    }
    return value;
}

Variant DefaultValue(const TTypeRef& type) {
    switch (type.Kind) {
    case TTypeKind::Variant: return Variant();
    case TTypeKind::Object: return VarFromObject(nullptr);
    case TTypeKind::Set: return VarArrayOf(std::vector<Variant>());
    case TTypeKind::Record: {
        std::vector<Variant> fields;
        if (type.Info)
            for (const TRecordField& f : type.Info->Fields) fields.push_back(DefaultValue(f.Type));
        return VarArrayOf(fields);
    }
    case TTypeKind::Array: {
        if (!type.Static) return Variant();
        std::vector<int> bounds = type.Info && !type.Info->Bounds.empty() ? type.Info->Bounds
                                                                          : std::vector<int>{type.Low, type.High};
        Variant a = VarArrayCreate(bounds, varVariant);
        Variant init = type.Info && type.Info->ElementType ? DefaultValue(*type.Info->ElementType)
                                                           : DefaultValue(ScalarType(type.Element));
        if (VarIsEmpty(init)) return a;
        // Every element, over up to three dimensions.
        size_t dims = bounds.size() / 2;
        int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        for (size_t d = 0; d < dims && d < 3; ++d) {
            lo[d] = bounds[2 * d];
            hi[d] = bounds[2 * d + 1];
        }
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int k = lo[2]; k <= hi[2]; ++k) {
                    if (dims == 1) a.SetElement({i}, init);
                    else if (dims == 2) a.SetElement({i, j}, init);
                    else a.SetElement({i, j, k}, init);
                }
        return a;
    }
    case TTypeKind::Char:
    case TTypeKind::String: return Variant(std::string());
    case TTypeKind::Boolean: return Variant(false);
    default: return ConvertTo(type.Kind, Variant(0));
    }
}

namespace {

// nil given to a dynamic array: the empty array, as SetLength(a, 0) leaves it.
inline bool NilForArray(const TTypeRef& type, const Variant& value) {
    return type.Kind == TTypeKind::Array && !type.Static && value.VType() == varInt64 && value.AsInt64() == 0;
}

} // namespace

void StoreTyped(Variant& target, const TTypeRef& type, const Variant& value) {
    if (NilForArray(type, value))
        target = Variant();
    else if (type.Kind == TTypeKind::Variant || type.Kind == TTypeKind::Array || type.Kind == TTypeKind::Object ||
        type.Kind == TTypeKind::Record || type.Kind == TTypeKind::Set ||
        (value.VType() == StoredVarType(type.Kind) && type.Kind != TTypeKind::Char))
        target = value;
    else
        target = ConvertTo(type.Kind, value);
}

void StoreTyped(Variant& target, const TTypeRef& type, Variant&& value) {
    if (NilForArray(type, value))
        target = Variant();
    else if (type.Kind == TTypeKind::Variant || type.Kind == TTypeKind::Array || type.Kind == TTypeKind::Object ||
        type.Kind == TTypeKind::Record || type.Kind == TTypeKind::Set ||
        (value.VType() == StoredVarType(type.Kind) && type.Kind != TTypeKind::Char))
        target = std::move(value);
    else
        target = ConvertTo(type.Kind, value);
}

} // namespace zf::script
