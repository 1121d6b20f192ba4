// The single-line text box: typing through the character filter and the length limit, Backspace and Delete
// at the ends, the selection by keyboard and mouse, focus entry and commits, scrolling to the caret, the
// prompt and password painting, and characters beyond the basic plane as single characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/lcl/keys.h"
#include "vector/controls/buttons.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_box.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using namespace testing;

// Keeps what is drawn as text and the look it is drawn with.
class TTextCanvas : public TRecordingSceneCanvas {
public:
    // Larger than the 120 x 22 box of the tests, so its content fits on the canvas.
    TTextCanvas() : TRecordingSceneCanvas(200, 50) {}
    struct Shown {
        std::string Text;
        TvxFontStyle Style;
        TvxColor Color;
    };
    std::vector<Shown> Texts;
    void FillText(const TvxRect& r, const TvxRect& c, const std::string& text, bool w, float o, TvxTextAlign a,
                  TvxTextAlign v) override {
        // The style and colour are copied at the moment of drawing, because the canvas keeps only
        // its current ones. The call then goes on to the base class, so the text is recorded there
        // as well.
        Texts.push_back({text, Font()->Style(), Fill()->SolidColor()});
        TRecordingSceneCanvas::FillText(r, c, text, w, o, a, v);
    }
    int Count(const std::string& name) const {
        int n = 0;
        // A matching name adds 1 and any other adds 0.
        for (const Call& call : Calls) n += call.Name == name;
        return n;
    }
};

class TextBoxTest : public ControlsTest {
protected:
    TvxTextBox* box = nullptr;
    int typing = 0, tracking = 0, changes = 0;

    void SetUp() override {
        // The base set-up comes first, as Add relies on what it prepares.
        ControlsTest::SetUp();
        box = Add<TvxTextBox>(10, 10, 120, 22);
    }
    // Called only by tests that count events. Attaching an OnTyping handler changes behaviour,
    // since losing the focus then no longer commits.
    void CountEvents() {
        box->SetOnTyping([this](TObject*) { ++typing; });
        box->SetOnChangeTracking([this](TObject*) { ++tracking; });
        box->SetOnChange([this](TObject*) { ++changes; });
    }
    // Characters arrive as the input method commits them: no key code, one code point each.
    void Type(const std::u32string& s) {
        // Goes straight to the box and not through the scene, so the characters reach it wherever
        // the scene's focus is.
        for (char32_t ch : s) {
            uint16_t key = 0;
            char32_t keyChar = ch;
            box->KeyDown(key, keyChar, {});
        }
    }
    // Sent through the scene, so the box must have the focus first; otherwise the key goes
    // elsewhere.
    void Key(uint16_t key, TShiftState shift = {}) { scene.KeyDown(key, 0, shift); }
    // Paints the content part on a canvas of the test's own.
    void PaintOn(TTextCanvas& canvas) {
        const TvxRect c = box->ContentRect();
        // The rectangle starts at 0, 0 and keeps only the content's size, so what is painted does
        // not depend on the inset.
        box->PaintText(nullptr, &canvas, {0, 0, c.Right - c.Left, c.Bottom - c.Top});
    }
};

TEST_F(TextBoxTest, TheBuiltInStyleGivesTheContentInsetAndTheSelectionBrush) {
    // An inset of 3 on each side of a 120 x 22 box leaves 3 to 117 across and 3 to 19 down.
    const TvxRect c = box->ContentRect();
    EXPECT_FLOAT_EQ(c.Left, 3);
    EXPECT_FLOAT_EQ(c.Top, 3);
    EXPECT_FLOAT_EQ(c.Right, 117);
    EXPECT_FLOAT_EQ(c.Bottom, 19);
    EXPECT_EQ(box->SelectionFill()->SolidColor(), 0x70F69E2Du);
    EXPECT_NE(box->BackgroundPart(), nullptr);
    auto* cell = Add<TvxTextCell>(10, 40, 80, 20);
    EXPECT_EQ(cell->BackgroundPart(), nullptr);
    auto* round = Add<TvxRoundTextBox>(10, 70, 80, 22);
    EXPECT_FLOAT_EQ(round->ContentRect().Left, 8);
}

TEST_F(TextBoxTest, ASelectionSetFarOutsideTheTextEndsAtItsEnds) {
    box->SetText("abcdef");
    // A negative length selects to the left: start 4 with INT32_MIN covers 0 to 4. Start 2 with
    // INT32_MAX has an end that does not fit an int, yet it must stop at 6 and give a length of 4.
    // The last case is an ordinary selection for comparison.
    struct Case {
        int start, length;
        int selStart, selLength;
    } cases[] = {{2, INT32_MAX, 2, 4}, {4, INT32_MIN, 0, 4}, {INT32_MAX, 3, 6, 0}, {INT32_MIN, -3, 0, 0}, {1, 2, 1, 2}};
    for (const Case& c : cases) {
        // Drops the previous selection first, so each case starts from the same state.
        box->SetSelLength(0);
        box->SetSelStart(c.start);
        box->SetSelLength(c.length);
        EXPECT_EQ(box->SelStart(), c.selStart) << c.start << " " << c.length;
        EXPECT_EQ(box->SelLength(), c.selLength) << c.start << " " << c.length;
        box->ClearSelection();
        // What is left confirms the range that was really selected: 6 - 4 = 2 characters in the
        // first case.
        EXPECT_EQ(static_cast<int>(box->Text().size()), 6 - c.selLength);
        box->SetText("abcdef");
    }
}

TEST_F(TextBoxTest, TheFilterDropsTypedCharactersOutsideIt) {
    box->SetFilterChar("0123456789");
    box->SetFocus();
    Type(U"1a2-b3");
    EXPECT_EQ(box->Text(), "123");
    // Only accepted characters move the caret, so six typed ones leave it at 3.
    EXPECT_EQ(box->CaretPosition(), 3);
}

TEST_F(TextBoxTest, BackspaceAndDeleteAtTheEndsChangeNothingButStillRaiseOnTyping) {
    struct Case {
        const char* text;
        uint16_t key;
        int caret;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"abc", VK_BACK, 0, "abc", 0}, {"abc", VK_DELETE, 3, "abc", 3}, {"", VK_BACK, 0, "", 0},
        {"abc", VK_BACK, 2, "ac", 1},  {"abc", VK_DELETE, 1, "ac", 1},
    };
    CountEvents();
    box->SetFocus();
    for (const Case& c : cases) {
        box->SetText(c.text);
        // With a selection left over, Backspace or Delete would remove that instead of a single
        // character.
        box->SetSelLength(0);
        box->SetCaretPosition(c.caret);
        // Reset after the set-up, so only the key press itself is counted.
        typing = 0;
        Key(c.key);
        EXPECT_EQ(box->Text(), c.after) << c.text << " key " << c.key;
        EXPECT_EQ(box->CaretPosition(), c.caretAfter) << c.text << " key " << c.key;
        EXPECT_EQ(typing, 1) << c.text << " key " << c.key;
    }
}

TEST_F(TextBoxTest, MaxLengthRefusesAnExtraLetterButLetsASelectionBeReplaced) {
    box->SetMaxLength(3);
    box->SetText("abc");
    box->SetFocus();
    // Puts the caret at the end with nothing selected, so the letter typed next would make a
    // fourth character.
    Key(VK_END);
    Type(U"d");
    EXPECT_EQ(box->Text(), "abc");
    // Selects "b". Replacing it keeps the length at 3, which is within the limit.
    box->SetSelStart(1);
    box->SetSelLength(1);
    Type(U"X");
    EXPECT_EQ(box->Text(), "aXc");
    EXPECT_EQ(box->CaretPosition(), 2);
    EXPECT_EQ(box->SelLength(), 0);
}

TEST_F(TextBoxTest, TabSelectsEverythingAndAClickInTheFocusedBoxPlacesTheCaret) {
    auto* other = Add<TvxButton>(200, 10, 60, 22);
    // The focus starts elsewhere, so that Tab really enters the box; entering it by Tab is what
    // selects the text.
    other->SetFocus();
    box->SetText("hello");
    scene.KeyDown(VK_TAB);
    // Depending on the tab order, the first Tab may land on another control.
    if (scene.Focused != box) scene.KeyDown(VK_TAB);
    ASSERT_EQ(scene.Focused, box);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 5);
    EXPECT_EQ(box->SelText(), "hello");

    // Between the edges of the third character: left of its middle before it, right of it after it.
    const float left = box->GetCharX(2), right = box->GetCharX(3);
    ASSERT_LT(left, right);
    const TvxPoint origin = box->LocalToAbsolute({0, 0});
    // Half of the box's height of 22, so the click falls inside the content.
    const float y = origin.Y + 11;
    // A quarter of the way into the character is nearer its left edge, so the caret goes before
    // it, at 2.
    scene.MouseDownAt(mbLeft, origin.X + left + (right - left) * 0.25f, y);
    scene.MouseUpAt(mbLeft, origin.X + left + (right - left) * 0.25f, y);
    EXPECT_EQ(box->CaretPosition(), 2);
    EXPECT_EQ(box->SelLength(), 0);
    scene.MouseDownAt(mbLeft, origin.X + left + (right - left) * 0.75f, y);
    scene.MouseUpAt(mbLeft, origin.X + left + (right - left) * 0.75f, y);
    EXPECT_EQ(box->CaretPosition(), 3);
}

TEST_F(TextBoxTest, ShiftArrowsExtendTheSelectionAndAPlainArrowCollapsesIt) {
    box->SetText("hello");
    box->SetFocus();
    Key(VK_HOME);
    for (int i = 0; i < 3; ++i) Key(VK_RIGHT, {ssShift});
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 3);
    EXPECT_EQ(box->CaretPosition(), 3);
    EXPECT_EQ(box->SelText(), "hel");
    Key(VK_LEFT);
    EXPECT_EQ(box->SelLength(), 0);
    // The plain arrow moves one step from the caret's 3 to 2; it does not jump to the start of the
    // old selection at 0.
    EXPECT_EQ(box->CaretPosition(), 2);
    // Typing over a selection replaces it.
    Key(VK_HOME);
    Key(VK_RIGHT, {ssShift});
    Key(VK_RIGHT, {ssShift});
    Type(U"J");
    EXPECT_EQ(box->Text(), "Jllo");
}

TEST_F(TextBoxTest, CtrlArrowsJumpBetweenWordStarts) {
    // The words start at 0, 4 and 9, because the double space counts as one gap. After the last
    // word the jump goes to the end, 14.
    box->SetText("one two  three");
    box->SetFocus();
    Key(VK_HOME);
    std::vector<int> forward;
    for (int i = 0; i < 3; ++i) {
        Key(VK_RIGHT, {ssCtrl});
        forward.push_back(box->CaretPosition());
    }
    EXPECT_EQ(forward, (std::vector<int>{4, 9, 14}));
    std::vector<int> back;
    for (int i = 0; i < 3; ++i) {
        Key(VK_LEFT, {ssCtrl});
        back.push_back(box->CaretPosition());
    }
    EXPECT_EQ(back, (std::vector<int>{9, 4, 0}));
}

TEST_F(TextBoxTest, EnterCommitsEveryTimeUntilTheFocusIsEnteredAgain) {
    CountEvents();
    box->SetFocus();
    Type(U"ab");
    // Two characters raise OnTyping and OnChangeTracking twice each, while OnChange waits for a
    // commit.
    EXPECT_EQ(typing, 2);
    EXPECT_EQ(tracking, 2);
    EXPECT_EQ(changes, 0);
    Key(VK_RETURN);
    // A second Enter reports again although nothing was typed in between: the commit does not
    // clear the pending change.
    Key(VK_RETURN);
    EXPECT_EQ(changes, 2);
    // Leaving and entering again clears the pending change.
    box->SetOnTyping(nullptr);
    scene.SetFocused(nullptr);
    EXPECT_EQ(changes, 3);
    box->SetFocus();
    // Nothing has been typed since the box was entered again, so Enter has nothing to report.
    Key(VK_RETURN);
    EXPECT_EQ(changes, 3);
}

TEST_F(TextBoxTest, LosingTheFocusCommitsOnlyWithoutATypingHandler) {
    for (bool withTyping : {false, true}) {
        changes = 0;
        box->SetOnChange([this](TObject*) { ++changes; });
        box->SetOnTyping(withTyping ? TNotifyEvent([](TObject*) {}) : TNotifyEvent());
        box->SetFocus();
        // Both passes type a character, so a change is pending each time and only the handler
        // makes the difference.
        Type(U"x");
        scene.SetFocused(nullptr);
        EXPECT_EQ(changes, withTyping ? 0 : 1) << withTyping;
    }
}

TEST_F(TextBoxTest, ALongTextScrollsToKeepTheCaretVisibleAndBack) {
    box->SetFocus();
    // 60 letters are far wider than the 114 of content, so the caret at the end forces a scroll.
    box->SetText(std::string(60, 'w'));
    Key(VK_END);
    TvxRect r = box->ContentRect();
    EXPECT_GT(box->FirstVisibleChar(), 1);
    EXPECT_LE(box->GetCharX(box->CaretPosition()), r.Right);
    // One character further left would no longer fit: the scroll is as small as it can be.
    EXPECT_GT(box->GetCharX(box->CaretPosition()) + box->TextWidth(U"w"), r.Right - (r.Right - r.Left) / 2);
    Key(VK_HOME);
    // FirstVisibleChar counts from 1, so 1 means not scrolled, whereas GetCharX counts from 0.
    EXPECT_EQ(box->FirstVisibleChar(), 1);
    EXPECT_FLOAT_EQ(box->GetCharX(0), r.Left);
}

TEST_F(TextBoxTest, ThePromptIsGreyItalicOnlyWhileHotAndNotFocused) {
    box->SetHotEmptyText("Search");
    // The prompt needs the hot state, and also either no focus or permission to stay while
    // focused. The text stays empty throughout, so anything painted as "Search" is the prompt.
    struct Case {
        bool hot, focused, allowed;
        bool prompt;
    } cases[] = {
        {true, false, false, true}, {false, false, false, false}, {true, true, false, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        box->SetHotTextAllowedWhenFocused(c.allowed);
        if (c.focused) box->SetFocus();
        else scene.SetFocused(nullptr);
        // Set after the focus, so the case's value stands whatever the focus change did to it.
        box->SetHotDisplay(c.hot);
        auto canvas = MakeOwned<TTextCanvas>();
        PaintOn(*canvas);
        const bool painted = !canvas->Texts.empty() && canvas->Texts[0].Text == "Search";
        EXPECT_EQ(painted, c.prompt) << c.hot << c.focused << c.allowed;
        if (painted) {
            EXPECT_EQ(canvas->Texts[0].Style, vxFontItalic);
            EXPECT_EQ(canvas->Texts[0].Color, 0x99999999u);
        }
    }
}

TEST_F(TextBoxTest, APasswordPaintsOneDotPerCharacterAndKeepsItsText) {
    box->SetPassword(true);
    box->SetText("abc");
    auto canvas = MakeOwned<TTextCanvas>();
    PaintOn(*canvas);
    // Dots are drawn as ellipses, one for each character, and nothing goes through FillText, so
    // the password never reaches the canvas as text.
    EXPECT_EQ(canvas->Count("FillEllipse"), 3);
    EXPECT_TRUE(canvas->Texts.empty());
    box->SelectAll();
    // The mask affects painting only; the selected text is still the real one.
    EXPECT_EQ(box->SelText(), "abc");
    // Dots advance by half the font size.
    EXPECT_FLOAT_EQ(box->GetCharX(2) - box->GetCharX(1), box->Font()->Size() * 0.5f);
}

TEST_F(TextBoxTest, CharactersBeyondTheBasicPlaneAreSingleCharacters) {
    box->SetFocus();
    Type(U"a\U0001F600b");
    EXPECT_EQ(box->TextLength(), 3);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x80 escape. The emoji takes four bytes in UTF-8 but counts as one character, hence the
    // length of 3.
    EXPECT_EQ(box->Text(), "a\xF0\x9F\x98\x80" "b");
    Key(VK_LEFT);
    // The caret stands between the emoji and b, so one Backspace has to remove all four bytes and
    // leave the caret at 1.
    Key(VK_BACK);
    EXPECT_EQ(box->Text(), "ab");
    EXPECT_EQ(box->CaretPosition(), 1);
}

TEST_F(TextBoxTest, AReadOnlyBoxIgnoresEditsButStillSelects) {
    box->SetText("abc");
    box->SetReadOnly(true);
    box->SetFocus();
    Type(U"x");
    Key(VK_BACK);
    Key(VK_END);
    // Extends the selection from the end at 3 back to 2, which covers "c": moving and selecting
    // work where editing does not.
    Key(VK_LEFT, {ssShift});
    EXPECT_EQ(box->Text(), "abc");
    EXPECT_EQ(box->SelText(), "c");
    EXPECT_FLOAT_EQ(box->GetPaintOpacity(true), 0);
}

TEST_F(TextBoxTest, DataIsTheText) {
    box->SetData(Variant("12"));
    EXPECT_EQ(box->GetData().AsString(), "12");
    // A null value empties the box; the "12" set before must not remain.
    box->SetData(Null());
    EXPECT_EQ(box->Text(), "");
}

} // namespace
} // namespace zf
