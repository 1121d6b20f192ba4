// The image control: the shown copy scaled to the image part, emptying, drops of picture files (made by
// ImageMagick) and of bitmaps.
#include <gtest/gtest.h>

#include "platform/lcl/dialogs.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/image_control.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/scene/image_object.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Pictures are made in a temporary directory, so each test works on real files instead of bitmaps
// in memory.
class ImageControlTest : public ControlsTest {
protected:
    testkit::TempDir dir;
    // The png: prefix fixes the format whatever the file name says, so "photo.PNG" is written as
    // PNG too. A name used twice overwrites the earlier file. The path stands in single quotes, so
    // it must not contain one.
    std::string Picture(const std::string& name, int w, int h) {
        const std::string file = dir.File(name);
        testkit::MustRunTool("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:red png:'" + file +
                             "'");
        return file;
    }
};

TEST_F(ImageControlTest, ShowsACopyScaledToItsImagePart) {
    auto* c = Add<TvxImageControl>(10, 10, 73, 26);
    ASSERT_NE(c->ImagePart(), nullptr);
    // The expected sizes below are worked out for a 67 x 20 image part, so a style with other
    // margins stops the test here.
    ASSERT_FLOAT_EQ(c->ImagePart()->Width(), 67);
    ASSERT_FLOAT_EQ(c->ImagePart()->Height(), 20);
    int changes = 0;
    c->SetOnChange([&](TObject*) { ++changes; });
    // The height decides: 20 / 500 = 0.04 turns 1000 into 40. For 1001 the result is 40.04, which
    // is rounded up to 41. The 20 x 10 picture already fits and is not enlarged.
    struct Case {
        int W, H, ShownW, ShownH;
    } cases[] = {{1000, 500, 40, 20}, {1001, 500, 41, 20}, {20, 10, 20, 10}};
    for (const Case& k : cases) {
        const int before = changes;
        ASSERT_TRUE(c->LoadFromFile(Picture("p.png", k.W, k.H)));
        EXPECT_GT(changes, before) << "a new picture reports";
        EXPECT_EQ(c->Bitmap()->Width(), k.W) << "the control keeps the whole picture";
        EXPECT_EQ(c->ImagePart()->Bitmap()->Width(), k.ShownW) << k.W;
        EXPECT_EQ(c->ImagePart()->Bitmap()->Height(), k.ShownH) << k.W;
    }
    const int loaded = changes;
    c->SetData(Null());
    EXPECT_EQ(c->ImagePart()->Bitmap()->Width(), 0);
    EXPECT_EQ(changes, loaded) << "emptying reports nothing";
    EXPECT_FALSE(c->LoadFromFile(dir.File("missing.png")));
}

// The same accept variable runs through all the calls, so the order matters. It starts true and
// stays true in manual mode, and the refusal of the capitals is followed by an acceptance of the
// bitmap.
TEST_F(ImageControlTest, TakesDropsOnlyWhenDraggingIsAutomatic) {
    auto* c = Add<TvxImageControl>(10, 10, 73, 26);
    TvxDragObject files;
    files.Files = {Picture("photo.png", 30, 10)};
    TvxDragObject capitals;
    capitals.Files = {Picture("photo.PNG", 30, 10)};
    bool accept = true;
    c->DragOver(files, {1, 1}, accept);
    EXPECT_TRUE(accept) << "manual dragging leaves the answer to the handlers";
    c->SetDragMode(vxDragAutomatic);
    c->DragOver(files, {1, 1}, accept);
    EXPECT_TRUE(accept);
    c->DragOver(capitals, {1, 1}, accept);
    EXPECT_FALSE(accept) << "the codec lists its extensions in lower case";
    c->DragDrop(files, {1, 1});
    EXPECT_EQ(c->Bitmap()->Width(), 30);
    TvxBitmap other(5, 6);
    // A bitmap travels as the drag's Source, while pictures on disk travel in Files. Its height of
    // 6 differs from the photo's 10, so the last check tells the two apart.
    TvxDragObject bitmap;
    bitmap.Source = &other;
    c->DragOver(bitmap, {1, 1}, accept);
    EXPECT_TRUE(accept);
    c->DragDrop(bitmap, {1, 1});
    EXPECT_EQ(c->Bitmap()->Height(), 6);
}

// The cases share one control and build on each other. The first two expect width 0 because
// nothing is loaded yet, and the last expects 40 because a failed load keeps the picture of the
// confirmed case.
TEST_F(ImageControlTest, ClickOpensAPictureChosenInTheOpenDialog) {
    auto* c = Add<TvxImageControl>(10, 10, 73, 26);
    const std::string photo = Picture("photo.png", 40, 20);
    // A text file with a .png ending gets past a check by name and fails only when it is decoded.
    const std::string text = dir.File("notes.png");
    testkit::MustRunTool("sh -c \"echo not a picture > '" + text + "'\"");
    int changes = 0;
    c->SetOnChange([&](TObject*) { ++changes; });
    struct Case {
        const char* Name;
        bool Enabled, Confirm;
        std::string File;
        int Width, Asked;
        bool Changes;
    } cases[] = {
        {"disabled", false, true, photo, 0, 0, false},
        {"cancelled", true, false, photo, 0, 1, false},
        {"confirmed", true, true, photo, 40, 1, true},
        {"not a picture", true, true, text, 40, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        c->SetEnableOpenDialog(k.Enabled);
        changes = 0;
        int asked = 0;
        std::string filter;
        // Answers the dialog in place of a user: it picks the case's file, and its return value
        // says whether the choice was confirmed.
        CommonDialogAnswer() = [&](TCommonDialog& d) {
            ++asked;
            auto* open = dynamic_cast<TOpenDialog*>(&d);
            EXPECT_NE(open, nullptr);
            filter = open->Filter();
            open->SetFiles({k.File});
            return k.Confirm;
        };
        Click(c);
        // The answer captures locals of this loop round by reference, so it is taken out before
        // they go.
        CommonDialogAnswer() = nullptr;
        EXPECT_EQ(asked, k.Asked);
        // The filter is filled only when the dialog was asked for, so the disabled case has
        // nothing to check.
        if (asked) {
            EXPECT_NE(filter.find("*.png"), std::string::npos) << "the codec's file types: " << filter;
        }
        EXPECT_EQ(c->Bitmap()->Width(), k.Width);
        EXPECT_EQ(changes > 0, k.Changes);
    }
}

} // namespace
} // namespace zf
