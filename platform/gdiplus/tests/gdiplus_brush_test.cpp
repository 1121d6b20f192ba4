// Brushes: solid, texture, linear and path gradients, drawn and compared with reviewed pictures.

#include <gtest/gtest.h>

#include "platform/gdiplus/tests/gdiplus_test_canvas.h"

#include <cmath>

namespace zf {
namespace {

using gdiplus_test::ArgbText;
using gdiplus_test::MatchesReference;
using gdiplus_test::TestCanvas;

// Draws with solid, texture, linear gradient and path gradient brushes through the flat GDI+ calls
// and checks what lands on a small canvas. A test usually creates a canvas, sets its quality
// modes, builds and configures a brush, fills a shape and then looks at the result. Single pixels
// are checked exactly or within a per-channel tolerance, and several tests also compare the
// complete canvas with a named reference picture. A canvas made without a colour starts as 0, so
// an untouched pixel reads as 0. Brushes, paths and matrices are raw handles that the tests delete
// themselves.
int ChannelOf(uint32_t p, int shift) { return int((p >> shift) & 0xff); }

// Per-channel distance of two PARGB words.
int Distance(uint32_t a, uint32_t b) {
    // The largest channel difference counts, not the sum: 0xffff0000 against 0xfff50a00 differs by
    // 10 in red and 10 in green and gives 10. A tolerance of 12 therefore means that no channel,
    // alpha included, is off by more than 12.
    int d = 0;
    // ChannelOf returns a signed int, so the subtraction may go below zero before std::abs; with
    // unsigned values it would wrap round to a huge distance.
    for (int shift = 0; shift < 32; shift += 8) d = std::max(d, std::abs(ChannelOf(a, shift) - ChannelOf(b, shift)));
    return d;
}

// Builds the outline clockwise on screen from the left end of the top-left corner. The factor
// 0.4477 is 1 - 0.5523, the usual Bezier approximation of a quarter circle, measured from the
// corner. With l = t = 4 and radius 8, k is about 3.58, so the first curve runs from (4, 12) to
// (12, 4) with control points (4, 7.58) and (7.58, 4). The caller owns the path and has to delete
// it.
GpPath* RoundedRectangle(REAL l, REAL t, REAL r, REAL b, REAL radius) {
    // Corners as Beziers; the straight edges come from the figure joining each corner to the last.
    const REAL k = radius * 0.4477152502f;
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    GdipAddPathBezier(path, l, t + radius, l, t + k, l + k, t, l + radius, t);
    GdipAddPathBezier(path, r - radius, t, r - k, t, r, t + k, r, t + radius);
    GdipAddPathBezier(path, r, b - radius, r, b - k, r - k, b, r - radius, b);
    GdipAddPathBezier(path, l + radius, b, l + k, b, l, b - k, l, b - radius);
    // Closing adds the last straight edge, from the end of the bottom-left corner up to the start
    // of the top-left one.
    GdipClosePathFigure(path);
    return path;
}

// Half-pixel offset makes pixel x cover the span from x to x + 1, with its centre at x + 0.5.
// Shapes on whole coordinates then fill whole pixels, and the expected gradient values in these
// tests are worked out at those centres.
void PrepareQuality(GpGraphics* g) {
    GdipSetSmoothingMode(g, SmoothingModeHighQuality);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
}

TEST(GdiplusBrush, RoundedRectangleFill) {
    TestCanvas canvas(40, 30);
    PrepareQuality(canvas.Graphics());
    GpPath* path = RoundedRectangle(4, 4, 36, 26, 8);
    GpSolidFill* fill = nullptr;
    GdipCreateSolidFill(0xffd04020, &fill);
    ASSERT_EQ(Ok, GdipFillPath(canvas.Graphics(), AsBrush(fill), path));
    // The corner arc has its centre at (12, 12) and radius 8. Even the nearest point of this
    // pixel, (5, 5), is about 9.9 away, so antialiasing leaves no trace of colour here.
    EXPECT_EQ(0u, canvas.Pixel(4, 4));             // cut corner
    EXPECT_EQ(0xffd04020u, canvas.Pixel(20, 15)); // inside
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "rounded_rectangle"));
    GdipDeleteBrush(AsBrush(fill));
    GdipDeletePath(path);
}

TEST(GdiplusBrush, StarFillModes) {
    // A five-pointed star drawn in one stroke overlaps itself: alternate leaves the pentagon in the middle
    // empty, winding fills it.
    TestCanvas canvas(80, 40, 0xffffffff);
    PrepareQuality(canvas.Graphics());
    GpSolidFill* fill = nullptr;
    GdipCreateSolidFill(0xff3050a0, &fill);
    // The first star is centred at x = 20 and the second at x = 60, so both fill modes appear on
    // one canvas and in one reference picture.
    for (int i = 0; i < 2; ++i) {
        GpPath* star = nullptr;
        GdipCreatePath(i == 0 ? FillModeAlternate : FillModeWinding, &star);
        GpPointF pts[5];
        for (int k = 0; k < 5; ++k) {
            // Each step turns by 144 degrees and so skips one corner of the pentagon, which makes
            // the edges cross. The start at -90 degrees is the top, because y grows downwards: the
            // first point of the left star is (20, 3).
            const double angle = -M_PI / 2 + k * 4 * M_PI / 5;
            pts[k] = {REAL(20 + 40 * i + 18 * std::cos(angle)), REAL(21 + 18 * std::sin(angle))};
        }
        GdipAddPathLine2(star, pts, 5);
        GdipClosePathFigure(star);
        ASSERT_EQ(Ok, GdipFillPath(canvas.Graphics(), AsBrush(fill), star));
        GdipDeletePath(star);
    }
    // The outline goes round the middle twice. An even count is outside for the alternate mode,
    // while winding fills any count other than zero.
    EXPECT_EQ(0xffffffffu, canvas.Pixel(20, 22)) << "alternate: the middle stays empty";
    EXPECT_EQ(0xff3050a0u, canvas.Pixel(60, 22)) << "winding: the middle is filled";
    EXPECT_EQ(0xff3050a0u, canvas.Pixel(20, 8)) << "alternate: the points are filled";
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "star_fill_modes"));
    GdipDeleteBrush(AsBrush(fill));
}

TEST(GdiplusBrush, LinearGradientWithPresetBlend) {
    TestCanvas canvas(64, 16);
    PrepareQuality(canvas.Graphics());
    const GpPointF p1{0, 0}, p2{64, 0};
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(Ok, GdipCreateLineBrush(&p1, &p2, 0xffff0000, 0xff0000ff, WrapModeTile, &brush));
    const ARGB colors[] = {0xffff0000, 0xff00ff00, 0xff0000ff};
    const REAL positions[] = {0, 0.25f, 1};
    // The preset colours replace the two given at creation. Position 0.25 of a 64-pixel line puts
    // pure green at x = 16, not in the middle.
    ASSERT_EQ(Ok, GdipSetLinePresetBlend(brush, colors, positions, 3));
    ASSERT_EQ(Ok, GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 64, 16));
    // Pixel 0 is sampled at 0.5, which is 1/32 of the way from red to green, or about 8 levels off
    // pure red. The tolerance of 12 covers this.
    EXPECT_LE(Distance(0xffff0000, canvas.Pixel(0, 8)), 12) << ArgbText(canvas.Pixel(0, 8));
    EXPECT_LE(Distance(0xff00ff00, canvas.Pixel(16, 8)), 12) << ArgbText(canvas.Pixel(16, 8));
    EXPECT_LE(Distance(0xff0000ff, canvas.Pixel(63, 8)), 12) << ArgbText(canvas.Pixel(63, 8));
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "linear_gradient"));
    GdipDeleteBrush(AsBrush(brush));
}

TEST(GdiplusBrush, LinearGradientWrapsAndScales) {
    // Half the length through a scale transform: the gradient repeats, flipped every other time.
    TestCanvas canvas(64, 4);
    PrepareQuality(canvas.Graphics());
    const GpPointF p1{0, 0}, p2{32, 0};
    GpLineGradient* brush = nullptr;
    GdipCreateLineBrush(&p1, &p2, 0xff000000, 0xffffffff, WrapModeTile, &brush);
    ASSERT_EQ(Ok, GdipSetLineWrapMode(brush, WrapModeTileFlipX));
    // The scale shortens the 32-pixel line to 16 pixels: black to white over 0 to 16, white to
    // black over 16 to 32, then again from the start.
    ASSERT_EQ(Ok, GdipScaleLineTransform(brush, 0.5f, 1, MatrixOrderPrepend));
    GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 64, 4);
    EXPECT_LT(ChannelOf(canvas.Pixel(0, 1), 0), 16);
    // The centre of pixel 15 is at 15.5 / 16 of the ramp, about level 247. Without the scale it
    // would be near the middle grey.
    EXPECT_GT(ChannelOf(canvas.Pixel(15, 1), 0), 230);
    EXPECT_LT(ChannelOf(canvas.Pixel(32, 1), 0), 16); // flipped back at 32
    // A linear gradient has no clamp mode, so the call is refused, unlike for the texture and path
    // gradient brushes.
    EXPECT_EQ(InvalidParameter, GdipSetLineWrapMode(brush, WrapModeClamp));
    GdipDeleteBrush(AsBrush(brush));
}

TEST(GdiplusBrush, PathGradientFromEllipse) {
    TestCanvas canvas(64, 48);
    PrepareQuality(canvas.Graphics());
    GpPath* ellipse = nullptr;
    GdipCreatePath(FillModeAlternate, &ellipse);
    GdipAddPathEllipse(ellipse, 4, 4, 56, 40);
    GpPathGradient* brush = nullptr;
    ASSERT_EQ(Ok, GdipCreatePathGradientFromPath(ellipse, &brush));
    GpPointF center{};
    GdipGetPathGradientCenterPoint(brush, &center);
    // The brush takes its centre from the path when none is set. The ellipse spans 4 to 60 across
    // and 4 to 44 down, which gives (32, 24).
    EXPECT_NEAR(32, center.X, 0.01);
    EXPECT_NEAR(24, center.Y, 0.01);
    // Position 0 lies on the boundary, 1 at the centre.
    const ARGB colors[] = {0xff0000ff, 0xff00ff00, 0xffffff00};
    const REAL positions[] = {0, 0.5f, 1};
    ASSERT_EQ(Ok, GdipSetPathGradientPresetBlend(brush, colors, positions, 3));
    ASSERT_EQ(Ok, GdipSetPathGradientWrapMode(brush, WrapModeClamp));
    ASSERT_EQ(Ok, GdipFillPath(canvas.Graphics(), AsBrush(brush), ellipse));
    EXPECT_LE(Distance(0xffffff00, canvas.Pixel(32, 24)), 20) << ArgbText(canvas.Pixel(32, 24));
    // The pixel centre lies 14.5 from the middle of a radius of 28, so its position is about 0.48.
    // This is just on the blue side of the green at 0.5, about 9 levels away.
    EXPECT_LE(Distance(0xff00ff00, canvas.Pixel(46, 24)), 16) << ArgbText(canvas.Pixel(46, 24)); // half way
    EXPECT_LE(Distance(0xff0000ff, canvas.Pixel(59, 24)), 30) << ArgbText(canvas.Pixel(59, 24));
    EXPECT_EQ(0u, canvas.Pixel(2, 2));
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "path_gradient"));
    GdipDeleteBrush(AsBrush(brush));
    GdipDeletePath(ellipse);
}

TEST(GdiplusBrush, PathGradientCentreAndSurroundColoursUnderATransform) {
    TestCanvas canvas(48, 48);
    PrepareQuality(canvas.Graphics());
    GpPath* square = nullptr;
    GdipCreatePath(FillModeAlternate, &square);
    GdipAddPathRectangle(square, 0, 0, 20, 20);
    GpPathGradient* brush = nullptr;
    GdipCreatePathGradientFromPath(square, &brush);
    GdipSetPathGradientCenterColor(brush, 0xffffffff);
    INT count = 1;
    const ARGB surround = 0xff000000;
    // The count is passed by pointer because GDI+ uses it for both input and output. A single
    // colour stands for the entire boundary.
    ASSERT_EQ(Ok, GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count));
    GpMatrix* m = nullptr;
    // The matrix maps (x, y) to (2x + 4, 2y + 4), so the 20 x 20 square covers 4 to 44 on the
    // canvas and its centre (10, 10) lands on (24, 24).
    GdipCreateMatrix2(2, 0, 0, 2, 4, 4, &m);
    ASSERT_EQ(Ok, GdipSetPathGradientTransform(brush, m));
    GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 48, 48);
    EXPECT_GT(ChannelOf(canvas.Pixel(24, 24), 0), 240); // the centre, (10, 10) in brush space
    // The pixel centre 5.5 maps back to 0.75 in brush space, 7.5% of the way from the black edge
    // to the white centre, or about level 19.
    EXPECT_LT(ChannelOf(canvas.Pixel(5, 24), 0), 30);   // next to the boundary
    EXPECT_EQ(0u, canvas.Pixel(46, 46) >> 24);          // outside: clamp paints nothing
    GdipDeleteMatrix(m);
    GdipDeleteBrush(AsBrush(brush));
    GdipDeletePath(square);
}

TEST(GdiplusBrush, TextureTilesAndScales) {
    // A 2 x 2 checker of red and blue, scaled by 4 and tiled.
    TestCanvas tile(2, 2, 0xff0000ff);
    GpSolidFill* red = nullptr;
    GdipCreateSolidFill(0xffff0000, &red);
    GdipFillRectangle(tile.Graphics(), AsBrush(red), 0, 0, 1, 1);
    GdipFillRectangle(tile.Graphics(), AsBrush(red), 1, 1, 1, 1);
    GdipDeleteBrush(AsBrush(red));
    // Stops here if the checker itself is wrong, since the checks after it would then say nothing
    // about tiling.
    ASSERT_EQ(0xffff0000u, tile.Pixel(1, 1));
    GpTexture* brush = nullptr;
    ASSERT_EQ(Ok, GdipCreateTexture(AsImage(tile.Bitmap()), WrapModeTile, &brush));
    ASSERT_EQ(Ok, GdipScaleTextureTransform(brush, 4, 4, MatrixOrderPrepend));
    TestCanvas canvas(32, 16);
    // Nearest neighbour keeps hard edges between the enlarged texels; a smoothing mode would mix
    // red and blue, and the exact comparisons would fail.
    GdipSetInterpolationMode(canvas.Graphics(), InterpolationModeNearestNeighbor);
    GdipSetPixelOffsetMode(canvas.Graphics(), PixelOffsetModeHalf);
    ASSERT_EQ(Ok, GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 32, 16));
    EXPECT_EQ(0xffff0000u, canvas.Pixel(1, 1));
    // Each texel covers 4 pixels and a tile 8. Pixel 5 is sampled at 5.5 / 4 = 1.375 and shows
    // texel 1, while pixel 9 gives 2.375 and is texel 0 of the second tile.
    EXPECT_EQ(0xff0000ffu, canvas.Pixel(5, 1));
    EXPECT_EQ(0xffff0000u, canvas.Pixel(9, 1)); // the next tile
    EXPECT_EQ(0xff0000ffu, canvas.Pixel(1, 5));
    EXPECT_TRUE(MatchesReference(canvas.Pixels(), canvas.Width(), canvas.Height(), "texture_tile"));
    // Flip X mirrors every other tile; clamp paints the texture once.
    ASSERT_EQ(Ok, GdipSetTextureWrapMode(brush, WrapModeTileFlipX));
    GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 32, 16);
    // The second tile is mirrored: pixels 8 to 11 now show texel 1 and pixels 12 to 15 texel 0.
    EXPECT_EQ(0xff0000ffu, canvas.Pixel(9, 1));
    EXPECT_EQ(0xffff0000u, canvas.Pixel(13, 1));
    // Clamp paints nothing outside the texture, so without clearing, the tiles of the fill before
    // would still be there at pixel 9.
    GdipGraphicsClear(canvas.Graphics(), 0);
    GdipSetTextureWrapMode(brush, WrapModeClamp);
    GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 32, 16);
    EXPECT_EQ(0xff0000ffu, canvas.Pixel(5, 1));
    EXPECT_EQ(0u, canvas.Pixel(9, 1));
    GdipDeleteBrush(AsBrush(brush));
}

TEST(GdiplusBrush, TextureWithImageAttributesTakesTheirOpacity) {
    TestCanvas image(4, 4, 0xffff0000);
    GpImageAttributes* attributes = nullptr;
    ASSERT_EQ(Ok, GdipCreateImageAttributes(&attributes));
    // An identity matrix keeps the colours; only the alpha factor on the diagonal is then lowered
    // to a half.
    ColorMatrix m{};
    for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
    m.m[3][3] = 0.5f;
    ASSERT_EQ(Ok, GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &m, nullptr,
                                                    ColorMatrixFlagsDefault));
    GpTexture* brush = nullptr;
    ASSERT_EQ(Ok, GdipCreateTextureIA(AsImage(image.Bitmap()), attributes, 0, 0, 4, 4, &brush));
    // The attributes go away before the brush is used, so the brush must not depend on them after
    // its creation.
    GdipDisposeImageAttributes(attributes);
    // A rectangle from 2 with size 4 ends at 6, outside the 4 x 4 picture. The failed call also
    // has to leave the existing brush handle alone, because the fill uses it.
    EXPECT_EQ(OutOfMemory, GdipCreateTextureIA(AsImage(image.Bitmap()), nullptr, 2, 2, 4, 4, &brush));
    GdipSetTextureWrapMode(brush, WrapModeTile);
    TestCanvas canvas(8, 8);
    GdipFillRectangle(canvas.Graphics(), AsBrush(brush), 0, 0, 8, 8);
    // Half of 255 is 127.5, and the words are premultiplied, so red shrinks along with alpha to
    // 0x80. The tolerance of 1 allows for rounding either way.
    EXPECT_LE(Distance(0x80800000, canvas.Pixel(6, 6)), 1) << ArgbText(canvas.Pixel(6, 6));
    GdipDeleteBrush(AsBrush(brush));
}

TEST(GdiplusBrush, CloneIsIndependent) {
    const GpPointF p1{0, 0}, p2{10, 0};
    GpLineGradient* brush = nullptr;
    GdipCreateLineBrush(&p1, &p2, 0xff000000, 0xffffffff, WrapModeTile, &brush);
    GpBrush* clone = nullptr;
    ASSERT_EQ(Ok, GdipCloneBrush(AsBrush(brush), &clone));
    // Changes the original after cloning; the clone must still report the mode it was copied with.
    GdipSetLineWrapMode(brush, WrapModeTileFlipXY);
    BrushType type{};
    GdipGetBrushType(clone, &type);
    EXPECT_EQ(BrushTypeLinearGradient, type);
    GpWrapMode mode{};
    GdipGetLineWrapMode(reinterpret_cast<GpLineGradient*>(clone), &mode);
    EXPECT_EQ(WrapModeTile, mode);
    GdipDeleteBrush(AsBrush(brush));
    GdipDeleteBrush(clone);
}

TEST(GdiplusBrush, InvalidParameters) {
    const GpPointF p{1, 1};
    GpLineGradient* line = nullptr;
    // Start and end are the same point, so the gradient has no direction. This is reported as
    // OutOfMemory, whereas a null point is InvalidParameter.
    EXPECT_EQ(OutOfMemory, GdipCreateLineBrush(&p, &p, 0, 0, WrapModeTile, &line));
    EXPECT_EQ(InvalidParameter, GdipCreateLineBrush(nullptr, &p, 0, 0, WrapModeTile, &line));
    const GpPointF q{5, 1};
    ASSERT_EQ(Ok, GdipCreateLineBrush(&p, &q, 0, 0, WrapModeTile, &line));
    const ARGB colors[2] = {0, 0};
    const REAL positions[2] = {0, 1};
    // Preset positions must begin at 0; this list begins at 0.2.
    const REAL badPositions[2] = {0.2f, 1};
    EXPECT_EQ(InvalidParameter, GdipSetLinePresetBlend(line, colors, positions, 0));
    EXPECT_EQ(InvalidParameter, GdipSetLinePresetBlend(line, colors, positions, -3));
    EXPECT_EQ(InvalidParameter, GdipSetLinePresetBlend(line, colors, badPositions, 2));
    EXPECT_EQ(InvalidParameter, GdipSetLinePresetBlend(nullptr, colors, positions, 2));
    // A brush of another kind is not a linear gradient.
    GpSolidFill* solid = nullptr;
    GdipCreateSolidFill(0, &solid);
    // The cast hides the real kind from the compiler, so the call has to recognise the wrong brush
    // at run time.
    EXPECT_EQ(InvalidParameter,
              GdipSetLinePresetBlend(reinterpret_cast<GpLineGradient*>(solid), colors, positions, 2));
    // An all-zero matrix has no inverse, so canvas points could not be mapped back into brush
    // space.
    GpMatrix* singular = nullptr;
    GdipCreateMatrix2(0, 0, 0, 0, 0, 0, &singular);
    EXPECT_EQ(InvalidParameter, GdipSetLineTransform(line, singular));
    GpPath* empty = nullptr;
    GdipCreatePath(FillModeAlternate, &empty);
    GpPathGradient* gradient = nullptr;
    // An empty path encloses nothing to shade. Only the failure is required here, not a particular
    // status.
    EXPECT_NE(Ok, GdipCreatePathGradientFromPath(empty, &gradient));
    EXPECT_EQ(InvalidParameter, GdipCreatePathGradientFromPath(nullptr, &gradient));
    EXPECT_EQ(InvalidParameter, GdipCreateTexture(nullptr, WrapModeTile, nullptr));
    EXPECT_EQ(InvalidParameter, GdipCloneBrush(nullptr, nullptr));
    EXPECT_EQ(InvalidParameter, GdipDeleteBrush(nullptr));
    GdipDeletePath(empty);
    GdipDeleteMatrix(singular);
    GdipDeleteBrush(AsBrush(solid));
    GdipDeleteBrush(AsBrush(line));
}

} // namespace
} // namespace zf
