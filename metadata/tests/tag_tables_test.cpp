// The tag dictionary and the hash maps under it: lookups by number and name, the later-row-wins rule, the
// kind flags choosing tables, and the enumeration.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "metadata/hash_maps.h"
#include "metadata/tag_tables.h"
#include "metadata/value_texts.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// Exercises the tag dictionary from the bottom up: the hash functions and maps, then the finders
// that fill a TTagEntry, then the enumerations and the code lists that rows carry. Several tests
// run a local table of cases through one loop, so a new case is usually one more row. An entry is
// often reused from call to call, so an expectation on it speaks of the latest lookup. CodeItems
// cuts a code list at its commas for the tests that count items and look for repeated keys.
TEST(HashMaps, TextKeysHashFoldedAndCompareWithoutCase) {
    EXPECT_EQ(TAnsiStringHashMapFuncs::Hash("abc", 8), 541327426u % 8);
    EXPECT_EQ(TAnsiStringHashMapFuncs::Hash("ABC", 8), TAnsiStringHashMapFuncs::Hash("abc", 8));
    EXPECT_EQ(TAnsiStringHashMapFuncs::Hash("", 8), 0u);
    // As an unsigned number -1 is 4294967295, which leaves 7 over 8 buckets and 0 over 0xFFFFFFFF.
    // A signed remainder would give -1, which is no bucket at all.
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
    // A stored key that merely begins with the text is no match.
    EXPECT_FALSE(names.Find("Exposure", value));
    // The same key in another case replaces the value, so the count stays at 2.
    names.Insert("EXPOSURETIME", 9);
    EXPECT_EQ(names.Count(), 2u);
    ASSERT_TRUE(names.Find("ExposureTime", value));
    EXPECT_EQ(value, 9);
}

TEST(HashMaps, GrowingKeepsEveryKey) {
    TIntegerHashMap numbers;
    // The keys run from -20 to 36 in steps of 8, so by the remainder hash they all share bucket 4
    // of 8. Eight entries still fit; the ninth doubles the table.
    for (int i = 0; i < 8; ++i) numbers.Insert(i * 8 - 20, i);
    EXPECT_EQ(numbers.BucketCount(), 8u);
    numbers.Insert(1000, 8);
    EXPECT_EQ(numbers.BucketCount(), 16u);
    // None of these keys, from -500 to 10563, equals one inserted above, so the map ends with 309
    // entries after several growths. A key left in its old bucket would not be found below.
    for (int i = 0; i < 300; ++i) numbers.Insert(i * 37 - 500, i + 100);
    for (int i = 0; i < 300; ++i) {
        int32_t value = -1;
        ASSERT_TRUE(numbers.Find(i * 37 - 500, value)) << i;
        EXPECT_EQ(value, i + 100);
    }
    EXPECT_GE(numbers.BucketCount(), numbers.Count());
}

// One lookup by number. The same Tag may stand in several tables, and Kinds limits which of them
// are searched.
struct KindCase {
    int Tag;
    TIFDTypes Kinds;
    const char* Name; // empty: not found
};

TEST(TagTables, KindFlagsChooseTheTables) {
    // Number 2 shows the order of the tables: with both kinds allowed the GPS row wins, with maker
    // notes alone it is FamilyID. 0x0112 exists, yet is not found when only the IPTC table may be
    // searched.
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
    // Two IPTC rows carry the number 10. The number finds the later one, Subfile, while Urgency
    // can still be reached by its name.
    ASSERT_TRUE(FindIptcTagEntry(10, entry));
    EXPECT_STREQ(entry.Name, "Subfile");
    ASSERT_TRUE(FindIptcTag("Urgency", entry));
    EXPECT_EQ(entry.Tag, 10);
    EXPECT_STREQ(entry.Desc, "Rating/Urgency");

    // The finder takes a row's description as well as its name: "Camera Maker" leads to Make. A
    // number need not point back to the same row, since 0xEEEE belongs to ISO here and gives
    // ColorTemperature when looked up by number.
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
    // This reads what the last pass of the loop left in the entry, so "Camera Maker" has to stay
    // the last row of the table.
    EXPECT_STREQ(entry.Desc, "Camera Maker");
    // The entry still holds Make at this point; a failed search must empty it, not leave the old
    // row behind.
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
    // A text that matches no row comes back unchanged, so the caller has something to show in
    // every case.
    EXPECT_EQ(FindExifDesc("Nothing Like It"), "Nothing Like It");
    EXPECT_EQ(FindIPTCDesc("ByLine"), "Artist/ByLine");
}

TEST(TagTables, EnumerationListsEveryRowInOrder) {
    // Count is the number of rows, repeated names included. A null Last leaves the final row
    // unchecked.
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
    // Both rows of this name are listed, although a lookup by name can return just one of them.
    EXPECT_EQ(contentValue, 2);
    TStringList panasonic;
    EnumTagTable(19, &panasonic);
    int textStamp = 0;
    for (int i = 0; i < panasonic.Count(); ++i) textStamp += panasonic.Strings(i) == "TextStamp";
    EXPECT_EQ(textStamp, 4);
    // There is nothing to compare here: the test passes if a null list is simply accepted.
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
    // A row can leave its literal list empty and name a function that supplies the codes. Code is
    // then an empty string and not a null pointer.
    EXPECT_STREQ(entry.Code, "");
    EXPECT_NE(entry.CodeProvider, nullptr);
}

// Splits at every comma, with no regard to commas inside an item's text. Empty pieces are kept:
// "a," gives "a" and "", and an empty list gives one empty piece.
std::vector<std::string> CodeItems(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    // With < in place of <= the empty piece after a closing comma would be lost.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        items.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The camera makers' long code lists: their lengths, their first items, unique keys (a repeated key would hide
// the later text) and a reading from inside each list.
TEST(TagTables, MakerCodeListsAreComplete) {
    const struct {
        int Table;
        uint16_t Tag;
        size_t Items;
        const char* Head;
        // The raw value as text. Its commas appear as stars in the key, because a comma ends an
        // item: "3,17" is looked up as "3*17". Negative 16-bit values are listed unsigned: 65504
        // is -32, which in steps of 1/32 reads -1 EV.
        const char* Value;
        const char* Text;
    } lists[] = {
        {6, 0x000A, 18, "0:Large,1:Medium,", "2", "Small"},
        {6, 0x000B, 71, "0:Full Auto,1:Manual,", "8", "Portrait"},
        {7, 0x0007, 22, "0:Auto,1:Sunny,", "4", "Fluorescent"},
        {10, 0x0044, 22, "0:Auto,1:Sunny,", "1", "Sunny"},
        {13, 0x0008, 22, "0:Auto,1:Sunny,", "5", "Flash"},
        {10, 0x004B, 22, "0:None,1:Standard,", "2", "Portrait"},
        {13, 0x000A, 22, "0:None,1:Standard,", "3", "High Saturation"},
        {7, 0x000F, 17, "65472:-2 EV,65484:-1.67 EV,", "65504", "-1 EV"},
        {7, 0x000F, 17, "65472:-2 EV,65484:-1.67 EV,", "16", "+0.5 EV"},
        {12, 0x0001, 12, "0:Off (Manual Focus),1:AF Point Expansion (surround),", "2", "Single-point AF"},
        {14, 0x0007, 18, "-1:n/a,0:Large,", "1", "Medium"},
        {16, 0x0201, 38,
         "0*0*1*0*0*0:Olympus Zuiko Digital ED 50mm F2.0 Macro,0*0*1*1*0*0:Olympus Zuiko Digital 40-150mm F3.5-4.5,",
         "0,0,1,0,0,0", "Olympus Zuiko Digital ED 50mm F2.0 Macro"},
        {18, 0x1002, 14, "0:Auto,256:Daylight,", "512", "Cloudy"},
        // The item "3,Macro" is stored as written, so splitting at commas gives one piece more than its 24 items.
        {18, 0x1031, 25, "0:Auto,1:Portrait,", "4", "Sports"},
        {18, 0x1401, 8, "0:F0/Standard,256:F1/Studio Portrait,", "512", "F2/Fujichrome (Velvia)"},
        {19, 0x001F, 29, "1:Normal,2:Portrait,", "3", "Scenery"},
        {19, 0x8001, 79, "0:Off,1:Normal,", "2", "Portrait"},
        {22, 0x010C, 171, "0:28-85mm F3.5-4.5,1:AF80-200mm F2.8G,", "2", "Minolta AF 28-70mm F2.8 G"},
        {24, 0xB027, 172, "0:28-85mm F3.5-4.5,1:AF80-200mm F2.8G,", "2", "Minolta AF 28-70mm F2.8 G"},
        {25, 0x0023, 71, "0:Pago Pago,24:Berlin,", "20", "London"},
        {25, 0x0024, 71, "0:Pago Pago,24:Berlin,", "24", "Berlin"},
        {25, 0x0033, 48, "0*0*0:Program,1*0*0:Program,", "0,0,0", "Program"},
        {25, 0x003F, 306, "0*0:M-42 or No Lens,0*1:K/M Lens,", "3,17", "smc PENTAX-FA SOFT 85mm F2.8"},
    };
    for (const auto& l : lists) {
        // The trace shows the tag in decimal, so table 6 with tag 0x000A appears as "6/10".
        SCOPED_TRACE(std::to_string(l.Table) + "/" + std::to_string(l.Tag));
        TTagEntry entry;
        ASSERT_TRUE(FindTableEntry(l.Table, l.Tag, entry));
        const std::string codes = entry.Code;
        const std::vector<std::string> items = CodeItems(codes);
        EXPECT_EQ(items.size(), l.Items);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(codes.rfind(l.Head, 0), 0u);
        std::set<std::string> keys;
        for (const std::string& item : items) {
            const size_t colon = item.find(':');
            // The pieces of "3,Macro" have no colon and therefore no key to compare.
            if (colon == std::string::npos) continue;
            EXPECT_TRUE(keys.insert(item.substr(0, colon)).second) << "repeated key in " << item;
        }
        EXPECT_EQ(CodedValueText(l.Value, codes), l.Text);
    }
}

TEST(TagTables, CanonLensListHoldsEveryNumber) {
    std::string lenses;
    CanonLensTypeValues(lenses);
    const std::vector<std::string> items = CodeItems(lenses);
    EXPECT_EQ(items.size(), 305u);
    EXPECT_EQ(items.front(), "-1:n/a");
    EXPECT_EQ(items.back(), "65535:");
    EXPECT_EQ(items[items.size() - 2], "4152:Canon EF 24-105mm f/3.5-5.6 IS STM");
    std::set<std::string> keys;
    // Starts below the first key, -1, so that the first comparison holds.
    double last = -2;
    for (const std::string& item : items) {
        const size_t colon = item.find(':');
        ASSERT_NE(colon, std::string::npos) << item;
        const std::string key = item.substr(0, colon);
        EXPECT_TRUE(keys.insert(key).second) << "repeated key " << key;
        // Alternatives follow their number: 6, 6.1, ... then 7.
        const double whole = std::stod(key.substr(0, key.find('.')));
        // Only the part before the point is compared, and equal values pass, since 6 and 6.1 both
        // count as 6.
        EXPECT_GE(whole, last) << key;
        last = whole;
    }
    // The commas on both sides make this match a whole item; without the first one, "6.1:" would
    // also match inside a key such as "16.1:".
    for (const char* item : {"6.1:Sigma 18-50mm f/3.5-5.6 DC", "6.4:Sigma 28-80mm f/3.5-5.6 II Macro"})
        EXPECT_NE(lenses.find(std::string(",") + item + ","), std::string::npos) << item;
    EXPECT_EQ(lenses.find(",6.5:"), std::string::npos);
}

} // namespace
} // namespace zf
