/*
 * Checks the layout bitmap apart from its blend modes: the pixel stream with its plain and
 * compressed forms, the alpha and mask operations, resizing, shadows, the small colour and
 * rectangle helpers, and the normal blend of whole rows. Most tests build a small bitmap, run one
 * operation and read single pixels that lie just inside or outside a bound. The stream tests save
 * one bitmap and load into another with the same compression setting, which the stream reader has
 * to be told. A failed load must leave the receiving bitmap as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout/bitmap/layout_bitmap.h"
#include "rtl/exceptions.h"
#include "rtl/string_stream.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// A pattern in which neighbours differ in all four channels, so shifted, swapped or repeated rows
// are noticed. Alpha is low near the origin and exactly 0 at (0, 0), so colours under faint pixels
// have to survive a round trip too.
Owned<TcvBitmap32> Pattern(int w, int h) {
    auto b = MakeOwned<TcvBitmap32>();
    b->SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, Color32(x * 7, y * 13, (x ^ y) & 0xFF, (x + y) * 5));
    return b;
}

// Sizes come first because the loop reads both buffers with one index. A failure returns from this
// helper alone, not from the calling test.
void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int i = 0; i < a.Width() * a.Height(); ++i) ASSERT_EQ(a.Bits()[i], b.Bits()[i]) << i;
}

TEST(LayoutBitmap, StartsInNormalModeWithItsBlender) {
    TcvBitmap32 b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.BlendMode(), bmNormal);
    EXPECT_EQ(b.BlendOpacity(), 255);
    EXPECT_EQ(b.DrawMode(), dmBlend);
    EXPECT_EQ(b.MasterAlpha(), 255);
    ASSERT_NE(b.Blender(), nullptr);
    EXPECT_EQ(b.ResamplerKind(), 0);
    EXPECT_EQ(b.XDotsPerInch(), 96);
    // The opacity is set while the mode is still normal and must reach the blender together with
    // the later mode; the master alpha follows the same value.
    b.SetBlendOpacity(90);
    b.SetBlendMode(bmScreen);
    EXPECT_EQ(b.Blender()->BlendMode(), bmScreen);
    EXPECT_EQ(b.Blender()->Opacity(), 90);
    EXPECT_EQ(b.MasterAlpha(), 90);
}

// The parameter is the compression setting: true for compressed rows, false for plain ones.
struct PixelStreamFixture : ::testing::TestWithParam<bool> {};

TEST_P(PixelStreamFixture, ReadsBackWhatItWroteWithTheSameSetting) {
    const bool compressed = GetParam();
    auto a = Pattern(37, 11);
    // These settings travel in the stream's header along with the size. The draw mode and the
    // resampler are given values other than a new bitmap's, so a load that ignored them would
    // show.
    a->SetDrawMode(dmOpaque);
    a->SetCombineMode(cmMerge);
    a->SetWrapMode(wmMirror);
    a->SetOuterColor(0x11223344);
    a->SetResamplerKind(5);
    std::string bytes;
    a->SavePixelsToString(compressed, bytes);
    // The signature 0x03B7506B as it lies in the stream, low byte first.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x6B\x50\xB7\x03", 4));
    if (!compressed) {
        // Nine 32-bit header words make 36 bytes, then four bytes a pixel with no padding: 36 + 37
        // x 11 x 4 = 1664.
        EXPECT_EQ(bytes.size(), 36u + 37 * 11 * 4);
    }
    TcvBitmap32 b;
    b.LoadPixelsFromString(bytes, compressed);
    ExpectSamePixels(*a, b);
    EXPECT_EQ(b.DrawMode(), dmOpaque);
    EXPECT_EQ(b.CombineMode(), cmMerge);
    EXPECT_EQ(b.WrapMode(), wmMirror);
    EXPECT_EQ(b.OuterColor(), 0x11223344u);
    EXPECT_EQ(b.ResamplerKind(), 5);
    // The other setting does not read the stream as it was written.
    TcvBitmap32 c;
    // Reading with the wrong setting may either throw or deliver other pixels, and both are
    // accepted. The flag stays false when the load throws; when it returns, the header has given c
    // the same size, so the comparison has 407 pixels on both sides.
    bool same = false;
    try {
        c.LoadPixelsFromString(bytes, !compressed);
        same = std::equal(a->Bits(), a->Bits() + 37 * 11, c.Bits());
    } catch (const Exception&) {
    }
    EXPECT_FALSE(same);
}

TEST_P(PixelStreamFixture, EveryTruncationFailsAndKeepsTheBitmap) {
    const bool compressed = GetParam();
    auto a = Pattern(9, 4);
    std::string bytes;
    a->SavePixelsToString(compressed, bytes);
    auto keep = Pattern(3, 3);
    // Tries each shorter length from 0 up, so the stream ends in turn inside the signature, the
    // header and the rows. The kept bitmap differs in size from the stream's 9 x 4, so a resize
    // ahead of the failing read would be caught.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW(keep->LoadPixelsFromString(bytes.substr(0, n), compressed), Exception) << n;
        ASSERT_EQ(keep->Width(), 3);
        ASSERT_EQ(keep->Pixel(2, 2), Pattern(3, 3)->Pixel(2, 2));
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, PixelStreamFixture, ::testing::Bool());

TEST(LayoutBitmap, PixelStreamsOfForgedSizesFailBeforeAllocating) {
    // 100000 x 100000 pixels pass 32 bits as a count and would need 40 GB; the other two sizes are
    // negative when read as signed numbers.
    for (auto [w, h] : {std::pair<uint32_t, uint32_t>{100000, 100000}, {0xFFFFFFFF, 1}, {1, 0x80000000}}) {
        for (bool compressed : {false, true}) {
            auto s = MakeOwned<TStringStream>();
            // Nine header words as the writer lays them out, signature, width and height first.
            // The 64-bit 16 after them stands where a compressed row has its length; in the plain
            // form it is just eight bytes of pixels, far too few.
            for (uint32_t v : {0x03B7506Bu, w, h, 0u, 0u, 0u, 255u, 0u, 0u}) s->WriteDWord(v);
            s->WriteQWord(16);
            s->SetPosition(0);
            TcvBitmap32 b;
            EXPECT_ANY_THROW(b.LoadPixelsFromStream(s.get(), compressed)) << w << "x" << h;
            EXPECT_TRUE(b.Empty());
        }
    }
    TcvBitmap32 b;
    try {
        // Only the last signature byte differs, 04 for 03, and the 40 zero bytes are more than the
        // rest of the header needs. The refusal is therefore for the signature and not for a short
        // stream.
        b.LoadPixelsFromString(std::string("\x6B\x50\xB7\x04", 4) + std::string(40, '\0'), false);
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Not a valid Corvanta pixel stream format found");
    }
}

TEST(LayoutBitmap, ASameSizedStreamKeepsTheAllocation) {
    auto a = Pattern(20, 10);
    std::string bytes;
    a->SavePixelsToString(false, bytes);
    auto b = Pattern(20, 10);
    // Cleared so that equal pixels can only come from the load, and cleared before the event is
    // attached so that this change is not counted.
    b->Clear(0);
    const TColor32* before = b->Bits();
    int changes = 0;
    b->OnChange = [&](TObject*) { ++changes; };
    b->LoadPixelsFromString(bytes, false);
    // With equal sizes the pixels are overwritten where they are, so pointers into the buffer stay
    // valid, and the whole load reports one change.
    EXPECT_EQ(b->Bits(), before);
    EXPECT_EQ(changes, 1);
    ExpectSamePixels(*a, *b);
}

// An outside reader fixes the format: after 36 header bytes, each row is a signed 64-bit length
// followed by its own zlib stream, which unpacks to width x 4 bytes. The script also insists that
// nothing follows the last row.
TEST(LayoutBitmap, CompressedRowsAreZlibStreamsAfterTheirLength) {
    testkit::TempDir dir;
    auto a = Pattern(50, 3);
    const std::string file = dir.File("rows.cvapixels");
    a->SavePixelsToFile(file, true);
    // Python's zlib reads the rows back; the sum of every pixel byte must match.
    const std::string script =
        "import struct,zlib,sys\n"
        "d=open(sys.argv[1],'rb').read();w,h=struct.unpack('<II',d[4:12]);p=36;s=0\n"
        "for r in range(h):\n"
        "  n,=struct.unpack('<q',d[p:p+8]);row=zlib.decompress(d[p+8:p+8+n]);p+=8+n\n"
        "  assert len(row)==w*4;s+=sum(row)\n"
        "assert p==len(d);print(s)\n";
    const std::string py = dir.File("rows.py");
    testkit::WriteFileBytes(py, script);
    // The sum takes the four bytes of all 50 x 3 = 150 pixels. It cannot see bytes that changed
    // places; the reload at the end compares them in order.
    uint64_t sum = 0;
    for (int i = 0; i < 150; ++i)
        for (int k = 0; k < 32; k += 8) sum += (a->Bits()[i] >> k) & 0xFF;
    EXPECT_EQ(testkit::MustRunTool("python3 " + py + " " + file), std::to_string(sum) + "\n");
    TcvBitmap32 b;
    b.LoadPixelsFromFile(file, true);
    ExpectSamePixels(*a, b);
}

TEST(LayoutBitmap, FilesGoThroughTheUncompressedStream) {
    testkit::TempDir dir;
    auto a = Pattern(5, 6);
    a->SaveToFile(dir.File("a.cvapixels"));
    TcvBitmap32 b;
    b.LoadFromFile(dir.File("a.cvapixels"));
    ExpectSamePixels(*a, b);
    EXPECT_ANY_THROW(b.LoadFromFile(dir.File("missing")));
}

TEST(LayoutBitmap, CheckerboardStartsGreyAndIsCutByItsRectangle) {
    TcvBitmap32 b;
    b.SetSize(10, 7);
    // The right and bottom bounds are excluded, and cells are counted from the rectangle's corner,
    // not the bitmap's. With cells of 4 the grey one at (1, 1) ends before x = 5, where a white
    // one starts, and (5, 5) is one cell on in both directions, so grey again.
    b.DrawCheckerboardRect({1, 1, 9, 6}, 4);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    EXPECT_EQ(b.Pixel(1, 1), 0xFFB0B0B0u);
    EXPECT_EQ(b.Pixel(5, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(5, 5), 0xFFB0B0B0u);
    EXPECT_EQ(b.Pixel(9, 5), 0u);
    EXPECT_EQ(b.Pixel(8, 6), 0u);
    // The clip rectangle is back to the whole bitmap after the drawing.
    EXPECT_EQ(b.ClipRect(), b.BoundsRect());
}

TEST(LayoutBitmap, FlattenPutsTransparencyOnTheBoard) {
    TcvBitmap32 b;
    b.SetSize(8, 8);
    b.SetPixel(7, 0, 0xFF102030);
    // Half transparent black over a white cell: 255 x (255 - 128) / 255 = 127, or 0x7F, and the
    // result is opaque.
    b.SetPixel(0, 7, 0x80000000);
    b.FlattenOnCheckerboard(4);
    EXPECT_EQ(b.Pixel(0, 0), 0xFFB0B0B0u);
    EXPECT_EQ(b.Pixel(4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(7, 0), 0xFF102030u);
    EXPECT_EQ(b.Pixel(0, 7), Color32(0x7F, 0x7F, 0x7F));
}

TEST(LayoutBitmap, AlphaInRectIncludesBothBoundsAndRespectsTheClip) {
    TcvBitmap32 b;
    b.SetSize(12, 12);
    b.Clear(0xFF445566);
    b.SetPixel(3, 3, 0x80445566);
    b.SetClipRect({0, 0, 12, 8});
    b.SetAlphaInRect({0, 0, 9, 9}, 100);
    int changed = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) changed += AlphaComponent(b.Pixel(x, y)) != 255;
    // The right bound is included, giving columns 0 to 9, while the clip's bottom is not, leaving
    // rows 0 to 7: 10 x 8 = 80 pixels.
    EXPECT_EQ(changed, 10 * 8);
    EXPECT_EQ(b.Pixel(9, 7), 0x64445566u);
    EXPECT_EQ(AlphaComponent(b.Pixel(3, 3)), 50); // 100 x 128 / 255 rounded
    EXPECT_EQ(AlphaComponent(b.Pixel(9, 8)), 255);
}

TEST(LayoutBitmap, AlphaFromLuminanceAndTheOtherAlphaOperations) {
    TcvBitmap32 b;
    b.SetSize(4, 1);
    b.SetPixel(0, 0, Color32(223, 223, 223));
    b.SetPixel(1, 0, Color32(224, 224, 224));
    b.SetPixel(2, 0, Color32(0, 0, 0, 7));
    b.SetPixel(3, 0, Color32(9, 9, 9, 200));
    // Alpha becomes 255 less the luminance, 255 - 223 = 32, but from 224 up the pixel counts as
    // white and gets 0.
    b.AlphaFromLuminance();
    EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 32);
    EXPECT_EQ(AlphaComponent(b.Pixel(1, 0)), 0);
    // Besides turning 32 into 223, this takes the second pixel's alpha from 0 to 255, so that
    // pixel equals the colour searched for next.
    b.InvertAlpha();
    EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 223);
    b.SetAlphaForColor(Color32(224, 224, 224, 255), 17);
    EXPECT_EQ(b.Pixel(1, 0), Color32(224, 224, 224, 17));
    // Alpha 17 lies below the limit of 18, so the pixel becomes an opaque grey of level 17; the
    // first pixel with alpha 223 is left alone.
    b.GreyFromAlphaBelow(18);
    EXPECT_EQ(b.Pixel(1, 0), Color32(17, 17, 17));
    EXPECT_EQ(b.Pixel(0, 0), Color32(223, 223, 223, 223));
}

TEST(LayoutBitmap, MasksWeighTheirValueByBothAlphasAndStretchWhenSizesDiffer) {
    TcvBitmap32 b;
    b.SetSize(4, 4);
    b.Clear(0xFF102030);
    b.SetPixel(0, 0, 0x80102030);
    auto mask = MakeOwned<TcvBitmap32>();
    mask->SetSize(4, 4);
    mask->Clear(Color32(255, 255, 255, 255));
    mask->SetPixel(1, 0, Color32(0, 0, 0, 255));
    mask->SetPixel(2, 0, Color32(255, 255, 255, 128));
    // The new alpha is the mask's luminance weighted by the mask's alpha and the target's own:
    // black gives 0, and white at alpha 128 over an opaque pixel gives 128.
    b.ApplyLuminanceMask(mask.get());
    EXPECT_EQ(b.Pixel(0, 0), 0x80102030u); // 255 weighted by the target's 128
    EXPECT_EQ(AlphaComponent(b.Pixel(1, 0)), 0);
    EXPECT_EQ(AlphaComponent(b.Pixel(2, 0)), 128);
    // An alpha mask of another size is stretched over the area (bounds inclusive) with a linear resampler.
    b.Clear(0xFF102030);
    auto small = MakeOwned<TcvBitmap32>();
    small->SetSize(1, 1);
    small->Clear(Color32(0, 0, 0, 255));
    b.ApplyAlphaMask(small.get(), 1, 1, 2, 2);
    // Stretching leaves its mark on the mask: the caller's bitmap keeps the linear resampler
    // afterwards.
    EXPECT_EQ(small->ResamplerKind(), 2);
    EXPECT_EQ(AlphaComponent(b.Pixel(0, 0)), 255);
    EXPECT_EQ(AlphaComponent(b.Pixel(2, 2)), 255);
    // The first, opaque mask changed nothing. With alpha 0 the 2 x 2 area from (1, 1) to (2, 2) is
    // wiped, which shows where its bounds are.
    small->Clear(Color32(0, 0, 0, 0));
    b.ApplyAlphaMask(small.get(), 1, 1, 2, 2);
    EXPECT_EQ(AlphaComponent(b.Pixel(1, 1)), 0);
    EXPECT_EQ(AlphaComponent(b.Pixel(2, 2)), 0);
    EXPECT_EQ(AlphaComponent(b.Pixel(3, 3)), 255);
    small->Clear(Color32(200, 0, 0));
    b.ApplyInverseRedMask(small.get());
    // 255 - 200 = 55. Without bounds the mask covers the whole bitmap, and (3, 0) is read because
    // the calls before left its alpha at 255.
    EXPECT_EQ(AlphaComponent(b.Pixel(3, 0)), 55);
}

TEST(LayoutBitmap, ResizeLongestSideKeepsTheAspect) {
    auto b = Pattern(300, 600);
    // The longest side already has this length, so the size stays. The next call halves both
    // sides, 600 to 300 and 300 to 150.
    b->ResizeLongestSide(600);
    EXPECT_EQ(b->Width(), 300);
    b->ResizeLongestSide(300);
    EXPECT_EQ(b->Width(), 150);
    EXPECT_EQ(b->Height(), 300);
    auto w = Pattern(7, 3);
    w->ResizeLongestSide(10);
    EXPECT_EQ(w->Width(), 10);
    EXPECT_EQ(w->Height(), 4); // 3 / 7 x 10 = 4.29
    TcvBitmap32 empty;
    // There are no pixels to resample, so an empty bitmap stays empty rather than gaining a blank
    // 5 x 5 area.
    empty.ResizeTo(5, 5);
    EXPECT_TRUE(empty.Empty());
}

TEST(LayoutBitmap, ShadowFallsBesideTheObjectNotUnderIt) {
    TcvBitmap32 b;
    b.SetSize(40, 40);
    b.FillRectS(10, 10, 20, 20, 0xFFFF0000);
    // Moved by 6 in both directions, the square's shadow reaches (23, 23), which the object does
    // not cover. The red of 0 there shows that the shadow takes its own colour, not the object's.
    b.DrawShadow(6, 6, 2, 0xFF000000);
    EXPECT_EQ(b.Pixel(12, 12), 0xFFFF0000u); // the object itself
    EXPECT_GT(AlphaComponent(b.Pixel(23, 23)), 100); // the shadow below right
    EXPECT_EQ(RedComponent(b.Pixel(23, 23)), 0);
    EXPECT_EQ(AlphaComponent(b.Pixel(5, 5)), 0); // nothing above left
    TcvBitmap32 r;
    r.SetSize(40, 40);
    r.DrawRectShadow({10, 10, 20, 20}, 4, 1, 0xFF0000FF, 4);
    EXPECT_GT(AlphaComponent(r.Pixel(22, 22)), 0);
    EXPECT_EQ(AlphaComponent(r.Pixel(5, 5)), 0);
}

// Only loose bounds are checked, under 4500 for the reddish picture and above 8000 for the bluish
// one, so the estimate may shift a little without failing here.
TEST(LayoutBitmap, ColourTemperatureTellsWarmFromCool) {
    auto warm = MakeOwned<TcvBitmap32>();
    warm->SetSize(700, 500);
    warm->Clear(Color32(255, 180, 120));
    auto cool = MakeOwned<TcvBitmap32>();
    cool->SetSize(300, 200);
    cool->Clear(Color32(170, 200, 255));
    EXPECT_LT(warm->EstimateColorTemperature(), 4500);
    EXPECT_GT(cool->EstimateColorTemperature(), 8000);
}

TEST(LayoutHelpers, GreysColoursAndRectangles) {
    EXPECT_EQ(ColorGray(0x00FF8000, 2), 0x00FFFFFF);
    EXPECT_EQ(ColorGray(0x00FF8000, 3), 0x007F7F7F);
    EXPECT_EQ(ColorGray(0x00FF8000, 0), 0);
    EXPECT_EQ(ColorGray(0x00FF8000, 1), 0x808080);
    // An unlisted kind such as 7 falls back to the result of kind 1.
    EXPECT_EQ(ColorGray(0x00FF8000, 7), 0x808080);
    EXPECT_EQ(GrayFilterColor(0x00FF8000, 3), 0x00007FFF);
    EXPECT_EQ(GrayFilterColor(0x00FF8000, 2), 0x00FFFFFF);
    // The plain colour has red in its lowest byte and the 32-bit colour has blue there, so the
    // outer two bytes change places: 0x112233 becomes 0x332211 under the alpha.
    EXPECT_EQ(ColorWithAlpha(0x00112233, 0x80), 0x80332211u);
    TFloatRect dst{0, 0, 100, 50};
    // The second rectangle is both the frame and the result. The scale is the smaller of 100 / 20
    // and 50 / 20, so 2.5; the square becomes 50 x 50 and is centred at x = (100 - 50) / 2 = 25.
    EXPECT_TRUE(FitFloatRect({0, 0, 20, 20}, dst));
    EXPECT_TRUE(SameFloatRect(dst, {25, 0, 75, 50}));
    TFloatRect tall{0, 0, 10, 10};
    // A source without width is still fitted: it gives a sliver close to zero instead of a
    // division by zero.
    EXPECT_TRUE(FitFloatRect({0, 0, 0, 5}, tall));
    EXPECT_NEAR(tall.Right - tall.Left, 0.000002 * 2, 1e-5);
    EXPECT_EQ(FloatRectCenter({2, 4, 6, 10}).Y, 7);
}

// The normal blend of whole rows, worked out channel by channel in floating point: every top alpha under
// each master alpha, rows of odd length drawn partly off the left edge, so that the vectorised body, its tail
// and a clipped start all meet every weight from 0 to 255.
TEST(LayoutBitmap, NormalBlendOfRowsIsTheRoundedMixOfEachChannel) {
    // With 256 rows the row number serves as the top's alpha, so each alpha from 0 to 255 fills
    // one row.
    constexpr int w = 259, h = 256;
    TcvBitmap32 top, bottom, target;
    top.SetSize(w, h);
    bottom.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t n = uint32_t(x * 2654435761u ^ y * 40503u);
            top.SetPixel(x, y, Color32(int(n >> 8), int(n >> 16), int(n >> 24), y));
            bottom.SetPixel(x, y, Color32(int(n >> 3), int(n >> 11), int(n >> 19), int(n)));
        }
    // 255 is odd, so no quotient ends in exactly one half and the rounding has a single right
    // answer.
    auto mix = [](int f, int b, int a) { return int(std::lround((f * a + b * (255 - a)) / 255.0)); };
    for (int master : {255, 254, 128, 77, 1, 0}) {
        top.SetBlendOpacity(uint8_t(master));
        for (int offset : {0, -3}) {
            // Drawing changes the target, so it is restored before each combination of master
            // alpha and offset.
            target.Assign(&bottom);
            top.DrawTo(&target, offset, 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w + offset; ++x) {
                    const TColor32 f = top.Pixel(x - offset, y), b = bottom.Pixel(x, y);
                    // The weight is rounded to a whole number before the channels are mixed, and
                    // the result depends on that order: alpha 128 under master 128 gives 64.25, so
                    // 64.
                    const int a = int(std::lround(AlphaComponent(f) * master / 255.0));
                    // Colours move towards the top's channel but alpha moves towards 255: a bottom
                    // alpha of 100 under weight 64 becomes (255 x 64 + 100 x 191) / 255 = 139.
                    const TColor32 expected =
                        Color32(mix(RedComponent(f), RedComponent(b), a), mix(GreenComponent(f), GreenComponent(b), a),
                                mix(BlueComponent(f), BlueComponent(b), a), mix(255, AlphaComponent(b), a));
                    ASSERT_EQ(target.Pixel(x, y), expected) << "master " << master << " at " << x << "," << y;
                }
            // Shifted left by 3, the top ends three columns early, and those must keep the
            // bottom's pixels. At offset 0 this loop does not run.
            for (int x = w + offset; x < w; ++x) ASSERT_EQ(target.Pixel(x, 5), bottom.Pixel(x, 5));
        }
    }
}

} // namespace
} // namespace zf
