// Fonts and wrapped text, measured on a canvas whose every character is 10 pixels wide and 12 high.
#include <gmock/gmock.h>

#include "helpers/ui/text_drawing.h"
#include "rtl/string_list.h"
#include "rtl/utf8.h"

namespace zf {
namespace {

struct TDrawn {
    int X, Y;
    std::string Text;
    bool Clipped;
};

class TFixedCanvas : public TTextCanvas {
public:
    lcl::TPoint TextExtent(const std::string& Text) override {
        return {static_cast<int>(Utf8Length(Text)) * 10, 12};
    }
    void TextOut(int X, int Y, const std::string& Text, const lcl::TRect* Clip) override {
        Drawn.push_back({X, Y, Text, Clip != nullptr});
    }
    std::vector<TDrawn> Drawn;
};

std::vector<std::string> Wrapped(const std::string& text, int width) {
    TFixedCanvas canvas;
    TStringList lines;
    lines.SetText(text);
    WrapLinesToWidth(&canvas, {0, 0, width, 100}, &lines);
    std::vector<std::string> result;
    for (int i = 0; i < lines.Count(); ++i) result.push_back(lines.Strings(i));
    return result;
}

TEST(TextDrawingTest, TheFontRecordFollowsTheFont) {
    TFontSpec font;
    font.Style = {fsBold, fsUnderline};
    font.Height = -17;
    font.Pitch = fpFixed;
    TLogFont log = CreateAntialiasedFontHandle(font);
    EXPECT_EQ(log.Weight, 700);
    EXPECT_TRUE(log.Underline);
    EXPECT_FALSE(log.StrikeOut);
    EXPECT_FALSE(log.Italic);
    EXPECT_EQ(log.Quality, 4);
    EXPECT_EQ(log.Height, -17);
    EXPECT_EQ(log.PitchAndFamily, 1);
    EXPECT_EQ(log.FaceName, DefaultFontFace()); // "Default" in any case

    font.Name = "DejaVu Serif";
    font.Style = {fsItalic, fsStrikeOut};
    font.Pitch = fpVariable;
    log = CreateAntialiasedFontHandle(font);
    EXPECT_EQ(log.Weight, 400);
    EXPECT_TRUE(log.Italic);
    EXPECT_TRUE(log.StrikeOut);
    EXPECT_EQ(log.PitchAndFamily, 2);
    EXPECT_EQ(log.FaceName, "DejaVu Serif");
}

TEST(TextDrawingTest, WrapLinesToWidth) {
    struct TCase {
        const char* Text;
        int Width;
        std::vector<std::string> Lines;
    };
    const TCase cases[] = {
        // Narrower than one "X": untouched.
        {"alpha beta gamma", 9, {"alpha beta gamma"}},
        {"fits", 40, {"fits"}},
        // Words fill the line while first + next (without the blank) fits; the last word always moves on.
        {"aa bb cc dd", 50, {"aa bb", "cc dd"}},
        {"aa bb", 30, {"aa", "bb"}},
        // A comma stays with its word.
        {"one, two three", 60, {"one,", "two", "three"}},
        // One word too wide: cut after width div 10 + 1 characters, the rest wrapped again.
        {"abcdefghijklmn", 40, {"abcde", "fghij", "klmn"}},
        {"абвгдежзий", 30, {"абвг", "дежз", "ий"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(Wrapped(c.Text, c.Width), c.Lines) << c.Text;
}

TEST(TextDrawingTest, DrawTextCenteredWithoutWrapIgnoresCenter) {
    TFixedCanvas canvas;
    DrawTextCentered(&canvas, {100, 50, 140, 80}, 5, 6, "a long text here", false, true);
    ASSERT_EQ(canvas.Drawn.size(), 1u);
    EXPECT_EQ(canvas.Drawn[0].X, 105);
    EXPECT_EQ(canvas.Drawn[0].Y, 56);
    EXPECT_FALSE(canvas.Drawn[0].Clipped);
}

TEST(TextDrawingTest, DrawTextCenteredCentresWrappedLinesAndStopsBelowTheRectangle) {
    TFixedCanvas canvas;
    // 80 wide, 30 high: "aaaa bb" | "cc" | "ddd" ... only lines until Y reaches the bottom are drawn.
    DrawTextCentered(&canvas, {0, 0, 80, 30}, 0, 0, "aaaa bb cc\nddd\neeee\nff", true, true);
    ASSERT_EQ(canvas.Drawn.size(), 3u);
    EXPECT_EQ(canvas.Drawn[0].Text, "aaaa bb");
    EXPECT_EQ(canvas.Drawn[0].X, 80 / 2 - 70 / 2);
    EXPECT_EQ(canvas.Drawn[1].Text, "cc");
    EXPECT_EQ(canvas.Drawn[1].X, 40 - 10);
    EXPECT_EQ(canvas.Drawn[1].Y, 12);
    EXPECT_EQ(canvas.Drawn[2].Y, 24);
    EXPECT_TRUE(canvas.Drawn[2].Clipped);

    // A single line stays at X even when centring.
    TFixedCanvas single;
    DrawTextCentered(&single, {10, 10, 200, 100}, 3, 4, "short", true, true);
    ASSERT_EQ(single.Drawn.size(), 1u);
    EXPECT_EQ(single.Drawn[0].X, 13);
    EXPECT_EQ(single.Drawn[0].Y, 14);
}

} // namespace
} // namespace zf
