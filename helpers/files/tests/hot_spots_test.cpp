#include <gtest/gtest.h>

#include "helpers/files/hot_spots.h"
#include "rtl/lists.h"

namespace zf {
namespace {

constexpr TRect View{100, 200, 500, 600};

Owned<TLVHotSpots> MakeList() {
    return MakeOwned<TLVHotSpots>();
}

TLvHotSpot* AddSpot(TLVHotSpots* list, int left, int top, int width, int height) {
    TLvHotSpot* spot = list->Add();
    spot->SetLeft(left);
    spot->SetTop(top);
    spot->SetWidth(width);
    spot->SetHeight(height);
    return spot;
}

TEST(HotSpots, NewHotSpotValues) {
    auto list = MakeList();
    TLvHotSpot* spot = list->Add();
    EXPECT_EQ(spot->Width(), 0);
    EXPECT_EQ(spot->Height(), -1);
    EXPECT_EQ(spot->Cursor(), -21);
    EXPECT_TRUE(spot->Enabled());
    EXPECT_TRUE(spot->Visible());
    EXPECT_TRUE(spot->Scaled());
    EXPECT_EQ(spot->BorderColor(), clHotLight);
    EXPECT_EQ(spot->BitmapScaleFactor(), 1.0);
    EXPECT_EQ(spot->ActiveKinds(), (THsActiveKinds{hakSelected, hakUnselected}));
    EXPECT_TRUE(spot->Alignment().Empty());
    for (int x = 95; x < 110; ++x)
        for (int y = 195; y < 210; ++y)
            EXPECT_FALSE(spot->ContainsPoint(View, {x, y}, 100)) << x << "," << y;
}

TEST(HotSpots, CalcHotRectByAnchorsAndScale) {
    const struct {
        TAlignSet Alignment;
        int Left, Top;
        double Scale;
        bool Scaled;
        TRect Expected;
    } cases[] = {
        {{}, 10, 20, 100, true, {110, 220, 140, 260}},
        {{}, 10, 20, 200, true, {120, 240, 180, 320}},
        {{}, 10, 20, 200, false, {110, 220, 140, 260}},
        {{alRight, alBottom}, 10, 20, 100, true, {460, 540, 490, 580}},
        {{alLeft, alRight}, 0, 20, 100, true, {285, 220, 315, 260}},
        {{alLeft, alRight}, 10, 20, 100, true, {295, 220, 325, 260}},
        {{alClient}, 10, 20, 100, true, {110, 220, 490, 580}},
        {{alLeft, alRight, alCustom}, 10, 20, 100, true, {110, 220, 490, 260}},
        {{alTop, alBottom}, 10, 20, 100, true, {110, 400, 140, 440}}, // centred vertically
        {{alCustom}, 10, 20, 100, true, {110, 220, 140, 260}},        // alone it anchors nothing
        {{alNone}, 10, 20, 100, true, {110, 220, 140, 260}},
        {{alRight}, 10, 20, 50, true, {480, 210, 495, 230}},
        {{}, 3, 5, 150, true, {104, 208, 149, 268}}, // 4.5 gives 4, 7.5 gives 8
        {{}, 5, 5, 50, true, {102, 202, 117, 222}},  // 2.5 gives 2
    };
    auto list = MakeList();
    for (const auto& c : cases) {
        TLvHotSpot* spot = AddSpot(list.get(), c.Left, c.Top, 30, 40);
        spot->SetAlignment(c.Alignment);
        spot->SetScaled(c.Scaled);
        EXPECT_EQ(spot->CalcHotRect(View, c.Scale), c.Expected)
            << c.Alignment.ToBits() << " " << c.Left << " " << c.Scale;
    }
}

TEST(HotSpots, TheRectangleHandlerHasTheLastWord) {
    auto list = MakeList();
    TLvHotSpot* spot = AddSpot(list.get(), 10, 20, 30, 40);
    TObject* sender = nullptr;
    spot->OnHotRectCalculate = [&](TLvHotSpot* hotSpot, TObject* s, TRect& r) {
        EXPECT_EQ(hotSpot, spot);
        sender = s;
        r.Right += 100;
    };
    EXPECT_EQ(spot->CalcHotRect(View, 100), (TRect{110, 220, 240, 260}));
    EXPECT_EQ(sender, spot);
    EXPECT_TRUE(spot->ContainsPoint(View, {200, 230}, 100));
}

TEST(HotSpots, TurnedCornersAndBounds) {
    const struct {
        double Angle;
        TPoint Corners[4];
        TRect Bounds;
    } cases[] = {
        {90, {{25, 75}, {25, -25}, {75, -25}, {75, 75}}, {25, -25, 75, 75}},
        {30, {{-6, 28}, {81, -22}, {106, 22}, {19, 72}}, {-6, -22, 106, 72}},
        {180, {{100, 50}, {0, 50}, {0, 0}, {100, 0}}, {100, 50, 0, 0}},
        {0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {0, 0, 100, 50}},
    };
    auto list = MakeList();
    TLvHotSpot* spot = AddSpot(list.get(), 0, 0, 100, 50);
    for (const auto& c : cases) {
        spot->SetAngle(c.Angle);
        TPoint corners[4];
        EXPECT_EQ(spot->CalcPolygon({0, 0, 1000, 1000}, corners, 100), c.Bounds) << c.Angle;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(corners[i], c.Corners[i]) << c.Angle << " corner " << i;
        EXPECT_EQ(spot->CalcBoundsRect({0, 0, 1000, 1000}, 100), c.Bounds) << c.Angle;
    }
    // turned by 180 degrees the bounds are inside out and hold no point
    spot->SetAngle(180);
    EXPECT_FALSE(spot->BoundsContainPoint({0, 0, 1000, 1000}, {50, 25}, 100));
    // too thin to turn: it keeps its unturned corners
    TLvHotSpot* thin = AddSpot(list.get(), 0, 0, 1, 50);
    thin->SetAngle(45);
    TPoint corners[4];
    EXPECT_EQ(thin->CalcPolygon({0, 0, 1000, 1000}, corners, 100), (TRect{0, 0, 1, 50}));
    EXPECT_EQ(corners[2], (TPoint{1, 50}));
}

TEST(HotSpots, HitTestsOfTheList) {
    auto list = MakeList();
    TLvHotSpot* lower = AddSpot(list.get(), 10, 20, 30, 40);
    lower->SetName("Lower");
    TLvHotSpot* upper = AddSpot(list.get(), 20, 30, 30, 40);
    upper->SetName("Upper");
    // half-open edges
    EXPECT_TRUE(lower->ContainsPoint(View, {110, 220}, 100));
    EXPECT_FALSE(lower->ContainsPoint(View, {140, 230}, 100));
    EXPECT_FALSE(lower->ContainsPoint(View, {120, 260}, 100));
    // the one added later wins where they overlap
    EXPECT_EQ(list->HotSpotAt(View, {125, 235}, 100), upper);
    EXPECT_EQ(list->HotSpotAt(View, {112, 222}, 100), lower);
    EXPECT_EQ(list->HotSpotAt(View, {10, 10}, 100), nullptr);
    TList found;
    EXPECT_TRUE(list->HotSpotsAt(View, {125, 235}, &found, 100));
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Items(0), upper);
    EXPECT_EQ(found.Items(1), lower);
    EXPECT_FALSE(list->HotSpotsAt(View, {125, 235}, nullptr, 100));
    TList none;
    EXPECT_FALSE(list->HotSpotsAt(View, {0, 0}, &none, 100));
    EXPECT_EQ(none.Count(), 0);

    // a turned hot spot is found only by its bounds; a disabled one by nothing; Visible counts for nothing
    upper->SetAngle(10);
    EXPECT_EQ(list->HotSpotAt(View, {125, 235}, 100), lower);
    EXPECT_EQ(list->HotSpotAtBounds(View, {125, 235}, 100), upper);
    upper->SetEnabled(false);
    EXPECT_EQ(list->HotSpotAtBounds(View, {125, 235}, 100), lower);
    lower->SetVisible(false);
    EXPECT_EQ(list->HotSpotAt(View, {125, 235}, 100), lower);

    EXPECT_EQ(list->HotSpotByName("upper"), upper);
    EXPECT_EQ(list->HotSpotByName("LOWER"), lower);
    EXPECT_EQ(list->HotSpotByName("middle"), nullptr);
}

TEST(HotSpots, WritingPositionsMovesTheRectangle) {
    auto list = MakeList();
    TLvHotSpot* spot = AddSpot(list.get(), 10, 0, 30, 5);
    spot->SetLeft(50);
    EXPECT_EQ(spot->Left(), 50);
    EXPECT_EQ(spot->Width(), 30);
    spot->SetWidth(5);
    EXPECT_EQ(spot->Left() + spot->Width(), 55);
    spot->SetTop(7);
    EXPECT_EQ(spot->Height(), 5);
    spot->SetBorderWidth(-3);
    EXPECT_EQ(spot->BorderWidth(), 0);
}

TEST(HotSpots, CanDrawAsksItsHandler) {
    auto list = MakeList();
    TLvHotSpot* spot = list->Add();
    EXPECT_TRUE(spot->CanDraw());
    spot->OnCanDraw = [](TLvHotSpot*, TObject*, bool& cancel) { cancel = true; };
    EXPECT_FALSE(spot->CanDraw());
}

} // namespace
} // namespace zf
