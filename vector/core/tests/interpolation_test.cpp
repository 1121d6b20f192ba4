/*
 * Checks the interpolation routines: numbers and angles run on unlimited, while colours limit t to
 * 0 to 1.
 */
#include <gtest/gtest.h>

#include "vector/core/interpolation.h"

namespace zf {

TEST(VxInterpolation, PlainValues) {
    EXPECT_EQ(vxInterpolateSingle(10, 20, 0.25f), 12.5f);
    EXPECT_EQ(vxInterpolateSingle(10, 20, 1.5f), 25); // not limited
    // Angles are not wrapped: 350 to 10 goes back through 180.
    EXPECT_EQ(vxInterpolateRotation(350, 10, 0.5f), 180);
}

// The change in each channel is cut towards zero before it is added to the start. From 0 to
// 0xFF204080 at 0.25, alpha is trunc(63.75) = 0x3F and red 32 * 0.25 = 0x08.
TEST(VxInterpolation, ColorsPerChannelTruncated) {
    const struct {
        TvxColor Start, Stop;
        float T;
        TvxColor Result;
    } cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0.5f, 0xFF7F7F7F},
        {0xFFFFFFFF, 0x00000000, 0.5f, 0x80808080}, // 255 + trunc(-127.5) = 128
        {0x00000000, 0xFF204080, 0.25f, 0x3F081020},
        {0x12345678, 0x87654321, 0, 0x12345678},
        {0x12345678, 0x87654321, 1, 0x87654321},
        {0x12345678, 0x87654321, 2, 0x87654321},  // t limited to 1
        {0x12345678, 0x87654321, -1, 0x12345678}, // and to 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(vxInterpolateColor(c.Start, c.Stop, c.T), c.Result) << c.T;
}

} // namespace zf
