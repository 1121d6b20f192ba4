// uWallSched's watermarks, resize settings, templates and IPTC values: target sizes come back through the
// script's variables, template texts expand, album patterns answer per place, and IPTC values a script
// writes are what exiftool reads.
#include <gtest/gtest.h>

#include "collection/templates/html_template.h"
#include "imaging/bitmap32.h"
#include "layout/bitmap/layout_graphic.h"
#include "model/image_item.h"
#include "model/iptc_tags.h"
#include "model/resize_settings.h"
#include "macros/tests/macro_fixture.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// The metadata units read and write the IPTC records.
class UWallSchedTemplates : public TMacroTest {};

// The model's own C++ answer is the expected value, so the test checks how results travel through
// the script and not the arithmetic a second time.
TEST_F(UWallSchedTemplates, TargetSizesComeBackThroughVariablesAsTheModelComputesThem) {
    const std::string file = FDir.File("wide.jpg");
    testkit::MustRunTool("convert -size 400x200 xc:gray '" + file + "'");
    auto item = MakeOwned<TImageItem>();
    item->SetFileName(file);
    auto settings = MakeOwned<TResizeSettings>();
    settings->SetWidth(100);
    settings->SetHeight(100);
    settings->SetProportional(true);
    // Both sizes are filled by reference, just as the script's W and H are filled through var
    // parameters.
    int expectedWidth = 0, expectedHeight = 0;
    const int expected = settings->SizesFor(item.get(), expectedWidth, expectedHeight);
    // The same objects are bound for both scripts below, the one that runs through and the one
    // that is refused.
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Settings", settings.get(), BoundClass("uWallSched", "tresizesettings"));
        s.AddObject("Item", item.get(), BoundClass("uWallSched", "timageitem"));
    };
    std::vector<std::string> lines;
    // W and H start at -1, a value no size can have, so a result that was not written back would
    // show up in the output.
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
    // The expected return value stands here twice because SizesFor and MaxSizeFor give the same
    // number for this item.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(expected), std::to_string(expectedWidth),
                                               std::to_string(expectedHeight), std::to_string(expected),
                                               "TRUE"}));
    // A fixed number backs up the computed ones: the picture is 400 wide and the limit is 100, so
    // the scale is 100 / 400 = 0.25 and the width lands exactly on the limit.
    EXPECT_EQ(expectedWidth, 100);
    // The argument order differs between the two sides: C++ takes the units first and the value
    // last, while the script passes the value first.
    EXPECT_DOUBLE_EQ(settings->Convert(suInch, suCm, 1), 2.54);
    // The literals 1 and 2 have no place to store a result, so the call is refused instead of
    // dropping the sizes.
    const std::string error = ScriptError("uses uWallSched; begin Settings.SizesFor(Item, 1, 2); end.", nullptr, setUp);
    EXPECT_NE(error.find("variable reference"), std::string::npos) << error;
}

TEST_F(UWallSchedTemplates, TemplateValuesExpandAndPatternsAnswerPerPlace) {
    auto tmpl = MakeOwned<THTMLTemplate>();
    tmpl->SetTemplateCols(2);
    tmpl->SetTemplateRows(2);
    // The tag is added as %name% and used as %NAME%, so matching ignores case. A tag that was not
    // added is answered with nil and raises no error.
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
    // PatternCount and XYValue are asked again in C++, so the script must agree with the model
    // whatever the default pattern is. ValidatePassword is TRUE here, where the test sets no
    // password.
    EXPECT_EQ(lines, (std::vector<std::string>{"Hello World", "World", "TRUE", std::to_string(tmpl->PatternCount()),
                                               tmpl->XYValue(1, 1) ? "TRUE" : "FALSE", "TRUE"}));
}

// A template's thumb and pattern stay its own: a script reads them, writing copies a picture in, and
// neither nil nor a Free takes one away.
TEST_F(UWallSchedTemplates, ThumbAndPatternCopyPicturesInAndStayTheTemplates) {
    auto from = MakeOwned<THTMLTemplate>();
    from->SetTemplateCols(2);
    from->SetTemplateRows(2);
    // This pixel switches off one place of the 2 x 2 pattern: of 4 places 3 remain, and place (0,
    // 0) answers FALSE.
    from->Pattern()->Bitmap()->SetPixel(0, 0, 0xFF000000);
    from->Thumb()->SetSize(3, 2);
    auto to = MakeOwned<THTMLTemplate>();
    // The addresses are kept from before the script runs, to show later that the assignments
    // filled these two objects and did not put others in their place.
    TcvBitmap32Gr* ownThumb = to->Thumb();
    TcvBitmap32Gr* ownPattern = to->Pattern();
    Owned<TcvScripter> s = MakeOwned<TcvScripter>();
    std::vector<std::string> lines;
    s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    s->BindGlobalObject("Source", from.get());
    s->BindGlobalObject("Dest", to.get());
    s->SetSourceCode(R"(uses uWallSched;
begin
  WriteLn(Dest.PatternCount);
  Dest.Pattern := Source.Pattern;
  Dest.Thumb := Source.Thumb;
  WriteLn(Dest.PatternCount);
  WriteLn(Dest.XYValue(0, 0));
  WriteLn(Dest.Thumb = Dest.Thumb);
  WriteLn(Dest.Thumb <> Source.Thumb);
end.)");
    s->Execute();
    // Dest starts with its default count of 20 and is never given columns or rows, so the 3 comes
    // from the copied pattern alone. The last two values show that Dest.Thumb is one lasting
    // object and not the source's.
    EXPECT_EQ(lines, (std::vector<std::string>{"20", "3", "FALSE", "TRUE", "TRUE"}));
    EXPECT_EQ(to->Thumb(), ownThumb);
    EXPECT_EQ(to->Pattern(), ownPattern);
    // The copy takes the size of the source's thumb as well, 3 x 2.
    EXPECT_EQ(to->Thumb()->Width(), 3);
    EXPECT_EQ(to->Thumb()->Height(), 2);

    // Statement is the whole body of a small script, and Error is a fragment that must occur in
    // the message it raises.
    struct TCase {
        const char* Statement;
        const char* Error;
    };
    const TCase cases[] = {
        {"Dest.Thumb := nil;", "expected but nil found"},
        {"Dest.Pattern := nil;", "expected but nil found"},
        {"Dest.Thumb.Free;", "Cannot free TcvBitmap32Gr: the program owns it"},
        {"Dest.Pattern.Free;", "Cannot free TcvBitmap32Gr: the program owns it"},
    };
    // The scripter is used again after each error. Dest stays bound, so only the source changes
    // from case to case.
    for (const TCase& c : cases) {
        s->SetSourceCode(std::string("uses uWallSched; begin ") + c.Statement + " end.");
        try {
            s->Execute();
            // Reached only if Execute did not throw. The failure is recorded and the loop goes on,
            // so one case does not hide the others.
            ADD_FAILURE() << c.Statement << " ran through";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.Error), std::string::npos) << c.Statement << ": " << e.Message();
        }
    }
    EXPECT_EQ(to->Thumb(), ownThumb);
    EXPECT_EQ(to->Thumb()->Width(), 3) << "a refused write leaves the picture as it was";
    EXPECT_EQ(to->PatternCount(), 3);
}

TEST_F(UWallSchedTemplates, IPTCValuesWrittenByScriptAreWhatExiftoolReads) {
    const std::string file = FDir.File("iptc.jpg");
    testkit::MustRunTool("convert -size 16x16 xc:white '" + file + "'");
    // The file gets a keyword of its own first, so that the merge below has something it could
    // wrongly clear. Without -overwrite_original exiftool would leave a backup copy beside the
    // file.
    testkit::MustRunTool("exiftool -q -overwrite_original -IPTC:Keywords=sun '" + file + "'");
    // Other starts from the empty set and gets only a ByLine, so merging it into Tags brings one
    // real value among many empty ones. TagsToList runs twice on the same list to show that a
    // second call adds no names again.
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
    // The checks below index into lines, so a short result must end the test here.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "TRUE");
    EXPECT_EQ(lines[1], "Beach");
    // The size limit for Keywords is read from the model's own table, so no number has to be
    // repeated here.
    auto table = MakeOwned<TIPTCTags>();
    table->ReadEmptyIPTCSet();
    EXPECT_EQ(lines[2], std::to_string(table->FindTag("Keywords")->TableValue()));
    // Removing the size moves the later entries down by one: the keyword is now at 2, the result
    // of WriteToFile at 3, the two counts at 4 and 5, and the search for ObjectName at 6.
    lines.erase(lines.begin() + 2);
    EXPECT_EQ(lines[2], "sun") << "an empty source value does not clear the file's";
    EXPECT_EQ(lines[3], "TRUE");
    // The names are at least ObjectName, ByLine and Keywords. The list may hold more, so only a
    // lower bound is checked.
    EXPECT_GE(std::stoi(lines[4]), 3);
    EXPECT_EQ(lines[5], lines[4]) << "each tag name is listed once";
    EXPECT_EQ(lines[6], "TRUE");
    // Three -s options make exiftool print bare values, one to a line in the order asked for. The
    // script's ByLine is the tag exiftool calls By-line.
    EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -IPTC:ObjectName -IPTC:By-line -IPTC:Keywords '" + file + "'"),
              "Beach\nAnn\nsun\n");
}

} // namespace
} // namespace zf
