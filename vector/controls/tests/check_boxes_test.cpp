// Check boxes and radio buttons: toggling by mouse and keys, the mark's colours and small size, and the
// groups of radio buttons.
#include <gtest/gtest.h>

#include "vector/controls/check_boxes.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/scene/path_object.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using testing::ControlsTest;

// Checks how check boxes and radio buttons change state and what they show for it. Input comes
// from mouse, keys or direct setters; IsChecked gives the resulting state and OnChange counts or
// logs the changes. The tests of the look read the style parts, the background rectangle and the
// mark path, after the properties are set. The last test follows one check through a group of
// radio buttons and records the order in which they report.
class CheckBoxTest : public ControlsTest {};

TEST_F(CheckBoxTest, ClickTogglesOnceAndAReleaseOutsideDoesNot) {
    auto* box = Add<TvxCheckBox>(10, 10, 120, 19);
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    Click(box);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(changes, 1);
    // 20,20 lies inside the box, which spans 10 to 130 by 10 to 29. The release far outside must
    // then leave both the state and the count as they were.
    scene.MouseDownAt(mbLeft, 20, 20);
    scene.MouseMoveTo(300, 250, {ssLeft});
    EXPECT_FALSE(box->IsPressed());
    scene.MouseUpAt(mbLeft, 300, 250);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(changes, 1);
    // Two toggles bring the box back to checked, so the count going from 1 to 3 is what proves
    // that both keys worked.
    for (uint16_t key : {uint16_t(32), uint16_t(13)}) {
        char32_t ch = 0;
        box->KeyDown(key, ch, {});
    }
    EXPECT_TRUE(box->IsChecked()) << "Space and Enter each toggle";
    EXPECT_EQ(changes, 3);
}

TEST_F(CheckBoxTest, MarkColours) {
    struct Case {
        const char* What;
        TvxCheckSize Size;
        std::string Color;
        bool ShowUnchecked, Checked;
        bool Visible;
        const char* Fill;
    } cases[] = {
        {"own colour", vxCheckNormal, "#FF00FF00", false, true, true, "#FF00FF00"},
        {"empty colour gives the default", vxCheckNormal, "", false, true, true, "#FFFFA500"},
        {"small ignores the colour", vxCheckSmall, "#FF00FF00", false, true, true, "#CCCCCCCC"},
        {"faint unchecked mark", vxCheckNormal, "#FF00FF00", true, false, true, "#30FFFFFF"},
    };
    // The size wins over the colour: a small box shows #CCCCCCCC even with a colour of its own.
    // Likewise an unchecked mark made visible by ShowUnchecked takes a faint white and not the
    // chosen green.
    for (const Case& c : cases) {
        auto* box = Add<TvxCheckBox>(10, 10, 120, 19);
        box->SetCheckmarkColor(c.Color);
        box->SetCheckSize(c.Size);
        box->SetShowUnchecked(c.ShowUnchecked);
        box->SetIsChecked(c.Checked);
        TvxPath* mark = box->MarkPart();
        ASSERT_NE(mark, nullptr) << c.What;
        EXPECT_EQ(mark->Visible(), c.Visible) << c.What;
        EXPECT_EQ(mark->Fill()->Color(), c.Fill) << c.What;
        box->Free();
    }
    auto* hidden = Add<TvxCheckBox>(10, 10, 120, 19);
    EXPECT_FALSE(hidden->MarkPart()->Visible()) << "unchecked without ShowUnchecked";
}

TEST_F(CheckBoxTest, SmallCheckBoxBackgroundIs12Square) {
    auto* box = Add<TvxCheckBox>(10, 10, 120, 19);
    // The control itself stays 120 by 19; only the parts shrink, the background to 12 by 12 and
    // the mark inside it to a width of 9.
    box->SetCheckSize(vxCheckSmall);
    TvxRectangle* back = box->BackgroundPart();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->Width(), 12);
    EXPECT_FLOAT_EQ(back->Height(), 12);
    EXPECT_FLOAT_EQ(back->Padding()->Top(), 0.5f);
    EXPECT_FLOAT_EQ(box->MarkPart()->Width(), 9);
}

TEST_F(CheckBoxTest, SetDataTakesBooleansAndEvents) {
    auto* box = Add<TvxCheckBox>(10, 10, 120, 19);
    box->SetData(Variant(true));
    EXPECT_TRUE(box->IsChecked());
    // Only a Boolean true checks the box. A 1 is not converted, and since the box was checked just
    // before, the result shows that a number clears it and is not merely ignored.
    box->SetData(Variant(1));
    EXPECT_FALSE(box->IsChecked()) << "a number clears it";
    EXPECT_EQ(box->GetData().AsBoolean(), false);
}

TEST_F(CheckBoxTest, PathCheckBoxPutsItsPathIntoTheMark) {
    auto* box = Add<TvxPathCheckBox>(10, 10, 120, 19);
    // The mark is looked up by its resource name, because MarkPart finds only a mark that lies
    // inside a background and gives null here.
    auto* mark = dynamic_cast<TvxPath*>(box->FindResource("checkmark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->Data()->IsEmpty());
    EXPECT_EQ(box->MarkPart(), nullptr) << "its mark is not inside a background";
    // Checking must work although MarkPart is null, so code that updates the mark cannot take that
    // part for granted.
    box->SetIsChecked(true);
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(CheckBoxTest, RadioButtonsOfAGroupExcludeEachOther) {
    auto* a = Add<TvxRadioButton>(10, 10, 120, 19);
    auto* b = Add<TvxRadioButton>(10, 40, 120, 19);
    auto* c = Add<TvxRadioButton>(10, 70, 120, 19);
    auto* other = Add<TvxRadioButton>(10, 100, 120, 19);
    auto* cased = Add<TvxRadioButton>(10, 130, 120, 19);
    for (auto* r : {a, b, c}) r->SetGroupName("g");
    other->SetGroupName("h");
    cased->SetGroupName("G");
    // Both are checked before any handler is attached and must stay checked while the group g
    // changes below.
    other->SetIsChecked(true);
    cased->SetIsChecked(true);
    std::vector<std::string> log;
    // Each handler keeps its own copy of the name, as the loop variable is gone by the time the
    // handler runs. The log is shared by reference.
    for (auto [r, n] : {std::pair{a, "a"}, {b, "b"}, {c, "c"}})
        r->SetOnChange([&log, n = std::string(n)](TObject*) { log.push_back(n); });
    // Nothing in the group is checked yet, so this logs just b. Checking c then unchecks b, which
    // logs b again, and logs c last. The first button never changes and so never reports.
    b->SetIsChecked(true);
    c->SetIsChecked(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b", "c"})) << "the others first, then this one";
    EXPECT_FALSE(a->IsChecked());
    EXPECT_FALSE(b->IsChecked());
    EXPECT_TRUE(c->IsChecked());
    EXPECT_TRUE(other->IsChecked()) << "another group is left alone";
    EXPECT_TRUE(cased->IsChecked()) << "group names differing in case are different groups";
    log.clear();
    // Unlike a check box, a checked radio button does not toggle off on a click, and as nothing
    // changes, no event fires.
    Click(c);
    EXPECT_TRUE(c->IsChecked()) << "the checked one stays checked";
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace zf
