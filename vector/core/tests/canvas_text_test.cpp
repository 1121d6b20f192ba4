// Text on the GDI+ canvas: where drawn text lands for each alignment, how measuring agrees with the ink,
// outlines of text, the font fallback and the word-by-word layout. The font is DejaVu Sans Mono
// (fonts-dejavu-core); fc-match names the system's generic sans-serif family independently.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rtl/file_stream.h"
#include "testkit/run_tool.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/font.h"
#include "vector/core/gdip_binding.h"
#include "vector/core/gdip_classes.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

constexpr const char* FixedFamily = "DejaVu Sans Mono";
constexpr float FontSize = 20;

struct TInk {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // Right and Bottom exclusive
    int MaxAlpha = 0;
    bool Empty() const { return Right <= Left; }
    float CentreX() const { return (Left + Right) / 2.0f; }
    float CentreY() const { return (Top + Bottom) / 2.0f; }
};

// The box of every pixel with alpha at or above threshold, and the largest alpha.
TInk InkOf(const TvxBitmap& bitmap, int threshold = 1) {
    TInk ink{bitmap.Width(), bitmap.Height(), 0, 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const int alpha = int(bitmap.Pixels(x, y) >> 24);
            ink.MaxAlpha = std::max(ink.MaxAlpha, alpha);
            if (alpha < threshold) continue;
            ink.Left = std::min(ink.Left, x);
            ink.Top = std::min(ink.Top, y);
            ink.Right = std::max(ink.Right, x + 1);
            ink.Bottom = std::max(ink.Bottom, y + 1);
        }
    if (ink.Right == 0) ink = {};
    return ink;
}

int CountKind(const TvxPathData& path, TvxPathPointKind kind) {
    return int(std::count_if(path.Points().begin(), path.Points().end(),
                             [kind](const TvxPathPoint& p) { return p.Kind == kind; }));
}

class CanvasText : public ::testing::Test {
protected:
    void SetUp() override {
        InitGdiPlus();
        bitmap = MakeOwned<TvxBitmap>(400, 160);
        canvas = MakeOwned<TvxCanvasGdiPlus>(bitmap.get());
        canvas->SetMatrix(IdentityMatrix);
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFF000000);
        canvas->Font()->SetFamily(FixedFamily);
        canvas->Font()->SetSize(FontSize);
    }
    void TearDown() override { gWinPaintExtended = false; }

    void Erase() { std::fill(bitmap->Bits(), bitmap->Bits() + 400 * 160, 0u); }
    // The sum of all alpha: how much ink there is.
    long InkSum() const {
        long sum = 0;
        for (int i = 0; i < 400 * 160; ++i)
            sum += bitmap->Bits()[i] >> 24;
        return sum;
    }

    TInk Draw(const std::string& text, const TvxRect& r, TvxTextAlign align, TvxTextAlign valign,
              bool wrap = false, float opacity = 1) {
        Erase();
        canvas->FillText(r, r, text, wrap, opacity, align, valign);
        return InkOf(*bitmap);
    }

    Owned<TvxBitmap> bitmap;
    Owned<TvxCanvasGdiPlus> canvas;
};

const TvxRect Box{100, 30, 300, 130};

TEST_F(CanvasText, EachAlignmentPutsTheInkAtItsSide) {
    // Capitals without descenders: their ink lies between the baseline and the cap height.
    const std::string text = "HHHH";
    const TvxTextAlign aligns[] = {vxTextAlignNear, vxTextAlignCenter, vxTextAlignFar};
    for (TvxTextAlign h : aligns)
        for (TvxTextAlign v : aligns) {
            SCOPED_TRACE(std::to_string(int(h)) + "," + std::to_string(int(v)));
            const TInk ink = Draw(text, Box, h, v);
            ASSERT_FALSE(ink.Empty());
            // Four monospaced letters are about 4 x 0.6 em wide and 0.73 em high.
            EXPECT_NEAR(ink.Right - ink.Left, 4 * 0.6 * FontSize, 4);
            EXPECT_NEAR(ink.Bottom - ink.Top, 0.73 * FontSize, 2);
            switch (h) {
            case vxTextAlignNear:
                EXPECT_GE(ink.Left, Box.Left);
                EXPECT_LE(ink.Left, Box.Left + 6);
                break;
            case vxTextAlignFar:
                EXPECT_LE(ink.Right, Box.Right);
                EXPECT_GE(ink.Right, Box.Right - 6);
                break;
            default:
                EXPECT_NEAR(ink.CentreX(), (Box.Left + Box.Right) / 2, 2);
            }
            switch (v) {
            case vxTextAlignNear:
                EXPECT_GE(ink.Top, Box.Top);
                EXPECT_LE(ink.Top, Box.Top + 0.35 * FontSize);
                break;
            case vxTextAlignFar:
                EXPECT_LE(ink.Bottom, Box.Bottom);
                EXPECT_GE(ink.Bottom, Box.Bottom - 0.35 * FontSize);
                break;
            default:
                EXPECT_NEAR(ink.CentreY(), (Box.Top + Box.Bottom) / 2, 0.2 * FontSize);
            }
        }
}

TEST_F(CanvasText, TextIsNeitherTrimmedNorClipped) {
    // Far wider than its box: without wrapping the whole line is drawn, beyond the box on the right.
    const TvxRect narrow{100, 30, 140, 130};
    const TInk ink = Draw("HHHHHHHHHH", narrow, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR(ink.Right - ink.Left, 10 * 0.6 * FontSize, 4);
    EXPECT_GT(ink.Right, narrow.Right + 60);

    // With wrapping the words go onto lines of their own, each within the box.
    const TInk wrapped = Draw("HH HH HH", narrow, vxTextAlignNear, vxTextAlignNear, true);
    EXPECT_LE(wrapped.Right, narrow.Right + 1);
    EXPECT_GT(wrapped.Bottom - wrapped.Top, 2 * FontSize);
}

TEST_F(CanvasText, MeasuringAgreesWithTheInk) {
    struct Case {
        std::string text;
        TvxTextAlign h, v;
        bool wrap;
    };
    // Without wrapping the layout width is no limit (0), so only near alignment draws where it measures.
    const Case cases[] = {
        {"HHHH", vxTextAlignNear, vxTextAlignNear, false},
        {"Hello, world", vxTextAlignNear, vxTextAlignFar, false},
        {"Hello, world", vxTextAlignCenter, vxTextAlignCenter, true},
        {"HH\nHHHHHH", vxTextAlignFar, vxTextAlignFar, true},
        {"HH HH HH HH", vxTextAlignNear, vxTextAlignNear, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TvxRect layout = c.wrap ? TvxRect{100, 30, 170, 130} : Box;
        const TInk ink = Draw(c.text, layout, c.h, c.v, c.wrap);
        TvxRect measured = layout;
        canvas->MeasureText(measured, layout, c.text, c.wrap, c.h, c.v);
        // The laid-out box holds the ink, and is not much larger: side bearings and the line's ascent and
        // descent.
        EXPECT_LE(measured.Left, ink.Left + 1);
        EXPECT_GE(measured.Right, ink.Right - 1);
        EXPECT_LE(measured.Top, ink.Top + 1);
        EXPECT_GE(measured.Bottom, ink.Bottom - 1);
        EXPECT_LT((measured.Right - measured.Left) - (ink.Right - ink.Left), 0.6 * FontSize);
        EXPECT_LT((measured.Bottom - measured.Top) - (ink.Bottom - ink.Top), 0.6 * FontSize);
    }
    // The width grows by one advance per monospaced letter.
    TvxRect four{0, 0, 1000, 100};
    TvxRect eight = four;
    canvas->MeasureText(four, four, "HHHH", false, vxTextAlignNear, vxTextAlignNear);
    canvas->MeasureText(eight, eight, "HHHHHHHH", false, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR((eight.Right - eight.Left) - (four.Right - four.Left), 4 * 0.602 * FontSize, 0.5);
    EXPECT_NEAR(canvas->TextHeight("H"), four.Bottom - four.Top, 0.01);
}

TEST_F(CanvasText, MeasuringEmptyText) {
    TvxRect r{10, 20, 110, 70};
    canvas->MeasureText(r, r, "", false, vxTextAlignNear, vxTextAlignNear);
    EXPECT_EQ(r, (TvxRect{10, 20, 10, 70}));
    r = {10, 20, 110, 70};
    canvas->MeasureText(r, r, "", true, vxTextAlignNear, vxTextAlignNear);
    EXPECT_EQ(r, (TvxRect{10, 20, 110, 70}));
}

TEST_F(CanvasText, MeasuringWithoutGraphicsUsesAStandIn) {
    // A canvas of size 0 x 0 has no graphics of its own.
    auto empty = MakeOwned<TvxCanvasGdiPlus>(0, 0);
    ASSERT_EQ(empty->Graphics(), nullptr);
    empty->Font()->SetFamily(FixedFamily);
    empty->Font()->SetSize(FontSize);
    TvxRect a{0, 0, 1000, 100};
    TvxRect b = a;
    empty->MeasureText(a, a, "HHHH", false, vxTextAlignNear, vxTextAlignNear);
    canvas->MeasureText(b, b, "HHHH", false, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR(a.Right - a.Left, b.Right - b.Left, 0.01);
    EXPECT_EQ(empty->Graphics(), nullptr);
}

TEST_F(CanvasText, OpacityOfOneIsDrawnAtPointNineNine) {
    canvas->Font()->SetSize(60); // stems wide enough for fully covered pixels
    EXPECT_EQ(Draw("H", Box, vxTextAlignCenter, vxTextAlignCenter).MaxAlpha, 252); // round(0.99 * 255)
    EXPECT_NEAR(Draw("H", Box, vxTextAlignCenter, vxTextAlignCenter, false, 0.5f).MaxAlpha, 128, 1);
}

TEST_F(CanvasText, NothingIsDrawnWithoutAFillOrText) {
    EXPECT_TRUE(Draw("", Box, vxTextAlignNear, vxTextAlignNear).Empty());
    canvas->Fill()->SetStyle(vxBrushNone);
    EXPECT_TRUE(Draw("HH", Box, vxTextAlignNear, vxTextAlignNear).Empty());
    canvas->Fill()->SetStyle(vxBrushVisual); // no visual here: a transparent brush
    EXPECT_EQ(Draw("HH", Box, vxTextAlignNear, vxTextAlignNear).MaxAlpha, 0);
}

TEST_F(CanvasText, ScaledTextStillDraws) {
    TvxMatrix m = IdentityMatrix;
    m.m11 = 1.5f;
    m.m22 = 1.5f;
    canvas->SetMatrix(m);
    const TInk ink = Draw("HHHH", {0, 0, 200, 100}, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR(ink.Right - ink.Left, 1.5 * 4 * 0.6 * FontSize, 5);
}

TEST_F(CanvasText, TheFontChoosesTheRenderingHintAndScaledCallsPutItBack) {
    auto hint = [&] {
        TextRenderingHint h = TextRenderingHintSystemDefault;
        GdipGetTextRenderingHint(canvas->Graphics()->Native(), &h);
        return h;
    };
    canvas->Font()->SetClearType(true);
    EXPECT_EQ(hint(), TextRenderingHintClearTypeGridFit);
    canvas->Font()->SetClearType(false);
    EXPECT_EQ(hint(), TextRenderingHintAntiAlias);

    canvas->Font()->SetClearType(true);
    TvxMatrix m = IdentityMatrix;
    m.m11 = 1.5f;
    m.m22 = 1.5f;
    canvas->SetMatrix(m);
    Draw("HH", Box, vxTextAlignNear, vxTextAlignNear);
    TvxRect r = Box;
    canvas->MeasureText(r, r, "HH", false, vxTextAlignNear, vxTextAlignNear);
    EXPECT_EQ(hint(), TextRenderingHintClearTypeGridFit);
}

TEST_F(CanvasText, OutlinesHaveOneMoveAndOneClosePerFigure) {
    // Contours of the DejaVu glyphs: H one, O two, i two (dot and stem), 8 three.
    struct Case {
        std::string text;
        int figures;
    };
    const Case cases[] = {{"H", 1}, {"O", 2}, {"i", 2}, {"8", 3}, {"HO", 3}};
    canvas->Font()->SetFamily("DejaVu Sans");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto path = MakeOwned<TvxPathData>();
        ASSERT_TRUE(canvas->TextToPath(path.get(), {0, 0, 200, 100}, c.text, false, vxTextAlignNear,
                                       vxTextAlignNear));
        EXPECT_EQ(CountKind(*path, vxPathPointMoveTo), c.figures);
        EXPECT_EQ(CountKind(*path, vxPathPointClose), c.figures);
        // Every figure starts with its move: the first point, and the one after each close.
        ASSERT_FALSE(path->IsEmpty());
        EXPECT_EQ(path->Points().front().Kind, vxPathPointMoveTo);
        for (size_t i = 0; i + 1 < path->Points().size(); ++i) {
            if (path->Points()[i].Kind == vxPathPointClose) {
                EXPECT_EQ(path->Points()[i + 1].Kind, vxPathPointMoveTo);
            }
        }
    }
    // Straight letters are lines only; round ones have curves (three points each).
    auto h = MakeOwned<TvxPathData>();
    auto o = MakeOwned<TvxPathData>();
    canvas->TextToPath(h.get(), {0, 0, 200, 100}, "H", false, vxTextAlignNear, vxTextAlignNear);
    canvas->TextToPath(o.get(), {0, 0, 200, 100}, "O", false, vxTextAlignNear, vxTextAlignNear);
    EXPECT_EQ(CountKind(*h, vxPathPointCurveTo), 0);
    EXPECT_GT(CountKind(*h, vxPathPointLineTo), 0);
    EXPECT_GT(CountKind(*o, vxPathPointCurveTo), 0);
    EXPECT_EQ(CountKind(*o, vxPathPointCurveTo) % 3, 0);
}

TEST_F(CanvasText, OutlineLiesWhereTheTextIsDrawn) {
    const TvxRect r{50, 40, 350, 140};
    const TInk ink = Draw("HHHH", r, vxTextAlignNear, vxTextAlignNear, true);
    auto path = MakeOwned<TvxPathData>();
    ASSERT_TRUE(canvas->TextToPath(path.get(), r, "HHHH", true, vxTextAlignNear, vxTextAlignNear));
    const TvxRect bounds = path->GetBounds();
    EXPECT_NEAR(bounds.Left, ink.Left, 1.5);
    EXPECT_NEAR(bounds.Right, ink.Right, 1.5);
    EXPECT_NEAR(bounds.Top, ink.Top, 1.5);
    EXPECT_NEAR(bounds.Bottom, ink.Bottom, 1.5);
}

TEST_F(CanvasText, OutlineOfNothingLeavesThePath) {
    auto path = MakeOwned<TvxPathData>();
    path->MoveTo({1, 2});
    EXPECT_FALSE(canvas->TextToPath(path.get(), Box, "", false, vxTextAlignNear, vxTextAlignNear));
    EXPECT_EQ(path->Count(), 1);
}

TEST_F(CanvasText, MissingFamilyFallsBackToTheGenericSansFamily) {
    const std::string generic = testkit::RunTool("fc-match -f '%{family[0]}' sans-serif");
    ASSERT_FALSE(generic.empty());

    auto outline = [&](const std::string& family) {
        canvas->Font()->SetFamily(family);
        auto path = MakeOwned<TvxPathData>();
        EXPECT_TRUE(canvas->TextToPath(path.get(), Box, "Rag", false, vxTextAlignNear, vxTextAlignNear));
        return path->Points();
    };
    const auto fallback = outline("No Such Family 3141");
    ASSERT_NE(canvas->FontFamily(), nullptr);
    EXPECT_TRUE(canvas->FontFamily()->IsAvailable());
    EXPECT_EQ(fallback, outline(generic));
    EXPECT_NE(fallback, outline(FixedFamily));

    canvas->Font()->SetFamily("No Such Family 3141");
    EXPECT_FALSE(Draw("Rag", Box, vxTextAlignNear, vxTextAlignNear).Empty());
}

TEST_F(CanvasText, FontStylesMapToGdiPlus) {
    EXPECT_EQ(TvxCanvasGdiPlus::GPFontStyle(vxFontRegular), 0);
    EXPECT_EQ(TvxCanvasGdiPlus::GPFontStyle(vxFontBold), 1);
    EXPECT_EQ(TvxCanvasGdiPlus::GPFontStyle(vxFontItalic), 2);
    EXPECT_EQ(TvxCanvasGdiPlus::GPFontStyle(vxFontBoldItalic), 3);
    EXPECT_EQ(TvxCanvasGdiPlus::GPFontStyle(vxFontUnderline), 4);
    EXPECT_EQ(TvxCanvasGdiPlus::GPFontStyle(vxFontStrikeout), 8);

    // Bold ink is heavier than regular ink of the same text.
    Draw("HHHH", Box, vxTextAlignNear, vxTextAlignNear);
    const long regular = InkSum();
    canvas->Font()->SetStyle(vxFontBold);
    Draw("HHHH", Box, vxTextAlignNear, vxTextAlignNear);
    EXPECT_GT(InkSum(), regular * 5 / 4);
}

TEST_F(CanvasText, FontsLoadFromStreams) {
    const std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    auto stream = MakeOwned<TFileStream>(file, fmOpenRead);
    canvas->LoadFontFromStream(stream.get());
    ASSERT_NE(canvas->FontCollection(), nullptr);
    canvas->Font()->SetFamily("DejaVu Sans");
    canvas->Font()->SetFamily(FixedFamily); // found in the private collection now
    EXPECT_TRUE(canvas->FontFamily()->IsAvailable());
    const TInk ink = Draw("HHHH", Box, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR(ink.Right - ink.Left, 4 * 0.6 * FontSize, 4);
}

TEST_F(CanvasText, AFamilyWithoutTheStyleDrawsInOneItHasButGivesNoOutline) {
    // A private collection that holds only the bold face of DejaVu Sans Mono.
    auto stream = MakeOwned<TFileStream>(
        std::string("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"), fmOpenRead);
    canvas->LoadFontFromStream(stream.get());
    canvas->Font()->SetFamily("DejaVu Sans");
    canvas->Font()->SetFamily(FixedFamily);
    ASSERT_TRUE(canvas->FontFamily()->IsAvailable());
    ASSERT_FALSE(canvas->FontFamily()->IsStyleAvailable(FontStyleRegular));

    auto path = MakeOwned<TvxPathData>();
    path->MoveTo({1, 2});
    EXPECT_FALSE(canvas->TextToPath(path.get(), Box, "HH", false, vxTextAlignNear, vxTextAlignNear));
    EXPECT_EQ(path->Count(), 1);

    // Drawing takes the first style the family has: bold, as heavy as the installed bold face.
    Draw("HHHH", Box, vxTextAlignNear, vxTextAlignNear);
    const long fromPrivateBold = InkSum();
    auto installed = MakeOwned<TvxCanvasGdiPlus>(bitmap.get());
    installed->SetMatrix(IdentityMatrix);
    installed->Fill()->SetStyle(vxBrushSolid);
    installed->Fill()->SetSolidColor(0xFF000000);
    installed->Font()->SetFamily(FixedFamily);
    installed->Font()->SetSize(FontSize);
    installed->Font()->SetStyle(vxFontBold);
    Erase();
    installed->FillText(Box, Box, "HHHH", false, 1, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR(double(fromPrivateBold), double(InkSum()), InkSum() * 0.02);
}

TEST_F(CanvasText, WordByWordLayout) {
    gWinPaintExtended = true;
    // A hyphen ends a word without a space after it: "a-b" keeps the width of the whole text.
    const TInk plain = [&] {
        gWinPaintExtended = false;
        TInk ink = Draw("a-b", Box, vxTextAlignNear, vxTextAlignNear);
        gWinPaintExtended = true;
        return ink;
    }();
    const TInk words = Draw("a-b", Box, vxTextAlignNear, vxTextAlignNear);
    EXPECT_NEAR(words.Left, plain.Left, 1);
    EXPECT_NEAR(words.Right, plain.Right, 1);

    // CR LF is one line break, like LF alone; two breaks leave an empty line.
    const TInk crlf = Draw("H\r\nH", Box, vxTextAlignNear, vxTextAlignNear);
    const TInk lf = Draw("H\nH", Box, vxTextAlignNear, vxTextAlignNear);
    const TInk two = Draw("H\n\nH", Box, vxTextAlignNear, vxTextAlignNear);
    EXPECT_EQ(crlf.Bottom, lf.Bottom);
    EXPECT_GT(two.Bottom, lf.Bottom + FontSize / 2);

    // Words that do not fit go to the next line; vertical alignment uses the laid-out height.
    const TvxRect narrow{100, 30, 170, 130};
    const TInk wrapped = Draw("HHH HHH HHH", narrow, vxTextAlignNear, vxTextAlignFar, true);
    EXPECT_LE(wrapped.Right, narrow.Right + 1);
    EXPECT_LE(wrapped.Bottom, narrow.Bottom);
    EXPECT_GE(wrapped.Bottom, narrow.Bottom - 0.35 * FontSize);
    EXPECT_GT(wrapped.Bottom - wrapped.Top, 2 * FontSize);

    // A comma followed by a space does not stretch the measured height: centred text stays centred.
    const TInk centred = Draw("HH, HH", Box, vxTextAlignNear, vxTextAlignCenter);
    EXPECT_NEAR(centred.CentreY(), (Box.Top + Box.Bottom) / 2, 0.2 * FontSize);
}

} // namespace
} // namespace zf
