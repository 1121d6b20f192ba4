// The picture item reads pictures and writes them with a source's metadata carried over: checked against
// sources made by ImageMagick and exiftool, and read back by exiftool and identify.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/wide_file.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_graphic.h"
#include "imaging/formats/icc_profiles.h"
#include "imaging/formats/jpeg_bitmap.h"
#include "model/image_item.h"
#include "model/options.h"
#include "model/resize_settings.h"
#include "model/saved_files.h"
#include "model/tests/model_fixture.h"
#include "testkit/run_tool.h"
#include "testkit/write_contract.h"

namespace zf {
namespace {

// Drives saves, conversions and thumbnail rewrites on real files in the fixture's folder and
// judges the outcome by what command-line tools then read from them. In most tests CameraJpeg
// makes a tagged source, Loaded decodes it, and SaveGraphic writes it out with the source's path
// given again, because the metadata comes from that file and not from the decoded graphic. Tests
// of an item's own file, such as Save, SaveBase, ConvertTo and the thumbnail calls, build a
// separate TImageItem and name the file on it. Expected values are exact strings, so they depend
// on the tags and sizes CameraJpeg writes.
class ItemSaveTest : public TMetadataModelTest {
protected:
    // A camera-like JPEG: EXIF with a thumbnail and orientation 6, IPTC keywords and an XMP title.
    std::string CameraJpeg(const std::string& name, const std::string& size, bool noisy = true) {
        const std::string file = FDir.File(name);
        const std::string thumb = FDir.File("thumb-" + name);
        // Noise compresses badly and gives a large file, which the killed-save test needs; plasma
        // is smooth and leaves room for the size limits. The fixed seed comes before the noise is
        // made, so the picture is the same on each run.
        testkit::MustRunTool("convert -seed 3 -size " + size +
                             (noisy ? " xc:gray +noise Random" : " plasma:") + " -quality 92 " +
                             Quoted(file));
        // 80x60 matches none of the thumbnail sizes the tests expect, so an old thumbnail carried
        // over unchanged would show up in the comparison.
        testkit::MustRunTool("convert -size 80x60 xc:blue " + Quoted(thumb));
        // The # after Orientation makes exiftool take 6 as the raw value instead of a description.
        // The thumbnail's path is joined inside single quotes opened in the literal, which is why
        // it does not go through Quoted.
        testkit::MustRunTool(
            "exiftool -q -overwrite_original -Make=Maker -Model=M1 -Orientation#=6 '-Artist=Ann Lee' "
            "'-DateTimeOriginal=2021:06:07 08:09:10' -IPTC:Keywords=sun -XMP-dc:Title='Sea ride' "
            "'-ThumbnailImage<=" +
            thumb + "' " + Quoted(file));
        // exiftool has embedded the bytes by now, so the helper leaves just the picture behind.
        std::filesystem::remove(thumb);
        return file;
    }
    // Loads file into a graphic of its own.
    Owned<TvxBitmap32Gr> Loaded(const std::string& file) {
        // The check is an EXPECT because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns one. After a failed load the caller therefore still
        // gets a graphic and the test goes on.
        auto graphic = MakeOwned<TvxBitmap32Gr>();
        std::string error;
        EXPECT_TRUE(Item->LoadGraphic(graphic.get(), file, 1, error)) << error;
        return graphic;
    }
    // Counts the direct entries of the folder, hidden ones included, so a temporary left by a save
    // raises the number.
    int FilesIn(const std::string& folder) {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder),
                                              std::filesystem::directory_iterator()));
    }
    // gtest builds a new fixture object for each test, so no state passes from one test to the
    // next. The tests hand this item its paths in each call and do not set a file name on it.
    Owned<TImageItem> Item = MakeOwned<TImageItem>();
};

TEST_F(ItemSaveTest, CarriedExifIsUprightWithANewSmallThumbnail) {
    // Both frames have a longest side of 160. 640x480 scales to 160x120 and fills its frame;
    // 300x500 scales to 96x160 and stands in a frame 120 wide.
    const struct {
        const char* Size;
        const char* Thumb;
    } cases[] = {{"640x480", "160x120"}, {"300x500", "120x160"}};
    for (const auto& c : cases) {
        const std::string source = CameraJpeg(std::string("camera-") + c.Size + ".jpg", c.Size);
        const std::string out = FDir.File(std::string("out-") + c.Size + ".jpg");
        auto graphic = Loaded(source);
        // The caller says the pixels stand upright: the orientation written is 1.
        ASSERT_TRUE(Item->SaveGraphic(graphic.get(), source, out, true, true, 80, 0, 0, false, 7, true,
                                      nullptr, true, true));
        // With -s three times exiftool prints bare values, one a line in the order asked, and -n
        // keeps the orientation a number. A tag that is missing prints no line, so the whole
        // string differs.
        EXPECT_EQ(
            testkit::MustRunTool("exiftool -n -s -s -s -Orientation -Make -DateTimeOriginal -IPTC:Keywords "
                                 "-XMP-dc:Title " +
                                 Quoted(out)),
            "1\nMaker\n2021:06:07 08:09:10\nsun\nSea ride\n")
            << c.Size;
        // Piping the extracted bytes into identify shows that the thumbnail is a readable picture
        // of its own as well as giving its size.
        EXPECT_EQ(testkit::MustRunTool("exiftool -b -ThumbnailImage " + Quoted(out) +
                                       " | identify -format %wx%h -"),
                  c.Thumb);
        EXPECT_NE(testkit::MustRunTool("exiftool -j -ThumbnailImage " + Quoted(out)).find("ThumbnailImage"),
                  std::string::npos);
    }
}

TEST_F(ItemSaveTest, ASavedPictureKeepsTheOrientationThatShowsItsPixelsUpright) {
    auto options = MakeOwned<TOptions>();
    PublicOptions = options.get();
    // Clears the global on each way out of the test, including the early return of a failed
    // ASSERT. It is declared after options and so destroyed before it, which means PublicOptions
    // does not point at a freed object.
    struct TOptionsEnd {
        ~TOptionsEnd() { PublicOptions = nullptr; }
    } optionsEnd;
    // Two correct outcomes for one source: pixels left at 64x48 must keep orientation 6, and
    // pixels turned to 48x64 must say 1. Mixing them would show the picture lying on its side.
    for (bool autoRotate : {false, true}) {
        SCOPED_TRACE(autoRotate ? "turned on loading" : "stored pixels");
        options->SetAutoRotate(autoRotate);
        const std::string file = CameraJpeg(autoRotate ? "on.jpg" : "off.jpg", "64x48", false);
        // The orientation now stands in both EXIF and XMP. Correcting one of them alone would
        // leave the file contradicting itself, so both are read back below.
        testkit::MustRunTool("exiftool -q -overwrite_original -XMP-tiff:Orientation#=6 " + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        // The item has been given a file name and no Load call; the save goes over that same file.
        ASSERT_TRUE(item->Save(90, 0, "", true, true, false, 7));
        EXPECT_EQ(testkit::MustRunTool("identify -format %wx%h " + Quoted(file)), autoRotate ? "48x64" : "64x48");
        // The group names keep the two values apart; without them exiftool would report a single
        // Orientation and a stale second one could go unseen.
        EXPECT_EQ(testkit::MustRunTool("exiftool -n -s -s -s -IFD0:Orientation -XMP-tiff:Orientation " + Quoted(file)),
                  autoRotate ? "1\n1\n" : "6\n6\n");
    }
}

TEST_F(ItemSaveTest, QualityAndSizeLimit) {
    const std::string source = CameraJpeg("camera.jpg", "1200x900", false);
    auto graphic = Loaded(source);

    // Quality -1 is 90, and nothing is carried without the flags.
    const std::string plain = FDir.File("plain.jpg");
    // The source path is given although nothing is to be carried, so the missing tags in the
    // result are due to the two false flags and not to a missing source.
    ASSERT_TRUE(Item->SaveGraphic(graphic.get(), source, plain, false, false, -1, 0, 0, false, 7, true,
                                  nullptr, true, false));
    // JPEG files do not store a quality number; identify estimates it from the quantization
    // tables.
    EXPECT_EQ(testkit::MustRunTool("identify -format %Q " + Quoted(plain)), "90");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -XMP-dc:Title " + Quoted(plain)), "");

    // A size limit with IPTC and XMP: the packet goes into the file, no sidecar is written.
    const std::string small = FDir.File("small.jpg");
    // The first flag, for EXIF, is off and the second, for IPTC and XMP, is on. 100000 bytes for
    // 1200x900 pixels is about 0.74 bits a pixel.
    ASSERT_TRUE(Item->SaveGraphic(graphic.get(), source, small, false, true, 95, 100000, 0, false, 7, false,
                                  nullptr, true, false));
    EXPECT_LE(std::filesystem::file_size(small), 100000u);
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -XMP-dc:Title -IPTC:Keywords " + Quoted(small)),
              "Sea ride\nsun\n");
    EXPECT_FALSE(std::filesystem::exists(FDir.File("small.xmp")));
}

// A JPEG picture saved as JPEG is encoded as it stands, with the save's quality for that save alone: the
// file equals the one written from a plain copy of its pixels, and the picture keeps its own quality, also
// when the save fails.
TEST_F(ItemSaveTest, AJpegPictureIsWrittenAsItsCopyWouldBe) {
    const std::string source = CameraJpeg("camera.jpg", "640x480", false);
    auto graphic = Loaded(source);
    // The test depends on the loader having kept the JPEG class; with another class the direct
    // save would not exercise the case meant here. The pointer is borrowed from graphic.
    auto* jpeg = dynamic_cast<TvxJPGBitmap*>(graphic->Bitmap());
    ASSERT_NE(jpeg, nullptr);
    // 33 differs from the 70 passed to the saves, so a save that left its own quality on the
    // picture would be noticed.
    jpeg->SetQuality(33);
    auto copy = MakeOwned<TvxBitmap32Gr>();
    copy->SetBitmap(new TvxBitmap32());
    // Assign brings the pixels into a bitmap of a different class, so both saves start from equal
    // pixels and differ in type alone.
    copy->Bitmap()->Assign(graphic->Bitmap());

    const std::string direct = FDir.File("direct.jpg"), copied = FDir.File("copied.jpg");
    ASSERT_TRUE(Item->SaveGraphic(graphic.get(), source, direct, true, true, 70, 0, 0, false, 7, true, nullptr,
                                  true, false));
    ASSERT_TRUE(Item->SaveGraphic(copy.get(), source, copied, true, true, 70, 0, 0, false, 7, true, nullptr, true,
                                  false));
    // Whole files are compared, so the metadata has to match byte for byte as well as the image
    // data.
    EXPECT_EQ(testkit::ReadFileBytes(direct), testkit::ReadFileBytes(copied));
    EXPECT_EQ(testkit::MustRunTool("identify -format %Q " + Quoted(direct)), "70");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -XMP-dc:Title " + Quoted(direct)), "Maker\nSea ride\n");
    EXPECT_EQ(jpeg->Quality(), 33);

    // The folder does not exist, so the output cannot be created and SaveGraphic raises. The
    // quality has to be put back on this path too.
    EXPECT_THROW(Item->SaveGraphic(graphic.get(), source, FDir.File("missing/out.jpg"), true, true, 70, 0, 0, false,
                                   7, true, nullptr, true, false),
                 Exception);
    EXPECT_EQ(jpeg->Quality(), 33);
}

// The EXIF thumbnail is drawn straight from the picture: the pixels of drawing a whole copy small.
TEST_F(ItemSaveTest, TheExifThumbnailIsThePictureDrawnSmall) {
    // 640x480 fills the 160x120 frame, 160x90 needs bars above and below, 90x160 and 300x500 need
    // them at the sides. 1x700 is the extreme: scaled by 160/700 its width falls below one pixel.
    for (const char* size : {"640x480", "300x500", "160x90", "90x160", "1x700"}) {
        SCOPED_TRACE(size);
        const std::string file = FDir.File(std::string("p-") + size + ".png");
        testkit::MustRunTool("convert -seed 4 -size " + std::string(size) + " plasma: " + Quoted(file));
        auto picture = Loaded(file);
        auto expected = MakeOwned<TvxBitmap32>();
        expected->Assign(picture->Bitmap());
        expected->ResizeLongest(160, false);
        // The comparison is strict, so a square picture would get the upright 120x160 canvas; none
        // of the sizes above is square.
        const bool wide = expected->Width() > expected->Height();
        // The space around the scaled picture is filled with opaque black.
        expected->ResizeCanvas(wide ? 160 : 120, wide ? 120 : 160, 0xFF000000u);

        auto thumbnail = MakeOwned<TvxBitmap32>();
        DrawExifThumbnail(picture->Bitmap(), thumbnail.get());
        // These must be ASSERTs: std::equal below reads as many pixels from expected as thumbnail
        // has, and would run past its end if the sizes differed.
        ASSERT_EQ(thumbnail->Width(), expected->Width());
        ASSERT_EQ(thumbnail->Height(), expected->Height());
        EXPECT_TRUE(std::equal(thumbnail->Bits(), thumbnail->Bits() + thumbnail->Width() * thumbnail->Height(),
                               expected->Bits()));
        EXPECT_EQ(thumbnail->XDotsPerInch(), picture->XDotsPerInch());
    }
}

TEST_F(ItemSaveTest, NamesThatCannotBeWritten) {
    auto graphic = Loaded(CameraJpeg("camera.jpg", "64x48"));
    // There are two ways of refusing: an empty target name returns false, while a name whose
    // format cannot be written raises an exception. Callers have to handle both.
    EXPECT_FALSE(
        Item->SaveGraphic(graphic.get(), "", "", true, true, 90, 0, 0, false, 7, true, nullptr, true, false));
    EXPECT_THROW(Item->SaveGraphic(graphic.get(), "", FDir.File("out.thm"), false, false, 90, 0, 0, false, 7,
                                   true, nullptr, true, false),
                 Exception);
    // The refused save must not leave an empty or partial file under the name either.
    EXPECT_FALSE(std::filesystem::exists(FDir.File("out.thm")));
}

// The save's first temporary is made by its namer, new (O_EXCL, O_NOFOLLOW) and private: what the save
// then writes under the name goes into a file of its own, never through a link planted at the name.
TEST_F(ItemSaveTest, TheSavesTemporaryIsMadeNewAndPrivateBesideTheTarget) {
    const std::string target = FDir.File("picture.jpg");
    // Two calls for one target must give two names, or two saves of the same picture would write
    // into one temporary.
    const std::string first = SaveTemporaryName(target), second = SaveTemporaryName(target);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        // Staying in the target's folder keeps both on one file system, where a rename can replace
        // the target in one step.
        EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(target).parent_path());
        EXPECT_EQ(std::filesystem::path(name).filename().string().substr(0, 2), ".~") << name;
        // stat prints the type, the size in bytes and the octal mode. The file exists before
        // anything is written, and 600 lets its owner alone read and write it.
        EXPECT_EQ(testkit::MustRunTool("stat -c '%F %s %a' " + Quoted(name)), "regular empty file 0 600\n");
    }
    // The namer creates the files as well as naming them, so a caller that does not use them has
    // to delete them.
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST_F(ItemSaveTest, AKilledSaveOverTheSourceLeavesTheOldFile) {
    // A folder of its own, apart from the file CameraJpeg makes, so that a count of 1 means the
    // picture and nothing else.
    const std::string folder = FDir.File("pictures");
    std::filesystem::create_directories(folder);
    const std::string source = folder + "/camera.jpg";
    std::filesystem::copy_file(CameraJpeg("camera.jpg", "640x480"), source);
    const std::string original = testkit::ReadFileBytes(source);
    // The limit set in the child is 16384 bytes. The source has to be larger, so that the save at
    // quality 100 runs into the limit part way.
    ASSERT_GT(original.size(), 16384u);
    auto graphic = Loaded(source);
    // The limit and the signal setting apply to a whole process, so they are set in a child. It
    // inherits the loaded graphic, and the parent's later save stays unhindered.
    const pid_t child = fork();
    if (child == 0) {
        // The write stops part way, as when the program is killed while writing.
        const rlimit limit{16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        // By default SIGXFSZ would end the child at the limit. Ignored, it lets the write fail
        // with an error, which the save must turn into an exception.
        signal(SIGXFSZ, SIG_IGN);
        try {
            Item->SaveGraphic(graphic.get(), source, source, true, true, 100, 0, 0, false, 7, true, nullptr,
                              true, false);
        } catch (const Exception&) {
            // _exit skips destructors and exit handlers, so the child neither cleans up the folder
            // the parent still needs nor reports test results of its own. Status 0 means that the
            // save raised, 1 that it returned.
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save did not raise";
    // The source is also the target here, so writing into it directly would have destroyed the
    // picture. The count below then shows that no temporary was left beside it.
    EXPECT_EQ(testkit::ReadFileBytes(source), original);
    EXPECT_EQ(FilesIn(folder), 1);

    // Unhindered, the same save replaces the file whole; the pixels were not turned, so the orientation stays.
    ASSERT_TRUE(Item->SaveGraphic(graphic.get(), source, source, true, true, 100, 0, 0, false, 7, true,
                                  nullptr, true, false));
    EXPECT_EQ(testkit::MustRunTool("exiftool -n -s -s -s -Orientation -Make " + Quoted(source)),
              "6\nMaker\n");
    EXPECT_EQ(FilesIn(folder), 1);
}

TEST_F(ItemSaveTest, SavesAndConversionsKeepTheWriteContract) {
    const std::string camera = CameraJpeg("camera.jpg", "320x240");
    const std::string oldTiff = FDir.File("old.tif");
    testkit::MustRunTool("convert -size 320x240 plasma:fractal -seed 5 " + Quoted(oldTiff));
    // The returned function holds its own copy of the path, since the reference would dangle once
    // copyOf returns. copy_file raises if the destination already exists, so the path has to be
    // free when it is called.
    auto copyOf = [](const std::string& from) {
        return [from](const std::string& path) { std::filesystem::copy_file(from, path); };
    };
    // Read back by our reader whole, and by exiftool with the camera's metadata carried.
    auto readBack = [this](const std::string& file) -> std::string {
        // An empty answer means the file is good; otherwise the text says which reader objected
        // and why.
        auto graphic = MakeOwned<TvxBitmap32Gr>();
        std::string error;
        // The number of pixels is compared, 76800, and not width and height apart, so 320x240 and
        // the turned 240x320 both pass.
        if (!Item->LoadGraphic(graphic.get(), file, 0, error) || graphic->Width() * graphic->Height() != 320 * 240)
            return "our reader: " + error;
        // Error output is joined to the answer, so a complaint from exiftool ends up in the
        // failure message.
        const std::string tags = testkit::RunTool("exiftool -s -s -s -Make -XMP-dc:Title " + Quoted(file) + " 2>&1");
        return tags == "Maker\nSea ride\n" ? "" : "exiftool reads " + tags;
    };
    testkit::TWriterUnderTest save;
    save.Name = "TImageItem::SaveBase over its own file";
    save.TargetName = "picture.jpg";
    save.MakeOld = copyOf(camera);
    // A new item on each call keeps a picture loaded in one run from serving the next.
    save.Write = [](const std::string& target) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(target);
        item->Load(false, false, false);
        return item->SaveBase(target, "", 90, 0, true, true, false, 7, true, true);
    };
    save.ReadBack = readBack;

    testkit::TWriterUnderTest convert;
    convert.Name = "TImageItem::ConvertTo a TIFF";
    convert.TargetName = "picture.tif";
    convert.MakeOld = copyOf(oldTiff);
    // The item reads the camera file and writes elsewhere, so the old file at the target is an
    // unrelated TIFF that has no part in the result.
    convert.Write = [camera](const std::string& target) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(camera);
        return item->ConvertTo(target, false, "", 90, 0, true, true, 7);
    };
    convert.ReadBack = readBack;

    for (const testkit::TWriterUnderTest* writer : {&save, &convert}) testkit::ExpectWriteContract(*writer);

    // The EXIF thumbnail rewritten from a picture. It answers nothing (a thumbnail is made on a best-effort
    // basis, its callers go on without one), so it is judged by its file alone.
    testkit::TWriterUnderTest thumbnail;
    thumbnail.Name = "TImageItem::UpdateExifThumbFromGraphic";
    thumbnail.TargetName = "picture.jpg";
    thumbnail.MakeOld = copyOf(camera);
    thumbnail.Write = [this](const std::string& target) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(target);
        auto graphic = MakeOwned<TvxBitmap32Gr>();
        std::string error;
        // Two items are at work: the fixture's Item decodes the new thumbnail picture, while the
        // local item names the file to be rewritten. The PNG is created further down, before the
        // contract check first runs this function.
        if (!Item->LoadGraphic(graphic.get(), FDir.File("thumb-source.png"), 0, error)) return false;
        item->UpdateExifThumbFromGraphic(graphic.get());
        return true; // it answers nothing
    };
    testkit::MustRunTool("convert -size 96x72 xc:green " + Quoted(FDir.File("thumb-source.png")));
    thumbnail.ReadBack = [readBack](const std::string& file) -> std::string {
        // 96x72 is the size of the new picture and the camera file came with 80x60, so the size
        // tells whether the thumbnail was replaced. readBack then checks that the main picture and
        // its tags survived.
        const std::string thumb = testkit::RunTool("exiftool -b -ThumbnailImage " + Quoted(file) +
                                                   " | identify -format %wx%h - 2>&1");
        return thumb == "96x72" ? readBack(file) : "the thumbnail exiftool finds is " + thumb;
    };
    // Write returns true whenever the new picture loads, whatever became of the thumbnail, so its
    // answer must not be taken as a report of success.
    thumbnail.Reports = false;
    testkit::ExpectWriteContract(thumbnail);

    // Exported copies into a folder: the thumbnail file and the small picture, named after the picture.
    const std::string picture = FDir.File("picture.jpg");
    std::filesystem::copy_file(camera, picture);
    testkit::TWriterUnderTest thumbFile;
    thumbFile.Name = "TImageItem::StoreThumb";
    thumbFile.TargetName = "picture.jpg";
    thumbFile.MakeOld = copyOf(oldTiff); // any file of that name: it is replaced
    // StoreThumb is given a folder and takes the file name from the item's picture. TargetName
    // must therefore be picture.jpg too, or the path returned could not equal the target.
    thumbFile.Write = [picture](const std::string& target) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(picture);
        auto size = MakeOwned<TResizeSettings>(nullptr);
        size->SetWidth(160);
        size->SetHeight(160);
        std::string dimensions;
        return item->StoreThumb(WideExtractFilePath(target), 80, dimensions, size.get(), nullptr, false, false,
                                true, 0, nullptr, nullptr) == target;
    };
    thumbFile.ReadBack = [](const std::string& file) -> std::string {
        const std::string size = testkit::RunTool("identify -format %wx%h " + Quoted(file) + " 2>&1");
        // 320x240 fitted into the 160x160 box gives 160x120, or 120x160 if the picture is turned
        // upright.
        return size == "160x120" || size == "120x160" ? "" : "identify reads " + size;
    };
    // Starts as a copy to keep the target name and the old file; the name, the writer and the
    // reader are then replaced.
    testkit::TWriterUnderTest small = thumbFile;
    small.Name = "TImageItem::StoreSmallImage";
    small.Write = [picture](const std::string& target) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(picture);
        std::string dimensions;
        return item->StoreSmallImage(WideExtractFilePath(target), dimensions, nullptr, nullptr, false, 0, 0, 0, true,
                                     false, nullptr, false, nullptr, nullptr, false, false, 1, nullptr, nullptr,
                                     nullptr, nullptr, nullptr) == target;
    };
    // readBack asks for the full 76800 pixels and the camera's tags: no resize settings were
    // passed, so the picture is expected at its full size.
    small.ReadBack = readBack;
    for (const testkit::TWriterUnderTest* writer : {&thumbFile, &small}) testkit::ExpectWriteContract(*writer);
}

TEST_F(ItemSaveTest, LoadingReportsWhatWentWrong) {
    auto graphic = MakeOwned<TvxBitmap32Gr>();
    std::string error;
    EXPECT_FALSE(Item->LoadGraphic(graphic.get(), FDir.File("missing.jpg"), 3, error));
    EXPECT_EQ(error, "File Missing or no File Read Access");
    EXPECT_TRUE(graphic->IsEmpty());

    const std::string broken = FDir.File("broken.jpg");
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before the load.
    std::ofstream(broken) << "not a picture";
    EXPECT_FALSE(Item->LoadGraphic(graphic.get(), broken, 0, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(graphic->Width(), 100); // the crossed-out picture tells the user
    EXPECT_EQ(graphic->Height(), 100);

    // The graphic and the error text from the failed load are used again on purpose: a good load
    // has to replace the placeholder picture and clear the old message.
    EXPECT_TRUE(Item->LoadGraphic(graphic.get(), CameraJpeg("camera.jpg", "64x48"), 0, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(graphic->Width(), 64);
}

TEST_F(ItemSaveTest, ConvertingAndRebuildingTheThumbnail) {
    const std::string source = CameraJpeg("camera.jpg", "320x240");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(source);

    // Into a TIFF with the metadata; the item's own picture is loaded for it and let go again.
    const std::string tiff = FDir.File("camera.tif");
    ASSERT_TRUE(item->ConvertTo(tiff, false, "", 90, 0, true, true, 7));
    const std::string info = testkit::MustRunTool("tiffinfo " + Quoted(tiff) + " 2>&1");
    EXPECT_NE(info.find("Image Width: 320 Image Length: 240"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -XMP-dc:Title " + Quoted(tiff)),
              "Maker\nSea ride\n");
    // ConvertTo loads the item's picture by itself, and an item that had nothing loaded before
    // must be empty again afterwards.
    EXPECT_TRUE(item->Graphic()->IsEmpty());
    // An extension without a known format is answered with false here, not with an exception.
    EXPECT_FALSE(item->ConvertTo(FDir.File("camera.unknown"), false, "", 90, 0, true, true, 5));

    // The EXIF thumbnail takes the picture given.
    auto red = MakeOwned<TvxBitmap32Gr>();
    red->NewImage(200, 100);
    item->UpdateExifThumbFromGraphic(red.get());
    // The item's own file is rewritten. 200x100 is longer than the 160 used for thumbnails drawn
    // on saving, so the picture given is stored at its own size.
    EXPECT_EQ(
        testkit::MustRunTool("exiftool -b -ThumbnailImage " + Quoted(source) + " | identify -format %wx%h -"),
        "200x100");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make " + Quoted(source)), "Maker\n");

    // The graphic for a name takes the class of its format.
    item->NewGraphic(FDir.File("x.png"));
    // The graphic holds a bitmap of the right class but no pixels; the name serves to choose the
    // class, and no x.png was made.
    EXPECT_TRUE(item->Graphic()->IsEmpty());
    Owned<TvxBitmap32Gr> png(NewVxBitmapGraphic("*.png"));
    EXPECT_EQ(item->Graphic()->Bitmap()->ClassName(), png->Bitmap()->ClassName());
}

TEST_F(ItemSaveTest, ConvertingHonoursTheSizeLimitAndTheCompression) {
    const std::string source = CameraJpeg("camera.jpg", "1200x900", false);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(source);

    // Bounded: the packet goes into the file, no sidecar.
    const std::string small = FDir.File("out/small.jpg");
    // The test does not create the out folder, so ConvertTo has to make it. SaveGraphic, in
    // contrast, raises when the folder is missing.
    ASSERT_TRUE(item->ConvertTo(small, false, "", 95, 60000, true, true, 0));
    EXPECT_LE(std::filesystem::file_size(small), 60000u);
    // djpeg decodes the whole stream, and the size shows that the limit was met without making the
    // picture smaller.
    EXPECT_EQ(testkit::MustRunTool("djpeg " + Quoted(small) + " | identify -format %wx%h -"), "1200x900");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -Make -XMP-dc:Title " + Quoted(small)), "Maker\nSea ride\n");
    EXPECT_FALSE(std::filesystem::exists(FDir.File("out/small.xmp")));
    const std::string large = FDir.File("out/large.jpg");
    // The same picture and quality without a limit has to exceed 60000 bytes, otherwise the
    // bounded case would prove nothing.
    ASSERT_TRUE(item->ConvertTo(large, false, "", 95, 0, true, true, 0));
    EXPECT_GT(std::filesystem::file_size(large), 60000u) << "the limit above was never needed";

    struct Case {
        uint8_t Compression;
        const char* Scheme;
    };
    // Pairs the compression number passed to ConvertTo with the name tiffinfo prints for it; the 7
    // used elsewhere in these tests is LZW.
    for (const Case& c : {Case{0, "None"}, Case{1, "PackBits"}, Case{5, "AdobeDeflate"}, Case{7, "LZW"}}) {
        const std::string tiff = FDir.File("out/c" + std::to_string(c.Compression) + ".tif");
        ASSERT_TRUE(item->ConvertTo(tiff, false, "", 90, 0, false, false, c.Compression));
        const std::string info = testkit::MustRunTool("tiffinfo " + Quoted(tiff) + " 2>&1");
        EXPECT_NE(info.find(std::string("Compression Scheme: ") + c.Scheme), std::string::npos) << info;
    }

    // The colour space the converted file states follows the profile named (Adobe RGB: uncalibrated).
    // The program's colour management, as at start-up: it finds the standard profiles.
    InitColorManagement();
    // Ends the colour management on each way out, also when the ASSERT on the profile below fails.
    struct TColourEnd {
        ~TColourEnd() { DoneColorManagement(); }
    } colourEnd;
    ASSERT_NE(AdobeRGBProfile, "") << "the colord profiles (install-deps)";
    struct Space {
        std::string Profile;
        const char* Expected;
    };
    for (const Space& c : {Space{AdobeRGBProfile, "65535"}, Space{"/profiles/sRGB.icc", "1"}}) {
        // The expected value is part of the file name, so the two conversions do not write over
        // each other.
        const std::string out = FDir.File("out/space" + std::string(c.Expected) + ".jpg");
        ASSERT_TRUE(item->ConvertTo(out, false, c.Profile, 90, 0, true, true, 0)) << c.Profile;
        // EXIF defines 1 as sRGB and 65535 as uncalibrated; -n prints these numbers instead of
        // their descriptions.
        EXPECT_EQ(testkit::MustRunTool("exiftool -n -s -s -s -ColorSpace " + Quoted(out)), c.Expected + std::string("\n"))
            << c.Profile;
    }

    // A read-only target is left as it is.
    std::filesystem::permissions(small, std::filesystem::perms::owner_read);
    const std::string before = testkit::ReadFileBytes(small);
    // Quality 80 without a limit would give other bytes than the bounded file at 95, so equal
    // content below means that nothing was written.
    EXPECT_FALSE(item->ConvertTo(small, false, "", 80, 0, true, true, 0));
    EXPECT_EQ(testkit::ReadFileBytes(small), before);
}

TEST_F(ItemSaveTest, ATiffTargetKeepsItsOwnPictureAndTakesTheMetadata) {
    const std::string source = CameraJpeg("camera.jpg", "320x240");
    auto graphic = Loaded(source);
    const std::string tiff = FDir.File("out.tif");
    ASSERT_TRUE(Item->SaveGraphic(graphic.get(), source, tiff, true, true, 90, 0, 0, false, 7, true, nullptr,
                                  true, false));
    // A TIFF keeps its picture's size, compression and data positions in the same directory as
    // tags like Make. Copying the camera's EXIF over blindly could replace them and make the
    // picture unreadable.
    const std::string info = testkit::MustRunTool("tiffinfo " + Quoted(tiff) + " 2>&1");
    EXPECT_NE(info.find("Image Width: 320 Image Length: 240"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;
    EXPECT_EQ(
        testkit::MustRunTool("exiftool -n -s -s -s -Make -Artist -Orientation -XMP-dc:Title -IPTC:Keywords " +
                             Quoted(tiff)),
        "Maker\nAnn Lee\n6\nSea ride\nsun\n"); // the stored pixels with the orientation that turns them
    // The same graphic saved without a source or metadata, as the reference for the pixels.
    const std::string plain = FDir.File("plain.tif");
    ASSERT_TRUE(Item->SaveGraphic(graphic.get(), "", plain, false, false, 90, 0, 0, false, 7, true, nullptr,
                                  true, false));
    // The sums are taken over decoded RGBA values, so differences in metadata do not count.
    // convert does not apply the orientation unless told to, so the stored pixels are compared.
    EXPECT_EQ(testkit::MustRunTool("convert " + Quoted(tiff) + " rgba:- | md5sum"),
              testkit::MustRunTool("convert " + Quoted(plain) + " rgba:- | md5sum"));
}

} // namespace
} // namespace zf
