// Image presets: the cells' proportions, rendering in place and on the preset service's workers (results
// taken in on the main thread only, equal to the recipe applied directly), results for freed cells and for
// superseded requests dropped, and choosing by click.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "effects/batch/recipe_apply.h"
#include "effects/processor/tests/processor_fixture.h"
#include "effects/recipes/recipe.h"
#include "imaging/bitmap32.h"
#include "rtl/main_queue.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/geometry.h"
#include "vector/scene/kit_timers.h"
#include "controls/mac_text_box.h"
#include "viewer/presets/image_presets.h"
#include "viewer/presets/preset_service.h"

namespace zf {
namespace {

// Holds one list per test. The list is a member, so unless a test resets it, it outlives TearDown
// and the service is freed before the cells are.
class ImagePresetsTest : public TProcessorTest {
protected:
    // Static suite functions are not virtual: this one hides the base's, so the base must be
    // called by name.
    static void SetUpTestSuite() {
        TProcessorTest::SetUpTestSuite();
        testing::StartControlsKit();
    }
    void TearDown() override {
        // Each test thus starts with a new service whose Delivered and Dropped counts are zero;
        // the exact totals below rely on that.
        DoneImagePresets();
        TProcessorTest::TearDown();
    }
    TvxImagePresetList* MakeList() {
        list.reset(Create<TvxImagePresetList>(nullptr));
        // The bounds come before Realign, which lays the list out, so that the list box has its
        // item width when a test reads it.
        list->SetBounds(0, 0, 316, 600);
        list->Realign();
        return list.get();
    }
    // A picture with a gradient, so that a wrong or partial result shows.
    static void Fill(TvxBitmap32* bitmap, int w, int h, int seed) {
        bitmap->SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bitmap->SetPixels(x, y, 0xFF000000u | uint32_t((x * 7 + seed) & 255) << 16 |
                                            uint32_t((y * 5 + seed) & 255) << 8 | uint32_t(seed & 255));
    }
    // Adds one filter step that inverts the colours, so the tests can work out the expected pixel
    // with a bitwise not.
    static void Negative(TRecipe* recipe) {
        TRecipeItem* item = recipe->Add();
        item->SetAttr("Name", Variant(std::string("Filter")));
        item->SetProp("Negative", Variant(1));
    }
    // Pumps the main thread's calls until done() or five seconds passed.
    static bool PumpUntil(const std::function<bool()>& done) {
        // The limit is twenty seconds, on the steady clock so that a change of the system time
        // cannot shorten or stretch it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // Finished previews reach their cells only through calls run here; a plain sleep would
            // wait in vain.
            CheckSynchronize(5);
        }
        return true;
    }
    Owned<TvxImagePresetList> list;
};

TEST_F(ImagePresetsTest, CellsFollowTheSourcesProportionsOrStandPortrait) {
    TvxImagePresetList* presets = MakeList();
    const float itemWidth = presets->ListBox()->ItemWidth();
    EXPECT_GT(itemWidth, 100);
    // Without a source the picture part is 4/3 of the width, plus a fixed 18: an item 150 wide
    // would be 218 high.
    EXPECT_NEAR(presets->ListBox()->ItemHeight(), itemWidth * 4 / 3 + 18, 0.01) << "3 wide by 4 high";
    TvxBitmap32 source;
    Fill(&source, 400, 300, 1);
    presets->SetSourceImage(&source);
    // 300 / 400 = 0.75, so an item 150 wide would now be 130.5 high.
    EXPECT_NEAR(presets->ListBox()->ItemHeight(), itemWidth * 0.75f + 18, 0.01);
    EXPECT_EQ(presets->Thumbnail()->Width(), int(itemWidth));
    // The height is worked out from the unrounded item width and cut to an integer last: a width
    // of 150.5 gives 112.875, so 112.
    EXPECT_EQ(presets->Thumbnail()->Height(), int(300 * itemWidth / 400));
    // The list does not own its source and outlives this local bitmap, so the pointer must be
    // cleared before the bitmap goes.
    presets->SetSourceImage(nullptr);
}

TEST_F(ImagePresetsTest, InPlaceRenderingAppliesTheRecipeAndAnEmptyRecipeOnlyMarksTheCell) {
    TvxImagePresetList* presets = MakeList();
    TvxImagePreset* cell = presets->AddPreset();
    Fill(cell->Preview(), 40, 30, 9);
    const uint32_t before = cell->Preview()->Pixels(3, 4);
    cell->RequestRender();
    EXPECT_TRUE(cell->Rendered());
    EXPECT_EQ(cell->Preview()->Pixels(3, 4), before) << "nothing to apply";
    presets->SetUseService(true);
    TvxImagePreset* other = presets->AddPreset();
    Fill(other->Preview(), 40, 30, 9);
    other->RequestRender();
    // Checked without pumping: with nothing to apply, the cell is marked within RequestRender
    // itself, even in service mode.
    EXPECT_TRUE(other->Rendered());
    EXPECT_EQ(ImagePresetService()->PendingCount(), 0) << "an empty recipe queues nothing";
    presets->SetUseService(false);
    Negative(cell->Recipe());
    cell->RequestRender();
    // Only the colour channels are compared, since the alpha is not inverted: 0x1E1D09 becomes
    // 0xE1E2F6.
    EXPECT_EQ(cell->Preview()->Pixels(3, 4) & 0xFFFFFF, ~before & 0xFFFFFF);
}

TEST_F(ImagePresetsTest, WorkersRenderTwentyCellsAndTheMainThreadTakesThemIn) {
    TvxImagePresetList* presets = MakeList();
    presets->SetUseService(true);
    std::vector<TvxImagePreset*> cells;
    std::vector<Owned<TvxBitmap32>> expected;
    // Sizes change from one cell to the next: a worker's bitmap and an element's stream hold no leftovers.
    const int sizes[3][2] = {{60, 40}, {24, 70}, {61, 39}};
    for (int i = 0; i < 20; ++i) {
        TvxImagePreset* cell = presets->AddPreset();
        Fill(cell->Preview(), sizes[i % 3][0], sizes[i % 3][1], i * 11);
        Negative(cell->Recipe());
        // The step stays in the recipe with its value off, so the recipe is not empty and the cell
        // still goes through a worker.
        if (i % 2) cell->Recipe()->Items(0)->SetProp("Negative", Variant(0)); // a step that changes nothing
        auto direct = MakeOwned<TvxBitmap32>();
        // The expected picture is made from a copy before any request, so the cell's own preview
        // is still the untouched input when it is queued.
        direct->Assign(cell->Preview());
        ApplyToBitmap(cell->Recipe(), direct.get());
        expected.push_back(std::move(direct));
        cells.push_back(cell);
    }
    for (TvxImagePreset* cell : cells) cell->RequestRender();
    // Holds however fast the workers are, because the main thread has not pumped since the
    // requests.
    for (TvxImagePreset* cell : cells) EXPECT_FALSE(cell->Rendered());
    // Without the main thread's help nothing reaches a cell, however long the workers had.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ImagePresetService()->Delivered(), 0);
    for (TvxImagePreset* cell : cells) EXPECT_FALSE(cell->Rendered());
    ASSERT_TRUE(PumpUntil([&] { return ImagePresetService()->Delivered() == 20; }));
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(cells[i]->Rendered());
        const int w = sizes[i % 3][0], h = sizes[i % 3][1];
        // The size is asserted first, so that the loops below read no pixel outside a preview of
        // the wrong size.
        ASSERT_EQ(cells[i]->Preview()->Width(), w);
        ASSERT_EQ(cells[i]->Preview()->Height(), h);
        int same = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) same += cells[i]->Preview()->Pixels(x, y) == expected[i]->Pixels(x, y);
        EXPECT_EQ(same, w * h);
    }
    EXPECT_EQ(ImagePresetService()->Dropped(), 0);
}

TEST_F(ImagePresetsTest, ResultsForFreedCellsAndSupersededRequestsAreDropped) {
    TvxImagePresetList* presets = MakeList();
    presets->SetUseService(true);
    for (int i = 0; i < 20; ++i) {
        TvxImagePreset* cell = presets->AddPreset();
        Fill(cell->Preview(), 200, 150, i);
        Negative(cell->Recipe());
        cell->RequestRender();
    }
    // Nothing has been pumped yet, so even a preview already finished by a worker finds its cell
    // gone. That makes the zero deliveries below certain, not a matter of timing.
    list.reset(); // the cells go while their previews are rendered (ASan watches)
    ASSERT_TRUE(PumpUntil([&] { return ImagePresetService()->Dropped() + ImagePresetService()->Delivered() == 20; }));
    EXPECT_EQ(ImagePresetService()->Delivered(), 0);

    // A second request for the same cell makes the first result stale: one result is taken, the other dropped.
    presets = MakeList();
    // The setting belongs to the list, so the new list needs it again, while the service and its
    // counts carry on.
    presets->SetUseService(true);
    TvxImagePreset* cell = presets->AddPreset();
    Fill(cell->Preview(), 60, 40, 3);
    const uint32_t original = cell->Preview()->Pixels(1, 1);
    Negative(cell->Recipe());
    cell->RequestRender();
    cell->RequestRender(); // asks with the same (not yet rendered) preview
    // 20 results from the freed cells plus these two make 22.
    ASSERT_TRUE(PumpUntil([&] { return ImagePresetService()->Dropped() + ImagePresetService()->Delivered() == 22; }));
    EXPECT_EQ(ImagePresetService()->Delivered(), 1);
    // With seed 3 the pixel starts as 0x0A0803 and must end as 0xF5F7FC; a second inversion would
    // bring back the original.
    EXPECT_EQ(cell->Preview()->Pixels(1, 1) & 0xFFFFFF, ~original & 0xFFFFFF) << "inverted once, not twice";
}

TEST_F(ImagePresetsTest, CellShowsItsPreviewOnceRenderedAndItsUseCountBadge) {
    testing::TShotScene shot(316, 400);
    auto* presets = shot.Add<TvxImagePresetList>(0, 0, 316, 400);
    presets->ApplyResource();
    presets->ListBox()->ApplyResource();
    presets->Realign();
    presets->SetUseService(true);
    TvxImagePreset* cell = presets->AddPreset();
    cell->Preview()->SetSize(60, 40);
    cell->Preview()->Clear(0xFFFF0000);
    // The preview got its size after the first layout; laying out again brings DrawRect in line
    // with its 60 by 40 shape.
    presets->Realign();
    // Repaints the scene on black for each sample, so no colour from an earlier drawing can be
    // read. X and Y are in the cell's own coordinates, as DrawRect is.
    auto pixel = [&](float X, float Y) {
        shot.Shot.Clear(0xFF000000);
        shot.Paint();
        const TvxPoint p = cell->LocalToAbsolute({X, Y});
        return shot.Shot.Pixels(int(p.X), int(p.Y));
    };
    const TvxRect d = cell->DrawRect();
    ASSERT_GT(vxRectWidth(d), 10);
    const float cx = (d.Left + d.Right) / 2, cy = (d.Top + d.Bottom) / 2;
    EXPECT_NE(pixel(cx, cy), 0xFFFF0000u) << "no picture before the service delivered it";
    // Stands in for a delivery: no request was made, and the flag alone lets the picture be drawn.
    cell->SetRendered(true);
    EXPECT_EQ(pixel(cx, cy), 0xFFFF0000u);
    EXPECT_LE(d.Bottom, cell->Height() - 3 - cell->Title()->Height() + 0.01f) << "above the name bar";
    // The badge: an orange disc at the right end of the name bar.
    cell->SetUseCount(3);
    const float h = cell->Title()->Height();
    // Half the bar's height plus 3 in from the right, and 3 above its middle: in a bar 140 by 20
    // this is (127, 7).
    const TvxPoint badge = cell->Title()->LocalToAbsolute({cell->Title()->Width() - h / 2 - 3, h / 2 - 3});
    shot.Shot.Clear(0xFF000000);
    shot.Paint();
    const uint32_t b = shot.Shot.Pixels(int(badge.X), int(badge.Y));
    // Orange is tested loosely, as much red (above 160) and little blue (below 64), so blending at
    // the sample point does no harm.
    EXPECT_GT((b >> 16) & 0xFF, 0xA0u) << std::hex << b;
    EXPECT_LT(b & 0xFF, 0x40u) << std::hex << b;
}

TEST_F(ImagePresetsTest, CustomRenderingFillsThePreviewAtTheNextPaint) {
    testing::TShotScene shot(316, 400);
    auto* presets = shot.Add<TvxImagePresetList>(0, 0, 316, 400);
    presets->Realign();
    TvxImagePreset* cell = presets->AddPreset();
    cell->SourceBitmap()->SetSize(60, 40);
    cell->SourceBitmap()->Clear(0xFFFF0000);
    Negative(cell->Recipe());
    int renders = 0;
    // The handler is given a bitmap that already holds the source and draws over it; what it
    // leaves there becomes the preview.
    cell->SetOnRender([&](TObject*, TvxBitmap32* Bitmap) {
        ++renders;
        EXPECT_EQ(Bitmap->Pixels(0, 0), 0xFFFF0000u) << "the source comes in";
        Bitmap->Clear(0xFF0000FF);
    });
    cell->RequestRender();
    EXPECT_EQ(ImagePresetService()->PendingCount(), 0) << "the custom renderer replaces the recipe";
    presets->Realign();
    shot.Paint();
    // Read after the paint, since that is when the handler must have run.
    EXPECT_EQ(renders, 1);
    EXPECT_FALSE(cell->NeedsRender());
    EXPECT_EQ(cell->Preview()->Pixels(5, 5), 0xFF0000FFu);
    const TvxRect d = cell->DrawRect();
    const TvxPoint centre = cell->LocalToAbsolute({(d.Left + d.Right) / 2, (d.Top + d.Bottom) / 2});
    EXPECT_EQ(shot.Shot.Pixels(int(centre.X), int(centre.Y)), 0xFF0000FFu);
    shot.Paint();
    EXPECT_EQ(renders, 1) << "once per request";
    // Asks for the custom rendering again without a new RequestRender; the next paint carries it
    // out.
    cell->InvalidatePreview();
    shot.Paint();
    EXPECT_EQ(renders, 2);
}

// Rounded corners cut the preview's corners away, the border lies just outside it, the mask's dark half
// hides that half of the preview; each case beside the plain drawing.
TEST_F(ImagePresetsTest, CellDrawsItsPreviewRoundedBorderedAndMasked) {
    testing::TShotScene shot(316, 400);
    auto* presets = shot.Add<TvxImagePresetList>(0, 0, 316, 400);
    presets->Realign();
    TvxImagePreset* cell = presets->AddPreset();
    cell->Preview()->SetSize(60, 40);
    cell->Preview()->Clear(0xFFFF0000);
    presets->Realign();
    constexpr uint32_t Red = 0xFFFF0000, Blue = 0xFF0000FF;
    // Paints anew at each call, so a property set just before is already in the sampled pixel.
    auto at = [&](float X, float Y) {
        shot.Shot.Clear(0xFF000000);
        shot.Paint();
        const TvxPoint p = cell->LocalToAbsolute({X, Y});
        return shot.Shot.Pixels(int(p.X), int(p.Y));
    };
    const TvxRect d = cell->DrawRect();
    ASSERT_GT(vxRectWidth(d), 40);
    const float cx = (d.Left + d.Right) / 2, cy = (d.Top + d.Bottom) / 2;

    EXPECT_EQ(at(d.Left + 1, d.Top + 1), Red) << "square corners by default";
    EXPECT_NE(at(d.Left - 2, cy), Blue) << "no border by default";
    cell->SetXRadius(12);
    EXPECT_EQ(at(d.Left + 1, d.Top + 1), Red) << "one radius alone does not round";
    cell->SetYRadius(12);
    // The corner's arc has its centre 12 in from both edges. The point 1 in lies 11 * 1.41 = 15.6
    // from it, beyond the radius of 12, so it is cut off.
    EXPECT_NE(at(d.Left + 1, d.Top + 1), Red) << "the corner is cut away";
    EXPECT_NE(at(d.Right - 2, d.Bottom - 2), Red);
    EXPECT_EQ(at(cx, cy), Red);
    EXPECT_EQ(at(d.Left + 1, cy), Red) << "the straight edges stay";

    cell->Border()->SetStyle(vxBrushSolid);
    cell->Border()->SetColor("#FF0000FF");
    cell->SetBorderThickness(4);
    // The border is 4 thick and lies outside the preview, so a point 2 out is in its middle.
    EXPECT_EQ(at(d.Left - 2, cy), Blue);
    EXPECT_EQ(at(cx, d.Top - 2), Blue);
    EXPECT_EQ(at(cx, cy), Red) << "the border is not filled";

    // A mask dark on the left: that half of the picture goes, the light half stays.
    TvxBitmap mask(60, 40);
    mask.Clear(0xFFFFFFFF);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) mask.SetPixels(x, y, 0xFF000000);
    cell->SetMask(&mask);
    // An eighth of the width in is about column 7 of the mask's 60, well inside the dark half; the
    // point below mirrors it in the light half.
    EXPECT_NE(at(d.Left + vxRectWidth(d) / 8, cy), Red);
    EXPECT_EQ(at(d.Right - vxRectWidth(d) / 8, cy), Red);
    EXPECT_EQ(cell->Preview()->Pixels(2, 20), Red) << "the mask works on a copy";
    // Takes the mask off, and the hidden half shows again because the preview itself was never
    // changed.
    cell->SetMask(nullptr);
    EXPECT_EQ(at(d.Left + vxRectWidth(d) / 8, cy), Red);
}

// A double click on the header slides the list out of sight and hides the content; the next slides it back.
TEST_F(ImagePresetsTest, DoubleClickingTheHeaderSlidesTheListOutAndIn) {
    TvxImagePresetList* presets = MakeList();
    presets->AddPreset();
    TvxMacListBox* listBox = presets->ListBox();
    TvxVisualObject* content = dynamic_cast<TvxVisualObject*>(listBox->Parent());
    ASSERT_NE(content, nullptr);
    const float h = listBox->Height();
    ASSERT_GT(h, 0);
    presets->Header()->DblClick(); // waits for the slide
    // Moved up by its full height, the list box ends exactly where the content begins.
    EXPECT_FLOAT_EQ(listBox->Position()->Y(), -h);
    EXPECT_FALSE(content->Visible());

    presets->Header()->DblClick();
    // The content must be visible at the start of the slide back, or the movement could not be
    // seen.
    EXPECT_TRUE(content->Visible());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // This slide runs on timers, which move only when ProcessTimers is called. The five seconds
    // keep a stuck slide from hanging the test.
    while (listBox->Position()->Y() != 0 && std::chrono::steady_clock::now() < end) {
        ProcessTimers();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FLOAT_EQ(listBox->Position()->Y(), 0);
    EXPECT_TRUE(content->Visible());
}

TEST_F(ImagePresetsTest, ClickingACellCountsAndChoosesItsRecipe) {
    TvxImagePresetList* presets = MakeList();
    TvxImagePreset* first = presets->AddPreset();
    first->SetText("Warm");
    TvxImagePreset* second = presets->AddPreset();
    Negative(second->Recipe());
    std::vector<TRecipe*> chosen;
    presets->SetOnSelect([&](TObject*, TRecipe* Recipe) { chosen.push_back(Recipe); });
    // ListClick works on the list box's selection, so the test sets that instead of sending mouse
    // events.
    presets->ListBox()->SetSelected(first);
    presets->ListClick();
    presets->ListClick();
    EXPECT_EQ(first->UseCount(), 2);
    // Pointers are compared: the handler gets the cell's own recipe, and a repeated click on the
    // same cell raises the event again.
    EXPECT_EQ(chosen, (std::vector<TRecipe*>{first->Recipe(), first->Recipe()}));
    EXPECT_EQ(presets->Selected(), first);
    ASSERT_EQ(presets->UsedNames().size(), 2u);
    EXPECT_EQ(presets->UsedNames()[0].first, "Warm");
    presets->SetClickMode(0);
    presets->ListClick();
    EXPECT_EQ(first->UseCount(), 2) << "another click mode chooses by selection";
}

} // namespace
} // namespace zf
