// The gradient picker in a real window under the X server: the mouse (xdotool) opens the panel, previews and
// picks presets; the presets menu's entries add, duplicate and remove presets and write the presets file;
// the panel's style buttons and angle dial reach the gradient.
#include "colour/combo_gradient_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lcl/dialogs.h"
#include "platform/lcl/menus.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/dials.h"
#include "vector/controls/gradient_edit.h"
#include "vector/controls/list_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/bitmap_effects.h"
#include "vector/scene/kit_registry.h"
#include "vector/scene/scene_host.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Everything a preset or the box's gradient shows: style, angle and every stop.
std::string Describe(TvxGradient* g) {
    // Turns a gradient into text so that two can be compared with one EXPECT_EQ and a failure
    // shows both. The angle is rounded to whole degrees, so tests that care about fractions
    // compare Angle() itself.
    std::ostringstream s;
    s << (g->Style() == vxRadialGradient ? "radial" : "linear") << " " << std::lround(g->Angle());
    for (int i = 0; i < g->Points()->Count(); ++i)
        s << " " << g->Points()->Points(i)->Color() << "@" << g->Points()->Points(i)->Offset();
    return s.str();
}

// Builds a form with a scene, a background and the box for each test and counts the box's change
// events. The tests drive the box partly with the real pointer and partly through its own methods,
// and pump messages in between so that the effects arrive.
class ComboGradientBoxWindowTest : public ::testing::Test {
protected:
    TForm* form = nullptr;
    TvxScene* scene = nullptr;
    TvxComboGradientBox* box = nullptr;
    // Tests set this back to 0 when only the events after a certain step matter.
    int changes = 0;
    testkit::TempDir dir;

    void SetUp() override {
        StartSceneGui();
        VxControlsKitInit();
        // Parks the pointer in the corner, so that no hover left from an earlier test touches the
        // new form.
        testkit::RunTool("xdotool mousemove 0 0");
        form = MakeForm(60, 60, 400, 320);
        scene = Create<TvxScene>(form);
        scene->SetBounds(0, 0, 400, 320);
        scene->SetParent(form);
        auto* root = Create<TvxBackground>(form);
        root->SetAlign(vaClient);
        root->Fill()->SetStyle(vxBrushSolid);
        root->Fill()->SetSolidColor(0xFF3A3A3A);
        scene->AddObject(root);
        box = Create<TvxComboGradientBox>(form);
        // Other numbers depend on this place: with a width of 60 the box's right edge is at 360,
        // which is where the panel is expected to end.
        box->Position()->SetPoint({300, 10});
        root->AddObject(box);
        box->SetOnChange([this](TObject* sender) {
            EXPECT_EQ(sender, box);
            ++changes;
        });
        Pump(300);
    }
    void TearDown() override {
        // These three answers are shared by the whole program and may hold references to locals of
        // the finished test. They are cleared before the form goes, so nothing can call them
        // later.
        CommonDialogAnswer() = nullptr;
        PopupMenuAnswer() = nullptr;
        GradientPresetNameQuery() = nullptr;
        form->Free();
        Pump(20);
    }
    // Three presets: red to blue, a radial green one and a named yellow one at 90 degrees.
    void AddPresets() {
        TvxGradient* a = box->Presets()->AddGradient();
        // A new gradient already has stops. Without the Clear the added ones would come on top of
        // them.
        a->Points()->Clear();
        a->AddPoint("#FFFF0000", 0);
        a->AddPoint("#FF0000FF", 1);
        TvxGradient* b = box->Presets()->AddGradient();
        b->Points()->Clear();
        b->AddPoint("#FF00FF00", 0);
        b->AddPoint("#80000000", 1);
        b->SetStyle(vxRadialGradient);
        TvxGradient* c = box->Presets()->AddGradient();
        c->Points()->Clear();
        c->AddPoint("#FFFFFF00", 0);
        c->AddPoint("#FF00FFFF", 0.5f);
        c->AddPoint("#FF000000", 1);
        c->SetAngle(90);
        // Only this preset gets a caption, so tests can tell a tile with a hint from one without.
        box->Presets()->Items(2)->SetCaption("Yellow");
    }
    // The fractions are cut off, as the tool is given whole pixels.
    static std::string XY(const TvxPoint& P) { return std::to_string(int(P.X)) + " " + std::to_string(int(P.Y)); }
    std::string Centre(TvxVisualObject* o) {
        // Goes from the object's own coordinates through the scene's to the screen's, so it also
        // works for parts inside the panel.
        return XY(scene->LocalToScreen(o->LocalToAbsolute({o->Width() / 2, o->Height() / 2})));
    }
    static void Xdotool(const std::string& Args) { testkit::MustRunTool("xdotool " + Args + " 2>&1"); }
    // The same click opens a closed panel and closes an open one, so a test has to know which
    // state it is in.
    void ClickBox() {
        Xdotool("mousemove " + Centre(box) + " click 1");
        Pump(150);
    }
    // Looked up anew at each use, because adding, removing and loading change the tiles.
    TvxListBoxItem* Tile(int i) { return box->PresetList()->ItemByIndex(i); }
    // Runs the presets menu's entry as the gear button shows it; false when the entry is disabled.
    bool Menu(const std::string& Caption) {
        // The menu is built again first, so that its enabled entries fit the present selection.
        box->BuildPresetsMenu();
        TMenuItem* items = box->PresetsMenu()->Items();
        for (int i = 0; i < items->Count(); ++i) {
            if (items->Items(i)->Caption() != Caption) continue;
            // A disabled entry just returns false, while a caption that is not found fails the
            // test. A renamed entry is thus not mistaken for a disabled one.
            if (!items->Items(i)->Enabled()) return false;
            // Runs the entry's handler directly, without opening the menu on the screen.
            items->Items(i)->Click();
            Pump(50);
            return true;
        }
        ADD_FAILURE() << "no entry " << Caption;
        return false;
    }
    // Reads the menu as it was last built, so BuildPresetsMenu has to be called before it.
    // Disabled entries are marked with "(off)".
    std::string Captions() {
        std::string s;
        TMenuItem* items = box->PresetsMenu()->Items();
        for (int i = 0; i < items->Count(); ++i)
            s += items->Items(i)->Caption() + (items->Items(i)->Enabled() ? "" : "(off)") + ";";
        return s;
    }
    // Plays the user of the save dialog: picks the file, or cancels with an empty name.
    void AnswerSave(const std::string& File, std::string* Proposed = nullptr) {
        // The lambda outlives this call, so it keeps its own copy of the name. The string behind
        // Proposed must live as long as the answer is installed.
        CommonDialogAnswer() = [File, Proposed](TCommonDialog& d) {
            // The save dialog is reached through the TOpenDialog base. A dialog of another kind
            // would throw std::bad_cast here.
            auto& dialog = dynamic_cast<TOpenDialog&>(d);
            // Has to come before SetFiles, which replaces the proposed name with the answer.
            if (Proposed) *Proposed = dialog.FileName();
            if (File.empty()) return false;
            dialog.SetFiles({File});
            return true;
        };
    }
    std::vector<std::string> ReadBack(const std::string& File) {
        // Loads into a list of its own, so the comparison is with what stands in the file and not
        // with what the box has in memory.
        auto list = MakeOwned<TvxGradientItems>();
        list->LoadFromFile(File);
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i)
            out.push_back(list->Items(i)->Caption() + ": " + Describe(list->Items(i)->Gradient()));
        return out;
    }
};

TEST_F(ComboGradientBoxWindowTest, StartsAsASmallLeftToRightSwatchAndTheClickOpensThePanelUnderIt) {
    EXPECT_EQ(box->Width(), 60);
    EXPECT_EQ(box->Height(), 22);
    EXPECT_TRUE(box->CanFocused());
    EXPECT_EQ(box->Gradient()->StartPosition()->Point().X, 0);
    // Start at 0 and stop at 1 in X make the line run from left to right, which agrees with the
    // angle of 0 below.
    EXPECT_EQ(box->Gradient()->StopPosition()->Point().X, 1);
    EXPECT_EQ(box->GradientAngle(), 0);
    EXPECT_GT(box->SwatchRect().Right, box->SwatchRect().Left) << "the style's content painted the swatch";
    // The panel does not exist before the first click.
    EXPECT_EQ(box->Panel(), nullptr);

    ClickBox();
    ASSERT_NE(box->Panel(), nullptr);
    ASSERT_TRUE(box->PanelVisible());
    // Without presets: no presets section, 90 high, right-aligned under the box, overlapping it by one.
    EXPECT_EQ(box->Panel()->Height(), 90);
    EXPECT_EQ(box->PresetList(), nullptr);
    EXPECT_EQ(box->GearButton(), nullptr);
    const TvxRect r = box->Panel()->AbsoluteRect();
    // The right edge is 300 + 60 = 360, and the top is 10 + 22 - 1 = 31, one pixel up into the
    // box.
    EXPECT_FLOAT_EQ(r.Right, 360);
    EXPECT_FLOAT_EQ(r.Top, 31);
    EXPECT_EQ(changes, 0);

    // A stop moved in the editor changes the gradient; the second click keeps it and closes the panel.
    box->Editor()->Gradient()->Points()->Points(1)->SetColor("#FF102030");
    // Changing the stop in code is followed by DoChanged, which passes the edit on as the editor
    // itself would.
    box->Editor()->DoChanged();
    EXPECT_EQ(box->Gradient()->Points()->Points(1)->Color(), "#FF102030");
    EXPECT_GE(changes, 1);
    // Remembers the count, so that the events of the closing click can be told from those of the
    // edit.
    const int before = changes;
    ClickBox();
    EXPECT_TRUE(PumpUntil([&] { return !box->PanelVisible(); }, 3000));
    EXPECT_GT(changes, before) << "closing commits the editor's gradient";
    // The panel object is kept after closing, so its opacity must be back at 1 for the next
    // opening.
    EXPECT_EQ(box->Panel()->Opacity(), 1);
}

TEST_F(ComboGradientBoxWindowTest, TheSwatchShowsTheGradientLeftToRightAndBlackWhenDisabled) {
    auto g = MakeOwned<TvxGradient>();
    g->Points()->Clear();
    g->AddPoint("#FFFF0000", 0);
    g->AddPoint("#FF0000FF", 1);
    // Both ends have Y 1 and differ in X, so the line is level and the colours change only from
    // left to right.
    g->StartPosition()->SetPoint({0, 1});
    g->StopPosition()->SetPoint({1, 1});
    box->SetGradient(g.get());
    Pump(300);
    const TvxRect sw = box->SwatchRect();
    // The probes sit 5 pixels in from each end. At a width of 10 they would meet in one point.
    ASSERT_GT(sw.Right - sw.Left, 10);
    // Screen pixels just inside the swatch's left and right ends, in the middle row.
    auto probe = [&](float x) {
        const TvxPoint p = scene->LocalToScreen(box->LocalToAbsolute({x, (sw.Top + sw.Bottom) / 2}));
        Owned<TvxBitmap> shown(GrabScreen(int(p.X), int(p.Y), 1, 1));
        // If the grab fails, the result is 0xDEAD, which passes none of the checks below: its red
        // is 0, its blue is 0xAD and the whole is not 0.
        return shown ? shown->Pixels(0, 0) & 0xFFFFFFu : 0xDEADu;
    };
    // A few pixels inside the ends the colours have already begun to mix, so the limits are loose.
    // In a swatch 50 wide the left probe would be a tenth of the way, with red near 230 and blue
    // near 25.
    const uint32_t left = probe(sw.Left + 5), right = probe(sw.Right - 5);
    EXPECT_GT((left >> 16) & 0xFF, 0xC0u) << std::hex << left;
    EXPECT_LT(left & 0xFF, 0x40u) << std::hex << left;
    EXPECT_GT(right & 0xFF, 0xC0u) << std::hex << right;
    EXPECT_LT((right >> 16) & 0xFF, 0x40u) << std::hex << right;
    box->SetEnabled(false);
    Pump(300);
    EXPECT_EQ(probe(sw.Left + 5), 0u) << "a disabled box is covered in black";
}

TEST_F(ComboGradientBoxWindowTest, LosingFocusAwayFromThePanelKeepsTheEditAndCloses) {
    box->SetShowShadow(true);
    ClickBox();
    ASSERT_TRUE(box->PanelVisible());
    bool shadow = false;
    // The shadow is looked for among the panel's children, as ShowShadow has no other visible sign
    // here.
    for (int i = 0; i < box->Panel()->ChildrenCount(); ++i)
        shadow = shadow || dynamic_cast<TvxShadowEffect*>(box->Panel()->Children(i));
    EXPECT_TRUE(shadow);
    // DoChanged is not called this time, so the new style can reach the box only through the
    // commit on closing.
    box->Editor()->Gradient()->SetStyle(vxRadialGradient);
    box->KillFocus();
    EXPECT_TRUE(PumpUntil([&] { return !box->PanelVisible(); }, 3000));
    EXPECT_EQ(box->Gradient()->Style(), vxRadialGradient);
}

TEST_F(ComboGradientBoxWindowTest, HoverPreviewsAPresetLeavingRestoresItAndAClickPicksIt) {
    AddPresets();
    // Kept as text, because the preview overwrites the box's gradient and the original would
    // otherwise be lost for the comparison.
    const std::string original = Describe(box->Gradient());
    ClickBox();
    ASSERT_NE(box->PresetList(), nullptr);
    // The presets section adds 100 to the 90 of a panel without presets.
    EXPECT_EQ(box->Panel()->Height(), 190);
    ASSERT_EQ(box->PresetList()->Count(), 3);
    EXPECT_EQ(Tile(2)->GetHint(), "Yellow");
    EXPECT_EQ(Tile(0)->GetHint(), "");

    Xdotool("mousemove " + Centre(Tile(1)));
    ASSERT_TRUE(PumpUntil([&] { return box->Gradient()->Style() == vxRadialGradient; }, 3000)) << "preview";
    EXPECT_EQ(Describe(box->Gradient()), Describe(box->Presets()->Items(1)->Gradient()));
    // The angle button lies in the panel but outside the list. The pointer therefore leaves the
    // tile while the panel stays open.
    Xdotool("mousemove " + Centre(box->AngleButton()));
    ASSERT_TRUE(PumpUntil([&] { return Describe(box->Gradient()) == original; }, 3000)) << "leaving restores";

    changes = 0;
    Xdotool("mousemove " + Centre(Tile(2)) + " click 1");
    Pump(200);
    // Leaves the tile again after the click. A mere preview would be undone at this point, a
    // picked preset must stay.
    Xdotool("mousemove " + Centre(box->AngleButton()));
    Pump(200);
    EXPECT_EQ(Describe(box->Gradient()), Describe(box->Presets()->Items(2)->Gradient())) << "the click keeps it";
    EXPECT_EQ(Describe(box->Editor()->Gradient()), Describe(box->Presets()->Items(2)->Gradient()));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(box->PresetList()->Selected(), Tile(2));
    // The angle as the gradient reads it back from its line.
    const float angle = box->Presets()->Items(2)->Gradient()->Angle();
    // The sign is left open, since the angle is worked out again from the line and may come back
    // as -90.
    EXPECT_NEAR(std::fabs(angle), 90, 0.01);
    EXPECT_EQ(box->AngleLabel()->Text(), std::to_string(std::lround(angle)));
    EXPECT_NEAR(box->AngleButton()->Value(), angle, 0.01);

    // A double click picks and closes.
    Xdotool("mousemove " + Centre(Tile(0)) + " click --repeat 2 --delay 80 1");
    EXPECT_TRUE(PumpUntil([&] { return !box->PanelVisible(); }, 3000));
    EXPECT_EQ(Describe(box->Gradient()), Describe(box->Presets()->Items(0)->Gradient()));
}

TEST_F(ComboGradientBoxWindowTest, StyleButtonsAndAngleReachTheGradientAndTheSelectedPreset) {
    AddPresets();
    ClickBox();
    // Picks the tile through its method. The preset is now the selected one, which the angle check
    // further down relies on.
    Tile(0)->Click();
    changes = 0;
    box->RadialButton()->SetIsChecked(true);
    EXPECT_EQ(box->Gradient()->Style(), vxRadialGradient);
    // The two style buttons exclude each other: checking one has to uncheck the other.
    EXPECT_FALSE(box->LinearButton()->IsChecked());
    EXPECT_GT(changes, 0);
    box->LinearButton()->SetIsChecked(true);
    EXPECT_EQ(box->Gradient()->Style(), vxLinearGradient);

    box->AngleButton()->SetValue(45);
    EXPECT_NEAR(box->GradientAngle(), 45, 0.01);
    EXPECT_EQ(box->AngleLabel()->Text(), "45");
    EXPECT_NEAR(box->Presets()->Items(0)->Gradient()->Angle(), 45, 0.01) << "the selected preset follows";
    // A preset that is not selected must keep its own angle.
    EXPECT_NEAR(box->Presets()->Items(1)->Gradient()->Angle(), 0, 0.01);

    // Writing the angle or the gradient from outside moves the panel's controls.
    auto at120 = MakeOwned<TvxGradient>();
    // Serves as the measure for the next lines: a gradient may read an angle back in another form
    // than it was given, so the box is compared with a gradient that went through the same step.
    at120->SetAngle(120);
    box->SetGradientAngle(120);
    EXPECT_NEAR(box->Gradient()->Angle(), at120->Angle(), 0.01);
    EXPECT_NEAR(box->AngleButton()->Value(), at120->Angle(), 0.01);
    auto g = MakeOwned<TvxGradient>();
    g->Points()->Points(0)->SetColor("#FF123456");
    g->SetAngle(30);
    box->SetData(ObjectToVariant(g.get()));
    // The new gradient has the default style, so the change must bring the panel back to linear.
    EXPECT_TRUE(box->LinearButton()->IsChecked());
    EXPECT_EQ(Describe(box->Editor()->Gradient()), Describe(g.get()));
    EXPECT_EQ(VariantToObject(box->GetData()), box->Gradient());
    // A value that is neither a gradient nor an event is ignored, and the gradient set just before
    // must still be there.
    box->SetData(Variant(std::string("not a gradient")));
    EXPECT_EQ(Describe(box->Gradient()), Describe(g.get()));
    int bound = 0;
    // The same call takes an event as well. It replaces the fixture's handler, so the next change
    // is counted in bound.
    box->SetData(EventToVariant([&](TObject*) { ++bound; }));
    box->SetGradientAngle(10);
    EXPECT_GT(bound, 0) << "an event value becomes OnChange";
}

TEST_F(ComboGradientBoxWindowTest, TheMenuAddsDuplicatesAndRemovesPresetsAndTheFileFollows) {
    AddPresets();
    ClickBox();
    ASSERT_NE(box->PresetsMenu(), nullptr);
    box->BuildPresetsMenu();
    // Nothing is selected yet, so the two entries that work on a selected preset are off.
    EXPECT_EQ(Captions(), "New Gradient;Duplicate Gradient(off);Remove Gradient(off);-;Save to File...;"
                          "Load from File...;-;Hide Gradient Details;");

    ASSERT_TRUE(Menu("New Gradient"));
    ASSERT_EQ(box->Presets()->Count(), 4);
    ASSERT_EQ(box->PresetList()->Count(), 4);
    EXPECT_EQ(Tile(3)->GetHint(), "");
    EXPECT_EQ(box->Presets()->Items(3)->Gradient()->StartPosition()->Point().X, 1) << "top to bottom";
    // Adding a preset does not select it, which is why a tile is clicked before the duplicate.
    EXPECT_EQ(box->PresetList()->Selected(), nullptr);

    Tile(2)->Click();
    ASSERT_TRUE(Menu("Duplicate Gradient"));
    ASSERT_EQ(box->Presets()->Count(), 5);
    // The copy is appended at the end, index 4, and not placed beside its source.
    EXPECT_EQ(Describe(box->Presets()->Items(4)->Gradient()), Describe(box->Presets()->Items(2)->Gradient()));

    // Removing the middle one takes the preset too; the selection stays at its place.
    Tile(1)->Click();
    ASSERT_TRUE(Menu("Remove Gradient"));
    ASSERT_EQ(box->Presets()->Count(), 4);
    ASSERT_EQ(box->PresetList()->Count(), 4);
    // With the radial preset gone, "Yellow" moves from place 2 to place 1, and the selection stays
    // at 1.
    EXPECT_EQ(box->Presets()->Items(1)->Caption(), "Yellow");
    EXPECT_EQ(box->PresetList()->Selected(), Tile(1));
    // Removing the last one selects the new last one.
    Tile(3)->Click();
    // The tile at 3 is the duplicate made above. No tile is left at that index, so the selection
    // falls back to 2.
    ASSERT_TRUE(Menu("Remove Gradient"));
    EXPECT_EQ(box->PresetList()->Selected(), Tile(2));
    ASSERT_EQ(box->Presets()->Count(), 3);

    const std::string file = dir.File("mine.cvgradients");
    // Starts with a text the dialog cannot propose by itself, so an empty proposal can be told
    // from a dialog that was not shown.
    std::string proposed = "unset";
    AnswerSave(file, &proposed);
    ASSERT_TRUE(Menu("Save to File..."));
    EXPECT_EQ(proposed, "");
    EXPECT_EQ(box->Presets()->FileName(), file);
    const auto saved = ReadBack(file);
    ASSERT_EQ(saved.size(), 3u) << "the removed presets are not written";
    // The first preset has no caption, which leaves nothing in front of the colon.
    EXPECT_EQ(saved[0], ": " + Describe(box->Presets()->Items(0)->Gradient()));
    EXPECT_EQ(saved[1], "Yellow: " + Describe(box->Presets()->Items(1)->Gradient()));
    // Checked against fixed text as well, so an error that changed both the list in memory and the
    // file would still show.
    EXPECT_NE(saved[1].find("#FFFFFF00@0 #FF00FFFF@0.5 #FF000000@1"), std::string::npos);

    // A name without extension gets it; the next save proposes the last file; a cancel writes nothing.
    AnswerSave(dir.File("other"), &proposed);
    ASSERT_TRUE(box->SavePresets());
    EXPECT_EQ(proposed, file);
    EXPECT_EQ(ReadBack(dir.File("other.cvgradients")).size(), 3u);
    AnswerSave("");
    Tile(0)->Click();
    // Memory now holds two presets. The file must still hold three, since the cancelled save
    // returns false and does not touch it.
    ASSERT_TRUE(Menu("Remove Gradient"));
    EXPECT_FALSE(box->SavePresets());
    EXPECT_EQ(ReadBack(file).size(), 3u);
}

TEST_F(ComboGradientBoxWindowTest, LoadingReplacesTheTilesAndEmptyTilesDisableSaving) {
    AddPresets();
    const std::string file = dir.File("two.cvgradients");
    {
        // A separate list writes the file, so its two presets are unknown to the box until it
        // loads them.
        auto other = MakeOwned<TvxGradientItems>();
        other->AddGradient()->SetStyle(vxRadialGradient);
        other->AddGradient();
        other->Items(1)->SetCaption("Second");
        other->SaveToFile(file);
    }
    ClickBox();
    for (int i = 0; i < 3; ++i) {
        // Clicks the first tile in all three rounds, because the remaining ones move up after a
        // removal.
        Tile(0)->Click();
        ASSERT_TRUE(Menu("Remove Gradient"));
    }
    EXPECT_EQ(box->Presets()->Count(), 0);
    box->BuildPresetsMenu();
    // With no tiles left there is nothing to write, and the entry is off.
    EXPECT_NE(Captions().find("Save to File...(off)"), std::string::npos) << Captions();

    CommonDialogAnswer() = [&](TCommonDialog& d) {
        dynamic_cast<TOpenDialog&>(d).SetFiles({file});
        return true;
    };
    ASSERT_TRUE(Menu("Load from File..."));
    ASSERT_EQ(box->PresetList()->Count(), 2);
    EXPECT_EQ(Tile(1)->GetHint(), "Second");
    Tile(0)->Click();
    // The first loaded preset is radial, so picking its tile shows that the tiles now belong to
    // the loaded list.
    EXPECT_EQ(box->Gradient()->Style(), vxRadialGradient);
}

TEST_F(ComboGradientBoxWindowTest, HidingTheDetailsShrinksThePanelAndShowingThemGrowsItBack) {
    AddPresets();
    ClickBox();
    ASSERT_TRUE(Menu("Hide Gradient Details"));
    EXPECT_FALSE(box->Details()->Visible());
    // Half of the former 190, within half a pixel.
    EXPECT_NEAR(box->Panel()->Height(), 95, 0.5);
    // With the details hidden a click on a tile picks it and closes the panel.
    Tile(1)->Click();
    EXPECT_TRUE(PumpUntil([&] { return !box->PanelVisible(); }, 3000));
    EXPECT_EQ(box->Gradient()->Style(), vxRadialGradient);
    ClickBox();
    // The entry has changed its caption, and the details stay hidden through closing and opening
    // until it is used.
    ASSERT_TRUE(Menu("Show Gradient Details"));
    EXPECT_TRUE(box->Details()->Visible());
    EXPECT_NEAR(box->Panel()->Height(), 190, 0.5);
}

TEST_F(ComboGradientBoxWindowTest, AStopColourChosenInTheDialogIsOpaque) {
    ClickBox();
    CommonDialogAnswer() = [](TCommonDialog& d) {
        auto& dialog = dynamic_cast<TColorDialog&>(d);
        // The dialog's colour has no alpha, so the stop "#40000000" arrives as plain black.
        EXPECT_EQ(dialog.Color(), 0x000000u) << "the black start stop, as blue-green-red";
        dialog.SetColor(0x00336699);  // blue 0x33, green 0x66, red 0x99
        return true;
    };
    box->Editor()->Gradient()->Points()->Points(0)->SetColor("#40000000");
    box->Editor()->SetCurrentPoint(0);
    // Calls the handler the box has put on the editor, as choosing the stop would. The current
    // point must be set first, because it tells which stop is meant.
    box->Editor()->OnSelectPoint()(box->Editor());
    // The byte order turns around: 0x00336699 is blue 33, green 66, red 99, which is written as
    // 996633. The stop's former alpha 40 gives way to FF.
    EXPECT_EQ(box->Gradient()->Points()->Points(0)->Color(), "#FF996633");
}

// A right click on a tile offers "rename preset"; the name question proposes the caption, and its answer
// becomes the preset's caption and the tile's hint. Without a question installed there is no menu.
TEST_F(ComboGradientBoxWindowTest, ARightClickOnATileRenamesItsPreset) {
    AddPresets();
    ClickBox();
    ASSERT_EQ(box->PresetList()->Count(), 3);
    std::vector<std::string> shown;
    // Takes the place of the popup on the screen: it notes the captions and clicks the first
    // entry, which may ask the name question at once.
    PopupMenuAnswer() = [&](TPopupMenu& Menu, int, int) {
        TMenuItem* items = Menu.Items();
        for (int i = 0; i < items->Count(); ++i) shown.push_back(items->Items(i)->Caption());
        if (items->Count() > 0) items->Items(0)->Click();
    };
    GradientPresetNameQuery() = nullptr;
    Xdotool("mousemove " + Centre(Tile(2)) + " click 3");
    // A fixed wait, because the expected result is that nothing happens and there is no event to
    // wait for.
    Pump(300);
    EXPECT_TRUE(shown.empty()) << "no menu without a question";

    std::string proposed;
    std::string answer = "Sunny";
    bool confirm = false;
    GradientPresetNameQuery() = [&](const std::string& Caption, const std::string& Prompt, std::string& Value) {
        EXPECT_EQ(Caption, "Gradient Preset");
        EXPECT_EQ(Prompt, "New gradient preset name:");
        // The proposed name is saved before the next line overwrites it.
        proposed = Value;
        // The answer is written even when confirm is false, so the box has to go by the result and
        // not by the changed text.
        Value = answer;
        return confirm;
    };
    Xdotool("mousemove " + Centre(Tile(2)) + " click 3");
    ASSERT_TRUE(PumpUntil([&] { return !proposed.empty(); }, 3000)) << "no question";
    EXPECT_EQ(shown, std::vector<std::string>{"rename preset"});
    EXPECT_EQ(proposed, "Yellow");
    EXPECT_EQ(box->Presets()->Items(2)->Caption(), "Yellow") << "cancelled";
    confirm = true;
    // Emptied so that the wait below ends with the new question and not with the text from the
    // last one.
    proposed.clear();
    Xdotool("mousemove " + Centre(Tile(2)) + " click 3");
    ASSERT_TRUE(PumpUntil([&] { return !proposed.empty(); }, 3000));
    EXPECT_EQ(box->Presets()->Items(2)->Caption(), "Sunny");
    EXPECT_EQ(Tile(2)->GetHint(), "Sunny");
}

} // namespace
} // namespace zf
