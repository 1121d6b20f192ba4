// cvDXscene's members at their edges: constructors called through a descendant make the descendant, list
// indexes convert as the engine's integers, effect settings tell their latest change, presets and traces
// count as the program's own do, and the undo stack reads nothing outside its entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "layers/balloon_presets.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/tests/image_fixture.h"
#include "layers/tests/layers_fixture.h"
#include "layers/undo_stack.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/tests/script_lines.h"
#include "viewer/brush_layer.h"

namespace zf {
namespace {

using libtest::RunScriptLines;

// Gives each test a fresh grey image whose undo stack runs on a fake clock instead of real time.
// The scripters are locals of the test bodies, so they are gone before TearDown frees the image
// their variables point to.
class CvDXSceneMembers : public testkit::LayersTest {
protected:
    void SetUp() override {
        FImage = testkit::GreyImage();
        // The assignment yields the advanced value, so the first reading is 10000, the next 20000,
        // and no two readings are equal however fast the test runs.
        FImage->UndoStack()->SetClock([this] { return FNow += 10000; });
    }
    double FNow = 0;
    void TearDown() override { FImage->Free(); }
    TvxLayeredImage* FImage = nullptr;
};

// With four layers the valid indexes are 0 to 3: 2.6 rounds to 3, the string '1' becomes 1, and 4
// gives nil instead of an error. BoundsRect hands the script a copy, so adding 10 to r.Left moves
// nothing until r is assigned back.
TEST_F(CvDXSceneMembers, LayerListsAndLayersAtTheirEdges) {
    TatPascalScripter s;
    s.AddVariable("Image", [&] { return VarFromObject(FImage); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
var l: TvxBaseLayers; t: TvxTextLayer; r: TObject; w: Double;
begin
  WriteLn('[' + Image.UndoAction + ']'); WriteLn(Image.CanUndo);
  l := TvxLayers.Create(Image); WriteLn(l.ClassName); l.Free;
  t := Image.AddText('a'); Image.AddText('b'); Image.AddText('c'); Image.AddText('d');
  WriteLn(Image.Layers.Count);
  WriteLn(Image.Layers.Items[2.6].GUID = Image.Layers.Items[3].GUID);
  WriteLn(Image.Layers.Items['1'].GUID = Image.Layers.Items[1].GUID);
  if Image.Layers.Items[4] = nil then WriteLn('nil past the end');
  r := t.ShadowPos; WriteLn(Round(r.X)); WriteLn(Round(r.Y));
  r := t.BoundsRect; w := r.Right - r.Left;
  Image.ScaleLayers(1);
  r := t.BoundsRect; WriteLn(Round((r.Right - r.Left - w) * 1000));
  r := t.BoundsRect; r.Left := r.Left + 10;
  WriteLn(Round(t.BoundsRect.Left));
  t.BoundsRect := r;
  WriteLn(Round(t.BoundsRect.Left));
  WriteLn(t.Index); t.Index := 3; WriteLn(t.Index);
end.)");
    // The script's last step moved its first text layer from index 0 to 3, so this is the layer it
    // called t, already shifted by 10.
    auto* t = FImage->Layers()->Items(3);
    ASSERT_NE(t, nullptr);
    const std::string left = std::to_string(int(std::lround(t->BoundsRect().Left)));
    // The first Left printed is the position before the write-back, hence 10 less than the layer's
    // present one. The third "0" is the width change after scaling by 1, in thousandths.
    EXPECT_EQ(lines, (std::vector<std::string>{"[]", "FALSE", "TvxLayers", "4", "TRUE", "TRUE", "nil past the end", "0",
                                               "0", "0", std::to_string(std::stoi(left) - 10), left, "0", "3"}));
}

// Setting Angle to 77 a second time changes nothing, so the undo action stays on the size.
// AddPreset(nil) still takes index 0, which puts the preset made from t at index 1. Updates nest:
// after two BeginUpdate calls, one EndUpdate leaves the trace updating.
TEST_F(CvDXSceneMembers, EffectsPresetsAndTracesTellTheirState) {
    auto presets = MakeOwned<TvxBalloonPresets>();
    auto other = MakeOwned<TvxBalloonPreset>();
    TatPascalScripter s;
    s.AddVariable("Image", [&] { return VarFromObject(FImage); }, nullptr);
    s.AddVariable("Presets", [&] { return VarFromObject(presets.get()); }, nullptr);
    s.AddVariable("Other", [&] { return VarFromObject(other.get()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
var t: TvxTextLayer; fx: TvxLayerFX; p: TObject; tr: TvxLayerBrushTrace;
begin
  t := Image.AddText('fx');
  fx := TvxLayerFX.Create(t); WriteLn(fx.Action); fx.Free;
  p := TvxBalloonPreset.Create(nil); WriteLn(p.ClassName); p.Free;
  t.LayerFX.BevelSettings.Angle := 77; WriteLn(Image.UndoAction);
  t.LayerFX.BevelSettings.Size := 9; WriteLn(Image.UndoAction);
  t.LayerFX.BevelSettings.Angle := 77; WriteLn(Image.UndoAction); WriteLn(t.LayerFX.BevelSettings.Action);
  Presets.AddPreset(nil); p := Presets.AddPreset(t);
  WriteLn(Presets.IndexOf(p)); WriteLn(Presets.Remove(Other)); WriteLn(Presets.Items[1] = p);
  Presets.Add(Other); WriteLn(Presets.IndexOf(Other));
  tr := Image.Tools.Trace;
  tr.BeginUpdate; tr.BeginUpdate; tr.EndUpdate; WriteLn(tr.IsUpdating);
  tr.EndUpdate; WriteLn(tr.IsUpdating);
end.)");
    // The second "-1" comes after Presets.Add(Other): the list holds a copy, so searching for the
    // original finds nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(int(vxLayerFX)), "TvxBalloonPreset",
                                               ActionText(vxLayerBevelAngle), ActionText(vxLayerBevelSize),
                                               ActionText(vxLayerBevelSize), std::to_string(int(vxLayerBevelSize)),
                                               "1", "-1", "TRUE", "-1", "TRUE",
                                               "FALSE"}));
    // The list's presets are its owner's, a copy of the script's among them (ASan reports a second free).
    ASSERT_EQ(presets->Count(), 3);
    EXPECT_NE(presets->Items(2), other.get());
    // The presets are freed while the list still holds their pointers; clearing first would lose
    // them.
    for (int i = 0; i < presets->Count(); ++i) presets->Items(i)->Free();
    presets->Clear();
}

// Eight entries fill indexes 0 to 7, so Count itself is the first index outside. Reads there and
// at -1 give 0, and the write at Count leaves the eight entries as they are.
TEST_F(CvDXSceneMembers, TheUndoStackReadsNothingOutsideItsEntries) {
    TvxLayeredImageStack* stack = FImage->UndoStack();
    for (int i = 0; i < 8; ++i) stack->AddObject("entry " + std::to_string(i), nullptr, vxLayerOpacity, 1);
    auto brush = MakeOwned<TvxMacBrushLayer>();
    TatPascalScripter s;
    s.AddVariable("Stack", [&] { return VarFromObject(stack); }, nullptr);
    s.AddVariable("Brush", [&] { return VarFromObject(brush.get()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
begin
  WriteLn(Stack.Actions[Stack.Count]); WriteLn(Round(Stack.Scales[Stack.Count]));
  WriteLn(Stack.Actions[-1]);
  Stack.Actions[Stack.Count] := vxLayerDelete;
  Stack.Size := 5;
  WriteLn(Stack.Count); WriteLn(Stack.Strings[7]);
  WriteLn(Round(Brush.BitmapScale * 100));
end.)");
    // Count is still 8 and entry 7 still readable after Size became 5. The final "100" is a scale
    // of 1 from a brush layer that was given no bitmap.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "0", "8", "entry 7", "100"}));
    // This ninth entry triggers the trimming, which leaves 5.
    stack->Add("one more");
    EXPECT_EQ(stack->Count(), 5) << "a smaller size takes effect at the next entry";
}

} // namespace
} // namespace zf
