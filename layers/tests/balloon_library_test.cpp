// The shape libraries of the resource folder, the callouts' text margins, the preset buttons' presets and
// the pickers' column count.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "layers/balloon_layer.h"
#include "layers/balloon_library.h"
#include "layers/balloon_presets.h"
#include "layers/balloon_shapes.h"
#include "layers/tests/layers_fixture.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/core/bounds.h"
#include "vector/core/gradient.h"
#include "vector/core/path_data.h"

namespace zf {
namespace {

using testkit::AlphaOf;

// Turns library files into name and path text pairs, loads the texts into path objects, and judges
// them by their points, their bounds or the alpha of the pixels they fill. The drawing tests share
// the ShapeLibraries fixture and read their data through ReadLibrary, while the file tests work in
// temporary folders with files they write or have the script generate. Balloon tests set a layer
// up between BeginUpdate and EndUpdate and afterwards read its bitmap, text rectangle or brushes.
// A callout's position in its library is also its index into the text margins, so the order of
// lines in that file matters.
struct TShape {
    std::string Name;
    std::string PathText;
};

// A failed load is recorded but does not stop the test, so the result may be too short. Callers
// that index into it check its size first.
std::vector<TShape> ReadLibrary(const std::string& name) {
    auto lines = MakeOwned<TStringList>();
    EXPECT_TRUE(LoadShapeLibrary(name, lines.get(), ZF_RESOURCE_SOURCE)) << name;
    std::vector<TShape> shapes;
    // Each line is split as name=value. A line without an equals sign comes out with an empty name
    // and its whole text as the value.
    for (int i = 0; i < lines->Count(); ++i)
        shapes.push_back({lines->Names(i), lines->ValueFromIndex(i)});
    return shapes;
}

// The points the path text asks for: one per move, line and close, three per curve.
int PointsWritten(const std::string& text) {
    // Works on absolute commands whose letter is written out each time: "M 0,0 L 10,0 L 10,10 L
    // 0,10 Z" gives 5. Coordinates that repeat a command without its letter would not be counted,
    // and lower-case letters count as nothing.
    int n = 0;
    for (char c : text)
        n += c == 'M' || c == 'L' || c == 'Z' ? 1 : c == 'C' ? 3 : 0;
    return n;
}

// Used by the tests that draw or build layers and presets; those that deal with files and numbers
// alone are plain tests under ShapeLibraryFiles.
class ShapeLibraries : public testkit::LayersTest {};

TEST_F(ShapeLibraries, EveryShapeReadsAsPathTextAndDrawsSomething) {
    // The number is the exact count a library must have. Zero means that no exact count is
    // required and just the common minimum of 15 below applies.
    const std::map<std::string, size_t> libraries{
        {kCalloutLibrary, size_t(kCalloutCount)}, {kDefaultShapeLibrary, 0}, {kDrawingLibrary, 0}};
    for (const auto& [library, count] : libraries) {
        const std::vector<TShape> shapes = ReadLibrary(library);
        if (count) {
            EXPECT_EQ(shapes.size(), count) << library;
        }
        EXPECT_GE(shapes.size(), 15u) << library;
        for (const TShape& shape : shapes) {
            SCOPED_TRACE(library + ": " + shape.Name);
            EXPECT_FALSE(shape.Name.empty());
            auto path = MakeOwned<TvxPathData>();
            path->SetData(shape.PathText);
            // A token the reader does not take would cut the path short.
            EXPECT_EQ(path->Count(), PointsWritten(shape.PathText));
            // Bounds of more than 10 units both ways rule out a path that has collapsed to a line
            // or a point, which the point count alone would accept.
            const TvxRect b = path->GetBounds();
            EXPECT_GT(b.Right - b.Left, 10);
            EXPECT_GT(b.Bottom - b.Top, 10);
            auto picture = MakeOwned<TvxBitmap>(80, 60);
            // The bitmap starts fully transparent, so the pixels counted at the end come from this
            // path alone.
            picture->Clear(0);
            TvxCanvas* canvas = picture->Canvas();
            canvas->Fill()->SetStyle(vxBrushSolid);
            canvas->Fill()->SetSolidColor(0xFF000000);
            ASSERT_TRUE(canvas->BeginScene());
            canvas->FillPath(path.get(), {0, 0, 80, 60}, 1);
            canvas->EndScene();
            // At least a sixth of the box: no shape is a sliver or lost to an even-odd overlap.
            EXPECT_GT(testkit::CoveredPixels(picture.get()), 80 * 60 / 6);
        }
    }
}

// The reference renderer reads the same path texts as the same shapes: every library drawn as a sheet of
// cells, each shape fitted into its cell, by the kit and by rsvg-convert.
TEST_F(ShapeLibraries, TheReferenceRendererDrawsTheSameShapes) {
    // The sheet has ten cells to a row, each 90 by 60 pixels. The drawing loop and the comparison
    // loop both derive a shape's cell from these constants.
    constexpr int kCols = 10, kW = 90, kH = 60;
    testkit::TempDir dir;
    for (const char* library : {kCalloutLibrary, kDefaultShapeLibrary, kDrawingLibrary}) {
        SCOPED_TRACE(library);
        const std::vector<TShape> shapes = ReadLibrary(library);
        // Rounds up so that a part-filled last row gets its space: 23 shapes give (23 + 9) / 10 =
        // 3 rows.
        const int rows = (int(shapes.size()) + kCols - 1) / kCols;
        auto ours = MakeOwned<TvxBitmap>(kCols * kW, rows * kH);
        ours->Clear(0);
        TvxCanvas* canvas = ours->Canvas();
        canvas->Fill()->SetStyle(vxBrushSolid);
        canvas->Fill()->SetSolidColor(0xFF000000);
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kCols * kW) +
                          "\" height=\"" + std::to_string(rows * kH) + "\">\n";
        ASSERT_TRUE(canvas->BeginScene());
        for (size_t i = 0; i < shapes.size(); ++i) {
            auto path = MakeOwned<TvxPathData>();
            path->SetData(shapes[i].PathText);
            const TvxRect b = path->GetBounds();
            // Shape 23 sits in column 3 of row 2, so x = 3 * 90 + 4 = 274 and y = 2 * 60 + 4 =
            // 124. The margin of 4 keeps smoothed edges inside the cell, so a difference is
            // charged to the right shape.
            const float x = float(int(i) % kCols * kW + 4), y = float(int(i) / kCols * kH + 4);
            canvas->FillPath(path.get(), {x, y, x + kW - 8, y + kH - 8}, 1);
            // Width and height are scaled separately to fill the 82 by 52 box, as FillPath is
            // expected to do. A path 41 units wide gets sx = 2 whatever its height.
            const float sx = (kW - 8) / (b.Right - b.Left), sy = (kH - 8) / (b.Bottom - b.Top);
            // SVG applies the transforms from right to left: the path's top left corner moves to
            // the origin, then the path is scaled, then it is moved into its cell. In another
            // order the offsets would be scaled too. The even-odd rule has to be named because SVG
            // fills by the nonzero rule otherwise, which would close holes.
            svg += "<path fill-rule=\"evenodd\" transform=\"translate(" + std::to_string(x) + " " +
                   std::to_string(y) + ") scale(" + std::to_string(sx) + " " + std::to_string(sy) +
                   ") translate(" + std::to_string(-b.Left) + " " + std::to_string(-b.Top) + ")\" d=\"" +
                   shapes[i].PathText + "\"/>\n";
        }
        // The scene has to be ended before the pixels are read for the comparison.
        canvas->EndScene();
        svg += "</svg>\n";
        const std::string svgFile = dir.File("sheet.svg"), pngFile = dir.File("sheet.png");
        testkit::WriteFileBytes(svgFile, svg);
        testkit::MustRunTool("rsvg-convert '" + svgFile + "' -o '" + pngFile + "' 2>&1");
        auto reference = MakeOwned<TvxBitmap>();
        reference->LoadFromFile(pngFile);
        // The loops below read both pictures at the same coordinates, so a difference in size must
        // stop the test here.
        ASSERT_EQ(reference->Width(), ours->Width());
        ASSERT_EQ(reference->Height(), ours->Height());
        // Edges are smoothed a little differently; a shape read otherwise differs in whole areas.
        std::vector<int> far(shapes.size());
        for (int py = 0; py < ours->Height(); ++py)
            for (int px = 0; px < ours->Width(); ++px) {
                // The division by kH comes first and drops the remainder, giving the row. Pixel
                // (275, 130) is in row 2, column 3, so its cell is 2 * 10 + 3 = 23.
                const size_t cell = size_t(py / kH * kCols + px / kW);
                // The last row can have cells without a shape, and those have no counter.
                if (cell < shapes.size())
                    far[cell] +=
                        std::abs(AlphaOf(ours->Pixels(px, py)) - AlphaOf(reference->Pixels(px, py))) > 160;
            }
        // Up to 12 strongly differing pixels per shape are allowed, out of the 5400 in a cell.
        for (size_t i = 0; i < shapes.size(); ++i)
            EXPECT_LE(far[i], 12) << i << " " << shapes[i].Name;
    }
}

// The kept libraries and margins are what the script draws: a hand edit would be lost when it runs again.
TEST(ShapeLibraryFiles, TheScriptDrawsTheKeptFiles) {
    // The script writes into a temporary folder, so the kept files are compared and not
    // overwritten.
    testkit::TempDir dir;
    const std::string source = ZF_RESOURCE_SOURCE;
    testkit::MustRunTool("python3 '" + source + "/make_shapes.py' --out '" + dir.Path().string() + "' 2>&1");
    for (const std::string& kept :
         {source + "/Callouts.cvshapes", source + "/Basic Shapes.cvshapes", source + "/Drawings.cvshapes",
          source + "/../../layers/callout_margins.inc"}) {
        // The script puts its results side by side in one folder, so just the part after the last
        // slash is used, even for the margins file kept elsewhere. The comparison is by bytes, so
        // a change of line ends counts as a difference.
        const std::string name = kept.substr(kept.rfind('/') + 1);
        EXPECT_EQ(testkit::ReadFileBytes(dir.File(name)), testkit::ReadFileBytes(kept)) << name;
    }
}

// The built-in path and padding are constants apart from the library. This ties both copies
// together: a change to the callout or its margins must be made to the constants as well.
TEST_F(ShapeLibraries, CalloutSixIsTheBuiltInBalloon) {
    const std::vector<TShape> shapes = ReadLibrary(kCalloutLibrary);
    ASSERT_GT(shapes.size(), size_t(kBuiltInBalloonIndex));
    EXPECT_EQ(shapes[kBuiltInBalloonIndex].PathText, kBuiltInBalloonPath);
    EXPECT_EQ(ShapeTextPadding(kBuiltInBalloonIndex), kBuiltInBalloonPadding);
}

// "X left" and "X right" are mirror images, and so are their text margins.
TEST_F(ShapeLibraries, TwinCalloutsAreMirrorImages) {
    const std::vector<TShape> shapes = ReadLibrary(kCalloutLibrary);
    // Maps a name to its index in the library, which is also needed for the margins. If a name
    // occurred twice, the later index would replace the earlier one.
    std::map<std::string, int> byName;
    for (size_t i = 0; i < shapes.size(); ++i)
        byName[shapes[i].Name] = int(i);
    int pairs = 0;
    for (const auto& [name, left] : byName) {
        // The length is tested first because size() - 5 would wrap round for a shorter name.
        if (name.size() < 5 || name.substr(name.size() - 5) != " left") continue;
        // Cutting four characters leaves the space in place, so "Oval left" becomes "Oval " and
        // then "Oval right".
        const auto twin = byName.find(name.substr(0, name.size() - 4) + "right");
        ASSERT_NE(twin, byName.end()) << name;
        const int right = twin->second;
        SCOPED_TRACE(name);
        ++pairs;
        auto a = MakeOwned<TvxPathData>(), b = MakeOwned<TvxPathData>();
        a->SetData(shapes[size_t(left)].PathText);
        b->SetData(shapes[size_t(right)].PathText);
        a->FlipHorizontal();
        const TvxRect ba = a->GetBounds(), bb = b->GetBounds();
        // After the flip the two outlines may lie apart, so the left edges are brought together.
        // There is no vertical shift: a twin at another height fails the Y comparison.
        a->Offset(bb.Left - ba.Left, 0);
        // Points are compared index by index, so twins must list the same points in the same
        // order, not merely outline the same area.
        ASSERT_EQ(a->Count(), b->Count());
        for (int i = 0; i < a->Count(); ++i) {
            // A close takes a place in the point list, but its coordinates are not compared.
            if (a->Points()[size_t(i)].Kind == vxPathPointClose) continue;
            EXPECT_NEAR(a->Points()[size_t(i)].Point.X, b->Points()[size_t(i)].Point.X, 0.02f) << i;
            EXPECT_NEAR(a->Points()[size_t(i)].Point.Y, b->Points()[size_t(i)].Point.Y, 0.02f) << i;
        }
        const TvxRect pl = ShapeTextPadding(left), pr = ShapeTextPadding(right);
        EXPECT_EQ(pl.Left, pr.Right);
        EXPECT_EQ(pl.Right, pr.Left);
        EXPECT_EQ(pl.Top, pr.Top);
        EXPECT_EQ(pl.Bottom, pr.Bottom);
    }
    // At least three quarters of the callouts must belong to a pair; for 40 callouts that would be
    // 30 shapes, or 15 pairs. Without this, renamed shapes could leave the loop with nothing to
    // compare and the test would still pass.
    EXPECT_GE(pairs * 2, kCalloutCount * 3 / 4);
}

TEST_F(ShapeLibraries, KeptMarginRowsAndIndicesOutsideTheTable) {
    // The margins are in the order left, top, right, bottom. Rows 6 and 7, like 14 and 15, swap
    // left and right as mirrored twins do. An index below zero or past the end of the table gives
    // zero margins instead of an error.
    const std::map<int, TvxRect> rows{
        {0, {0, 0, 0, 0}},
        {1, {0, 0, 0, 0}},
        {2, {0, 0, 0, 0.26f}},
        {3, {0, 0, 0, 0.26f}},
        {4, {0, 0.26f, 0, 0}},
        {5, {0, 0.26f, 0, 0}},
        {6, {0, 0, 0.02f, 0.18f}},
        {7, {0.02f, 0, 0, 0.18f}},
        {14, {0.01f, 0, 0.18f, 0.25f}},
        {15, {0.18f, 0, 0.01f, 0.25f}},
        {24, {0.06f, 0.06f, 0.06f, 0.06f}},
        {58, {0, 0, 0, 0.65f}},
        {59, {0, 0, 0, 0.65f}},
        {76, {0.08f, 0.12f, 0.1f, 0.22f}},
        {-1, {0, 0, 0, 0}},
        {78, {0, 0, 0, 0}},
        {1000, {0, 0, 0, 0}},
    };
    for (const auto& [index, padding] : rows)
        EXPECT_EQ(ShapeTextPadding(index), padding) << index;
}

// The text of a balloon goes into its text rectangle, centred both ways; the ellipse inside that rectangle
// is where the lines of a centred text lie. It must lie on the balloon's body at the sizes a balloon is
// made at, and take a good part of the body.
TEST_F(ShapeLibraries, EveryCalloutKeepsItsTextOnItsBody) {
    const std::vector<TShape> shapes = ReadLibrary(kCalloutLibrary);
    ASSERT_EQ(shapes.size(), size_t(kCalloutCount));
    struct TSize {
        float W, H;
    };
    // A wide, a square and a tall balloon, since stretching moves the body's curves relative to
    // the text rectangle.
    for (TSize size : {TSize{300, 150}, TSize{200, 200}, TSize{240, 300}}) {
        for (int i = 0; i < kCalloutCount; ++i) {
            SCOPED_TRACE(std::to_string(i) + " " + shapes[size_t(i)].Name + " at " +
                         std::to_string(int(size.W)) + " x " + std::to_string(int(size.H)));
            Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
            balloon->BeginUpdate();
            balloon->Path()->SetData(shapes[size_t(i)].PathText);
            // With no text, no stroke and an opaque fill, a pixel's alpha tells directly whether
            // the body covers it.
            balloon->SetText("");
            balloon->Fill()->SetStyle(vxBrushSolid);
            balloon->Fill()->SetSolidColor(0xFFFFFFFF);
            balloon->Stroke()->SetStyle(vxBrushNone);
            TvxBounds padding(ShapeTextPadding(i));
            balloon->SetTextPadding(&padding);
            balloon->SetBounds(0, 0, size.W, size.H);
            balloon->EndUpdate();
            TvxBitmap* picture = balloon->Bitmap();
            // Pixels and layer units must correspond one to one, because the text rectangle is
            // compared with pixel positions below.
            ASSERT_EQ(picture->Width(), int(size.W));
            const TvxRect tr = balloon->TextRect();
            const float cx = (tr.Left + tr.Right) / 2, cy = (tr.Top + tr.Bottom) / 2;
            // One pixel less all round: the body's edge is smoothed.
            const float rx = (tr.Right - tr.Left) / 2 - 1, ry = (tr.Bottom - tr.Top) / 2 - 1;
            // Both radii are divisors below, so margins that leave no room for text must stop the
            // test here.
            ASSERT_GT(rx, 0);
            ASSERT_GT(ry, 0);
            int outside = 0, inEllipse = 0, body = 0;
            for (int y = 0; y < picture->Height(); ++y)
                for (int x = 0; x < picture->Width(); ++x) {
                    const int alpha = AlphaOf(picture->Pixels(x, y));
                    body += alpha > 127;
                    // Measures from the pixel's centre in units of the radii, so a sum of squares
                    // up to 1 is inside. For a rectangle from 0 to 300, cx is 150 and rx is 149:
                    // pixel 0 gives dx = -1.003 and is outside, while pixel 1 gives -0.997 and can
                    // be inside near the middle row.
                    const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                    if (dx * dx + dy * dy > 1) continue;
                    ++inEllipse;
                    // Inside the ellipse a pixel must be almost opaque. The limit is stricter than
                    // the 127 used to count the body, so a half-covered edge pixel counts as
                    // outside.
                    outside += alpha < 250;
                }
            EXPECT_EQ(outside, 0);
            // The ellipse must cover more than two fifths of the body; 30000 body pixels need more
            // than 12000. This stops margins from passing the check above simply by shrinking the
            // text area to a spot.
            EXPECT_GT(inEllipse, body * 2 / 5);
        }
    }
}

// The values each preset puts on a balloon.
struct TPresetLook {
    // Decides which colours are compared: FillFrom for a solid brush, both for a gradient, neither
    // for no fill. The zeros in the unused places of the table are therefore never checked.
    TvxBrushStyle FillStyle;
    TvxColor FillFrom, FillTo; // the solid colour, or the gradient's two points
    float FillOpacity;
    TvxColor Stroke;
    float StrokeOpacity;
    float StrokeThickness;
    TvxColor Text;
};

TEST_F(ShapeLibraries, SixPresetsGiveBalloonsTheirLooks) {
    const TPresetLook looks[] = {
        {vxBrushGradient, 0xFFFFFFFF, 0xFFE9E9E9, 1, 0xFF000000, 1, 2, 0xFF000000},
        {vxBrushGradient, 0xFFFA7E71, 0xFFDF0705, 1, 0xFFFFFFFF, 1, 4, 0xFFFFFFFF},
        {vxBrushNone, 0, 0, 1, 0xFFF99B00, 1, 5, 0xFFF99B00},
        {vxBrushGradient, 0xFFF7FBFE, 0xFFBCDBE5, 1, 0xFF64C8E6, 1, 3, 0xFF166E82},
        {vxBrushSolid, 0xFFFFD718, 0, 1, 0xFF000000, 1, 1, 0xFFEA1D29},
        {vxBrushGradient, 0xFFC39ED3, 0xFFB600DF, 0.2f, 0xFFFFFFFF, 0.8f, 4, 0xFFFFFFFF},
    };
    auto presets = MakeOwned<TvxBalloonPresets>();
    // A preset already in the list shows that the six are appended after it. The result 1 is then
    // the index of the first new one, and look i belongs to item i + 1.
    auto* other = presets->AddPreset(nullptr);
    EXPECT_EQ(CreateBalloonPresets(presets.get()), 1);
    ASSERT_EQ(presets->Count(), 7);
    int changes = 0;
    // The handler is set after the presets are made, so creating them is not counted.
    presets->SetOnPresetChange([&](TObject*) { ++changes; });
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("preset " + std::to_string(i + 1));
        const TPresetLook& look = looks[i];
        TvxBalloonPreset* preset = presets->Items(i + 1);
        Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
        balloon->BeginUpdate();
        balloon->Path()->SetData(kBuiltInBalloonPath);
        balloon->SetBounds(0, 0, 300, 150);
        balloon->EndUpdate();
        balloon->LoadFromPreset(preset);
        TvxBrush* fill = balloon->Fill();
        EXPECT_EQ(fill->Style(), look.FillStyle);
        if (look.FillStyle == vxBrushSolid) {
            EXPECT_EQ(fill->SolidColor(), look.FillFrom);
        }
        if (look.FillStyle == vxBrushGradient) {
            TvxGradient* g = fill->Gradient();
            ASSERT_EQ(g->Points()->Count(), 2);
            EXPECT_EQ(g->Points()->Points(0)->IntColor(), look.FillFrom);
            EXPECT_EQ(g->Points()->Points(1)->IntColor(), look.FillTo);
            EXPECT_EQ(g->Points()->Points(0)->Offset(), 0);
            EXPECT_EQ(g->Points()->Points(1)->Offset(), 1);
            // Top to bottom.
            EXPECT_EQ(g->StartPosition()->Point(), (TvxPoint{0.5f, 0}));
            EXPECT_EQ(g->StopPosition()->Point(), (TvxPoint{0.5f, 1}));
        }
        EXPECT_FLOAT_EQ(balloon->FillOpacity(), look.FillOpacity);
        EXPECT_EQ(balloon->Stroke()->Style(), vxBrushSolid);
        EXPECT_EQ(balloon->Stroke()->SolidColor(), look.Stroke);
        EXPECT_FLOAT_EQ(balloon->StrokeOpacity(), look.StrokeOpacity);
        EXPECT_FLOAT_EQ(balloon->StrokeThickness(), look.StrokeThickness);
        EXPECT_EQ(balloon->FontFill()->Style(), vxBrushSolid);
        EXPECT_EQ(balloon->FontFill()->SolidColor(), look.Text);
        // The preset belongs to the list: its changes are reported there.
        const int before = changes;
        // The edit comes after the balloon's checks, so it cannot disturb them. The count is
        // compared with its value just before, as one edit may report more than one change.
        preset->FontFill()->SetSolidColor(0xFF123456);
        EXPECT_GT(changes, before);
    }
    // The first one's gradient keeps white as its plain colour.
    EXPECT_EQ(presets->Items(1)->OverlaySettings()->SolidColor(), 0xFFFFFFFFu);
    // Counting down keeps the remaining indices valid even if a freed preset drops out of the
    // list.
    for (int i = presets->Count() - 1; i >= 0; --i)
        presets->Items(i)->Free();
    (void)other;
}

// A balloon given preset 3 has no fill: its middle stays clear, its outline and text are orange.
TEST_F(ShapeLibraries, PresetThreeLeavesTheBalloonOpenWithOrangeText) {
    auto presets = MakeOwned<TvxBalloonPresets>();
    CreateBalloonPresets(presets.get());
    Owned<TvxBalloonLayer> balloon = MakeOwned<TvxBalloonLayer>();
    balloon->BeginUpdate();
    balloon->Path()->SetData(kBuiltInBalloonPath);
    balloon->SetText("");
    balloon->SetBounds(0, 0, 300, 150);
    balloon->EndUpdate();
    // The list was empty before the presets were made, so the third one is at index 2, without the
    // shift by one of the test above.
    balloon->LoadFromPreset(presets->Items(2));
    TvxBitmap* picture = balloon->Bitmap();
    EXPECT_EQ(AlphaOf(picture->Pixels(150, 60)), 0);
    // The colour must match exactly, so the point is taken inside the outline, which is 5 thick,
    // and not on its smoothed edge.
    EXPECT_EQ(picture->Pixels(150, 4), 0xFFF99B00u);
    EXPECT_EQ(balloon->FontFill()->SolidColor(), balloon->Stroke()->SolidColor());
    for (int i = presets->Count() - 1; i >= 0; --i)
        presets->Items(i)->Free();
}

TEST(ShapeLibraryFiles, NamesFallBackToBasicShapesAndAMissingFileChangesNothing) {
    testkit::TempDir dir;
    testkit::WriteFileBytes(dir.File("Basic Shapes.cvshapes"), "Square=M 0,0 L 10,0 L 10,10 L 0,10 Z\n");
    // Windows line ends, a line without a name and a byte order mark are read as a string list reads them.
    testkit::WriteFileBytes(dir.File("Callouts.cvshapes"),
                            "\xEF\xBB\xBF"
                            "Oval=M 0,0 L 1,1 Z\r\nM 5,5 L 6,6 Z\r\nLast=M 1,1 L 2,2 Z");
    const std::string folder = dir.Path().string();
    struct TCase {
        const char* Name;
        const char* File;
        const char* FirstName;
    };
    // The name may come without an extension, with the right one or with another, which is
    // replaced. An empty name, or one with no file in the folder, leads to "Basic Shapes".
    for (TCase c :
         {TCase{"Callouts", "Callouts.cvshapes", "Oval"},
          TCase{"Callouts.cvshapes", "Callouts.cvshapes", "Oval"},
          TCase{"Callouts.txt", "Callouts.cvshapes", "Oval"}, TCase{"", "Basic Shapes.cvshapes", "Square"},
          TCase{"Drawings", "Basic Shapes.cvshapes", "Square"}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShapeLibraryFile(c.Name, folder), dir.File(c.File));
        // A slash at the end of the folder must not change the resulting path.
        EXPECT_EQ(ShapeLibraryFile(c.Name, folder + "/"), dir.File(c.File));
        auto lines = MakeOwned<TStringList>();
        // The old line must be gone after loading: if the shapes were appended, the first name
        // would be empty.
        lines->Add("old");
        ASSERT_TRUE(LoadShapeLibrary(c.Name, lines.get(), folder));
        EXPECT_EQ(lines->Names(0), c.FirstName);
    }
    auto lines = MakeOwned<TStringList>();
    ASSERT_TRUE(LoadShapeLibrary("Callouts", lines.get(), folder));
    // Three lines although the last has no line end. The exact values below also show that no
    // carriage return stays on a value and that the byte order mark is not part of the first name.
    ASSERT_EQ(lines->Count(), 3);
    EXPECT_EQ(lines->ValueFromIndex(0), "M 0,0 L 1,1 Z");
    EXPECT_EQ(lines->Names(1), "");
    EXPECT_EQ(lines->ValueFromIndex(1), "M 5,5 L 6,6 Z");
    EXPECT_EQ(lines->Names(2), "Last");

    // Without "Basic Shapes" a missing library leaves the list as it was.
    testkit::TempDir empty;
    lines->Clear();
    lines->Add("kept=M 0,0 Z");
    // Neither the library nor its fallback exists in this folder, so both calls report failure and
    // the line added above must survive.
    EXPECT_FALSE(LoadShapeLibrary("Callouts", lines.get(), empty.Path().string()));
    EXPECT_FALSE(LoadShapeLibrary("", lines.get(), empty.Path().string()));
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Strings(0), "kept=M 0,0 Z");
    // The program's own folder is the default.
    EXPECT_EQ(ShapeLibraryFile("Nowhere"), DefaultResourceDir() + "Basic Shapes.cvshapes");
}

TEST(ShapeLibraryFiles, ColumnsGrowWithTheItemsUpToTheLimit) {
    // Each row holds the item count, the limit and the expected columns; a limit of 0 leaves the
    // built-in maximum of 10. The steps follow the whole part of the square root, so 15 gives 3
    // and 16 gives 4, except that 7 already gives 3. A limit just caps the result: 100 items with
    // limit 7 give 7, but 10 items still give 3. Zero or negative counts give one column.
    const int table[][3] = {{0, 0, 1},    {3, 0, 1},     {4, 0, 2},   {6, 0, 2},  {7, 0, 3},
                            {10, 0, 3},   {15, 0, 3},    {16, 0, 4},  {24, 0, 4}, {25, 0, 5},
                            {35, 0, 5},   {36, 0, 6},    {48, 0, 6},  {49, 0, 7}, {63, 0, 7},
                            {64, 0, 8},   {78, 0, 8},    {80, 0, 8},  {81, 0, 9}, {99, 0, 9},
                            {100, 0, 10}, {5000, 0, 10}, {100, 7, 7}, {10, 7, 3}, {-3, 0, 1}};
    for (const auto& row : table)
        EXPECT_EQ(ColumnsFor(row[0], row[1]), row[2]) << row[0] << " limit " << row[1];
}

} // namespace
} // namespace zf
