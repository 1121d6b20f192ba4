// The style panels of the main window: each control is filled from the selected layer without changing it,
// writes into the layer when changed, is undone in one step, and shows in the saved picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <glib.h>

#include "colour/combo_gradient_box.h"
#include "colour/gradient_presets.h"
#include "layers/balloon_layer.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/text_layer.h"
#include "composer/main_window.h"
#include "composer/tests_gui/main_window_fixture.h"
#include "controls/color_picker.h"
#include "helpers/ui/task_dialog_frame.h"
#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "controls/font_box.h"
#include "controls/number_combo_box.h"
#include "layers/vector_layer.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/screen.h"
#include "rtl/main_queue.h"
#include "vector/core/bitmap.h"
#include "vector/core/font.h"
#include "vector/scene/text_object.h"
#include "helpers/app_folders.h"
#include "helpers/processes.h"
#include "helpers/settings_access.h"
#include "testkit/env_scope.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/buttons.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/dials.h"
#include "vector/controls/list_box.h"
#include "vector/controls/memo.h"
#include "vector/controls/number_box.h"
#include "vector/controls/tracks.h"
#include "vector/core/brush.h"
#include "vector/core/color_text.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/gradient.h"
#include "vector/core/vx_numbers.h"
#include "vector/scene/text_object.h"

namespace zf {
namespace {

using namespace testing_scene;

// Rounds to the nearest whole number rather than cutting off, so a fraction read back as a
// percentage compares cleanly: 0.3f times 100 need not be exactly 30 in float, yet it gives "30".
// The test table compares values as text, and this makes both sides of a comparison take the same
// form.
std::string Num(float v) {
    return std::to_string(int(std::lround(v)));
}

// The share of the pixels of a crop that lie within 12 % of Color.
double ShareOf(const std::string& file, const std::string& crop, const std::string& color) {
    // Two recolourings turn the crop into a mask whose mean is the share. First whatever is not
    // near the colour becomes black, then what is left becomes white, so 900 matching pixels of
    // 1000 give 0.9. Done the other way round, a colour such as magenta would be turned white and
    // then blackened as no match. The repage drops the offset that the crop leaves in the image.
    const std::string out = testkit::MustRunTool("convert '" + file + "' -crop " + crop +
                                                 " +repage -fuzz 12% -fill black +opaque '" + color +
                                                 "' -fill white -opaque '" + color + "' -format '%[fx:mean]' info:");
    // The tool prints one bare number for the mean, so the output converts directly; text that
    // does not begin with a number would make stod throw and fail the test.
    return std::stod(out);
}

// Fixture that gives each test a fresh window with one plain picture loaded. Tests put values into
// a layer, call LoadPanels to carry them to the controls, change a control and read the layer
// again, or use Save, Crop and ShareOf to look for the result in the written picture. A test may
// free the window and put a new one in its place, as TearDown frees whichever one the field then
// names.
class MainWindowPanels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_window::StartWindowUnits(); }
    void SetUp() override {
        picture = dir.File("pic.png");
        // One flat colour, so that a changed pixel can be told from the background. The test of
        // saved pictures looks for this same colour when the balloon's fill is fully transparent.
        testkit::MustRunTool("convert -size 800x600 xc:'#3070A0' '" + picture + "'");
        window = testing_window::ShownWindow(1200, 900);
        ASSERT_TRUE(window->Showing());
        window->LoadImage(picture);
        // The picture counts as loaded once there is a working copy, so the test body must not
        // start earlier: layers are placed on that copy, and Save divides by its width. A fatal
        // failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(PumpUntil([&] { return window->WorkingCopy() != nullptr; }));
        // Taken from this window and not renewed when a test opens another one. After such a swap
        // the controls must be read through the new window's StyleControls().
        s = &window->StyleControls();
    }
    void TearDown() override {
        window->Free();
        Pump(50);
    }
    TvxLayers* Layers() const { return window->Image()->Layers(); }
    // Saves the full-size merged picture; Scale maps working-copy points into it.
    std::string Save(const std::string& name) {
        const std::string file = dir.File(name);
        EXPECT_TRUE(window->SaveMergedTo(file, 0));
        // Set here as a side effect, so Crop gives right numbers only after a first Save. A full
        // picture 1600 wide over a working copy 800 wide gives 2. A failed save is reported but
        // does not stop the test, which goes on with the file name.
        scale = float(window->FullSize()->Width()) / float(window->WorkingCopy()->Width());
        return file;
    }
    std::string Crop(const TvxRect& r) const {
        // Builds the width x height + left + top form that the convert tool takes, in pixels of
        // the full-size picture and with fractions cut off. With a scale of 2, the rectangle (10,
        // 20)-(60, 45) becomes 100x50+20+40. The plus signs are fixed, so left and top should not
        // be negative; the shadow test clamps its rectangle at 0 for this.
        return std::to_string(int(vxRectWidth(r) * scale)) + "x" + std::to_string(int(vxRectHeight(r) * scale)) +
               "+" + std::to_string(int(r.Left * scale)) + "+" + std::to_string(int(r.Top * scale));
    }
    testkit::TempDir dir;
    std::string picture;
    TfrmZuffalo* window = nullptr;
    const TfrmZuffalo::TStyleControls* s = nullptr;
    // Full-size pixels per working-copy pixel; it stays 1 until the first Save.
    float scale = 1;
};

// A number typed over the box's text, then Enter.
void Type(TvxNumberBox* Box, float Value) {
    // With the old text selected the first digit replaces it; otherwise the digits would join the
    // number already there. The value is cut to a whole number first, so 123 is sent as the three
    // characters 1, 2 and 3, with key code 0 because they carry a character and no special key.
    Box->SelectAll();
    char32_t none = 0;
    for (char c : std::to_string(int(Value))) {
        char32_t ch = char32_t(c);
        uint16_t k = 0;
        Box->KeyDown(k, ch, {});
    }
    // Enter carries a key code and no character. It is what makes the box hand the number on, so
    // without it the layer would keep its old value.
    uint16_t enter = VK_RETURN;
    Box->KeyDown(enter, none, {});
}

// A left click on a button, as the mouse gives it.
void Press(TvxButton* Button) {
    // The handlers are called directly, so the pointer's real place and the window's focus play no
    // part. Down and up use the same point, which makes the pair one complete click. On a style
    // button it toggles: a pressed Italic is released by it.
    Button->MouseDown(mbLeft, {}, 4, 4);
    Button->MouseUp(mbLeft, {}, 4, 4);
}

// A size given to the size box as a whole, as a choice from its list gives it.
void Choose(TvxNumberComboBox* Box, float Value) {
    // The text is set in one go, so 48 does not pass through 4 on its way to the layer, and Change
    // is then called to announce it. The value is cut to a whole number.
    Box->SetText(std::to_string(int(Value)));
    Box->Change();
}

// One control family: what the layer holds is shown, the control writes it, one undo step takes it back.
struct TPanelCase {
    const char* Name;
    int Kind; // 0 balloon, 1 text, 2 clip-art
    // Writes the starting value straight into the layer, past the panel, so the control can show
    // it only by loading it.
    std::function<void(TvxLayer*)> SetLayer;
    // Reads what the control shows, as text, so that numbers, colours and pressed buttons share
    // one comparison.
    std::function<std::string(const TfrmZuffalo::TStyleControls&)> Control;
    // What Control must give after loading. The balloon alignment case has no state to read and
    // compares "-" with "-", so there only the writing and the undo are tested.
    std::string Loaded;
    // Changes the control as a user would, and must lead to exactly one undo step, since the test
    // undoes once and expects the starting value back.
    std::function<void(const TfrmZuffalo::TStyleControls&)> Change;
    // Reads the value from the layer it is given. It takes the layer as an argument because after
    // the undo the test looks the layer up again instead of using the pointer from before.
    std::function<std::string(TvxLayer*)> Read;
    // What Read must give after the change. It is in the layer's terms, which may differ from
    // those of Loaded: in the bold italic case Loaded is "110" for three buttons, while this is
    // the number of the style value.
    std::string Changed;
};

// Unchecked casts for the table's lambdas: this one is right for rows of kind 0 and the next for
// rows of kind 1. A row whose kind does not match its cast would give undefined behaviour, not a
// failed check.
TvxBalloonLayer* B(TvxLayer* l) { return static_cast<TvxBalloonLayer*>(l); }
TvxTextLayer* T(TvxLayer* l) { return static_cast<TvxTextLayer*>(l); }
// Works for layers of all three kinds, so the shadow and glow rows can be spread over balloons,
// texts and clip-art.
TvxLayerFX* FX(TvxLayer* l) { return l->LayerFX(); }
using S = const TfrmZuffalo::TStyleControls&;

// Each row goes through the same round. For the stroke opacity the layer gets 0.3, the slider must
// show 30 and the layer still read 30; the slider is then set to 70, the layer must read 70, and
// one undo must bring back 30. A control that feeds different properties by layer kind has a row
// for each: the font colour goes to a balloon's FontFill but to a text's Fill, and the fill colour
// of clip-art to its overlay.
TEST_F(MainWindowPanels, EachControlLoadsWritesAndUndoes) {
    // The last family goes into the layer and the first is chosen in the panel, so the change can
    // be seen when more than one is installed. The lambdas hold this string by reference, which is
    // sound because it outlives the table.
    const std::string family = InstalledFontFamilies().empty() ? "" : InstalledFontFamilies().back();
    const TPanelCase cases[] = {
        {"font family", 0, [&](TvxLayer* l) { B(l)->Font()->SetFamily(family); },
         [](S c) { return c.Font->Text(); }, family,
         [&](S c) { c.Font->SetText(InstalledFontFamilies().front()); },
         [](TvxLayer* l) { return B(l)->Font()->Family(); }, InstalledFontFamilies().front()},
        {"font size", 0, [](TvxLayer* l) { B(l)->Font()->SetSize(33); }, [](S c) { return Num(c.FontSize->Value()); },
         "33", [](S c) { Choose(c.FontSize, 48); }, [](TvxLayer* l) { return Num(B(l)->Font()->Size()); }, "48"},
        {"bold italic", 0, [](TvxLayer* l) { B(l)->Font()->SetStyle(vxFontBoldItalic); },
         [](S c) { return std::to_string(c.Bold->IsPressed()) + std::to_string(c.Italic->IsPressed()) +
                          std::to_string(c.Underline->IsPressed()); },
         "110", [](S c) { Press(c.Italic); }, [](TvxLayer* l) { return std::to_string(int(B(l)->Font()->Style())); },
         std::to_string(int(vxFontBold))},
        {"text style bits", 1, [](TvxLayer* l) { T(l)->SetFontStyle(TvxMacFontStyle{mfsBold, mfsUnderline}); },
         [](S c) { return std::to_string(c.Bold->IsPressed()) + std::to_string(c.Italic->IsPressed()) +
                          std::to_string(c.Underline->IsPressed()); },
         "101", [](S c) { Press(c.Underline); },
         [](TvxLayer* l) { return std::to_string(T(l)->FontStyle().Contains(mfsUnderline)); }, "0"},
        {"balloon align", 0, [](TvxLayer* l) { B(l)->SetFontAlign(vxTextAlignCenter); },
         [](S) { return std::string("-"); }, "-", [](S c) { Press(c.AlignRight); },
         [](TvxLayer* l) { return std::to_string(int(B(l)->FontAlign())); }, std::to_string(int(vxTextAlignFar))},
        {"balloon font colour", 0, [](TvxLayer* l) { B(l)->FontFill()->SetColor("#FF102030"); },
         [](S c) { return c.FontColor->Color(); }, "#FF102030", [](S c) { c.FontColor->SetColor("#FF00FF00"); },
         [](TvxLayer* l) { return B(l)->FontFill()->Color(); }, "#FF00FF00"},
        {"text font colour", 1, [](TvxLayer* l) { T(l)->Fill()->SetColor("#FF405060"); },
         [](S c) { return c.FontColor->Color(); }, "#FF405060", [](S c) { c.FontColor->SetColor("#FFFF0000"); },
         [](TvxLayer* l) { return T(l)->Fill()->Color(); }, "#FFFF0000"},
        {"stroke colour", 0, [](TvxLayer* l) { B(l)->Stroke()->SetColor("#FF800000"); },
         [](S c) { return c.StrokeColor->Color(); }, "#FF800000", [](S c) { c.StrokeColor->SetColor("#FF0000FF"); },
         [](TvxLayer* l) { return B(l)->Stroke()->Color(); }, "#FF0000FF"},
        {"stroke opacity", 1, [](TvxLayer* l) { T(l)->SetStrokeOpacity(0.3f); },
         [](S c) { return Num(c.StrokeOpacity->Value()); }, "30", [](S c) { c.StrokeOpacity->SetValue(70); },
         [](TvxLayer* l) { return Num(T(l)->StrokeOpacity() * 100); }, "70"},
        {"fill colour", 0, [](TvxLayer* l) { B(l)->Fill()->SetColor("#FFEEDDCC"); },
         [](S c) { return c.FillColor->Color(); }, "#FFEEDDCC", [](S c) { c.FillColor->SetColor("#FFFF00FF"); },
         [](TvxLayer* l) { return B(l)->Fill()->Color(); }, "#FFFF00FF"},
        {"fill opacity", 0, [](TvxLayer* l) { B(l)->SetFillOpacity(0.5f); },
         [](S c) { return Num(c.FillOpacity->Value()); }, "50", [](S c) { c.FillOpacity->SetValue(20); },
         [](TvxLayer* l) { return Num(B(l)->FillOpacity() * 100); }, "20"},
        {"fill style", 0, [](TvxLayer* l) { B(l)->Fill()->SetStyle(vxBrushSolid); },
         [](S c) { return std::to_string(c.FillStyle->ItemIndex()); }, "0", [](S c) { c.FillStyle->SetItemIndex(1); },
         [](TvxLayer* l) { return std::to_string(int(B(l)->Fill()->Style())); }, std::to_string(int(vxBrushGradient))},
        {"clip-art overlay colour", 2, [](TvxLayer* l) { FX(l)->OverlaySettings()->SetColor("#FF123456"); },
         [](S c) { return c.FillColor->Color(); }, "#FF123456", [](S c) { c.FillColor->SetColor("#FF654321"); },
         [](TvxLayer* l) { return FX(l)->OverlaySettings()->Color(); }, "#FF654321"},
        {"shadow colour", 0, [](TvxLayer* l) { FX(l)->ShadowSettings()->SetColor("#FF00FFFF"); },
         [](S c) { return c.ShadowColor->Color(); }, "#FF00FFFF", [](S c) { c.ShadowColor->SetColor("#FFFF0000"); },
         [](TvxLayer* l) { return FX(l)->ShadowSettings()->Color(); }, "#FFFF0000"},
        {"shadow opacity", 1, [](TvxLayer* l) { FX(l)->ShadowSettings()->SetOpacity(0.4f); },
         [](S c) { return Num(c.ShadowOpacity->Value()); }, "40", [](S c) { c.ShadowOpacity->SetValue(90); },
         [](TvxLayer* l) { return Num(FX(l)->ShadowSettings()->Opacity() * 100); }, "90"},
        {"shadow size", 0, [](TvxLayer* l) { FX(l)->ShadowSettings()->SetSize(12); },
         [](S c) { return Num(c.ShadowSize->Value()); }, "12", [](S c) { c.ShadowSize->SetValue(25); },
         [](TvxLayer* l) { return Num(FX(l)->ShadowSettings()->Size()); }, "25"},
        {"shadow angle", 2, [](TvxLayer* l) { FX(l)->ShadowSettings()->SetAngle(30); },
         [](S c) { return Num(c.ShadowPosition->Value()); }, "30", [](S c) { c.ShadowPosition->SetValue(120); },
         [](TvxLayer* l) { return Num(FX(l)->ShadowSettings()->Angle()); }, "120"},
        {"shadow distance", 0, [](TvxLayer* l) { FX(l)->ShadowSettings()->SetDistance(7); },
         [](S c) { return Num(c.ShadowDistance->Value()); }, "7", [](S c) { c.ShadowDistance->SetValue(40); },
         [](TvxLayer* l) { return Num(FX(l)->ShadowSettings()->Distance()); }, "40"},
        {"glow colour", 1, [](TvxLayer* l) { FX(l)->GlowSettings()->SetColor("#FF00FF00"); },
         [](S c) { return c.GlowColor->Color(); }, "#FF00FF00", [](S c) { c.GlowColor->SetColor("#FFFFFF00"); },
         [](TvxLayer* l) { return FX(l)->GlowSettings()->Color(); }, "#FFFFFF00"},
        {"glow opacity", 0, [](TvxLayer* l) { FX(l)->GlowSettings()->SetOpacity(0.25f); },
         [](S c) { return Num(c.GlowOpacity->Value()); }, "25", [](S c) { c.GlowOpacity->SetValue(80); },
         [](TvxLayer* l) { return Num(FX(l)->GlowSettings()->Opacity() * 100); }, "80"},
        {"glow size", 2, [](TvxLayer* l) { FX(l)->GlowSettings()->SetSize(33); },
         [](S c) { return Num(c.GlowSize->Value()); }, "33", [](S c) { c.GlowSize->SetValue(60); },
         [](TvxLayer* l) { return Num(FX(l)->GlowSettings()->Size()); }, "60"},
        {"skew", 2, [](TvxLayer* l) { l->Skew()->SetX(15); }, [](S c) { return Num(c.Skew->Value()); }, "15",
         [](S c) { c.Skew->SetValue(-30); }, [](TvxLayer* l) { return Num(l->Skew()->X()); }, "-30"},
        {"hue", 2, [](TvxLayer* l) { FX(l)->SetHue(45); }, [](S c) { return Num(c.Hue->Value()); }, "45",
         [](S c) { c.Hue->SetValue(-90); }, [](TvxLayer* l) { return Num(FX(l)->Hue()); }, "-90"},
        {"saturation", 2, [](TvxLayer* l) { FX(l)->SetSaturation(0.2f); },
         [](S c) { return Num(c.Saturation->Value()); }, "20", [](S c) { c.Saturation->SetValue(-50); },
         [](TvxLayer* l) { return Num(FX(l)->Saturation() * 100); }, "-50"},
        {"luminance", 2, [](TvxLayer* l) { FX(l)->SetLuminance(-0.3f); },
         [](S c) { return Num(c.Luminance->Value()); }, "-30", [](S c) { c.Luminance->SetValue(40); },
         [](TvxLayer* l) { return Num(FX(l)->Luminance() * 100); }, "40"},
        {"position x", 0, [](TvxLayer* l) { l->Position()->SetX(44); }, [](S c) { return Num(c.PosX->Value()); },
         "44", [](S c) { Type(c.PosX, 123); }, [](TvxLayer* l) { return Num(l->Position()->X()); }, "123"},
        {"height", 2, [](TvxLayer* l) { l->SetHeight(80); }, [](S c) { return Num(c.PosH->Value()); }, "80",
         [](S c) { Type(c.PosH, 140); }, [](TvxLayer* l) { return Num(l->Height()); }, "140"},
    };
    // The clip-art rows take the first graphic, and front() on an empty list would be undefined.
    ASSERT_FALSE(window->Graphics().empty());
    for (const TPanelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Recording is off while the old layers are removed, the new one is made and its starting
        // value is set. Otherwise those steps could be undone too, and the single undo below would
        // not prove that the control's change was one step. The loop that follows ends because a
        // freed layer leaves the list.
        window->Image()->SetAllowUndo(false);
        while (Layers()->Count() > 0) Layers()->Items(0)->Free();
        TvxLayer* layer = c.Kind == 0   ? static_cast<TvxLayer*>(window->NewBalloon())
                          : c.Kind == 1 ? static_cast<TvxLayer*>(window->NewText())
                                        : static_cast<TvxLayer*>(window->AddClipArt(window->Graphics().front()));
        ASSERT_NE(layer, nullptr);
        // The value is set after the layer was made, when the panel may already have been filled,
        // so LoadPanels is called by hand to show it. The reading taken in between is the
        // reference for both later checks: that loading wrote nothing, and that undo restored the
        // value.
        c.SetLayer(layer);
        const std::string before = c.Read(layer);
        window->LoadPanels(layer);
        EXPECT_EQ(c.Control(*s), c.Loaded);
        // The font section shows for balloons and texts, the graphic section for clip-art, once their folds
        // ran: waited for beyond the usual pump, as a busy machine runs them late.
        Pump(300);
        PumpUntil(
            [&] {
                return s->Sections[0]->Visible() == (c.Kind == 2) &&
                       s->Sections[1]->Visible() == (c.Kind != 2);
            },
            5000);
        // The wait's result is not used; asking again here reports which of the two sections is in
        // the wrong state.
        EXPECT_EQ(s->Sections[0]->Visible(), c.Kind == 2);
        EXPECT_EQ(s->Sections[1]->Visible(), c.Kind != 2);
        // Loading wrote nothing back.
        EXPECT_EQ(c.Read(layer), before);

        // Recording starts only now, so the change on the next line is the first step that this
        // round adds.
        window->Image()->SetAllowUndo(true);
        c.Change(*s);
        EXPECT_EQ(c.Read(layer), c.Changed);
        ASSERT_TRUE(window->Image()->CanUndo());
        window->Image()->Undo();
        Pump(50);
        // The layer is fetched from the list again because undo may put another object in its
        // place; the old pointer is not used after this point.
        ASSERT_EQ(Layers()->Count(), 1);
        EXPECT_EQ(c.Read(Layers()->Items(0)), before);
    }
}

// The lists the window fills while it starts: each drop-down holds a row per item, in the items' order.
TEST_F(MainWindowPanels, DropDownsFilledAtStartHoldEveryItemOnce) {
    // Pairs the item list of a drop-down with the rows its list box really holds, so one loop can
    // compare the two for all four boxes.
    struct TListCase {
        const char* Name;
        TvxWideStrings* Items;
        TvxComboListBox* List;
    };
    const TListCase cases[] = {
        {"blend", window->BlendBox()->Items(), window->BlendBox()->ListBox()},
        {"tool", window->ToolBox()->Items(), window->ToolBox()->ListBox()},
        {"fill style", s->FillStyle->Items(), s->FillStyle->ListBox()},
        {"font size", s->FontSize->Items(), s->FontSize->ListBox()},
    };
    for (const TListCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // More than one item is asked for, since an empty list would agree with an empty drop-down
        // and prove nothing. Equal counts come next, because they rule out rows added twice and
        // keep the row index in range.
        ASSERT_GT(c.Items->Count(), 1);
        ASSERT_EQ(c.List->Count(), c.Items->Count());
        for (int i = 0; i < c.Items->Count(); ++i) EXPECT_EQ(c.List->ItemByIndex(i)->Text(), c.Items->Get(i));
    }
    // Comparing the box with its own rows would not notice a list that was filled wrongly as a
    // whole, so the number of blend modes and two fixed font sizes are checked against known
    // values. Index 15 is the sixteenth size.
    EXPECT_EQ(BlendItems().size(), size_t(window->BlendBox()->Items()->Count()));
    EXPECT_EQ(s->FontSize->Items()->Get(0), "8");
    EXPECT_EQ(s->FontSize->Items()->Get(15), "72");
}

TEST_F(MainWindowPanels, ChangesShowInTheSavedPicture) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    // In working-copy coordinates and taken once: the balloon is not moved in this test, so the
    // same rectangles serve for all its saved pictures.
    const TvxRect bounds = balloon->BoundsRect();
    // The fill: a band of the balloon's top half, away from its text and tail.
    const TvxRect band{bounds.Left + vxRectWidth(bounds) * 0.35f, bounds.Top + vxRectHeight(bounds) * 0.12f,
                       bounds.Left + vxRectWidth(bounds) * 0.65f, bounds.Top + vxRectHeight(bounds) * 0.25f};
    std::string file = Save("white.png");
    EXPECT_GT(ShareOf(file, Crop(band), "#FFFFFF"), 0.9);
    s->FillColor->SetColor("#FFFF00FF");
    file = Save("magenta.png");
    EXPECT_GT(ShareOf(file, Crop(band), "#FF00FF"), 0.9);
    // At opacity 0 the balloon's band must show the picture behind it, which is the flat colour
    // that the fixture made. The opacity goes back to 100 afterwards, so that the shadow is cast
    // by a filled balloon.
    s->FillOpacity->SetValue(0);
    file = Save("clear.png");
    EXPECT_GT(ShareOf(file, Crop(band), "#3070A0"), 0.9);
    s->FillOpacity->SetValue(100);

    // The shadow: red, around the balloon.
    const TvxRect around{std::max(0.0f, bounds.Left - 60), std::max(0.0f, bounds.Top - 60), bounds.Right + 60,
                         bounds.Bottom + 60};
    s->ShadowColor->SetColor("#FFFF0000");
    // With the shadow switched off, its colour must not reach a single pixel, hence exactly 0. The
    // two arguments may be worked out in either order; Crop is right either way because the scale
    // is already known from the earlier saves.
    EXPECT_EQ(ShareOf(Save("noshadow.png"), Crop(around), "#FF0000"), 0);
    // The switch is set in the layer, past the panel, so the panel has to be loaded again before
    // its controls are used on it.
    FX(balloon)->SetShowShadow(true);
    window->LoadPanels(balloon);
    s->ShadowColor->SetColor("#FFFF0000");
    s->ShadowOpacity->SetValue(100);
    s->ShadowSize->SetValue(1);
    // The crop reaches 60 beyond the balloon, more than this distance, so the shifted shadow falls
    // inside it. The balloon hides the part beneath itself, which is why a small share of red is
    // enough.
    s->ShadowDistance->SetValue(50);
    s->ShadowPosition->SetValue(-45);
    file = Save("shadow.png");
    EXPECT_GT(ShareOf(file, Crop(around), "#FF0000"), 0.03);

    // The font colour of a text layer.
    TvxTextLayer* text = window->NewText();
    ASSERT_NE(text, nullptr);
    text->Position()->SetPoint({400, 300});
    s->FontColor->SetColor("#FF00FF00");
    file = Save("text.png");
    // Read after the move, so that the crop lies where the text now stands. Letters cover little
    // of their rectangle, hence the low limit of 2 %.
    const TvxRect place = text->BoundsRect();
    EXPECT_GT(ShareOf(file, Crop(place), "#00FF00"), 0.02);
    // Yellow differs from green by a whole channel, far beyond the 12 % tolerance, so a recoloured
    // text must leave almost no green. The same crop is used, and the small limit leaves room for
    // a few blended edge pixels.
    s->FontColor->SetColor("#FFFFFF00");
    file = Save("text2.png");
    EXPECT_LT(ShareOf(file, Crop(place), "#00FF00"), 0.001);
}

// A user data folder of the test's own while it lives.
struct TUserDataFolder {
    // Points the program's cached data folder at the temporary one, with the closing slash that
    // the cached value carries. The cache is global, so this affects whatever asks for the folder
    // while the object lives. A window opened earlier has already read its presets and must be
    // opened again to see the new folder.
    TUserDataFolder() { AppDataDirCache = Dir.Path().string() + "/"; }
    ~TUserDataFolder() { AppDataDirCache = Saved; }
    std::string File(const std::string& Name) const { return Dir.File(Name); }
    // Initialised before the constructor's body runs, so it holds the old folder and not the new
    // one. The destructor's body puts it back before Dir is destroyed, so the cache does not name
    // a folder that is gone.
    std::string Saved = AppDataDirCache;
    testkit::TempDir Dir;
};

// The presets: the user's own file when there is one, else four built-in presets (the second radial).
TEST_F(MainWindowPanels, GradientPresetsComeFromTheUsersFileOrAreBuiltIn) {
    TUserDataFolder data;
    // One window at a time: the fixture's goes first.
    auto reopen = [&] {
        // The returned presets belong to the new window. A pointer from an earlier call is dead
        // once this line has run, so callers must replace it with the result. The new window goes
        // into the fixture's field and is freed by TearDown.
        window->Free();
        Pump(50);
        window = testing_window::ShownWindow(900, 700);
        return window->StyleControls().FillGradient->Presets();
    };
    TvxGradientItems* presets = reopen();
    // The temporary folder is still empty, so these can only be the built-in ones.
    ASSERT_EQ(presets->Count(), 4);
    EXPECT_EQ(presets->Items(0)->Gradient()->Style(), vxLinearGradient);
    EXPECT_EQ(presets->Items(1)->Gradient()->Style(), vxRadialGradient);
    // The angle reads back in any turn: compared as a direction.
    EXPECT_NEAR(std::fmod(vxGetGradientAngle(presets->Items(2)->Gradient()) + 720, 360), 135, 0.5);
    // Two of them saved as the user's file: the next window reads those two.
    presets->RemoveGradient(presets->Items(3));
    // Items are removed from the end. Taking index 2 first would move the last preset down to 2,
    // and index 3 would no longer exist.
    presets->RemoveGradient(presets->Items(2));
    // The name must be the one the window looks for in the user's folder. The count of 2 and the
    // file name checked below then show that the list came from this file and was not built in
    // again.
    presets->SaveToFile(data.File("Gradients.cvgradients"));
    presets = reopen();
    EXPECT_EQ(presets->Count(), 2);
    EXPECT_EQ(presets->FileName(), data.File("Gradients.cvgradients"));
}

// A damaged preset file of the user's: the window opens all the same with the built-in presets, and the user is
// told once.
TEST_F(MainWindowPanels, ADamagedPresetFileFallsBackToTheBuiltInPresets) {
    TUserDataFolder data;
    {
        // The stream lives in its own block so that it is flushed and closed before the window
        // reads the file.
        std::ofstream damaged(data.File("Gradients.cvgradients"), std::ios::binary);
        // The text stops in the middle of an attribute value, so no element is complete, and it
        // holds bytes that are not valid in XML read as UTF-8. The file exists but cannot be
        // parsed, which is a different case from no file at all.
        damaged << "<?xml version=\"1.0\"?><TvxGradientItems><Items><Item Gradient=\"\x01\xff";
    }
    // Every message shown meanwhile, answered (a dialog answered may show for a moment longer).
    std::vector<std::pair<TCustomForm*, std::string>> told;
    // The message is modal, so opening the window would wait for an answer that the test's own
    // code could not give. A timer still runs inside the dialog's loop and answers from there,
    // looking every 20 ms.
    const guint watch = g_timeout_add(
        20,
        [](gpointer out) -> gboolean {
            auto& seen = *static_cast<std::vector<std::pair<TCustomForm*, std::string>>*>(out);
            for (TCustomForm* form : ScreenForms())
                if (auto* frame = dynamic_cast<TfraTaskDialog*>(form); frame && frame->Showing() && frame->Modal()) {
                    // An answered dialog may still be showing at the next tick, so it is recorded
                    // by its form and counted once, however often it is found. A second, separate
                    // message would add an entry and fail the count below.
                    if (std::none_of(seen.begin(), seen.end(), [&](const auto& s) { return s.first == form; }))
                        seen.emplace_back(form, frame->Text());
                    frame->Finalize(mrOk);
                }
            return G_SOURCE_CONTINUE;
        },
        &told);
    window->Free();
    Pump(50);
    window = testing_window::ShownWindow(900, 700);
    EXPECT_TRUE(window->Showing());
    // Gives a late or repeated message time to appear and be counted while the timer is still
    // watching.
    Pump(1500);
    // The timer writes into a local vector through a raw pointer, so it has to go before the
    // function returns. For that reason the check above is one that lets the test continue:
    // leaving early would keep the timer running on a dead vector.
    g_source_remove(watch);
    TvxGradientItems* presets = window->StyleControls().FillGradient->Presets();
    EXPECT_EQ(presets->Count(), 4);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].second.find(data.File("Gradients.cvgradients")), std::string::npos) << told[0].second;
}

TEST_F(MainWindowPanels, GradientPresetsAndTheGradientBoxWriteTheFill) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    // Switching to "Gradient" keeps the layer's gradient; choosing one in the box copies it.
    balloon->Fill()->Gradient()->SetColor("#FFFF0000");
    // Both ends get the same colour, so the gradient paints as one flat colour that can be
    // recognised by a single value. The green gradient below is made the same way for the pixel
    // count.
    balloon->Fill()->Gradient()->SetColor1("#FFFF0000");
    window->LoadPanels(balloon);
    // Item 1 is the gradient style. Switching must keep the red set above, not bring in a preset,
    // and the gradient box takes the place of the colour button.
    s->FillStyle->SetItemIndex(1);
    EXPECT_EQ(balloon->Fill()->Style(), vxBrushGradient);
    EXPECT_EQ(balloon->Fill()->Gradient()->Color(), "#FFFF0000");
    EXPECT_TRUE(s->FillGradient->Visible());
    EXPECT_FALSE(s->FillColor->Visible());

    TvxGradient green;
    green.SetColor("#FF00FF00");
    green.SetColor1("#FF00FF00");
    // The box is handed a local gradient, and the layer must end up with its colours in its own
    // gradient object. The saved picture then shows that the fill is really painted with them.
    s->FillGradient->SetGradient(&green);
    EXPECT_EQ(balloon->Fill()->Gradient()->Color(), "#FF00FF00");
    const TvxRect bounds = balloon->BoundsRect();
    const TvxRect band{bounds.Left + vxRectWidth(bounds) * 0.35f, bounds.Top + vxRectHeight(bounds) * 0.12f,
                       bounds.Left + vxRectWidth(bounds) * 0.65f, bounds.Top + vxRectHeight(bounds) * 0.25f};
    const std::string file = Save("gradient.png");
    EXPECT_GT(ShareOf(file, Crop(band), "#00FF00"), 0.9);
}

TEST_F(MainWindowPanels, FontSizeGoesToATextLayerOnlyWhenItLeads) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    TvxTextLayer* text = window->NewText();
    ASSERT_TRUE(text && balloon);
    const float textSize = text->Font()->Size();
    // The balloon leads: both take the family, only the balloon the size.
    window->Image()->Layers()->SelectNone();
    balloon->SetShowSizeGrip(true);
    text->SetShowSizeGrip(true);
    Choose(s->FontSize, 60);
    EXPECT_EQ(balloon->Font()->Size(), 60);
    // The text is selected too but must keep its size; the family set next reaches both.
    EXPECT_EQ(text->Font()->Size(), textSize);
    // Both take the family, and the balloon memo writes in it.
    const std::string family = InstalledFontFamilies().front();
    s->Font->SetText(family);
    EXPECT_EQ(balloon->Font()->Family(), family);
    EXPECT_EQ(text->Font()->Family(), family);
    EXPECT_EQ(window->BalloonMemo()->Font()->Family(), family);
    // "Align center" moves a text layer to the middle of the picture.
    window->Image()->Layers()->SelectNone();
    text->SetShowSizeGrip(true);
    Press(s->AlignCenter);
    // The position is the left edge, so the middle means half of the space left over: a text 200
    // wide on a picture 800 wide stands at 300.
    EXPECT_NEAR(text->Position()->X(), (vxRectWidth(window->Image()->BitmapRect()) - text->Width()) / 2, 0.5);
    // The text layer is now the only one selected and therefore leads, so the same box that passed
    // it over before must reach it.
    Choose(s->FontSize, 30);
    EXPECT_EQ(text->Font()->Size(), 30);
}

// A balloon scaled (the picture resized under it) shows its new font size while it is selected, and only shows
// it: nothing is written back into the layers.
TEST_F(MainWindowPanels, FontSizeFollowsASelectedBalloonsScale) {
    TvxBalloonLayer* first = window->NewBalloon();
    TvxBalloonLayer* second = window->NewBalloon();
    ASSERT_TRUE(first && second);
    // The balloon made last is the selected one and takes the 20. The first is then given 12, a
    // value the box does not hold, so that any writing back from the panel would show.
    Choose(s->FontSize, 20);
    ASSERT_EQ(second->Font()->Size(), 20);
    first->Font()->SetSize(12);
    // Scaling multiplies the font size, 20 by 2 giving 40, and the size box must follow without
    // having been touched.
    second->SetScale(2);
    EXPECT_EQ(second->Font()->Size(), 40);
    EXPECT_EQ(Num(s->FontSize->Value()), "40");
    EXPECT_EQ(first->Font()->Size(), 12) << "the other balloon is left alone";
    // Not selected: the box keeps its value.
    first->SetScale(2);
    // The unselected balloon's font doubles too, from 12 to 24, but the box goes on showing the
    // selected one's 40.
    EXPECT_EQ(first->Font()->Size(), 24);
    EXPECT_EQ(Num(s->FontSize->Value()), "40");
}

// The position row shows the layer's numbers; a double click on one (xdotool) fades its number box in over it.
// A typed number reaches the layers only on Enter; Escape puts back the number the editing began with. Either
// key hands the focus to the balloon memo, and the label comes back with the box's number.
TEST_F(MainWindowPanels, PositionLabelsAreEditedInTheirNumberBoxes) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    const float width = balloon->Width();
    // Index 2 of the position row is the width, and index 0 the horizontal position. Label and
    // number box share the index, and one of the two is shown at a time.
    TvxText* label = window->PositionLabel(2);
    TvxNumberBox* box = window->PositionBox(2);
    EXPECT_EQ(label->Text(), vxFloatToStr(width, 2));
    EXPECT_EQ(window->PositionLabel(0)->Text(), vxFloatToStr(balloon->Position()->X(), 2));
    EXPECT_FALSE(box->Visible());
    Pump(200);

    // A point inside the label, in screen coordinates because the pointer tool works on the whole
    // screen. The two clicks come 60 ms apart, to count as a double click. This first part uses
    // the real mouse, to show that the label receives it; the second opens the box through
    // EditPosition.
    const TvxPoint at = label->LocalToScreen({8, 10});
    testkit::MustRunTool("xdotool mousemove --sync " + std::to_string(int(at.X)) + " " + std::to_string(int(at.Y)) +
                         " click --repeat 2 --delay 60 1");
    // Being visible is not enough: the focus must have arrived as well, or the keys sent next
    // would stand for a state that the user cannot reach.
    ASSERT_TRUE(PumpUntil([&] { return box->Visible() && box->IsFocused(); }, 5000)) << "no editing began";
    EXPECT_FALSE(label->Visible());
    EXPECT_EQ(Num(box->Value()), Num(width));
    // The box is visible from the start of the fade and its opacity grows afterwards, so the end
    // of the fade has to be waited for.
    EXPECT_TRUE(PumpUntil([&] { return box->Opacity() == 1; }, 2000)) << "the box never faded in";

    auto key = [&](uint16_t k, char32_t c = 0) { box->KeyDown(k, c, {}); };
    auto type = [&] {
        box->SelectAll();
        for (char32_t c : U"321") key(0, c);
    };
    type();
    EXPECT_EQ(box->Text(), "321");
    // The digits are in the box but the layer must not have moved; Escape below then leaves
    // nothing to take back in the layer.
    EXPECT_EQ(balloon->Width(), width);
    key(VK_ESCAPE);
    EXPECT_EQ(balloon->Width(), width);
    EXPECT_TRUE(window->BalloonMemo()->IsFocused());
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(label->Visible());
    EXPECT_EQ(label->Text(), vxFloatToStr(width, 2));

    window->EditPosition(2);
    ASSERT_TRUE(box->Visible());
    type();
    key(VK_RETURN);
    // Exactly the typed number, since Enter passes it on as it stands; the label then shows it
    // without decimals.
    EXPECT_EQ(balloon->Width(), 321);
    EXPECT_EQ(label->Text(), "321");
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(window->BalloonMemo()->IsFocused());
}

// A number with two decimals stays on one line in its label: the ink lies in one band of rows.
TEST_F(MainWindowPanels, PositionLabelsShowTheirNumberOnOneLine) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    // The number has two decimals and four digits before them, which makes it wide enough to be at
    // risk of wrapping. The label text is checked first, so that the picture is known to show this
    // very number.
    window->ApplyPosition(0, 1234.56f);
    TvxText* label = window->PositionLabel(0);
    ASSERT_EQ(label->Text(), "1234.56");
    const int w = int(label->Width()), h = int(label->Height());
    TvxBitmap shot(w, h);
    // Cleared to fully transparent, so alpha above zero in the bitmap comes from the label's own
    // drawing, and the scan can look at alpha without regard to the text colour.
    shot.Clear(0);
    label->PaintTo(shot.Canvas(), {0, 0, float(w), float(h)});
    // The band starts turned inside out, top below bottom. Pixels of more than about a third of
    // full alpha narrow it to the inked rows; fainter edge pixels are ignored. If nothing was
    // drawn it stays inverted, which the check after the loops catches.
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((shot.Pixels(x, y) >> 24) > 0x60) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top) << "nothing drawn";
    // One line of digits is lower than 1.2 times the font size: at size 12 the ink may span 14
    // rows. A second line would start about a line further down and exceed that.
    EXPECT_LE(bottom - top, int(label->Font()->Size() * 1.2f)) << "rows " << top << ".." << bottom;
}

// The colour buttons open the colour picker set to their colour; OK takes the picker's colour into the
// button and the layers, Cancel changes nothing.
TEST_F(MainWindowPanels, ColourButtonsAskTheColourPicker) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    balloon->Stroke()->SetColor("#FF102030");
    window->LoadPanels(balloon);
    std::string offered;
    auto answer = [&](TModalResult result) {
        // The answer is queued before the click, because Click opens the picker modally and comes
        // back only once it is answered; the queued function runs inside the dialog's loop. The
        // result is captured by value, as the parameter is gone by then, while the offered colour
        // is written to the test's own variable. One call answers one click.
        ForceQueue([&offered, result] {
            for (TCustomForm* form : ScreenForms())
                if (auto* picker = dynamic_cast<TfraColorPicker*>(form)) {
                    offered = picker->Color();
                    // The colour is changed in both cases, so that Cancel has something to throw
                    // away. Leaving it alone would let a Cancel that wrongly took the colour pass
                    // unnoticed.
                    picker->SetColor("#FF11AA22");
                    picker->SetModalResult(result);
                }
        });
    };
    answer(mrCancel);
    s->StrokeColor->Click();
    EXPECT_EQ(offered, "#FF102030");
    EXPECT_EQ(balloon->Stroke()->Color(), "#FF102030");
    answer(mrOk);
    s->StrokeColor->Click();
    EXPECT_EQ(s->StrokeColor->Color(), "#FF11AA22");
    EXPECT_EQ(balloon->Stroke()->Color(), "#FF11AA22");

    // The mask brush's colour button asks the same picker, and the brush takes its answer.
    auto* brush = dynamic_cast<TvxColorButton*>(window->FindComponent("btnBrushColor"));
    ASSERT_NE(brush, nullptr);
    const std::string before = brush->Color();
    answer(mrCancel);
    brush->Click();
    EXPECT_EQ(offered, before);
    EXPECT_EQ(brush->Color(), before);
    answer(mrOk);
    brush->Click();
    EXPECT_EQ(brush->Color(), "#FF11AA22");
    // The button's colour alone would not show that the painting tool uses it, so the brush's own
    // fill is read as well.
    EXPECT_EQ(window->Image()->Tools()->Brush()->Fill()->Color(), "#FF11AA22");
}

// The effect switches' captions are bright while checked and dimmed while not, whatever their style brought.
TEST_F(MainWindowPanels, SwitchCaptionsFollowTheirCheck) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    // With nothing selected the switches have no layer to write into, so turning them on and off
    // below leaves the balloon's own stroke and shadow as they were. The last part of the test
    // depends on that.
    Layers()->SelectNone();
    Pump(100);
    auto caption = [&](const char* Name) {
        auto* c = dynamic_cast<TvxCheckBox*>(window->FindComponent(Name));
        EXPECT_NE(c, nullptr) << Name;
        TvxText* t = c ? c->TextComponent() : nullptr;
        // A missing switch or caption gives the word "none", so the comparison fails with a
        // readable value instead of using a null pointer.
        return t ? vxColorToStr(t->Fill()->SolidColor()) : std::string("none");
    };
    for (const char* name : {"chkStroke", "chkFill", "chkShadow", "chkGlow"}) {
        auto* c = dynamic_cast<TvxCheckBox*>(window->FindComponent(name));
        ASSERT_NE(c, nullptr) << name;
        c->SetIsChecked(true);
        EXPECT_EQ(caption(name), "#FFCCCCCC") << name;
        c->SetIsChecked(false);
        // The same grey with a lower alpha, the first two digits: dimming changes how strongly the
        // caption shows and not its hue.
        EXPECT_EQ(caption(name), "#6FCCCCCC") << name;
    }
    // A balloon with a stroke and no shadow shows them so once loaded.
    balloon->SetShowSizeGrip(true);
    // The loop left all four switches off, so a bright stroke caption can only come from loading
    // this balloon.
    window->LoadPanels(balloon);
    window->UpdatePanels();
    EXPECT_EQ(caption("chkStroke"), "#FFCCCCCC");
    EXPECT_EQ(caption("chkShadow"), "#6FCCCCCC");
}

// The stroke, fill, shadow and glow sections fold to their heading while their switch is off, over 0.2 s, and
// the sections below follow.
TEST_F(MainWindowPanels, SectionsFoldWithTheirSwitch) {
    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    balloon->LayerFX()->SetShowShadow(true);
    window->LoadPanels(balloon);
    Pump(300);
    TvxVisualObject* shadow = s->Sections[4];
    TvxVisualObject* glow = s->Sections[5];
    const float full = s->SectionHeights[4];
    // Well above twice the folded height of 30, so that full and folded cannot be mistaken for
    // each other.
    ASSERT_GT(full, 60);
    EXPECT_FLOAT_EQ(shadow->Height(), full);
    EXPECT_FLOAT_EQ(glow->Height(), 30) << "a balloon has no glow";
    // Sections stand directly on top of one another, so the lower one's top is the upper one's top
    // plus its height. The same sum is checked again folded, with 30, and unfolded once more.
    EXPECT_FLOAT_EQ(glow->Position()->Y(), shadow->Position()->Y() + full);

    auto* sw = dynamic_cast<TvxCheckBox*>(window->FindComponent("chkShadow"));
    ASSERT_NE(sw, nullptr);
    sw->SetIsChecked(false);
    // Asked right after the switch, before any events are handled: the height may not jump to its
    // end value at once. The wait that follows needs exactly 30, so the animation must land on the
    // value and not just near it.
    EXPECT_GT(shadow->Height(), 30) << "folding takes its time";
    EXPECT_TRUE(PumpUntil([&] { return shadow->Height() == 30; }, 3000)) << shadow->Height();
    EXPECT_FLOAT_EQ(glow->Position()->Y(), shadow->Position()->Y() + 30);
    EXPECT_FALSE(balloon->LayerFX()->ShowShadow());
    sw->SetIsChecked(true);
    EXPECT_TRUE(PumpUntil([&] { return shadow->Height() == full; }, 3000)) << shadow->Height();
    EXPECT_FLOAT_EQ(glow->Position()->Y(), shadow->Position()->Y() + full);
}

// The sections of a layer kind unfold over 0.2 s when a layer of that kind is selected and fold away, then
// hide, when another kind is; the switches and the style box below follow; with nothing selected all fold.
TEST_F(MainWindowPanels, KindSectionsUnfoldAndFoldOverTheirTime) {
    auto find = [&](const char* name) { return dynamic_cast<TvxVisualObject*>(window->FindComponent(name)); };
    TvxVisualObject* rotate = find("rectRotate");
    TvxVisualObject* balloonSection = find("rectBalloon");
    TvxVisualObject* textSection = find("rectText");
    TvxVisualObject* graphicSection = s->Sections[0];
    TvxVisualObject* fontSection = s->Sections[1];
    ASSERT_TRUE(rotate && balloonSection && textSection);
    EXPECT_EQ(graphicSection->Name(), "rectGraphic");
    EXPECT_EQ(fontSection->Name(), "rectFont");
    auto* chkStroke = dynamic_cast<TvxVisualObject*>(window->FindComponent("chkStroke"));
    ASSERT_NE(chkStroke, nullptr);
    // The switches stand below the kind sections, so their top edge measures how much is unfolded
    // above them. Comparing it with the value taken while nothing was selected gives the sum of
    // those heights.
    auto switchesTop = [&] { return chkStroke->LocalToAbsolute({0, 0}).Y; };
    // Waits for the exact height and for the right visibility together: a section of height 0 must
    // also be hidden. A wait on the height alone could end before the hiding has happened.
    auto settled = [&](TvxVisualObject* section, float height) {
        return PumpUntil([&] { return section->Height() == height && section->Visible() == (height > 0); }, 3000);
    };
    EXPECT_FALSE(balloonSection->Visible());
    EXPECT_FLOAT_EQ(rotate->Height(), 84);
    const float emptyTop = switchesTop();

    TvxBalloonLayer* balloon = window->NewBalloon();
    ASSERT_NE(balloon, nullptr);
    // Unfolding takes its time.
    EXPECT_TRUE(balloonSection->Visible());
    // Read before any waiting, while the section is already visible but not yet at its full 190.
    EXPECT_LT(balloonSection->Height(), 190);
    EXPECT_TRUE(settled(balloonSection, 190)) << balloonSection->Height();
    EXPECT_TRUE(settled(fontSection, s->SectionHeights[1])) << fontSection->Height();
    EXPECT_FLOAT_EQ(textSection->Height(), 0);
    EXPECT_FALSE(textSection->Visible());
    EXPECT_FLOAT_EQ(switchesTop(), emptyTop + 190);
    EXPECT_FLOAT_EQ(rotate->Height(), 84);

    TvxTextLayer* text = window->NewText();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(settled(balloonSection, 0)) << balloonSection->Height();
    EXPECT_TRUE(settled(textSection, 110)) << textSection->Height();
    // The balloon's 190 are gone and the text's 110 have come instead; a section left partly open
    // would make the sum larger.
    EXPECT_FLOAT_EQ(switchesTop(), emptyTop + 110);

    TvxLayer* art = window->AddClipArt(window->Graphics().front());
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(settled(textSection, 0));
    EXPECT_TRUE(settled(fontSection, 0)) << "a clip-art layer has no font";
    EXPECT_TRUE(settled(graphicSection, s->SectionHeights[0]));
    EXPECT_GT(switchesTop(), emptyTop);

    // Nothing selected: every kind's section folds away, over its time.
    window->Image()->Layers()->SelectNone();
    // The panel is told of the empty selection directly. The next two checks must follow without
    // waiting, because they look at the fold while it is still under way.
    window->UpdatePanels();
    EXPECT_TRUE(graphicSection->Visible());
    EXPECT_GT(graphicSection->Height(), 0) << "folding takes its time";
    for (TvxVisualObject* section : {balloonSection, textSection, graphicSection, fontSection})
        EXPECT_TRUE(settled(section, 0)) << section->Name();
    EXPECT_FLOAT_EQ(switchesTop(), emptyTop);
    EXPECT_FLOAT_EQ(rotate->Height(), 84);

    // A click on the balloon (the others gone) selects it: its section unfolds again.
    text->Free();
    art->Free();
    Pump(50);
    TvxLayeredImage* img = window->Image();
    TvxPoint hit{-1, -1};
    // A balloon does not fill its rectangle, so a point on it is searched for on a grid of 8,
    // asking which layer lies there. The negative X marks that nothing was found yet and ends both
    // loops after the first hit. The click goes 4 further in, away from the edge where the grid
    // met the balloon.
    for (float y = 0; y < img->Height() && hit.X < 0; y += 8)
        for (float x = 0; x < img->Width() && hit.X < 0; x += 8)
            if (img->LayerAtPoint(x, y) == balloon) hit = {x + 4, y + 4};
    ASSERT_GE(hit.X, 0) << "the balloon lies somewhere on the picture";
    const TvxPoint p = img->LocalToScreen(hit);
    testkit::MustRunTool("xdotool mousemove --sync " + std::to_string(int(p.X)) + " " + std::to_string(int(p.Y)) +
                         " click 1");
    EXPECT_TRUE(PumpUntil([&] { return balloon->IsSelected(); }, 3000));
    EXPECT_TRUE(settled(balloonSection, 190)) << balloonSection->Height();
    EXPECT_FALSE(textSection->Visible());
    EXPECT_FLOAT_EQ(switchesTop(), emptyTop + 190);
}

// Help opens the online manual in the desktop's browser: the maker's site unless the setting names another.
TEST_F(MainWindowPanels, HelpOpensTheManualFromTheSetting) {
    const std::string bin = dir.File("bin");
    std::filesystem::create_directories(bin);
    const std::string opened = dir.File("opened.txt");
    {
        // A stand-in browser that writes down the address it is given.
        std::ofstream script(bin + "/xdg-open");
        // The address is written under another name and then renamed, so the file appears under
        // its final name only when it is complete. Without this the test could see it exist and
        // read it half written.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened << ".part' && mv '" << opened << ".part' '" << opened
               << "'\n";
    }
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    testkit::TEnvScope path{"PATH", bin + ":" + std::getenv("PATH")};
    testkit::TEnvScope browser{"BROWSER", "stand-in-browser"};
    auto openedAddress = [&] {
        EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(opened); }, 5000));
        std::string text = testkit::MustRunTool("cat '" + opened + "'");
        // Removed after reading, so that the next call waits for a new file and cannot take the
        // first address for the second.
        std::filesystem::remove(opened);
        return text;
    };
    window->Command("mnuHelpOpen");
    EXPECT_EQ(openedAddress(), MakerHomePage + "zuffalo/manual/");

    // With a settings file that names another address.
    std::filesystem::create_directories(dir.File("data"));
    // The order matters: the service first, then its file, then the settings store on top of it,
    // and only then the write. The command afterwards must read the setting anew, as the same
    // window has already opened the manual once without it.
    InitRegistryService({dir.File("zuffalo"), {}, dir.File("data") + "/"});
    RegistryService()->SetRegistryFile(dir.File("settings.db"));
    InstallSettingsStore();
    // The value holds a question mark and an ampersand, characters with a meaning to a shell.
    // Getting it back unchanged shows that the address reached the opener as one whole argument.
    WriteToRegistry("", "ManualAddress", std::string("https://manual.test/zuffalo?x=1&y=2"));
    window->Command("mnuHelpOpen");
    EXPECT_EQ(openedAddress(), "https://manual.test/zuffalo?x=1&y=2");
    // Taken down in the reverse order, the store before the service beneath it. This state is
    // global, so leaving it in place would let later tests read this test's settings from a folder
    // that is gone.
    ReleaseSettingsStore();
    SetSettingsStoreFactory(nullptr);
    DoneRegistryService();
}

} // namespace
} // namespace zf
