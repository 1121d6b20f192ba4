/*
 * Exercises the core bitmap through its public calls: creation, pixel addressing, resizing,
 * clearing, assignment, combining with a mask, and the events that report changes. Each test
 * builds its own bitmaps, so none depends on another having run. Pixels are compared as whole
 * 32-bit words with alpha in the top byte; Clear and ClearRect take a straight colour and store it
 * premultiplied, while SetPixels, Pixels and Bits deal in the stored words as they are. Where
 * events are counted, the counter is attached after the preparing writes, so that only the calls
 * being checked reach it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <string>
#include <utility>

#include "platform/gdiplus/picture_size_limit.h"
#include "rtl/exceptions.h"
#include "vector/core/bitmap.h"
#include "vector/core/tests/value_stream_fixture.h"

namespace zf {
namespace {

using BitmapPtr = Owned<TvxBitmap>;

// Passes the sides on as they come, so a test can ask for negative, zero or oversized pictures.
BitmapPtr MakeBitmap(int w, int h) { return MakeOwned<TvxBitmap>(w, h); }

TEST(Bitmap, EmptyBitmapHasNoPixels) {
    BitmapPtr b = MakeBitmap(0, 0);
    EXPECT_TRUE(b->IsEmpty());
    EXPECT_EQ(b->Bits(), nullptr);
    EXPECT_EQ(b->BoundsRect(), (TvxRect{0, 0, 0, 0}));
    EXPECT_EQ(b->InnerBoundsRect(), (TvxRect{0, 0, 0, 0}));
    EXPECT_EQ(b->Pixels(0, 0), 0u);
    EXPECT_EQ(b->Scanline(0), nullptr);
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    b->Clear(0xFFFFFFFF); // nothing to clear, nothing to report
    EXPECT_EQ(b->Bits(), nullptr);
    EXPECT_EQ(changes.Count, 0);
}

TEST(Bitmap, NegativeSideCountsAsZero) {
    // Only the negative side is replaced: the height of 3 is kept, yet without any width there is
    // no pixel and no block.
    BitmapPtr b = MakeBitmap(-5, 3);
    EXPECT_TRUE(b->IsEmpty());
    EXPECT_EQ(b->Width(), 0);
    EXPECT_EQ(b->Height(), 3);
    EXPECT_EQ(b->Bits(), nullptr);
}

TEST(Bitmap, CreatedTransparentWithDefaults) {
    BitmapPtr b = MakeBitmap(4, 3);
    EXPECT_EQ(b->BoundsRect(), (TvxRect{0, 0, 4, 3}));
    // The inner bounds end on the last column and row, 3 and 2, while the bounds above end one
    // past them, at 4 and 3.
    EXPECT_EQ(b->InnerBoundsRect(), (TvxRect{0, 0, 3, 2}));
    EXPECT_EQ(b->LongestSideSize(), 4);
    EXPECT_EQ(b->BlendMode(), vxBlendNone);
    EXPECT_EQ(b->BlendOpacity(), 1.0f);
    EXPECT_TRUE(b->NeedUpdate());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(b->Pixels(x, y), 0u);
}

TEST(Bitmap, PixelLayoutIsRowsOfWidthWords) {
    BitmapPtr b = MakeBitmap(3, 2);
    b->SetPixels(2, 1, 0x80402010);
    // Row 1, column 2 at a width of 3 is word 1 * 3 + 2 = 5, the last of six. Rows follow each
    // other without padding.
    EXPECT_EQ(b->Bits()[1 * 3 + 2], 0x80402010u);
    EXPECT_EQ(b->Scanline(1), b->Bits() + 3);
    EXPECT_EQ(b->Scanline(2), nullptr);
    EXPECT_EQ(b->Scanline(-1), nullptr);
    // Blue, green, red, alpha in memory on a little-endian machine, as Cairo's ARGB32.
    const auto* bytes = reinterpret_cast<const uint8_t*>(b->Scanline(1) + 2);
    if constexpr (std::endian::native == std::endian::little) {
        EXPECT_EQ(bytes[0], 0x10);
        EXPECT_EQ(bytes[3], 0x80);
    }
    // Out-of-range reads give 0 and writes are ignored.
    b->SetPixels(3, 0, 0xFFFFFFFF);
    b->SetPixels(-1, 0, 0xFFFFFFFF);
    b->SetPixels(0, 2, 0xFFFFFFFF);
    // Word 5, set at the start, is the only one that may differ from 0. An unchecked write to (3,
    // 0) would land in word 3, the first pixel of row 1.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b->Bits()[k], k == 5 ? 0x80402010u : 0u);
    EXPECT_EQ(b->Pixels(3, 0), 0u);
    EXPECT_EQ(b->Pixels(0, -1), 0u);
}

TEST(Bitmap, SetSizeNotifiesTwiceAndSameSizeNotAtAll) {
    BitmapPtr b = MakeBitmap(2, 2);
    // Filled before the counter is attached, so this change is not counted.
    b->Clear(0xFFFFFFFF);
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    b->SetSize(2, 2);
    EXPECT_EQ(changes.Count, 0);
    EXPECT_EQ(b->Pixels(1, 1), 0xFFFFFFFFu);
    // A real change of size starts from zeroed pixels. Had the old white words been carried over,
    // the third of them would show at (2, 0).
    b->SetSize(3, 1);
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(b->Pixels(2, 0), 0u);
    b->Delete();
    EXPECT_TRUE(b->IsEmpty());
    b->SetSizeFromRect({1.5f, 2.0f, 5.9f, 4.99f}); // Trunc (4.4) x Trunc (2.99)
    EXPECT_EQ(b->Width(), 4);
    EXPECT_EQ(b->Height(), 2);
    BitmapPtr other = MakeBitmap(7, 5);
    b->SetSizeLike(other.get());
    EXPECT_EQ(b->Width(), 7);
    // A null model leaves the size as it is, unlike Assign, which empties the bitmap when given
    // null.
    b->SetSizeLike(nullptr);
    EXPECT_EQ(b->Width(), 7);
}

TEST(Bitmap, ResizeReleasesBackEndImage) {
    int released = 0; // outlives the bitmap, whose destructor reports its release too
    BitmapPtr b = MakeBitmap(2, 2);
    b->SetHandle(42);
    b->SetOnReleaseHandle([&](TObject*) { ++released; });
    b->SetNeedUpdate(false);
    // The new size drops the handle: the event fires, the handle reads 0 and an update is asked
    // for, since the old image no longer fits the pixels.
    b->SetWidth(5);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(b->Handle(), 0);
    EXPECT_TRUE(b->NeedUpdate());
    // The handle is already 0 here, yet the event fires again: it follows the change of size, not
    // the presence of an image. Repeating the same height is no change and stays silent.
    b->SetHeight(5);
    EXPECT_EQ(released, 2);
    b->SetHeight(5);
    EXPECT_EQ(released, 2);
}

TEST(Bitmap, DestroyFiresOnDestroyThenReleasesHandle) {
    std::vector<std::string> events;
    // Held by a plain pointer because the test itself ends the object's life with Free and then
    // looks at the events.
    auto* b = Create<TvxBitmap>(1, 1);
    b->SetOnDestroy([&](TObject*) { events.push_back("destroy"); });
    b->SetOnReleaseHandle([&](TObject*) { events.push_back("release"); });
    // No handle was ever set, and the release is reported all the same, after the destroy event.
    b->Free();
    EXPECT_EQ(events, (std::vector<std::string>{"destroy", "release"}));
}

TEST(Bitmap, ClearPremultipliesStraightColour) {
    BitmapPtr b = MakeBitmap(2, 2);
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    // Straight red at alpha 128 is stored as 255 * 128 / 255 = 128 in the red byte.
    b->Clear(0x80FF0000);
    EXPECT_EQ(changes.Count, 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b->Bits()[k], 0x80800000u);
}

TEST(Bitmap, ClearRectTruncatesLeftTopAndRoundsRightBottom) {
    BitmapPtr b = MakeBitmap(10, 10);
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    b->SetNeedUpdate(false);
    // Left -3.5 truncates to -3 and is clipped to 0; right 10.6 rounds to 11 and is clipped to 10.
    // The right and bottom edges are exclusive, and halves round to the even number.
    b->ClearRect({-3.5f, 2.2f, 10.6f, 4.5f}, 0xFF00FF00); // rows 2 and 3 (Round (4.5) = 4), all columns
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(b->Pixels(x, y), (y == 2 || y == 3) ? 0xFF00FF00u : 0u) << x << "," << y;
    // Unlike Clear, ClearRect fires no change event; it only marks the bitmap as needing an
    // update.
    EXPECT_EQ(changes.Count, 0);
    EXPECT_TRUE(b->NeedUpdate());
    b->ClearRect({3, 3, 2.4f, 1}, 0xFFFFFFFF); // right and bottom before left and top: nothing
    b->ClearRect({11, 0, 20, 5}, 0xFFFFFFFF);  // beyond the right edge: nothing
    EXPECT_EQ(b->Pixels(3, 3), 0xFF00FF00u);
    EXPECT_EQ(b->Pixels(9, 0), 0u);
    b->ClearRect({8.9f, 8.9f, 9.5f, 9.5f}, 0x80FF0000); // Round (9.5) = 10: pixel (8, 8) and (9, 9)
    EXPECT_EQ(b->Pixels(8, 8), 0x80800000u);
    EXPECT_EQ(b->Pixels(9, 9), 0x80800000u);
}

// Assign copies; AssignTaking gives the same bitmap and leaves its source empty.
TEST(Bitmap, AssignCopiesPixelsAndSettings) {
    // The source is built anew in each pass, because AssignTaking empties it.
    for (bool taking : {false, true}) {
        SCOPED_TRACE(taking ? "AssignTaking" : "Assign");
        BitmapPtr source = MakeBitmap(3, 2);
        source->Clear(0xFF112233);
        // One pixel unlike the fill shows that each word arrives at its own place.
        source->SetPixels(1, 1, 0x40102030);
        source->SetBlendMode(vxBlendMultiply);
        source->SetBlendOpacity(0.25f);
        BitmapPtr target = MakeBitmap(9, 9);
        // The old name must not survive the assignment, as it belongs to the replaced picture.
        target->SetResourceName("Old");
        TChangeCount changes;
        target->SetOnChange(changes.Handler());
        if (taking)
            target->AssignTaking(source.get());
        else
            target->Assign(source.get());
        EXPECT_EQ(target->Width(), 3);
        EXPECT_EQ(target->Height(), 2);
        EXPECT_EQ(target->Pixels(1, 1), 0x40102030u);
        EXPECT_EQ(target->Pixels(2, 0), 0xFF112233u);
        EXPECT_EQ(target->BlendMode(), vxBlendMultiply);
        EXPECT_EQ(target->BlendOpacity(), 0.25f);
        EXPECT_EQ(target->ResourceName(), "");
        EXPECT_GE(changes.Count, 1);
        // The flag is itself the expected value: the source ends empty when taken from and keeps
        // its pixels when copied.
        EXPECT_EQ(source->IsEmpty(), taking);
        EXPECT_EQ(source->Bits() == nullptr, taking);
        target->Assign(nullptr);
        EXPECT_TRUE(target->IsEmpty());
    }
}

TEST(Bitmap, AssignFromUnknownClassRaisesAndChangesNothing) {
    BitmapPtr target = MakeBitmap(2, 2);
    auto other = MakeOwned<TPersistent>();
    // The refusal has to come before the target gives up its size.
    EXPECT_THROW(target->Assign(other.get()), EConvertError);
    EXPECT_EQ(target->Width(), 2);
}

TEST(Bitmap, AssignSettingsLeavesPixels) {
    BitmapPtr source = MakeBitmap(1, 1);
    source->SetBlendMode(vxBlendScreen);
    source->SetBlendOpacity(0.5f);
    BitmapPtr target = MakeBitmap(2, 2);
    target->Clear(0xFFFFFFFF);
    target->AssignSettings(source.get());
    EXPECT_EQ(target->BlendMode(), vxBlendScreen);
    EXPECT_EQ(target->BlendOpacity(), 0.5f);
    EXPECT_EQ(target->Width(), 2);
    EXPECT_EQ(target->Pixels(1, 1), 0xFFFFFFFFu);
}

TEST(Bitmap, BitmapAndMaskTakesAlphaFromMaskRed) {
    BitmapPtr color = MakeBitmap(2, 1);
    color->SetPixels(0, 0, 0xFF102030);
    color->SetPixels(1, 0, 0x00405060);
    BitmapPtr mask = MakeBitmap(2, 1);
    // Only the mask's red byte counts: the second mask pixel has alpha 0 and other values in green
    // and blue, yet gives full alpha. The colour bitmap's own alpha is replaced in both pixels.
    mask->SetPixels(0, 0, 0xFF7F0000);
    mask->SetPixels(1, 0, 0x00FF0102);
    Owned<TvxBitmap> b(TvxBitmap::CreateFromBitmapAndMask(color.get(), mask.get()));
    EXPECT_EQ(b->Pixels(0, 0), 0x7F102030u);
    EXPECT_EQ(b->Pixels(1, 0), 0xFF405060u);
    BitmapPtr wrongMask = MakeBitmap(1, 1);
    // A mask of another size raises nothing: the result takes the colour bitmap's size and stays
    // zero.
    Owned<TvxBitmap> zero(TvxBitmap::CreateFromBitmapAndMask(color.get(), wrongMask.get()));
    EXPECT_EQ(zero->Width(), 2);
    EXPECT_EQ(zero->Pixels(0, 0), 0u);
}

TEST(Bitmap, ResourceNameNotifiesOnlyOnChange) {
    BitmapPtr b = MakeBitmap(1, 1);
    TChangeCount changes;
    b->SetOnChange(changes.Handler());
    b->SetResourceName("Logo");
    b->SetResourceName("Logo");
    EXPECT_EQ(changes.Count, 1);
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// Sizes from stored settings (a crop, a canvas, a resize factor, a shadow) end in a bitmap: beyond the picture
// size limit nothing is allocated, the bitmap stays as it was and the caller gets the reason.
TEST(Bitmap, SizesBeyondThePictureLimitAreRefusedAndChangeNothing) {
    BitmapPtr b = MakeBitmap(4, 3);
    b->Clear(0xFF102030);
    const int side = 1 << 14; // the limit is side x side
    // A million squared is 10^12, more than 32 bits hold, so the pixel count needs a wider type.
    // The last pair exceeds the limit by a single column of 16384 pixels.
    const std::pair<int, int> sizes[] = {{1000000, 1000000}, {INT_MAX, 1}, {1, INT_MAX}, {side + 1, side}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_THROW(b->SetSize(w, h), EPictureTooLarge);
        EXPECT_THROW(b->Resize(w, h, ifDraft), EPictureTooLarge);
        EXPECT_THROW(MakeBitmap(w, h), EPictureTooLarge);
        EXPECT_EQ(b->Width(), 4);
        EXPECT_EQ(b->Height(), 3);
        EXPECT_EQ(b->Pixels(3, 2), 0xFF102030u);
    }
    // A single side is checked together with the one that stays, here INT_MAX x 3 and then 4 x
    // INT_MAX.
    EXPECT_THROW(b->SetWidth(INT_MAX), EPictureTooLarge);
    EXPECT_THROW(b->SetHeight(INT_MAX), EPictureTooLarge);
    EXPECT_EQ(b->Width(), 4);
    try {
        b->SetSize(1000000, 1000000);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The picture is too large: 1000000 x 1000000 pixels");
    }
    // A side of 0 needs no pixels, whatever the other.
    EXPECT_TRUE(MakeBitmap(0, INT_MAX)->IsEmpty());
}

} // namespace
} // namespace zf
