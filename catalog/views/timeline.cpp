/*
 * Shows a stretch of dates as a scale row above a band of entries and markers, and turns mouse and
 * keyboard input into moves of that stretch. The span from FStartDate to FEndDate is the state the
 * rest hangs on: SetSpan limits it and calls Changed, which picks the scale, places the children
 * and repaints. OffsetForDate and DateForOffset translate between dates and pixels for painting,
 * placing and hit tests. Entries and markers enter their lists in AddObject and leave them in
 * RemoveObject, and BeginEvent with EndEvent joins many changes into one update.
 */
#include "catalog/views/timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/lcl/keys.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/core/geometry.h"
#include "vector/core/path_data.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxMacTimelineItem)
ZF_IMPLEMENT_CLASS(TvxMacTimelineItems)
ZF_IMPLEMENT_CLASS(TvxMacTimelineMarker)
ZF_IMPLEMENT_CLASS(TvxMacTimelinePathMarker)
ZF_IMPLEMENT_CLASS(TvxMacTimelineMarkers)

ZF_PUBLISHED(TvxMacTimeline) {
    using C = TvxMacTimeline;
    c.Property("OnTimeblockClick", &C::OnTimeblockClick, &C::SetOnTimeblockClick);
    c.Property("OnTimeblockRightClick", &C::OnTimeblockRightClick, &C::SetOnTimeblockRightClick);
    c.Property("OnTimeblockDblClick", &C::OnTimeblockDblClick, &C::SetOnTimeblockDblClick);
    c.Property("OnTimeblockPainted", &C::OnTimeblockPainted, &C::SetOnTimeblockPainted);
    c.Property("OnTimeblockCreated", &C::OnTimeblockCreated, &C::SetOnTimeblockCreated);
    c.Property("OnTimelineClick", &C::OnTimelineClick, &C::SetOnTimelineClick);
    c.Property("OnPaintToday", &C::OnPaintToday, &C::SetOnPaintToday);
    c.Property("OnPaintMarker", &C::OnPaintMarker, &C::SetOnPaintMarker);
    c.Property("OnMarkerClick", &C::OnMarkerClick, &C::SetOnMarkerClick);
    c.Property("OnMarkerRightClick", &C::OnMarkerRightClick, &C::SetOnMarkerRightClick);
    c.Property("OnTodayClick", &C::OnTodayClick, &C::SetOnTodayClick);
    c.Property("OnTodayRightClick", &C::OnTodayRightClick, &C::SetOnTodayRightClick);
    c.Property("OnTimeblockGetText", &C::OnTimeblockGetText, &C::SetOnTimeblockGetText);
}

namespace {

constexpr TDateTime kMinute = 1.0 / 1440;
// The shortest span is above zero, so the conversions can divide by the span's length.
constexpr TDateTime kMinSpan = kMinute;
// The calendar's days, 1 January 1 to the end of 31 December 9999: the span stays inside them.
constexpr TDateTime kFirstDay = -693593;
// The end is exclusive: day 2958465 is 31 December 9999, and this is the midnight after it.
constexpr TDateTime kLastDay = 2958466;
constexpr TDateTime kMaxSpan = kLastDay - kFirstDay;
// Stops a scale row from drawing without end on a span the scale does not suit.
constexpr int kMaxUnitsDrawn = 1000;
// Pixels the pointer moves before a press becomes a drag.
constexpr float kDragThreshold = 3;

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The unit's length in days, for choosing the scale (months and years as their average).
double UnitDays(TvxMacTimelineScale s) {
    switch (s) {
    case tlsCenturies: return 36524.25;
    case tlsDecades: return 3652.425;
    case tlsYears: return 365.2425;
    case tlsMonths: return 30.436875;
    case tlsWeeks: return 7;
    case tlsDays: return 1;
    case tlsHours: return 1.0 / 24;
    case tlsMinutes: return kMinute;
    case tlsAuto: break;
    }
    return 365.2425;
}

// First day of the year, kept inside the calendar's years 1 to 9999.
TDateTime YearStart(int Year) { return EncodeDate(std::clamp(Year, 1, 9999), 1, 1); }

// January carries the year, so a row of months reads Dec, Jan 2024, Feb. Years, decades and
// centuries share the default and show the year they begin with.
std::string UnitLabel(TvxMacTimelineScale s, TDateTime d) {
    int y, mo, day, h, mi, sec, ms;
    DecodeDateTime(d, y, mo, day, h, mi, sec, ms);
    char text[32];
    switch (s) {
    case tlsMonths:
        if (mo == 1) std::snprintf(text, sizeof text, "%s %d", kMonthNames[0], y);
        else std::snprintf(text, sizeof text, "%s", kMonthNames[mo - 1]);
        break;
    case tlsWeeks: std::snprintf(text, sizeof text, "%d %s", day, kMonthNames[mo - 1]); break;
    case tlsDays: std::snprintf(text, sizeof text, "%d", day); break;
    case tlsHours: std::snprintf(text, sizeof text, "%02d:00", h); break;
    case tlsMinutes: std::snprintf(text, sizeof text, "%02d:%02d", h, mi); break;
    default: std::snprintf(text, sizeof text, "%d", y); break;
    }
    return text;
}

// The right and bottom edges are outside, so of two rectangles that touch, one at most contains a
// given point.
bool Contains(const TvxRect& R, float X, float Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// A coordinate far outside the control is drawn the same as one just outside it.
float Clip(float X, float W) { return std::clamp(X, -W - 1000, 2 * W + 1000); }

} // namespace

// --- entry ---------------------------------------------------------------------------------------------

TvxMacTimelineItem::TvxMacTimelineItem(TComponent* AOwner) : TvxRectangle(AOwner) {
    FFont = Create<TvxFont>();
    FFontFill = Create<TvxBrush>(vxBrushSolid, 0xFFFFFFFF);
    FFontStroke = Create<TvxBrush>(vxBrushNone, 0xFF000000);
}

void TvxMacTimelineItem::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    FFont->SetSize(11);
    Fill()->SetSolidColor(0xFF4A7AB5);
    Stroke()->SetSolidColor(0xFF2A4A75);
    SetxRadius(3);
    SetyRadius(3);
    // The time line answers the pointer for its entries.
    SetHitTest(false);
}

void TvxMacTimelineItem::BeforeDestruction() {
    TvxRectangle::BeforeDestruction();
    FreeAndNil(FFontStroke);
    FreeAndNil(FFontFill);
    FreeAndNil(FFont);
}

// Null while the entry has no parent or sits in something other than a time line; the callers test
// for that.
TvxMacTimeline* TvxMacTimelineItem::Timeline() const { return dynamic_cast<TvxMacTimeline*>(Parent()); }

void TvxMacTimelineItem::SetText(const std::string& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

// The time line decides where an entry lies, so bounds set from elsewhere are put back to ItemRect
// here. The comparison lets a call that SetBounds sets off end without setting them again.
void TvxMacTimelineItem::Realign() {
    TvxRectangle::Realign();
    TvxMacTimeline* line = Timeline();
    if (!line) return;
    const TvxRect r = line->ItemRect(this);
    if (r.Left != Position()->X() || r.Top != Position()->Y() || vxRectWidth(r) != Width() || vxRectHeight(r) != Height())
        SetBounds(r.Left, r.Top, vxRectWidth(r), vxRectHeight(r));
}

void TvxMacTimelineItem::Paint() {
    TvxRectangle::Paint();
    TvxCanvas* canvas = Canvas();
    if (!canvas || !FFont) return;
    TvxMacTimeline* line = Timeline();
    const std::string text = line ? line->TimeblockText(this) : FText;
    // The text box loses 4 pixels on each side, so at a width of 8 or less there is no room for
    // text.
    if (!text.empty() && Width() > 8) {
        // The font and fill belong to the shared canvas; saving its state keeps the entry's
        // settings from reaching what is painted next.
        const int state = canvas->SaveCanvas();
        canvas->Font()->Assign(FFont);
        canvas->Fill()->Assign(FFontFill);
        const TvxRect box{4, 0, Width() - 4, Height()};
        canvas->FillText(box, box, text, false, AbsoluteOpacity(), vxTextAlignNear, vxTextAlignCenter);
        canvas->RestoreCanvas(state);
    }
    // Told last, and also for an entry without text, so that a handler can paint over the finished
    // block.
    if (line) line->DoTimeblockPainted(this);
}

// --- lists ---------------------------------------------------------------------------------------------

namespace {

// A time line's list frees its entries, each leaving the list as it leaves the time line; a list of its
// own only empties.
template <class L>
void ClearTimelineList(L* List) {
    // Without a time line the entries are not the list's to free. The base class's Clear is named
    // outright because the list's own Clear leads back to this function.
    if (!List->Timeline()) {
        List->TList::Clear();
        return;
    }
    while (List->Count() > 0) {
        auto* child = List->Items(List->Count() - 1);
        // Taken out before it is freed: a RemoveObject that follows from Free then finds nothing
        // to remove and sets off no update for each entry. It also lets the loop get past a null
        // entry.
        List->Remove(child);
        if (child) child->Free();
    }
}

} // namespace

void TvxMacTimelineItems::Clear() { ClearTimelineList(this); }

void TvxMacTimelineMarkers::Clear() { ClearTimelineList(this); }

// --- markers -------------------------------------------------------------------------------------------

TvxMacTimelineMarker::TvxMacTimelineMarker(TComponent* AOwner) : TvxRectangle(AOwner) {}

void TvxMacTimelineMarker::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    Fill()->SetSolidColor(0xFFE8A33C);
    Stroke()->SetStyle(vxBrushNone);
    SetHitTest(false);
}

TvxMacTimeline* TvxMacTimelineMarker::Timeline() const { return dynamic_cast<TvxMacTimeline*>(Parent()); }

void TvxMacTimelineMarker::Paint() {
    TvxRectangle::Paint();
    if (TvxMacTimeline* line = Timeline()) line->DoPaintMarker(this);
}

void TvxMacTimelinePathMarker::AfterConstruction() {
    TvxMacTimelineMarker::AfterConstruction();
    // The rectangle behind the pin stays unpainted, so that the pin's shape alone shows.
    Fill()->SetStyle(vxBrushNone);
    Path = Create<TvxPath>(this);
    Path->SetLocked(true);
    Path->SetStored(false);
    Path->SetHitTest(false);
    Path->SetAlign(vaClient);
    Path->Fill()->SetSolidColor(0xFFE8A33C);
    Path->Stroke()->SetStyle(vxBrushNone);
    // A pin: a round head over a point.
    TvxPathData* pin = Path->Data();
    // The tip lies at the middle of the bottom edge of the 12 by 14 box that MarkerRect gives, and
    // so on the marker's date.
    pin->MoveTo({6, 14});
    pin->LineTo({1, 5});
    // The half circle around (6, 5) with radius 5 starts at 180 degrees, which is (1, 5), where
    // the line before it ended, and stops at (11, 5).
    pin->AddArc({6, 5}, {5, 5}, 180, 180);
    pin->LineTo({6, 14});
    pin->ClosePath();
    AddObject(Path);
}

void TvxMacTimelinePathMarker::BeforeDestruction() {
    // The path goes with the children.
    Path = nullptr;
    TvxMacTimelineMarker::BeforeDestruction();
}

void TvxMacTimelinePathMarker::Paint() { TvxMacTimelineMarker::Paint(); }

// --- time line -----------------------------------------------------------------------------------------

TvxMacTimeline::TvxMacTimeline(TComponent* AOwner) : TvxTextControl(AOwner) {
    // The lists are made in the constructor because AfterConstruction already adds children, and
    // AddObject looks into the lists.
    FItems = new TvxMacTimelineItems(this);
    FMarkers = new TvxMacTimelineMarkers(this);
    SetCanFocused(true);
    // Entries reaching past either end are cut at the edge.
    SetClipChildren(true);
}

TvxMacTimeline::~TvxMacTimeline() {
    delete FItems;
    FItems = nullptr;
    delete FMarkers;
    FMarkers = nullptr;
}

void TvxMacTimeline::AfterConstruction() {
    TvxTextControl::AfterConstruction();
    FSelector = Create<TvxRectangle>(this);
    FSelector->SetLocked(true);
    FSelector->SetStored(false);
    FSelector->SetHitTest(false);
    FSelector->SetVisible(false);
    FSelector->Fill()->SetSolidColor(0x40FFFFFF);
    FSelector->Stroke()->SetSolidColor(0xA0FFFFFF);
    AddObject(FSelector);
    // FToday is set before AddObject runs, which compares against it to keep this marker out of
    // FMarkers. Clearing the markers therefore leaves today's in place.
    FToday = Create<TvxMacTimelineMarker>(this);
    FToday->SetLocked(true);
    FToday->SetStored(false);
    FToday->Fill()->SetSolidColor(0xFFD04040);
    AddObject(FToday);
    SetWidth(400);
    SetHeight(80);
    const TDateTime today = Date();
    // A year in all, 180 + 185 = 365 days, with today close to the middle.
    SetSpan(today - 180, today + 185);
}

void TvxMacTimeline::BeforeDestruction() {
    // The children leave one by one: nothing is placed or told meanwhile.
    ++FEventDepth;
    FOnTimeblockClick = FOnTimeblockRightClick = FOnTimeblockDblClick = FOnTimeblockPainted = nullptr;
    FOnTimeblockCreated = nullptr;
    FOnTimelineClick = nullptr;
    FOnPaintToday = FOnPaintMarker = FOnMarkerClick = FOnMarkerRightClick = FOnTodayClick = FOnTodayRightClick =
        nullptr;
    FOnTimeblockGetText = nullptr;
    TvxTextControl::BeforeDestruction();
}

// Takes an added entry or marker into its list as well. The IndexOf test keeps a child that is
// already listed from being entered twice.
void TvxMacTimeline::AddObject(TvxObject* AObject) {
    TvxTextControl::AddObject(AObject);
    if (auto* item = dynamic_cast<TvxMacTimelineItem*>(AObject); item && FItems && FItems->IndexOf(item) < 0) {
        const int index = FItems->Add(item);
        // Updating comes before the event, so outside a BeginEvent block the handler meets an
        // entry that is already placed.
        Changed();
        if (FOnTimeblockCreated) FOnTimeblockCreated(this, item, index);
    } else if (auto* marker = dynamic_cast<TvxMacTimelineMarker*>(AObject);
               marker && marker != FToday && FMarkers && FMarkers->IndexOf(marker) < 0) {
        FMarkers->Add(marker);
        Changed();
    }
}

// Clears the pointers to the selector and today's marker when these leave, since the placing code
// tests them for null. A removed entry moves the later ones up by an index and so perhaps to
// another row, which is why the rest is placed anew.
void TvxMacTimeline::RemoveObject(TvxObject* AObject) {
    TvxTextControl::RemoveObject(AObject);
    if (AObject == FSelector) FSelector = nullptr;
    if (AObject == FToday) FToday = nullptr;
    bool changed = false;
    if (auto* item = dynamic_cast<TvxMacTimelineItem*>(AObject); item && FItems) changed = FItems->Remove(item) >= 0;
    if (auto* marker = dynamic_cast<TvxMacTimelineMarker*>(AObject); marker && FMarkers)
        changed = FMarkers->Remove(marker) >= 0 || changed;
    if (changed) Changed();
}

void TvxMacTimeline::BeginEvent() { ++FEventDepth; }

// Blocks can be nested: the update waits for the outermost end. A call without a matching
// BeginEvent leaves the depth at 0 and simply updates.
void TvxMacTimeline::EndEvent() {
    if (FEventDepth > 0) --FEventDepth;
    if (FEventDepth > 0) return;
    FEventChanged = false;
    Changed();
}

// The one way to an update after the span or the lists change. Inside a block, or during
// destruction, the raised depth stops it here before any child is touched.
void TvxMacTimeline::Changed() {
    if (FEventDepth > 0) {
        FEventChanged = true;
        return;
    }
    DetermineDrawScale();
    PlaceChildren();
    Repaint();
}

// A new width changes the pixels per day, so the scale is chosen again before the children are
// placed.
void TvxMacTimeline::Realign() {
    TvxTextControl::Realign();
    if (FEventDepth == 0) {
        DetermineDrawScale();
        PlaceChildren();
    }
}

// The band below the scale row. In a control lower than that row, top becomes the control's height
// and the band is empty rather than upside down.
TvxRect TvxMacTimeline::DrawRect() const {
    const float top = std::min(ScaleHeight, Height());
    return {0, top, Width(), std::max(top, Height())};
}

// Accepts the ends in either order and ignores a call with an infinite end or one that is not a
// number. The length is limited first and the position after it, so the result lies within the
// calendar with its length intact.
void TvxMacTimeline::SetSpan(TDateTime AStart, TDateTime AEnd) {
    if (!std::isfinite(AStart) || !std::isfinite(AEnd)) return;
    if (AEnd < AStart) std::swap(AStart, AEnd);
    const TDateTime span = std::clamp(AEnd - AStart, kMinSpan, kMaxSpan);
    // A length that had to be limited is laid around the middle of the request: 30 seconds become
    // the minute around the same middle. Halving before adding avoids an overflow with huge
    // values.
    if (AEnd - AStart != span) AStart = AStart / 2 + AEnd / 2 - span / 2;
    // The whole span is shifted, not cut. A request from 100 days before the calendar's end to 265
    // after it becomes the last 365 days.
    AStart = std::clamp(AStart, kFirstDay, kLastDay - span);
    FStartDate = AStart;
    FEndDate = AStart + span;
    Changed();
}

// Takes the finest unit that is at least MinUnitWidth pixels wide. With 400 pixels for 365 days a
// day gets about 1.1 pixels and a month about 33. Weeks are not tried, and centuries remain when
// no other unit is wide enough.
void TvxMacTimeline::DetermineDrawScale() {
    const double perDay = vxRectWidth(DrawRect()) / (FEndDate - FStartDate);
    FDrawTimelineScale = tlsCenturies;
    for (TvxMacTimelineScale s : {tlsMinutes, tlsHours, tlsDays, tlsMonths, tlsYears, tlsDecades})
        if (UnitDays(s) * perDay >= MinUnitWidth) {
            FDrawTimelineScale = s;
            break;
        }
}

// Moves on by a quarter of the span; at the calendar's end SetSpan holds it there at the same
// length.
void TvxMacTimeline::ScrollRight() {
    const TDateTime step = (FEndDate - FStartDate) / 4;
    SetSpan(FStartDate + step, FEndDate + step);
}

void TvxMacTimeline::ScrollLeft() {
    const TDateTime step = (FEndDate - FStartDate) / 4;
    SetSpan(FStartDate - step, FEndDate - step);
}

// Puts the date APercent of the way from the left edge, limited to 10 to 70. With a span of 100
// days and 50 percent, the span begins 50 days before the date.
void TvxMacTimeline::ScrollToDate(TDateTime ADate, int APercent) {
    const TDateTime span = FEndDate - FStartDate;
    const TDateTime start = ADate - span * std::clamp(APercent, 10, 70) / 100;
    SetSpan(start, start + span);
}

// Halves the span and puts the date in its middle: 100 days become the 25 before the date and the
// 25 after it.
void TvxMacTimeline::ZoomIn(TDateTime ADate) {
    const TDateTime half = (FEndDate - FStartDate) / 2;
    SetSpan(ADate - half / 2, ADate + half / 2);
}

// Doubles the span around its middle: days 0 to 100 become -50 to 150, before SetSpan applies its
// limits.
void TvxMacTimeline::ZoomOut() {
    const TDateTime span = FEndDate - FStartDate;
    SetSpan(FStartDate - span / 2, FEndDate + span / 2);
}

// The date's share of the span, as a share of the band's width: in 400 pixels for 100 days, day 25
// lies at 100.
TvxPoint TvxMacTimeline::OffsetForDate(TDateTime ADate) const {
    const TvxRect r = DrawRect();
    double x = r.Left + (ADate - FStartDate) / (FEndDate - FStartDate) * vxRectWidth(r);
    // A date far outside the span (an entry's, a script's) lies far outside the control, within a float.
    x = std::isnan(x) ? r.Left : std::clamp(x, -1e7, 1e7);
    return {static_cast<float>(x), r.Top};
}

// The inverse of OffsetForDate. A point beside the control gives a date outside the span, and a
// band without width gives the start date.
TDateTime TvxMacTimeline::DateForOffset(const TvxPoint& P) const {
    const TvxRect r = DrawRect();
    if (vxRectWidth(r) <= 0) return FStartDate;
    return FStartDate + (double(P.X) - r.Left) / vxRectWidth(r) * (FEndDate - FStartDate);
}

// The margin is taken off both ends: 10 percent of a 100-day span leaves days 10 to 90, both
// included.
bool TvxMacTimeline::IsDateInView(TDateTime ADate, int AMarginPercent) const {
    const TDateTime margin = (FEndDate - FStartDate) * AMarginPercent / 100;
    return ADate >= FStartDate + margin && ADate <= FEndDate - margin;
}

TDateTime TvxMacTimeline::DateAtMouseCursorPos() { return DateForOffset(MouseCursorPos()); }

// One step finer, passing over weeks as DetermineDrawScale does. Minutes, the finest, return
// themselves.
TvxMacTimelineScale TvxMacTimeline::NextTimelineScaleLevel() const {
    switch (FDrawTimelineScale) {
    case tlsAuto: return tlsYears;
    case tlsCenturies: return tlsDecades;
    case tlsDecades: return tlsYears;
    case tlsYears: return tlsMonths;
    case tlsMonths: return tlsDays;
    case tlsDays: return tlsHours;
    case tlsHours: return tlsMinutes;
    case tlsWeeks:
    case tlsMinutes: break;
    }
    return FDrawTimelineScale;
}

// One step coarser, with centuries as the last; weeks return themselves.
TvxMacTimelineScale TvxMacTimeline::PreviousTimelineScaleLevel() const {
    switch (FDrawTimelineScale) {
    case tlsAuto: return tlsYears;
    case tlsMinutes: return tlsHours;
    case tlsHours: return tlsDays;
    case tlsDays: return tlsMonths;
    case tlsMonths: return tlsYears;
    case tlsYears: return tlsDecades;
    case tlsDecades:
    case tlsCenturies: return tlsCenturies;
    case tlsWeeks: break;
    }
    return FDrawTimelineScale;
}

// The start of the unit that contains the date. Minutes, hours, days and weeks are found by
// arithmetic on the day number; months and longer units vary in length and go through the
// calendar.
TDateTime TvxMacTimeline::UnitFloor(TvxMacTimelineScale AScale, TDateTime ADate) {
    // A hair's tolerance keeps a boundary computed in floating point on its own unit.
    switch (AScale) {
    case tlsMinutes: return std::floor(ADate * 1440 + 1e-6) / 1440;
    case tlsHours: return std::floor(ADate * 24 + 1e-6) / 24;
    case tlsDays: return std::floor(ADate + 1e-6);
    case tlsWeeks: {
        const TDateTime day = std::floor(ADate + 1e-6);
        // DayOfWeek counts Sunday as 1, so Monday gives (2 + 5) % 7 = 0 days to go back and Sunday
        // (1 + 5) % 7 = 6.
        return day - (DayOfWeek(day) + 5) % 7; // weeks begin on Monday
    }
    default: break;
    }
    int y, m, d;
    DecodeDate(ADate + 1e-6, y, m, d);
    switch (AScale) {
    case tlsMonths: return EncodeDate(y, m, 1);
    // 1987 gives 1980. For the years 1 to 9 the result would be year 0, which YearStart raises to
    // 1.
    case tlsDecades: return YearStart(y - y % 10);
    case tlsCenturies: return YearStart(y - y % 100);
    default: return YearStart(y);
    }
}

// Expects a unit's start, as UnitFloor returns it, and gives the start of the next one.
TDateTime TvxMacTimeline::NextUnit(TvxMacTimelineScale AScale, TDateTime ABoundary) {
    // The calendar ends with 9999: a unit that would pass it ends there.
    int y, m, d;
    DecodeDate(ABoundary, y, m, d);
    const int years = AScale == tlsCenturies ? 100 : AScale == tlsDecades ? 10 : 1;
    const bool calendar = AScale == tlsMonths || AScale == tlsYears || AScale == tlsDecades ||
                          AScale == tlsCenturies || AScale == tlsAuto;
    // Catches calendar steps that would pass 9999: from 9900 a century would reach 10000, so it
    // ends at kLastDay. Months are let through up to November 9999, since the year test alone
    // would refuse that whole year. The maximum keeps the result from falling behind ABoundary.
    if (calendar && (y < 1 || y + years > 9999) && !(AScale == tlsMonths && y >= 1 && (y < 9999 || m < 12)))
        return std::max(ABoundary, kLastDay);
    switch (AScale) {
    // Rounded to a whole number of minutes each time, so that errors do not add up over a long row
    // of steps.
    case tlsMinutes: return std::round(ABoundary * 1440 + 1) / 1440;
    case tlsHours: return std::round(ABoundary * 24 + 1) / 24;
    case tlsDays: return ABoundary + 1;
    case tlsWeeks: return ABoundary + 7;
    case tlsMonths: return IncMonth(ABoundary, 1);
    case tlsDecades: return IncYear(ABoundary, 10);
    case tlsCenturies: return IncYear(ABoundary, 100);
    default: return IncYear(ABoundary, 1);
    }
}

// Entries go to rows by their place in the list, not by overlap: with three rows, entries 0, 3 and
// 6 share the first. An entry that is not listed counts as 0.
TvxRect TvxMacTimeline::ItemRect(TvxMacTimelineItem* AItem) const {
    const TvxRect band = DrawRect();
    const int index = std::max(0, FItems->IndexOf(AItem));
    const int rows = std::max(1, static_cast<int>((vxRectHeight(band) - 2) / RowHeight));
    const float W = Width();
    // The earlier date goes left whichever field holds it, so an entry with its dates reversed
    // still gets a proper rectangle.
    float left = Clip(OffsetForDate(std::min(AItem->FromDate, AItem->ToDate)).X, W);
    float right = Clip(OffsetForDate(std::max(AItem->FromDate, AItem->ToDate)).X, W);
    // An entry of no or very short duration stays visible, 2 pixels wide.
    right = std::max(right, left + 2);
    const float top = band.Top + 2 + static_cast<float>(index % rows) * RowHeight;
    return {left, top, right, top + RowHeight - 2};
}

// A path marker gets a box of 12 by 14 pixels centred on its date; other markers get a bar 3
// pixels wide over the band's full height.
TvxRect TvxMacTimeline::MarkerRect(TvxMacTimelineMarker* AMarker) const {
    const TvxRect band = DrawRect();
    const float x = Clip(OffsetForDate(AMarker->Date).X, Width());
    if (dynamic_cast<TvxMacTimelinePathMarker*>(AMarker)) return {x - 6, band.Top, x + 6, band.Top + 14};
    return {x - 1, band.Top, x + 2, band.Bottom};
}

void TvxMacTimeline::PlaceChildren() {
    if (FToday) {
        // Noon of the current day, read again at each placing, so the marker moves on once the day
        // has changed.
        FToday->Date = Date() + 0.5;
        FToday->SetVisible(IsDateInView(FToday->Date, 0));
    }
    auto place = [](TvxVisualObject* o, const TvxRect& r) { o->SetBounds(r.Left, r.Top, vxRectWidth(r), vxRectHeight(r)); };
    for (int i = 0; i < FItems->Count(); ++i)
        if (TvxMacTimelineItem* item = FItems->Items(i)) place(item, ItemRect(item));
    for (int i = 0; i < FMarkers->Count(); ++i)
        if (TvxMacTimelineMarker* marker = FMarkers->Items(i)) place(marker, MarkerRect(marker));
    if (FToday) place(FToday, MarkerRect(FToday));
    // The selection is kept as dates, so a visible selector follows scrolling and zooming.
    if (FSelector && FSelector->Visible()) PlaceSelector();
}

// Selects the whole unit of the scale now drawn: with months, 17 March selects from 1 March to 1
// April.
void TvxMacTimeline::SelectUnitAt(TDateTime ADate) {
    if (!FSelector) return;
    FSelectFrom = UnitFloor(FDrawTimelineScale, ADate);
    FSelectTo = NextUnit(FDrawTimelineScale, FSelectFrom);
    FSelector->SetVisible(true);
    PlaceSelector();
    Repaint();
}

void TvxMacTimeline::PlaceSelector() {
    const TvxRect band = DrawRect();
    const float W = Width();
    const float left = Clip(OffsetForDate(FSelectFrom).X, W), right = Clip(OffsetForDate(FSelectTo).X, W);
    // At least a pixel wide, so that a unit stays visible after zooming far out.
    FSelector->SetBounds(left, band.Top, std::max(1.0f, right - left), vxRectHeight(band));
}

std::string TvxMacTimeline::TimeblockText(TvxMacTimelineItem* AItem) {
    std::string text = AItem ? AItem->Text() : std::string();
    // The handler works on the local text, so what it shows can differ from the entry's own text,
    // which stays as it is.
    if (FOnTimeblockGetText) FOnTimeblockGetText(this, AItem, text);
    return text;
}

void TvxMacTimeline::DoTimeblockPainted(TvxMacTimelineItem* AItem) {
    if (FOnTimeblockPainted) FOnTimeblockPainted(this, AItem);
}

void TvxMacTimeline::DoPaintMarker(TvxMacTimelineMarker* AMarker) {
    if (AMarker == FToday) {
        if (FOnPaintToday) FOnPaintToday(this, AMarker);
    } else if (FOnPaintMarker) {
        FOnPaintMarker(this, AMarker);
    }
}

void TvxMacTimeline::Paint() {
    TvxCanvas* canvas = Canvas();
    if (!canvas) return;
    const int state = canvas->SaveCanvas();
    const float opacity = AbsoluteOpacity();
    canvas->Fill()->SetStyle(vxBrushSolid);
    canvas->Fill()->SetSolidColor(0xFF262626);
    canvas->FillRect({0, 0, Width(), Height()}, 0, 0, AllCorners, opacity, vxCornerRound);
    canvas->Fill()->SetSolidColor(0xFF363636);
    canvas->FillRect(DrawRect(), 0, 0, AllCorners, opacity, vxCornerRound);
    // Painted after both backgrounds, because the unit lines run through the band as well as the
    // scale row.
    PaintScale(canvas, opacity);
    canvas->RestoreCanvas(state);
}

void TvxMacTimeline::PaintScale(TvxCanvas* ACanvas, float AOpacity) {
    const TvxMacTimelineScale scale = FDrawTimelineScale;
    ACanvas->Stroke()->SetStyle(vxBrushSolid);
    ACanvas->Stroke()->SetSolidColor(0xFF5A5A5A);
    ACanvas->SetStrokeThickness(1);
    ACanvas->Font()->Assign(Font());
    ACanvas->Font()->SetSize(10);
    ACanvas->Fill()->Assign(FontFill());
    // Starts with the unit that contains the left edge, which usually begins to the left of it, so
    // the part of that unit in view gets its label too.
    TDateTime b = UnitFloor(scale, FStartDate);
    for (int n = 0; n < kMaxUnitsDrawn; ++n) {
        const TDateTime next = NextUnit(scale, b);
        const float x = OffsetForDate(b).X, nextX = OffsetForDate(next).X;
        if (x > Width()) break;
        // The half pixel centres the line on a pixel column, so that a thickness of 1 does not
        // blur over two.
        if (x >= 0) ACanvas->DrawLine({std::floor(x) + 0.5f, 0}, {std::floor(x) + 0.5f, Height()}, AOpacity);
        // The label has to fit between its own line and the next one, or the control's edge if
        // that comes first.
        const TvxRect label{x + 3, 0, std::min(nextX, Width()) - 1, ScaleHeight};
        if (label.Right > label.Left)
            ACanvas->FillText(label, label, UnitLabel(scale, b), false, AOpacity, vxTextAlignNear, vxTextAlignCenter);
        // At the calendar's end NextUnit returns the same date again; without this test the last
        // unit would be drawn over and over up to the limit.
        if (!(next > b)) break;
        b = next;
    }
}

// Searches from the end, so where two entries share a row and overlap, the later one in the list
// is found.
TvxMacTimelineItem* TvxMacTimeline::ItemAt(float X, float Y) const {
    for (int i = FItems->Count() - 1; i >= 0; --i)
        if (TvxMacTimelineItem* item = FItems->Items(i); item && item->Visible() && Contains(ItemRect(item), X, Y))
            return item;
    return nullptr;
}

TvxMacTimelineMarker* TvxMacTimeline::MarkerAt(float X, float Y) const {
    // A thin bar is hard to hit: two pixels either side count.
    auto hit = [&](TvxMacTimelineMarker* m) {
        TvxRect r = MarkerRect(m);
        r.Left -= 2;
        r.Right += 2;
        return m->Visible() && Contains(r, X, Y);
    };
    for (int i = FMarkers->Count() - 1; i >= 0; --i)
        if (TvxMacTimelineMarker* m = FMarkers->Items(i); m && hit(m)) return m;
    // Today's marker comes last: another marker at the same place takes the click.
    if (FToday && hit(FToday)) return FToday;
    return nullptr;
}

// Entries and markers report their click on the press. A left press on empty ground is only noted
// here, since it may turn into a drag, and MouseUp decides.
void TvxMacTimeline::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    FPressed = FDragging = false;
    // Kept for every press, also one on an entry, because DblClick takes its position from here.
    FPressX = X;
    FPressY = Y;
    TvxTextControl::MouseDown(Button, Shift, X, Y);
    if (Shift.Contains(ssDouble)) return; // DblClick had it
    TvxMacTimelineItem* item = ItemAt(X, Y);
    TvxMacTimelineMarker* marker = item ? nullptr : MarkerAt(X, Y);
    const bool right = Button == mbRight;
    if (item) {
        const TvxMacTimelineEvent& e = right ? FOnTimeblockRightClick : FOnTimeblockClick;
        if (e) e(this, item);
    } else if (marker) {
        const TvxMacTimelineMarkerEvent& e = marker == FToday ? (right ? FOnTodayRightClick : FOnTodayClick)
                                                              : (right ? FOnMarkerRightClick : FOnMarkerClick);
        if (e) e(this, marker);
    } else if (Button == mbLeft) {
        FPressed = true;
        // The span at the press is what the drag is measured from.
        FPressStart = FStartDate;
        FPressEnd = FEndDate;
    }
}

void TvxMacTimeline::MouseMove(TShiftState Shift, float X, float Y, float Dx, float Dy) {
    TvxTextControl::MouseMove(Shift, X, Y, Dx, Dy);
    if (!FPressed) return;
    // Sideways movement alone counts. Once begun, a drag stays one even if the pointer returns to
    // its start, so the release is not taken for a click.
    if (!FDragging && std::fabs(X - FPressX) < kDragThreshold) return;
    FDragging = true;
    const float w = vxRectWidth(DrawRect());
    if (w <= 0) return;
    // Worked out from the press and not from the last move, so that rounding and the calendar's
    // limits do not add up. In 400 pixels for 365 days, 100 pixels to the right show a span that
    // begins 91.25 days earlier.
    const TDateTime shift = (X - FPressX) / w * (FPressEnd - FPressStart);
    SetSpan(FPressStart - shift, FPressEnd - shift);
}

void TvxMacTimeline::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseUp(Button, Shift, X, Y);
    // Read before the flags are reset in the next line.
    const bool click = FPressed && !FDragging && Button == mbLeft;
    FPressed = FDragging = false;
    if (!click) return;
    const TDateTime date = DateForOffset({X, Y});
    SelectUnitAt(date);
    if (FOnTimelineClick) FOnTimelineClick(this, date);
}

// A double click on an entry goes to its handler and does not zoom, even without a handler set.
// Elsewhere, markers included, it zooms in around the point.
void TvxMacTimeline::DblClick() {
    TvxTextControl::DblClick();
    if (TvxMacTimelineItem* item = ItemAt(FPressX, FPressY)) {
        if (FOnTimeblockDblClick) FOnTimeblockDblClick(this, item);
        return;
    }
    ZoomIn(DateForOffset({FPressX, FPressY}));
}

// With Shift the wheel scrolls, without it zooms: in around the date under the pointer, out around
// the middle. A turn that the base class has handled is left alone.
void TvxMacTimeline::MouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) {
    TvxTextControl::MouseWheel(Shift, WheelDelta, Handled);
    if (Handled || WheelDelta == 0) return;
    if (Shift.Contains(ssShift)) {
        if (WheelDelta > 0) ScrollLeft();
        else ScrollRight();
    } else if (WheelDelta > 0) {
        ZoomIn(DateAtMouseCursorPos());
    } else {
        ZoomOut();
    }
    Handled = true;
}

void TvxMacTimeline::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState Shift) {
    TvxTextControl::KeyDown(Key, KeyChar, Shift);
    // Both ends are halved before adding, which gives the middle of the span for zooming in by
    // keyboard.
    const TDateTime centre = FStartDate / 2 + FEndDate / 2;
    if (Key == VK_LEFT) ScrollLeft();
    else if (Key == VK_RIGHT) ScrollRight();
    else if (Key == VK_UP || KeyChar == U'+') ZoomIn(centre);
    else if (Key == VK_DOWN || KeyChar == U'-') ZoomOut();
    else if (Key == VK_HOME) ScrollToDate(Date() + 0.5, 50);
    else return;
    // Clearing both marks the key as used; other keys have returned above and keep their values.
    Key = 0;
    KeyChar = 0;
}

} // namespace zf
