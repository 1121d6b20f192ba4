// cvDXscene's track bars, time line and tone controls driven by scripts: the time line's span moves as the
// program's own calls move it, its lists refuse what would free or replace the time line's children, its
// events carry their arguments (and the text a handler gives back), the tone curve answers nil past its
// four curves, and records and var arguments cross as the library's other members do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/views/timeline.h"
#include "colour/curve_editors.h"
#include "controls/expand_scroll_box.h"
#include "controls/image_track_bar.h"
#include "controls/selection_frame.h"
#include "controls/unit_services.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// A TDateTime counts days, with the time of day as the fraction, so .5 is noon. The fraction lets
// the tests notice a date that lost its time.
constexpr TDateTime kNoon15March2023 = 45000.5;

// Each test gets its own time line, and Share gives any number of scripters the same view of it,
// so a test can run several scripts against one control.
class CvDXSceneTrackControls : public testing::ControlsTest {
protected:
    // Runs once before the first test of the suite; the kit is started before the control set is
    // initialised.
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxMacTimeline* line = nullptr;
    // The base set-up runs first because Add belongs to it. The size is fixed, and the twin in the
    // first test has to match it.
    void SetUp() override {
        ControlsTest::SetUp();
        line = Add<TvxMacTimeline>(0, 0, 400, 100);
    }
    // A scripter that knows the time line as Line and the date as D.
    void Share(TatPascalScripter& s) {
        // The variable is read through a function, so a script gets the fixture's current time
        // line. The function captures this, so the scripter must not outlive the fixture.
        s.AddVariable("Line", [this] { return VarFromObject(line); }, nullptr);
        s.AddVariable("D", [] { return Variant(kNoon15March2023); }, nullptr);
    }
    static std::string Percent(double v) { return std::to_string(std::lround(v * 100)); }
};

// Positions are printed as percentages of the draw rectangle, which keeps pixel sizes out of the
// expected lines.
TEST_F(CvDXSceneTrackControls, TheTimeLinesSpanMovesAsTheProgramsCallsMoveIt) {
    TatPascalScripter s;
    Share(s);
    // ScrollToDate leaves D at 70 per cent of the width. The dates a and b at the two edges are
    // taken before ZoomIn, as the later ratio needs the old span: the new one is 50 per cent of
    // it, and D moves to the middle, the second 50. The way from date to offset and back may lose
    // up to 0.0001 day, about nine seconds.
    auto lines = RunScriptLines(s, R"(uses System, SysUtils, dx_vxcore, cvDXscene;
var p, r: TObject; a, b: Double;
begin
  Line.ScrollToDate(D, 90);
  r := Line.DrawRect; p := Line.OffsetForDate(D);
  WriteLn(Round((p.X - r.Left) / (r.Right - r.Left) * 100));
  WriteLn(Round(p.Y) = Round(r.Top));
  a := Line.DateForOffset(vxPoint(r.Left, 0)); b := Line.DateForOffset(vxPoint(r.Right, 0));
  Line.ZoomIn(D);
  WriteLn(Round((Line.DateForOffset(vxPoint(r.Right, 0)) - Line.DateForOffset(vxPoint(r.Left, 0))) / (b - a) * 100));
  p := Line.OffsetForDate(D);
  WriteLn(Round((p.X - r.Left) / (r.Right - r.Left) * 100));
  WriteLn(Abs(Line.DateForOffset(Line.OffsetForDate(D)) - D) < 0.0001);
  WriteLn(Line.IsDateInView(D, 40)); WriteLn(Line.IsDateInView(D + 10000, 0));
  WriteLn(Line.DrawTimelineScale); WriteLn(Line.NextTimelineScaleLevel); WriteLn(Line.PreviousTimelineScaleLevel);
  WriteLn(Line.DrawTimelineScale = tlsMonths);
end.)");
    // The same calls in C++ on a time line of the same size.
    auto* twin = Add<TvxMacTimeline>(0, 0, 400, 100);
    // The second SetSpan gives the twin the very start and end the script left on the first time
    // line; with equal widths, both have to arrive at the same scale.
    twin->SetSpan(line->StartDate() - 0, line->StartDate() + 1);
    twin->SetSpan(line->StartDate(), line->EndDate());
    // The scales are taken from the twin instead of being written out, so the test holds whichever
    // scale belongs to this span. The script prints them as numbers, hence the casts.
    EXPECT_EQ(lines, (std::vector<std::string>{"70", "TRUE", "50", "50", "TRUE", "TRUE", "FALSE",
                                               std::to_string(int(twin->DrawTimelineScale())),
                                               std::to_string(int(twin->NextTimelineScaleLevel())),
                                               std::to_string(int(twin->PreviousTimelineScaleLevel())),
                                               twin->DrawTimelineScale() == tlsMonths ? "TRUE" : "FALSE"}));
    // The middle of the span is compared directly, without the rounding to whole per cents above;
    // 1e-6 day is roughly a tenth of a second.
    EXPECT_NEAR((line->StartDate() + line->EndDate()) / 2, kNoon15March2023, 1e-6) << "ZoomIn centres the date";
}

// Entries are made by the script but join through Line.AddObject; the lists serve for reading and
// reordering.
TEST_F(CvDXSceneTrackControls, EntriesAndMarkersJoinThroughTheTimeLineAndTheirListsGuardThem) {
    TatPascalScripter s;
    Share(s);
    // The handlers are set before AddObject, otherwise 'created trip 0' would be missed. D - 3 is
    // 12 March at noon. ToDate is given as text and converted to a date, 20 March at midnight, so
    // the difference is 7.5 days, which Round takes to the even 8. Writing an entry to the place
    // it already has is allowed.
    auto lines = RunScriptLines(s, R"(uses System, SysUtils, Variants, dx_vxcore, cvDXscene;
var i: TvxMacTimelineItem; m: TvxMacTimelinePathMarker;
procedure Created(Sender: TObject; Block: TObject; Index: Integer);
begin WriteLn('created ' + Block.Text + ' ' + IntToStr(Index)); end;
procedure GetText(Sender: TObject; Block: TObject; var Text: string);
begin Text := '<' + Text + '>'; end;
begin
  Line.OnTimeblockCreated := 'Created';
  Line.OnTimeblockGetText := 'GetText';
  i := TvxMacTimelineItem.Create(Line); i.Text := 'trip';
  i.FromDate := D - 3; i.ToDate := D + 4;
  Line.AddObject(i);
  WriteLn(Line.Items.Items[0] = i);
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', i.FromDate));
  WriteLn(VarType(i.FromDate) = varDate);
  i.ToDate := DateToStr(EncodeDate(2023, 3, 20));
  WriteLn(Round(i.ToDate - i.FromDate));
  m := TvxMacTimelinePathMarker.Create(Line); Line.AddObject(m);
  WriteLn(Line.Markers.Items[0] = m); WriteLn(m.Path.ClassName);
  Line.Items.Items[0] := i;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"created trip 0", "TRUE", "2023-03-12 12:00", "TRUE", "8", "TRUE", "TvxPath"}));
    // Stops the test before the entry is read if AddObject did not put it in the list.
    ASSERT_EQ(line->Items()->Count(), 1);
    TvxMacTimelineItem* item = line->Items()->Items(0);
    EXPECT_DOUBLE_EQ(item->FromDate, kNoon15March2023 - 3);
    // The text carried no time of day, so the date is compared with a plain midnight value.
    EXPECT_DOUBLE_EQ(item->ToDate, EncodeDate(2023, 3, 20));
    EXPECT_EQ(line->TimeblockText(item), "<trip>") << "the handler's text comes back to the time line";
    // The handler changed only the text the time line asked for; the entry keeps its own.
    EXPECT_EQ(item->Text(), "trip");

    // What the lists refuse, each a script error that leaves the time line whole.
    struct Case {
        const char* Statement;
        const char* Error;
    };
    // A new entry of the right class is refused as well, because one that is only put in the list
    // would not be a child of the time line. Objects of another class get a different message, and
    // neither list can be destroyed from a script.
    for (const Case& c : {Case{"WriteLn(Line.Items.Items[99].Text)", "List index out of bounds (99)"},
                          Case{"Line.Items.Destroy", "its time line owns it"},
                          Case{"Line.Markers.Destroy", "its time line owns it"},
                          Case{"Line.Items.Items[0] := TvxMacTimelineItem.Create(nil)", "through AddObject"},
                          Case{"Line.Items.Items[0] := Line", "is not a TvxMacTimelineItem"},
                          Case{"Line.Items.Add(TvxMacTimelineItem.Create(nil))", "through AddObject"},
                          Case{"Line.Markers.Insert(0, TvxMacTimelineMarker.Create(nil))", "through AddObject"},
                          Case{"Line.Items.Add(TStringList.Create)", "is not a TvxMacTimelineItem"}}) {
        // Each refusal ends its script, so the next statement starts on a new scripter that shares
        // the same time line.
        TatPascalScripter e;
        Share(e);
        const std::string error =
            ScriptLinesError(e, std::string("uses System, SysUtils, Classes, dx_vxcore, cvDXscene; begin ") + c.Statement + "; end.");
        // Only the telling part of the message is looked for, and the full text is shown on
        // failure.
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Statement << ": " << error;
    }
    // After all the refusals the entry added at the start is still the only one.
    EXPECT_EQ(line->Items()->Count(), 1);
    // A list of its own takes entries, and one the script freed is an error to read back.
    TatPascalScripter own;
    // Without a time line behind it, the list takes entries directly, even the same one twice.
    // After I.Free both places refer to a freed entry; reading place 1 shows that the later place
    // knows it too. The finally part then frees a list that still holds them.
    EXPECT_NE(ScriptLinesError(own, R"(uses Classes, cvDXscene; var L: TvxMacTimelineItems; I: TvxMacTimelineItem;
begin
  L := TvxMacTimelineItems.Create; I := TvxMacTimelineItem.Create(nil); L.Add(I); L.Insert(0, I); I.Free;
  try WriteLn(L.Items[1].Text); finally L.Free; end;
end.)")
                  .find("The entry at that place was freed"),
              std::string::npos);
    // Clear frees the entries (ASan tells a second free).
    auto cleared = RunScriptLines(s, R"(uses System, SysUtils, dx_vxcore, cvDXscene;
begin Line.Items.Clear; Line.Markers.Clear; WriteLn('cleared'); end.)");
    EXPECT_EQ(cleared, (std::vector<std::string>{"cleared"}));
    EXPECT_EQ(line->Items()->Count() + line->Markers()->Count(), 0);
    // The entry and the marker were children too, so a higher count here would mean that Clear
    // emptied the lists and left the controls behind.
    EXPECT_EQ(line->ChildrenCount(), 2) << "the selector and today's line stay";
}

// Three unrelated controls share one script; each part reads back what it has just changed.
TEST_F(CvDXSceneTrackControls, ToneCurvesTrackBarsAndTheSelectionAnswerAsTheirControlsDo) {
    auto* tone = Add<TvxMacToneCurve>(0, 0, 258, 102);
    auto* selection = Add<TvxMacSelection>(10, 10, 50, 50);
    auto* bar = Add<TvxMacTrackbar>(0, 0, 120, 20);
    TatPascalScripter s;
    // The functions capture the local pointers by reference; the pointers are declared before the
    // scripter, so they outlast it.
    s.AddVariable("Tone", [&] { return VarFromObject(tone); }, nullptr);
    s.AddVariable("Sel", [&] { return VarFromObject(selection); }, nullptr);
    s.AddVariable("Bar", [&] { return VarFromObject(bar); }, nullptr);
    // AddPointXY answers 3, the same as Count after it, and RemovePoint answers -1 where no point
    // lies. The curve in c stays usable through LoadPreset and ClearCurves. Channel accepts 4
    // although Curves[4] is nil. ConstraintRect gives a new record at each read, so r2 <> r is
    // true and an edit counts only once r is assigned back.
    auto lines = RunScriptLines(s, R"(uses System, SysUtils, dx_vxcore, cvDXscene;
var c: TvxMacCurve; r, r2: TObject; t: TObject;
begin
  if Tone.Curves[4] = nil then WriteLn('nil past the last curve');
  if Tone.Curves[-1] = nil then WriteLn('nil before the first');
  c := Tone.Curves[2]; WriteLn(c.ClassName); WriteLn(c.Channel);
  WriteLn(c.AddPointXY(128, 128)); WriteLn(c.Count);
  WriteLn(c.RemovePoint(vxPoint(1, 1)));
  Tone.LoadPreset(3);
  Tone.ClearCurves(False); WriteLn(c.Count); WriteLn(c.IsEmpty);
  Tone.Channel := 4; WriteLn(Tone.Channel);
  Tone.X := 0.25; WriteLn(Tone.Curves[0].ClassName);
  r := Sel.ConstraintRect; r.Right := 200; r.Bottom := 150; Sel.ConstraintRect := r;
  r2 := Sel.ConstraintRect; WriteLn(r2 <> r); WriteLn(Round(r2.Right));
  WriteLn(Sel.HotPoint);
  WriteLn(Bar.Images.Thumb = Bar.Images.bmpToff);
  Bar.Images.Style := tbsLarge; WriteLn(Bar.Images.Style);
  t := TvxRedTrackBar.Create(nil); WriteLn(t.ClassName); t.Free;
  t := TvxToneTrackBar.Create(nil); WriteLn(t.ClassName); t.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"nil past the last curve", "nil before the first", "TvxMacCurve", "2",
                                               "3", "3", "-1", "0", "TRUE", "4", "TvxMacCurve", "TRUE", "200", "0",
                                               "TRUE", std::to_string(int(tbsLarge)), "TvxRedTrackBar",
                                               "TvxToneTrackBar"}));
    EXPECT_FLOAT_EQ(tone->X(), 0.25f);
    EXPECT_EQ(tone->Channel(), 4);
    // Read from the control itself, this shows that the assigned record reached it.
    EXPECT_FLOAT_EQ(selection->ConstraintRect().Right, 200);
    EXPECT_EQ(bar->Images()->Style(), tbsLarge);
}

// ItemClassCreate reports through its result and through a var flag, and the script has to see
// both.
TEST_F(CvDXSceneTrackControls, TheExpandingBoxWritesBackItsFlagAndItsSectionsNameOnlyTheirBox) {
    auto* box = Add<TvxMacExpandScrollBox>(0, 0, 200, 300);
    auto* other = Add<TvxMacExpandScrollBox>(0, 0, 200, 300);
    TatPascalScripter s;
    s.AddVariable("Box", [&] { return VarFromObject(box); }, nullptr);
    s.AddVariable("Other", [&] { return VarFromObject(other); }, nullptr);
    // The flag goes from False to TRUE when the class is known. For an unknown class the result is
    // nil but the flag stays TRUE, so nil is what tells the failure. Setting ScrollBox to the box
    // the section is already in is allowed.
    auto lines = RunScriptLines(s, R"(uses System, SysUtils, dx_vxcore, cvDXscene;
var f: Boolean; o, e: TObject;
begin
  WriteLn(Box.ItemClass);
  f := False; o := Box.ItemClassCreate('TvxMacScrollBoxExpander', Box, f);
  WriteLn(o.ClassName); WriteLn(f);
  f := True; o := Box.ItemClassCreate('TNoSuchClass', Box, f);
  if o = nil then WriteLn('nil'); WriteLn(f);
  e := Box.ItemClassCreate('TvxMacScrollBoxExpander', Box, f);
  Box.AddObject(e); e.ScrollBox := Box; WriteLn(e.ScrollBox = Box);
  Box._InStateChange := True; WriteLn(Box._InStateChange);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxMacScrollBoxExpander", "TvxMacScrollBoxExpander", "TRUE", "nil",
                                               "TRUE", "TRUE", "TRUE"}));
    // Two sections were made but only e went through AddObject, so making one with the box as its
    // owner does not yet list it.
    EXPECT_EQ(box->Expanders()->Count(), 1);
    // A literal has no place to write the flag back to, so the call is refused. The message counts
    // from 0: argument 2 is the third.
    EXPECT_NE(ScriptLinesError(s, "uses System, SysUtils, dx_vxcore, cvDXscene; var f: Boolean; begin "
                                  "Box.ItemClassCreate('TvxMacScrollBoxExpander', Box, True); end.")
                  .find("Method expects argument 2 as variable reference"),
              std::string::npos);
    // The cast is unchecked and relies on the script having added a TvxMacScrollBoxExpander just
    // before.
    auto* section = static_cast<TvxMacScrollBoxExpander*>(box->Expanders()->Items(0));
    s.AddVariable("Section", [&] { return VarFromObject(section); }, nullptr);
    const std::string error =
        ScriptLinesError(s, "uses System, SysUtils, dx_vxcore, cvDXscene; begin Section.ScrollBox := Other; end.");
    EXPECT_NE(error.find("only the scroll box it is in"), std::string::npos) << error;
    // The refused assignment left the section with its own box.
    EXPECT_EQ(section->ScrollBox(), box);
}

} // namespace
} // namespace zf
