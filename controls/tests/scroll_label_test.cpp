// The scroll label on a clock the test moves: the delay before the text starts, the one-unit steps at
// Speed that turn at either end, leaving early, the glide back to the resting place, the resting places of
// the alignments and the overflow marks.
#include <gtest/gtest.h>

#include "controls/mac_label.h"
#include "controls/scroll_label.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/scene/kit_timers.h"

namespace zf {
namespace {

class ScrollLabelTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacScrollLabel* label = nullptr;
    int starts = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        label = Add<TvxMacScrollLabel>(10, 10, 120, 15);
        label->SetOnStartScrolling([this](TObject* Sender) {
            EXPECT_EQ(Sender, label);
            ++starts;
        });
    }
    // A text of a fixed width, so that the overflow is known to the unit.
    void TextWidth(float Width, TvxTextAlign Align = vxTextAlignNear) {
        label->Label()->SetAutoSize(false);
        label->Label()->SetWidth(Width);
        label->SetTextAlign(Align);
    }
    float X() { return label->Label()->Position()->X(); }
};

TEST_F(ScrollLabelTest, ATextSixtyTooLongReachesItsEndInSixtyStepsAndTurns) {
    TextWidth(180);
    label->MouseEnter();
    Advance(990);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(X(), 0);
    Advance(10);
    EXPECT_EQ(starts, 1);
    Advance(1770);
    EXPECT_FLOAT_EQ(X(), -59);
    Advance(30);
    EXPECT_FLOAT_EQ(X(), -60) << "60 steps of 30 ms";
    Advance(30);
    EXPECT_FLOAT_EQ(X(), -59) << "turned at the right end";
    Advance(59 * 30);
    EXPECT_FLOAT_EQ(X(), 0);
    Advance(30);
    EXPECT_FLOAT_EQ(X(), -1) << "turned at the left end";
    EXPECT_EQ(starts, 1);

    // Leaving glides back to the resting place and rearms the delay.
    label->MouseLeave();
    Advance(400);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(label->Timer()->Enabled());
    EXPECT_EQ(label->Timer()->Interval(), 1000u);
}

TEST_F(ScrollLabelTest, LeavingBeforeTheDelayStartsNothing) {
    TextWidth(180);
    label->MouseEnter();
    Advance(600);
    label->MouseLeave();
    Advance(2000);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(X(), 0);
}

// A long text as the program sets it (the label sizes itself): one line, wider than the label, that slides.
TEST_F(ScrollLabelTest, ALongTextStaysOneLineAndScrolls) {
    label->SetText("/home/someone/Pictures/2026/Holidays by the sea/IMG_20260812_101530.jpg");
    const float line = label->Label()->Height();
    EXPECT_GT(label->Label()->Width(), 240) << "as wide as its text";
    label->SetText("x");
    EXPECT_FLOAT_EQ(label->Label()->Height(), line) << "the long text took one line";
    label->SetText("/home/someone/Pictures/2026/Holidays by the sea/IMG_20260812_101530.jpg");
    label->MouseEnter();
    Advance(1000 + 30 * 20);
    EXPECT_EQ(starts, 1);
    EXPECT_LT(X(), -10);
}

TEST_F(ScrollLabelTest, AFittingTextNeverMovesAndShowsNoMarks) {
    TextWidth(80);
    label->SetShowCaret(true);
    label->MouseEnter();
    EXPECT_FALSE(label->Timer()->Enabled());
    Advance(3000);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollLabelTest, AlignmentsRestAtTheirPlaces) {
    struct Case {
        TvxTextAlign Align;
        float Width, Rest;
    } cases[] = {{vxTextAlignNear, 180, 0},   {vxTextAlignCenter, 180, -30}, {vxTextAlignFar, 180, -60},
                 {vxTextAlignCenter, 80, 20}, {vxTextAlignFar, 80, 40}};
    for (const Case& c : cases) {
        TextWidth(c.Width, c.Align);
        EXPECT_FLOAT_EQ(label->RestingX(), c.Rest);
        EXPECT_FLOAT_EQ(X(), c.Rest);
    }
}

TEST_F(ScrollLabelTest, TheMarksShowWhereTextIsCut) {
    struct Case {
        TvxTextAlign Align;
        bool Left, Right;
    } cases[] = {{vxTextAlignNear, false, true}, {vxTextAlignFar, true, false}, {vxTextAlignCenter, true, true}};
    label->SetShowCaret(true);
    label->SetText("");
    for (const Case& c : cases) {
        TextWidth(180, c.Align);
        label->Label()->SetHeight(15);
        TvxBitmap shot(120, 15);
        shot.Clear(0);
        label->PaintTo(shot.Canvas(), {0, 0, 120, 15});
        // The marks are orange at opacity 0.8; the empty text paints nothing.
        auto orange = [&](int X) {
            const TvxColor p = shot.Pixels(X, 7);
            // Premultiplied: red equals alpha, green about 0x90/0xFF of it, no blue.
            const unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            return a > 0x40 && r == a && g > a / 2 && g < a && b == 0;
        };
        EXPECT_EQ(orange(2), c.Left) << int(c.Align);
        EXPECT_EQ(orange(117), c.Right) << int(c.Align);
    }
}

} // namespace
} // namespace zf
