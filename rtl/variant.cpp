#include "rtl/variant.h"

#include <cstdio>

#include "rtl/object.h"
#include "rtl/variant_internal.h"
#include "rtl/variant_access.h"

namespace zf {

// --- value lifetime -------------------------------------------------------------------------------

Variant Variant::FromText(std::string text, TVarType textType) {
    if (!IsTextType(textType)) VarCastError(varString, textType);
    Variant v(std::move(text));
    v.FType = textType;
    return v;
}

Variant::Variant(const Variant& other)
    : FType(other.FType), FUInt(other.FUInt), FStr(other.FStr), FArray(other.FArray) {}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        FType = other.FType;
        FUInt = other.FUInt;
        FStr = other.FStr;
        FArray = other.FArray;
    }
    return *this;
}

void Variant::Clear() {
    FType = varEmpty;
    FUInt = 0;
    FStr.clear();
    FArray.reset();
}

void VarAppendText(Variant& v, std::string_view text) {
    if (!IsTextType(v.VType())) v = Variant(v.AsString());
    VariantAccess::MutableStr(v).append(text);
}

const std::string& VarTextBytes(const Variant& v) {
    return VariantAccess::Str(v);
}

Variant Null() {
    return VariantAccess::OfType(varNull);
}
Variant Unassigned() {
    return Variant();
}
Variant VarFromDateTime(TDateTime value) {
    return VariantAccess::Date(value);
}

Variant VarFromObject(TObject* obj) {
    return Variant(ObjectHandle(obj));
}

TObject* VarToObject(const Variant& value) {
    if (VarIsClear(value) || VarIsNull(value)) return nullptr;
    return ObjectFromHandle(value.AsInt64());
}

// --- type tests -----------------------------------------------------------------------------------

namespace {

TVarType Base(const Variant& v) {
    return v.VType() & varTypeMask;
}

} // namespace

bool VarIsType(const Variant& v, TVarType varType) {
    return Base(v) == varType;
}
bool VarIsEmpty(const Variant& v) {
    return v.VType() == varEmpty;
}
bool VarIsNull(const Variant& v) {
    return v.VType() == varNull;
}
bool VarIsClear(const Variant& v) {
    return Base(v) == varEmpty;
}

bool VarIsOrdinal(const Variant& v) {
    switch (Base(v)) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varQWord:
        return true;
    default:
        return false;
    }
}

bool VarIsFloat(const Variant& v) {
    TVarType t = Base(v);
    return t == varSingle || t == varDouble || t == varCurrency;
}

bool VarIsNumeric(const Variant& v) {
    return VarIsOrdinal(v) || VarIsFloat(v);
}
bool VarIsStr(const Variant& v) {
    return IsTextType(Base(v));
}
bool VarIsBool(const Variant& v) {
    return Base(v) == varBoolean;
}
bool VarIsArray(const Variant& v) {
    return (v.VType() & varArray) != 0;
}

std::string VarTypeAsText(TVarType varType) {
    static const char* const names[] = {"Empty",    "Null",    "Smallint", "Integer",  "Single",   "Double",
                                        "Currency", "Date",    "OleStr",   "Dispatch", "Error",    "Boolean",
                                        "Variant",  "Unknown", "Decimal",  "???",      "ShortInt", "Byte",
                                        "Word",     "DWord",   "Int64",    "QWord"};
    TVarType base = varType & varTypeMask;
    std::string text;
    if (base <= varQWord) {
        text = names[base];
    } else if (base == varString) {
        text = "String";
    } else if (base == varAny) {
        text = "Any";
    } else if (base == varUString) {
        text = "UnicodeString";
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "$%04X", static_cast<unsigned>(base));
        text = hex;
    }
    if (varType & varArray) text = "Array of " + text;
    if (varType & varByRef) text = "Ref to " + text;
    return text;
}

// --- errors ---------------------------------------------------------------------------------------

void VariantTypeMismatch() {
    throw EVariantError("Invalid variant type cast");
}
void VarCastError() {
    throw EVariantTypeCastError("Invalid variant type cast");
}
void VarCastError(TVarType sourceType, TVarType destType) {
    throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(sourceType) +
                                ") into type (" + VarTypeAsText(destType) + ")");
}
void VarInvalidOp() {
    throw EVariantInvalidOpError("Invalid variant operation");
}
void VarBadIndexError() {
    throw EVariantBadIndexError("Variant array bounds error");
}
void VarInvalidArgError() {
    throw EVariantInvalidArgError("Invalid argument");
}
void VarArrayCreateError() {
    throw EVariantArrayCreateError("Variant array cannot be created");
}

namespace {

[[noreturn]] void VarInvalidArgTypeError(TVarType type) {
    throw EVariantInvalidArgError("Invalid argument: " + VarTypeAsText(type));
}

} // namespace

// --- arrays ---------------------------------------------------------------------------------------

namespace {

// The element types of the runtime's safe arrays.
bool IsValidArrayType(TVarType t) {
    switch (t) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varDate:
    case varCurrency:
    case varOleStr:
    case varDispatch:
    case varError:
    case varBoolean:
    case varVariant:
    case varUnknown:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
        return true;
    default:
        return false;
    }
}

// What a value may be to be stored in an array (text other than varOleStr is converted on the way).
bool IsValidElementType(TVarType t) {
    return IsValidArrayType(t & ~(varArray | varByRef)) || t == varEmpty || t == varNull || t == varInt64 ||
           IsTextType(t);
}

const Variant::TArrayData& ArrayOf(const Variant& a) {
    const Variant::TArrayData* data = VariantAccess::Array(a);
    if (!VarIsArray(a) || !data) VarInvalidArgError();
    return *data;
}

// The number of elements of all dimensions; like the runtime's safe arrays, at most 2^31 - 1.
size_t ElementCount(std::span<const TVarArrayBound> bounds) {
    int64_t count = 1;
    for (const TVarArrayBound& b : bounds) {
        if (b.ElementCount < 0) VarArrayCreateError();
        count *= b.ElementCount;
        if (count > INT32_MAX) VarArrayCreateError();
    }
    return static_cast<size_t>(count);
}

// The value of a new element: Empty in a varVariant array, else the element type's zero ("" for text).
Variant NewElement(TVarType elementType) {
    return elementType == varVariant ? Variant() : VarAsType(Variant(), elementType);
}

size_t ElementIndex(const Variant::TArrayData& data, std::initializer_list<int> indices) {
    if (indices.size() != data.Bounds.size()) VarInvalidArgError();
    size_t index = 0, stride = 1;
    auto it = indices.begin();
    for (const TVarArrayBound& b : data.Bounds) {
        int64_t offset = int64_t(*it++) - b.LowBound;
        if (offset < 0 || offset >= b.ElementCount) VarBadIndexError();
        index += static_cast<size_t>(offset) * stride;
        stride *= static_cast<size_t>(b.ElementCount);
    }
    return index;
}

} // namespace

Variant::TArrayData& VariantAccess::MutableArray(Variant& v) {
    if (v.FArray.use_count() > 1) v.FArray = std::make_shared<Variant::TArrayData>(*v.FArray);
    return *v.FArray;
}

Variant VariantAccess::MakeArray(TVarType elementType, std::vector<TVarArrayBound> bounds) {
    if (!IsValidArrayType(elementType) || bounds.empty()) VarArrayCreateError();
    size_t count = ElementCount(bounds);
    auto data = std::make_shared<Variant::TArrayData>();
    data->ElementType = elementType;
    data->Bounds = TVarArrayBounds(bounds);
    data->Elements.assign(count, NewElement(elementType));
    Variant v = OfType(elementType | varArray);
    v.FArray = std::move(data);
    return v;
}

Variant VariantAccess::MakeArray(TVarArrayBound bound, std::vector<Variant>&& elements) {
    auto data = std::make_shared<Variant::TArrayData>();
    data->Bounds = TVarArrayBounds(std::span<const TVarArrayBound>(&bound, 1));
    data->Elements = std::move(elements);
    Variant v = OfType(varVariant | varArray);
    v.FArray = std::move(data);
    return v;
}

Variant VarArrayCreate(const std::vector<int>& bounds, TVarType varType) {
    if (bounds.size() % 2 != 0) VarArrayCreateError();
    std::vector<TVarArrayBound> dims;
    for (size_t i = 0; i < bounds.size(); i += 2) {
        int64_t count = int64_t(bounds[i + 1]) - bounds[i] + 1;
        if (count < 0 || count > INT32_MAX) VarArrayCreateError();
        dims.push_back({bounds[i], static_cast<int>(count)});
    }
    return VariantAccess::MakeArray(varType, std::move(dims));
}

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType varType) {
    return VarArrayCreate(std::vector<int>(bounds), varType);
}

Variant VarArrayOf(const std::vector<Variant>& values) {
    return VarArrayOf(std::vector<Variant>(values));
}

void VarArrayPrepareElement(Variant& v) {
    TVarType valueType = v.VType();
    if (!IsValidElementType(valueType)) VarCastError(valueType, varVariant | varArray);
    if (IsTextType(valueType) && valueType != varOleStr) v = VarAsType(v, varOleStr);
}

Variant VarArrayOf(std::vector<Variant>&& values) {
    if (values.size() > INT32_MAX) VarArrayCreateError();
    // The values become the elements in place; each is checked and converted as VarArrayPut would.
    for (Variant& v : values) VarArrayPrepareElement(v);
    return VariantAccess::MakeArray({0, static_cast<int>(values.size())}, std::move(values));
}

Variant VarArrayOf(std::initializer_list<Variant> values) {
    return VarArrayOf(std::vector<Variant>(values));
}

int VarArrayDimCount(const Variant& a) {
    const Variant::TArrayData* data = VariantAccess::Array(a);
    return VarIsArray(a) && data ? static_cast<int>(data->Bounds.size()) : 0;
}

int VarArrayLowBound(const Variant& a, int dim) {
    const Variant::TArrayData& data = ArrayOf(a);
    if (dim < 1 || dim > static_cast<int>(data.Bounds.size())) VarBadIndexError();
    return data.Bounds[dim - 1].LowBound;
}

int VarArrayHighBound(const Variant& a, int dim) {
    const Variant::TArrayData& data = ArrayOf(a);
    if (dim < 1 || dim > static_cast<int>(data.Bounds.size())) VarBadIndexError();
    const TVarArrayBound& b = data.Bounds[dim - 1];
    return b.LowBound + b.ElementCount - 1;
}

Variant VarArrayGet(const Variant& a, std::initializer_list<int> indices) {
    if (!VarIsArray(a)) VarInvalidArgTypeError(a.VType());
    const Variant::TArrayData& data = ArrayOf(a);
    return data.Elements[ElementIndex(data, indices)];
}

namespace {

void PutElement(Variant& a, const Variant& value, std::initializer_list<int> indices, bool shared) {
    TVarType valueType = value.VType();
    if (!IsValidElementType(valueType)) VarCastError(valueType, a.VType());
    if (!VarIsArray(a)) VarInvalidArgTypeError(a.VType());
    ArrayOf(a); // checks the array
    TVarType elementType = a.VType() & varTypeMask;
    Variant stored;
    if (elementType == varVariant)
        // Safe arrays hold no single-byte text: other text kinds are stored as varOleStr.
        stored = IsTextType(valueType) && valueType != varOleStr ? VarAsType(value, varOleStr) : value;
    else
        stored = VarAsType(value, elementType);
    Variant::TArrayData& data =
        shared ? const_cast<Variant::TArrayData&>(*VariantAccess::Array(a)) : VariantAccess::MutableArray(a);
    data.Elements[ElementIndex(data, indices)] = std::move(stored);
}

} // namespace

void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<int> indices) {
    PutElement(a, value, indices, false);
}

void VarArrayPutShared(Variant& a, const Variant& value, std::initializer_list<int> indices) {
    PutElement(a, value, indices, true);
}

void VarArrayRedim(Variant& a, int highBound) {
    if (!VarIsArray(a)) VarInvalidArgTypeError(a.VType());
    TVarArrayBounds bounds = ArrayOf(a).Bounds;
    TVarArrayBound& last = bounds.back();
    int64_t lastCount = int64_t(highBound) - last.LowBound + 1;
    if (lastCount < 0) VarInvalidArgError();
    if (lastCount > INT32_MAX) VarArrayCreateError();
    last.ElementCount = static_cast<int>(lastCount);
    size_t count = ElementCount(bounds);
    // The last dimension runs slowest, so the elements that stay keep their places.
    Variant::TArrayData& data = VariantAccess::MutableArray(a);
    data.Bounds = std::move(bounds);
    data.Elements.resize(count, NewElement(data.ElementType));
}

Variant Variant::GetElement(std::initializer_list<int> indices) const {
    return VarArrayGet(*this, indices);
}

void Variant::SetElement(std::initializer_list<int> indices, const Variant& value) {
    VarArrayPut(*this, value, indices);
}

} // namespace zf
