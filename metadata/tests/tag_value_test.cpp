// A tag's value read as a variant or raw text by its kind, and variants stored back into its bytes.

#include <gtest/gtest.h>

#include "framework/stream_classes.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif_tags.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

using metatest::Bytes;

// Builds tags in memory from a number, a format, a component count and raw bytes, then checks what
// they read as and what setting a value stores. MakeTag takes the count apart from the bytes, so a
// case can claim more data than it holds, and leaves the data rewound. Multi-byte values are
// written low byte first. Value gives the reading by kind, RawTagValue the plainer text, and
// SetValue replaces both the bytes and the count, or leaves the count alone when it cannot
// convert.
Owned<TTifTag> MakeTag(int number, TTifTagDataFormat format, int64_t components, const Bytes& data) {
    auto tag = MakeOwned<TTifTag>();
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    tag->SetComponents(components);
    // An empty vector may have a null data pointer, so nothing is written for it.
    if (!data.empty()) tag->Data()->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    tag->Data()->SetPosition(0);
    return tag;
}

// Eight bytes, numerator first, each number low byte first: 2500 is 0x09C4 and is stored as C4 09
// 00 00.
Bytes Rational(uint32_t n, uint32_t d) {
    Bytes b;
    for (uint32_t v : {n, d})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return b;
}

// Text has two special values: null stands for the user comment, whose zero bytes a C string
// cannot carry, and an empty text means that the value must be Null.
struct ReadCase {
    int Number;
    TTifTagDataFormat Format;
    int64_t Components;
    Bytes Data;
    const char* Text;   // VarToStr of Value
    bool IsText;        // the variant holds text rather than a number
};

TEST(TagValue, ReadingByKind) {
    const std::string asciiHello = std::string("ASCII\0\0\0Hello", 13);
    // Stored as 4294967294; it is the signed format of the case that turns it back into -2.
    Bytes minusTwoThirds = Rational(static_cast<uint32_t>(-2), 3);
    Bytes twoRationals = Rational(10, 2);
    const Bytes second = Rational(3, 0);
    twoRationals.insert(twoRationals.end(), second.begin(), second.end());
    // Exposure times (0x829A) are reduced, so 10/2500 reads "1/250", and whole seconds lose their
    // denominator. In a list each fraction keeps it, and 3/0 reads 0, hence "5/1,0". A lone 0xE9
    // is not valid UTF-8 and becomes "?". The last case claims two shorts, four bytes, but holds
    // two.
    const ReadCase cases[] = {
        {0x0112, tdfUnsignedShort, 1, {1, 0}, "1", true},
        {0x0100, tdfUnsignedLong, 1, {0x40, 0x1F, 0, 0}, "8000", false},
        {0x0100, tdfUnsignedLong, 2, {1, 0, 0, 0, 2, 0, 0, 0}, "1,2", true},
        {0x829A, tdfUnsignedRational, 1, Rational(10, 2500), "1/250", true},
        {0x829A, tdfUnsignedRational, 1, Rational(1, 200), "1/200", true},
        {0x829A, tdfUnsignedRational, 1, Rational(10, 1), "10", true},
        {0x829A, tdfUnsignedRational, 1, Rational(30, 1), "30", true},
        {0x829A, tdfUnsignedRational, 1, Rational(0, 0), "0", true},
        {0x829D, tdfUnsignedRational, 1, Rational(28, 10), "2.8", false},
        {0x9204, tdfSignedRational, 1, minusTwoThirds, "-2/3", true},
        {0x0002, tdfUnsignedRational, 2, twoRationals, "5/1,0", true},
        {0x9286, tdfAsciiString, 13, Bytes(asciiHello.begin(), asciiHello.end()), nullptr, true},
        {0x010F, tdfAsciiString, 7, {'C', 'a', 'n', 'o', 'n', 0, 0}, "Canon", true},
        {0x010E, tdfAsciiString, 3, {0xC3, 0xA9, 0}, "\xC3\xA9", true},
        {0x010E, tdfAsciiString, 2, {0xE9, 0}, "?", true},
        {0x9000, tdfUndefined, 6, {0, ' ', '0', '2', '2', 0x01}, "022", true},
        {0x0001, tdfSignedShort, 1, {0xFE, 0xFF}, "-2", false},
        {0x0111, tdfUnsignedLong, 1, {1, 0, 0, 0}, "Strip offsets", true},
        {0x0117, tdfUnsignedShort, 1, {1, 0}, "Strip Byte Counts", true},
        {0xC62A, tdfSingleFloat, 1, {0, 0, 0, 0, 0, 0}, "unexpected float data size", true},
        {0x0100, tdfUnsignedShort, 2, {1, 0}, "", false},
    };
    for (const ReadCase& c : cases) {
        auto tag = MakeTag(c.Number, c.Format, c.Components, c.Data);
        const Variant value = tag->Value();
        if (!c.Text) {
            EXPECT_EQ(VarToStr(value), asciiHello);
            continue;
        }
        if (*c.Text == 0) {
            EXPECT_TRUE(VarIsNull(value)) << "short data reads Null";
            continue;
        }
        EXPECT_EQ(VarToStr(value), c.Text) << c.Number;
        // The text alone cannot tell the number 8000 from the string "8000", so the kind of the
        // variant is checked too.
        EXPECT_EQ(VarIsStr(value), c.IsText) << c.Number << " " << c.Text;
    }
}

TEST(TagValue, UserCommentGetsItsHeader) {
    auto plain = MakeTag(37510, tdfAsciiString, 6, {'H', 'e', 'l', 'l', 'o', 0});
    EXPECT_EQ(VarToStr(plain->Value()), std::string("ASCII\0\0\0Hello", 13));
    auto set = MakeTag(37510, tdfAsciiString, 0, {});
    set->SetValue(Variant("hi"));
    // Eight bytes of header, two of text and a closing zero. The zero is stored and counted, but
    // the raw text below leaves it out.
    EXPECT_EQ(set->Components(), 11);
    EXPECT_EQ(set->Data()->Size(), 11);
    EXPECT_EQ(set->RawTagValue(), std::string("ASCII\0\0\0hi", 10));
}

TEST(TagValue, UnicodeUserCommentsAreUcs2InEitherByteOrder) {
    // "é€!" in UCS-2: without a file, the side holding the zero bytes of Latin text tells the order.
    const Bytes head = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0};
    Bytes big = head, little = head;
    // The first unit, 0x00E9, goes in as 00 E9 and as E9 00; the place of that zero is what gives
    // the order away.
    for (uint16_t unit : {0x00E9, 0x20AC, 0x0021}) {
        big.insert(big.end(), {static_cast<uint8_t>(unit >> 8), static_cast<uint8_t>(unit)});
        little.insert(little.end(), {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)});
    }
    for (const Bytes& bytes : {big, little}) {
        auto tag = MakeTag(37510, tdfUndefined, static_cast<int64_t>(bytes.size()), bytes);
        EXPECT_EQ(VarToStr(tag->Value()), std::string("UNICODE\0\xC3\xA9\xE2\x82\xAC!", 14));
    }
    // Text beyond ASCII is stored as UCS-2 under the UNICODE word; ASCII text under the ASCII word.
    auto set = MakeTag(37510, tdfUndefined, 0, {});
    set->SetValue(Variant("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(set->DataFormat(), tdfUndefined);
    // Three characters of two bytes each behind the eight-byte header. Read back as UTF-8 the same
    // text takes 13 bytes.
    EXPECT_EQ(set->Components(), 14);
    EXPECT_EQ(VarToStr(set->Value()), std::string("UNICODE\0\xC3\xA9t\xC3\xA9", 13));
    // The tag still holds the longer UCS-2 comment, so this also shows that old bytes do not stay
    // behind the new text.
    set->SetValue(Variant("plain"));
    EXPECT_EQ(set->RawTagValue(), std::string("ASCII\0\0\0plain", 13));
}

TEST(TagValue, RawTextKeepsTheBytes) {
    EXPECT_EQ(MakeTag(0x010E, tdfAsciiString, 3, {0xC3, 0xA9, 0})->RawTagValue(), "\xC3\xA9");
    // Not reduced here, whereas the exposure time in the next check is, even as raw text.
    EXPECT_EQ(MakeTag(0x829D, tdfUnsignedRational, 1, Rational(28, 10))->RawTagValue(), "28/10");
    EXPECT_EQ(MakeTag(0x829A, tdfUnsignedRational, 1, Rational(10, 2500))->RawTagValue(), "1/250");
    // The raw reading ignores the sign: FE FF is 65534, where Value gives -2.
    EXPECT_EQ(MakeTag(0x0001, tdfSignedShort, 1, {0xFE, 0xFF})->RawTagValue(), "65534");
    // The text ends at the first zero byte, so the "1" after it is not part of it.
    EXPECT_EQ(MakeTag(0x9000, tdfUndefined, 4, {'0', '2', 0, '1'})->RawTagValue(), "02");
    EXPECT_EQ(MakeTag(0x0100, tdfUnsignedShort, 0, {})->RawTagValue(), "");
}

TEST(TagValue, WritingByKind) {
    const struct {
        TTifTagDataFormat Format;
        Variant Value;
        Bytes Stored;
        int64_t Components;
    } cases[] = {
        {tdfUnsignedByte, Variant(300), {44}, 1},
        {tdfUnsignedShort, Variant(6), {6, 0}, 1},
        {tdfSignedLong, Variant(-2), {0xFE, 0xFF, 0xFF, 0xFF}, 1},
        {tdfAsciiString, Variant("ab"), {'a', 'b', 0}, 3},
        {tdfUndefined, Variant("ab"), {'a', 'b'}, 2},
        {tdfUnsignedRational, Variant("1/125"), Rational(1, 125), 1},
        {tdfUnsignedRational, Variant("4"), Rational(4, 1), 1},
        {tdfUnsignedRational, Variant(2.5), Rational(5, 2), 1},
        {tdfUnsignedRational, Variant(3), Rational(3, 1), 1},
        {tdfUnsignedRational, Variant("letters"), {}, 7},
        {tdfDoubleFloat, Variant(1.5), {}, 7},
    };
    for (const auto& c : cases) {
        // Starting with stray bytes and a count of 7 shows what SetValue touches. Text that is no
        // number, or a format it does not store, empties the data but leaves the 7. A byte keeps
        // the low eight bits: 300 - 256 is 44.
        auto tag = MakeTag(0x0100, c.Format, 7, {9, 9});
        tag->SetValue(c.Value);
        EXPECT_EQ(metatest::BytesOf(tag->Data()), c.Stored) << VarToStr(c.Value);
        EXPECT_EQ(tag->Components(), c.Components) << VarToStr(c.Value);
    }
    auto bad = MakeTag(0x0100, tdfUnsignedShort, 1, {});
    // For an integer format, text that is no number raises an error and stores nothing; for a
    // rational it is passed over quietly.
    EXPECT_THROW(bad->SetValue(Variant("abc")), Exception);
    EXPECT_EQ(bad->Data()->Size(), 0);
}

TEST(TagValue, NumbersAsHexAndFractions) {
    auto tag = MakeTag(271, tdfAsciiString, 0, {});
    EXPECT_EQ(tag->TagNumberHex(), "010F");
    tag->SetTagNumber(34665);
    EXPECT_EQ(tag->TagNumberHex(), "8769");
    int32_t n = 30, d = 10;
    TTifTag::ReduceFraction(n, d);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(d, 1);
    // A zero denominator has to come through without a division.
    n = 7, d = 0;
    TTifTag::ReduceFraction(n, d);
    EXPECT_EQ(n, 7);
    n = INT32_MIN, d = -1; // the quotient does not fit: kept as it is, no trap
    TTifTag::ReduceFraction(n, d);
    EXPECT_EQ(n, INT32_MIN);
    EXPECT_EQ(d, -1);
    // Here the negated numerator fits, so the sign moves up and the denominator becomes positive.
    n = 6, d = -1;
    TTifTag::ReduceFraction(n, d);
    EXPECT_EQ(n, -6);
    EXPECT_EQ(d, 1);
    TTifTag::RationalFromFloat(0.125, n, d);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 8);
}

} // namespace
} // namespace zf
