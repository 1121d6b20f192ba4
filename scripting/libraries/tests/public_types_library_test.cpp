// The PublicTypes library: points and rectangles of floats as records, the shared constants, and the
// data stream's chunked copy.
#include <gtest/gtest.h>

#include "script_lines.h"

namespace zf {
namespace {

using libtest::RunScript;

// 0.1 has no exact binary form. PointSingle rounds it to single precision, so it differs from the
// script's 0.1 by less than 1E-7, while PointDouble gives it back exactly.
TEST(PublicTypesLibrary, PointsRectanglesAndConstants) {
    auto lines = RunScript(R"(
uses SysUtils, PublicTypes;
var P, R: TObject;
begin
  P := PointSingle(1.5, 2.25);
  WriteLn(FloatToStr(P.X) + ' ' + FloatToStr(P.Y));
  P := PointSingle(0.1, 0);
  WriteLn(BoolToStr(P.X <> 0.1, True) + ' ' + BoolToStr((P.X - 0.1 < 1E-7) and (0.1 - P.X < 1E-7), True));
  P := PointDouble(0.1, 3);
  WriteLn(BoolToStr(P.X = 0.1, True));
  R := RectSingleRect(RectSingle(1, 2, 3, 4));
  WriteLn(FloatToStr(R.Left) + ' ' + FloatToStr(R.Top) + ' ' + FloatToStr(R.Right) + ' ' + FloatToStr(R.Bottom));
  WriteLn(IntToStr(mrcNotHandled) + ' ' + IntToStr(mrcUnknownUser) + ' ' + mrtUnknownUser + ' ' + IntToStr(clOrange) + ' ' +
    IntToStr(infinity) + ' ' + IntToStr(xuUdf5) + ' ' + IntToStr(brGoldenTriangle) + ' ' + PlanOutName);
end.)");
    // infinity is the largest 32-bit integer here, not a floating-point infinity. 33023 is $80FF:
    // red 255 in the low byte and green 128.
    std::vector<std::string> expected{"1.5 2.25", "True True", "True", "1 2 3 4",
                                      "-1 204 Unknown user 33023 2147483647 16 6 Plan Out"};
    EXPECT_EQ(lines, expected);
}

// A count of 0 copies the whole source even though S stands at its end after WriteByte. The 7 in
// the last byte shows that the final, partly filled piece arrived. A count of 10 copies only ten
// bytes from the position set before.
TEST(PublicTypesLibrary, CopyFromTakesTheWholeSourceInChunks) {
    auto lines = RunScript(R"(
uses SysUtils, Classes, PublicTypes;
var S: TMemoryStream; D: TDataMemoryStream; i: Integer;
begin
  S := TMemoryStream.Create;
  S.Size := 11 * 1024 * 1024 + 5;
  S.Position := S.Size - 1;
  S.WriteByte(7);
  D := TDataMemoryStream.Create;
  WriteLn(IntToStr(D.CopyFrom(S, 0)) + ' ' + IntToStr(D.Size));
  D.Position := D.Size - 1;
  WriteLn(IntToStr(D.ReadByte));
  S.Position := 0;
  D.Clear;
  WriteLn(IntToStr(D.CopyFrom(S, 10)) + ' ' + IntToStr(D.Size));
  D.Free;
  S.Free;
end.)");
    // 11 * 1024 * 1024 + 5 = 11534341.
    std::vector<std::string> expected{"11534341 11534341", "7", "10 10"};
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace zf
