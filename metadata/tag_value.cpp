// A tag's value as a variant and as raw text, and a variant stored back into its bytes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "framework/stream_classes.h"
#include "helpers/number_ranges.h"
#include "helpers/number_texts.h"
#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/value_texts.h"
#include "rtl/float_text.h"
#include "rtl/format.h"
#include "rtl/int_text.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"

namespace zf {

namespace {

// Converts a tag between the bytes in its data stream and a Variant, a raw text or a table-driven
// text. The readers copy the stream into a TValueBytes and pick a decoding by FDataFormat, with
// FTagNumber selecting exceptions such as the comment tag 37510, whose text carries an 8-byte
// charset header. SetValue goes the other way: it empties the stream, encodes by the format the
// tag already has and sets FComponents to match what it stored. So the format must be set before
// SetValue, and a reader relies on format, count and stream agreeing.
constexpr char AsciiHeader[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};

// The length is given explicitly because the header ends in three zeros, which a view built from a
// plain pointer would lose.
std::string_view HeaderView() { return {AsciiHeader, 8}; }

// All eight bytes must match, the three zeros included. With ignoreCase only letters of the text
// are raised, so "ascii" plus three zeros matches too.
bool StartsWithHeader(const std::string& text, bool ignoreCase) {
    if (text.size() < 8) return false;
    for (int i = 0; i < 8; ++i) {
        char a = text[i], b = AsciiHeader[i];
        if (ignoreCase && a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
        if (a != b) return false;
    }
    return true;
}

// Drops zeros wherever they stand and keeps what follows them: "ab\0cd\0" becomes "abcd", where
// CutAtZero gives "ab".
std::string WithoutZeros(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != 0) out += c;
    return out;
}

// Without a zero, find gives npos and substr then takes the whole text.
std::string CutAtZero(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

// Bytes that do not form UTF-8 become question marks.
std::string DecodeUtf8(std::string_view bytes) {
    std::string out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const TUtf8Char c = Utf8Decode(bytes, pos);
        // The decoder reports bad bytes as the replacement character, but the text may also hold
        // that character itself, encoded as EF BF BD. Comparing the bytes tells the two apart, so
        // a real one is kept.
        if (c.CodePoint == ReplacementChar && !(bytes.substr(pos, 3) == "\xEF\xBF\xBD")) {
            out += '?';
            // At least one byte is skipped even when the decoder reports size 0; otherwise the
            // loop would never end.
            pos += c.Size ? c.Size : 1;
            continue;
        }
        out.append(bytes.substr(pos, c.Size));
        pos += c.Size;
    }
    return out;
}

// Seven letters and one zero, so this header has the same 8 bytes as the ASCII one and both are
// skipped with substr(8).
constexpr char UnicodeHeader[8] = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};

bool StartsWithUnicodeHeader(std::string_view text) {
    return text.size() >= 8 && text.substr(0, 8) == std::string_view(UnicodeHeader, 8);
}

// The byte order a tag's UCS-2 text was written in: its file's; for a tag outside a file, the side on which
// Latin text has its zero bytes.
bool Ucs2BigEndian(TTifTag* tag, std::string_view units) {
    // Both the directory and its file may be null for a tag that stands alone; the order then
    // counts as unknown and the bytes decide.
    TTifIFD* ifd = tag->OwnerIFD();
    const TTifByteOrder order = ifd && ifd->OwnerTif() ? ifd->OwnerTif()->ByteOrder() : tboUnknown;
    if (order == tboMotorola || order == tboIntel) return order == tboMotorola;
    // "A" is 00 41 in big-endian order and 41 00 in little-endian order, so zeros at even offsets
    // speak for big-endian. A tie, empty text included, counts as little-endian.
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i + 1 < units.size(); i += 2) {
        evenZeros += units[i] == 0;
        oddZeros += units[i + 1] == 0;
    }
    return evenZeros > oddZeros;
}

// UCS-2 (with surrogate pairs) as UTF-8, up to the first zero character.
std::string Ucs2Text(std::string_view units, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t at) {
        const auto a = static_cast<uint8_t>(units[at]), b = static_cast<uint8_t>(units[at + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // The condition needs a full unit, so an odd last byte is ignored.
    for (size_t at = 0; at + 1 < units.size(); at += 2) {
        char32_t c = unit(at);
        if (c == 0) break;
        // A high surrogate is joined only when another complete unit follows and is a low
        // surrogate; otherwise it goes on to Utf8Append by itself.
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < units.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of at
                // below skips the low half, which would otherwise be read again as a character.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        Utf8Append(out, c);
    }
    return out;
}

// UTF-8 text as UCS-2 units (surrogate pairs above the basic plane).
std::string Ucs2Bytes(std::string_view text, bool bigEndian) {
    std::string out;
    auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (char32_t c : Utf8CodePoints(text)) {
        if (c >= 0x10000) {
            // The reverse of the joining in Ucs2Text: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// A private copy of a value's bytes with little-endian access by offset. Unsigned and Signed do
// not check the range, so callers must keep at + width within Size().
class TValueBytes {
public:
    explicit TValueBytes(std::vector<uint8_t> bytes) : FBytes(std::move(bytes)) {}
    size_t Size() const { return FBytes.size(); }
    uint64_t Unsigned(size_t at, int width) const {
        uint64_t v = 0;
        // Starts at the highest byte and shifts down, so 34 12 reads as 0x1234 whatever the byte
        // order of the machine.
        for (int i = width - 1; i >= 0; --i) v = (v << 8) | FBytes[at + i];
        return v;
    }
    int64_t Signed(size_t at, int width) const {
        const uint64_t v = Unsigned(at, width);
        // Moves the value's top bit to bit 63, and the arithmetic shift back then copies the sign:
        // one byte FF is shifted by 56 both ways and becomes -1.
        const int shift = 64 - 8 * width;
        return static_cast<int64_t>(v << shift) >> shift;
    }
    std::string Text() const { return std::string(FBytes.begin(), FBytes.end()); }
    const uint8_t* Data() const { return FBytes.data(); }

private:
    std::vector<uint8_t> FBytes;
};

// Elements are read while a whole one is left, so 5 bytes of width 2 give two numbers and the last
// byte is dropped.
std::string JoinElements(const TValueBytes& bytes, int width, bool isSigned) {
    std::string out;
    for (size_t at = 0; at + width <= bytes.Size(); at += width) {
        if (!out.empty()) out += ',';
        out += isSigned ? std::to_string(bytes.Signed(at, width)) : std::to_string(bytes.Unsigned(at, width));
    }
    return out;
}

std::string PairText(int32_t numerator, int32_t denominator) {
    return Format("%d/%d", {numerator, denominator});
}

// A single rational in one of these tags stays text in Value, such as "1/250", instead of becoming
// a double.
bool IsExposureTag(int number) {
    return number == 33434 || number == 37377 || number == 37380;
}

// "n/d" per pair joined by ",", "0" for a zero denominator; reduce turns n/d into q/1 where d divides n.
std::string RationalList(const TValueBytes& bytes, bool reduce) {
    std::string out;
    for (size_t at = 0; at + 8 <= bytes.Size(); at += 8) {
        int32_t n = static_cast<int32_t>(bytes.Unsigned(at, 4));
        int32_t d = static_cast<int32_t>(bytes.Unsigned(at + 4, 4));
        // Reduction only acts on exact quotients: 10/5 becomes "2/1", while 4/6 stays "4/6".
        if (reduce) TTifTag::ReduceFraction(n, d);
        if (!out.empty()) out += ',';
        out += d == 0 ? std::string("0") : PairText(n, d);
    }
    return out;
}

// The single-rational reading shared by Value and RawTagValue once the float case is out of the way.
std::string SingleRationalText(int number, bool isSigned, int32_t numerator, int32_t denominator) {
    if (!isSigned) {
        // Only unsigned pairs pass through Normalize; signed ones keep their stored numbers.
        Normalize(numerator, denominator, number == 33434 ? 0.5f : 0.0f);
        // A denominator of 0 or 1 leaves just the numerator as text. Compared as unsigned, a
        // stored denominator above INT32_MAX counts as large, not as negative, and keeps the pair
        // form.
        if (static_cast<uint32_t>(denominator) < 2) return std::to_string(numerator);
    }
    return PairText(numerator, denominator);
}

} // namespace

// --- reading ----------------------------------------------------------------------------------------

Variant TTifTag::Value() {
    // Gives a number for a single long, signed integer, float or double and for most single
    // rationals, and text for lists, strings and unsigned bytes and shorts. A tag without
    // components or with fewer bytes than its count promises gives Null.
    TDataMemoryStream* data = Data();
    data->SetPosition(0);
    const int64_t size = ValueSize();
    if (FComponents <= 0 || data->Size() < size) return Null();
    // The two strip tables are answered with a fixed text instead of their numbers, here and in
    // RawTagValue.
    if (FTagNumber == 273) return Variant("Strip offsets");
    if (FTagNumber == 279) return Variant("Strip Byte Counts");
    const auto* start = static_cast<const uint8_t*>(data->Memory());
    const TValueBytes bytes(std::vector<uint8_t>(start, start + size));
    // The result starts with a charset header in each branch, so a caller can strip 8 bytes
    // without looking. The Unicode header must match exactly, the ASCII one in any case, and bytes
    // with neither are taken as ASCII.
    if (FTagNumber == 37510 && FDataFormat == tdfUndefined) {
        const std::string text = bytes.Text();
        if (StartsWithUnicodeHeader(text)) {
            const std::string_view units = std::string_view(text).substr(8);
            return Variant(std::string(UnicodeHeader, 8) + Ucs2Text(units, Ucs2BigEndian(this, units)));
        }
        if (StartsWithHeader(text, true))
            return Variant(DecodeUtf8(std::string(HeaderView()) + WithoutZeros(std::string_view(text).substr(8))));
        return Variant(DecodeUtf8(std::string(HeaderView()) + WithoutZeros(text)));
    }
    switch (FDataFormat) {
    case tdfUnknown: return Variant("");
    // Unsigned bytes and shorts come back as text even when there is just one, unlike the longs
    // below.
    case tdfUnsignedByte: return Variant(JoinElements(bytes, 1, false));
    case tdfUnsignedShort: return Variant(JoinElements(bytes, 2, false));
    case tdfAsciiString: {
        std::string text = bytes.Text();
        if (StartsWithHeader(text, true)) {
            text = std::string(HeaderView()) + WithoutZeros(std::string_view(text).substr(8));
        } else {
            // For this tag the text ends at the first pair of zeros. The cut must come before
            // WithoutZeros, which would remove the mark: "a\0b\0\0c" gives "ab".
            if (FTagNumber == 149) {
                const size_t pair = text.find(std::string_view("\0\0", 2));
                if (pair != std::string::npos) text.resize(pair);
            }
            text = WithoutZeros(text);
            // The header is added after the zeros are removed, since its own three zeros would go
            // too.
            if (FTagNumber == 37510) text = std::string(HeaderView()) + text;
        }
        return Variant(DecodeUtf8(text));
    }
    case tdfUnsignedLong:
    case tdfIFD:
        // One value is a number; several become a comma-separated text.
        if (FComponents == 1) return Variant(static_cast<int64_t>(bytes.Unsigned(0, 4)));
        return Variant(JoinElements(bytes, 4, false));
    case tdfSignedByte:
    case tdfSignedShort:
    case tdfSignedLong: {
        const int width = TifElementSize(FDataFormat);
        if (FComponents == 1) return Variant(bytes.Signed(0, width));
        return Variant(JoinElements(bytes, width, true));
    }
    case tdfUndefined: {
        std::string text = bytes.Text();
        // Strips spaces, zeros and other bytes below 33 from both ends but leaves them inside the
        // text. If all bytes are such, first meets last and the result is empty.
        size_t first = 0, last = text.size();
        while (first < last && static_cast<unsigned char>(text[first]) < 33) ++first;
        while (last > first && static_cast<unsigned char>(text[last - 1]) < 33) --last;
        return Variant(text.substr(first, last - first));
    }
    case tdfUnsignedRational:
    case tdfSignedRational: {
        const bool isSigned = FDataFormat == tdfSignedRational;
        if (FComponents > 1) return Variant(RationalList(bytes, true));
        const int32_t n = static_cast<int32_t>(bytes.Unsigned(0, 4));
        const int32_t d = static_cast<int32_t>(bytes.Unsigned(4, 4));
        // A zero denominator must not reach the divisions below, so it takes the text path
        // together with the exposure tags.
        if (d != 0 && !IsExposureTag(FTagNumber)) {
            if (isSigned) return Variant(static_cast<double>(n) / d);
            // The 32 bits were read into signed variables; casting back keeps large unsigned
            // values positive, so 4000000000/1 gives 4000000000 and not a negative number.
            return Variant(static_cast<double>(static_cast<uint32_t>(n)) / static_cast<uint32_t>(d));
        }
        return Variant(SingleRationalText(FTagNumber, isSigned, n, d));
    }
    case tdfSingleFloat: {
        if (data->Size() <= 4) {
            float f = 0;
            // f starts at 0 and at most four bytes are copied, so a shorter value cannot overrun
            // it.
            std::memcpy(&f, bytes.Data(), std::min<size_t>(bytes.Size(), 4));
            return Variant(f);
        }
        if (data->Size() % 4 != 0) return Variant("unexpected float data size");
        std::string out;
        for (size_t at = 0; at + 4 <= bytes.Size(); at += 4) {
            float f;
            // Copying the bytes avoids reading a float through a pointer that may not be aligned
            // for it.
            std::memcpy(&f, bytes.Data() + at, 4);
            if (!out.empty()) out += ',';
            out += FloatToStr(RoundToPrecision(f, 4));
        }
        return Variant(out);
    }
    case tdfDoubleFloat: {
        double d;
        // Only the first double is returned, even if the tag holds several.
        std::memcpy(&d, bytes.Data(), 8);
        return Variant(d);
    }
    }
    return Null();
}

// Stays closer to the stored bytes than Value: rationals keep their pairs unreduced, and strings
// end at the first zero instead of having zeros removed.
std::string TTifTag::RawTagValue() {
    TDataMemoryStream* data = Data();
    if (data->Size() == 0) return {};
    if (FTagNumber == 273) return "Strip offsets";
    if (FTagNumber == 279) return "Strip Byte Counts";
    // A value cut short is still shown as far as its bytes go, where Value gives Null.
    const int64_t size = std::min(ValueSize(), data->Size());
    const auto* start = static_cast<const uint8_t*>(data->Memory());
    const TValueBytes bytes(std::vector<uint8_t>(start, start + size));
    switch (FDataFormat) {
    case tdfUnknown:
    case tdfIFD: return {};
    case tdfUnsignedByte: return JoinElements(bytes, 1, false);
    case tdfUnsignedShort: return JoinElements(bytes, 2, false);
    case tdfUnsignedLong: return JoinElements(bytes, 4, false);
    case tdfAsciiString: {
        const std::string text = bytes.Text();
        if (StartsWithHeader(text, true)) return std::string(HeaderView()) + CutAtZero(std::string_view(text).substr(8));
        if (FTagNumber == 37510) return std::string(HeaderView()) + CutAtZero(text);
        return CutAtZero(text);
    }
    case tdfUndefined: {
        const std::string text = bytes.Text();
        if (FTagNumber != 37510) return CutAtZero(text);
        if (StartsWithUnicodeHeader(text)) {
            const std::string_view units = std::string_view(text).substr(8);
            return std::string(UnicodeHeader, 8) + Ucs2Text(units, Ucs2BigEndian(this, units));
        }
        if (StartsWithHeader(text, true))
            return std::string(HeaderView()) + CutAtZero(std::string_view(text).substr(8));
        return std::string(HeaderView()) + CutAtZero(text);
    }
    case tdfUnsignedRational:
    case tdfSignedRational: {
        const bool isSigned = FDataFormat == tdfSignedRational;
        if (FComponents > 1) return RationalList(bytes, false);
        if (bytes.Size() < 8) return {};
        const int32_t n = static_cast<int32_t>(bytes.Unsigned(0, 4));
        const int32_t d = static_cast<int32_t>(bytes.Unsigned(4, 4));
        // An ordinary pair is shown as stored, so 10/5 stays "10/5", while Value gives 2.
        if (d != 0 && !IsExposureTag(FTagNumber)) return PairText(n, d);
        return SingleRationalText(FTagNumber, isSigned, n, d);
    }
    case tdfSignedByte:
    case tdfSignedShort:
    case tdfSignedLong:
    case tdfSingleFloat:
    case tdfDoubleFloat:
        // Shows the first bytes, eight at most, as one unsigned number without reading a sign or
        // an exponent: a signed byte of -1 gives "255", and a float 1.0 gives "1065353216".
        return std::to_string(bytes.Unsigned(0, static_cast<int>(std::min<size_t>(bytes.Size(), 8))));
    }
    return {};
}

// The lookup needs the directory kind as well as the number, as the same number can name different
// tags in different tables. An unlisted tag has an empty name.
std::string TTifTag::TagName() {
    TTagEntry entry;
    return FindTagEntry(FTagNumber, IFDTypesFromFlags(KindFlags()), entry) ? entry.Name : "";
}

std::string TTifTag::TagDescription() {
    TTagEntry entry;
    if (!FindTagEntry(FTagNumber, IFDTypesFromFlags(KindFlags()), entry)) return {};
    // An entry with an empty description falls back to its name.
    return *entry.Desc ? entry.Desc : entry.Name;
}

// The table entry steers the translation, so a tag missing from the tables gives an empty text
// even if it has a value.
std::string TTifTag::TagValue() {
    TTagEntry entry;
    if (!FindTagEntry(FTagNumber, IFDTypesFromFlags(KindFlags()), entry)) return {};
    std::string text;
    TranslateExifValue(this, entry, text);
    return text;
}

// --- writing -----------------------------------------------------------------------------------------

void TTifTag::ReduceFraction(int32_t& numerator, int32_t& denominator) {
    // The lowest numerator over -1 has no quotient in 32 bits (the division traps): it stays a fraction.
    if (denominator == -1 && numerator == INT32_MIN) return;
    // The zero test must come first, because the remainder by zero would trap.
    if (denominator != 0 && numerator % denominator == 0) {
        numerator /= denominator;
        denominator = 1;
    }
}

// Finds a decimal fraction that fits two signed 32-bit numbers and reduces it. NaN and the
// infinities become 0/1.
void TTifTag::RationalFromFloat(double value, int32_t& numerator, int32_t& denominator) {
    denominator = 1;
    if (!std::isfinite(value)) {
        numerator = 0;
        return;
    }
    // The decimal digits of the fraction decide the denominator, as long as the numerator still fits.
    int64_t scale = 1;
    // For 0.25 the scale grows 1, 10, 100 until 25 is whole. The tolerance grows with the scale
    // and so stays 1e-9 of the value itself; 1/3 never gets that close early and stops at the
    // limit, as 333333333/1000000000.
    while (scale < 1000000000 && std::fabs(value * scale - std::round(value * scale)) > 1e-9 * scale &&
           std::fabs(value * scale * 10) < 2147483647.0)
        scale *= 10;
    const double scaled = std::round(value * scale);
    if (std::fabs(scaled) > 2147483647.0) {
        // Too large even at scale 1, so the numerator is held at the end of its range over 1: 3e9
        // gives 2147483647/1.
        numerator = value < 0 ? INT32_MIN : INT32_MAX;
        return;
    }
    int64_t n = static_cast<int64_t>(scaled);
    // 25/100 has the divisor 25 and becomes 1/4. For zero the divisor is the scale itself, which
    // gives 0/1.
    const int64_t g = std::gcd(n < 0 ? -n : n, scale);
    numerator = static_cast<int32_t>(n / (g ? g : 1));
    denominator = static_cast<int32_t>(scale / (g ? g : 1));
}

// Encodes by the tag's present format and does not choose one from the variant's type. The old
// bytes are gone before the new value is looked at.
void TTifTag::SetValue(const Variant& value) {
    TDataMemoryStream* data = Data();
    data->Clear();
    auto store = [&](const void* bytes, int64_t count) {
        data->WriteBuffer(bytes, count);
        // Rewinds, so the next reader starts at the value and not behind it.
        data->SetPosition(0);
    };
    switch (FDataFormat) {
    case tdfUnsignedByte:
    case tdfSignedByte:
    case tdfUnsignedShort:
    case tdfSignedShort:
    case tdfUnsignedLong:
    case tdfSignedLong:
    case tdfIFD: {
        // One number, cut to the kind's width.
        const uint32_t v = static_cast<uint32_t>(value.AsInt64());
        // Takes the leading bytes of v, which on a little-endian machine are the low ones
        // TValueBytes expects: 300 stored as a byte leaves 44.
        store(&v, TifElementSize(FDataFormat));
        FComponents = 1;
        break;
    }
    case tdfAsciiString:
    case tdfUndefined: {
        std::string text = VarIsNull(value) || VarIsEmpty(value) ? std::string() : VarToStr(value);
        // The closing zero is part of the value and counted in FComponents: "Canon" stores 6
        // bytes. A text that already ends in zero gets no second one.
        if (FDataFormat == tdfAsciiString && (text.empty() || text.back() != '\0')) text += '\0';
        if (FTagNumber == 37510 && FDataFormat == tdfUndefined && !StartsWithHeader(text, false) &&
            !StartsWithUnicodeHeader(text)) {
            // Text beyond ASCII goes out as UCS-2 in the file's byte order, as the charset word promises.
            const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
            if (ascii) {
                text = std::string(HeaderView()) + text;
            } else {
                // This first encoding is just a sample for Ucs2BigEndian, used when no file tells
                // the order. Being little-endian, text whose high bytes are zero leads it to
                // little-endian again.
                const std::string units = Ucs2Bytes(text, false);
                text = std::string(UnicodeHeader, 8) + Ucs2Bytes(text, Ucs2BigEndian(this, units));
            }
        } else if (FTagNumber == 37510 && !StartsWithHeader(text, false) && !StartsWithUnicodeHeader(text)) {
            // In the ASCII format the closing zero was added before this, so it still ends the
            // value behind the header.
            text = std::string(HeaderView()) + text;
        }
        store(text.data(), static_cast<int64_t>(text.size()));
        FComponents = static_cast<int64_t>(text.size());
        break;
    }
    case tdfUnsignedRational:
    case tdfSignedRational: {
        int32_t pair[2] = {0, 1};
        if (VarIsOrdinal(value) || VarIsFloat(value)) {
            RationalFromFloat(value.AsDouble(), pair[0], pair[1]);
        } else {
            const std::string text = Trim(VarToStr(value));
            const size_t slash = text.find('/');
            // Both sides are trimmed, so "1 / 250" is read like "1/250", and the pair is stored
            // unreduced. A slash in first place has no numerator and does not count as a pair.
            if (slash != std::string::npos && slash >= 1) {
                pair[0] = StrToInt(Trim(text.substr(0, slash)));
                pair[1] = StrToInt(Trim(text.substr(slash + 1)));
            } else if (IsValidNumberString(text, false)) {
                // A decimal text keeps its fraction.
                RationalFromFloat(StrToFloat(text), pair[0], pair[1]);
            } else {
                return;
            }
        }
        store(pair, 8);
        FComponents = 1;
        break;
    }
    case tdfSingleFloat:
    case tdfDoubleFloat:
    case tdfUnknown: break;
    }
}

} // namespace zf
