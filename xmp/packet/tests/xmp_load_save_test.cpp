// Load and save for a picture: the sidecar or the picture, completion after loading, and the preparation
// every write runs.

#include <gtest/gtest.h>

#include <filesystem>

#include "metadata/tif.h"
#include "rtl/date_format.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

// Runs the load and save paths of a packet against real pictures, sidecar files and memory
// streams. The pictures are made and tagged by command line tools, and the same kind of tools read
// back what was saved, so both directions are checked against other implementations. Tests that
// read picture tags hold a TagUnitScope, which sets up the picture unit and a mapping model of its
// own. The others need the catalogue alone, or get it through Parsed.
constexpr const char* PhotoshopUri = "http://ns.adobe.com/photoshop/1.0/";

// Builds a 16x12 picture and writes the tags with a second tool. The arguments go to the shell
// unquoted so that one string can carry several options; a caller must itself quote an option that
// contains spaces, as the date in the first test shows.
std::string TaggedPicture(const testkit::TempDir& dir, const std::string& name, const std::string& arguments) {
    std::string file = dir.File(name);
    testkit::MustRunTool("convert -size 16x12 xc:red '" + file + "' 2>&1");
    testkit::MustRunTool("exiftool -q -overwrite_original " + arguments + " '" + file + "' 2>&1");
    return file;
}

} // namespace

TEST(XMPLoadSave, SidecarOrPicture) {
    // Stands before the packets so that the mapping model is in place when the first one is made.
    // As locals are destroyed in reverse order, the packets are also gone before the scope
    // restores the old model.
    TagUnitScope scope;
    testkit::TempDir dir;
    std::string picture = TaggedPicture(dir, "a.jpg", "-Artist=Ann '-DateTimeOriginal=2012:05:01 10:20:30' -Make=Cam");
    std::string sidecar = dir.File("a.xmp");
    // No sidecar yet: the packet comes from the picture's tags.
    auto x = MakeOwned<TXMP>();
    // False reports that the sidecar was not read, yet the packet is filled from the picture, and
    // Changed is set because that content is not stored as a sidecar yet.
    EXPECT_FALSE(x->Load(sidecar, picture, true));
    EXPECT_TRUE(x->Changed);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:creator")), "Ann");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss",
                             x->QuickGetProperty(PhotoshopUri, "photoshop:DateCreated").AsDateTime()),
              "2012-05-01 10:20:30");
    // Saved as the sidecar, with the tags pushed into the picture.
    x->QuickSetProperty(DcUri, "dc:creator", "Bo");
    // After Save both places hold "Bo": the sidecar, read by a second packet below, and the Artist
    // tag, read by the tool. Changed goes back to false.
    EXPECT_EQ(x->Save(sidecar, picture, true), TXMPWriteOutcome::Written);
    EXPECT_FALSE(x->Changed);
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -IFD0:Artist '" + picture + "' 2>&1"), "Bo\n");
    // A new packet, so that the value can come from the stored files and not from the memory of x.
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
    // Off in a new packet, so it must be switched on before the preparation runs.
    x->KeepHistory = true;
    x->QuickSetProperty(XapUri, "xap:Rating", 3);
    x->QuickSetProperty(ExifUri, "exif:ComponentsConfiguration", "1,2,3,0");
    // The property exists but holds Null, which is the case the preparation fills with the current
    // time.
    x->QuickSetProperty(PhotoshopUri, "photoshop:DateCreated", Null());
    // The test creates no such picture: the preserved file name and the format image/jpeg follow
    // from the path text alone.
    x->PrepareForWrite("/pictures/holiday.jpg");
    // The rating of 3 stars is mirrored on the percent scale of the Microsoft property, where it
    // is 50.
    EXPECT_EQ(VarToStr(x->QuickGetProperty("http://ns.microsoft.com/photo/1.0", "MicrosoftPhoto:Rating")), "50");
    EXPECT_EQ(x->FindDesignProperty(ExifUri, "exif:ComponentsConfiguration"), nullptr);
    EXPECT_EQ(VarToStr(x->QuickGetProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:PreservedFileName")),
              "holiday.jpg");
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:format")), "image/jpeg");
    // Dates count days from 1899-12-30, so 40000 lies in July 2009; a date left at zero would fail
    // here.
    EXPECT_GT(x->QuickGetProperty(PhotoshopUri, "photoshop:DateCreated").AsDouble(), 40000.0) << "an empty date is now";
    EXPECT_FALSE(VarIsNull(x->QuickGetProperty(XapUri, "xap:MetadataDate")));
    EXPECT_FALSE(VarIsNull(x->QuickGetProperty(XapUri, "xap:CreateDate")));
    EXPECT_FALSE(VarToStr(x->QuickGetProperty(XapUri, "xap:CreatorTool")).empty());
    // The structure a catalogue entry names by its fields' prefix still finds its schema.
    EXPECT_NE(x->FindDesignProperty("http://ns.adobe.com/xap/1.0/mm/", "xapMM:History"), nullptr);
}

TEST(XMPLoadSave, HashKeyFollowsTheTree) {
    Catalogue();
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty(DcUri, "dc:creator", "Ann");
    // The key is taken twice without a change in between to show that it is stable, then once more
    // after an edit to show that it depends on the values.
    const std::string key = x->HashKey();
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(x->HashKey(), key);
    x->QuickSetProperty(DcUri, "dc:creator", "Bo");
    EXPECT_NE(x->HashKey(), key);
}

TEST(XMPLoadSave, ResourceStreams) {
    testkit::TempDir dir;
    auto x = Parsed(Packet("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                           "<dc:subject><rdf:Bag><rdf:li>sea</rdf:li><rdf:li>sun</rdf:li></rdf:Bag></dc:subject>\n"
                           "<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>\n"
                           "</rdf:Description>\n"));
    // The catalog value is zlib of the packet text: python's zlib and xmllint take it.
    TMemoryStream value;
    x->SaveToResourceStream(&value);
    const std::string file = dir.File("value.z");
    value.SaveToFile(file);
    testkit::MustRunTool("python3 -c 'import sys,zlib; sys.stdout.buffer.write(zlib.decompress(open(sys.argv[1],\"rb\").read()))' '" +
                         file + "' > '" + dir.File("value.xml") + "'");
    testkit::MustRunTool("xmllint --noout '" + dir.File("value.xml") + "' 2>&1");
    auto y = MakeOwned<TXMP>();
    // Writing left the position at the end of the stream, so it is set back before the value is
    // read.
    value.SetPosition(0);
    y->LoadFromResourceStream(&value, "");
    EXPECT_EQ(ArrayText(y->FindDesignProperty(DcUri, "dc:subject")), "sea|sun");
    EXPECT_EQ(y->DocumentText(), x->DocumentText());

    // Plain packet text is read as it stands.
    TMemoryStream plain;
    const std::string text = x->DocumentText();
    plain.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    auto p = MakeOwned<TXMP>();
    // The stream is handed over just after writing, without a rewind, so the loader has to find
    // the beginning itself.
    p->LoadFromResourceStream(&plain, "");
    EXPECT_EQ(ArrayText(p->FindDesignProperty(DcUri, "dc:creator")), "Ann");

    // A compressed design tree falls back to the model stream.
    TMemoryStream tree;
    x->XMPDesign()->ToStream(&tree, true);
    auto t = MakeOwned<TXMP>();
    t->LoadFromResourceStream(&tree, "");
    EXPECT_EQ(t->DocumentText(), x->DocumentText());

    // Junk changes nothing and raises nothing.
    TMemoryStream junk;
    // 19 is the length of the text without its terminating zero.
    junk.WriteBuffer("not a packet at all", 19);
    auto j = MakeOwned<TXMP>();
    // A value set beforehand makes it visible that a failed load leaves the tree alone and does
    // not empty it.
    j->QuickSetProperty(DcUri, "dc:creator", "kept");
    j->LoadFromResourceStream(&junk, "");
    EXPECT_EQ(VarToStr(j->QuickGetProperty(DcUri, "dc:creator")), "kept");
}

TEST(XMPLoadSave, IPTCMergedIntoAnEmbeddedPacket) {
    TagUnitScope scope;
    testkit::TempDir dir;
    // The packet and the IPTC tags disagree: the packet has no city, the IPTC data has one.
    std::string picture = TaggedPicture(dir, "a.jpg", "-XMP-dc:Title=Sea -IPTC:City=Paris -IPTC:Keywords=harbour");
    // Makes a new packet for each combination of the two switches, so no city can remain from an
    // earlier call. The title is checked each time to show that the embedded packet was read as
    // well.
    auto city = [&](bool autoCheck, bool mapIPTC) {
        auto x = MakeOwned<TXMP>();
        x->AutoCheckIPTC = autoCheck;
        EXPECT_TRUE(x->LoadFromImage(picture, mapIPTC));
        EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:title")), "Sea");
        return VarToStr(x->QuickGetProperty(PhotoshopUri, "photoshop:City"));
    };
    // With both switches off the IPTC city stays out; either switch alone is enough to bring it
    // in.
    EXPECT_EQ(city(false, false), "");
    EXPECT_EQ(city(true, false), "Paris");
    EXPECT_EQ(city(false, true), "Paris");

    // Only for packets without technical data when asked so.
    std::string technical = TaggedPicture(dir, "b.jpg", "-XMP-tiff:Make=Cam -IPTC:City=Rome");
    auto x = MakeOwned<TXMP>();
    // The packet in b.jpg holds tiff:Make, which counts as technical data, so this option blocks
    // the mapping even though LoadFromImage is called with true.
    x->_MapFromIPTCOnlyWhenNoTechnical = true;
    x->LoadFromImage(technical, true);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(PhotoshopUri, "photoshop:City")), "");
    // The same packet is loaded again and only the option differs, so the city that now appears is
    // due to the option.
    x->_MapFromIPTCOnlyWhenNoTechnical = false;
    x->LoadFromImage(technical, true);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(PhotoshopUri, "photoshop:City")), "Rome");

    // ImportMeta builds from the tags alone.
    auto m = MakeOwned<TXMP>();
    m->ImportMeta(picture, false, false, true);
    EXPECT_EQ(VarToStr(m->QuickGetProperty(PhotoshopUri, "photoshop:City")), "Paris");
}

TEST(XMPLoadSave, RawFilePacketImportedOnce) {
    TagUnitScope scope;
    testkit::TempDir dir;
    // Writes and tags the file as a TIFF, then renames it. The content stays TIFF, while the
    // loader sees the extension of a raw file.
    auto raw = [&](const std::string& name, const std::string& arguments) {
        std::string tif = dir.File(name + ".tif");
        testkit::MustRunTool("convert -size 8x8 xc:red '" + tif + "' 2>&1");
        testkit::MustRunTool("exiftool -q -overwrite_original " + arguments + " '" + tif + "' 2>&1");
        std::string nef = dir.File(name + ".nef");
        std::filesystem::rename(tif, nef);
        return nef;
    };
    // Loads the tags first and then initialises a new packet from them. Of the switches given to
    // InitializeFromTif only final varies, so a different label for one file comes from it.
    auto label = [&](const std::string& file, bool final) {
        Owned<TTif> tif(Create<TTif>());
        tif->SetFileName(file);
        tif->Load(true, false);
        auto x = MakeOwned<TXMP>();
        x->InitializeFromTif(tif.get(), true, true, true, final, false);
        return VarToStr(x->QuickGetProperty(XapUri, "xap:Label"));
    };
    const std::string camera = raw("camera", "-XMP-xmp:Label=Red");
    // The label of a raw file's packet is taken over when final is true and left out when it is
    // false.
    EXPECT_EQ(label(camera, true), "Red");
    EXPECT_EQ(label(camera, false), "");
    // Carries the same red label as the camera file, plus a toolkit text. That text alone makes
    // the difference: even the final pass does not import the label.
    const std::string ours = raw("ours", "-XMP-xmp:Label=Red '-XMP-x:XMPToolkit=Toolkit=Corvanta;Version=3.0.0.8;'");
    EXPECT_EQ(label(ours, true), "");
}
