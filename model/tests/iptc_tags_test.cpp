// The IPTC set of a picture: edits by name with tied fields kept in step, and writes into files made by
// exiftool, read back by exiftool.
#include "model/iptc_tags.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/image_item.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

// Runs the IPTC set against real JPEG files: each picture is made by convert, tagged by exiftool,
// changed through the model and then read back by exiftool, so the model never vouches for its own
// output. The first test works mostly in memory, on adding, updating and finding by name or
// number. The others write to disk, either through a picture item or by reading a whole set and
// writing it back.
class IptcTagsTest : public TMetadataModelTest {
protected:
    // The arguments go to the shell as they are, so callers quote values with spaces themselves;
    // only the path is quoted here.
    std::string Picture(const std::string& name, const std::string& exiftoolArgs) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 64x48 xc:gray " + Quoted(file));
        testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        return file;
    }
    // With -s three times exiftool prints bare values, one line for each tag, and nothing for a
    // tag the file lacks. List values come joined, as in "sun, sea, sand".
    std::string Tool(const std::string& args, const std::string& file) {
        return testkit::MustRunTool("exiftool -s -s -s " + args + " " + Quoted(file));
    }
};

TEST_F(IptcTagsTest, TiedFieldsFollowEachOther) {
    auto tags = MakeOwned<TIPTCTags>();
    ASSERT_NE(tags->AddIPTCValue("ByLine", "Ann"), nullptr);
    ASSERT_NE(tags->AddIPTCValue("ImageCredit", "Ann"), nullptr);
    EXPECT_EQ(tags->AddIPTCValue("NoSuchDataSet", "x"), nullptr);
    tags->AddIPTCValue("objectname", "first");
    tags->AddIPTCValue("ObjectName", "second"); // the same item, whatever the case
    // ByLine, ImageCredit and ObjectName make three: the unknown name added nothing and the second
    // ObjectName changed the first.
    EXPECT_EQ(tags->Count(), 3);
    EXPECT_EQ(tags->FindTag("OBJECTNAME")->IPTCTagValue(), "second");

    tags->UpdateIPTCValue("ByLine", "Bo");
    EXPECT_EQ(tags->FindTag("ImageCredit")->IPTCTagValue(), "Bo");
    EXPECT_EQ(tags->FindTag2(110)->IPTCTagName(), "ImageCredit");

    auto names = MakeOwned<TStringList>();
    names->Add("ByLine");
    tags->TagsToList(names.get(), false);
    // ByLine was in the list beforehand and is not added twice, so the count stays three.
    EXPECT_EQ(names->Count(), 3);

    auto all = MakeOwned<TIPTCTags>();
    ASSERT_TRUE(all->ReadFromFile(Picture("bare.jpg", "-Make=Maker"), false));
    // Reading with false also fills in data sets the file does not hold, as items with an empty
    // value.
    EXPECT_GT(all->Count(), 40);
    EXPECT_EQ(all->FindTag("Keywords")->IPTCTagValue(), "");
}

TEST_F(IptcTagsTest, ASingleEditKeepsEveryOtherDataSetAndTheFileTime) {
    const std::string file =
        Picture("keywords.jpg", "-IPTC:Keywords+=sun -IPTC:Keywords+=sea -IPTC:Keywords+=sand "
                                "'-IPTC:By-line=Zoë Ann' -IPTC:CodedCharacterSet=UTF8 "
                                "'-DateTimeOriginal=2021:01:15 10:20:30'");
    const std::string byLine = testkit::MustRunTool("exiftool -b -IPTC:By-line " + Quoted(file));
    // Moves the file time 30 hours back, so that a write which failed to restore it would show up
    // as a clear difference.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(30));
    const auto stamp = std::filesystem::last_write_time(file);

    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    ASSERT_TRUE(item->AddIPTCValue("ObjectName", "Beach"));
    EXPECT_EQ(Tool("-IPTC:Keywords -IPTC:ObjectName", file), "sun, sea, sand\nBeach\n");
    EXPECT_EQ(testkit::MustRunTool("exiftool -b -IPTC:By-line " + Quoted(file)), byLine);
    // The edit only named ObjectName, yet the creation date is filled in from the photo date.
    EXPECT_EQ(Tool("-IPTC:DateCreated", file), "2021:01:15\n");
    EXPECT_TRUE(std::filesystem::last_write_time(file) == stamp);

    ASSERT_TRUE(item->RemoveIPTCValue("ObjectName"));
    EXPECT_EQ(Tool("-IPTC:Keywords -IPTC:ObjectName", file), "sun, sea, sand\n");
}

TEST_F(IptcTagsTest, TheTimeCreatedCarriesTheZoneOfThePhotoDate) {
    const struct {
        const char* Zone;
        const char* Ends;
    } zones[] = {{"Asia/Kolkata", "+05:30"}, {"America/New_York", "-05:00"}, {"UTC", "+00:00"}};
    for (const auto& z : zones) {
        testkit::TEnvScope zone("TZ", z.Zone);
        // Skips the sign of the offset, giving names such as zone-05:30.jpg, different for each
        // zone.
        const std::string file = Picture(std::string("zone-") + (z.Ends + 1) + ".jpg",
                                         "-IPTC:Keywords=sun '-DateTimeOriginal=2021:01:15 10:20:30'");
        auto tags = MakeOwned<TIPTCTags>();
        ASSERT_TRUE(tags->ReadFromFile(file, true));
        ASSERT_TRUE(tags->WriteToFile(file));
        // The clock time stays 10:20:30 and only the offset follows TZ. The date lies in January,
        // so New York is at -05:00 and not on summer time.
        EXPECT_EQ(Tool("-IPTC:TimeCreated", file), std::string("10:20:30") + z.Ends + "\n") << z.Zone;
    }
}

TEST_F(IptcTagsTest, ReadOnlyFilesAreLeftAlone) {
    const std::string file = Picture("locked.jpg", "-IPTC:Keywords=sun");
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    EXPECT_FALSE(item->AddIPTCValue("ObjectName", "Beach"));
    auto tags = MakeOwned<TIPTCTags>();
    EXPECT_FALSE(tags->WriteToFile(file));
    EXPECT_EQ(Tool("-IPTC:ObjectName", file), "");
}

} // namespace
} // namespace zf
