// The areas step against a real catalog file: the areas stored for a picture's record are outlined on its
// pixels (with a shadow in the inverted colour) and captioned below; a picture without a record, or without
// areas, keeps every pixel, and the step is recorded either way.
#include <gtest/gtest.h>

#include <cstdlib>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_forwarders.h"
#include "catalog/catalog_items.h"
#include "catalog/catalog_records.h"
#include "catalog/tests/catalog_fixture.h"
#include "effects/effect_kinds.h"
#include "effects/effect_object.h"
#include "effects/processor/effect_apply.h"
#include "effects/processor/effect_processor.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

class CatalogAreasStep : public TCatalogTest {
protected:
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    void SetUp() override {
        TCatalogTest::SetUp();
        InitEffectCaptions();
    }
    void TearDown() override {
        DoneEffectCaptions();
        TCatalogTest::TearDown();
    }
    // A 200 x 100 mid-gray PNG, loaded into an item.
    Owned<TImageItem> Gray(const std::string& name) {
        const std::string file = FPics.File(name);
        testkit::MustRunTool("convert -size 200x100 xc:'rgb(128,128,128)' 'PNG32:" + file + "'");
        auto item = MakeOwned<TImageItem>(nullptr);
        item->SetFileName(file);
        item->UpdateFileInfo(false);
        std::string error;
        item->_Load(false, false, false, -1, false, error);
        EXPECT_FALSE(item->Graphic()->IsEmpty()) << error;
        return item;
    }
    std::string Catalogue(TImageItem* item) {
        auto record = MakeOwned<TCatalogItem>(nullptr);
        EXPECT_TRUE(AddFile2(FCatalog.get(), item->FileName(), record.get(), false));
        return record->GUID();
    }
    void Area(const std::string& itemGUID, const std::string& guid, TFloatRect rect, const std::string& caption) {
        auto area = MakeOwned<TCatalogArea>(nullptr);
        area->SetGUID(guid);
        area->SetItemGUID(itemGUID);
        area->SetArea(rect);
        area->SetCaption(caption);
        ASSERT_TRUE(StoreArea(FCatalog.get(), area.get()));
    }
    static void Step(TImageItem* item, TEffectProcessor* processor) {
        auto steps = MakeOwned<TEffectObjects>();
        ApplyEffect(steps->AddEffect(efApplyAreas), item, processor);
    }
    static TvxColor At(TImageItem* item, int x, int y) { return item->Graphic()->Bitmap()->Scanline(y)[x]; }
    static int Red(TvxColor c) { return int((c >> 16) & 0xFF); }
    // Pixels that differ from the untouched gray inside a rectangle (right and bottom excluded).
    static int Changed(TImageItem* item, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += At(item, x, y) != At(item, 0, 0);
        return n;
    }
};

TEST_F(CatalogAreasStep, OutlinesEachAreaWithItsShadowAndCaption) {
    auto item = Gray("faces.png");
    const std::string guid = Catalogue(item.get());
    Area(guid, "{A1}", TFloatRect{0.25f, 0.2f, 0.5f, 0.6f}, "Ann");
    Area(guid, "{A2}", TFloatRect{0.7f, 0.1f, 0.9f, 0.3f}, "");
    const TvxColor gray = At(item.get(), 0, 0);
    ASSERT_EQ(Red(gray), 128);

    auto processor = MakeOwned<TEffectProcessor>(nullptr, true);
    int afterEffects = 0;
    processor->SetOnAfterEffect([&](TObject*) { ++afterEffects; });
    Step(item.get(), processor.get());
    EXPECT_EQ(processor->UndoLevel(), 0);
    EXPECT_EQ(processor->UndoHint(), EffectCaptions[efApplyAreas]);
    EXPECT_EQ(afterEffects, 1);

    // Area 1 spans x 50..100, y 20..60: its white edge lies on 50, the black shadow one pixel further.
    EXPECT_GT(Red(At(item.get(), 49, 40)), 128);
    EXPECT_LT(Red(At(item.get(), 51, 40)), 128);
    EXPECT_GT(Red(At(item.get(), 75, 19)), 128);
    EXPECT_LT(Red(At(item.get(), 75, 21)), 128);
    // Inside, outside and between the areas nothing moved.
    EXPECT_EQ(Changed(item.get(), 55, 25, 96, 56), 0);
    EXPECT_EQ(Changed(item.get(), 0, 0, 45, 100), 0);
    EXPECT_EQ(Changed(item.get(), 105, 35, 135, 100), 0);
    // Area 2 (x 140..180, y 10..30) is outlined too, without a caption below it.
    EXPECT_GT(Red(At(item.get(), 139, 20)), 128);
    EXPECT_GT(Red(At(item.get(), 160, 9)), 128);
    EXPECT_EQ(Changed(item.get(), 140, 35, 200, 100), 0);
    // The caption is written below area 1's bottom-left corner (font 8 on a 200-pixel picture).
    EXPECT_GT(Changed(item.get(), 50, 62, 80, 75), 10);

    // Undo gives the plain picture back.
    processor->EffectUndo(item.get());
    EXPECT_EQ(Changed(item.get(), 0, 0, 200, 100), 0);
}

TEST_F(CatalogAreasStep, PictureWithoutRecordOrAreasKeepsItsPixels) {
    auto loose = Gray("loose.png");
    auto bare = Gray("bare.png");
    Catalogue(bare.get());
    for (TImageItem* item : {loose.get(), bare.get()}) {
        auto processor = MakeOwned<TEffectProcessor>(nullptr, true);
        int afterEffects = 0;
        processor->SetOnAfterEffect([&](TObject*) { ++afterEffects; });
        Step(item, processor.get());
        EXPECT_EQ(Changed(item, 0, 0, 200, 100), 0) << item->FileName();
        EXPECT_EQ(processor->UndoLevel(), 0);
        EXPECT_EQ(afterEffects, 1);
    }
}

TEST_F(CatalogAreasStep, CatalogAnswersTheRecordsAreas) {
    auto item = Gray("answer.png");
    const std::string guid = Catalogue(item.get());
    Area(guid, "{B1}", TFloatRect{0.1f, 0.2f, 0.3f, 0.4f}, "Bob");
    const std::vector<TEffectArea> areas = FCatalog->PictureAreas(item.get());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_FLOAT_EQ(areas[0].Left, 0.1f);
    EXPECT_FLOAT_EQ(areas[0].Top, 0.2f);
    EXPECT_FLOAT_EQ(areas[0].Right, 0.3f);
    EXPECT_FLOAT_EQ(areas[0].Bottom, 0.4f);
    EXPECT_EQ(areas[0].Caption, "Bob");
    EXPECT_TRUE(FCatalog->PictureAreas(nullptr).empty());
}

} // namespace
} // namespace zf
