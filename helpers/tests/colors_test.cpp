#include <gtest/gtest.h>

#include "helpers/colors.h"
#include "rtl/tick.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

constexpr TColor Red = RGBToColor(255, 0, 0);

TEST(Colors, HtmlColourTexts) {
    EXPECT_EQ(Red, 255);
    EXPECT_EQ(ColorToHTMLColor(Red), "#ff0000");
    EXPECT_EQ(ColorToHTMLColor(RGBToColor(1, 0xAB, 0xFE)), "#01abfe");
    EXPECT_EQ(ColorToHTMLColor(clHotLight), "#0066cc"); // system colours are resolved first
    const struct {
        const char* Text;
        TColor Color;
    } cases[] = {
        {"#FF0000", Red},    {"#ff0000", Red},      {"FF0000", 0},
        {"#00ff00", 0xFF00}, {"#0000Ff", 0xFF0000}, {"#GG0000", 0},
        {"#ff00001", 0},     {"#ff000", 0},         {"", 0},
        {"# ff000", 0},      {"#-10000", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLColorToColor(c.Text), c.Color) << c.Text;
}

TEST(Colors, SystemColoursResolveAndOthersStay) {
    EXPECT_EQ(ColorFromSysColor(Red), Red);
    EXPECT_EQ(ColorFromSysColor(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorFromSysColor(clSystemColor | 200), 0); // no such entry
    EXPECT_EQ(ColorInvert(clWindow), 0);
    EXPECT_EQ(ColorInvert(RGBToColor(1, 2, 3)), RGBToColor(254, 253, 252));
}

TEST(Colors, AddAndMinusSaturatePerChannel) {
    const TColor grey = RGBToColor(128, 128, 128);
    EXPECT_EQ(ColorAdd(grey, grey), 0xFFFFFF);
    EXPECT_EQ(ColorAdd(RGBToColor(10, 20, 30), RGBToColor(1, 2, 3)), RGBToColor(11, 22, 33));
    EXPECT_EQ(ColorMinus(grey, RGBToColor(200, 28, 0)), RGBToColor(0, 100, 128));
    // only the first argument is resolved as a system colour
    EXPECT_EQ(ColorMinus(clWindow, RGBToColor(0, 0, 255)), RGBToColor(255, 255, 0));
}

TEST(Colors, Greys) {
    EXPECT_EQ(RGBToGray(255, 255, 255), 255);
    EXPECT_EQ(RGBToGray(255, 0, 0), 76);
    EXPECT_EQ(RGBToGray(0, 255, 0), 149);
    EXPECT_EQ(RGBToGray(0, 0, 255), 29);
    EXPECT_EQ(ColorToGray(Red), RGBToColor(76, 76, 76));
}

// Python's colour-system conversion, scaled to degrees and percent and rounded half to even.
TEST(Colors, RGBToHSVAgreesWithPython) {
    const TColor colours[] = {Red,
                              0xFF00,
                              0xFF0000,
                              RGBToColor(230, 172, 0),
                              RGBToColor(12, 200, 99),
                              RGBToColor(90, 10, 200),
                              RGBToColor(255, 0, 128),
                              0x808080,
                              0};
    std::string script = "import colorsys\n";
    for (TColor c : colours)
        script += "h,s,v=colorsys.rgb_to_hsv(" + std::to_string(ColorToRed(c)) + "/255," +
                  std::to_string(ColorToGreen(c)) + "/255," + std::to_string(ColorToBlue(c)) +
                  "/255)\nprint(round(h*360)%360,round(s*100),round(v*100))\n";
    std::string ours;
    for (TColor c : colours) {
        const THSV hsv = RGBToHSV(c);
        ours += std::to_string(static_cast<int>(hsv.H)) + " " + std::to_string(static_cast<int>(hsv.S)) +
                " " + std::to_string(static_cast<int>(hsv.V)) + "\n";
    }
    EXPECT_EQ(testkit::MustRunTool("python3 -c '" + script + "'"), ours);
}

TEST(Colors, HSVToRGBBySector) {
    const struct {
        THSV HSV;
        TRGBBytes RGB;
    } cases[] = {
        {{0, 100, 100}, {255, 0, 0}},
        {{120, 100, 100}, {0, 255, 0}},
        {{240, 100, 100}, {0, 0, 255}},
        {{60, 100, 100}, {255, 255, 0}},
        {{180, 50, 100}, {128, 255, 255}},
        {{300, 100, 100}, {255, 0, 255}},
        {{0, 0, 50}, {127, 127, 127}},
        {{0, 100, 70}, {178, 0, 0}}, // 178.5 rounds to even; 50 * 2.55 lies
                                     // just below 127.5
        {{360, 100, 100}, {255, 0, 255}},
        {{-60, 100, 100}, {255, 0, 255}}, // out of range: the last sector
    };
    for (const auto& c : cases)
        EXPECT_EQ(HSVToRGB(c.HSV), c.RGB) << c.HSV.H << " " << c.HSV.S << " " << c.HSV.V;
}

TEST(Colors, SchemeOfRed) {
    TColorScheme scheme;
    ColorThroughHSV(Red, scheme);
    EXPECT_EQ(scheme[0], Red);
    EXPECT_EQ(RGBToHSV(scheme[1]).V, 70);
    EXPECT_EQ(RGBToHSV(scheme[1]).H, 0);
    EXPECT_EQ(RGBToHSV(scheme[2]).H, 20);
    EXPECT_EQ(RGBToHSV(scheme[3]).H, 20);
    EXPECT_EQ(RGBToHSV(scheme[3]).V, 70);
    EXPECT_EQ(scheme[4], 0);
    EXPECT_EQ(scheme[5], 0xFFFFFF);
}

TEST(Colors, SchemeValuesStayWithinPercent) {
    // hue 45, saturation 100, value 90: the second neighbour's value would be 110
    const TColor orange = RGBToColor(230, 172, 0);
    ASSERT_EQ(RGBToHSV(orange).H, 45);
    TColorScheme scheme;
    ColorThroughHSV(orange, scheme);
    EXPECT_EQ(RGBToHSV(scheme[3]).V, 100);
    EXPECT_EQ(RGBToHSV(scheme[3]).S, 30);
    EXPECT_EQ(RGBToHSV(scheme[2]).H, 195);
    EXPECT_EQ(RGBToHSV(scheme[1]).V, 60);
    // hue 330 and above turns by 20 past 360
    ColorThroughHSV(RGBToColor(255, 0, 64), scheme);
    EXPECT_EQ(RGBToHSV(scheme[2]).H, 5);
    EXPECT_EQ(RGBToHSV(scheme[2]).S, 60);
    // a system colour is resolved before the scheme is made
    ColorThroughHSV(clWindow, scheme);
    EXPECT_EQ(scheme[0], 0xFFFFFF);
    EXPECT_EQ(ClampPercent(-5, 100), 0);
    EXPECT_EQ(ClampPercent(130, 100), 100);
}

TEST(Colors, RandomColourFollowsTheTick) {
    TColor first, second;
    uint32_t before, after;
    do {
        before = GetTickCount();
        first = RandomColor();
        second = RandomColor();
        after = GetTickCount();
    } while (before != after);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first & ~0xFFFFFF, 0);
}

} // namespace
} // namespace zf
