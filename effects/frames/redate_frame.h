#pragma once
// TfraRedate: the dialog of a redate rule: how the metadata dates change (a date entered by hand, the file
// date, a shift, or none), which dates, a new time zone, the file date, and whether versions follow.

#include "controls/frame_form.h"
#include "effects/redate_settings.h" // TDateTimeEditType

namespace zf {

struct TFrameBuilder;
class TvxCalendarBox;
class TvxCheckBox;
class TvxExpander;
class TvxLayout;
class TvxMacDateTimeText;
class TvxPopupBox;
class TvxSpinBox;

class TfraRedate : public TvxSceneForm {
    ZF_CLASS(TfraRedate, TvxSceneForm)
public:
    explicit TfraRedate(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    virtual void DoChange();

    void SettingsToControls();
    TRedateSettings* Settings() const { return FSettings; }
    bool Updating() const { return FUpdating; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    TvxExpander* sbeMetadata = nullptr;
    TvxCheckBox* sbeMetadataCheck = nullptr;
    TvxCheckBox* cbBaseDateTime = nullptr;
    TvxCheckBox* cbDateTimeOriginal = nullptr;
    TvxCheckBox* cbDateTimeDigitized = nullptr;
    TvxPopupBox* cmbType = nullptr;
    TvxLayout* loHandEntered = nullptr;
    TvxCalendarBox* cbMetaDate = nullptr;
    TvxMacDateTimeText* dtMetaDate = nullptr;
    TvxLayout* loShift = nullptr;
    TvxSpinBox* seShiftYears = nullptr;
    TvxSpinBox* seShiftMonths = nullptr;
    TvxSpinBox* seShiftDays = nullptr;
    TvxSpinBox* seShiftHours = nullptr;
    TvxSpinBox* seShiftMinutes = nullptr;
    TvxSpinBox* seShiftSeconds = nullptr;
    TvxCheckBox* cbCumulative = nullptr;
    TvxCheckBox* cbTimezone = nullptr;
    TvxLayout* loTimezone = nullptr;
    TvxSpinBox* seTZHours = nullptr;
    TvxSpinBox* seTZMins = nullptr;
    TvxExpander* sbeFile = nullptr;
    TvxCheckBox* sbeFileCheck = nullptr;
    TvxPopupBox* cmbFileType = nullptr;
    TvxLayout* loFileHandEntered = nullptr;
    TvxCalendarBox* ctbFileDate = nullptr;
    TvxMacDateTimeText* dtFileDate = nullptr;
    TvxCheckBox* cbFileChangeTime = nullptr;
    TvxMacDateTimeText* dtFileTime = nullptr;
    TvxCheckBox* cbVersions = nullptr;

    // The handlers, also for tests that play the user.
    void sbeMetadataCheckChange();
    void sbeFileCheckChange();
    void cmbTypeChange();
    void cmbFileTypeChange();
    void cbMetaDateChange();
    void dtMetaDateChange();
    void ctbFileDateChange();
    void dtFileDateChange();
    void dtFileTimeChange();
    void seTZHoursChange();
    void seTZMinsChange();

private:
    // Runs Change on the settings unless the frame is filling its controls, then raises OnChange.
    void Edit(const std::function<void()>& Change);
    void ShowCheckedExpander(TvxExpander* Expander);
    TvxCheckBox* AddTypeBox(const TFrameBuilder& Builder, const char* Text, float Y, TDateTimeEditType Kind);
    // Part: 0 years, 1 months, 2 days, 3 hours, 4 minutes, 5 seconds.
    TvxSpinBox* AddShiftBox(const TFrameBuilder& Builder, const char* Text, float X, float Y, int Part);

    TRedateSettings* FSettings = nullptr; // owned
    bool FUpdating = false;
    bool FMetaTextUpdating = false;
    bool FFileTextUpdating = false;
    TNotifyEvent FOnChange;
};

// The whole hours of a time zone (toward zero) and its minutes (0 to 59, without sign).
int TimeZoneHours(double Zone);
int TimeZoneMinutes(double Zone);

} // namespace zf
