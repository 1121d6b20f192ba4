// The image box in a real window under the X server, showing a 4000 x 3000 picture made by ImageMagick
// (colour bars with a square of one-pixel checker): fitted it matches ImageMagick's own reduction, a press
// held by xdotool shows the checker at 100 % pixel for pixel, a wheel turn keeps the picture point under the
// pointer, and a crop corner dragged by xdotool moves by the pointer's travel in picture pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "imaging/bitmap32.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"
#include "viewer/crop_layer.h"
#include "viewer/image32.h"
#include "viewer/image_box.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr int SceneW = 840, SceneH = 640;

std::string TempFile(const std::string& Name) {
    return (std::filesystem::temp_directory_path() / ("zf_box_" + std::to_string(getpid()) + "_" + Name)).string();
}

Owned<TvxBitmap> LoadPng(const std::string& File) {
    auto bitmap = MakeOwned<TvxBitmap>();
    TFileStream in(File, fmOpenRead);
    bitmap->LoadBmpFromStream(&in);
    return bitmap;
}

class ImageBoxWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Eight colour bars of 500 pixels, and a 600 x 600 one-pixel checker in the middle.
        source = new std::string(TempFile("picture.png"));
        testkit::MustRunTool("convert -size 500x3000 xc:'#FF0000' xc:'#00FF00' xc:'#0000FF' xc:'#FFFF00' "
                             "xc:'#00FFFF' xc:'#FF00FF' xc:'#FFFFFF' xc:'#202020' +append "
                             "\\( -size 600x600 pattern:gray50 \\) -geometry +1700+1200 -composite png32:" +
                             *source);
    }
    static void TearDownTestSuite() {
        std::filesystem::remove(*source);
        delete source;
    }
    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(40, 40, SceneW, SceneH);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, SceneW, SceneH);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        scene->AddObject(root);
        root->SetBounds(0, 0, SceneW, SceneH);
        Owned<TvxBitmap> loaded = LoadPng(*source);
        picture.Assign(loaded.get());
        box = Create<TvxImage32Box>(root);
        root->AddObject(box);
        box->SetBounds(10, 10, 800, 600);
        box->SetAnimated(false);
        box->ApplyResource();
        box->SetBitmap(&picture);
        box->FitImage();
        Pump(200);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    std::string At(TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = scene->LocalToScreen(o->LocalToAbsolute({X, Y}));
        return std::to_string(int(std::lround(p.X))) + " " + std::to_string(int(std::lround(p.Y)));
    }
    // The image's pixels on the screen, or a part of them (image-local, whole pixels).
    Owned<TvxBitmap> ShotOfImage(int X, int Y, int W, int H) {
        Pump(200);
        const TvxPoint origin = scene->LocalToScreen(box->Image()->LocalToAbsolute({float(X), float(Y)}));
        return Owned<TvxBitmap>(GrabScreen(int(std::lround(origin.X)), int(std::lround(origin.Y)), W, H));
    }
    // The picture point (picture pixels) shown at the box point P.
    TvxPoint PicturePointAt(const TvxPoint& P) {
        const TvxPoint local = box->Image()->AbsoluteToLocal(box->LocalToAbsolute(P));
        return {local.X / box->BitmapScale(), local.Y / box->BitmapScale()};
    }

    static std::string* source;
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;
    TvxImage32Box* box = nullptr;
    TvxBitmap32 picture;
};
std::string* ImageBoxWindowTest::source = nullptr;

TEST_F(ImageBoxWindowTest, FittedPictureMatchesImageMagicksReduction) {
    ASSERT_EQ(picture.Width(), 4000);
    const float scale = box->BitmapScale();
    EXPECT_LT(scale, 0.21f);
    EXPECT_GT(scale, 0.19f);
    const int W = int(box->Image()->Width()), H = int(box->Image()->Height());
    const std::string reference = TempFile("reference.png");
    testkit::MustRunTool("convert " + *source + " -resize " + std::to_string(W) + "x" + std::to_string(H) +
                         "! png32:" + reference);
    Owned<TvxBitmap> expected = LoadPng(reference);
    std::filesystem::remove(reference);
    Owned<TvxBitmap> shown = ShotOfImage(0, 0, W, H);
    ASSERT_NE(shown.get(), nullptr);
    ASSERT_EQ(expected->Width(), shown->Width());
    // Different filters: bar edges and the checker may differ a little, the rest matches closely.
    int64_t total = 0, far = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TvxColor a = expected->Pixels(x, y), b = shown->Pixels(x, y);
            const int d = std::max({std::abs(int(vxRedComponent(a)) - int(vxRedComponent(b))),
                                    std::abs(int(vxGreenComponent(a)) - int(vxGreenComponent(b))),
                                    std::abs(int(vxBlueComponent(a)) - int(vxBlueComponent(b)))});
            total += d;
            if (d > 24) ++far;
        }
    EXPECT_LT(double(total) / (W * H), 3.0);
    EXPECT_LT(far, W * H / 100) << "pixels far off";
}

TEST_F(ImageBoxWindowTest, PressShowsTheCheckerAt100PercentPixelForPixel) {
    // The middle of the checker square, on the box.
    const float s = box->BitmapScale();
    const TvxPoint onImage{2000 * s, 1500 * s};
    testkit::MustRunTool("xdotool mousemove " + At(box->Image(), onImage.X, onImage.Y) + " mousedown 1");
    ASSERT_TRUE(PumpUntil([&] { return box->BitmapScale() == 1; }, 5000));
    // A 64 x 64 patch round the picture point that was pressed, read from the screen.
    const int px = 2000 - 32, py = 1500 - 32;
    Owned<TvxBitmap> shown = ShotOfImage(px, py, 64, 64);
    testkit::MustRunTool("xdotool mouseup 1");
    ASSERT_NE(shown.get(), nullptr);
    int exact = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const TvxColor want = picture.Pixels(px + x, py + y) | 0xFF000000;
            if ((shown->Pixels(x, y) | 0xFF000000) == want) ++exact;
        }
    EXPECT_EQ(exact, 64 * 64) << std::hex << "first pixels " << shown->Pixels(0, 0) << " " << shown->Pixels(1, 0);
    ASSERT_TRUE(PumpUntil([&] { return box->BitmapScale() < 1; }, 5000));
    EXPECT_FLOAT_EQ(box->BitmapScale(), s);
    EXPECT_TRUE(box->Fitted());
}

TEST_F(ImageBoxWindowTest, WheelTurnKeepsThePicturePointUnderThePointer) {
    box->SetBitmapScale(0.5f);
    Pump(100);
    const TvxPoint P{300, 200};
    const TvxPoint before = PicturePointAt(P);
    testkit::MustRunTool("xdotool mousemove " + At(box, P.X, P.Y) + " click 4");
    ASSERT_TRUE(PumpUntil([&] { return box->BitmapScale() > 0.5f; }, 5000));
    EXPECT_FLOAT_EQ(box->BitmapScale(), 0.6f);
    const TvxPoint after = PicturePointAt(P);
    // Within one screen pixel at the new scale.
    EXPECT_NEAR(after.X, before.X, 2 / 0.6);
    EXPECT_NEAR(after.Y, before.Y, 2 / 0.6);
}

TEST_F(ImageBoxWindowTest, CropCornerDragMovesByThePointersTravel) {
    box->ShowCropLayer({1000, 750, 3000, 2250});
    TvxImage32CropLayer* crop = box->CropLayer();
    ASSERT_NE(crop, nullptr);
    Pump(200);
    const float s = crop->Width() / 4000;
    const TvxRect d = crop->DisplayRect();
    ASSERT_GT(d.Right, d.Left) << "painted once";
    const float x = d.Right - 3, y = d.Bottom - 3;
    testkit::MustRunTool("xdotool mousemove " + At(crop, x - 2, y - 2) + " sleep 0.1 mousemove " + At(crop, x, y) +
                         " sleep 0.1 mousedown 1 sleep 0.1 mousemove " + At(crop, x + 25, y + 20) +
                         " sleep 0.1 mousemove " + At(crop, x + 50, y + 40) + " sleep 0.1 mouseup 1");
    ASSERT_TRUE(PumpUntil([&] { return !crop->Resizing() && crop->CropRect().Right > 3000; }, 5000));
    Pump(100);
    EXPECT_NEAR(crop->CropRect().Right, 3000 + 50 / s, 1.5 / s);
    EXPECT_NEAR(crop->CropRect().Bottom, 2250 + 40 / s, 1.5 / s);
    EXPECT_FLOAT_EQ(crop->CropRect().Left, 1000);
    EXPECT_FLOAT_EQ(crop->CropRect().Top, 750);
}

} // namespace
} // namespace zf
