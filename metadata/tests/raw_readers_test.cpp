// Camera RAW files without a TIFF structure (Sigma X3F, Canon CRW), the RAW picture size by camera, and the
// file lines of the long summary.

#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/files/file_times.h"
#include "framework/stream_classes.h"
#include "metadata/crw_exif.h"
#include "metadata/exif_dates.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tests/tiff_builder.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "rtl/date_format.h"
#include "rtl/exceptions.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using metatest::ByteWriter;
using metatest::Bytes;

// Ties InitTifUnit and DoneTifUnit to a scope. It has to be declared before any TTif of the same
// scope, because locals are destroyed in reverse order and the unit must outlast them.
class TifUnitScope {
public:
    TifUnitScope() { InitTifUnit(); }
    ~TifUnitScope() { DoneTifUnit(); }
};

void WriteBytes(const std::string& path, const Bytes& bytes) {
    testkit::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

std::string Value(TTif* tif, int number) {
    TTifTag* tag = tif->FindTag(number);
    return tag ? VarToStr(tag->Value()) : std::string("<none>");
}

// --- X3F ---------------------------------------------------------------------------------------------

struct X3FPicture {
    uint32_t Format;
    uint32_t Width;
    uint32_t Height;
    Bytes Data;
};

// An X3F file: header, the pictures (IMA2 sections), one property list (PROP) and the section directory.
struct X3FBuilder {
    uint16_t Major = 2, Minor = 2;
    uint32_t Width = 2640, Height = 1760, Rotation = 0;
    std::vector<X3FPicture> Pictures;
    std::vector<std::pair<std::string, std::string>> Properties;

    // Writes the sections in file order and notes each one's offset and length on the way, because
    // the directory that lists them comes last.
    Bytes Build() const {
        ByteWriter w(false);
        w.Text("FOVb").U16(Major).U16(Minor);
        while (w.Size() < 28) w.U8(0);
        // Width, height and rotation fill bytes 28 to 39. Zeros then run up to byte 64, where the
        // first section starts.
        w.U32(Width).U32(Height).U32(Rotation);
        while (w.Size() < 64) w.U8(0);
        struct Entry {
            uint32_t Offset, Length;
            std::string Type;
        };
        std::vector<Entry> entries;
        for (const X3FPicture& p : Pictures) {
            const uint32_t at = static_cast<uint32_t>(w.Size());
            // The section header is 28 bytes: the signature and six numbers, the last being the
            // row length of three bytes per pixel. The picture data follows at once, and the
            // entry's length counts header and data together.
            w.Text("SECi").U32(0x00020000).U32(2).U32(p.Format).U32(p.Width).U32(p.Height).U32(p.Width * 3);
            for (uint8_t b : p.Data) w.U8(b);
            entries.push_back({at, static_cast<uint32_t>(w.Size() - at), "IMA2"});
        }
        if (!Properties.empty()) {
            const uint32_t at = static_cast<uint32_t>(w.Size());
            std::vector<uint32_t> offsets;
            std::u16string chars;
            // Offsets count 16-bit characters from the start of the character table, not bytes,
            // and include the closing zeros. For CAMMANUF = SIGMA as the first pair, the name is
            // at 0, the value at 9 and the next name at 15.
            for (const auto& [name, value] : Properties) {
                offsets.push_back(static_cast<uint32_t>(chars.size()));
                // Each char is widened to one 16-bit unit by itself, so names and values have to
                // be plain ASCII.
                chars += std::u16string(name.begin(), name.end()) + u'\0';
                offsets.push_back(static_cast<uint32_t>(chars.size()));
                chars += std::u16string(value.begin(), value.end()) + u'\0';
            }
            // With the character count on the next line this header takes 24 bytes, the count
            // itself at byte 20. The offset pairs follow, 8 bytes per property, and then the
            // characters.
            w.Text("SECp").U32(0x00020000).U32(static_cast<uint32_t>(Properties.size())).U32(0).U32(0);
            w.U32(static_cast<uint32_t>(chars.size()));
            for (uint32_t offset : offsets) w.U32(offset);
            for (char16_t c : chars) w.U16(c);
            entries.push_back({at, static_cast<uint32_t>(w.Size() - at), "PROP"});
        }
        const uint32_t directory = static_cast<uint32_t>(w.Size());
        w.Text("SECd").U32(0x00020000).U32(static_cast<uint32_t>(entries.size()));
        // Twelve bytes per entry behind a 12-byte directory header, so the first entry's offset is
        // at directory + 12 and its length at directory + 16. The damaged-file cases patch these
        // places.
        for (const Entry& e : entries) w.U32(e.Offset).U32(e.Length).Text(e.Type);
        // The last four bytes of the file give the directory's position, so anything appended
        // behind them would hide the directory.
        w.U32(directory);
        return w.Get();
    }
};

// A preview JPEG whose EXIF block holds Make and FNumber.
Bytes PreviewWithExif(uint16_t width, uint16_t height) {
    metatest::TiffBuilder tiff(false);
    // The pointer refers to directory 1, counted from 0, which is the one the next Dir call adds.
    tiff.Dir({tiff.Ascii(271, "SIGMA"), tiff.Pointer(34665, 1)}, true);
    tiff.Dir({tiff.Rationals(33437, {{4, 1}})}, false);
    return metatest::JpegWith({{0xFFE1, metatest::ExifSegment(tiff.Build())}}, width, height);
}

const std::vector<std::pair<std::string, std::string>> AllProperties = {
    {"CAMMANUF", "SIGMA"},     {"CAMMODEL", "SIGMA SD14"}, {"COLORSPACE", "AdobeRGB"}, {"FLENGTH", "30.5"},
    {"FLEQ35MM", "52"},        {"APERTURE", "2.8"},        {"AEMODE", "8"},            {"TIME", "0"},
    {"FLASH", "REDEYE"},       {"LENSFRANGE", "18-50mm"},  {"LENSARANGE", "2.8"},      {"ISO", "100"},
    {"EXPTIME", "1000"},       {"SH_DESC", "1/1000"},
};

class X3FReading : public ::testing::Test {
protected:
    // Each call overwrites the same file. The preview switch is set before Load, which does the
    // reading, and an exception from Load passes through to the caller.
    Owned<TTif> Load(const X3FBuilder& file, bool preview = false, bool ignoreErrors = false) {
        WriteBytes(FPath, file.Build());
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(FPath);
        tif->SetLoadX3FPreview(preview);
        tif->Load(ignoreErrors, false);
        return tif;
    }
    // Declaration order matters twice: the unit is set up first and torn down last, and FDir must
    // exist before FPath asks it for a name.
    TifUnitScope FUnit;
    testkit::TempDir FDir;
    std::string FPath = FDir.File("photo.x3f");
};

TEST_F(X3FReading, WithoutPreviewExifTheHeaderAndEveryPropertyAreTaken) {
    X3FBuilder file;
    file.Rotation = 90;
    file.Properties = AllProperties;
    auto tif = Load(file);
    EXPECT_EQ(Value(tif.get(), 256), "2640");
    EXPECT_EQ(Value(tif.get(), 257), "1760");
    EXPECT_EQ(Value(tif.get(), 274), "6");
    EXPECT_EQ(tif->CameraMake(), "SIGMA");
    EXPECT_EQ(tif->CameraModel(), "SIGMA SD14");
    EXPECT_EQ(Value(tif.get(), 40961), "2");
    // Compared as doubles, so the text form of the value plays no part.
    EXPECT_EQ(tif->ExifIFD()->FindTag(37386)->Value().AsDouble(), 30.5);
    EXPECT_EQ(tif->ExifIFD()->FindTag(41989)->Value().AsDouble(), 52);
    EXPECT_EQ(tif->ExifIFD()->FindTag(33437)->Value().AsDouble(), 2.8);
    // AEMODE goes to EXIF's metering mode, tag 37383: "8" becomes 5, pattern metering.
    EXPECT_EQ(Value(tif.get(), 37383), "5");
    // 69 is 64 + 4 + 1 in EXIF's Flash bits: red-eye reduction, no return light detected, flash
    // fired.
    EXPECT_EQ(Value(tif.get(), 37385), "69");
    EXPECT_EQ(Value(tif.get(), 34855), "100");
    EXPECT_EQ(Value(tif.get(), 61152), "18-50mm (2.8)");
    // TIME counts seconds from the start of 1970, so 0 is a real date and not a missing one. The
    // one property fills three tags, which the next lines find in different directories: 306 in
    // IFD0, 36867 in the EXIF directory.
    for (int date : {306, 36867, 36868}) EXPECT_EQ(Value(tif.get(), date), "1970:01:01 00:00:00") << date;
    EXPECT_EQ(tif->IFDs()->FindTag(306)->OwnerIFD(), tif->IFDs()->Items(0));
    EXPECT_EQ(tif->ExifIFD()->FindTag(36867)->OwnerIFD(), tif->ExifIFD());

    // exiftool reads the same fixture: the file is a well-formed X3F.
    const std::string seen = testkit::MustRunTool("exiftool -s -s -s -Make -Model -ImageWidth '" + FPath + "'");
    EXPECT_NE(seen.find("SIGMA SD14"), std::string::npos) << seen;
}

TEST_F(X3FReading, PropertyValuesMapByTable) {
    struct Case {
        const char* name;
        const char* value;
        int tag;
        const char* expected;
    };
    // An unknown text falls back to a default: 1 for the colour space, 0 for AEMODE and FLASH,
    // whose values are case-sensitive ("A" gives 1, "a" gives 0). A FLENGTH or ISO that is no
    // number leaves its tag out instead. The TIME case is 15826 days plus 43200 seconds, hence
    // noon with no local zone added.
    const Case cases[] = {
        {"COLORSPACE", "sRGB", 40961, "1"},     {"COLORSPACE", "argb", 40961, "2"},
        {"COLORSPACE", "ProPhoto", 40961, "1"}, {"AEMODE", "C", 37383, "2"},
        {"AEMODE", "A", 37383, "1"},            {"AEMODE", "a", 37383, "0"},
        {"FLASH", "ON", 37385, "1"},            {"FLASH", "on", 37385, "0"},
        {"FLENGTH", "n/a", 37386, "<none>"},    {"ISO", "auto", 34855, "<none>"},
        {"TIME", "1367409600", 306, "2013:05:01 12:00:00"},
    };
    for (const Case& c : cases) {
        // Each case gets a file with this one property, so no other property can supply the
        // expected tag.
        X3FBuilder file;
        file.Properties = {{c.name, c.value}};
        auto tif = Load(file);
        EXPECT_EQ(Value(tif.get(), c.tag), c.expected) << c.name << "=" << c.value;
    }
    X3FBuilder lens;
    // An aperture of blanks counts as missing, and the lens text then comes without the
    // parentheses.
    lens.Properties = {{"LENSFRANGE", "18-50mm"}, {"LENSARANGE", "  "}};
    EXPECT_EQ(Value(Load(lens).get(), 61152), "18-50mm");
    // A later pair of the same name replaces the earlier value.
    X3FBuilder twice;
    // The two names differ in case only, so this also shows that property names are matched
    // without regard to case.
    twice.Properties = {{"CAMMODEL", "first"}, {"cammodel", "second"}};
    EXPECT_EQ(Load(twice)->CameraModel(), "second");
}

TEST_F(X3FReading, RotationsAndAPreviewWithoutExif) {
    struct Case {
        uint32_t rotation;
        const char* orientation;
    };
    // Quarter turns map to the EXIF orientation codes; an angle that is none of them, such as 45,
    // is treated as upright.
    for (const Case& c : {Case{0, "1"}, Case{90, "6"}, Case{180, "3"}, Case{270, "8"}, Case{45, "1"}}) {
        X3FBuilder file;
        file.Rotation = c.rotation;
        // A preview without an EXIF block leaves the header and the properties to speak.
        file.Pictures = {{18, 640, 480, metatest::JpegWith({}, 640, 480)}};
        file.Properties = {{"CAMMANUF", "SIGMA"}};
        auto tif = Load(file);
        EXPECT_EQ(Value(tif.get(), 274), c.orientation) << c.rotation;
        // The header's width is kept, not the 640 of the preview.
        EXPECT_EQ(Value(tif.get(), 256), "2640") << c.rotation;
        EXPECT_EQ(tif->CameraMake(), "SIGMA") << c.rotation;
    }
}

TEST_F(X3FReading, AnOldVersionGivesOnlyTheHeader) {
    X3FBuilder file;
    // The builder still writes the property list and its directory for version 1.2, so the missing
    // make and aperture below come from the version and not from a lack of data.
    file.Major = 1;
    file.Minor = 2;
    file.Rotation = 270;
    file.Properties = AllProperties;
    auto tif = Load(file);
    EXPECT_EQ(Value(tif.get(), 256), "2640");
    EXPECT_EQ(Value(tif.get(), 274), "8");
    EXPECT_EQ(Value(tif.get(), 271), "<none>");
    EXPECT_EQ(Value(tif.get(), 33437), "<none>");
}

TEST_F(X3FReading, PreviewExifWinsAndPropertiesFillOnlyWhatIsMissing) {
    X3FBuilder file;
    // This preview brings Make "SIGMA" and an FNumber of 4/1 but no model. "Other" and 2.8
    // therefore lose, while CAMMODEL fills the gap.
    file.Pictures = {{18, 640, 480, PreviewWithExif(640, 480)}};
    file.Properties = {{"CAMMANUF", "Other"}, {"APERTURE", "2.8"}, {"CAMMODEL", "SIGMA DP1"}};
    auto tif = Load(file);
    EXPECT_EQ(tif->CameraMake(), "SIGMA");
    EXPECT_EQ(tif->FindTag(33437)->Value().AsDouble(), 4.0);
    EXPECT_EQ(tif->CameraModel(), "SIGMA DP1");
    // The header's size is not taken when the preview brought EXIF data.
    EXPECT_EQ(Value(tif.get(), 256), "<none>");
    // The size now comes from the preview's JPEG, against 2640x1760 in the header.
    EXPECT_EQ(tif->ImgDimensions(), "640x480");
}

TEST_F(X3FReading, PreviewModeTakesTheFirstLargeJpegAndNothingElse) {
    const Bytes small = metatest::JpegWith({}, 200, 150);
    const Bytes large = PreviewWithExif(640, 480);
    const Bytes later = metatest::JpegWith({}, 800, 600);
    X3FBuilder file;
    // The first picture is too small and the second is large but holds no JPEG data, so the third
    // is the one to take. The fourth is larger still and shows that order decides, not size.
    file.Pictures = {{18, 200, 150, small}, {3, 640, 480, Bytes(64, 7)}, {18, 640, 480, large}, {18, 800, 600, later}};
    file.Properties = AllProperties;
    auto tif = Load(file, true);
    TDataMemoryStream* thumb = tif->ThumbStream();
    ASSERT_NE(thumb, nullptr);
    const Bytes held = metatest::BytesOf(thumb);
    // The stream may hold more than the JPEG, so only its beginning is compared. The length has to
    // be checked first, since std::equal reads large.size() bytes from held.
    ASSERT_GE(held.size(), large.size());
    EXPECT_TRUE(std::equal(large.begin(), large.end(), held.begin()));
    // Both the chosen preview and the properties carry a make; its absence shows that preview mode
    // reads neither.
    EXPECT_EQ(Value(tif.get(), 271), "<none>");
    EXPECT_EQ(Value(tif.get(), 256), "<none>");
}

TEST_F(X3FReading, AnApertureThatIsNoNumberFailsTheLoadUnlessErrorsAreIgnored) {
    X3FBuilder file;
    // The order of the pairs matters: the make stands before the bad aperture and the model behind
    // it. With errors ignored the make stays and the model is missing, so reading stops at the bad
    // value and does not step over it. Compare FLENGTH "n/a" above, which raises nothing.
    file.Properties = {{"CAMMANUF", "SIGMA"}, {"APERTURE", "wide"}, {"CAMMODEL", "SD9"}};
    EXPECT_THROW(Load(file), EConvertError);
    auto tif = Load(file, false, true);
    EXPECT_EQ(tif->CameraMake(), "SIGMA");
    EXPECT_EQ(Value(tif.get(), 272), "<none>");
}

TEST_F(X3FReading, DamagedStructuresEndTheReadingQuietly) {
    // No pictures here, so the property list is the directory's only entry and the byte positions
    // patched below are those of entry 0.
    Bytes good = X3FBuilder{2, 2, 100, 80, 0, {}, AllProperties}.Build();
    struct Case {
        const char* what;
        Bytes bytes;
        const char* make = "<none>";
    };
    std::vector<Case> cases;
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    cases.push_back({"no FOVb", wrongMagic});
    Bytes farDirectory = good;
    // The directory position becomes 0xFFFFFFFF.
    for (size_t i = farDirectory.size() - 4; i < farDirectory.size(); ++i) farDirectory[i] = 0xFF;
    cases.push_back({"directory past the end", farDirectory});
    Bytes hugeCount = good;
    // The directory's entry count, 8 bytes after "SECd".
    const size_t directory = hugeCount[hugeCount.size() - 4] | hugeCount[hugeCount.size() - 3] << 8;
    // Setting the lowest and the highest byte turns the count of 1 into 0x7F0000FF, huge but still
    // positive as a signed number. The position above is put together from the low two bytes only,
    // which is enough while the file is under 64 KB.
    hugeCount[directory + 8] = 0xFF;
    hugeCount[directory + 11] = 0x7F;
    // The count is cut to the entries there are.
    cases.push_back({"entry count past the end", hugeCount, "SIGMA"});
    Bytes hugeChars = good;
    // The property list's character count sits 20 bytes into its section (the first entry's offset).
    const size_t prop = hugeChars[directory + 12] | hugeChars[directory + 13] << 8;
    // Unlike the entry count, a character count that does not fit is not cut down: the whole
    // property list is dropped and no make appears.
    hugeChars[prop + 20] = 0xFF;
    hugeChars[prop + 23] = 0x7F;
    cases.push_back({"character count past the end", hugeChars});
    // 40 bytes end right behind the rotation, short of the 64-byte header.
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 40)});
    // A directory or property list cut right behind its signature, and a picture longer than the file.
    Bytes cutDirectory = good;
    cutDirectory.resize(directory + 4);
    // The cut took the closing position away too. It is written again, low byte first, so that the
    // reader still finds the directory.
    for (int i = 0; i < 4; ++i) cutDirectory.push_back(static_cast<uint8_t>(directory >> (8 * i)));
    cases.push_back({"directory cut behind SECd", cutDirectory});
    // The directory first, then a property list that the file ends inside.
    Bytes cutProperties(good.begin(), good.begin() + 64);
    ByteWriter entry(false);
    // The directory starts at 64 and is 24 bytes long, so its entry points to 88, where SECp
    // follows. The final 64 does two jobs: it is the list's property count and, as the file's last
    // four bytes, the directory's position.
    entry.Text("SECd").U32(0x00020000).U32(1).U32(64 + 24).U32(999).Text("PROP").Text("SECp").U32(0x00020000).U32(64);
    cutProperties.insert(cutProperties.end(), entry.Get().begin(), entry.Get().end());
    cases.push_back({"property list cut behind SECp", cutProperties});
    X3FBuilder longPicture{2, 2, 100, 80, 0, {{18, 640, 480, PreviewWithExif(640, 480)}}, {}};
    Bytes overlong = longPicture.Build();
    // The picture entry's length, 4 bytes into the directory's first entry.
    const size_t pictures = overlong[overlong.size() - 4] | overlong[overlong.size() - 3] << 8;
    // The length in the first entry becomes a huge positive number. The preview's EXIF block must
    // still be read, as the expected "SIGMA" comes from there alone.
    overlong[pictures + 16] = 0xFF;
    overlong[pictures + 19] = 0x7F;
    cases.push_back({"picture longer than the file", overlong, "SIGMA"});
    for (const Case& c : cases) {
        WriteBytes(FPath, c.bytes);
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(FPath);
        // Errors are not ignored in this call, so an exception from a damaged structure would
        // reach the check.
        EXPECT_NO_THROW(tif->Load(false, false)) << c.what;
        EXPECT_EQ(Value(tif.get(), 271), c.make) << c.what;
    }
}

// --- CRW ---------------------------------------------------------------------------------------------

// A CRW file's tail: the stretch of the given bytes at A + 26, then A and B.
Bytes CrwFile(const Bytes& block, uint32_t a) {
    // With a = 1000 and a block of 6000 bytes, the block covers 1026 to 7025 and B is 7000: both
    // numbers count from 26 bytes into the file. The filler is not zero, so a read that starts too
    // early differs from the block's own zeros.
    Bytes file(a + 26, 0xEE);
    file.insert(file.end(), block.begin(), block.end());
    ByteWriter tail(false);
    tail.U32(a).U32(a + static_cast<uint32_t>(block.size()));
    file.insert(file.end(), tail.Get().begin(), tail.Get().end());
    return file;
}

// Overwrites in place and grows the block with zeros when the bytes reach past its end; where two
// calls overlap, the later one wins.
void Put(Bytes& block, size_t at, const Bytes& bytes) {
    if (block.size() < at + bytes.size()) block.resize(at + bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes LE(uint32_t value, int width) {
    Bytes bytes;
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

class CRWReading : public ::testing::Test {
protected:
    TifUnitScope FUnit;
    testkit::TempDir FDir;
    std::string FPath = FDir.File("IMG_0001.CRW");
};

TEST_F(CRWReading, ItemsAtTheirOffsetsInTheRootHeapTail) {
    Bytes block(6000, 0);
    // The zero at 503 ends the vendor text. The X lands on 504, where the model begins, and the
    // next line overwrites it, so these two lines must keep their order.
    Put(block, 498, metatest::BytesOf(std::string("Canon\0X", 7)));
    Put(block, 504, metatest::BytesOf(std::string("Canon PowerShot G3 with a long name")));
    // Read as a signed 32-bit number, 0xFEDCBA98 is -0x01234568, which is the -19088744 expected
    // below.
    Put(block, 566, LE(0xFEDCBA98, 4));
    Put(block, 648, LE(160, 2));
    Put(block, 688, LE(65504, 2));
    Put(block, 748, LE(17, 4));
    // The furthest item in use here; it is why the block is 6000 bytes long while 800 do for the
    // other tests.
    Put(block, 5620, LE(3, 2));
    Put(block, 12, LE(90, 2));
    WriteBytes(FPath, CrwFile(block, 1000));

    TCRWExif crw;
    crw.LoadFromFile(FPath);
    ASSERT_EQ(crw.Block()->Size(), 6000);
    // Comparing all the bytes pins both ends: no filler in front, and none of the eight tail bytes
    // behind.
    EXPECT_EQ(metatest::BytesOf(crw.Block()), block) << "the 6000 bytes from offset 1026";
    EXPECT_EQ(crw.Items(TCRWItem::vendor).Text, "Canon");
    // 25 bytes: the text is cut there.
    EXPECT_EQ(crw.Items(TCRWItem::camera_model).Display, "Canon PowerShot G3 with a");
    EXPECT_EQ(crw.Items(TCRWItem::camera_serial).Value, static_cast<int32_t>(0xFEDCBA98));
    EXPECT_EQ(crw.Items(TCRWItem::camera_serial).Display, "-19088744");
    EXPECT_EQ(crw.Items(TCRWItem::iso).Display, "100");
    EXPECT_EQ(crw.Items(TCRWItem::shutter_speed).Display, "2.0");
    EXPECT_EQ(crw.Items(TCRWItem::x_lensid).Value, 17);
    EXPECT_EQ(crw.Items(TCRWItem::orientation).Value, 3);
    EXPECT_EQ(crw.Items(TCRWItem::rotation).Value, 90);
}

TEST_F(CRWReading, ShutterAndIsoDisplayTexts) {
    struct Case {
        TCRWItem item;
        uint32_t code;
        const char* display;
    };
    // The shutter texts fit two to the power of -code / 32: 160 gives 1/32, shown as 1/30, and
    // 65504, which is -32 in 16 signed bits, gives 2.0. Code 1 is not rounded to its neighbour 0
    // but shown as unknown. For ISO, 160 and 268 are translated, while 100 and 300 stand for
    // themselves.
    const Case cases[] = {
        {TCRWItem::shutter_speed, 160, "1/30"},  {TCRWItem::shutter_speed, 65504, "2.0"},
        {TCRWItem::shutter_speed, 65328, "bulb"}, {TCRWItem::shutter_speed, 1, "unknown"},
        {TCRWItem::shutter_speed, 0, "1.0"},     {TCRWItem::shutter_speed, 384, "1/4000"},
        {TCRWItem::iso, 100, "100"},              {TCRWItem::iso, 160, "100"},
        {TCRWItem::iso, 268, "1000"},             {TCRWItem::iso, 300, "300"},
    };
    for (const Case& c : cases) {
        Bytes block(800, 0);
        Put(block, c.item == TCRWItem::iso ? 648 : 688, LE(c.code, 2));
        WriteBytes(FPath, CrwFile(block, 40));
        TCRWExif crw;
        crw.LoadFromFile(FPath);
        EXPECT_EQ(crw.Items(c.item).Display, c.display) << c.code;
    }
}

TEST_F(CRWReading, AShortStretchReadsZerosBeyondItsEnd) {
    Bytes block(520, 0);
    Put(block, 498, metatest::BytesOf(std::string("Canon\0", 6)));
    // The model's 25 bytes would run from 504 to 528, but the stretch ends at 519. The part that
    // is there still has to come through.
    Put(block, 504, metatest::BytesOf(std::string("EOS D30")));
    WriteBytes(FPath, CrwFile(block, 12));
    TCRWExif crw;
    crw.LoadFromFile(FPath);
    EXPECT_EQ(crw.Items(TCRWItem::vendor).Text, "Canon");
    EXPECT_EQ(crw.Items(TCRWItem::camera_model).Text, "EOS D30");
    EXPECT_EQ(crw.Items(TCRWItem::camera_firmware).Text, "");
    EXPECT_EQ(crw.Items(TCRWItem::iso).Value, 0);
    // A shutter code of 0 is a valid one second, so an item beyond the end still shows a text
    // here.
    EXPECT_EQ(crw.Items(TCRWItem::shutter_speed).Display, "1.0");
}

TEST_F(CRWReading, ImpossibleRangesDecodeNothing) {
    struct Case {
        const char* what;
        int32_t a, b;
    };
    const Case cases[] = {
        {"stop before start", 500, 100},
        {"negative start", -100, 100},
        {"negative stop", 0, -40},
        {"stop past the end", 0, 100000},
    };
    for (const Case& c : cases) {
        // The filler is the letter A, so a range accepted by mistake would show up as text in the
        // vendor.
        Bytes file(1200, 0x41);
        ByteWriter tail(false);
        // The casts keep the bit pattern, so a negative number is stored in two's complement.
        tail.U32(static_cast<uint32_t>(c.a)).U32(static_cast<uint32_t>(c.b));
        file.insert(file.end(), tail.Get().begin(), tail.Get().end());
        WriteBytes(FPath, file);
        TCRWExif crw;
        crw.LoadFromFile(FPath);
        EXPECT_EQ(crw.Block()->Size(), 0) << c.what;
        EXPECT_EQ(crw.Items(TCRWItem::vendor).Display, "") << c.what;
        // Empty and not "1.0": a refused range decodes no item at all, whereas a short stretch is
        // read as zeros.
        EXPECT_EQ(crw.Items(TCRWItem::shutter_speed).Display, "") << c.what;
    }
    TCRWExif missing;
    // A file that does not exist gives an empty block and no exception.
    missing.LoadFromFile(FDir.File("missing.crw"));
    EXPECT_EQ(missing.Block()->Size(), 0);
}

TEST_F(CRWReading, TheContainerGetsMakeAndModelReplacingWhatItHeld) {
    Bytes block(800, 0);
    Put(block, 498, metatest::BytesOf(std::string("Canon\0", 6)));
    Put(block, 504, metatest::BytesOf(std::string("Canon EOS 300D DIGITAL")));
    WriteBytes(FPath, CrwFile(block, 100));
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(FPath);
    tif->Load(false, false);
    EXPECT_EQ(tif->CameraMake(), "Canon");
    EXPECT_EQ(tif->CameraModel(), "Canon EOS 300D DIGITAL");
    // The test file states no picture size; this one follows from the camera model.
    EXPECT_EQ(tif->Dimensions(), "3072x2048");

    TCRWExif crw;
    crw.LoadFromFile(FPath);
    // A different make is planted first, so that the second assignment has something to replace.
    tif->IFDs()->Items(0)->FindTag(271)->SetValue(Variant(std::string("Someone")));
    crw.AssignToTif(tif.get());
    int makes = 0;
    TTifTags* tags = tif->IFDs()->Items(0)->Tags();
    // Counts every tag 271 in the directory, because FindTag alone would not reveal a duplicate
    // next to the replaced one.
    for (int i = 0; i < tags->Count(); ++i) makes += tags->Items(i)->TagNumber() == 271;
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(tif->CameraMake(), "Canon");

    // An unreadable file still hands over make and model, empty.
    TCRWExif empty;
    empty.LoadFromFile(FDir.File("missing.crw"));
    empty.AssignToTif(tif.get());
    EXPECT_EQ(Value(tif.get(), 271), "");
    EXPECT_EQ(Value(tif.get(), 272), "");
}

// --- RAW picture size by camera -------------------------------------------------------------------------

TEST(RawDimensions, ByMakerAndModel) {
    TifUnitScope unit;
    struct Case {
        const char* file;
        const char* make;
        const char* model;
        const char* expected;
    };
    // Many names contain others: D800E contains D80, and "EOS 5D" begins "EOS 5D Mark III" and
    // "EOS 5DS R", so a loose match would return the wrong camera's size. Phase One gets one size
    // whatever the model, even an empty one. The K-7 is known under both makes, the extension may
    // be in capitals, and a .jpg gets no size even from a listed camera.
    const Case cases[] = {
        {"a.nef", "NIKON CORPORATION", "NIKON D800E", "7360x4912"},
        {"a.nef", "NIKON CORPORATION", "NIKON D80", "3872x2592"},
        {"a.nef", "NIKON CORPORATION", "NIKON D4S", "4928x3280"},
        {"a.cr2", "Canon", "Canon EOS 5D Mark III", "5760x3840"},
        {"a.cr2", "Canon", "Canon EOS 5D Mark II", "5616x3744"},
        {"a.cr2", "Canon", "Canon EOS 5D", "4368x2912"},
        {"a.cr2", "Canon", "Canon EOS 5DS R", "8688x5792"},
        {"a.CR2", "Canon", "Canon EOS 500D", "4752x3168"},
        {"a.crw", "Canon", "Canon PowerShot G10", "4416x3312"},
        {"a.iiq", "Phase One", "IQ180", "2728x2048"},
        {"a.iiq", "PHASE ONE", "", "2728x2048"},
        {"a.dng", "Nokia", "Lumia 1020", "3072x1728"},
        {"a.pef", "PENTAX Corporation", "PENTAX K-7", "4672x3104"},
        {"a.dng", "RICOH IMAGING COMPANY, LTD.", "PENTAX K-7", "4672x3104"},
        {"a.raw", "CASIO COMPUTER CO.,LTD.", "EX-F1", ""},
        {"a.raw", "SANYO Electric Co.,Ltd.", "VPC", ""},
        {"a.raw", "Leica Camera AG", "M9", ""},
        {"a.nef", "NIKON CORPORATION", "NIKON Z 9", ""},
        {"a.jpg", "NIKON CORPORATION", "NIKON D800", ""},
    };
    for (const Case& c : cases) {
        auto tif = MakeOwned<TTif>();
        // Nothing is loaded, so the path need not exist; only its name is used. CreateExif has to
        // run before the first directory can be fetched.
        tif->SetFileName(std::string("/p/") + c.file);
        tif->CreateExif();
        TTifIFD* first = tif->IFDs()->Items(0);
        first->AddTag(271, tdfAsciiString)->SetValue(Variant(std::string(c.make)));
        first->AddTag(272, tdfAsciiString)->SetValue(Variant(std::string(c.model)));
        // The old content shows that an unknown camera clears the string and does not leave it as
        // it was.
        std::string size = "stale";
        tif->RawDynamicDimensions(size);
        EXPECT_EQ(size, c.expected) << c.make << " / " << c.model << " " << c.file;
    }
}

TEST(RawDimensions, TheTableSizeStandsInForTheThumbnailSizeOfARaw) {
    TifUnitScope unit;
    auto tif = MakeOwned<TTif>();
    tif->SetFileName("/p/a.nef");
    tif->CreateExif();
    TTifIFD* first = tif->IFDs()->Items(0);
    first->AddTag(271, tdfAsciiString)->SetValue(Variant(std::string("NIKON CORPORATION")));
    first->AddTag(272, tdfAsciiString)->SetValue(Variant(std::string("NIKON D800")));
    // 160x120 stands for a thumbnail's size in the first directory; the size from the table takes
    // precedence over it.
    first->AddTag(256, tdfUnsignedLong)->SetValue(Variant(160));
    first->AddTag(257, tdfUnsignedLong)->SetValue(Variant(120));
    EXPECT_EQ(tif->Dimensions(), "7360x4912");
    // Orientation 6 is a quarter turn, so width and height change places.
    first->AddTag(274, tdfUnsignedShort)->SetValue(Variant(6));
    EXPECT_EQ(tif->Dimensions(), "4912x7360");
    // A model that is not in the table falls back to the size tags. The orientation goes back to 1
    // on the next line, so the result is the plain 160x120.
    first->FindTag(272)->SetValue(Variant(std::string("NIKON Z 9")));
    first->FindTag(274)->SetValue(Variant(1));
    EXPECT_EQ(tif->Dimensions(), "160x120");
}

// --- the file lines of the long summary --------------------------------------------------------------------

TEST(LongSummary, FileSizeAndDateAreTexts) {
    TifUnitScope unit;
    testkit::TempDir dir;
    const std::string path = dir.File("IMG_0001.JPG");
    WriteBytes(path, metatest::JpegWith({}, 64, 48));
    Bytes padded = metatest::JpegWith({}, 64, 48);
    // 1536 bytes are 1.5 times 1024, hence "1.5 KB" below. The zeros behind the JPEG do not affect
    // its dimensions.
    padded.resize(1536, 0);
    WriteBytes(path, padded);
    // Has to come after the last write, which would set the file's time anew.
    testkit::MustRunTool("touch -d '2013-05-01 12:34:56' '" + path + "'");
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(path);
    tif->Load(false, false);
    TStringList lines;
    tif->LongExifStrings(&lines, nullptr);
    EXPECT_EQ(lines.Values("File Name"), "IMG_0001.JPG");
    EXPECT_EQ(lines.Values("File Size"), "1.5 KB");
    // The expected text goes through DateTimeToStr as well, so the test does not depend on one
    // date format.
    EXPECT_EQ(lines.Values("File Date"), DateTimeToStr(EncodeDateTime(2013, 5, 1, 12, 34, 56, 0)));
    EXPECT_EQ(lines.Values("Dimensions"), "64x48");
    // Counted from 0, so the date is the third line of the summary.
    EXPECT_EQ(lines.IndexOfName("File Date"), 2);
}

} // namespace
} // namespace zf
