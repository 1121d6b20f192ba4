#pragma once
// Periods: spans of time between two moments, and lists of them with interval arithmetic (overlaps,
// intersection, subtraction, merging, splitting, gaps, totals, captions). They rest on the planner base: an
// object and a list that keep a cached link to the planner model holding them.
//
// A period is the half-open span [FromMoment, ToMoment): one ending where another begins does not overlap it.

#include <functional>
#include <string>

#include "framework/xom_class.h"
#include "framework/xom_model.h"
#include "framework/xom_object.h"
#include "rtl/date_time.h"
#include "rtl/object_link.h"

namespace zf {

class TPlanClass;

// A model for planner lists.
class TPlanModel : public TXOMModel {
    ZF_CLASS(TPlanModel, TXOMModel)
public:
    using TXOMModel::TXOMModel;
};

class TPlanObject : public TXOMObject {
    ZF_CLASS(TPlanObject, TXOMObject)
public:
    using TXOMObject::TXOMObject;

    // The cached model; while none, the owning planner list's model is cached first.
    TPlanModel* PlanModel();

private:
    TPlanModel* FPlanModel = nullptr;
};

class TPlanClass : public TXOMClass {
    ZF_CLASS(TPlanClass, TXOMClass)
public:
    using TXOMClass::TXOMClass;

    // The cached model; while none, the list's owner is cached when it is a planner model.
    TPlanModel* PlanModel();
    void SetPlanModel(TPlanModel* value) { FPlanModel = value; }
    // Empties the list.
    void ClearClass() { Clear(); }

private:
    TPlanModel* FPlanModel = nullptr;
};

class TPeriods;

class TPeriod : public TPlanObject {
    ZF_CLASS(TPeriod, TPlanObject)
public:
    explicit TPeriod(TCollection* collection = nullptr) : TPlanObject(collection) {}
    TPeriod(TDateTime fromMoment, TDateTime toMoment) : FFromMoment(fromMoment), FToMoment(toMoment) {}

    TDateTime FromMoment() const { return FFromMoment; }
    void SetFromMoment(TDateTime value) { FFromMoment = value; }
    TDateTime ToMoment() const { return FToMoment; }
    void SetToMoment(TDateTime value) { FToMoment = value; }
    // Free for the caller; totals are accumulated here.
    long double Data() const { return FData; }
    void SetData(long double value) { FData = value; }
    // Not owned.
    TObject* DataObject() const { return FDataObject.Get(); }
    void SetDataObject(TObject* value) { FDataObject = value; }
    // Set on the remainder pieces that subtraction and splitting make.
    bool Split() const { return FSplit; }
    void SetSplit(bool value) { FSplit = value; }
    // Caption(" -> ", "").
    std::string FullEntryString() const { return Caption(" -> ", ""); }

    // In days.
    double Duration() const { return FToMoment - FFromMoment; }
    TDateTime Middle() const { return FFromMoment + Duration() / 2; }
    // A day, a month or a year when the period is exactly one; otherwise both moments (see the source).
    // An empty dateFormat means the short date format, a blank and the short time format.
    std::string Caption(const std::string& separator, const std::string& dateFormat) const;
    // A bare date (both moments equal, at midnight) comes to stand for the whole day.
    void Normalize();
    // The length of the absolute intersection with other; 0 without one.
    double OverlapLength(const TPeriod* other) const;
    // Whether the period shares time with the millisecond that starts at moment.
    bool ContainsMoment(TDateTime moment) const;
    // The half-open spans share time, or other lies within this period, both bounds included.
    bool Overlaps(const TPeriod* other) const;
    bool SameAs(const TPeriod* other) const;
    // Both moments move by count durations.
    void Shift(int count);
    // Removes other's time; a piece left after other goes into rest, marked as split.
    void Subtract(const TPeriod* other, TPeriods* rest);
    void SubtractList(TPeriods* list, TPeriods* rest);
    // The earlier start and the later end of both.
    void Extend(const TPeriod* other);

private:
    TDateTime FFromMoment = 0.0;
    TDateTime FToMoment = 0.0;
    long double FData = 0;
    TObjectLink<TObject> FDataObject; // watched: nil once whoever gave it frees it
    bool FSplit = false;
};

// Intersection modes: whole moments, whole days, times of day placed on y's date.
enum { imTimeOfDay = 1, imWholeDays = 2, imAbsolute = 3 };
// result becomes the shared span of x and y in the given mode ([0, -1] when none); true when it has length.
bool Intersect(const TPeriod* x, const TPeriod* y, TPeriod* result, int mode);
// Appends to result every non-empty intersection of period with a period of list; true when there was any.
bool IntersectAll(const TPeriod* period, TPeriods* list, TPeriods* result, int mode);

using TPeriodsMethod = std::function<void()>;

class TPeriods : public TXOMClass {
    ZF_CLASS(TPeriods, TXOMClass)
public:
    explicit TPeriods(TPersistent* owner = nullptr);

    using TXOMClass::Items;
    TPeriod* Items(int index) const override { return static_cast<TPeriod*>(TXOMClass::Items(index)); }
    TPeriod* AddPeriod(TDateTime fromMoment, TDateTime toMoment);

    // Stored; no operation consults it.
    bool AllowOverlap() const { return FAllowOverlap; }
    void SetAllowOverlap(bool value) { FAllowOverlap = value; }
    // The smallest start and the largest end; -1 for an empty list.
    TDateTime Min() const;
    TDateTime Max() const;

    TPeriod* FindOverlapping(const TPeriod* period) const;
    bool HasOverlapWith(const TPeriod* period) const { return FindOverlapping(period) != nullptr; }
    bool AnyOverlapWithList(const TPeriods* list) const;
    bool HasInnerOverlap() const;

    using TXOMClass::Sort;
    // By TargetGUID, SourceGUID, FromMoment, ToMoment.
    void Sort();
    void SortDesc();
    void TimeSort();
    // The sort operations as method properties, for scripts.
    const TPeriodsMethod& SortMethod() const { return FSortMethod; }
    void SetSortMethod(const TPeriodsMethod& value) { FSortMethod = value; }
    const TPeriodsMethod& SortDescMethod() const { return FSortDescMethod; }
    void SetSortDescMethod(const TPeriodsMethod& value) { FSortDescMethod = value; }
    const TPeriodsMethod& TimeSortMethod() const { return FTimeSortMethod; }
    void SetTimeSortMethod(const TPeriodsMethod& value) { FTimeSortMethod = value; }

    int DaySpan() const;
    double TotalDuration() const;
    long double TotalData() const;
    double TotalOverlap(const TPeriod* period) const;
    int CountOnDay(TDateTime day) const;
    bool ContainsMoment(TDateTime moment) const;

    void IntersectWithList(TPeriods* list);
    void IntersectInto(const TPeriod* period, TPeriods* list);
    void AddOverlapData(const TPeriod* period);
    bool DistributeData(long double amount);
    void ClipToList(const TPeriods* list);
    void ClipToPeriod(const TPeriod* period);
    void SubtractList(TPeriods* list);
    void SubtractPeriod(const TPeriod* period);
    void MergeOverlapping();
    void SplitOverlapping();
    void JoinAdjacent();
    void Gaps(TPeriods* list);
    void RemoveShorterThan(double minDuration);
    void RemoveDataBelow(long double minData);
    std::string EntryText(const std::string& listSeparator, const std::string& periodSeparator,
                          const std::string& dateFormat);

private:
    void CopyInto(const TPeriod* source);
    bool FAllowOverlap = false;
    TPeriodsMethod FSortMethod;
    TPeriodsMethod FSortDescMethod;
    TPeriodsMethod FTimeSortMethod;
};

} // namespace zf
