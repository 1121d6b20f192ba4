// The window helpers that need no display: button captions, shortened texts, shortcuts, times.
#include <gmock/gmock.h>

#include "helpers/ui/window_helpers.h"

namespace zf {
namespace {

// Checks the display-free window helpers against literal values. The tests are independent except
// for WindowsPixelsPerInch, a global that the scale test changes and puts back to 0 at its end. A
// caption kind outside 0 to 11 yields an empty string rather than an error.
TEST(WindowHelpersTest, ButtonCaptionsOfEveryKind) {
    const char* expected[] = {"Yes",   "No",  "OK",        "Cancel",     "Abort", "Retry",
                              "Ignore", "All", "No to All", "Yes to All", "Help",  "Close"};
    for (int kind = 0; kind < 12; ++kind) EXPECT_EQ(ButtonCaption(kind), expected[kind]);
    EXPECT_EQ(ButtonCaption(12), "");
    EXPECT_EQ(ButtonCaption(-1), "");
}

TEST(WindowHelpersTest, ShortStringStyle) {
    struct TCase {
        const char* Text;
        int Max;
        bool AtEnd;
        const char* Result;
    };
    // The limit counts the characters kept and leaves out the dots. It counts characters, not
    // bytes: "er Öl" is five characters in six bytes.
    const TCase cases[] = {
        {"abcdefghij", 4, false, "...ghij"},
        {"abcdefghij", 4, true, "abcd..."},
        {"abcd", 4, true, "abcd"},
        {"abc", 0, true, "a..."}, // below 1 counts as 1
        {"Ärger über Öl", 5, false, "...er Öl"},
    };
    for (const TCase& c : cases) EXPECT_EQ(ShortStringStyle(c.Text, c.Max, c.AtEnd, "..."), c.Result) << c.Text;
}

TEST(WindowHelpersTest, ShortCutToKeyAndShift) {
    uint16_t key = 0;
    lcl::TShiftState shift;
    ShortCutToKeyAndShift(8192 | 16384 | 'S', key, shift);
    EXPECT_EQ(key, 'S');
    EXPECT_EQ(shift, (lcl::TShiftState{lcl::ssShift, lcl::ssCtrl}));
    // The second call must replace the shift state, not add to it; Shift and Ctrl from the first
    // call may not survive.
    ShortCutToKeyAndShift(static_cast<uint16_t>(32768 | 4096 | 0x70), key, shift);
    EXPECT_EQ(key, 0x70);
    EXPECT_EQ(shift, (lcl::TShiftState{lcl::ssAlt, lcl::ssMeta}));
}

TEST(WindowHelpersTest, SafeTimeKeepsTwelveDecimals) {
    EXPECT_DOUBLE_EQ(SafeTime(0.1234567890123456), 0.123456789012);
    EXPECT_DOUBLE_EQ(SafeTime(46000.25), 46000.25);
    EXPECT_DOUBLE_EQ(SafeTime(-0.0000000000004), 0.0);
}

TEST(WindowHelpersTest, PaintScaleKeepsAValueSetByHand) {
    WindowsPixelsPerInch = 144;
    EXPECT_DOUBLE_EQ(WindowsPaintScale(), 1.5);
    WindowsPixelsPerInch = 0;
    EXPECT_DOUBLE_EQ(WindowsPaintScale(), 1.0); // no display: 96
    EXPECT_EQ(WindowsPixelsPerInch, 96);
    // Puts the global back to 0, the value that makes the next caller determine the resolution
    // again.
    WindowsPixelsPerInch = 0;
}

} // namespace
} // namespace zf
