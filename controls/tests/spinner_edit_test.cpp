// The spinner edit: the arrows hold the number, typed values are not limited, the arrow keys step it and
// still reach the text box, and texts that are no number leave the value alone.
#include <gtest/gtest.h>

#include "controls/spinner_edit.h"
#include "controls/unit_services.h"
#include "controls/up_down.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

class SpinnerEditTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
};

TEST_F(SpinnerEditTest, TypedValuesAreKeptAndStepsAreLimited) {
    auto* edit = Add<TvxSpinnerEdit>(10, 10, 80, 22);
    EXPECT_EQ(edit->Max(), 10);
    edit->SetText("25");
    EXPECT_EQ(edit->Value(), 25);
    edit->Arrows()->Down();
    EXPECT_EQ(edit->Text(), "24");
    edit->SetText("25");
    edit->Arrows()->Up();
    EXPECT_EQ(edit->Value(), 10);
    EXPECT_EQ(edit->Text(), "10");

    edit->SetText("abc");
    EXPECT_EQ(edit->Value(), 10);
    edit->SetValue(2.5f);
    EXPECT_EQ(edit->Text(), "2.5");
}

TEST_F(SpinnerEditTest, ArrowKeysStepAndReachTheTextBox) {
    auto* edit = Add<TvxSpinnerEdit>(10, 10, 80, 22);
    edit->SetValue(3);
    uint16_t key = VK_UP;
    char32_t ch = 0;
    edit->KeyDown(key, ch, {});
    EXPECT_EQ(edit->Value(), 4);
    EXPECT_EQ(edit->Text(), "4");
    key = VK_DOWN;
    edit->KeyDown(key, ch, {});
    key = VK_DOWN;
    edit->KeyDown(key, ch, {});
    EXPECT_EQ(edit->Text(), "2");
    key = VK_END; // the text box's own key still moves the caret
    edit->SetCaretPosition(0);
    edit->KeyDown(key, ch, {});
    EXPECT_EQ(edit->CaretPosition(), 1);
}

TEST_F(SpinnerEditTest, PopupTextBoxTypesOrPicksAndTracksItemIndex) {
    auto* box = Add<TvxPopupTextBox>(10, 10, 120, 22);
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    box->SetItemIndex(-1);
    box->SetText("free"); // no Items: ItemIndex stays as it was
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "free");

    box->Items()->Add("red");
    box->Items()->Add("green");
    box->SetText("green");
    EXPECT_EQ(box->ItemIndex(), 1);
    box->SetText("blue");
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_EQ(box->Text(), "blue");

    changes = 0;
    box->Editor()->SetText("typed"); // every change of the editor reaches OnChange
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box->Text(), "typed");
    box->SetItemIndex(0); // picking puts the entry into the editor
    EXPECT_EQ(box->Text(), "red");

    box->SetWidth(140);
    box->Realign();
    EXPECT_EQ(box->Editor()->Width(), 124);
}

} // namespace
} // namespace zf
