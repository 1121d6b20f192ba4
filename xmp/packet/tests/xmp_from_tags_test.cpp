// A packet built from a picture's tags: pictures tagged by exiftool, read by TTif, turned into XMP.

#include <gtest/gtest.h>

#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/tif_unit.h"
#include "rtl/date_format.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

// A small JPEG with a thumbnail directory, tagged by exiftool with the given arguments.
std::string TaggedJpeg(const testkit::TempDir& dir, const std::string& name, const std::string& arguments) {
    // The thumbnail gives the file a second directory, IFD1, so a test can tag the picture and its
    // thumbnail differently. The arguments go to the shell as they are; values with blanks need
    // their own quotes.
    std::string file = dir.File(name);
    testkit::MustRunTool("convert -size 16x12 xc:red '" + file + "' && convert -size 8x6 xc:blue '" +
                         dir.File("thumb.jpg") + "' 2>&1");
    testkit::MustRunTool("exiftool -q -overwrite_original '-ThumbnailImage<=" + dir.File("thumb.jpg") + "' " +
                         arguments + " '" + file + "' 2>&1");
    return file;
}

// The loaded tags are handed back through the second parameter so that a test can also look at
// what the conversion did to them. The file name is set before loading, and it later supplies the
// title.
Owned<TXMP> FromFile(const std::string& file, Owned<TTif>& tif) {
    tif = MakeOwned<TTif>();
    tif->SetFileName(file);
    tif->Load(false, false);
    auto x = MakeOwned<TXMP>();
    x->InitializeFromTif(tif.get(), true, true, true, true, false);
    return x;
}

std::string Field(TXMP* x, const char* name) {
    TMacroParam* flash = x->FindDesignProperty(ExifUri, "exif:Flash");
    if (!flash) return "<none>";
    TMacroParam* f = flash->CustomParams()->FindCommand(name, false);
    return f ? VarToStr(f->Content()) : "<none>";
}

} // namespace

TEST(XMPFromTags, FlashTable) {
    TagUnitScope scope;
    testkit::TempDir dir;
    struct Case {
        int flash;
        const char* fired;
        const char* ret;
        const char* mode;
        const char* function;
        const char* redEye;
    };
    // Fired follows the lowest bit: 0x19 and 0x45 are odd and give True, 0x20 is even and gives
    // False.
    for (const Case& c : {Case{0x19, "True", "0", "3", "True", "False"}, Case{0x20, "False", "0", "0", "False", "False"},
                          Case{0x45, "True", "0", "1", "True", "True"}}) {
        SCOPED_TRACE(c.flash);
        // The '#' makes exiftool store the number itself instead of looking for a matching
        // description.
        std::string file = TaggedJpeg(dir, "f.jpg", "-ExifIFD:Flash#=" + std::to_string(c.flash));
        Owned<TTif> tif;
        auto x = FromFile(file, tif);
        EXPECT_EQ(Field(x.get(), "exif:Fired"), c.fired);
        EXPECT_EQ(Field(x.get(), "exif:Return"), c.ret);
        EXPECT_EQ(Field(x.get(), "exif:Mode"), c.mode);
        EXPECT_EQ(Field(x.get(), "exif:Function"), c.function);
        EXPECT_EQ(Field(x.get(), "exif:RedEyeMode"), c.redEye);
    }
}

TEST(XMPFromTags, PictureTags) {
    TagUnitScope scope;
    testkit::TempDir dir;
    std::string file = TaggedJpeg(
        dir, "holiday.jpg",
        "-IFD0:Orientation#=6 -IFD1:Orientation#=1 -Make=Cam -ImageDescription=Desc -Artist=Ann "
        "'-ExifIFD:ComponentsConfiguration#=1 2 3 0' '-DateTimeOriginal=2012:05:01 10:20:30' -ISO=200 "
        "'-IPTC:Contact=a,b' '-IPTC:Contact=b' -IPTC:Keywords=kw '-IPTC:Keywords=sea, sky' -GPSLatitude=48.8584 -GPSLatitudeRef=N "
        "-GPSLongitude=2.2945 -GPSLongitudeRef=E -GPSAltitude=35 -GPSAltitudeRef=0");
    // The catalogue maps no tag to the components; a mapping file may.
    auto first = MakeOwned<TXMP>(); // fills the mapping list from the catalogue
    // 37121 is the tag number of ComponentsConfiguration. The mapping is added after the list has
    // been filled and before FromFile converts the tags, otherwise the property would be missing.
    MetaMappingModel->Mappings()->AddMapping("37121", "", "exif:ComponentsConfiguration");
    Owned<TTif> tif;
    auto x = FromFile(file, tif);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:description")), "Desc");
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:creator")), "Ann");
    // The picture has no title of its own, so the name without its extension stands in, while
    // PreservedFileName keeps the full name.
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:title")), "holiday") << "the file name as title";
    EXPECT_EQ(VarToStr(x->QuickGetProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:PreservedFileName")),
              "holiday.jpg");
    EXPECT_EQ(VarToStr(x->QuickGetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Make")), "Cam");
    EXPECT_EQ(ArrayText(x->FindDesignProperty(ExifUri, "exif:ComponentsConfiguration"), ","), "0,3,2,1");
    EXPECT_EQ(ArrayText(x->FindDesignProperty(ExifUri, "exif:ISOSpeedRatings"), ","), "200");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", x->QuickGetProperty(ExifUri, "exif:DateTimeOriginal").AsDateTime()),
              "2012-05-01 10:20:30");
    // The decimal degrees become degrees and minutes with six decimals: 0.8584 * 60 = 51.504 and,
    // for the longitude below, 0.2945 * 60 = 17.67.
    EXPECT_EQ(VarToStr(x->QuickGetProperty(ExifUri, "exif:GPSLatitude")), "48,51.504000N");
    EXPECT_EQ(VarToStr(x->QuickGetProperty(ExifUri, "exif:GPSLongitude")), "2,17.670000E");
    // The size as the picture shows: turned by its orientation.
    EXPECT_EQ(VarToStr(x->QuickGetProperty(ExifUri, "exif:PixelXDimension")), "12");
    // The file is 16 wide and 12 high. Orientation 6 is a quarter turn, so the sides change
    // places.
    EXPECT_EQ(VarToStr(x->QuickGetProperty(ExifUri, "exif:PixelYDimension")), "16");
    // IPTC contacts become keywords, none doubled; IPTC keywords are the directory's own.
    std::string subject = ArrayText(x->FindDesignProperty(DcUri, "dc:subject"), ",");
    // These are four elements: "kw", "sea, sky", "a" and "b". The contact "a,b" is split at its
    // comma and the second contact "b" adds nothing new, but a keyword with a comma stays whole.
    EXPECT_EQ(subject, "kw,sea, sky,a,b") << "each repeated keyword one element";
    // The thumbnail's orientation is dropped in the loaded tags.
    EXPECT_NE(tif->IFDs()->Items(0)->Tags()->FindTag(274), nullptr);
    // Stops the test before the next line would reach for a directory that is not there.
    ASSERT_GT(tif->IFDs()->Count(), 1);
    // 274 is the orientation tag. The picture's own directory keeps it and the thumbnail's loses
    // it.
    EXPECT_EQ(tif->IFDs()->Items(1)->Tags()->FindTag(274), nullptr);
    // The packet written from the tags is one exiftool reads.
    testkit::WriteFileBytes(dir.File("p.xmp"), x->DocumentText());
    std::string out = testkit::MustRunTool("exiftool -s -s -XMP:all '" + dir.File("p.xmp") + "' 2>&1");
    EXPECT_NE(out.find("Description: Desc"), std::string::npos) << out;
    // The same latitude in degrees, minutes and seconds: 0.504 minutes * 60 = 30.24 seconds.
    EXPECT_NE(out.find("GPSLatitude: 48 deg 51' 30.24\" N"), std::string::npos) << out;
}
