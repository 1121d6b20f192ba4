// uWallSched's watermarks, resize settings, templates and IPTC values: target sizes come back through the
// script's variables, template texts expand, album patterns answer per place, and IPTC values a script
// writes are what exiftool reads.
#include <gtest/gtest.h>

#include "collection/templates/html_template.h"
#include "model/image_item.h"
#include "model/iptc_tags.h"
#include "model/resize_settings.h"
#include "macros/tests/macro_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// The metadata units read and write the IPTC records.
class UWallSchedTemplates : public TMacroTest {};

TEST_F(UWallSchedTemplates, TargetSizesComeBackThroughVariablesAsTheModelComputesThem) {
    const std::string file = FDir.File("wide.jpg");
    testkit::MustRunTool("convert -size 400x200 xc:gray '" + file + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    auto settings = MakeOwned<TResizeSettings>();
    settings->SetWidth(100);
    settings->SetHeight(100);
    settings->SetProportional(true);
    int expectedWidth = 0, expectedHeight = 0;
    const int expected = settings->SizesFor(item.get(), expectedWidth, expectedHeight);
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Settings", settings.get(), BoundClass("uWallSched", "tresizesettings"));
        s.AddObject("Item", item.get(), BoundClass("uWallSched", "timageitem"));
    };
    std::vector<std::string> lines;
    EXPECT_EQ(ScriptError(R"(uses uWallSched;
var W, H: Integer;
begin
  W := -1; H := -1;
  WriteLn(Settings.SizesFor(Item, W, H));
  WriteLn(W); WriteLn(H);
  WriteLn(Settings.MaxSizeFor(Item));
  WriteLn(Settings.Convert(1, suInch, suCm) = 2.54);
end.)",
                          &lines, setUp),
              "no error");
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(expected), std::to_string(expectedWidth),
                                               std::to_string(expectedHeight), std::to_string(expected),
                                               "TRUE"}));
    EXPECT_EQ(expectedWidth, 100);
    EXPECT_DOUBLE_EQ(settings->Convert(suInch, suCm, 1), 2.54);
    const std::string error = ScriptError("uses uWallSched; begin Settings.SizesFor(Item, 1, 2); end.", nullptr, setUp);
    EXPECT_NE(error.find("variable reference"), std::string::npos) << error;
}

TEST_F(UWallSchedTemplates, TemplateValuesExpandAndPatternsAnswerPerPlace) {
    auto tmpl = MakeOwned<THTMLTemplate>();
    tmpl->SetTemplateCols(2);
    tmpl->SetTemplateRows(2);
    auto lines = RunScript(R"(uses uWallSched;
var V: TWebTemplateValues;
begin
  V := TWebTemplateValues.Create;
  V.AddTag('%name%', 'World');
  WriteLn(V.ParseTo('Hello %NAME%'));
  WriteLn(V.FindValue('%name%').TemplateValue);
  WriteLn(V.FindValue('%other%') = nil);
  V.Free;
  WriteLn(Tmpl.PatternCount);
  WriteLn(Tmpl.XYValue(1, 1));
  WriteLn(Tmpl.ValidatePassword);
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Tmpl", tmpl.get(), BoundClass("uWallSched", "thtmltemplate")); });
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello World", "World", "TRUE", std::to_string(tmpl->PatternCount()),
                                               tmpl->XYValue(1, 1) ? "TRUE" : "FALSE", "TRUE"}));
}

TEST_F(UWallSchedTemplates, IPTCValuesWrittenByScriptAreWhatExiftoolReads) {
    const std::string file = FDir.File("iptc.jpg");
    testkit::MustRunTool("convert -size 16x16 xc:white '" + file + "'");
    testkit::MustRunTool("exiftool -q -overwrite_original -IPTC:Keywords=sun '" + file + "'");
    auto lines = RunScript(R"(uses Classes, uWallSched;
var Tags, Other: TIPTCTags; Names: TStringList;
begin
  Tags := TIPTCTags.Create;
  WriteLn(Tags.ReadFromFile(')" + file + R"(', False));
  Tags.AddIPTCValue('ObjectName', 'Beach');
  WriteLn(Tags.FindTag('objectname').IPTCTagValue);
  WriteLn(Tags.FindTag('Keywords').MaxSize);
  Other := TIPTCTags.Create;
  Other.ReadEmptyIPTCSet;
  Other.UpdateIPTCValue('ByLine', 'Ann');
  Tags.UpdateIPTCValuesFromTags(Other, True);
  WriteLn(Tags.FindTag('Keywords').IPTCTagValue);
  WriteLn(Tags.WriteToFile(')" + file + R"('));
  Names := TStringList.Create;
  Tags.TagsToList(Names, False);
  WriteLn(Names.Count);
  Tags.TagsToList(Names, False);
  WriteLn(Names.Count);
  WriteLn(Names.IndexOf('ObjectName') >= 0);
  Names.Free; Other.Free; Tags.Free;
end.)");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "TRUE");
    EXPECT_EQ(lines[1], "Beach");
    auto table = MakeOwned<TIPTCTags>();
    table->ReadEmptyIPTCSet();
    EXPECT_EQ(lines[2], std::to_string(table->FindTag("Keywords")->TableValue()));
    lines.erase(lines.begin() + 2);
    EXPECT_EQ(lines[2], "sun") << "an empty source value does not clear the file's";
    EXPECT_EQ(lines[3], "TRUE");
    EXPECT_GE(std::stoi(lines[4]), 3);
    EXPECT_EQ(lines[5], lines[4]) << "each tag name is listed once";
    EXPECT_EQ(lines[6], "TRUE");
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -IPTC:ObjectName -IPTC:By-line -IPTC:Keywords '" + file + "'"),
              "Beach\nAnn\nsun\n");
}

} // namespace
} // namespace zf
