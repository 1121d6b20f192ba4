/*
 * Builds the frame for changing photo and file dates and keeps its controls in step with
 * FSettings. User input runs from a control's handler, mostly through Edit, into FSettings and on
 * to FOnChange; SettingsToControls goes the other way, with FUpdating set so that the handlers do
 * not write back half-loaded values. Each calendar has a text field for the same date, and
 * FMetaTextUpdating and FFileTextUpdating stop the two from answering each other endlessly.
 * FSettings belongs to the frame, from AfterConstruction to BeforeDestruction.
 */
#include "effects/frames/redate_frame.h"

#include <cmath>

#include "controls/date_time_text.h"
#include "effects/frames/frame_builder.h"
#include "effects/redate_settings.h"
#include "framework/translation.h"
#include "helpers/time_zones.h"
#include "vector/controls/calendar_box.h"
#include "vector/controls/check_boxes.h"
#include "vector/controls/expander.h"
#include "vector/controls/popup_box.h"
#include "vector/controls/spin_box.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraRedate)

namespace {

// cmbType's items in order, by the style each stands for.
constexpr TDateChangeStyle TypeStyles[] = {csSingle, csFileDate, csShifted, csNoDateChange};

// Gives the item index for a style, such as 2 for csShifted, which is the index cmbTypeChange
// tests to show the shift boxes. A style outside the table falls back to item 0. The bound of 4
// has to follow the table's length.
int TypeIndex(TDateChangeStyle Style) {
    for (int i = 0; i < 4; ++i)
        if (TypeStyles[i] == Style) return i;
    return 0;
}

} // namespace

// Cuts towards zero, so 5.75 gives 5 and -3.5 gives -3.
int TimeZoneHours(double Zone) { return static_cast<int>(std::trunc(Zone)); }

// The size of the part behind the hours, without its sign: 5.75 gives 45 and -3.5 gives 30. It is
// rounded because a binary fraction just below 20 minutes would otherwise be cut to 19.
int TimeZoneMinutes(double Zone) {
    return std::abs(static_cast<int>(std::nearbyint((Zone - std::trunc(Zone)) * 60)));
}

TfraRedate::TfraRedate(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraRedate::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    const TFrameBuilder b = SetUpSettingsFrame(this, "fraRedate", "Re-Date", 470, 560);
    TvxBackground* root = Root();
    auto expander = [root](const std::string& text, float y, float height) {
        auto* e = Create<TvxExpander>();
        e->SetStored(false);
        e->SetBounds(8, y, 454, height);
        e->SetText(text);
        root->AddObject(e);
        return e;
    };

    sbeMetadata = expander(TranslateText("Change Metadata Dates"), 8, 340);
    // The expanders' switches sit at the right of their headers: the kit's expander style draws none.
    sbeMetadataCheck = b.Check("", 436, 10, 22, [this] { sbeMetadataCheckChange(); });
    // Places controls inside the expander, with coordinates counted from its corner. The switch
    // above is placed on the root instead.
    const TFrameBuilder meta = b.In(sbeMetadata);
    cbBaseDateTime = AddTypeBox(meta, "Change base date/time", 28, dteBase);
    cbDateTimeOriginal = AddTypeBox(meta, "Change date/time original", 50, dteOriginal);
    cbDateTimeDigitized = AddTypeBox(meta, "Change date/time digitized", 72, dteDigitized);
    // The items must stay in the order of TypeStyles, since the index is what links them to a
    // style.
    cmbType = meta.Popup(14, 100, 200, {"Hand entered", "Use file date/time", "Shift dates", "No date change"},
                         [this] { cmbTypeChange(); });

    // Shares its place at 130 with loShift; cmbTypeChange shows at most one of them. The space
    // down to the time zone box at 226 has to hold the taller one, which ends at 130 + 90 = 220.
    loHandEntered = meta.Layout(0, 130, 454, 60);
    const TFrameBuilder hand = b.In(loHandEntered);
    hand.Label(TranslateText("Change date to"), 14, 4, 120);
    cbMetaDate = Create<TvxCalendarBox>();
    cbMetaDate->SetStored(false);
    cbMetaDate->SetBounds(140, 2, 300, 22);
    cbMetaDate->SetShowTime(true);
    cbMetaDate->SetShowTimeZone(true);
    cbMetaDate->SetOnChange([this](TObject*) { cbMetaDateChange(); });
    loHandEntered->AddObject(cbMetaDate);
    dtMetaDate = Create<TvxMacDateTimeText>();
    dtMetaDate->SetStored(false);
    dtMetaDate->SetBounds(140, 30, 300, 22);
    dtMetaDate->SetKind(vxDateKindDateTime);
    dtMetaDate->SetOnChange([this](TObject*) { dtMetaDateChange(); });
    loHandEntered->AddObject(dtMetaDate);

    loShift = meta.Layout(0, 130, 454, 90);
    const TFrameBuilder shift = b.In(loShift);
    seShiftYears = AddShiftBox(shift, "Years", 14, 4, 0);
    seShiftMonths = AddShiftBox(shift, "Months", 160, 4, 1);
    seShiftDays = AddShiftBox(shift, "Days", 306, 4, 2);
    seShiftHours = AddShiftBox(shift, "Hours", 14, 32, 3);
    seShiftMinutes = AddShiftBox(shift, "Minutes", 160, 32, 4);
    seShiftSeconds = AddShiftBox(shift, "Seconds", 306, 32, 5);
    // Like the other plain check boxes, it writes through Edit, which drops the change while the
    // controls are being filled.
    cbCumulative = shift.Check(TranslateText("cumulative shifting"), 14, 62, 300, [this] {
        Edit([this] { FSettings->SetExifShiftCumulative(cbCumulative->IsChecked()); });
    });

    // The zone fields are shown or hidden outside Edit, so their visibility follows the box even
    // when Edit ignores the change.
    cbTimezone = meta.Check(TranslateText("Change Time zone"), 14, 226, 300, [this] {
        Edit([this] { FSettings->SetChangeTimezone(cbTimezone->IsChecked()); });
        loTimezone->SetVisible(cbTimezone->IsChecked());
    });
    loTimezone = meta.Layout(0, 250, 454, 30);
    const TFrameBuilder zone = b.In(loTimezone);
    zone.Label(TranslateText("New time zone"), 14, 4, 120);
    // The sign of the zone is set with the hours. The minutes offer just 0 to 45 in steps of 15,
    // and seTZMinsChange gives them the sign of the stored hours.
    seTZHours = zone.Spin(140, 2, 70, -13, 13, 1, [this] { seTZHoursChange(); });
    zone.Label(TranslateText("hours"), 214, 4, 50);
    seTZMins = zone.Spin(270, 2, 70, 0, 45, 15, [this] { seTZMinsChange(); });
    zone.Label(TranslateText("minutes"), 344, 4, 70);

    sbeFile = expander(TranslateText("Change File Date"), 356, 130);
    sbeFileCheck = b.Check("", 436, 358, 22, [this] { sbeFileCheckChange(); });
    const TFrameBuilder file = b.In(sbeFile);
    // Item 1 is the one cmbFileTypeChange stores as FileDateAsExif; item 0 shows the fields for a
    // date entered by hand.
    cmbFileType = file.Popup(14, 28, 200, {"Hand entered", "Metadata date"}, [this] { cmbFileTypeChange(); });
    loFileHandEntered = file.Layout(0, 56, 454, 60);
    const TFrameBuilder fileHand = b.In(loFileHandEntered);
    fileHand.Label(TranslateText("Change date to"), 14, 4, 120);
    ctbFileDate = Create<TvxCalendarBox>();
    ctbFileDate->SetStored(false);
    ctbFileDate->SetBounds(140, 2, 140, 22);
    ctbFileDate->SetOnChange([this](TObject*) { ctbFileDateChange(); });
    loFileHandEntered->AddObject(ctbFileDate);
    dtFileDate = Create<TvxMacDateTimeText>();
    dtFileDate->SetStored(false);
    dtFileDate->SetBounds(290, 2, 150, 22);
    dtFileDate->SetKind(vxDateKindDate);
    dtFileDate->SetOnChange([this](TObject*) { dtFileDateChange(); });
    loFileHandEntered->AddObject(dtFileDate);
    // The time can be edited only while it is to be changed as well. Enabling sits outside Edit
    // for the same reason as the zone fields' visibility.
    cbFileChangeTime = fileHand.Check("", 140, 32, 24, [this] {
        Edit([this] { FSettings->SetFileTimeAlso(cbFileChangeTime->IsChecked()); });
        dtFileTime->SetEnabled(cbFileChangeTime->IsChecked());
    });
    dtFileTime = Create<TvxMacDateTimeText>();
    dtFileTime->SetStored(false);
    dtFileTime->SetBounds(170, 30, 150, 22);
    dtFileTime->SetKind(vxDateKindTime);
    dtFileTime->SetOnChange([this](TObject*) { dtFileTimeChange(); });
    loFileHandEntered->AddObject(dtFileTime);

    cbVersions = b.Check(TranslateText("Redate versions too"), 14, 500, 300, [this] {
        Edit([this] { FSettings->SetRedateVersions(cbVersions->IsChecked()); });
    });

    FUpdating = false;
    // Owned by the frame and freed in BeforeDestruction. The handlers use it without a null check.
    FSettings = Create<TRedateSettings>();
    FOnChange = nullptr;
}

// The three boxes share one set in the settings, so the handler reads the set, changes its own
// member and writes the whole set back. With base and original ticked, unticking base leaves
// original. The handler is attached afterwards because it needs the sender to read the new state.
TvxCheckBox* TfraRedate::AddTypeBox(const TFrameBuilder& Builder, const char* Text, float Y,
                                    TDateTimeEditType Kind) {
    TvxCheckBox* box = Builder.Check(TranslateText(Text), 14, Y, 300, nullptr);
    box->SetOnChange([this, Kind](TObject* Sender) {
        if (FUpdating) return;
        TDateTimeEditTypes types = FSettings->ExifChangeTypes();
        if (static_cast<TvxCheckBox*>(Sender)->IsChecked()) types.Include(Kind);
        else types.Exclude(Kind);
        FSettings->SetExifChangeTypes(types);
        DoChange();
    });
    return box;
}

// Part tells which of the six shifts the box edits, from 0 for years to 5 for seconds; the last
// one is the default case. The label takes 60 and the box starts 62 to its right, raised by 2 to
// line up with the text.
TvxSpinBox* TfraRedate::AddShiftBox(const TFrameBuilder& Builder, const char* Text, float X, float Y,
                                    int Part) {
    Builder.Label(TranslateText(Text), X, Y, 60);
    TvxSpinBox* box = Builder.Spin(X + 62, Y - 2, 76, -9999, 9999, 1, nullptr);
    box->SetOnChange([this, Part](TObject* Sender) {
        if (FUpdating) return;
        // A fraction is cut towards zero: 2.9 counts as 2 and -2.9 as -2.
        const auto value = static_cast<int32_t>(std::trunc(static_cast<TvxSpinBox*>(Sender)->Value()));
        switch (Part) {
        case 0: FSettings->SetExifShiftYears(value); break;
        case 1: FSettings->SetExifShiftMonths(value); break;
        case 2: FSettings->SetExifShiftDays(value); break;
        case 3: FSettings->SetExifShiftHours(value); break;
        case 4: FSettings->SetExifShiftMinutes(value); break;
        default: FSettings->SetExifShiftSeconds(value); break;
        }
        DoChange();
    });
    return box;
}

// Set to null after freeing, so that a repeated call finds nothing left to free.
void TfraRedate::BeforeDestruction() {
    TvxSceneForm::BeforeDestruction();
    if (FSettings) FSettings->Free();
    FSettings = nullptr;
}

void TfraRedate::DoChange() {
    if (FOnChange) FOnChange(this);
}

// The common way from a control into the settings. While SettingsToControls runs, the change is
// neither stored nor reported; otherwise the listener is told after the new value is in place.
void TfraRedate::Edit(const std::function<void()>& Change) {
    if (FUpdating) return;
    Change();
    DoChange();
}

// Opens the section when it is switched on, so its fields can be seen. Switching it off does not
// fold it, and nothing happens while the controls are being filled.
void TfraRedate::ShowCheckedExpander(TvxExpander* Expander) {
    if (!FUpdating && Expander->IsChecked() && !Expander->IsExpanded()) Expander->SetIsExpanded(true);
}

// The switch is copied to the expander first, because both the setting and ShowCheckedExpander
// read the state from there.
void TfraRedate::sbeMetadataCheckChange() {
    if (FUpdating) return;
    sbeMetadata->SetIsChecked(sbeMetadataCheck->IsChecked());
    Edit([this] { FSettings->SetChangeExifDate(sbeMetadata->IsChecked()); });
    ShowCheckedExpander(sbeMetadata);
}

void TfraRedate::sbeFileCheckChange() {
    if (FUpdating) return;
    sbeFile->SetIsChecked(sbeFileCheck->IsChecked());
    Edit([this] { FSettings->SetChangeFileDate(sbeFile->IsChecked()); });
    ShowCheckedExpander(sbeFile);
}

// Filling a control can raise its change event, so the whole pass runs under FUpdating. Without
// it, the first controls set would trigger handlers that store values from controls still showing
// the previous settings.
void TfraRedate::SettingsToControls() {
    WithFlag(FUpdating, [this] {
        TRedateSettings* s = FSettings;
        sbeMetadata->SetIsChecked(s->ChangeExifDate());
        sbeMetadataCheck->SetIsChecked(s->ChangeExifDate());
        // A section in use is opened, but one not in use keeps the state the user left it in.
        if (s->ChangeExifDate()) sbeMetadata->SetIsExpanded(true);
        cbBaseDateTime->SetIsChecked(s->ExifChangeTypes().Contains(dteBase));
        cbDateTimeOriginal->SetIsChecked(s->ExifChangeTypes().Contains(dteOriginal));
        cbDateTimeDigitized->SetIsChecked(s->ExifChangeTypes().Contains(dteDigitized));
        cmbType->SetItemIndex(TypeIndex(s->ExifChangeStyle()));
        cbMetaDate->SetDateTime(s->ExifDateTime());
        // No zone stored: the calendar shows the computer's own.
        cbMetaDate->SetTimeZone(s->TimeZone() == DefaultTimeZone ? TimeZoneOffset : s->TimeZone());
        WithFlag(FMetaTextUpdating, [&] { dtMetaDate->SetDateTime(s->ExifDateTime()); });
        seShiftYears->SetValue(float(s->ExifShiftYears()));
        seShiftMonths->SetValue(float(s->ExifShiftMonths()));
        seShiftDays->SetValue(float(s->ExifShiftDays()));
        seShiftHours->SetValue(float(s->ExifShiftHours()));
        seShiftMinutes->SetValue(float(s->ExifShiftMinutes()));
        seShiftSeconds->SetValue(float(s->ExifShiftSeconds()));
        cbCumulative->SetIsChecked(s->ExifShiftCumulative());
        cbTimezone->SetIsChecked(s->ChangeTimezone());
        loTimezone->SetVisible(s->ChangeTimezone());
        seTZHours->SetValue(float(TimeZoneHours(s->TimeZone())));
        seTZMins->SetValue(float(TimeZoneMinutes(s->TimeZone())));
        sbeFile->SetIsChecked(s->ChangeFileDate());
        sbeFileCheck->SetIsChecked(s->ChangeFileDate());
        if (s->ChangeFileDate()) sbeFile->SetIsExpanded(true);
        cmbFileType->SetItemIndex(s->FileDateAsExif() ? 1 : 0);
        // A TDateTime counts days, with the time of day as its fraction. For 45000.75 the date is
        // 45000, and the .75 would be 18:00, which the date fields must not carry.
        ctbFileDate->SetDate(std::trunc(s->FileDate()));
        WithFlag(FFileTextUpdating, [&] { dtFileDate->SetDateTime(std::trunc(s->FileDate())); });
        cbFileChangeTime->SetIsChecked(s->FileTimeAlso());
        // The reverse of the date fields: only the fraction is kept, so the field gets a time
        // without a day.
        dtFileTime->SetDateTime(s->FileTime() - std::trunc(s->FileTime()));
        cbVersions->SetIsChecked(s->RedateVersions());
        // Called directly so that the right panels show even if setting the index raised no event.
        // With FUpdating set, the Edit inside stores nothing.
        cmbTypeChange();
        cmbFileTypeChange();
        dtFileTime->SetEnabled(s->FileTimeAlso());
    });
}

// Index 0 shows the date fields and 2 the shift boxes; 1 and 3 need no input and hide both. The
// visibility is set before Edit, so it also works while the controls are being filled. An index
// outside the table, such as -1 for no selection, is not stored.
void TfraRedate::cmbTypeChange() {
    const int index = cmbType->ItemIndex();
    loHandEntered->SetVisible(index == 0);
    loShift->SetVisible(index == 2);
    if (index >= 0 && index < 4) Edit([this, index] { FSettings->SetExifChangeStyle(TypeStyles[index]); });
}

void TfraRedate::cmbFileTypeChange() {
    const int index = cmbFileType->ItemIndex();
    loFileHandEntered->SetVisible(index == 0);
    Edit([this, index] { FSettings->SetFileDateAsExif(index == 1); });
}

// The text field follows the calendar, with its own handler held off by the flag. A date of 0
// counts as none: the text field shows it, but the settings keep their last date and zone.
void TfraRedate::cbMetaDateChange() {
    if (FUpdating) return;
    const TDateTime value = cbMetaDate->DateTime();
    WithFlag(FMetaTextUpdating, [&] { dtMetaDate->SetDateTime(value); });
    if (value == 0) return;
    Edit([this, value] {
        FSettings->SetExifDateTime(value);
        FSettings->SetTimeZone(cbMetaDate->TimeZone());
    });
}

// Passes a typed date to the calendar. If that raises cbMetaDateChange, the text is written back
// under FMetaTextUpdating, and the exchange ends there. This handler itself stores the date alone,
// as the text field has no zone.
void TfraRedate::dtMetaDateChange() {
    if (FUpdating || FMetaTextUpdating) return;
    const TDateTime value = dtMetaDate->DateTime();
    cbMetaDate->SetDateTime(value);
    Edit([this, value] { FSettings->SetExifDateTime(value); });
}

// Cuts off the time of day, since the file's time is a setting of its own.
void TfraRedate::ctbFileDateChange() {
    if (FUpdating) return;
    const TDateTime date = std::trunc(ctbFileDate->Date());
    WithFlag(FFileTextUpdating, [&] { dtFileDate->SetDateTime(date); });
    Edit([this, date] { FSettings->SetFileDate(date); });
}

// ctbFileDateChange is called directly, so the typed date is stored even if setting the calendar
// raised no event. Should it have raised one, the same date is merely stored twice.
void TfraRedate::dtFileDateChange() {
    if (FUpdating || FFileTextUpdating) return;
    ctbFileDate->SetDate(std::trunc(dtFileDate->DateTime()));
    ctbFileDateChange();
}

// The day part is dropped, so 45000.25 is stored as 0.25, which is 6:00. Edit does the FUpdating
// check here.
void TfraRedate::dtFileTimeChange() {
    const TDateTime value = dtFileTime->DateTime();
    Edit([this, value] { FSettings->SetFileTime(value - std::trunc(value)); });
}

// With -3.5 stored, choosing 5 hours gives 5.5 and choosing -4 gives -4.5. Simply adding the half
// hour to -4 would give -3.5, the wrong zone.
void TfraRedate::seTZHoursChange() {
    const double hours = std::trunc(seTZHours->Value());
    Edit([this, hours] {
        // The minutes keep their size and take the sign of the hours.
        const double old = FSettings->TimeZone();
        const double minutes = std::fabs(old - std::trunc(old));
        FSettings->SetTimeZone(hours >= 0 ? hours + minutes : hours - minutes);
    });
}

// The counterpart of seTZHoursChange: the stored hours stay and the minutes are replaced. They are
// stored as a fraction of an hour, so 5 hours with 45 minutes become 5.75, and -3 hours with 30
// minutes become -3.5.
void TfraRedate::seTZMinsChange() {
    const double minutes = std::trunc(seTZMins->Value());
    Edit([this, minutes] {
        const double hours = std::trunc(FSettings->TimeZone());
        FSettings->SetTimeZone(hours >= 0 ? hours + minutes / 60 : hours - minutes / 60);
    });
}

} // namespace zf
