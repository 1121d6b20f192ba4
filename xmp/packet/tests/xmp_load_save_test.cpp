// Load and save for a picture: the sidecar or the picture, completion after loading, and the preparation
// every write runs.

#include <gtest/gtest.h>

#include "rtl/date_format.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

constexpr const char* PhotoshopUri = "http://ns.adobe.com/photoshop/1.0/";

std::string TaggedPicture(const testkit::TempDir& dir, const std::string& name, const std::string& arguments) {
    std::string file = dir.File(name);
    testkit::MustRunTool("convert -size 16x12 xc:red '" + file + "' 2>&1");
    testkit::MustRunTool("exiftool -q -overwrite_original " + arguments + " '" + file + "' 2>&1");
    return file;
}

} // namespace

TEST(XMPLoadSave, SidecarOrPicture) {
    TagUnitScope scope;
    testkit::TempDir dir;
    std::string picture = TaggedPicture(dir, "a.jpg", "-Artist=Ann '-DateTimeOriginal=2012:05:01 10:20:30' -Make=Cam");
    std::string sidecar = dir.File("a.xmp");
    // No sidecar yet: the packet comes from the picture's tags.
    auto x = MakeOwned<TXMP>();
    EXPECT_FALSE(x->Load(sidecar, picture, true));
    EXPECT_TRUE(x->Changed);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:creator")), "Ann");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss",
                             x->QuickGetProperty(PhotoshopUri, "photoshop:DateCreated").AsDateTime()),
              "2012-05-01 10:20:30");
    // Saved as the sidecar, with the tags pushed into the picture.
    x->QuickSetProperty(DcUri, "dc:creator", "Bo");
    EXPECT_EQ(x->Save(sidecar, picture, true), TXMPWriteOutcome::Written);
    EXPECT_FALSE(x->Changed);
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -IFD0:Artist '" + picture + "' 2>&1"), "Bo\n");
    auto y = MakeOwned<TXMP>();
    EXPECT_TRUE(y->Load(sidecar, picture, false));
    EXPECT_FALSE(y->Changed);
    EXPECT_EQ(VarToStr(y->QuickGetProperty(DcUri, "dc:creator")), "Bo");

    // Without the picture a usable date of the sidecar stays.
    std::filesystem::remove(picture);
    auto z = MakeOwned<TXMP>();
    EXPECT_TRUE(z->Load(sidecar, picture, false));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", z->QuickGetProperty(PhotoshopUri, "photoshop:DateCreated").AsDateTime()),
              "2012-05-01");
}

TEST(XMPLoadSave, PrepareForWrite) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    x->KeepHistory = true;
    x->QuickSetProperty(XapUri, "xap:Rating", 3);
    x->QuickSetProperty(ExifUri, "exif:ComponentsConfiguration", "1,2,3,0");
    x->QuickSetProperty(PhotoshopUri, "photoshop:DateCreated", Null());
    x->PrepareForWrite("/pictures/holiday.jpg");
    EXPECT_EQ(VarToStr(x->QuickGetProperty("http://ns.microsoft.com/photo/1.0", "MicrosoftPhoto:Rating")), "50");
    EXPECT_EQ(x->FindDesignProperty(ExifUri, "exif:ComponentsConfiguration"), nullptr);
    EXPECT_EQ(VarToStr(x->QuickGetProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:PreservedFileName")),
              "holiday.jpg");
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "image/jpeg");
    EXPECT_GT(x->QuickGetProperty(PhotoshopUri, "photoshop:DateCreated").AsDouble(), 40000.0) << "an empty date is now";
    EXPECT_FALSE(VarIsNull(x->QuickGetProperty(XapUri, "xap:MetadataDate")));
    EXPECT_FALSE(VarIsNull(x->QuickGetProperty(XapUri, "xap:CreateDate")));
    EXPECT_FALSE(VarToStr(x->QuickGetProperty(XapUri, "xap:CreatorTool")).empty());
    // The structure a catalogue entry names by its fields' prefix still finds its schema.
    EXPECT_NE(x->FindDesignProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:History"), nullptr);
}
