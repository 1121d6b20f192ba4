// cvDXscene's small editors and the slide show as a script drives them: the number combo box's KeyDown
// hands the member the first character and writes back only the key code, the slide show asks the
// script's routine for each slide and takes its answer, and the boxes a script makes are the class it named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/views/slide_show.h"
#include "catalog/views/time_text_box.h"
#include "controls/drop_target.h"
#include "controls/mac_path.h"
#include "controls/number_combo_box.h"
#include "controls/small_shapes.h"
#include "controls/up_down.h"
#include "scripting/libraries/tests/cv_dx_scene_controls_fixture.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/controls/combo_box.h"
#include "vector/controls/wide_strings.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

using CvDXSceneSmallEditors = testing::SceneControlsTest;

// The handler records what reached it, then overwrites both of its var arguments, so the script's
// variables show which change comes back: K becomes 0, while C keeps 'ab' and never turns into
// 'z'.
TEST_F(CvDXSceneSmallEditors, KeyDownGivesTheFirstCharacterAndWritesBackOnlyTheKeyCode) {
    auto* box = Add<TvxNumberComboBox>(0, 0, 90, 22);
    for (const char* preset : {"10", "25", "50"}) box->Items()->Add(preset);
    box->DoItemsChanged();
    box->SetReadOnly(true);
    std::vector<std::pair<int, char32_t>> seen;
    box->SetOnKeyDown([&](TObject*, uint16_t& key, char32_t& keyChar, TShiftState) {
        seen.emplace_back(key, keyChar);
        key = 0;
        keyChar = U'z';
    });
    TatPascalScripter s;
    See(s, "B", box);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var K: Integer; C: string;
begin
  K := 13; C := 'ab'; B.KeyDown(K, C, 0); WriteLn(K); WriteLn(C);
  K := 65536 + 65; C := ''; B.KeyDown(K, C, 0);
  K := 9; C := '2'; B.KeyDown(K, C, 0);
  WriteLn(B.Count);
end.)");
    // K is 0 because the handler cleared it. The "3" is the number of presets, unchanged by the
    // three key presses.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "ab", "3"}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(13, U'a'));
    // 65536 + 65 is 65601, whose low 16 bits are 65. The empty string has no first character, so
    // the handler gets a zero one.
    EXPECT_EQ(seen[1], std::make_pair(65, U'\0')) << "the low 16 bits of the key code";
    EXPECT_EQ(seen[2], std::make_pair(9, U'2'));
    EXPECT_EQ(box->Count(), 3);
    // A constant key code: the member runs, then the write-back fails at position 0; a constant
    // character is never written back.
    TatPascalScripter t;
    See(t, "B", box);
    // The error comes from storing the changed key into the constant 13, after the call itself has
    // run.
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; var C: string; begin C := 'x'; B.KeyDown(13, C, 0); end.")
                  .find("argument 0"),
              std::string::npos);
    // A fourth record shows that the handler ran before the script failed, so a script error here
    // does not mean that the key press had no effect.
    EXPECT_EQ(seen.size(), 4u);
    TatPascalScripter u;
    See(u, "B", box);
    EXPECT_EQ(ScriptLinesError(u, "uses cvDXscene; var K: Integer; begin K := 1; B.KeyDown(K, 'q', 0); end."),
              "no error");
    EXPECT_EQ(seen.back(), std::make_pair(1, U'q'));
}

// Assigning the list box to itself must leave it usable, which reading its class name afterwards
// checks. Objects the script creates are its own to destroy; the box handed in by the program is
// not.
TEST_F(CvDXSceneSmallEditors, TheBoxesListIsItsOwnAndCreateMakesTheClassNamed) {
    auto* box = Add<TvxNumberComboBox>(0, 0, 90, 22);
    TatPascalScripter s;
    See(s, "B", box);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var O: TObject;
begin
  WriteLn(B.Count); B.ListBox := B.ListBox; WriteLn(B.ListBox.ClassName);
  B.UpdateHotDisplay(True, False); B.DoItemsChanged(nil);
  O := TvxNumberComboBox.Create(nil); WriteLn(O.ClassName); O.Destroy;
  O := TvxMacPathCheckBox.Create(nil); WriteLn(O.ClassName); O.Destroy;
  O := TvxComboBitmapBox.Create(nil); WriteLn(O.ClassName); WriteLn(O.Thumb <> nil); O.Destroy;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "TvxComboListBox", "TvxNumberComboBox", "TvxMacPathCheckBox",
                                               "TvxComboBitmapBox", "TRUE"}));
    TatPascalScripter t;
    See(t, "B", box);
    // Nil is refused with an error, and the next check confirms that the box still has its list.
    EXPECT_NE(ScriptLinesError(t, "uses cvDXscene; begin B.ListBox := nil; end."), "no error");
    EXPECT_NE(box->ListBox(), nullptr);
    TatPascalScripter u;
    See(u, "B", box);
    EXPECT_NE(ScriptLinesError(u, "uses cvDXscene; begin B.Destroy; end."), "no error")
        << "the program's box is not the script's to free";
}

// The routine may change Idx, and the show continues from the changed value. Start(1) loads 1 into
// Slide1, the next step loads 2 into Slide2, and the one after asks for 3, which the routine turns
// into 0, back in Slide1. Setting Index to 7 while paused only stores the number; PreviousSlide
// then asks for 6, which again becomes 0.
TEST_F(CvDXSceneSmallEditors, TheSlideShowAsksTheScriptForEachSlide) {
    auto* show = Add<TvxSlideShow>(0, 0, 200, 120);
    show->SetSlideSpeed(0);
    TatPascalScripter s;
    See(s, "S", show);
    auto lines = RunScriptLines(s, R"(uses SysUtils, cvDXscene;
procedure Load(Sender: TObject; var Idx: Integer; AImage: TObject);
begin
  WriteLn(IntToStr(Idx) + ' into ' + AImage.ClassName);
  Idx := Idx mod 3;
end;
begin
  S.OnLoadNextSlide := 'Load';
  S.Start(1); WriteLn(S.ActiveSlide = S.Slide1);
  S.NextSlide; S.NextSlide; WriteLn(S.Index); WriteLn(S.ActiveSlide = S.Slide1);
  S.Paused := True; WriteLn(S.Paused);
  S.Index := 7; WriteLn(S.Index);
  S.Paused := False; WriteLn(S.Paused);
  S.PreviousSlide; WriteLn(S.Index);
end.)");
    // No "7 into" line appears, since assigning Index calls no routine.
    EXPECT_EQ(lines, (std::vector<std::string>{"1 into TvxSlideImage", "TRUE", "2 into TvxSlideImage",
                                               "3 into TvxSlideImage", "0", "TRUE", "TRUE", "7", "FALSE",
                                               "6 into TvxSlideImage", "0"}));
    EXPECT_EQ(show->SlideIndex(), 0);
    EXPECT_TRUE(show->Running());
    // The two images take turns: Slide1, Slide2, Slide1, and after PreviousSlide it is Slide2,
    // with Slide1 hidden. Going backwards swaps them just as going forwards does.
    EXPECT_EQ(show->ActiveSlide(), show->Slide2());
    EXPECT_FALSE(show->Slide1()->Visible());
}

// After Realign each arrow takes half of the control's height, so 36 gives 18 and 18 in place of a
// split of the original 20.
TEST_F(CvDXSceneSmallEditors, ArrowsFollowTheirSizeAndADropTargetStartsWithoutATarget) {
    auto* arrows = Add<TvxUpDown>(0, 0, 14, 20);
    auto* target = Create<TvxMacDropTarget>(root);
    root->AddObject(target);
    TatPascalScripter s;
    See(s, "A", arrows);
    See(s, "T", target);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
begin
  A.Height := 36; A.Realign;
  WriteLn(T.TargetObject = nil);
end.)");
    EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
    EXPECT_FLOAT_EQ(arrows->UpArrow()->Height(), 18);
    EXPECT_FLOAT_EQ(arrows->DownArrow()->Height(), 18);
}

TEST_F(CvDXSceneSmallEditors, TheTimeBoxKeepsTheTimeOfDay) {
    auto* box = Add<TvxTimeTextBox>(0, 0, 110, 22);
    TatPascalScripter s;
    See(s, "T", box);
    auto lines = RunScriptLines(s, R"(uses SysUtils, cvDXscene;
begin
  T.Time := 45000.75; WriteLn(FloatToStr(T.Time));
end.)");
    EXPECT_EQ(lines, std::vector<std::string>{"0.75"});
    EXPECT_DOUBLE_EQ(box->Time(), 0.75);
}

} // namespace
} // namespace zf
