// uWallSched's picture items: values cross by the binding's rules, a script reads and changes a tagged
// picture's metadata as exiftool then reads it, and moves its file with the sidecar beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "macros/picture_macro_parser.h"
#include "platform/script/lexer.h"
#include "model/model_unit.h"
#include "model/tests/model_fixture.h"
#include "scripting/cv_scripter.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "testkit/test_child.h"
#include "xmp/packet/xmp_namespaces.h"
#include "xmp/schema/meta_mappings.h"

namespace zf {
namespace {

namespace fs = std::filesystem;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Pictures are made and read back by command-line tools instead of the library under test, so a
// mistake shared by the library's reader and writer cannot cancel itself out. Paths from FDir are
// pasted into Pascal string literals, so they must not contain a single quote.
class UWallSchedItems : public TMetadataModelTest {
protected:
    // A picture made by ImageMagick and tagged by exiftool: camera, date, position, a keyword and a rating.
    std::string TaggedPicture(const std::string& name) {
        const std::string file = FDir.File(name);
        testkit::MustRunTool("convert -size 64x48 xc:gray " + Quoted(file));
        // Exif stores latitude and longitude without a sign, so the N and E references go with
        // them. Tests compare with these literals, so a change here must be carried into their
        // expected lines.
        testkit::MustRunTool("exiftool -q -overwrite_original -Model='Field Camera 7' "
                             "'-DateTimeOriginal=2021:06:05 04:03:02' -GPSLatitude=48.5 -GPSLatitudeRef=N "
                             "-GPSLongitude=9.25 -GPSLongitudeRef=E -IPTC:Keywords=sun -XMP-xmp:Rating=2 " +
                             Quoted(file));
        return file;
    }
    std::string Tags(const std::string& file) {
        // Three -s options print bare values, one line per tag in the order asked, and -n gives
        // plain numbers, so the latitude reads 48.5 and not degrees and minutes. A tag the picture
        // lacks prints no line, which makes the whole comparison fail.
        return testkit::MustRunTool("exiftool -s -s -s -Model -DateTimeOriginal -GPSLatitude -GPSLongitude "
                                    "-IPTC:Keywords -XMP-xmp:Rating -n " + Quoted(file));
    }
};

TEST_F(UWallSchedItems, ArgumentsConvertByTheBindingRules) {
    // The writes of 2.5 and 3.5 settle the rounding: they become 2 and 4, so halves go to the even
    // neighbour. True becomes 1, while Null and text that is no number become 0 without raising an
    // error.
    auto lines = RunScript(R"(uses uWallSched;
var Item: TImageItem; Dims: string;
begin
  Item := TImageItem.Create(nil);
  Item.Tag := '12,5'; WriteLn(Item.Tag);
  Item.Tag := 2.5; WriteLn(Item.Tag);
  Item.Tag := 3.5; WriteLn(Item.Tag);
  Item.Tag := True; WriteLn(Item.Tag);
  Item.Tag := Null; WriteLn(Item.Tag);
  Item.Tag := 'twelve'; WriteLn(Item.Tag);
  WriteLn(SyncStateToInteger([0, 2]));
  WriteLn(SyncStateToInteger(5));
  Item._InSync := 5; WriteLn(Item._InSync);
  Item._InSync := 257; WriteLn(Item._InSync);
  Item.Free;
end.)");
    // The last four values show sets and bytes: [0, 2] sets bits 0 and 2, 1 + 4 = 5, and a plain 5
    // stands for the same set. Writing 257 to _InSync leaves 257 - 256 = 1, since one byte is
    // kept.
    EXPECT_EQ(lines, (std::vector<std::string>{"12", "2", "4", "1", "0", "0", "5", "5", "5", "1"}));
}

TEST_F(UWallSchedItems, ALiteralWhereAVariableIsAskedRunsTheMemberThenFails) {
    const std::string folder = FDir.File("thumbs") + "/";
    fs::create_directories(folder);
    std::vector<std::string> lines;
    // F is a real variable, so the argument refused is the literal '0x0', and the message counts
    // arguments from zero. The member is called first and its changed arguments are stored
    // afterwards, which is where a literal fails.
    EXPECT_EQ(ScriptError("uses uWallSched; var F: Variant; begin F := '" + folder +
                              "'; WriteLn(StoreBlankThumb(F, '0x0', 16, 0, False, 0)); WriteLn('after'); end.",
                          &lines),
              "Method expects argument 1 as variable reference");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(fs::exists(folder + "tmbBlank.png")) << "the routine ran before the write-back failed";
}

TEST_F(UWallSchedItems, AScriptReadsAndChangesATaggedPicture) {
    const std::string file = TaggedPicture("tagged.jpg");
    const std::string before = Tags(file);
    ASSERT_EQ(before, "Field Camera 7\n2021:06:05 04:03:02\n48.5\n9.25\nsun\n2\n");
    // The program is set to keep the catalog rating in the picture's XMP.
    ImageXMPMapping->AddMapping("__Rating", xmpns::Xap, "xmp:Rating");
    // The rating is set before WriteXMP so that the packet written holds the 4. Both writes print
    // a line only on success, so a failed one shows as a missing line in the comparison.
    auto lines = RunScript(R"(uses uWallSched;
var Item: TImageItem;
begin
  Item := TImageItem.Create(nil);
  Item.FileName := ')" + file + R"(';
  WriteLn(Item.ExifValue('Model'));
  WriteLn(Item.IPTCValue('Keywords'));
  Item._Rating := 4;
  if Item.AddIPTCValue('Keywords', 'harbour') then WriteLn('keyword written');
  if Item.WriteXMP then WriteLn('xmp written');
  Item.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"Field Camera 7", "sun", "keyword written", "xmp written"}));
    // Camera, date and position must come through both writes untouched. The keyword reads
    // 'harbour' and not 'sun, harbour': AddIPTCValue replaces the value that was there, whatever
    // its name suggests.
    EXPECT_EQ(Tags(file), "Field Camera 7\n2021:06:05 04:03:02\n48.5\n9.25\nharbour\n4\n");
}

TEST_F(UWallSchedItems, RenamingCopyingAndDeletingTakeTheSidecarAlong) {
    const std::string folder = FDir.File("ops");
    fs::create_directories(folder);
    testkit::MustRunTool("convert -size 16x16 xc:red " + Quoted(folder + "/a.jpg"));
    testkit::WriteFileBytes(folder + "/a.xmp", "sidecar");
    // After the rename the script sets FileName to the new path itself, so the copy step does not
    // depend on whether RenameFile updates the item.
    auto lines = RunScript(R"(uses uWallSched;
var Item: TImageItem; Copy: TImageItem;
begin
  Item := TImageItem.Create(nil);
  Item.FileName := ')" + folder + R"(/a.jpg';
  WriteLn(Item.RenameFile(')" + folder + R"(/b.jpg', True));
  Item.FileName := ')" + folder + R"(/b.jpg';
  WriteLn(Item.CopyFile(')" + folder + R"(/c.jpg', True, False, True, False));
  Copy := TImageItem.Create(nil);
  Copy.FileName := ')" + folder + R"(/c.jpg';
  WriteLn(Copy.DeleteFile(False, False, True));
  Copy.Free; Item.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "TRUE"}));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    // a.jpg and a.xmp become the b pair, the copy goes to c.jpg, and the delete takes it away with
    // its sidecar, which leaves just the b pair. A sidecar left behind would show up as a.xmp or
    // c.xmp.
    EXPECT_EQ(names, (std::set<std::string>{"b.jpg", "b.xmp"}));
    EXPECT_EQ(testkit::ReadFileBytes(folder + "/b.xmp"), "sidecar");
}

TEST_F(UWallSchedItems, ExportsExpansionsAndTheMetadataDumpByScript) {
    const std::string file = TaggedPicture("export.jpg");
    const std::string out = FDir.File("out") + "/";
    InitMacroUnit();
    // Dims holds 'unset' before the export, so the '64x48' printed afterwards can only come from
    // the call writing to the script's variable. The brackets round the StoreThumb result make an
    // empty string visible.
    auto lines = RunScript(R"(uses SysUtils, StrUtils, Classes, uWallSched;
var Item: TImageItem; Dims, Small, Unread1, Unread2: string; Lines, Values: TStringList; Thumb: TObject;
begin
  Item := TImageItem.Create(nil);
  Item.FileName := ')" + file + R"(';
  Dims := 'unset';
  Small := Item.StoreSmallImage(')" + out + R"(', nil, Dims, nil, nil, False, 0, 0, 0, False, False, False,
    nil, nil, nil, nil, nil, nil, False, nil, nil, nil, False, False);
  WriteLn(Small);
  WriteLn(Dims);
  Dims := 'unset';
  WriteLn('[' + Item.StoreThumb(')" + out + R"(', 80, nil, Dims, nil, nil, False, False, False, 0, nil) + ']');
  WriteLn(Item.ParseMask('%Filename at %FileExtension', nil, nil, nil, nil, nil));
  Lines := TStringList.Create; Values := TStringList.Create; Thumb := nil;
  WriteLn(Item.EnumExif(Lines, Values, Unread1, Unread2, Thumb, nil));
  WriteLn(AnsiContainsText(Lines.Text, 'Field Camera 7'));
  if Item.ImageModel = nil then WriteLn('no portfolio');
  WaterMarkText := 'Proof';
  WriteLn(WaterMarkText);
  Lines.Free; Values.Free; Item.Free;
end.)");
    // The lines are read by index below, so the count has to hold first. 'no portfolio' is printed
    // only when ImageModel is nil, and without it there would be seven lines.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], out + "export.jpg");
    EXPECT_EQ(lines[1], "64x48") << "the written size comes back in the variable";
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' " + Quoted(lines[0])), "JPEG 64x48");
    EXPECT_EQ(lines[2], "[]") << "no thumbnail without its size settings";
    EXPECT_EQ(lines[3], "export at jpg");
    EXPECT_EQ(lines[4], "TRUE");
    EXPECT_EQ(lines[5], "TRUE");
    EXPECT_EQ(lines[6], "no portfolio");
    EXPECT_EQ(lines[7], "Proof");
    EXPECT_EQ(WaterMarkText, "Proof");
    // WaterMarkText is a program global that the script wrote directly, so it is emptied here to
    // keep later tests in the process from seeing 'Proof'.
    WaterMarkText.clear();
    DoneMacroUnit();
}

TEST_F(UWallSchedItems, ACollectionTurnsEveryPictureUprightByItsOrientation) {
    const std::string root = FDir.File("turn") + "/";
    fs::create_directories(root);
    for (const char* name : {"a.jpg", "b.jpg"}) {
        testkit::MustRunTool("convert -size 64x48 xc:blue '" + root + name + "'");
        // The # makes exiftool take 6 as the raw number. In Exif, 6 means the stored picture must
        // be turned 90 degrees clockwise to stand upright.
        testkit::MustRunTool("exiftool -q -overwrite_original -Orientation#=6 '" + root + name + "'");
    }
    RunScript(R"(uses uWallSched;
var Coll: TImageCollection;
begin
  Coll := TImageCollection.Create(nil);
  Coll.ReadFromFolder(')" + root + R"(', False, True, -1, -1, 0, False, True);
  Coll.AutoRotateOnExif(False, 100);
  Coll.Free;
end.)");
    // A quarter turn swaps 64x48 to 48x64. The tag must go to 1 along with it, since a viewer that
    // still found 6 would turn the upright picture again.
    for (const char* name : {"a.jpg", "b.jpg"})
        EXPECT_EQ(testkit::MustRunTool("exiftool -s -s -s -n -ImageWidth -ImageHeight -Orientation '" + root + name + "'"),
                  "48\n64\n1\n")
            << name;
}

TEST_F(UWallSchedItems, VarArgumentsAndOwnedPartsOfTheItem) {
    const std::string file = TaggedPicture("owned.jpg");
    // Ownership is checked by comparing object references. Two reads of DataElement must give one
    // object, two calls of FileInfoFileStamp two. Assigning Graphic must leave the item's own
    // graphic in place, so freeing Other afterwards does not take it away.
    auto lines = RunScript(R"(uses SysUtils, uWallSched;
var Item, Other: TImageItem; Tif, Rec, First: TObject; Ratio: Double; Before: TObject;
begin
  Item := TImageItem.Create(nil);
  Item.FileName := ')" + file + R"(';
  Item.InitExif(Tif, -1, nil, False, 3);
  if Tif <> nil then WriteLn('reader');
  Item.DeInitExif(Tif);
  if Tif = nil then WriteLn('given back');
  Ratio := 0;
  Item.Load(False, False, False);
  if Item.IsLandscape(Ratio) then WriteLn('landscape ' + FloatToStr(Ratio));
  WriteLn(Item.UpdateExifRotationOrientation(0, False, False, nil));
  if Item.DataElement = Item.DataElement then WriteLn('one element');
  WriteLn(Item.WriteExifDateTime(Now, 0, 0, False, nil));
  if not Item.IsPlugIn then WriteLn('no plug-in');
  if not Item.ApplyRecipeFrom(nil, '') then WriteLn('no recipe');
  if Item.FileInfoFileStamp(False, Rec) > 0 then First := Rec;
  Item.FileInfoFileStamp(False, Rec);
  if (First <> nil) and (Rec <> First) then WriteLn('a new record each time');
  Item.UpdateThumb(nil, nil, nil, False);
  if Item.HasThumb then WriteLn('thumbnail made');
  Other := TImageItem.Create(nil);
  Item.EnumThumbnail(Other.Graphic);
  WriteLn(Other.ImageDimensions);
  Before := Item.Graphic;
  Item.Graphic := Other.Graphic;
  if Item.Graphic = Before then WriteLn('own graphic kept');
  Other.Free; Item.Free;
end.)");
    // 64 / 48 gives the ratio 1.33333333333333, and the thumbnail keeps it: 120 wide means 48 *
    // 120 / 64 = 90 high, although that is larger than the picture itself. 'given back' shows that
    // DeInitExif sets the script's variable to nil.
    EXPECT_EQ(lines, (std::vector<std::string>{"reader", "given back", "landscape 1.33333333333333", "1", "one element",
                                               "FALSE", "no plug-in", "no recipe", "a new record each time",
                                               "thumbnail made", "120x90", "own graphic kept"}));
    EXPECT_EQ(ScriptError("uses uWallSched; var Item: TImageItem; begin Item := TImageItem.Create(nil); "
                          "Item.Graphic := nil; end."),
              "Object expected but nil found");
}

TEST_F(UWallSchedItems, TheMetadataReaderReadsTheListedTagsInTheGivenMode) {
    const std::string file = TaggedPicture("filtered.jpg");
    // Each run has a new scripter and a new TImageItem, so a reading that survives from one run to
    // the next is kept by the program and not by the item. The checks of modes 2 and 1 below rely
    // on that.
    auto run = [&](const std::string& body) {
        Owned<TcvScripter> s = MakeOwned<TcvScripter>();
        std::vector<std::string> lines;
        s->OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
        s->SetSourceCode("uses uWallSched, ucvTif;\n"
                         "var Item: TImageItem; Tif: TTif; Tags: TTifTags;\n"
                         "begin\n  Item := TImageItem.Create(nil);\n  Item.FileName := '" + file + "';\n" + body +
                         "\n  Item.Free;\nend.");
        s->Execute();
        return lines;
    };
    // 272 is the camera model (first directory), 36867 the original date (EXIF directory); a tag left out
    // keeps its entry without a value.
    EXPECT_EQ(run(R"(
  Tags := TTifTags.Create(TTifTag, 'wanted');
  Tags.Add.TagNumber := 36867;
  Item.InitExif(Tif, -1, Tags, False, 0);
  WriteLn(Tif.TagValue(36867, 63));
  WriteLn('[' + Tif.TagValue(272, 63) + ']');
  Item.DeInitExif(Tif);
  Tags.Clear;
  Item.InitExif(Tif, -1, Tags, False, 0);
  WriteLn('[' + Tif.TagValue(36867, 63) + ']');
  WriteLn('[' + Tif.TagValue(272, 63) + ']');
  Item.DeInitExif(Tif);
  Tags.Free;
  Item.InitExif(Tif, -1, nil, False, 0);
  WriteLn(Tif.TagValue(272, 63));
  Item.DeInitExif(Tif);)"),
              (std::vector<std::string>{"2021:06:05 04:03:02", "[]", "[]", "[]", "Field Camera 7"}));

    // Mode 2 stores the reading, mode 1 takes a stored one: a change that keeps the file's time is seen
    // only by a reading that does not take it.
    EXPECT_TRUE(run("  Item.InitExif(Tif, -1, nil, False, 2);\n  Item.DeInitExif(Tif);").empty());
    testkit::MustRunTool("exiftool -q -P -overwrite_original -Model='Other Camera' " + Quoted(file));
    // The file already holds 'Other Camera' when this script starts. The old name from mode 1
    // therefore comes from the store, and mode 0 right after it shows the file being read anew.
    EXPECT_EQ(run(R"(
  Item.InitExif(Tif, -1, nil, False, 1);
  WriteLn(Tif.TagValue(272, 63));
  Item.DeInitExif(Tif);
  Item.InitExif(Tif, -1, nil, False, 0);
  WriteLn(Tif.TagValue(272, 63));
  Item.DeInitExif(Tif);)"),
              (std::vector<std::string>{"Field Camera 7", "Other Camera"}));
}

// The picture item's metadata members and properties as the library's table lists them: each one bound.
TEST(UWallSchedItemsListing, EveryListedMetadataMemberIsBound) {
    const char* members[] = {
        "InitExif", "DeInitExif", "EnumExifTif", "EnumExif", "EnumExifThumb", "UpdateExifThumb",
        "UpdateExifThumbFromGraphic", "HasExif", "HasExifThumb", "ExifValueTyped", "ExifValue", "WriteExifComment",
        "WriteExifDateTime", "RemoveExifAndIPTC", "CreateExif", "ShortExif", "GetHintText", "AutoRotateOnTifExif",
        "AutoRotateOnExif", "UpdateExifRotationOrientation", "HasIPTC", "HasXMP", "_HasXMP", "_LoadRawXMP", "HasGPS",
        "IsGEOTagged", "IPTCValue", "GPSValue", "XMPValue", "XMPValueRaw", "WriteIPTC", "WriteXMP", "MapToIPTC",
        "MapToXMP", "MapFromIPTC", "MapFromXMP", "MapFromXMPValue", "ReadFromIPTC", "ReadFromXMP", "AddIPTCValue",
        "RemoveIPTCValue", "IsJpeg", "IsPng", "IsTif", "IsPlugIn", "IsCrw", "IsNef", "IsRaw", "IsVideo", "IsDng",
        "IsSaveable", "IsNonImage", "CanUpdateExif", "_CanUpdateExif", "IsLandscape", "ExifFileName", "XMPFileName",
        "XMPFileNameSave", "XMPSyncFileName", "FileNameOnScreen", "_IsMainVersion", "_IsPropped", "ThumbWidth",
        "Graphic", "ThumbStream", "ImageFileSize", "ImageDimensions", "ImageCollection", "HintText",
        "StatusBarHintText", "DataElement", "_Rating", "_Label", "_VersionCount", "_PropCount", "_IsVersion",
        "_MainVersionGUID", "_InSync", "_Bookmark", "_FileName", "_ExifPhotoDate", "Tag", "MediumSerialHex",
        "StackGroup"};
    // Names are looked up in lower case, so the class is asked for that way and the members go
    // through LowerName. A member passes as a method or as a property; signatures are not
    // compared.
    const TatClass* item = testing_scripts::BoundClass("uWallSched", "timageitem");
    ASSERT_NE(item, nullptr);
    for (const char* member : members) {
        const std::string lower = script::LowerName(member);
        EXPECT_TRUE(item->FindMethod(lower) || item->FindProperty(lower)) << member;
    }
}

TEST_F(UWallSchedItems, ADesktopWithoutABackgroundSettingIsToldNotSkipped) {
    // The parent process only starts the same test again in a child with a changed environment and
    // expects exit code 0; the child skips this branch and runs the rest. Schema folders are found
    // through the environment, so the variables have to be in place before the process starts.
    if (!testkit::InTestChild()) {
        // All three variables point at one empty folder, so the schemas of an installed desktop
        // stay hidden and the outcome is the same on a machine that has them.
        const std::string empty = FDir.File("no-schemas");
        fs::create_directories(empty);
        EXPECT_EQ(testkit::RunCurrentTestInChild(
                      {{"GSETTINGS_SCHEMA_DIR", empty}, {"XDG_DATA_DIRS", empty}, {"XDG_DATA_HOME", empty}}),
                  0);
        return;
    }
    const std::string file = FDir.File("wall.jpg");
    testkit::MustRunTool("convert -size 16x16 xc:green " + Quoted(file));
    EXPECT_EQ(ScriptError("uses uWallSched; var Item: TImageItem; begin Item := TImageItem.Create(nil); Item.FileName := '" +
                          file + "'; Item.SetAsWallpaper(-1, -1, True, True); end."),
              "This desktop keeps no background picture setting (org.gnome.desktop.background)");
}

} // namespace
} // namespace zf
