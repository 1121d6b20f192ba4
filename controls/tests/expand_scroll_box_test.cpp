// The expandable scroll box and its sections: the stacking (invisible sections take no room), the one-open
// rules with the section scrolled into view, the open section that fills the height, Ctrl on a header
// opening or closing all, a hidden header that freezes the section, a section's own click handler, the
// header's hover look and the section's own check box lined up with the button and caption.
#include <gtest/gtest.h>

#include <vector>

#include "controls/expand_scroll_box.h"
#include "controls/unit_services.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests/test_scene.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

// A box whose modifiers the test holds, and that keeps what it scrolled into view.
class TTestExpandBox : public TvxMacExpandScrollBox {
public:
    using TvxMacExpandScrollBox::TvxMacExpandScrollBox;
    // The modifier keys the box is to see as pressed. Empty means none.
    TShiftState Held;
    std::vector<TvxVisualObject*> Scrolled;
    // The box asks this method for the modifiers, so a test can set Ctrl or Alt without a
    // keyboard.
    TShiftState CurrentShiftState() override { return Held; }
    // Notes the object first and then lets the base class scroll as usual, so the behaviour under
    // test stays the same.
    void ScrollIntoView(TvxVisualObject* AObject) override {
        Scrolled.push_back(AObject);
        TvxMacExpandScrollBox::ScrollIntoView(AObject);
    }
};

// Make fills box and sections, and the tests then work on the sections by index. The sections
// belong to the box, so the list just points at them and frees nothing.
class ExpandScrollBoxTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TTestExpandBox* box = nullptr;
    std::vector<TvxMacScrollBoxExpander*> sections;

    // Builds a box with Count open sections, each with 40 of content. The type is set before the
    // first section is added, and the closing Realign stacks them once their heights are known. It
    // appends to sections, so it is meant to be called once per test.
    void Make(int Count, TvxMacScrollBoxExpanderType Type, float Height = 300) {
        box = Add<TTestExpandBox>(10, 10, 200, Height);
        box->SetExpanderType(Type);
        for (int i = 0; i < Count; ++i) {
            auto* s = Create<TvxMacScrollBoxExpander>(box);
            box->AddObject(s);
            s->SetText("Section " + std::to_string(i));
            s->ApplyResource();
            s->SetContentHeight(40);
            sections.push_back(s);
        }
        box->Realign();
    }
    // The open state of each section in the order of creation, for comparison with a whole list.
    std::vector<bool> Open() {
        std::vector<bool> out;
        for (auto* s : sections) out.push_back(s->IsExpanded());
        return out;
    }
    // Goes straight to the click handler with the header as sender. No mouse is involved, so the
    // keys in Held alone decide the variant.
    void ClickHeader(TvxMacScrollBoxExpander* s) { s->HeaderClick(s->Header()); }
};

TEST_F(ExpandScrollBoxTest, SectionsStackAtFullWidthAndInvisibleOnesTakeNoRoom) {
    Make(3, etNormal);
    EXPECT_EQ(box->Expanders()->Count(), 3);
    EXPECT_EQ(sections[0]->ScrollBox(), box);
    // The first section starts at 5. Each is 40 + 25 = 65 high with 4 between them, so the next
    // ones are at 74 and 143.
    float y = 1 + 4; // padding, spacing
    for (auto* s : sections) {
        EXPECT_FLOAT_EQ(s->Position()->X(), 4 + 1);
        EXPECT_FLOAT_EQ(s->Position()->Y(), y);
        // Padding and spacing are taken off on both sides: 200 - 10 = 190.
        EXPECT_FLOAT_EQ(s->Width(), 200 - 2 * (1 + 4)) << "the right border stays inside the box";
        EXPECT_EQ(s->Align(), vaNone);
        y += s->Height() + 4;
    }
    EXPECT_FLOAT_EQ(sections[0]->Height(), 40 + 25);

    // Closing a section re-stacks the ones below it at once.
    const float openY = sections[2]->Position()->Y();
    sections[0]->SetIsExpanded(false);
    // Just the content goes and the header stays, so the third section moves from 143 to 103.
    EXPECT_FLOAT_EQ(sections[2]->Position()->Y(), openY - 40);
    sections[0]->SetIsExpanded(true);
    EXPECT_FLOAT_EQ(sections[2]->Position()->Y(), openY);

    const float second = sections[1]->Position()->Y();
    sections[1]->SetVisible(false);
    // After hiding a section the test restacks the box itself. The third section then takes the
    // second one's place at 74.
    box->Realign();
    EXPECT_FLOAT_EQ(sections[2]->Position()->Y(), second);
}

TEST_F(ExpandScrollBoxTest, OpeningOneInAMutExBoxClosesTheOpenOneAndScrollsToIt) {
    Make(3, etMutEx);
    // Make leaves the sections open, so they are closed first to start from a defined state.
    box->CollapseAll();
    sections[0]->SetIsExpanded(true);
    // Drops what opening the first section may have noted, so the check below sees the effect of
    // the second opening.
    box->Scrolled.clear();
    sections[2]->SetIsExpanded(true);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, true}));
    ASSERT_FALSE(box->Scrolled.empty());
    // Looks at the last entry, so further scrolling on the way there would be accepted as long as
    // it ends at the opened section.
    EXPECT_EQ(box->Scrolled.back(), sections[2]);
    // Closing leaves the others as they are.
    sections[2]->SetIsExpanded(false);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
}

TEST_F(ExpandScrollBoxTest, FullSizeSectionFillsTheVisibleHeight) {
    Make(2, etMutExFullSize, 402);
    sections[1]->SetIsExpanded(false);
    box->Realign();
    // Read after Realign, so the expected height follows from the same client height the layout
    // used. A client height of 400 would give an open section of 340.
    const float client = box->ClientHeight();
    EXPECT_FLOAT_EQ(sections[0]->Height(), client - 8 - 2 - 50);
    EXPECT_FLOAT_EQ(sections[1]->Height(), 25);
}

TEST_F(ExpandScrollBoxTest, CtrlOnAHeaderOpensOrClosesEverySectionAltClosesTheOthers) {
    Make(3, etNormal);
    box->CollapseAll();
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    box->Held = TShiftState{ssCtrl};
    // The clicked section decides the direction for the rest. This one is closed, so they open;
    // the next click lands on an open one, so they close.
    ClickHeader(sections[1]);
    EXPECT_EQ(Open(), (std::vector<bool>{true, true, true}));
    ClickHeader(sections[0]);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));

    box->Held = TShiftState{ssCtrl, ssShift}; // not exactly Ctrl: only this section
    ClickHeader(sections[2]);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, true}));
    box->Held = {};
    ClickHeader(sections[0]);
    // In a normal box a plain click leaves the other sections alone, so two can be open at once.
    EXPECT_EQ(Open(), (std::vector<bool>{true, false, true}));
    box->Held = TShiftState{ssAlt};
    ClickHeader(sections[1]);
    // Alt opens the clicked section and closes the first and third, which were open.
    EXPECT_EQ(Open(), (std::vector<bool>{false, true, false}));
}

TEST_F(ExpandScrollBoxTest, HiddenHeaderFreezesTheSectionAndOwnClickReplacesTheToggle) {
    Make(2, etNormal);
    sections[0]->SetShowHeader(false);
    EXPECT_FALSE(sections[0]->ShowHeader());
    // Without a header the content needs no room above it.
    EXPECT_FLOAT_EQ(sections[0]->Content()->Padding()->Top(), 0);
    sections[0]->SetIsExpanded(false);
    // The request to close is ignored while the header is hidden, since the user would have no
    // header left to open the section with.
    EXPECT_TRUE(sections[0]->IsExpanded());

    TObject* sender = nullptr;
    sections[1]->SetOnClick([&](TObject* S) { sender = S; });
    ClickHeader(sections[1]);
    // The handler receives the section as sender, not the header that was clicked. The section
    // stays open because the handler takes the place of the toggle.
    EXPECT_EQ(sender, sections[1]);
    EXPECT_TRUE(sections[1]->IsExpanded());
}

TEST_F(ExpandScrollBoxTest, HeaderHoverDarkensItsEdgeAndLeavingRestoresIt) {
    Make(1, etNormal);
    TvxMacScrollBoxExpander* s = sections[0];
    ASSERT_NE(s->Background(), nullptr);
    EXPECT_EQ(s->Header()->Parent(), s->Background());
    EXPECT_EQ(s->Background()->Fill()->Color(), "#FF303030");
    // A point near the right end of the header, 12 down in a row 25 high. It is turned into scene
    // coordinates because the scene's mouse calls expect those.
    const TvxPoint p = s->Header()->LocalToAbsolute({s->Header()->Width() - 10, 12});
    scene.MouseMoveTo(p.X, p.Y);
    EXPECT_EQ(s->Header()->Stroke()->Color(), "#7F000000");
    // The box ends at 210 across, so this point is clear of it.
    scene.MouseMoveTo(395, 5);
    EXPECT_EQ(s->Header()->Stroke()->Color(), "#FF202020");
    // The header answers a real press and release as well.
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    // The section was open after Make, so one real click closes it.
    EXPECT_FALSE(s->IsExpanded());
}

TEST_F(ExpandScrollBoxTest, OwnCheckBoxRaisesOnCheckChangeAndLinesUpTheCaption) {
    Make(1, etNormal);
    TvxMacScrollBoxExpander* s = sections[0];
    ASSERT_NE(s->OwnCheckBox(), nullptr);
    EXPECT_EQ(s->OwnCheckBox()->Parent(), s->Background());
    EXPECT_FALSE(s->OwnCheckBox()->Visible());
    // The caption is a part of the style, so it is looked up by name and may be missing.
    auto* caption = dynamic_cast<TvxText*>(s->FindResource("text"));
    ASSERT_NE(caption, nullptr);
    const float button = s->ButtonPart()->Width();
    EXPECT_FLOAT_EQ(caption->Padding()->Left(), button);

    s->SetShowCheck(true);
    EXPECT_TRUE(s->OwnCheckBox()->Visible());
    // In the header row, right of the button.
    EXPECT_FLOAT_EQ(s->OwnCheckBox()->Position()->Y(), 0);
    EXPECT_FLOAT_EQ(s->OwnCheckBox()->Position()->X(), button);
    EXPECT_FLOAT_EQ(s->OwnCheckBox()->Height(), s->Header()->Height());
    EXPECT_NE(s->OwnCheckBox()->StyleObject(), nullptr);
    // The caption makes room for check box and button together. With a check box 18 wide and a
    // button 20 wide its left padding would be 38 and the button's -38.
    EXPECT_FLOAT_EQ(caption->Padding()->Left(), s->OwnCheckBox()->Width() + button);
    EXPECT_FLOAT_EQ(s->ButtonPart()->Padding()->Left(), -(s->OwnCheckBox()->Width() + button));

    int changes = 0;
    s->SetOnCheckChange([&](TObject*) { ++changes; });
    // The check box starts out checked, so clearing it is a real change and raises the event once.
    s->OwnCheckBox()->SetIsChecked(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(s->IsChecked());
    // Clearing the check disables the content but does not close the section.
    EXPECT_FALSE(s->Content()->Enabled());
}

// Keeps the stroke colour of each outline drawn.
class TFrameCanvas : public testing::TRecordingSceneCanvas {
public:
    TFrameCanvas() : TRecordingSceneCanvas(400, 300) {}
    // Outlines and Rects grow together, so the same index in both describes the same outline.
    std::vector<std::string> Outlines;
    std::vector<TvxRect> Rects;
    void DrawRect(const TvxRect& r, float x, float y, TvxCorners c, float o, TvxCornerType t) override {
        // The colour is copied at the moment of drawing, because the stroke can be changed again
        // before the test looks at it.
        Outlines.push_back(Stroke()->Color());
        Rects.push_back(r);
        TRecordingSceneCanvas::DrawRect(r, x, y, c, o, t);
    }
};

TEST_F(ExpandScrollBoxTest, FrameIsADarkOutlineOfTheBoxUnlessSwitchedOff) {
    // Made without sections, so the box's own outline is the one thing expected.
    Make(0, etNormal);
    Owned<TFrameCanvas> canvas = MakeOwned<TFrameCanvas>();
    box->SetTempCanvas(canvas.get());
    box->Paint();
    // Also makes sure there is an entry before Rects is indexed below.
    ASSERT_EQ(canvas->Outlines, (std::vector<std::string>{"#FF404040"}));
    EXPECT_FLOAT_EQ(canvas->Rects[0].Left, 0);
    EXPECT_FLOAT_EQ(canvas->Rects[0].Right, box->Width());
    canvas->Outlines.clear();
    box->SetShowFrame(false);
    box->Paint();
    // The canvas is taken back before it is destroyed at the end of the test, so the box keeps no
    // pointer to it.
    box->SetTempCanvas(nullptr);
    EXPECT_TRUE(canvas->Outlines.empty());
}

} // namespace
} // namespace zf
