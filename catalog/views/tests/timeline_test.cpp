// The time line and the picture information panel through a test scene: the span's arithmetic (scrolling,
// zooming, dates and offsets), the scale each span gets, entries and markers placed by their dates and
// freed with their lists, clicks, drags, the wheel and the keys, and what a paint shows and tells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/views/image_display.h"
#include "catalog/views/timeline.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/core/bitmap.h"
#include "vector/core/geometry.h"

namespace zf {
namespace {

// Checks the time line's arithmetic against a span chosen so that one day is one pixel, which lets
// a test read expected positions straight off the dates. Dates are day numbers whose fraction is
// the time of day, so 45000.5 is noon. SetUp adds the control and sets the span; the tests then
// change it by calls, mouse, wheel or keys and compare dates, child positions and painted pixels.
// Steps within a test build on the span the last one left. The last test turns to the information
// panel, which shares the fixture but not the time line.
constexpr TDateTime kNoon15March2023 = 45000.5;

class TimelineTest : public testing::ControlsTest {
protected:
    TvxMacTimeline* line = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        line = Add<TvxMacTimeline>(0, 0, 400, 100);
        // A span of 400 days: a day a pixel.
        line->SetSpan(kNoon15March2023 - 200, kNoon15March2023 + 200);
    }
    double Span() const { return line->EndDate() - line->StartDate(); }
    double Centre() const { return (line->StartDate() + line->EndDate()) / 2; }
    // Dates and text are set before AddObject, because adding is what lists the entry, places it
    // by its dates and fires the created event.
    TvxMacTimelineItem* AddItem(TDateTime From, TDateTime To, const std::string& Text) {
        auto* item = Create<TvxMacTimelineItem>(line);
        item->FromDate = From;
        item->ToDate = To;
        item->SetText(Text);
        line->AddObject(item);
        return item;
    }
    // A point of the band in scene coordinates.
    TvxPoint At(float X, float Y) const { return line->LocalToAbsolute({X, Y}); }
    // Moves before pressing, so the scene has the pointer over the right control, and releases at
    // the same point, which makes it a click and no drag.
    void ClickAt(float X, float Y, TMouseButton Button = mbLeft) {
        const TvxPoint p = At(X, Y);
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(Button, p.X, p.Y);
        scene.MouseUpAt(Button, p.X, p.Y);
    }
};

TEST_F(TimelineTest, ScrollingAndZoomingMoveTheSpanAsTheControlsSay) {
    // ScrollToDate keeps the length and holds the percentage to 10 .. 70.
    struct Case {
        int Percent;
        double Expected;
    };
    // 90 is held to 70 and -5 to 10. At 70 the span starts 280 days before the date, 0.7 of 400.
    for (const Case& c : {Case{90, 0.7}, Case{70, 0.7}, Case{50, 0.5}, Case{10, 0.1}, Case{-5, 0.1}}) {
        line->ScrollToDate(kNoon15March2023, c.Percent);
        EXPECT_NEAR(Span(), 400, 1e-9) << c.Percent;
        EXPECT_NEAR((kNoon15March2023 - line->StartDate()) / Span(), c.Expected, 1e-12) << c.Percent;
        EXPECT_NEAR(line->OffsetForDate(kNoon15March2023).X / vxRectWidth(line->DrawRect()), c.Expected, 1e-5);
    }
    line->ScrollToDate(kNoon15March2023, 50);
    // Puts the date 40 days past the middle in the centre and halves the span, so it now runs from
    // 60 days before noon on 15 March to 140 after.
    line->ZoomIn(kNoon15March2023 + 40);
    EXPECT_NEAR(Span(), 200, 1e-9);
    EXPECT_NEAR(Centre(), kNoon15March2023 + 40, 1e-9) << "centred on the date given";
    line->ZoomOut();
    EXPECT_NEAR(Span(), 400, 1e-9);
    EXPECT_NEAR(Centre(), kNoon15March2023 + 40, 1e-9) << "around its own centre";
    const double start = line->StartDate();
    line->ScrollRight();
    EXPECT_NEAR(line->StartDate(), start + 100, 1e-9) << "a quarter of the span towards later dates";
    line->ScrollLeft();
    line->ScrollLeft();
    EXPECT_NEAR(line->StartDate(), start - 100, 1e-9);
    EXPECT_NEAR(Span(), 400, 1e-9);
    // A span is kept between a minute and ten thousand years.
    line->SetSpan(kNoon15March2023, kNoon15March2023);
    EXPECT_NEAR(Span(), 1.0 / 1440, 1e-9);
    EXPECT_NEAR(Centre(), kNoon15March2023, 1e-9);
    // The span stays inside the calendar, however far a date given lies, and paints there.
    const TDateTime first = EncodeDate(1, 1, 1), last = EncodeDate(9999, 12, 31) + 1;
    // Each step doubles the span, so 40 of them from one minute would pass 700 million days; the
    // calendar holds about 3.65 million, and the span stops there.
    for (int i = 0; i < 40; ++i) line->ZoomOut();
    EXPECT_NEAR(Span(), last - first, 1e-6);
    TvxBitmap shot(400, 100);
    struct Far {
        TDateTime Date;
        double Span;
    };
    // Both directions are tried with a short and a long span, and the last span is wider than the
    // calendar itself.
    for (const Far& f : {Far{1e300, 400}, Far{-1e300, 400}, Far{1e300, 3000}, Far{-1e300, 3000}, Far{1e300, 1e9}}) {
        line->SetSpan(0, f.Span);
        line->ScrollToDate(f.Date, 50);
        EXPECT_GE(line->StartDate(), first) << f.Date << " " << f.Span;
        EXPECT_LE(line->EndDate(), last) << f.Date << " " << f.Span;
        line->PaintTo(shot.Canvas(), {0, 0, 400, 100});
    }
    // An entry dated far outside the calendar is placed far outside the control.
    auto* far = Create<TvxMacTimelineItem>(line);
    far->FromDate = 1e300;
    far->ToDate = std::nan("");
    line->AddObject(far);
    EXPECT_GT(far->Position()->X(), 400);
    line->PaintTo(shot.Canvas(), {0, 0, 400, 100});
}

TEST_F(TimelineTest, DatesAndOffsetsAnswerEachOther) {
    // The band is what lies under the scale row, so offsets count from its top and not the
    // control's.
    const TvxRect band = line->DrawRect();
    EXPECT_FLOAT_EQ(band.Top, TvxMacTimeline::ScaleHeight);
    EXPECT_FLOAT_EQ(band.Bottom, 100);
    EXPECT_FLOAT_EQ(vxRectWidth(band), 400);
    const TvxPoint p = line->OffsetForDate(kNoon15March2023);
    EXPECT_FLOAT_EQ(p.X, 200);
    EXPECT_FLOAT_EQ(p.Y, band.Top);
    EXPECT_DOUBLE_EQ(line->DateForOffset(p), kNoon15March2023);
    EXPECT_DOUBLE_EQ(line->DateForOffset({0, 50}), line->StartDate());
    // In view less a margin of the span on both sides.
    struct Case {
        TDateTime Date;
        // A percentage of the span: 10 takes 40 days off either end, leaving -160 to 160 around
        // the centre, so -190 is out and 150 in; 20 leaves -120 to 120, and 150 is out.
        int Margin;
        bool In;
    };
    for (const Case& c : {Case{kNoon15March2023, 40, true}, Case{kNoon15March2023 - 190, 0, true},
                          Case{kNoon15March2023 - 190, 10, false}, Case{kNoon15March2023 + 201, 0, false},
                          Case{kNoon15March2023 + 150, 10, true}, Case{kNoon15March2023 + 150, 20, false}})
        EXPECT_EQ(line->IsDateInView(c.Date, c.Margin), c.In) << c.Date - kNoon15March2023 << " " << c.Margin;
    // The pointer's date.
    const TvxPoint mouse = At(100, 50);
    scene.MouseMoveTo(mouse.X, mouse.Y);
    EXPECT_DOUBLE_EQ(line->DateAtMouseCursorPos(), kNoon15March2023 - 100);
}

TEST_F(TimelineTest, EachSpanIsDrawnInTheFinestScaleThatFitsAndStepsToItsNeighbours) {
    struct Case {
        double SpanDays;
        // Next is the finer neighbour and Previous the coarser. At the ends a scale is its own
        // neighbour: minutes have nothing finer, centuries nothing coarser. Weeks are passed over,
        // as days step to months.
        TvxMacTimelineScale Scale, Next, Previous;
    };
    for (const Case& c : {Case{0.005, tlsMinutes, tlsMinutes, tlsHours}, Case{0.3, tlsHours, tlsMinutes, tlsDays},
                          Case{8, tlsDays, tlsHours, tlsMonths}, Case{300, tlsMonths, tlsDays, tlsYears},
                          Case{3000, tlsYears, tlsMonths, tlsDecades}, Case{30000, tlsDecades, tlsYears, tlsCenturies},
                          Case{300000, tlsCenturies, tlsDecades, tlsCenturies}}) {
        line->SetSpan(kNoon15March2023 - c.SpanDays / 2, kNoon15March2023 + c.SpanDays / 2);
        EXPECT_EQ(line->DrawTimelineScale(), c.Scale) << c.SpanDays;
        EXPECT_EQ(line->NextTimelineScaleLevel(), c.Next) << c.SpanDays;
        EXPECT_EQ(line->PreviousTimelineScaleLevel(), c.Previous) << c.SpanDays;
        // Every unit of the span gets the minimum width.
        const TDateTime unit = TvxMacTimeline::UnitFloor(c.Scale, kNoon15March2023);
        const float width = line->OffsetForDate(TvxMacTimeline::NextUnit(c.Scale, unit)).X - line->OffsetForDate(unit).X;
        EXPECT_GE(width, TvxMacTimeline::MinUnitWidth - 2) << c.SpanDays;
    }
    // Unit boundaries of the calendar, from noon on 15 March 2023 (a Wednesday).
    struct Unit {
        TvxMacTimelineScale Scale;
        TDateTime Floor, Next;
    };
    // Weeks begin on Monday, so Wednesday the 15th goes back to the 13th; decades and centuries
    // begin with the years that divide evenly, 2020 and 2000. Noon sits on an hour boundary and is
    // its own floor.
    for (const Unit& u : {Unit{tlsMonths, EncodeDate(2023, 3, 1), EncodeDate(2023, 4, 1)},
                          Unit{tlsWeeks, EncodeDate(2023, 3, 13), EncodeDate(2023, 3, 20)},
                          Unit{tlsYears, EncodeDate(2023, 1, 1), EncodeDate(2024, 1, 1)},
                          Unit{tlsDecades, EncodeDate(2020, 1, 1), EncodeDate(2030, 1, 1)},
                          Unit{tlsCenturies, EncodeDate(2000, 1, 1), EncodeDate(2100, 1, 1)},
                          Unit{tlsDays, 45000, 45001}, Unit{tlsHours, 45000.5, 45000.5 + 1.0 / 24}}) {
        const TDateTime floor = TvxMacTimeline::UnitFloor(u.Scale, kNoon15March2023);
        EXPECT_NEAR(floor, u.Floor, 1e-9) << u.Scale;
        EXPECT_NEAR(TvxMacTimeline::NextUnit(u.Scale, floor), u.Next, 1e-9) << u.Scale;
    }
}

TEST_F(TimelineTest, EntriesAndMarkersArePlacedByTheirDatesAndLeaveWithTheirLists) {
    std::vector<int> created;
    line->SetOnTimeblockCreated([&](TObject* s, TvxMacTimelineItem*, int32_t i) {
        EXPECT_EQ(s, line);
        created.push_back(i);
    });
    TvxMacTimelineItem* a = AddItem(kNoon15March2023 - 50, kNoon15March2023 + 50, "a");
    // Begins and ends at the same instant, so its dates alone give it no width.
    TvxMacTimelineItem* b = AddItem(kNoon15March2023 + 10, kNoon15March2023 + 10, "b");
    EXPECT_EQ(created, (std::vector<int>{0, 1}));
    ASSERT_EQ(line->Items()->Count(), 2);
    EXPECT_EQ(line->Items()->Items(1), b);
    EXPECT_FLOAT_EQ(a->Position()->X(), 150);
    EXPECT_FLOAT_EQ(a->Width(), 100);
    EXPECT_FLOAT_EQ(b->Width(), 2) << "a one-day entry keeps a visible width";
    EXPECT_GT(b->Position()->Y(), a->Position()->Y()) << "each entry its own row";
    // A zoom moves them along.
    line->ZoomIn(kNoon15March2023);
    // Now 200 days fill 400 pixels, two to a day: 50 days before the centre is 200 - 100, and 100
    // days are 200 wide.
    EXPECT_FLOAT_EQ(a->Position()->X(), 100);
    EXPECT_FLOAT_EQ(a->Width(), 200);

    auto* marker = Create<TvxMacTimelineMarker>(line);
    marker->Date = kNoon15March2023;
    line->AddObject(marker);
    auto* pin = Create<TvxMacTimelinePathMarker>(line);
    pin->Date = kNoon15March2023 + 20;
    line->AddObject(pin);
    ASSERT_EQ(line->Markers()->Count(), 2);
    EXPECT_NEAR(marker->Position()->X() + marker->Width() / 2, 200, 1);
    ASSERT_NE(pin->Path, nullptr);
    EXPECT_EQ(pin->Path->Parent(), pin);
    EXPECT_NE(line->TodayMarker(), nullptr);
    EXPECT_EQ(line->Markers()->IndexOf(line->TodayMarker()), -1) << "today's line is the time line's own";

    // Freed or removed children leave the lists; Clear frees what is left.
    b->Free();
    EXPECT_EQ(line->Items()->Count(), 1);
    // Removing takes the pin out of the list without freeing it, so the test still owns it and
    // frees it below.
    line->RemoveObject(pin);
    EXPECT_EQ(line->Markers()->Count(), 1);
    pin->Free();
    // Frees entry a and the marker, so neither pointer may be used from here on; the loop below
    // looks among the children by type instead.
    line->Items()->Clear();
    line->Markers()->Clear();
    EXPECT_EQ(line->Items()->Count(), 0);
    EXPECT_EQ(line->Markers()->Count(), 0);
    for (int i = 0; i < line->ChildrenCount(); ++i)
        EXPECT_EQ(dynamic_cast<TvxMacTimelineItem*>(line->Children(i)), nullptr) << "the entries were freed";
    // A list of its own only empties.
    TvxMacTimelineItems own;
    auto* loose = Create<TvxMacTimelineItem>(nullptr);
    own.Add(loose);
    // The entry has no time line here, so clearing must leave it alive; the Free below relies on
    // that.
    own.Clear();
    EXPECT_EQ(own.Count(), 0);
    loose->Free();
}

TEST_F(TimelineTest, BatchedChangesArePlacedAtTheOuterEnd) {
    TvxMacTimelineItem* a = AddItem(kNoon15March2023, kNoon15March2023 + 100, "a");
    line->BeginEvent();
    line->BeginEvent();
    line->ZoomIn(kNoon15March2023);
    line->EndEvent();
    EXPECT_FLOAT_EQ(a->Width(), 100) << "still as it was";
    line->EndEvent();
    // The entry starts at the centre date, pixel 200, and its 100 days are 200 pixels after the
    // zoom.
    EXPECT_FLOAT_EQ(a->Position()->X(), 200);
    EXPECT_FLOAT_EQ(a->Width(), 200);
    line->EndEvent(); // one too many does no harm
}

TEST_F(TimelineTest, ClicksNameTheDateOrTheEntryOrMarkerUnderThePointer) {
    // Entries and markers write into one list, so their order is checked too; clicks on the bare
    // band go to dates.
    std::vector<std::string> told;
    std::vector<TDateTime> dates;
    line->SetOnTimelineClick([&](TObject*, TDateTime d) { dates.push_back(d); });
    line->SetOnTimeblockClick([&](TObject*, TvxMacTimelineItem* i) { told.push_back("click " + i->Text()); });
    line->SetOnTimeblockRightClick([&](TObject*, TvxMacTimelineItem* i) { told.push_back("right " + i->Text()); });
    line->SetOnMarkerClick([&](TObject*, TvxMacTimelineMarker*) { told.push_back("marker"); });
    line->SetOnMarkerRightClick([&](TObject*, TvxMacTimelineMarker*) { told.push_back("marker right"); });
    line->SetOnTodayClick([&](TObject*, TvxMacTimelineMarker* m) {
        EXPECT_EQ(m, line->TodayMarker());
        told.push_back("today");
    });
    TvxMacTimelineItem* a = AddItem(kNoon15March2023 + 50, kNoon15March2023 + 100, "a");
    auto* marker = Create<TvxMacTimelineMarker>(line);
    marker->Date = kNoon15March2023 - 100;
    line->AddObject(marker);

    ClickAt(200, 90);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_DOUBLE_EQ(dates[0], kNoon15March2023);
    // The selector shows the clicked unit: the year 2023 at this scale (a month is under 40 pixels).
    ASSERT_EQ(line->DrawTimelineScale(), tlsYears);
    EXPECT_TRUE(line->Selector()->Visible());
    // 1 January is 73.5 days before noon on 15 March, so the selector starts at 126.5; its 365
    // pixels run past the control's right edge and are not cut to it.
    EXPECT_NEAR(line->Selector()->Position()->X(), line->OffsetForDate(EncodeDate(2023, 1, 1)).X, 0.01);
    EXPECT_NEAR(line->Selector()->Width(), 365, 0.01);

    const float entryY = a->Position()->Y() + a->Height() / 2;
    ClickAt(275, entryY);
    ClickAt(275, entryY, mbRight);
    ClickAt(100, 60);
    ClickAt(100, 60, mbRight);
    line->ScrollToDate(Date() + 0.5, 50);
    const float todayX = line->TodayMarker()->Position()->X() + 1;
    ClickAt(todayX, 90);
    EXPECT_EQ(told, (std::vector<std::string>{"click a", "right a", "marker", "marker right", "today"}));
    EXPECT_EQ(dates.size(), 1u) << "clicks on entries and markers name no date";
}

TEST_F(TimelineTest, ADoubleClickOpensAnEntryOrZoomsInWhereThePointerIs) {
    std::vector<std::string> opened;
    line->SetOnTimeblockDblClick([&](TObject*, TvxMacTimelineItem* i) { opened.push_back(i->Text()); });
    TvxMacTimelineItem* a = AddItem(kNoon15March2023 + 50, kNoon15March2023 + 100, "a");
    // A double click is a full click followed by a second press marked ssDouble, so the first
    // press and release are handled as a plain click before it.
    auto doubleClick = [&](float X, float Y) {
        const TvxPoint p = At(X, Y);
        scene.MouseMoveTo(p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y);
        scene.MouseUpAt(mbLeft, p.X, p.Y);
        scene.MouseDownAt(mbLeft, p.X, p.Y, TShiftState{ssDouble});
        scene.MouseUpAt(mbLeft, p.X, p.Y);
    };
    doubleClick(275, a->Position()->Y() + a->Height() / 2);
    EXPECT_EQ(opened, std::vector<std::string>{"a"});
    EXPECT_NEAR(Span(), 400, 1e-9) << "opening an entry does not zoom";
    doubleClick(100, 90);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NEAR(Span(), 200, 1e-9);
    EXPECT_NEAR(Centre(), kNoon15March2023 - 100, 1e-6) << "centred where the pointer was";
}

TEST_F(TimelineTest, DraggingTheWheelAndTheKeysScrollAndZoom) {
    int clicks = 0;
    line->SetOnTimelineClick([&](TObject*, TDateTime) { ++clicks; });
    const double start = line->StartDate();
    // A drag of 50 pixels to the right shows 50 days earlier and is no click.
    TvxPoint p = At(200, 60);
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseDownAt(mbLeft, p.X, p.Y);
    // Moved with the button still down, which turns the press into a drag; the dates follow the
    // pointer.
    p = At(250, 60);
    scene.MouseMoveTo(p.X, p.Y);
    scene.MouseUpAt(mbLeft, p.X, p.Y);
    EXPECT_NEAR(line->StartDate(), start - 50, 1e-6);
    EXPECT_EQ(clicks, 0);

    // The wheel zooms in around the pointer's date, out around the centre; with Shift it scrolls.
    p = At(100, 60);
    scene.MouseMoveTo(p.X, p.Y);
    // Read before the wheel turns, because after the zoom the same pixel names another date. After
    // the drag it is 150 days before noon on 15 March.
    const TDateTime under = line->DateAtMouseCursorPos();
    bool handled = false;
    line->MouseWheel({}, 120, handled);
    EXPECT_TRUE(handled);
    EXPECT_NEAR(Span(), 200, 1e-6);
    EXPECT_NEAR(Centre(), under, 1e-6);
    handled = false;
    line->MouseWheel({}, -120, handled);
    EXPECT_NEAR(Span(), 400, 1e-6);
    const double before = line->StartDate();
    handled = false;
    // Shift turns the notch into a scroll by a quarter of the span, 100 of 400 days, here towards
    // later dates.
    line->MouseWheel(TShiftState{ssShift}, -120, handled);
    EXPECT_NEAR(line->StartDate(), before + 100, 1e-6);

    // Keys, with the time line focused.
    line->SetFocus();
    struct Case {
        uint16_t Key;
        char32_t Char;
        // What the key leaves: the length of the span and how far its start moved. Zooming in from
        // 400 to 200 around the centre moves the start by 100 too, so the two are told apart by
        // the span.
        double Span, StartMove;
    };
    // The order matters: up leaves 200 days, and down has to bring back the 400 that the next case
    // starts from; plus and minus do the same.
    for (const Case& c : {Case{VK_RIGHT, 0, 400, 100}, Case{VK_LEFT, 0, 400, -100}, Case{VK_UP, 0, 200, 100},
                          Case{VK_DOWN, 0, 400, -100}, Case{187, U'+', 200, 100}, Case{189, U'-', 400, -100}}) {
        const double s = line->StartDate();
        scene.KeyDown(c.Key, c.Char);
        EXPECT_NEAR(Span(), c.Span, 1e-6) << c.Key << " " << uint32_t(c.Char);
        EXPECT_NEAR(line->StartDate() - s, c.StartMove, 1e-6) << c.Key << " " << uint32_t(c.Char);
    }
    scene.KeyDown(VK_HOME);
    EXPECT_NEAR(Centre(), Date() + 0.5, 1e-6) << "Home brings today to the middle";
}

TEST_F(TimelineTest, APaintDrawsTheEntriesAndTellsAboutThem) {
    std::vector<std::string> painted;
    // The text comes by reference, and the handler changes a copy made for showing, as the two
    // checks on the text below tell.
    line->SetOnTimeblockGetText([](TObject*, TvxMacTimelineItem*, std::string& text) { text += "!"; });
    line->SetOnTimeblockPainted([&](TObject*, TvxMacTimelineItem* i) { painted.push_back(i->Text()); });
    int todays = 0;
    // Counts the paints of today's line; the expected number is worked out from the system date,
    // as the span is fixed around March 2023.
    line->SetOnPaintToday([&](TObject*, TvxMacTimelineMarker*) { ++todays; });
    TvxMacTimelineItem* a = AddItem(kNoon15March2023 - 100, kNoon15March2023 + 100, "entry");
    EXPECT_EQ(line->TimeblockText(a), "entry!");
    EXPECT_EQ(a->Text(), "entry") << "the handler's text is for showing only";
    TvxBitmap shot(400, 100);
    shot.Clear(0);
    line->PaintTo(shot.Canvas(), {0, 0, 400, 100});
    EXPECT_EQ(painted, std::vector<std::string>{"entry"});
    // The entry's fill inside its place, the band's grey beside it, the scale row darker above.
    const int ey = int(a->Position()->Y() + a->Height() / 2);
    // The entry covers pixels 100 to 300, so 200 is inside it and 50 beside it; the mask drops the
    // alpha byte.
    EXPECT_EQ(shot.Pixels(200, ey) & 0xFFFFFF, 0x4A7AB5u);
    EXPECT_EQ(shot.Pixels(50, ey) & 0xFFFFFF, 0x363636u);
    EXPECT_EQ(shot.Pixels(50, 3) & 0xFFFFFF, 0x262626u);
    // Today's line is drawn only when today is in the span.
    EXPECT_EQ(todays, line->IsDateInView(Date(), 0) ? 1 : 0);
}

TEST_F(TimelineTest, TheInformationPanelShowsScrollsAndClearsItsRows) {
    auto* info = Add<TvxImageDisplay>(0, 0, 240, 60);
    // Six rows go in and the lens has no value, so five stay and the exposure moves up to index 1.
    info->SetInfo({{"Camera", "X100"}, {"Lens", ""}, {"Exposure", "1/250 s"}, {"Aperture", "f/8"}, {"ISO", "200"},
                   {"File", "a.jpg"}});
    ASSERT_EQ(info->Info().size(), 5u) << "a row without a value is left out";
    EXPECT_EQ(info->Info()[1].first, "Exposure");
    EXPECT_EQ(info->VisibleRows(), 3);
    bool handled = false;
    info->MouseWheel({}, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(info->TopRow(), 1);
    // Five more notches would reach 6; with five rows and three in view the top row stops at 5 - 3
    // = 2.
    for (int i = 0; i < 5; ++i) {
        handled = false;
        info->MouseWheel({}, -120, handled);
    }
    EXPECT_EQ(info->TopRow(), 2) << "no further than the last full page";
    info->SetFocus();
    scene.KeyDown(VK_UP);
    EXPECT_EQ(info->TopRow(), 1);
    scene.KeyDown(VK_HOME);
    EXPECT_EQ(info->TopRow(), 0);
    TvxBitmap shot(240, 60);
    shot.Clear(0);
    info->PaintTo(shot.Canvas(), {0, 0, 240, 60});
    // Counts light pixels by their green byte, right of pixel 100 where the values stand; the same
    // count after Clear has to be 0.
    int bright = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 240; ++x) bright += ((shot.Pixels(x, y) >> 8) & 0xFF) > 0xA0;
    EXPECT_GT(bright, 20) << "the values are drawn";
    info->Clear();
    EXPECT_TRUE(info->Info().empty());
    // Without this the rows of the first paint would still be in the bitmap and be counted.
    shot.Clear(0);
    info->PaintTo(shot.Canvas(), {0, 0, 240, 60});
    bright = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 240; ++x) bright += ((shot.Pixels(x, y) >> 8) & 0xFF) > 0xA0;
    EXPECT_EQ(bright, 0);
}

} // namespace
} // namespace zf
