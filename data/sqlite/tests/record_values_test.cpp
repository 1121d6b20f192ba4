/*
 * Checks that values put into a TRecordBuilder come out of the finished TRecordValues with the
 * same type and content. The tests fill a builder, call Finish, and compare the result with the
 * source variants through a shared helper. One test compares direct adding of numbers with adding
 * them as variants, down to the stored words. The last one changes, resizes, copies and moves a
 * finished record and checks that the original keeps its values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/sqlite/record_values.h"
#include "rtl/currency.h"
#include "rtl/date_time.h"

namespace zf {
namespace {

// Every kind of value a record may hold, with the small-block and the heap sizes of a block.
std::vector<Variant> Samples() {
    // The tests address these by position: 14 is "name 1", 16 the long text, 17 the varOleStr and
    // 19 the array, so a new sample belongs at the end. The explicit length 4 keeps the zero bytes
    // inside "a\0b\0", and the 64-bit -1 checks that a small number is not narrowed to 32 bits.
    return {
        Null(),
        Unassigned(),
        Variant(int32_t{-5}),
        Variant(int64_t{1} << 40),
        Variant(int64_t{-1}),
        Variant(true),
        Variant(false),
        Variant(2.5),
        Variant(1.5f),
        Variant(uint16_t{65535}),
        Variant(int8_t{-128}),
        VarFromDateTime(EncodeDateTime(2013, 6, 20, 14, 5, 9, 250)),
        Variant(Currency::FromRaw(-123456)),
        Variant(std::string()),
        Variant(std::string("name 1")),
        Variant(std::string("a\0b\0", 4)),
        Variant(std::string(5000, 'x')),
        Variant::FromText("wide", varOleStr),
        Variant::FromText("", varUString),
        VarArrayOf({Variant(1), Variant(std::string("two")), Null()}),
    };
}

// The type is compared first, and a mismatch leaves this helper but not the calling test. For Null
// and Unassigned the type is the whole value, so nothing more is compared.
void ExpectSame(const Variant& got, const Variant& want, size_t index) {
    SCOPED_TRACE("value " + std::to_string(index));
    ASSERT_EQ(VarType(got), VarType(want));
    if (VarIsArray(want)) {
        // Three is the length of the array in Samples; an array of another length needs this bound
        // changed.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(VarType(got[i]), VarType(want[i]));
            EXPECT_TRUE(VarSameValue(got[i], want[i]));
        }
        return;
    }
    if (VarIsNull(want) || VarIsEmpty(want)) return;
    EXPECT_TRUE(VarSameValue(got, want));
    if (VarIsStr(want)) {
        EXPECT_EQ(got.AsString(), want.AsString());
    }
}

TEST(RecordValues, EveryValueComesBackWithItsTypeAndBytes) {
    const std::vector<Variant> samples = Samples();
    TRecordBuilder builder;
    for (const Variant& value : samples) builder.Add(value);
    TRecordValues values = builder.Finish();
    ASSERT_EQ(values.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) ExpectSame(values[i], samples[i], i);
    EXPECT_EQ(values.Text(14), "name 1");
    EXPECT_EQ(values.Type(17), varOleStr);
    EXPECT_THROW(values.at(samples.size()), std::out_of_range);
    // Set does not lengthen the record: the index just past the end throws, as it does for at.
    EXPECT_THROW(values.Set(samples.size(), 1), std::out_of_range);

    // The builder starts empty again and texts added as bytes are plain strings.
    builder.AddText(std::string_view("\x00\xff", 2));
    builder.AddNull();
    TRecordValues two = builder.Finish();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(VarType(two[0]), varString);
    EXPECT_EQ(two[0].AsString(), std::string("\x00\xff", 2));
    EXPECT_TRUE(VarIsNull(two[1]));
}

// Numbers added without a variant are the values a variant would have given; their words are the words
// those variants hold.
TEST(RecordValues, NumbersAddedDirectlyEqualThoseAddedAsVariants) {
    const TDateTime when = EncodeDateTime(2013, 6, 20, 14, 5, 9, 250);
    TRecordBuilder direct;
    direct.AddInt32(-5);
    direct.AddInt32(INT32_MIN);
    direct.AddInt64(int64_t{1} << 40);
    direct.AddInt64(-1);
    direct.AddDouble(-0.0);
    direct.AddDouble(2.5);
    direct.AddDouble(when, varDate);
    const std::vector<Variant> want = {Variant(int32_t{-5}), Variant(INT32_MIN), Variant(int64_t{1} << 40),
                                       Variant(int64_t{-1}), Variant(-0.0), Variant(2.5), VarFromDateTime(when)};
    TRecordValues got = direct.Finish();
    TRecordBuilder viaVariants;
    for (const Variant& value : want) viaVariants.Add(value);
    TRecordValues expected = viaVariants.Finish();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        ExpectSame(got[i], want[i], i);
        // The two start out different, so a Word that returned true without writing its result
        // would fail the comparison.
        uint64_t a = 0, b = 1;
        ASSERT_TRUE(got.Word(i, a));
        ASSERT_TRUE(expected.Word(i, b));
        EXPECT_EQ(a, b) << i;
    }
    // Compared by bits, because -0.0 == 0.0 is true and an ordinary comparison would not notice a
    // lost sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(got[4].AsDouble()), std::bit_cast<uint64_t>(-0.0));

    // Texts and arrays have no word.
    TRecordBuilder other;
    other.AddText("text");
    other.Add(VarArrayOf({Variant(1)}));
    TRecordValues texts = other.Finish();
    uint64_t word = 0;
    EXPECT_FALSE(texts.Word(0, word));
    EXPECT_FALSE(texts.Word(1, word));
    // An index past the end throws, whereas an existing value without a word answers false.
    EXPECT_THROW(texts.Word(2, word), std::out_of_range);
}

TEST(RecordValues, CopiesAndChangesStayApart) {
    const std::vector<Variant> samples = Samples();
    TRecordBuilder builder;
    for (const Variant& value : samples) builder.Add(value);
    TRecordValues original = builder.Finish();

    TRecordValues copy = original;
    copy.Set(14, std::string("renamed"));
    // The array is taken out, changed and put back with Set. The first element of the original
    // must still be 1 afterwards, which the loop over all samples below confirms.
    Variant array = copy[19];
    array.SetElement({0}, 99);
    copy.Set(19, array);
    copy.Set(0, 7);
    EXPECT_EQ(copy[14].AsString(), "renamed");
    EXPECT_EQ(copy[19][0].AsInteger(), 99);
    EXPECT_EQ(copy[0].AsInteger(), 7);
    for (size_t i = 0; i < samples.size(); ++i) ExpectSame(original[i], samples[i], i);
    // The untouched values of the copy are the original's.
    for (size_t i = 1; i < 14; ++i) ExpectSame(copy[i], samples[i], i);
    ExpectSame(copy[16], samples[16], 16);

    copy.resize(2);
    ASSERT_EQ(copy.size(), 2u);
    // Growing again does not bring back the values cut off before: position 3 held 1 << 40 and is
    // now Null. Position 1 was never cut and stays Unassigned, which is distinct from Null.
    copy.resize(4);
    EXPECT_TRUE(VarIsNull(copy[3]));
    EXPECT_EQ(copy[1].VType(), varEmpty);

    TRecordValues moved = std::move(copy);
    EXPECT_EQ(moved.size(), 4u);
    // The source of a move must be empty here, which is more than the standard library promises
    // for its own types in general.
    EXPECT_TRUE(copy.empty());
    moved.assign(3, Null());
    EXPECT_EQ(moved.size(), 3u);
    EXPECT_TRUE(VarIsNull(moved[2]));
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

} // namespace
} // namespace zf
