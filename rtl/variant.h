#pragma once
// Variant: a value of one of the runtime's standard types (empty, null, integers, floats, currency, date,
// boolean, text, arrays), converted, compared and combined by the runtime's rules.
//
//   Variant v = 12;                 // varInteger
//   v.AsString();                   // "12"
//   Variant("12") + 1;              // varDouble 13: text meets a number as a float
//   VarToStr(Null());               // ""
//
// All text kinds (varString, varOleStr, varUString) hold UTF-8; they differ only in their type code.
// An object is held as its handle from the object table (VarFromObject), never as an address.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rtl/date_time.h"
#include "rtl/enum_info.h"
#include "rtl/exceptions.h"

namespace zf {

class TObject;
struct Currency; // rtl/currency.h

using TVarType = uint16_t;

constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varDispatch = 0x0009;
constexpr TVarType varError = 0x000A;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varUnknown = 0x000D;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varQWord = 0x0015;
constexpr TVarType varStrArg = 0x0048;
constexpr TVarType varString = 0x0100;
constexpr TVarType varAny = 0x0101;
constexpr TVarType varUString = 0x0102;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;
constexpr TVarType varByRef = 0x4000;

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };
ZF_ENUM_NAMES(TVariantRelationship, "vrEqual", "vrLessThan", "vrGreaterThan", "vrNotEqual")

// The runtime's variant exceptions. A failed conversion of a value (text that is no number, an array
// used as a scalar) raises EVariantError "Invalid variant type cast" itself; the classes below are
// raised where the runtime raises them.
ZF_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
ZF_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError)
ZF_DECLARE_EXCEPTION(EVariantInvalidArgError, EVariantError)
ZF_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)
ZF_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError)
ZF_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)

namespace detail {

template <class I>
concept VariantInteger = std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>;

template <VariantInteger I> constexpr TVarType IntegerVarType() {
    constexpr TVarType codes[2][4] = {{varByte, varWord, varLongWord, varQWord},
                                      {varShortInt, varSmallint, varInteger, varInt64}};
    return codes[std::is_signed_v<I>][sizeof(I) == 1 ? 0 : sizeof(I) == 2 ? 1 : sizeof(I) == 4 ? 2 : 3];
}

} // namespace detail

struct TVarArrayBound {
    int LowBound = 0;
    int ElementCount = 0;
};

class Variant {
public:
    Variant() noexcept : FType(varEmpty), FInt(0) {}
    // The whole value word is set first, so copies never read undefined bytes.
    Variant(bool value) noexcept : FType(varBoolean), FUInt(0) { FBool = value; }
    // Each integer type keeps its own type code: int8_t varShortInt, uint8_t varByte, int16_t varSmallint,
    // uint16_t varWord, int varInteger, uint32_t varLongWord, int64_t varInt64, uint64_t varQWord.
    template <detail::VariantInteger I>
    Variant(I value) noexcept : FType(detail::IntegerVarType<I>()), FUInt(static_cast<uint64_t>(value)) {}
    Variant(float value) noexcept : FType(varSingle), FUInt(0) { FSingle = value; }
    Variant(double value) noexcept : FType(varDouble), FDouble(value) {}
    Variant(Currency value) noexcept;
    // Text is varString; FromText makes the other text kinds.
    Variant(std::string value) : FType(varString), FInt(0), FStr(std::move(value)) {}
    Variant(std::string_view value) : Variant(std::string(value)) {}
    Variant(const char* value) : Variant(std::string(value ? value : "")) {}
    Variant(char value) : Variant(std::string(1, value)) {}

    // varString, varOleStr or varUString holding `text`.
    static Variant FromText(std::string text, TVarType textType);

    Variant(const Variant& other);
    // Moves and the destructor are in line: the script engine moves values on every step.
    Variant(Variant&& other) noexcept
        : FType(other.FType), FUInt(other.FUInt), FStr(std::move(other.FStr)), FArray(std::move(other.FArray)) {
        other.FType = varEmpty;
        other.FUInt = 0;
        other.FStr.clear();
    }
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            FType = other.FType;
            FUInt = other.FUInt;
            FStr = std::move(other.FStr);
            FArray = std::move(other.FArray);
            other.FType = varEmpty;
            other.FUInt = 0;
            other.FStr.clear();
        }
        return *this;
    }
    ~Variant() = default;

    TVarType VType() const { return FType; }
    void Clear();

    // Conversions as an assignment of the variant to a typed variable does them: integers from floats
    // round half to even, True is -1, Empty gives 0/""/False, text is parsed, Null raises
    // EVariantTypeCastError "Could not convert variant of type (Null) into type (...)", a value that
    // does not convert raises EVariantError "Invalid variant type cast".
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    uint64_t AsQWord() const;
    double AsDouble() const;
    bool AsBoolean() const;
    std::string AsString() const&;
    // A temporary's text is moved out, not copied.
    std::string AsString() &&;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;

    explicit operator int32_t() const { return AsInteger(); }
    explicit operator int64_t() const { return AsInt64(); }
    explicit operator double() const { return AsDouble(); }
    explicit operator bool() const { return AsBoolean(); }
    explicit operator std::string() const { return AsString(); }

    // Elements of a variant array; as many indices as the array has dimensions.
    // Raises EVariantBadIndexError "Variant array bounds error" for an index outside the bounds and
    // EVariantInvalidArgError "Invalid argument" for a wrong number of indices or a value that is no array.
    Variant GetElement(std::initializer_list<int> indices) const;
    void SetElement(std::initializer_list<int> indices, const Variant& value);
    Variant operator[](int index) const { return GetElement({index}); }

    struct TArrayData; // the storage of an array (variant_internal.h)

private:
    friend struct VariantAccess;

    TVarType FType;
    union {
        int64_t FInt; // also varCurrency (scaled by 10 000) and varError
        uint64_t FUInt;
        double FDouble; // also varDate
        float FSingle;
        bool FBool;
    };
    std::string FStr;
    // Shared until written (copy on write), so copies behave as independent values.
    std::shared_ptr<TArrayData> FArray;
};

// --- standard values ------------------------------------------------------------------------------

Variant Null();
Variant Unassigned();
Variant VarFromDateTime(TDateTime value);
// varInt64 holding the object's handle; 0 for nullptr.
Variant VarFromObject(TObject* obj);
// The object of a handle held in `value`; nullptr for 0, Empty and Null. A stale handle raises EInvalidCast.
TObject* VarToObject(const Variant& value);

// --- type tests -----------------------------------------------------------------------------------

inline TVarType VarType(const Variant& v) {
    return v.VType();
}
bool VarIsType(const Variant& v, TVarType varType);
bool VarIsEmpty(const Variant& v);
bool VarIsNull(const Variant& v);
// Empty (or an unassigned interface).
bool VarIsClear(const Variant& v);
// Integers and Boolean.
bool VarIsOrdinal(const Variant& v);
// Single, Double, Currency (not Date).
bool VarIsFloat(const Variant& v);
bool VarIsNumeric(const Variant& v);
bool VarIsStr(const Variant& v);
bool VarIsBool(const Variant& v);
bool VarIsArray(const Variant& v);
// "Integer", "String", "Array of Variant" ...
std::string VarTypeAsText(TVarType varType);

// --- conversions ----------------------------------------------------------------------------------

// Null gives "" (VarToStr) or `defaultValue`; everything else converts as AsString. Dates without a day
// part convert as TimeToStr, others as DateTimeToStr.
std::string VarToStr(const Variant& v);
std::string VarToStrDef(const Variant& v, const std::string& defaultValue);
// Unlike AsDateTime, Null raises EVariantError "Invalid variant type cast", as the runtime does.
TDateTime VarToDateTime(const Variant& v);
// The value converted to `varType` (a standard type code): VarAsType(v, varInteger) ...
Variant VarAsType(const Variant& v, TVarType varType);

// --- comparison -----------------------------------------------------------------------------------

// Numbers compare as numbers, text with text byte-wise, text with a number as floats; Empty is less than
// any other value and Null less than any value but Empty; two Nulls or two Empties are equal.
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);
// vrNotEqual when one side is Empty or Null and the other is not.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
bool VarSameValue(const Variant& a, const Variant& b);

// --- arithmetic -----------------------------------------------------------------------------------

// + concatenates two texts; text meeting a number converts to Double. Null in an operand gives Null,
// Empty gives Empty (and makes /, div and mod raise EDivByZero). Integer results that overflow widen to
// Int64, then to Double. Operands that cannot take part raise EVariantInvalidOpError
// ("Invalid variant operation Array of Variant + Integer").
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
// Always a float (Double, or Currency for a Currency dividend).
Variant operator/(const Variant& a, const Variant& b);
// Pascal's div and mod.
Variant IntDiv(const Variant& a, const Variant& b);
Variant operator%(const Variant& a, const Variant& b);
// Pascal's and, or, xor, not: bitwise on integers, logical on Booleans.
Variant operator&(const Variant& a, const Variant& b);
Variant operator|(const Variant& a, const Variant& b);
Variant operator^(const Variant& a, const Variant& b);
Variant operator~(const Variant& v);
Variant operator-(const Variant& v);
Variant& operator+=(Variant& a, const Variant& b);
Variant& operator-=(Variant& a, const Variant& b);
Variant& operator*=(Variant& a, const Variant& b);
Variant& operator/=(Variant& a, const Variant& b);

// --- arrays ---------------------------------------------------------------------------------------

// Bounds come in pairs: {low, high} for one dimension, {low1, high1, low2, high2} for two. Element types
// are those of the runtime's safe arrays (no varString, varInt64 or varQWord); others raise
// EVariantArrayCreateError "Variant array cannot be created".
Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType varType);
Variant VarArrayCreate(const std::vector<int>& bounds, TVarType varType);
// A one-dimensional varVariant array from 0; varString elements are stored as varOleStr, as the
// runtime stores them.
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const std::vector<Variant>& values);
Variant VarArrayOf(std::vector<Variant>&& values);
// What VarArrayOf does to each value on its way in: raises for a type no array holds, stores text as
// varOleStr.
void VarArrayPrepareElement(Variant& value);
int VarArrayDimCount(const Variant& a);
// Dimensions count from 1.
int VarArrayLowBound(const Variant& a, int dim);
int VarArrayHighBound(const Variant& a, int dim);
Variant VarArrayGet(const Variant& a, std::initializer_list<int> indices);
void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<int> indices);
// VarArrayPut into the storage that every copy of `a` shares, not into a copy of its own: for arrays that
// are references (a script's dynamic arrays), where a write through one variable shows in the others.
void VarArrayPutShared(Variant& a, const Variant& value, std::initializer_list<int> indices);
// Changes the high bound of the last dimension, keeping the elements that remain in range.
void VarArrayRedim(Variant& a, int highBound);

// --- the runtime's errors -------------------------------------------------------------------------

[[noreturn]] void VarCastError();
[[noreturn]] void VarCastError(TVarType sourceType, TVarType destType);
[[noreturn]] void VarInvalidOp();
[[noreturn]] void VarBadIndexError();
[[noreturn]] void VarInvalidArgError();
[[noreturn]] void VarArrayCreateError();

} // namespace zf
