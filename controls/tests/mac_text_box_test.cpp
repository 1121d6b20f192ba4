// The self-painted text box: its defaults, what it draws in plain and outline modes (shadow pass first, one
// unit lower, clipped to the text rectangle), the dimmed look and deaf clicks of a disabled box, and the
// stretched outline of a short read-out on the real canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/mac_text_box.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using namespace testing;

// Keeps the text and outline passes with the fill colour and font each was drawn with.
class TTextBoxCanvas : public TRecordingSceneCanvas {
public:
    TTextBoxCanvas() : TRecordingSceneCanvas(200, 100) {}
    // One entry per drawing call, in call order, so the shadow and the text are told apart by
    // their place in the list. Fields that a call does not carry hold fixed values: "to-path" has
    // no colour and opacity 1, "path" has no font family and no word wrap.
    struct Pass {
        std::string Kind; // "text", "path" or "to-path"
        TvxRect Rect;
        std::string Color;
        float Opacity = 1;
        bool WordWrap = false;
        TvxTextAlign Horz = vxTextAlignCenter, Vert = vxTextAlignCenter;
        std::string Family;
    };
    std::vector<Pass> Passes;
    // What TextToPath returns; false plays a text that makes no outline.
    bool PathMade = true;

    void FillText(const TvxRect& r, const TvxRect& c, const std::string& text, bool w, float o, TvxTextAlign a,
                  TvxTextAlign v) override {
        // Fill colour and font are copied at the moment of the call, because the box changes the
        // canvas fill between the shadow and the text.
        Passes.push_back({"text", r, Fill()->Color(), o, w, a, v, Font()->Family()});
        TRecordingSceneCanvas::FillText(r, c, text, w, o, a, v);
    }
    // Records the layout request but leaves the path data untouched and does not call the base
    // class, so this step shows up in Passes and not in Calls or Names.
    bool TextToPath(TvxPathData*, const TvxRect& r, const std::string&, bool w, TvxTextAlign a,
                    TvxTextAlign v) override {
        Passes.push_back({"to-path", r, "", 1, w, a, v, Font()->Family()});
        return PathMade;
    }
    void FillPath(TvxPathData* p, const TvxRect& r, float o) override {
        Passes.push_back({"path", r, Fill()->Color(), o, false, vxTextAlignCenter, vxTextAlignCenter, ""});
        TRecordingSceneCanvas::FillPath(p, r, o);
    }
};

void ExpectRect(const TvxRect& r, float Left, float Top, float Right, float Bottom) {
    EXPECT_FLOAT_EQ(r.Left, Left);
    EXPECT_FLOAT_EQ(r.Top, Top);
    EXPECT_FLOAT_EQ(r.Right, Right);
    EXPECT_FLOAT_EQ(r.Bottom, Bottom);
}

class MacTextBoxTest : public ControlsTest {
protected:
    TvxMacTextBox* box = nullptr;
    Owned<TTextBoxCanvas> canvas = MakeOwned<TTextBoxCanvas>();

    void SetUp() override {
        ControlsTest::SetUp();
        box = Add<TvxMacTextBox>(10, 10, 100, 20);
    }
    // Both logs are cleared first, so a second paint in the same test is judged alone. The box
    // gets its canvas setting reset afterwards and does not keep pointing at the test's canvas.
    void PaintOnCanvas() {
        canvas->Calls.clear();
        canvas->Passes.clear();
        box->SetTempCanvas(canvas.get());
        box->Paint();
        box->SetTempCanvas(nullptr);
    }
};

TEST_F(MacTextBoxTest, ANewBoxIsABlackRectangleWithWhiteCentredText) {
    EXPECT_EQ(box->Fill()->Style(), vxBrushSolid);
    EXPECT_EQ(box->Fill()->Color(), "#FF000000");
    EXPECT_EQ(box->FontFill()->Color(), "#FFFFFFFF");
    EXPECT_EQ(box->Font()->Family(), "Tahoma");
    EXPECT_FLOAT_EQ(box->Font()->Size(), 11);
    EXPECT_EQ(box->ShadowColor(), "#FF1F1F1F");
    EXPECT_EQ(box->HorzTextAlign(), vxTextAlignCenter);
    EXPECT_EQ(box->VertTextAlign(), vxTextAlignCenter);
    EXPECT_TRUE(box->TextPadding()->MarginEmpty());
    EXPECT_FALSE(box->AutoScale() || box->WordWrap() || box->ShowShadow());
    EXPECT_FALSE(box->CanFocused());
}

TEST_F(MacTextBoxTest, OnlyChangesRepaintAndANilFontIsIgnored) {
    box->SetText("Hue/Saturation");
    // The list grows with repaint requests, so an unchanged size proves that the three setters
    // below, each given the value already set, asked for none.
    const size_t asked = scene.UpdateRects.size();
    box->SetText("Hue/Saturation");
    box->SetHorzTextAlign(vxTextAlignCenter);
    box->SetShowShadow(false);
    EXPECT_EQ(scene.UpdateRects.size(), asked);
    // Texts compare exactly.
    box->SetText("hue/saturation");
    EXPECT_GT(scene.UpdateRects.size(), asked);

    TvxFont other;
    other.SetFamily("DejaVu Sans");
    other.SetSize(12);
    const size_t beforeFont = scene.UpdateRects.size();
    box->SetFont(&other);
    EXPECT_EQ(box->Font()->Family(), "DejaVu Sans");
    EXPECT_GT(scene.UpdateRects.size(), beforeFont); // through the font's own change notice
    box->SetFont(nullptr);
    EXPECT_EQ(box->Font()->Family(), "DejaVu Sans");
    EXPECT_FLOAT_EQ(box->Font()->Size(), 12);
    const size_t beforePadding = scene.UpdateRects.size();
    // The change goes to the padding object and not through a setter of the box, so the box has to
    // be told of it to repaint.
    box->TextPadding()->SetLeft(8);
    EXPECT_GT(scene.UpdateRects.size(), beforePadding);
}

TEST_F(MacTextBoxTest, AnEmptyTextPaintsOnlyTheRectangle) {
    PaintOnCanvas();
    EXPECT_EQ(canvas->Names(), (std::vector<std::string>{"FillRect", "DrawRect"}));
}

TEST_F(MacTextBoxTest, PlainTextSitsOneUnitBelowItsPaddingWithTheShadowDrawnFirst) {
    box->SetText("0x0");
    // Four different paddings, so that swapped sides would show. In the 100 by 20 box the text
    // rectangle gets left 8, top 2 + 1 = 3, right 100 - 6 = 94 and bottom 20 - 3 = 17; the shadow
    // uses the same rectangle moved down by 1.
    box->TextPadding()->SetRect({8, 2, 6, 3});
    box->SetShowShadow(true);
    box->SetWordWrap(true);
    box->SetHorzTextAlign(vxTextAlignNear);
    box->SetVertTextAlign(vxTextAlignFar);
    box->Font()->SetFamily("DejaVu Sans");
    auto* green = NewSolidBrush("#FF00FF00");
    box->SetFontFill(green);
    // The brush is let go before the paint, so the green found below must not depend on the test
    // still holding it.
    green->Free();
    PaintOnCanvas();

    EXPECT_EQ(canvas->Names(), (std::vector<std::string>{"FillRect", "DrawRect", "SaveCanvas", "IntersectClipRect",
                                                         "FillText", "FillText", "RestoreCanvas"}));
    ExpectRect(canvas->Calls[3].Rect, 8, 3, 94, 17); // both passes clipped to the unmoved text rectangle
    ASSERT_EQ(canvas->Passes.size(), 2u);
    const auto& shadow = canvas->Passes[0];
    const auto& text = canvas->Passes[1];
    // The bottom edge of 18 lies one unit past the clip at 17, so the lowest row of the shadow is
    // cut off.
    ExpectRect(shadow.Rect, 8, 4, 94, 18);
    EXPECT_EQ(shadow.Color, "#FF1F1F1F");
    ExpectRect(text.Rect, 8, 3, 94, 17);
    EXPECT_EQ(text.Color, "#FF00FF00");
    for (const auto& pass : canvas->Passes) {
        EXPECT_TRUE(pass.WordWrap);
        EXPECT_EQ(pass.Horz, vxTextAlignNear);
        EXPECT_EQ(pass.Vert, vxTextAlignFar);
        EXPECT_EQ(pass.Family, "DejaVu Sans");
        EXPECT_FLOAT_EQ(pass.Opacity, 1);
    }
}

TEST_F(MacTextBoxTest, ADisabledBoxDimsItsTextAndIgnoresClicks) {
    int clicks = 0;
    box->SetOnClick([&](TObject*) { ++clicks; });
    box->SetText("Loading Frame");
    Click(box);
    EXPECT_EQ(clicks, 1);

    box->SetOpacity(0.5f);
    box->SetEnabled(false);
    Click(box);
    // The direct call must be refused as well, not just the click made through the fixture.
    box->Click();
    EXPECT_EQ(clicks, 1);
    PaintOnCanvas();
    // Two calls for the rectangle, then save, clip, one text pass and restore: without a shadow
    // there is no second FillText.
    ASSERT_EQ(canvas->Calls.size(), 6u);
    EXPECT_EQ(canvas->Calls[0].Name, "FillRect");
    EXPECT_FLOAT_EQ(canvas->Calls[0].Opacity, 0.5f); // the rectangle as usual
    ASSERT_EQ(canvas->Passes.size(), 1u);
    // The box's own 0.5 times the 0.3 of a disabled text.
    EXPECT_FLOAT_EQ(canvas->Passes[0].Opacity, 0.15f);
}

TEST_F(MacTextBoxTest, AnOutlineIsLaidOutInTheBoxAndStretchedOverItLessThreeUnits) {
    box->SetText("0x0");
    box->SetAutoScale(true);
    box->SetShowShadow(true);
    box->SetShadowColor("#FF102030");
    box->SetWordWrap(true);                      // no effect here
    box->TextPadding()->SetRect({8, 8, 8, 8});   // nor this
    PaintOnCanvas();

    ASSERT_EQ(canvas->Passes.size(), 3u);
    EXPECT_EQ(canvas->Passes[0].Kind, "to-path");
    ExpectRect(canvas->Passes[0].Rect, 0, 0, 100, 20);
    EXPECT_FALSE(canvas->Passes[0].WordWrap);
    EXPECT_EQ(canvas->Passes[1].Kind, "path");
    EXPECT_EQ(canvas->Passes[1].Color, "#FF102030");
    // The box of 100 by 20 less 3 on each side is 3, 3, 97, 17; the shadow is that rectangle one
    // unit lower. The padding of 8 would have given a left edge of 8.
    ExpectRect(canvas->Passes[1].Rect, 3, 4, 97, 18);
    EXPECT_EQ(canvas->Passes[2].Kind, "path");
    EXPECT_EQ(canvas->Passes[2].Color, "#FFFFFFFF");
    ExpectRect(canvas->Passes[2].Rect, 3, 3, 97, 17);
    EXPECT_EQ(canvas->Names().back(), "RestoreCanvas");

    // A text that makes no outline draws nothing more, and the canvas is still put back.
    canvas->PathMade = false;
    PaintOnCanvas();
    EXPECT_EQ(canvas->Passes.size(), 1u);
    EXPECT_EQ(canvas->Names(), (std::vector<std::string>{"FillRect", "DrawRect", "SaveCanvas", "RestoreCanvas"}));
}

// Bounds of the pixels whose colour passes Match, in a screenshot of the box.
template <class F> TvxRect PixelBounds(TvxBitmap* Shot, F Match) {
    // The bounds start inside out, so the first match sets all four edges and no match leaves
    // Right at -1, which the dimmed check relies on. Right and Bottom lie one past the last match:
    // a last column of 76 gives 77.
    TvxRect b{1e9f, 1e9f, -1, -1};
    for (int y = 0; y < Shot->Height(); ++y)
        for (int x = 0; x < Shot->Width(); ++x)
            if (Match(Shot->Pixels(x, y))) {
                b.Left = std::min(b.Left, float(x));
                b.Top = std::min(b.Top, float(y));
                b.Right = std::max(b.Right, float(x + 1));
                b.Bottom = std::max(b.Bottom, float(y + 1));
            }
    return b;
}

// Reads the colour as alpha, red, green, blue from the top byte down. Blue is not looked at; the
// green part is what separates white from the red shadow.
bool Whitish(TvxColor c) { return (c >> 24) > 200 && ((c >> 16) & 255) > 128 && ((c >> 8) & 255) > 128; }
// Green between 60 and 128 counts as neither colour, which keeps blended edge pixels between white
// text and red shadow out of both bounds.
bool Reddish(TvxColor c) { return (c >> 24) > 200 && ((c >> 16) & 255) > 128 && ((c >> 8) & 255) < 60; }

TEST_F(MacTextBoxTest, OnTheRealCanvasAShortReadOutFillsTheBoxAndTheShadowShowsOneRowLower) {
    box->SetBounds(10, 10, 80, 30);
    box->Font()->SetFamily("DejaVu Sans");
    box->SetText("0x0");
    box->SetAutoScale(true);
    Owned<TvxBitmap> outline(box->MakeScreenshot());
    const TvxRect b = PixelBounds(outline.get(), Whitish);
    // Stretched on both axes to the box less 3 units on every side (edge pixels may stay below the threshold).
    EXPECT_NEAR(b.Left, 3, 1);
    EXPECT_NEAR(b.Top, 3, 1);
    EXPECT_NEAR(b.Right, 77, 1);
    EXPECT_NEAR(b.Bottom, 27, 1);

    box->SetAutoScale(false);
    box->Font()->SetSize(14);
    box->SetShowShadow(true);
    box->SetShadowColor("#FFFF0000");
    Owned<TvxBitmap> plain(box->MakeScreenshot());
    const TvxRect text = PixelBounds(plain.get(), Whitish);
    const TvxRect shadow = PixelBounds(plain.get(), Reddish);
    // Without a match Left is 1e9 and Right is -1, so these two checks stop the test before empty
    // bounds are compared.
    ASSERT_GT(text.Right, text.Left);
    ASSERT_GT(shadow.Right, shadow.Left);
    EXPECT_FLOAT_EQ(shadow.Bottom, text.Bottom + 1);
    // The stretched outline was about 77 - 3 = 74 wide, so a width under 40 shows that the
    // stretching is off.
    EXPECT_LT(text.Right - text.Left, 40); // plain text keeps its size

    box->SetEnabled(false);
    Owned<TvxBitmap> dimmed(box->MakeScreenshot());
    // White at 0.3 over the black fill comes to about 77 of 255, below the 128 that Whitish asks
    // for.
    EXPECT_LT(PixelBounds(dimmed.get(), Whitish).Right, 0); // no full white left at 0.3 opacity
}

} // namespace
} // namespace zf
