/*
 * Checks a transform that builds its matrix from scale, skew, position and a rotation angle.
 * Changing one of the position objects rebuilds the matrix and signals the change, while setting
 * the angle only stores it until the next rebuild. The order of calls therefore matters: an angle
 * shows in the matrix once a position object is set after it. Streaming is tested by writing the
 * transform as text through a host component and reading that text into a second transform.
 */
#include <gtest/gtest.h>

#include "value_stream_fixture.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"

namespace zf {

namespace {

// The tolerance is needed because the sine and cosine of an angle such as 90 degrees do not come
// out as exact 0 and 1 in floating point. Elements are listed row by row, so a failure at element
// 5 means m23.
void ExpectSameMatrix(const TvxMatrix& actual, const TvxMatrix& expected) {
    const float a[] = {actual.m11, actual.m12, actual.m13, actual.m21, actual.m22,
                       actual.m23, actual.m31, actual.m32, actual.m33};
    const float e[] = {expected.m11, expected.m12, expected.m13, expected.m21, expected.m22,
                       expected.m23, expected.m31, expected.m32, expected.m33};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(a[i], e[i], 1e-5) << "element " << i;
}

} // namespace

TEST(VxRadialTransform, StartsAsIdentity) {
    auto transform = MakeOwned<TvxRadialTransform>();
    EXPECT_EQ(transform->Matrix(), IdentityMatrix);
    EXPECT_EQ(transform->Position()->Point(), (TvxPoint{0, 0}));
    EXPECT_EQ(transform->Scale()->Point(), (TvxPoint{1, 1}));
    EXPECT_EQ(transform->Skew()->Point(), (TvxPoint{0, 0}));
    EXPECT_EQ(transform->RotateCenter()->Point(), (TvxPoint{0.5f, 0.5f}));
    // Defaults are left out of the stream, also those that are not zero, such as the scale (1,1)
    // and the centre (0.5,0.5).
    EXPECT_EQ(ValueText(transform.get()), "object Host: TvxValueHost\r\nend\r\n");
}

// Without rotation the rows are (scale X, 0, skew X), (0, scale Y, skew Y) and (position X,
// position Y, 1). At 90 degrees row 1 becomes the old row 2, (0, 3, 0.2), and row 2 the negated
// old row 1, (-2, 0, -0.1). The position row is not rotated.
TEST(VxRadialTransform, MatrixFromScaleSkewPositionAndAngle) {
    struct Case {
        TvxPoint Scale, Skew, Position;
        float Angle;
        TvxMatrix Expected;
    } cases[] = {
        {{1, 1}, {0, 0}, {0.5f, 0.5f}, 0, {1, 0, 0, 0, 1, 0, 0.5f, 0.5f, 1}},
        {{2, 3}, {0.1f, 0.2f}, {5, 6}, 0, {2, 0, 0.1f, 0, 3, 0.2f, 5, 6, 1}},
        // Rotation matrix (cos, sin / -sin, cos) times the plain one: its rows mix rows 1 and 2.
        {{2, 3}, {0.1f, 0.2f}, {5, 6}, 90, {0, 3, 0.2f, -2, 0, -0.1f, 5, 6, 1}},
        {{1, 1}, {0, 0}, {0, 0}, 180, {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {{1, 2}, {0, 0}, {1, 1}, -90, {0, -2, 0, 1, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        auto transform = MakeOwned<TvxRadialTransform>();
        // The angle goes first because it does not rebuild the matrix; the points set after it do.
        // The 180 degree case gives every part the value it already has, so it relies on SetPoint
        // rebuilding even for an unchanged point.
        transform->SetRotateAngle(c.Angle);
        transform->Scale()->SetPoint(c.Scale);
        transform->Skew()->SetPoint(c.Skew);
        transform->Position()->SetPoint(c.Position);
        SCOPED_TRACE(c.Angle);
        ExpectSameMatrix(transform->Matrix(), c.Expected);
    }
}

TEST(VxRadialTransform, AngleWaitsForTheNextMatrixChange) {
    auto transform = MakeOwned<TvxRadialTransform>();
    TChangeCount changes;
    transform->SetOnChanged(changes.Handler());
    transform->SetRotateAngle(90);
    EXPECT_EQ(transform->Matrix(), IdentityMatrix);
    EXPECT_EQ(changes.Count, 0);

    // The rotation centre is no part of the matrix, but its change rebuilds it.
    transform->RotateCenter()->SetPoint({3, 3});
    // Both coordinates changed, yet the whole point counts as one change.
    EXPECT_EQ(changes.Count, 1);
    // The rebuild picks up the stored 90 degrees, with sine 1 and cosine 0, although the angle was
    // not touched again.
    ExpectSameMatrix(transform->Matrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1});
    transform->Position()->SetX(0); // unchanged coordinate: nothing
    EXPECT_EQ(changes.Count, 1);
}

TEST(VxRadialTransform, AssignCopiesPositionsNotTheAngle) {
    auto source = MakeOwned<TvxRadialTransform>();
    source->Position()->SetPoint({0.25f, 0.75f});
    source->Scale()->SetPoint({2, 2});
    source->Skew()->SetPoint({0.5f, 0});
    source->RotateCenter()->SetPoint({0, 1});
    source->SetRotateAngle(45);

    auto target = MakeOwned<TvxRadialTransform>();
    TChangeCount changes, positionChanges;
    target->SetOnChanged(changes.Handler());
    // This handler sits on the scale object itself. Its count stays at zero because Assign copies
    // the parts without their own signals and reports a single change for the whole transform.
    target->Scale()->SetOnChange(positionChanges.Handler());
    target->Assign(source.get());
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(positionChanges.Count, 0);
    EXPECT_EQ(target->Position()->Point(), (TvxPoint{0.25f, 0.75f}));
    EXPECT_EQ(target->Scale()->Point(), (TvxPoint{2, 2}));
    EXPECT_EQ(target->Skew()->Point(), (TvxPoint{0.5f, 0}));
    EXPECT_EQ(target->RotateCenter()->Point(), (TvxPoint{0, 1}));
    EXPECT_EQ(target->RotateAngle(), 0);
    // The rebuilt matrix uses the target's own angle, still 0, so the source's 45 degrees leave no
    // trace in it.
    ExpectSameMatrix(target->Matrix(), {2, 0, 0.5f, 0, 2, 0, 0.25f, 0.75f, 1});
}

TEST(VxRadialTransform, StreamsChangedParts) {
    auto transform = MakeOwned<TvxRadialTransform>();
    transform->Position()->SetPoint({0.5f, 0.5f});
    transform->Skew()->SetPoint({1, 1}); // not published
    transform->SetRotateAngle(30);
    transform->RotateCenter()->SetPoint({0.25f, 0.5f});
    EXPECT_EQ(ValueText(transform.get()), "object Host: TvxValueHost\r\n"
                                          "  Value.Position.Point = '(0.500,0.500)'\r\n"
                                          "  Value.RotateAngle =  3.0000000000000000E+0001\r\n"
                                          "  Value.RotateCenter.Point = '(0.250,0.500)'\r\n"
                                          "end\r\n");
    auto copy = MakeOwned<TvxRadialTransform>();
    // The position is read while the angle is still 0, and the later centre point causes the
    // rebuild with 30 degrees. With scale 1 that makes m12 the sine of 30 degrees, 0.5.
    CopyThroughText(transform.get(), copy.get());
    EXPECT_EQ(copy->Position()->Point(), (TvxPoint{0.5f, 0.5f}));
    EXPECT_EQ(copy->Skew()->Point(), (TvxPoint{0, 0}));
    EXPECT_EQ(copy->RotateAngle(), 30);
    EXPECT_EQ(copy->RotateCenter()->Point(), (TvxPoint{0.25f, 0.5f}));
    // The centre is read after the angle, so the matrix holds the rotation.
    EXPECT_NEAR(copy->Matrix().m12, 0.5f, 1e-6);
}

} // namespace zf
