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

// The runtime converts all source types of a kind alike; each typed conversion below says what it makes of
// every kind, and anything else is a type mismatch.
enum class TSourceKind { Empty, Signed, Unsigned, Float, Currency, Boolean, Text, Other };

// Sorts a type code into the kind the conversions below switch on. The kind also settles which
// reader fits the storage: VA::Int for Signed, VA::UInt for Unsigned, FloatOf for Float. A new
// type belongs under the kind that matches its storage.
TSourceKind KindOf(TVarType t) {
    switch (t) {
    case varEmpty:
        return TSourceKind::Empty;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varInt64:
        return TSourceKind::Signed;
    case varByte:
    case varWord:
    case varLongWord:
    case varQWord:
        return TSourceKind::Unsigned;
    case varSingle:
    case varDouble:
    case varDate:
        return TSourceKind::Float;
    case varCurrency:
        return TSourceKind::Currency;
    case varBoolean:
        return TSourceKind::Boolean;
    case varString:
    case varOleStr:
    case varUString:
        return TSourceKind::Text;
    // Null and array types land here, so converting one ends in a type mismatch.
    default:
        return TSourceKind::Other;
    }
}

// A text source read by one of the Try parsers; text that does not parse is a type mismatch.
template <class T, class Parse> T ParsedText(const Variant& v, Parse tryParse) {
    T value;
    if (!tryParse(VA::Str(v), value)) VariantTypeMismatch();
    return value;
}

// Number text as the runtime's variant layer hands it to Val: thousand separators dropped, the decimal
// separator turned into '.'. Val allows leading blanks but no trailing ones, and the text must fit a
// short string.
bool PrepareNumberText(const std::string& text, std::string& prepared) {
    // The length is taken before separators are dropped, so 256 characters are refused even if the
    // number in them is shorter.
    if (text.size() > 255) return false;
    const TFormatSettings& fs = DefaultFormatSettings();
    prepared.clear();
    for (char c : text) {
        // With '.' for thousands and ',' for decimals, "1.234,5" becomes "1234.5".
        if (c == fs.ThousandSeparator) continue;
        prepared += c == fs.DecimalSeparator ? '.' : c;
    }
    // The cast keeps UTF-8 bytes above 127 from comparing as negative where char is signed.
    return !prepared.empty() && static_cast<unsigned char>(prepared.back()) > ' ';
}

bool TextToFloat(const std::string& text, double& value) {
    std::string prepared;
    // The user's separators are replaced by now, so the parse takes the invariant settings; the
    // default ones could misread the '.'.
    return PrepareNumberText(text, prepared) && TryStrToFloat(prepared, value, TFormatSettings::Invariant());
}

// Gives the amount as its scaled integer, so "1.5" yields 15000. `scaled` is written only on
// success.
bool TextToCurrency(const std::string& text, int64_t& scaled) {
    std::string prepared;
    Currency c;
    if (!PrepareNumberText(text, prepared) || !TryStrToCurr(prepared, c, TFormatSettings::Invariant()))
        return false;
    scaled = c.Raw();
    return true;
}

// For values of the Float kind only; it would misread the storage of an integer or a Currency.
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
    // NaN needs its own test because both comparisons are false for it. The lower bound lies
    // 0.0001 further out, as a signed 64-bit integer has one more negative value than positive
    // ones.
    if (std::isnan(value) || value > maxCurrency || value < -maxCurrency - 0.0001) VariantTypeMismatch();
    return Currency(value).Raw();
}

// Currency from an integer; the FPU's conversion fails beyond Currency's range.
int64_t CurrencyFromInt(long double value) {
    constexpr long double limit = 922337203685477.5807L;
    // The largest whole amount to pass is 922337203685477; one more, times 10000, would not fit 64
    // bits.
    if (value > limit || value < -limit - 0.0001L) InvalidFloatOp();
    return static_cast<int64_t>(value) * Currency::Scale;
}

// Pascal's Round of a Currency: half to even on the scaled value.
int64_t RoundCurrency(int64_t scaled) {
    // Division truncates towards zero, so r carries the sign of the amount and each sign has its
    // own line. 2.5 is 25000: q is 2, r is 5000, and the even q stays. 3.5 gives the odd q 3,
    // which goes to 4; -3.5 likewise goes to -4.
    int64_t q = scaled / Currency::Scale, r = scaled % Currency::Scale;
    if (r > Currency::Scale / 2 || (r == Currency::Scale / 2 && (q & 1))) ++q;
    if (r < -Currency::Scale / 2 || (r == -Currency::Scale / 2 && (q & 1))) --q;
    return q;
}

} // namespace

// --- to ordinals ----------------------------------------------------------------------------------

int64_t VariantToInt64(const Variant& v) {
    switch (KindOf(v.VType())) {
    case TSourceKind::Empty:
        return 0;
    case TSourceKind::Signed:
        return VA::Int(v);
    case TSourceKind::Unsigned:
        // A QWord above the Int64 range keeps its bits and comes out negative:
        // 18446744073709551615 becomes -1.
        return static_cast<int64_t>(VA::UInt(v));
    case TSourceKind::Float:
        return Round(FloatOf(v));
    case TSourceKind::Currency:
        return RoundCurrency(VA::Int(v));
    case TSourceKind::Boolean:
        // True is -1, all bits set, so narrowing it to a Byte gives 255.
        return VA::Bool(v) ? -1 : 0;
    case TSourceKind::Text:
        return ParsedText<int64_t>(v, TryStrToInt64);
    case TSourceKind::Other:
        break;
    }
    VariantTypeMismatch();
}

uint64_t VariantToQWord(const Variant& v) {
    switch (KindOf(v.VType())) {
    case TSourceKind::Text:
        return ParsedText<uint64_t>(v, TryStrToQWord);
    case TSourceKind::Unsigned:
        return VA::UInt(v);
    default:
        // The other kinds go through Int64 and keep its bits, so -1 and True both become
        // 18446744073709551615.
        return static_cast<uint64_t>(VariantToInt64(v));
    }
}

// --- to floats ------------------------------------------------------------------------------------

double VariantToDouble(const Variant& v) {
    switch (KindOf(v.VType())) {
    case TSourceKind::Empty:
        return 0;
    case TSourceKind::Signed:
        return static_cast<double>(VA::Int(v));
    case TSourceKind::Unsigned:
        return static_cast<double>(VA::UInt(v));
    case TSourceKind::Float:
        return FloatOf(v);
    case TSourceKind::Currency:
        return Currency::FromRaw(VA::Int(v)).ToDouble();
    case TSourceKind::Boolean:
        return VA::Bool(v) ? -1 : 0;
    case TSourceKind::Text:
        return ParsedText<double>(v, TextToFloat);
    case TSourceKind::Other:
        break;
    }
    VariantTypeMismatch();
}

float VariantToSingle(const Variant& v) {
    if (v.VType() == varSingle) return VA::Sgl(v);
    double d = VariantToDouble(v);
    // Infinity and NaN pass on to the cast; a finite value beyond the Single range, such as 1e39,
    // raises instead of turning into infinity.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        throw EOverflow("Floating point overflow");
    return static_cast<float>(d);
}

// The result is the scaled integer: the Integer 3 gives 30000, True gives -10000. Out of range, an
// integer raises EInvalidOp through CurrencyFromInt, a float a type mismatch through
// CheckedCurrency.
int64_t VariantToCurrency(const Variant& v) {
    switch (KindOf(v.VType())) {
    case TSourceKind::Empty:
        return 0;
    case TSourceKind::Signed:
        return CurrencyFromInt(static_cast<long double>(VA::Int(v)));
    case TSourceKind::Unsigned:
        return CurrencyFromInt(static_cast<long double>(VA::UInt(v)));
    case TSourceKind::Float:
        return CheckedCurrency(FloatOf(v));
    case TSourceKind::Currency:
        return VA::Int(v);
    case TSourceKind::Boolean:
        return VA::Bool(v) ? -Currency::Scale : 0;
    case TSourceKind::Text:
        return ParsedText<int64_t>(v, TextToCurrency);
    case TSourceKind::Other:
        break;
    }
    VariantTypeMismatch();
}

TDateTime VariantToDate(const Variant& v) {
    TDateTime result;
    // Text is parsed as a date, not as a number; any other value counts as days, so Empty gives 0.
    if (IsTextType(v.VType())) {
        if (!TryStrToDateTime(VA::Str(v), result)) VariantTypeMismatch();
    } else {
        result = VariantToDouble(v);
    }
    // Written as a negation so that NaN, for which both comparisons are false, is refused along
    // with dates out of range.
    if (!(result >= MinDateTime && result <= MaxDateTime)) VariantTypeMismatch();
    return result;
}

// --- to Boolean and text --------------------------------------------------------------------------

bool VariantToBoolean(const Variant& v) {
    switch (KindOf(v.VType())) {
    case TSourceKind::Empty:
        return false;
    case TSourceKind::Signed:
        return VA::Int(v) != 0;
    case TSourceKind::Unsigned:
        return VA::UInt(v) != 0;
    case TSourceKind::Float:
        return FloatOf(v) != 0;
    case TSourceKind::Currency:
        // The scaled value is tested without rounding, so 0.0001 is True here although
        // VariantToInt64 makes it 0.
        return VA::Int(v) != 0;
    case TSourceKind::Boolean:
        return VA::Bool(v);
    case TSourceKind::Text:
        return ParsedText<bool>(v, TryStrToBool);
    case TSourceKind::Other:
        break;
    }
    VariantTypeMismatch();
}

std::string VariantToText(const Variant& v) {
    switch (KindOf(v.VType())) {
    case TSourceKind::Empty:
        return {};
    case TSourceKind::Signed:
        return IntToStr(VA::Int(v));
    case TSourceKind::Unsigned:
        return UIntToStr(VA::UInt(v));
    case TSourceKind::Float:
        // The runtime prints a Single with the digits it holds (about ten), not those of its Double value.
        if (v.VType() == varSingle) return FloatToStrF(static_cast<double>(VA::Sgl(v)), ffGeneral, 10, 0);
        if (v.VType() == varDouble) return FloatToStr(VA::Dbl(v));
        {
            TDateTime d = VA::Dbl(v); // varDate
            // A date without whole days prints as a time alone: 0.5 and -0.5 both truncate to
            // zero, while 1.5 prints date and time.
            return std::trunc(d) == 0 ? TimeToStr(d) : DateTimeToStr(d);
        }
    case TSourceKind::Currency:
        return FloatToStr(Currency::FromRaw(VA::Int(v)));
    case TSourceKind::Boolean:
        return VA::Bool(v) ? "True" : "False";
    case TSourceKind::Text:
        return VA::Str(v);
    case TSourceKind::Other:
        break;
    }
    VariantTypeMismatch();
}

// --- the accessors (Null is an error here, with the runtime's texts) ----------------------------

namespace {

// Has to run before the conversion, which would report Null as a plain mismatch without naming the
// types.
void RejectNull(const Variant& v, TVarType destType) {
    if (v.VType() == varNull) VarCastError(varNull, destType);
}

} // namespace

Variant::Variant(Currency value) noexcept : FType(varCurrency), FInt(value.Raw()) {}

// The runtime's Integer conversion names Int64 in its Null error.
int32_t Variant::AsInteger() const {
    RejectNull(*this, varInt64);
    // Keeps the low 32 bits of the Int64, so 4294967297 comes out as 1.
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
std::string Variant::AsString() const& {
    RejectNull(*this, varString);
    return VariantToText(*this);
}
std::string Variant::AsString() && {
    // A temporary text variant gives up its string instead of copying it. Other types, Null among
    // them, go to the const overload, which rejects Null and converts the rest.
    if (IsTextType(FType)) return std::move(FStr);
    return static_cast<const Variant&>(*this).AsString();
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
    // Only Null takes the default; Empty is converted and gives empty text.
    return v.VType() == varNull ? defaultValue : VariantToText(v);
}
std::string VarToStr(const Variant& v) {
    return VarToStrDef(v, {});
}

// Null ends in VariantToDate's general mismatch here, not in the named cast error of AsDateTime.
TDateTime VarToDateTime(const Variant& v) {
    return VariantToDate(v);
}

// --- VarAsType ------------------------------------------------------------------------------------

namespace {

// Integer targets narrow the Int64 (or, for Byte and LongWord, the unsigned) ordinal, wrapping as the
// runtime does; unsigned text takes no minus sign.
template <class T> Variant Narrow(const Variant& v) {
    // Narrowing keeps the low bits: 300 to Byte gives 44, 40000 to Smallint gives -25536. Word
    // goes through Int64, so its text may carry a minus sign.
    if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint32_t>)
        return Variant(static_cast<T>(VariantToQWord(v)));
    else
        return Variant(static_cast<T>(VariantToInt64(v)));
}

} // namespace

Variant VarAsType(const Variant& v, TVarType varType) {
    // Comes before the Null check, so that Null to varNull is a plain copy and not an error.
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
        // Variant's constructor would make an Int64 of the scaled number, so the type is set
        // explicitly.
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
