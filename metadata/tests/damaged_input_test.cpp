// A camera-like JPEG made by the peers is read completely, then read again cut short at every 32nd of its
// size and with random bytes changed: every reading must end cleanly (the sanitizers watch memory).

#include <gtest/gtest.h>

#include <random>

#include "metadata/tag_tables.h"
#include "metadata/tests/jpeg_walk.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class CameraJpeg : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static testkit::TempDir dir;
        metatest::WriteCanonMakerNote(dir.File("note.bin"));
        testkit::MustRunTool(metatest::CameraJpegCommands(dir.Path().string()));
        Bytes() = testkit::ReadFileBytes(dir.File("camera.jpg"));
    }
    static std::string& Bytes() {
        static std::string bytes;
        return bytes;
    }
};

TEST_F(CameraJpeg, EveryBlockIsRead) {
    const std::string& bytes = Bytes();
    ASSERT_GT(bytes.size(), 1000u);
    const metatest::TJpegWalk walk = metatest::WalkJpeg(bytes.data(), bytes.size());
    TTifIFD* base = walk.Directory("Base");
    TTifIFD* exif = walk.Directory("Exif");
    TTifIFD* gps = walk.Directory("Gps");
    TTifIFD* maker = walk.Directory("MakerNotes");
    TTifIFD* iptc = walk.Directory("IPTC");
    ASSERT_TRUE(base && exif && gps && maker && iptc);
    EXPECT_EQ(base->FindTag(0x010F)->TagValue(), "Canon");
    EXPECT_EQ(base->FindTag(0x0112)->TagValue(), "Counter Clockwise 90°");
    EXPECT_EQ(exif->FindTag(0x829A)->TagValue(), "1/250 sec");
    EXPECT_EQ(exif->FindTag(0x829D)->TagValue(), "F2.8");
    EXPECT_EQ(exif->FindTag(0x9286)->TagValue(), "hello");
    EXPECT_EQ(gps->FindTag(2)->TagValue(), "49 degrees 30 mins 45 secs (49.5125)");
    EXPECT_EQ(gps->FindTag(7)->TagValue(), "07:05:09");
    // Without the maker known, the first maker-note table with the number names it; the Canon table
    // names it once the maker is known.
    EXPECT_EQ(maker->FindTag(0x0006)->TagName(), "ISOSpeed");
    TTagEntry canon;
    ASSERT_TRUE(FindTableEntry(5, 0x0006, canon));
    EXPECT_STREQ(canon.Name, "ImageType");
    EXPECT_EQ(VarToStr(maker->FindTag(0x0006)->Value()), "EOS");
    EXPECT_EQ(maker->FindTag(0x001C)->TagValue(), "Date/Time");
    EXPECT_EQ(VarToStr(iptc->FindTag(25)->Value()), "sun,sea");
    // The second directory of the chain holds the thumbnail.
    int thumbnails = 0;
    for (const auto& d : walk.Directories) thumbnails += d->ThumbDataStream()->Size() > 0;
    EXPECT_EQ(thumbnails, 1);
    EXPECT_NE(walk.Markers->FindMarker(jaXmpApp), nullptr);
    EXPECT_NE(walk.Markers->FindMarker(jaIccApp), nullptr);
}

TEST_F(CameraJpeg, CutAndChangedCopiesEndCleanly) {
    const std::string& bytes = Bytes();
    for (int part = 0; part < 32; ++part) {
        const size_t size = bytes.size() * part / 32;
        const metatest::TJpegWalk walk = metatest::WalkJpeg(bytes.data(), size);
        EXPECT_LE(walk.Tags, 200) << size;
    }
    // Changes land in the metadata blocks, which take the first few kilobytes.
    const size_t metadataEnd = std::min<size_t>(bytes.size(), 8192);
    std::mt19937 random(20261214);
    for (int copy = 0; copy < 300; ++copy) {
        std::string damaged = bytes;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < changes; ++i)
            damaged[random() % metadataEnd] = static_cast<char>(random() & 0xFF);
        const metatest::TJpegWalk walk = metatest::WalkJpeg(damaged.data(), damaged.size());
        EXPECT_LE(walk.Tags, 4000) << copy;
    }
}

} // namespace
} // namespace zf
