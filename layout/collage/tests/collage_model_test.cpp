/*
 * Checks the collage data model without showing any window: default values, setter limits, page
 * and slot geometry in inches and pixels, picture loading through handlers, and storage of
 * designer templates. Small pictures come from a helper that fills pixels by formula, so copies
 * and reloads can be compared pixel by pixel. A second helper fills a designer with non-default
 * data; the two storage tests save it, then reload it, save it again or damage its bytes. Pages
 * built on the stack are bracketed by AfterConstruction and BeforeDestruction, while pages made by
 * a collage or designer are not.
 */
#include <gtest/gtest.h>

#include "helpers/ui/font.h"
#include "layout/collage/collage_designer.h"
#include "layout/bitmap/layout_graphic.h"
#include "layout/collage/image_caption.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// Fills the picture with a repeatable pattern in place of a test image. The unsigned arithmetic
// wraps, the seed shifts the whole pattern, and x * 31 + y differs for each pixel while the height
// stays below 31. The OR sets the top byte to 0xFF, so only the lower 24 bits carry the pattern.
void Paint(TcvBitmap32Gr* graphic, int w, int h, uint32_t seed) {
    graphic->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            graphic->Bitmap()->SetPixel(x, y, 0xFF000000u | (seed * 2654435761u + x * 31 + y));
}

TEST(CollageModelTest, DefaultsAndLimitedSetters) {
    TCollage collage;
    EXPECT_EQ(collage.Header()->Text(), "<p align=\"center\">My Title</p>\n");
    EXPECT_EQ(collage.Footer()->Count(), 7);
    EXPECT_EQ(collage.HeaderFont()->Size(), 16);
    // Index -1 appends. The new page comes with a seven-line footer, the same count as the
    // collage's own.
    TCollagePage* page = collage.AddPage(-1);
    EXPECT_FLOAT_EQ(page->MarginBottom(), 0.5f);
    EXPECT_EQ(page->Footer()->Count(), 7);
    TCollageSlot* slot = page->AddSlot();
    EXPECT_EQ(slot->GetPage(), page);
    EXPECT_EQ(page->GetCollage(), &collage);
    EXPECT_EQ(slot->SubText()->Strings(0), "%ImageIndex. %FileName.%FileExtension");
    EXPECT_EQ(slot->FrameColor(), 0xD7EBFF);
    EXPECT_EQ(slot->BackColor(), 0x1FFFFFFF);

    // A value above the limit is pulled back to it without an error: 45 becomes 30, while 12 lies
    // in range and is kept.
    slot->SetFrameTopPerc(45);
    EXPECT_EQ(slot->FrameTopPerc(), 30);
    slot->SetFrameLeftPerc(12);
    EXPECT_EQ(slot->FrameLeftPerc(), 12);
    TCollageDesigner designer;
    designer.SetCopiesPerImage(0);
    EXPECT_EQ(designer.CopiesPerImage(), 1);
    // Two thousand million still fits a 32-bit int, so the 999999999 read back is the setter's own
    // upper limit and not an overflow.
    designer.SetCopiesPerImage(2000000000);
    EXPECT_EQ(designer.CopiesPerImage(), 999999999);
    designer.SetDpiDivisor(0.5);
    EXPECT_EQ(designer.DpiDivisor(), 1.0);
    EXPECT_EQ(designer.Orientation(), poLandscape);
    EXPECT_EQ(CollageUnitInfo(cuMM).Factor, 25.4);
    EXPECT_EQ(CollageUnitInfo(cuInch).Symbol, "\"");
    // A designer's pages and slots belong to no collage or page.
    EXPECT_EQ(designer.PageTemplates()->Add()->Slots()->Add()->GetPage()->GetCollage(), nullptr);
    EXPECT_EQ(designer.Slots()->Add()->GetPage(), nullptr);
}

// Both -1 and an index past the end append: with two pages present, index 7 puts c at position 2.
// Index 0 inserts in front and moves the others up, so a goes from 0 to 1 and b from 1 to 2.
TEST(CollageModelTest, AddPagePlacesThePage) {
    TCollage collage;
    TCollagePage* a = collage.AddPage(-1);
    TCollagePage* b = collage.AddPage(-1);
    TCollagePage* c = collage.AddPage(7);
    EXPECT_EQ(collage.Pages()->Items(2), c);
    TCollagePage* first = collage.AddPage(0);
    EXPECT_EQ(collage.Pages()->Items(0), first);
    EXPECT_EQ(collage.Pages()->Items(1), a);
    EXPECT_EQ(collage.Pages()->Items(2), b);
}

// Slot sizes are either inches or fractions of the page. Absolute: 1 x 300 = 300 and (1 + 2) x 300
// = 900. Relative: 0.25 x 8 x 100 = 200 and (0.25 + 0.5) x 8 x 100 = 600. The page is passed as a
// square, so both axes share the expected numbers.
TEST(CollageModelTest, SlotRectangles) {
    struct Case {
        bool relative;
        float left, width, scale, pageWidth;
        float from, to;
    } cases[] = {
        {false, 1, 2, 300, 8.5f, 300, 900},
        {true, 0.25f, 0.5f, 100, 8, 200, 600},
    };
    for (const Case& c : cases) {
        TCollagePage page;
        // This page stands in no collage's list, so the test makes the call itself and pairs it
        // with BeforeDestruction at the end of each round.
        page.AfterConstruction();
        TCollageSlot* slot = page.AddSlot();
        slot->SetRelativeSizes(c.relative);
        slot->SetLeft(c.left);
        slot->SetWidth(c.width);
        slot->SetTop(c.left);
        slot->SetHeight(c.width);
        TvxRect rect;
        slot->GetSlotRect(rect, c.scale, c.pageWidth, c.pageWidth);
        EXPECT_FLOAT_EQ(rect.Left, c.from);
        EXPECT_FLOAT_EQ(rect.Right, c.to);
        EXPECT_FLOAT_EQ(rect.Top, c.from);
        EXPECT_FLOAT_EQ(rect.Bottom, c.to);
        page.BeforeDestruction();
    }
}

TEST(CollageModelTest, ContentRectangleLeavesRoomForHeader) {
    TCollage collage;
    collage.SetPageWidth(8);
    collage.SetPageHeight(10);
    TCollagePage* page = collage.AddPage(-1);
    // Margins are percentages of the page side: 10 % of 8 gives left 0.8 and right 8 - 0.8 = 7.2,
    // and 10 % of 10 gives top 1. The rectangle is in inches although the last argument is pixels
    // per inch.
    page->SetMarginLeft(10);
    page->SetMarginRight(10);
    page->SetMarginTop(10);
    page->SetMarginBottom(0);
    TvxRect rect;
    collage.GetContentRect(page, rect, 100);
    EXPECT_FLOAT_EQ(rect.Left, 0.8f);
    EXPECT_FLOAT_EQ(rect.Right, 7.2f);
    EXPECT_FLOAT_EQ(rect.Top, 1);
    EXPECT_FLOAT_EQ(rect.Bottom, 10);
    // The header is taken from the content area below the top margin, so only the top is checked
    // again. Its height is measured from text, hence a range instead of an exact number.
    page->SetShowHeader(true);
    collage.GetContentRect(page, rect, 100);
    // One line of a 16-point font at 100 pixels per inch: about a quarter of an inch.
    EXPECT_GT(rect.Top, 1.15f);
    EXPECT_LT(rect.Top, 1.6f);
}

TEST(CollageModelTest, SlotTextCacheAndPictures) {
    TCollagePage page;
    page.AfterConstruction();
    TCollageSlot* slot = page.AddSlot();
    int calls = 0;
    // Counts how often the text is really parsed. The brackets mark a parsed result, so a cached
    // answer can be told from the raw input.
    slot->OnParseText = [&](TObject* sender, std::string& text) {
        EXPECT_EQ(sender, slot);
        ++calls;
        text = "<" + text + ">";
    };
    std::string out;
    slot->ParseText("a=b", out);
    EXPECT_EQ(out, "<a=b>");
    slot->ParseText("a_b", out); // shares the entry of "a=b"
    EXPECT_EQ(out, "<a=b>");
    EXPECT_EQ(calls, 1);

    TcvBitmap32 picture;
    int loads = 0, unloads = 0;
    // The owner supplies the picture by calling SetBitmap from inside the handler. UnloadBitmap
    // then clears the slot's pointer and tells the owner through the other handler.
    slot->OnLoadBitmap = [&](TObject*) {
        ++loads;
        slot->SetBitmap(&picture);
    };
    slot->OnUnloadBitmap = [&](TObject*) { ++unloads; };
    slot->LoadBitmap();
    EXPECT_EQ(slot->Bitmap(), &picture);
    slot->UnloadBitmap();
    EXPECT_EQ(slot->Bitmap(), nullptr);
    Paint(slot->FixedBitmap(), 4, 3, 1);
    slot->LoadBitmap(); // the fixed picture, the owner is not asked
    EXPECT_EQ(slot->Bitmap(), slot->FixedBitmap()->Bitmap());
    slot->UnloadBitmap();
    EXPECT_EQ(slot->Bitmap(), nullptr);
    // Both counts are still 1 after the second load and unload: a fixed picture bypasses the
    // unload handler as well as the load handler.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(unloads, 1);

    // The slot holding a fixed picture is not counted; the one added next, with a width and no
    // fixed picture, is.
    EXPECT_EQ(page.Slots()->PictureSlotCount(), 0);
    TCollageSlot* copy = page.AddSlot();
    copy->SetWidth(1);
    EXPECT_EQ(page.Slots()->PictureSlotCount(), 1);
    // Assign copies the fixed picture's pixels into a bitmap of the copy's own. The last check
    // compares pointers, because a shared bitmap would pass the pixel check too.
    copy->Assign(slot);
    EXPECT_EQ(copy->Width(), slot->Width());
    EXPECT_EQ(copy->FixedBitmap()->Bitmap()->Pixel(3, 2), slot->FixedBitmap()->Bitmap()->Pixel(3, 2));
    EXPECT_NE(copy->FixedBitmap()->Bitmap(), slot->FixedBitmap()->Bitmap());
    // The copy was added second and had the same width as the other slot; its new width must bring
    // it to the front.
    page.Slots()->Items(1)->SetWidth(0.5f);
    page.Slots()->SortByWidth();
    EXPECT_EQ(page.Slots()->Items(0), copy);
    page.BeforeDestruction();
}

// A template with every stored part set.
void FillDesigner(TCollageDesigner& designer) {
    designer.SetOrientation(poPortrait);
    designer.SetDesignerUnit(cuCM);
    designer.SetCopiesPerImage(3);
    designer.SetBorderSize(7);
    // Stored as a plain block of bytes; the round trip compares its size and, through the file
    // comparison, its content.
    const std::string setup = "[Print Settings]\nprinter=Office\n[Page Setup]\nPPDName=iso_a4\n";
    designer.PrinterSetup()->Write(setup.data(), int64_t(setup.size()));
    TCollagePage* page = designer.PageTemplates()->Add();
    page->SetPageColor(0x102030);
    page->SetTexturePosition(dsCenter);
    Paint(page->Texture(), 5, 4, 7);
    page->Header()->SetText("Head line");
    for (int i = 0; i < 2; ++i) {
        TCollageSlot* slot = page->AddSlot();
        slot->SetRelativeSizes(true);
        slot->SetLeft(0.5f * i);
        slot->SetWidth(0.5f);
        slot->SetHeight(1);
        slot->SetFramed(true);
        slot->SetFrameTopPerc(12.5f);
        // Seeds 11 and 12 give the two masks different pixels, so masks exchanged between slots
        // would be noticed. Only the second slot gets a fixed picture, which puts both the filled
        // and the empty case into one file.
        Paint(slot->Mask(), 3, 3, 11 + i);
        if (i == 1) Paint(slot->FixedBitmap(), 6, 2, 13);
        const std::string recipe = "recipe steps " + std::to_string(i);
        slot->RecipeData()->Write(recipe.data(), int64_t(recipe.size()));
        TImageCaption* caption = slot->Captions()->Add();
        caption->CaptionText()->SetText("Slot %ImageIndex");
    }
    // The designer's own slot list and page design are stored apart from the page templates, so
    // they are filled separately.
    designer.Slots()->Add()->SetTop(2);
    designer.PageDesign()->SetMarginLeft(3);
}

TEST(CollageModelTest, TemplateRoundTripsByteForByte) {
    testkit::TempDir dir;
    TCollageDesigner designer;
    FillDesigner(designer);
    const std::string first = dir.File("first.cvprintcol");
    designer.Save(first, false);

    TCollageDesigner loaded;
    loaded.Load(first, false);
    // These counts are asserted because the lines below index into the lists.
    ASSERT_EQ(loaded.PageTemplates()->Count(), 1);
    TCollagePage* page = loaded.PageTemplates()->Items(0);
    ASSERT_EQ(page->Slots()->Count(), 2);
    EXPECT_EQ(loaded.Orientation(), poPortrait);
    EXPECT_EQ(loaded.DesignerUnit(), cuCM);
    EXPECT_EQ(loaded.CopiesPerImage(), 3);
    EXPECT_EQ(page->Texture()->Width(), 5);
    // The link from a slot to its page must lead to the newly loaded page.
    EXPECT_EQ(page->Slots()->Items(0)->GetPage(), page);
    EXPECT_EQ(page->Slots()->Items(1)->FixedBitmap()->Width(), 6);
    EXPECT_EQ(page->Slots()->Items(1)->Mask()->Bitmap()->Pixel(2, 2),
              designer.PageTemplates()->Items(0)->Slots()->Items(1)->Mask()->Bitmap()->Pixel(2, 2));
    // "recipe steps 1" is 14 bytes long.
    EXPECT_EQ(page->Slots()->Items(1)->RecipeData()->Size(), 14);
    EXPECT_EQ(page->Slots()->Items(0)->Captions()->Items(0)->CaptionText()->Strings(0), "Slot %ImageIndex");
    EXPECT_EQ(loaded.PrinterSetup()->Size(), designer.PrinterSetup()->Size());
    EXPECT_EQ(loaded.PageDesign()->MarginLeft(), 3);

    const std::string second = dir.File("second.cvprintcol");
    loaded.Save(second, false);
    // Comparing whole files also covers the parts not checked one by one above, and requires that
    // equal content is written as equal bytes.
    EXPECT_EQ(testkit::ReadFileBytes(second), testkit::ReadFileBytes(first));

    // A copy of the designer carries the printer set-up.
    TCollageDesigner copy;
    copy.Assign(&loaded);
    const std::string third = dir.File("third.cvprintcol");
    copy.Save(third, false);
    EXPECT_EQ(testkit::ReadFileBytes(third), testkit::ReadFileBytes(first));
}

TEST(CollageModelTest, DamagedTemplatesFailAndLeaveTheTemplateAsItWas) {
    testkit::TempDir dir;
    TCollageDesigner designer;
    FillDesigner(designer);
    const std::string good = dir.File("good.cvprintcol");
    designer.Save(good, false);
    const std::string bytes = testkit::ReadFileBytes(good);

    TCollageDesigner open;
    // The page colour marks the template that is already open, so a failed load that replaced or
    // emptied it would show.
    open.PageTemplates()->Add()->SetPageColor(0x445566);
    const std::string bad = dir.File("bad.cvprintcol");
    // Cut at many places, and bytes changed at many places: each fails or reads, never crashes; the
    // truncated ones always fail and keep the open template.
    for (size_t cut = 0; cut < bytes.size(); cut += std::max<size_t>(1, bytes.size() / 97)) {
        testkit::WriteFileBytes(bad, bytes.substr(0, cut));
        EXPECT_ANY_THROW(open.Load(bad, false)) << cut;
        ASSERT_EQ(open.PageTemplates()->Count(), 1);
        EXPECT_EQ(open.PageTemplates()->Items(0)->PageColor(), 0x445566);
    }
    // The fixed start value makes each run damage the same bytes, so a failing round can be
    // repeated.
    uint32_t state = 12345;
    for (int round = 0; round < 200; ++round) {
        std::string fuzzed = bytes;
        for (int k = 0; k < 4; ++k) {
            state = state * 1103515245u + 12345u;
            // The position and the new value come from different bits of the state. Positions may
            // coincide and a byte may keep its value, so a load is allowed to succeed.
            fuzzed[(state >> 8) % fuzzed.size()] = char(state >> 24);
        }
        testkit::WriteFileBytes(bad, fuzzed);
        TCollageDesigner target;
        try {
            target.Load(bad, false);
        } catch (const std::exception&) {
            // The target is new in each round, so a failed load must leave it without pages.
            EXPECT_EQ(target.PageTemplates()->Count(), 0);
        }
    }
}

} // namespace
} // namespace zf
