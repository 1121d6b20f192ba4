// Every batch test makes steps: their held classes and the recipe runner are installed once for the program,
// as the program does at start.
#include <gtest/gtest.h>

#include "effects/batch/effect_steps_unit.h"

namespace zf {
namespace {

class StepsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitEffectSteps(); }
    void TearDown() override { DoneEffectSteps(); }
};

[[maybe_unused]] ::testing::Environment* const Steps = ::testing::AddGlobalTestEnvironment(new StepsEnvironment);

} // namespace
} // namespace zf
