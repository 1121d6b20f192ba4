// The colour wheel and the ramp track bars in a real window under the X server, read back from the screen
// with ImageMagick's import: six wheel segments show their pure hues (clockwise on the screen), a click by
// xdotool reports the hue shown under the pointer, and the temperature ramp runs from blue to yellow at 0.9
// over the known background.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "colour/color_wheel.h"
#include "colour/gradient_track_bars.h"
#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/color_text.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

constexpr TvxColor cGround = 0xFF3A3A3A;

class ColourControlsWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxBackground* root = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 480, 300);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 480, 300);
        scene->SetParent(form);
        root = Create<TvxBackground>(scene);
        root->Fill()->SetStyle(vxBrushSolid);
        root->Fill()->SetSolidColor(cGround);
        scene->AddObject(root);
        root->SetBounds(0, 0, 480, 300);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    template <class C> C* Add(float X, float Y, float W, float H) {
        auto* c = Create<C>(root);
        root->AddObject(c);
        c->SetBounds(X, Y, W, H);
        return c;
    }
    TvxPoint Screen(TvxVisualObject* o, float X, float Y) { return scene->LocalToScreen(o->LocalToAbsolute({X, Y})); }
    // The screen's pixels of the scene's rectangle, as import reads them.
    Owned<TvxBitmap> Shot() {
        Pump(150);
        const TvxPoint origin = scene->LocalToScreen({0, 0});
        const std::string file =
            (std::filesystem::temp_directory_path() / ("zf_colour_" + std::to_string(getpid()) + ".png")).string();
        testkit::MustRunTool("import -window root -crop 480x300+" + std::to_string(int(origin.X)) + "+" +
                             std::to_string(int(origin.Y)) + " +repage png32:" + file);
        auto shown = MakeOwned<TvxBitmap>();
        {
            TFileStream in(file, fmOpenRead);
            shown->LoadBmpFromStream(&in);
        }
        std::filesystem::remove(file);
        return shown;
    }
    // The shot's pixel under a point of an object.
    static TvxColor At(TvxBitmap* shot, TvxVisualObject* o, float X, float Y) {
        const TvxPoint p = o->LocalToAbsolute({X, Y});
        return shot->Pixels(int(p.X), int(p.Y));
    }
};

::testing::AssertionResult Near(TvxColor shown, TvxColor expected, int tolerance) {
    for (int shift : {16, 8, 0}) {
        const int a = int((shown >> shift) & 0xFF), b = int((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure()
                   << std::hex << "shown " << shown << ", expected " << expected << " (+-" << std::dec << tolerance
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ColourControlsWindowTest, WheelShowsPureHuesAndAClickReportsTheHueShown) {
    auto* wheel = Add<TvxMacColorWheel>(10, 10, 215, 215);
    std::vector<std::string> clicks;
    wheel->SetOnClick([&](TObject*, const std::string& color) { clicks.push_back(color); });
    Pump(200);
    Owned<TvxBitmap> shot = Shot();
    ASSERT_GT(shot->Width(), 0);
    TvxLayout* layer = wheel->SegmentLayer();
    const float cx = layer->Width() / 2, cy = layer->Height() / 2, r = 0.6f * std::min(cx, cy);
    const struct {
        int degrees;
        TvxColor hue;
    } segments[] = {{0, 0xFFFF0000}, {60, 0xFFFFFF00}, {120, 0xFF00FF00},
                    {180, 0xFF00FFFF}, {240, 0xFF0000FF}, {300, 0xFFFF00FF}};
    for (const auto& s : segments) {
        const double a = s.degrees * std::numbers::pi / 180;
        // The kit's pie angles turn clockwise on the screen (y grows downwards).
        EXPECT_TRUE(Near(At(shot.get(), layer, cx + r * float(std::cos(a)), cy + r * float(std::sin(a))), s.hue, 2))
            << s.degrees << " degrees";
    }
    // Straight above the centre: the segment drawn there is hue 270, and so is the report.
    const TvxPoint above = Screen(layer, cx, cy - r);
    testkit::MustRunTool("xdotool mousemove " + std::to_string(int(above.X)) + " " + std::to_string(int(above.Y)) +
                         " click 1 2>&1");
    ASSERT_TRUE(PumpUntil([&] { return !clicks.empty(); }, 5000));
    float h = 0, s = 0, l = 0;
    vxRGBtoHSL(vxStrToColor(clicks.back()), h, s, l);
    EXPECT_NEAR(h * 360, 270, 1.5) << clicks.back();
    EXPECT_TRUE(Near(At(shot.get(), layer, cx, cy - r), vxHSLtoRGB(0.75f, 1, 0.5f), 2));
}

TEST_F(ColourControlsWindowTest, RampsRunLeftToRightAtTheirOpacity) {
    auto* temperature = Add<TvxTemperatureTrackBar>(20, 30, 300, 20);
    auto* tone = Add<TvxToneTrackBar>(20, 80, 300, 20);
    auto* red = Add<TvxRedTrackBar>(20, 130, 300, 20);
    for (TvxRampTrackBar* bar : {static_cast<TvxRampTrackBar*>(temperature), static_cast<TvxRampTrackBar*>(tone),
                                 static_cast<TvxRampTrackBar*>(red)})
        bar->ApplyResource();
    Pump(200);
    Owned<TvxBitmap> shot = Shot();
    ASSERT_GT(shot->Width(), 0);
    const struct {
        TvxRampTrackBar* bar;
        TvxColor from, to;
        float opacity;
    } ramps[] = {{temperature, 0xFF0000FF, 0xFFFFFF00, 0.9f},
                 {tone, 0xFF00FF00, 0xFFFF00FF, 0.9f},
                 {red, 0xFF000000, 0xFFFF0000, 1.0f}};
    for (const auto& ramp : ramps) {
        SCOPED_TRACE(ramp.bar->ClassName());
        TvxShape* part = ramp.bar->BackgroundPart();
        ASSERT_NE(part, nullptr);
        const float y = part->Height() / 2;
        // A few pixels in from each end (past the rounded corners), where the thumb in the middle is not.
        for (float x : {6.0f, part->Width() - 7}) {
            const float t = (x + 0.5f) / part->Width();
            auto mix = [&](int shift) {
                const float c = (1 - t) * float((ramp.from >> shift) & 0xFF) + t * float((ramp.to >> shift) & 0xFF);
                const float under = float((cGround >> shift) & 0xFF);
                return uint32_t(std::lround(ramp.opacity * c + (1 - ramp.opacity) * under)) << shift;
            };
            const TvxColor expected = 0xFF000000u | mix(16) | mix(8) | mix(0);
            EXPECT_TRUE(Near(At(shot.get(), part, x, y), expected, 8)) << "at " << x;
        }
    }
}

} // namespace
} // namespace zf
