// The clamp routines: the lower bound wins when the bounds are crossed, and NaN gives Min.
#include <gtest/gtest.h>

#include <cmath>

#include "vector/controls/clamp.h"

namespace zf {
namespace {

TEST(Clamp, IntAndSingle) {
    struct Case {
        int V, Min, Max, Expected;
    } cases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {5, 10, 3, 10}, {20, 10, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClampInt(c.V, c.Min, c.Max), c.Expected);
        EXPECT_FLOAT_EQ(ClampSingle(float(c.V), float(c.Min), float(c.Max)), float(c.Expected));
    }
    EXPECT_FLOAT_EQ(ClampSingle(std::nanf(""), 1, 2), 1);
}

} // namespace
} // namespace zf
