// The dialogs' own pictures: each a valid PNG of its size, registered as a program resource.
#include <gtest/gtest.h>

#include "helpers/ui/dialog_pictures.h"
#include "rtl/resource_stream.h"
#include "testkit/temp_dir.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

// Draws each named picture, writes the bytes to a temporary directory and hands the file to
// pngcheck, so an outside tool rather than the drawing code judges whether the PNG is valid.
// RegisterDialogPictures runs first, because the same names are then looked up as PNG resources.
TEST(DialogPicturesTest, EveryPictureIsAValidPngOfItsSize) {
    struct TCase {
        const char* Name;
        const char* Size;
    };
    testkit::TempDir dir;
    RegisterDialogPictures();
    for (TCase c : {TCase{"TaskIconWarning", "64 x 64"}, TCase{"TaskIconError", "64 x 64"},
                    TCase{"TaskIconInformation", "64 x 64"}, TCase{"TaskIconConfirmation", "64 x 64"},
                    TCase{"TaskRowArrow", "24 x 24"}, TCase{"InputQueryPicture", "64 x 64"}}) {
        std::string png = DrawDialogPicture(c.Name);
        // Ends the whole test on an empty result, so pngcheck never runs on an empty file.
        ASSERT_FALSE(png.empty()) << c.Name;
        EXPECT_TRUE(ResourceExists(c.Name, "PNG")) << c.Name;
        std::string path = (dir.Path() / (std::string(c.Name) + ".png")).string();
        testkit::WriteFileBytes(path, png);
        int status = 0;
        std::string out = testkit::RunTool("pngcheck -v '" + path + "'", &status);
        EXPECT_EQ(status, 0) << out;
        // pngcheck -v prints the dimensions in its report, so "64 x 64 image" must occur in the
        // output.
        EXPECT_NE(out.find(std::string(c.Size) + " image"), std::string::npos) << out;
    }
    EXPECT_EQ(DrawDialogPicture("nothing"), "");
}

} // namespace
} // namespace zf
