#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "color_python.h"
#include "framework/hashed_string_list.h"
#include "rtl/int_text.h"
#include "vector/core/color_tables.h"
#include "vector/core/color_text.h"
#include "vector/core/kit_start.h"

namespace zf {

namespace {

class VxColorText : public ::testing::Test {
protected:
    static void SetUpTestSuite() { VxKitInit(); }
};

} // namespace

TEST_F(VxColorText, ColorToStrAndHTML) {
    EXPECT_EQ(vxColorToStr(0), "#00000000");
    EXPECT_EQ(vxColorToStr(0xFF0000FFu), "#FF0000FF");
    EXPECT_EQ(vxColorToStr(0x80abcdefu), "#80ABCDEF");
    EXPECT_EQ(vxColorToHTML(0xFFFF0000u), "#FF0000");
    EXPECT_EQ(vxColorToHTML(0x80FF0000u), "#80FF0000");
    EXPECT_EQ(vxColorToHTML(0x00000000u), "#00000000");
    EXPECT_EQ(vxColorStrFromVCL(0x0000FFu), "#FFFF0000");
}

TEST_F(VxColorText, StrToColor) {
    const struct {
        const char* Text;
        TvxColor Color;
    } cases[] = {
        {"", 0},
        {"red", 0xFFFF0000},
        {"Red", 0xFFFF0000},
        {"RED", 0xFFFF0000},
        {"#80ff0000", 0x80FF0000},
        {"#FF0000FF", 0xFF0000FF},
        {"#FFF", 0x00000FFF},       // short forms are not expanded
        {"#000000001", 0x00000001}, // up to eight significant digits
        {"Aliceblue", 0xFFF0F8FF},
        {"darkSlateGrey", 0xFF2F4F4F},
        {"YellowGreen", 0xFF9ACD32},
        {"$FF00FF00", 0xFF00FF00},
        {"255", 255},
        {"-1", 0xFFFFFFFF},
        // Text that is nothing of the above gives 0.
        {"nocolour", 0},
        {"#xyz", 0},
        {"#", 0},
        {"#123456789", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vxStrToColor(c.Text), c.Color) << '"' << c.Text << '"';
    // The tolerant reader tells the text it cannot read from a colour that is 0.
    for (const auto& c : cases) {
        TvxColor read = 0x12345678;
        const bool unreadable = c.Color == 0 && std::string(c.Text) != "";
        EXPECT_EQ(vxTryStrToColor(c.Text, read), !unreadable) << '"' << c.Text << '"';
        EXPECT_EQ(read, unreadable ? 0x12345678u : c.Color) << '"' << c.Text << '"';
    }
    TvxColor black = 1;
    EXPECT_TRUE(vxTryStrToColor("#0", black));
    EXPECT_EQ(black, 0u);
}

TEST_F(VxColorText, ColorFromStrIsHexOnly) {
    const struct {
        const char* Text;
        TvxColor Color;
    } cases[] = {
        {"#1F", 0x1F000000},
        {"11223344", 0x11223344},
        {"FF", 0xFF000000},
        {"#aabbccddee", 0xAABBCCDD},
        {"", 0},
        {"#80ff0000", 0x80FF0000},
        {"red", 0x0ED00000}, // not a name: "r" is no digit and counts 0, "e" and "d" are digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(vxColorFromStr(c.Text), c.Color) << '"' << c.Text << '"';
}

TEST_F(VxColorText, ColorToName) {
    const struct {
        TvxColor Color;
        const char* Name;
    } cases[] = {
        {0xFF00FFFF, "Aqua"},    // not Cyan: the first row wins
        {0xFF808080, "Gray"},    // not Grey
        {0xFFFF00FF, "Fuchsia"}, // not Magenta
        {0xFF123456, "#123456"},     {0x80FF0000, "#80FF0000"}, {0xFFF0F8FF, "Aliceblue"},
        {0xFF9ACD32, "Yellowgreen"}, {0xFF000000, "Black"},     {0x00000000, "#00000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vxColorToName(c.Color), c.Name) << IntToHex(c.Color, 8);
}

// Every keyword's name goes to its colour and back to the first keyword of that colour.
TEST_F(VxColorText, NamesRoundTrip) {
    for (const TvxColorTableRow& row : vxColorTable) {
        TvxColor c = vxStrToColor(row.Name);
        EXPECT_EQ(vxColorToStr(c), row.Color);
        EXPECT_EQ(vxStrToColor(vxColorToName(c)), c);
    }
    vxInitColorNames();
    ASSERT_EQ(vxColorNames()->Count(), vxColorTableCount);
    ASSERT_EQ(vxColorValues()->Count(), vxColorTableCount);
    EXPECT_EQ(vxColorNames()->Strings(146), "Yellowgreen");
    EXPECT_EQ(vxColorValues()->Strings(0), "#FFF0F8FF");
    vxInitColorNames(); // later calls add nothing
    EXPECT_EQ(vxColorNames()->Count(), vxColorTableCount);
}

// The CSS3 keyword table of Debian's python3-webcolors, an independent source, against ours: the same 147
// keywords in the same order, names capitalised as ours are, the same colours.
TEST_F(VxColorText, TableMatchesWebcolorsCss3) {
    std::string output;
    const std::string script = "import webcolors\n"
                               "for name, value in sorted(webcolors.CSS3_NAMES_TO_HEX.items()):\n"
                               "  print(name, value)\n";
    if (!RunPython(script, output))
        GTEST_SKIP() << "the Python module webcolors (Debian package python3-webcolors) is not installed for "
                        "/usr/bin/python3";
    std::istringstream lines(output);
    std::string name, hex;
    int row = 0;
    while (lines >> name >> hex) {
        ASSERT_LT(row, vxColorTableCount) << name;
        std::string expectedName = name;
        expectedName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(expectedName[0])));
        std::string expectedColor = "#FF";
        for (char ch : hex.substr(1))
            expectedColor += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(vxColorTable[row].Name, expectedName) << "row " << row;
        EXPECT_EQ(vxColorTable[row].Color, expectedColor) << name;
        ++row;
    }
    EXPECT_EQ(row, vxColorTableCount);
}

} // namespace zf
