// cvDXscene's colour controls as a script drives them, compared with the same calls in C++: colours as
// signed Integers with the colour's 32 bits, records as new wrappers on every read, the topmost marker
// under a point, and presets written and read back through a real file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "colour/color_dial.h"
#include "colour/color_map.h"
#include "colour/color_markers.h"
#include "colour/color_wheel.h"
#include "colour/combo_gradient_box.h"
#include "colour/gradient_presets.h"
#include "colour/palette_control.h"
#include "scripting/libraries/tests/cv_dx_scene_controls_fixture.h"
#include "scripting/libraries/tests/script_lines.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"
#include "vector/core/color_text.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

using CvDXSceneColours = testing::SceneControlsTest;

TEST_F(CvDXSceneColours, PaletteCardsTakeColoursAsTheir32Bits) {
    auto* palette = Add<TvxMacPalette>(0, 0, 200, 200);
    palette->SetAllowSelection(true);
    auto link = MakeOwned<TStringList>();
    TatPascalScripter s;
    See(s, "P", palette);
    See(s, "X", link.get());
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var C: TvxMacPaletteItem; F: Boolean; O: TObject;
begin
  C := P.AddItem('Red', 'FF0000', X); WriteLn(C.Color); WriteLn(C.TagObject = X);
  P.AddItem('Blue', '0000FF', nil); P.RefreshContent;
  C.Color := -1; WriteLn(C.Color); C.Color := 4294967295.0; WriteLn(C.Color);
  C.Color := $FF00FF00; WriteLn(C.ColorValue);
  C.LinkedObject := X; WriteLn(P.Items[0].LinkedObject = X);
  WriteLn(P.CountItems); WriteLn(P.Items[5] = nil); WriteLn(P.ItemClass);
  P.Selected := P.Items[1]; WriteLn(P.Selected.ColorName);
  P.RemoveObject(P.Items[1]); WriteLn(P.Selected = nil); WriteLn(P.CountItems);
  F := False; O := P.ItemClassCreate(P.ItemClass, P, F); WriteLn(O.ClassName); WriteLn(F);
  WriteLn(P.CountItems); WriteLn(P.Items[1] = O); WriteLn(P.Items[1].ColorValue);
  F := False; O := P.ItemClassCreate('TvxRectangle', P, F);
  WriteLn(O.ClassName); WriteLn(F); WriteLn(P.CountItems);
end.)");
    // The palette makes a light grey card of its own item class by name; another class the kit knows is
    // made too, though not as a card. The member sets its flag either way.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(int32_t(0xFFFF0000)), "TRUE", "-1", "-1", "00FF00",
                                               "TRUE", "2", "TRUE", "TvxMacPaletteItem", "Blue", "TRUE", "1",
                                               "TvxMacPaletteItem", "TRUE", "2", "TRUE", "E0E0E0", "TvxRectangle",
                                               "TRUE", "2"}));
    EXPECT_EQ(palette->Items(0)->Color(), 0xFF00FF00u);
    EXPECT_EQ(palette->Items(0)->LinkedObject(), link.get());
    // The link is not the card's: once its owner frees it, the card has none.
    link.reset();
    EXPECT_EQ(palette->Items(0)->LinkedObject(), nullptr);
    EXPECT_EQ(palette->Selected(), nullptr);
    // A constant as the flag: the object is made, then the write-back fails at position 2.
    const int owned = palette->ComponentCount();
    TatPascalScripter t;
    See(t, "P", palette);
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; begin P.ItemClassCreate('TvxRectangle', P, False); end.")
                  .find("argument 2"),
              std::string::npos);
    EXPECT_EQ(palette->ComponentCount(), owned + 1);
}

TEST_F(CvDXSceneColours, TheTopmostMarkerAnswersAndRecordsAreCopies) {
    auto* map = Add<TvxMacColorMap>(0, 0, 180, 120);
    TvxColorMarkers* markers = map->Markers();
    TatPascalScripter s;
    See(s, "M", map);
    auto lines = RunScriptLines(s, R"(uses cvDXscene, dx_vxcore;
var A, B: TvxColorMarker; P, R: TObject;
begin
  A := M.Markers.AddColor($80FF0000); B := M.Markers.AddColor(-16711936);
  A.Tag := 2.5; WriteLn(A.Tag);
  WriteLn(A.ColorString); WriteLn(A.HTMLString); WriteLn(B.ColorString);
  R := A.ColorRec; WriteLn(R.A); WriteLn(R.R); WriteLn(R.Color);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"2", markers->Items(0)->ColorString(), markers->Items(0)->HTMLString(),
                                               "#FF00FF00", "128", "255", std::to_string(int32_t(0x80FF0000))}));
    markers->Items(0)->SetRect({0, 0, 20, 20});
    markers->Items(1)->SetRect({10, 10, 30, 30});
    TatPascalScripter t;
    See(t, "M", map);
    lines = RunScriptLines(t, R"(uses System, cvDXscene, dx_vxcore;
var P, R1, R2: TObject;
begin
  P := vxPoint(15, 15);
  WriteLn(M.Markers.MarkerAtPoint(P) = M.Markers.Items[1]); WriteLn(M.Markers.PointOverMarker(P));
  P.X := 5; P.Y := 5; WriteLn(M.Markers.MarkerAtPoint(P) = M.Markers.Items[0]);
  P.X := 50; WriteLn(M.Markers.MarkerAtPoint(P) = nil); WriteLn(M.Markers.PointOverMarker(P));
  R1 := M.Markers.Items[1].Rect; R2 := M.Markers.Items[1].Rect;
  WriteLn(R1 = R2); R1.Left := 99; WriteLn(Round(M.Markers.Items[1].Rect.Left));
  WriteLn(M.ColorAtPoint(90, 30)); WriteLn(M.ColorAtPoint(-10, 500));
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "TRUE", "FALSE", "FALSE", "10",
                                               std::to_string(int32_t(map->ColorAtPoint(90, 30))),
                                               std::to_string(int32_t(map->ColorAtPoint(-10, 500)))}));
}

TEST_F(CvDXSceneColours, TheWheelAndTheDialAnswerAsTheirControlsDo) {
    auto* dial = Add<TvxMacColorDial>(0, 0, 200, 200);
    auto* wheel = Add<TvxMacColorWheel>(200, 0, 180, 180);
    TatPascalScripter s;
    See(s, "D", dial);
    See(s, "W", wheel);
    auto lines = RunScriptLines(s, R"(uses SysUtils, cvDXscene, dx_vxcore;
var A, B: TObject;
begin
  A := W.WheelCenter; B := W.WheelCenter;
  WriteLn(A = B); WriteLn(FloatToStr(A.X) + ' ' + FloatToStr(A.Y)); WriteLn((A.X = B.X) and (A.Y = B.Y));
  D.Color := '#FF00FF00'; WriteLn(D.Color);
  WriteLn(D.Wheel.ClassName); D.RefreshContent; W.RefreshContent;
end.)");
    const TvxPoint centre = wheel->WheelCenter();
    auto text = [](float v) {
        TatPascalScripter f;
        return RunScriptLines(f, "uses SysUtils; begin WriteLn(FloatToStr(" + std::to_string(v) + ")); end.")[0];
    };
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", text(centre.X) + " " + text(centre.Y), "TRUE", dial->Color(),
                                               "TvxMacColorWheel"}));
    EXPECT_EQ(dial->Wheel(), dial->Wheel());
}

TEST_F(CvDXSceneColours, ColourClicksReachTheScriptsRoutines) {
    auto* map = Add<TvxMacColorMap>(0, 0, 180, 120);
    auto* dial = Add<TvxMacColorDial>(200, 0, 180, 180);
    auto heard = MakeOwned<TStringList>();
    TatPascalScripter s;
    See(s, "M", map);
    See(s, "D", dial);
    See(s, "Heard", heard.get());
    RunScriptLines(s, R"(uses cvDXscene;
procedure Picked(Sender: TObject; AColor: string);
begin Heard.Add(Sender.ClassName + ' ' + AColor); end;
begin
  M.OnClick := 'Picked'; D.OnColorClick := 'Picked';
end.)");
    // A real click on the map, through the scene.
    Click(map);
    dial->DoColorClick("#FF00FF00");
    ASSERT_EQ(heard->Count(), 2);
    EXPECT_EQ(heard->Strings(0), "TvxMacColorMap " + vxColorToStr(map->ColorAtPoint(90, 60)));
    EXPECT_EQ(heard->Strings(1), "TvxMacColorDial #FF00FF00");
}

TEST_F(CvDXSceneColours, GradientPresetsGoToTheFileTheScriptNames) {
    testkit::TempDir dir;
    const std::string file = dir.File("mine.cvgradients");
    auto presets = MakeOwned<TvxGradientItems>();
    auto loaded = MakeOwned<TvxGradientItems>();
    TatPascalScripter s;
    See(s, "G", presets.get());
    See(s, "H", loaded.get());
    s.AddVariable("FileName", [&] { return Variant(file); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
var B: TvxComboGradientBox;
begin
  G.Add.Caption := 'Sunset'; G.AddGradient; WriteLn(G.Count);
  WriteLn(G.SaveToFile(FileName)); WriteLn(G.FileName = FileName);
  H.LoadFromFile(FileName + '.none'); WriteLn(H.Count);
  H.LoadFromFile(FileName); WriteLn(H.Count); WriteLn(H.Items[0].Caption);
  H.FileName := 'elsewhere'; WriteLn(H.FileName);
  H.Items[1] := H.Items[0]; WriteLn(H.Items[1].Caption);
  B := TvxComboGradientBox.Create(nil); B.GradientAngle := 45; WriteLn(Round(B.GradientAngle)); B.Destroy;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "TRUE", "TRUE", "0", "2", "Sunset", "elsewhere", "Sunset", "45"}));
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_EQ(loaded->Items(1)->Caption(), "Sunset");
    EXPECT_NE(loaded->Items(1)->Gradient(), loaded->Items(0)->Gradient());
    TatPascalScripter t;
    See(t, "G", presets.get());
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; begin WriteLn(G.Items[2].Caption); end."), "no error");
}

} // namespace
} // namespace zf
