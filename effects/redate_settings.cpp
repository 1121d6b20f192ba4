/*
 * Works out the new EXIF and file dates for a picture from a set of options, and hands them back
 * as a list of changes for the caller to apply. ComputeDates goes through the chosen EXIF kinds
 * first and the file date last, since the file date may be taken from the EXIF date just worked
 * out. PresentExifDate supplies the date a picture has now and AddCumulativeIteration moves it by
 * the set shift. For cumulative shifts the caller has to pass the same offsets from one picture to
 * the next.
 */
#include "effects/redate_settings.h"

#include <cmath>

#include "framework/wide_file.h"
#include "helpers/files/file_times.h"
#include "helpers/time_zones.h"
#include "metadata/tif.h"
#include "model/image_item.h"

namespace zf {

// The property names are plain strings apart from the accessors, so renaming a method does not
// rename the property.
ZF_PUBLISHED(TRedateSettings) {
    using T = TRedateSettings;
    c.Property("ChangeFileDate", &T::ChangeFileDate, &T::SetChangeFileDate);
    c.Property("FileDateAsExif", &T::FileDateAsExif, &T::SetFileDateAsExif);
    c.Property("ChangeExifDate", &T::ChangeExifDate, &T::SetChangeExifDate);
    c.Property("FileTimeAlso", &T::FileTimeAlso, &T::SetFileTimeAlso);
    c.Property("ExifShiftHours", &T::ExifShiftHours, &T::SetExifShiftHours);
    c.Property("ExifShiftMinutes", &T::ExifShiftMinutes, &T::SetExifShiftMinutes);
    c.Property("ExifShiftDays", &T::ExifShiftDays, &T::SetExifShiftDays);
    c.Property("ExifShiftSeconds", &T::ExifShiftSeconds, &T::SetExifShiftSeconds);
    c.Property("FileDate", &T::FileDate, &T::SetFileDate);
    c.Property("ExifChangeStyle", &T::ExifChangeStyle, &T::SetExifChangeStyle);
    c.Property("ExifDateTime", &T::ExifDateTime, &T::SetExifDateTime);
    c.Property("FileTime", &T::FileTime, &T::SetFileTime);
    c.Property("ExifShiftCumulative", &T::ExifShiftCumulative, &T::SetExifShiftCumulative);
    c.Property("ExifShiftYears", &T::ExifShiftYears, &T::SetExifShiftYears);
    c.Property("ExifShiftMonths", &T::ExifShiftMonths, &T::SetExifShiftMonths);
    c.Property("ExifShiftWeeks", &T::ExifShiftWeeks, &T::SetExifShiftWeeks);
    c.Property("ExifChangeTypes", &T::ExifChangeTypes, &T::SetExifChangeTypes);
    c.Property("RedateVersions", &T::RedateVersions, &T::SetRedateVersions);
    c.Property("ChangeTimezone", &T::ChangeTimezone, &T::SetChangeTimezone);
    c.Property("TimeZone", &T::TimeZone, &T::SetTimeZone);
}

ZF_PUBLISHED(TRedateSettingsModel) {
    c.Property("Settings", &TRedateSettingsModel::Settings, &TRedateSettingsModel::SetSettings);
}

// The clock is read once, so that date and time belong to the same moment; two readings around
// midnight could pair one day with the time of another.
void TRedateSettings::AfterConstruction() {
    TCVAObject::AfterConstruction();
    TDateTime now = Now();
    FFileDate = DateOf(now);
    FExifDateTime = now;
    FFileTime = TimeOf(now);
}

// The change style only matters when the EXIF date is the sole thing to change; otherwise either
// date flag is enough, and a time zone change alone does not count. A shift is tried on date 0, so
// parts that cancel out, such as 1 week and -7 days, count as no change.
bool TRedateSettings::HasChanges() const {
    if (!FChangeExifDate || FChangeFileDate || FChangeTimezone) return FChangeExifDate || FChangeFileDate;
    switch (FExifChangeStyle) {
    case csShifted: return AddCumulativeIteration(0) != 0;
    case csNoDateChange: return false;
    default: return true;
    }
}

// The parts are added from the largest to the smallest, and the order matters: 28 February 2023
// plus 1 month and 1 day gives 29 March, while adding the day first would give 1 April. Parts may
// be negative, and those that are zero are skipped.
TDateTime TRedateSettings::AddCumulativeIteration(TDateTime date) const {
    TDateTime d = date;
    if (FExifShiftYears) d = IncYear(d, FExifShiftYears);
    if (FExifShiftMonths) d = IncMonth(d, FExifShiftMonths);
    if (FExifShiftWeeks) d = IncWeek(d, FExifShiftWeeks);
    if (FExifShiftDays) d = IncDay(d, FExifShiftDays);
    if (FExifShiftHours) d = IncHour(d, FExifShiftHours);
    if (FExifShiftMinutes) d = IncMinute(d, FExifShiftMinutes);
    if (FExifShiftSeconds) d = IncSecond(d, FExifShiftSeconds);
    return d;
}

namespace {

// The picture's EXIF date of one kind, else (medium there) the file's stamp.
TDateTime PresentExifDate(TImageItem* item, TDateTimeEditType kind) {
    TTif* tif = nullptr;
    TDateTime result = 0;
    try {
        item->InitExif(tif, -1, 1, false, {36867, 37521, 36868, 37522, 306, 37520, 274, 256, 257, 40962, 40963, 700});
        if (tif) {
            switch (kind) {
            case dteBase: result = tif->PhotoExifDate(); break;
            case dteOriginal: result = tif->PhotoExifDateOriginal(); break;
            default: result = tif->PhotoExifDateDigitized(); break;
            }
        }
    } catch (...) {
        // The EXIF data must be released on the error path too, which is why tif is declared
        // outside the try block.
        TImageItem::DeInitExif(tif);
        throw;
    }
    TImageItem::DeInitExif(tif);
    if (result == 0 && item->MediumAvailable()) result = FileStampGMT(item->FileName(), ftModified);
    return result;
}

} // namespace

// Returns true exactly when changes is not empty. The list is cleared before the early return, so
// a null item leaves no entries from an earlier call.
bool TRedateSettings::ComputeDates(TImageItem* item, TRedateOffsets& offsets, TRedateChanges& changes) const {
    changes.clear();
    if (!item || (!FChangeExifDate && !FChangeFileDate)) return false;
    bool result = false;
    item->SetPhotoDate(-1);
    // Follows the latest EXIF date through the loop and feeds the file date at the end. If no EXIF
    // kind is handled, it stays the photo date.
    TDateTime current = item->GetPhotoDate();
    double zone = FChangeTimezone ? FTimeZone : -99;
    if (FChangeExifDate) {
        for (TDateTimeEditType kind : {dteBase, dteOriginal, dteDigitized}) {
            if (!FExifChangeTypes.Contains(kind)) continue;
            // Read even if the kind ends up unchanged, so current then holds that kind's present
            // date. As digitized comes last, its date wins for the file when it is among the
            // chosen kinds.
            current = PresentExifDate(item, kind);
            bool change = false;
            TDateTime next = current;
            switch (FExifChangeStyle) {
            case csSingle:
                next = FExifDateTime;
                change = true;
                break;
            case csShifted: {
                TDateTime shifted = AddCumulativeIteration(current);
                if (shifted != current) {
                    change = true;
                    if (FExifShiftCumulative) {
                        // The offset so far is added before it grows. With a shift of 1 hour, two
                        // pictures both at 10:00 get 0 + 11:00 = 11:00 and then 1 hour + 11:00 =
                        // 12:00. Each kind has its own offset.
                        next = offsets[kind] + shifted;
                        offsets[kind] += shifted - current;
                    } else {
                        next = shifted;
                    }
                }
                break;
            }
            case csFileDate:
                next = item->MediumAvailable() && WideFileExists(item->FileName()) ? FileStamp(item->FileName())
                                                                                    : item->GetPhotoDate();
                change = true;
                break;
            // The date stays as it is, but an entry is still needed to carry the new time zone.
            case csNoDateChange: change = FChangeTimezone; break;
            }
            if (change) {
                changes.push_back({kind, next, zone});
                result = true;
                current = next;
            }
        }
    }
    if (FChangeFileDate) {
        TDateTime fileDate;
        if (FFileDateAsExif && current != 0) {
            fileDate = current;
        } else {
            TDateTime time;
            if (FFileTimeAlso)
                time = FFileTime;
            else if (!item->MediumAvailable())
                time = item->FileStamp();
            else if (WideFileExists(item->FileName()))
                time = FileStamp(item->FileName());
            else
                time = item->FileStamp();
            // The whole part of a TDateTime is the day and the fraction the time, so this joins
            // the chosen day with the time picked above.
            fileDate = std::trunc(FFileDate) + TimeOf(time);
        }
        changes.push_back({dteFile, fileDate, GMTOffsetForDate(fileDate)});
        result = true;
    }
    return result;
}

TRedateSettingsModel::TRedateSettingsModel(TComponent* owner)
    : TXOMModel(owner), FSettings(Create<TRedateSettings>()) {}

// The settings object is made in the constructor and belongs to the model, which frees it here.
TRedateSettingsModel::~TRedateSettingsModel() { FreeAndNil(FSettings); }

} // namespace zf
