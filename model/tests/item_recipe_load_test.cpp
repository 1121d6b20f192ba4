// A picture's own recipe on loading: applied once to pixels decoded with the recipe asked for, never to a
// picture already held or to the crossed stand-in of one that does not decode, and taken by a working copy
// from the picture it stands for (the export's copy writes it into the file).
#include <gtest/gtest.h>

#include <sstream>

#include "imaging/bitmap32.h"
#include "imaging/bitmap_graphic.h"
#include "model/image_item.h"
#include "model/raw_edits.h"
#include "model/resize_settings.h"
#include "model/tests/model_fixture.h"
#include "model/unit_routines.h"
#include "testkit/run_tool.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// A picture that keeps a recipe of its own.
class TRecipePicture : public TImageItem {
public:
    bool LoadRecipe(TObject*) override { return true; }
};

class ItemRecipeLoadTest : public TMetadataModelTest {
protected:
    // The crossed stand-in draws on the kit's canvas.
    static void SetUpTestSuite() {
        VxKitInit();
        VxKitInitGdiPlus();
    }
    static void TearDownTestSuite() { VxKitDoneGdiPlus(); }
    // The recipe layer's stand-in inverts the picture on each application, so that a second one shows.
    void SetUp() override {
        TMetadataModelTest::SetUp();
        SetItemRecipeHooks({[] { return new TObject(); }, nullptr, [this](TImageItem* item, TObject*, bool) {
                                ++Applied;
                                TvxBitmap32* b = item->Graphic()->Bitmap();
                                for (int y = 0; y < b->Height(); ++y)
                                    for (int x = 0; x < b->Width(); ++x)
                                        b->SetPixels(x, y, b->Pixels(x, y) ^ 0x00FFFFFFu);
                            }});
        File = FDir.File("red.jpg");
        testkit::MustRunTool("convert -size 64x48 xc:'rgb(200,40,40)' -quality 95 " + Quoted(File));
    }
    void TearDown() override {
        SetItemRecipeHooks({});
        TMetadataModelTest::TearDown();
    }
    Owned<TImageItem> Picture(const std::string& file) {
        Owned<TImageItem> item(MakeOwned<TRecipePicture>().release());
        item->SetFileName(file);
        return item;
    }
    static uint32_t Middle(TImageItem* item) {
        TvxBitmap32* b = item->Graphic()->Bitmap();
        return b->Pixels(b->Width() / 2, b->Height() / 2) & 0xFFFFFFu;
    }
    // The middle pixel of a JPEG file, as the system's own decoder reads it.
    static uint32_t FileMiddle(const std::string& file) {
        std::istringstream in(testkit::MustRunTool("djpeg -pnm " + Quoted(file) +
                                                   " | convert - -format '%[fx:int(255*p{int(w/2),int(h/2)}.r)] "
                                                   "%[fx:int(255*p{int(w/2),int(h/2)}.g)] "
                                                   "%[fx:int(255*p{int(w/2),int(h/2)}.b)]' info:"));
        int r = 0, g = 0, b = 0;
        in >> r >> g >> b;
        return uint32_t(r << 16 | g << 8 | b);
    }
    uint32_t StreamMiddle(TStream* stream, const std::string& name) {
        auto copy = MakeOwned<TMemoryStream>();
        stream->SetPosition(0);
        copy->CopyFrom(stream, 0);
        const std::string file = FDir.File(name);
        copy->SaveToFile(file);
        return FileMiddle(file);
    }
    static bool Near(uint32_t c, int r, int g, int b) {
        return std::abs(int((c >> 16) & 255) - r) < 12 && std::abs(int((c >> 8) & 255) - g) < 12 &&
               std::abs(int(c & 255) - b) < 12;
    }
    int Applied = 0;
    std::string File;
};

TEST_F(ItemRecipeLoadTest, PixelsDecodedWithTheRecipeAskedForGetItOnce) {
    struct TCase {
        bool Scaled;
        int MaxSize;
        bool ApplyRecipe;
    };
    // The full decode, the scaled JPEG decode and a size wish all end in the same step.
    const TCase cases[] = {{false, -1, false}, {false, -1, true}, {true, 160, false},
                           {true, 160, true},  {false, 32, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaled " << c.Scaled << ", max size " << c.MaxSize << ", recipe "
                                        << c.ApplyRecipe);
        Applied = 0;
        auto item = Picture(File);
        std::string error;
        item->_Load(c.Scaled, false, true, c.MaxSize, c.ApplyRecipe, error);
        ASSERT_TRUE(item->PictureLoaded()) << error;
        EXPECT_EQ(Applied, c.ApplyRecipe ? 1 : 0);
        if (c.ApplyRecipe)
            EXPECT_TRUE(Near(Middle(item.get()), 55, 215, 215)) << std::hex << Middle(item.get());
        else
            EXPECT_TRUE(Near(Middle(item.get()), 200, 40, 40)) << std::hex << Middle(item.get());
        // A load that finds the picture held decodes nothing and leaves its pixels as they are.
        const uint32_t held = Middle(item.get());
        item->_Load(c.Scaled, false, true, c.MaxSize, true, error);
        item->Load(false, false, true);
        EXPECT_EQ(Applied, c.ApplyRecipe ? 1 : 0);
        EXPECT_EQ(Middle(item.get()), held);
    }
    // The picture object's own recipe is none.
    Applied = 0;
    auto plain = MakeOwned<TImageItem>();
    plain->SetFileName(File);
    plain->Load(false, false, true);
    EXPECT_EQ(Applied, 0);
    EXPECT_TRUE(Near(Middle(plain.get()), 200, 40, 40));
}

TEST_F(ItemRecipeLoadTest, AStandInGetsNoRecipe) {
    const std::string whole = FDir.File("whole.jpg");
    testkit::MustRunTool("convert -size 320x240 plasma:fractal -seed 3 -quality 90 " + Quoted(whole));
    const std::string cut = FDir.File("cut.jpg");
    testkit::WriteFileBytes(cut, testkit::ReadFileBytes(whole).substr(0, 30));
    // The scaled decode's 160 x 160 cross and the general reader's: both shown as drawn.
    for (bool scaled : {true, false}) {
        auto item = Picture(cut);
        std::string error;
        item->_Load(scaled, true, true, scaled ? 160 : -1, true, error);
        ASSERT_NE(item->PlaceholderText(), "") << scaled;
        EXPECT_EQ(Applied, 0) << scaled;
        auto cross = MakeOwned<TvxBitmap32>();
        const int side = item->Graphic()->Width();
        CrossImage(cross.get(), side, side, item->PlaceholderText());
        EXPECT_EQ(item->Graphic()->Bitmap()->Pixels(side / 2, side / 2), cross->Pixels(side / 2, side / 2));
    }
}

TEST_F(ItemRecipeLoadTest, AWorkingCopyTakesTheRecipeOfThePictureItStandsFor) {
    auto picture = Picture(File);
    for (bool standsFor : {false, true}) {
        Applied = 0;
        auto copy = MakeOwned<TImageItem>();
        copy->Assign(picture.get());
        if (standsFor) copy->SetOriginItem(picture.get());
        copy->Load(false, false, true);
        EXPECT_EQ(Applied, standsFor ? 1 : 0);
        // The copy has no recipe of its own for a step that would flatten one on it.
        auto recipe = MakeOwned<TObject>();
        EXPECT_FALSE(copy->LoadRecipe(recipe.get()));
    }

    // The export's copy loads the picture with its recipe once, and the written file shows it.
    Applied = 0;
    auto settings = MakeOwned<TResizeSettings>(nullptr);
    settings->SetKeepOriginalSize(true);
    std::string dimensions;
    const std::string written = picture->StoreSmallImage(FDir.File("out"), dimensions, settings.get(), nullptr, false,
                                                         0, 0, 0, false, false, nullptr, false, nullptr, nullptr,
                                                         false, false, 0);
    ASSERT_NE(written, "");
    EXPECT_EQ(Applied, 1);
    EXPECT_TRUE(picture->Graphic()->IsEmpty()) << "the export leaves the picture unloaded";
    EXPECT_TRUE(Near(FileMiddle(written), 55, 215, 215)) << std::hex << FileMiddle(written);
}

TEST_F(ItemRecipeLoadTest, TheDefinedRecipePreviewAndThumbnailShowTheRecipeOnce) {
    struct TCase {
        bool RecipeTarget;
        bool OwnRecipe;
    };
    // With and without a stream for the recipe preview; a plain picture has no recipe to show.
    for (const TCase c : {TCase{true, true}, TCase{false, true}, TCase{true, false}}) {
        SCOPED_TRACE(testing::Message() << "recipe target " << c.RecipeTarget << ", own recipe " << c.OwnRecipe);
        Applied = 0;
        Owned<TImageItem> item = c.OwnRecipe ? Picture(File) : MakeOwned<TImageItem>();
        item->SetFileName(File);
        auto small = MakeOwned<TMemoryStream>();
        auto withRecipe = MakeOwned<TMemoryStream>();
        std::string error;
        item->__ReaderDefineImage("", true, 16, 32, false, false, false, false, false, small.get(),
                                  c.RecipeTarget ? withRecipe.get() : nullptr, false, error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(Applied, c.OwnRecipe ? 1 : 0);
        EXPECT_TRUE(Near(StreamMiddle(small.get(), "small.jpg"), 200, 40, 40)) << "the preview is the plain picture";
        if (c.RecipeTarget && c.OwnRecipe)
            EXPECT_TRUE(Near(StreamMiddle(withRecipe.get(), "recipe.jpg"), 55, 215, 215));
        else
            EXPECT_EQ(withRecipe->Size(), 0);
        const uint32_t thumb = StreamMiddle(item->ThumbStream(), "thumb.jpg");
        if (c.OwnRecipe)
            EXPECT_TRUE(Near(thumb, 55, 215, 215)) << std::hex << thumb;
        else
            EXPECT_TRUE(Near(thumb, 200, 40, 40)) << std::hex << thumb;
    }
}

} // namespace
} // namespace zf
