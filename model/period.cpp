/*
 * Implements arithmetic on time spans held as day numbers, for one period and for lists of them.
 * Overlaps decides whether two spans meet and Intersect computes what they share; clipping,
 * merging, splitting and totals loop over these two, Subtract and Extend. Subtract may leave a
 * period without length in its list, and the list operations built on it finish with
 * RemoveShorterThan(0). JoinAdjacent, Gaps and EntryText sort the list themselves, so its order
 * may differ after the call.
 */
#include "model/period.h"

#include <algorithm>
#include <cmath>

#include "rtl/date_format.h"
#include "rtl/string_utils.h"

namespace zf {

namespace {

// Moments and durations are counted in days, so a minute is one part in 1,440.
constexpr double kOneMillisecond = 1.0 / 86400000.0;
constexpr double kOneMinute = 1.0 / 1440.0;

int CompareNumbers(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int CompareMoments(TXOMObject* item1, TXOMObject* item2) {
    auto* a = static_cast<TPeriod*>(item1);
    auto* b = static_cast<TPeriod*>(item2);
    if (int c = CompareNumbers(a->FromMoment(), b->FromMoment())) return c;
    return CompareNumbers(a->ToMoment(), b->ToMoment());
}

// The slack lets a day that ends at 23:59:59.999, a millisecond short of 1, still count as whole.
bool WithinAMinute(double duration, double days) { return std::fabs(duration - days) < kOneMinute; }

} // namespace

ZF_IMPLEMENT_CLASS(TPlanModel)

TPlanModel* TPlanObject::PlanModel() {
    // Only a model that was found is cached; while there is none, each call looks again, so asking
    // too early does no lasting harm.
    if (!FPlanModel)
        if (auto* list = As<TPlanClass>(Collection())) FPlanModel = list->PlanModel();
    return FPlanModel;
}

ZF_IMPLEMENT_CLASS(TPlanObject)

TPlanModel* TPlanClass::PlanModel() {
    if (!FPlanModel) FPlanModel = As<TPlanModel>(GetOwner());
    return FPlanModel;
}

ZF_IMPLEMENT_CLASS(TPlanClass)

ZF_PUBLISHED(TPeriod) {
    using T = TPeriod;
    c.Property("FromMoment", &T::FromMoment, &T::SetFromMoment).TypeName("TDateTime");
    c.Property("ToMoment", &T::ToMoment, &T::SetToMoment).TypeName("TDateTime");
    c.Property("Data", &T::Data, &T::SetData);
    c.Property("DataObject", &T::DataObject, &T::SetDataObject);
    c.Property("FullEntryString", &T::FullEntryString);
}

std::string TPeriod::Caption(const std::string& separator, const std::string& dateFormat) const {
    const TFormatSettings& settings = DefaultFormatSettings();
    const double duration = Duration();
    const TDateTime fromDate = DateOf(FFromMoment);
    const TDateTime toDate = DateOf(FToMoment);
    if (fromDate == toDate && WithinAMinute(duration, 1)) return DateToStr(FFromMoment);
    int year, month, day;
    DecodeDate(FFromMoment, year, month, day);
    // Both ends must lie in the same month and the length must match it: 1 March 00:00 to 31 March
    // 23:59:59.999 is a millisecond short of 31 days and gives the month name. An end at 1 April
    // 00:00 falls through to the two moments.
    if (FormatDateTime("yyyymm", FFromMoment) == FormatDateTime("yyyymm", FToMoment) &&
        WithinAMinute(duration, DaysInAMonth(year, month)))
        return FormatDateTime("mmmm yyyy", FFromMoment);
    if (FormatDateTime("yyyy", FFromMoment) == FormatDateTime("yyyy", FToMoment) &&
        WithinAMinute(duration, IsLeapYear(year) ? 366 : 365))
        return FormatDateTime("yyyy", FFromMoment);
    // Midnight to the next midnight is one day too, which the first test misses because the dates
    // differ.
    if (TimeOf(FFromMoment) == 0 && TimeOf(FToMoment) == 0 && (toDate == fromDate || toDate == fromDate + 1))
        return DateToStr(FFromMoment);
    const std::string format =
        dateFormat.empty() ? settings.ShortDateFormat + " " + settings.ShortTimeFormat : dateFormat;
    const std::string first = FormatDateTime(format, FFromMoment);
    const std::string second = FormatDateTime(format, FToMoment);
    // A format without a time makes 09:00 and 17:00 of one day read alike; the times are then
    // shown instead.
    if (!AnsiSameText(first, second)) return first + separator + second;
    if (TimeOf(FFromMoment) != TimeOf(FToMoment))
        return FormatDateTime(settings.ShortTimeFormat, FFromMoment) + separator +
               FormatDateTime(settings.ShortTimeFormat, FToMoment);
    return first;
}

void TPeriod::Normalize() {
    if (FFromMoment == FToMoment && TimeOf(FFromMoment) == 0)
        FToMoment = ComposeDateTime(FFromMoment, EncodeTime(23, 59, 59, 999));
}

double TPeriod::OverlapLength(const TPeriod* other) const {
    if (!other) return 0;
    TPeriod common;
    return Intersect(this, other, &common, imAbsolute) ? common.Duration() : 0;
}

bool TPeriod::ContainsMoment(TDateTime moment) const {
    // The one-millisecond span applies the half-open rule, so the end moment is not contained. A
    // moment less than a millisecond before the start does count, as its span reaches into the
    // period.
    const TPeriod millisecond(moment, moment + kOneMillisecond);
    return Overlaps(&millisecond);
}

bool TPeriod::Overlaps(const TPeriod* other) const {
    if (!other) return false;
    // In order: other covers the end, the whole, the start, or lies inside. The last test uses <=
    // throughout, so an empty other on a bound counts: [1, 5) overlaps [5, 5], though [5, 5] asked
    // about [1, 5) says no.
    const double a1 = FFromMoment, a2 = FToMoment, b1 = other->FFromMoment, b2 = other->FToMoment;
    return (a1 <= b1 && b1 < a2 && a2 <= b2) || (b1 <= a1 && a1 < b2 && a2 <= b2 && b1 < a2) ||
           (b1 <= a1 && a1 < b2 && b2 <= a2 && b1 < a2) || (a1 <= b1 && b2 <= a2 && b1 <= a2 && a1 <= b2);
}

bool TPeriod::SameAs(const TPeriod* other) const {
    return other && FFromMoment == other->FFromMoment && FToMoment == other->FToMoment;
}

void TPeriod::Shift(int count) {
    if (count == 0) return;
    const double step = count * Duration();
    FFromMoment += step;
    FToMoment += step;
}

// Without rest nothing is cut, even where no piece would be left over. The first matching case
// wins: [1, 5) less [3, 8) leaves [1, 3).
void TPeriod::Subtract(const TPeriod* other, TPeriods* rest) {
    if (!other || !rest || !Overlaps(other)) return;
    const double a1 = FFromMoment, a2 = FToMoment, b1 = other->FFromMoment, b2 = other->FToMoment;
    if (a1 <= b1 && b1 < a2 && a2 <= b2) {
        FToMoment = b1;
    } else if (b1 <= a1 && a1 < a2 && a2 <= b2) {
        // Fully covered, the period becomes [0, 0]; taking it out of its list is left to the
        // caller.
        FFromMoment = 0;
        FToMoment = 0;
    } else if (b1 <= a1 && a1 < b2 && b2 <= a2) {
        FFromMoment = b2;
    } else if (a1 <= b1 && b2 <= a2) {
        // Other lies inside: [1, 10) less [4, 6) keeps [1, 4) here and puts [6, 10) into rest. The
        // piece takes over the data object, but not Data.
        TPeriod* piece = rest->AddPeriod(b2, a2);
        piece->SetDataObject(FDataObject.Get());
        piece->SetSplit(true);
        FToMoment = b1;
    }
}

void TPeriod::SubtractList(TPeriods* list, TPeriods* rest) {
    if (!list) return;
    // Each entry cuts what the earlier ones left of this period; pieces already in rest are not
    // cut by later entries.
    for (int i = 0; i < list->Count(); ++i) Subtract(list->Items(i), rest);
}

void TPeriod::Extend(const TPeriod* other) {
    if (!other) return;
    FFromMoment = std::min(FFromMoment, other->FFromMoment);
    FToMoment = std::max(FToMoment, other->FToMoment);
}

bool Intersect(const TPeriod* x, const TPeriod* y, TPeriod* result, int mode) {
    // Written before x and y are read, so result must be a third object. An early false return
    // leaves this negative span in it.
    result->SetFromMoment(0);
    result->SetToMoment(-1);
    if (!x || !y) return false;
    double x1 = x->FromMoment(), x2 = x->ToMoment(), y1 = y->FromMoment(), y2 = y->ToMoment();
    double base = 0;
    switch (mode) {
    case imAbsolute:
        break;
    // Dropping the times leaves out the day of the end: [10.5, 12.25) becomes [10, 12), and a
    // period within one date becomes empty.
    case imWholeDays:
        x1 = DateOf(x1);
        x2 = DateOf(x2);
        y1 = DateOf(y1);
        y2 = DateOf(y2);
        break;
    // x gives times of day, y the date. With x 09:00 to 17:00 and y from noon of day 100 to noon
    // of day 101, days is 1 and y becomes 0.5 to 1.5; the overlap 0.5 to 0.708 plus base 100 is
    // noon to 17:00 of day 100.
    case imTimeOfDay: {
        x1 = TimeOf(x1);
        x2 = TimeOf(x2);
        const double days = y1 == y2 ? 1 : std::trunc(y2 - y1);
        base = DateOf(y1);
        y1 = TimeOf(y1);
        y2 = TimeOf(y2) + days;
        break;
    }
    default:
        return false;
    }
    const double start = std::max(x1, y1);
    const double end = std::min(x2, y2);
    if (!(start < end)) return false;
    result->SetFromMoment(start + base);
    result->SetToMoment(end + base);
    // Adding the date can round a very short span down to nothing, so the length is tested again.
    return result->Duration() > 0;
}

// Appends bare moments, without data or data object. result must not be list itself, since the
// loop would then visit the periods it appends.
bool IntersectAll(const TPeriod* period, TPeriods* list, TPeriods* result, int mode) {
    if (!period || !list || !result) return false;
    bool any = false;
    for (int i = 0; i < list->Count(); ++i) {
        TPeriod common;
        if (Intersect(list->Items(i), period, &common, mode)) {
            result->AddPeriod(common.FromMoment(), common.ToMoment());
            any = true;
        }
    }
    return any;
}

ZF_PUBLISHED(TPeriods) {
    using T = TPeriods;
    c.Property("AllowOverlap", &T::AllowOverlap, &T::SetAllowOverlap);
    c.Property("Min", &T::Min).TypeName("TDateTime");
    c.Property("Max", &T::Max).TypeName("TDateTime");
    c.Property("Sort", &T::SortMethod, &T::SetSortMethod);
    c.Property("SortDesc", &T::SortDescMethod, &T::SetSortDescMethod);
    c.Property("TimeSort", &T::TimeSortMethod, &T::SetTimeSortMethod);
}

// The method properties are bound to this object: a copy of one placed in another list still sorts
// this one.
TPeriods::TPeriods(TPersistent* owner) : TXOMClass(TPeriod::StaticClass(), owner) {
    FSortMethod = [this] { Sort(); };
    FSortDescMethod = [this] { SortDesc(); };
    FTimeSortMethod = [this] { TimeSort(); };
}

TPeriod* TPeriods::AddPeriod(TDateTime fromMoment, TDateTime toMoment) {
    auto* period = static_cast<TPeriod*>(Add());
    period->SetFromMoment(fromMoment);
    period->SetToMoment(toMoment);
    return period;
}

void TPeriods::CopyInto(const TPeriod* source) {
    TPeriod* copy = AddPeriod(source->FromMoment(), source->ToMoment());
    copy->SetData(source->Data());
    copy->SetDataObject(source->DataObject());
    copy->SetSplit(source->Split());
}

TDateTime TPeriods::Min() const {
    if (Count() == 0) return -1;
    double result = Items(0)->FromMoment();
    for (int i = 1; i < Count(); ++i) result = std::min(result, Items(i)->FromMoment());
    return result;
}

TDateTime TPeriods::Max() const {
    if (Count() == 0) return -1;
    double result = Items(0)->ToMoment();
    for (int i = 1; i < Count(); ++i) result = std::max(result, Items(i)->ToMoment());
    return result;
}

// An entry is skipped by address, so it never matches itself, while a second entry with the same
// moments does.
TPeriod* TPeriods::FindOverlapping(const TPeriod* period) const {
    if (!period) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i) != period && Items(i)->Overlaps(period)) return Items(i);
    return nullptr;
}

bool TPeriods::AnyOverlapWithList(const TPeriods* list) const {
    if (!list) return false;
    for (int i = 0; i < list->Count(); ++i)
        if (HasOverlapWith(list->Items(i))) return true;
    return false;
}

bool TPeriods::HasInnerOverlap() const {
    for (int i = 0; i < Count(); ++i)
        if (FindOverlapping(Items(i))) return true;
    return false;
}

// Chronological order holds only among periods that share both GUIDs; TimeSort and SortDesc go by
// the moments alone.
void TPeriods::Sort() {
    SortWith([](TXOMObject* item1, TXOMObject* item2) {
        if (int c = item1->TargetGUID().compare(item2->TargetGUID())) return c;
        if (int c = item1->SourceGUID().compare(item2->SourceGUID())) return c;
        return CompareMoments(item1, item2);
    });
}

void TPeriods::SortDesc() { SortWith(CompareMoments, stDescending); }

void TPeriods::TimeSort() { SortWith(CompareMoments); }

// Rounded, so one day up to 23:59:59.999 gives 1. For an empty list both ends are -1 and the span
// is 0.
int TPeriods::DaySpan() const { return static_cast<int>(std::lround(Max() - Min())); }

double TPeriods::TotalDuration() const {
    double total = 0;
    for (int i = 0; i < Count(); ++i) total += Items(i)->Duration();
    return total;
}

long double TPeriods::TotalData() const {
    long double total = 0;
    for (int i = 0; i < Count(); ++i) total += Items(i)->Data();
    return total;
}

double TPeriods::TotalOverlap(const TPeriod* period) const {
    double total = 0;
    for (int i = 0; i < Count(); ++i) total += Items(i)->OverlapLength(period);
    return total;
}

int TPeriods::CountOnDay(TDateTime day) const {
    const TDateTime start = DateOf(day);
    const TPeriod whole(start, ComposeDateTime(start, EncodeTime(23, 59, 59, 999)));
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Overlaps(&whole)) ++count;
    return count;
}

bool TPeriods::ContainsMoment(TDateTime moment) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ContainsMoment(moment)) return true;
    return false;
}

// The results are gathered apart because this list is read until the last one is found. Data and
// data objects of the old periods are lost, and a null list leaves this one empty.
void TPeriods::IntersectWithList(TPeriods* list) {
    auto result = MakeOwned<TPeriods>();
    if (list)
        for (int i = 0; i < Count(); ++i) IntersectAll(Items(i), list, result.get(), imAbsolute);
    Clear();
    for (int i = 0; i < result->Count(); ++i) CopyInto(result->Items(i));
}

void TPeriods::IntersectInto(const TPeriod* period, TPeriods* list) {
    if (!period || !list) return;
    for (int i = 0; i < Count(); ++i) {
        TPeriod common;
        if (Intersect(Items(i), period, &common, imTimeOfDay)) {
            list->AddPeriod(common.FromMoment(), common.ToMoment())->GetNewGUID();
        }
    }
}

// Adds days to the data already there, so calls for several periods accumulate.
void TPeriods::AddOverlapData(const TPeriod* period) {
    if (!period) return;
    for (int i = 0; i < Count(); ++i) {
        TPeriod* item = Items(i);
        TPeriod common;
        if (period->Overlaps(item) && Intersect(item, period, &common, imAbsolute))
            item->SetData(item->Data() + common.Duration());
    }
}

// Fills the periods in list order, each up to its length. With lengths 2 and 3, an amount of 4
// gives 2 and 2 and returns true; 6 gives 2 and 3 and returns false, as 1 is left over.
bool TPeriods::DistributeData(long double amount) {
    for (int i = 0; i < Count(); ++i) Items(i)->SetData(0);
    for (int i = 0; i < Count(); ++i) {
        TPeriod* item = Items(i);
        const long double share = std::min<long double>(amount, item->Duration());
        item->SetData(share);
        amount -= share;
        if (amount <= 0) return true;
    }
    return false;
}

void TPeriods::ClipToList(const TPeriods* list) {
    if (!list) return;
    const TDateTime lowest = list->Min();
    const TDateTime highest = list->Max();
    // Runs from the end, so a deletion does not move the entries still to be visited.
    for (int i = Count() - 1; i >= 0; --i) {
        TPeriod* item = Items(i);
        if (!list->HasOverlapWith(item)) {
            Delete(i);
            continue;
        }
        if (!list->ContainsMoment(item->FromMoment())) item->SetFromMoment(lowest);
        if (!list->ContainsMoment(item->ToMoment())) item->SetToMoment(highest);
    }
}

void TPeriods::ClipToPeriod(const TPeriod* period) {
    if (!period) return;
    for (int i = Count() - 1; i >= 0; --i) {
        TPeriod* item = Items(i);
        if (!item->Overlaps(period)) {
            Delete(i);
            continue;
        }
        item->SetFromMoment(std::max(item->FromMoment(), period->FromMoment()));
        item->SetToMoment(std::min(item->ToMoment(), period->ToMoment()));
    }
}

void TPeriods::SubtractList(TPeriods* list) {
    if (!list) return;
    // Pieces split off join the list, and are themselves cut by the rest of the list.
    for (int i = 0; i < Count(); ++i)
        for (int j = 0; j < list->Count(); ++j)
            if (Items(i)->Overlaps(list->Items(j))) Items(i)->Subtract(list->Items(j), this);
    // Covered periods were merely emptied above, since deleting there would shift i. Periods
    // without length before the call go too.
    RemoveShorterThan(0);
}

void TPeriods::SubtractPeriod(const TPeriod* period) {
    if (!period) return;
    auto list = MakeOwned<TPeriods>();
    list->CopyInto(period);
    SubtractList(list.get());
}

// Each survivor grows until nothing overlaps it. [1, 3), [2, 5), [5, 6) become [1, 5) and [5, 6),
// as touching is not overlapping. The data of an absorbed period is not added to the survivor.
void TPeriods::MergeOverlapping() {
    for (int i = Count() - 1; i >= 0; --i) {
        // The inner loop can delete several entries in one round, so i may lie past the end.
        if (i >= Count()) continue;
        TPeriod* item = Items(i);
        while (TPeriod* other = FindOverlapping(item)) {
            item->Extend(other);
            Delete(other->Index());
        }
    }
}

void TPeriods::SplitOverlapping() {
    while (HasInnerOverlap()) {
        for (int i = Count() - 1; i >= 0; --i) {
            if (i >= Count()) continue;
            TPeriod* item = Items(i);
            TPeriod* other = FindOverlapping(item);
            if (!other) continue;
            // The period that starts first gives way; on equal starts it is item. [1, 5) and [3,
            // 8) become [1, 3) and [3, 8); [1, 10) and [4, 6) become [1, 4), [4, 6) and [6, 10).
            TPeriod* reduced = other->FromMoment() < item->FromMoment() ? other : item;
            const TPeriod* keeper = reduced == item ? other : item;
            auto rest = MakeOwned<TPeriods>();
            reduced->Subtract(keeper, rest.get());
            if (reduced->Duration() <= 0) Delete(reduced->Index());
            for (int k = 0; k < rest->Count(); ++k)
                if (rest->Items(k)->Duration() > 0) {
                    CopyInto(rest->Items(k));
                    Items(Count() - 1)->SetSplit(true);
                }
        }
        RemoveShorterThan(0);
    }
}

void TPeriods::JoinAdjacent() {
    Sort();
    // Going backwards folds a whole run: [1, 2), [2, 3), [3, 4) first gives [2, 4), then [1, 4).
    // The moments must be exactly equal.
    for (int i = Count() - 1; i >= 1; --i) {
        TPeriod* previous = Items(i - 1);
        if (Items(i)->FromMoment() == previous->ToMoment()) {
            previous->Extend(Items(i));
            Delete(i);
        }
    }
}

// This list is changed too, merged and sorted so that gaps lie between neighbours. [1, 3) and [5,
// 8) give [3, 5); periods that merely touch give a gap of length 0. list must be another list, as
// it grows inside the loop.
void TPeriods::Gaps(TPeriods* list) {
    if (!list) return;
    MergeOverlapping();
    Sort();
    for (int i = 0; i + 1 < Count(); ++i) list->AddPeriod(Items(i)->ToMoment(), Items(i + 1)->FromMoment());
}

void TPeriods::RemoveShorterThan(double minDuration) {
    for (int i = Count() - 1; i >= 0; --i) {
        const double duration = Items(i)->Duration();
        // A minimum of 0 also removes empty periods; any other minimum keeps those of exactly that
        // length.
        if (minDuration == 0 ? duration <= 0 : duration < minDuration) Delete(i);
    }
}

void TPeriods::RemoveDataBelow(long double minData) {
    for (int i = Count() - 1; i >= 0; --i) {
        const long double data = Items(i)->Data();
        // As with durations, 0 also removes entries whose data is 0, while another minimum keeps
        // an exact match.
        if (minData == 0 ? data <= 0 : data < minData) Delete(i);
    }
}

std::string TPeriods::EntryText(const std::string& listSeparator, const std::string& periodSeparator,
                                const std::string& dateFormat) {
    Sort();
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += listSeparator;
        text += Items(i)->Caption(periodSeparator, dateFormat);
    }
    return text;
}

} // namespace zf
