/*
 * Checks the colour helpers twice over: first against hand-worked values for splitting, joining,
 * blending, lightening and darkening, then against a Free Pascal program that computes the same
 * blends. Both sides walk the same six colours and the percentages 0 to 100 in the same order, so
 * the program's output can be read back pair by pair beside the C++ results.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "effects/overlays/title_colors.h"
#include "testkit/pascal_reference.h"

namespace zf {
namespace {

TEST(TitleColors, ChannelsApartAndTogether) {
    uint8_t r, g, b;
    // Red sits in the lowest byte, so 0x123456 splits into red 0x56, green 0x34 and blue 0x12.
    BreakColorUpIntoRGB(0x123456, r, g, b);
    EXPECT_EQ(r, 0x56);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(BuildColorFromRGB(0x56, 0x34, 0x12), 0x123456);
    // Oversized channels must saturate: wrapping to a byte would turn 300 into 44 and 256 into 0.
    EXPECT_EQ(BuildColorFromRGB(300, 0, 0), 0x0000FF);
    EXPECT_EQ(BuildColorFromRGB(0, 256, 1000), 0xFFFF00);
}

TEST(TitleColors, LightenAndDarken) {
    // At 50 percent the amount is 128: black gains trunc(255 * 128 / 256) = 127 = 0x7F, while
    // white keeps trunc(255 * 129 / 256) = 128 = 0x80.
    const struct {
        TColor color;
        uint8_t percent;
        TColor lighter, darker;
    } cases[] = {
        {0x336699, 0, 0x336699, 0x336699},
        {0x336699, 100, 0xFFFFFF, 0x000000},
        {0x000000, 50, 0x7F7F7F, 0x000000},
        {0xFFFFFF, 50, 0xFFFFFF, 0x808080},
        {0x336699, 200, 0xFFFFFF, 0x000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LightenBy(c.color, c.percent), c.lighter) << std::hex << c.color << " " << int(c.percent);
        EXPECT_EQ(DarkenBy(c.color, c.percent), c.darker) << std::hex << c.color << " " << int(c.percent);
    }
    EXPECT_EQ(BlendColors(0x102030, 0xF0E0D0, 255), 0x102030);
    EXPECT_EQ(BlendColors(0x102030, 0xF0E0D0, 0), 0xF0E0D0);
}

// The weights, Round and Trunc as the Pascal runtime has them, over colours and percentages across the range.
TEST(TitleColors, MatchFreePascal) {
    const TColor colors[] = {0x000000, 0xFFFFFF, 0x336699, 0x0080FF, 0x7F7F80, 0x010203};
    const std::string declarations = R"(
function Blend(A, B: LongInt; Amount: Byte): LongInt;
var WA, WB: Double; R, G, Bl: Word;
begin
  WA := (Amount + 1) / 256; WB := (256 - Amount) / 256;
  R := (Trunc((A and $FF) * WA) + Trunc((B and $FF) * WB)) and $FF;
  G := (Trunc(((A shr 8) and $FF) * WA) + Trunc(((B shr 8) and $FF) * WB)) and $FF;
  Bl := (Trunc(((A shr 16) and $FF) * WA) + Trunc(((B shr 16) and $FF) * WB)) and $FF;
  Result := R or (G shl 8) or (Bl shl 16);
end;
function Amount(P: Byte): Byte;
begin
  Result := Byte(Round((1 - P / 100) * 255));
end;
const Colors: array[0..5] of LongInt = ($000000, $FFFFFF, $336699, $0080FF, $7F7F80, $010203);
var c, p: Integer;
)";
    const std::string out = testkit::RunPascal(testkit::PascalProgram(
        "for c := 0 to 5 do for p := 0 to 100 do "
        "WriteLn(Blend(Colors[c], $FFFFFF, Amount(p)), ' ', Blend(Colors[c], 0, Amount(p)));",
        declarations));
    std::istringstream lines(out);
    for (TColor color : colors)
        for (int p = 0; p <= 100; ++p) {
            // If the output runs out, both stay -1, which no blended colour equals, so the
            // assertion stops the test there.
            long lighter = -1, darker = -1;
            lines >> lighter >> darker;
            ASSERT_EQ(LightenBy(color, uint8_t(p)), lighter) << std::hex << color << std::dec << " " << p;
            ASSERT_EQ(DarkenBy(color, uint8_t(p)), darker) << std::hex << color << std::dec << " " << p;
        }
}

} // namespace
} // namespace zf
