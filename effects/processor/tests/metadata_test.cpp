// The metadata commands on pictures in a temporary tree, read back by exiftool: dates by a redate rule,
// GPS positions and place names, GPX tracks, XMP imports.
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/processor/tests/processor_fixture.h"
#include "effects/redate_settings.h"
#include "effects/rename_settings.h"
#include "framework/element_tree.h"
#include "framework/translation.h"
#include "metadata/gps/gpx.h"
#include "model/image_details.h"
#include "rtl/string_list.h"
#include "xmp/packet/xmp.h"
#include "xmp/packet/xmp_namespaces.h"
#include "testkit/env_scope.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// Each test draws a small JPEG, tags it with exiftool, runs a metadata command of the processor on
// it and reads the file again with exiftool. The item handed to a command carries just a file
// name, so the tags the commands work from come from the file on disk. Most checks therefore look
// at the written file; a few ask the item, the undo state or the list of loaded tracks. Commands
// that should write nothing are checked by comparing the whole file before and after.
class MetadataTest : public TProcessorTest {
protected:
    // Dates with and without a zone meet in these tests, so the zone is fixed. Members are built
    // in order: this one stands before Processor and outlives it.
    testkit::TEnvScope FZone{"TZ", "UTC"};
    // The second argument turns undo recording on, which gives the CanUndo check after a redate
    // its meaning.
    Owned<TEffectProcessor> Processor = MakeOwned<TEffectProcessor>(nullptr, true);
    // The arguments go to a shell as they are, so a caller quotes values with spaces, as in
    // '-AllDates=2020:05:01 10:00:00'. Unlike Picture, this does not call Load on the item.
    Owned<TImageItem> Jpeg(const std::string& name, const std::string& exiftoolArgs = "") {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 16x12 xc:'#4080C0' " + Quoted(file));
        // Without -overwrite_original exiftool would leave a second file, named with "_original",
        // beside the picture.
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        return item;
    }
    // Three -s print bare values, one line per tag, and -n keeps them numeric (48.5, not degrees
    // and minutes). The final newline stays in the result, and a tag that is absent adds nothing.
    std::string Tags(TImageItem* item, const std::string& tags) {
        return testkit::MustRunTool("exiftool -s -s -s -n " + tags + " " + Quoted(item->FileName()));
    }
};

TEST_F(MetadataTest, RedateShiftsCumulatively) {
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    rule->SetExifShiftHours(1);
    rule->SetExifShiftCumulative(true);
    // One array serves all three calls. Every picture starts at 10:00 and moves an hour further
    // than the one before: 11:00, 12:00, 13:00.
    double offsets[3] = {0, 0, 0};
    const char* expected[] = {"2020:05:01 11:00:00", "2020:05:01 12:00:00", "2020:05:01 13:00:00"};
    for (int i = 0; i < 3; ++i) {
        auto item = Jpeg("r" + std::to_string(i) + ".jpg", "'-AllDates=2020:05:01 10:00:00'");
        Processor->CommandRedate(item.get(), rule.get(), offsets);
        const std::string want = std::string(expected[i]) + "\n";
        EXPECT_EQ(Tags(item.get(), "-DateTimeOriginal"), want) << i;
        EXPECT_EQ(Tags(item.get(), "-ExifIFD:CreateDate"), want) << i;
        EXPECT_EQ(Tags(item.get(), "-IFD0:ModifyDate"), want) << i;
    }
    // Redating has rewritten three files, yet it leaves no undo step.
    EXPECT_FALSE(Processor->CanUndo());
}

TEST_F(MetadataTest, RedateTouchesTheDatesOnly) {
    // The XMP and the IPTC record disagree about the keywords; a date command keeps both as they are.
    auto item = Jpeg("k.jpg", "'-AllDates=2020:05:01 10:00:00' -XMP-dc:Subject=one -XMP-dc:Subject=two "
                              "-IPTC:Keywords=older -XMP-xmp:Rating=4 -XMP-dc:Title=Harbour "
                              "-GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=9.25 -GPSLongitudeRef=E");
    auto rule = MakeOwned<TRedateSettings>(nullptr);
    rule->SetExifShiftHours(2);
    double offsets[3] = {0, 0, 0};
    Processor->CommandRedate(item.get(), rule.get(), offsets);
    EXPECT_EQ(Tags(item.get(), "-DateTimeOriginal -IFD0:ModifyDate"), "2020:05:01 12:00:00\n2020:05:01 12:00:00\n");
    // -sep joins the two subjects into one line, "one,two", so four tags give four lines.
    EXPECT_EQ(Tags(item.get(), "-sep , -XMP-dc:Subject -IPTC:Keywords -XMP-xmp:Rating -XMP-dc:Title"),
              "one,two\nolder\n4\nHarbour\n");
    EXPECT_EQ(Tags(item.get(), "-GPS:GPSLatitude -GPS:GPSLongitude"), "48.5\n9.25\n");
    // Only the start is compared, so whatever follows the seconds, such as a zone, does not
    // matter.
    const std::string dates = Tags(item.get(), "-XMP-exif:DateTimeOriginal");
    EXPECT_EQ(dates.rfind("2020:05:01 12:00:00", 0), 0u) << dates;
}

TEST_F(MetadataTest, GeoTagWithOnlyACityKeepsThePosition) {
    auto item = Jpeg("g.jpg", "-GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=9.25 -GPSLongitudeRef=E");
    auto settings = MakeOwned<TcvElement>();
    settings->SetProp("City", "Tübingen");
    Processor->CommandGEOTag(item.get(), settings.get());
    EXPECT_EQ(Tags(item.get(), "-XMP-photoshop:City"), "Tübingen\n");
    EXPECT_EQ(Tags(item.get(), "-XMP-iptcExt:LocationCreatedCity"), "Tübingen\n");
    // The settings name no region; the command fills in "World" beside the city.
    EXPECT_EQ(Tags(item.get(), "-XMP-iptcExt:LocationCreatedWorldRegion"), "World\n");
    // The position was put in as EXIF GPS tags and is read here from XMP, so the command has
    // carried it over.
    EXPECT_EQ(Tags(item.get(), "-XMP:GPSLatitude"), "48.5\n");
    EXPECT_EQ(Tags(item.get(), "-XMP:GPSLongitude"), "9.25\n");

    // A latitude given empty counts as 90.
    auto empty = MakeOwned<TcvElement>();
    // A property that is present but empty differs from a missing one: without Latitude, the call
    // above kept 48.5.
    empty->SetProp("Latitude", "");
    Processor->CommandGEOTag(item.get(), empty.get());
    EXPECT_EQ(Tags(item.get(), "-XMP:GPSLatitude"), "90\n");
}

TEST_F(MetadataTest, GeoRemoveWritesNothingWithoutAPosition) {
    auto item = Jpeg("n.jpg", "-XMP-dc:Title=plain");
    const std::string before = testkit::ReadFileBytes(item->FileName());
    Processor->CommandGEORemove(item.get());
    // Equal bytes show that the file was not rewritten with other content, which reading single
    // tags could miss.
    EXPECT_EQ(testkit::ReadFileBytes(item->FileName()), before);

    auto placed = Jpeg("p.jpg", "-XMP:GPSLatitude=10 -XMP:GPSLongitude=20");
    Processor->CommandGEORemove(placed.get());
    EXPECT_EQ(Tags(placed.get(), "-XMP:GPSLatitude"), "");
}

TEST_F(MetadataTest, GpxTracksAreReadOnceForFileAndCorrection) {
    const std::string gpx = FDir.File("track.gpx");
    testkit::WriteFileBytes(gpx, R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test" xmlns="http://www.topografix.com/GPX/1/1"><trk><trkseg>
<trkpt lat="10.0" lon="20.0"><ele>100</ele><time>2020-05-01T09:00:00Z</time></trkpt>
<trkpt lat="11.0" lon="21.0"><ele>200</ele><time>2020-05-01T11:00:00Z</time></trkpt>
</trkseg></trk></gpx>)");
    // With no correction, 10:00Z lies halfway between the points at 09:00Z and 11:00Z. Latitude
    // becomes 10 + (11 - 10) * 60 / 120 = 10.5, and longitude 20.5 in the same way.
    TGPSDeltaTime none;
    for (const char* name : {"a.jpg", "b.jpg"}) {
        auto item = Jpeg(name, "'-XMP-exif:DateTimeOriginal=2020:05:01 10:00:00Z'");
        Processor->CommandGEOGPXTag(item.get(), gpx, none);
        EXPECT_EQ(Tags(item.get(), "-XMP:GPSLatitude"), "10.5\n") << name;
        EXPECT_EQ(Tags(item.get(), "-XMP:GPSLongitude"), "20.5\n") << name;
    }
    // Two pictures used the same file and correction, so they share one entry.
    EXPECT_EQ(Processor->GPXTracks()->Count(), 1);
    TGPSDeltaTime hour;
    hour.Hour = 1;
    auto shifted = Jpeg("c.jpg", "'-XMP-exif:DateTimeOriginal=2020:05:01 10:00:00Z'");
    Processor->CommandGEOGPXTag(shifted.get(), gpx, hour);
    // The same file with another correction makes a second entry.
    EXPECT_EQ(Processor->GPXTracks()->Count(), 2);
}

TEST_F(MetadataTest, PropertiesWriteTheDetailsIntoThePicture) {
    auto item = Jpeg("d.jpg");
    item->SetImageName("own name");
    item->SetUDF(2, "kept");
    auto source = MakeOwned<TXMP>();
    // The mask is filled in for each picture, without the extension: d.jpg gives "Hello d".
    source->QuickSetProperty(xmpns::Dc, "dc:title", "Hello %FileName");
    auto detail = MakeOwned<TImageDetail>(nullptr);
    detail->LoadFromXMP(source.get(), true);
    auto templateItem = MakeOwned<TImageItem>();
    templateItem->SetImageName(TranslateText("Multiple Selection"));
    templateItem->SetUDF(0, "first");
    detail->SetImageItem(templateItem.get());

    // Into a list only: the file stays as it was.
    const std::string before = testkit::ReadFileBytes(item->FileName());
    auto output = MakeOwned<TStringList>();
    Processor->CommandProperties(item.get(), detail.get(), nullptr, true, true, output.get(), false, nullptr,
                                 nullptr, "", true);
    EXPECT_NE(output->Text().find("Hello d"), std::string::npos);
    EXPECT_EQ(testkit::ReadFileBytes(item->FileName()), before);
    EXPECT_EQ(item->GetImageName(), "own name"); // the placeholder name of a multiple selection is no name
    // The item takes the template's fields even though this call leaves the file alone.
    EXPECT_EQ(item->UDF(0), "first");
    EXPECT_EQ(item->UDF(2), "kept"); // blank in the template

    Processor->CommandProperties(item.get(), detail.get(), nullptr, false, true, nullptr, false, nullptr, nullptr,
                                 "/old/IMG_7.JPG", true);
    EXPECT_EQ(Tags(item.get(), "-XMP-dc:Title"), "Hello d\n");
    // Only the name part of the old path is stored; the path itself need not exist.
    EXPECT_EQ(Tags(item.get(), "-XMP-xmpMM:PreservedFileName"), "IMG_7.JPG\n");
}

TEST_F(MetadataTest, ExportWritesASidecarWhereTheMaskSays) {
    auto item = Jpeg("e.jpg", "-XMP-dc:Title=exported '-Model=../up'");
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    rule->SetMask("%FilePath/%FileName.xmp");
    Processor->CommandExportXMP(item.get(), rule.get(), nullptr, nullptr);
    ASSERT_TRUE(fs::exists(FDir.File("e.xmp")));
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title " + Quoted(FDir.File("e.xmp"))), "exported\n");
    // A value from the picture stays inside the folder the mask names.
    rule->SetMask("%FilePath/%exif:Model.xmp");
    // Model holds "../up". Joined unchanged, it would lead to up.xmp in the parent folder, so both
    // places are checked.
    Processor->CommandExportXMP(item.get(), rule.get(), nullptr, nullptr);
    EXPECT_TRUE(fs::exists(FDir.File("up.xmp")));
    EXPECT_FALSE(fs::exists(FDir.Path().parent_path() / "up.xmp"));
}

TEST_F(MetadataTest, ImportedXmpTextIsNotExpanded) {
    auto item = Jpeg("i.jpg");
    const std::string source = FDir.File("i-import.xmp");
    // With -o and no source picture, exiftool creates the XMP file from the given tags alone.
    testkit::MustRunTool("exiftool -q -o " + Quoted(source) + " '-XMP-dc:Title=%FileName and %exif:Model' "
                         "-XMP-xmp:Rating=4");
    // The file mask is expanded, so %FileName becomes "i" and finds i-import.xmp, while the same
    // words inside the title stay literal.
    Processor->CommandImportXMP(item.get(), FDir.File("%FileName-import.xmp"), nullptr, nullptr);
    EXPECT_EQ(Tags(item.get(), "-XMP-dc:Title"), "%FileName and %exif:Model\n");
    // The rating is asked of the item, so the import must update it as well as the file.
    EXPECT_EQ(item->__Rating(), 4);
    // A mask that names no file does nothing.
    const std::string before = testkit::ReadFileBytes(item->FileName());
    Processor->CommandImportXMP(item.get(), FDir.File("missing.xmp"), nullptr, nullptr);
    EXPECT_EQ(testkit::ReadFileBytes(item->FileName()), before);
}

} // namespace
} // namespace zf
