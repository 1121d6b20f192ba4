// The packet into a picture's tags: IPTC by mapping, the IPTC date, the mirrored main tags, and what stays.

#include <gtest/gtest.h>

#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

// Checks that XMP data reaches a real picture: a tree is written into a freshly made JPEG, and
// exiftool, an independent reader, reports the resulting tags. Jpeg makes the picture with its
// starting tags, WriteTagsToImageFile changes it in place, and Exiftool returns the report that
// the expectations search. Both tests open with a TagUnitScope, before other work is done. The
// second test also fills a TTif in memory and checks that a refused write leaves the file alone.
std::string Jpeg(const testkit::TempDir& dir, const std::string& arguments) {
    std::string file = dir.File("p.jpg");
    testkit::MustRunTool("convert -size 16x12 xc:red '" + file + "' 2>&1");
    testkit::MustRunTool("exiftool -q -overwrite_original " + arguments + " '" + file + "' 2>&1");
    return file;
}

// The -a switch keeps tags that occur twice and -G1 puts the group in front. Lists are joined with
// a bar, so a keyword holding a comma, such as "sky, blue", can be told from two keywords.
std::string Exiftool(const std::string& file, const std::string& tags) {
    return testkit::MustRunTool("exiftool -s -s -G1 -a -sep '|' " + tags + " '" + file + "' 2>&1");
}

} // namespace

TEST(XMPToTags, DatesKeywordsAndTheCameraComment) {
    TagUnitScope scope;
    // The City expectation depends on this setting: the packet has no city, and with deleting off
    // the old IPTC value has to survive the write.
    AllowIPTCDeleting = false;
    testkit::TempDir dir;
    std::string file = Jpeg(dir, "-UserComment=camera -ImageDescription=old -IPTC:City=Paris -IPTC:Keywords=old");
    // The date carries a fraction and an offset. The IPTC time is expected to keep +02:00 and drop
    // the .25, and the date and time land in two separate tags.
    auto x = Parsed(Packet(
        "<rdf:Description rdf:about=\"\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" "
        "photoshop:DateCreated=\"2012-05-01T10:20:30.25+02:00\"/>"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
        "<dc:subject><rdf:Bag><rdf:li>sea</rdf:li><rdf:li>sky, blue</rdf:li></rdf:Bag></dc:subject>"
        "<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>"
        "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\"></rdf:li></rdf:Alt></dc:description>"
        "</rdf:Description>"));
    EXPECT_TRUE(x->WriteTagsToImageFile(file));
    std::string out = Exiftool(file, "-IPTC:all -UserComment -ImageDescription -Artist");
    EXPECT_NE(out.find("[IPTC] DateCreated: 2012:05:01"), std::string::npos) << out;
    EXPECT_NE(out.find("[IPTC] TimeCreated: 10:20:30+02:00"), std::string::npos) << out;
    EXPECT_NE(out.find("[IPTC] Keywords: sea|sky, blue\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("old"), std::string::npos) << "keywords replaced, an empty description deletes its tag\n" << out;
    EXPECT_NE(out.find("[IPTC] City: Paris"), std::string::npos) << "kept while deleting is off\n" << out;
    EXPECT_NE(out.find("[ExifIFD] UserComment: camera"), std::string::npos) << "no headline: the camera's comment stays\n" << out;
    EXPECT_NE(out.find("[IFD0] Artist: Ann"), std::string::npos) << out;
}

TEST(XMPToTags, PushToTifAndReadOnlyFiles) {
    TagUnitScope scope;
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Make", "Cam");
    x->QuickSetProperty(ExifUri, "exif:ExposureTime", "1/250");
    auto tif = MakeOwned<TTif>();
    x->PushToTif(tif.get());
    // The count also guards Items(0) below. Make belongs in the main directory, while the exposure
    // time has to land in the Exif directory.
    ASSERT_EQ(tif->IFDs()->Count(), 1);
    TTifTag* make = tif->IFDs()->Items(0)->Tags()->FindTag(271);
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(VarToStr(make->Value()), "Cam");
    ASSERT_NE(tif->ExifIFD(), nullptr);
    EXPECT_NE(tif->ExifIFD()->Tags()->FindTag(33434), nullptr);

    testkit::TempDir dir;
    std::string file = Jpeg(dir, "-ImageDescription=keep");
    // Whole files are compared, not tags, so even a rewrite that kept the tags but moved bytes
    // would show.
    std::string before = testkit::ReadFileBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    EXPECT_FALSE(x->WriteTagsToImageFile(file));
    EXPECT_EQ(testkit::ReadFileBytes(file), before);
}
