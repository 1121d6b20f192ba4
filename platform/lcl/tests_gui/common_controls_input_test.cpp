// The common controls under real input (xdotool through the X server): a track bar's thumb follows a drag,
// a page control's tab click shows its page (whose controls then take the clicks), a tree's expand button
// and rows, a list view's rows and check boxes, an up-down's buttons and a tool bar's check button.
#include <gtest/gtest.h>

#include "lcl_gui_fixture.h"

#include "platform/lcl/bars.h"
#include "platform/lcl/list_view.h"
#include "platform/lcl/page_control.h"
#include "platform/lcl/range_controls.h"
#include "platform/lcl/stdctrls.h"
#include "platform/lcl/tree_view.h"

namespace zf::testing_lcl {
namespace {

// Each test puts one control on a fresh form with Place, picks a point from the control's own
// geometry or a fixed offset inside it, and sends input with ClickAt. X delivers that input
// asynchronously, so most results are awaited with PumpUntil instead of being read straight after
// the click.
class CommonControlsInput : public LclGui {
protected:
    // A form with the control placed in it, shown and painted once.
    template <class T>
    T* Place(int left, int top, int width, int height) {
        // The form has no owner; it is recorded in FForms, where a test can reach it again through
        // FForms.back().
        TForm* form = Create<TForm>(nullptr);
        FForms.push_back(form);
        form->SetBounds(100, 80, 360, 260);
        T* control = Create<T>(form);
        control->SetParent(form);
        control->SetBounds(left, top, width, height);
        bool painted = false;
        // The handler refers to a local of this function, so it must be cleared before the return;
        // a later paint would otherwise write through a dangling reference.
        control->OnPaint = [&painted](TObject*, cairo_t*, const lcl::TRect&) { painted = true; };
        form->Show();
        // Input sent before the window is on the screen would miss it, so the first paint is
        // awaited. ASSERT cannot be used here because the function returns a value.
        EXPECT_TRUE(PumpUntil([&] { return painted; })) << "never painted";
        control->OnPaint = nullptr;
        Pump(50);
        return control;
    }
    void ClickAt(TControl* control, int x, int y, const char* click = "click 1") {
        MoveTo(control, x, y);
        Xdo(click);
        Pump(30);
    }
    // Right and Bottom are exclusive, hence the minus one: Left 10 and Right 20 cover pixels 10 to
    // 19 and give 14.
    static lcl::TPoint Centre(const lcl::TRect& r) { return {(r.Left + r.Right - 1) / 2, (r.Top + r.Bottom - 1) / 2}; }
};

TEST_F(CommonControlsInput, TrackBarThumbFollowsADrag) {
    auto* track = Place<TTrackBar>(20, 20, 220, 32);
    track->SetMax(20);
    track->SetPosition(3);
    std::vector<int> changes;
    track->OnChange = [&](TObject*) { changes.push_back(track->Position()); };
    lcl::TPoint grab = Centre(track->ThumbRect());
    MoveTo(track, grab.X, grab.Y);
    Xdo("mousedown 1");
    // The drag goes in four moves, so the control sees motion between press and release. From a
    // grab at x 50 the stops would be 80, 110, 140 and 170; the last step always lands exactly on
    // targetX.
    int targetX = 170;
    for (int step = 1; step <= 4; ++step)
        MoveTo(track, grab.X + (targetX - grab.X) * step / 4, grab.Y);
    Xdo("mouseup 1");
    // The control's own mapping gives the expected value, so the test does not depend on the thumb
    // size or the margins.
    int expected = track->PositionAt(targetX, grab.Y);
    EXPECT_GT(expected, 3);
    EXPECT_EQ(track->Position(), expected);
    // A fatal check, since back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), expected);
    EXPECT_TRUE(std::is_sorted(changes.begin(), changes.end())) << "a drag to the right only climbs";
    // A press beside the thumb moves a page toward it.
    track->SetPageSize(5);
    // After the drag the thumb is near x 170, so x 3 lies to its left and the press pages down.
    // With 15 expected after the drag, this gives 10.
    ClickAt(track, 3, grab.Y);
    EXPECT_EQ(track->Position(), expected - 5);
    EXPECT_TRUE(track->Focused()) << "a press takes the focus for the arrow keys";
    // The key reaches the track bar only because the press focused it. One step up after a page of
    // 5 down leaves expected - 4.
    Xdo("key Right");
    EXPECT_TRUE(PumpUntil([&] { return track->Position() == expected - 4; }, 5000));
}

TEST_F(CommonControlsInput, PageControlTabClickShowsItsPageAndItsControls) {
    auto* pc = Place<TPageControl>(10, 10, 320, 200);
    std::vector<std::string> clicks;
    for (const char* caption : {"General", "Advanced"}) {
        auto* sheet = Create<TTabSheet>(pc);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pc);
        auto* button = Create<TButton>(sheet);
        button->SetParent(sheet);
        button->SetBounds(20, 20, 120, 30);
        button->SetCaption(caption);
        // The button pointer is captured by value because the loop variable ends with each round;
        // the shared list is captured by reference.
        button->OnClick = [&clicks, button](TObject*) { clicks.push_back(button->Caption()); };
    }
    Pump(100);
    int changes = 0;
    // Set only after both pages exist, so that nothing fired while they are built is counted.
    pc->OnChange = [&](TObject*) { ++changes; };
    // The button starts at 20,20 inside its sheet, and the sheet sits below the tabs, so 40,50 in
    // page control coordinates falls on it.
    ClickAt(pc, 40, 50); // on the first page's button
    lcl::TPoint tab = Centre(pc->TabRect(1));
    ClickAt(pc, tab.X, tab.Y);
    EXPECT_TRUE(PumpUntil([&] { return pc->ActivePageIndex() == 1; }, 5000));
    EXPECT_EQ(changes, 1);
    Pump(100);
    ClickAt(pc, 40, 50); // the same place: now the second page's button
    // Both clicks went to the same point, so two different captions in order prove that the hidden
    // page's button no longer receives input.
    EXPECT_TRUE(PumpUntil([&] { return clicks.size() == 2; }, 5000));
    EXPECT_EQ(clicks, (std::vector<std::string>{"General", "Advanced"}));
    // Refused: the tab click leaves the page.
    pc->OnChanging = [](TObject*, bool& allow) { allow = false; };
    tab = Centre(pc->TabRect(0));
    ClickAt(pc, tab.X, tab.Y);
    // A refusal gives no event to wait for; the pump inside ClickAt gives the click its time, and
    // neither the page nor the change count may move.
    EXPECT_EQ(pc->ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(CommonControlsInput, TreeExpandsOnItsButtonAndSelectsOnARow) {
    auto* tree = Place<TTreeView>(10, 10, 240, 200);
    TTreeNode* root = tree->Items()->Add(nullptr, "Pictures");
    tree->Items()->AddChild(root, "2024");
    TTreeNode* second = tree->Items()->AddChild(root, "2025");
    tree->Items()->Add(nullptr, "Music");
    std::vector<std::string> log;
    tree->OnExpanded = [&](TObject*, TTreeNode* n) { log.push_back("expanded " + n->Text()); };
    tree->OnCollapsed = [&](TObject*, TTreeNode* n) { log.push_back("collapsed " + n->Text()); };
    tree->OnChange = [&](TObject*, TTreeNode* n) { log.push_back("selected " + n->Text()); };
    // The root stays in the first row whether open or closed, so this point also serves for
    // collapsing it later.
    lcl::TPoint button = Centre(tree->ButtonRect(root));
    ClickAt(tree, button.X, button.Y);
    EXPECT_TRUE(PumpUntil([&] { return root->Expanded(); }, 5000));
    // Open rows are Pictures, 2024, 2025, Music. With a row height of 20 the point is y 45, inside
    // the third row (40 to 59).
    EXPECT_EQ(tree->GetNodeAt(60, 2 * tree->RowHeight() + 5), second) << "the children now take rows";
    ClickAt(tree, 60, 2 * tree->RowHeight() + 5);
    EXPECT_TRUE(PumpUntil([&] { return tree->Selected() == second; }, 5000));
    ClickAt(tree, button.X, button.Y);
    EXPECT_TRUE(PumpUntil([&] { return !root->Expanded(); }, 5000));
    EXPECT_EQ(tree->Selected(), root) << "collapsing took the selection from the hidden child";
    // The two presses are 80 ms apart, close enough to count as a double click. The root is
    // already selected, so the log gains no further "selected" entry.
    ClickAt(tree, 60, 5, "click --repeat 2 --delay 80 1");
    EXPECT_TRUE(PumpUntil([&] { return root->Expanded(); }, 5000)) << "a double click on the row expands";
    // The order matters as well: the selection moves to the parent before the collapse is
    // reported.
    EXPECT_EQ(log, (std::vector<std::string>{"expanded Pictures", "selected 2025", "selected Pictures",
                                             "collapsed Pictures", "expanded Pictures"}));
}

TEST_F(CommonControlsInput, ListViewRowsSelectAndBoxesCheck) {
    auto* view = Place<TListView>(10, 10, 300, 200);
    view->SetViewStyle(vsReport);
    view->SetCheckboxes(true);
    view->Columns()->Add()->SetCaption("Name");
    view->Columns()->Add()->SetCaption("Size");
    for (const char* name : {"a.jpg", "b.png", "c.tif"}) {
        TListItem* item = view->Items()->Add();
        item->SetCaption(name);
        item->SubItems()->Add("1 KB");
    }
    int rh = view->RowHeight();
    // The header is as high as one row. With a row height of 20 this is y 70, the middle of the
    // third row (60 to 79), and x 100 is well clear of the check box.
    ClickAt(view, 100, rh + 2 * rh + rh / 2); // the third row, below the header
    EXPECT_TRUE(PumpUntil([&] { return view->ItemIndex() == 2; }, 5000));
    EXPECT_FALSE(view->Items()->Item(2)->Checked()) << "outside the box";
    ClickAt(view, 4 + 6, rh + rh / 2); // the first row's box
    EXPECT_TRUE(PumpUntil([&] { return view->Items()->Item(0)->Checked(); }, 5000));
    // A click on the box also selects its row, moving the selection from index 2 to 0; the Down
    // key then continues from there.
    EXPECT_EQ(view->ItemIndex(), 0);
    Xdo("key Down");
    EXPECT_TRUE(PumpUntil([&] { return view->ItemIndex() == 1; }, 5000));
}

TEST_F(CommonControlsInput, UpDownAndToolButtonsTakeClicks) {
    auto* ud = Place<TUpDown>(20, 20, 20, 40);
    ud->SetMax(5);
    // The buttons share the height of 40: y 5 is in the upper one, which counts up, and y 35 in
    // the lower one, which counts down. The three clicks go 1, 2, 1.
    ClickAt(ud, 10, 5);
    EXPECT_TRUE(PumpUntil([&] { return ud->Position() == 1; }, 5000));
    ClickAt(ud, 10, 5);
    ClickAt(ud, 10, 35);
    EXPECT_TRUE(PumpUntil([&] { return ud->Position() == 1; }, 5000));

    TForm* form = FForms.back();
    auto* bar = Create<TToolBar>(form);
    bar->SetParent(form);
    auto* check = Create<TToolButton>(bar);
    check->SetStyle(tbsCheck);
    check->SetCaption("B");
    check->SetParent(bar);
    Pump(100);
    // No bounds were set on the bar; the width of 360 is that of the form made by Place.
    EXPECT_EQ(bar->BoundsRect(), (lcl::TRect{0, 0, 360, 26})) << "aligned to the top";
    ClickAt(check, 10, 10);
    EXPECT_TRUE(PumpUntil([&] { return check->Down(); }, 5000));
}

} // namespace
} // namespace zf::testing_lcl
