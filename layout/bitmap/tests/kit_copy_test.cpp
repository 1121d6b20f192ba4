// Pixel copies between the layout raster (straight colours) and the kit bitmap (premultiplied): channels
// are cut, not rounded, with alpha / 255 taken in single precision, and a transparent pixel is all zero.
#include <gtest/gtest.h>

#include "layout/bitmap/kit_copy.h"
#include "imaging/bitmap32.h"
#include "layout/bitmap/raster.h"

namespace zf {
namespace {

struct TPixelCase {
    uint32_t From;
    uint32_t To;
};

TEST(KitCopy, ToTheKitMultipliesAndCutsEachChannel) {
    const TPixelCase cases[] = {
        {0x80FF6401, 0x80803200}, // 255, 100, 1 at half alpha: 128, 50, 0
        {0x00FF8040, 0x00000000}, // transparent: nothing left
        {0xFF123456, 0xFF123456}, // opaque: as it is
    };
    TBitmap32 raster;
    raster.SetSize(int(std::size(cases)), 1);
    for (size_t i = 0; i < std::size(cases); ++i) raster.ScanLine(0)[i] = cases[i].From;
    auto kit = MakeOwned<TvxBitmap32>();
    CopyToVxBitmap(&raster, kit.get());
    ASSERT_EQ(kit->Width(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(kit->Scanline(0)[i], cases[i].To) << std::hex << cases[i].From;
}

TEST(KitCopy, FromTheKitDividesCutsAndKeepsTheLowByte) {
    const TPixelCase cases[] = {
        {0x80803200, 0x80FE6300}, // 128 / (128 / 255) is just below 255 in single precision: 254
        {0xC8C86507, 0xC8FF8008}, // 200, 101, 7 at alpha 200: 255, 128, 8
        {0x00123456, 0x00000000}, // transparent: all four bytes zero, whatever the colour bytes
        {0x0AC80000, 0x0AEC0000}, // a colour byte above its alpha: 5100, of which the low byte 236
        {0xFF0380FF, 0xFF0380FF}, // opaque: as it is
    };
    auto kit = MakeOwned<TvxBitmap32>();
    kit->SetSize(int(std::size(cases)), 1);
    for (size_t i = 0; i < std::size(cases); ++i) kit->Scanline(0)[i] = cases[i].From;
    TBitmap32 raster;
    CopyFromVxBitmap(kit.get(), &raster);
    ASSERT_EQ(raster.Width(), int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(raster.ScanLine(0)[i], cases[i].To) << std::hex << cases[i].From;
    // Made opaque on request, the colours as they came out.
    CopyFromVxBitmap(kit.get(), &raster, false);
    EXPECT_EQ(raster.ScanLine(0)[1], 0xFFFF8008u);
}

} // namespace
} // namespace zf
