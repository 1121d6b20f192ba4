#include "collection/commands/print_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "imaging/bitmap_formats.h"
#include "imaging/formats/format_init.h"
#include "model/image_item.h"
#include "platform/lcl/application.h"
#include "rtl/lists.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class PrintImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitApplication(); }
    void SetUp() override {
        InitBitmapFormats();
        InitImageFormats();
    }
    void TearDown() override {
        PrintDialogAnswer() = nullptr;
        for (int i = 0; i < Items->Count(); ++i) static_cast<TImageItem*>(Items->Items(i))->Free();
        DoneBitmapFormats();
    }
    void Picture(const std::string& name, const std::string& convertArgs) {
        const std::string file = Dir.File(name);
        testkit::MustRunTool("convert " + convertArgs + " '" + file + "'");
        auto* item = Create<TImageItem>();
        item->_FileName(file);
        Items->Add(item);
    }
    // Prints to a PDF file in place of the dialog.
    bool PrintToPdf(const std::string& pdf) {
        PrintDialogAnswer() = [pdf](TPrintAnswer& answer) {
            answer.ExportFile = pdf;
            return true;
        };
        return PrintImages(Items.get(), "Zuff_Print", true);
    }
    // The colour at (x, y) of page 1 rendered at 20 dots per inch, as "R,G,B".
    std::string PagePixel(const std::string& pdf, int x, int y) {
        const std::string png = Dir.File("page");
        testkit::MustRunTool("pdftoppm -r 20 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + png + "'");
        return testkit::MustRunTool("convert '" + png + ".png' -format '%[fx:int(255*p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}.r)],%[fx:int(255*p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}.g)],%[fx:int(255*p{" + std::to_string(x) + "," +
                                    std::to_string(y) + "}.b)]' info:");
    }
    std::string PageSize(const std::string& pdf) {
        const std::string png = Dir.File("page");
        testkit::MustRunTool("pdftoppm -r 20 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + png + "'");
        return testkit::MustRunTool("identify -format '%wx%h' '" + png + ".png'");
    }
    // The page count pdfinfo reads.
    int Pages(const std::string& pdf) {
        const std::string info = testkit::MustRunTool("pdfinfo '" + pdf + "'");
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }

    testkit::TempDir Dir;
    Owned<TList> Items = MakeOwned<TList>();
};

TEST_F(PrintImagesTest, OnePictureIsBestFittedOnOnePage) {
    // A wide picture: red with a blue right half, so the page shows which way round it went.
    Picture("Zuff_Printwide.jpg", "-size 800x200 xc:red -fill blue -draw 'rectangle 400,0 799,199' -quality 95");
    const std::string pdf = Dir.File("out.pdf");
    ASSERT_TRUE(PrintToPdf(pdf));
    EXPECT_EQ(Pages(pdf), 1);
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));

    int width = 0, height = 0;
    char x = 0;
    std::istringstream(PageSize(pdf)) >> width >> x >> height;
    ASSERT_GT(width, 100);
    ASSERT_GT(height, width) << "a portrait page";
    // Fitted to the printable width, centred in height: red left, blue right, white above and below.
    auto near = [](const std::string& rgb, int r, int g, int b) {
        int pr = 0, pg = 0, pb = 0;
        char c = 0;
        std::istringstream(rgb) >> pr >> c >> pg >> c >> pb;
        return std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
    };
    EXPECT_TRUE(near(PagePixel(pdf, width / 4, height / 2), 255, 0, 0)) << PagePixel(pdf, width / 4, height / 2);
    EXPECT_TRUE(near(PagePixel(pdf, width * 3 / 4, height / 2), 0, 0, 255));
    EXPECT_TRUE(near(PagePixel(pdf, width / 2, height / 4), 255, 255, 255)) << "above the picture";
    EXPECT_TRUE(near(PagePixel(pdf, width / 2, height * 3 / 4), 255, 255, 255)) << "below the picture";
    // The picture reaches near both sides of the printable area.
    EXPECT_TRUE(near(PagePixel(pdf, width / 10, height / 2), 255, 0, 0));
    EXPECT_TRUE(near(PagePixel(pdf, width * 9 / 10, height / 2), 0, 0, 255));
}

TEST_F(PrintImagesTest, EveryPictureHasAPageOfItsOwn) {
    Picture("one.png", "-size 30x40 xc:green");
    Picture("two.jpg", "-size 40x30 xc:yellow");
    const std::string pdf = Dir.File("two.pdf");
    ASSERT_TRUE(PrintToPdf(pdf));
    EXPECT_EQ(Pages(pdf), 2);
}

TEST_F(PrintImagesTest, ACancelledDialogOrNoPicturePrintsNothing) {
    Picture("one.png", "-size 30x40 xc:green");
    PrintDialogAnswer() = [](TPrintAnswer&) { return false; };
    EXPECT_FALSE(PrintImages(Items.get(), "", true));
    auto none = MakeOwned<TList>();
    EXPECT_FALSE(PrintImages(none.get(), "", true));
    std::filesystem::remove(Dir.File("one.png"));
    EXPECT_FALSE(PrintToPdf(Dir.File("gone.pdf"))) << "the picture's file is gone";
    EXPECT_FALSE(std::filesystem::exists(Dir.File("gone.pdf")));
}

TEST_F(PrintImagesTest, AnUnreadablePictureFailsTheJobAndLeavesNoFile) {
    testkit::MustRunTool("printf 'not a jpeg' > '" + Dir.File("bad.jpg") + "'");
    auto* item = Create<TImageItem>();
    item->_FileName(Dir.File("bad.jpg"));
    Items->Add(item);
    // The loop's handler hears of the error; the job ends without a file.
    std::string heard;
    Application->OnException = [&](TObject*, const std::exception& e) { heard = e.what(); };
    EXPECT_FALSE(PrintToPdf(Dir.File("bad.pdf")));
    Application->OnException = nullptr;
    EXPECT_FALSE(heard.empty());
    EXPECT_FALSE(std::filesystem::exists(Dir.File("bad.pdf")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("bad.pdf.part")));
}

} // namespace
} // namespace zf
