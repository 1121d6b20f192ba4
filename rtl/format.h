#pragma once
// Format: the runtime's printf-like formatting over an "array of const".
//
//   Format("%s has %d items (%.1f%%)", {name, count, ratio})
//   Format("%1:s %0:s", {"world", "hello"}); Format("%*.*f", {8, 2, x}); Format("%-6s|", {"ab"})
//
// Specifiers: %d %u %x (integers), %e %f %g %n %m (floats and Currency), %s (texts and chars), %p (pointers),
// with [index:][-][width][.precision], where width and precision may be "*" (taken from the arguments).
// Floats are formatted as the runtime's Extended (a double argument is widened, as Pascal widens it).
// Failures raise EConvertError with the runtime's texts; an unknown specifier letter is an error too (the
// runtime would repeat the previous specifier's text). Width and precision count characters (code points),
// not bytes, and a width beyond 255 pads fully (the runtime's padding wraps at 256).

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "rtl/currency.h"
#include "rtl/format_settings.h"

namespace zf {

// The runtime's argument kinds, with its numbering.
enum TVarRecKind {
    vtInteger = 0,
    vtBoolean = 1,
    vtChar = 2,
    vtExtended = 3,
    vtString = 4,
    vtPointer = 5,
    vtPChar = 6,
    vtObject = 7,
    vtClass = 8,
    vtWideChar = 9,
    vtPWideChar = 10,
    vtAnsiString = 11,
    vtCurrency = 12,
    vtVariant = 13,
    vtInterface = 14,
    vtWideString = 15,
    vtInt64 = 16,
    vtQWord = 17,
    vtUnicodeString = 18,
};

// One argument of an "array of const". Integers map as the runtime maps them: up to 32 bits (unsigned 32-bit
// ones included, reinterpreted as signed, like a Cardinal) are vtInteger, int64 is vtInt64, uint64 vtQWord.
// Texts are copied, so a TVarRec may outlive the string it was made from.
class TVarRec {
public:
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) TVarRec(I v) {
        if constexpr (sizeof(I) <= 4) {
            FKind = vtInteger;
            FInt = static_cast<int32_t>(v);
        } else if constexpr (std::is_signed_v<I>) {
            FKind = vtInt64;
            FInt = static_cast<int64_t>(v);
        } else {
            FKind = vtQWord;
            FInt = static_cast<int64_t>(static_cast<uint64_t>(v));
        }
    }
    TVarRec(bool v) : FKind(vtBoolean), FInt(v) {}
    TVarRec(char v) : FKind(vtChar), FInt(static_cast<unsigned char>(v)) {}
    TVarRec(float v) : FKind(vtExtended), FFloat(v) {}
    TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
    TVarRec(long double v) : FKind(vtExtended), FFloat(v) {}
    TVarRec(Currency v) : FKind(vtCurrency), FInt(v.Raw()) {}
    TVarRec(const char* v) : FKind(vtPChar), FText(v ? v : "") {}
    TVarRec(std::string v) : FKind(vtAnsiString), FText(std::move(v)) {}
    TVarRec(std::string_view v) : FKind(vtAnsiString), FText(v) {}
    TVarRec(const void* v) : FKind(vtPointer), FPointer(v) {}
    TVarRec(std::nullptr_t) : FKind(vtPointer) {}

    TVarRecKind Kind() const { return FKind; }
    int32_t VInteger() const { return static_cast<int32_t>(FInt); }
    int64_t VInt64() const { return FInt; }
    uint64_t VQWord() const { return static_cast<uint64_t>(FInt); }
    bool VBoolean() const { return FInt != 0; }
    char VChar() const { return static_cast<char>(FInt); }
    long double VExtended() const { return FFloat; }
    Currency VCurrency() const { return Currency::FromRaw(FInt); }
    const std::string& VText() const { return FText; } // vtAnsiString, vtPChar
    const void* VPointer() const { return FPointer; }

private:
    TVarRecKind FKind;
    int64_t FInt = 0;
    long double FFloat = 0;
    std::string FText;
    const void* FPointer = nullptr;
};

std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args);
std::string Format(std::string_view fmt, std::initializer_list<TVarRec> args,
                   const TFormatSettings& settings);
std::string Format(std::string_view fmt, std::span<const TVarRec> args);
std::string Format(std::string_view fmt, std::span<const TVarRec> args, const TFormatSettings& settings);

} // namespace zf
