// Display texts of tag values: code lists, format patterns, the value decoders and the maker records.

#include <gtest/gtest.h>

#include "framework/stream_classes.h"
#include "metadata/tag_tables.h"
#include "metadata/tif_ifd.h"
#include "metadata/value_texts.h"
#include "rtl/format_settings.h"

namespace zf {
namespace {

// Goes through SetValue, so these tags hold their text the way the tag class stores it, not as
// bytes the test lays out itself.
Owned<TTifTag> TextTag(int number, const std::string& value) {
    auto tag = MakeOwned<TTifTag>();
    tag->SetTagNumber(number);
    tag->SetDataFormat(tdfAsciiString);
    tag->SetValue(Variant(value));
    return tag;
}

// Takes a flat list of numerator and denominator in turn and writes each as four raw bytes in the
// machine's own order. Two numbers make one component, so {49, 1, 3075, 100, 0, 1} gives three
// rationals.
Owned<TTifTag> RationalTag(int number, TTifTagDataFormat format, std::initializer_list<int32_t> pairs) {
    auto tag = MakeOwned<TTifTag>();
    tag->SetTagNumber(number);
    tag->SetDataFormat(format);
    for (int32_t v : pairs) tag->Data()->WriteBuffer(&v, 4);
    tag->SetComponents(static_cast<int64_t>(pairs.size() / 2));
    return tag;
}

// Finds the row by the tag's number in the given table, then translates with it. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value, so a missing row is
// reported with its number and the test runs on.
std::string Translate(TTifTag* tag, int table) {
    TTagEntry entry;
    EXPECT_TRUE(FindTableEntry(table, tag->TagNumber(), entry)) << tag->TagNumber();
    std::string text;
    TranslateExifValue(tag, entry, text);
    return text;
}

TEST(ValueTexts, RowsOfTheMainTables) {
    // 10/2500 reduces to 1/250.
    EXPECT_EQ(Translate(RationalTag(0x829A, tdfUnsignedRational, {10, 2500}).get(), 0), "1/250 sec");
    EXPECT_EQ(Translate(RationalTag(0x829D, tdfUnsignedRational, {28, 10}).get(), 0), "F2.8");
    EXPECT_EQ(Translate(RationalTag(0x920A, tdfUnsignedRational, {50, 1}).get(), 0), "50.00 mm");
    EXPECT_EQ(Translate(RationalTag(0x9204, tdfSignedRational, {-2, 3}).get(), 0), "EV -2/3");
    // The stored value is an exponent of two: 8 means 2^-8 = 1/256 = 0.0039 seconds, and -1 means
    // 2^1 = 2 seconds.
    EXPECT_EQ(Translate(RationalTag(0x9201, tdfSignedRational, {8, 1}).get(), 0), "0.0039 sec (1/256)");
    EXPECT_EQ(Translate(RationalTag(0x9201, tdfSignedRational, {-1, 1}).get(), 0), "2.0000 sec");
    // 3075/100 is 30.75 minutes; the 0.75 becomes 45 seconds, and 49 + 30.75/60 gives 49.5125.
    EXPECT_EQ(Translate(RationalTag(2, tdfUnsignedRational, {49, 1, 3075, 100, 0, 1}).get(), 1),
              "49 degrees 30 mins 45 secs (49.5125)");
    EXPECT_EQ(Translate(RationalTag(2, tdfUnsignedRational, {49, 1, 30, 1, 0, 1}).get(), 1),
              "49 degrees 30 mins 0 secs (49.5000)");
    EXPECT_EQ(Translate(RationalTag(7, tdfUnsignedRational, {7, 1, 5, 1, 9, 1}).get(), 1), "07:05:09");
    EXPECT_EQ(Translate(RationalTag(0xA432, tdfUnsignedRational, {18, 1, 55, 1, 7, 2, 28, 5}).get(), 0), "18/1,55/1,7/2,28/5");

    auto orientation = MakeOwned<TTifTag>();
    orientation->SetTagNumber(0x0112);
    orientation->SetDataFormat(tdfUnsignedShort);
    orientation->SetValue(Variant(6));
    EXPECT_EQ(Translate(orientation.get(), 0), "Counter Clockwise 90°");
    // A code without a text in its list comes back as the number itself.
    orientation->SetValue(Variant(42));
    EXPECT_EQ(Translate(orientation.get(), 0), "42");
    EXPECT_EQ(Translate(TextTag(1, "N").get(), 1), "North");
    EXPECT_EQ(Translate(TextTag(0x9286, "Hello").get(), 0), "Hello");
    // The XMP packet is only reported as present; its text is not shown.
    EXPECT_EQ(Translate(TextTag(0x02BC, "<x/>").get(), 0), "Yes");
}

// Keys end at a colon, so "0=Normal" never matches 0, and a comma in the value matches a star in
// the key. Case and blanks before a key are ignored, while a blank after it spoils the match. The
// first match wins, 4 is not confused with 4.1, and the last text keeps its semicolon. A key with
// an empty text gives an empty result, whereas an unknown value is returned unchanged.
TEST(ValueTexts, CodeListsMatchKeysAsWritten) {
    const struct {
        const char* Value;
        const char* List;
        const char* Text;
    } cases[] = {
        {"1", "0=Normal,1:Macro;", "Macro;"},
        {"0", "0=Normal,1:Macro;", "0"},
        {"32,1", "16*0:1-Area,32*1:3-Area (left),32*2:3-Area (center)", "3-Area (left)"},
        {"4", "4:Canon EF 35-105mm f/3.5-4.5 or Sigma Lens,4.1:Sigma UC Zoom 35-135mm f/4-5.6",
         "Canon EF 35-105mm f/3.5-4.5 or Sigma Lens"},
        {"65535", "1:A,65535:", ""},
        {"a", " A:first ,a:second", "first"},
        {"a", "A :first,a:second", "second"},
        {"7", "1:A", "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(CodedValueText(c.Value, c.List), c.Text) << c.Value << " " << c.List;
}

TEST(ValueTexts, CanonLensNumbersBecomeNames) {
    std::string lenses;
    CanonLensTypeValues(lenses);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(lenses.rfind("-1:n/a,1:Canon EF 50mm f/1.8,", 0), 0u);
    EXPECT_EQ(lenses.substr(lenses.size() - 7), ",65535:");

    // The lens type inside the camera settings record (position 22).
    std::string settings;
    // Joins 23 values, positions 0 to 22: position 1 holds the 2 that reads back as Macro Mode =
    // Normal, position 22 the lens number 1, and the others are 0.
    for (int i = 0; i <= 22; ++i) settings += (i ? "," : "") + std::string(i == 22 ? "1" : i == 1 ? "2" : "0");
    const std::string record = Translate(TextTag(0x0001, settings).get(), 5);
    EXPECT_EQ(record.rfind("INLINE;\"Macro Mode = Normal\",", 0), 0u) << record;
    EXPECT_NE(record.find("\"Lens Type = Canon EF 50mm f/1.8\""), std::string::npos) << record;

    // 65535 is listed with an empty name and gives an empty text; 31000 is not listed and stays a
    // number.
    for (const auto& [number, name] : std::vector<std::pair<std::string, std::string>>{
             {"1", "Canon EF 50mm f/1.8"}, {"4", "Canon EF 35-105mm f/3.5-4.5 or Sigma Lens"}, {"65535", ""},
             {"31000", "31000"}}) {
        auto lens = TextTag(0x000D, number);
        TTagEntry entry;
        ASSERT_TRUE(FindTableEntry(10, 0x000D, entry));
        std::string text;
        TranslateExifValue(lens.get(), entry, text);
        EXPECT_EQ(text, name) << number;
    }
}

TEST(ValueTexts, Decoders) {
    // A whole number may precede the fraction. A zero denominator leaves the numerator, and text
    // without a slash or without digits gives 0.
    EXPECT_DOUBLE_EQ(CvtIrrational("1 1/2"), 1.5);
    EXPECT_DOUBLE_EQ(CvtIrrational("28/10"), 2.8);
    EXPECT_DOUBLE_EQ(CvtIrrational("5/0"), 5);
    EXPECT_DOUBLE_EQ(CvtIrrational("/4"), 0);
    EXPECT_DOUBLE_EQ(CvtIrrational("5"), 0);
    EXPECT_DOUBLE_EQ(CvtIrrational("x/y"), 0);
    // The value is a set of bits: 5 is 4 + 1, hence two points, and 2047 has all eleven low bits
    // set.
    EXPECT_EQ(AFPointsText("5", nullptr), "Center,Bottom");
    EXPECT_EQ(AFPointsText("0", nullptr), "none");
    EXPECT_EQ(AFPointsText("2047", nullptr), "All 11 Points");
    EXPECT_EQ(AFPointsText("n/a", nullptr), "n/a");
    // 14 is 8 + 4 + 2, three flags for three names, each followed by a blank.
    EXPECT_EQ(NikonLensKindText("14", nullptr), "D G VR ");
    EXPECT_EQ(NikonLensKindText("0", nullptr), "0");
    EXPECT_EQ(NikonColorModeText(" mode2 ", nullptr), "Mode 2 (Adobe RGB)");
    EXPECT_EQ(StabilizationText("0", nullptr), "Not Stabilized");
    EXPECT_EQ(StabilizationText("x", nullptr), "x");
    // The value is a list of decimal byte values; the first five spell Adobe.
    EXPECT_EQ(DngPrivateDataText("65,100,111,98,101,0,1", nullptr), "Yes (Adobe)");
    EXPECT_EQ(DngPrivateDataText("", nullptr), "No");
    EXPECT_EQ(GpsVersionText("2,2,0,0", nullptr), "2.2.0.0");
    // Codes 1, 2 and 3 become Y, Cb and Cr; the other characters add nothing.
    EXPECT_EQ(ComponentsText("x\x01\x02\x03\x07", nullptr), "YCbCr");
    EXPECT_EQ(LensRangeText("18/1,55/1,7/2,28/5", nullptr), "18-55 mm  F3.5-F5.6");
    EXPECT_EQ(DateTimeToExif(EncodeDateTime(2013, 5, 1, 12, 0, 0, 0)), "2013:05:01 12:00:00");
    {
        // A locale whose time separator is a dot still gives colons.
        TFormatSettings& settings = DefaultFormatSettings();
        // The settings are shared by reference, so they are put back before the result is checked.
        const TFormatSettings saved = settings;
        settings.TimeSeparator = '.';
        const std::string text = DateTimeToExif(EncodeDateTime(2013, 5, 1, 12, 0, 0, 0));
        settings = saved;
        EXPECT_EQ(text, "2013:05:01 12:00:00");
    }
    EXPECT_TRUE(IsBigEndianOrder(2));
    EXPECT_FALSE(IsBigEndianOrder(1));
}

TEST(ValueTexts, NikonRecordsReadTheFileBytes) {
    auto vr = MakeOwned<TTifTag>();
    vr->SetTagNumber(0x001F);
    vr->SetDataFormat(tdfUndefined);
    // Four ASCII digits form the version text, and the bytes after them are read as numeric codes.
    const uint8_t bytes[] = {'0', '1', '0', '0', 1, 0, 2, 0};
    vr->Data()->WriteBuffer(bytes, 8);
    vr->SetComponents(8);
    EXPECT_EQ(Translate(vr.get(), 4),
              "INLINE;\"VR Info Version = 0100\",\"Vibration Reduction = On\",\"VR Mode = active\"");
}

} // namespace
} // namespace zf
