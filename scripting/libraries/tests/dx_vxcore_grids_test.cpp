// dx_vxcore's grids, histogram and resampling kernels as scripts use them: string-grid cells addressed
// column first and refused outside the grid, a plain grid filled through the script's value events, header
// items and columns reached by checked positions, the histogram's counts of a fixture, and a script's Lanczos
// and Mitchell resampling equal to the kernels run in C++.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/controls/grid.h"
#include "vector/controls/grid_header.h"
#include "vector/core/bitmap.h"
#include "vector/core/color.h"
#include "vector/core/resampling.h"
#include "vector/scene/histogram.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class DxVxcoreGrids : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the tests share one started kit.
    static void SetUpTestSuite() { testing_scripts::StartKitForScripts(); }
};

// Turns a ClassName into the lower-case form in which class names are passed to BoundClass. The
// cast to unsigned char matters because tolower is undefined for negative values other than EOF.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Put in front of each script here, since a Pascal uses clause has to come before the
// declarations.
const std::string kUses = "uses SysUtils, Classes, Variants, dx_vxcore;\n";

// A string grid of `columns` string columns and `rows` rows, made by the script as G.
const std::string kMakeGrid =
    "function MakeGrid(Columns, Rows: Integer): TvxStringGrid; var i: Integer;\n"
    "begin Result := TvxStringGrid.Create(nil); Result.SetBounds(0, 0, 400, 300); Result.RowCount := Rows;\n"
    "  for i := 1 to Columns do Result.AddObject(TvxStringColumn.Create(Result)); end;\n";

TEST_F(DxVxcoreGrids, StringGridCellsAreColumnThenRow) {
    // Owned by the test and handed to script after script, so the state left by the first run,
    // three columns and six rows, is what the later checks and error cases work on.
    Owned<TvxStringGrid> grid = MakeOwned<TvxStringGrid>();
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("G", grid.get(), testing_scripts::BoundClass("dx_vxcore", "tvxstringgrid"));
    };
    // Reading M back would give "xy" even if both indexes were swapped in writing and reading
    // alike. G settles the order: with columns 0 to 2 and rows 0 to 5, Cells[2, 5] exists only
    // when the column comes first. The empty text after the bar is a cell never written.
    auto lines = RunScript(kUses + kMakeGrid +
                               "var M: TvxStringGrid; i: Integer;\n"
                               "begin M := MakeGrid(6, 6); M.Cells[2, 5] := 'x'; M.Cells[5, 2] := 'y';\n"
                               "WriteLn(M.Cells[2, 5] + M.Cells[5, 2] + '|' + M.Cells[2, 4]);\n"
                               "WriteLn(M.ColumnCount); WriteLn(M.ItemClass); M.Free;\n"
                               "G.RowCount := 6; for i := 1 to 3 do G.AddObject(TvxStringColumn.Create(G));\n"
                               "G.Cells[2, 5] := 'x'; G.Cells[0, 0] := 'Größe'; end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"xy|", "6", "TvxStringColumn"}));
    // The grid the program holds took the texts where C++ reads them.
    EXPECT_EQ(grid->Cells(2, 5), "x");
    // Column 5 is past G's three columns. The C++ accessor answers with an empty text there,
    // whereas the script's Cells raises an error, as the cases below show.
    EXPECT_EQ(grid->Cells(5, 2), "");
    EXPECT_EQ(grid->Cells(0, 0), "Größe");
    // The same cell read as a Variant, the way a grid hands out values, must agree with the text
    // accessor.
    Variant v;
    grid->GetValue(2, 5, v);
    EXPECT_EQ(VarToStr(v), "x");

    // Column 3 and row 6 are the first positions past the end of G, and -1 is the one before its
    // start; reads and writes are both tried. Each script runs on the same grid, so a case that
    // changed its size would disturb those after it.
    struct Case {
        const char* access;
        const char* error;
    } cases[] = {
        {"G.Cells[99, 0] := 'x'", "Column index out of bounds (99)"},
        {"S := G.Cells[99, 0]", "Column index out of bounds (99)"},
        {"S := G.Cells[0, 6]", "Row index out of bounds (6)"},
        {"G.Cells[-1, 0] := 'x'", "Column index out of bounds (-1)"},
        {"G.Cells[1, -1] := 'x'", "Row index out of bounds (-1)"},
        {"O := G.Columns[3]", "Column index out of bounds (3)"},
        // A row count no picture would take is refused before a cell is made for it.
        {"G.RowCount := 2147483647; S := G.Cells[0, 5]", "A grid holds at most 1048576 rows, not 2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptError(kUses + "var S: string; O: TObject; begin " + c.access + "; end.", nullptr, setUp), c.error)
            << c.access;
    // None of the refused statements may leave a trace: the text in the first cell and the six
    // rows are as the first script left them, even after the huge row count.
    EXPECT_EQ(grid->Cells(0, 0), "Größe");
    EXPECT_EQ(grid->RowCount(), 6);
}

TEST_F(DxVxcoreGrids, PlainGridValuesComeFromTheScriptsEvents) {
    // With no handler the value is Null, hence the first TRUE. Once Get is assigned, column 3 and
    // row 4 give 3 * 100 + 4 = 304, which would be 403 with the two swapped. SetValue stores
    // nothing the test looks at; it is seen only through the line that Put writes.
    auto lines = RunScript(kUses +
                           "procedure Get(Sender: TObject; Col, Row: Integer; var Value: Variant);\n"
                           "begin Value := Col * 100 + Row; end;\n"
                           "procedure Put(Sender: TObject; Col, Row: Integer; Value: Variant);\n"
                           "begin WriteLn(Format('set %d %d %s', [Col, Row, VarToStr(Value)])); end;\n"
                           "var G: TvxGrid; V: Variant;\n"
                           "begin G := TvxGrid.Create(nil); V := G.GetValue(1, 2); WriteLn(VarIsNull(V));\n"
                           "G.OnGetValue := 'Get'; G.OnSetValue := 'Put';\n"
                           "WriteLn(G.GetValue(3, 4)); G.SetValue(7, 8, 'seven'); WriteLn(G.ItemClass); G.Free; end.");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "304", "set 7 8 seven",
                                               "TvxColumn;TvxCheckColumn;TvxProgressColumn;TvxPopupColumn;TvxImageColumn"}));
}

TEST_F(DxVxcoreGrids, ColumnsHeaderItemsAndSelection) {
    // C starts at index 1 and is moved to 0, and the object comparison proves that the column
    // itself moved. Selecting row 4 makes the selection count 1, and SelectNone brings it to 0. A
    // ColumnIndex of 99 is not refused like a cell position: it ends at 2, the last of three
    // columns.
    auto lines = RunScript(kUses + kMakeGrid +
                           "var G: TvxStringGrid; C: TvxColumn; H: TvxHeader;\n"
                           "begin G := MakeGrid(3, 10); C := G.Columns[1];\n"
                           "WriteLn(G.IndexOfColumn(C)); WriteLn(G.ColumnByIndex(1) = C);\n"
                           "G.SetIndexOfColumn(C, 0); WriteLn(G.IndexOfColumn(C)); WriteLn(G.Columns[0] = C);\n"
                           "G.Selected := 4; WriteLn(G.Selected); WriteLn(G.CountSelected);\n"
                           "WriteLn(G.SelectedList.Count); G.SelectNone; WriteLn(G.CountSelected);\n"
                           "G.ColumnIndex := 99; WriteLn(G.ColumnIndex);\n"
                           "H := TvxHeader.Create(nil); WriteLn(H.ItemClass); H.Free;\n"
                           "G.Free; end.");
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "TRUE", "0", "TRUE", "4", "1", "1", "0", "2", "TvxHeaderItem"}) ) ;
    // Past the header's last item, however many it starts with.
    Owned<TvxHeader> twin = MakeOwned<TvxHeader>();
    // The twin, made in C++, tells how many items a new header has, and that count is also the
    // first invalid index. The finally block frees the script's header although the read raises.
    EXPECT_EQ(ScriptError(kUses + "var H: TvxHeader; O: TObject;\n"
                                  "begin H := TvxHeader.Create(nil); try O := H.Items[H.ItemCount]; finally H.Free; end; end."),
              "Header item index out of bounds (" + std::to_string(twin->ItemCount()) + ")");
}

// A fixture of known levels: per pixel its red, green, blue and alpha.
Owned<TvxBitmap> LevelsFixture() {
    // Red runs from 0 to 240 in steps of 40, green from 0 to 240 in steps of 60, and blue is 0,
    // 100 or 200, so every level fits a byte. The channels spread differently, 5 pixels to each
    // red level and 7 to each green one, so channels mixed up by mistake would show in the counts.
    auto b = MakeOwned<TvxBitmap>(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            b->SetPixels(x, y, vxColor(uint8_t(x * 40), uint8_t(y * 60), uint8_t((x + y) % 3 * 100), 255));
    return b;
}

// The program's histogram counts a bitmap a script gave it only while it lives: after the script frees
// it, the histogram reads none and counts nothing.
TEST_F(DxVxcoreGrids, AHistogramForgetsTheBitmapAScriptFreed) {
    // Lives in C++ beyond the script's run, so its state can be examined once the bitmap is gone.
    Owned<TvxHistogram> histogram = MakeOwned<TvxHistogram>();
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Hist", histogram.get(), testing_scripts::BoundClass("dx_vxcore", "tvxhistogram"));
    };
    // Assigning the bitmap counts it at once: 4 * 3 gives the 12 read straight afterwards. The
    // comparison with nil comes after Free, when the histogram must already have dropped its
    // pointer.
    auto lines = RunScript(kUses +
                               "var B: TvxBitmap;\n"
                               "begin B := TvxBitmap.Create(4, 3, False); Hist.Bitmap := B; WriteLn(Hist.Pixs);\n"
                               "B.Free; WriteLn(Hist.Bitmap = nil); end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"12", "TRUE"}));
    EXPECT_EQ(histogram->Bitmap(), nullptr);
    // Counting again (the mode changes) finds no bitmap.
    histogram->SetMode(hmLuminosity);
    // A pointer kept to the freed bitmap would be read here.
    histogram->Calculate();
    // -1 means that nothing has been counted, the same answer a new or cleared histogram gives in
    // the next test. It differs from 0 and from the 12 counted earlier.
    EXPECT_EQ(histogram->PixelCount(), -1);
}

TEST_F(DxVxcoreGrids, HistogramMadeByScriptCountsTheFixture) {
    Owned<TvxBitmap> fixture = LevelsFixture();
    // Takes the last histogram the script makes, so that it is still there for C++ to examine
    // after the script has ended.
    Owned<TvxObject> holder = MakeOwned<TvxObject>();
    auto setUp = [&](TatPascalScripter& s) {
        s.AddObject("Pic", fixture.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbitmap"));
        s.AddObject("Holder", holder.get(), testing_scripts::BoundClass("dx_vxcore", "tvxobject"));
    };
    // The handler fires inside the assignment of Bitmap, so "counted 35" (7 * 5 pixels) comes
    // before the TRUE of the comparison. It reads the global H, which is assigned by then. Clear
    // returns the count to -1, and the 640 by 480 bitmap gives 307200.
    auto lines = RunScript(kUses +
                               "var H, K: TvxHistogram; B: TvxBitmap;\n"
                               "procedure Counted(Sender: TObject); begin WriteLn('counted ' + IntToStr(H.Pixs)); end;\n"
                               "begin H := TvxHistogram.Create(nil); WriteLn(H.ClassName); WriteLn(H.Pixs);\n"
                               "H.OnCalculated := 'Counted'; H.Bitmap := Pic; WriteLn(H.Bitmap = Pic);\n"
                               "H.Clear; WriteLn(H.Pixs); H.Free;\n"
                               "B := TvxBitmap.Create(640, 480, False); K := TvxHistogram.Create(nil); K.Bitmap := B;\n"
                               "WriteLn(K.Pixs); K.Free; B.Free;\n"
                               "K := TvxHistogram.Create(Holder); Holder.AddObject(K); K.Bitmap := Pic; end.",
                           setUp);
    EXPECT_EQ(lines, (std::vector<std::string>{"TvxHistogram", "-1", "counted 35", "TRUE", "-1", "307200"}));

    ASSERT_EQ(holder->ChildrenCount(), 1);
    // The child must be a real C++ histogram, not merely an object the script calls by that name.
    auto* histogram = dynamic_cast<TvxHistogram*>(holder->Children(0));
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(histogram->PixelCount(), 35);
    // The counts by channel, tallied here from the fixture's own levels.
    std::array<std::array<int, 256>, 4> expected{};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // The factors must match those in LevelsFixture. Red level 40, for example, is reached
            // once in each of the five rows and ends at 5, while all 35 pixels fall on alpha 255.
            expected[hcRed][x * 40]++;
            expected[hcGreen][y * 60]++;
            expected[hcBlue][(x + y) % 3 * 100]++;
            expected[hcAlpha][255]++;
        }
    // Compares all 256 levels, so a count at a level the fixture never uses fails as well. ASSERT
    // stops at the first difference instead of reporting hundreds.
    for (int channel : {hcRed, hcGreen, hcBlue, hcAlpha})
        for (int level = 0; level < 256; ++level)
            ASSERT_EQ(histogram->Count(level, TvxHistogramChannel(channel)), expected[channel][level])
                << "channel " << channel << " level " << level;
    // Pixs can be read but not assigned. The finally block frees the histogram when the write
    // raises.
    EXPECT_NE(ScriptError(kUses + "var H: TvxHistogram; begin H := TvxHistogram.Create(nil); try H.Pixs := 3; finally H.Free; end; end.")
                  .find("cannot be written"),
              std::string::npos);
}

TEST_F(DxVxcoreGrids, ScriptResamplingEqualsTheKernelsInCpp) {
    Owned<TvxBitmap> fixture = LevelsFixture();
    struct Case {
        const char* filter;
        // A raw pointer that the loop below takes over, one kernel per row. It must be the kernel
        // that the row's filter name selects. The 7 by 5 fixture is enlarged to 17 by 12 and
        // reduced to 4 by 3.
        TvxBaseInterpolation* kernel;
        int width, height;
    } cases[] = {
        {"ifLanczos3", Create<TvxLanczosInterpolation>(), 17, 12},
        {"ifMitchell", Create<TvxMitchelInterpolation>(), 17, 12},
        {"ifLanczos3", Create<TvxLanczosInterpolation>(), 4, 3},
        {"ifMitchell", Create<TvxMitchelInterpolation>(), 4, 3},
    };
    for (const Case& c : cases) {
        // Takes ownership, so the kernel is destroyed at the end of its round and the pointer in
        // the table must not be used after that.
        Owned<TvxBaseInterpolation> kernel(c.kernel);
        Owned<TvxBitmap> scripted = MakeOwned<TvxBitmap>();
        // The script resizes its bitmap in place, so it gets a copy. The fixture has to stay 7 by
        // 5 as the source for the C++ kernel and for the following rounds.
        scripted->Assign(fixture.get());
        auto setUp = [&](TatPascalScripter& s) {
            s.AddObject("Pic", scripted.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbitmap"));
            // Bound under the kernel's own class, looked up by its run-time name, so one setup
            // serves both filters. The temporary string lives until the call has returned.
            s.AddObject("Kernel", kernel.get(), testing_scripts::BoundClass("dx_vxcore", Lower(kernel->ClassName()).c_str()));
        };
        auto lines = RunScript(kUses + "begin WriteLn(Kernel.Image = nil); Pic.Resize(" + std::to_string(c.width) + ", " +
                                   std::to_string(c.height) + ", " + c.filter + "); end.",
                               setUp);
        EXPECT_EQ(lines, std::vector<std::string>{"TRUE"});
        Owned<TvxBitmap> target = MakeOwned<TvxBitmap>(c.width, c.height);
        // Prepare ties the kernel to its source and target and has to come before Execute, which
        // then covers the whole target. Until this point the kernel has no image, which is the
        // TRUE the script printed.
        kernel->Prepare(fixture.get(), target.get());
        kernel->Execute(0, 0, c.width, c.height);
        EXPECT_TRUE(testing_scripts::SamePixels(scripted.get(), target.get())) << c.filter << " " << c.width;
        // Here Pic is the fixture, not the resized copy, because that is the bitmap given to
        // Prepare. The kernel is bound under a more general class this time, so Image must be
        // readable through that one too.
        EXPECT_EQ(RunScript(kUses + "begin WriteLn(Kernel.Image = Pic); end.",
                            [&](TatPascalScripter& s) {
                                s.AddObject("Pic", fixture.get(), testing_scripts::BoundClass("dx_vxcore", "tvxbitmap"));
                                s.AddObject("Kernel", kernel.get(),
                                            testing_scripts::BoundClass("dx_vxcore", "tvxcustominterpolation"));
                            }),
                  std::vector<std::string>{"TRUE"});
    }
}

} // namespace
} // namespace zf
