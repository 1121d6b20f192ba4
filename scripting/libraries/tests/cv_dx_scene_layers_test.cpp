// cvDXscene's layered image: scripts rebuild layers from their text, make balloons and texts that paint
// exactly as the same calls made by the program, undo through the image's own history (whose answers a
// script routine may give), and cannot reach freed layers or give the image another layer list.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "layers/balloon_layer.h"
#include "layers/balloon_presets.h"
#include "layers/effects_layer_fx.h"
#include "layers/effects_settings.h"
#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/tests/image_fixture.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "layers/undo_stack.h"
#include "platform/script/scripter.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

class CvDXSceneLayers : public testkit::LayersTest {
protected:
    void SetUp() override {
        FImage = testkit::GreyImage();
        // Every change its own step: the merge window never joins two of them.
        FImage->UndoStack()->SetClock([this] { return FNow += 10000; });
    }
    void TearDown() override { FImage->Free(); }

    // The scripter with the image (and what else the test hands over) bound by name.
    void Bind(TatPascalScripter& s, TvxLayeredImage* image) {
        s.AddVariable("Image", [image] { return VarFromObject(image); }, nullptr);
    }
    // The picture with its layers, as the image renders it.
    static Owned<TvxBitmap> Render(TvxLayeredImage* image) {
        auto shot = MakeOwned<TvxBitmap>(0, 0);
        image->SaveToBitmap(shot.get(), 1);
        return shot;
    }
    static bool SamePixels(const TvxBitmap* a, const TvxBitmap* b) {
        return a->Width() == b->Width() && a->Height() == b->Height() &&
               std::memcmp(a->Bits(), b->Bits(), size_t(a->Width()) * size_t(a->Height()) * sizeof(TvxColor)) == 0;
    }
    // The text of a balloon as the window makes one.
    static std::string BalloonText() {
        auto b = MakeOwned<TvxBalloonLayer>();
        b->BeginUpdate();
        b->Path()->SetData("M 0,0 L 100,0 L 100,50 L 30,50 L 10,70 L 15,50 L 0,50 Z");
        b->Fill()->SetSolidColor(0xFFFFFFFF);
        b->Stroke()->SetStyle(vxBrushSolid);
        b->Stroke()->SetSolidColor(0xFF000000);
        b->SetStrokeThickness(2);
        b->SetBounds(30, 30, 220, 120);
        b->SetText("Balloon");
        b->EndUpdate();
        return b->AsString();
    }

    TvxLayeredImage* FImage = nullptr;
    double FNow = 0;
};

TEST_F(CvDXSceneLayers, ComponentTextUpdatesInPlaceOrMakesANewLayer) {
    TatPascalScripter s;
    Bind(s, FImage);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var t: TvxTextLayer; text: string;
begin
  t := Image.AddText('Hello');
  text := t.AsString;
  t.Text := 'Changed';
  Image.Layers.ReadFromString(text, True);
  WriteLn(t.Text); WriteLn(t.Index);
  Image.Layers.ReadFromString(text, False);
  WriteLn(Image.Layers.Items[1].AsString = text);
  if Image.Layers.ItemByGUID('0123456789abcdef0123456789abcdef') = nil then WriteLn('no such layer');
end.)");
    ASSERT_EQ(FImage->Layers()->Count(), 2);
    auto* first = dynamic_cast<TvxTextLayer*>(FImage->Layers()->Items(0));
    auto* second = dynamic_cast<TvxTextLayer*>(FImage->Layers()->Items(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello", "0", "FALSE", "no such layer"}));
    EXPECT_EQ(second->Text(), "Hello");
    EXPECT_NE(second->GUID(), first->GUID());
    EXPECT_EQ(FImage->Layers()->ItemByGUID(first->GUID()), first);
}

// A balloon given a preset and a text with a shadow, made by a script, paint as the same calls made by the
// program do.
TEST_F(CvDXSceneLayers, ScriptedLayersPaintAsTheProgramsOwn) {
    auto preset = MakeOwned<TvxBalloonPreset>();
    preset->SetShowShadow(true);
    preset->SetShowStroke(true);
    preset->StrokeSettings()->SetSolidColor(0xFF0030C0);
    preset->FontFill()->SetSolidColor(0xFFC00000);
    const std::string balloon = BalloonText();

    TatPascalScripter s;
    Bind(s, FImage);
    s.AddVariable("Preset", [&] { return VarFromObject(preset.get()); }, nullptr);
    s.AddVariable("BalloonText", [&] { return Variant(balloon); }, nullptr);
    RunScriptLines(s, R"(uses cvDXscene;
var b: TvxBalloonLayer; t: TvxTextLayer;
begin
  Image.Layers.ReadFromString(BalloonText, False);
  b := Image.Layers.Items[0];
  b.LoadFromPreset(Preset);
  t := Image.AddText('Shadowed');
  t.ShowShadow := True;
  t.SetBounds(60, 170, 240, 70);
end.)");

    TvxLayeredImage* program = testkit::GreyImage();
    program->Layers()->ReadFromString(balloon, false);
    dynamic_cast<TvxBalloonLayer*>(program->Layers()->Items(0))->LoadFromPreset(preset.get());
    TvxTextLayer* t = program->AddText("Shadowed");
    t->SetShowShadow(true);
    t->SetBounds(60, 170, 240, 70);

    Owned<TvxBitmap> scripted = Render(FImage);
    Owned<TvxBitmap> expected = Render(program);
    TvxLayeredImage* blank = testkit::GreyImage();
    Owned<TvxBitmap> grey = Render(blank);
    EXPECT_TRUE(SamePixels(scripted.get(), expected.get()));
    EXPECT_FALSE(SamePixels(scripted.get(), grey.get())) << "the layers painted nothing";
    blank->Free();
    program->Free();
}

TEST_F(CvDXSceneLayers, TransformNeedsASingleSelectedLayer) {
    FImage->SetMultiSelect(true);
    TatPascalScripter s;
    Bind(s, FImage);
    const std::string error = ScriptLinesError(s, R"(uses cvDXscene;
var t: TvxTextLayer;
begin
  t := Image.AddText('one'); Image.AddText('two');
  Image.Layers.SelectAll;
  t.Transform(vxTransformQuadrangle);
end.)");
    EXPECT_THAT(error, ::testing::HasSubstr("Transforms can only be made on a single layer."));
    EXPECT_EQ(FImage->Selection()->Count(), 2);
}

// The selection is the image's own list: a script reads the layers selected, and neither replaces nor
// frees the list.
TEST_F(CvDXSceneLayers, TheSelectionListsTheSelectedLayersAndStaysTheImages) {
    FImage->SetMultiSelect(true);
    TvxObjectList* own = FImage->Selection();
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s->BindGlobalObject("Image", FImage);
    s->SetSourceCode(R"(uses cvDXscene;
var a, b: TvxTextLayer;
begin
  a := Image.AddText('one');
  b := Image.AddText('two');
  Image.Layers.SelectAll;
  WriteLn(Image.Selection.Count);
  WriteLn(Image.Selection.IndexOf(b) >= 0);
  WriteLn(Image.Selection = Image.Selection);
  Image.DeleteLayer(a);
  WriteLn(Image.Selection.Count);
end.)");
    s->Execute();
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "TRUE", "TRUE", "1"}));

    for (const char* statement : {"Image.Selection := nil;", "Image.Selection.Free;"}) {
        s->SetSourceCode(std::string("uses cvDXscene; begin ") + statement + " end.");
        EXPECT_THROW(s->Execute(), Exception) << statement;
    }
    EXPECT_EQ(FImage->Selection(), own);
    EXPECT_EQ(own->Count(), 1);
}

TEST_F(CvDXSceneLayers, TheUndoStackTakesScriptEntriesAndKeepsItsHighActions) {
    TvxLayeredImageStack* stack = FImage->UndoStack();
    stack->SetNeverAdd({vxLayerNone, vxLayerPreset, vxLayeredImageRotateFree});
    TatPascalScripter s;
    s.AddVariable("Stack", [&] { return VarFromObject(stack); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
var o: TObject;
begin
  o := Stack;
  WriteLn(Stack.InsertObject(0, '', o, vxLayerOpacity, 1));
  WriteLn(Stack.InsertObject(0, 'state', o, vxLayerOpacity, 2));
  WriteLn(Stack.Actions[0]); WriteLn(Round(Stack.Scales[0] * 10)); WriteLn(Stack.Actions[1]);
  WriteLn(Stack.NeverAdd);
  Stack.NeverAdd := 4;
  WriteLn(Stack.NeverAdd);
  WriteLn(Stack.Add('more'));
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", "TRUE", "17", "20", "0", "1", "4", "1"}));
    EXPECT_TRUE(stack->NeverAdd().Contains(vxLayerDelete));
    EXPECT_FALSE(stack->NeverAdd().Contains(vxLayerNone));
    EXPECT_TRUE(stack->NeverAdd().Contains(vxLayerPreset)) << "members above 31 are kept";
    EXPECT_TRUE(stack->NeverAdd().Contains(vxLayeredImageRotateFree));
}

// What a script adds, moves and recolours is undone step by step through the image's history, back to the
// picture as it was.
TEST_F(CvDXSceneLayers, ThreeUndosGiveTheOriginalPictureBack) {
    Owned<TvxBitmap> original = Render(FImage);
    auto green = MakeOwned<TvxBrush>(vxBrushSolid, 0xFF00C000);
    TatPascalScripter s;
    Bind(s, FImage);
    s.AddVariable("Green", [&] { return VarFromObject(green.get()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var t: TvxTextLayer;
begin
  t := Image.AddText('Undo me');
  t.SetBounds(50, 40, 200, 80);
  t.Fill := Green;
  WriteLn(Image.UndoAction);
  Image.Undo; WriteLn(Image.UndoAction);
  Image.Undo; WriteLn(Image.UndoAction);
  Image.Undo;
  WriteLn(Image.CanUndo); WriteLn(Image.CanRedo); WriteLn('[' + Image.UndoAction + ']');
end.)");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], ActionText(vxLayerFill));
    EXPECT_FALSE(lines[1].empty()) << "the move is a step of its own";
    EXPECT_EQ(lines[2], ActionText(vxLayerCreate));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), (std::vector<std::string>{"FALSE", "TRUE", "[]"}));
    EXPECT_EQ(FImage->Layers()->Count(), 0);
    EXPECT_TRUE(SamePixels(Render(FImage).get(), original.get()));
}

// The image asks before it records a change for undo: a routine that answers False keeps the change out of
// the history.
TEST_F(CvDXSceneLayers, AnUndoQueryRoutineCanRefuseTheUndoStep) {
    TatPascalScripter s;
    Bind(s, FImage);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var Asked: Integer;
procedure Query(Sender: TObject; AAction: Integer; var CanUndo: Boolean);
begin
  Asked := AAction; CanUndo := False;
end;
begin
  Image.OnUndoQuery := Query;
  Image.AddText('not recorded');
  WriteLn(Asked); WriteLn(Image.CanUndo);
  Image.OnUndoQuery := nil;
  Image.AddText('recorded');
  WriteLn(Image.CanUndo); WriteLn(Image.UndoAction);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(int(vxLayerCreate)), "FALSE", "TRUE",
                                               ActionText(vxLayerCreate)}));
    EXPECT_EQ(FImage->Layers()->Count(), 2);
}

// A layer the script made and added to the image is the image's once the script is gone: its undo
// history names it and the picture paints it.
TEST_F(CvDXSceneLayers, ALayerTheScriptAddsStaysWithTheImage) {
    const int before = FImage->Layers()->Count();
    {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        Bind(*s, FImage);
        RunScriptLines(*s, "uses cvDXscene; var L: TvxTextLayer; begin L := TvxTextLayer.Create(nil); "
                           "L.Text := 'handed over'; Image.Layers.Add(L); end.");
    }
    ASSERT_EQ(FImage->Layers()->Count(), before + 1);
    auto* layer = dynamic_cast<TvxTextLayer*>(FImage->Layers()->Items(before));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Text(), "handed over");
    EXPECT_EQ(layer->Layers(), FImage->Layers());
    EXPECT_GT(Render(FImage)->Width(), 0);
}

TEST_F(CvDXSceneLayers, FreedNilAndForeignObjectsAreScriptErrors) {
    auto foreign = MakeOwned<TvxLayers>();
    auto other = MakeOwned<TvxBitmap>(4, 4);
    struct TCase {
        const char* Script;
        const char* Error;
    };
    const std::vector<TCase> cases = {
        {"t := Image.AddText('x'); Image.DeleteLayer(t); WriteLn(t.AsString);",
         "Object reference is not valid (the object was freed)"},
        {"Image.DeleteLayer(nil);", "Object expected but nil found"},
        {"Image.Layers.Add(Other);", nullptr},
        {"Image.Layers := Foreign;", "The image keeps its own layer list"},
        {"t := Image.AddText('x'); Image.Layers.Add(t);", "The layer belongs to a layer list already"},
        {"Image.Layers.Items[0] := nil;", nullptr},
        {"t := Image.AddText('x'); t.BeforeDestruction;", "BeforeDestruction runs only when the object is freed"},
    };
    for (const TCase& c : cases) {
        TatPascalScripter s;
        Bind(s, FImage);
        s.AddVariable("Foreign", [&] { return VarFromObject(foreign.get()); }, nullptr);
        s.AddVariable("Other", [&] { return VarFromObject(other.get()); }, nullptr);
        const int before = FImage->Layers()->Count();
        const std::string error =
            ScriptLinesError(s, std::string("uses cvDXscene; var t: TvxTextLayer; begin Image.AddText('base'); ") +
                                    c.Script + " end.");
        if (c.Error)
            EXPECT_EQ(error, c.Error) << c.Script;
        else
            EXPECT_NE(error, "no error") << c.Script;
        EXPECT_GT(FImage->Layers()->Count(), before) << c.Script;
        EXPECT_EQ(FImage->Layers(), FImage->History()->Layers());
    }
    EXPECT_EQ(foreign->Count(), 0);
}

} // namespace
} // namespace zf
