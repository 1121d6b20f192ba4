// Packets in pictures and sidecars: what real tools read back, what stays untouched, and the outcomes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "framework/notifier_public.h"
#include "framework/xml_attribute_bound.h"
#include "framework/notifier_receiver.h"
#include "helpers/settings_access.h"
#include "rtl/utf8.h"
#include "metadata/tif_unit.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/write_contract.h"
#include "xmp/packet/tests/xmp_packet_fixture.h"
#include "xmp/schema/meta_mappings.h"
#include "xmp/schema/xmp_settings.h"

using namespace zf;
using namespace zf::xmptest;

namespace {

// The picture unit with settings in a private settings file.
class XMPFiles : public ::testing::Test {
protected:
    // The private folder is set up before the registry service and the settings store start, so
    // the tests read and write their own settings.db. TearDown takes the units down in the
    // opposite order.
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", FConfig.Path().c_str(), 1);
        // The program path handed to the registry service on the next line lies in this folder.
        std::filesystem::create_directories(FConfig.Path() / "bin");
        InitRegistryService({FConfig.File("bin/zuffalo"), {}, FConfig.File("") + "/"});
        RegistryService()->SetRegistryFile(FConfig.File("settings.db"));
        InstallSettingsStore();
        InitTifUnit();
        Catalogue();
        // MetaMappingModel is a process-wide pointer. The fixture puts its own model there so that
        // mappings filled in by a test stay out of other tests. The earlier pointer must come back
        // in TearDown because FMappings is freed with the fixture.
        FSavedMappings = MetaMappingModel;
        MetaMappingModel = FMappings.get();
    }
    void TearDown() override {
        // SaveIntoAJpeg and Sidecars end with this switch off. Resetting it here also works when
        // an assertion leaves a test early.
        AllowXMPWriting = true;
        MetaMappingModel = FSavedMappings;
        // Sidecars sets the encoding to 2. Writing 1 and reading the settings again brings the
        // default back for later tests, and it is done while the settings store is still
        // installed.
        WriteToRegistry("", "MetaDataEncoding", Variant(1));
        ReadTifSettings();
        DoneTifUnit();
        ReleaseSettingsStore();
        SetSettingsStoreFactory(nullptr);
        DoneRegistryService();
    }
    // The file name is put in single quotes, but the arguments reach the shell as they are, so a
    // caller has to quote values with blanks itself. Without arguments the picture carries no tags
    // from exiftool.
    std::string Jpeg(const std::string& name, const std::string& arguments = "") {
        std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 64x48 plasma:fractal -seed 3 '" + file + "' 2>&1");
        if (!arguments.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + arguments + " '" + file + "' 2>&1");
        return file;
    }
    // jpegtran with -copy none drops the metadata and copies the compressed picture without loss.
    // Equal sums before and after a save therefore mean that the picture data were not touched.
    std::string Entropy(const std::string& file) {
        return testkit::MustRunTool("jpegtran -copy none '" + file + "' | md5sum");
    }
    // The three values cover three shapes: a language alternative, a list given as one comma text,
    // and a coordinate. The latitude is degrees, minutes and hemisphere: 48 + 51.504 / 60 =
    // 48.8584 north.
    Owned<TXMP> Sample() {
        auto x = MakeOwned<TXMP>();
        x->QuickSetProperty(DcUri, "dc:title", "Sunset");
        x->QuickSetProperty(DcUri, "dc:subject", "sea,sky");
        x->QuickSetProperty(ExifUri, "exif:GPSLatitude", "48,51.504N");
        return x;
    }

    // The folders are members, so they are removed after TearDown, when the settings store has
    // been released.
    testkit::TempDir FConfig;
    testkit::TempDir FDir;
    Owned<TImageMetaMappingModel> FMappings = MakeOwned<TImageMetaMappingModel>();
    TImageMetaMappingModel* FSavedMappings = nullptr;
};

} // namespace

TEST_F(XMPFiles, SaveIntoAJpeg) {
    std::string file = Jpeg("a.jpg");
    // Taken before the first save; both later saves are compared with it.
    std::string entropy = Entropy(file);
    auto x = Sample();
    EXPECT_EQ(x->SaveToImage(file, false), TXMPWriteOutcome::Written);
    // The separator '|' shows that the subject is two elements and not one text with a comma. The
    // '#' asks for the latitude as a plain number.
    std::string out = testkit::MustRunTool("exiftool -s -s -G1 -a -sep '|' -xmp:all -GPSLatitude# '" + file + "' 2>&1");
    EXPECT_NE(out.find("[XMP-dc] Title: Sunset"), std::string::npos) << out;
    EXPECT_NE(out.find("[XMP-dc] Subject: sea|sky"), std::string::npos) << out;
    EXPECT_NE(out.find("[XMP-exif] GPSLatitude: 48.8584"), std::string::npos) << out;
    // A second, independent reader checks the structure too: exiv2 names the type of a property
    // and its element count.
    std::string exiv2 = testkit::MustRunTool("exiv2 -px '" + file + "' 2>&1");
    EXPECT_NE(exiv2.find("Xmp.dc.title                                 LangAlt     1  lang=\"x-default\" Sunset"),
              std::string::npos)
        << exiv2;
    // The text "sea,sky" given to QuickSetProperty has become a bag of two elements.
    EXPECT_NE(exiv2.find("Xmp.dc.subject                               XmpBag      2  sea, sky"), std::string::npos)
        << exiv2;
    EXPECT_EQ(Entropy(file), entropy) << "the picture data stay";
    // The packet in the file: the begin line, the packet, the end line and two lines of one space.
    std::string bytes = testkit::ReadFileBytes(file);
    // The three bytes in the begin attribute are the UTF-8 byte order mark. The text is compared
    // byte for byte, line ends included.
    EXPECT_NE(bytes.find("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\r\n<x:xmpmeta "),
              std::string::npos);
    EXPECT_NE(bytes.find("</x:xmpmeta>\r\n<?xpacket end='w'?>\r\n \r\n \r\n"), std::string::npos);
    // The GPS tags follow the packet.
    out = testkit::MustRunTool("exiftool -s -s -s -n -GPS:GPSLatitude -GPS:GPSLatitudeRef '" + file + "' 2>&1");
    // The degrees and the hemisphere letter are two tags, both made from the one text
    // "48,51.504N". They are written although the second argument of SaveToImage is false.
    EXPECT_EQ(out, "48.8584\nN\n");

    // A second save replaces the packet.
    x->QuickSetProperty(DcUri, "dc:title", "Dawn");
    EXPECT_EQ(x->SaveToImage(file, false), TXMPWriteOutcome::Written);
    bytes = testkit::ReadFileBytes(file);
    // The search covers the whole file, so it would also find an old packet left behind beside the
    // new one.
    EXPECT_EQ(bytes.find("Sunset"), std::string::npos);
    EXPECT_NE(bytes.find("Dawn"), std::string::npos);
    // The second search starts one byte after the first hit, so finding nothing proves a single
    // packet.
    size_t first = bytes.find("<x:xmpmeta");
    EXPECT_EQ(bytes.find("<x:xmpmeta", first + 1), std::string::npos) << "one packet";
    auto y = MakeOwned<TXMP>();
    EXPECT_TRUE(y->LoadFromImage(file, false));
    EXPECT_EQ(VarToStr(y->QuickGetProperty(DcUri, "dc:title")), "Dawn");
    EXPECT_EQ(Entropy(file), entropy);

    // Writing off: the bytes stay and the outcome says why.
    AllowXMPWriting = false;
    // The title is changed before the refused save. Without that, equal bytes could also come from
    // writing the same packet again.
    x->QuickSetProperty(DcUri, "dc:title", "Night");
    EXPECT_EQ(x->SaveToImage(file, false), TXMPWriteOutcome::WritingOff);
    EXPECT_EQ(testkit::ReadFileBytes(file), bytes);
    EXPECT_EQ(XMPWriteOutcomeText(TXMPWriteOutcome::WritingOff), "not written: metadata writing is switched off");
    // Writing is still off here, so a missing picture is reported ahead of the switch.
    EXPECT_EQ(x->SaveToImage(FDir.File("missing.jpg"), false), TXMPWriteOutcome::NoFile);
}

TEST_F(XMPFiles, AKindTheTagWriterPassesOverIsNotReportedWritten) {
    // A PNG: the tag writer does not write into it, so nothing is written, said or broadcast.
    const std::string png = FDir.File("p.png");
    testkit::MustRunTool("convert -size 16x16 xc:red '" + png + "'");
    const std::string before = FDir.File("before.png");
    std::filesystem::copy_file(png, before);
    // The receiver needs the notifier's globals, so they are set up before it is made and taken
    // down after it is released at the end of the test.
    InitXomNotifierGlobals();
    std::vector<std::string> heard;
    Owned<TxomNotifyReceiver> receiver(Create<TxomNotifyReceiver>());
    // The handler keeps a reference to heard, which is declared before the receiver and so
    // outlives it. The counts are checked right after the saves, so a broadcast has to arrive
    // within the call.
    receiver->SetOnNotification([&](TObject*, const std::string& command, TcvElement*) { heard.push_back(command); });
    auto x = Sample();
    EXPECT_EQ(x->SaveToImage(png, false), TXMPWriteOutcome::NotSupported);
    // Save with the picture as its own target has to give the same outcome as SaveToImage.
    EXPECT_EQ(x->Save(png, png, true), TXMPWriteOutcome::NotSupported);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "XMPWritten"), 0);
    int status = -1;
    // cmp ends with status 0 only for files that are equal byte for byte. The status starts at -1
    // so that a command that sets nothing fails the check.
    testkit::RunTool("cmp '" + png + "' '" + before + "'", &status);
    EXPECT_EQ(status, 0) << "the PNG changed";
    EXPECT_EQ(testkit::MustRunTool("exiftool -s3 -XMP-dc:Title '" + png + "' 2>/dev/null"), "");
    // Into a JPEG it is written, and said so once.
    EXPECT_EQ(x->SaveToImage(Jpeg("a.jpg"), false), TXMPWriteOutcome::Written);
    // The count runs over the whole test, so 1 also confirms that the two PNG attempts added
    // nothing.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "XMPWritten"), 1);
    receiver.reset();
    DoneXomNotifierGlobals();
}

// Both writers are described as data and run through the same contract check. What differs is the
// old file, the write call and the target's name; the reader is shared.
TEST_F(XMPFiles, PacketWritersKeepTheWriteContract) {
    // Into a picture through the tag writer, and into a sidecar.
    auto readBack = [](const std::string& file) -> std::string {
        auto y = MakeOwned<TXMP>();
        // The target's ending decides how the file is loaded, so the TargetName values below must
        // keep their endings.
        const bool sidecar = file.ends_with(".xmp");
        if (!(sidecar ? y->LoadFromFile(file) : y->LoadFromImage(file, false))) return "our reader refuses it";
        if (VarToStr(y->QuickGetProperty(DcUri, "dc:title")) != "Sunset") return "our reader finds no title";
        const std::string exiv2 = testkit::RunTool("exiv2 -q -K Xmp.dc.title -Pv '" + file + "' 2>&1");
        // An empty text means the file reads back well, and other text is the reason it does not.
        // Both our reader and exiv2 have to find the new title.
        return exiv2.find("Sunset") != std::string::npos ? "" : "exiv2 reads " + exiv2;
    };
    testkit::TWriterUnderTest picture;
    picture.Name = "TXMP::SaveToImage";
    picture.TargetName = "picture.jpg";
    // The old picture already carries the title "Old", so the write has to replace a packet and
    // not just add one.
    picture.MakeOld = [](const std::string& path) {
        testkit::MustRunTool("convert -size 256x192 plasma:fractal -seed 3 '" + path + "' && exiftool -q "
                             "-overwrite_original -XMP-dc:Title=Old '" + path + "'");
    };
    // The contract check wants a yes or no, so every outcome other than Written counts as a failed
    // write.
    picture.Write = [this](const std::string& target) {
        return Sample()->SaveToImage(target, false) == TXMPWriteOutcome::Written;
    };
    picture.ReadBack = readBack;

    testkit::TWriterUnderTest sidecar;
    sidecar.Name = "TXMP::Save into a sidecar";
    sidecar.TargetName = "picture.xmp";
    sidecar.MakeOld = [](const std::string& path) {
        auto old = MakeOwned<TXMP>();
        old->QuickSetProperty(DcUri, "dc:title", "Old");
        // The old description has 4000 characters and the new one 5000, so the new sidecar is
        // longer than the file it replaces.
        old->QuickSetProperty(DcUri, "dc:description", std::string(4000, 'd'));
        // ASSERT_EQ leaves only this lambda when it fails, and it compiles here because the lambda
        // returns nothing.
        ASSERT_EQ(old->SaveToFile(path, ""), TXMPWriteOutcome::Written);
    };
    sidecar.Write = [this](const std::string& target) {
        auto packet = Sample();
        packet->QuickSetProperty(DcUri, "dc:description", std::string(5000, 'n'));
        // The empty second argument means that no picture belongs to the sidecar.
        return packet->Save(target, "", false) == TXMPWriteOutcome::Written;
    };
    sidecar.ReadBack = readBack;
    for (const testkit::TWriterUnderTest* writer : {&picture, &sidecar}) testkit::ExpectWriteContract(*writer);
}

TEST_F(XMPFiles, GPSAndPushedTags) {
    // The picture starts with a latitude and a comment that the packet does not have. The first
    // has to go and the second has to stay.
    std::string file = Jpeg("g.jpg", "-UserComment=camera -GPSLatitude=1 -GPSLatitudeRef=N");
    auto x = MakeOwned<TXMP>();
    // The altitude is a fraction, 100/1, which exiftool shows as 100. It is also what gives this
    // packet GPS data of its own, so the picture's old GPS tags are replaced as a group.
    x->QuickSetProperty(ExifUri, "exif:GPSAltitude", "100/1");
    x->QuickSetProperty(ExifUri, "exif:GPSAltitudeRef", 1);
    // EXIF orientations run from 1 to 8, so 9 must not reach the tag, while the maker set beside
    // it is still pushed.
    x->QuickSetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Orientation", 9);
    x->QuickSetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Make", "Cam");
    EXPECT_EQ(x->SaveToImage(file, true), TXMPWriteOutcome::Written);
    std::string out = testkit::MustRunTool(
        "exiftool -s -s -G1 -a -n -GPS:all -Orientation -Make -UserComment '" + file + "' 2>&1");
    EXPECT_NE(out.find("[GPS] GPSAltitude: 100"), std::string::npos) << out;
    EXPECT_NE(out.find("[GPS] GPSAltitudeRef: 1"), std::string::npos) << out;
    EXPECT_EQ(out.find("GPSLatitude"), std::string::npos) << "no latitude in the packet: its tags go\n" << out;
    EXPECT_EQ(out.find("[IFD0] Orientation"), std::string::npos) << "9 is no orientation\n" << out;
    EXPECT_NE(out.find("[IFD0] Make: Cam"), std::string::npos) << out;
    EXPECT_NE(out.find("[ExifIFD] UserComment: camera"), std::string::npos) << out;
}

TEST_F(XMPFiles, APacketWithoutAPositionKeepsThePicturesGPSTags) {
    std::string file = Jpeg("keep.jpg", "-GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=9.25 -GPSLongitudeRef=E");
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty("http://ns.adobe.com/tiff/1.0/", "tiff:Make", "Cam");
    // The packet holds no GPS property at all, unlike the one in GPSAndPushedTags, so the
    // picture's position stays while the maker is still written.
    EXPECT_EQ(x->SaveToImage(file, true), TXMPWriteOutcome::Written);
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -n -GPS:GPSLatitude -GPS:GPSLongitude -Make '" + file + "' 2>&1"),
              "48.5\n9.25\nCam\n");
}

// Packet positions that are no places or no numbers become no GPS tags; the others of the packet are still
// written, as exiftool reads the file.
TEST_F(XMPFiles, PacketPositionsPastThePolesOrNotNumbersWriteNoTags) {
    // In turn: degrees beyond the pole, degrees that are no number, endless minutes, and a finite
    // value far out of range. A check for NaN and infinity alone would let the first and the last
    // through.
    for (const char* latitude : {"95,0.0N", "NaN,0.0N", "48,infN", "1e308,0N"}) {
        SCOPED_TRACE(latitude);
        // Made anew for each latitude, so a tag from the round before cannot hide a result.
        std::string file = Jpeg("p.jpg");
        auto x = MakeOwned<TXMP>();
        x->QuickSetProperty(ExifUri, "exif:GPSLatitude", latitude);
        x->QuickSetProperty(ExifUri, "exif:GPSLongitude", "2,17.4E");
        // Finite, but far beyond what the 32-bit fraction of the altitude tag can hold.
        x->QuickSetProperty(ExifUri, "exif:GPSAltitude", "1e300");
        EXPECT_EQ(x->SaveToImage(file, true), TXMPWriteOutcome::Written);
        const std::string out = testkit::MustRunTool("exiftool -s -s -G1 -a -n -GPS:all '" + file + "' 2>&1");
        EXPECT_EQ(out.find("[GPS] GPSLatitude:"), std::string::npos) << out;
        EXPECT_EQ(out.find("[GPS] GPSAltitude:"), std::string::npos) << out;
        // The longitude is judged by itself: 2 + 17.4 / 60 = 2.29 is written although the latitude
        // beside it is refused.
        EXPECT_NE(out.find("[GPS] GPSLongitude: 2.29"), std::string::npos) << out;
    }
}

TEST_F(XMPFiles, PictureWithoutPacket) {
    std::string file = Jpeg("t.jpg", "-Artist=Ann");
    auto x = MakeOwned<TXMP>();
    // The result tells whether a packet was found, not whether the object is empty. Here it is
    // false, yet the values are filled from the tags and Changed marks them as unsaved.
    EXPECT_FALSE(x->LoadFromImage(file, true));
    EXPECT_TRUE(x->Changed);
    EXPECT_EQ(VarToStr(x->QuickGetProperty(DcUri, "dc:creator")), "Ann");
    auto clean = MakeOwned<TXMP>();
    // Set before loading. With it the tags are not turned into properties, so the packet stays
    // empty and unchanged.
    clean->CleanRead = true;
    EXPECT_FALSE(clean->LoadFromImage(file, true));
    EXPECT_FALSE(clean->HasXMP());
    EXPECT_FALSE(clean->Changed);
}

TEST_F(XMPFiles, Sidecars) {
    auto x = Sample();
    std::string a = FDir.File("a.xmp");
    // The picture a.nef does not exist; its name alone supplies the extension that is stored in
    // the sidecar.
    EXPECT_EQ(x->SaveToFile(a, FDir.File("a.nef")), TXMPWriteOutcome::Written);
    std::string out = testkit::MustRunTool("exiftool -s -s -s -XMP-photoshop:SidecarForExtension '" + a + "' 2>&1");
    EXPECT_EQ(out, "nef\n");
    std::string text = testkit::ReadFileBytes(a);
    // rfind with position 0 can match only at the start, so the XML declaration must be the first
    // thing in the file.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u);
    // The length is counted in UTF-16 units, not in the bytes of the file.
    EXPECT_EQ(Utf8ToUtf16(text).size() % 2, 0u) << "padded to an even length";
    testkit::MustRunTool("xmllint --noout '" + a + "' 2>&1");

    auto plain = Sample();
    EXPECT_EQ(plain->SaveToFile(FDir.File("b.xmp"), ""), TXMPWriteOutcome::Written);
    EXPECT_EQ(testkit::ReadFileBytes(FDir.File("b.xmp")).find("SidecarForExtension"), std::string::npos);

    // UTF-16 sidecars read back equal, and reading leaves a read-only sidecar read-only.
    WriteToRegistry("", "MetaDataEncoding", Variant(2));
    // The settings are read again so that the encoding stored on the line above applies to the
    // next save.
    ReadTifSettings();
    std::string u = FDir.File("u.xmp");
    EXPECT_EQ(x->SaveToFile(u, ""), TXMPWriteOutcome::Written);
    std::string bytes = testkit::ReadFileBytes(u);
    // FF FE is the little-endian byte order mark, followed by '<' in two bytes. The length 4 is
    // given because the text ends in a zero byte, which would otherwise be lost.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    std::filesystem::permissions(u, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    auto y = MakeOwned<TXMP>();
    EXPECT_TRUE(y->LoadFromFile(u));
    // Loading does not enter the path in FileName.
    EXPECT_EQ(y->FileName, "");
    EXPECT_EQ(y->DocumentText(), x->DocumentText());
    EXPECT_EQ(std::filesystem::status(u).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);

    AllowXMPWriting = false;
    EXPECT_EQ(x->SaveToFile(FDir.File("c.xmp"), ""), TXMPWriteOutcome::WritingOff);
    EXPECT_FALSE(std::filesystem::exists(FDir.File("c.xmp")));
    // The folder is missing and writing is off; as with pictures, the missing place is the outcome
    // reported.
    EXPECT_EQ(x->SaveToFile(FDir.File("no/such/d.xmp"), ""), TXMPWriteOutcome::NoFile);
}

// A packet past a bound (more attributes on one element than are read) is a load failure, in a sidecar and
// in a picture: it is not taken for an empty packet, and nothing is saved over it.
TEST_F(XMPFiles, APacketThatCannotBeReadIsALoadFailureAndNeverSavedOver) {
    std::string description = "<rdf:Description rdf:about=\"\" xmlns:my=\"urn:my\" xmlns:dc=\"" + std::string(DcUri) + "\"";
    // These attributes alone reach the bound, and rdf:about on the same element takes it past. The
    // tag is left open until the loop is done and closed where the sidecar is written.
    for (size_t i = 0; i < MaxXMLAttributesPerElement; ++i) description += " my:p" + std::to_string(i) + "=\"\"";
    const std::string sidecar = FDir.File("s.xmp");
    testkit::WriteFileBytes(sidecar, Packet(description + "><dc:subject><rdf:Bag><rdf:li>sun</rdf:li></rdf:Bag>"
                                                          "</dc:subject></rdf:Description>"));
    const std::string picture = Jpeg("p.jpg");
    // exiftool copies the sidecar into the picture as a block, so both files carry the same
    // oversized element.
    testkit::MustRunTool("exiftool -q -overwrite_original '-xmp<=" + sidecar + "' '" + picture + "' 2>&1");
    for (const std::string& file : {sidecar, picture}) {
        SCOPED_TRACE(file);
        // Another reader still finds the keyword. The packet has content that could be lost, and
        // the refusal comes from our bound, not from broken XML.
        ASSERT_EQ(testkit::MustRunTool("exiftool -s3 -XMP-dc:Subject '" + file + "'"), "sun\n");
        const std::string before = testkit::ReadFileBytes(file);
        auto x = MakeOwned<TXMP>();
        EXPECT_FALSE(x->Load(file, picture, false));
        // The object remembers which file it failed to read, and Save to that same path is then
        // refused.
        EXPECT_EQ(x->UnreadFile(), file);
        // Gives the packet something worth saving, so NotRead cannot be explained by an empty
        // packet.
        x->QuickSetProperty(XapUri, "xap:Rating", 3);
        EXPECT_EQ(x->Save(file, picture, false), TXMPWriteOutcome::NotRead);
        EXPECT_EQ(testkit::ReadFileBytes(file), before);
        // Another file is written as before.
        EXPECT_EQ(x->Save(FDir.File("other.xmp"), picture, false), TXMPWriteOutcome::Written);
    }
}

// Text from outside (pasted, taken from IPTC) may hold what XML 1.0 cannot: the sidecar still parses, and the
// keywords and rating of the next loads and saves stay.
TEST_F(XMPFiles, CharactersXMLCannotHoldCostNoOtherValue) {
    auto x = MakeOwned<TXMP>();
    x->QuickSetProperty(XapUri, "xap:Rating", 4);
    x->QuickSetProperty(DcUri, "dc:subject", "harbour,boats");
    // The bytes 07, 01 and 1F are control characters that XML 1.0 forbids and must vanish. Tab is
    // one of the few it allows, so it stays.
    x->QuickSetProperty(DcUri, "dc:title", std::string("Bell\x07 and\x01\x1f tab\there"));
    x->QuickSetProperty("urn:my", "my:Note", std::string("bad \xff byte, \xef\xbf\xbf gone, kept \xc3\xa9"));
    const std::string sidecar = FDir.File("a.xmp");
    ASSERT_EQ(x->SaveToFile(sidecar, ""), TXMPWriteOutcome::Written);
    // Each round loads what the last save wrote. The second shows that text once cleaned is not
    // altered further.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testkit::MustRunTool("xmllint --noout '" + sidecar + "' 2>&1");
        auto y = MakeOwned<TXMP>();
        ASSERT_TRUE(y->LoadFromFile(sidecar));
        EXPECT_EQ(VarToStr(y->QuickGetProperty(XapUri, "xap:Rating")), "4");
        EXPECT_EQ(ArrayText(y->FindDesignProperty(DcUri, "dc:subject")), "harbour|boats");
        EXPECT_EQ(VarToStr(y->QuickGetProperty(DcUri, "dc:title")), "Bell and tab\there");
        // Three cases in one text: the byte FF is not valid UTF-8 and becomes U+FFFD, the
        // forbidden character U+FFFF is dropped, and the accented letter passes unchanged.
        EXPECT_EQ(VarToStr(y->QuickGetProperty("urn:my", "my:Note")), "bad \xef\xbf\xbd byte,  gone, kept \xc3\xa9");
        // An edit in each round, so the file is saved from a changed packet and not just copied.
        y->QuickSetProperty(DcUri, "dc:creator", "Ann");
        ASSERT_EQ(y->SaveToFile(sidecar, ""), TXMPWriteOutcome::Written);
    }
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-xmp:Rating -XMP-dc:Subject '" + sidecar + "' 2>&1"),
              "4\nharbour, boats\n");
}
