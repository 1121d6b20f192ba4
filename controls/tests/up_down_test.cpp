// Up-down arrows: the increment's sign and zero, steps that stop at the limits and still report, a value
// written beyond a limit, and arrows that share the height and answer clicks.
#include <gtest/gtest.h>

#include "controls/mac_path.h"
#include "controls/unit_services.h"
#include "controls/up_down.h"
#include "vector/controls/tests/controls_fixture.h"

namespace zf {
namespace {

class UpDownTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    TvxUpDown* arrows = nullptr;
    int changes = 0;
    void SetUp() override {
        ControlsTest::SetUp();
        arrows = Create<TvxUpDown>(root);
        root->AddObject(arrows);
        arrows->SetBounds(50, 50, 10, 24);
        arrows->SetOnChange([this](TObject* s) {
            EXPECT_EQ(s, arrows);
            ++changes;
        });
    }
};

TEST_F(UpDownTest, TheIncrementIsPositiveAndNeverZero) {
    EXPECT_FLOAT_EQ(arrows->Width(), 10);
    for (auto [given, kept] : {std::pair{-2.f, 2.f}, {0.f, 1.f}, {0.5f, 0.5f}}) {
        arrows->SetIncrement(given);
        EXPECT_FLOAT_EQ(arrows->Increment(), kept) << given;
    }
}

TEST_F(UpDownTest, StepsStopAtTheLimitsAndStillReport) {
    arrows->SetValue(9.5f);
    arrows->Up();
    EXPECT_FLOAT_EQ(arrows->Value(), 10);
    arrows->Up();
    EXPECT_FLOAT_EQ(arrows->Value(), 10);
    EXPECT_EQ(changes, 2);
    arrows->SetValue(0.5f);
    arrows->Down();
    EXPECT_FLOAT_EQ(arrows->Value(), 0);
    // A value written past Max stays until a step; Down subtracts first.
    arrows->SetValue(15);
    EXPECT_EQ(changes, 3) << "writing the value reports nothing";
    arrows->Down();
    EXPECT_FLOAT_EQ(arrows->Value(), 14);
    arrows->Up();
    EXPECT_FLOAT_EQ(arrows->Value(), 10);
}

TEST_F(UpDownTest, TheArrowsShareTheHeightAndStepOnAClick) {
    arrows->Realign();
    EXPECT_FLOAT_EQ(arrows->UpArrow()->Height(), 12);
    EXPECT_FLOAT_EQ(arrows->DownArrow()->Height(), 12);
    EXPECT_LT(arrows->UpArrow()->Position()->Y(), arrows->DownArrow()->Position()->Y());
    Click(arrows->UpArrow());
    EXPECT_FLOAT_EQ(arrows->Value(), 1);
    Click(arrows->DownArrow());
    Click(arrows->DownArrow());
    EXPECT_FLOAT_EQ(arrows->Value(), 0);
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace zf
