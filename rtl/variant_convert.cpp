// Conversions of variants to typed values and to other variant types, with the runtime's rules.

#include <cmath>
#include <limits>

#include "rtl/currency.h"
#include "rtl/date_format.h"
#include "rtl/float_text.h"
#include "rtl/int_text.h"
#include "rtl/numbers.h"
#include "rtl/variant.h"
#include "rtl/variant_internal.h"

namespace zf {

namespace {

using VA = VariantAccess;

bool IsSignedInt(TVarType t) {
    return t == varSmallint || t == varInteger || t == varShortInt || t == varInt64;
}
bool IsUnsignedInt(TVarType t) {
    return t == varByte || t == varWord || t == varLongWord || t == varQWord;
}

// Number text as the runtime's variant layer hands it to Val: thousand separators dropped, the decimal
// separator turned into '.'. Val allows leading blanks but no trailing ones, and the text must fit a
// short string.
bool PrepareNumberText(const std::string& text, std::string& prepared) {
    if (text.size() > 255) return false;
    const TFormatSettings& fs = DefaultFormatSettings();
    prepared.clear();
    for (char c : text) {
        if (c == fs.ThousandSeparator) continue;
        prepared += c == fs.DecimalSeparator ? '.' : c;
    }
    return !prepared.empty() && static_cast<unsigned char>(prepared.back()) > ' ';
}

bool TextToFloat(const std::string& text, double& value) {
    std::string prepared;
    return PrepareNumberText(text, prepared) && TryStrToFloat(prepared, value, TFormatSettings::Invariant());
}

bool TextToCurrency(const std::string& text, int64_t& scaled) {
    std::string prepared;
    Currency c;
    if (!PrepareNumberText(text, prepared) || !TryStrToCurr(prepared, c, TFormatSettings::Invariant()))
        return false;
    scaled = c.Raw();
    return true;
}

double FloatOf(const Variant& v) {
    TVarType t = v.VType();
    if (t == varSingle) return VA::Sgl(v);
    return VA::Dbl(v); // varDouble, varDate
}

[[noreturn]] void InvalidFloatOp() {
    throw EInvalidOp("Invalid floating point operation");
}

// Currency from a float after the runtime's range check (a float outside Currency is a type mismatch).
int64_t CheckedCurrency(double value) {
    constexpr double maxCurrency = 922337203685477.5807;
    if (std::isnan(value) || value > maxCurrency || value < -maxCurrency - 0.0001) VariantTypeMismatch();
    return Currency(value).Raw();
}

// Currency from an integer; the FPU's conversion fails beyond Currency's range.
int64_t CurrencyFromInt(long double value) {
    constexpr long double limit = 922337203685477.5807L;
    if (value > limit || value < -limit - 0.0001L) InvalidFloatOp();
    return static_cast<int64_t>(value) * Currency::Scale;
}

// Pascal's Round of a Currency: half to even on the scaled value.
int64_t RoundCurrency(int64_t scaled) {
    int64_t q = scaled / Currency::Scale, r = scaled % Currency::Scale;
    if (r > Currency::Scale / 2 || (r == Currency::Scale / 2 && (q & 1))) ++q;
    if (r < -Currency::Scale / 2 || (r == -Currency::Scale / 2 && (q & 1))) --q;
    return q;
}

} // namespace

// --- to ordinals ----------------------------------------------------------------------------------

int64_t VariantToInt64(const Variant& v) {
    TVarType t = v.VType();
    if (IsSignedInt(t)) return VA::Int(v);
    if (IsUnsignedInt(t)) return static_cast<int64_t>(VA::UInt(v));
    switch (t) {
    case varEmpty:
        return 0;
    case varSingle:
    case varDouble:
    case varDate:
        return Round(FloatOf(v));
    case varCurrency:
        return RoundCurrency(VA::Int(v));
    case varBoolean:
        return VA::Bool(v) ? -1 : 0;
    case varString:
    case varOleStr:
    case varUString: {
        int64_t value;
        if (!TryStrToInt64(VA::Str(v), value)) VariantTypeMismatch();
        return value;
    }
    default:
        VariantTypeMismatch();
    }
}

uint64_t VariantToQWord(const Variant& v) {
    if (IsTextType(v.VType())) {
        uint64_t value;
        if (!TryStrToQWord(VA::Str(v), value)) VariantTypeMismatch();
        return value;
    }
    if (IsUnsignedInt(v.VType())) return VA::UInt(v);
    return static_cast<uint64_t>(VariantToInt64(v));
}

// --- to floats ------------------------------------------------------------------------------------

double VariantToDouble(const Variant& v) {
    TVarType t = v.VType();
    if (IsSignedInt(t)) return static_cast<double>(VA::Int(v));
    if (IsUnsignedInt(t)) return static_cast<double>(VA::UInt(v));
    switch (t) {
    case varEmpty:
        return 0;
    case varSingle:
    case varDouble:
    case varDate:
        return FloatOf(v);
    case varCurrency:
        return Currency::FromRaw(VA::Int(v)).ToDouble();
    case varBoolean:
        return VA::Bool(v) ? -1 : 0;
    case varString:
    case varOleStr:
    case varUString: {
        double value;
        if (!TextToFloat(VA::Str(v), value)) VariantTypeMismatch();
        return value;
    }
    default:
        VariantTypeMismatch();
    }
}

float VariantToSingle(const Variant& v) {
    if (v.VType() == varSingle) return VA::Sgl(v);
    double d = VariantToDouble(v);
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        throw EOverflow("Floating point overflow");
    return static_cast<float>(d);
}

int64_t VariantToCurrency(const Variant& v) {
    TVarType t = v.VType();
    if (IsSignedInt(t)) return CurrencyFromInt(static_cast<long double>(VA::Int(v)));
    if (IsUnsignedInt(t)) return CurrencyFromInt(static_cast<long double>(VA::UInt(v)));
    switch (t) {
    case varEmpty:
        return 0;
    case varSingle:
    case varDouble:
    case varDate:
        return CheckedCurrency(FloatOf(v));
    case varCurrency:
        return VA::Int(v);
    case varBoolean:
        return VA::Bool(v) ? -Currency::Scale : 0;
    case varString:
    case varOleStr:
    case varUString: {
        int64_t scaled;
        if (!TextToCurrency(VA::Str(v), scaled)) VariantTypeMismatch();
        return scaled;
    }
    default:
        VariantTypeMismatch();
    }
}

TDateTime VariantToDate(const Variant& v) {
    TDateTime result;
    if (IsTextType(v.VType())) {
        if (!TryStrToDateTime(VA::Str(v), result)) VariantTypeMismatch();
    } else {
        result = VariantToDouble(v);
    }
    if (!(result >= MinDateTime && result <= MaxDateTime)) VariantTypeMismatch();
    return result;
}

// --- to Boolean and text --------------------------------------------------------------------------

bool VariantToBoolean(const Variant& v) {
    TVarType t = v.VType();
    if (IsSignedInt(t)) return VA::Int(v) != 0;
    if (IsUnsignedInt(t)) return VA::UInt(v) != 0;
    switch (t) {
    case varEmpty:
        return false;
    case varSingle:
    case varDouble:
    case varDate:
        return FloatOf(v) != 0;
    case varCurrency:
        return VA::Int(v) != 0;
    case varBoolean:
        return VA::Bool(v);
    case varString:
    case varOleStr:
    case varUString: {
        bool value;
        if (!TryStrToBool(VA::Str(v), value)) VariantTypeMismatch();
        return value;
    }
    default:
        VariantTypeMismatch();
    }
}

std::string VariantToText(const Variant& v) {
    TVarType t = v.VType();
    if (IsSignedInt(t)) return IntToStr(VA::Int(v));
    if (IsUnsignedInt(t)) return UIntToStr(VA::UInt(v));
    switch (t) {
    case varEmpty:
        return {};
    // The runtime prints a Single with the digits it holds (about ten), not those of its Double value.
    case varSingle:
        return FloatToStrF(static_cast<double>(VA::Sgl(v)), ffGeneral, 10, 0);
    case varDouble:
        return FloatToStr(VA::Dbl(v));
    case varCurrency:
        return FloatToStr(Currency::FromRaw(VA::Int(v)));
    case varDate: {
        TDateTime d = VA::Dbl(v);
        return std::trunc(d) == 0 ? TimeToStr(d) : DateTimeToStr(d);
    }
    case varBoolean:
        return VA::Bool(v) ? "True" : "False";
    case varString:
    case varOleStr:
    case varUString:
        return VA::Str(v);
    default:
        VariantTypeMismatch();
    }
}

// --- the accessors (Null is an error here, with the runtime's texts) ----------------------------

namespace {

void RejectNull(const Variant& v, TVarType destType) {
    if (v.VType() == varNull) VarCastError(varNull, destType);
}

} // namespace

Variant::Variant(Currency value) noexcept : FType(varCurrency), FInt(value.Raw()) {}

// The runtime's Integer conversion names Int64 in its Null error.
int32_t Variant::AsInteger() const {
    RejectNull(*this, varInt64);
    return VariantToLongInt(*this);
}
int64_t Variant::AsInt64() const {
    RejectNull(*this, varInt64);
    return VariantToInt64(*this);
}
uint64_t Variant::AsQWord() const {
    RejectNull(*this, varQWord);
    return VariantToQWord(*this);
}
double Variant::AsDouble() const {
    RejectNull(*this, varDouble);
    return VariantToDouble(*this);
}
bool Variant::AsBoolean() const {
    RejectNull(*this, varBoolean);
    return VariantToBoolean(*this);
}
std::string Variant::AsString() const {
    RejectNull(*this, varString);
    return VariantToText(*this);
}
Currency Variant::AsCurrency() const {
    RejectNull(*this, varCurrency);
    return Currency::FromRaw(VariantToCurrency(*this));
}
TDateTime Variant::AsDateTime() const {
    RejectNull(*this, varDate);
    return VariantToDate(*this);
}

std::string VarToStrDef(const Variant& v, const std::string& defaultValue) {
    return v.VType() == varNull ? defaultValue : VariantToText(v);
}
std::string VarToStr(const Variant& v) {
    return VarToStrDef(v, {});
}

TDateTime VarToDateTime(const Variant& v) {
    return VariantToDate(v);
}

// --- VarAsType ------------------------------------------------------------------------------------

namespace {

// Integer targets narrow the Int64 (or, for Byte and LongWord, the unsigned) ordinal, wrapping as the
// runtime does; unsigned text takes no minus sign.
template <class T> Variant Narrow(const Variant& v) {
    if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint32_t>)
        return Variant(static_cast<T>(VariantToQWord(v)));
    else
        return Variant(static_cast<T>(VariantToInt64(v)));
}

} // namespace

Variant VarAsType(const Variant& v, TVarType varType) {
    if (v.VType() == varType) return v;
    if (v.VType() == varNull) VarCastError(varNull, varType);
    switch (varType) {
    case varEmpty:
        return Variant();
    case varNull:
        return Null();
    case varSmallint:
        return Narrow<int16_t>(v);
    case varInteger:
        return Narrow<int32_t>(v);
    case varShortInt:
        return Narrow<int8_t>(v);
    case varByte:
        return Narrow<uint8_t>(v);
    case varWord:
        return Narrow<uint16_t>(v);
    case varLongWord:
        return Narrow<uint32_t>(v);
    case varInt64:
        return Variant(VariantToInt64(v));
    case varQWord:
        return Variant(VariantToQWord(v));
    case varSingle:
        return Variant(VariantToSingle(v));
    case varDouble:
        return Variant(VariantToDouble(v));
    case varCurrency:
        return VA::Currency(VariantToCurrency(v));
    case varDate:
        return VA::Date(VariantToDate(v));
    case varBoolean:
        return Variant(VariantToBoolean(v));
    case varString:
    case varOleStr:
    case varUString:
        return Variant::FromText(VariantToText(v), varType);
    default:
        VarCastError(v.VType(), varType);
    }
}

} // namespace zf
