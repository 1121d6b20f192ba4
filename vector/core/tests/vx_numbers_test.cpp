/*
 * Pins the number routines to fixed inputs and results, one test for each group of routines.
 * Results are compared exactly where the arithmetic gives one definite value, and with a small
 * tolerance for normalised angles and sines. The buffer checks also look at words that must stay
 * untouched, so a stray write fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rtl/exceptions.h"
#include "vector/core/vx_numbers.h"

namespace zf {

TEST(VxNumbers, Limits) {
    EXPECT_EQ(vxMaxFloat(1, 2), 2);
    EXPECT_EQ(vxMinFloat(1, 2), 1);
    EXPECT_EQ(vxMinMax(-5, 0, 10), 0);
    EXPECT_EQ(vxMinMax(15, 0, 10), 10);
    EXPECT_EQ(vxMinMax(5, 0, 10), 5);
    EXPECT_EQ(vxClampInteger(-1, 0, 255), 0);
    EXPECT_EQ(vxClampInteger(300, 0, 255), 255);
    EXPECT_EQ(vxClampInteger(5, 10, 0), 10); // min > max: min wins
    EXPECT_EQ(vxClampInteger(20, 10, 0), 10);
    EXPECT_EQ(vxClampSingle(20, 10, 0), 10);
    EXPECT_EQ(vxClampSingle(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(vxClampSingle(-0.5f, 0, 1), 0);
    EXPECT_EQ(vxClampSingle(5, 10, 0), 10);
}

// The sign of the digit count is ignored, and a whole value shows no decimals whatever the count.
// 0.125 is exact in binary, so "0.13" shows that a tie rounds away from zero.
TEST(VxNumbers, FloatText) {
    const struct {
        float Value;
        int Digits;
        const char* Text;
    } cases[] = {
        {2.0f, 3, "2"},   {-1.25f, -2, "-1.25"}, {1.5f, 3, "1.500"}, {0, 2, "0"},
        {-7.0f, 1, "-7"}, {0.125f, 2, "0.13"},   {1.5f, 0, "2"},     {100000, 4, "100000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vxFloatToStr(c.Value, c.Digits), c.Text) << c.Value;

    EXPECT_EQ(vxStrToFloat("1.5"), 1.5f);
    EXPECT_EQ(vxStrToFloat("-0.25"), -0.25f);
    EXPECT_EQ(vxStrToFloat("3"), 3.0f);
    EXPECT_THROW(vxStrToFloat("1,5"), EConvertError);
    EXPECT_THROW(vxStrToFloat(""), EConvertError);
    EXPECT_THROW(vxStrToFloat("abc"), EConvertError);
}

TEST(VxNumbers, LongwordFills) {
    std::vector<uint32_t> source{1, 2, 3, 4};
    std::vector<uint32_t> target(4, 0);
    vxMoveLongwords(source.data(), target.data(), 3);
    EXPECT_EQ(target, (std::vector<uint32_t>{1, 2, 3, 0}));
    vxFillLongword(target.data(), 2, 0xDEADBEEF);
    EXPECT_EQ(target, (std::vector<uint32_t>{0xDEADBEEF, 0xDEADBEEF, 3, 0}));

    // A 4 x 3 buffer; x2 and y2 beyond it are cut to it.
    std::vector<uint32_t> buffer(12, 0);
    // The cut rectangle covers columns 2 and 3 of rows 1 and 2, which are words 6, 7, 10 and 11.
    vxFillLongwordRect(buffer.data(), 4, 3, 2, 1, 10, 10, 7);
    EXPECT_EQ(buffer, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 7, 7, 0, 0, 7, 7}));
    std::vector<uint32_t> untouched(12, 0);
    vxFillLongwordRect(untouched.data(), 4, 3, 2, 1, 2, 3, 9); // empty width
    vxFillLongwordRect(untouched.data(), 4, 3, 0, 3, 4, 5, 9); // rows below the buffer
    EXPECT_EQ(untouched, std::vector<uint32_t>(12, 0));
    // Negative corners are cut to the buffer: nothing before its first word is written.
    std::vector<uint32_t> guarded(2 + 12, 0);
    // The first two words are a guard in front of the buffer. The rectangle is cut to columns 0
    // and 1 of row 0, so words 2 and 3 of the vector change.
    vxFillLongwordRect(guarded.data() + 2, 4, 3, -3, -2, 2, 1, 5);
    EXPECT_EQ(guarded, (std::vector<uint32_t>{0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    vxFillLongwordRect(guarded.data() + 2, 4, 3, -9, -9, -1, -1, 6);
    EXPECT_EQ(guarded[0] | guarded[1], 0u);
}

TEST(VxNumbers, Angles) {
    EXPECT_EQ(vxRadToDeg(1), 57.29578f);
    EXPECT_EQ(vxDegToRad(1), 0.017453292f);
    // -540 loses one full turn and stays at -180, the inclusive lower bound; -190 has no full turn
    // to lose and gains 360.
    const struct {
        float In;
        float Out;
    } cases[] = {{-190, 170},  {720, 0},  {350, 350},  {-170, -170}, {-180, -180},
                 {-540, -180}, {370, 10}, {-370, -10}, {-359, 1},    {0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(vxNormalizeAngle(c.In), c.Out) << c.In;
    float s, c;
    vxSinCos(static_cast<float>(M_PI / 6), s, c);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(c, std::sqrt(3.0f) / 2);
}

} // namespace zf
