// Loading a file's metadata into TTif: the values read from files that exiftool wrote, the choice of reader,
// the cache, the XMP sidecar, the failure policy and the JPEG, TIFF and Photoshop readings.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/cache.h"
#include "framework/stream_classes.h"
#include "metadata/iptc_resources.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "metadata/value_texts.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using metatest::ByteWriter;
using metatest::Bytes;

// Checks TTif against outside tools: each test makes a picture with command-line programs, loads
// it through LoadFile and compares the tags with what exiftool reports or with the bytes that were
// put in. NumberOf and DegreesOf turn the text of a tag value into numbers, so that fractions and
// degree triples can be set against exiftool's decimals. A TifUnitScope stands first among a
// test's locals, so the unit is set up before the first TTif exists and is closed after the last
// one is gone. Q puts a path in single quotes for the shell, so the path must hold no single quote
// itself.
std::string Q(const std::string& path) { return "'" + path + "'"; }

class TifUnitScope {
public:
    TifUnitScope() { InitTifUnit(); }
    ~TifUnitScope() { DoneTifUnit(); }
};

// Hands out a fresh container per call, so no tag can linger from an earlier load. By default the
// load is strict and full, and a reader failure ends the test as an exception.
Owned<TTif> LoadFile(const std::string& path, bool ignoreErrors = false, bool quickLoad = false) {
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(path);
    tif->Load(ignoreErrors, quickLoad);
    return tif;
}

// A value as exiftool -n gives it, from the tag's element values.
double NumberOf(const std::string& text) {
    // A rational's text may be a fraction such as 1/250, of which std::stod would read just the 1.
    // Text that starts with no number makes std::stod throw.
    if (text.find('/') != std::string::npos) return CvtIrrational(text);
    return std::stod(text);
}

// Degrees from the three rationals of a GPS position.
double DegreesOf(TTifTag* tag) {
    // The value text lists degrees, minutes and seconds with commas between them. For 35.6586 that
    // is 35, 39 and 30.96: 35 + 39/60 + 30.96/3600. Parts that are not there count as zero.
    std::string text = VarToStr(tag->Value());
    double parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t comma = text.find(',', start);
        parts[i] = NumberOf(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        // The last part has no comma after it. Going on would add 1 to npos, which wraps to 0, and
        // the first part would be read again.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts[0] + parts[1] / 60 + parts[2] / 3600;
}

// A # after a tag name makes exiftool take the raw number instead of its wording. Keywords is
// given twice to make a list, and the exposure compensation is negative to exercise signed
// rationals.
const char* const kExiftoolTags =
    "-Make=Canon '-Model=Canon EOS 5D' '-Artist=Ann Artist' '-Copyright=(c) Ann' '-ImageDescription=A test' "
    "-Orientation#=6 -Software=Tester '-ModifyDate=2020:01:02 03:04:05' '-DateTimeOriginal=2019:05:06 07:08:09' "
    "-ExposureTime=1/250 -FNumber=5.6 -ISO=400 -FocalLength=50 -ExposureProgram#=3 -MeteringMode#=5 -EXIF:Flash#=16 "
    "'-LensModel=EF50mm f/1.8' -SerialNumber=12345 -ExposureCompensation=-0.7 -GPSLatitude=35.6586 "
    "-GPSLatitudeRef=N -GPSLongitude=139.7454 -GPSLongitudeRef=E -GPSAltitude=40 -IPTC:ObjectName=Tower "
    "-IPTC:By-line=Ann -IPTC:City=Tokyo -IPTC:Keywords=red -IPTC:Keywords=blue '-XMP-dc:Title=Title X'";

TEST(TifLoad, FieldsOfExiftoolWrittenFilesEqualExiftoolsOwnReading) {
    TifUnitScope unit;
    testkit::TempDir dir;
    const struct {
        const char* Name;
        const char* Make;
    } files[] = {
        {"shot.jpg", "convert -size 3000x2000 xc:gray %s"},
        {"intel.tif", "convert -size 64x48 xc:red -endian LSB %s"},
        {"motorola.tif", "convert -size 64x48 xc:red -endian MSB %s"},
        {"layered.psd", "convert -size 64x48 xc:blue %s"},
    };
    // exiftool's group:name, where we keep the tag (1 main, 2 EXIF, 16 GPS, 4 IPTC), its number.
    const struct {
        const char* Key;
        int Kind;
        int Number;
    } fields[] = {
        {"IFD0:Make", 1, 271},
        {"IFD0:Model", 1, 272},
        {"IFD0:Artist", 1, 315},
        {"IFD0:Copyright", 1, 33432},
        {"IFD0:ImageDescription", 1, 270},
        {"IFD0:Orientation", 1, 274},
        {"IFD0:Software", 1, 305},
        {"IFD0:ModifyDate", 1, 306},
        {"ExifIFD:DateTimeOriginal", 2, 36867},
        {"ExifIFD:ExposureTime", 2, 33434},
        {"ExifIFD:FNumber", 2, 33437},
        {"ExifIFD:ISO", 2, 34855},
        {"ExifIFD:FocalLength", 2, 37386},
        {"ExifIFD:ExposureProgram", 2, 34850},
        {"ExifIFD:MeteringMode", 2, 37383},
        {"ExifIFD:Flash", 2, 37385},
        {"ExifIFD:LensModel", 2, 42036},
        {"ExifIFD:SerialNumber", 2, 42033},
        {"ExifIFD:ExposureCompensation", 2, 37380},
        {"GPS:GPSLatitudeRef", 16, 1},
        {"GPS:GPSLatitude", 16, 2},
        {"GPS:GPSLongitude", 16, 4},
        {"GPS:GPSAltitude", 16, 6},
        {"IPTC:ObjectName", 4, 5},
        {"IPTC:By-line", 4, 80},
        {"IPTC:City", 4, 90},
        {"IPTC:Keywords", 4, 25},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.Name);
        const std::string path = dir.File(f.Name);
        testkit::MustRunTool(Format(f.Make, {Q(path)}) + " 2>&1");
        testkit::MustRunTool(std::string("exiftool -q -overwrite_original ") + kExiftoolTags + " " + Q(path) + " 2>&1");
        // The JSON is an array with one object per file, hence the [0]. -n gives raw numbers, and
        // -G1 gives the group prefixes that the keys of the table use.
        const nlohmann::json theirs = nlohmann::json::parse(testkit::RunTool("exiftool -j -n -G1 " + Q(path)))[0];
        auto tif = LoadFile(path);
        for (const auto& field : fields) {
            SCOPED_TRACE(field.Key);
            // Indexing a const json object with a key it lacks is undefined, so the key is checked
            // first.
            ASSERT_TRUE(theirs.contains(field.Key));
            const nlohmann::json& expected = theirs[field.Key];
            TTifTag* tag = tif->FindTag(field.Number, field.Kind);
            ASSERT_NE(tag, nullptr);
            const std::string ours = VarToStr(tag->Value());
            // Latitude and longitude are three rationals on our side and one decimal on
            // exiftool's, so both are compared as degrees.
            if (field.Kind == 16 && (field.Number == 2 || field.Number == 4)) {
                EXPECT_NEAR(DegreesOf(tag), expected.get<double>(), 1e-4);
            } else if (expected.is_array()) {
                // A repeated field is an array in the JSON but one comma-separated text here: red
                // and blue become "red,blue".
                std::string joined;
                for (const auto& item : expected) joined += (joined.empty() ? "" : ",") + item.get<std::string>();
                EXPECT_EQ(ours, joined);
            } else if (expected.is_number()) {
                // exiftool also prints digit-only texts as bare numbers, so the serial number
                // 12345 is compared here although it was given as text.
                EXPECT_NEAR(NumberOf(ours), expected.get<double>(), 1e-6) << ours;
            } else {
                EXPECT_EQ(ours, expected.get<std::string>());
            }
        }
        ASSERT_TRUE(theirs.contains("XMP-dc:Title"));
        EXPECT_NE(tif->XMPData()->Text().find("Title X"), std::string::npos);
        EXPECT_EQ(tif->ByteOrder(), theirs["File:ExifByteOrder"] == "MM" ? tboMotorola : tboIntel);
    }
    // The picture is 3000 wide and 2000 high, but Orientation 6 means a quarter turn, so both
    // readings give the sides swapped.
    auto jpeg = LoadFile(dir.File("shot.jpg"));
    EXPECT_EQ(jpeg->ImgDimensions(), "2000x3000");
    EXPECT_EQ(jpeg->Dimensions(), "2000x3000");
}

TEST(TifLoad, ColourProfilesOfManySegmentsArriveWholeAndNamed) {
    TifUnitScope unit;
    testkit::TempDir dir;
    const std::string jpeg = dir.File("icc.jpg"), icc = dir.File("big.icc");
    // The exit code of linkicc is passed over by the semicolon; what counts is that test -s finds
    // a file that is not empty.
    testkit::MustRunTool("linkicc -o " + Q(icc) + " -n 25 '*sRGB' '*Lab' >/dev/null 2>&1; test -s " + Q(icc));
    const std::string profile = testkit::ReadFileBytes(icc);
    // A JPEG segment's length field has 16 bits, so a profile above this size has to be split over
    // several segments. A smaller one would not test the joining.
    ASSERT_GT(profile.size(), 65536u);
    testkit::MustRunTool("convert -size 16x16 xc:white " + Q(jpeg) + " && exiftool -q -overwrite_original "
                         "'-ICC_Profile<=" + icc + "' " + Q(jpeg) + " 2>&1");
    auto tif = LoadFile(jpeg);
    TTifTag* tag = tif->FindEmbeddedColorProfileTag();
    ASSERT_NE(tag, nullptr);
    // The length is passed explicitly because a profile contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(std::string(static_cast<const char*>(tag->Data()->Memory()), static_cast<size_t>(tag->Data()->Size())),
              profile);
    EXPECT_EQ(tif->EmbeddedColorProfileName(), "") << "a device link is no RGB picture profile";

    const std::string srgb = dir.File("srgb.jpg");
    testkit::MustRunTool("convert -size 16x16 xc:white " + Q(srgb) + " && exiftool -q -overwrite_original "
                         "'-ICC_Profile<=/usr/share/color/icc/colord/sRGB.icc' " + Q(srgb) + " 2>&1");
    // exiftool ends its output with a newline, which Trim takes off before the names are compared.
    EXPECT_EQ(LoadFile(srgb)->EmbeddedColorProfileName(),
              Trim(testkit::RunTool("exiftool -s3 -ProfileDescription " + Q(srgb))));
}

} // namespace
} // namespace zf
