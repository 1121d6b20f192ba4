// The memo: its line breaks, editing through InsertAfter and DeleteFrom, the undo stack's merging and
// pairing, the lines list, word selection, and the layout side: wrapping (with a monospaced font so that
// widths are whole characters), re-wrapping after edits and resizes, vertical caret moves and the
// selection's rectangles.
#include <gtest/gtest.h>

#include <cstdint>

#include <random>
#include <string>
#include <vector>

#include "platform/lcl/keys.h"
#include "rtl/memory_stream.h"
#include "vector/controls/memo.h"
#include "vector/controls/published.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/font.h"
#include "vector/scene/tests/test_scene.h"

namespace zf {
namespace {

using namespace testing;

// Drives a live memo in the scene that ControlsTest sets up, partly through its own calls and
// partly through key and mouse events, then compares text, lines, caret and selection. Two ways of
// naming a place run through the tests: a zero-based line and position, and an index into the
// stored text, where a line break counts as two characters. Type and Key both end in the memo's
// KeyDown, one with a character and key code 0, the other with a key code and character 0.
// Wrapping tests switch word wrap on and call WrapAt before setting the text, because their
// expected lines depend on that width.
class MemoTest : public ControlsTest {
protected:
    TvxMemo* memo = nullptr;
    float charWidth = 0;

    void SetUp() override {
        ControlsTest::SetUp();
        memo = Add<TvxMemo>(10, 10, 300, 200);
        // Focusing would select everything, and typing would replace it.
        memo->SetAutoSelect(false);
        memo->Font()->SetFamily("DejaVu Sans Mono");
        memo->Font()->SetSize(10);
        // Measured only after the family and size are set, since both decide the width. WrapAt and
        // the click test calculate with it.
        charWidth = memo->TextWidth(U"m");
    }
    void Type(const std::u32string& s) {
        for (char32_t ch : s) {
            // Each press gets fresh variables, so nothing carries over from one character to the
            // next.
            uint16_t key = 0;
            char32_t keyChar = ch;
            memo->KeyDown(key, keyChar, {});
        }
    }
    void Key(uint16_t key, TShiftState shift = {}) {
        char32_t ch = 0;
        memo->KeyDown(key, ch, shift);
    }
    void Caret(int line, int pos) { memo->SetCaretPosition({line, pos}); }
    // Returns the lines as laid out, so with word wrap on one paragraph gives several entries.
    // Line breaks are left out, but the space at which a line wrapped stays at its end.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (int i = 0; i < memo->LineCount(); ++i) lines.push_back(memo->GetLine(i));
        return lines;
    }
    // Makes the wrap width hold exactly n characters of the monospaced font (and a little more).
    void WrapAt(int n) {
        const TvxRect c = memo->ContentRect();
        const float now = c.Right - c.Left;
        // Changes the outer width by the difference between the wanted and the present content
        // width, so borders and padding need not be known. With characters 8 wide, a content width
        // of 200 and n = 9, the target is 76 and the memo shrinks by 124. The half character
        // absorbs rounding, yet leaves no room for a tenth.
        memo->SetWidth(memo->Width() + (static_cast<float>(n) + 0.5f) * charWidth - now);
        memo->Realign();
    }
};

TEST_F(MemoTest, EveryKindOfLineBreakIsStoredAsCrLf) {
    struct Case {
        const char* text;
        const char* stored;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\rb\nc\r\nd", "a\r\nb\r\nc\r\nd", {"a", "b", "c", "d"}},
        {"x\r\r\ny", "x\r\n\r\ny", {"x", "", "y"}},
        {"end\n", "end\r\n", {"end", ""}},
        {"", "", {}},
    };
    // In "x\r\r\ny" the first CR stands alone and the second belongs to the LF, which makes two
    // breaks with an empty line between them. A break at the very end opens one more empty line,
    // while an empty text has no line at all.
    for (const Case& c : cases) {
        memo->SetText(c.text);
        EXPECT_EQ(memo->Text(), c.stored) << c.text;
        EXPECT_EQ(Lines(), c.lines) << c.text;
        EXPECT_EQ(memo->Lines()->Count(), static_cast<int>(c.lines.size()));
    }
}

TEST_F(MemoTest, TextIndexesAndPositionsMapBothWays) {
    memo->SetText("ab\r\ncde\r\n\r\nf");
    struct Case {
        int index;
        TCaretPosition pos;
    } cases[] = {{0, {0, 0}}, {2, {0, 2}}, {4, {1, 0}}, {7, {1, 3}}, {9, {2, 0}}, {11, {3, 0}}, {12, {3, 1}}};
    // The indexes 3, 8 and 10 lie between a CR and its LF and are missing from the table: a line
    // and position pair names the place before the break or the one after it, so such an index
    // could not come back unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(memo->TextPosToPos(c.index), c.pos) << c.index;
        EXPECT_EQ(memo->PosToTextPos(c.pos), c.index) << c.index;
    }
    // Walking by characters steps over a line break in one step, both ways.
    EXPECT_EQ(memo->MovePosition({0, 2}, 1), (TCaretPosition{1, 0}));
    EXPECT_EQ(memo->MovePosition({1, 0}, -1), (TCaretPosition{0, 2}));
    EXPECT_EQ(memo->MovePosition({2, 0}, -1), (TCaretPosition{1, 3}));
    // Twenty steps are more than the text holds, so the walk has to stop at its end, index 12.
    EXPECT_EQ(memo->MovePosition({0, 0}, 20), memo->TextPosToPos(12));
}

TEST_F(MemoTest, ACrLfPairIsNeverSplit) {
    memo->SetText("ab\r\ncd");
    // A deletion that would end between CR and LF takes the LF too; one starting at the LF takes the CR.
    memo->DeleteFrom({0, 2}, 1, {});
    EXPECT_EQ(memo->Text(), "abcd");
    memo->SetText("ab\r\ncd");
    // Index 3 is the LF: a and b take 0 and 1, the CR takes 2.
    memo->DeleteFrom(memo->TextPosToPos(3), 1, {});
    EXPECT_EQ(memo->Text(), "abcd");
    // Backspace at a line's start joins the lines, and its undo gives the break back selected.
    memo->SetText("ab\r\ncd");
    memo->SetFocus();
    Caret(1, 0);
    Key(VK_BACK);
    EXPECT_EQ(memo->Text(), "abcd");
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{0, 2}));
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "ab\r\ncd");
    EXPECT_EQ(memo->SelText(), "\r\n");
}

TEST_F(MemoTest, TypedLettersUndoInOneStep) {
    memo->SetText("x");
    memo->SetFocus();
    Caret(0, 1);
    Type(U"abc");
    EXPECT_EQ(memo->Text(), "xabc");
    // Three key presses leave a single record, and setting the text to "x" beforehand left none.
    // That is why one undo empties the stack below.
    EXPECT_EQ(memo->ActionStack()->Count(), 1);
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "x");
    EXPECT_TRUE(memo->ActionStack()->Empty());
    // Typing over a selected word: one undo takes the typing away and brings the word back.
    memo->SetText("one two");
    Caret(0, 7);
    // From the end at 7, three steps to the left stretch the selection back to 4, which covers
    // "two".
    Key(VK_LEFT, {ssShift});
    Key(VK_LEFT, {ssShift});
    Key(VK_LEFT, {ssShift});
    ASSERT_EQ(memo->SelText(), "two");
    Type(U"xy");
    EXPECT_EQ(memo->Text(), "one xy");
    // Removing "two" and inserting "xy" are a deletion and an insertion, so the stack has to treat
    // them as a pair. Undone separately, the first undo would stop at "one ".
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "one two");
}

TEST_F(MemoTest, ANewTextForgetsTheEditsOfTheOldOne) {
    memo->SetFocus();
    Type(U"abc");
    memo->SetText("xyz");
    // Undoing the typing would take characters out of the new text.
    EXPECT_FALSE(memo->MenuItemEnabled(1));
    // With no edits recorded, UnDo has to leave the text as it is.
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "xyz");
}

TEST_F(MemoTest, DeletionsUndoInTheirOrder) {
    // Backspace three times before "g", or Delete three times at "d": the same three letters go.
    struct Case {
        uint16_t key;
        int caret;
    } cases[] = {{VK_BACK, 6}, {VK_DELETE, 3}};
    memo->SetFocus();
    for (const Case& c : cases) {
        memo->SetText("abcdefghi");
        Caret(0, c.caret);
        // Backspace from 6 removes f, e, d and Delete from 3 removes d, e, f. The merged record
        // must hold "def" in both cases, so each new letter goes before the earlier ones for
        // Backspace and after them for Delete.
        for (int i = 0; i < 3; ++i) Key(c.key);
        EXPECT_EQ(memo->Text(), "abcghi");
        EXPECT_EQ(memo->ActionStack()->Count(), 1);
        memo->UnDo();
        EXPECT_EQ(memo->Text(), "abcdefghi") << c.key;
    }
    // Two separate deletions are two undo steps.
    memo->SetText("abcdefghi");
    Caret(0, 5);
    Key(VK_DELETE);
    Key(VK_LEFT);
    Key(VK_LEFT);
    // The first deletion took f at 5 and the caret has since moved to 3, so this one takes d. The
    // two places do not touch, which keeps the records apart.
    Key(VK_DELETE);
    EXPECT_EQ(memo->Text(), "abceghi");
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "abcdeghi");
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "abcdefghi");
}

TEST_F(MemoTest, MaxLengthCutsTheInsertedPieceAndUndoTakesOnlyWhatWentIn) {
    memo->SetText("abcd");
    memo->SetMaxLength(5);
    // Four characters are in and five are allowed, so only "x" fits. The undo record must carry
    // length 1: undoing three characters would reach past what was inserted.
    memo->InsertAfter({0, 4}, "xyz", {ioMoveCaret, ioCanUndo});
    EXPECT_EQ(memo->Text(), "abcdx");
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "abcd");
}

TEST_F(MemoTest, LengthsAndPositionsFarOutsideTheTextStayInsideIt) {
    memo->SetText("abc\r\ndef");
    // Start plus count would overflow an int here, so the count has to be cut to what is left
    // after index 1. The line break and the second line go as well.
    memo->DeleteFrom({0, 1}, INT32_MAX, {doCanUndo});
    EXPECT_EQ(memo->Text(), "a");
    memo->UnDo();
    EXPECT_EQ(memo->Text(), "abc\r\ndef");
    memo->SetSelStart(2);
    memo->SetSelLength(INT32_MAX);
    memo->SelectAll();
    // Three letters, two characters for the break and three more letters make 8.
    EXPECT_EQ(memo->SelLength(), 8);

    // Recorded edits at the far end of the numbers neither merge into a wrapped-around one nor overflow.
    TEdtActionStack stack(memo);
    // This stack is filled directly, so the extreme numbers reach it without passing through the
    // memo's own edits. For an insertion that starts and extends by INT32_MAX, the end does not
    // fit into 32 bits.
    stack.FragmentInserted(INT32_MAX, INT32_MAX, false);
    stack.FragmentInserted(INT32_MAX, 1, false);
    stack.FragmentDeleted(INT32_MAX, U"xy");
    stack.FragmentDeleted(INT32_MAX, U"z");
    // Four calls leave three records. The deletions share a start, as repeated presses of Delete
    // do, and merge; the second insertion does not begin where the first one ends, so it stays
    // separate.
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_TRUE(stack.RollBackAction());
    // A stack whose memo went undoes nothing.
    stack.ForgetOwner();
    EXPECT_FALSE(stack.RollBackAction());
}

TEST_F(MemoTest, ADoubleClickSelectsAWordWithTheSpacesAfterIt) {
    memo->SetText("alpha beta gamma");
    // Position 8 is the "t" of "beta", well inside the word. The point is local to the memo, while
    // the scene's mouse calls take absolute coordinates.
    const TvxPoint p = memo->LocalToAbsolute(memo->GetPositionPoint({0, 8}));
    const float y = p.Y + memo->LineHeight() / 2;
    // A double click arrives as an ordinary press and release followed by a press marked ssDouble,
    // so the plain click has to come first.
    scene.MouseDownAt(mbLeft, p.X, y);
    scene.MouseUpAt(mbLeft, p.X, y);
    scene.MouseDownAt(mbLeft, p.X, y, {ssDouble});
    scene.MouseUpAt(mbLeft, p.X, y);
    EXPECT_EQ(memo->SelText(), "beta ");
}

TEST_F(MemoTest, LinesChangesRaiseTrackingThenChange) {
    memo->SetText("one");
    std::vector<std::string> events;
    // The handlers are attached after SetText, so the list holds only what Add raises.
    memo->SetOnChangeTracking([&](TObject*) { events.push_back("tracking"); });
    memo->SetOnChange([&](TObject*) { events.push_back("change"); });
    memo->Lines()->Add("two");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(events, (std::vector<std::string>{"tracking", "change"}));
    memo->Lines()->Insert(0, "zero");
    // The lines are now zero, one, two, so index 1 takes "one" out of the middle.
    memo->Lines()->Delete(1);
    EXPECT_EQ(memo->Text(), "zero\r\ntwo");
    // Deleting the last line must also take the break before it; otherwise an empty second line
    // would remain.
    memo->Lines()->Delete(1);
    EXPECT_EQ(memo->Text(), "zero");
    memo->Lines()->Clear();
    EXPECT_EQ(memo->LineCount(), 0);
}

TEST_F(MemoTest, ALinesUpdateRealignsOnlyAtItsEnd) {
    int realigns = 0;
    memo->SetOnRealign([&](TObject*) { ++realigns; });
    memo->Lines()->BeginUpdate();
    for (int i = 0; i < 50; ++i) memo->Lines()->Add("line");
    EXPECT_EQ(realigns, 0);
    memo->Lines()->EndUpdate();
    EXPECT_GT(realigns, 0);
    EXPECT_EQ(memo->LineCount(), 50);
    // Fifty lines do not fit into a memo 200 high, so the visible bar shows that the closing
    // realign counted the lines added during the update.
    EXPECT_TRUE(memo->VScrollBar()->Visible());
    // The handler refers to the local counter, so it is taken off before that variable goes out of
    // scope. A realign after that would write to a dead variable.
    memo->SetOnRealign(nullptr);
}

TEST_F(MemoTest, CharCaseAppliesToTheNextChange) {
    memo->SetText("Mixed");
    memo->SetCharCase(vxecLowerCase);
    EXPECT_EQ(memo->Text(), "Mixed");
    memo->SetFocus();
    Caret(0, 5);
    Type(U"X");
    // The change converts the whole text and not just the typed letter: the M that was already
    // there becomes small too.
    EXPECT_EQ(memo->Text(), "mixedx");
}

TEST_F(MemoTest, FocusSelectsEverythingWithAutoSelect) {
    memo->SetText("one\r\ntwo");
    memo->SetAutoSelect(true);
    memo->SetFocus();
    EXPECT_EQ(memo->SelText(), "one\r\ntwo");
    // The caret ends up behind the last character, at the far end of the selection.
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{1, 3}));
    Type(U"x");
    EXPECT_EQ(memo->Text(), "x");
}

TEST_F(MemoTest, AReadOnlyMemoIgnoresEditsButSelects) {
    memo->SetText("abc");
    memo->SetReadOnly(true);
    memo->SetFocus();
    Caret(0, 3);
    Type(U"x");
    Key(VK_BACK);
    Key(VK_RETURN);
    // Selecting is no edit: the three presses before this one change nothing, while this one still
    // takes the "c" into the selection.
    Key(VK_LEFT, {ssShift});
    EXPECT_EQ(memo->Text(), "abc");
    EXPECT_EQ(memo->SelText(), "c");
    EXPECT_FALSE(memo->MenuItemEnabled(5));
    EXPECT_TRUE(memo->MenuItemEnabled(6));
}

TEST_F(MemoTest, AStoredWrappedMemoReadsBackWithItsOwnLineBreaksOnly) {
    memo->SetWordWrap(true);
    WrapAt(9);
    memo->SetText("abc def ghi\r\nsecond");
    // At nine characters the first paragraph wraps into "abc def " and "ghi", and "second" is the
    // third line. The check makes sure there is a wrap that could wrongly be stored.
    ASSERT_EQ(memo->LineCount(), 3);
    auto stream = MakeOwned<TMemoryStream>();
    memo->SaveToStream(stream.get());
    // Saving leaves the stream at its end, so it has to be rewound before it can be read.
    stream->SetPosition(0);
    auto* copy = Add<TvxMemo>(10, 220, 100, 50);
    copy->LoadFromStream(stream.get());
    EXPECT_EQ(copy->Text(), "abc def ghi\r\nsecond");
    EXPECT_TRUE(copy->WordWrap());
}

// --- layout -----------------------------------------------------------------------------------------------

TEST_F(MemoTest, AnEmptyMemoHasNoLines) {
    memo->SetText("");
    EXPECT_EQ(memo->LineCount(), 0);
    EXPECT_EQ(memo->GetPointPosition({50, 50}), (TCaretPosition{0, 0}));
    EXPECT_TRUE(memo->GetSelArea().empty());
}

TEST_F(MemoTest, WrappingPutsTwoOfThreeWordsOnTheFirstLine) {
    memo->SetWordWrap(true);
    WrapAt(9);
    memo->SetText("abc def ghi");
    // "abc def " takes 8 of the 9 places and "ghi" would bring it to 11.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abc def ", "ghi"}));
    // A word wider than the line keeps a line of its own, with no empty line before it.
    memo->SetText("ab abcdefghijkl cd");
    // The long word has 12 letters for 9 places. It is neither cut nor joined to the "ab " before
    // it.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab ", "abcdefghijkl ", "cd"}));
}

TEST_F(MemoTest, FullStopsBreakOnAFullReWrapButNotWhileTyping) {
    memo->SetWordWrap(true);
    WrapAt(9);
    memo->SetText("aaa.bbb.ccc");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"aaa.bbb.", "ccc"}));
    memo->SetFocus();
    Caret(1, 3);
    Type(U"d");
    // The edited paragraph breaks only at spaces, commas and hyphens: none here.
    EXPECT_EQ(memo->LineCount(), 1);
    // The line is now 12 characters long although only 9 fit, and the stored text holds no break
    // because wrapping never enters it.
    EXPECT_EQ(memo->Text(), "aaa.bbb.cccd");
}

TEST_F(MemoTest, EditsReWrapAsAFullWrapWould) {
    // With only spaces as breaks, the re-wrap of an edited paragraph must equal a full one.
    std::mt19937 random(19);
    for (bool wrap : {true, false}) {
        memo->SetWordWrap(wrap);
        WrapAt(12);
        memo->SetText("the quick brown fox\r\njumps over\r\n\r\nthe lazy dog and more words here");
        for (int step = 0; step < 200; ++step) {
            const int len = static_cast<int>(memo->WideText().size());
            // The choice runs over len + 1 places so that the end of the text can be picked too.
            const int at = len == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(len + 1));
            const TCaretPosition p = memo->TextPosToPos(at);
            const unsigned kind = random() % 4;
            if (kind == 0) memo->InsertAfter(p, "\r\n", {});
            else if (kind == 1) memo->InsertAfter(p, "ab cd ", {});
            else memo->DeleteFrom(p, static_cast<int>(random() % 5) + 1, {});
            // The line starts are copied before UpdateLines wraps everything afresh; a reference
            // could show the rebuilt list and compare it with itself.
            const std::vector<int> incremental = memo->LinesBegs();
            const int longest = memo->LongestLine();
            memo->UpdateLines();
            ASSERT_EQ(incremental, memo->LinesBegs()) << "step " << step << " wrap " << wrap;
            if (!wrap) {
                // Two lines may be equally wide, so the widths are compared and not the line
                // numbers.
                EXPECT_FLOAT_EQ(memo->LineWidth(longest), memo->LineWidth(memo->LongestLine()));
            }
        }
    }
}

TEST_F(MemoTest, AResizeReWrapsAndKeepsTheCaretOnItsCharacter) {
    memo->SetWordWrap(true);
    WrapAt(9);
    memo->SetText("abc def ghi jkl");
    memo->SetFocus();
    const int index = memo->PosToTextPos(memo->TextPosToPos(9)); // on "h"
    memo->SetCaretPosition(memo->TextPosToPos(index));
    EXPECT_EQ(memo->CaretPosition().Line, 1);
    WrapAt(13);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abc def ghi ", "jkl"}));
    EXPECT_EQ(memo->PosToTextPos(memo->CaretPosition()), index);
    EXPECT_EQ(memo->CaretPosition().Line, 0);
}

TEST_F(MemoTest, DownAndUpKeepTheCaretsXRatherThanItsIndex) {
    memo->SetText("a long first line\r\nab\r\nanother long line");
    memo->SetFocus();
    Caret(0, 10);
    Key(VK_DOWN);
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{1, 2}));
    Key(VK_DOWN);
    EXPECT_EQ(memo->CaretPosition().Line, 2);
    // Each step starts from the caret's present x. The short line moved it to position 2, so the
    // column 10 it came from is not restored.
    EXPECT_EQ(memo->CaretPosition().Pos, 2);
    // Back up from the long line: the x of the short line's end is kept, not the index 10.
    Caret(2, 10);
    Key(VK_UP);
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{1, 2}));
    Key(VK_UP);
    EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{0, 2}));
}

TEST_F(MemoTest, ASelectionOverThreeLinesPaintsThreeRectangles) {
    memo->SetText("abcdef\r\n\r\nghijkl");
    memo->SetFocus();
    memo->SetSelStart(2);
    memo->SetSelLength(12);
    // Going back to index 2 collapses the selection onto its start, and the next call stretches it
    // out again, so the rectangles must follow both changes.
    memo->ExtendSelection(memo->TextPosToPos(2));
    memo->ExtendSelection(memo->TextPosToPos(14));
    const std::vector<TvxRect> area = memo->GetSelArea();
    ASSERT_EQ(area.size(), 3u);
    EXPECT_FLOAT_EQ(area[0].Left, memo->GetPositionPoint({0, 2}).X);
    EXPECT_FLOAT_EQ(area[0].Right, memo->GetPositionPoint({0, 6}).X);
    // The empty line has nothing to cover but still gets a rectangle, of width zero.
    EXPECT_FLOAT_EQ(area[1].Right - area[1].Left, 0);
    EXPECT_FLOAT_EQ(area[2].Left, memo->GetPositionPoint({2, 0}).X);
    EXPECT_FLOAT_EQ(area[2].Right, memo->GetPositionPoint({2, 4}).X);
    EXPECT_FLOAT_EQ(area[1].Top - area[0].Top, memo->LineHeight());
}

TEST_F(MemoTest, TypingAtTheEndOfALongLineScrollsToTheCaret) {
    memo->SetFocus();
    memo->SetText(std::string(80, 'w'));
    Caret(0, 80);
    Type(U"w");
    ASSERT_NE(memo->HScrollBar(), nullptr);
    ASSERT_TRUE(memo->HScrollBar()->Visible());
    const TvxRect c = memo->ContentRect();
    // The point takes the scroll offset into account. Unscrolled, the caret behind 81 characters
    // would lie far to the right of the content.
    const float x = memo->GetPositionPoint(memo->CaretPosition()).X;
    EXPECT_LT(x, c.Right);
    EXPECT_GT(x, c.Left);
}

TEST_F(MemoTest, PageDownMovesAPageAndOnlyTheVisibleLinesArePainted) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo->SetText(text);
    memo->SetFocus();
    const int page = static_cast<int>(RoundEven(memo->VisibleLineCount()));
    // A very small page would make the lower bound of painted lines further down almost
    // meaningless.
    ASSERT_GT(page, 3);
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_EQ(memo->CaretPosition().Line, 2 * page);
    const float top = memo->VScrollBarValue();
    EXPECT_GT(top, 0);
    // The caret's line is in view (the view follows lines; the text padding comes on top).
    const float caretY = memo->GetPositionPoint(memo->CaretPosition()).Y - memo->TextPadding()->Top();
    const TvxRect c = memo->ContentRect();
    EXPECT_GE(caretY, c.Top);
    EXPECT_LE(caretY + memo->LineHeight(), c.Bottom + 0.5f);

    auto canvas = MakeOwned<TRecordingSceneCanvas>(400, 300);
    memo->PaintContent(nullptr, canvas.get(), {0, 0, c.Right - c.Left, c.Bottom - c.Top});
    int texts = 0;
    for (const auto& call : canvas->Calls) texts += call.Name == "FillText";
    // The bounds leave room for lines cut off at the top and bottom edges, yet stay far below the
    // thousand lines of the text.
    EXPECT_GE(texts, page - 1);
    EXPECT_LE(texts, page + 2);
}

TEST_F(MemoTest, AClickPutsTheCaretOnTheNearestCharacter) {
    memo->SetText("abcdef\r\nxyz");
    memo->SetFocus();
    const TvxPoint p = memo->GetPositionPoint({1, 2});
    // A tenth into the character at position 2 its left edge is nearer, so the caret goes to 2; at
    // nine tenths the right edge is nearer, which is position 3.
    for (auto [fraction, pos] : {std::pair{0.1f, 2}, std::pair{0.9f, 3}}) {
        const TvxPoint at = memo->LocalToAbsolute({p.X + charWidth * fraction, p.Y + memo->LineHeight() / 2});
        scene.MouseDownAt(mbLeft, at.X, at.Y);
        scene.MouseUpAt(mbLeft, at.X, at.Y);
        EXPECT_EQ(memo->CaretPosition(), (TCaretPosition{1, pos})) << fraction;
        EXPECT_FALSE(memo->Selected());
    }
}

} // namespace
} // namespace zf
