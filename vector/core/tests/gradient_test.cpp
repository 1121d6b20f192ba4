/*
 * Checks a gradient through its public face: colour lookup, line angle, change reports, assigning
 * and streaming. A new gradient already holds a black and a white point, so tests that need their
 * own colours build them with GradientOf, while the rest work on the defaults. The start and stop
 * positions belong to the linear style and the radial transform to the radial one, and that split
 * decides what Assign copies and what is written to text. Tests that count changes attach the
 * handler after the setup, so that only the later calls are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "value_stream_fixture.h"
#include "vector/core/gradient.h"
#include "vector/core/positions.h"
#include "vector/core/radial_transform.h"

namespace zf {

namespace {

// Alpha is the top byte, followed by red, green and blue, so 0xFFFF0000 is opaque red.
constexpr TvxColor Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Blue = 0xFF0000FF,
                   Green = 0xFF00FF00;

// Points are added in the order given and are not sorted here, which lets a test build an unsorted
// list. An empty list gives a gradient without points.
Owned<TvxGradient> GradientOf(std::initializer_list<std::pair<const char*, float>> points) {
    auto gradient = MakeOwned<TvxGradient>();
    // Without this the default black and white points would stay in front of the listed ones.
    gradient->Points()->Clear();
    for (const auto& [color, offset] : points)
        gradient->AddPoint(color, offset);
    return gradient;
}

} // namespace

TEST(VxGradient, NewGradientRunsFromBlackToWhite) {
    auto gradient = MakeOwned<TvxGradient>();
    ASSERT_EQ(gradient->Points()->Count(), 2);
    EXPECT_EQ(gradient->Points()->Points(0)->IntColor(), Black);
    EXPECT_EQ(gradient->Points()->Points(1)->Offset(), 1);
    EXPECT_EQ(gradient->StartPosition()->Point(), (TvxPoint{0, 0}));
    EXPECT_EQ(gradient->StopPosition()->Point(), (TvxPoint{1, 0}));
    EXPECT_EQ(gradient->RadialTransform()->Position()->Point(), (TvxPoint{0.5f, 0.5f}));
    EXPECT_EQ(gradient->Radius(), 0.5f);

    struct Case {
        float Offset;
        TvxColor Color;
    } cases[] = {
        {0.5f, 0xFF7F7F7F}, // each channel 0 + trunc(255 * 0.5)
        {-1, Black},        {2, White},          {0, Black},
        {1, White},         {0.25f, 0xFF3F3F3F}, {std::numeric_limits<float>::quiet_NaN(), Black},
    };
    // Offsets outside 0 to 1 take the nearer end colour, and NaN gives the first one. At 0.25 each
    // channel is 255 * 0.25 = 63.75, cut to 63 = 0x3F.
    for (const Case& c : cases)
        EXPECT_EQ(gradient->InterpolateColor(c.Offset), c.Color) << c.Offset;
}

// The offset is scaled within the pair of points around it: with red at 0.5 and white at 1, offset
// 0.75 is halfway, so green and blue reach trunc(127.5) = 0x7F. In the unsorted table 0.25 falls
// between red at 0 and blue at 1, giving red 255 - 63 = 0xC0 and blue 0x3F, whereas 0.75 is past
// the last listed point and gives green. Alpha is interpolated like the other channels, so 0x80
// halves to 0x40.
TEST(VxGradient, InterpolatesBetweenPointsInListOrder) {
    struct Case {
        float Offset;
        TvxColor Color;
    };
    struct Table {
        const char* Name;
        Owned<TvxGradient> Gradient;
        std::vector<Case> Cases;
    } tables[] = {
        {"three sorted points",
         GradientOf({{"#FF000000", 0}, {"#FFFF0000", 0.5f}, {"#FFFFFFFF", 1}}),
         {{0.25f, 0xFF7F0000}, {0.5f, Red}, {0.75f, 0xFFFF7F7F}, {1, White}}},
        {"inset ends keep the end colours",
         GradientOf({{"#FFFF0000", 0.2f}, {"#FF0000FF", 0.8f}}),
         {{0, Red}, {0.1f, Red}, {0.2f, Red}, {0.8f, Blue}, {0.9f, Blue}}},
        {"two points at one offset",
         GradientOf({{"#FFFF0000", 0.3f}, {"#FF0000FF", 0.3f}}),
         {{0.1f, Red}, {0.3f, Red}, {0.31f, Blue}, {1, Blue}}},
        // Not sorted: the last point in the list (at 0.5) is the end, and a pair whose first point lies
        // beyond the offset is skipped.
        {"unsorted points",
         GradientOf({{"#FFFF0000", 0}, {"#FF0000FF", 1}, {"#FF00FF00", 0.5f}}),
         {{0.25f, 0xFFC0003F}, {0.75f, Green}, {0.5f, 0xFF80007F}}},
        {"translucent colours", GradientOf({{"#00000000", 0}, {"#80FF4020", 1}}), {{0.5f, 0x407F2010}}},
    };
    for (const Table& table : tables) {
        // Names the table in a failure message, because the offset alone would not tell which
        // gradient failed.
        SCOPED_TRACE(table.Name);
        for (const Case& c : table.Cases)
            EXPECT_EQ(table.Gradient->InterpolateColor(c.Offset), c.Color) << c.Offset;
    }

    // One point makes no pair to interpolate, so the result is 0, fully transparent, even at the
    // point's own offset.
    auto single = GradientOf({{"#FFFF0000", 0.5f}});
    for (float offset : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(single->InterpolateColor(offset), 0u);
}

// The line passes through (0.5, 0.5) and ends on the edge of the unit square, with y growing
// downwards. For 30 degrees the rise over half the width is 0.5 * tan 30 = 0.288675, so the start
// is at y 0.788675 and the stop at 0.211325. The angle is worked out from the two positions and
// not remembered: 135 comes back as -225, the same direction one full turn lower.
TEST(VxGradient, AngleLaysTheLineThroughTheCentre) {
    struct Case {
        float Angle;
        TvxPoint Start, Stop;
        float ReadBack;
    } cases[] = {
        {0, {0, 0.5f}, {1, 0.5f}, 0},
        {45, {0, 1}, {1, 0}, 45}, // 1/cos 45 lies within the limit: corner to corner
        {30, {0, 0.788675f}, {1, 0.211325f}, 30},
        {135, {1, 1}, {0, 0}, -225},
        {180, {1, 0.5f}, {0, 0.5f}, -180},
        {90, {0.5f, 1}, {0.5f, 0}, -90}, // a vertical line reads back through the tiny stand-in for dx
    };
    for (const Case& c : cases) {
        auto gradient = MakeOwned<TvxGradient>();
        // A fresh gradient and counter for each angle keep the expected 2 independent of the case
        // before.
        TChangeCount changes;
        gradient->SetOnChanged(changes.Handler());
        gradient->SetAngle(c.Angle);
        EXPECT_EQ(changes.Count, 2); // each position reports
        EXPECT_NEAR(gradient->StartPosition()->X(), c.Start.X, 1e-5) << c.Angle;
        EXPECT_NEAR(gradient->StartPosition()->Y(), c.Start.Y, 1e-5) << c.Angle;
        EXPECT_NEAR(gradient->StopPosition()->X(), c.Stop.X, 1e-5) << c.Angle;
        EXPECT_NEAR(gradient->StopPosition()->Y(), c.Stop.Y, 1e-5) << c.Angle;
        EXPECT_NEAR(gradient->Angle(), c.ReadBack, 1e-3) << c.Angle;
    }
    auto still = MakeOwned<TvxGradient>();
    // A new gradient starts at (0, 0), so this puts both ends on the same spot.
    still->StopPosition()->SetPoint({0, 0});
    EXPECT_EQ(still->Angle(), 0); // no direction
}

// The routine takes the colour as a number, but the point gives it back as text with alpha first.
TEST(VxGradient, RoutineFormsAddPointsWithColourTexts) {
    auto gradient = MakeOwned<TvxGradient>();
    // Counting from here keeps the test independent of how many points a new gradient holds.
    int before = gradient->Points()->Count();
    TvxGradientPoint* point = vxAddGradientPoint(gradient.get(), 0x80102030, 0.25f);
    EXPECT_EQ(gradient->Points()->Count(), before + 1);
    EXPECT_EQ(point->Color(), "#80102030");
    EXPECT_EQ(point->Offset(), 0.25f);
    vxSetGradientAngle(gradient.get(), 30);
    EXPECT_NEAR(vxGetGradientAngle(gradient.get()), 30, 1e-3);
}

// Edits to the points are silent, so code that changes colours or offsets cannot rely on this
// handler to learn of them.
TEST(VxGradient, ReportsChangesOfStyleAndGeometryNotOfPoints) {
    auto gradient = MakeOwned<TvxGradient>();
    TChangeCount changes;
    gradient->SetOnChanged(changes.Handler());
    // A new gradient is linear already, so setting the same style again reports nothing.
    gradient->SetStyle(vxLinearGradient);
    gradient->AddPoint("#FFFF0000", 0.5f);
    // SetColor writes the first point and SetColor1 the second; the point just added at index 2
    // keeps its red.
    gradient->SetColor("#FF00FF00");
    gradient->SetColor1("#FF0000FF");
    gradient->Points()->Points(2)->SetOffset(0.7f);
    // The radius is limited to the range 0 to 1, so 3 is stored as 1.
    gradient->SetRadius(3); // linear: stored, not reported
    EXPECT_EQ(changes.Count, 0);
    EXPECT_EQ(gradient->Radius(), 1);
    EXPECT_EQ(gradient->Points()->Points(0)->IntColor(), Green);
    EXPECT_EQ(gradient->Points()->Points(1)->IntColor(), Blue);

    // Three real changes, three reports. The radial transform reports even though the style is
    // still linear at that moment.
    gradient->StopPosition()->SetX(0.5f);
    gradient->RadialTransform()->Scale()->SetX(2);
    gradient->SetStyle(vxRadialGradient);
    EXPECT_EQ(changes.Count, 3);
    // Now that the style is radial, the step from 1 to the limited value 0 is reported as the
    // fourth change. Setting 0 again changes nothing and stays silent.
    gradient->SetRadius(-1);
    EXPECT_EQ(gradient->Radius(), 0);
    gradient->SetRadius(0);
    EXPECT_EQ(changes.Count, 4);

    auto empty = GradientOf({});
    empty->SetColor("#FFFF0000"); // no point to colour
    EXPECT_EQ(empty->Color(), "");
}

// The points and style are copied from either kind of source, but the geometry only as far as the
// source's style uses it. However many settings differ, one Assign gives one report.
TEST(VxGradient, AssignCopiesTheSettingsOfTheSourceStyle) {
    auto radial = GradientOf({{"#FFFF0000", 0}, {"#FF00FF00", 0.4f}, {"#FF0000FF", 1}});
    radial->SetStyle(vxRadialGradient);
    radial->SetRadius(0.8f);
    radial->RadialTransform()->Position()->SetPoint({0.2f, 0.3f});
    // Set on the radial source only to show that it does not reach the target.
    radial->StartPosition()->SetPoint({0.9f, 0.9f});

    auto target = MakeOwned<TvxGradient>();
    // Differs from the default (1, 0), so a stop position reset by Assign would be noticed as well
    // as a copied one.
    target->StopPosition()->SetPoint({0.1f, 0.1f});
    TChangeCount changes;
    target->SetOnChanged(changes.Handler());
    target->Assign(radial.get());
    EXPECT_EQ(changes.Count, 1);
    ASSERT_EQ(target->Points()->Count(), 3);
    EXPECT_EQ(target->Points()->Points(1)->IntColor(), Green);
    EXPECT_EQ(target->Points()->Points(1)->Offset(), 0.4f);
    EXPECT_EQ(target->Style(), vxRadialGradient);
    EXPECT_EQ(target->Radius(), 0.8f);
    EXPECT_EQ(target->RadialTransform()->Position()->Point(), (TvxPoint{0.2f, 0.3f}));
    EXPECT_EQ(target->StartPosition()->Point(), (TvxPoint{0, 0})); // left as it was
    EXPECT_EQ(target->StopPosition()->Point(), (TvxPoint{0.1f, 0.1f}));

    auto linear = MakeOwned<TvxGradient>();
    linear->SetAngle(45);
    linear->SetRadius(0.1f);
    // The target's three points are replaced by the source's two, not added to.
    target->Assign(linear.get());
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(target->Style(), vxLinearGradient);
    EXPECT_EQ(target->StartPosition()->Point(), linear->StartPosition()->Point());
    EXPECT_EQ(target->StopPosition()->Point(), linear->StopPosition()->Point());
    EXPECT_EQ(target->Radius(), 0.8f); // a linear source's radius is not copied
    EXPECT_EQ(target->Points()->Count(), 2);
}

// The style is written even when linear, while positions and radius appear only once they differ
// from their defaults. The order of the lines is part of the expected text.
TEST(VxGradient, StreamsPointsAndTheSettingsOfItsStyle) {
    // Collections are always written; the offset 0 of the first point is not.
    const std::string DefaultPoints = "object Host: TvxValueHost\r\n"
                                      "  Value.Points = <  \r\n"
                                      "    item\r\n"
                                      "      Color = '#FF000000'\r\n"
                                      "    end  \r\n"
                                      "    item\r\n"
                                      "      Color = '#FFFFFFFF'\r\n"
                                      "      Offset =  1.0000000000000000E+0000\r\n"
                                      "    end>\r\n"
                                      "  Value.Style = vxLinearGradient\r\n";
    auto gradient = MakeOwned<TvxGradient>();
    EXPECT_EQ(ValueText(gradient.get()), DefaultPoints + "end\r\n");

    // Angle 0 moves the line from y 0 to y 0.5, so both positions now differ from their defaults
    // and are written.
    gradient->SetAngle(0);
    gradient->SetRadius(0.25f); // written whatever the style
    // Stays out of the linear text below, but appears after the switch to radial.
    gradient->RadialTransform()->Scale()->SetPoint({2, 2});
    EXPECT_EQ(ValueText(gradient.get()), DefaultPoints + "  Value.StartPosition.Point = '(0,0.500)'\r\n"
                                                         "  Value.StopPosition.Point = '(1,0.500)'\r\n"
                                                         "  Value.Radius =  2.5000000000000000E-0001\r\n"
                                                         "end\r\n");

    // The same object now writes the other half of its geometry: the start position set above
    // vanishes and the transform appears, including its centre at the initial (0.5, 0.5).
    gradient->SetStyle(vxRadialGradient);
    std::string text = ValueText(gradient.get());
    EXPECT_EQ(text.find("StartPosition"), std::string::npos);
    EXPECT_NE(text.find("  Value.RadialTransform.Position.Point = '(0.500,0.500)'\r\n"
                        "  Value.RadialTransform.Scale.Point = '(2,2)'\r\n"),
              std::string::npos)
        << text;
}

TEST(VxGradient, RoundTripsThroughComponentText) {
    // The fractions used here are exact in binary, and the coordinates fit the three decimals of
    // the point text, so the copy can be compared for equality.
    auto source = GradientOf({{"#80FF0000", 0}, {"#FF00FF00", 0.375f}, {"#FF0000FF", 1}});
    source->SetStyle(vxRadialGradient);
    source->SetRadius(0.75f);
    source->RadialTransform()->Position()->SetPoint({0.25f, 0.125f});
    source->RadialTransform()->SetRotateAngle(15);
    source->RadialTransform()->Scale()->SetPoint({1.5f, 0.5f});

    auto copy = MakeOwned<TvxGradient>();
    CopyThroughText(source.get(), copy.get());
    // The copy began with two default points; a count of 3 shows that loading replaces them.
    ASSERT_EQ(copy->Points()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->Points()->Points(i)->IntColor(), source->Points()->Points(i)->IntColor());
        EXPECT_EQ(copy->Points()->Points(i)->Offset(), source->Points()->Points(i)->Offset());
    }
    EXPECT_EQ(copy->Style(), vxRadialGradient);
    EXPECT_EQ(copy->Radius(), 0.75f);
    EXPECT_EQ(copy->RadialTransform()->Position()->Point(), (TvxPoint{0.25f, 0.125f}));
    EXPECT_EQ(copy->RadialTransform()->Scale()->Point(), (TvxPoint{1.5f, 0.5f}));
    EXPECT_EQ(copy->RadialTransform()->RotateAngle(), 15);
    // Equal colours between the points confirm that the order of the list survived too.
    for (float t : {0.1f, 0.5f, 0.9f})
        EXPECT_EQ(copy->InterpolateColor(t), source->InterpolateColor(t));
}

} // namespace zf
