// A real click by the X server inside a popup shown in a window of its own: the drop-down of a combo box
// opens in its own window, and xdotool clicking an item there selects it and closes the drop-down.
#include <gtest/gtest.h>

#include <string>

#include "testkit/run_tool.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/list_box.h"
#include "vector/controls/popups.h"
#include "vector/controls/wide_strings.h"
#include "vector/scene/background.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

void ClickOnScreen(const TvxPoint& p) {
    testkit::MustRunTool("xdotool mousemove " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                         " click 1");
}

TvxPoint ScreenCentre(TvxVisualObject* o) { return o->LocalToScreen({o->Width() / 2, o->Height() / 2}); }

TEST(ComboPopupWindowTest, AnXdotoolClickInTheDropDownWindowSelectsTheItem) {
    StartSceneGui();
    VxControlsKitInit();
    testkit::RunTool("xdotool mousemove 0 0");
    TForm* form = MakeForm(60, 60, 300, 200);
    auto* scene = Create<TvxScene>(form);
    scene->SetBounds(0, 0, 300, 200);
    scene->SetParent(form);
    auto* root = Create<TvxBackground>(form);
    root->SetAlign(vaClient);
    scene->AddObject(root);
    auto* combo = Create<TvxStringComboBox>(form);
    root->AddObject(combo);
    combo->SetBounds(20, 20, 140, 22);
    for (const char* colour : {"Red", "Green", "Blue", "Yellow"}) combo->Items()->Add(colour);
    combo->SetItemIndex(0);
    combo->ApplyResource();
    Pump(300);

    ClickOnScreen(ScreenCentre(combo));
    ASSERT_TRUE(PumpUntil([&] { return combo->ComboPopup()->PopupForm() != nullptr; }, 5000))
        << "the drop-down opens in a window of its own";
    ASSERT_TRUE(PumpUntil([&] { return combo->ComboPopup()->PopupForm()->Showing(); }, 5000));
    Pump(300);
    TvxListBoxItem* blue = combo->ListBox()->ItemByIndex(2);
    ASSERT_NE(blue, nullptr);
    const TvxPoint target = ScreenCentre(blue);
    // The item lies inside the popup window, below the combo box.
    const TvxPoint below = combo->LocalToScreen({0, combo->Height()});
    EXPECT_GT(target.Y, below.Y);

    ClickOnScreen(target);
    EXPECT_TRUE(PumpUntil([&] { return combo->ItemIndex() == 2; }, 5000)) << "now " << combo->ItemIndex();
    EXPECT_TRUE(PumpUntil([&] { return !combo->ComboPopup()->IsOpen(); }, 5000));
    Pump(100);
    EXPECT_EQ(combo->ItemIndex(), 2);
    form->Free();
    Pump(20);
}

} // namespace
} // namespace zf
