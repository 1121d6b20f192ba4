#include <gtest/gtest.h>

#include "vector/core/canvas_gdiplus.h"
#include "vector/core/kit_start.h"

namespace zf {
namespace {

// Captions measure and draw text through the kit's canvas: its start once for the whole program.
class KitEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        VxKitInit();
        VxKitInitGdiPlus();
    }
};

const auto* const kitEnvironment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

} // namespace
} // namespace zf
