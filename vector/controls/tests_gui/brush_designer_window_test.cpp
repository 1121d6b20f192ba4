// The brush editor in real windows: the modal dialog edits a copy (Cancel leaves the brush), the angle dial
// places a linear gradient, unreadable colour text keeps the colour, the form is freed once whichever way
// it closes, the brush list of a component, and the colour button's path through the dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/lcl/application.h"
#include "platform/lcl/screen.h"
#include "vector/controls/colour_chooser.h"
#include "vector/controls/designers/brush_designer.h"
#include "vector/controls/designers/design_parts.h"
#include "vector/controls/dials.h"
#include "vector/controls/list_box.h"
#include "vector/controls/number_box.h"
#include "vector/controls/tab_control.h"
#include "vector/controls/tests_gui/designers_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/controls/windows.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "testkit/run_tool.h"
#include "vector/scene/resource_objects.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

using namespace designertest;
using testing_scene::Pump;

// Runs the brush editor in its three forms: the modal dialog object, the routines that wrap it,
// and the designer window that works on a brush or component directly. A modal run blocks its
// caller, so a test first queues what is to be done to the form and then starts the run; the
// queued function ends it with OK, Cancel or Close. Edits are made by setting a control and, where
// needed, calling its change handler. The modal dialog works on a copy that is taken over only on
// OK, whereas the designer window edits the brush it was given.
class BrushDesignerTest : public DesignersFixture {
protected:
    // Runs act on the dialog's form once it shows modally.
    static void OnForm(TvxBrushDialog* dialog, std::function<void(TvxBrushDesign*)> act) {
        // Form() is tested for null first because the dialog has no form outside a run. The dialog
        // is captured as a plain pointer and must outlive the run.
        WhenModal([dialog] { return dialog->Form() && dialog->Form()->Modal() && dialog->Form()->Showing(); },
                  [dialog, act] { act(dialog->Form()); });
    }
    // The same for the routines, which keep their dialog to themselves.
    static void OnAnyForm(std::function<void(TvxBrushDesign*)> act) { WhenModalForm<TvxBrushDesign>(std::move(act)); }
};

TEST_F(BrushDesignerTest, ColourDialogOpensOnTheColourAndCancelGivesNothing) {
    bool seen = false;
    OnAnyForm([&](TvxBrushDesign* f) {
        seen = true;
        EXPECT_EQ(f->brushTabControl()->SelectedTab(), f->Tab(vxBrushSolid));
        // A colour can only be solid, so the other kinds of brush are not offered and there is no
        // list of brushes to choose from.
        EXPECT_FALSE(f->Tab(vxBrushGradient)->Visible());
        EXPECT_FALSE(f->brushList()->Visible());
        EXPECT_NEAR(f->solidQuad()->Hue(), 0, 0.01);
        // Box 3 holds the alpha, 0x80 = 128, and box 0 the red, 0xFF = 255.
        EXPECT_FLOAT_EQ(f->textSolid(3)->Value(), 128);
        EXPECT_FLOAT_EQ(f->textSolid(0)->Value(), 255);
        EXPECT_EQ(f->textSolidHex()->Text(), "#80FF0000");
        f->btnCancelClick(nullptr);
    });
    // An empty string is the answer to Cancel, so a caller can tell it from a chosen colour.
    EXPECT_EQ(ShowColorDialog("#80FF0000"), "");
    EXPECT_TRUE(seen);

    OnAnyForm([](TvxBrushDesign* f) {
        // Box 1 is the green. The handler called next serves this box too, and only that byte
        // changes: #80FF0000 becomes #80FF4000 with its alpha kept.
        f->textSolid(1)->SetValue(0x40);
        f->textSolidRChange(nullptr);
        f->btnOKClick(nullptr);
    });
    EXPECT_EQ(ShowColorDialog("#80FF0000"), "#80FF4000");
}

TEST_F(BrushDesignerTest, AngleZeroRunsLeftToRightAndCancelLeavesTheBrush) {
    TvxBrush brush(vxBrushSolid, 0);
    brush.SetStyle(vxBrushGradient);
    brush.Gradient()->StartPosition()->SetPoint({0.5f, 0});
    brush.Gradient()->StopPosition()->SetPoint({0.5f, 1});
    const std::string before = brush.AsString();
    auto dialog = MakeOwned<TvxBrushDialog>(nullptr);
    dialog->SetBrush(&brush);
    // Values outside the gradient's 0..1 range, so the checks after the run fail if the queued
    // function never filled them in.
    TvxPoint start{-1, -1}, stop{-1, -1};
    OnForm(dialog.get(), [&](TvxBrushDesign* f) {
        EXPECT_EQ(f->brushTabControl()->SelectedTab(), f->Tab(vxBrushGradient));
        f->gradAngle()->SetValue(0);
        // The points are read during the run, while the form and its copy of the brush exist.
        start = f->Brush()->Gradient()->StartPosition()->Point();
        stop = f->Brush()->Gradient()->StopPosition()->Point();
        EXPECT_EQ(f->gradAngleLabel()->Text(), "0");
        f->btnCancelClick(nullptr);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_FLOAT_EQ(start.X, 0);
    EXPECT_FLOAT_EQ(start.Y, 0.5f);
    EXPECT_FLOAT_EQ(stop.X, 1);
    EXPECT_FLOAT_EQ(stop.Y, 0.5f);
    EXPECT_EQ(dialog->Brush()->AsString(), before) << "Cancel keeps the dialog's brush";

    // Through the routine: Cancel leaves the caller's brush, OK takes the edit; 45 degrees runs up.
    OnAnyForm([](TvxBrushDesign* f) {
        f->gradAngle()->SetValue(45);
        f->btnCancelClick(nullptr);
    });
    EXPECT_FALSE(ShowBrushDialog(&brush, {vxBrushGradient}, false));
    EXPECT_EQ(brush.AsString(), before);
    OnAnyForm([](TvxBrushDesign* f) {
        f->gradAngle()->SetValue(45);
        f->btnOKClick(nullptr);
    });
    EXPECT_TRUE(ShowBrushDialog(&brush, {vxBrushGradient}, false));
    // Positions count down from the top, so 45 degrees starts at the lower left (0, 1) and stops
    // at the upper right (1, 0). The tolerance allows for float rounding.
    EXPECT_NEAR(brush.Gradient()->StartPosition()->Point().X, 0, 1e-5);
    EXPECT_NEAR(brush.Gradient()->StartPosition()->Point().Y, 1, 1e-5);
    EXPECT_NEAR(brush.Gradient()->StopPosition()->Point().X, 1, 1e-5);
    EXPECT_NEAR(brush.Gradient()->StopPosition()->Point().Y, 0, 1e-5);
}

TEST_F(BrushDesignerTest, AGradientStandingUpKeepsTheDialsAngle) {
    TvxBrush brush(vxBrushGradient, 0);
    brush.Gradient()->StartPosition()->SetPoint({0, 0.5f});
    brush.Gradient()->StopPosition()->SetPoint({1, 0.5f});
    auto dialog = MakeOwned<TvxBrushDialog>(nullptr);
    OnForm(dialog.get(), [&](TvxBrushDesign* f) {
        EXPECT_FLOAT_EQ(f->gradAngle()->Value(), 0);
        // This brush lives only inside the queued function, and the form works on the very brush
        // it is given. It is therefore taken off the form again below, before it goes out of
        // scope.
        TvxBrush upright(vxBrushGradient, 0);
        upright.Gradient()->StartPosition()->SetPoint({0.3f, 0});
        upright.Gradient()->StopPosition()->SetPoint({0.3f, 1});
        f->SetBrush(&upright);
        EXPECT_FLOAT_EQ(f->gradAngle()->Value(), 0) << "equal x leaves the angle as it was";
        EXPECT_FLOAT_EQ(upright.Gradient()->StartPosition()->Point().X, 0.3f) << "showing changes nothing";
        f->SetBrush(nullptr);
        f->btnCancelClick(nullptr);
    });
    dialog->SetBrush(&brush);
    // The run is there for the checks queued above; it ends in Cancel, so its result does not
    // matter.
    dialog->Execute();
}

TEST_F(BrushDesignerTest, UnreadableColourTextKeepsTheColour) {
    auto dialog = MakeOwned<TvxBrushDialog>(nullptr);
    dialog->Brush()->SetColor("#FF112233");
    OnForm(dialog.get(), [](TvxBrushDesign* f) {
        // A lone "#" holds no colour. The handler leaves the brush alone and writes the old colour
        // back into the box, so text and brush agree again.
        f->textSolidHex()->SetText("#");
        f->textSolidHexChange(nullptr);
        EXPECT_EQ(vxColorToStr(f->Brush()->SolidColor()), "#FF112233");
        EXPECT_EQ(f->textSolidHex()->Text(), "#FF112233");
        f->textSolidHex()->SetText("#FF00FF00");
        f->textSolidHexChange(nullptr);
        EXPECT_EQ(vxColorToStr(f->Brush()->SolidColor()), "#FF00FF00");
        f->btnOKClick(nullptr);
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(vxColorToStr(dialog->Brush()->SolidColor()), "#FF00FF00");
}

TEST_F(BrushDesignerTest, TheFormIsFreedOnceHoweverItCloses) {
    // Closed twice while modal: the dialog frees it after the run, and only then.
    auto dialog = MakeOwned<TvxBrushDialog>(nullptr);
    OnForm(dialog.get(), [](TvxBrushDesign* f) {
        f->Close();
        f->Close();
    });
    EXPECT_FALSE(dialog->Execute());
    // The form is gone as soon as the run ends, so the dialog must no longer point to it.
    EXPECT_EQ(dialog->Form(), nullptr);
    // Gives a release still waiting in the message queue the time to run, which would show up here
    // if the form were freed twice.
    Pump(100);

    // The modeless designer frees itself on close and clears its global.
    TvxBrush brush(vxBrushSolid, 0xFF0000FFu);
    SelectInDesign(&brush, nullptr);
    ASSERT_NE(vxBrushDesign, nullptr);
    // The designer holds the caller's brush itself, not a copy, so the brush has to outlive the
    // window.
    EXPECT_EQ(vxBrushDesign->Brush(), &brush);
    vxBrushDesign->Close();
    // The test handles messages until the global is cleared, as it need not be null yet when Close
    // returns.
    EXPECT_TRUE(testing_scene::PumpUntil([] { return vxBrushDesign == nullptr; }));
    Pump(100);
}

TEST_F(BrushDesignerTest, TheBrushListOfAComponent) {
    auto shape = MakeOwned<TvxRectangle>(nullptr);
    shape->Fill()->SetColor("#FF0000FF");
    auto* design = Create<TvxBrushDesign>(Application);
    design->SetComp(shape.get());
    EXPECT_EQ(design->brushList()->Count(), 2); // Fill and Stroke
    EXPECT_EQ(design->Brush(), shape->Fill());
    // The list is sized to its entries: 4 for the rim and 23 for each of the two rows, 50 in all.
    EXPECT_FLOAT_EQ(design->brushList()->Height(), 4 + 2 * 23);
    // Outside a scene another choice in the list changes nothing.
    design->brushList()->SetItemIndex(1);
    design->brushListChange(nullptr);
    EXPECT_EQ(design->Brush(), shape->Fill());
    // The resource tab of a brush outside any scene lists nothing.
    design->brushTabControl()->SetItem(design->Tab(vxBrushResource));
    EXPECT_EQ(design->resList()->Count(), 0);
    // Freed first, the component takes itself off the form.
    shape.reset();
    // The form would otherwise keep a pointer to a freed shape and to the Fill inside it.
    EXPECT_EQ(design->Comp(), nullptr);
    EXPECT_EQ(design->Brush(), nullptr);

    auto label = MakeOwned<TComponent>(nullptr);
    design->SetComp(label.get());
    // A component without brushes empties the list and the current brush instead of keeping those
    // of the one before.
    EXPECT_EQ(design->brushList()->Count(), 0);
    EXPECT_EQ(design->Brush(), nullptr);
    design->Free();
}

TEST_F(BrushDesignerTest, MakeAResourceAddsANamedCopyOfTheBrushToTheScene) {
    // The form owns the scene, the background and the shape, so freeing it at the end takes them
    // along. The designer, which refers to the shape, is freed before it.
    TForm* host = testing_scene::MakeForm(40, 40, 300, 200);
    auto* scene = Create<TvxScene>(host);
    scene->SetBounds(0, 0, 300, 200);
    scene->SetParent(host);
    auto* root = Create<TvxBackground>(host);
    scene->AddObject(root);
    auto* shape = Create<TvxRectangle>(host);
    root->AddObject(shape);
    shape->Fill()->SetColor("#FF3366CC");
    std::vector<std::string> asked;
    // Stands in for the name prompt. It records what was asked, renames the first resource,
    // accepts the proposed name for the second and, with three entries recorded, returns false for
    // the third, which counts as Cancel.
    vxDesignInputQuery() = [&](const std::string& Caption, const std::string& Prompt, std::string& Value) {
        asked.push_back(Caption + " | " + Prompt + " | " + Value);
        Value = asked.size() == 1 ? "Sunset" : Value;
        return asked.size() < 3;
    };
    auto* design = Create<TvxBrushDesign>(Application);
    design->SetComp(shape);
    // Placed to the right of the host form, which ends at x = 340, so that the real clicks land on
    // the designer.
    design->SetBounds(400, 40, 335, 461);
    design->Show();
    Pump(300);
    design->brushTabControl()->SetItem(design->Tab(vxBrushSolid));
    Pump(100);
    ASSERT_TRUE(design->btnMakeRes()->Visible());
    // The user clicks "Make a Resource" three times: named, taken as proposed, cancelled.
    for (int i = 0; i < 3; ++i) {
        const TvxPoint p = design->btnMakeRes()->LocalToScreen(
            {design->btnMakeRes()->Width() / 2, design->btnMakeRes()->Height() / 2});
        // The pointer stays where it is after the first click: only that move waits for the server.
        testkit::MustRunTool(std::string("xdotool mousemove ") + (i == 0 ? "--sync " : "") + std::to_string(int(p.X)) +
                             " " + std::to_string(int(p.Y)) + " click 1");
        // Each click has to be handled, prompt included, before the next one is sent.
        Pump(300);
    }
    // The hook is global and refers to the local list of questions, so it must not outlive this
    // test.
    vxDesignInputQuery() = nullptr;
    // The proposed number moves on to Brush2 even though the first resource was named Sunset and
    // Brush1 is not in use.
    EXPECT_EQ(asked, (std::vector<std::string>{"New TvxBrushObject | Enter resource name: | Brush1",
                                               "New TvxBrushObject | Enter resource name: | Brush2",
                                               "New TvxBrushObject | Enter resource name: | Brush3"}));
    std::vector<std::string> made;
    for (int i = 0; i < root->ChildrenCount(); ++i)
        if (auto* res = dynamic_cast<TvxBrushObject*>(root->Children(i))) {
            made.push_back(res->ResourceName() + "=" + res->Name());
            EXPECT_EQ(res->Brush()->SolidColor(), 0xFF3366CCu);
        }
    // The cancelled third click added nothing, and the chosen name serves both as resource name
    // and as component name.
    EXPECT_EQ(made, (std::vector<std::string>{"Sunset=Sunset", "Brush2=Brush2"}));
    // The resource tab lists them.
    design->brushTabControl()->SetItem(design->Tab(vxBrushResource));
    EXPECT_EQ(design->resList()->Count(), 2);
    design->Free();
    host->Free();
}

TEST_F(BrushDesignerTest, ColourButtonWithoutTheStandardDialogUsesTheBrushDialog) {
    auto button = MakeOwned<TvxColorButton>(nullptr);
    button->SetUseStandardDialog(false);
    button->SetColor("#FF102030");
    bool standard = false;
    // Would be reached only if the button opened the standard dialog after all; returning false
    // then cancels it.
    CommonDialogAnswer() = [&](TCommonDialog&) {
        standard = true;
        return false;
    };
    OnAnyForm([](TvxBrushDesign* f) {
        EXPECT_EQ(f->textSolidHex()->Text(), "#FF102030");
        f->textSolidHex()->SetText("#FFA0B0C0");
        f->textSolidHexChange(nullptr);
        f->btnOKClick(nullptr);
    });
    // The modal run takes place inside Click, so the new colour can be checked as soon as it
    // returns.
    button->Click();
    EXPECT_FALSE(standard);
    EXPECT_EQ(button->Color(), "#FFA0B0C0");
}

} // namespace
} // namespace zf
