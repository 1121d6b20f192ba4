// The set's list in a real window under the X server, driven by xdotool: clicks with Shift and Ctrl select
// ranges and toggle rows, pressing and moving selects from the anchor, keys move the current row and
// type-ahead finds a row, and the list on the screen is its off-screen render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/tests/list_gallery.h"
#include "controls/unit_services.h"
#include "testkit/run_tool.h"
#include "vector/controls/controls_start.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

class MacListBoxWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    testing::TListGallery g;
    TvxMacListBox* list = nullptr;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 320, 240);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 320, 240);
        scene->SetParent(form);
        auto* root = Create<TvxBackground>(form);
        root->SetAlign(vaClient);
        root->Fill()->SetStyle(vxBrushSolid);
        root->Fill()->SetSolidColor(0xFF3A3A3A);
        scene->AddObject(root);
        g = testing::MakeListGallery(root);
        list = g.List;
        Pump(400);
    }
    void TearDown() override {
        form->Free();
        Pump(20);
    }
    // A row's centre on the screen.
    TvxPoint Screen(int Row) {
        TvxVisualObject* row = list->RowByIndex(Row);
        return scene->LocalToScreen(row->LocalToAbsolute({row->Width() / 2, row->Height() / 2}));
    }
    static std::string XY(const TvxPoint& P) { return std::to_string(int(P.X)) + " " + std::to_string(int(P.Y)); }
    // "x y" of a row's centre on the screen.
    std::string At(int Row) { return XY(Screen(Row)); }
    static void Xdotool(const std::string& Args) { testkit::MustRunTool("xdotool " + Args + " 2>&1"); }
    std::string Selection() {
        std::string s;
        for (int i = 0; i < list->Count(); ++i)
            if (list->RowByIndex(i)->IsSelected()) s += (s.empty() ? "" : ",") + std::to_string(i);
        return s;
    }
    // Pumps until the selection reads Expected; answers whether it did.
    bool SelectionBecomes(const std::string& Expected) {
        const bool done = PumpUntil([&] { return Selection() == Expected; });
        Pump(100);
        return done && Selection() == Expected;
    }
};

TEST_F(MacListBoxWindowTest, ShiftAndCtrlClicksAndAPressedMoveSelectRows) {
    list->SetMultiSelect(true);
    int selectionChanges = 0;
    list->SetOnSelectionChanged([&](TObject*) { ++selectionChanges; });
    Xdotool("mousemove " + At(0) + " click 1");
    EXPECT_TRUE(SelectionBecomes("0")) << Selection();
    Xdotool("mousemove " + At(2) + " keydown shift click 1 keyup shift");
    EXPECT_TRUE(SelectionBecomes("0,1,2")) << Selection();
    Xdotool("mousemove " + At(1) + " keydown ctrl click 1 keyup ctrl");
    EXPECT_TRUE(SelectionBecomes("0,2")) << Selection();
    EXPECT_EQ(selectionChanges, 3);
    // Press on row 5 and move to row 7 with the button held: rows 5 to 7 and nothing else.
    Xdotool("mousemove " + At(5) + " mousedown 1");
    Pump(100);
    Xdotool("mousemove " + At(6));
    Pump(100);
    Xdotool("mousemove " + At(7) + " mouseup 1");
    EXPECT_TRUE(SelectionBecomes("5,6,7")) << Selection();
    EXPECT_EQ(list->ItemIndex(), 7);
    EXPECT_EQ(list->Anchor(), nullptr) << "the release forgets the anchor";
}

TEST_F(MacListBoxWindowTest, KeysMoveTheCurrentRowAndTypeAheadFindsOne) {
    Xdotool("mousemove " + At(0) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return list->ItemIndex() == 0 && list->IsFocused(); })) << list->ItemIndex();
    Xdotool("key Down Down");
    EXPECT_TRUE(PumpUntil([&] { return list->ItemIndex() == 2; })) << list->ItemIndex();
    // Row 3 is a check row: it cannot stay current.
    Xdotool("key Down");
    EXPECT_TRUE(PumpUntil([&] { return list->ItemIndex() == -1; })) << list->ItemIndex();
    Xdotool("key End");
    EXPECT_TRUE(PumpUntil([&] { return list->ItemIndex() == 7; })) << list->ItemIndex();
    Xdotool("key b");
    EXPECT_TRUE(PumpUntil([&] { return list->ItemIndex() == 5; })) << list->ItemIndex();
    EXPECT_EQ(list->Selected()->GetText(), "Blend mode");
    EXPECT_EQ(Selection(), "5");
}

TEST_F(MacListBoxWindowTest, APressOnTheCurrentRowDragsItOntoAnother) {
    list->SetAllowDrag(true);
    // The list's owner says what it takes; the list then picks the row under the pointer.
    list->SetOnDragOver([](TObject*, const TvxDragObject&, const TvxPoint&, bool& accept) { accept = true; });
    TvxMacListBoxItem* layers = list->RowByIndex(0);
    TvxMacListBoxItem* paths = list->RowByIndex(2);
    std::vector<TvxMacListBoxItem*> change;
    list->SetOnDragChange([&](TvxMacListBoxItem* s, TvxMacListBoxItem* d, bool) { change = {s, d}; });
    Xdotool("mousemove " + At(0) + " click 1");
    ASSERT_TRUE(PumpUntil([&] { return list->ItemIndex() == 0; }));
    Pump(300);
    // The pointer travels in steps, as a hand would, so that the drag follows it.
    const TvxPoint from = Screen(0), to = Screen(2);
    Xdotool("mousemove " + XY(from) + " mousedown 1");
    for (int i = 1; i <= 12; ++i) {
        Xdotool("mousemove " + XY({from.X + (to.X - from.X) * i / 12, from.Y + (to.Y - from.Y) * i / 12}));
        Pump(20);
    }
    Xdotool("mousemove " + XY({to.X + 1, to.Y}));
    Pump(100);
    Xdotool("mouseup 1");
    EXPECT_TRUE(PumpUntil([&] { return list->RowByIndex(2) == layers; })) << list->RowByIndex(2)->GetText();
    EXPECT_EQ(change, (std::vector<TvxMacListBoxItem*>{layers, paths}));
    EXPECT_EQ(list->RowByIndex(0), paths);
    EXPECT_EQ(list->ItemIndex(), 2) << "the dragged row stays current";
}

TEST_F(MacListBoxWindowTest, TheScreenShowsTheOffScreenRender) {
    const TvxPoint origin = scene->LocalToScreen({0, 0});
    Owned<TvxBitmap> shown(GrabScreen(int(origin.X), int(origin.Y), 320, 240));
    ASSERT_NE(shown.get(), nullptr);
    Owned<TvxBitmap> rendered(g.Root->MakeScreenshot());
    const TDifference diff = CompareBitmaps(shown.get(), rendered.get());
    EXPECT_TRUE(SamePicture(diff)) << diff;
}

} // namespace
} // namespace zf
