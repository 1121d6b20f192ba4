// Loading a picture item: the decoded picture stands upright by its stored orientation when the options ask
// for it (files tagged by exiftool, corners checked against ImageMagick's -auto-orient), is never turned
// twice, and takes the resolution its file states. A picture on a portable device is read through the device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/resize_settings.h"
#include "model/tests/model_fixture.h"
#include "platform/desktop/portable_device.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class ItemLoadTest : public TMetadataModelTest {
protected:
    void SetUp() override {
        TMetadataModelTest::SetUp();
        FOptions->SetAutoRotate(true);
        FOptions->SetRAWAutoRotate(true);
        PublicOptions = FOptions.get();
    }
    void TearDown() override {
        PublicOptions = nullptr;
        TMetadataModelTest::TearDown();
    }
    // A 60 x 40 JPEG of four coloured quarters (large blocks survive compression), tagged by exiftool.
    std::string Picture(const std::string& name, const std::string& exiftoolArgs) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 60x40 xc:red -fill lime -draw 'rectangle 0,0 29,19' -fill blue "
                             "-draw 'rectangle 30,0 59,19' -fill yellow -draw 'rectangle 0,20 29,39' -quality 95 " +
                             Quoted(file));
        if (!exiftoolArgs.empty())
            testkit::MustRunTool("exiftool -q -overwrite_original " + exiftoolArgs + " " + Quoted(file));
        return file;
    }
    Owned<TImageItem> Loaded(const std::string& file, bool autoRotate) {
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        std::string error;
        item->_Load(false, false, autoRotate, -1, false, error);
        EXPECT_EQ(error, "") << file;
        return item;
    }
    static uint32_t Rgb(TvxBitmap32* bitmap, int x, int y) { return bitmap->Pixels(x, y) & 0xFFFFFFu; }
    // The colour ImageMagick's upright picture has at (x, y), as 0xRRGGBB.
    static uint32_t UprightColour(const std::string& file, int x, int y) {
        const std::string text = testkit::MustRunTool(
            "convert " + Quoted(file) + " -auto-orient -depth 8 -format '%[fx:int(255*p{" + std::to_string(x) +
            "," + std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
            "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
        unsigned r = 0, g = 0, b = 0;
        EXPECT_EQ(std::sscanf(text.c_str(), "%u,%u,%u", &r, &g, &b), 3) << text;
        return (r << 16) | (g << 8) | b;
    }
    static bool Near(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 40) return false;
        return true;
    }
    Owned<TOptions> FOptions = MakeOwned<TOptions>();
};

TEST_F(ItemLoadTest, TaggedPicturesLoadUpright) {
    for (int code : {3, 6, 8}) {
        const std::string file = Picture("o" + std::to_string(code) + ".jpg", "-Orientation#=" + std::to_string(code));
        auto item = Loaded(file, true);
        TvxBitmap32* bitmap = item->Graphic()->Bitmap();
        const bool swapped = code != 3;
        ASSERT_EQ(bitmap->Width(), swapped ? 40 : 60) << code;
        ASSERT_EQ(bitmap->Height(), swapped ? 60 : 40) << code;
        EXPECT_TRUE(item->PixelsUpright()) << code;
        const int w = bitmap->Width(), h = bitmap->Height();
        for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}})
            EXPECT_TRUE(Near(Rgb(bitmap, x, y), UprightColour(file, x, y)))
                << "orientation " << code << " at " << x << "," << y << ": " << std::hex << Rgb(bitmap, x, y)
                << " against " << UprightColour(file, x, y);
    }
}

TEST_F(ItemLoadTest, PicturesStayAsStoredWhenNotAsked) {
    const std::string file = Picture("six.jpg", "-Orientation#=6");
    // The caller's wish, then the options' switch, each keep the stored picture.
    EXPECT_EQ(Loaded(file, false)->Graphic()->Width(), 60);
    FOptions->SetAutoRotate(false);
    EXPECT_EQ(Loaded(file, true)->Graphic()->Width(), 60);
    // The raw switch speaks for raw files only.
    FOptions->SetRAWAutoRotate(true);
    EXPECT_EQ(Loaded(file, true)->Graphic()->Width(), 60);
    // Load always asks; the picture item's options decide.
    FOptions->SetAutoRotate(true);
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    item->Load(false, false, false);
    EXPECT_EQ(item->Graphic()->Width(), 40);
}

TEST_F(ItemLoadTest, UprightPicturesAreNotTurnedTwice) {
    const std::string file = Picture("twice.jpg", "-Orientation#=8");
    auto item = Loaded(file, true);
    ASSERT_EQ(item->Graphic()->Width(), 40);
    EXPECT_FALSE(item->AutoRotateOnExif(false, -1, true, true, false));
    EXPECT_EQ(item->Graphic()->Width(), 40);
    // A rendered copy asked to stand upright keeps the loaded picture's stand.
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetWidth(30);
    settings->SetHeight(30);
    settings->SetProportional(true);
    auto rendered = MakeOwned<TMemoryStream>();
    item->StoreResizedJpeg(item->Graphic(), settings.get(), rendered.get(), 90, false, true);
    const std::string copy = FDir.File("copy.jpg");
    rendered->SaveToFile(copy);
    EXPECT_EQ(testkit::MustRunTool("identify -format '%wx%h' " + Quoted(copy)), "20x30");
    // Unloading forgets the stand: the next load turns again from the file.
    item->Unload();
    EXPECT_FALSE(item->PixelsUpright());
    std::string error;
    item->_Load(false, false, true, -1, false, error);
    EXPECT_EQ(item->Graphic()->Width(), 40);
    // The file itself still says 8: loading changes no file.
    EXPECT_EQ(testkit::MustRunTool("exiftool -n -s -s -s -Orientation " + Quoted(file)), "8\n");
}

// A file other than a JPEG, not loaded, takes its size from its metadata (as exiftool reads it), unless the
// caller skips reading it; metadata that cannot be read leaves the size unknown and raises nothing.
TEST_F(ItemLoadTest, FileInformationTakesTheSizeFromTheMetadataUnlessSkipped) {
    struct TCase {
        const char* Name;
        const char* Make;
        bool Stated;
    };
    const TCase cases[] = {{"scan.tif", "convert -size 300x200 xc:gray ", true},
                           {"broken.tif", "echo 'no metadata here' > ", false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = FDir.File(c.Name);
        testkit::MustRunTool(c.Make + Quoted(file));
        auto item = MakeOwned<TImageItem>();
        item->SetFileName(file);
        item->UpdateFileInfo(true);
        EXPECT_EQ(item->ImageSize(), "");
        item->UpdateFileInfo(false);
        if (c.Stated) {
            EXPECT_EQ(item->ImageSize() + "\n", testkit::MustRunTool("exiftool -s3 -ImageSize " + Quoted(file)));
            EXPECT_EQ(item->ImageSize(), "300x200");
        } else {
            EXPECT_EQ(item->ImageSize(), "");
        }
    }
}

TEST_F(ItemLoadTest, PicturesTakeTheResolutionTheirFileStates) {
    const struct {
        const char* Name;
        const char* Tags;
        float Dpi;
    } cases[] = {
        // The JPEG header's own density wins.
        {"jfif.jpg", "-JFIF:ResolutionUnit=inches -JFIF:XResolution=240 -JFIF:YResolution=240", 240},
        // A header without a unit leaves it to EXIF, per inch or per centimetre (118.11 per cm is 300 per inch).
        {"exif.jpg",
         "-JFIF:ResolutionUnit=None -JFIF:XResolution=1 -JFIF:YResolution=1 -IFD0:XResolution=180 "
         "-IFD0:YResolution=180 -IFD0:ResolutionUnit=inches",
         180},
        {"cm.jpg",
         "-JFIF:ResolutionUnit=None -JFIF:XResolution=1 -JFIF:YResolution=1 -IFD0:XResolution=118.11 "
         "-IFD0:YResolution=118.11 -IFD0:ResolutionUnit=cm",
         300},
    };
    for (const auto& c : cases) {
        auto item = Loaded(Picture(c.Name, c.Tags), false);
        EXPECT_EQ(item->Graphic()->XDotsPerInch(), c.Dpi) << c.Name;
        EXPECT_EQ(item->Graphic()->YDotsPerInch(), c.Dpi) << c.Name;
    }
}

// A camera that shows its card as objects (gphoto2's directory-browse camera over a folder): an item on it
// names the device and the object, and its picture and file come through the device's connection; deleting
// it deletes the object on the device.
TEST_F(ItemLoadTest, PicturesOnAPortableDeviceComeThroughTheDevice) {
    const std::string card = FDir.File("card"), folder = card + "/DCIM/100CANON/";
    std::filesystem::create_directories(folder);
    const std::string shot = Picture("IMG_0001.JPG", "");
    std::filesystem::copy_file(shot, folder + "IMG_0001.JPG");
    testkit::WriteFileBytes(folder + "MVI_0002.MOV", "a clip, no picture");
    TWPDDevice* device =
        AddPortableDevice(MakeOwned<TWPDDevice>("Camera:Card", CreateCameraBackend("Directory Browse", "disk:" + card)));
    struct TDevicesGone {
        ~TDevicesGone() { ClearPortableDevices(); }
    } gone;
    device->Open(0);
    ASSERT_TRUE(device->Refresh());
    auto onCard = [&](const std::string& name, const std::string& deviceName) {
        auto item = MakeOwned<TImageItem>();
        item->_FileName(name);
        item->SetMediumType(mtMTP);
        item->SetMediumName(deviceName);
        for (int i = 0; i < device->Items()->Count(); ++i)
            if (device->Items()->Item(i)->FileName() == name) item->SetMediumRef(device->Items()->Item(i)->GUID());
        return item;
    };

    // Found by the device's name in any case; read-only while the connection only reads.
    Owned<TImageItem> picture = onCard("IMG_0001.JPG", "camera:card");
    EXPECT_TRUE(picture->MediumLoaded());
    EXPECT_TRUE(picture->MediumReadOnly());
    std::string error;
    picture->_Load(false, false, true, -1, false, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(picture->Graphic()->Width(), 60);
    ASSERT_EQ(picture->Graphic()->Height(), 40);
    auto* pixels = dynamic_cast<TvxBitmap32Gr*>(picture->Graphic())->Bitmap();
    EXPECT_TRUE(Near(Rgb(pixels, 10, 10), 0x00FF00));
    EXPECT_TRUE(Near(Rgb(pixels, 50, 30), 0xFF0000));

    // The file copied byte for byte, also after the connection was dropped.
    const std::string local = FDir.File("copy.jpg");
    device->Close();
    ASSERT_TRUE(picture->SaveMTPFile(local, false));
    EXPECT_EQ(testkit::ReadFileBytes(local), testkit::ReadFileBytes(shot));
    device->Close();
    device->Open(1);
    EXPECT_FALSE(picture->MediumReadOnly());

    // A clip is no picture file: its full content only when forced.
    Owned<TImageItem> clip = onCard("MVI_0002.MOV", "Camera:Card");
    ASSERT_FALSE(clip->MediumRef().empty());
    const std::string clipCopy = FDir.File("clip.mov");
    EXPECT_NE(clip->SaveMTPFile(clipCopy, false) ? testkit::ReadFileBytes(clipCopy) : "", "a clip, no picture");
    ASSERT_TRUE(clip->SaveMTPFile(clipCopy, true));
    EXPECT_EQ(testkit::ReadFileBytes(clipCopy), "a clip, no picture");

    // Deleted on the device, through a connection that writes; nothing is left to delete a second time.
    device->Close();
    device->Open(0);
    EXPECT_TRUE(picture->DeleteFile(false, false, true));
    EXPECT_FALSE(std::filesystem::exists(folder + "IMG_0001.JPG"));
    EXPECT_TRUE(std::filesystem::exists(folder + "MVI_0002.MOV"));
    EXPECT_EQ(device->AccessMode(), 1);
    EXPECT_FALSE(picture->DeleteFile(false, false, true));

    // An unknown device or object: not loaded, nothing copied, nothing decoded.
    for (auto [deviceName, ref] : {std::pair<std::string, std::string>{"Phone", picture->MediumRef()},
                                   std::pair<std::string, std::string>{"Camera:Card", "{no such object}"},
                                   std::pair<std::string, std::string>{"", picture->MediumRef()}}) {
        Owned<TImageItem> lost = onCard("IMG_0001.JPG", deviceName);
        lost->SetMediumRef(ref);
        EXPECT_EQ(lost->MediumLoaded(), deviceName == "Camera:Card") << deviceName;
        EXPECT_TRUE(deviceName == "Camera:Card" || lost->MediumReadOnly()) << deviceName;
        EXPECT_FALSE(lost->SaveMTPFile(FDir.File("lost.jpg"), true)) << deviceName << " " << ref;
        lost->_Load(false, false, true, -1, false, error);
        EXPECT_TRUE(lost->Graphic()->IsEmpty()) << deviceName << " " << ref;
    }
}

} // namespace
} // namespace zf
