// Movie pictures: the thumbnail inside a QuickTime or MP4 file, the camera's thumbnail atom with its EXIF
// data, and the companion file of an AVI movie.

#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/formats/jpeg_bitmap.h"
#include "imaging/formats/movie_bitmap.h"
#include "metadata/tests/metadata_fixtures.h"
#include "metadata/tif.h"
#include "metadata/tif_unit.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Makes the shell take the path as one word; the path itself must not contain a single quote.
std::string Q(const std::string& path) { return "'" + path + "'"; }

TEST(MovieBitmap, TheThumbnailInsideAMovieIsItsPicture) {
    testkit::TempDir dir;
    const std::string cover = dir.File("cover.jpg"), movie = dir.File("clip.mp4");
    // The cover is 200 x 150 and the video 160 x 120, so the size tells which picture was read.
    // The cover is copied in unchanged as a second stream and marked as an attached picture.
    testkit::MustRunTool("convert -size 200x150 plasma:fractal " + Q(cover) +
                         " && ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:duration=1:rate=5 -i " + Q(cover) +
                         " -map 0 -map 1 -c:v:0 mpeg4 -c:v:1 copy -disposition:v:1 attached_pic " + Q(movie) + " 2>&1");
    auto bitmap = MakeOwned<TvxMOVBitmap>();
    bitmap->LoadFromFile(movie);
    EXPECT_EQ(bitmap->Width(), 200);
    EXPECT_EQ(bitmap->Height(), 150);
    int w = 0, h = 0;
    TFileStream stream(movie, fmOpenRead | fmShareDenyNone);
    bitmap->GetImageSize(&stream, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);

}

TEST(MovieBitmap, ACamerasThumbnailAtomGivesPictureAndMetadata) {
    // Paired with DoneTifUnit at the end of the test; the metadata reader is used in between.
    InitTifUnit();
    testkit::TempDir dir;
    const std::string thumb = dir.File("thumb.jpg");
    testkit::MustRunTool("convert -size 160x120 plasma:fractal " + Q(thumb) +
                         " && exiftool -q -overwrite_original -Make=Canon '-Model=Canon PowerShot' " + Q(thumb));
    const std::string jpeg = testkit::ReadFileBytes(thumb);
    metatest::ByteWriter w(true);
    const uint32_t jpegSize = static_cast<uint32_t>(jpeg.size());
    w.U32(16).Text("ftypqt  ").U32(0);
    // An atom's size includes its own 8-byte header, so each enclosing atom adds 8. For a JPEG of
    // 1000 bytes the sizes are 1008 for CNDA, 1016 for CNTH, 1024 for udta and 1032 for moov.
    w.U32(8 + 8 + 8 + 8 + jpegSize).Text("moov").U32(8 + 8 + 8 + jpegSize).Text("udta");
    w.U32(8 + 8 + jpegSize).Text("CNTH").U32(8 + jpegSize).Text("CNDA").Text(jpeg);
    const std::string movie = dir.File("MVI_0001.MOV");
    testkit::WriteFileBytes(movie, std::string(w.Get().begin(), w.Get().end()));

    auto bitmap = MakeOwned<TvxMOVBitmap>();
    bitmap->LoadFromFile(movie);
    EXPECT_EQ(bitmap->Width(), 160);
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(movie);
    tif->Load(false, false);
    // The model was written only into the thumbnail's EXIF data, so the reader must have found its
    // way through the atoms to the JPEG.
    EXPECT_EQ(tif->CameraModel(), "Canon PowerShot");
    DoneTifUnit();
}

TEST(MovieBitmap, AviMoviesShowTheirCompanionFile) {
    testkit::TempDir dir;
    const std::string movie = dir.File("clip.avi");
    // Movie and companions differ in size, so a width of 64 or 80 can only come from the matching
    // companion file.
    testkit::MustRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:duration=1:rate=5 " + Q(movie) +
                         " && convert -size 64x48 xc:red jpg:" + Q(dir.File("clip.thm")) + " 2>&1");
    auto bitmap = MakeOwned<TvxAVIBitmap>();
    bitmap->LoadFromFile(movie);
    EXPECT_EQ(bitmap->Width(), 64);
    // The lower-case companion goes first, so that only the upper-case name is left to be found.
    std::filesystem::remove(dir.File("clip.thm"));
    testkit::MustRunTool("convert -size 80x60 xc:red jpg:" + Q(dir.File("clip.THM")));
    auto upper = MakeOwned<TvxAVIBitmap>();
    upper->LoadFromFile(movie);
    EXPECT_EQ(upper->Width(), 80);
    auto missing = MakeOwned<TvxAVIBitmap>();
    // The size set here is what has to survive a load from a path that was never created.
    missing->SetSize(5, 5);
    missing->LoadFromFile(dir.File("gone.avi"));
    EXPECT_EQ(missing->Width(), 5) << "a missing movie leaves the picture as it was";
}

} // namespace
} // namespace zf
