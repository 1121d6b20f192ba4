/*
 * Checks the small base types of the kit: the spline, the change notifier, and the transformation
 * and filter bases. The last two are abstract, so minimal subclasses stand in for them and the
 * inherited behaviour is what gets tested.
 */
#include <gtest/gtest.h>

#include "value_stream_fixture.h"
#include "vector/core/notify_persistent.h"
#include "vector/core/picture_filter.h"
#include "vector/core/spline.h"
#include "vector/core/transformation.h"

namespace zf {

// T counts points, so 1.5 is halfway along the second segment. On the first segment y = 1.5 t -
// 0.5 t^3, which gives 0.75 - 0.0625 = 0.6875 at 0.5 and -1 at -1.
TEST(VxSpline, PassesThroughItsPointsAndExtrapolates) {
    auto spline = MakeOwned<TvxSpline>(TvxPolygon{{0, 0}, {1, 1}, {2, 0}});
    // The natural spline through 0, 1, 0 has slopes 1.5, 0, -1.5 at the points; x runs straight.
    struct Case {
        float T, X, Y;
    } cases[] = {
        {0, 0, 0},    {1, 1, 1}, {2, 2, 0}, {0.5f, 0.5f, 0.6875f}, {1.5f, 1.5f, 0.6875f},
        {3, 3, -1},   // the second segment carried on
        {-1, -1, -1}, // the first segment carried back
    };
    for (const Case& c : cases) {
        // Values no case expects, so an output left unwritten would fail.
        float x = -99, y = -99;
        spline->SplineXY(c.T, x, y);
        EXPECT_NEAR(x, c.X, 1e-5) << c.T;
        EXPECT_NEAR(y, c.Y, 1e-5) << c.T;
    }
}

// A single point is not returned as a constant: (5, 7) still yields (0, 0).
TEST(VxSpline, TooFewPointsGiveTheOrigin) {
    for (const TvxPolygon& polygon : {TvxPolygon{}, TvxPolygon{{5, 7}}}) {
        auto spline = MakeOwned<TvxSpline>(polygon);
        for (float t : {-1.0f, 0.0f, 0.5f, 3.0f}) {
            float x = -99, y = -99;
            spline->SplineXY(t, x, y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
    }
}

TEST(VxSpline, TwoPointsMakeAStraightLine) {
    auto spline = MakeOwned<TvxSpline>(TvxPolygon{{10, 20}, {30, -20}});
    // The last value lies beyond the second point and carries the line on to (50, -60).
    for (float t : {0.0f, 0.25f, 1.0f, 2.0f}) {
        float x, y;
        spline->SplineXY(t, x, y);
        EXPECT_NEAR(x, 10 + 20 * t, 1e-4);
        EXPECT_NEAR(y, 20 - 40 * t, 1e-4);
    }
}

// Updates nest, and a change made inside one is dropped, not postponed. A caller that wants a
// report must call Change after the outermost EndUpdate.
TEST(VxNotifyPersistent, UpdatesHoldChangesBack) {
    auto value = MakeOwned<TvxNotifyPersistent>();
    TChangeCount changes;
    value->SetOnChanged(changes.Handler());
    value->Change();
    EXPECT_EQ(changes.Count, 1);
    value->BeginUpdate();
    value->BeginUpdate();
    value->Change();
    value->EndUpdate();
    // One of the two updates is still open.
    EXPECT_TRUE(value->IsUpdating());
    value->Change();
    value->EndUpdate(); // back to 0 reports nothing
    EXPECT_FALSE(value->IsUpdating());
    EXPECT_EQ(changes.Count, 1);
    value->Change();
    EXPECT_EQ(changes.Count, 2);
}

namespace {

// Overrides ApplyToBitmap with an empty body just so that an object can be made.
class TTestTransformation : public TvxCustomTransformation {
public:
    void ApplyToBitmap(TvxBitmap*) override {}
};

} // namespace

TEST(VxCustomTransformation, SrcRectReportsItsChangeOutsideUpdates) {
    TTestTransformation transformation;
    EXPECT_EQ(transformation.SrcRect(), (TvxRect{0, 0, 0, 0}));
    TChangeCount changes;
    transformation.SetOnChanged(changes.Handler());
    transformation.SetSrcRect({1, 2, 30, 40});
    EXPECT_EQ(transformation.SrcRect(), (TvxRect{1, 2, 30, 40}));
    EXPECT_EQ(changes.Count, 1);
    // Inside an update the rectangle is stored but nothing is reported, not even when the update closes.
    transformation.BeginUpdate();
    transformation.SetSrcRect({0, 0, 5, 5});
    transformation.EndUpdate();
    EXPECT_EQ(transformation.SrcRect(), (TvxRect{0, 0, 5, 5}));
    EXPECT_EQ(changes.Count, 1);
}

namespace {

// Loading always fails and saving does nothing; GetFileTypes and GetImageSize are left to the
// base, whose answers are under test.
class TTestFilter : public TvxFilter {
public:
    bool LoadFromFile(const std::string&, float, TvxBitmap&) override { return false; }
    bool LoadThumbnailFromFile(const std::string&, float, float, bool, TvxBitmap&) override { return false; }
    void SaveToFile(const std::string&, TvxBitmap&, const std::string&) override {}
    bool LoadFromStream(TStream*, TvxBitmap&) override { return false; }
    void SaveToStream(TStream*, TvxBitmap&, const std::string&, const std::string&) override {}
};

} // namespace

TEST(VxFilter, BaseKnowsNoTypesAndNoSizes) {
    auto filter = MakeOwned<TTestFilter>();
    EXPECT_EQ(filter->GetFileTypes(), "");
    // A file that cannot be read gives the size (0, 0) and no exception.
    EXPECT_EQ(filter->GetImageSize("/no/such/picture.png"), (TvxPoint{0, 0}));
    EXPECT_FALSE(TvxFilter::StaticClass()->Factory); // abstract: never made from its class alone
}

} // namespace zf
