// The drawing objects of an SVG document: reversed gradient stops, gradients found by name in any case,
// flipped paths placed in their owner, and the lists' unions and copies.
#include <gtest/gtest.h>

#include "layers/svg_objects.h"
#include "vector/core/brush.h"
#include "vector/core/positions.h"
#include "vector/scene/object.h"

namespace zf {
namespace {

// Builds gradients, paths and bitmaps by hand, without a document, and checks them singly and as
// lists. Objects made with Create go to a list through Add, and the tests keep only plain pointers
// to them for later comparison. Copies go through Assign into an empty second list, so a property
// the copy leaves out shows up as its default. The flips need an owner with a size, because a
// path's rectangle is mirrored inside it.
TEST(SvgObjectsTest, InvertPointsReversesStopsAndMirrorsOffsets) {
    TvxSvgGradient gradient;
    EXPECT_EQ(gradient.Points()->Count(), 0) << "an SVG gradient starts without stops";
    gradient.AddPoint("#FFFF0000", 0);
    gradient.AddPoint("#FF0000FF", 0.3f);
    // Each offset becomes 1 minus itself and the order turns round, so offsets still rise: blue at
    // 0.3 comes first at 0.7, red at 0 comes last at 1.
    gradient.InvertPoints();
    ASSERT_EQ(gradient.Points()->Count(), 2);
    EXPECT_EQ(gradient.Points()->Points(0)->IntColor(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(gradient.Points()->Points(0)->Offset(), 0.7f);
    EXPECT_EQ(gradient.Points()->Points(1)->IntColor(), 0xFFFF0000u);
    EXPECT_FLOAT_EQ(gradient.Points()->Points(1)->Offset(), 1);
}

TEST(SvgObjectsTest, GradientsAreFoundByNameInAnyCase) {
    TvxSvgGradientList list;
    for (const char* name : {"Sky", "grass", "SKY"}) {
        auto* g = Create<TvxSvgGradient>();
        g->SetName(name);
        list.Add(g);
    }
    // "Sky" and "SKY" both match; the one added first is answered.
    EXPECT_EQ(list.GradientByName("sky"), list.Items(0));
    EXPECT_EQ(list.GradientByName("GRASS"), list.Items(1));
    EXPECT_EQ(list.GradientByName("sea"), nullptr);

    list.Items(1)->AddPoint("#FF00FF00", 0.5f);
    list.Items(1)->SetRadius(0.25f);
    list.Items(1)->SetSvgRadius(40);
    TvxSvgGradientList copy;
    copy.Assign(&list);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Items(1)->Name(), "grass");
    EXPECT_EQ(copy.Items(1)->Points()->Count(), 1);
    EXPECT_FLOAT_EQ(copy.Items(1)->Radius(), 0.25f);
    EXPECT_FLOAT_EQ(copy.Items(1)->SvgRadius(), 0) << "the SVG radius is not copied";
}

TEST(SvgObjectsTest, UnionsOfPathsAndBitmaps) {
    TvxSvgPathList paths;
    EXPECT_EQ(paths.UnionRect(), (TvxRect{}));
    for (const char* data : {"M10,20 L30,20 L30,40 Z", "M-5,25 L12,25 L12,70 Z"}) {
        auto* p = Create<TvxSvgPath>();
        p->SetData(data);
        paths.Add(p);
    }
    // The zero rectangle of an empty list takes no part in the union: the top is min(20, 25) = 20,
    // not 0.
    EXPECT_EQ(paths.UnionRect(), (TvxRect{-5, 20, 30, 70}));

    TvxSvgBitmapList bitmaps;
    EXPECT_EQ(bitmaps.UnionRect(), (TvxRect{}));
    auto* a = Create<TvxSvgBitmap>(30, 10);
    a->Position()->SetPoint({100, 100}); // positions do not count
    bitmaps.Add(a);
    bitmaps.Add(Create<TvxSvgBitmap>(5, 25));
    // Width and height are taken separately: max(30, 5) by max(10, 25).
    EXPECT_EQ(bitmaps.UnionRect(), (TvxRect{0, 0, 30, 25}));

    a->SetPixels(3, 4, 0xFF112233);
    TvxSvgBitmapList copy;
    copy.Assign(&bitmaps);
    EXPECT_EQ(copy.Items(0)->Pixels(3, 4), 0xFF112233u);
    EXPECT_EQ(copy.Items(0)->Position()->Point(), (TvxPoint{100, 100}));
}

TEST(SvgObjectsTest, PathCopiesTakeLookAndOutlineButNotPlacement) {
    TvxSvgPathList paths;
    auto* p = Create<TvxSvgPath>();
    p->SetData("M0,0 L10,0 L10,10 Z");
    p->Fill()->SetSolidColor(0xFF00FF00);
    p->Stroke()->SetStyle(vxBrushSolid);
    p->SetStrokeThickness(3);
    p->SetStrokeJoin(vxJoinRound);
    p->SetOpacity(0.4f);
    p->SetRect({1, 2, 3, 4});
    paths.Add(p);
    TvxSvgPathList copy;
    copy.Assign(&paths);
    TvxSvgPath* c = copy.Items(0);
    EXPECT_EQ(c->Data(), p->Data());
    EXPECT_EQ(c->Fill()->SolidColor(), 0xFF00FF00u);
    EXPECT_EQ(c->Stroke()->Style(), vxBrushSolid);
    EXPECT_FLOAT_EQ(c->StrokeThickness(), 3);
    EXPECT_EQ(c->StrokeJoin(), vxJoinRound);
    EXPECT_FLOAT_EQ(c->Opacity(), 1);
    EXPECT_EQ(c->Rect(), (TvxRect{}));
}

TEST(SvgObjectsTest, FlipsMirrorTheOutlineAndItsPlaceInTheOwner) {
    Owned<TvxVisualObject> owner = MakeOwned<TvxVisualObject>();
    owner->SetBounds(0, 0, 100, 50);
    TvxSvgPath path(owner.get());
    int changes = 0;
    path.SetOnChange([&](TObject*) { ++changes; });
    path.SetData("M10,5 L30,5 L10,25 Z");
    path.SetRect({10, 5, 30, 25});
    // The setters above may have reported already; only the flips are to count.
    changes = 0;
    path.FlipHorizontal();
    // Mirrored in the owner's width of 100: 100 - 30 = 70 and 100 - 10 = 90. The outline itself
    // turns about x = 0, so 10..30 becomes -30..-10.
    EXPECT_EQ(path.Rect(), (TvxRect{70, 5, 90, 25}));
    EXPECT_EQ(path.GetBounds(), (TvxRect{-30, 5, -10, 25}));
    path.FlipVertical();
    // In the owner's height of 50: 50 - 25 = 25 and 50 - 5 = 45.
    EXPECT_EQ(path.Rect(), (TvxRect{70, 25, 90, 45}));
    EXPECT_EQ(changes, 2);
    path.SetOpacity(0.5f);
    path.SetOpacity(0.5f);
    // Setting the same opacity again reports nothing: two flips and one real change.
    EXPECT_EQ(changes, 3);

    TvxSvgBitmap bitmap;
    bitmap.SetOpacity(2);
    EXPECT_FLOAT_EQ(bitmap.Opacity(), 1);
    bitmap.SetOpacity(-1);
    EXPECT_FLOAT_EQ(bitmap.Opacity(), 0);
}

} // namespace
} // namespace zf
