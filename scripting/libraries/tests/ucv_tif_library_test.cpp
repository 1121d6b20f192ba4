// ucvTif and uIPTCTable: a script reads a tagged picture's metadata, removes its GPS data and saves it as
// exiftool then reads it (the pixels untouched); tag-table rows cross in wrappers; indexes, nil streams and
// owned blocks are checked; var arguments come back.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "metadata/tag_tables.h"
#include "metadata/tif.h"
#include "metadata/tif_ifd.h"
#include "metadata/tif_tags.h"
#include "metadata/value_texts.h"
#include "model/tests/model_fixture.h"
#include "rtl/file_stream.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Fixture for tests that compare what a script does to a picture with what outside tools or direct
// C++ calls report. The helpers build the input file and reduce a file to comparable values: its
// tags as a set, its pixels as a hash.
class UcvTifLibrary : public TMetadataModelTest {
protected:
    // A picture made by ImageMagick and tagged by exiftool with camera, exposure, date, artist and position.
    std::string TaggedPicture(const std::string& name) {
        const std::string file = FDir.File(name);
        // The VarArguments test expects this size back as width 40 and height 30, so change them
        // together.
        testkit::MustRunTool("convert -size 40x30 gradient:red-blue " + Quoted(file));
        // Without -overwrite_original exiftool would leave a backup beside the picture. The
        // removal test expects the model name word for word.
        testkit::MustRunTool("exiftool -q -overwrite_original -Make=Fieldworks -Model='Field Camera 7' "
                             "-ExposureTime=1/250 '-DateTimeOriginal=2021:06:05 04:03:02' -Artist='A. Painter' "
                             "-GPSLatitude=48.5 -GPSLatitudeRef=N -GPSLongitude=9.25 -GPSLongitudeRef=E " +
                             Quoted(file));
        return file;
    }
    // Every tag exiftool reads, but the file's own facts, the GPS ones and those the program's writer
    // stamps on every save (its name, the EXIF version it writes).
    std::set<std::string> NonGpsTags(const std::string& file) {
        std::set<std::string> tags;
        // The -G1 switch starts a line with its group in brackets, which the filter below relies
        // on; -a keeps repeated tags and -n prints raw values.
        std::istringstream lines(testkit::MustRunTool("exiftool -a -G1 -s -n " + Quoted(file)));
        for (std::string line; std::getline(lines, line);) {
            // The spaces around the names make them match as whole words, not as part of a longer
            // tag name.
            bool stamped = line.find(" Software ") != std::string::npos || line.find(" ExifVersion ") != std::string::npos;
            // rfind with position 0 gives 0 when the line starts with the group, so a non-zero
            // result means it does not, and a line must miss all five groups to be kept. Composite
            // goes too because exiftool computes those values from other tags, the position among
            // them.
            if (line.rfind("[System]", 0) && line.rfind("[File]", 0) && line.rfind("[ExifTool]", 0) &&
                line.rfind("[GPS]", 0) && line.rfind("[Composite]", 0) && !stamped)
                tags.insert(line);
        }
        return tags;
    }
    std::string Pixels(const std::string& file) {
        // Hashing the decoded 8-bit samples ignores the metadata, so files with different tags can
        // match, while a picture compressed again with loss would normally give another hash. The
        // data arrives by pipe, so no file name gets into the result.
        return testkit::MustRunTool("convert " + Quoted(file) + " -depth 8 rgb:- | sha256sum");
    }
};

TEST_F(UcvTifLibrary, AScriptRemovesTheGpsDataOfATaggedPicture) {
    for (const char* name : {"tagged.jpg", "tagged.tif"}) {
        SCOPED_TRACE(name);
        const std::string file = TaggedPicture(name);
        const std::string model = FDir.File(std::string(name) + ".model");
        // Tags and pixels have to be taken now, because the script saves over this same file.
        const auto tagsBefore = NonGpsTags(file);
        const std::string pixelsBefore = Pixels(file);
        // Guards the later check for empty GPS output, which would also pass on a picture that
        // never had a position.
        ASSERT_NE(testkit::MustRunTool("exiftool -s -s -s -GPSLatitude -n " + Quoted(file)), "");
        // The same removal in C++, on a copy.
        const std::string copy = FDir.File(std::string("cpp-") + name);
        // Copied before the script runs, so both removals start from identical bytes.
        std::filesystem::copy_file(file, copy);
        std::string exposure;
        {
            auto tif = MakeOwned<TTif>();
            tif->SetFileName(copy);
            tif->Load(false, false);
            // Read through C++ to serve as the expected text for the script's TagValue call on the
            // same tag.
            exposure = tif->TagValue(33434);
            tif->RemoveGps();
            tif->Save();
        }
        // The second argument of FindTag is a set of places to search, passed as a bit mask: 63
        // sets bits 0 to 5 and finds the Exif tag 34665, while 0 searches nowhere and gives nil.
        // The model file is then loaded into a second object, which must still know the camera
        // model but no longer the GPS tag 34853.
        auto lines = RunScript(R"(uses ucvTif;
var T, Copy: TTif;
begin
  T := TTif.Create(nil);
  T.FileName := ')" + file + R"(';
  T.Load(False, False);
  WriteLn(T.FindTag(34665, 63) <> nil);
  WriteLn(T.FindTag(34665, 0) = nil);
  WriteLn(T.TagValue(33434, 63));
  WriteLn(T.CameraModel);
  WriteLn(T.HasGPS);
  WriteLn(T.RemoveGps);
  WriteLn(T.HasGPS);
  T.Save;
  T.SaveToFile(')" + model + R"(');
  Copy := TTif.Create(nil);
  Copy.LoadFromFile(')" + model + R"(');
  WriteLn(Copy.TagValue(272, 63));
  WriteLn(Copy.FindTag(34853, 63) = nil);
  Copy.Free;
  T.Free;
end.)");
        EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", exposure, "Field Camera 7", "TRUE", "TRUE",
                                                   "FALSE", "Field Camera 7", "TRUE"}));
        EXPECT_EQ(testkit::MustRunTool("exiftool -a -G1 -s -GPS:all " + Quoted(file)), "");
        EXPECT_EQ(NonGpsTags(file), tagsBefore);
        // Script and C++ must leave the same tags. The excluded ones depend on the file's name,
        // folder and times, which differ between the two files anyway.
        EXPECT_EQ(testkit::MustRunTool("exiftool -a -G1 -s -n -x FileName -x Directory -x FileModifyDate "
                                       "-x FileAccessDate -x FileInodeChangeDate " + Quoted(file)),
                  testkit::MustRunTool("exiftool -a -G1 -s -n -x FileName -x Directory -x FileModifyDate "
                                       "-x FileAccessDate -x FileInodeChangeDate " + Quoted(copy)));
        EXPECT_EQ(Pixels(file), pixelsBefore);
    }
}

TEST_F(UcvTifLibrary, SetsAndTagNumbersCrossAsMasks) {
    // Set members outside the declared range are dropped. UseCache keeps bits 0 and 1: 259 is 256
    // + 2 + 1 and reads back as 3, while 252 has neither bit and reads back as 0. In FindTag bit 0
    // finds the created Exif tag, bit 6 alone finds nothing, and 65 finds it again through bit 0.
    auto lines = RunScript(R"(uses ucvTif;
var T: TTif;
begin
  T := TTif.Create(nil);
  T.UseCache := 2; WriteLn(T.UseCache);
  T.UseCache := 259; WriteLn(T.UseCache);
  T.UseCache := 252; WriteLn(T.UseCache);
  WriteLn(cGpsTag); WriteLn(cXMPTag); WriteLn(tdfIFD); WriteLn(jaCommentApp); WriteLn(memUnicode);
  WriteLn(T.CreateExif.TagNumber);
  WriteLn(T.FindTag(34665, 1) = nil);
  WriteLn(T.FindTag(34665, 64) = nil);
  WriteLn(T.FindTag(34665, 65) <> nil);
  T.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"2", "3", "0", "34853", "700", "13", "10", "2", "34665", "FALSE",
                                               "TRUE", "TRUE"}));
}

TEST_F(UcvTifLibrary, TagTableRowsComeBackInNewWrappers) {
    TTagEntry exposure;
    // 0x829A is 33434, the number the script prints. Taking the row from C++ keeps its description
    // out of the expected values.
    ASSERT_TRUE(FindExifTagEntry(0x829A, exposure));
    // The var argument receives a new wrapper, so E no longer equals Before. A failed lookup does
    // not leave the previous row in place: name and description are empty and the tag is 0.
    // FindExifDesc gives an unknown name back unchanged.
    auto lines = RunScript(R"(uses Classes, uIPTCTable;
var E, Before: TTagEntryWrapper; L: TStringList;
begin
  E := TTagEntryWrapper.Create;
  Before := E;
  WriteLn(FindExifTagEntry($829A, E)); WriteLn(E.Name); WriteLn(E.Tag); WriteLn(E.Desc);
  WriteLn(E <> Before);
  WriteLn(FindExifTagEntry(64999, E)); WriteLn('[' + E.Name + E.Desc + ']'); WriteLn(E.Tag);
  WriteLn(FindExifTag('Model', E)); WriteLn(E.Tag);
  WriteLn(FindIptcTag('Keywords', E)); WriteLn(E.Tag);
  L := TStringList.Create;
  EnumGpsTagTable(L); WriteLn(L.Count);
  L.Free;
  WriteLn(siif(True, 'yes', 'no') + siif(False, 'yes', 'no'));
  WriteLn(InlineMarker); WriteLn(ExifTagCnt);
  WriteLn(FindExifDesc('no such tag'));
end.)");
    TStringList gps;
    EnumGpsTagTable(&gps);
    TTagEntry keywords;
    ASSERT_TRUE(FindIptcTag("Keywords", keywords));
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "ExposureTime", "33434", exposure.Desc, "TRUE", "FALSE", "[]",
                                               "0", "TRUE", "272", "TRUE", std::to_string(keywords.Tag),
                                               std::to_string(gps.Count()), "yesno", "INLINE;", "329",
                                               "no such tag"}));
}

// A row a script hands back has no value decoder: the value is translated by the row's texts alone, as
// C++ translates it with a row stripped of its decoder; the container's list finds it by file name.
TEST_F(UcvTifLibrary, RowsFromScriptsTranslateWithoutTheirDecoder) {
    const std::string file = TaggedPicture("translate.jpg");
    auto lines = RunScript(R"(uses ucvTif, uIPTCTable;
var L: TTifs; T: TTif; E: TTagEntryWrapper;
begin
  L := TTifs.Create(TTif, 'tifs');
  T := L.Add;
  T.FileName := ')" + file + R"(';
  T.Load(False, False);
  E := TTagEntryWrapper.Create;
  WriteLn(FindTagEntry(33434, E, 63));
  WriteLn(TranslateExifValue(T.FindTag(33434, 63), E));
  WriteLn(L.FindFileName(')" + file + R"(') = L[0]);
  L.Free;
end.)");
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(file);
    tif->Load(false, false);
    TTagEntry row;
    ASSERT_TRUE(FindExifTagEntry(33434, row));
    // row is a local copy, so clearing these two fields does not touch the tag table. Both must be
    // null before the call to match a row that has passed through a script wrapper.
    row.Decoder = nullptr;
    row.CodeProvider = nullptr;
    std::string text;
    TranslateExifValue(tif->FindTag(33434), row, text);
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", text, "TRUE"}));
}

TEST_F(UcvTifLibrary, TheMultiValueDatasetsCrossAsTheirFirst32Elements) {
    // IPTCMultiTags returns a reference to a set that outlives this test, so a copy is kept and
    // put back before the checks. Otherwise later tests in the process would see the script's
    // changes.
    const Set<uint8_t> saved = IPTCMultiTags();
    auto lines = RunScript(R"(uses uIPTCTable, ucvTif;
var T: TTifTag;
begin
  WriteLn(IPTCMultiTags);
  IPTCMultiTags := 0;
  WriteLn(IPTCMultiTags);
  T := TTifTag.Create(nil);
  T.TagNumber := 25; WriteLn(T.IsIPTCMultiTag);
  T.TagNumber := 80; WriteLn(T.IsIPTCMultiTag);
  IPTCMultiTags := 1 shl 25;
  T.TagNumber := 25; WriteLn(T.IsIPTCMultiTag);
  T.Free;
end.)");
    const Set<uint8_t> after = IPTCMultiTags();
    IPTCMultiTags() = saved;
    // The script sees elements 0 to 31 as one integer, bit n for element n: 12, 20, 25 and 26 give
    // 4096 + 1048576 + 33554432 + 67108864 = 101715968. After writing 0, dataset 25 is no longer
    // multi-value but 80 still is, since it lies beyond the mask.
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string((1 << 12) | (1 << 20) | (1 << 25) | (1 << 26)), "0",
                                               "FALSE", "TRUE", "TRUE"}));
    // A write replaces the low 32 elements and keeps the rest: 25 comes from the last assignment,
    // and the four higher ones survived both writes.
    EXPECT_EQ(after, (Set<uint8_t>{25, 80, 118, 254, 255}));
}

TEST_F(UcvTifLibrary, BadIndexesAndMissingObjectsFailTheScript) {
    const std::string file = TaggedPicture("bounds.jpg");
    // The script is left open after Load, so a case adds its statement and the closing end. All
    // cases thus start from a loaded picture.
    const std::string head = "uses Classes, ucvTif, uIPTCTable; var T: TTif; E: TTagEntryWrapper; V: Variant; begin "
                             "T := TTif.Create(nil); T.FileName := '" + file + "'; T.Load(False, False); ";
    struct Case {
        const char* Statements;
        const char* Error;
    };
    // Error holds a part of the expected message, not all of it. The index cases cover both ends:
    // Count is one past the last item and -1 is one before the first.
    const Case cases[] = {
        {"V := T.IFDs.Items[T.IFDs.Count];", "out of bounds"},
        {"V := T.IFDs[-1];", "out of bounds"},
        {"V := T.ExifIFD.Tags.Items[100000];", "out of bounds"},
        {"T.SaveTifHeaderToStream(nil, tboIntel);", "A stream expected but nil found"},
        {"T.ExifIFD.Tags.Items[0] := nil;", "nil"},
        {"E := nil; FindExifTagEntry(1, E);", "A tag entry wrapper is expected, not nil"},
        {"ExifCache := TStringList.Create;", "not a TCache"},
        {"IPTCCritical := nil;", "cannot be replaced"},
        {"T.DumpExif(nil, 63, False);", "A string list expected but nil found"},
    };
    for (const Case& c : cases) {
        std::string error = ScriptError(head + c.Statements + " end.");
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Statements << ": " << error;
    }
    // Assigning a global its own current value is accepted, even for IPTCCritical, which refuses
    // nil above. ScriptError returns "no error" when the script runs to its end.
    EXPECT_EQ(ScriptError(head + "ExifCache := ExifCache; IPTCCritical := IPTCCritical; T.Free; end."), "no error");
}

TEST_F(UcvTifLibrary, BlocksAnObjectOwnsAreCopiedNotReplaced) {
    // M is assigned to three properties and then freed. The sizes still read 3 afterwards because
    // the tag holds its own copies of the bytes, and PointerStream differs from M from the start.
    // Assigning nil is the exception to copying: it empties the property.
    auto lines = RunScript(std::string("uses Classes, ucvTif;\n") + R"(
procedure PutText(m: TStream; s: string); var i: Integer; begin for i := 1 to Length(s) do m.WriteByte(Ord(s[i])); end;
var T: TTif; G: TTifTag; M: TMemoryStream;
begin
  T := TTif.Create(nil);
  G := TTifTag.Create(nil);
  M := TMemoryStream.Create;
  PutText(M, 'abc');
  G.PointerStream := M;
  G.Data := M;
  T.JpgComment := M;
  WriteLn(G.PointerStream <> M); WriteLn(G.PointerStream.Size); WriteLn(G.Data.Size);
  WriteLn(T.JPGCommentString);
  M.Free;
  WriteLn(G.PointerStream.Size); WriteLn(G.Data.Size);
  G.PointerStream := nil;
  WriteLn(G.PointerStream = nil);
  G.Free; T.Free;
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "3", "3", "abc", "3", "3", "TRUE"}));
}

TEST_F(UcvTifLibrary, VarArgumentsComeBackAsTheMemberLeftThem) {
    const std::string file = TaggedPicture("dims.jpg");
    // Opened with fmShareDenyNone because the script loads the same file while this stream is
    // still open. It is declared before the run so that it outlives the script that uses it by
    // pointer.
    TFileStream picture(file, fmOpenRead | fmShareDenyNone);
    // W, H and Link start at -1, a value no correct result has, so an argument that was not
    // written back would show.
    auto lines = RunScript(R"(uses Classes, ucvTif;
var T: TTif; W, H: Integer; S: TMemoryStream; Start, Link: Int64;
begin
  T := TTif.Create(nil);
  W := -1; H := -1;
  T.JpegDynamicDimensionsFromStream(Picture, W, H);
  WriteLn(W); WriteLn(H);
  T.FileName := ')" + file + R"(';
  T.Load(False, False);
  S := TMemoryStream.Create;
  T.SaveTifHeaderToStream(S, tboIntel);
  Start := S.Size; Link := -1;
  T.IFDs[0].SaveToStream(S, T, Start, Link, tboIntel, 0, nil, 0, False);
  WriteLn(Start); WriteLn(Link);
  S.Free; T.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               // Bound as the Classes library's TStream, so the script can pass it
                               // where a stream parameter is declared.
                               s.AddObject("Picture", &picture, testing_scripts::BoundClass("Classes", "tstream"));
                           });
    // The same call from C++.
    auto tif = MakeOwned<TTif>();
    tif->SetFileName(file);
    tif->Load(false, false);
    TMemoryStream stream;
    tif->SaveTifHeaderToStream(&stream, tboIntel);
    // As in the script, start is the stream's size just after the header was written, and it goes
    // in as a var argument that the call may move.
    int64_t start = stream.Size(), link = -1;
    // The argument lists differ: the script passes the stream before the picture and has one more
    // 0 after the byte order.
    tif->IFDs()->Items(0)->SaveToStream(tif.get(), &stream, start, link, tboIntel, nullptr, 0, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"40", "30", std::to_string(start), std::to_string(link)}));
    // Equality alone would also hold if both sides left link at -1. A TIFF header takes 8 bytes,
    // so a real link position lies beyond them.
    EXPECT_GT(link, 8);
}

} // namespace
} // namespace zf
