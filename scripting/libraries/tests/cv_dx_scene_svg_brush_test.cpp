// cvDXscene's SVG pictures, object lists and brush paths: a picture loaded by a script answers what the
// program's reader found, a list restored from its text is the list again (or stays as it was), and a
// brush path recorded by a script replays at another size exactly as the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layers/layer_lists.h"
#include "layers/layered_image.h"
#include "layers/svg_objects.h"
#include "layers/svg_reader.h"
#include "layers/tests/image_fixture.h"
#include "layers/tests/layers_fixture.h"
#include "layers/text_layer.h"
#include "platform/script/scripter.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/core/bitmap.h"
#include "vector/core/brush.h"
#include "vector/scene/tests/paint_test_shapes.h"
#include "vector/controls/tests/controls_fixture.h"
#include "viewer/brush_image.h"
#include "viewer/brush_layer.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// ZF_TEST_DATA is a string literal set by the build, so the test does not depend on the directory
// it is started from.
std::string Fixture() {
    return std::string(ZF_TEST_DATA) + "/two_paths.svg";
}

// Rounds the edges and joins them in the order left, top, right, bottom, the same form the
// script's function R prints, so rectangles from both sides can be compared as text.
std::string RectText(const TvxRect& r) {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return n(r.Left) + " " + n(r.Top) + " " + n(r.Right) + " " + n(r.Bottom);
}

// Adds nothing to LayersTest; it only gives these tests a suite name of their own.
class CvDXSceneSvg : public testkit::LayersTest {};

// Two pictures are read from one file, one by the program and one by the script. The expected
// values come from the program's picture, which the script never touches, so they stay valid after
// the script has moved a path in its own.
TEST_F(CvDXSceneSvg, ALoadedPictureAnswersItsPathsAndGradients) {
    auto program = MakeOwned<TvxSvg>();
    program->LoadFromFile(Fixture());
    // The file holds three paths, whatever its name suggests, so index 2 is the last valid one and
    // 3 the first outside. The assertion stops the test before a missing path could be read.
    ASSERT_EQ(program->Paths()->Count(), 3);
    auto scripted = MakeOwned<TvxSvg>();
    TatPascalScripter s;
    s.AddVariable("Svg", [&] { return VarFromObject(scripted.get()); }, nullptr);
    // The getter asks for the gradients when the script uses the variable, so it does not depend
    // on what the picture held before LoadFromFile ran.
    s.AddVariable("Gradients", [&] { return VarFromObject(scripted->Gradients()); }, nullptr);
    s.AddVariable("FileName", [] { return Variant(Fixture()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, SysUtils, cvDXscene;
function R(w: TObject): string;
begin
  Result := IntToStr(Round(w.Left)) + ' ' + IntToStr(Round(w.Top)) + ' ' + IntToStr(Round(w.Right)) + ' ' +
    IntToStr(Round(w.Bottom));
end;
var p: TvxSvgPath; b: TObject;
begin
  Svg.LoadFromFile(FileName);
  p := Svg.PathList.Items[2];
  WriteLn(R(p.BoundsRect)); WriteLn(Round(p.StrokeThickness)); WriteLn(Round(p.Opacity * 100));
  WriteLn(R(Svg.UnionRect)); WriteLn(R(Svg.PathList.UnionRect));
  WriteLn(Gradients.GradientByName('ground').ID);
  if Gradients.GradientByName('none') = nil then WriteLn('no gradient');
  if p.Parent = Svg then WriteLn('parent');
  b := p.BoundsRect; b.Left := 0;
  WriteLn(R(p.BoundsRect));
  p.BoundsRect := b;
  WriteLn(R(p.BoundsRect));
end.)");
    TvxSvgPath* third = program->Paths()->Items(2);
    // Works out what the script should get: it sets Left to 0 in its copy of the bounds, prints
    // the path's bounds unchanged, and sees the new edge only after assigning the copy back. The
    // other three edges must stay as they were.
    TvxRect moved = third->Rect();
    moved.Left = 0;
    EXPECT_EQ(lines, (std::vector<std::string>{RectText(third->Rect()), "2", "100",
                                               RectText(program->UnionRect()), RectText(program->Paths()->UnionRect()),
                                               "ground", "no gradient", "parent", RectText(third->Rect()),
                                               RectText(moved)}));
    EXPECT_EQ(third->Fill()->Color(), "#FFFF3366");
    EXPECT_EQ(scripted->Gradients()->Count(), 2);
    // Out of the list: a script error, not a read past it.
    EXPECT_EQ(ScriptLinesError(s, "uses cvDXscene; var p: TObject; begin p := Svg.PathList.Items[3]; end."), "List index out of bounds (3)");
}

// A picture's brushes are its own: a brush written to a path is copied into the path's.
TEST_F(CvDXSceneSvg, PathPaintIsCopiedIntoNeverReplaced) {
    auto svg = MakeOwned<TvxSvg>();
    svg->LoadFromFile(Fixture());
    TvxSvgPath* path = svg->Paths()->Items(2);
    // Keeps the address of the path's brush so that copying can be told from replacing. A replaced
    // brush would have the right colour too, but at another address, and the path would then point
    // to an object that the test frees itself.
    TvxBrush* own = path->Fill();
    auto mine = MakeOwned<TvxBrush>(vxBrushSolid, 0xFF00FF00);
    TatPascalScripter s;
    s.AddVariable("Path", [&] { return VarFromObject(path); }, nullptr);
    s.AddVariable("Mine", [&] { return VarFromObject(mine.get()); }, nullptr);
    RunScriptLines(s, "uses cvDXscene; begin Path.Fill := Mine; Path.Opacity := 0.5; end.");
    EXPECT_EQ(path->Fill()->SolidColor(), 0xFF00FF00u);
    EXPECT_EQ(path->Fill(), own);
    EXPECT_FLOAT_EQ(path->Opacity(), 0.5f);
    TatPascalScripter t;
    t.AddVariable("Path", [&] { return VarFromObject(path); }, nullptr);
    // Even nil is refused as a parent, so a script cannot detach a path from its picture.
    EXPECT_EQ(ScriptLinesError(t, "uses cvDXscene; begin Path.Parent := nil; end."),
              "A path stays with the picture that made it");
}

// The list holds b before a, the reverse of the order in the image, so a matching result proves
// that the order came from the text. FromString replaces the contents: restoring over a full list
// gives 2 entries, not 4, and restoring after Delete(0) brings the missing one back.
TEST_F(CvDXSceneSvg, AListComesBackFromItsTextOrStaysAsItWas) {
    TvxLayeredImage* image = testkit::GreyImage();
    TvxTextLayer* a = image->AddText("a");
    TvxTextLayer* b = image->AddText("b");
    image->AddText("c");
    auto list = MakeOwned<TvxObjectList>();
    list->Add(b);
    list->Add(a);
    TatPascalScripter s;
    s.AddVariable("List", [&] { return VarFromObject(list.get()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses cvDXscene;
var text: string;
begin
  text := List.AsString;
  List.FromString(text); WriteLn(List.Count); WriteLn(List.AsString = text);
  List.Delete(0);
  List.FromString(text); WriteLn(List.Count); WriteLn(List.AsString = text);
  if List.Items[2] = nil then WriteLn('nil past the end');
  if List.Items[-1] = nil then WriteLn('nil before the start');
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "TRUE", "2", "TRUE", "nil past the end", "nil before the start"}));
    ASSERT_EQ(list->Count(), 2);
    // The same layer objects are back in the list, not new layers with equal contents.
    EXPECT_EQ(list->Items(0), b);
    EXPECT_EQ(list->Items(1), a);
    // A text naming a layer the list cannot find is refused, and the list is kept.
    TvxLayeredImage* other = testkit::GreyImage();
    // This layer's text is well formed but belongs to another image, which sets it apart from the
    // plain nonsense tried after it. Both must fail without changing the list.
    const std::string elsewhere = other->AddText("elsewhere")->AsString();
    s.AddVariable("Elsewhere", [&] { return Variant(elsewhere); }, nullptr);
    EXPECT_NE(ScriptLinesError(s, "uses cvDXscene; begin List.FromString(Elsewhere); end."), "no error");
    EXPECT_NE(ScriptLinesError(s, "uses cvDXscene; begin List.FromString('not a layer'); end."), "no error");
    EXPECT_EQ(list->Count(), 2);
    // An empty text is a valid empty list, not an error. It also leaves the list with no pointers
    // to the layers that are freed with the images below.
    RunScriptLines(s, "uses cvDXscene; begin List.FromString(''); end.");
    EXPECT_EQ(list->Count(), 0);
    other->Free();
    image->Free();
}

// Brush layers here draw over a bitmap that belongs to the fixture, so it outlives the layers,
// which are locals of the tests.
class CvDXSceneBrush : public ::testing::Test {
protected:
    // Runs once, before the first fixture object and its bitmap are constructed, so the paint kit
    // is already started when they need it.
    static void SetUpTestSuite() { testing::StartPaintKit(); }
    // A brush layer over a 400 x 300 picture at scale 1.
    Owned<TvxMacBrushLayer> OverPicture() {
        // The layer is given the bitmap's address and bounds of exactly the bitmap's size, 400 by
        // 300, which is what makes the scale 1.
        auto layer = MakeOwned<TvxMacBrushLayer>();
        layer->SetBitmap(&picture);
        layer->BitmapBounds({0, 0, 400, 300});
        return layer;
    }
    TvxBitmap picture{400, 300};
};

// Recorded relative to the picture, a path replays onto a bitmap of another size as the program's own.
TEST_F(CvDXSceneBrush, AScriptedPathReplaysAtAnotherSizeAsTheProgramsOwn) {
    const std::vector<TvxRect> dabs = {{40, 50, 76, 86}, {90, 60, 126, 96}, {150, 100, 210, 160}};
    // The right and bottom edges count as inside the reference, so 0 to 399 is 400 wide and 0 to
    // 299 is 300 high. The first dab's left edge is therefore stored as 40 / 400 = 0.1, which is
    // 80 on the 800 wide target.
    const TvxRect reference{0, 0, 399, 299};
    auto program = OverPicture();
    for (const TvxRect& r : dabs) {
        TcvMacPathPoint* p = program->Path()->AddRect(reference, r);
        p->SetOpacity(0.8f);
        p->SetSoftness(0.5f);
        p->SetBrushColor("#FFFFFFFF");
    }
    TvxBitmap expected(800, 600);
    // Both targets start fully transparent, so the pixels compared later come from the replays
    // alone.
    expected.Clear(0);
    program->ApplyPathToBitmap(&expected);

    auto scripted = OverPicture();
    TvxBitmap replay(800, 600);
    replay.Clear(0);
    TatPascalScripter s;
    s.AddVariable("Brush", [&] { return VarFromObject(scripted.get()); }, nullptr);
    s.AddVariable("Target", [&] { return VarFromObject(&replay); }, nullptr);
    // Gives the script a source of rectangles: each read of Reference.Rect returns a separate
    // copy, which Dab overwrites edge by edge. The program's own path point is not changed by
    // this.
    s.AddVariable("Reference", [&] { return VarFromObject(program->Path()->Items(0)); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
procedure Dab(l, t, r, b: Double);
var ref, rect: TObject; p: TcvMacPathPoint;
begin
  ref := Reference.Rect; ref.Left := 0; ref.Top := 0; ref.Right := 399; ref.Bottom := 299;
  rect := Reference.Rect; rect.Left := l; rect.Top := t; rect.Right := r; rect.Bottom := b;
  p := Brush.Path.AddRect(ref, rect);
  p.Opacity := 0.8; p.Softness := 0.5; p.BrushColor := '#FFFFFFFF';
end;
begin
  Dab(40, 50, 76, 86); Dab(90, 60, 126, 96); Dab(150, 100, 210, 160);
  WriteLn(Round(Brush.Path.Items[2].Rect.Right * 1000));
  WriteLn(Round(Brush.BitmapScale * 1000));
  Brush.ApplyPathToBitmap(Target);
end.)");
    // Stops the test here if the script printed too little, because the next two checks index into
    // its lines.
    ASSERT_EQ(lines.size(), 2u);
    // The edge has been turned into a fraction of the reference and back, so it is compared with
    // the program's result in thousandths and not with the literal 210.
    EXPECT_EQ(lines[0], std::to_string(std::lround(program->Path()->Items(2)->Rect().Right * 1000)));
    EXPECT_EQ(lines[1], std::to_string(std::lround(program->BitmapScale() * 1000)));
    // Compares all 480000 pixels exactly, with no tolerance, so a dab stored even slightly
    // differently by the script can show up here.
    EXPECT_TRUE(std::equal(replay.Bits(), replay.Bits() + 800 * 600, expected.Bits()));
    // Two blank bitmaps would also be equal, so at least one pixel must have a non-zero alpha,
    // held in the top 8 bits of the colour.
    EXPECT_TRUE(std::any_of(expected.Bits(), expected.Bits() + 800 * 600, [](TvxColor c) { return (c >> 24) != 0; }))
        << "the replay painted nothing";
}

// With inclusive edges the reference is 100 by 50. The rectangle from 10, 5 to 60, 30 is stored as
// X 10 / 100 = 0.1, Y 5 / 50 = 0.1, width 50 / 100 = 0.5 and height 25 / 50 = 0.5. The script then
// reuses rect for the probe, which must not disturb the point already added.
TEST_F(CvDXSceneBrush, AddRectKeepsItsPlaceRelativeToTheReference) {
    auto layer = OverPicture();
    TatPascalScripter s;
    s.AddVariable("Brush", [&] { return VarFromObject(layer.get()); }, nullptr);
    // The probe is added first and takes index 0, so the point that the script adds is found at
    // index 1.
    auto* probe = static_cast<TcvMacPathPoint*>(layer->Path()->Add());
    s.AddVariable("Probe", [&] { return VarFromObject(probe); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
var ref, rect: TObject; p: TcvMacPathPoint;
begin
  ref := Probe.Rect; ref.Left := 0; ref.Top := 0; ref.Right := 99; ref.Bottom := 49;
  rect := Probe.Rect; rect.Left := 10; rect.Top := 5; rect.Right := 60; rect.Bottom := 30;
  p := Brush.Path.AddRect(ref, rect);
  if Brush.Path.Items[1] = p then WriteLn('1');
  rect.Left := 1; rect.Top := 2; rect.Right := 5; rect.Bottom := 10;
  Probe.Rect := rect;
  WriteLn(Round(Probe.Rect.Left)); WriteLn(Round(Probe.Rect.Bottom));
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "1", "10"}));
    TcvMacPathPoint* p = layer->Path()->Items(1);
    // Dividing by 99 instead of 100 would give about 0.101 and fail here, so these checks fix how
    // the reference is measured.
    EXPECT_FLOAT_EQ(p->X(), 0.1f);
    EXPECT_FLOAT_EQ(p->Y(), 0.1f);
    EXPECT_FLOAT_EQ(p->Width(), 0.5f);
    EXPECT_FLOAT_EQ(p->Height(), 0.5f);
    // Assigning Rect directly uses no reference: the four edges come back exactly as written.
    EXPECT_EQ(probe->Rect(), (TvxRect{1, 2, 5, 10}));
}

// Adds nothing to ControlsTest, which supplies the controls setup that the viewer needs; the
// bitmap fixture above has none.
class CvDXSceneViewer : public testing::ControlsTest {};

// The viewer gives its brush image, and that image's brush once the image shows one; zooming goes
// through the viewer's own steps.
TEST_F(CvDXSceneViewer, TheViewerGivesItsBrushImageAndBrush) {
    auto* viewer = Add<TvxMacBrushImageViewer>(0, 0, 204, 154);
    // The scale is read straight after the script's ZoomIn, with no waiting, so the zoom must not
    // be spread over an animation.
    viewer->SetAnimated(false);
    TvxBitmap picture(100, 80);
    picture.Clear(0xFF406080);
    viewer->SetBitmap(&picture);
    // Taken after the bitmap is set, since setting it may change the scale; the later comparison
    // then measures ZoomIn alone.
    const float before = viewer->BitmapScale();
    TatPascalScripter s;
    s.AddVariable("Viewer", [&] { return VarFromObject(viewer); }, nullptr);
    // Viewer.Brush is nil until ShowBrush is turned on, so a script must set that first or test
    // for nil. From then on the viewer and its image give the same brush object.
    auto lines = RunScriptLines(s, R"(uses System, cvDXscene;
var b: TvxMacBrushLayer;
begin
  if Viewer.Brush = nil then WriteLn('no brush yet');
  Viewer.Image.ShowBrush := True;
  b := Viewer.Brush;
  if b = Viewer.Image.Brush then WriteLn('the image''s brush');
  Viewer.ZoomIn;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"no brush yet", "the image's brush"}));
    EXPECT_GT(viewer->BitmapScale(), before) << "zoomed in";
}

} // namespace
} // namespace zf
