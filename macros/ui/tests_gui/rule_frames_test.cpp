// The sequence-number frame edits its parameter lines by name: what it knows comes back in the same form,
// what it does not know survives, and values it cannot read load as their defaults. The text frame hands
// its text through unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/frame_form.h"
#include "controls/unit_services.h"
#include "macros/ui/image_number_frame.h"
#include "macros/ui/text_frame.h"
#include "rtl/string_list.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/number_box.h"
#include "vector/scene/tests_gui/scene_host_gui_support.h"

namespace zf {
namespace {

// Drives one TfraImageNumber per test through its parameter lines: Load puts lines in and fills
// the controls, Saved writes the controls back, and a test compares the two lists.
class RuleFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_scene::StartSceneGui();
        VxControlsKitInit();
        ControlSetInit();
    }
    void SetUp() override { Frame = MakeOwned<TfraImageNumber>(); }
    void TearDown() override {
        Frame.reset();
        testing_scene::Pump(20);
    }
    // Clears the list first, so a second Load in the same test does not see the lines left by an
    // earlier Saved.
    void Load(const std::vector<std::string>& lines) {
        Frame->Params()->Clear();
        Frame->Params()->AddStrings(lines);
        Frame->LoadControls();
    }
    // SaveControls edits the frame's own list, so this call changes Params as well as returning a
    // copy of its lines.
    std::vector<std::string> Saved() {
        Frame->SaveControls();
        std::vector<std::string> out;
        for (int i = 0; i < Frame->Params()->Count(); ++i) out.push_back(Frame->Params()->Strings(i));
        return out;
    }
    Owned<TfraImageNumber> Frame;
};

TEST_F(RuleFrames, KnownLinesComeBackUnchangedAndUnknownOnesSurvive) {
    Load({"offset=1", "length=3", "increment=1", "reset=never"});
    EXPECT_EQ(Saved(), (std::vector<std::string>{"offset=1", "length=3", "increment=1", "reset=never"}));

    Load({"leader=x", "offset=5", "continuous", "right", "increment=2", "length=4", "reset=date"});
    EXPECT_TRUE(Frame->cbContinuous->IsChecked());
    EXPECT_EQ(Frame->cmbReset->ItemIndex(), 1);
    // The unknown lines "leader=x" and "right" keep their order among the others, while the flag
    // "continuous" is written anew at the end and so moves from third place to last.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"leader=x", "offset=5", "right", "increment=2", "length=4",
                                                 "reset=date", "continuous"}));

    // Clearing the box takes out the flag line and leaves the other six in their order.
    Frame->cbContinuous->SetIsChecked(false);
    EXPECT_EQ(Saved(), (std::vector<std::string>{"leader=x", "offset=5", "right", "increment=2", "length=4",
                                                 "reset=date"}));
}

TEST_F(RuleFrames, ResetChoicesAndTheirNumber) {
    struct Case {
        const char* Line;
        int Index;
        float Number;
        bool NumberShown;
        const char* SavedAs;
    };
    // Index is the item of cmbReset: 0 never, 1 date, 2 number, 3 passes. A missing or unreadable
    // count becomes 9999, 7.9 drops to 7, PASSES and Date match despite their capitals, and an
    // unknown word falls back to never.
    const Case cases[] = {
        {"reset=number,50", 2, 50, true, "reset=number,50"},
        {"reset=number", 2, 9999, true, "reset=number,9999"},
        {"reset=passes,x", 3, 9999, true, "reset=passes,9999"},
        {"reset=PASSES,7.9", 3, 7, true, "reset=passes,7"},
        {"reset=Date", 1, 9999, false, "reset=date"},
        {"reset=sometimes", 0, 9999, false, "reset=never"},
    };
    for (const Case& c : cases) {
        Load({c.Line});
        EXPECT_EQ(Frame->cmbReset->ItemIndex(), c.Index) << c.Line;
        EXPECT_FLOAT_EQ(Frame->seResetIndex->Value(), c.Number) << c.Line;
        EXPECT_EQ(Frame->seResetIndex->Visible(), c.NumberShown) << c.Line;
        const std::vector<std::string> saved = Saved();
        // The reset line was loaded alone, so it stays first and the lines added for missing
        // parameters follow it.
        EXPECT_EQ(saved.at(0), c.SavedAs) << c.Line;
    }
}

TEST_F(RuleFrames, MissingOrUnreadableValuesLoadAsDefaults) {
    Load({"increment=7"});
    EXPECT_FLOAT_EQ(Frame->seOffset->Value(), 1) << "offset 0 shows the box's minimum";
    // Missing parameters are appended after the existing line, with the values the boxes show.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"increment=7", "offset=1", "length=1", "reset=never"}));

    // Typed by hand into a rule: the frame still opens, with the defaults in place of the bad values.
    Load({"offset=abc", "increment=", "length=2x", "reset=never"});
    EXPECT_FLOAT_EQ(Frame->seOffset->Value(), 1);
    EXPECT_FLOAT_EQ(Frame->seIncrement->Value(), 1);
    EXPECT_FLOAT_EQ(Frame->seLength->Value(), 1);
    // Loading bad values must still bring the frame out of its updating state.
    EXPECT_FALSE(Frame->Updating());
    EXPECT_EQ(Saved(), (std::vector<std::string>{"offset=1", "increment=1", "length=1", "reset=never"}));
}

TEST_F(RuleFrames, LoadingIsSilentAndEachChangeTellsOnce) {
    int changes = 0;
    // The sender is the frame itself, not the control that was edited.
    Frame->OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, Frame.get());
        ++changes;
    };
    Load({"offset=3", "continuous", "increment=2", "length=5", "reset=number,10"});
    EXPECT_EQ(changes, 0);
    // As the user types a digit (the box reports it at once).
    Frame->seOffset->SetText("4");
    EXPECT_EQ(changes, 1);
    Frame->cbContinuous->SetIsChecked(false);
    EXPECT_EQ(changes, 2);
    Frame->cmbReset->SetItemIndex(0);
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(Frame->seResetIndex->Visible());
    // Finalize with mrOk has to write the controls into Params, as this test never calls
    // SaveControls.
    Frame->Finalize(mrOk);
    EXPECT_EQ(Frame->Params()->Values("offset"), "4");
    EXPECT_EQ(Frame->Params()->Values("reset"), "never");
}

TEST_F(RuleFrames, TheTextFrameKeepsItsText) {
    auto text = MakeOwned<TfraText>();
    EXPECT_FALSE(text->loInfo->Visible());
    // The line break must come back as the same CR LF pair, along with the percent marks and
    // spacing.
    text->SetText("%FileName\r\n%code Input := UpperCase (Input); %/code");
    EXPECT_EQ(text->GetText(), "%FileName\r\n%code Input := UpperCase (Input); %/code");
}

} // namespace
} // namespace zf
