// dx_vxcore's tab controls, image viewer, calendars, compound controls and image lists as scripts use them:
// classes made by the Create they bind or inherit, tabs selected by script, the tab control's wheel answer
// and key stubs, the viewer's two constructors and its rectangles, the calendars' date and drop-down
// calendar, and the image list's checked positions.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/script/gui/window_libraries.h"
#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/controls/calendar.h"
#include "vector/controls/image_viewer.h"
#include "vector/controls/tab_control.h"
#include "vector/core/bitmap.h"
#include "vector/scene/image_list.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// SetUpTestSuite runs once, before the suite's first test, so the tests share one started kit. A
// test that creates or calls controls belongs in this fixture, because with plain TEST nothing
// here would start the kit for it.
class DxVxcoreKitControls : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing_scripts::StartKitForScripts(); }
};

// Builds a whole Pascal program round the body and returns the lines it wrote. The routines go in
// ahead of the var section, so a routine can't use names declared in vars. Give vars without its
// last semicolon; when it is empty the section is left out, since a bare "var ;" would not parse.
std::vector<std::string> KitRun(const std::string& vars, const std::string& body, const std::string& routines = "",
                                const testing_scripts::TScriptSetUp& setUp = nullptr) {
    return RunScript("uses SysUtils, Variants, dx_vxcore;\n" + routines + (vars.empty() ? "" : "var " + vars + ";\n") +
                         "begin\n" + body + "\nend.",
                     setUp);
}

// Wraps the body exactly as KitRun does but returns the error text. It has no setUp parameter, so
// tests that need a C++ object in the script call ScriptError directly with a full program.
std::string KitError(const std::string& vars, const std::string& body, const std::string& routines = "",
                     std::vector<std::string>* written = nullptr) {
    return ScriptError("uses SysUtils, Variants, dx_vxcore;\n" + routines + (vars.empty() ? "" : "var " + vars + ";\n") +
                           "begin\n" + body + "\nend.",
                       written);
}

TEST_F(DxVxcoreKitControls, CreateMakesTheClassTheScriptNamed) {
    // Several bind no Create of their own and are made by an ancestor's.
    for (const char* name :
         {"TvxRoundButton", "TvxHistogram", "TvxTabItem", "TvxTabControl", "TvxHudTabItem", "TvxHudTabControl",
          "TvxIPhoneButton", "TvxDockBar", "TvxDropTarget", "TvxPlotGrid", "TvxImageViewer", "TvxTimeButton",
          "TvxCalendar", "TvxCalendarBox", "TvxCalendarTextBox", "TvxCompoundTrackBar", "TvxCompoundAngleBar",
          "TvxCompoundTextBox", "TvxCompoundMemo", "TvxCompoundNumberBox", "TvxCompoundPopupBox",
          "TvxCompoundColorButton", "TvxCompoundImage", "TvxImageList", "TvxBrushDialog", "TvxInspector",
          "TvxHeaderItem", "TvxHeader", "TvxTextCell", "TvxCheckCell", "TvxProgressCell", "TvxPopupCell",
          "TvxImageCell", "TvxColumn", "TvxCheckColumn", "TvxProgressColumn", "TvxPopupColumn", "TvxImageColumn",
          "TvxGrid", "TvxStringColumn", "TvxStringGrid"}) {
        // O is declared as TObject, so the name written comes from the object that was made and
        // not from the variable's type. A constructor bound on an ancestor that built the ancestor
        // would print the wrong name here.
        auto lines = KitRun("O: TObject", std::string("O := ") + name + ".Create(nil); WriteLn(O.ClassName); O.Free;");
        EXPECT_EQ(lines, std::vector<std::string>{name});
    }
    // The second constructor must also leave the inner image in place: V.Image is read straight
    // after BaseCreate, with no resource applied.
    EXPECT_EQ(KitRun("V: TvxImageViewer",
                     "V := TvxImageViewer.BaseCreate(nil); WriteLn(V.ClassName + ' ' + V.Image.ClassName); V.Free;"),
              std::vector<std::string>{"TvxImageViewer TvxImage"});
}

// T is declared here, before the procedures, because Changed reads T.ItemIndex. Tests that pass
// these routines therefore leave T out of their own vars. Wheel's answer travels back through its
// var parameter: a delta of 120 sets Handled to True, -120 to False.
constexpr char kTabRoutines[] =
    "var T: TvxTabControl;\n"
    "procedure Changed(Sender: TObject); begin WriteLn('changed ' + IntToStr(T.ItemIndex)); end;\n"
    "procedure Wheel(Sender: TObject; Shift, WheelDelta: Integer; MousePos: Variant; var Handled: Boolean);\n"
    "begin Handled := WheelDelta > 0; end;\n";

TEST_F(DxVxcoreKitControls, TabsAreSelectedByScript) {
    // Handlers are attached by giving the procedure's name as a string. OnChange is set before the
    // tabs are added, so the expected lines also show that adding them reports nothing.
    auto lines = KitRun("A, B, C: TvxTabItem; H: TvxHudTabControl",
                        "T := TvxTabControl.Create(nil); T.SetBounds(0, 0, 300, 200); T.OnChange := 'Changed';\n"
                        "A := TvxTabItem.Create(T); A.Text := 'one'; T.AddObject(A);\n"
                        "B := TvxTabItem.Create(T); B.Text := 'two'; T.AddObject(B);\n"
                        "C := TvxTabItem.Create(T); C.Text := 'three'; T.AddObject(C);\n"
                        "T.SetItem(B); WriteLn(T.SelectedTab = B); WriteLn(B.IsSelected);\n"
                        "T.SelectedTab := C; WriteLn(T.ItemIndex); WriteLn(B.IsSelected);\n"
                        "WriteLn(T.ItemClass); H := TvxHudTabControl.Create(nil); WriteLn(H.ItemClass); H.Free;\n"
                        "T.Free;",
                        kTabRoutines);
    // A, B and C take indexes 0, 1 and 2. SetItem(B) fires the handler first, giving "changed 1"
    // before the two TRUE lines; assigning C gives "changed 2", then index 2, and B is no longer
    // selected.
    EXPECT_EQ(lines, (std::vector<std::string>{"changed 1", "TRUE", "TRUE", "changed 2", "2", "FALSE",
                                               "TvxTabItem", "TvxHudTabItem"}));
}

TEST_F(DxVxcoreKitControls, TabControlWheelAnswersAndKeyStubs) {
    // H goes in by reference and must come back holding the handler's answer. K and Ch are passed
    // as variables too, and "13x" shows that the key calls leave both as they were.
    auto lines = KitRun("H: Boolean; K: Integer; Ch: string",
                        "T := TvxTabControl.Create(nil); T.OnMouseWheel := 'Wheel';\n"
                        "H := False; T.MouseWheel(0, 120, H); WriteLn(H); T.MouseWheel(0, -120, H); WriteLn(H);\n"
                        "K := 13; Ch := 'x'; T.KeyDown(K, Ch, 0); T.KeyUp(K, Ch, 0); WriteLn(IntToStr(K) + Ch);\n"
                        "T.Free;",
                        kTabRoutines);
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "FALSE", "13x"}));
    // Arguments are counted from zero, so argument 2 is the literal True, which has nowhere to
    // receive the answer. T is declared in vars because kTabRoutines is not passed, and the
    // finally block frees the control after the error.
    EXPECT_EQ(KitError("T: TvxTabControl", "T := TvxTabControl.Create(nil); try T.MouseWheel(0, 120, True); finally T.Free; end;"),
              "Method expects argument 2 as variable reference");
}

TEST_F(DxVxcoreKitControls, ImageViewerFitsAndShowsItsPicture) {
    // The test owns the bitmap and the script only borrows it as Pic, so it has to outlive the
    // run. At 400 x 100 it is wider than the 200 x 150 viewer.
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(400, 100);
    picture->Clear(0xFF336699);
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Pic", picture.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbitmap"));
    };
    // Assigning the bitmap alone leaves IsBestFit off; calling BestFit turns it on. Two reads of
    // BitmapRect give two different wrapper objects, so the rectangles have to be compared by
    // their fields, here by width.
    auto lines = KitRun("V: TvxImageViewer; R1, R2: Variant",
                        "V := TvxImageViewer.Create(nil); V.SetBounds(0, 0, 200, 150); V.ApplyResource;\n"
                        "V.Bitmap := Pic; WriteLn(V.IsBestFit); V.BestFit; WriteLn(V.IsBestFit);\n"
                        "WriteLn(V.Image.Bitmap.Width); R1 := V.BitmapRect; R2 := V.BitmapRect; WriteLn(R1 <> R2);\n"
                        "WriteLn(FloatToStr(R1.Right - R1.Left) = FloatToStr(R2.Right - R2.Left));\n"
                        "R1 := V.InnerBitmapRect; WriteLn(R1.ClassName); V.Free;",
                        "", setUp);
    // Stops the test on a short result, since the checks below index lines up to 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "FALSE");
    EXPECT_EQ(lines[1], "TRUE");
    EXPECT_EQ(lines[2], "400");
    EXPECT_EQ(lines[3], "TRUE");
    EXPECT_EQ(lines[4], "TRUE");
    EXPECT_EQ(lines[5], "TvxRectWrapper");
    // IsBestFit can be read but not assigned; BestFit is the way to switch it on.
    EXPECT_NE(KitError("V: TvxImageViewer", "V := TvxImageViewer.Create(nil); try V.IsBestFit := True; finally V.Free; end;")
                  .find("cannot be written"),
              std::string::npos);
}

TEST_F(DxVxcoreKitControls, CalendarDateAndDropDownCalendars) {
    // 29 February 2024 with 13:45 checks a leap day and the time part together. The VarType test
    // makes sure the value arrives as a date and not as a bare number. A new text box already has
    // its calendar, while a new calendar box has none.
    auto lines = KitRun("K: TvxCalendar; B: TvxCalendarBox; T: TvxCalendarTextBox",
                        "K := TvxCalendar.Create(nil); K.DateTime := EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 0, 0);\n"
                        "WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', K.DateTime)); WriteLn(VarType(K.DateTime) = varDate);\n"
                        "WriteLn('[' + K.TimeZoneStr + ']'); K.Free;\n"
                        "T := TvxCalendarTextBox.Create(nil); WriteLn(T.Calendar <> nil); T.Free;\n"
                        "B := TvxCalendarBox.Create(nil); WriteLn(B.Calendar = nil); B.Free;");
    // A second calendar made in C++ supplies the expected time zone text, so the result doesn't
    // depend on the zone of the machine running the test.
    Owned<TvxCalendar> twin = MakeOwned<TvxCalendar>();
    EXPECT_EQ(lines, (std::vector<std::string>{"2024-02-29 13:45", "TRUE", "[" + twin->TimeZoneStr() + "]", "TRUE", "TRUE"}));
    // The script's date is the calendar's own.
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Cal", twin.get(), testing_scripts::BoundClass("dx_vxcore", "tvxcalendar"));
    };
    KitRun("", "Cal.DateTime := EncodeDate(1999, 12, 31);", "", setUp);
    // Script dates count days from 30 December 1899, which makes 31 December 1999 day 36525.
    EXPECT_DOUBLE_EQ(twin->DateTime(), 36525.0);
}

TEST_F(DxVxcoreKitControls, ImageListAddsAndAnswersNilOutside) {
    Owned<TvxImageList> list = MakeOwned<TvxImageList>();
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(64, 16);
    picture->Clear(0xFFFF0000);
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("List", list.get(), testing_scripts::BoundClass("dx_vxcore", "tvximagelist"));
        s.AddObject("Pic", picture.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbitmap"));
    };
    // Adding the same picture twice gives two entries, 0 and 1. With a count of 2, positions 2 and
    // -1 are just outside either end and answer nil instead of raising an error.
    auto lines = KitRun("", "WriteLn(List.Add(Pic)); WriteLn(List.Add(Pic)); WriteLn(List.Count);\n"
                            "WriteLn(List.Images[1].Width); WriteLn(List.Images[2] = nil); WriteLn(List.Images[-1] = nil);",
                        "", setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "1", "2", "32", "TRUE", "TRUE"}));
    // Checks from C++ that the script worked on this very list, and stops before Images(1) is used
    // if the entry isn't there.
    ASSERT_EQ(list->Count(), 2);
    // Fitted into the list's 32 x 32 and centred: red rows in the middle, clear ones above.
    EXPECT_EQ(list->Images(1)->Pixels(16, 16), 0xFFFF0000u);
    // The 64 x 16 picture halves to 32 x 8, leaving 12 rows free above it and 12 below. Row 2
    // falls in the upper gap, so its alpha is 0.
    EXPECT_EQ(list->Images(1)->Pixels(16, 2) >> 24, 0u);
    KitRun("", "List.Clear;", "", setUp);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_NE(ScriptError("uses dx_vxcore; begin List.Add(nil); end.", nullptr, setUp).find("nil"), std::string::npos);
}

TEST_F(DxVxcoreKitControls, KitControlsFailOnAnotherThread) {
    // Made on the test's own thread, so that in the last case below it is the method call that
    // gets refused and not the construction.
    Owned<TvxTabControl> tabs = MakeOwned<TvxTabControl>();
    std::vector<std::string> errors;
    // Only the worker writes to errors, and the main thread reads it after join, so no lock is
    // needed. The checks wait until then as well.
    std::thread worker([&] {
        for (const char* body : {"O := TvxTabControl.Create(nil);", "O := TvxStringGrid.Create(nil);",
                                 "O := TvxImageViewer.BaseCreate(nil);", "O := TvxHistogram.Create(nil);",
                                 "O := TvxImageList.Create(nil);"})
            errors.push_back(KitError("O: TObject", body));
        errors.push_back(ScriptError("uses dx_vxcore; begin WriteLn(Tabs.ItemClass); end.", nullptr,
                                     [&](TatPascalScripter& s) {
                                         s.AddObject("Tabs", tabs.get(),
                                                     testing_scripts::BoundClass("dx_vxcore", "tvxtabcontrol"));
                                     }));
    });
    worker.join();
    for (const std::string& error : errors) EXPECT_NE(error.find(kMainThreadError), std::string::npos) << error;
}

} // namespace
} // namespace zf
