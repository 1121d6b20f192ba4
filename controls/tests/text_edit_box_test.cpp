// Caption boxes on a picture: the editing cycle with Enter, Escape and Delete, the size grip that follows
// and resizes the box, sizing to the text, the transparent look and the caret spread over a stretched path.
#include <gtest/gtest.h>

#include "controls/selection_frame.h"
#include "controls/text_edit_box.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/core/positions.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/shapes.h"

namespace zf {
namespace {

// The box is driven through its own key, mouse and property calls, so focus, double click, caret
// and typing come in the order a user would cause them. SetUp gives a new 120 x 30 box with the
// text "Hello", and the expected numbers start from that size and text. The size grip is a second
// object beside the box under the same parent: changes go from box to grip through the setters,
// and back when a test calls the grip's event handlers by hand.
class TextEditBoxTest : public testing::ControlsTest {
protected:
    TvxMacTextEditBox* box = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        box = Add<TvxMacTextEditBox>(50, 40, 120, 30);
        box->SetText("Hello");
    }
    // Sends a press and a release with no character. The code is set again in between because
    // KeyDown may change its argument, and the release has to carry the same key.
    void Key(uint16_t Key) {
        char32_t ch = 0;
        uint16_t k = Key;
        box->KeyDown(k, ch, {});
        k = Key;
        box->KeyUp(k, ch, {});
    }
    // A character travels with key code 0, apart from the control keys sent by Key, and needs no
    // release.
    void Type(char32_t Ch) {
        uint16_t k = 0;
        box->KeyDown(k, Ch, {});
    }
};

TEST_F(TextEditBoxTest, EscapeRestoresTheTextOfTheLastFocusNotOfTheLastDoubleClick) {
    box->SetFocus();
    box->DblClick();
    EXPECT_TRUE(box->CanEdit());
    EXPECT_TRUE(box->Editing());
    // Clearing the selection makes the typed character an insertion at the caret. Caret 5 is the
    // end of "Hello".
    box->SetSelLength(0);
    box->SetCaretPosition(5);
    Type(U'!');
    EXPECT_EQ(box->Text(), "Hello!");
    Key(VK_RETURN);
    EXPECT_FALSE(box->CanEdit());
    EXPECT_FALSE(box->Editing());
    // A second double click without a new focus: Escape still goes back to the text at focus.
    box->DblClick();
    box->SetSelLength(0);
    box->SetCaretPosition(6);
    Type(U'?');
    // The text is "Hello!?" here. Going back to the last double click would give "Hello!", so
    // "Hello" shows that the copy dates from the focus.
    Key(VK_ESCAPE);
    EXPECT_EQ(box->Text(), "Hello");
    EXPECT_FALSE(box->Editing());
}

TEST_F(TextEditBoxTest, DeleteEditsWhileEditingAndRemovesOnceAfterEnter) {
    int removed = 0;
    box->SetOnRemove([&](TObject* Sender) {
        EXPECT_EQ(Sender, box);
        ++removed;
    });
    box->SetFocus();
    box->DblClick();
    box->SetSelLength(0);
    box->SetCaretPosition(0);
    // With the caret at 0 and nothing selected, Delete takes the "H" and must not reach OnRemove.
    Key(VK_DELETE);
    EXPECT_EQ(box->Text(), "ello");
    EXPECT_EQ(removed, 0);
    Key(VK_RETURN);
    // Enter ended the editing, so the same key now asks for removal. Key sends both press and
    // release, and a count of 1 shows that one of them alone fires the event.
    Key(VK_DELETE);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(box->Text(), "ello");
}

TEST_F(TextEditBoxTest, GripFollowsTheBoxAndEnterOnAnEmptyTextHidesIt) {
    box->SetShowSizeGrip(true);
    TvxMacSelection* grip = box->SizeGrip();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->Parent(), box->Parent());
    box->SetBounds(60, 45, 140, 35);
    EXPECT_FLOAT_EQ(grip->Position()->X(), 60);
    EXPECT_FLOAT_EQ(grip->Width(), 140);
    box->SetRotateAngle(30);
    EXPECT_FLOAT_EQ(grip->RotateAngle(), 30);
    // The grip is a sibling, not a child, so hiding the box does not hide it by itself; the box
    // has to pass its visibility on.
    box->SetVisible(false);
    EXPECT_FALSE(grip->Visible());
    box->SetVisible(true);
    box->SetRotateAngle(0);

    box->SetFocus();
    EXPECT_TRUE(grip->Visible());
    box->DblClick();
    box->SetText("");
    Key(VK_RETURN);
    EXPECT_FALSE(grip->Visible()) << "a caption without text shows no frame";
    box->SetShowSizeGrip(false);
    // The box has given up its grip, so the local pointer is not used after this.
    EXPECT_EQ(box->SizeGrip(), nullptr);
}

TEST_F(TextEditBoxTest, GripResizesTheBoxAndAutoSizeDoesNotUndoIt) {
    box->SetAutoSize(true);
    box->SetShowSizeGrip(true);
    int tracking = 0, resized = 0;
    box->SetOnChangeTracking([&](TObject*) { ++tracking; });
    box->SetOnResize([&](TObject*) { ++resized; });
    TvxMacSelection* grip = box->SizeGrip();
    // 260 x 80 is far from the size of "Hello" plus ten, so an automatic resize after the drag
    // would show up in the width and height below.
    grip->SetBounds(30, 20, 260, 80);
    grip->OnTrack()(grip);
    EXPECT_FLOAT_EQ(box->Width(), 260);
    EXPECT_FLOAT_EQ(box->Height(), 80);
    EXPECT_EQ(tracking, 1);
    // The two grip events surface separately: OnTrack raised OnChangeTracking, while OnChange
    // raises OnResize.
    grip->OnChange()(grip);
    EXPECT_EQ(resized, 1);
}

TEST_F(TextEditBoxTest, AutoSizeFollowsTheBoldTextPlusTen) {
    int fontChanges = 0;
    box->SetOnFontChange([&](TObject*) { ++fontChanges; });
    box->SetAutoSize(true);
    const float plainW = box->Width();
    EXPECT_FLOAT_EQ(plainW, vxTextWidth("Hello", box->Font(), vxNormal) + 10);
    box->SetFontStyle({mfsBold, mfsUnderline});
    EXPECT_EQ(box->Font()->Style(), vxFontBold) << "underline never reaches the font";
    EXPECT_EQ(fontChanges, 1);
    // The expected width is measured again with the font as it now is, because the bold style has
    // changed it. The 10 is the total for both sides.
    EXPECT_FLOAT_EQ(box->Width(), vxTextWidth("Hello", box->Font(), vxNormal) + 10);
    EXPECT_FLOAT_EQ(box->Height(), vxTextHeight("Hello", box->Font(), vxNormal) + 10);
    // Without this check the test would also pass if bold text measured the same as plain text.
    EXPECT_GT(box->Width(), plainW);
}

TEST_F(TextEditBoxTest, FontStyleTable) {
    struct Case {
        // The rows run on one box, so each style must replace the one before: strikeout after bold
        // italic has to come back to regular, as outline and strikeout have no font style of their
        // own.
        TvxMacFontStyle Style;
        TvxFontStyle Font;
    } cases[] = {
        {{}, vxFontRegular},
        {{mfsBold}, vxFontBold},
        {{mfsItalic, mfsOutline}, vxFontItalic},
        {{mfsBold, mfsItalic}, vxFontBoldItalic},
        {{mfsStrikeout}, vxFontRegular},
    };
    for (const Case& c : cases) {
        box->SetFontStyle(c.Style);
        EXPECT_EQ(box->Font()->Style(), c.Font);
    }
}

TEST_F(TextEditBoxTest, ReleaseInsideTheInnerAreaOfTheGripStartsEditing) {
    box->SetShowSizeGrip(true);
    TvxMacSelection* grip = box->SizeGrip();
    box->SetCanEdit(false);
    // A tenth in from the edge of 120 x 30 is 12 x 3: (5, 2) is outside, (60, 15) inside.
    grip->OnMouseUp()(grip, mbLeft, {}, 5, 2);
    EXPECT_FALSE(box->CanEdit());
    // The point is relative to the grip, and (60, 15) is its exact centre.
    grip->OnMouseUp()(grip, mbLeft, {}, 60, 15);
    EXPECT_TRUE(box->CanEdit());
    EXPECT_TRUE(box->IsFocused());
    // A release on the box outside the inner area hands the focus to the grip.
    box->MouseUp(mbLeft, {}, 2, 2);
    EXPECT_TRUE(grip->IsFocused());
}

TEST_F(TextEditBoxTest, TransparentHidesTheBackgroundAndGivesTheFocusEffectBack) {
    auto* background = dynamic_cast<TvxRectangle*>(box->FindResource("background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Fill()->SolidColor(), 0xFF303030u);
    // A known false to start from: Transparent forces the flag to true, and switching it off must
    // bring this value back.
    box->SetDisableFocusEffect(false);
    box->SetTransparent(true);
    EXPECT_EQ(background->Fill()->Style(), vxBrushNone);
    EXPECT_EQ(background->Stroke()->Style(), vxBrushNone);
    EXPECT_TRUE(box->DisableFocusEffect());
    box->SetTransparent(false);
    EXPECT_FALSE(box->DisableFocusEffect());
    EXPECT_EQ(background->Fill()->Style(), vxBrushSolid);
    TvxBrush red(vxBrushSolid, 0xFFFF0000);
    box->SetFill(&red);
    EXPECT_EQ(background->Fill()->SolidColor(), 0xFFFF0000u);
}

TEST_F(TextEditBoxTest, CaretPositionsSpreadOverTheWholeBox) {
    box->SetText("ab");
    box->SetWidth(100);
    // Position 2 lies behind the last letter and falls on the right edge whatever the font
    // measures.
    EXPECT_FLOAT_EQ(box->GetCharX(2), 100);
    const float at100 = box->GetCharX(1);
    EXPECT_GT(at100, 30);
    // "a" and "b" are about equally wide, so the middle position is near 50; the wide range leaves
    // room for differing fonts.
    EXPECT_LT(at100, 70);
    box->SetWidth(300);
    EXPECT_FLOAT_EQ(box->GetCharX(2), 300);
    // The box is three times as wide, so the inner position moves by the same factor, with a small
    // allowance for rounding.
    EXPECT_NEAR(box->GetCharX(1), 3 * at100, 0.01f);
}

} // namespace
} // namespace zf
