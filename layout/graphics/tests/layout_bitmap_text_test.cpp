// The layout bitmap's text and region operations: text drawn and measured by the bitmap's own font (a
// TFont32, carried along by assignment), and alpha set inside and outside a region.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "layout/bitmap/layout_bitmap.h"
#include "layout/graphics/font32.h"

namespace zf {
namespace {

TFont32* FontOf(TcvBitmap32& b) {
    auto* font = dynamic_cast<TFont32*>(b.Font32());
    EXPECT_NE(font, nullptr);
    return font;
}

void Face(TcvBitmap32& b, int height) {
    TFontSpec spec;
    spec.Name = "DejaVu Sans";
    spec.Height = height;
    FontOf(b)->SetSpec(spec);
}

std::vector<TColor32> Pixels(const TBitmap32& b) {
    return {b.Bits(), b.Bits() + b.Width() * b.Height()};
}

// The right and bottom edge (exclusive) of what is drawn.
TPoint Drawn(const TBitmap32& b) {
    TPoint edge{0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (AlphaComponent(b.Pixel(x, y)) > 0) edge = {std::max(edge.X, x + 1), std::max(edge.Y, y + 1)};
    return edge;
}

TEST(LayoutBitmapText, TextOutDrawsWithTheBitmapsFontAndAssignmentCarriesIt) {
    TcvBitmap32 a;
    a.SetSize(160, 60);
    a.Clear(0);
    Face(a, -30);
    FontOf(a)->SetColor(0x0000FF);
    a.TextOut(12, 8, "Hey");
    // The same as the font draws by itself at that place.
    TBitmap32 expected;
    expected.SetSize(160, 60);
    expected.Clear(0);
    FontOf(a)->RenderText(&expected, 12, 8, "Hey");
    EXPECT_EQ(Pixels(a), Pixels(expected));
    EXPECT_GT(Drawn(a).X, 40);

    // A copy draws in the same face and colour; a bitmap that never used its font has the default one.
    TcvBitmap32 b;
    b.Assign(&a);
    EXPECT_EQ(FontOf(b)->Spec().Height, -30);
    EXPECT_EQ(FontOf(b)->Color(), 0x0000FF);
    TcvBitmap32 fresh;
    b.Assign(&fresh);
    EXPECT_NE(FontOf(b)->Spec().Height, -30);
    TcvBitmap32 c;
    c.AssignBitmap(&a);
    EXPECT_EQ(FontOf(c)->Spec().Height, -30);
}

TEST(LayoutBitmapText, TheMeasureHoldsTheTextHalfAnXMoreAndTheShadow) {
    TcvBitmap32 b;
    b.SetSize(300, 100);
    Face(b, -40);
    TPoint x{}, plain{};
    b.MeasureText("X", x);
    b.MeasureText("Wide", plain);
    int w = 0, h = 0;
    FontOf(b)->MeasureText("Wide", w, h); // the text and one space
    EXPECT_EQ(plain.Y, h);
    // Half an X more than the text alone: more than the text, less than the text and a whole X.
    b.Clear(0);
    b.TextOut(0, 0, "Wide");
    const TPoint drawn = Drawn(b);
    EXPECT_GE(plain.X, drawn.X + x.X / 3 - 2);
    EXPECT_LT(plain.X, drawn.X + x.X);
    EXPECT_GE(plain.Y, drawn.Y);

    struct {
        int Dx, Dy;
    } shadows[] = {{5, 3}, {-6, -2}, {0, 9}};
    for (const auto& s : shadows) {
        FontOf(b)->Shadow()->SetOffsetX(s.Dx);
        FontOf(b)->Shadow()->SetOffsetY(s.Dy);
        FontOf(b)->Shadow()->SetEnabled(true);
        TPoint shadowed{};
        b.MeasureText("Wide", shadowed);
        EXPECT_EQ(shadowed.X, plain.X + std::abs(s.Dx)) << s.Dx;
        EXPECT_EQ(shadowed.Y, plain.Y + std::abs(s.Dy)) << s.Dy;
        FontOf(b)->Shadow()->SetEnabled(false);
        b.MeasureText("Wide", shadowed);
        EXPECT_EQ(shadowed.X, plain.X) << "a disabled shadow takes no room";
    }
}

TEST(LayoutBitmapRegion, AlphaInsideAndOutsideTheRegionColoursKept) {
    TcvBitmap32 b;
    b.SetSize(8, 6);
    b.Clear(0x80123456);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    // Two rectangles: (1,1)-(3,3) and (5,2)-(7,5), right and bottom edges open.
    const cairo_rectangle_int_t rects[] = {{1, 1, 2, 2}, {5, 2, 2, 3}};
    cairo_region_t* region = cairo_region_create_rectangles(rects, 2);
    b.SetAlphaByRegion(region, 200, 10);
    cairo_region_destroy(region);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = (x >= 1 && x < 3 && y >= 1 && y < 3) || (x >= 5 && x < 7 && y >= 2 && y < 5);
            EXPECT_EQ(b.Pixel(x, y), (inside ? 0xC8000000u : 0x0A000000u) | 0x123456u) << x << "," << y;
        }
    EXPECT_EQ(changes, 0);
    // No region: every pixel is outside.
    b.SetAlphaByRegion(nullptr, 200, 77);
    for (TColor32 p : Pixels(b))
        EXPECT_EQ(p, 0x4D123456u);
}

} // namespace
} // namespace zf
