// dx_vxcore's item views as scripts use them: items reached by index (an index outside the list is a script
// error, ItemByIndex answers nil), a script's compare routine ordering a list box and a tree view as the same
// routine in C++ does (and one that contradicts itself leaving every item in place), tree navigation, the
// combo box's own drop-down list, image list items and the image thread made by a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/script/gui/window_libraries.h"
#include "rtl/string_utils.h"
#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/controls/controls_start.h"
#include "vector/controls/image_list_box.h"
#include "vector/controls/list_box.h"
#include "vector/controls/tree_view.h"
#include "vector/scene/image_object.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class DxVxcoreLists : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share one started kit and one
    // set of registered libraries. The controls' own initialisation comes after the kit has been
    // started. Each test's script makes and frees its own views, so no test relies on what another
    // left behind.
    static void SetUpTestSuite() {
        testing_scripts::StartKitForScripts();
        VxControlsKitInit();
    }
};

// Put in front of every script this file runs, so a test body can call IntToStr, FloatToStr or
// CompareText without a uses clause of its own.
constexpr char kListsUses[] = "uses SysUtils, Variants, dx_widestr, dx_vxcore;\n";

// Puts the program together as uses, routines, var, body. The caller leaves out the word "var" and
// the last semicolon of the declarations, and "begin" and "end." around the body, because they are
// added here: vars "L: TvxListBox" becomes "var L: TvxListBox;". A trailing semicolon in vars
// would be doubled.
std::vector<std::string> ListsRun(const std::string& vars, const std::string& body, const std::string& routines = "") {
    return RunScript(kListsUses + routines + "var " + vars + ";\nbegin\n" + body + "\nend.");
}

// Builds the same program as ListsRun, but for a script that is expected to fail: the result is
// the text of its error, and what it wrote before is not handed back.
std::string ListsError(const std::string& vars, const std::string& body, const std::string& routines = "") {
    return ScriptError(kListsUses + routines + "var " + vars + ";\nbegin\n" + body + "\nend.");
}

// Fills L (a list box) with items whose texts are the letters of S, in that order.
constexpr char kFill[] = "procedure Fill(L: TvxListBox; S: string);\n"
                         "var I: Integer; It: TvxListBoxItem;\n"
                         "begin for I := 1 to Length(S) do begin It := TvxListBoxItem.Create(nil); It.Text := S[I];\n"
                         "L.AddObject(It); end; end;\n"
                         "function Texts(L: TvxListBox): string;\n"
                         "var I: Integer; begin Result := ''; for I := 0 to L.Count - 1 do Result := Result + L.Items[I].Text; end;\n";

TEST_F(DxVxcoreLists, CreateMakesTheClassTheScriptNamed) {
    for (const char* name : {"TvxListBoxItem", "TvxListBox", "TvxComboListBox", "TvxComboBox", "TvxStringListBox",
                             "TvxStringComboBox", "TvxHorzListBox", "TvxImageListBox", "TvxHudImageListBox",
                             "TvxHorzImageListBox", "TvxHudHorzImageListBox", "TvxHudListBox", "TvxHudHorzListBox",
                             "TvxHudStringListBox", "TvxHudComboBox", "TvxHudStringComboBox", "TvxTreeViewItem",
                             "TvxTreeView"}) {
        // O is declared as TObject, so the name written comes from the object that Create made and
        // not from the variable's type. A binding that fell back to an ancestor's constructor
        // would print the ancestor's name.
        auto lines = ListsRun("O: TObject", std::string("O := ") + name + ".Create(nil); WriteLn(O.ClassName); O.Free;");
        EXPECT_EQ(lines, std::vector<std::string>{name});
    }
}

TEST_F(DxVxcoreLists, ListBoxItemsByIndexAndByPair) {
    // With the letters a, b, c, d at 0 to 3, the index 1.6 is rounded to 2 and gives "c"; cutting
    // it off would give "b". ItemByIndex answers nil at 4, one past the end, and at -1. Exchanging
    // items 0 and 3 turns abcd into dbca. SelectRange takes the items themselves and includes both
    // ends, so 1 and 2 are selected while 0 is not.
    auto lines = ListsRun("L: TvxListBox; A, B: TvxListBoxItem",
                          "L := TvxListBox.Create(nil); Fill(L, 'abcd');\n"
                          "WriteLn(L.Count); WriteLn(L.Items[1.6].Text); WriteLn(L.ItemByIndex(4) = nil);\n"
                          "WriteLn(L.ItemByIndex(-1) = nil); WriteLn(L.ItemClass);\n"
                          "A := L.Items[0]; B := L.Items[3]; L.Exchange(A, B); WriteLn(Texts(L));\n"
                          "L.MultiSelect := True; L.SelectRange(L.Items[1], L.Items[2]); WriteLn(L.Items[1].IsSelected and L.Items[2].IsSelected);\n"
                          "WriteLn(L.Items[0].IsSelected); L.Clear; WriteLn(L.Count); L.Free;",
                          kFill);
    EXPECT_EQ(lines, (std::vector<std::string>{"4", "c", "TRUE", "TRUE", "TvxListBoxItem", "dbca", "TRUE", "FALSE", "0"}));
    // The body is one statement that must fail, and the error is a part of the message it must
    // give. The indexes 4 and -1 are the nearest ones outside a list of four.
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"O := L.Items[4];", "List index out of bounds (4)"},
        {"O := L.Items[-1];", "List index out of bounds (-1)"},
        {"L.AddObject(nil);", "nil"},
        {"L.Items[0] := nil;", "cannot be written"},
        {"L.Selected := nil;", "cannot be written"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh list of four items. The finally block frees it while the error
        // goes on to the caller, so the message seen here is still that of the statement under
        // test.
        std::string error = ListsError("L: TvxListBox; O: TObject",
                                       std::string("L := TvxListBox.Create(nil); Fill(L, 'abcd'); try ") + c.body +
                                           " finally L.Free; end;",
                                       kFill);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " gave " << error;
    }
}

// Descending by text: the script's answer, not the list's own order, decides.
constexpr char kDescending[] = "function Desc(A, B: TObject): Integer;\n"
                               "begin Result := CompareText(B.Text, A.Text); end;\n"
                               "function Always(A, B: TObject): Integer; begin Result := -1; end;\n";

TEST_F(DxVxcoreLists, ScriptCompareRoutinesOrderTheViews) {
    // The same order the kit gives with the same comparison in C++.
    Owned<TvxListBox> twin = MakeOwned<TvxListBox>();
    // The same letters in the same order as the 'mbxak' that the scripts below use; the results
    // can only be compared while the two stay alike.
    for (const char* text : {"m", "b", "x", "a", "k"}) {
        auto* item = Create<TvxListBoxItem>(nullptr);
        item->SetText(text);
        twin->AddObject(item);
    }
    twin->ApplyResource();
    // The arguments are swapped to sort downwards: for a = "m" and b = "x" it compares "x" with
    // "m", gives a positive number, and so puts "m" after "x". Desc in the script swaps them in
    // the same way. The routine is set before sorting is switched on, here and in the scripts.
    twin->SetOnCompare([](TvxListBoxItem* a, TvxListBoxItem* b) { return AnsiCompareText(b->Text(), a->Text()); });
    twin->SetSorted(true);
    std::string expected;
    for (int i = 0; i < twin->Count(); ++i) expected += twin->Items(i)->Text();
    // Pins the reference itself. Without this, a kit that ignored its compare routine would give
    // the same wrong order on both sides, and the comparison with the script would still pass.
    ASSERT_EQ(expected, "xmkba");

    // OnCompare is given the routine's name as a string, and Desc takes plain TObject parameters,
    // so reading Text in it depends on the class of the object that arrives.
    auto lines = ListsRun("L: TvxListBox",
                          "L := TvxListBox.Create(nil); L.ApplyResource; Fill(L, 'mbxak'); L.OnCompare := 'Desc'; L.Sorted := True;\n"
                          "WriteLn(Texts(L)); L.Free;",
                          std::string(kFill) + kDescending);
    EXPECT_EQ(lines, std::vector<std::string>{expected});

    // A routine that calls every item smaller than every other still leaves each item once in the list.
    auto contradicting = ListsRun("L: TvxListBox; S: string; I: Integer",
                                  "L := TvxListBox.Create(nil); L.ApplyResource; Fill(L, 'qwertyuiopasdfghjklzxcvbnm');\n"
                                  "L.OnCompare := 'Always'; L.Sorted := True; S := Texts(L);\n"
                                  "WriteLn(S);\n"
                                  "L.Free;",
                                  std::string(kFill) + kDescending);
    // Checked with ASSERT because the next line reads element 0, which does not exist if the
    // script wrote nothing.
    ASSERT_EQ(contradicting.size(), 1u);
    // No particular order can be expected from a routine that always answers -1, so the letters
    // are sorted before the comparison. The 26 keys of the keyboard rows are each letter once; a
    // lost item would leave a gap and a doubled one would repeat a letter.
    std::string letters = contradicting[0];
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, "abcdefghijklmnopqrstuvwxyz");

    // The tree gets the same five letters as top level items, so it must end in the same order as
    // the list box. The first loop runs from 1 because string positions start there, the second
    // from 0 because item indexes do.
    auto tree = ListsRun("T: TvxTreeView; It: TvxTreeViewItem; I: Integer; S: string",
                         "T := TvxTreeView.Create(nil); T.ApplyResource; S := 'mbxak';\n"
                         "for I := 1 to 5 do begin It := TvxTreeViewItem.Create(nil); It.Text := S[I]; T.AddObject(It); end;\n"
                         "T.OnCompare := 'Desc'; T.Sorted := True; S := '';\n"
                         "for I := 0 to T.Count - 1 do S := S + T.Items[I].Text; WriteLn(S); T.Free;",
                         kDescending);
    EXPECT_EQ(tree, std::vector<std::string>{expected});
}

// a (a1, a2 (a21)), b
constexpr char kTree[] = "function Node(Parent: TObject; Text: string): TvxTreeViewItem;\n"
                         "begin Result := TvxTreeViewItem.Create(nil); Result.Text := Text;\n"
                         "Parent.AddObject(Result); end;\n";

TEST_F(DxVxcoreLists, TreeNavigationAndItsCounters) {
    // Closed, the tree shows a and b, so Count and GlobalCount are both 2; A.Count is 2 as well,
    // since a21 belongs to a2. After ExpandAll the visible rows are a, a1, a2, b: GlobalCount is
    // 4, global index 3 is b, and a2 and b are neighbours because a21 is still hidden. Level
    // starts at 0 for a, which makes a21 level 2. CollapseAll brings the count back to 2. The key
    // 40 and the character q are passed as variables and come back unchanged.
    auto lines = ListsRun("T: TvxTreeView; A, A2, B, It: TvxTreeViewItem; K: Integer; Ch: string",
                          "T := TvxTreeView.Create(nil); T.ApplyResource; A := Node(T, 'a'); Node(A, 'a1'); A2 := Node(A, 'a2');\n"
                          "Node(A2, 'a21'); B := Node(T, 'b');\n"
                          "WriteLn(IntToStr(T.Count) + ' ' + IntToStr(T.GlobalCount) + ' ' + IntToStr(A.Count));\n"
                          "T.ExpandAll; WriteLn(T.GlobalCount); WriteLn(T.ItemByGlobalIndex(3).Text);\n"
                          "WriteLn(T.NextItem(A2).Text + ' ' + T.PreviousItem(B).Text);\n"
                          "WriteLn(T.FirstItem(nil).Text + ' ' + T.LastItem(B).Text);\n"
                          "WriteLn(IntToStr(A2.Items[0].Level) + ' ' + A2.Items[0].TreeView.ClassName);\n"
                          "WriteLn(A.Items[0].NextSibling = A2); WriteLn(A.ItemByIndex(1) = A2); WriteLn(A.NextSiblingFor(A.Items[0]) = A2);\n"
                          "T.Selected := A2; WriteLn(T.Selected = A2); WriteLn(T.CountSelected);\n"
                          "T.CollapseAll; WriteLn(T.GlobalCount);\n"
                          "K := 40; Ch := 'q'; T.KeyDown(K, Ch, 0); T.KeyUp(K, Ch, 0); WriteLn(IntToStr(K) + Ch);\n"
                          "T.ItemWidth := 77.5; WriteLn(FloatToStr(T.ItemWidth)); T.Free;",
                          kTree);
    // ExpandAll opens the top level.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 2 2", "4", "b", "b a2", "a b", "2 TvxTreeView", "TRUE",
                                               "TRUE", "TRUE", "TRUE", "1", "2", "40q", "77.5"}));

    // A global index a script stores stays with the item; navigating from a far one answers at once.
    auto far = ListsRun("T: TvxTreeView; A, B: TvxTreeViewItem",
                        "T := TvxTreeView.Create(nil); A := Node(T, 'a'); B := Node(T, 'b');\n"
                        "B.GlobalIndex := 2000000000; WriteLn(B.GlobalIndex); WriteLn(T.PreviousItem(B).Text);\n"
                        "A.GlobalIndex := -2000000000; WriteLn(T.NextItem(A).Text); T.Free;",
                        kTree);
    // No item stands near either index, so the search ends at the nearest end of the list. Going
    // back from 2000000000 lands on the last item, b, and going on from -2000000000 lands on the
    // first, a; in both cases that is the very item the script asked about.
    EXPECT_EQ(far, (std::vector<std::string>{"2000000000", "b", "a"}));

    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"O := T.Items[2];", "List index out of bounds (2)"},
        {"O := T.Items[0].Items[0];", "List index out of bounds (0)"},
        {"T.GlobalCount := 1;", "cannot be written"},
        {"T.Items[0].Button := nil;", "cannot be written"},
        {"T.Selected := O;", "not in this tree view"},
    };
    for (const Case& c : cases) {
        // Both assignments to O fail before O changes, so the finally block still frees the item
        // made here and not one of the tree's. That item is never added to T, which is what the
        // "not in this tree view" case needs and why it is freed separately.
        std::string error = ListsError("T: TvxTreeView; O: TvxTreeViewItem",
                                       std::string("T := TvxTreeView.Create(nil); Node(T, 'a'); Node(T, 'b');\n"
                                                   "O := TvxTreeViewItem.Create(nil); try ") +
                                           c.body + " finally T.Free; O.Free; end;",
                                       kTree);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " gave " << error;
    }
}

TEST_F(DxVxcoreLists, AScriptsAnswerDecidesWhatCanBeSelected) {
    // The answer goes back through the var parameter: False for the item whose text is "b", True
    // for any other.
    constexpr char kNoB[] = "procedure NoB(Sender: TObject; var ACanSelect: Boolean);\n"
                            "begin ACanSelect := Sender.Text <> 'b'; end;\n";
    // Only B gets the routine. Before that the item after a is b; afterwards navigation passes
    // over b in both directions, so the item after a is c and the item before c is a.
    auto lines = ListsRun("T: TvxTreeView; A, B, C: TvxTreeViewItem",
                          "T := TvxTreeView.Create(nil); T.ApplyResource; A := Node(T, 'a'); B := Node(T, 'b'); C := Node(T, 'c');\n"
                          "WriteLn(T.NextItem(A).Text); B.OnCanSelect := 'NoB'; WriteLn(T.NextItem(A).Text);\n"
                          "WriteLn(T.PreviousItem(C).Text); T.Free;",
                          std::string(kTree) + kNoB);
    EXPECT_EQ(lines, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(DxVxcoreLists, ViewsAndEditorsFailOnAnotherThread) {
    std::vector<std::string> errors;
    // Only the worker writes to errors, and this thread reads it after join, so no lock is needed.
    // The kit was started on the test's own thread, which makes the worker a foreign one for every
    // class tried here.
    std::thread worker([&] {
        for (const char* body : {"O := TvxListBox.Create(nil);", "O := TvxTreeView.Create(nil);",
                                 "O := TvxTextBox.Create(nil);", "O := TvxMemo.Create(nil);",
                                 "O := TvxColorBox.Create(nil);", "O := TEdtActionStack.Create(nil);"})
            errors.push_back(ListsError("O: TObject", body));
    });
    worker.join();
    // Makes sure all six scripts were run: the loop below would pass without checking anything if
    // the vector were empty.
    ASSERT_EQ(errors.size(), 6u);
    for (const std::string& error : errors) EXPECT_NE(error.find(kMainThreadError), std::string::npos) << error;
}

TEST_F(DxVxcoreLists, ComboBoxesKeepTheirOwnDropDownList) {
    // AddItem returns the item it made, so its text can be read back, here with letters outside
    // ASCII. "zwei" was added second and has index 1; "drei" was never added and gives -1. The
    // list behind the combo box holds the same two items and is a TvxComboListBox, although the
    // items are plain TvxListBoxItem objects.
    auto lines = ListsRun("C: TvxComboBox; It: TvxListBoxItem",
                          "C := TvxComboBox.Create(nil); It := C.AddItem('Größe'); C.AddItem('zwei');\n"
                          "WriteLn(C.Count); WriteLn(It.Text); WriteLn(C.IndexOf('zwei')); WriteLn(C.IndexOf('drei'));\n"
                          "WriteLn(C.ListBox.ClassName); WriteLn(C.ListBox.Count); WriteLn(C.ItemClass);\n"
                          "C.Clear; WriteLn(C.Count); C.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "Größe", "1", "-1", "TvxComboListBox", "2", "TvxListBoxItem", "0"}));
    // A combo box of texts makes its items from its strings, and Clear empties both.
    auto strings = ListsRun("C: TvxStringComboBox",
                            "C := TvxStringComboBox.Create(nil); C.Items.Add('x'); C.Items.Add('y'); WriteLn(C.Count);\n"
                            "WriteLn(C.ListBox.Items[1].Text); C.Clear; WriteLn(C.Count); C.Free;");
    EXPECT_EQ(strings, (std::vector<std::string>{"2", "y", "0"}));
    // The drop-down list can be read but not replaced. The list made by the script stays its own,
    // so the finally block frees both objects.
    EXPECT_NE(ListsError("C: TvxComboBox; L: TvxComboListBox",
                         "C := TvxComboBox.Create(nil); L := TvxComboListBox.Create(nil);\n"
                         "try C.ListBox := L; finally L.Free; C.Free; end;")
                  .find("cannot be written"),
              std::string::npos);
}

TEST_F(DxVxcoreLists, ImageListItemsAndTheImageThread) {
    // The counter belongs to the class and not to one thread object, so the test compares it with
    // its value at the start instead of with zero; earlier tests in the same process may have
    // raised it.
    const int started = TvxImageThread::Started();
    // One bitmap serves for both pictures, and the script still frees it itself at the end. The
    // first picture added is selected without the script choosing it, so SelectedFileName gives
    // one.png and SelectedImage is Images[0]. The thread object is freed before the image it was
    // made for.
    auto lines = ListsRun("L: TvxImageListBox; B: TvxBitmap; Th: TvxImageThread; Im: TvxImage",
                          "L := TvxImageListBox.Create(nil); B := TvxBitmap.Create(40, 30, False);\n"
                          "L.AddBitmap('/pictures/one.png', B); L.AddBitmap('/pictures/two.png', B);\n"
                          "WriteLn(L.Count); WriteLn(L.Images[1].ClassName); WriteLn(L.SelectedFileName);\n"
                          "WriteLn(L.SelectedImage = L.Images[0]);\n"
                          "Im := TvxImage.Create(nil); Th := TvxImageThread.Create(Im, '/pictures/one.png', True);\n"
                          "WriteLn(Th.ClassName); Th.Free; Im.Free;\n"
                          "L.Clear; WriteLn(L.Count); B.Free; L.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "TvxImage", "/pictures/one.png", "TRUE", "TvxImageThread", "0"}));
    EXPECT_EQ(TvxImageThread::Started(), started) << "a thread a script makes is not started";
    // In an empty list even index 0 is outside. Here the whole message is compared, not just a
    // part of it.
    EXPECT_EQ(ListsError("L: TvxImageListBox; O: TObject",
                         "L := TvxImageListBox.Create(nil); try O := L.Images[0]; finally L.Free; end;"),
              "List index out of bounds (0)");
}

} // namespace
} // namespace zf
