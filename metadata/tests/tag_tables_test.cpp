// The tag dictionary and the hash maps under it: lookups by number and name, the later-row-wins rule, the
// kind flags choosing tables, and the enumeration.

#include <gtest/gtest.h>

#include "metadata/hash_maps.h"
#include "metadata/tag_tables.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

TEST(HashMaps, TextKeysHashFoldedAndCompareWithoutCase) {
    EXPECT_EQ(TAnsiStringHashMapFuncs::Hash("abc", 8), 541327426u % 8);
    EXPECT_EQ(TAnsiStringHashMapFuncs::Hash("ABC", 8), TAnsiStringHashMapFuncs::Hash("abc", 8));
    EXPECT_EQ(TAnsiStringHashMapFuncs::Hash("", 8), 0u);
    EXPECT_EQ(TIntegerHashMapFuncs::Hash(-1, 8), 7u);
    EXPECT_EQ(TIntegerHashMapFuncs::Hash(-1, 0xFFFFFFFFu), 0u);

    TAnsiStringHashMap names;
    names.Insert("ExposureTime", 1);
    names.Insert("", 2);
    int32_t value = 0;
    EXPECT_TRUE(names.Find("exposuretime", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(names.Find("", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(names.Find("Exposure", value));
    names.Insert("EXPOSURETIME", 9);
    EXPECT_EQ(names.Count(), 2u);
    ASSERT_TRUE(names.Find("ExposureTime", value));
    EXPECT_EQ(value, 9);
}

TEST(HashMaps, GrowingKeepsEveryKey) {
    TIntegerHashMap numbers;
    for (int i = 0; i < 8; ++i) numbers.Insert(i * 8 - 20, i);
    EXPECT_EQ(numbers.BucketCount(), 8u);
    numbers.Insert(1000, 8);
    EXPECT_EQ(numbers.BucketCount(), 16u);
    for (int i = 0; i < 300; ++i) numbers.Insert(i * 37 - 500, i + 100);
    for (int i = 0; i < 300; ++i) {
        int32_t value = -1;
        ASSERT_TRUE(numbers.Find(i * 37 - 500, value)) << i;
        EXPECT_EQ(value, i + 100);
    }
    EXPECT_GE(numbers.BucketCount(), numbers.Count());
}

struct KindCase {
    int Tag;
    TIFDTypes Kinds;
    const char* Name; // empty: not found
};

TEST(TagTables, KindFlagsChooseTheTables) {
    const KindCase cases[] = {
        {0x0112, {itExif}, "Orientation"},
        {0x0112, {itIPTC}, ""},
        {2, {itGps, itMakerNotes}, "GPSLatitude"},
        {2, {itMakerNotes}, "FamilyID"},
        {0x0088, {itMakerNotes}, "AFInfo"},
        {0x0101, {itBase}, "ImageLength"},
        {0x0001, {itInterExif}, "InteroperabilityIndex"},
        {25, {itIPTC}, "Keywords"},
        // Only Olympus (table 15) knows 0x0200 "SpecialMode" among later tables; 3..14 do not.
        {0x0209, {itMakerNotes}, ""},
        {0xEEEE, {itBase}, "ColorTemperature"},
    };
    for (const KindCase& c : cases) {
        TTagEntry entry;
        const bool found = FindTagEntry(c.Tag, c.Kinds, entry);
        EXPECT_EQ(found, *c.Name != 0) << c.Tag;
        EXPECT_STREQ(entry.Name, found ? c.Name : "") << c.Tag;
    }
}

TEST(TagTables, LaterRowsWinByNumberAndByName) {
    TTagEntry entry;
    ASSERT_TRUE(FindIptcTagEntry(10, entry));
    EXPECT_STREQ(entry.Name, "Subfile");
    ASSERT_TRUE(FindIptcTag("Urgency", entry));
    EXPECT_EQ(entry.Tag, 10);
    EXPECT_STREQ(entry.Desc, "Rating/Urgency");

    const struct {
        const char* Name;
        int Tag;
        const char* RowName;
    } names[] = {
        {"ISO", 0xEEEE, "ISO"},
        {"ImageWidth", 0x0100, "ImageWidth"},
        {"iMAGE wIDTH", 0x0100, "ImageWidth"},
        {"CFAPattern", 0xA302, "CFAPattern"},
        {"FocalPlaneXResolution", 0xA20E, "FocalPlaneXResolution"},
        {"LensInfo", 0xEEE0, "LensInfo"},
        {"Camera Maker", 0x010F, "Make"},
    };
    for (const auto& n : names) {
        ASSERT_TRUE(FindExifTag(n.Name, entry)) << n.Name;
        EXPECT_EQ(entry.Tag, n.Tag) << n.Name;
        EXPECT_STREQ(entry.Name, n.RowName) << n.Name;
    }
    EXPECT_STREQ(entry.Desc, "Camera Maker");
    EXPECT_FALSE(FindExifTag("NoSuchTag", entry));
    EXPECT_STREQ(entry.Name, "");

    ASSERT_TRUE(FindTableEntry(25, 0x0049, entry));
    EXPECT_STREQ(entry.Name, "NoiseReduction");
    ASSERT_TRUE(FindTableEntryByName(6, "Macro Mode", entry));
    EXPECT_STREQ(entry.Name, "MacroMode");
    EXPECT_FALSE(FindTableEntry(27, 0, entry));
}

TEST(TagTables, DescriptionsFallBackToTheName) {
    EXPECT_EQ(FindExifDesc("Make"), "Camera Maker");
    EXPECT_EQ(FindExifDesc("Compression"), "Compression");
    EXPECT_EQ(FindExifDesc("Nothing Like It"), "Nothing Like It");
    EXPECT_EQ(FindIPTCDesc("ByLine"), "Artist/ByLine");
}

TEST(TagTables, EnumerationListsEveryRowInOrder) {
    const struct {
        int Table;
        int Count;
        const char* First;
        const char* Last;
    } tables[] = {
        {0, 330, "InteroperabilityIndex", "Unknown"}, {1, 31, "GPSVersionID", "GPSDifferential"},
        {2, 77, "SKIP", "Sets"},                      {19, 93, "ImageQuality", nullptr},
        {3, 11, "FamilyID", "Skip"},                  {26, 4, "PentaxModelID", "InternalSerialNumber"},
    };
    for (const auto& t : tables) {
        TStringList list;
        EnumTagTable(t.Table, &list);
        ASSERT_EQ(list.Count(), t.Count) << t.Table;
        EXPECT_EQ(list.Strings(0), t.First);
        if (t.Last) {
            EXPECT_EQ(list.Strings(list.Count() - 1), t.Last);
        }
    }
    TStringList iptc;
    EnumIptcTagTable(&iptc);
    int contentValue = 0;
    for (int i = 0; i < iptc.Count(); ++i) contentValue += iptc.Strings(i) == "ContentValue";
    EXPECT_EQ(contentValue, 2);
    TStringList panasonic;
    EnumTagTable(19, &panasonic);
    int textStamp = 0;
    for (int i = 0; i < panasonic.Count(); ++i) textStamp += panasonic.Strings(i) == "TextStamp";
    EXPECT_EQ(textStamp, 4);
    EnumTagTable(0, nullptr);
}

TEST(TagTables, RowsCarryTheirValueReadings) {
    TTagEntry entry;
    ASSERT_TRUE(FindExifTagEntry(0x829D, entry));
    EXPECT_STREQ(entry.FormatS, "F%0.1f");
    ASSERT_TRUE(FindExifTagEntry(0x927C, entry));
    EXPECT_NE(entry.Decoder, nullptr);
    ASSERT_TRUE(FindIptcTagEntry(120, entry));
    EXPECT_EQ(entry.Size, 2000);
    ASSERT_TRUE(FindTableEntry(6, 0x0016, entry));
    EXPECT_STREQ(entry.Code, "");
    EXPECT_NE(entry.CodeProvider, nullptr);
}

} // namespace
} // namespace zf
