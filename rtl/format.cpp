#include "rtl/format.h"

#include <charconv>
#include <algorithm>
#include <climits>
#include <cstdint>

#include "rtl/exceptions.h"
#include "rtl/float_text.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// One pass over a format string. Argument selection follows the runtime: an explicit "n:" index sets the
// position from which later specifiers continue, and "*" takes its value from the next argument.
class Formatter {
public:
    Formatter(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings)
        : FFmt(fmt), FArgs(args), FSettings(settings) {}

    // Each specifier writes its text straight into the result.
    std::string Run() {
        FOut.reserve(FFmt.size() + 32);
        size_t pos = 0;
        const size_t len = FFmt.size();
        while (pos < len) {
            size_t percent = FFmt.find('%', pos);
            if (percent == std::string_view::npos) percent = len;
            if (percent > pos) FOut.append(FFmt, pos, percent - pos);
            pos = percent;
            // A "%" as the very last character is dropped, as the runtime does.
            if (pos + 1 < len) {
                const size_t start = FOut.size();
                Specifier(pos);
                Pad(start);
            }
            ++pos;
        }
        return std::move(FOut);
    }

private:
    [[noreturn]] void Fail(const char* prefix, const char* suffix = "\"") const {
        throw EConvertError(std::string(prefix) + std::string(FFmt) + suffix);
    }
    [[noreturn]] void InvalidFormat() const { Fail("Invalid format specifier : \""); }
    [[noreturn]] void InvalidArgIndex() const { Fail("Invalid argument index in format \""); }
    [[noreturn]] void MissingArgument() const { Fail("Missing argument in format \""); }

    // Reads a number or "*" at `pos`; -1 when there is neither.
    int ReadNumber(size_t& pos) {
        size_t start = pos;
        while (pos < FFmt.size() && FFmt[pos] >= '0' && FFmt[pos] <= '9')
            ++pos;
        if (pos >= FFmt.size()) InvalidFormat();
        if (FFmt[pos] == '*') {
            int argIndex = FIndex == -1 ? FArgPos : FIndex;
            if (pos > start || argIndex < 0 || argIndex >= static_cast<int>(FArgs.size())) InvalidFormat();
            if (FIndex != -1) ++FIndex;
            FArgPos = argIndex + 1;
            const TVarRec& arg = FArgs[argIndex];
            int value;
            switch (arg.Kind()) {
            case vtInteger:
                value = arg.VInteger();
                break;
            case vtInt64:
            case vtQWord:
                value = static_cast<int32_t>(arg.VInt64());
                break;
            default:
                InvalidFormat();
            }
            ++pos;
            return value;
        }
        if (pos == start) return -1;
        // A width or precision has a digit or two: read in line, refused past int as before.
        int64_t value = 0;
        for (size_t i = start; i < pos; ++i) {
            value = value * 10 + (FFmt[i] - '0');
            if (value > INT_MAX) InvalidFormat();
        }
        return static_cast<int>(value);
    }

    // Format strings come from settings, translations and scripts: a width or precision that would make a
    // text of more than MaxSize characters is refused rather than allocated.
    static constexpr int MaxSize = 1 << 20;
    int Sized(int value) const {
        // INT_MIN stays: the runtime takes it as no width at all.
        if (value != -1 && value != INT_MIN && (value > MaxSize || value < -MaxSize)) InvalidFormat();
        return value;
    }

    // Picks the argument for the current specifier when it has kind `kind`; with `required`, a missing or
    // different argument is an error.
    bool TakeArg(TVarRecKind kind, bool required) {
        FDoArg = FIndex == -1 ? FArgPos : FIndex;
        if (FDoArg < 0 || FDoArg >= static_cast<int>(FArgs.size()) || FArgs[FDoArg].Kind() != kind) {
            if (required) InvalidArgIndex();
            FArgPos = FDoArg;
            return false;
        }
        FArgPos = FDoArg + 1;
        return true;
    }
    const TVarRec& Arg() const { return FArgs[FDoArg]; }
    // The character at `pos`; past the end a NUL, like the runtime's terminated strings.
    char At(size_t pos) const { return pos < FFmt.size() ? FFmt[pos] : '\0'; }

    void Specifier(size_t& pos) {
        FIndex = -1;
        FWidth = -1;
        FPrecision = -1;
        FLeft = false;
        ++pos;
        if (At(pos) == '%') {
            FOut += '%';
            return;
        }
        // [index:]
        const size_t start = pos;
        int value = At(pos) == ':' ? 0 : ReadNumber(pos);
        if (At(pos) == ':') {
            if (value == -1) MissingArgument();
            if (value < 0) InvalidArgIndex();
            FIndex = value;
            value = -1;
            ++pos;
        }
        // [-]
        if (At(pos) == '-') {
            FLeft = true;
            ++pos;
        }
        // [width]: a number read above without ":" is the width; where nothing was read, there is none
        if (value == -1 && pos != start) value = ReadNumber(pos);
        if (value != -1) FWidth = Sized(value);
        // [.precision]
        if (At(pos) == '.') {
            ++pos;
            int precision = Sized(ReadNumber(pos));
            FPrecision = precision == -1 ? 0 : precision;
        }
        switch (At(pos)) {
        case 'd':
        case 'D':
            return Decimal();
        case 'u':
        case 'U':
            return Unsigned();
        case 'x':
        case 'X':
            return Hex();
        case 'e':
        case 'E':
            return Float(ffExponent);
        case 'f':
        case 'F':
            return Float(ffFixed);
        case 'g':
        case 'G':
            return Float(ffGeneral);
        case 'n':
        case 'N':
            return Float(ffNumber);
        case 'm':
        case 'M':
            return Float(ffCurrency);
        case 's':
        case 'S':
            return Text();
        case 'p':
        case 'P':
            return Pointer();
        case '%':
            FOut += '%';
            return;
        // The runtime repeats the previous specifier's text for an unknown letter; an error is more useful.
        default:
            InvalidFormat();
        }
    }

    // Writes the digits of an integer, zeros before them up to the precision.
    template <class I> void ZeroPadded(I value) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const int length = static_cast<int>(end - digits);
        int zeros = FPrecision - length;
        if (zeros <= 0) {
            FOut.append(digits, static_cast<size_t>(end - digits));
            return;
        }
        // The sign counts in the length, so a negative number gets one more zero.
        const char* first = digits;
        if (*first == '-') {
            FOut += '-';
            ++first;
            ++zeros;
        }
        FOut.append(static_cast<size_t>(zeros), '0');
        FOut.append(first, static_cast<size_t>(end - first));
    }

    void Decimal() {
        if (TakeArg(vtInteger, false)) {
            AbsoluteWidth();
            ZeroPadded(Arg().VInteger());
        } else if (TakeArg(vtInt64, false)) {
            AbsoluteWidth();
            ZeroPadded(Arg().VInt64());
        } else {
            TakeArg(vtQWord, true);
            AbsoluteWidth();
            ZeroPadded(static_cast<int64_t>(Arg().VQWord()));
        }
    }

    // %d and %u take a negative width ("*" from a negative argument) as its magnitude. -1 stays "none": a
    // width of 1 pads no number.
    void AbsoluteWidth() {
        if (FWidth < -1 && FWidth != INT_MIN) FWidth = -FWidth;
    }

    void Unsigned() {
        if (TakeArg(vtInteger, false)) {
            AbsoluteWidth();
            ZeroPadded(static_cast<uint32_t>(Arg().VInteger()));
        } else if (TakeArg(vtInt64, false)) {
            AbsoluteWidth();
            ZeroPadded(static_cast<uint64_t>(Arg().VInt64()));
        } else {
            TakeArg(vtQWord, true);
            AbsoluteWidth();
            ZeroPadded(Arg().VQWord());
        }
    }

    void HexDigits(uint64_t v, int count) {
        const size_t start = FOut.size();
        FOut.append(static_cast<size_t>(count), '0');
        char* digits = FOut.data() + start;
        for (int i = count - 1; i >= 0 && v != 0; --i, v >>= 4)
            digits[i] = "0123456789ABCDEF"[v & 15];
    }

    void Hex() {
        uint64_t v;
        int limit;
        if (TakeArg(vtInteger, false)) {
            v = static_cast<uint32_t>(Arg().VInteger());
            limit = 16;
        } else if (TakeArg(vtQWord, false)) {
            v = Arg().VQWord();
            limit = 31;
        } else {
            TakeArg(vtInt64, true);
            v = static_cast<uint64_t>(Arg().VInt64());
            limit = 31;
        }
        if (FPrecision > limit) return HexDigits(v, limit);
        int needed = 1;
        while (needed < 16 && (uint64_t(1) << (needed * 4)) <= v)
            ++needed;
        HexDigits(v, std::max(needed, FPrecision));
    }

    void Float(TFloatFormat format) {
        // %m prefers a float argument, the others a Currency one; the runtime checks them in that order.
        bool currency;
        if (format == ffCurrency) {
            currency = !TakeArg(vtExtended, false);
            if (currency) TakeArg(vtCurrency, true);
        } else {
            currency = TakeArg(vtCurrency, false);
            if (!currency) TakeArg(vtExtended, true);
        }
        int precision = 9999, digits = FPrecision;
        if (format == ffExponent || format == ffGeneral) {
            precision = FPrecision;
            digits = 3;
        }
        if (currency)
            FOut += FloatToStrF(Arg().VCurrency(), format, precision, digits, FSettings);
        else if (format == ffFixed)
            AppendFloatFixed(FOut, Arg().VExtended(), digits, FSettings);
        else
            FOut += FloatToStrF(Arg().VExtended(), format, precision, digits, FSettings);
    }

    void Text() {
        std::string_view s;
        char c;
        if (TakeArg(vtChar, false)) {
            c = Arg().VChar();
            s = std::string_view(&c, 1);
        } else if (TakeArg(vtPChar, false)) {
            s = Arg().VText();
        } else {
            TakeArg(vtAnsiString, true);
            s = Arg().VText();
        }
        // Precision cuts characters (code points), not bytes.
        if (FPrecision != -1) {
            if (FPrecision <= 0) return;
            s = s.substr(0, Utf8ByteOffset(s, static_cast<size_t>(FPrecision)));
        }
        FOut.append(s);
    }

    void Pointer() {
        TakeArg(vtPointer, true);
        HexDigits(reinterpret_cast<uintptr_t>(Arg().VPointer()), sizeof(uintptr_t) * 2);
    }

    // Pads the text written from `start` on to the width.
    void Pad(size_t start) {
        if (FWidth == -1) return;
        size_t length = Utf8Length(std::string_view(FOut).substr(start));
        if (static_cast<int>(length) >= FWidth) return;
        size_t fill = FWidth - length;
        if (FLeft)
            FOut.append(fill, ' ');
        else
            FOut.insert(start, fill, ' ');
    }

    std::string_view FFmt;
    std::span<const TVarRec> FArgs;
    std::string FOut;
    const TFormatSettings& FSettings;
    int FArgPos = 0;
    int FDoArg = 0;
    int FIndex = -1;
    int FWidth = -1;
    int FPrecision = -1;
    bool FLeft = false;
};

} // namespace

std::string Format(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings) {
    return Formatter(fmt, args, settings).Run();
}

std::string Format(std::string_view fmt, std::span<const TVarRec> args) {
    return Format(fmt, args, DefaultFormatSettings());
}

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args,
                   const TFormatSettings& settings) {
    return Format(fmt, std::span<const TVarRec>(args.begin(), args.size()), settings);
}

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args) {
    return Format(fmt, args, DefaultFormatSettings());
}

} // namespace zf
