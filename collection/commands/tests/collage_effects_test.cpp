// Watermarks and recipes in collage drawings: a slot's watermarks drawn upright on its picture, its recipe
// run on the slot's drawing through the page painting (without its size and cut steps), and the watermark
// lists of collages, pages and slots handed down and stored.
#include "collection/commands/collage_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/effect_kinds.h"
#include "layout/collage/collage_designer.h"
#include "layout/collage/collage_page.h"
#include "layout/collage/page_rendering.h"
#include "layout/bitmap/color32.h"
#include "effects/overlays/watermark.h"
#include "effects/recipes/recipe.h"
#include "layout/collage/slot_composition.h"
#include "macros/tests/macro_fixture.h"
#include "model/html_resources.h"
#include "rtl/memory_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

class CollageEffectsTest : public TMacroTest {
protected:
    // Before any collage of the test is made.
    static void SetUpTestSuite() { InitSlotEffects(); }
    void SetUp() override {
        TMacroTest::SetUp();
        InitEffectCaptions();
    }
    void TearDown() override {
        DoneEffectCaptions();
        TMacroTest::TearDown();
    }
    // A red w x h logo at the lower right, without margin, appended to list.
    TImageWatermark* AddLogo(TXOMClass* list, int w, int h) {
        auto* marks = dynamic_cast<TImageWatermarks*>(list);
        if (!marks) return nullptr;
        const std::string logo = FFiles.File("logo" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        testkit::MustRunTool("convert -size " + std::to_string(w) + "x" + std::to_string(h) + " xc:'#FF0000' '" +
                             logo + "'");
        TImageWatermark* mark = marks->Add();
        EXPECT_TRUE(mark->Resource()->Load(logo));
        mark->SetCaptionsPosition(olLowerRight);
        mark->SetCaptionOffsetX(0);
        mark->SetCaptionOffsetY(0);
        return mark;
    }
    // The box around the pure red pixels of bitmap, and their count.
    struct TRedBox {
        int Count = 0, Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    };
    static TRedBox RedBox(const TcvBitmap32& bitmap) {
        TRedBox box;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                const TColor32 c = bitmap.Pixel(x, y);
                if (RedComponent(c) < 230 || GreenComponent(c) > 25 || BlueComponent(c) > 25) continue;
                ++box.Count;
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        return box;
    }
    static void StoreRecipe(TCollageSlot* slot, std::initializer_list<const char*> steps, bool enabled = true) {
        auto recipe = MakeOwned<TRecipe>();
        for (const char* name : steps) {
            TRecipeItem* step = recipe->Add();
            step->SetAttr("Name", Variant(std::string(name)));
            if (std::string(name) == "Filter") step->SetProp("Negative", Variant(1));
            if (std::string(name) == "CanvasSize") {
                // Twice the size, the picture in the middle of a white canvas.
                step->SetProp("WidthFactor", Variant(2.0));
                step->SetProp("HeightFactor", Variant(2.0));
                step->SetProp("Color", Variant(int32_t(0xFFFFFF)));
            }
        }
        recipe->SetEnabled(enabled);
        slot->RecipeData()->Clear();
        recipe->SaveToStream(slot->RecipeData());
    }
    static std::string StepNames(TCollageSlot* slot) {
        auto recipe = MakeOwned<TRecipe>();
        slot->RecipeData()->SetPosition(0);
        recipe->LoadFromStream(slot->RecipeData());
        std::string names;
        for (int i = 0; i < recipe->Count(); ++i)
            names += (i ? "," : "") + VarToStr(recipe->Items(i)->GetAttr("Name"));
        return names;
    }
    static std::string Bytes(TMemoryStream* stream) {
        return std::string(static_cast<const char*>(stream->Memory()), size_t(stream->Size()));
    }
};

TEST_F(CollageEffectsTest, ASlotsWatermarksStandUprightOnItsPictureOnly) {
    TCollage collage;
    TCollagePage* page = collage.AddPage(-1);
    TCollageSlot* slot = page->AddSlot();
    ASSERT_NE(slot->Watermarks(), nullptr);
    ASSERT_NE(AddLogo(slot->Watermarks(), 20, 10), nullptr);
    TcvBitmap32 picture;
    picture.SetSize(200, 100);
    picture.Clear(Color32(100, 100, 100));
    slot->SetBitmap(&picture);
    struct Case {
        const char* Name;
        int Width, Height;
        bool IsPicture, Show;
        int Left, Top, Right, Bottom; // the red box; Right 0: none
    };
    const Case cases[] = {
        {"lower right of the picture", 200, 100, true, true, 180, 90, 200, 100},
        {"a placeholder gets none", 200, 100, false, true, 0, 0, 0, 0},
        {"ShowWatermarks off", 200, 100, true, false, 0, 0, 0, 0},
        // An upright slot turns the lying picture, and its watermark with it.
        {"turned with the picture", 100, 200, true, true, 90, 0, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        slot->SetShowWatermarks(c.Show);
        TcvBitmap32 target;
        target.SetSize(c.Width, c.Height);
        target.Clear(0);
        TSlotDrawingSpace space;
        space.PicturePixelsPerInch = SlotPicturePixelsPerInch(slot);
        space.OrientationMatches = SlotOrientationMatches(slot, c.Width, c.Height);
        TFloatRect picRect, drawnRect;
        DrawSlotPicture(slot, space, &target, picRect, drawnRect, c.IsPicture);
        const TRedBox box = RedBox(target);
        if (c.Right == 0) {
            EXPECT_EQ(box.Count, 0);
            continue;
        }
        EXPECT_EQ(box.Count, 200);
        EXPECT_EQ(box.Left, c.Left);
        EXPECT_EQ(box.Top, c.Top);
        EXPECT_EQ(box.Right, c.Right);
        EXPECT_EQ(box.Bottom, c.Bottom);
    }
    slot->SetBitmap(nullptr);
}

TEST_F(CollageEffectsTest, ASlotsRecipeRunsOnItsDrawingWithoutSizeAndCutSteps) {
    // A page of 4 x 3 inches at 50 pixels per inch; a blue 40 x 40 picture in a 2 x 2 inch slot at (1, 0.5).
    TCollage collage;
    TCollagePage* page = collage.AddPage(-1);
    page->SetMarginLeft(0);
    page->SetMarginTop(0);
    page->SetMarginRight(0);
    page->SetMarginBottom(0);
    TCollageSlot* slot = page->AddSlot();
    slot->SetLeft(1);
    slot->SetTop(0.5f);
    slot->SetWidth(2);
    slot->SetHeight(2);
    TcvBitmap32 picture;
    picture.SetSize(40, 40);
    picture.Clear(Color32(0, 0, 255));
    slot->OnLoadBitmap = [&](TObject*) { slot->SetBitmap(&picture); };

    struct Case {
        const char* Name;
        std::initializer_list<const char*> Steps;
        bool Enabled;
        TColor32 Centre;
        bool WhiteCorner; // the slot's corner shows white
        const char* After; // the steps kept
    };
    const Case cases[] = {
        {"negative; the crop and resize steps go for good", {"Crop", "Filter", "Resize"}, true, Color32(255, 255, 0),
         false, "Filter"},
        {"only a crop: nothing changes, the recipe empties", {"Crop"}, true, Color32(0, 0, 255), false, ""},
        {"disabled", {"Filter"}, false, Color32(0, 0, 255), false, "Filter"},
        // A step that changes the size: its result is stretched into the picture's place.
        {"a larger canvas shrinks into the slot", {"CanvasSize"}, true, Color32(0, 0, 255), true, "CanvasSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StoreRecipe(slot, c.Steps, c.Enabled);
        TcvBitmap32 target;
        target.SetSize(200, 150);
        target.Clear(clWhite32);
        RenderCollagePage(page, &target, 50, 4, 3);
        const TColor32 centre = target.Pixel(100, 75);
        EXPECT_EQ(RedComponent(centre), RedComponent(c.Centre));
        EXPECT_EQ(GreenComponent(centre), GreenComponent(c.Centre));
        EXPECT_EQ(BlueComponent(centre), BlueComponent(c.Centre));
        EXPECT_EQ(RedComponent(target.Pixel(20, 75)), 255) << "outside the slot the page stays white";
        // The slot covers (50, 25)-(150, 125).
        const TColor32 corner = target.Pixel(56, 31);
        EXPECT_EQ(RedComponent(corner) > 200 && GreenComponent(corner) > 200 && BlueComponent(corner) > 200,
                  c.WhiteCorner)
            << std::hex << corner;
        EXPECT_EQ(StepNames(slot), c.After);
    }

    // Stored bytes that are no recipe stay as they are and change nothing.
    slot->RecipeData()->Clear();
    slot->RecipeData()->Write("no recipe here", 14);
    TcvBitmap32 target;
    target.SetSize(200, 150);
    target.Clear(clWhite32);
    RenderCollagePage(page, &target, 50, 4, 3);
    EXPECT_EQ(BlueComponent(target.Pixel(100, 75)), 255);
    EXPECT_EQ(Bytes(slot->RecipeData()), "no recipe here");
}

TEST_F(CollageEffectsTest, WatermarkListsAreHandedDownAndStored) {
    // The collage's list goes to a new page, the page's to a new slot.
    TCollage collage;
    collage.SetShowWatermarks(false);
    AddLogo(collage.Watermarks(), 8, 4)->SetWidthPerc(50);
    TCollagePage* page = collage.AddPage(-1);
    EXPECT_FALSE(page->ShowWatermarks());
    ASSERT_EQ(page->Watermarks()->Count(), 1);
    TCollageSlot* slot = page->AddSlot();
    EXPECT_FALSE(slot->ShowWatermarks());
    ASSERT_EQ(slot->Watermarks()->Count(), 1);
    EXPECT_EQ(static_cast<TImageWatermarks*>(slot->Watermarks())->Items(0)->WidthPerc(), 50);

    // A template with watermarks on its page design and a slot reads back whole and writes the same bytes.
    testkit::TempDir dir;
    {
        TCollageDesigner designer;
        AddLogo(designer.PageDesign()->Watermarks(), 6, 6)->SetHeightPerc(25);
        TCollageSlot* s = designer.Slots()->Add();
        AddLogo(s->Watermarks(), 5, 3);
        AddLogo(s->Watermarks(), 3, 5)->SetStretched(true);
        s->SetShowWatermarks(false);
        designer.Save(dir.File("a.cvprintcol"), false);
    }
    TCollageDesigner loaded;
    loaded.Load(dir.File("a.cvprintcol"), false);
    auto* designMarks = static_cast<TImageWatermarks*>(loaded.PageDesign()->Watermarks());
    ASSERT_EQ(designMarks->Count(), 1);
    EXPECT_EQ(designMarks->Items(0)->HeightPerc(), 25);
    ASSERT_EQ(loaded.Slots()->Count(), 1);
    TCollageSlot* s = loaded.Slots()->Items(0);
    EXPECT_FALSE(s->ShowWatermarks());
    auto* slotMarks = static_cast<TImageWatermarks*>(s->Watermarks());
    ASSERT_EQ(slotMarks->Count(), 2);
    EXPECT_TRUE(slotMarks->Items(1)->Stretched());
    EXPECT_GT(slotMarks->Items(0)->Resource()->StreamSize(), 0);
    loaded.Save(dir.File("b.cvprintcol"), false);
    EXPECT_EQ(testkit::ReadFileBytes(dir.File("b.cvprintcol")), testkit::ReadFileBytes(dir.File("a.cvprintcol")));
}

} // namespace
} // namespace zf
