// The colour picker in a window on the X server: opacity and the colour's mirrors, the swatch file written on OK and
// kept on Cancel, swatches added in this session, and deleting swatches by key and by menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colour/color_map.h"
#include "colour/palettes.h"
#include "colour/swatch_files.h"
#include "controls/color_picker.h"
#include "controls/image_track_bar.h"
#include "controls/mac_list_box.h"
#include "controls/unit_services.h"
#include "helpers/app_folders.h"
#include "platform/lcl/keys.h"
#include "platform/lcl/menus.h"
#include "rtl/main_queue.h"
#include "testkit/env_scope.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/number_box.h"
#include "vector/controls/picture_buttons.h"
#include "vector/core/color_text.h"
#include "vector/core/positions.h"
#include "vector/scene/background.h"
#include "vector/scene/shapes.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

using namespace testing_scene;

// Every test works in a data folder of its own, so no swatch file exists until the test writes
// one. Pickers come from Make, which registers them for TearDown to free.
class ColorPickerWindowTest : public ::testing::Test {
protected:
    // home stands before dataHome, whose initialiser reads its path; members are destroyed in
    // reverse, so the variable's scope ends before the folder goes.
    testkit::TempDir home;
    testkit::TEnvScope dataHome{"XDG_DATA_HOME", home.Path().string()};
    std::vector<TfraColorPicker*> pickers;
    uint64_t tick = 1000;

    static void SetUpTestSuite() {
        StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override {
        // The data folder is cached beyond a single test; without this the pickers could still use
        // the folder of an earlier one.
        AppDataDirCache.clear();
        TvxFrameForm::SetTickSource([this] { return tick; });
    }
    // The pickers go first, while the tick source is still set; the source captures this fixture
    // and must not outlive it.
    void TearDown() override {
        for (TfraColorPicker* picker : pickers) picker->Free();
        TvxFrameForm::SetTickSource(nullptr);
        AppDataDirCache.clear();
        Pump(20);
    }
    // Creates a picker without showing it. Its swatch list is loaded by then, so tests can read
    // the list at once.
    TfraColorPicker* Make(const std::string& color = "#FF336699") {
        auto* picker = Create<TfraColorPicker>();
        pickers.push_back(picker);
        picker->SetColor(color);
        return picker;
    }
    TfraColorPicker* Shown(const std::string& color = "#FF336699") {
        TfraColorPicker* picker = Make(color);
        picker->Show();
        Pump(300);
        return picker;
    }
    // The window's pointer and key input, as the window system hands it to the scene.
    static void ClickOn(TfraColorPicker* picker, TvxVisualObject* o, lcl::TMouseButton button = lcl::mbLeft) {
        const TvxPoint p = o->LocalToAbsolute({o->Width() / 2, o->Height() / 2});
        TvxCustomScene* scene = picker->Scene();
        scene->MouseMove({}, int(p.X), int(p.Y));
        scene->MouseDown(button, {}, int(p.X), int(p.Y));
        scene->MouseUp(button, {}, int(p.X), int(p.Y));
        Pump(150);
    }
    static void Press(TfraColorPicker* picker, uint16_t key, lcl::TShiftState shift) {
        uint16_t k = key;
        picker->Scene()->KeyDown(k, shift);
        // Filled again before KeyUp, so that a key KeyDown has consumed by changing it still
        // arrives there.
        k = key;
        picker->Scene()->KeyUp(k, shift);
        Pump(50);
    }
    // Runs the steps one after the other from the modal loop, then shows the picker modally.
    static TModalResult RunModal(TfraColorPicker* picker, std::vector<std::function<void()>> steps) {
        // A step is queued only after the one before it has run, so a step's own pumping cannot
        // let a later one overtake it. The function holds a pointer to itself; emptying it after
        // the modal run breaks that cycle.
        auto next = std::make_shared<std::function<void(size_t)>>();
        *next = [steps, next](size_t i) {
            if (i >= steps.size()) return;
            ForceQueue([steps, next, i] {
                steps[i]();
                (*next)(i + 1);
            });
        };
        (*next)(0);
        // Blocks until the dialog closes, so one of the steps has to close it.
        const TModalResult result = picker->ShowModal();
        *next = nullptr;
        return result;
    }
    // Finds a button of the modal panel by its caption; null when there is no panel or no match.
    // The tests look it up inside a step, when the modal run is under way.
    static TvxPathButton* BarButton(TfraColorPicker* picker, const std::string& text) {
        TvxRectangle* bar = picker->ModalPanel();
        for (int i = 0; bar && i < bar->ChildrenCount(); ++i)
            if (auto* b = dynamic_cast<TvxPathButton*>(bar->Children(i)); b && b->Text() == text) return b;
        return nullptr;
    }
    // Calls the button's handler directly, so it also works on a picker that is not shown. It
    // leaves the picker's colour at the one added.
    static void AddSwatch(TfraColorPicker* picker, const std::string& color) {
        picker->SetColor(color);
        picker->pbAddToSwatchesClick(nullptr);
    }
    // Reads the rows of the list in order; each row's TagObject has to be its palette entry for
    // the cast to hold. SwatchEntries is the other side, whose count the tests check separately.
    static std::vector<std::string> SwatchColors(TfraColorPicker* picker) {
        std::vector<std::string> colors;
        TvxMacListBox* list = picker->lbSwatches();
        for (int i = 0; i < list->Count(); ++i)
            colors.push_back(static_cast<TCVPaletteItem*>(list->ItemByIndex(i)->TagObject())->ColorString());
        return colors;
    }
};

TEST_F(ColorPickerWindowTest, OpacityAndTheMirrorsOfTheColour) {
    TfraColorPicker* picker = Shown("#80FF0000");
    EXPECT_EQ(picker->tbOpacity()->Value(), 50) << "alpha 128 shows as 50 %";
    EXPECT_EQ(picker->Color(), "#80FF0000");
    // The bar already stands at 50, so writing 50 again would be no change; the detour over 49
    // makes it one. 255 x 0.5 = 127.5 is cut to 127, hence 7F and not the 80 it started with.
    picker->tbOpacity()->SetValue(49);
    picker->tbOpacity()->SetValue(50);
    EXPECT_EQ(picker->Color(), "#7FFF0000") << "50 % is alpha 127";
    picker->tbOpacity()->SetValue(100);
    EXPECT_EQ(picker->Color(), "#FFFF0000") << "100 % makes the colour opaque again";
    picker->tbOpacity()->SetValue(20);
    EXPECT_EQ(picker->Color(), "#33FF0000") << "20 % is alpha 51";

    picker->SetColor("#80336699");
    picker->UpdateControls();
    EXPECT_EQ(picker->nbRed()->Value(), 0x33);
    EXPECT_EQ(picker->nbBlue()->Value(), 0x99);
    EXPECT_EQ(picker->tbSat()->Value(), picker->nbSat()->Value());
    // Alpha 80 shows as 50 %, and 50 % written back would make it 7F, so a control that echoes its
    // value into the colour is caught here.
    EXPECT_EQ(picker->Color(), "#80336699") << "mirroring the colour in the controls does not change it";
    picker->nbHue()->SetValue(0);
    picker->nbHueChange(picker->nbHue());
    EXPECT_EQ(picker->Color().substr(0, 3), "#FF") << "a hue change makes the colour opaque";
    EXPECT_EQ(picker->tbOpacity()->Value(), 100);

    // Clicks in the window: a preset swatch, then the colour map.
    ClickOn(picker, picker->Preset(5));
    EXPECT_TRUE(PumpUntil([&] { return picker->Color() == "#FFFF0000"; })) << picker->Color();
    EXPECT_EQ(picker->nbRed()->Value(), 255);
    ClickOn(picker, picker->mapColors());
    EXPECT_TRUE(PumpUntil([&] { return picker->Color() != "#FFFF0000"; }));
    EXPECT_EQ(vxStrToColor(picker->Color()), picker->mapColors()->ColorAtPoint(130, 130));
}

TEST_F(ColorPickerWindowTest, OkWritesTheSwatchFileAndCancelKeepsIt) {
    TfraColorPicker* first = Make();
    EXPECT_EQ(first->SwatchFileName(), AppDataDirCache + "Swatches/ColorDialogSwatches.ase");
    EXPECT_EQ(first->lbSwatches()->Count(), 0);
    AddSwatch(first, "#FF112233");
    AddSwatch(first, "#80445566");
    AddSwatch(first, "#FF112233");  // the same colour is added once
    ASSERT_EQ(first->lbSwatches()->Count(), 2);
    EXPECT_EQ(RunModal(first, {[&] { Pump(200); }, [&] { ClickOn(first, BarButton(first, "OK")); }}), mrOk);

    const std::string bytes = testkit::ReadFileBytes(first->SwatchFileName());
    // Guards the substr below, which throws when it starts beyond the end.
    ASSERT_GE(bytes.size(), 12u);
    // The block count stands at offset 8, high byte first. The length 4 is given because the text
    // starts with a zero byte and would otherwise be empty.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\0\0\0\4", 4)) << "2 x 1 palette + 2 colours";
    auto back = MakeOwned<TCVASEParser>();
    back->LoadFromFile(first->SwatchFileName());
    ASSERT_EQ(back->Palettes()->Count(), 1);
    EXPECT_EQ(back->Palettes()->Items(0)->PaletteName(), "Corvanta App Swatches");
    TCVPaletteItems* entries = back->Palettes()->Items(0)->Items();
    ASSERT_EQ(entries->Count(), 2);
    EXPECT_EQ(entries->Items(0)->ItemName(), "FF112233");
    EXPECT_EQ(entries->Items(0)->ColorString(), "#FF112233");
    EXPECT_EQ(entries->Items(1)->ItemName(), "80445566");
    EXPECT_EQ(entries->Items(1)->ColorString(), "#80445566") << "alpha travels in the file";

    // Added and deleted, then cancelled: the file stays as it was, byte for byte.
    TfraColorPicker* second = Make();
    EXPECT_EQ(SwatchColors(second), (std::vector<std::string>{"#FF112233", "#80445566"}));
    AddSwatch(second, "#FF778899");
    second->lbSwatches()->SetItemIndex(0);
    uint16_t key = VK_DELETE;
    char32_t ch = 0;
    // The key handler is called directly, as this picker is not shown yet; with row 0 selected,
    // #FF112233 goes.
    second->lbSwatchesKeyUp(second->lbSwatches(), key, ch, {});
    EXPECT_EQ(SwatchColors(second), (std::vector<std::string>{"#80445566", "#FF778899"}));
    EXPECT_EQ(RunModal(second, {[&] { Pump(200); }, [&] { ClickOn(second, BarButton(second, "Cancel")); }}),
              mrCancel);
    EXPECT_EQ(testkit::ReadFileBytes(second->SwatchFileName()), bytes);
    EXPECT_EQ(SwatchColors(Make()), (std::vector<std::string>{"#FF112233", "#80445566"}));
}

TEST_F(ColorPickerWindowTest, AnUnreadableSwatchFileIsKeptUntilTheSwatchesChange) {
    // This picker only tells the path. Nothing has been saved in this home yet, so the folder is
    // created here.
    const std::string file = Make()->SwatchFileName();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // A proper start that announces nine blocks, followed by text instead of blocks. The length 12
    // keeps the zero bytes in the string.
    const std::string garbage = std::string("ASEF\0\1\0\0\0\0\0\x09", 12) + "cut short";
    testkit::WriteFileBytes(file, garbage);

    TfraColorPicker* untouched = Make();
    EXPECT_EQ(untouched->lbSwatches()->Count(), 0) << "the dialog opens without the swatches";
    EXPECT_EQ(untouched->SwatchEntries()->Count(), 0);
    EXPECT_EQ(RunModal(untouched, {[&] { Pump(200); }, [&] { ClickOn(untouched, BarButton(untouched, "OK")); }}),
              mrOk);
    EXPECT_EQ(testkit::ReadFileBytes(file), garbage);

    TfraColorPicker* changed = Make();
    AddSwatch(changed, "#FF123456");
    EXPECT_EQ(RunModal(changed, {[&] { Pump(200); }, [&] { ClickOn(changed, BarButton(changed, "OK")); }}), mrOk);
    EXPECT_EQ(SwatchColors(Make()), (std::vector<std::string>{"#FF123456"}));
}

TEST_F(ColorPickerWindowTest, ASwatchAddedNowAnswersItsClickAndItsDeleteMenu) {
    TfraColorPicker* picker = Shown();
    AddSwatch(picker, "#FF102030");
    AddSwatch(picker, "#FFA0B0C0");
    Pump(200);
    // Adding left the colour at #FFA0B0C0, the very one the click should bring; black makes the
    // click's effect visible.
    picker->SetColor("#FF000000");
    TvxMacListBoxItem* added = picker->lbSwatches()->RowByIndex(1);
    // Swatches lie side by side in rows of ten 30 x 30 cells.
    TvxMacListBoxItem* first = picker->lbSwatches()->RowByIndex(0);
    EXPECT_FLOAT_EQ(added->Width(), 30);
    EXPECT_FLOAT_EQ(added->Height(), 30);
    EXPECT_FLOAT_EQ(added->Position()->Y(), first->Position()->Y());
    EXPECT_FLOAT_EQ(added->Position()->X(), first->Position()->X() + 30);
    ClickOn(picker, added);
    EXPECT_TRUE(PumpUntil([&] { return picker->Color() == "#FFA0B0C0"; })) << picker->Color();
    EXPECT_EQ(picker->nbBlue()->Value(), 0xC0) << "the controls follow";

    // Its context menu is the swatch menu; "Delete" there removes its entry.
    bool shown = false;
    // Answers the popup in place of a user. shown proves that it was asked at all, as otherwise
    // the checks inside would be skipped unnoticed. It refers to locals of this test and is
    // therefore removed right after the click.
    PopupMenuAnswer() = [&](TPopupMenu& menu, int, int) {
        shown = true;
        EXPECT_EQ(&menu, picker->pmSwatch());
        EXPECT_EQ(menu.PopupComponent(), added);
        // The chosen item's click comes from the loop, as after a real menu.
        TMenuItem* item = menu.Items()->Items(0);
        EXPECT_EQ(item->Caption(), "Delete");
        ForceQueue([item] { item->Click(); });
    };
    ClickOn(picker, picker->lbSwatches()->ItemByIndex(1), lcl::mbRight);
    PopupMenuAnswer() = nullptr;
    EXPECT_TRUE(shown);
    Pump(100);
    EXPECT_EQ(SwatchColors(picker), (std::vector<std::string>{"#FF102030"}));
    EXPECT_EQ(picker->SwatchEntries()->Count(), 1);
}

TEST_F(ColorPickerWindowTest, CtrlBackspaceAndDeleteRemoveTheSelectedSwatch) {
    // Backspace deletes with Ctrl alone; Shift added to it stops that. Delete works with or
    // without the modifiers tried here.
    struct Case {
        const char* Keys;
        uint16_t Key;
        lcl::TShiftState Shift;
        bool Deletes;
    } cases[] = {
        {"BackSpace", VK_BACK, {}, false},
        {"Shift+BackSpace", VK_BACK, {lcl::ssShift}, false},
        {"Ctrl+Shift+BackSpace", VK_BACK, {lcl::ssCtrl, lcl::ssShift}, false},
        {"Ctrl+BackSpace", VK_BACK, {lcl::ssCtrl}, true},
        {"Delete", VK_DELETE, {}, true},
        {"Shift+Alt+Delete", VK_DELETE, {lcl::ssShift, lcl::ssAlt}, true},
    };
    TfraColorPicker* picker = Shown();
    // Three of the six cases delete. Before the last of them three swatches are left, just enough
    // for at(2) below; a further deleting case needs one more colour here.
    for (const char* color : {"#FF010101", "#FF020202", "#FF030303", "#FF040404", "#FF050505"})
        AddSwatch(picker, color);
    Pump(200);
    picker->lbSwatches()->SetFocus();
    size_t expected = 5;
    for (const Case& c : cases) {
        // Row 1 has a following swatch, which moves up when it is deleted: of 1, 2, 3 with 2
        // deleted, row 1 then holds 3 and stays selected.
        picker->lbSwatches()->SetItemIndex(1);
        const std::string next = SwatchColors(picker).at(2);
        Press(picker, c.Key, c.Shift);
        if (c.Deletes) --expected;
        EXPECT_EQ(SwatchColors(picker).size(), expected) << c.Keys;
        EXPECT_EQ(picker->SwatchEntries()->Count(), static_cast<int>(expected)) << c.Keys;
        if (c.Deletes) {
            EXPECT_EQ(picker->lbSwatches()->ItemIndex(), 1) << "the following swatch is selected";
            EXPECT_EQ(SwatchColors(picker).at(1), next);
        }
    }
}

} // namespace
} // namespace zf
