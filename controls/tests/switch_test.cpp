// The switch: the knob's end for each state and look, the light's colour with and without dimming (read
// from rendered pixels), clicks that toggle and a setter that ignores the current value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "controls/switch.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"

namespace zf {
namespace {

class SwitchTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacSwitch* sw = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        sw = Add<TvxMacSwitch>(10, 10, 20, 40);
        sw->SetOnChange([this](TObject*) { ++changes; });
    }
    std::unique_ptr<TvxBitmap> Shot() {
        auto shot = std::make_unique<TvxBitmap>(int(sw->Width()), int(sw->Height()));
        shot->Clear(0);
        sw->PaintTo(shot->Canvas(), {0, 0, sw->Width(), sw->Height()});
        return shot;
    }
    // Pixels as bright as the knob's rim (the track is darker than 0x41 everywhere) inside a rectangle.
    static int Bright(const TvxBitmap& Shot, int X0, int Y0, int X1, int Y1) {
        int count = 0;
        for (int y = Y0; y < Y1; ++y)
            for (int x = X0; x < X1; ++x)
                if (((Shot.Pixels(x, y) >> 8) & 0xFF) > 0x70) ++count;
        return count;
    }
};

TEST_F(SwitchTest, ANewSwitchIsAnOffVerticalRoundSwitch) {
    EXPECT_FLOAT_EQ(sw->Width(), 20);
    EXPECT_FLOAT_EQ(sw->Height(), 40);
    EXPECT_FALSE(sw->IsOn());
    EXPECT_EQ(sw->SwitchStyle(), ssVertRound);
    EXPECT_EQ(sw->LightColorStart(), "#FF1CA40C");
    EXPECT_EQ(sw->LightColorStop(), "#FF77BEAB");
    sw->SetIsOn(false);
    EXPECT_EQ(changes, 0) << "the current value raises nothing";
    sw->Click();
    EXPECT_TRUE(sw->IsOn());
    sw->Click();
    EXPECT_FALSE(sw->IsOn());
    EXPECT_EQ(changes, 2);
}

TEST_F(SwitchTest, TheKnobSitsInTheLowerSquareWhileOffAndTheUpperWhileOn) {
    sw->SetShowLight(false);
    auto off = Shot();
    EXPECT_GT(Bright(*off, 0, 20, 20, 40), 20);
    EXPECT_EQ(Bright(*off, 0, 0, 20, 20), 0);
    sw->SetIsOn(true);
    auto on = Shot();
    EXPECT_GT(Bright(*on, 0, 0, 20, 20), 20);
    EXPECT_EQ(Bright(*on, 0, 20, 20, 40), 0);

    // Horizontal: left while off, right while on.
    sw->SetSwitchStyle(ssHorzSquare);
    sw->SetBounds(10, 10, 40, 20);
    auto right = Shot();
    EXPECT_GT(Bright(*right, 20, 0, 40, 20), 20);
    EXPECT_EQ(Bright(*right, 0, 0, 20, 20), 0);
}

TEST_F(SwitchTest, TheLightDimsWhileOffInRoundLooksWithAutoDimAndAlwaysInSquareOnes) {
    sw->SetLightColorStart("#80A0B0C0");
    sw->SetLightColorStop("#80A0B0C0");
    sw->SetIsOn(true);
    EXPECT_EQ(Shot()->Pixels(10, 10), 0xFFA0B0C0u) << "on: opaque";
    sw->SetIsOn(false);
    const TvxColor dimmed = Shot()->Pixels(10, 30);
    // The same light given #3FA0B0C0 without dimming paints the same pixel.
    sw->SetLightAutoDim(false);
    sw->SetLightColorStart("#3FA0B0C0");
    sw->SetLightColorStop("#3FA0B0C0");
    EXPECT_EQ(Shot()->Pixels(10, 30), dimmed);
    EXPECT_EQ(dimmed >> 24, 0xFFu) << "over the knob's dark centre";
    EXPECT_NE(dimmed, 0xFFA0B0C0u);

    // Without dimming the light keeps its own alpha; square looks dim anyway.
    EXPECT_EQ(sw->LightColors(false), (std::pair<std::string, std::string>{"#3FA0B0C0", "#3FA0B0C0"}));
    sw->SetLightColorStart("#80A0B0C0");
    sw->SetLightColorStop("#80A0B0C0");
    EXPECT_EQ(sw->LightColors(true), (std::pair<std::string, std::string>{"#3FA0B0C0", "#3FA0B0C0"}));
    sw->SetSwitchStyle(ssVertSquare);
    const TvxColor square = Shot()->Pixels(10, 30);
    sw->SetLightColorStart("#3FA0B0C0");
    sw->SetLightColorStop("#3FA0B0C0");
    EXPECT_EQ(Shot()->Pixels(10, 30), square) << "square, LightAutoDim off: still dimmed";
    sw->SetShowLight(false);
    EXPECT_EQ(sw->LightColors(true), (std::pair<std::string, std::string>{"#FF6F6F6F", "#FF9F9F9F"}));
}

TEST_F(SwitchTest, ThePhoneLookPutsTheKnobAtTheRightWhileOn) {
    sw->SetSwitchStyle(ssIPhone);
    sw->SetBounds(10, 10, 94, 27);
    // v = 27/50: the knob is 85v = 45.9 wide; while off it covers the left, the track's light grey the right.
    auto off = Shot();
    sw->SetIsOn(true);
    auto on = Shot();
    // The track is blue while on, except under the knob on the right.
    auto blue = [](TvxColor p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 0x40; };
    EXPECT_TRUE(blue(on->Pixels(5, 20)));
    EXPECT_FALSE(blue(on->Pixels(88, 20)));
    EXPECT_FALSE(blue(off->Pixels(5, 20)));
}

} // namespace
} // namespace zf
