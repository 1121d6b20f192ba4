// uResources, cvMacroParser and uCaptions: resources load and store their bytes for scripts, keep what a
// script hands them without owning it, the parser expands as the program's call does, and a caption's
// border rectangle crosses as a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layout/collage/image_caption.h"
#include "macros/picture_macro_parser.h"
#include "model/html_resources.h"
#include "platform/script/scripter.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/tests/script_lines.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using libtest::RunScriptLines;
using libtest::ScriptLinesError;

// Follows one resource through a failed load, a good load and a store, then checks its two object
// properties: Data takes the script's object without owning it, and OwnedData refuses it.
TEST(ResourceLibrary, ResourcesLoadStoreAndKeepTheirDataApart) {
    testkit::TempDir dir;
    const std::string png = dir.File("logo.png");
    testkit::MustRunTool("convert -size 12x8 xc:blue '" + png + "'");
    // The getters below capture these objects by reference, so they are declared before the
    // scripter and outlive it.
    auto resource = MakeOwned<THTMLResource>();
    auto kept = MakeOwned<TObject>();
    TatPascalScripter s;
    s.AddVariable("Res", [&] { return VarFromObject(resource.get()); }, nullptr);
    s.AddVariable("Kept", [&] { return VarFromObject(kept.get()); }, nullptr);
    s.AddVariable("Png", [&] { return Variant(png); }, nullptr);
    s.AddVariable("Folder", [&] { return Variant(dir.File("out") + "/"); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses uResources;
begin
  WriteLn(Res.Load(Png + '.missing')); WriteLn(Res.Load(Png));
  WriteLn(Res.Store(Folder, 'p_'));
  Res.Data := Kept;
  if Res.Data = Kept then WriteLn('kept');
  if Res.OwnedData = nil then WriteLn('owns nothing');
end.)");
    // WriteLn prints a Boolean in capitals, so Load's results read FALSE and TRUE. Store returns
    // the path it wrote, made of the folder, the prefix p_ and the name of the loaded file.
    EXPECT_EQ(lines, (std::vector<std::string>{"FALSE", "TRUE", dir.File("out") + "/p_logo.png", "kept", "owns nothing"}));
    // cmp reports failure if a single byte differs, so the stored file must be an exact copy.
    testkit::MustRunTool("cmp '" + png + "' '" + dir.File("out") + "/p_logo.png'");
    EXPECT_EQ(VarToObject(resource->Data()), kept.get());
    // The resource would free what it owns: a script's object is refused there.
    EXPECT_EQ(ScriptLinesError(s, "uses uResources; begin Res.OwnedData := Kept; end."), "OwnedData belongs to the resource");
    // The refused assignment must leave the property empty, not half set.
    EXPECT_EQ(resource->OwnedData(), nullptr);
    // The resource still exists while the object in its Data is gone, so the next script must get
    // an error when it uses the reference.
    kept.reset();
    EXPECT_EQ(ScriptLinesError(s, "uses uResources; var o: TObject; begin o := Res.Data; WriteLn(o.ClassName); end."),
              "Object reference is not valid (the object was freed)");
}

// The direct C++ call gives the expected text, and the script's call with the same parser and
// values must match it. ParseScript returns text without macros unchanged when it gets nil for its
// objects. Scripter gives back the object put into it, here simply the string list.
TEST(MacroParserLibrary, ParsingGivesWhatTheProgramsCallGives) {
    auto parser = MakeOwned<TcvMacroParser>();
    auto values = MakeOwned<TStringList>();
    values->Add("Name:Ann");
    values->Add("City:Oslo");
    const std::string text = "%user:Name from %user:City";
    const std::string expected = parser->ParseUserValues(text, values.get(), "", false);
    TatPascalScripter s;
    s.AddVariable("Parser", [&] { return VarFromObject(parser.get()); }, nullptr);
    s.AddVariable("Values", [&] { return VarFromObject(values.get()); }, nullptr);
    s.AddVariable("Text", [&] { return Variant(text); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses cvMacroParser;
begin
  WriteLn(Parser.ParseUserValues(Text, Values, '', False));
  WriteLn(Parser.ParseScript('kept as is', nil, nil, nil, True));
  Parser.Scripter := Values;
  if Parser.Scripter = Values then WriteLn('scripter');
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{expected, "kept as is", "scripter"}));
    // Checks the C++ result itself; otherwise both calls could fail to expand the macros in the
    // same way and still agree.
    EXPECT_NE(expected.find("Ann from Oslo"), std::string::npos);
}

// Each read of BorderRect gives the script a separate rectangle. Changing a leaves both b and the
// caption at 0, and only assigning a back changes the caption, whose right side then reads 110.
TEST(CaptionLibrary, TheBorderRectangleCrossesAsACopy) {
    auto caption = MakeOwned<TImageCaption>();
    TatPascalScripter s;
    s.AddVariable("Caption", [&] { return VarFromObject(caption.get()); }, nullptr);
    auto lines = RunScriptLines(s, R"(uses uCaptions;
var a, b: TObject;
begin
  a := Caption.BorderRect; b := Caption.BorderRect;
  a.Left := 10; a.Top := 20; a.Right := 110; a.Bottom := 70;
  WriteLn(b.Left); WriteLn(Caption.BorderRect.Left);
  Caption.BorderRect := a;
  WriteLn(Caption.BorderRect.Right);
  Caption.CaptionsPosition := olCentered;
  WriteLn(bsNone); WriteLn(olLowerCentered);
end.)");
    // The last two entries are the numbers behind bsNone and olLowerCentered.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "0", "110", "3", "6"}));
    // The script printed only the right side, so all four are compared here.
    EXPECT_EQ(caption->BorderRect(), (lcl::TRect{10, 20, 110, 70}));
    EXPECT_EQ(caption->CaptionsPosition(), olCentered);
}

} // namespace
} // namespace zf
