// Movie metadata: QuickTime user data of ffmpeg-made movies, the atom walker's edge cases, Nikon tag lists.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/stream_classes.h"
#include "metadata/quicktime.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_unit.h"
#include "metadata/value_texts.h"
#include "rtl/string_utils.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using metatest::ByteWriter;

// Tests how movie files turn into the same tags as pictures, from two kinds of input: movies that
// ffmpeg writes, and byte streams laid out by hand with ByteWriter where a case needs exact sizes.
// Whole files are loaded through TTif, while the atom walker and the Nikon tag list are called
// directly on a stream. The TifMovie fixture opens the unit before each test body and closes it
// after, when the containers local to the body are already gone. Quote makes a path fit for the
// shell commands, and Degrees reads a GPS position from the raw tag bytes.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Reads the tag's memory as six 32-bit numbers in the machine's own order: numerator and
// denominator of degrees, minutes and seconds. The tag must therefore hold at least 24 bytes and
// denominators other than zero.
double Degrees(TTifTag* tag) {
    const auto* v = static_cast<const uint32_t*>(tag->Data()->Memory());
    return double(v[0]) / v[1] + double(v[2]) / v[3] / 60 + double(v[4]) / v[5] / 3600;
}

class TifMovie : public ::testing::Test {
protected:
    void SetUp() override { InitTifUnit(); }
    void TearDown() override { DoneTifUnit(); }
    testkit::TempDir FDir;
};

TEST_F(TifMovie, UserDataOfAnFfmpegMovieBecomeTags) {
    // Location strings give signed latitude, longitude and an optional altitude. The sign moves
    // into the reference letter, so -33.8688 is expected as 33.8688 with S. Without an altitude
    // the tag must still exist, with the value 0.
    const struct {
        const char* Location;
        double Lat, Lon;
        const char* LatRef;
        const char* LonRef;
        double Alt;
    } rows[] = {
        {"+35.6586+139.7454/", 35.6586, 139.7454, "N", "E", 0},
        {"-33.8688+151.2093+010.000/", 33.8688, 151.2093, "S", "E", 10},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Location);
        const std::string path = FDir.File("clip.mov");
        // The same file name serves each row, so -y is needed to let ffmpeg overwrite the movie of
        // the row before.
        testkit::MustRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:duration=1:rate=5 -metadata make=Canon "
                             "-metadata 'model=EOS R' -metadata location='" + std::string(r.Location) +
                             "' -metadata date=2014-03-01T10:15:00+0100 " + Quote(path) + " 2>&1");
        auto tif = MakeOwned<TTif>();
        tif->SetFileName(path);
        tif->Load(false, false);
        EXPECT_EQ(tif->CameraMake(), "Canon");
        EXPECT_EQ(tif->CameraModel(), "EOS R");
        // The date is expected exactly as ffmpeg was given it, with its T and time zone, and the
        // same text in all three date tags.
        for (int number : {306, 36867, 36868})
            EXPECT_EQ(VarToStr(tif->FindTag(number)->Value()), "2014-03-01T10:15:00+0100") << number;
        ASSERT_TRUE(tif->HasGPS());
        EXPECT_NEAR(Degrees(tif->GPSIFD()->FindTag(2)), r.Lat, 1e-4);
        EXPECT_NEAR(Degrees(tif->GPSIFD()->FindTag(4)), r.Lon, 1e-4);
        EXPECT_EQ(VarToStr(tif->GPSIFD()->FindTag(1)->Value()), r.LatRef);
        EXPECT_EQ(VarToStr(tif->GPSIFD()->FindTag(3)->Value()), r.LonRef);
        const auto* altitude = static_cast<const uint32_t*>(tif->GPSIFD()->FindTag(6)->Data()->Memory());
        EXPECT_NEAR(double(altitude[0]) / altitude[1], r.Alt, 1e-6);
    }
}

TEST_F(TifMovie, TheAtomWalkerPadsCutsAndSkipsBySize) {
    ByteWriter w(true);
    // Sizes include the eight header bytes, so 16 means eight bytes of content to step over.
    w.U32(16).Text("free").U32(0).U32(0);                 // skipped by its size
    // A size field of 1 says that the real size follows the type as 64 bits, here 24: sixteen
    // bytes of header and eight of content.
    w.U32(1).Text("wide").U32(0).U32(24).U32(0).U32(0);   // a 64-bit size
    // 28 bytes in all: the container's own header, an atom with no content and one of twelve
    // bytes.
    w.U32(8 + 8 + 12).Text("moov");
    w.U32(8).Text("mvh ");                                // three letters and a blank
    w.U32(12).Text("udta").Text("abcd");
    w.U32(0).Text("last").Text("tail");                   // runs to the end
    auto stream = metatest::StreamOf(w.Get());
    TQTFTParser parser;
    parser.SetStream(stream.get());
    // Starts at -1 so that the 0 expected next must have been set by the call.
    int64_t size = -1;
    // The path gives three letters, which have to match the stored type with its trailing blank.
    EXPECT_TRUE(parser.FindAtom("moov.mvh", size));
    EXPECT_EQ(size, 0);
    // The path starts at moov again after a search that ended inside it, so a search has to begin
    // at the top of the stream. The size is that of the content alone: 12 - 8 = 4.
    EXPECT_TRUE(parser.FindAtom("moov.udtaXYZ", size)) << "cut to four bytes";
    EXPECT_EQ(size, 4);
    EXPECT_TRUE(parser.FindAtom("last", size));
    EXPECT_EQ(size, 4);
    EXPECT_FALSE(parser.FindAtom("moov.none", size));

    ByteWriter broken(true);
    broken.U32(4).Text("bad!").U32(0).U32(0);
    auto bad = metatest::StreamOf(broken.Get());
    parser.SetStream(bad.get());
    EXPECT_FALSE(parser.FindAtom("moov", size)) << "a size below its header ends the walk";
}

TEST_F(TifMovie, NikonTagListsFillOneMainDirectory) {
    // An entry is a 32-bit tag, a 16-bit type, a 16-bit count and then the values, with no entry
    // count in front. Type 2 is text whose count includes the closing zero, so NIKON counts 6 and
    // D90 counts 4.
    ByteWriter w(true);
    w.U32(1).U16(2).U16(6).Text("NIKON").U8(0);
    w.U32(2).U16(2).U16(4).Text("D90").U8(0);
    w.U32(0x12).U16(2).U16(20).Text("2014:03:01 10:15:00").U8(0);
    w.U32(0x0200001E).U16(3).U16(1).U16(2);
    auto stream = metatest::StreamOf(w.Get());
    auto tif = MakeOwned<TTif>();
    tif->ReadNikonMovieTags(stream.get());
    ASSERT_EQ(tif->IFDs()->Count(), 1);
    EXPECT_EQ(tif->CameraMake(), "NIKON");
    EXPECT_EQ(tif->CameraModel(), "D90");
    // Entry 0x12 arrives as tag 36867 and entry 0x0200001E as 40961, both in the same main
    // directory as make and model.
    EXPECT_EQ(VarToStr(tif->IFDs()->Items(0)->FindTag(36867)->Value()), "2014:03:01 10:15:00");
    EXPECT_EQ(VarToStr(tif->IFDs()->Items(0)->FindTag(40961)->Value()), "2");
}

TEST_F(TifMovie, AviMoviesGiveTheirFrameSizeAndDate) {
    const std::string path = FDir.File("clip.avi");
    testkit::MustRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:duration=1:rate=5 " + Quote(path) + " 2>&1");
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(path);
    tif->Load(false, false);
    EXPECT_EQ(VarToStr(tif->FindTag(256, 1)->Value()), "320");
    EXPECT_EQ(VarToStr(tif->FindTag(257, 1)->Value()), "240");
    EXPECT_EQ(tif->Dimensions(), "320x240");
    EXPECT_NE(tif->ExifIFD()->FindTag(36867), nullptr) << "the file's creation time stands in";

    // A camera's header list: main header, a C-library date with its line end, a JUNK filler.
    ByteWriter avih(false);
    // Fourteen 32-bit fields make the 56 bytes of the main header; width is the field at index 8
    // and height the one at index 9.
    for (int i = 0; i < 14; ++i) avih.U32(i == 8 ? 640 : i == 9 ? 480 : 0);
    // 24 characters and a line feed, to which the chunk adds a zero byte: 26, the size written for
    // IDIT below.
    const std::string idit = "Mon Mar 03 14:05:09 2003\n";
    ByteWriter w(false);
    // The list type, then header and data of the three chunks: 4 + 64 + 34 + 14 = 116. The final 1
    // is the filler's pad byte, which counts in the list but not in the chunk's own size of 5.
    const uint32_t listSize = 4 + 8 + 56 + 8 + 26 + 8 + 5 + 1;
    w.Text("RIFF").U32(4 + 8 + listSize).Text("AVI ").Text("LIST").U32(listSize).Text("hdrl");
    w.Text("avih").U32(56);
    for (uint8_t b : avih.Get()) w.U8(b);
    w.Text("IDIT").U32(26).Text(idit).U8(0);
    w.Text("JUNK").U32(5).Text("xxxxx").U8(0);
    const std::string avi = FDir.File("camera.avi");
    testkit::WriteFileBytes(avi, std::string(w.Get().begin(), w.Get().end()));
    auto camera = MakeOwned<TTif>();
    camera->SetFileName(avi);
    camera->Load(false, false);
    EXPECT_EQ(camera->Dimensions(), "640x480");
    EXPECT_EQ(VarToStr(camera->ExifIFD()->FindTag(36867)->Value()), "2003:03:03 14:05:09");
    EXPECT_EQ(VarToStr(camera->ExifIFD()->FindTag(36868)->Value()), "2003:03:03 14:05:09");
}

TEST_F(TifMovie, AviInfoListGivesTheDateTakenAndTexts) {
    // ffmpeg writes its "date" as the RIFF INFO ICRD chunk; exiftool reads the same values back.
    const std::string path = FDir.File("info.avi");
    testkit::MustRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:duration=1:rate=2 -metadata date=2019-07-08 "
                         "-metadata title='Sea ride' -metadata artist='Ann Lee' -metadata comment='A note' "
                         "-metadata copyright='(c) Ann' " + Quote(path) + " 2>&1");
    const std::string theirs = testkit::MustRunTool("exiftool -s -s -s -RIFF:DateCreated -RIFF:Title " + Quote(path));
    // Confirms through exiftool that the movie really holds these texts, so that a later mismatch
    // points to the reader.
    EXPECT_EQ(theirs, "2019:07:08\nSea ride\n");
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(path);
    tif->Load(false, false);
    ASSERT_NE(tif->ExifIFD()->FindTag(36867), nullptr);
    // A date without a time of day is filled up with midnight.
    EXPECT_EQ(VarToStr(tif->ExifIFD()->FindTag(36867)->Value()), "2019:07:08 00:00:00");
    EXPECT_EQ(VarToStr(tif->ExifIFD()->FindTag(36868)->Value()), "2019:07:08 00:00:00");
    EXPECT_EQ(VarToStr(tif->FindTag(270, 1)->Value()), "Sea ride");
    EXPECT_EQ(VarToStr(tif->FindTag(315, 1)->Value()), "Ann Lee");
    EXPECT_EQ(VarToStr(tif->FindTag(33432, 1)->Value()), "(c) Ann");
    ASSERT_NE(tif->ExifIFD()->FindTag(37510), nullptr);
    // Searched rather than compared whole, because an EXIF UserComment starts with an eight-byte
    // character code before its text.
    EXPECT_NE(VarToStr(tif->ExifIFD()->FindTag(37510)->Value()).find("A note"), std::string::npos);

    // Other spellings of the date; an unreadable one leaves the file's own time standing in.
    struct Case {
        std::string Icrd;
        std::string Expected;
    };
    const Case cases[] = {{"2005:08:02 14:25:00", "2005:08:02 14:25:00"},
                          {"2005-08-02T14:25:00", "2005:08:02 14:25:00"},
                          {"Tue Aug 02 14:25:00 2005", "2005:08:02 14:25:00"},
                          {"summer", ""}};
    for (const Case& c : cases) {
        const std::string text = c.Icrd + std::string(1, '\0');
        // RIFF chunks start at even offsets, but the size field gives the unpadded length. The
        // 24-character date with its zero is 25 bytes, padded to 26, so the list size is 4 + 8 +
        // 26 = 38.
        const uint32_t padded = static_cast<uint32_t>(text.size() + text.size() % 2);
        ByteWriter w(false);
        const uint32_t listSize = 4 + 8 + padded;
        w.Text("RIFF").U32(4 + 8 + listSize).Text("AVI ").Text("LIST").U32(listSize).Text("INFO");
        w.Text("ICRD").U32(static_cast<uint32_t>(text.size())).Text(text);
        if (text.size() % 2) w.U8(0);
        const std::string file = FDir.File("icrd.avi");
        testkit::WriteFileBytes(file, std::string(w.Get().begin(), w.Get().end()));
        auto one = MakeOwned<TTif>();
        one->SetFileName(file);
        one->Load(false, false);
        TTifTag* taken = one->ExifIFD()->FindTag(36867);
        ASSERT_NE(taken, nullptr) << c.Icrd;
        // An empty expectation marks the unreadable date. The file's own time changes from run to
        // run, so the check is just that its year is not the 2005 of the other cases.
        if (!c.Expected.empty()) EXPECT_EQ(VarToStr(taken->Value()), c.Expected) << c.Icrd;
        else EXPECT_NE(VarToStr(taken->Value()).substr(0, 4), "2005") << c.Icrd;
    }
}

} // namespace
} // namespace zf
