// cvdxGraphics by script: bitmaps read through the format registry, adjustments and undo on them, the
// graphic that holds a bitmap, integer maps, and what a script may not do to the program's objects.
#include <gtest/gtest.h>

#include "imaging/adjust/tone.h"
#include "imaging/bitmap32.h"
#include "imaging/bitmap_formats.h"
#include "imaging/bitmap_undo.h"
#include "imaging/geometry/geometry_transforms.h"
#include "imaging/geometry/resamplers.h"
#include "model/tests/model_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "testkit/run_tool.h"
#include "testkit/write_contract.h"
#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

// Runs Pascal scripts against the cvdxGraphics library and checks the outcome against ImageMagick
// or against the same calls made in C++. Text comes back as the script's WriteLn lines, while
// pixels come back through C++ bitmaps that Targets binds under a name and the script fills with
// Assign. Rgb and MagickRgb bring both sides to the same hex text, so a comparison of strings is a
// comparison of pixels. Later tests keep one C++ object bound over several scripts, compare error
// texts, and put the script's picture saves through the shared write contract.
class CvdxGraphicsBitmaps : public TModelTest {
protected:
    // An opaque picture with a different colour in every pixel, drawn by ImageMagick.
    std::string Picture(const std::string& name) {
        // The file goes into the test's own directory, and the path is spliced into both shell
        // commands and script text between single quotes.
        const std::string file = FDir.File(name);
        // The sides differ, so swapped axes would show. The one point in another colour breaks a
        // row of the top-to-bottom gradient, so a mirrored row would show too. Without an alpha
        // channel, three bytes a pixel describe the picture fully.
        testkit::MustRunTool("convert -size 11x7 gradient:'#102030-#F0C080' -fill '#3399CC' -draw 'point 2,3' "
                             "-alpha off -depth 8 '" + file + "'");
        return file;
    }
    // ImageMagick's reading of the file (operations applied) as RGB bytes.
    std::string MagickRgb(const std::string& file, const std::string& operations = "") {
        // The -v keeps od from folding repeated rows into an asterisk, and -An drops the offsets,
        // so what remains is one " xx" group for each byte. Two such readings compare directly;
        // against Rgb the rows must first go through OneLine.
        return testkit::MustRunTool("convert '" + file + "' " + operations + " -depth 8 rgb:- | od -An -v -tx1");
    }
    static std::string Rgb(const TvxBitmap32& b) {
        std::string hex;
        // Room for a space, two hex digits and the terminating zero.
        char part[8];
        // Row by row from the top, left to right, which is the order in which ImageMagick writes
        // rgb data.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const TvxColor p = b.Pixels(x, y);
                // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The top byte is
                // left out, as rgb data has no alpha: 0xFF3399CC becomes " 33 99 cc".
                for (int shift : {16, 8, 0}) {
                    std::snprintf(part, sizeof part, " %02x", unsigned((p >> shift) & 0xFF));
                    hex += part;
                }
            }
        return hex;
    }
    // od's rows joined into one line.
    static std::string OneLine(std::string od) {
        // Every od row starts its bytes with a space, so dropping the line breaks alone leaves an
        // even run of " xx" groups, as Rgb builds it.
        std::string line;
        for (char c : od)
            if (c != '\n') line += c;
        return line;
    }
    // Binds C++ bitmaps under names for the script to copy its results into.
    static testing_scripts::TScriptSetUp Targets(std::initializer_list<std::pair<const char*, TvxBitmap32*>> targets) {
        // Copied into a vector because an initializer_list does not own its elements; the returned
        // closure then carries its own list. The bitmaps themselves are held by pointer and must
        // outlive the script run.
        std::vector<std::pair<std::string, TvxBitmap32*>> list(targets.begin(), targets.end());
        return [list](TatPascalScripter& s) {
            for (const auto& [name, bitmap] : list) s.AddObject(name, bitmap, BoundClass("cvdxGraphics", "tvxbitmap32"));
        };
    }
};

TEST_F(CvdxGraphicsBitmaps, ANegativeTwiceAndAnUndoGiveThePictureBack) {
    const std::string file = Picture("p.png");
    // Owned by the test and filled anew in both rounds of the loop below, since Assign replaces
    // what the round before left.
    auto original = MakeOwned<TvxBitmap32>(), negated = MakeOwned<TvxBitmap32>(), twice = MakeOwned<TvxBitmap32>();
    auto undone = MakeOwned<TvxBitmap32>();
    const std::string saved = FDir.File("negated.png");
    std::vector<std::string> lines;
    // One round for each undo store; the name is spliced into the script as an identifier, so the
    // script must know it as a constant.
    for (const char* store : {"vxBitmapUndoMemory", "vxBitmapUndoFileSystem"}) {
        // AddUndoBitmap comes before Apply because the step has to hold the picture as it was
        // before the change. The double negative at the end starts from the undone picture, so
        // Twice depends on the undo as well.
        lines = RunScript(R"(uses SysUtils, Classes, cvdxGraphics;
var B: TvxBitmap32; N: TvxNegativeTransform; U: TvxBitmapUndoList;
begin
  B := TvxBitmap32.Create;
  B.LoadFromFile(')" + file + R"(');
  Original.Assign(B);
  U := TvxBitmapUndoList.Create;
  U.StoreType := )" + store + R"(;
  WriteLn('[' + U.UndoHint + '] ' + BoolToStr(U.CanUndo, True));
  U.AddUndoBitmap(B, 'negative');
  N := TvxNegativeTransform.Create;
  N.Apply(B);
  Negated.Assign(B);
  B.SaveToFile(')" + saved + R"(');
  WriteLn(U.UndoHint + ' ' + BoolToStr(U.CanUndo, True));
  U.Undo(B, '');
  Undone.Assign(B);
  WriteLn(U.RedoHint + ' ' + BoolToStr(U.CanRedo, True));
  N.Apply(B);
  N.Apply(B);
  Twice.Assign(B);
  N.Free; U.Free; B.Free;
end.)",
                          Targets({{"Original", original.get()}, {"Negated", negated.get()}, {"Twice", twice.get()},
                                   {"Undone", undone.get()}}));
        // The three lines follow the step through the list: nothing to undo at first, then
        // 'negative' as the undo hint, then the same title as the redo hint after Undo.
        EXPECT_EQ(lines, (std::vector<std::string>{"[] False", "negative True", "negative True"})) << store;
        EXPECT_EQ(Rgb(*original), OneLine(MagickRgb(file))) << store;
        EXPECT_EQ(Rgb(*negated), OneLine(MagickRgb(file, "-negate"))) << store;
        // ImageMagick reads both files here, so this checks the saved file itself, apart from the
        // library's own reading.
        EXPECT_EQ(MagickRgb(saved), MagickRgb(file, "-negate")) << "written as a PNG through the registry";
        EXPECT_EQ(testkit::MustRunTool("identify -format %m '" + saved + "'"), "PNG");
        EXPECT_EQ(Rgb(*undone), Rgb(*original)) << store;
        // A negative is its own inverse: 0x33 becomes 255 - 51 = 204, or 0xCC, and 255 - 204
        // brings back 0x33. No rounding is involved, so the pixels must match exactly.
        EXPECT_EQ(Rgb(*twice), Rgb(*original)) << store;
    }
}

TEST_F(CvdxGraphicsBitmaps, ALanczosResizeByScriptEqualsTheSameResizeInCpp) {
    const std::string file = Picture("p.png");
    auto scripted = MakeOwned<TvxBitmap32>();
    // From 11x7 to 29x5 the width grows while the height shrinks, so the filter is used both ways
    // in one pass. The script names the filter by a string, where the C++ side below uses the enum
    // value.
    RunScript(R"(uses SysUtils, Classes, cvdxGraphics;
var B: TvxBitmap32; R: TvxResizeTransform;
begin
  B := NewVxBitmap(')" + file + R"(');
  B.LoadFromFile(')" + file + R"(');
  R := TvxResizeTransform.Create;
  R.Width := 29; R.Height := 5; R.Interpolated := True; R.Filter := 'ifLanczos3';
  R.Apply(B);
  Scripted.Assign(B);
end.)",
              Targets({{"Scripted", scripted.get()}}));
    Owned<TvxBitmap32> expected(NewVxBitmap(file));
    expected->LoadFromFile(file);
    auto resize = MakeOwned<TvxResizeTransform>();
    resize->SetWidth(29);
    resize->SetHeight(5);
    resize->SetInterpolated(true);
    resize->SetFilter(ifLanczos3);
    resize->Apply(expected.get());
    // The sizes are asserted first, because Rgb carries no dimensions: two pictures of different
    // shape could give strings of equal length.
    ASSERT_EQ(scripted->Width(), 29);
    ASSERT_EQ(scripted->Height(), 5);
    EXPECT_EQ(Rgb(*scripted), Rgb(*expected));
    // Another filter gives other pixels: the script's filter did reach the transform.
    Owned<TvxBitmap32> linear(NewVxBitmap(file));
    linear->LoadFromFile(file);
    resize->SetFilter(ifLinear);
    resize->Apply(linear.get());
    // Comparing with the C++ result is enough, since the check above has found it equal to the
    // script's.
    EXPECT_NE(Rgb(*linear), Rgb(*expected));
}

TEST_F(CvdxGraphicsBitmaps, TextIsMeasuredAndDrawnAsInCpp) {
    // The C++ half draws text itself, so the kit and then its GDI+ part are started before either
    // side touches text.
    VxKitInit();
    VxKitInitGdiPlus();
    auto scripted = MakeOwned<TvxBitmap32>();
    // The script's calls differ in shape from the C++ ones: TextExtent returns a point object
    // instead of filling an argument, and TextOut takes the position before the text.
    auto lines = RunScript(R"(uses SysUtils, cvdxGraphics;
var G: TvxBitmap32Gr; P: TObject;
begin
  G := TvxBitmap32Gr.Create;
  G.NewImage(160, 48);
  G.Bitmap.FillCheckerBoard(8, $FFFFFFFF, $FFC0C0C0);
  P := G.Bitmap.TextExtent('Harbour 7');
  WriteLn(FloatToStr(P.X) + ' ' + FloatToStr(P.Y));
  G.Bitmap.TextOut(4.5, 6, 'Harbour 7');
  Scripted.Assign(G.Bitmap);
  G.Free;
end.)",
                           Targets({{"Scripted", scripted.get()}}));
    auto expected = MakeOwned<TvxBitmap32>();
    expected->SetSize(160, 48);
    expected->FillCheckerBoard(8, 0xFFFFFFFFu, 0xFFC0C0C0u);
    // Taken before the text is drawn, so the last check can tell a drawn text from a bare
    // checkerboard that both sides would share.
    const std::string before = Rgb(*expected);
    TvxPoint extent;
    expected->TextExtent("Harbour 7", extent);
    expected->TextOut("Harbour 7", 4.5f, 6);
    char text[64];
    // Fifteen significant digits are what FloatToStr prints, and widening the float to double
    // first makes both sides format the same value.
    std::snprintf(text, sizeof text, "%.15g %.15g", double(extent.X), double(extent.Y));
    EXPECT_EQ(lines, (std::vector<std::string>{text}));
    // A single line of nine characters is wider than it is high, so exchanged coordinates would
    // fail here.
    EXPECT_GT(extent.X, extent.Y);
    EXPECT_EQ(Rgb(*scripted), Rgb(*expected));
    EXPECT_NE(Rgb(*scripted), before) << "the text left a mark";
}

TEST_F(CvdxGraphicsBitmaps, AGraphicCopiesTheBitmapsAScriptWritesIntoIt) {
    const std::string file = Picture("p.png");
    // Under AddressSanitizer a graphic that took the script's bitmap would free it a second time.
    auto lines = RunScript(R"(uses SysUtils, Classes, cvdxGraphics;
var G: TvxBitmap32Gr; B, Held: TvxBitmap32; P, Q: TObject;
begin
  G := TvxBitmap32Gr.Create;
  WriteLn(BoolToStr(G._Bitmap = nil, True) + ' ' + BoolToStr(G.IsEmpty, True));
  B := NewVxBitmap(')" + file + R"(');
  B.LoadFromFile(')" + file + R"(');
  G.Bitmap := B;
  Held := G.Bitmap;
  WriteLn(BoolToStr(Held <> B, True));
  B.Free;
  P := G.Bitmap.Size; Q := G.Bitmap.Size;
  WriteLn(FloatToStr(P.X) + 'x' + FloatToStr(P.Y) + ' ' + BoolToStr(P <> Q, True));
  P.X := 1;
  WriteLn(FloatToStr(G.Bitmap.Size.X) + ' ' + FloatToStr(Q.X));
  G.Draw(1, 2);
  G._Bitmap := nil;
  WriteLn(BoolToStr(G._Bitmap = nil, True));
  G.NewImage(3, 2);
  WriteLn(FloatToStr(G.Bitmap.Size.X) + ' ' + BoolToStr(G.Empty, True));
  G.Free;
end.)");
    // "11x7" is read after B.Free, so it comes from the graphic's copy. P and Q are separate
    // objects although both come from Size, and setting P.X to 1 changes neither the bitmap nor Q:
    // hence "11 11". After _Bitmap is set to nil, NewImage gives the graphic a bitmap again.
    EXPECT_EQ(lines, (std::vector<std::string>{"True True", "True", "11x7 True", "11 11", "True", "3 False"}));
}

TEST_F(CvdxGraphicsBitmaps, FormatsAndUndoLists) {
    // File names match whatever their case, and FindExtension wants the dot: 'png' finds nothing,
    // '.PnG' finds .PNG. A StoreType of 256 + vxBitmapUndoMemory reads back as 0, and the folder
    // gains a closing slash. Assigning Items[2] to Items[0] carries the title over, but the two
    // items keep different GUIDs.
    auto lines = RunScript(R"(uses SysUtils, Classes, cvdxGraphics;
var F: TvxBitmapFormats; U: TvxBitmapUndoList; B: TvxBitmap32; Steps: TStringList;
begin
  F := vxBitmapFormats;
  WriteLn(F.FormatForFileName('/x/a.JPG').Title);
  WriteLn(BoolToStr(F.FormatForFileName('/x/a.qqq') = nil, True) + ' ' + BoolToStr(F.FindExtension('png') = nil, True));
  WriteLn(F.FindExtension('.PnG').Extension + ' ' + BoolToStr(F.UnregisterByID(4711), True));
  WriteLn(BoolToStr(BitmapFilterString = F.FileFilterString, True));
  B := TvxBitmap32.Create;
  U := TvxBitmapUndoList.Create;
  U.StoreType := 256 + vxBitmapUndoMemory;
  U.StorageFolder := '/tmp/undo-here';
  WriteLn(IntToStr(U.StoreType) + ' ' + U.StorageFolder);
  U.AddUndoBitmap(B, 'one');
  U.AddUndoBitmap(B, 'two');
  U.AddUndoBitmap(B, 'three');
  Steps := TStringList.Create;
  U.EnumUndoSteps(Steps);
  WriteLn(Steps.CommaText);
  U.UndoToStep(B, 1);
  WriteLn(U.UndoHint + ',' + U.RedoHint + ',' + U.ActiveItem.Title);
  U.Items[0] := U.Items[2];
  WriteLn(BoolToStr(U.Items[0].Title = U.Items[2].Title, True) + ' ' + BoolToStr(U.Items[0].GUID <> U.Items[2].GUID, True));
  U.Reset;
  WriteLn('[' + U.UndoHint + '][' + U.RedoHint + '] ' + BoolToStr(U.CanUndo or U.CanRedo, True));
  Steps.Free; U.Free; B.Free;
end.)");
    // The same steps on a list in C++.
    auto list = MakeOwned<TvxBitmapUndoList>();
    list->SetStoreType(vxUndoStoreMemory);
    auto bitmap = MakeOwned<TvxBitmap32>();
    // An empty bitmap serves for all three steps, as in the script; the titles and the position in
    // the list are what is compared.
    for (const char* step : {"one", "two", "three"}) list->AddUndoBitmap(bitmap.get(), step);
    list->UndoToStep(bitmap.get(), 1);
    // The hints are taken from the C++ list and not written out, so the script is held to whatever
    // UndoToStep does there.
    const std::string hints = list->UndoHint() + "," + list->RedoHint() + "," + list->ActiveItem()->Title();
    EXPECT_EQ(lines, (std::vector<std::string>{"JPG - Joint Photographic Experts Group", "True True", ".PNG False",
                                               "True", "0 /tmp/undo-here/", "one,two,three", hints, "True True",
                                               "[][] False"}));
    // Both sides would also agree if UndoToStep did nothing on either; a list still standing at
    // its newest step would give exactly this text.
    EXPECT_NE(hints, "three,,three") << "the list stepped back";
}

TEST_F(CvdxGraphicsBitmaps, IntegerMapsKeepTheirIndexesAndSizeInBounds) {
    // One map serves all the scripts of this test, so the 3x2 size and the value 7 set by the
    // first are still there for the later ones.
    auto map = MakeOwned<TvxIntegerMap>();
    int resized = 0;
    map->OnResize = [&](TObject*) { ++resized; };
    std::vector<std::string> lines;
    // Left without its closing "end." so that the failing statement can be appended. A width of -5
    // is taken as 0 and the call returns True; asking for 0 x 10 next changes nothing and returns
    // False.
    const std::string setUp = R"(uses SysUtils, Classes, cvdxGraphics;
begin
  WriteLn(BoolToStr(Map.SetSize(-5, 10), True) + ' ' + IntToStr(Map.Width) + ' ' + IntToStr(Map.Height) + ' ' +
    BoolToStr(Map.Empty, True));
  WriteLn(BoolToStr(Map.SetSize(0, 10), True));
  Map.SetSize(3, 2);
  Map.Clear(5);
  Map.Value[2, 1] := 7;
  WriteLn(IntToStr(Map.Value[2, 1]) + ' ' + IntToStr(Map.Value[0, 0]));
)";
    auto bind = [&](TatPascalScripter& s) { s.AddObject("Map", map.get(), BoundClass("cvdxGraphics", "tvxintegermap")); };
    // Columns run from 0 to 2 at width 3, so 3 is the first one outside. The lines written before
    // the error are still delivered.
    EXPECT_EQ(ScriptError(setUp + "  WriteLn(Map.Value[3, 0]);\nend.", &lines, bind), "Map index (3, 0) out of bounds");
    EXPECT_EQ(lines, (std::vector<std::string>{"True 0 10 True", "False", "7 5"}));
    // SetSize(-5, 10) changed the size, but to an empty map, and SetSize(0, 10) changed nothing;
    // the call with 3 x 2 is the one counted.
    EXPECT_EQ(resized, 1) << "only the size with both sides above 0 is a resize";
    struct Case {
        const char* statement;
        const char* error;
    };
    // Reads and writes are tried below 0 and at the first row outside. 70000 x 70000 is
    // 4,900,000,000 cells, more than 32 bits hold, while 300000000 x 2 is 600,000,000, which would
    // fit and is refused all the same. The 2 is the height left by the first script.
    const Case cases[] = {
        {"Map.Value[0, 2] := 1", "Map index (0, 2) out of bounds"},
        {"Map.Value[-1, 0] := 1", "Map index (-1, 0) out of bounds"},
        {"WriteLn(Map.Value[0, -1])", "Map index (0, -1) out of bounds"},
        {"Map.SetSize(70000, 70000)", "The picture is too large: 70000 x 70000 pixels"},
        {"Map.Width := 300000000", "The picture is too large: 300000000 x 2 pixels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptError(std::string("uses SysUtils, Classes, cvdxGraphics; begin ") + c.statement + "; end.", nullptr, bind), c.error)
            << c.statement;
    // A refused size or index must leave the map as it was, with neither its size nor its content
    // touched.
    EXPECT_EQ(map->Width(), 3);
    EXPECT_EQ(map->Value(2, 1), 7);
}

TEST_F(CvdxGraphicsBitmaps, WhatAScriptMayNotDo) {
    // A null error means that the script has to fail but the wording is left open.
    struct Case {
        const char* script;
        const char* error;
    };
    // The handler messages show the extension in capitals, so 'b.Tiff2' is reported as .TIFF2. The
    // other cases cover sizes, nil, objects of the wrong class, calls out of turn, a freed object,
    // a read-only property and the program's shared objects.
    const Case cases[] = {
        {"var B: TvxBitmap32; begin B := NewVxBitmap('a.qqq'); end.", "No handler for image format .QQQ"},
        {"var G: TvxBitmap32Gr; begin G := NewVxBitmapGraphic('/x/b.Tiff2'); end.", "No handler for image format .TIFF2"},
        {"var G: TvxBitmap32Gr; begin G := TvxBitmap32Gr.Create; G.SetSize(100000, 100000); end.",
         "The picture is too large: 100000 x 100000 pixels"},
        {"var G: TvxBitmap32Gr; begin G := TvxBitmap32Gr.Create; G.Bitmap := nil; end.", "Object expected but nil found"},
        {"var B: TvxBitmap32; begin B := TvxBitmap32.Create; B.AfterConstruction; end.",
         "AfterConstruction runs when the object is made"},
        {"var B: TvxBitmap32; begin B := TvxBitmap32.Create; B.Unlock; end.", "Lock released that the script did not take"},
        {"var B: TvxBitmap32; begin B := TvxBitmap32.Create; B.FillCheckerBoardRect(B, 2, 0, 0); end.",
         "Object of class TvxBitmap32 is not a TvxRectWrapper"},
        {"var B: TvxBitmap32; begin B := TvxBitmap32.Create; B.Free; B.BeginUpdate; end.", nullptr},
        {"var U: TvxBitmapUndoList; B: TvxBitmap32; begin U := TvxBitmapUndoList.Create; B := TvxBitmap32.Create;"
         " U.AddUndoBitmap(B, 'a'); U.Items[0].FileName := '/etc/passwd'; end.",
         "Property 'FileName' cannot be written"},
        {"begin vxBitmapFormats := nil; end.", "The program's own object cannot be replaced by a script"},
        {"begin vxDefaultResampler := TvxLinearResampler.Create; end.",
         "The program's own object cannot be replaced by a script"},
    };
    for (const Case& c : cases) {
        // ScriptError returns the text "no error" for a script that ends normally, which is what
        // the null cases are compared with.
        const std::string error = ScriptError(std::string("uses SysUtils, Classes, cvdxGraphics;\n") + c.script);
        if (c.error)
            EXPECT_EQ(error, c.error) << c.script;
        else
            EXPECT_NE(error, "no error") << c.script;
    }
}

// A script's picture saves replace the file only with a whole new picture, as the picture item's save does.
TEST_F(CvdxGraphicsBitmaps, AScriptsPictureSavesKeepTheWriteContract) {
    const std::string source = Picture("source.png");
    // Builds the write function for one statement. The strings are captured by value in both
    // closures, because the inner one is called after saveBy has returned.
    auto saveBy = [source](const std::string& statement) {
        return [source, statement](const std::string& target) {
            // The script makes a bitmap, a graphic and a TTif whichever statement follows, so one
            // frame serves all the save routes. The target path comes in as the constant Target.
            const std::string error = ScriptError(
                "uses SysUtils, cvdxGraphics, ucvTif;\nvar B: TvxBitmap32; G: TvxBitmap32Gr; T: TTif;\nbegin\n"
                "B := TvxBitmap32.Create; B.LoadFromFile('" + source + "');\n"
                "G := TvxBitmap32Gr.Create; G.LoadFromFile('" + source + "'); T := TTif.Create(nil);\n" + statement + "\n"
                "T.Free; G.Free; B.Free;\nend.",
                nullptr, [target](TatPascalScripter& s) { s.AddConstant("Target", Variant(target)); });
            // A script error is reported as a failed write instead of failing the test here,
            // leaving the judgement to the contract check.
            return error == "no error";
        };
    };
    // An empty string means that the whole new picture is there; otherwise the text says what
    // identify found, its error output included. Only the new picture is 11x7, as the old one is
    // 5x4.
    auto readBack = [](const std::string& file) -> std::string {
        const std::string read = testkit::RunTool("identify -format %wx%h '" + file + "' 2>&1");
        return read == "11x7" ? "" : "identify reads " + read;
    };
    struct Save {
        const char* Name;
        const char* Target;
        const char* Statement;
    };
    const Save saves[] = {
        {"TvxBitmap32.SaveToFile", "picture.png", "B.SaveToFile(Target);"},
        {"TvxBitmap32Gr.SaveToFile", "picture.png", "G.SaveToFile(Target);"},
        {"TTif.WriteGraphicFile", "picture.png", "T.WriteGraphicFile(G, Target, True, 0, 0);"},
        {"JPGSaveMaxSize", "picture.jpg", "JPGSaveMaxSize(G, Target, 100000, nil);"},
    };
    for (const Save& save : saves) {
        testkit::TWriterUnderTest writer;
        writer.Name = std::string("a script's ") + save.Name;
        writer.TargetName = save.Target;
        // The old file differs from the new one in size, so the size alone tells which of them
        // stands at the target.
        writer.MakeOld = [](const std::string& path) {
            testkit::MustRunTool("convert -size 5x4 xc:red '" + path + "'");
        };
        writer.Write = saveBy(save.Statement);
        writer.ReadBack = readBack;
        testkit::ExpectWriteContract(writer);
    }
}

} // namespace
} // namespace zf
