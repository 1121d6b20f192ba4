// Members of the editor and kit libraries as a script of the program's full scripter meets them: effect
// settings tell the kind of their latest change, the information sign's outline, the palette's own cards,
// late-bound calls counted as early-bound ones are, and components made through the component base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colour/palette_control.h"
#include "layout/collage/image_caption.h"
#include "platform/script/event_dispatch.h"
#include "rtl/component.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/cv_dx_scene_controls_fixture.h"
#include "scripting/libraries/tests/script_lines.h"
#include "vector/scene/designer.h"
#include "vector/scene/kit_timers.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// googletest builds a new fixture for each test, so every test begins with a scripter that has no
// source, bindings or handlers from another. Within a test the same scripter may run many scripts.
class CvScripterMembers : public testing::SceneControlsTest {
protected:
    Owned<TcvScripter> FScripter = MakeOwned<TcvScripter>();
};

// Action is read on the settings object that was changed, while fx.Action is read once, before any
// change.
TEST_F(CvScripterMembers, EffectSettingsKeepTheKindOfTheirLatestChange) {
    struct TCase {
        const char* Change; // a statement on fx
        const char* Read;   // the setting whose Action is read
        int Action;
    };
    // Each row names a change, the settings object it belongs to and the kind expected there. Two
    // settings of one object appear for bevel and glow, so a kind kept per object instead of per
    // property would fail.
    const std::vector<TCase> cases = {
        {"fx.BevelSettings.Angle := 10", "fx.BevelSettings", 38},
        {"fx.BevelSettings.Size := 3", "fx.BevelSettings", 39},
        {"fx.GlowSettings.Color := '#FF102030'", "fx.GlowSettings", 41},
        {"fx.GlowSettings.Size := 4", "fx.GlowSettings", 44},
        {"fx.ShadowSettings.Distance := 9", "fx.ShadowSettings", 48},
        {"fx.OverlaySettings.Opacity := 0.5", "fx.OverlaySettings", 27},
        {"fx.StrokeSettings.Thickness := 4", "fx.StrokeSettings", 31},
    };
    // Each case builds its own script around a new fx: read the start value, change, read, repeat
    // the change, read, then assign the settings to themselves. That last step counts as a change
    // of its own, so Action must no longer be the kind of the row.
    for (const TCase& c : cases) {
        // The same value a second time is no change: the kind stays.
        const std::string source = std::string("uses cvDXscene;\nvar fx: TvxLayerFX;\nbegin\n  fx := TvxLayerFX.Create(nil);\n"
                                               "  WriteLn(fx.Action);\n  ") +
                                   c.Change + ";\n  WriteLn(" + c.Read + ".Action);\n  " + c.Change +
                                   ";\n  WriteLn(" + c.Read + ".Action);\n  " + c.Read + ".Assign(" + c.Read +
                                   ");\n  WriteLn(" + c.Read + ".Action <> " + std::to_string(c.Action) +
                                   ");\n  fx.Free;\nend.";
        // The first line, 21, is what a new fx answers before anything is set.
        EXPECT_EQ(RunScriptLines(*FScripter, source),
                  (std::vector<std::string>{"21", std::to_string(c.Action), std::to_string(c.Action), "TRUE"}))
            << c.Change;
    }
}

// The outline is too long to write out, so its length and both ends are checked. Copy counts from
// 1: the last 19 of 1689 characters start at 1671, which is Length - 18. Loading it into a path
// and measuring the width shows that the middle can be read as path data too.
TEST_F(CvScripterMembers, TheInformationSignIsTheUnitsOutline) {
    auto lines = RunScriptLines(*FScripter, R"(uses cvDXscene, dx_vxcore;
var p: TvxPathData;
begin
  WriteLn(Length(cPathInfo));
  WriteLn(Copy(cPathInfo, 1, 35));
  WriteLn(Copy(cPathInfo, Length(cPathInfo) - 18, 19));
  p := TvxPathData.Create;
  p.Data := cPathInfo;
  WriteLn(Round(p.GetBounds.Right - p.GetBounds.Left));
  p.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"1689", "M 306.938,408.990 C 295.387,408.990", "L 312.350,436.953 Z",
                                               "42"}));
}

// The class name comes from P.ItemClass, so the script asks the palette for the kind of card it
// names itself.
TEST_F(CvScripterMembers, ThePaletteMakesItsOwnCardsByName) {
    auto* palette = Add<TvxMacPalette>(0, 0, 200, 200);
    FScripter->BindGlobalObject("P", palette);
    // The card is in the palette as soon as it is made: CountItems is 1 and Items[0] is O without
    // any AddObject. Its name and colour are the defaults, as nothing has set them.
    auto lines = RunScriptLines(*FScripter, R"(uses cvDXscene;
var F: Boolean; O: TvxObject;
begin
  F := False;
  O := P.ItemClassCreate(P.ItemClass, P, F);
  WriteLn(O.ClassName); WriteLn(F); WriteLn(P.CountItems);
  WriteLn(P.Items[0] = O); WriteLn(P.Items[0].ColorName); WriteLn(P.Items[0].ColorValue);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxMacPaletteItem", "TRUE", "1", "TRUE", "my color", "E0E0E0"}));
    ASSERT_EQ(palette->CountItems(), 1);
    // The palette owns the card, which is why the script does not free O.
    EXPECT_EQ(palette->Items(0)->Owner(), palette);
}

// The variable v is a Variant, so the method is looked up only when the call runs, and the number
// of arguments has to be checked then.
TEST_F(CvScripterMembers, LateBoundCallsCountTheirArgumentsAsEarlyBoundOnesDo) {
    struct TCase {
        const char* Call;
        const char* Error;
    };
    // SaveToFile is tried with one argument too few and one too many, since the two sides give
    // different messages. The number in each message is the one the method expects, not the one
    // passed.
    const std::vector<TCase> cases = {
        {"v.SaveToFile('a')", "Not enough actual parameters for method 'SaveToFile'. Expected 2 parameters"},
        {"v.SaveToFile('a', 'b', 'c')", "Too many parameters for method 'SaveToFile'. Expected 2 parameters"},
        {"v.SetSize(1)", "Not enough actual parameters for method 'SetSize'. Expected 2 parameters"},
        {"v.Clear(1, 2)", "Too many parameters for method 'Clear'. Expected 1 parameters"},
    };
    for (const TCase& c : cases) {
        // The bitmap is freed in the finally part because every one of these calls raises.
        const std::string source =
            std::string("uses dx_vxcore;\nvar v: Variant;\nbegin\n  v := TvxBitmap.Create(2, 2, False);\n  try\n    ") +
            c.Call + ";\n  finally\n    v.Free;\n  end;\nend.";
        const std::string error = ScriptLinesError(*FScripter, source);
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Call << ": " << error;
    }
}

// Both ways of ownership are tried: what is made with nil is freed by the script, and what is made
// with Host is left for Host.
TEST_F(CvScripterMembers, TheKitsTimerAndDesignerAreMadeThroughTheComponentBase) {
    auto host = MakeOwned<TComponent>(nullptr);
    FScripter->BindGlobalObject("Host", host.get());
    // The variable t is used again for the second timer after the first is freed. The brackets
    // around the method name make an empty answer visible: the designer gives no name for the
    // added method.
    auto lines = RunScriptLines(*FScripter, R"(uses dx_vxcore;
var t: TvxTimer; d, e: TvxDesigner;
begin
  t := TvxTimer.Create(nil); WriteLn(t.ClassName); t.TagString := 'tick'; WriteLn(t.TagString); t.Free;
  t := TvxTimer.Create(Host); t.TagBool := True;
  d := TvxDesigner.Create(Host); WriteLn(d.ClassName); WriteLn('[' + d.GetMethodName(d.AddMethod('Go')) + ']');
  e := TvxDesigner.Create(nil); WriteLn(e.ClassName); e.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxTimer", "tick", "TvxDesigner", "[]", "TvxDesigner"}));
    // What was made with an owner is the owner's, of the class the script named.
    ASSERT_EQ(host->ComponentCount(), 2);
    // The casts test the real class of each component, in the order the script made them; the two
    // made with nil are not in the list.
    auto* timer = dynamic_cast<TvxTimer*>(host->Components(0));
    ASSERT_NE(timer, nullptr);
    // The flag was set on the second timer only, so this also shows that Host holds that one.
    EXPECT_TRUE(timer->TagBool);
    EXPECT_NE(dynamic_cast<TvxDesigner*>(host->Components(1)), nullptr);
    // A plain TObject is no component and cannot be an owner, so the call has to fail.
    EXPECT_EQ(ScriptLinesError(*FScripter, "uses dx_vxcore; begin TvxTimer.Create(TObject.Create); end.")
                  .find("no error"),
              std::string::npos);
}

// A class that binds no constructor of its own reaches the root's, which makes the class the script named.
TEST_F(CvScripterMembers, TheRootsCreateMakesTheClassItIsCalledOn) {
    // One class of the library and the root itself go through the same Create; the name read back
    // must be the one the script wrote, not the root's in both cases.
    for (const char* name : {"TvxAnimator", "TObject"}) {
        auto lines = RunScriptLines(*FScripter, std::string("uses cvDXscene; var O: TObject;\nbegin O := ") + name +
                                                    ".Create; WriteLn(O.ClassName); O.Free; end.");
        EXPECT_EQ(lines, std::vector<std::string>{name});
    }
}

// The event is built and fired from C++ without any caption control, so only the passing of the
// arguments is tested.
TEST_F(CvScripterMembers, ACaptionsParseEventHandsItsTextToTheRoutineAsAValue) {
    std::vector<std::string> lines;
    // The lines are gathered by a handler of the test because the routine runs after Execute has
    // returned.
    FScripter->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    FScripter->SetSourceCode(R"(uses uCaptions;
procedure Parse(Sender: TObject; var AText: WideString);
begin
  WriteLn(AText); WriteLn(Sender = nil); AText := 'changed';
end;
begin
end.)");
    // The main block is empty and prints nothing; the script is run before its routine is asked
    // for by name.
    FScripter->Execute();
    const script::TEventAdapter* adapter =
        script::FindEventAdapter(typeid(TCaptionParseEvent), "TatuCaptionsDispatcher");
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->TypeName, "TCaptionParseTextEvent");
    // Make answers a std::any, and the cast throws unless it holds exactly a TCaptionParseEvent.
    auto event = std::any_cast<TCaptionParseEvent>(
        adapter->Make(FScripter->RoutineRef("Parse"), std::any(TCaptionParseEvent()), esReplaceEvent));
    std::string text = "%FileName on the picture";
    event(nullptr, text);
    // The routine assigned 'changed' to its var parameter, yet the caller's text is as before, and
    // the printed line shows that the routine did receive it.
    EXPECT_EQ(text, "%FileName on the picture");
    EXPECT_EQ(lines, (std::vector<std::string>{"%FileName on the picture", "TRUE"}));
}

// The objects refer to one another without owning, so each is freed in turn and the ones left are
// asked what they still refer to.
TEST_F(CvScripterMembers, RasterizersAndTransformedSamplersTakeTheirSamplersAndForgetFreedOnes) {
    // One pixel, at 1,1, differs from the fill. Moved right by 1, it is found at 2,1, while 1,1
    // now shows the fill from 0,1. Assign does not carry the sampler over, so p needs its own
    // assignment. Freeing t, n and ts each turns the references to them into nil, in both
    // rasterizers for ts. With the sampler gone as well, the error still names the transformation.
    auto lines = RunScriptLines(*FScripter, R"(uses cvdxGraphics, dx_vxcore;
var b: TvxBitmap; n: TvxNearestResampler; t: TvxAffineTransformation; ts: TvxTransformationSampler;
  r, p: TvxRegularRasterizer;
begin
  b := TvxBitmap.Create(4, 4, False); b.Clear($7F336699); b.Pixels[1, 1] := $7F112233;
  n := TvxNearestResampler.Create; n.Bitmap := b;
  t := TvxAffineTransformation.Create; t.Translate(1, 0);
  ts := TvxTransformationSampler.Create(n, t);
  WriteLn(ts.Sampler = n); WriteLn(ts.Transformation = t); ts.PrepareSampling;
  WriteLn((ts.GetSampleInt(2, 1) = n.GetSampleInt(1, 1)) and (ts.GetSampleInt(1, 1) <> n.GetSampleInt(1, 1)));
  r := TvxRegularRasterizer.Create; WriteLn(r.Sampler = nil);
  r.Sampler := ts; WriteLn(r.Sampler = ts);
  p := TvxRegularRasterizer.Create; p.Assign(r); WriteLn(p.Sampler = nil); p.Sampler := ts;
  ts.Transformation := nil; try ts.GetSampleInt(1, 1); except on E: Exception do WriteLn(E.Message); end;
  ts.Transformation := t; t.Free; WriteLn(ts.Transformation = nil);
  n.Free; WriteLn(ts.Sampler = nil);
  try ts.GetSampleInt(0, 0); except on E: Exception do WriteLn(E.Message); end;
  ts.Free; WriteLn(r.Sampler = nil); WriteLn(p.Sampler = nil);
  r.Free; p.Free; b.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "TRUE", "TRUE", "TRUE",
                                               "Transformation is nil", "TRUE", "TRUE", "Transformation is nil", "TRUE",
                                               "TRUE"}));
}

// The script checks what can be set, what is refused, and that a refusal leaves the old value.
TEST_F(CvScripterMembers, APopupTellsWhetherItClosesItselfAndWhereItOpens) {
    // The value 2 is outside the two placements, so PlacementScene raises and still reads 1 at the
    // end. For IsAutoClosing only the fact of an error is printed, so its wording is not fixed by
    // the test.
    auto lines = RunScriptLines(*FScripter, R"(uses dx_vxcore;
var p: TvxPopup;
begin
  p := TvxPopup.Create(nil);
  WriteLn(p.IsAutoClosing); WriteLn(p.PlacementScene = vxPlacementSceneNew);
  p.PlacementScene := vxPlacementSceneTarget; WriteLn(p.PlacementScene);
  try p.PlacementScene := 2; except on E: Exception do WriteLn(E.Message); end;
  try p.IsAutoClosing := True; except on E: Exception do WriteLn('read-only'); end;
  WriteLn(p.PlacementScene);
  p.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", "TRUE", "1",
                                               "SCRIPT RUNTIME ERROR\r\nPlacementScene is vxPlacementSceneNew or "
                                               "vxPlacementSceneTarget",
                                               "read-only", "1"}));
    // The method is looked up in the library's own tables instead of being called, so no designer
    // opens; the class and method names are given in lower case.
    const TatLibrary* kit = LoadScripterLibrary("dx_vxcore");
    ASSERT_NE(kit, nullptr);
    const TScriptMethodInfo* open = kit->FindClass("tvxcustomscene")->FindMethod("opendesignpopup");
    ASSERT_NE(open, nullptr);
    // A script calls it without arguments.
    EXPECT_EQ(open->ArgCount, 0);
}

} // namespace
} // namespace zf
