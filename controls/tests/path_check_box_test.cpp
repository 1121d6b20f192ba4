// The path check box (its two marks, one change per real change, the check colour) and the frame button
// (frame sizes, pressed looks with and without StaysPressed, the disabled look).
#include <gtest/gtest.h>

#include "controls/path_check_box.h"
#include "controls/unit_services.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/path_data.h"
#include "vector/core/positions.h"
#include "vector/scene/path_object.h"
#include "vector/scene/property_animations.h"

namespace zf {
namespace {

// The kit and the control set are started once per suite, ahead of the first box or button.
// FrameButtonTest inherits this start-up.
class PathCheckBoxTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
};

TEST_F(PathCheckBoxTest, TheMarkFollowsTheStateAndAChangeIsToldOnce) {
    auto* box = Add<TvxMacPathCheckBox>(10, 10, 120, 20);
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    // The mark is a named part of the box's style. The lookup gives null if the style lacks it or
    // the part has another type, so the assert below has to come before the first use.
    auto* mark = dynamic_cast<TvxPath*>(box->FindResource("checkmark"));
    ASSERT_NE(mark, nullptr) << "the built-in path check box style";
    EXPECT_EQ(mark->Data()->Data(), box->PathUnchecked()->Data());
    box->SetIsChecked(true);
    // Writing true a second time is no real change, so the counter has to stay at 1.
    box->SetIsChecked(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(mark->Data()->Data(), box->PathChecked()->Data());
    // The check colour is held as the stop value of a colour animation below the mark. The pointer
    // is kept across SetCheckColor, so the setter has to update this same animation.
    TvxColorAnimation* animation = nullptr;
    for (int i = 0; i < mark->ChildrenCount(); ++i)
        if (auto* a = dynamic_cast<TvxColorAnimation*>(mark->Children(i))) animation = a;
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->StopValue(), "#FFFFFFFF");
    box->SetCheckColor("#FF00FF00");
    EXPECT_EQ(animation->StopValue(), "#FF00FF00");
    box->SetIsChecked(false);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(mark->Data()->Data(), box->PathUnchecked()->Data());
}

class FrameButtonTest : public PathCheckBoxTest {
protected:
    TvxMacFrameButton* button = nullptr;
    void SetUp() override {
        PathCheckBoxTest::SetUp();
        button = Add<TvxMacFrameButton>(10, 10, 100, 70);
    }
    // The opacities of the fills and pictures of one paint.
    std::vector<testing::TRecordingSceneCanvas::Call> Paint() {
        // The record is emptied first, so the returned calls belong to this one paint.
        scene.Recording()->Calls.clear();
        button->Paint();
        return scene.Recording()->Calls;
    }
    // Counts the FillRect calls whose opacity lies within 0.0001 of the wanted one; an exact float
    // comparison could miss a match.
    static int CountFillsAt(const std::vector<testing::TRecordingSceneCanvas::Call>& calls, float opacity) {
        int n = 0;
        for (const auto& c : calls) n += c.Name == "FillRect" && std::abs(c.Opacity - opacity) < 1e-4f;
        return n;
    }
};

TEST_F(FrameButtonTest, SizesAndTheFrameKeepAtZeroOrMore) {
    // The button is 100 x 70, so the bitmap is 7 narrower and 6 lower: 100 - 7 = 93 and 70 - 6 =
    // 64.
    EXPECT_EQ(button->Bitmap()->Width(), 93);
    EXPECT_EQ(button->Bitmap()->Height(), 64);
    // Each side is limited by itself: -3 becomes 0 while the valid 4 is kept.
    button->SetFrameSize({-3, 4});
    EXPECT_FLOAT_EQ(button->FrameSize()->X(), 0);
    EXPECT_FLOAT_EQ(button->FrameSize()->Y(), 4);
}

TEST_F(FrameButtonTest, ThePressedLookLastsThePressUnlessTheButtonStaysPressed) {
    button->MouseDown(mbLeft, {ssLeft}, 50, 30);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(CountFillsAt(Paint(), 0.8f), 1) << "the pressed fill";
    button->MouseUp(mbLeft, {}, 50, 30);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(CountFillsAt(Paint(), 0.8f), 0);
    // With StaysPressed a full click toggles the look: the first down and up leave the button
    // pressed, the second pair releases it.
    button->SetStaysPressed(true);
    button->MouseDown(mbLeft, {ssLeft}, 50, 30);
    button->MouseUp(mbLeft, {}, 50, 30);
    EXPECT_TRUE(button->IsPressed());
    button->MouseDown(mbLeft, {ssLeft}, 50, 30);
    button->MouseUp(mbLeft, {}, 50, 30);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(FrameButtonTest, ADisabledButtonIgnoresPressesAndDimsItsPicture) {
    Owned<TvxBitmap> picture = MakeOwned<TvxBitmap>(20, 10);
    button->SetBitmap(picture.get());
    button->SetOpacity(0.8f);
    button->SetEnabled(false);
    // Disabling halves the opacity that was set: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(button->AbsoluteOpacity(), 0.4f);
    button->MouseDown(mbLeft, {ssLeft}, 50, 30);
    EXPECT_FALSE(button->IsPressed());
    // Starts at a value no paint produces, so a paint without a DrawBitmap call fails the check
    // below.
    float bitmapOpacity = -1;
    TvxRect where{};
    for (const auto& c : Paint())
        if (c.Name == "DrawBitmap") {
            bitmapOpacity = c.Opacity;
            where = c.Rect;
        }
    EXPECT_NEAR(bitmapOpacity, 0.4f - 0.3f, 1e-5f);
    // Fitted into the 86 x 58 picture area keeping its 2:1 shape, centred.
    EXPECT_FLOAT_EQ(where.Right - where.Left, 86);
    // The 20 x 10 picture is limited by the width: 86 / 20 = 4.3, and 10 * 4.3 = 43 still fits
    // into 58. The 15 left over are split evenly, which puts the top at 6 + 7.5 = 13.5.
    EXPECT_FLOAT_EQ(where.Bottom - where.Top, 43);
    EXPECT_FLOAT_EQ(where.Left, 7);
    EXPECT_FLOAT_EQ(where.Top, 6 + (58 - 43) / 2.0f);
}

} // namespace
} // namespace zf
