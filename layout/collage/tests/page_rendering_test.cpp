#include <gtest/gtest.h>

#include "layout/collage/collage_page.h"
#include "layout/bitmap/color32.h"
#include "layout/collage/page_rendering.h"
#include "rtl/string_list.h"

namespace zf {
namespace {

// A page of 4 x 3 inches at 50 pixels per inch: 200 x 150 pixels.
class PageRenderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = collage.AddPage(-1);
        page->SetMarginLeft(0);
        page->SetMarginTop(0);
        page->SetMarginRight(0);
        page->SetMarginBottom(0);
        target.SetSize(200, 150);
        target.Clear(clWhite32);
        picture.SetSize(40, 40);
        picture.Clear(Color32(0, 0, 255));
    }
    TCollage collage;
    TCollagePage* page = nullptr;
    TcvBitmap32 target, picture;
};

TEST_F(PageRenderingTest, SlotsAreDrawnCentredOnTheirFramesAndEmptySlotsDrawNothing) {
    TCollageSlot* slot = page->AddSlot();
    slot->SetLeft(1);
    slot->SetTop(1);
    slot->SetWidth(2); // 100 x 50 pixels at (50, 50): the square picture 50 x 50, centred at x 75..125
    slot->SetHeight(1);
    slot->SetBitmap(&picture);
    TCollageSlot* empty = page->AddSlot();
    empty->SetWidth(1);
    empty->SetHeight(1);
    RenderCollagePage(page, &target, 50, 4, 3);
    EXPECT_EQ(target.Pixel(100, 75), Color32(0, 0, 255));
    EXPECT_EQ(target.Pixel(77, 52), Color32(0, 0, 255));
    EXPECT_EQ(target.Pixel(72, 75), clWhite32);
    EXPECT_EQ(target.Pixel(128, 75), clWhite32);
    EXPECT_EQ(target.Pixel(25, 25), clWhite32) << "the empty slot prints nothing";
    EXPECT_EQ(slot->Bitmap(), &picture) << "a picture set by the owner stays";
}

TEST_F(PageRenderingTest, MarginsCutTheSlotsAndTheFooterStandsAboveTheBottomMargin) {
    page->SetMarginLeft(50); // the left half of the page is margin
    TCollageSlot* slot = page->AddSlot();
    slot->SetWidth(4);
    slot->SetHeight(1); // the top third
    slot->SetFitMode(cfmStretch);
    slot->SetBitmap(&picture);
    page->SetShowFooter(true);
    page->Footer()->SetText("<p>Footer %CollectionName</p>");
    page->FooterFont()->SetSize(20);
    page->OnParseText = [](TObject*, std::string& text) { text = "Footer"; };
    RenderCollagePage(page, &target, 50, 4, 3);
    EXPECT_EQ(target.Pixel(50, 75), clWhite32);
    EXPECT_EQ(target.Pixel(150, 25), Color32(0, 0, 255));
    EXPECT_EQ(target.Pixel(150, 75), clWhite32);
    // Black letters in the footer's line above the bottom edge, right of the margin only.
    int dark = 0, darkInMargin = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const TColor32 c = target.Pixel(x, y);
            const bool black = RedComponent(c) < 80 && BlueComponent(c) < 80;
            (x < 100 ? darkInMargin : dark) += black;
        }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(darkInMargin, 0);
}

} // namespace
} // namespace zf
