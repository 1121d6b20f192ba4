// The catalog tree in a real window: twenty pictures added to a private catalog, each with its thumbnail in
// the catalog's thumbnail database, show as twenty thumbnail cells on the screen (read back with
// ImageMagick's import), each in its picture's colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "catalog/catalog_facade.h"
#include "catalog/catalog_items.h"
#include "catalog/tests/catalog_fixture.h"
#include "catalog/views/catalog_tree.h"
#include "catalog/views/catalog_tree_records.h"
#include "controls/unit_services.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr int kPictures = 20;
constexpr int kWidth = 280, kHeight = 760;

// Twenty colours far apart from each other.
TvxColor FixtureColour(int i) {
    // Each channel steps by its own odd factor modulo 256, so no channel value repeats within
    // twenty pictures. Picture 0 is (0, 40, 80), picture 5 is (265 % 256, 525 % 256, 835 % 256) =
    // (9, 13, 67).
    const int r = (i * 53) % 256, g = (i * 97 + 40) % 256, b = (i * 151 + 80) % 256;
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The largest difference in a single colour channel, alpha left out: 0xFF002850 against 0xFF0A2850
// gives 10.
int ChannelDistance(TvxColor a, TvxColor b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return d;
}

class CatalogTreeWindowTest : public TCatalogTest {
protected:
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        TCatalogTest::SetUp();
        // The form opens at (40, 40), so a pointer parked in the screen's corner stays off the
        // cells that are read back.
        testkit::RunTool("xdotool mousemove 0 0");
    }
};

TEST_F(CatalogTreeWindowTest, TwentyPicturesShowTwentyThumbnailCells) {
    auto records = MakeOwned<TCatalogItems>();
    for (int i = 0; i < kPictures; ++i) {
        char colour[16];
        // The mask drops alpha, leaving exactly six digits for ImageMagick: picture 0 becomes
        // #002850.
        std::snprintf(colour, sizeof colour, "#%06X", FixtureColour(i) & 0xFFFFFF);
        const std::string file = FPics.File("p" + std::to_string(i) + ".jpg");
        // JPEG is lossy even at quality 95, which is one reason why the colours are compared with
        // a tolerance further down.
        testkit::MustRunTool(std::string("convert -size 64x48 xc:'") + colour + "' -quality 95 '" + file + "'");
        auto* record = Create<TCatalogItem>(records.get());
        ASSERT_TRUE(AddFile2(FCatalog.get(), file, record, false)) << file;
        TFileStream jpeg(file, fmOpenRead);
        ASSERT_TRUE(record->StoreThumb(&jpeg));
    }

    TForm* form = MakeForm(40, 40, kWidth, kHeight);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(0, 0, kWidth, kHeight);
    scene->SetParent(form);
    auto* root = Create<TvxBackground>(scene);
    scene->AddObject(root);
    root->SetBounds(0, 0, kWidth, kHeight);
    auto* tree = Create<TvxCatalogTree>(root);
    root->AddObject(tree);
    tree->SetBounds(0, 0, kWidth, kHeight);
    // Twenty rows of 36 pixels take 720 of the 760 available, so the last cell still fits without
    // scrolling.
    tree->SetItemHeight(36);
    const auto items = AddCatalogRecords(tree, nullptr, records.get());
    ASSERT_EQ(items.size(), size_t(kPictures));
    // The window has to be painted before the screen is grabbed; the grab takes whatever is there
    // at that moment.
    Pump(300);

    // The grab is of the whole root window, so the crop needs the scene's corner in screen
    // coordinates.
    const TvxPoint origin = scene->LocalToScreen({0, 0});
    // The process id keeps test runs going on at the same time from overwriting each other's
    // picture.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("zf_catalog_tree_" + std::to_string(getpid()) + ".png")).string();
    testkit::MustRunTool("import -window root -crop " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "+" +
                         std::to_string(int(origin.X)) + "+" + std::to_string(int(origin.Y)) + " +repage png32:" + file);
    TvxBitmap shown;
    {
        // The inner block closes the stream before the file is removed.
        TFileStream in(file, fmOpenRead);
        shown.LoadBmpFromStream(&in);
    }
    std::filesystem::remove(file);
    // A crop reaching past the screen's edge comes back narrower, and the pixel positions below
    // rely on the full width.
    ASSERT_EQ(shown.Width(), kWidth);

    std::set<TvxColor> cells;
    for (int i = 0; i < kPictures; ++i) {
        TvxCatalogItem* item = items[size_t(i)];
        EXPECT_EQ(item->GUID(), records->Items(i)->GUID());
        ASSERT_NE(item->ThumbItem(), nullptr) << i;
        ASSERT_TRUE(item->ThumbItem()->Visible()) << i;
        // The middle of the thumbnail cell and a point just beside it, in the window.
        TvxThumbItem* thumb = item->ThumbItem();
        const TvxPoint middle = thumb->LocalToAbsolute({thumb->Width() / 2, thumb->Height() / 2});
        ASSERT_LT(middle.Y, kHeight) << "cell " << i << " lies in the window";
        // Alpha is forced to opaque so that the set below tells cells apart by their colour alone.
        const TvxColor pixel = shown.Pixels(int(middle.X), int(middle.Y)) | 0xFF000000u;
        EXPECT_LE(ChannelDistance(pixel, FixtureColour(i)), 24) << "cell " << i << std::hex << " shows " << pixel;
        const TvxPoint beside = thumb->LocalToAbsolute({thumb->Width() + 40, thumb->Height() / 2});
        EXPECT_GT(ChannelDistance(shown.Pixels(int(beside.X), int(beside.Y)), FixtureColour(i)), 24)
            << "the colour stays in its cell " << i;
        cells.insert(pixel);
    }
    EXPECT_EQ(cells.size(), size_t(kPictures)) << "twenty distinct cells";
    // The form goes with its tree while the records, held by this function, are still alive.
    form->Free();
    Pump(20);
}

} // namespace
} // namespace zf
