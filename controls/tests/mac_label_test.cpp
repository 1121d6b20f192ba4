// Shadowed labels and fading panels.
#include <gtest/gtest.h>

#include "controls/mac_label.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/bounds.h"
#include "vector/core/font.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

// Checks the label's shadow by counting pixels in its screenshot, and the panel's fade by running
// a clock under the test's control. Label builds white text, so that dark opaque pixels can be put
// down to the shadow, and WhiteAndBlack paints the label and sorts its pixels.
class MacLabelTest : public testing::ControlsTest {
protected:
    TvxMacLabel* Label() {
        auto* l = Add<TvxMacLabel>(10, 10, 120, 30);
        l->Font()->SetFamily("DejaVu Sans");
        l->Font()->SetSize(16);
        l->SetTextAlign(vxTextAlignNear);
        l->SetFontColor("#FFFFFFFF");
        l->SetText("Hello");
        return l;
    }
    // Counts the opaque pixels of each kind in the label's picture: white text and black shadow.
    static std::pair<int, int> WhiteAndBlack(TvxVisualObject* o) {
        Owned<TvxBitmap> shot(o->MakeScreenshot());
        int white = 0, black = 0;
        for (int y = 0; y < shot->Height(); ++y)
            for (int x = 0; x < shot->Width(); ++x) {
                const TvxColor c = shot->Pixels(x, y);
                // Alpha is the top byte; skipping values below 200 keeps the soft edges of the
                // glyphs out of both counts.
                if ((c >> 24) < 200) continue;
                // Red alone is enough, because white has it at 255 and black at 0.
                const unsigned red = (c >> 16) & 255;
                if (red > 200) ++white;
                if (red < 40) ++black;
            }
        return {white, black};
    }
};

TEST_F(MacLabelTest, TheShadowIsABlackCopyOnePixelHigher) {
    TvxMacLabel* l = Label();
    // Must come before the screenshot: the text size is 0 until the label has been painted, and is
    // measured afterwards.
    EXPECT_FLOAT_EQ(l->TextWidth(), 0);
    const auto [white, black] = WhiteAndBlack(l);
    EXPECT_GT(white, 20);
    // The text covers the shadow except along its upper edges.
    EXPECT_GT(black, 5);
    EXPECT_GT(l->TextWidth(), 20);
    EXPECT_GT(l->TextHeight(), 10);
    l->SetShadow(false);
    EXPECT_EQ(WhiteAndBlack(l).second, 0);
}

TEST_F(MacLabelTest, ShadowSettingsAndPadding) {
    TvxMacLabel* l = Label();
    l->SetShadowOpacity(1.5f);
    // Opacity is clamped to the range 0 to 1, so 1.5 becomes 1 and -1 becomes 0.
    EXPECT_FLOAT_EQ(l->ShadowOpacity(), 1);
    l->SetShadowOpacity(-1);
    EXPECT_FLOAT_EQ(l->ShadowOpacity(), 0);
    l->TextPadding()->SetLeft(4);
    // The padding set on the label has to arrive at the inner text object.
    auto* text = dynamic_cast<TvxText*>(l->FindResource("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->Padding()->Left(), 4);
    // The colour is that of the font fill.
    l->SetFontColor("#FF102030");
    EXPECT_EQ(l->FontColor(), "#FF102030");
}

TEST_F(MacLabelTest, APanelFadesInAndOut) {
    auto* panel = Add<TvxMacPanel>(0, 0, 100, 60);
    EXPECT_TRUE(panel->Corners().Empty());
    EXPECT_TRUE(panel->Sides().Empty());
    EXPECT_EQ(panel->Fill()->Color(), "#FF333333");
    // Every reading moves the clock on by 5, so time passes even while a call is still running.
    SetTimerClock([this] { return now += 5; });
    panel->Show(); // visible already: no fade
    EXPECT_FLOAT_EQ(panel->Opacity(), 1);
    panel->Hide();
    EXPECT_FALSE(panel->Visible());
    // Checked straight after Hide, with no Advance: the fade-out is over when the call returns.
    EXPECT_FLOAT_EQ(panel->Opacity(), 0);
    // Hiding a hidden panel must not disturb the Show that follows.
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(panel->Visible());
    Advance(300);
    EXPECT_FLOAT_EQ(panel->Opacity(), 1);
}

} // namespace
} // namespace zf
