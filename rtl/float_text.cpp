#include "rtl/float_text.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "rtl/exceptions.h"

namespace zf {

using detail::DecimalDigits;
using detail::FloatProfile;

namespace {

// The runtime computes 17 digits for Double and 21 for Extended, then cuts further with its own rounding.
constexpr FloatProfile kDoubleProfile{17, 3, 17, 17, false};
constexpr FloatProfile kExtendedProfile{21, 4, 17, 17, false};
constexpr FloatProfile kSingleProfile{10, 2, 17, 17, false};
constexpr int kMaxStrLength = 255; // Str() builds a shortstring

bool IsZero(const DecimalDigits& v) {
    return v.count == 0;
}

// Cuts `digits` to `keep` digits, rounding half up. Returns true when the carry added a leading digit.
// `nudge` reproduces the runtime's guard against its digit generator's "...4999999x" tails: a cut digit 4
// followed only by 9s up to a last-but-one digit of 8 or 9 rounds up as well.
bool RoundDigits(char* digits, int& n, int keep, bool nudge) {
    if (keep >= n) return false;
    if (keep < 0) {
        n = 0;
        return false;
    }
    char roundDigit = digits[keep];
    if (nudge && roundDigit == '4' && keep < n - 3 && digits[n - 2] >= '8') {
        int i = n - 3;
        while (i > keep && digits[i] == '9')
            --i;
        if (i == keep) roundDigit = '9';
    }
    n = keep;
    if (roundDigit < '5') return false;
    for (int i = keep - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            ++digits[i];
            n = i + 1; // the digits after the carry are zeros: drop them, as the runtime does
            return false;
        }
    }
    digits[0] = '1';
    n = 1;
    return true;
}

bool RoundDigits(std::string& digits, int keep, bool nudge) {
    int n = static_cast<int>(digits.size());
    bool carried = RoundDigits(digits.data(), n, keep, nudge);
    digits.resize(static_cast<size_t>(n));
    return carried;
}

// A working copy of a value's digits, rounded in place.
struct TDigitCopy {
    explicit TDigitCopy(const DecimalDigits& v) : n(v.count) { std::copy_n(v.digits, n, digits); }
    char digits[DecimalDigits::MaxDigits];
    int n;
    std::string_view View() const { return {digits, static_cast<size_t>(n)}; }
};

// ---- The runtime's digit generation ----
//
// The runtime computes the digits of an Extended from a 96-bit fixed-point product of the value and a cached
// power of ten (1E+37 steps), rounds them half to even to 17 (Double) or 21 (Extended) digits, and keeps the
// digits its integer part produced, trailing zeros included. Where the product is inexact, a value whose
// decimal expansion ends exactly on a tie can round either way, so we compute that product the same way
// rather than from the exact value.

using u128 = unsigned __int128;

// A normalized 96-bit power of ten: f * 2^e, 2^95 <= f < 2^96, rounded to nearest.
struct Power96 {
    u128 f;
    int e;
};

// Little-endian base-2^32 natural numbers, just enough to build powers of ten exactly.
class BigNat {
public:
    explicit BigNat(uint32_t v) : FWords{v} {}
    static BigNat PowerOfTwo(int n) {
        BigNat r(0);
        r.FWords.assign(n / 32 + 1, 0);
        r.FWords.back() = uint32_t(1) << (n % 32);
        return r;
    }
    void MulSmall(uint32_t m) {
        uint64_t carry = 0;
        for (uint32_t& w : FWords) {
            uint64_t t = uint64_t(w) * m + carry;
            w = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        if (carry) FWords.push_back(static_cast<uint32_t>(carry));
    }
    void DivSmall(uint32_t d) {
        uint64_t rem = 0;
        for (size_t i = FWords.size(); i-- > 0;) {
            uint64_t t = (rem << 32) | FWords[i];
            FWords[i] = static_cast<uint32_t>(t / d);
            rem = t % d;
        }
        while (FWords.size() > 1 && FWords.back() == 0)
            FWords.pop_back();
    }
    int BitLength() const {
        return static_cast<int>(FWords.size() - 1) * 32 + (32 - std::countl_zero(FWords.back()));
    }
    bool Bit(int i) const { return i >= 0 && (FWords[i / 32] >> (i % 32)) & 1; }
    // The top 96 bits rounded to nearest; `carried` tells that rounding up added a bit (the result is
    // halved).
    u128 Top96(bool& carried) const {
        int low = BitLength() - 96;
        u128 f = 0;
        for (int i = BitLength() - 1; i >= std::max(low, 0); --i)
            f = (f << 1) | Bit(i);
        if (low < 0) f <<= -low;
        carried = false;
        if (Bit(low - 1)) { // ties cannot occur: a power of five has no trailing zero bits
            ++f;
            if (f >> 96) {
                f >>= 1;
                carried = true;
            }
        }
        return f;
    }

private:
    std::vector<uint32_t> FWords;
};

Power96 ComputePower(int k) {
    bool carried = false;
    if (k >= 0) {
        BigNat p(1);
        for (int i = 0; i < k; ++i)
            p.MulSmall(5);
        int length = p.BitLength();
        u128 f = p.Top96(carried);
        return {f, k + length - 96 + carried};
    }
    // 10^k = 2^k / 5^-k: divide a large power of two by five, -k times (the floors compose exactly).
    int m = -k;
    int n = 3 * m + 100;
    BigNat q = BigNat::PowerOfTwo(n);
    for (int i = 0; i < m; ++i)
        q.DivSmall(5);
    int length = q.BitLength();
    u128 f = q.Top96(carried);
    return {f, length - 96 - n + k + carried};
}

constexpr int kPowerGridMin = -5032; // the cached powers are 10^(kPowerGridMin + 37 i), i < kPowerGridCount
constexpr int kPowerGridStep = 37;
constexpr int kPowerGridCount = 272;

// Each power is built once, when a value first needs it; later readers take it without the lock.
const Power96& CachedPower(int index) {
    static std::array<Power96, kPowerGridCount> cache;
    static std::array<std::atomic<bool>, kPowerGridCount> ready;
    static std::mutex mutex;
    if (!ready[index].load(std::memory_order_acquire)) {
        std::lock_guard lock(mutex);
        if (!ready[index].load(std::memory_order_relaxed)) {
            cache[index] = ComputePower(kPowerGridMin + index * kPowerGridStep);
            ready[index].store(true, std::memory_order_release);
        }
    }
    return cache[index];
}

constexpr std::array<uint64_t, 20> kPowersOfTen = [] {
    std::array<uint64_t, 20> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// "00" to "99": two digits a step.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Decimal digits of a positive value f * 2^e (f normalized to 96 bits), as the runtime generates them.
DecimalDigits GenerateDigits(u128 f, int e, int need) {
    constexpr int kAlpha = -93, kGamma = 30;
    int e10 = 0;
    if (e < kAlpha || e > kGamma) {
        // The decade that brings the exponent into range, estimated as the runtime does (in double).
        int x = kAlpha - e;
        double estimate = x * 0.301029995663981195213738894724493027;
        int mk = static_cast<int>(estimate);
        if (x > 0 && estimate != mk) ++mk;
        int index = 0;
        if (mk > kPowerGridMin) {
            index = (mk - kPowerGridMin + kPowerGridStep - 1) / kPowerGridStep;
            index = std::min(index, kPowerGridCount - 1);
        }
        const Power96& c = CachedPower(index);
        e10 = kPowerGridMin + index * kPowerGridStep;
        if (e10 != 0) {
            // 96 x 96 bits, keeping the top 96 rounded half up.
            u128 xh = f >> 64, xl = static_cast<uint64_t>(f), yh = c.f >> 64, yl = static_cast<uint64_t>(c.f);
            u128 low = xl * yl, mid1 = xh * yl, mid2 = xl * yh, high = xh * yh;
            u128 midSum = (low >> 64) + static_cast<uint64_t>(mid1) + static_cast<uint64_t>(mid2);
            u128 upper = high + (mid1 >> 64) + (mid2 >> 64) + (midSum >> 64); // product >> 128
            uint64_t lower = static_cast<uint64_t>(midSum);                   // bits 64..127 of the product
            // product >> 96, rounded at bit 95
            u128 shifted = (upper << 32) | (lower >> 32);
            if ((lower >> 31) & 1) ++shifted;
            f = shifted;
            e = e + c.e + 96;
        }
    }
    u128 integer, fraction = 0, mask = 0;
    if (e >= 0) {
        integer = f << e;
    } else {
        integer = f >> -e;
        mask = (u128(1) << -e) - 1;
        fraction = f & mask;
    }
    // The integer part has at most 39 digits; the fraction adds digits only up to need + 1.
    char digits[48];
    int n = 0;
    if (integer >> 64 == 0) {
        // The usual case: 128-bit division goes through a library call per digit, 64-bit does not.
        if (integer != 0)
            n = static_cast<int>(std::to_chars(digits, digits + 20, static_cast<uint64_t>(integer)).ptr - digits);
    } else {
        for (; integer != 0; integer /= 10)
            digits[n++] = static_cast<char>('0' + static_cast<int>(integer % 10));
        std::reverse(digits, digits + n);
    }
    int pointPos = n;
    if (fraction != 0) {
        // Several digits per step: the fraction has -e bits, so a multiplier below 2^(128 + e) cannot
        // overflow; (127 + e) * 0.3 decimal digits stay below that.
        const int shift = -e;
        const int chunk = std::clamp((127 - shift) * 3 / 10, 1, 19);
        while (n < need + 1 && fraction != 0) {
            const int count = std::min(chunk, need + 1 - n);
            fraction *= kPowersOfTen[count];
            auto value = static_cast<uint64_t>(fraction >> shift);
            fraction &= mask;
            char* out = digits + n;
            int i = count - 1;
            for (; i > 0; i -= 2, value /= 100) {
                const char* pair = kDigitPairs + 2 * (value % 100);
                out[i - 1] = pair[0];
                out[i] = pair[1];
            }
            if (i == 0) out[0] = static_cast<char>('0' + value % 10);
            int length = count;
            // Digits after the fraction ran out are zeros the one-at-a-time walk would not have made.
            if (fraction == 0)
                while (out[length - 1] == '0')
                    --length;
            n += length;
        }
    }
    if (fraction != 0 && n >= need + 1) {
        n = need + 2; // one non-zero digit stands for the rest
        digits[need + 1] = '1';
    }
    if (n > need) {
        // Half to even: a 5 rounds up when something non-zero follows or the kept digit is odd.
        char roundDigit = digits[need];
        bool up = roundDigit > '5';
        if (roundDigit == '5')
            up = (need > 0 && (digits[need - 1] - '0') % 2 == 1) ||
                 std::any_of(digits + need + 1, digits + n, [](char c) { return c != '0'; });
        n = need;
        if (up) {
            int i = need - 1;
            while (i >= 0 && digits[i] == '9')
                --i;
            if (i < 0) {
                digits[0] = '1';
                n = 1;
                ++pointPos;
            } else {
                ++digits[i];
                n = i + 1;
            }
        }
    }
    DecimalDigits r;
    r.SetDigits({digits, static_cast<size_t>(n)});
    r.pointPos = pointPos - e10;
    return r;
}

// A finite non-zero value as significand / 2^64 * 2^exponent, the significand's top bit set (frexp's
// result scaled to 64 bits), read from the bits: the x87 steps of frexp and ldexp cost more than the
// digits. False for a value the bits do not give directly (an Extended's denormals).
bool SignificandOf(double v, uint64_t& significand, int& exponent) {
    const auto bits = std::bit_cast<uint64_t>(v);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (biased == 0) {
        const int shift = std::countl_zero(fraction);
        significand = fraction << shift;
        exponent = -1010 - shift;
    } else {
        significand = (fraction | uint64_t(1) << 52) << 11;
        exponent = biased - 1022;
    }
    return true;
}

bool SignificandOf(float v, uint64_t& significand, int& exponent) {
    return SignificandOf(static_cast<double>(v), significand, exponent);
}

bool SignificandOf(long double v, uint64_t& significand, int& exponent) {
    if constexpr (std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10) {
        // The x87 layout: an explicit 64-bit significand, then the sign and a 15-bit biased exponent.
        unsigned char raw[sizeof(long double)];
        std::memcpy(raw, &v, sizeof v);
        uint64_t mantissa;
        uint16_t signAndExponent;
        std::memcpy(&mantissa, raw, 8);
        std::memcpy(&signAndExponent, raw + 8, 2);
        const int biased = signAndExponent & 0x7FFF;
        if (biased == 0 || (mantissa >> 63) == 0) return false;
        significand = mantissa;
        exponent = biased - 16382;
        return true;
    } else {
        (void)v;
        (void)significand;
        (void)exponent;
        return false;
    }
}

template <class F> DecimalDigits ToDecimal(F v, int need) {
    DecimalDigits r;
    if (std::isnan(v)) {
        r.kind = DecimalDigits::NotANumber;
        return r;
    }
    bool negative = std::signbit(v);
    if (std::isinf(v)) {
        r.kind = DecimalDigits::Infinite;
        r.negative = negative;
        return r;
    }
    if (v == 0) {
        r.negative = negative;
        return r;
    }
    // As an Extended: a 64-bit significand, normalized to 96 bits.
    uint64_t significand;
    int exponent;
    if (!SignificandOf(v, significand, exponent)) {
        long double m = std::frexp(static_cast<long double>(std::fabs(v)), &exponent); // [0.5, 1)
        significand = static_cast<uint64_t>(std::ldexp(m, 64));
    }
    r = GenerateDigits(u128(significand) << 32, exponent - 96, need);
    r.negative = negative;
    return r;
}

// Fixed notation straight from a value's bits, where that gives what the digits above give. From 4 up to
// 2^64 the generator scales by no power of ten, so its digits are the value's exact decimal expansion rounded
// half to even at `need` digits; the text then keeps `frac` decimals, rounding half up. The first rounding
// changes the rounding digit only through a run of nines after it, which adds one to it: that turns the
// outcome only for a 4, and so does the runtime's guard against "...4999" tails. So a 4 followed by an 8 or a
// 9 is left to the digit path; otherwise integers give the kept digits and the rounding digit. Returns the
// length laid in `text` (kFixedDirectSize bytes), 0 when the value is left to that path.
constexpr size_t kFixedDirectSize = 48;

template <class F> size_t LayFixedDirect(char* text, F v, int need, int frac, char point) {
    if (frac < 0 || frac > 18 || !std::isfinite(v)) return 0;
    uint64_t significand;
    int exponent;
    if (v == 0 || !SignificandOf(v, significand, exponent)) return 0;
    if (exponent < 3 || exponent > 64) return 0; // below 4 the generator scales by a power of ten
    const int shift = 64 - exponent;              // the bits of the fraction, 0 to 61
    const uint64_t mask = shift == 0 ? 0 : (uint64_t(1) << shift) - 1;
    const uint64_t integer = shift == 0 ? significand : significand >> shift;
    const uint64_t fraction = significand & mask;
    int length = 1;
    while (length < 20 && integer >= kPowersOfTen[length])
        ++length;
    const int cut = length + frac; // digits kept
    if (cut > need - 2) return 0;
    const u128 head = u128(fraction) * kPowersOfTen[frac + 1];
    const auto decimals = static_cast<uint64_t>(head >> shift); // frac digits and the rounding one
    uint64_t kept = integer * kPowersOfTen[frac] + decimals / 10;
    const auto roundDigit = static_cast<int>(decimals % 10);
    if (roundDigit == 4 && (u128(static_cast<uint64_t>(head) & mask) * 10 >> shift) >= 8) return 0;
    if (roundDigit >= 5) ++kept;
    char* out = text;
    if (std::signbit(v)) *out++ = '-';
    char digits[24];
    const auto count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, kept).ptr - digits);
    // kept is at least 4 * 10^frac: it has an integer digit before the decimals
    out = std::copy_n(digits, count - frac, out);
    if (frac > 0) {
        *out++ = point;
        out = std::copy_n(digits + count - frac, frac, out);
    }
    return static_cast<size_t>(out - text);
}

std::string SpecialText(const DecimalDigits& v) {
    if (v.kind == DecimalDigits::NotANumber) return "Nan";
    return v.negative ? "-Inf" : "+Inf";
}

std::string PadLeft(std::string s, int width) {
    width = std::min(width, kMaxStrLength);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string StrExponential(const DecimalDigits& v, const FloatProfile& profile, int minWidth) {
    int sci = minWidth < 0 ? profile.mantissaDigits
                           : std::clamp(minWidth - 4 - profile.exponentDigits, 2, profile.mantissaDigits);
    TDigitCopy d(v);
    int pointPos = v.pointPos;
    if (RoundDigits(d.digits, d.n, sci, !profile.currencyStr)) ++pointPos;
    int exponent = IsZero(v) ? 0 : pointPos - 1;
    std::string s;
    s += v.negative ? '-' : ' ';
    s += d.n == 0 ? '0' : d.digits[0];
    s += '.';
    for (int i = 1; i < sci; ++i)
        s += i < d.n ? d.digits[i] : '0';
    s += 'E';
    s += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(std::abs(exponent));
    if (static_cast<int>(e.size()) < profile.exponentDigits)
        e.insert(0, profile.exponentDigits - e.size(), '0');
    s += e;
    return PadLeft(std::move(s), minWidth);
}

// Fixed notation with `frac` decimals and `point` as its decimal mark, laid out in `text` (kMaxStrLength
// bytes); its length, 0 when it would not fit the runtime's 255-character string.
size_t LayFixed(char* text, const DecimalDigits& v, const FloatProfile& profile, int minWidth, int frac, char point) {
    TDigitCopy d(v);
    int pointPos = IsZero(v) ? 1 : v.pointPos;
    int cut = pointPos + frac;
    if (cut < 0)
        d.n = 0;
    else if (RoundDigits(d.digits, d.n, cut, !profile.currencyStr))
        ++pointPos;
    const std::string_view digits = d.View();
    int n = d.n;
    int before = (pointPos <= 0 || n == 0) ? 0 : std::min(pointPos, n);
    int beforeZeros = (pointPos <= 0 || n == 0) ? 1 : std::max(pointPos - n, 0);
    int length = v.negative + before + beforeZeros + (frac > 0 ? frac + 1 : 0);
    if (length > kMaxStrLength) return 0;
    // Padding first.
    char* out = std::fill_n(text, std::max(std::min(minWidth, kMaxStrLength) - length, 0), ' ');
    if (v.negative) *out++ = '-';
    out = std::copy_n(digits.data(), before, out);
    out = std::fill_n(out, beforeZeros, '0');
    if (frac > 0) {
        *out++ = point;
        int leadZeros = std::min(pointPos < 0 ? -pointPos : 0, frac);
        out = std::fill_n(out, leadZeros, '0');
        const int fraction = n - before;
        out = std::copy_n(digits.data() + before, fraction, out);
        out = std::fill_n(out, frac - leadZeros - fraction, '0');
    }
    return static_cast<size_t>(out - text);
}

// Fixed notation as a string; empty when it would not fit.
std::string StrFixed(const DecimalDigits& v, const FloatProfile& profile, int minWidth, int frac) {
    char text[kMaxStrLength];
    return std::string(text, LayFixed(text, v, profile, minWidth, frac, '.'));
}

// The runtime's Str(value:minWidth:frac); frac < 0 asks for the exponent form.
std::string Str(const DecimalDigits& v, const FloatProfile& profile, int minWidth, int frac) {
    minWidth = std::min(std::max(minWidth, 0), kMaxStrLength);
    if (v.kind != DecimalDigits::Finite) return PadLeft(SpecialText(v), minWidth);
    frac = std::min(frac, 216);
    if (frac >= 0) {
        std::string s = StrFixed(v, profile, minWidth, frac);
        if (!s.empty()) return s;
    }
    return StrExponential(v, profile, minWidth);
}

// A "-" before a text of only zeros and separators goes: "-0.00" is "0.00".
bool OnlyZeroMarks(std::string_view s, size_t from, const TFormatSettings& fs) {
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        if (c != '0' && c != fs.DecimalSeparator && c != 'E' && c != '+' && c != fs.ThousandSeparator)
            return false;
    }
    return true;
}

void TrimLeadingSpaces(std::string& s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
}

std::string GeneralForm(std::string s, char ds) {
    size_t point = s.find('.');
    if (point == std::string::npos) return s; // Inf, Nan
    s[point] = ds;
    size_t e = s.find('E');
    int exponent = 0;
    for (size_t i = e + 2; i < s.size(); ++i)
        exponent = exponent * 10 + (s[i] - '0');
    if (s[e + 1] == '-') exponent = -exponent;
    bool negative = s[0] == '-';
    std::string mantissa = s.substr(negative, e - negative); // "d.ddd"
    if (static_cast<int>(point) + exponent < static_cast<int>(e) && exponent > -6) {
        std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
        std::string out;
        if (exponent >= 0) {
            out = digits.substr(0, exponent + 1) + ds + digits.substr(exponent + 1);
            size_t firstNonZero = 0; // the leading digit is only zero for zero itself
            while (firstNonZero + 1 < out.size() && out[firstNonZero] == '0' && out[firstNonZero + 1] != ds)
                ++firstNonZero;
            out.erase(0, firstNonZero);
        } else {
            out = std::string("0") + ds + std::string(-exponent - 1, '0') + digits;
        }
        while (!out.empty() && out.back() == '0')
            out.pop_back();
        if (!out.empty() && out.back() == ds) out.pop_back();
        if (out.empty()) return "0";
        return (negative ? "-" : "") + out;
    }
    while (mantissa.back() == '0')
        mantissa.pop_back();
    if (mantissa.back() == ds) mantissa.pop_back();
    std::string exp = s.substr(e + 1);
    std::string expSign = exp[0] == '-' ? "-" : "";
    std::string expDigits = exp.substr(1);
    expDigits.erase(0, std::min(expDigits.find_first_not_of('0'), expDigits.size()));
    return (negative ? "-" : "") + mantissa + "E" + expSign + expDigits;
}

std::string ExponentForm(std::string s, char ds, int digits) {
    if (s.size() > 2 && s[0] == '-' && s[2] == '.')
        s[2] = ds;
    else if (s.size() > 1 && s[1] == '.')
        s[1] = ds;
    size_t e = s.find('E');
    if (e == std::string::npos) return s;
    size_t first = e + 2;
    digits = std::min(digits, 4);
    int surplus = static_cast<int>(s.size() - first) - digits;
    if (surplus < 0) {
        s.insert(first, -surplus, '0');
    } else {
        while (surplus > 0 && first < s.size() && s[first] == '0') {
            s.erase(first, 1);
            if (first >= s.size()) {
                s.erase(e, 2); // the exponent was 0 and no digit was asked for
                break;
            }
            --surplus;
        }
    }
    return s;
}

void InsertThousands(std::string& s, size_t integerEnd, char ts, bool skipAfterMinus) {
    // Groups of three from the decimal point leftwards; never right after the sign.
    for (int p = static_cast<int>(integerEnd) - 3; p > 0; p -= 3) {
        if (ts == '\0') continue;
        if (skipAfterMinus && s[p - 1] == '-') continue;
        s.insert(p, 1, ts);
    }
}

// The runtime's currency layouts, by CurrencyFormat and by NegCurrFormat: C stands for the currency string
// and N for the number (without its sign); a format beyond the table shows the number alone.
constexpr std::array<std::string_view, 4> kCurrencyLayouts = {"CN", "NC", "C N", "N C"};
constexpr std::array<std::string_view, 16> kNegativeCurrencyLayouts = {
    "(CN)", "-CN",  "C-N",  "CN-",  "(NC)", "-NC",  "N-C",   "NC-",
    "-N C", "-C N", "N C-", "C N-", "C -N", "N- C", "(C N)", "(N C)"};

std::string CurrencyForm(std::string s, const TFormatSettings& fs) {
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t point = s.find('.');
    if (point != std::string::npos) s[point] = fs.DecimalSeparator;
    InsertThousands(s, point == std::string::npos ? s.size() : point, fs.ThousandSeparator, false);
    if (s.size() > 1 && negative && OnlyZeroMarks(s, 0, fs)) negative = false;
    const size_t index = negative ? fs.NegCurrFormat : fs.CurrencyFormat;
    if (index >= (negative ? kNegativeCurrencyLayouts.size() : kCurrencyLayouts.size())) return s;
    std::string r;
    for (char c : negative ? kNegativeCurrencyLayouts[index] : kCurrencyLayouts[index])
        r += c == 'C' ? fs.CurrencyString : c == 'N' ? s : std::string(1, c);
    return r;
}

} // namespace

namespace detail {

void DecimalDigits::SetDigits(std::string_view text) {
    if (text.size() > MaxDigits) throw std::length_error("DecimalDigits: too many digits");
    std::copy(text.begin(), text.end(), digits);
    count = static_cast<int>(text.size());
}

std::string FloatToStrF(const DecimalDigits& value, const FloatProfile& profile, TFloatFormat format,
                        int precision, int digits, const TFormatSettings& settings) {
    const char ds = settings.DecimalSeparator;
    std::string s;
    switch (format) {
    case ffGeneral: {
        if (precision == -1 || precision > profile.maxGeneral) precision = profile.maxGeneral;
        s = Str(value, profile, precision + 4 + profile.exponentDigits, -1);
        TrimLeadingSpaces(s);
        if (s.find('.') == std::string::npos) return s;
        s = GeneralForm(std::move(s), ds);
        break;
    }
    case ffExponent: {
        if (precision == -1 || precision > profile.maxPrecision) precision = profile.maxPrecision;
        s = Str(value, profile, precision + 4 + profile.exponentDigits, -1);
        TrimLeadingSpaces(s);
        s = ExponentForm(std::move(s), ds, digits);
        break;
    }
    case ffFixed:
    case ffNumber: {
        int cap = format == ffFixed ? 18 : profile.maxPrecision;
        if (digits == -1)
            digits = 2;
        else if (digits > cap)
            digits = cap;
        if (format == ffFixed && digits >= 0 && value.kind == DecimalDigits::Finite) {
            // The common case made a string once, with its own decimal mark already in place.
            char text[kMaxStrLength];
            const size_t n = LayFixed(text, value, profile, 0, digits, ds);
            const std::string_view laid(text, n);
            if (n > 1 && text[0] == '-' && OnlyZeroMarks(laid, 1, settings)) return std::string(laid.substr(1));
            if (n > 0) return std::string(laid);
        }
        s = Str(value, profile, 0, digits);
        if (!s.empty() && s[0] == ' ') s.erase(0, 1);
        size_t point = s.find('.');
        if (point != std::string::npos) s[point] = ds;
        if (format == ffNumber)
            InsertThousands(s, point == std::string::npos ? s.size() : point, settings.ThousandSeparator,
                            true);
        break;
    }
    case ffCurrency: {
        if (digits == -1)
            digits = settings.CurrencyDecimals;
        else if (digits > 18)
            digits = 18;
        return CurrencyForm(Str(value, profile, 0, digits), settings);
    }
    }
    if (s.size() > 1 && s[0] == '-' && OnlyZeroMarks(s, 1, settings)) s.erase(0, 1);
    return s;
}

} // namespace detail

// ---- FloatToStr / FloatToStrF ----

std::string detail::StrFloat(const DecimalDigits& value, const FloatProfile& profile, int minWidth, int decimals) {
    // Without a width the runtime asks for all the digits it computes.
    if (minWidth < 0) minWidth = profile.mantissaDigits + 4 + profile.exponentDigits;
    return Str(value, profile, minWidth, decimals);
}

std::string StrFloat(double v, int minWidth, int decimals) {
    return detail::StrFloat(ToDecimal(v, kDoubleProfile.mantissaDigits), kDoubleProfile, minWidth, decimals);
}

std::string StrFloat(long double v, int minWidth, int decimals) {
    return detail::StrFloat(ToDecimal(v, kExtendedProfile.mantissaDigits), kExtendedProfile, minWidth, decimals);
}

std::string StrFloat(float v, int minWidth, int decimals) {
    return detail::StrFloat(ToDecimal(v, kSingleProfile.mantissaDigits), kSingleProfile, minWidth, decimals);
}

namespace {

// ffFixed's decimals: -1 asks for two, more than 18 give 18.
int FixedDecimals(int digits) {
    return digits == -1 ? 2 : std::min(digits, 18);
}

template <class F>
std::string FloatToStrFOf(F v, const FloatProfile& profile, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& settings) {
    if (format == ffFixed) {
        char text[kFixedDirectSize];
        const size_t n =
            LayFixedDirect(text, v, profile.mantissaDigits, FixedDecimals(digits), settings.DecimalSeparator);
        if (n > 0) return std::string(text, n);
    }
    return detail::FloatToStrF(ToDecimal(v, profile.mantissaDigits), profile, format, precision, digits,
                               settings);
}

} // namespace

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    return FloatToStrFOf(v, kDoubleProfile, format, precision, digits, settings);
}

std::string FloatToStrF(long double v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    return FloatToStrFOf(v, kExtendedProfile, format, precision, digits, settings);
}

std::string FloatToStrF(float v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings) {
    return FloatToStrFOf(v, kSingleProfile, format, precision, digits, settings);
}

void AppendFloatFixed(std::string& out, long double v, int digits, const TFormatSettings& settings) {
    char text[kFixedDirectSize];
    const size_t n =
        LayFixedDirect(text, v, kExtendedProfile.mantissaDigits, FixedDecimals(digits), settings.DecimalSeparator);
    if (n > 0)
        out.append(text, n);
    else
        out += FloatToStrF(v, ffFixed, 9999, digits, settings);
}

std::string FloatToStrF(float v, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(v, format, precision, digits, DefaultFormatSettings());
}

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(v, format, precision, digits, DefaultFormatSettings());
}

std::string FloatToStrF(long double v, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(v, format, precision, digits, DefaultFormatSettings());
}

std::string FloatToStr(double v, const TFormatSettings& settings) {
    return FloatToStrF(v, ffGeneral, 15, 0, settings);
}
std::string FloatToStr(long double v, const TFormatSettings& settings) {
    return FloatToStrF(v, ffGeneral, 15, 0, settings);
}
std::string FloatToStr(float v, const TFormatSettings& settings) {
    return FloatToStrF(v, ffGeneral, 15, 0, settings);
}
std::string FloatToStr(double v) {
    return FloatToStr(v, DefaultFormatSettings());
}
std::string FloatToStr(float v) {
    return FloatToStr(v, DefaultFormatSettings());
}
std::string FloatToStr(long double v) {
    return FloatToStr(v, DefaultFormatSettings());
}

// ---- FormatFloat ----

namespace {

// A value cut for a picture, as the runtime's FloatToDecimal gives it: digits without trailing zeros, the
// position of the decimal point, and the sign.
struct PictureDigits {
    std::string digits;
    int pointPos = 0;
    bool negative = false;
};

constexpr int kInfinitePointPos = 32767;
constexpr int kNanPointPos = -32768;
constexpr int kPictureDigitSlots = 19;

// The value goes through Str's 17-digit exponent form first, then is cut at `precision` digits or `decimals`
// decimals, whichever comes first, rounding half up.
PictureDigits CutForPicture(long double value, int precision, int decimals) {
    PictureDigits r;
    DecimalDigits d = ToDecimal(value, kExtendedProfile.mantissaDigits);
    if (d.kind != DecimalDigits::Finite) {
        r.negative = d.kind == DecimalDigits::Infinite && d.negative;
        r.pointPos = d.kind == DecimalDigits::Infinite ? kInfinitePointPos : kNanPointPos;
        return r;
    }
    r.negative = d.negative;
    std::string digits(d.Digits());
    int pointPos = IsZero(d) ? 1 : d.pointPos;
    if (RoundDigits(digits, 17, true)) ++pointPos;
    bool nonZeroLead = !digits.empty() && digits[0] != '0';
    digits.resize(kPictureDigitSlots, '0');
    int n =
        std::min(decimals + pointPos < precision ? decimals + pointPos : precision, kPictureDigitSlots - 1);
    if (n < 0) {
        digits.clear();
    } else {
        if (RoundDigits(digits, n, false)) ++pointPos;
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }
    if (digits.empty() && !nonZeroLead) {
        pointPos = 0;
        r.negative = false;
    }
    r.digits = digits;
    r.pointPos = pointPos;
    return r;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// Splits a picture into its positive;negative;zero sections (quoted ";" do not split).
std::vector<std::string_view> PictureSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == ';') {
            if (sections.size() == 3) throw Exception("Invalid float format");
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    if (sections.size() < 3) sections.push_back(pattern.substr(start));
    return sections;
}

// Renders one picture section; the state follows the runtime's own walk over the picture.
class PictureWriter {
public:
    PictureWriter(std::string_view section, const TFormatSettings& settings)
        : FSection(section), FSettings(settings) {
        Analyze();
    }

    bool IsScientific() const { return FScientific; }
    int RequestedDigits() const { return FRequested; }
    int Decimals() const { return FRequested - FDecimalPos + 1; }

    std::string Render(const PictureDigits& value, bool writeSign, bool valueIsZero) {
        FValue = &value;
        FDistToDecimal = FDecimalPos - 1;
        FPadZeroes = 0;
        if (!FScientific) {
            FPadZeroes = value.pointPos - (FDecimalPos - 1);
            if (FPadZeroes >= 0) FDistToDecimal = value.pointPos;
        }
        FCurrent = 0;
        FOut.clear();
        if (value.negative && writeSign) FOut += '-';
        const size_t len = FSection.size();
        char quote = 0;
        for (size_t i = 0; i < len; ++i) {
            char c = FSection[i];
            if (IsQuote(c) && (!quote || c == quote)) {
                quote = quote ? 0 : c;
                continue;
            }
            if (quote) {
                FOut += c;
                continue;
            }
            switch (c) {
            case '0':
            case '#':
                CopyDigit();
                break;
            case '.':
            case ',':
                break;
            case 'e':
            case 'E':
                FOut += c;
                if (FScientific) {
                    if (++i < len && (FSection[i] == '+' || FSection[i] == '-')) {
                        FOut += ExponentText(FSection[i], valueIsZero ? 0 : value.pointPos - FDecimalPos + 1);
                        while (i + 1 < len && FSection[i + 1] == '0')
                            ++i;
                    }
                } else if (i + 1 < len) {
                    FOut += FSection[++i];
                }
                break;
            default:
                FOut += c;
            }
        }
        return FOut;
    }

private:
    void Analyze() {
        const size_t len = FSection.size();
        int firstZero = std::numeric_limits<int>::max();
        int lastZero = 0;
        char quote = 0;
        for (size_t i = 0; i < len; ++i) {
            char c = FSection[i];
            if (IsQuote(c)) {
                if (!quote)
                    quote = c;
                else if (c == quote)
                    quote = 0;
                continue;
            }
            if (quote) continue;
            switch (c) {
            case '.':
                if (FDecimalPos == 0) FDecimalPos = FRequested + 1;
                break;
            case ',':
                FThousands = FSettings.ThousandSeparator != '\0';
                break;
            case 'e':
            case 'E':
                ++i;
                if (i + 1 < len) {
                    FScientific = FSection[i] == '+' || FSection[i] == '-';
                    if (FScientific)
                        while (i + 1 < len && FSection[i + 1] == '0') {
                            ++FExpSize;
                            ++i;
                        }
                    FExpSize = std::min(FExpSize, 4);
                }
                break;
            case '#':
                ++FRequested;
                break;
            case '0':
                if (FRequested < firstZero) firstZero = FRequested + 1;
                ++FRequested;
                lastZero = FRequested + 1;
                break;
            default:
                break;
            }
        }
        if (FDecimalPos == 0) FDecimalPos = FRequested + 1;
        FLastDigit = std::min(FDecimalPos - lastZero, 0);
        FFirstDigit = firstZero == std::numeric_limits<int>::max() ? 0 : std::max(FDecimalPos - firstZero, 0);
    }

    std::string ExponentText(char sign, int exponent) const {
        std::string digits = std::to_string(std::abs(exponent));
        if (static_cast<int>(digits.size()) < FExpSize) digits.insert(0, FExpSize - digits.size(), '0');
        if (exponent < 0) return "-" + digits;
        return sign == '+' ? "+" + digits : digits;
    }

    // The next digit of the value; 0 ("nothing") once an optional position past the digits is reached.
    char NextDigit() {
        if (FCurrent < static_cast<int>(FValue->digits.size())) return FValue->digits[FCurrent++];
        if (FDistToDecimal <= FLastDigit) {
            --FDistToDecimal;
            return 0;
        }
        return '0';
    }

    void WriteDigit(char digit) {
        if (!digit) return;
        --FDistToDecimal;
        if (FDistToDecimal == -1) {
            FOut += FSettings.DecimalSeparator;
            FOut += digit;
            return;
        }
        FOut += digit;
        if (FThousands && FDistToDecimal % 3 == 0 && FDistToDecimal > 1) FOut += FSettings.ThousandSeparator;
    }

    void CopyDigit() {
        if (FPadZeroes == 0) {
            WriteDigit(NextDigit());
        } else if (FPadZeroes < 0) {
            ++FPadZeroes;
            if (FDistToDecimal <= FFirstDigit)
                WriteDigit('0');
            else
                --FDistToDecimal;
        } else {
            // More integer digits than the picture has places: all of them go here.
            for (; FPadZeroes > 0; --FPadZeroes)
                WriteDigit(NextDigit());
            WriteDigit(NextDigit());
        }
    }

    std::string_view FSection;
    const TFormatSettings& FSettings;
    bool FThousands = false;
    bool FScientific = false;
    int FDecimalPos = 0;
    int FFirstDigit = 0;
    int FLastDigit = 0;
    int FRequested = 0;
    int FExpSize = 0;

    const PictureDigits* FValue = nullptr;
    int FCurrent = 0;
    int FPadZeroes = 0;
    int FDistToDecimal = 0;
    std::string FOut;
};

} // namespace

std::string FormatFloat(std::string_view pattern, long double v, const TFormatSettings& settings) {
    // The runtime picks the section by comparing with zero, which traps on NaN.
    if (std::isnan(v)) throw EInvalidOp("Invalid floating point operation");
    int section = v > 0 ? 1 : v < 0 ? 2 : 3;
    std::vector<std::string_view> sections = PictureSections(pattern);
    if (static_cast<int>(sections.size()) < section) section = 1;
    std::string_view text = sections[section - 1];
    PictureWriter writer(text, settings);
    PictureDigits digits = writer.IsScientific() ? CutForPicture(v, writer.RequestedDigits(), 9999)
                                                 : CutForPicture(v, 18, writer.Decimals());
    bool outOfScope = (digits.pointPos >= 18 && !writer.IsScientific());
    if (text.empty() || outOfScope) return FloatToStrF(v, ffGeneral, 15, 0, settings);
    return writer.Render(digits, section == 1, v == 0);
}

std::string FormatFloat(std::string_view pattern, long double v) {
    return FormatFloat(pattern, v, DefaultFormatSettings());
}

// ---- Parsing ----

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The runtime's Val for reals: blanks, sign, "Inf"/"Nan", digits with one ".", an exponent whose digits may
// be missing after its sign ("1e+" is 1). Any other character fails.
bool ParseReal(std::string_view s, long double& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i >= s.size()) return false;
    char c = s[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E')) {
        std::string_view rest = s.substr(i);
        if (EqualsIgnoringCase(rest, "Inf")) {
            value = negative ? -std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::infinity();
            return true;
        }
        if (EqualsIgnoringCase(rest, "Nan")) {
            value = std::numeric_limits<long double>::quiet_NaN();
            return true;
        }
        return false;
    }
    std::string number; // digits, "." and exponent in from_chars' syntax
    bool anyDigit = false;
    auto digitsRun = [&] {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            number += s[i++];
            anyDigit = true;
        }
    };
    digitsRun();
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        digitsRun();
    }
    long exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return false;
        if (++i >= s.size()) return false;
        bool expNegative = false;
        if (s[i] == '+' || s[i] == '-') expNegative = s[i++] == '-';
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    size_t firstSignificant = number.find_first_not_of("0.");
    if (!anyDigit || firstSignificant == std::string::npos) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    // Decimal magnitude of the leading significant digit, to tell overflow from underflow.
    size_t point = std::min(number.find('.'), number.size());
    long magnitude = exponent + (firstSignificant < point ? static_cast<long>(point - firstSignificant)
                                                          : -static_cast<long>(firstSignificant - point) + 1);
    number += 'e';
    number += std::to_string(exponent);
    long double parsed = 0;
    auto res =
        std::from_chars(number.data(), number.data() + number.size(), parsed, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond Extended's normal range: huge texts give infinity, tiny ones zero. Denormals (which
        // from_chars reports as out of range) are read scaled up and brought back, within an ulp.
        if (magnitude > 0) {
            parsed = std::numeric_limits<long double>::infinity();
        } else if (magnitude < -4951) {
            parsed = 0;
        } else {
            number.resize(number.find('e') + 1);
            number += std::to_string(exponent + 64);
            std::from_chars(number.data(), number.data() + number.size(), parsed, std::chars_format::general);
            parsed /= 1e64L;
        }
    } else if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

// The runtime's TextToFloat: separators are checked and mapped before the text is read.
bool TextToFloat(std::string_view text, long double& value, const TFormatSettings& fs) {
    if (fs.ThousandSeparator != fs.DecimalSeparator &&
        text.find(fs.ThousandSeparator) != std::string_view::npos)
        return false;
    if (fs.DecimalSeparator != '.' && text.find('.') != std::string_view::npos) return false;
    std::string s(text);
    size_t ds = s.find(fs.DecimalSeparator);
    if (ds != std::string::npos) s[ds] = '.';
    size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ')
        --last;
    return ParseReal(std::string_view(s).substr(first, last - first), value);
}

[[noreturn]] void InvalidFloat(std::string_view text) {
    throw EConvertError("\"" + std::string(text) + "\" is an invalid float");
}

} // namespace

bool TryStrToFloat(std::string_view text, long double& value, const TFormatSettings& settings) {
    long double parsed = 0;
    if (!TextToFloat(text, parsed, settings)) return false;
    value = parsed;
    return true;
}

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& settings) {
    long double parsed = 0;
    if (!TextToFloat(text, parsed, settings)) return false;
    // As in the runtime, the text is read as Extended first; a finite value beyond Double's range fails.
    double narrowed = static_cast<double>(parsed);
    if (std::isinf(narrowed) && std::isfinite(parsed)) return false;
    value = narrowed;
    return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
    return TryStrToFloat(text, value, DefaultFormatSettings());
}

bool TryStrToFloat(std::string_view text, long double& value) {
    return TryStrToFloat(text, value, DefaultFormatSettings());
}

double StrToFloat(std::string_view text, const TFormatSettings& settings) {
    double value = 0;
    if (!TryStrToFloat(text, value, settings)) InvalidFloat(text);
    return value;
}

double StrToFloat(std::string_view text) {
    return StrToFloat(text, DefaultFormatSettings());
}

double StrToFloatDef(std::string_view text, double defaultValue, const TFormatSettings& settings) {
    double value = 0;
    return TryStrToFloat(text, value, settings) ? value : defaultValue;
}

double StrToFloatDef(std::string_view text, double defaultValue) {
    return StrToFloatDef(text, defaultValue, DefaultFormatSettings());
}

} // namespace zf
