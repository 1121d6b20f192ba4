// dx_vxcore's editors and colour controls as scripts use them: the text box's caret and selection through
// its setters, its copied font brush, records handed out as new wrappers and the stored number of a number
// box; the memo's edit options as one-byte sets, its undo through the edit-action stack (also one a script
// makes, which outlives its memo harmlessly) and its caret records; colours as signed integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/controls/colour_chooser.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/memo.h"
#include "vector/controls/text_box.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class DxVxcoreEditors : public ::testing::Test {
protected:
    // The editors need the controls' own start in addition, and it follows the general start of
    // the kit.
    static void SetUpTestSuite() {
        testing_scripts::StartKitForScripts();
        VxControlsKitInit();
    }
};

constexpr char kEditorsUses[] = "uses SysUtils, Variants, dx_widestr, dx_vxcore;\n";

// The var keyword is written unconditionally here, so a caller has to declare at least one
// variable, without the final semicolon. The body is wrapped in begin and end and must close its
// own statements where more follow.
std::vector<std::string> EditorsRun(const std::string& vars, const std::string& body) {
    return RunScript(kEditorsUses + std::string("var ") + vars + ";\nbegin\n" + body + "\nend.");
}

// Takes the same two parts as EditorsRun, but returns the error text, or "no error" when the
// script ends normally.
std::string EditorsError(const std::string& vars, const std::string& body) {
    return ScriptError(kEditorsUses + std::string("var ") + vars + ";\nbegin\n" + body + "\nend.");
}

TEST_F(DxVxcoreEditors, CreateMakesTheClassTheScriptNamed) {
    for (const char* name : {"TvxCustomTextBox", "TvxTextBox", "TvxNumberBox", "TvxSpinBox", "TvxComboTextBox",
                             "TvxComboTrackBar", "TvxTextBoxClearBtn", "TvxRoundTextBox", "TvxHudTextBox",
                             "TvxHudRoundTextBox", "TvxHudNumberBox", "TvxHudSpinBox", "TvxHudComboTextBox",
                             "TvxHudComboTrackBar", "TvxMemo", "TvxHudMemo", "TvxBitmapTrackBar", "TvxHueTrackBar",
                             "TvxAlphaTrackBar", "TvxBWTrackBar", "TvxColorBox", "TvxColorQuad", "TvxColorPicker",
                             "TvxGradientEdit", "TvxColorPanel", "TvxComboColorBox", "TvxHudHueTrackBar",
                             "TvxHudAlphaTrackBar", "TvxHudBWTrackBar", "TvxHudComboColorBox"}) {
        // Creating through a TObject variable and reading ClassName shows the class that was
        // really made, also where a constructor is inherited.
        auto lines = EditorsRun("O: TObject", std::string("O := ") + name + ".Create(nil); WriteLn(O.ClassName); O.Free;");
        EXPECT_EQ(lines, std::vector<std::string>{name});
    }
}

TEST_F(DxVxcoreEditors, MembersWithoutArgumentsRunOnControlsOutsideAnyScene) {
    // A control a script has just made, in no scene and with no style yet, takes each of these calls (the
    // clipboard's are the system's, tried on the screen by the kit's own tests).
    struct Case {
        const char* cls;
        const char* calls;
    } cases[] = {
        {"TvxListBox", "Clear; O.SelectAll; O.ClearSelection; O.Paint; O.Realign"},
        {"TvxComboBox", "AddItem('a'); O.DropDown; O.DropDown; O.DesignClick; O.Paint; O.PaintChildren; O.Realign; O.Clear"},
        {"TvxTreeView", "ExpandAll; O.CollapseAll; O.SelectNone; O.EndUpdate; O.Clear"},
        {"TvxTreeViewItem", "Paint; O.Realign; O.BeginDrag; O.StopDrag"},
        {"TvxTextBox", "Paint; O.SelectAll; O.ClearSelection"},
        {"TvxNumberBox", "Paint; O.PaintChildren"},
        {"TvxComboTextBox", "Realign; O.DropDown; O.DropDown; O.BeginUpdate; O.EndUpdate; O.DoItemsChanged(nil)"},
        {"TvxHudComboTextBox", "ApplyStyle; O.DropDown; O.DropDown"},
        {"TvxMemo", "SelectAll; O.GoToTextEnd; O.GoToTextBegin; O.GotoLineEnd; O.GoToLineBegin; O.UnDo; O.ClearSelection"},
        {"TvxColorBox", "Paint"},
        {"TvxColorQuad", "Paint"},
        {"TvxColorPicker", "Paint"},
        {"TvxGradientEdit", "Paint; O.UpdateGradient"},
        {"TvxComboColorBox", "DropDown; O.DropDown"},
    };
    // The first call in a row has no prefix because "O." is put before it here; the calls after it
    // bring their own. DropDown appears twice in a row so that the second call meets the state the
    // first one left.
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        // The word done is written after the calls and before Free. A call that fails leaves the
        // lines empty, while a failure in Free shows in the error text alone.
        std::string error = ScriptError(kEditorsUses + std::string("var O: TObject; begin O := ") + c.cls +
                                            ".Create(nil); O." + c.calls + "; WriteLn('done'); O.Free; end.",
                                        &lines);
        EXPECT_EQ(error, "no error") << c.cls;
        EXPECT_EQ(lines, std::vector<std::string>{"done"}) << c.cls;
    }
}

TEST_F(DxVxcoreEditors, TextBoxCaretAndSelectionGoThroughItsSetters) {
    // The text is 7 characters long, counted as characters and not as UTF-8 bytes. A caret of 3.7
    // becomes 4 and 99 stops at 7. A negative length selects backwards: start 5 with length -2
    // gives start 3 and length 2, while the caret stays at 5. The huge lengths check that start
    // plus length can't overflow: from 3 there are 4 characters to the end and 3 to the beginning.
    struct Case {
        const char* writes;
        const char* shown; // caret, selection start and length, selected text
    } cases[] = {
        {"B.CaretPosition := 3.7;", "4 4 0 ''"},
        {"B.CaretPosition := 99;", "7 7 0 ''"},
        {"B.SelStart := 2; B.SelLength := 3;", "2 2 3 'üße'"},
        {"B.SelStart := 5; B.SelLength := -2;", "5 3 2 'ße'"},
        // Far outside the text: the selection ends at its ends.
        {"B.SelStart := 3; B.SelLength := 2147483647;", "3 3 4 'ße ✓'"},
        {"B.SelStart := 3; B.SelLength := -2147483647;", "3 0 3 'Grü'"},
        {"B.SelStart := -2147483647; B.SelLength := -5;", "0 0 0 ''"},
    };
    for (const Case& c : cases) {
        // The four values are printed in one line, so a row shows how a write to one property
        // moved the others.
        auto lines = EditorsRun("B: TvxTextBox",
                                std::string("B := TvxTextBox.Create(nil); B.Text := 'Grüße ✓';\n") + c.writes +
                                    "\nWriteLn(Format('%d %d %d ''%s''', [B.CaretPosition, B.SelStart, B.SelLength, B.SelText]));"
                                    "\nB.Free;");
        EXPECT_EQ(lines, std::vector<std::string>{c.shown}) << c.writes;
    }
    // ClearSelection deletes the selected text, here the whole of it, and doesn't just drop the
    // selection; the brackets make the empty result visible. The settings after it are written and
    // read back.
    auto lines = EditorsRun("B: TvxTextBox",
                            "B := TvxTextBox.Create(nil); B.Text := 'abc'; B.SelectAll; WriteLn(B.SelText);\n"
                            "B.ClearSelection; WriteLn('[' + B.Text + ']'); B.MaxLength := 4; WriteLn(B.MaxLength);\n"
                            "B.Password := True; B.FilterChar := '0123456789'; B.ShowCaret := False; B.WordWrap := True;\n"
                            "WriteLn(B.Password); WriteLn(B.FilterChar); WriteLn(B.ShowCaret); WriteLn(B.WordWrap); B.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{"abc", "[]", "4", "TRUE", "0123456789", "FALSE", "TRUE"}));
}

TEST_F(DxVxcoreEditors, TextBoxRecordsBrushesAndNumbers) {
    // GetCharX as the box answers in C++.
    Owned<TvxTextBox> twin = MakeOwned<TvxTextBox>();
    twin->SetBounds(0, 0, 120, 22);
    twin->SetText("Wide");
    // The brush is changed to 0 after it was assigned, and the box still answers -65536, which is
    // $FFFF0000 as a signed number. So FontFill copies, and freeing F leaves the box its own
    // brush.
    auto lines = EditorsRun("B: TvxTextBox; F: TvxBrush; R1, R2: Variant",
                            "B := TvxTextBox.Create(nil); B.SetBounds(0, 0, 120, 22); B.Text := 'Wide';\n"
                            "WriteLn(FloatToStr(B.GetCharX(0))); WriteLn(FloatToStr(B.GetCharX(2)));\n"
                            "R1 := B.ContentRect; R2 := B.ContentRect; WriteLn(R1 <> R2);\n"
                            "WriteLn(FloatToStr(R1.Right) = FloatToStr(R2.Right));\n"
                            "F := TvxBrush.Create(vxBrushSolid, -65536); B.FontFill := F; F.SolidColor := 0;\n"
                            "WriteLn(B.FontFill = F); WriteLn(B.FontFill.SolidColor); F.Free; B.Free;");
    // Needed before the accesses by index and the iterator begin() + 2 below.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_FLOAT_EQ(std::stof(lines[0]), twin->GetCharX(0));
    EXPECT_FLOAT_EQ(std::stof(lines[1]), twin->GetCharX(2));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"TRUE", "TRUE", "FALSE", "-65536"}));

    // _Value writes the stored number directly: 250.5 passes the maximum of 100, and the text
    // still shows 7. Value then reads that same stored number. KeyDown changes neither its two
    // variables nor the number.
    auto numbers = EditorsRun("N: TvxNumberBox; K: Integer; Ch: string",
                              "N := TvxNumberBox.Create(nil); N.Max := 100; N.Value := 7; WriteLn(N.Text);\n"
                              "N._Value := 250.5; WriteLn(FloatToStr(N._Value)); WriteLn(FloatToStr(N.Value)); WriteLn(N.Text);\n"
                              "K := 38; Ch := 'x'; N.KeyDown(K, Ch, 0); WriteLn(IntToStr(K) + Ch); WriteLn(FloatToStr(N.Value));\n"
                              "N.Free;");
    EXPECT_EQ(numbers, (std::vector<std::string>{"7", "250.5", "250.5", "7", "38x", "250.5"}));

    // Parts the control owns and values it works out, such as SelText, have no setter. FontFill
    // does have one, so there it is nil that is refused, with a different message.
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"B := TvxTextBox.Create(nil); try B.SelText := 'x'; finally B.Free; end;", "cannot be written"},
        {"B := TvxTextBox.Create(nil); try B.SelectionFill := nil; finally B.Free; end;", "cannot be written"},
        {"B := TvxTextBox.Create(nil); try B.Background := nil; finally B.Free; end;", "cannot be written"},
        {"B := TvxTextBox.Create(nil); try B.FontFill := nil; finally B.Free; end;", "Nil"},
        {"B := TvxTextBox.Create(nil); try B.BeforeDestruction; finally B.Free; end;", "BeforeDestruction"},
        {"B := TvxTextBox.Create(nil); try B.ContextMenu(B, False); finally B.Free; end;", "TvxTextBox"},
        {"C := TvxComboTextBox.Create(nil); try C.ListBox := nil; finally C.Free; end;", "cannot be written"},
        {"C := TvxComboTextBox.Create(nil); try C.Count := 1; finally C.Free; end;", "cannot be written"},
        {"T := TvxComboTrackBar.Create(nil); try T.TrackBar := nil; finally T.Free; end;", "cannot be written"},
    };
    for (const Case& c : cases) {
        std::string error = EditorsError("B: TvxTextBox; C: TvxComboTextBox; T: TvxComboTrackBar", c.body);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " gave " << error;
    }
    // The counts are read after DoItemsChanged, and the combo box and its inner list box must
    // agree on two entries.
    auto combo = EditorsRun("C: TvxComboTextBox; T: TvxComboTrackBar",
                            "C := TvxComboTextBox.Create(nil); C.Items.Add('eins'); C.Items.Add('zwei');\n"
                            "C.DoItemsChanged(nil); WriteLn(C.Count); WriteLn(C.ListBox.Count); C.Free;\n"
                            "T := TvxComboTrackBar.Create(nil); WriteLn(T.TrackBar.ClassName); T.Free;");
    EXPECT_EQ(combo, (std::vector<std::string>{"2", "2", "TvxTrackBar"}));
}

TEST_F(DxVxcoreEditors, MemoInsertOptionsAreOneByteSets) {
    // The options cross as a number whose bits are the set's members: 5 is 1 + 4, for ioSelected
    // and ioCanUndo. 261 is 256 + 5, and without the bits above the first byte it means the same
    // as 5. The two flags state the set each row must amount to.
    struct Case {
        const char* options;
        bool selected;
        bool undoable;
    } cases[] = {
        {"5", true, true},        // ioSelected, ioCanUndo
        {"256", false, false},    // bits above the first byte are dropped: the empty set
        {"[ioCanUndo]", false, true},
        {"[ioSelected]", true, false},
        {"261", true, true},
        {"0", false, false},
    };
    for (const Case& c : cases) {
        auto lines = EditorsRun("M: TvxMemo",
                                std::string("M := TvxMemo.Create(nil); M.Text := 'xyz';\n"
                                            "M.InsertAfter(ComposeCaretPos(0, 1), 'a', ") +
                                    c.options +
                                    ");\nWriteLn(M.Text); WriteLn(M.SelText); M.UnDo; WriteLn(M.Text); M.Free;");
        // The same call in C++, with the set the script's number stands for.
        Owned<TvxMemo> twin = MakeOwned<TvxMemo>();
        twin->SetText("xyz");
        TInsertOptions options;
        if (c.selected) options.Include(ioSelected);
        if (c.undoable) options.Include(ioCanUndo);
        twin->InsertAfter({0, 1}, "a", options);
        // Kept now because the UnDo on the next line may change the selection.
        const std::string selected = twin->SelText();
        twin->UnDo();
        // First the script is compared with the C++ twin, then the twin with the table, so a fault
        // common to both memos is noticed as well.
        EXPECT_EQ(lines, (std::vector<std::string>{"xayz", selected, twin->Text()})) << c.options;
        EXPECT_EQ(selected, c.selected ? "a" : "") << c.options;
        EXPECT_EQ(twin->Text(), c.undoable ? "xyz" : "xayz") << c.options;
    }
}

TEST_F(DxVxcoreEditors, MemoEditsByScriptUndoThroughTheActionStack) {
    auto lines = EditorsRun("M: TvxMemo; P: Variant",
                            "M := TvxMemo.Create(nil); M.Text := 'one' + #13#10 + 'two';\n"
                            "M.DeleteFrom(ComposeCaretPos(1, 0), 2, [doCanUndo]); WriteLn(M.Text);\n"
                            "M.InsertAfter(M.TextPosToPos(0), '>', [ioCanUndo]); WriteLn(M.Text);\n"
                            "M.UnDo; M.UnDo; WriteLn(M.Text = 'one' + #13#10 + 'two');\n"
                            "P := M.TextPosToPos(6); WriteLn(IntToStr(P.Line) + ',' + IntToStr(P.Pos)); WriteLn(M.PosToTextPos(P));\n"
                            "M.CaretPosition := ComposeCaretPos(1, 2); P := M.CaretPosition; WriteLn(IntToStr(P.Line) + ',' + IntToStr(P.Pos));\n"
                            "M.DeleteFrom(ComposeCaretPos(0, 1), 2147483647, 0); WriteLn(M.Text);\n"
                            "M.SelStart := 0; M.SelLength := 2147483647; WriteLn(M.SelLength);\n"
                            "WriteLn(VarIsEmpty(M.UnwrapLines)); WriteLn(M.Text); M.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{std::string("one\r\no"), std::string(">one\r\no"), "TRUE", "1,1", "6",
                                               "1,2", "o", "0", "TRUE", "o"}));

    // A stack the script makes for a memo undoes there, and undoes nothing once the memo is gone.
    auto stack = EditorsRun("M: TvxMemo; S: TEdtActionStack",
                            "M := TvxMemo.Create(nil); M.Text := 'abcdef'; S := TEdtActionStack.Create(M);\n"
                            "S.FragmentInserted(2, 3, False); S.CaretMovedBy(4); WriteLn(S.RollBackAction); WriteLn(M.Text);\n"
                            "WriteLn(S.RollBackAction); S.FragmentDeleted(1, 'XY'); WriteLn(S.RollBackAction); WriteLn(M.Text);\n"
                            "S.FragmentInserted(2147483647, 2147483647, True); S.FragmentInserted(0, 1, False);\n"
                            "M.Free; WriteLn(S.RollBackAction); S.Free;");
    // Rolling back the insertion of 3 characters at 2 removes cde from abcdef and leaves abf; the
    // caret move recorded after it doesn't need a call of its own. The stack is then empty and
    // answers FALSE. Rolling back the deletion of XY at 1 puts it back, giving aXYbf. The entries
    // with huge numbers are still on the stack when the memo is freed, and the last call ignores
    // them.
    EXPECT_EQ(stack, (std::vector<std::string>{"TRUE", "abf", "FALSE", "TRUE", "aXYbf", "FALSE"}));
}

TEST_F(DxVxcoreEditors, MemoGeometryAsTheMemoAnswers) {
    // A memo with the same size and text supplies the expected widths and points, which depend on
    // the font.
    Owned<TvxMemo> twin = MakeOwned<TvxMemo>();
    twin->SetBounds(0, 0, 200, 100);
    twin->SetText("first\r\nsecond line");
    // Line and position count from zero: this is the second line, before its fourth character.
    const TvxPoint at = twin->GetPositionPoint({1, 3});
    auto lines = EditorsRun("M: TvxMemo; P: Variant",
                            "M := TvxMemo.Create(nil); M.SetBounds(0, 0, 200, 100); M.Text := 'first' + #13#10 + 'second line';\n"
                            "WriteLn(FloatToStr(M.LineWidth[1])); P := M.GetPositionPoint(ComposeCaretPos(1, 3));\n"
                            "WriteLn(FloatToStr(P.X)); WriteLn(FloatToStr(P.Y)); M.Free;");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(std::stof(lines[0]), twin->LineWidth(1));
    EXPECT_FLOAT_EQ(std::stof(lines[1]), at.X);
    EXPECT_FLOAT_EQ(std::stof(lines[2]), at.Y);
    // The text has two lines, so 2 and -1 are the nearest indexes outside on either side.
    for (const char* body : {"W := M.LineWidth[2];", "W := M.LineWidth[-1];"})
        EXPECT_NE(EditorsError("M: TvxMemo; W: Double",
                               std::string("M := TvxMemo.Create(nil); M.Text := 'a' + #13#10 + 'b'; try ") + body +
                                   " finally M.Free; end;")
                      .find("List index out of bounds"),
                  std::string::npos)
            << body;
}

TEST_F(DxVxcoreEditors, ColoursCrossAsSignedIntegers) {
    // Colours are 32-bit words with alpha on top, so opaque ones come out negative: -65536 is
    // $FFFF0000 and -16711936 is $FF00FF00. 2147483647, the largest signed value, has to pass
    // unchanged too. The gradient is copied on assignment: after point 2 of Gr is set to 0, the
    // editor's point 2 still reads -65536.
    auto lines = EditorsRun("B: TvxColorBox; P: TvxColorPicker; G: TvxGradientEdit; Gr: TvxGradient; H: TvxHudBWTrackBar",
                            "B := TvxColorBox.Create(nil); B.Color := -65536; WriteLn(B.Color);\n"
                            "B.Color := 2147483647; WriteLn(B.Color); B.Free;\n"
                            "P := TvxColorPicker.Create(nil); P.Color := -16711936; WriteLn(P.Color); P.Free;\n"
                            "G := TvxGradientEdit.Create(nil); Gr := TvxGradient.Create;\n"
                            "vxAddGradientPoint(Gr, -65536, 0); vxAddGradientPoint(Gr, -16776961, 0.5); vxAddGradientPoint(Gr, -1, 1);\n"
                            "G.Gradient := Gr; WriteLn(G.Gradient = Gr); Gr.Points.Points[2].IntColor := 0;\n"
                            "WriteLn(G.Gradient.Points.Points[2].IntColor);\n"
                            "G.CurrentPoint := 2; WriteLn(G.CurrentPoint); Gr.Free; G.Free;\n"
                            "H := TvxHudBWTrackBar.Create(nil); WriteLn(H.ClassName); H.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{"-65536", "2147483647", "-16711936", "FALSE", "-65536", "2", "TvxHudBWTrackBar"}));

    // The X and Y of PointInObject in the script's order, as the square answers in C++.
    Owned<TvxColorQuad> twin = MakeOwned<TvxColorQuad>();
    // The shape is wide and low on purpose: 80,10 lies inside, while the swapped 10,80 falls below
    // the height of 20.
    twin->SetBounds(0, 0, 100, 20);
    const TvxPoint inside = twin->LocalToAbsolute({80, 10});
    // These two checks confirm in C++ that the order of the coordinates matters for this point;
    // otherwise the script's answers would say nothing about it.
    ASSERT_TRUE(twin->PointInObject(inside.X, inside.Y));
    ASSERT_FALSE(twin->PointInObject(inside.Y, inside.X));
    auto hits = EditorsRun("Q: TvxColorQuad; A: Variant",
                           "Q := TvxColorQuad.Create(nil); Q.SetBounds(0, 0, 100, 20); A := Q.LocalToAbsolute(vxPoint(80, 10));\n"
                           "WriteLn(Q.PointInObject(A.X, A.Y)); WriteLn(Q.PointInObject(A.Y, A.X)); Q.Free;");
    EXPECT_EQ(hits, (std::vector<std::string>{"TRUE", "FALSE"}));
}

} // namespace
} // namespace zf
