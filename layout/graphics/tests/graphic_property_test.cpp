/*
 * Pins down when a graphic property rebuilds itself and when it tells its listener. A small
 * counting subclass records the rebuilds and the fixture counts the notices, so each test compares
 * the two numbers after a series of setter calls. Outside an update each call takes effect at
 * once; between BeginUpdate and EndUpdate the effects are gathered until the outermost end.
 */
#include <gtest/gtest.h>

#include "layout/graphics/graphic_property.h"
#include "rtl/exceptions.h"

namespace zf {
namespace {

// A property with three settings, counting its rebuilds.
class TCountingProperty : public TCustomGraphicProperty {
public:
    int Rebuilds = 0;
    int A = 0, B = 0, C = 0;
    // A and B ask for a rebuild and a notice, C for the notice alone. None compares with the old
    // value, so setting the same value again counts as well.
    void SetA(int v) { A = v; Update(); }
    void SetB(int v) { B = v; Update(); }
    void SetC(int v) { C = v; Changed(); }
    void Rebuild() override { ++Rebuilds; }
    void AssignProperties(TPersistent* Source) override {
        // The base class copies its own state, such as Enabled; the setters that follow run inside
        // the update held by Assign, which is why the test below sees one rebuild.
        TCustomGraphicProperty::AssignProperties(Source);
        auto* src = dynamic_cast<TCountingProperty*>(Source);
        SetA(src->A);
        SetB(src->B);
        SetC(src->C);
    }
};

struct GraphicPropertyFixture : ::testing::Test {
    TCountingProperty p;
    int changes = 0;
    // The listener also checks that the sender is the property itself.
    void SetUp() override { p.OnChanged = [this](TObject* s) { EXPECT_EQ(s, &p); ++changes; }; }
};

TEST_F(GraphicPropertyFixture, EachChangeOutsideAnUpdateRebuildsAndNotifies) {
    p.SetA(1);
    p.SetB(2);
    p.SetC(3); // no rebuild, only the notice
    EXPECT_EQ(p.Rebuilds, 2);
    EXPECT_EQ(changes, 3);
}

TEST_F(GraphicPropertyFixture, ChangesInsideNestedUpdatesRebuildAndNotifyOnceAtTheOutermostEnd) {
    p.BeginUpdate();
    p.SetA(1);
    p.BeginUpdate();
    p.SetB(2);
    p.SetC(3);
    // Closes only the inner level, so both counters must still be zero.
    p.EndUpdate();
    EXPECT_EQ(p.Rebuilds, 0);
    EXPECT_EQ(changes, 0);
    p.EndUpdate();
    EXPECT_EQ(p.Rebuilds, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.UpdateCount(), 0);
}

TEST_F(GraphicPropertyFixture, AnUpdateWithoutRebuildRequestEndsInOneNotice) {
    p.BeginUpdate();
    p.SetC(5);
    p.SetC(6);
    p.EndUpdate();
    EXPECT_EQ(p.Rebuilds, 0);
    // Two changes inside the update fold into one notice.
    EXPECT_EQ(changes, 1);
}

TEST_F(GraphicPropertyFixture, EnabledSetterRebuildsOnlyOnAChange) {
    EXPECT_FALSE(p.Enabled());
    p.SetEnabled(false);
    EXPECT_EQ(changes, 0);
    p.SetEnabled(true);
    EXPECT_EQ(p.Rebuilds, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(GraphicPropertyFixture, AssignCopiesEverythingWithOneNotice) {
    TCountingProperty src;
    src.SetEnabled(true);
    src.SetA(7);
    src.SetB(8);
    src.SetC(9);
    p.Assign(&src);
    EXPECT_TRUE(p.Enabled());
    EXPECT_EQ(p.A, 7);
    EXPECT_EQ(p.B, 8);
    EXPECT_EQ(p.C, 9);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.Rebuilds, 1);
}

TEST_F(GraphicPropertyFixture, AssignFromAnUnrelatedClassFails) {
    TRectProperty r;
    EXPECT_THROW(p.Assign(&r), EConvertError);
    // A refused assignment must leave no update open, or later changes would never be reported.
    EXPECT_EQ(p.UpdateCount(), 0);
}

TEST(RectProperty, SettersNotifyOnChangeAndAssignNotifiesOnce) {
    TRectProperty r, src;
    int changes = 0;
    r.OnChanged = [&](TObject* s) { EXPECT_EQ(s, &r); ++changes; };
    // The left side is already 0, so this is no change.
    r.SetLeft(0);
    EXPECT_EQ(changes, 0);
    r.SetTop(4);
    EXPECT_EQ(changes, 1);
    src.SetLeft(1);
    src.SetTop(2);
    src.SetRight(3);
    src.SetBottom(-4);
    r.Assign(&src);
    // Four sides change at once but add just one notice to the one from SetTop.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ((TRect{r.Left(), r.Top(), r.Right(), r.Bottom()}), (TRect{1, 2, 3, -4}));
    TCountingProperty other;
    EXPECT_THROW(r.Assign(&other), EConvertError);
}

} // namespace
} // namespace zf
