// dx_vxcore's controls as scripts use them: classes made by the Create a class inherits, the text control's
// copied font and its text, track values through the track's own setter, the scroll box's wheel answer
// written back into the script's variable, the scene's roots and forwarded mouse input, and the key stubs
// that leave the script's variables alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/script/gui/window_libraries.h"
#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/controls/buttons.h"
#include "vector/controls/scroll_box.h"
#include "vector/controls/tracks.h"
#include "vector/core/font.h"
#include "vector/scene/hotspots.h"
#include "vector/scene/scene_host.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// The kit has to be running before a script creates a control, and also before the C++ twins that
// some tests build beside the script. Tests share that one start but no objects: what a test needs
// it makes itself, in the script or with MakeOwned.
class DxVxcoreControls : public ::testing::Test {
protected:
    // Runs once for the suite rather than before each test, so a test must not rely on a freshly
    // started kit.
    static void SetUpTestSuite() { testing_scripts::StartKitForScripts(); }
};

// Joins the parts into one program: uses clause, routines, var block, main block. The var keyword
// is left out when vars is empty, since a bare "var ;" declares nothing. vars comes without its
// last semicolon, which is added here, while routines must bring its own semicolons and line end.
// The result holds what the script wrote, one string per WriteLn.
std::vector<std::string> ControlsRun(const std::string& vars, const std::string& body, const std::string& routines = "") {
    return RunScript("uses SysUtils, Variants, dx_vxcore;\n" + routines + (vars.empty() ? "" : "var " + vars + ";\n") +
                     "begin\n" + body + "\nend.");
}

// Builds the same program for a script that should fail and returns the error text. A script that
// ends normally gives the text "no error", so searching the result for a message fragment also
// fails when nothing went wrong.
std::string ControlsError(const std::string& vars, const std::string& body) {
    return ScriptError("uses SysUtils, Variants, dx_vxcore;\n" + (vars.empty() ? "" : "var " + vars + ";\n") +
                       "begin\n" + body + "\nend.");
}

TEST_F(DxVxcoreControls, CreateMakesTheClassTheScriptNamed) {
    // Some of these bind no Create of their own and reach an ancestor's.
    for (const char* name : {"TvxRoundButton", "TvxHudButton", "TvxButton", "TvxLabel", "TvxTrack", "TvxHudTrackBar",
                             "TvxCheckBox", "TvxHudCheckBox", "TvxScrollBox", "TvxFramedScrollBox", "TvxWindow",
                             "TvxHudWindow", "TvxScene", "TvxPopup", "TvxBrushObject", "TvxResources", "TvxLang",
                             "TvxExpander", "TvxSplitLayout", "TvxHotspot"}) {
        // O is declared as plain TObject, so the name written can't come from the variable's type.
        // If an inherited Create made the ancestor's class, ClassName would give the ancestor's
        // name and the comparison would fail.
        auto lines = ControlsRun("O: TObject", std::string("O := ") + name +
                                           ".Create(nil); WriteLn(O.ClassName); O.Free;");
        EXPECT_EQ(lines, std::vector<std::string>{name});
    }
    // An unknown class name gives nil and no error. F starts as False, so the second TRUE can only
    // come from the call writing into its var argument.
    EXPECT_EQ(ControlsRun("B: TvxButton; O: TObject; F: Boolean",
                  "B := TvxButton.Create(nil); F := False;\n"
                  "O := B.ItemClassCreate('NoSuchClass', nil, F);\n"
                  "WriteLn(O = nil); WriteLn(F); B.Free;"),
              (std::vector<std::string>{"TRUE", "TRUE"}));
}

TEST_F(DxVxcoreControls, TextControlCopiesItsFontAndKeepsItsText) {
    // The order of the writes is the test: F.Size becomes 7 after F was assigned, yet the label
    // still says 31, so the assignment copied the font's values. The comparison with F then shows
    // that the label hands out its own font object. AddText is set after Text and both are read
    // together, which shows that neither overwrites the other.
    auto lines = ControlsRun("L: TvxLabel; F: TvxFont",
                     "L := TvxLabel.Create(nil); F := TvxFont.Create;\n"
                     "F.Size := 31; L.Font := F; F.Size := 7;\n"
                     "WriteLn(FloatToStr(L.Font.Size)); WriteLn(L.Font = F);\n"
                     "L.Text := 'Größe ✓'; WriteLn(L.Text);\n"
                     "L.TextAlign := vxTextAlignFar; WriteLn(L.TextAlign);\n"
                     "L.AddText := 'más'; WriteLn(L.AddText + '|' + L.Text);\n"
                     "F.Free; L.Free;");
    // The 2 is vxTextAlignFar: a script gets an enumeration back as its ordinal. The accented text
    // must come back unchanged, so strings have to survive the way into the control and out again.
    EXPECT_EQ(lines, (std::vector<std::string>{"31", "FALSE", "Größe ✓", "2", "más|Größe ✓"}));
    // The finally part frees the label although the write raises, and the error still leaves the
    // script afterwards, where ScriptError picks it up.
    EXPECT_NE(ControlsError("L: TvxLabel", "L := TvxLabel.Create(nil); try L.TextComponent := nil; finally L.Free; end;")
                  .find("cannot be written"),
              std::string::npos);
}

// Compares the script's track with one driven from C++ instead of with fixed numbers, so a change
// in how the track limits or rounds values doesn't break this test. What it does catch is a
// binding that stores the value without passing through SetValue.
TEST_F(DxVxcoreControls, TrackValuesGoThroughTheTracksSetter) {
    // With a range of 0 to 20 and a step of 0.5, these are two values on the step, one below the
    // minimum, one above the maximum and one between two steps (7.3 lies between 7.0 and 7.5).
    struct Case {
        const char* value;
    } cases[] = {{"5"}, {"2.5"}, {"-40"}, {"1000"}, {"7.3"}};
    for (const Case& c : cases) {
        auto lines = ControlsRun("T: TvxTrackBar",
                         std::string("T := TvxTrackBar.Create(nil); T.Min := 0; T.Max := 20; T.Frequency := 0.5;\n"
                                     "T.Value := ") +
                             c.value + "; WriteLn(FloatToStr(T.Value)); T.Free;");
        // The same writes in C++ tell what the track keeps.
        Owned<TvxTrackBar> twin = MakeOwned<TvxTrackBar>();
        // Limits and step go in before the value, in the script's order, so that both setters
        // judge the value against the same range.
        twin->SetMin(0);
        twin->SetMax(20);
        twin->SetFrequency(0.5f);
        twin->SetValue(std::stof(c.value));
        // Stops the test here when the script wrote nothing, because the next line reads lines[0].
        ASSERT_EQ(lines.size(), 1u);
        // The script's number has been through text, so it is parsed back to a float and compared
        // with float tolerance instead of as a string.
        EXPECT_FLOAT_EQ(std::stof(lines[0]), twin->Value()) << c.value;
    }
    // Parts that belong to the control, such as its thumb or content, and the tracking state can
    // be read but not replaced by a script. The one var block declares a variable for each class
    // used here, and a body uses just the one it needs.
    for (const char* body : {"T := TvxTrackBar.Create(nil); try T.Thumb := nil; finally T.Free; end;",
                             "T := TvxTrackBar.Create(nil); try T.IsTracking := True; finally T.Free; end;",
                             "C := TvxCheckBox.Create(nil); try C.Checkmark := nil; finally C.Free; end;",
                             "B := TvxScrollBox.Create(nil); try B.Content := nil; finally B.Free; end;"})
        EXPECT_NE(ControlsError("T: TvxTrackBar; C: TvxCheckBox; B: TvxScrollBox", body).find("cannot be written"),
                  std::string::npos)
            << body;
}

// The handler answers through its var parameter: a delta of 120 sets Handled to True, -120 sets it
// to False. It is a plain script routine, attached by assigning its name as a string, so its
// parameter list has to match what the wheel event passes.
constexpr char kWheel[] =
    "procedure Wheel(Sender: TObject; Shift, WheelDelta: Integer; MousePos: Variant; var Handled: Boolean);\n"
    "begin WriteLn(Format('wheel %d %d', [Shift, WheelDelta])); Handled := WheelDelta > 0; end;\n";

TEST_F(DxVxcoreControls, MouseWheelWritesTheHandledFlagBack) {
    // H starts each time with the opposite of the expected answer: False before the 120 that gives
    // TRUE, True before the -120 that gives FALSE. A call that left the variable alone would fail
    // both checks.
    auto lines = ControlsRun("B: TvxScrollBox; H: Boolean",
                     "B := TvxScrollBox.Create(nil); B.OnMouseWheel := 'Wheel';\n"
                     "H := False; B.MouseWheel(1, 120, H); WriteLn(H);\n"
                     "H := True; B.MouseWheel(0, -120, H); WriteLn(H); B.Free;",
                     kWheel);
    EXPECT_EQ(lines, (std::vector<std::string>{"wheel 1 120", "TRUE", "wheel 0 -120", "FALSE"}));
    // With a constant the wheel handling still runs, then the write-back fails.
    std::vector<std::string> written;
    std::string error = ScriptError(std::string("uses SysUtils, Variants, dx_vxcore;\n") + kWheel +
                                        "var B: TvxScrollBox; begin B := TvxScrollBox.Create(nil);\n"
                                        "B.OnMouseWheel := 'Wheel'; try B.MouseWheel(0, 120, False); finally B.Free; end; end.",
                                    &written);
    // Arguments are counted from zero in this message: Shift is 0, WheelDelta is 1 and the Handled
    // flag is 2.
    EXPECT_EQ(error, "Method expects argument 2 as variable reference");
    // The line was written before the error, which shows that the handler ran once and that only
    // the step of storing its answer failed.
    EXPECT_EQ(written, std::vector<std::string>{"wheel 0 120"});
}

TEST_F(DxVxcoreControls, ScrollBoxRecordsAndContentIndexes) {
    // Two reads of ContentRect give two record objects, so R1 <> R2 holds even though their widths
    // agree; scripts have to compare fields, not records. The panel is added through AddObject of
    // the box itself and yet counts as a child of its content, at index 0.
    auto lines = ControlsRun("B: TvxScrollBox; P: TvxPanel; R1, R2: Variant",
                     "B := TvxScrollBox.Create(nil); B.SetBounds(0, 0, 100, 80);\n"
                     "P := TvxPanel.Create(nil); P.SetBounds(10, 20, 30, 40); B.AddObject(P);\n"
                     "R1 := B.ContentRect; R2 := B.ContentRect; WriteLn(R1 <> R2);\n"
                     "WriteLn(FloatToStr(R1.Right - R1.Left) = FloatToStr(R2.Right - R2.Left));\n"
                     "WriteLn(B.ContentChildrenCount); WriteLn(B.ContentChildren[0] = P);\n"
                     "B.InViewRect(R1); B.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "1", "TRUE"}));
    // The box is empty here, so index 1 is past the end. The message carries the index the script
    // asked for.
    EXPECT_EQ(ControlsError("B: TvxScrollBox; O: TObject",
                    "B := TvxScrollBox.Create(nil); try O := B.ContentChildren[1]; finally B.Free; end;"),
              "List index out of bounds (1)");
}

TEST_F(DxVxcoreControls, SceneRootsAndForwardedMouse) {
    // The first object added becomes the scene's Root as well as Children[0]. The rectangle is
    // taken out of the scene before it is freed, so the scene no longer holds it when S.Free runs.
    auto lines = ControlsRun("S: TvxScene; R: TvxRectangle; O: TObject",
                     "S := TvxScene.Create(nil); WriteLn(S.Count); WriteLn(S.Root = nil);\n"
                     "R := TvxRectangle.Create(nil); S.AddObject(R);\n"
                     "WriteLn(S.Count); WriteLn(S.Root = R); WriteLn(S.Children[0] = R);\n"
                     "S.Children[0] := nil; WriteLn(S.Children[0] = R);\n"
                     "S.RemoveObject(R); R.Free; S.Free;");
    // The last TRUE belongs to the write of nil to Children[0]: it raises no error and changes
    // nothing, and the rectangle is still there.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "TRUE", "1", "TRUE", "TRUE", "TRUE"}));
    // On an empty scene even index 0 is out of range, and reading it is an error rather than nil.
    EXPECT_EQ(ControlsError("S: TvxScene; O: TObject",
                    "S := TvxScene.Create(nil); try O := S.Children[0]; finally S.Free; end;"),
              "List index out of bounds (0)");

    // A left press with Shift forwarded from elsewhere reaches the object under it as the scene's own would.
    auto pressed = ControlsRun("S: TvxScene; R: TvxRectangle",
                       "S := TvxScene.Create(nil); S.SetBounds(0, 0, 200, 100);\n"
                       "R := TvxRectangle.Create(nil); R.SetBounds(0, 0, 200, 100); R.HitTest := True;\n"
                       "R.OnMouseDown := 'Down'; S.AddObject(R);\n"
                       "S.EmbeddedMouseDown(0, 9, 40, 30); S.EmbeddedMouseUp(0, 9, 40, 30);\n"
                       "S.RemoveObject(R); R.Free; S.Free;",
                       "procedure Down(Sender: TObject; Button, Shift: Integer; X, Y: Double);\n"
                       "begin WriteLn(Format('%d %d %.0f %.0f', [Button, Shift, X, Y])); end;\n");
    // Just the press has a handler, so the release that follows must not add a second line.
    ASSERT_EQ(pressed.size(), 1u);
    // The line has the form "button shift x y". With a one-digit button the shift number begins at
    // character 2, and stoi stops at the blank after it: "0 9 40 30" gives 9.
    int shift = std::stoi(pressed[0].substr(2));
    EXPECT_EQ(pressed[0].substr(0, 2), "0 ");
    // 9 is 8 + 1, two flags of the shift state. The mask demands both and lets the scene add
    // further bits of its own.
    EXPECT_EQ(shift & 9, 9) << pressed[0];
    // The rectangle sits at the scene's origin, so its local coordinates equal the scene
    // coordinates that were sent in.
    EXPECT_NE(pressed[0].find(" 40 30"), std::string::npos) << pressed[0];
}

TEST_F(DxVxcoreControls, PopupAndSceneRecordsAreNewWrappersAndFlagsStick) {
    // Record properties and GetMousePos build a new wrapper for each read, hence A <> B although
    // the fields agree. The remaining writes are read straight back to show that they were stored.
    // 12.5 has an exact binary form, so it can be compared as text.
    auto lines = ControlsRun("P: TvxPopup; S: TvxScene; A, B: Variant",
                             "P := TvxPopup.Create(nil); A := P.Shift; B := P.Shift; WriteLn(A <> B);\n"
                             "WriteLn(FloatToStr(A.X) + ',' + FloatToStr(A.Y) = FloatToStr(B.X) + ',' + FloatToStr(B.Y));\n"
                             "P.ModalResult := 6; WriteLn(P.ModalResult); WriteLn(P.PopupScene = nil); P.Free;\n"
                             "S := TvxScene.Create(nil); S.DesignTime := True; S.ShowUpdateRects := True;\n"
                             "S.DesignSnapGridSize := 12.5; S.AllowDrag := True;\n"
                             "WriteLn(S.DesignTime); WriteLn(S.ShowUpdateRects); WriteLn(FloatToStr(S.DesignSnapGridSize));\n"
                             "WriteLn(S.AllowDrag); A := S.GetMousePos; B := S.GetMousePos; WriteLn(A <> B); S.Free;");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "6", "TRUE", "TRUE", "TRUE", "12.5", "TRUE", "TRUE"}));
}

// The sender a script gives a program's hotspot is watched: once the script frees it, the hotspot has none.
TEST_F(DxVxcoreControls, AHotspotForgetsTheSenderAScriptFreed) {
    // The list and its hotspot belong to the test, not to the script, so they are still there to
    // be examined after the script has ended.
    Owned<TvxHotspots> list = MakeOwned<TvxHotspots>();
    Owned<TvxHotspot> spot = MakeOwned<TvxHotspot>();
    list->Add(spot.get());
    // Publishes the C++ list to the script under the name List. The bound class tells the
    // interpreter which members it has, and it is looked up by its lower-case name.
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("List", list.get(), testing_scripts::BoundClass("dx_vxcore", "tvxhotspots"));
    };
    auto lines = RunScript("uses dx_vxcore; var B: TvxButton;\n"
                           "begin B := TvxButton.Create(nil); List.Items[0].Sender := B; WriteLn(List.Items[0].Sender = B);\n"
                           "B.Free; WriteLn(List.Items[0].Sender = nil); end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE"}));
    // Reads the field from C++ once more, because the program's own code must find a null pointer
    // here and not the address of the freed button.
    EXPECT_EQ(spot->Sender(), nullptr);
}

// A program's object keeps the tag object a script gave it only while that lives: freed, it reads nil,
// both in the script and in the program's own code that reads it later.
TEST_F(DxVxcoreControls, AnObjectForgetsTheTagObjectAScriptFreed) {
    Owned<TvxButton> button = MakeOwned<TvxButton>(nullptr);
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Button", button.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbutton"));
    };
    // TagObject takes objects that are not controls, here a string list. The first WriteLn proves
    // that the reference was stored; without it, the nil after L.Free could also mean that it had
    // never been set.
    auto lines = RunScript("uses Classes, dx_vxcore; var L: TStringList;\n"
                           "begin L := TStringList.Create; Button.TagObject := L; WriteLn(Button.TagObject = L);\n"
                           "L.Free; WriteLn(Button.TagObject = nil); end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE"}));
    EXPECT_EQ(button->TagObject(), nullptr);
}

TEST_F(DxVxcoreControls, HotspotsKeepWhatScriptsSetAndTheirListChecksIndexes) {
    Owned<TvxHotspots> list = MakeOwned<TvxHotspots>();
    Owned<TvxHotspot> first = MakeOwned<TvxHotspot>();
    Owned<TvxHotspot> second = MakeOwned<TvxHotspot>();
    // The link is set on the first hotspot alone, so finding it on the second proves that Assign
    // copied it.
    first->SetHref("https://example.org/a");
    list->Add(first.get());
    list->Add(second.get());
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("List", list.get(), testing_scripts::BoundClass("dx_vxcore", "tvxhotspots"));
    };
    // Assign comes first and the other two properties afterwards, so that copying from Items[0]
    // can't overwrite them. Writing nil to List.Items[0] really empties the slot, unlike the same
    // write to a scene's Children, which is ignored.
    auto lines = RunScript("uses dx_vxcore; var H: TvxHotspot;\n"
                           "begin H := List.Items[1]; H.Assign(List.Items[0]); H.Sender := List; H.MouseButton := 2;\n"
                           "WriteLn(H.Href); WriteLn(H.Sender = List); WriteLn(H.MouseButton);\n"
                           "List.Items[0] := nil; WriteLn(List.Items[0] = nil); end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"https://example.org/a", "TRUE", "2", "TRUE"}));
    EXPECT_EQ(second->Href(), "https://example.org/a");
    // The script's 2 arrives as the enumeration value mbMiddle, so ordinals are converted on the
    // way in too.
    EXPECT_EQ(second->MouseButton(), mbMiddle);
    EXPECT_EQ(list->Items(0), nullptr);
    // Emptying slot 0 didn't shorten the list: it still has slots 0 and 1, and 2 is the first
    // index outside. Writes are checked as well as reads.
    EXPECT_EQ(ScriptError("uses dx_vxcore; begin List.Items[2] := nil; end.", nullptr, setUp),
              "List index out of bounds (2)");
}

// KeyDown is accepted with variables and with the constants 32 and ' '. No write-back is
// attempted, so constants don't fail here as they do for MouseWheel.
TEST_F(DxVxcoreControls, KeyStubsLeaveTheVariablesAlone) {
    for (const char* cls : {"TvxButton", "TvxCheckBox", "TvxRadioButton"}) {
        // C is declared as TvxControl, so the call goes through the common ancestor whichever
        // class was created. The output 13x is K and Ch joined, both as they were before the call.
        auto lines = ControlsRun("C: TvxControl; K: Integer; Ch: string",
                         std::string("C := ") + cls +
                             ".Create(nil); K := 13; Ch := 'x'; C.KeyDown(K, Ch, 0);\n"
                             "WriteLn(IntToStr(K) + Ch); C.KeyDown(32, ' ', 1); C.Free;");
        EXPECT_EQ(lines, std::vector<std::string>{"13x"}) << cls;
    }
    // The scene's forwarded key calls follow the same rule: after a press and a release, K and Ch
    // still read 65 and a.
    auto lines = ControlsRun("S: TvxScene; K: Integer; Ch: string",
                     "S := TvxScene.Create(nil); K := 65; Ch := 'a'; S.EmbeddedKeyDown(K, Ch, 1);\n"
                     "S.EmbeddedKeyUp(K, Ch, 1); WriteLn(IntToStr(K) + Ch); S.Free;");
    EXPECT_EQ(lines, std::vector<std::string>{"65a"});
}

TEST_F(DxVxcoreControls, AClickByScriptRunsTheScriptsHandler) {
    // Click called from the script goes through the same OnClick handler as the event would. One
    // output line means that the handler ran once, and its Sender is the button itself, seen under
    // its own class name.
    auto lines = ControlsRun("B: TvxButton",
                     "B := TvxButton.Create(nil); B.Text := 'Go'; B.OnClick := 'Clicked'; B.Click; B.Free;",
                     "procedure Clicked(Sender: TObject); begin WriteLn('clicked ' + Sender.ClassName); end;\n");
    EXPECT_EQ(lines, std::vector<std::string>{"clicked TvxButton"});
}

TEST_F(DxVxcoreControls, NilWrongAndFreedObjectsFailTheScriptOnly) {
    // The error member is a fragment, as the full messages can carry more around it. The rows
    // cover nil where an object is needed, an object of the wrong class, use after Free, and a
    // class name that InsertObject can't resolve.
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"L := TvxLabel.Create(nil); try L.Font := nil; finally L.Free; end;", "Cannot assign a Nil"},
        {"L := TvxLabel.Create(nil); try L.FontFill := nil; finally L.Free; end;", "Cannot assign a Nil"},
        {"L := TvxLabel.Create(nil); try L.Font := L.FontFill; finally L.Free; end;", "is not a TvxFont"},
        {"S := TvxScene.Create(nil); try S.Fill := nil; finally S.Free; end;", "Cannot assign a Nil"},
        {"S := TvxScene.Create(nil); try S.AddObject(nil); finally S.Free; end;", "nil"},
        {"B := TvxScrollBox.Create(nil); try B.ScrollIntoView(nil); finally B.Free; end;", "nil"},
        {"L := TvxLabel.Create(nil); L.Free; L.Text := 'x';", "freed"},
        {"L := TvxLabel.Create(nil); S := TvxScene.Create(nil); try S.InsertObject('TStringList'); finally S.Free; L.Free; end;",
         "not found"},
    };
    for (const Case& c : cases) {
        std::string error = ControlsError("L: TvxLabel; S: TvxScene; B: TvxScrollBox", c.body);
        // The body goes into the failure message, because the rows share this line and the line
        // number alone wouldn't tell them apart.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.body << " gave " << error;
    }
}

// Controls are tied to the main thread. A script running elsewhere has to end with the fixed
// main-thread error at the constructor, before a control exists.
TEST_F(DxVxcoreControls, ControlsFailOnAnotherThread) {
    std::vector<std::string> errors;
    // The worker only collects texts. They are read after join, so the vector needs no lock, and
    // the expectations are evaluated on the test's own thread.
    std::thread worker([&] {
        for (const char* body : {"O := TvxButton.Create(nil);", "O := TvxScene.Create(nil);",
                                 "O := TvxTrackBar.Create(nil);", "O := TvxScrollBox.Create(nil);"})
            errors.push_back(ControlsError("O: TObject", body));
    });
    worker.join();
    for (const std::string& error : errors) EXPECT_NE(error.find(kMainThreadError), std::string::npos) << error;
}

} // namespace
} // namespace zf
