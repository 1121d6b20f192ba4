/*
 * Loads the system math library and checks that the rounding mode survives both a successful and a
 * failed load.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cfenv>

#include "framework/wide_file_library.h"

namespace zf {

TEST(WideSafeLoadLibrary, LoadsAndKeepsTheFloatingPointSettings) {
    // Upward rounding is not the default, so a reset during loading would show.
    std::fesetround(FE_UPWARD);
    void* math = WideSafeLoadLibrary("libm.so.6");
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    // Restored before the assertion, which may leave the test early.
    std::fesetround(FE_TONEAREST);
    ASSERT_NE(math, nullptr);
    EXPECT_NE(::dlsym(math, "cos"), nullptr);
    WideFreeLibrary(math);

    EXPECT_EQ(WideSafeLoadLibrary("/no/such/library.so"), nullptr);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    WideFreeLibrary(nullptr);
}

} // namespace zf
