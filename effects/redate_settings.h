#pragma once
// TRedateSettings: a rule for changing a picture's dates, the EXIF dates (set, shifted, taken from the file's
// stamp, or left) and the file date, with an optional time zone. ComputeDates works out one picture's new
// dates; the redate commands write them.

#include <vector>

#include "framework/xom_model.h"
#include "model/model_base.h"
#include "rtl/date_time.h"
#include "rtl/enum_info.h"

namespace zf {

class TImageItem;

enum TDateChangeStyle { csSingle, csShifted, csFileDate, csNoDateChange };
ZF_ENUM_NAMES(TDateChangeStyle, "csSingle", "csShifted", "csFileDate", "csNoDateChange")

enum TDateTimeEditType : uint8_t { dteBase, dteOriginal, dteDigitized, dteFile };
ZF_ENUM_NAMES(TDateTimeEditType, "dteBase", "dteOriginal", "dteDigitized", "dteFile")
using TDateTimeEditTypes = Set<TDateTimeEditType>;

// One new date of a picture; TimeZone -99 when no zone is to be recorded.
struct TRedateChange {
    TDateTimeEditType Kind = dteBase;
    TDateTime DateTime = 0;
    double TimeZone = -99;
};
using TRedateChanges = std::vector<TRedateChange>;

// The cumulative shift carried from picture to picture, by dteBase, dteOriginal, dteDigitized.
using TRedateOffsets = double[3];

class TRedateSettings : public TCVAObject {
    ZF_CLASS(TRedateSettings, TCVAObject)
public:
    using TCVAObject::TCVAObject;
    // The dates of now.
    void AfterConstruction() override;

#define ZF_REDATE_VALUE(type, name) \
    type name() const { return F##name; } \
    void Set##name(type v) { F##name = v; }
    ZF_REDATE_VALUE(bool, ChangeFileDate)
    ZF_REDATE_VALUE(bool, FileDateAsExif)
    ZF_REDATE_VALUE(bool, ChangeExifDate)
    ZF_REDATE_VALUE(bool, FileTimeAlso)
    ZF_REDATE_VALUE(int32_t, ExifShiftHours)
    ZF_REDATE_VALUE(int32_t, ExifShiftMinutes)
    ZF_REDATE_VALUE(int32_t, ExifShiftDays)
    ZF_REDATE_VALUE(int32_t, ExifShiftSeconds)
    ZF_REDATE_VALUE(TDateTime, FileDate)
    ZF_REDATE_VALUE(TDateChangeStyle, ExifChangeStyle)
    ZF_REDATE_VALUE(TDateTime, ExifDateTime)
    ZF_REDATE_VALUE(TDateTime, FileTime)
    ZF_REDATE_VALUE(bool, ExifShiftCumulative)
    ZF_REDATE_VALUE(int32_t, ExifShiftYears)
    ZF_REDATE_VALUE(int32_t, ExifShiftMonths)
    ZF_REDATE_VALUE(int32_t, ExifShiftWeeks)
    ZF_REDATE_VALUE(TDateTimeEditTypes, ExifChangeTypes)
    ZF_REDATE_VALUE(bool, RedateVersions)
    ZF_REDATE_VALUE(bool, ChangeTimezone)
    ZF_REDATE_VALUE(double, TimeZone)
#undef ZF_REDATE_VALUE

    // Whether the rule changes anything at all.
    bool HasChanges() const;
    // date shifted once by the amounts, largest unit first, in calendar arithmetic (31 January plus one
    // month is the last day of February).
    TDateTime AddCumulativeIteration(TDateTime date) const;
    // The new dates of item; offsets carries the cumulative shift (start it at 0). False when nothing
    // changes. Errors of the metadata reader reach the caller.
    bool ComputeDates(TImageItem* item, TRedateOffsets& offsets, TRedateChanges& changes) const;

private:
    bool FChangeFileDate = false;
    bool FFileDateAsExif = true;
    bool FChangeExifDate = true;
    bool FFileTimeAlso = true;
    int32_t FExifShiftHours = 0;
    int32_t FExifShiftMinutes = 0;
    int32_t FExifShiftDays = 0;
    int32_t FExifShiftSeconds = 0;
    TDateTime FFileDate = 0;
    TDateChangeStyle FExifChangeStyle = csShifted;
    TDateTime FExifDateTime = 0;
    TDateTime FFileTime = 0;
    bool FExifShiftCumulative = false;
    int32_t FExifShiftYears = 0;
    int32_t FExifShiftMonths = 0;
    int32_t FExifShiftWeeks = 0;
    TDateTimeEditTypes FExifChangeTypes{dteBase, dteOriginal, dteDigitized};
    bool FRedateVersions = false;
    bool FChangeTimezone = false;
    double FTimeZone = -9999;
};

class TRedateSettingsModel : public TXOMModel {
    ZF_CLASS(TRedateSettingsModel, TXOMModel)
public:
    explicit TRedateSettingsModel(TComponent* owner = nullptr);
    ~TRedateSettingsModel() override;
    TRedateSettings* Settings() const { return FSettings; }
    void SetSettings(TRedateSettings* value) { FSettings->Assign(value); }

private:
    TRedateSettings* FSettings = nullptr;
};

} // namespace zf
