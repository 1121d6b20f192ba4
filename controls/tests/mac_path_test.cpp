// Path controls and the buttons built on them: fades, the rectangle hit test, actions, the three button
// shapes, press-and-hold, and the information button.
#include <gtest/gtest.h>

#include "controls/mac_label.h"
#include "controls/mac_path.h"
#include "platform/lcl/actions.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"
#include "vector/scene/bitmap_effects.h"

namespace zf {
namespace {

// Drives path controls and their buttons through the controls fixture and reads back visibility,
// opacity, hits, captions, sizes and click counts. Time is simulated: calls checked as soon as
// they return get a clock that moves on with each reading, while effects that run on after the
// call are stepped with Advance. The class adds nothing of its own to the fixture.
class MacPathTest : public testing::ControlsTest {};

TEST_F(MacPathTest, ShowFadesBackToTheSavedOpacityAndHideEndsHidden) {
    auto* path = Add<TvxMacPath>(10, 10, 40, 40);
    path->Data()->SetData("M 0,0 L 10,0 L 10,10 Z");
    // Show and Hide are checked right after they return, so the clock has to move by itself while
    // they run; each reading adds 5.
    SetTimerClock([this] { return now += 5; });
    path->Show(0.1f); // never changed: fades to 1
    EXPECT_FLOAT_EQ(path->Opacity(), 1);
    // Hide has to remember this opacity: it ends at 0, and the next Show goes back to 0.6 instead
    // of 1.
    path->SetOpacity(0.6f);
    path->Hide(0.1f);
    EXPECT_FALSE(path->Visible());
    EXPECT_FLOAT_EQ(path->Opacity(), 0);
    path->Show(0.1f);
    EXPECT_TRUE(path->Visible());
    EXPECT_NEAR(path->Opacity(), 0.6f, 1e-5);
}

TEST_F(MacPathTest, HitsLieInTheInsetRectangleOfAPathWithPoints) {
    auto* path = Add<TvxMacPath>(10, 10, 40, 40);
    EXPECT_FALSE(path->PointInObject(20, 20)); // no path yet
    // A thin line: its outline holds almost nothing, its rectangle the whole object.
    path->Data()->SetData("M 0,0 L 10,0 Z");
    EXPECT_TRUE(path->PointInObject(2, 30));
    // An inset of 5 on each side moves the left edge from 0 to 5, so x = 2 drops out and x = 6
    // stays in; y = 30 still lies within 5 to 35.
    path->Spacing()->SetRect({5, 5, 5, 5});
    EXPECT_FALSE(path->PointInObject(2, 30));
    EXPECT_TRUE(path->PointInObject(6, 30));
}

TEST_F(MacPathTest, AnActionGivesItsCaptionOnlyToButtons) {
    Owned<TAction> action(Create<TAction>());
    action->SetName("actOpen");
    action->SetCaption("Open");
    action->SetHint("Opens a picture");
    auto* button = Add<TvxMacButton>(10, 10, 50, 50);
    button->SetText("actOpen");
    button->SetAction(action.get());
    EXPECT_EQ(button->Text(), "Open");
    EXPECT_EQ(button->GetHint(), "Opens a picture");
    auto* path = Add<TvxMacPath>(100, 10, 20, 20);
    path->SetAction(action.get());
    EXPECT_EQ(path->GetHint(), "Opens a picture");
    // Later changes follow; a freed action is let go.
    action->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    EXPECT_FALSE(path->Enabled());
    // The button still refers to the action here and must let go of it, or GetAction would return
    // a dangling pointer.
    action.reset();
    EXPECT_EQ(button->GetAction(), nullptr);
}

TEST_F(MacPathTest, ButtonShapesSizesAndStrokes) {
    auto* button = Add<TvxMacButton>(10, 10, 50, 50);
    EXPECT_EQ(button->Shape(), mbsRoundRect);
    // The arrow's measures follow from this height: the width becomes 2 x 30 = 60, and the glyph
    // fills the lower half, 15 high from y = 15.
    button->SetHeight(30);
    button->SetShape(mbsArrowLeft);
    EXPECT_FLOAT_EQ(button->Width(), 60);
    EXPECT_FLOAT_EQ(button->Glyph()->Position()->Y(), 15);
    EXPECT_FLOAT_EQ(button->Glyph()->Width(), 60);
    EXPECT_FLOAT_EQ(button->Glyph()->Height(), 15);
    struct Case {
        float side, thickness;
    };
    button->SetShape(mbsRoundRect);
    // The thickness fits side / 25 held between 1 and 2: 20 gives 0.8 and so 1, 40 gives 1.6, 50
    // gives 2, and 80 gives 3.2 and so 2.
    for (const Case& c : {Case{20, 1}, Case{40, 1.6f}, Case{50, 2}, Case{80, 2}}) {
        button->SetBounds(10, 10, c.side, c.side);
        EXPECT_FLOAT_EQ(button->StrokeThickness(), c.thickness) << c.side;
    }
}

TEST_F(MacPathTest, HoldingAButtonReplacesItsClick) {
    auto* button = Add<TvxMacButton>(10, 10, 50, 50);
    int clicks = 0, holds = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    button->SetOnHoldClick([&](TObject*) { ++holds; });
    const TvxPoint p = Centre(button);
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    Advance(510);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(clicks, 0);
    Click(button);
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(false);
    Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MacPathTest, AHiddenButtonFadesOutBeforeItGoes) {
    auto* button = Add<TvxMacButton>(10, 10, 50, 50);
    button->SetVisible(false);
    // Hiding starts a fade: after 300 the button is still visible but paler, after 600 it is gone.
    // Showing it again needs no time to pass.
    Advance(300);
    EXPECT_TRUE(button->Visible());
    EXPECT_LT(button->Opacity(), 1);
    Advance(300);
    EXPECT_FALSE(button->Visible());
    button->SetVisible(true);
    EXPECT_TRUE(button->Visible());
    EXPECT_FLOAT_EQ(button->Opacity(), 1);
}

TEST_F(MacPathTest, TheInfoButtonTogglesItsLabelAndGlow) {
    auto* info = Add<TvxInfoButton>(10, 10, 16, 16);
    auto* label = Add<TvxMacLabel>(40, 10, 200, 20);
    auto* control = Add<TvxControl>(10, 60, 40, 20);
    control->SetHint("What it does");
    info->SetInfoControl(control);
    info->SetInfoLabel(label);
    EXPECT_EQ(label->Text(), "What it does");
    EXPECT_FALSE(label->Visible());
    Click(info);
    EXPECT_TRUE(info->Active());
    EXPECT_TRUE(info->Glow()->Enabled());
    EXPECT_EQ(info->Fill()->Color(), "#FFE0E0E0");
    EXPECT_TRUE(label->Visible());
    Click(info);
    EXPECT_FALSE(info->Active());
    EXPECT_FALSE(label->Visible());
    // The button refers to this label, so freeing the label must clear that reference too.
    label->Free();
    EXPECT_EQ(info->InfoLabel(), nullptr);
}

} // namespace
} // namespace zf
