/*
 * Writes variants to a memory stream and compares the exact bytes, then reads them back and checks
 * value, type and stream position. A record starts with the variant type as a 16-bit little-endian
 * word. Null ends there, Byte and Word add their raw value, and the other types add a 32-bit
 * length and a tagged value. The later tests cover null, refused types and damaged records.
 */
#include <gtest/gtest.h>

#include "component_stream_fixtures.h"
#include "framework/variant_reader_writer.h"
#include "rtl/currency.h"

namespace zf {

namespace {

std::string Record(const Variant& v) {
    Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
    TXOMVariantReaderWriter::WriteVariant(s.get(), v);
    return StreamBytes(s.get());
}

// Hands out the end position on request, so a test can tell whether the reader consumed the whole
// record.
Variant ReadBack(const std::string& bytes, int64_t* end = nullptr) {
    Owned<TMemoryStream> s = StreamOf(bytes);
    Variant v;
    TXOMVariantReaderWriter::ReadVariant(s.get(), v);
    if (end) *end = s->Position();
    return v;
}

} // namespace

TEST(VariantRecord, GoldenBytes) {
    // Integer 5 shows the layout: 0300 is the type, 02000000 the length, 02 the tag and 05 the
    // value. The length counts the tag, so "ab" has 1 for the tag, 4 for the character count and 4
    // for two UTF-16 units, 9 in all. A Double is widened to ten bytes, which gives 11.
    struct Case {
        Variant Value;
        std::string Bytes;
    } cases[] = {
        {uint8_t(200), "1100C8"},
        {Null(), "0100"},
        {int32_t(5), "0300020000000205"},
        {uint16_t(0x1234), "12003412"},
        {Variant(), "0000010000000D"},
        {int16_t(-2), "020002000000"
                      "02FE"},
        {int8_t(-128), "100002000000"
                       "0280"},
        {int64_t(1) << 40, "140009000000"
                           "130000000000010000"},
        {uint64_t(1) << 63, "150009000000"
                            "160000000000000080"},
        {true, "0B0001000000"
               "09"},
        {1.5, "05000B000000"
              "0500000000000000C0FF3F"},
        {1.5f, "040005000000"
               "0F0000C03F"},
        {Currency::FromRaw(15000), "060009000000"
                                   "10983A000000000000"},
        {VarFromDateTime(2.5), "070009000000"
                               "110000000000000440"},
        {Variant("ab"), "000109000000"
                        "120200000061006200"},
        {Variant::FromText("\xE2\x82\xAC", varOleStr), "080007000000"
                                                       "1201000000AC20"},
    };
    for (const Case& c : cases) {
        std::string bytes = Record(c.Value);
        EXPECT_EQ(Hex(bytes), c.Bytes) << VarTypeAsText(c.Value.VType());
        int64_t end = 0;
        Variant back = ReadBack(bytes, &end);
        // Records may follow each other in a stream, so the reader must stop exactly where the
        // next one would begin.
        EXPECT_EQ(end, static_cast<int64_t>(bytes.size()));
        // Reading null leaves the fresh variant empty instead of null, so the comparison below
        // would not hold.
        if (VarIsNull(c.Value)) continue;
        // The type comes from the value's tag: texts come back wide, small integers as Integer.
        EXPECT_TRUE(VarSameValue(back, c.Value) || (VarIsEmpty(back) && VarIsEmpty(c.Value)))
            << VarTypeAsText(c.Value.VType());
    }
    // Byte and Word keep their type because their records have no tag. A small integer of 16 bits
    // is stored under a tag that reads back as Integer.
    EXPECT_EQ(ReadBack(Record(uint8_t(200))).VType(), varByte);
    EXPECT_EQ(ReadBack(Record(uint16_t(7))).VType(), varWord);
    EXPECT_EQ(ReadBack(Record(int16_t(7))).VType(), varInteger);
    EXPECT_EQ(ReadBack(Record(Variant("ab"))).VType(), varOleStr);
    EXPECT_EQ(ReadBack(Record(VarFromDateTime(2.5))).VType(), varDate);
    EXPECT_EQ(ReadBack(Record(int64_t(1) << 40)).VType(), varInt64);
    EXPECT_EQ(ReadBack(Record(1.5f)).VType(), varSingle);
    EXPECT_EQ(ReadBack(Record(Currency::FromRaw(1))).VType(), varCurrency);
}

TEST(VariantRecord, NullLeavesTheValueAsItWas) {
    Owned<TMemoryStream> s = StreamOf(Unhex("0100"));
    // The target needs a value beforehand; a fresh variant could not show that null leaves it
    // untouched.
    Variant v = 12;
    TXOMVariantReaderWriter::ReadVariant(s.get(), v);
    EXPECT_EQ(v.VType(), varInteger);
    EXPECT_EQ(v.AsInteger(), 12);
}

TEST(VariantRecord, TypesWithoutBinaryFormAreRefusedBeforeWriting) {
    for (const Variant& v : {Variant(uint32_t(1)), VarArrayOf({1, 2})}) {
        Owned<TMemoryStream> s = MakeOwned<TMemoryStream>();
        try {
            TXOMVariantReaderWriter::WriteVariant(s.get(), v);
            ADD_FAILURE();
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), "Unsupported property variant type " + std::to_string(v.VType()));
        }
        // The type is checked before the first byte goes out, so a refused value leaves no half
        // record behind.
        EXPECT_EQ(s->Size(), 0);
    }
}

TEST(VariantRecord, MalformedRecordsAreReadErrors) {
    // The record is 2 + 4 + 1 + 4 + 8 = 19 bytes long, and each cut from 0 to 18 has to fail.
    std::string valid = Record(Variant("text"));
    for (size_t cut = 0; cut < valid.size(); ++cut)
        EXPECT_THROW(ReadBack(valid.substr(0, cut)), EReadError) << cut;
    const char* bad[] = {
        "0300FFFFFFFF02", // a length far beyond the stream
        "03000A000000"
        "12FFFFFFFF00",   // a wide text with a huge count
        "0300020000000C", // a long text without its length
        "030001000000"
        "17", // a tag outside the table
        "030001000000"
        "01", // a list has no variant form
        "030001000000"
        "0B",         // nor has a set
        "0300000000", // an empty value
        "11",         // a byte without its byte
    };
    // Just EReadError is accepted, so a huge length or count must not surface as a failed
    // allocation.
    for (const char* hex : bad)
        EXPECT_THROW(ReadBack(Unhex(hex)), EReadError) << hex;
}

} // namespace zf
