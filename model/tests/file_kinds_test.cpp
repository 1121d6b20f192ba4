/*
 * Checks how a name's extension sorts it into pictures, saveable pictures, non-image files and
 * music, and how limits and flags are read from the options. No test creates a file, so the
 * answers rest on the name and on the registered formats. The format registry, NonImageExtensions
 * and PublicOptions are global, so a test that changes one puts it back before it ends.
 */
#include "model/file_kinds.h"

#include <gtest/gtest.h>

#include "imaging/bitmap_graphic.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/unit_routines.h"
#include "model/tests/model_fixture.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

class FileKinds : public TModelTest {};

TEST_F(FileKinds, EachNameIsOfItsKindsByExtensionAlone) {
    struct TRow {
        const char* Name;
        bool Image, Saveable, NonImage, Music;
    };
    // A name can be a picture without being saveable, as shot.NEF is. In dir.jpg/file the dot
    // belongs to the folder, so the name has no extension.
    const TRow rows[] = {
        {"photo.jpg", true, true, false, false},   {"/x/photo.JPG", true, true, false, false},
        {"shot.NEF", true, false, false, false},   {"shot.nef", true, false, false, false},
        {"clip.thm", false, false, false, false},  {"song.FLAC", false, false, false, true},
        {"song.mp3", false, false, false, true},   {"picture.png", true, true, false, false},
        {"scan.psd", true, false, false, false},   {"noextension", false, false, false, false},
        {"", false, false, false, false},          {"dir.jpg/file", false, false, false, false},
    };
    for (const TRow& r : rows) {
        EXPECT_EQ(IsSupportedImageFile(r.Name), r.Image) << r.Name;
        EXPECT_EQ(IsSaveableImageFile(r.Name), r.Saveable) << r.Name;
        EXPECT_EQ(IsSupportedNonImageFile(r.Name), r.NonImage) << r.Name;
        EXPECT_EQ(IsSupportedMusicFile(r.Name), r.Music) << r.Name;
        // NewGraphic returns a new object that the caller must free, or null where
        // IsSupportedImageFile says no.
        Owned<TvxBitmap32Gr> graphic(NewGraphic(r.Name));
        EXPECT_EQ(graphic != nullptr, r.Image) << r.Name;
    }
}

TEST_F(FileKinds, AThumbnailFormatStaysOutOfThePictureFilesWhenRegistered) {
    // Asserted first, since without a registered format the two refusals below would prove
    // nothing.
    ASSERT_TRUE(vxBitmapFormats->FormatForFileName("clip.thm")) << "a format reads .THM files";
    EXPECT_FALSE(IsSupportedImageFile("clip.thm"));
    EXPECT_EQ(NewGraphic("clip.THM"), nullptr);
}

TEST_F(FileKinds, ANonImageExtensionIsSupportedButNeverSaveable) {
    NonImageExtensions->Add(".ZIP");
    RegisterNonImageFormats();
    EXPECT_TRUE(IsSupportedNonImageFile("archive.zip"));
    EXPECT_TRUE(IsSupportedImageFile("archive.zip")) << "the extension now has a format of its own";
    EXPECT_FALSE(IsSaveableImageFile("archive.zip"));
    NonImageExtensions->Clear();
    UnRegisterNonImageFormats();
    EXPECT_FALSE(IsSupportedImageFile("archive.zip"));
}

TEST_F(FileKinds, OptionsAreReadWithSafeDefaultsWithoutAnOptionsObject) {
    ASSERT_EQ(PublicOptions, nullptr);
    // Without options the limit is 400 * 1048576 bytes.
    EXPECT_EQ(ImageProcessLimit(), 419430400);
    EXPECT_FALSE(AutoRotate());
    EXPECT_FALSE(RawAutoRotate());
    EXPECT_FALSE(AllowRAWMetaWriting());

    auto options = MakeOwned<TOptions>();
    options->SetImageProcessLimit(100);
    options->SetAutoRotate(true);
    options->SetRAWAutoRotate(false);
    options->SetAllowRAWMetaWriting(true);
    PublicOptions = options.get();
    // The option counts in units of 1048576 bytes: 100 gives 104857600.
    EXPECT_EQ(ImageProcessLimit(), 104857600);
    EXPECT_TRUE(AutoRotate());
    EXPECT_FALSE(RawAutoRotate());
    EXPECT_TRUE(AllowRAWMetaWriting());
    // Several gigabytes do not wrap around.
    options->SetImageProcessLimit(5000);
    // 5000 * 1048576 is 5242880000, beyond 32 bits, so one operand is made int64_t before the
    // multiplication.
    EXPECT_EQ(ImageProcessLimit(), int64_t{5000} * 1048576);
    // The global pointer does not own the object, which is freed when options goes out of scope.
    PublicOptions = nullptr;
}

} // namespace
} // namespace zf
