// The SVG reader: which elements and attributes it takes, colours and opacities, gradients, groups, the
// document as outside input (entities, size, nesting, broken files), and the project's clip-art painted
// next to the reference renderer's picture of the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "layers/svg_reader.h"
#include "layers/tests/clipart_reference.h"
#include "rtl/exceptions.h"
#include "testkit/allocation_limit.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"
#include "vector/controls/controls_start.h"
#include "vector/core/brush.h"
#include "vector/core/color.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"
#include "vector/scene/markup_pictures.h"
#include "vector/scene/markup_text.h"
#include "vector/scene/tests/paint_test_shapes.h"

namespace zf {
namespace {

// Feeds SVG text to a TvxSvg control and checks the paths, gradients, combined outline and size it
// makes of it, and later the painted pixels. Text usually takes the way Doc, Read, SetSVG, where a
// failure reaches the caller as an exception; changing the SVG() list or calling LoadFromFile goes
// through the same reader but raises nothing. Each reading replaces the drawing before it, so a
// test may read several documents in turn. Doc always ends in the six characters of the closing
// root tag, and the size tests count on that when they insert blanks just before it.
std::string Doc(const std::string& body, const std::string& defs = "") {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100px\" height=\"100\">" +
           (defs.empty() ? "" : "<defs>" + defs + "</defs>") + body + "</svg>";
}

class SvgReaderTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture and its control are made. SvgClipArtTest inherits it, so
    // the kit is started for that suite as well and both calls have to bear being repeated in one
    // process.
    static void SetUpTestSuite() {
        testing::StartPaintKit();
        VxControlsKitInit();
    }

    // The framework makes a new fixture for each test, so every test begins with a control that
    // has read nothing.
    Owned<TvxSvg> svg = MakeOwned<TvxSvg>();

    // Through the property writer, as loading and assigning do: failures raise.
    void Read(const std::string& text) {
        // The list is freed on return; what the tests look at afterwards is the control's own
        // state.
        Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
        lines->SetText(text);
        svg->SetSVG(lines.get());
    }
    TvxSvgPath* Path(int i) { return svg->Paths()->Items(i); }
};

TEST_F(SvgReaderTest, OnlyPathsInGroupsAreRead) {
    Read(Doc("<path d=\"M0,0 L10,0 L10,10 Z\" fill=\"#FF0000\"/>"));
    EXPECT_EQ(svg->Paths()->Count(), 0) << "paths directly under the root are not read";
    EXPECT_TRUE(svg->Data()->IsEmpty());

    // Upper-case names count; group paths come before nested groups; images are skipped.
    Read(Doc("<G><g><path d='M5,5 L6,6 L5,6 Z'/></g><PATH D='M0,0 L10,0 L10,10'/>"
             "<image width='5' height='5'/><path d='M2,2 L4,2 L4,4 z'/></G>"));
    ASSERT_EQ(svg->Paths()->Count(), 3);
    EXPECT_EQ(Path(0)->GetBounds(), (TvxRect{0, 0, 10, 10}));
    EXPECT_EQ(Path(1)->GetBounds(), (TvxRect{2, 2, 4, 4}));
    // Written first in the document but listed last: the outer group's own two paths are taken in
    // their order, then the nested group is entered.
    EXPECT_EQ(Path(2)->GetBounds(), (TvxRect{5, 5, 6, 6}));
    EXPECT_EQ(svg->Bitmaps()->Count(), 0);
    // The union of all three: the smaller triangles lie within 0..10, so the first path alone sets
    // the bounds.
    EXPECT_EQ(svg->Data()->GetBounds(), (TvxRect{0, 0, 10, 10})) << "the combined outline";
}

TEST_F(SvgReaderTest, EveryOutlineIsClosed) {
    Read(Doc("<g><path d='  M0,0 L10,0 L10,10\t\n'/><path d='M0,0 L5,0 L5,5 z'/></g>"));
    ASSERT_EQ(svg->Paths()->Count(), 2);
    TvxPathData open, closed;
    open.SetData("M0,0 L10,0 L10,10 Z");
    closed.SetData("M0,0 L5,0 L5,5 z");
    // Blanks around the data are dropped and a closing Z is added to the open outline. The second
    // path already ends in z and gets no further one, otherwise its data would differ from the
    // plain text's.
    EXPECT_EQ(Path(0)->Data(), open.Data());
    EXPECT_EQ(Path(1)->Data(), closed.Data());
}

TEST_F(SvgReaderTest, FillsStrokesAndTheirOpacities) {
    struct Case {
        std::string attrs;
        TvxBrushStyle style;
        TvxColor color;
    };
    // A missing fill leaves the brush at none, while a fill that cannot be read as a colour or
    // found as a gradient still paints, in the default light grey. An opacity up to 1 is a share
    // of 255, cut down to a whole number: 0.5 * 255 = 127.5 gives 7F. A larger one counts as the
    // alpha byte itself: 128 gives 80. The order of the two attributes makes no difference.
    const Case cases[] = {
        {"fill='#FF0000'", vxBrushSolid, 0xFFFF0000},
        {"fill='red'", vxBrushSolid, 0xFFE0E0E0},
        {"fill='none'", vxBrushSolid, 0xFFE0E0E0},
        {"", vxBrushNone, 0xFFE0E0E0},
        {"fill='#00FF00' fill-opacity='0.5'", vxBrushSolid, 0x7F00FF00},
        {"fill-opacity='0.5' fill='#00FF00'", vxBrushSolid, 0x7F00FF00},
        {"fill='#00FF00' fill-opacity='128'", vxBrushSolid, 0x8000FF00},
        {"fill='url(#nothing)'", vxBrushSolid, 0xFFE0E0E0},
    };
    for (const Case& c : cases) {
        Read(Doc("<g><path d='M0,0 L9,0 L9,9' " + c.attrs + "/></g>"));
        ASSERT_EQ(svg->Paths()->Count(), 1) << c.attrs;
        EXPECT_EQ(Path(0)->Fill()->Style(), c.style) << c.attrs;
        // With no brush there is no colour to compare; the value in that row is only a filler.
        if (c.style != vxBrushNone) {
            EXPECT_EQ(Path(0)->Fill()->SolidColor(), c.color) << c.attrs;
        }
        EXPECT_EQ(Path(0)->Stroke()->Style(), vxBrushNone) << c.attrs;
    }
    Read(Doc("<g><path d='M0,0 L9,0 L9,9' stroke-width='2.5' stroke-opacity='0.2' stroke='#0000ff' "
             "opacity='1.5'/></g>"));
    EXPECT_EQ(Path(0)->Stroke()->Style(), vxBrushSolid);
    // 0.2 * 255 = 51 = 0x33, kept although the stroke colour comes after its opacity.
    EXPECT_EQ(Path(0)->Stroke()->SolidColor(), 0x330000FFu);
    EXPECT_FLOAT_EQ(Path(0)->StrokeThickness(), 2.5f);
    EXPECT_FLOAT_EQ(Path(0)->Opacity(), 1.5f) << "a path's own opacity is not limited";
}

TEST_F(SvgReaderTest, GroupOpacityIsTheGroupsOwn) {
    Read(Doc("<g opacity='0.5'><path d='M0,0 L9,0 L9,9' opacity='0.8'/>"
             "<g opacity='0.5'><path d='M0,0 L9,0 L9,9'/></g><g opacity='7'><path d='M0,0 L9,0 L9,9'/></g></g>"));
    ASSERT_EQ(svg->Paths()->Count(), 3);
    // The path's opacity times that of the group right around it: 0.5 * 0.8 = 0.4. The nested
    // groups do not take on the outer 0.5, so the second path has 0.5 * 1, and the third group's 7
    // is cut to 1 before it is used.
    EXPECT_FLOAT_EQ(Path(0)->Opacity(), 0.4f);
    EXPECT_FLOAT_EQ(Path(1)->Opacity(), 0.5f) << "not 0.25";
    EXPECT_FLOAT_EQ(Path(2)->Opacity(), 1) << "limited to 1";
}

TEST_F(SvgReaderTest, LinearGradients) {
    const std::string defs =
        "<linearGradient id='Back' x1='1' y1='0' x2='0' y2='0'>"
        "<stop offset='0' stop-color='#FF0000'/><stop offset='0.25' stop-color='#0000FF'/>"
        "<stop stop-color='#00FF00'/></linearGradient>"
        "<g><linearGradient id='Same' x1='0.5' x2='0.5' y2='1'><stop offset='0' stop-color='#000000'/>"
        "</linearGradient></g>"
        "<radialGradient id='Round' cx='50' cy='40' r='20'><stop offset='1' stop-color='#FFFFFF'/></radialGradient>";
    Read(Doc("<g><path d='M20,20 L60,20 L60,100 L20,100 Z' fill='url(#back)'/>"
             "<path d='M30,20 L70,20 L70,60 L30,60 Z' fill='url(#ROUND)'/></g>",
             defs));
    // Three, because the search also goes into the group inside the definitions.
    ASSERT_EQ(svg->Gradients()->Count(), 3);
    TvxSvgGradient* back = svg->Gradients()->Items(0);
    ASSERT_EQ(back->Points()->Count(), 2) << "a stop without offset is skipped";
    EXPECT_EQ(back->Points()->Points(0)->IntColor(), 0xFF0000FFu);
    // x1 lies to the right of x2, so the stops are inverted: blue at 0.25 moves to 1 - 0.25 = 0.75
    // and comes first, red at 0 moves to 1.
    EXPECT_FLOAT_EQ(back->Points()->Points(0)->Offset(), 0.75f);
    EXPECT_EQ(back->Points()->Points(1)->IntColor(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(back->Points()->Points(1)->Offset(), 1);
    // x1 = x2 keeps the kit's default direction; y1 > y2 is not the case, so no inversion.
    TvxSvgGradient* same = svg->Gradients()->Items(1);
    EXPECT_EQ(same->Name(), "Same");
    TvxGradient plain;
    EXPECT_FLOAT_EQ(same->Angle(), plain.Angle());

    EXPECT_EQ(Path(0)->Fill()->Style(), vxBrushGradient);
    // The path points at the very object in the list, found although the reference writes "back"
    // and the id "Back". The brush's own gradient is checked separately below.
    EXPECT_EQ(Path(0)->Gradient(), back);
    EXPECT_EQ(Path(0)->Fill()->Gradient()->Points()->Count(), 2);

    // The radial gradient is placed over the path's bounds (30,20)-(70,60).
    TvxGradient* round = Path(1)->Fill()->Gradient();
    EXPECT_EQ(round->Style(), vxRadialGradient);
    EXPECT_FLOAT_EQ(round->Radius(), 0.5f);
    // The centre (50,40) is the middle of the 40 x 40 box: (50 - 30) / 40 = 0.5 and (40 - 20) / 40
    // = 0.5.
    EXPECT_FLOAT_EQ(round->RadialTransform()->Position()->X(), 0.5f);
    EXPECT_FLOAT_EQ(round->RadialTransform()->Position()->Y(), 0.5f);
    // The kit counts radial offsets from the rim: SVG's outermost stop comes first.
    ASSERT_EQ(round->Points()->Count(), 1);
    // SVG's offset 1, the rim, becomes 1 - 1 = 0.
    EXPECT_FLOAT_EQ(round->Points()->Points(0)->Offset(), 0);
}

TEST_F(SvgReaderTest, TheControlTakesTheDrawingsSizeAndPathsTheirPlaceInIt) {
    svg->SetBounds(5, 6, 300, 300);
    Read(Doc("<g><path d='M20,30 L60,30 L60,50 Z'/><path d='M40,10 L80,10 L80,40 Z'/></g>"));
    // The union of both paths is (20,10)-(80,50), so the size is 60 x 40 and the 300 x 300 set
    // before is given up; the position stays.
    EXPECT_FLOAT_EQ(svg->Width(), 60);
    EXPECT_FLOAT_EQ(svg->Height(), 40);
    EXPECT_FLOAT_EQ(svg->Position()->X(), 5);
    // A path's rectangle is its bounds less the union's corner (20,10): left 20 - 20 = 0, top 30 -
    // 10 = 20, right 60 - 20 = 40, bottom 50 - 10 = 40.
    EXPECT_EQ(Path(0)->Rect(), (TvxRect{0, 20, 40, 40}));
    EXPECT_EQ(Path(1)->Rect(), (TvxRect{20, 0, 60, 30}));
    EXPECT_EQ(svg->UnionRect(), (TvxRect{20, 10, 80, 50}));
    svg->SetBounds(5, 6, 120, 20);
    // The scale is the control's size over the drawing's: 120 / 60 = 2 across and 20 / 40 = 0.5
    // down.
    EXPECT_FLOAT_EQ(svg->ScaleX(), 2);
    EXPECT_FLOAT_EQ(svg->ScaleY(), 0.5f);
}

TEST_F(SvgReaderTest, EmptyTextKeepsTheDrawingAndClearEmptiesIt) {
    Read(Doc("<g><path d='M0,0 L9,0 L9,9'/></g>"));
    // An empty text is not read as an empty drawing; the paths of the last document stay.
    svg->SVG()->SetText("");
    EXPECT_EQ(svg->Paths()->Count(), 1);
    // Fills the text list again, so that the count of 0 below is the work of Clear and not of the
    // line above.
    Read(Doc("<g><path d='M0,0 L9,0 L9,9'/></g>"));
    svg->Clear();
    EXPECT_EQ(svg->SVG()->Count(), 0);
    EXPECT_EQ(svg->Paths()->Count(), 0);
}

TEST_F(SvgReaderTest, UnreadableDocumentsRaiseToTheCaller) {
    // The path element is never closed, so the document is not well formed.
    EXPECT_THROW(Read("<svg><g><path d='M0,0'></g>"), Exception);
    // A number with a unit stops the reading; what was read stays.
    try {
        Read(Doc("<g><path d='M0,0 L9,0 L9,9'/><path d='M0,0 L9,0 L9,9' stroke-width='2pt'/>"
                 "<path d='M0,0 L9,0 L9,9'/></g>"));
        // Reached only if Read returned. An exception of another type passes the handler and fails
        // the test too.
        ADD_FAILURE() << "no error";
    } catch (const EConvertError&) {
    }
    // The path with the bad width is already in the list when its attribute fails, so it counts;
    // the third is never reached.
    EXPECT_EQ(svg->Paths()->Count(), 2);
    // The exception must not leave the control in its updating state.
    EXPECT_FALSE(svg->IsUpdating());
    // Of the units tried on the root's size, "em" is an error, while "px" is accepted at the end
    // of this test.
    EXPECT_THROW(Read("<svg width='12em'><g/></svg>"), EConvertError);
    // Edits of the text list itself raise nothing; what was read stays.
    EXPECT_NO_THROW(svg->SVG()->SetText(Doc("<g><path d='M0,0 L9,0 L9,9'/><path d='M0,0 L9,0 L9,9' opacity='x'/></g>")));
    // Again the failing path itself is in the list: its opacity is read after it was added.
    EXPECT_EQ(svg->Paths()->Count(), 2);
    EXPECT_NO_THROW(Read("<svg width='12px' height='7.5px'><g/></svg>"));
}

TEST_F(SvgReaderTest, EntitiesAreNeverExpanded) {
    testkit::TempDir dir;
    const std::string secret = dir.File("secret.txt");
    testkit::WriteFileBytes(secret, "#123456");
    const std::string text =
        "<?xml version='1.0'?>\n<!DOCTYPE svg [\n"
        "<!ENTITY red '#FF0000'>\n<!ENTITY file SYSTEM 'file://" + secret + "'>\n"
        "]>\n<svg><g><title>&file;</title><path d='M0,0 L9,0 L9,9' fill='&red;'/>"
        "<path d='M0,0 L9,0 L9,9' fill='#&red;'/></g></svg>";
    // Declaring and using small entities is no error in itself; the document is read, only without
    // their values.
    Read(text);
    ASSERT_EQ(svg->Paths()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Path(i)->Fill()->Style(), vxBrushSolid);
        // Expanded, the first fill would be "#FF0000" and give 0xFFFF0000. Left as it is, it
        // cannot be read as a colour and falls back to the same grey as any other unreadable fill.
        EXPECT_EQ(Path(i)->Fill()->SolidColor(), 0xFFE0E0E0u) << "the entity's colour was not taken";
    }
    // Entities that would swell to gigabytes are refused, not expanded.
    const std::string laughs =
        "<?xml version='1.0'?>\n<!DOCTYPE svg [\n"
        "<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>\n"
        "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>\n"
        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>\n"
        "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>\n"
        "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>\n"
        "]>\n<svg><g><path d='M0,0 L9,0 L9,9' id='&e;&e;&e;&e;&e;&e;'/></g></svg>";
    // Each entity repeats the one before it many times, so the length is multiplied at every
    // level. Here the reading as a whole fails, unlike the document above, though the text itself
    // is short.
    EXPECT_THROW(Read(laughs), Exception);
}

TEST_F(SvgReaderTest, SizeAndNestingAreBounded) {
    std::string huge = Doc("<g><path d='M0,0 L9,0 L9,9'/></g>");
    // The blanks go in front of the closing root tag, six characters from the end, so the document
    // stays well formed and only its length can be the reason for the refusal.
    huge.insert(huge.size() - 6, std::string(SvgMaxDocumentSize, ' '));
    EXPECT_THROW(Read(huge), Exception);

    std::string nested;
    // Ten levels more than the reader enters, with one path on each level ahead of the next group.
    for (int i = 0; i < SvgMaxGroupDepth + 10; ++i)
        nested += "<g><path d='M0,0 L9,0 L9,9'/>";
    for (int i = 0; i < SvgMaxGroupDepth + 10; ++i)
        nested += "</g>";
    // Deeper groups are reported, not left out in silence; what was read stays.
    EXPECT_THROW(Read(Doc(nested)), Exception);
    // One path for each permitted level: a group's own paths are taken before the reader goes
    // deeper, so they are all in the list when the limit is met.
    EXPECT_EQ(svg->Paths()->Count(), SvgMaxGroupDepth);
}

TEST_F(SvgReaderTest, ABrokenFileLoadsAsAnEmptyDrawingAndTheNextOneReads) {
    testkit::TempDir dir;
    const std::string bad = dir.File("bad.svg");
    const std::string good = dir.File("good.svg");
    testkit::WriteFileBytes(bad, "<svg><g><path d='M0,0 L9,0'");
    testkit::WriteFileBytes(good, Doc("<g><path d='M0,0 L9,0 L9,9' fill='#00FF00'/></g>"));
    // Gives the control a drawing first, so that the zero counts below show that the failed load
    // emptied it.
    Read(Doc("<g><path d='M0,0 L9,0 L9,9'/></g>"));
    // Unlike Read, loading a file keeps the failure to itself; the caller sees it only in the
    // empty drawing and text.
    EXPECT_NO_THROW(svg->LoadFromFile(bad));
    EXPECT_EQ(svg->Paths()->Count(), 0);
    EXPECT_EQ(svg->SVG()->Count(), 0);
    svg->LoadFromFile(good);
    ASSERT_EQ(svg->Paths()->Count(), 1);
    EXPECT_EQ(Path(0)->Fill()->SolidColor(), 0xFF00FF00u);
}

TEST_F(SvgReaderTest, FlipsMirrorPathsGradientsAndOutline) {
    Read(Doc("<g><path d='M0,0 L40,0 L40,20 Z'/><path d='M30,10 L40,10 L40,20 Z' fill='url(#g)'/></g>",
             "<linearGradient id='g' x1='0' x2='1'><stop offset='0' stop-color='#000000'/></linearGradient>"));
    const float angle = svg->Gradients()->Items(0)->Angle();
    svg->FlipHorizontal();
    // Mirrored in the drawing's width of 40: 40 - 40 = 0 and 40 - 30 = 10, with top and bottom
    // unchanged.
    EXPECT_EQ(Path(1)->Rect(), (TvxRect{0, 10, 10, 20}));
    // The flip turns the gradient by half a circle. Adding 360 before the remainder makes a turn
    // of -180 count the same as one of 180.
    EXPECT_NEAR(std::fmod(svg->Gradients()->Items(0)->Angle() - angle + 360, 360), 180, 1e-3);
    // The combined outline is mirrored about x = 0 and not moved back, so 0..40 becomes -40..0,
    // while the paths' rectangles stay inside the control.
    EXPECT_EQ(svg->Data()->GetBounds(), (TvxRect{-40, 0, 0, 20}));
}

TEST_F(SvgReaderTest, AssignReadsTheOtherDocumentAndReports) {
    Read(Doc("<g><path d='M0,0 L9,0 L9,9' fill='#0000FF'/></g>"));
    Owned<TvxSvg> copy = MakeOwned<TvxSvg>();
    int changes = 0;
    copy->SetOnChange([&](TObject*) { ++changes; });
    copy->Assign(svg.get());
    // One report for the whole copy, not one for each path or property read on the way.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(copy->Paths()->Count(), 1);
    EXPECT_EQ(copy->Paths()->Items(0)->Fill()->SolidColor(), 0xFF0000FFu);
    // Setting the text alone reads without reporting.
    copy->SVG()->SetText(Doc("<g><path d='M0,0 L9,0 L9,9'/></g>"));
    EXPECT_EQ(changes, 1);
}

// Numbers of any size in path data: the coordinates clamp to the drawing surface's range, and the drawing
// reads, writes its outline back and keeps its other paths.
TEST_F(SvgReaderTest, HugeAndEndlessPathNumbersClampToTheSurfacesRange) {
    // 1e30 fits a float but not the surface, 1e39 is beyond a float altogether, and 3e38 fits
    // while the relative step to 6e38 does not. The small first path shows that its neighbours do
    // it no harm.
    Read(Doc("<g><path d='M0,0 L9,0 L9,9'/><path d='M0,0 L1e30,0 L1e30,-1e30 Z'/>"
             "<path d='M0,0 L1e39,5 L5,1e39 C-1e39,0 1,1 2,2 Z'/><path d='m3e38,0 l3e38,0 l0,3e38 z'/></g>"));
    ASSERT_EQ(svg->Paths()->Count(), 4);
    EXPECT_EQ(Path(0)->GetBounds(), (TvxRect{0, 0, 9, 9}));
    EXPECT_EQ(Path(1)->GetBounds(), (TvxRect{0, -SvgMaxCoordinate, SvgMaxCoordinate, 0}));
    const TvxRect b = Path(2)->GetBounds();
    // The left edge comes from the curve's control point at -1e39. The bounds take in control
    // points, since the curve itself would not reach that far.
    EXPECT_EQ(b.Left, -SvgMaxCoordinate);
    EXPECT_EQ(b.Right, SvgMaxCoordinate);
    EXPECT_EQ(b.Bottom, SvgMaxCoordinate);
    EXPECT_EQ(Path(3)->GetBounds().Right, SvgMaxCoordinate) << "sums of large relative steps clamp as well";
    // The outline can be written back as text for each path, the clamped ones included.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Path(i)->Data().empty()) << i;
    EXPECT_FALSE(svg->Data()->IsEmpty());
}

// "#F00" is the short form of "#FF0000", as the reference renderer reads it, for fills, strokes and stops.
TEST_F(SvgReaderTest, ThreeDigitColoursReadAsTheirSixDigitForm) {
    const std::string text = Doc("<g><path d='M0,0 H40 V40 H0 Z' fill='#F00' stroke='#0c0'/>"
                                 "<path d='M0,0 H40 V40 H0 Z' fill='url(#g)'/></g>",
                                 "<linearGradient id='g'><stop offset='0' stop-color='#00f'/></linearGradient>");
    Read(text);
    ASSERT_EQ(svg->Paths()->Count(), 2);
    // Each digit is doubled: F00 becomes FF0000, and 0c0 becomes 00CC00 in either letter case.
    EXPECT_EQ(Path(0)->Fill()->SolidColor(), 0xFFFF0000u);
    EXPECT_EQ(Path(0)->Stroke()->SolidColor(), 0xFF00CC00u);
    ASSERT_EQ(svg->Gradients()->Count(), 1);
    ASSERT_GT(svg->Gradients()->Items(0)->Points()->Count(), 0);
    EXPECT_EQ(svg->Gradients()->Items(0)->Points()->Points(0)->IntColor(), 0xFF0000FFu);

    // The reference renderer fills the same square with the same red.
    testkit::TempDir dir;
    const std::string file = dir.File("short.svg"), png = dir.File("short.png");
    testkit::WriteFileBytes(file, Doc("<g><path d='M0,0 H40 V40 H0 Z' fill='#F00'/></g>"));
    // Needs the rsvg-convert program on the machine that runs the tests.
    testkit::MustRunTool("rsvg-convert '" + file + "' -o '" + png + "' 2>&1");
    TvxBitmap reference;
    reference.LoadFromFile(png);
    ASSERT_FALSE(reference.IsEmpty());
    // The middle of the 40 x 40 square, away from its smoothed edges, so the colours can be
    // compared exactly.
    EXPECT_EQ(reference.Pixels(20, 20), Path(0)->Fill()->SolidColor());
}

// A file larger than the reader takes is refused before it is read into memory, and the next file reads.
TEST_F(SvgReaderTest, AFileBeyondTheSizeLimitIsRefusedBeforeItIsRead) {
    testkit::TempDir dir;
    const std::string big = dir.File("big.svg");
    std::string text = Doc("<g><path d='M0,0 L9,0 L9,9'/></g>");
    // Well formed but too long, built as in SizeAndNestingAreBounded.
    text.insert(text.size() - 6, std::string(SvgMaxDocumentSize, ' '));
    testkit::WriteFileBytes(big, text);
    // The load runs under a limit of 4 << 20 = 4,194,304 bytes, so the length has to be looked at
    // before the text is brought into memory.
    const std::string failure = testkit::RunWithAllocationLimit(
        [&] {
            svg->LoadFromFile(big);
            return svg->Paths()->Count() == 0 && svg->SVG()->Count() == 0;
        },
        int64_t(4) << 20);
    EXPECT_EQ(failure, "");
    // Once more without the limit: the file is refused for its size, not because memory ran out.
    svg->LoadFromFile(big);
    EXPECT_EQ(svg->Paths()->Count(), 0);
    const std::string good = dir.File("good.svg");
    testkit::WriteFileBytes(good, Doc("<g><path d='M0,0 L9,0 L9,9'/></g>"));
    svg->LoadFromFile(good);
    EXPECT_EQ(svg->Paths()->Count(), 1);
}

// --- the project's clip-art next to the reference renderer -------------------------------------------------

class SvgClipArtTest : public SvgReaderTest {};

TEST_F(SvgClipArtTest, ClipArtPaintsLikeTheReferenceRenderer) {
    testkit::TempDir dir;
    for (const char* name : testkit::kClipArtNames) {
        SCOPED_TRACE(name);
        TvxBitmap reference;
        testkit::LoadClipArtReference(name, 1, dir, reference);
        ASSERT_FALSE(reference.IsEmpty());

        // The same size as the reference, so that both pictures can be compared pixel by pixel.
        Owned<TvxBitmap> target = MakeOwned<TvxBitmap>(reference.Width(), reference.Height());
        testing::TTestScene scene(target.get());
        Owned<TvxSvg> art = MakeOwned<TvxSvg>();
        scene.AddObject(art.get());
        art->LoadFromFile(testkit::ClipArtFile(name));
        ASSERT_GT(art->Paths()->Count(), 0);
        // The control's size comes from the drawing, so a path lost or misplaced at the edge shows
        // here before anything is painted.
        EXPECT_FLOAT_EQ(art->Width(), float(reference.Width()));
        EXPECT_FLOAT_EQ(art->Height(), float(reference.Height()));
        testing::PaintScene(scene);

        // The kit's radial gradient spans the shape's rectangle, not the gradient's own radius.
        const testkit::TPictureDistance d = testkit::PictureDistance(*target, reference);
        // At most one pixel in fifty may be far off: a picture of 100 x 100 has 10,000 pixels and
        // must have fewer than 200.
        const int pixels = reference.Width() * reference.Height();
        EXPECT_LT(d.MeanPerChannel, 6.0) << "mean difference per channel";
        EXPECT_LT(d.FarPixels, pixels / 50) << "pixels far from the reference";
        // The object belongs to art, which is declared after the scene and so destroyed before it;
        // the scene has to let go of it first.
        scene.RemoveObject(art.get());
    }
}

// Opacities beyond their range or not numbers at all are held to it (not a number counting as none given),
// so that the whole drawing is read and painted.
TEST_F(SvgClipArtTest, OpacitiesOutOfRangeOrNotANumberStopNothing) {
    // One square with what is expected of it. Not a number counts as 1, minus infinity and -1e30
    // as 0, infinity and 1e30 as 1. A fill opacity ends up in the alpha of Colour, so -inf turns
    // blue into 0x000000FF, while the opacities of path and group end up in Opacity.
    struct Square {
        const char* Group;  // the group's opacity attribute
        const char* Attrs;  // the path's
        TvxColor Colour;
        float Opacity;      // the path's as read
        bool Shows;
    } squares[] = {
        {"", "fill='#FF0000' opacity='-1e30'", 0xFFFF0000, 0, false},
        {"", "fill='#00FF00' fill-opacity='nan'", 0xFF00FF00, 1, true},
        {"", "fill='#0000FF' opacity='nan' fill-opacity='-inf'", 0x000000FF, 1, false},
        {"", "fill='#FF00FF' fill-opacity='1e30' opacity='inf'", 0xFFFF00FF, 1, true},
        {"opacity='-inf'", "fill='#00FFFF'", 0xFF00FFFF, 0, false},
        {"opacity='nan'", "fill='#FFFF00' stroke='#000000' stroke-opacity='-1e30'", 0xFFFFFF00, 1, true},
    };
    std::string body;
    for (size_t i = 0; i < std::size(squares); ++i) {
        // Three to a row, 30 apart and 20 wide, so they never touch: square 4 starts at (30,30).
        // Each has its own group, which keeps a group's opacity from reaching the others.
        const int x = 30 * int(i % 3), y = 30 * int(i / 3);
        body += std::string("<g ") + squares[i].Group + "><path d='M" + std::to_string(x) + "," + std::to_string(y) +
                " h20 v20 h-20 Z' " + squares[i].Attrs + "/></g>";
    }
    Owned<TvxBitmap> target = MakeOwned<TvxBitmap>(100, 100);
    testing::TTestScene scene(target.get());
    Owned<TvxSvg> art = MakeOwned<TvxSvg>();
    scene.AddObject(art.get());
    Owned<TvxSvgStrings> lines = MakeOwned<TvxSvgStrings>();
    lines->SetText(Doc(body));
    // Goes through the property writer, which raises on failure, so an opacity that stopped the
    // reading would show here.
    ASSERT_NO_THROW(art->SetSVG(lines.get()));
    ASSERT_EQ(art->Paths()->Count(), int(std::size(squares)));
    testing::PaintScene(scene);
    for (size_t i = 0; i < std::size(squares); ++i) {
        SCOPED_TRACE(squares[i].Attrs);
        TvxSvgPath* path = art->Paths()->Items(int(i));
        EXPECT_EQ(path->Opacity(), squares[i].Opacity);
        EXPECT_EQ(path->Fill()->SolidColor(), squares[i].Colour);
        // The centre of the square: for square 4 that is (40,40).
        const TvxColor shown = target->Pixels(30 * int(i % 3) + 10, 30 * int(i / 3) + 10);
        if (squares[i].Shows) {
            EXPECT_EQ(shown, squares[i].Colour);
        } else {
            // Only the colour is compared, without alpha, and only for being different; what the
            // empty target holds there is left open.
            EXPECT_NE(shown & 0x00FFFFFF, squares[i].Colour & 0x00FFFFFF);
        }
    }
    scene.RemoveObject(art.get());
}

// Trusted markup shows an SVG file as its outline, filled light grey, once the program has installed its SVG
// reader; outside markup never reads the file.
TEST_F(SvgReaderTest, TrustedMarkupShowsAnSvgFileThroughTheInstalledReader) {
    testkit::TempDir dir;
    const std::string file = dir.File("square.svg");
    testkit::WriteFileBytes(file, Doc("<g><path d='M0,0 L40,0 L40,40 L0,40 Z'/></g>"));
    struct TCase {
        bool Installed;
        TvxMarkupTrust Trust;
        bool Shown;
    };
    // Both conditions are needed. The caches are freed only after the last case, so the two
    // refusals have to hold even though the first case has already shown the same file.
    const TCase cases[] = {{true, vxMarkupTrusted, true}, {true, vxMarkupUntrusted, false}, {false, vxMarkupTrusted, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Installed) + " " + std::to_string(int(c.Trust)));
        // A setting of the whole program, set anew for each case and taken back after the loop so
        // that later tests do not find a reader installed.
        DefaultSvgClass = c.Installed ? TvxSvg::StaticClass() : nullptr;
        auto page = MakeOwned<TvxBitmap>(100, 60);
        TvxCanvas* canvas = page->Canvas();
        ASSERT_NE(canvas, nullptr);
        canvas->BeginScene();
        TvxRect rect{0, 0, 100, 60}, box;
        PaintHTMLText(canvas, "<img src=\"" + file + "\"/>", rect, box, 1, 1, false, nullptr, c.Trust);
        canvas->EndScene();
        // Inside the 40 x 40 picture, a little right of the line's start.
        const TvxColor inside = page->Pixels(24, 20);
        if (c.Shown) {
            EXPECT_NEAR(int(inside >> 24), 0xCC, 4);
            // 0xCC * 0xCC / 255 = 204 * 204 / 255 = 163 = 0xA3.
            EXPECT_NEAR(int((inside >> 16) & 255), 0xA3, 6) << "#CCCCCC at alpha CC, premultiplied";
            EXPECT_EQ(page->Pixels(80, 20), 0u) << "right of the picture";
        } else {
            // Zero in all four channels: not even a placeholder is painted at this point.
            EXPECT_EQ(inside, 0u);
        }
    }
    DefaultSvgClass = nullptr;
    FreeMarkupCaches();
}

} // namespace
} // namespace zf
