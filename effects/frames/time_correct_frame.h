#pragma once
// TfraGEOTimeCorrect: works out how far the camera's clock is off. The user enters the time the camera
// shows now (it keeps running in the dialog); Validate gives the difference to the real time part by part,
// and editing a part moves the shown camera time instead.

#include <functional>

#include "controls/frame_form.h"
#include "metadata/gps/gpx.h"
#include "rtl/date_time.h"

namespace zf {

class TTimer;
class TvxButton;
class TvxLabel;
class TvxMacDateTimeText;
class TvxSpinBox;

class TfraGEOTimeCorrect : public TvxSceneForm {
    ZF_CLASS(TfraGEOTimeCorrect, TvxSceneForm)
public:
    explicit TfraGEOTimeCorrect(TComponent* AOwner = nullptr);
    void AfterConstruction() override;
    // The shown camera time becomes the reference and starts running.
    TModalResult ShowModal() override;

    // The six parts into the boxes (milliseconds are not shown).
    void SetDelta(const TGPSDeltaTime& Delta);
    // The six boxes; milliseconds 0.
    TGPSDeltaTime GetDelta() const;

    void pbValidateClick();
    void timTimeTimer();
    double ClockStep() const { return FClockStep; }
    TDateTime Reference() const { return FReference; }

    // The real time (Now by default; tests give their own).
    static void SetClock(std::function<TDateTime()> Clock);

    TvxLabel* Label1 = nullptr;
    TvxLabel* Label2 = nullptr;
    TvxLabel* Label3 = nullptr;
    TvxMacDateTimeText* dtCameraTime = nullptr;
    TvxButton* pbValidate = nullptr;
    TvxLabel* Label10 = nullptr;
    TvxSpinBox* seYear = nullptr;
    TvxSpinBox* seMonth = nullptr;
    TvxSpinBox* seDay = nullptr;
    TvxSpinBox* seHour = nullptr;
    TvxSpinBox* seMinute = nullptr;
    TvxSpinBox* seSecond = nullptr;
    TTimer* timTime = nullptr;

private:
    void ShowCameraTime(TDateTime Value);
    void dtCameraTimeChange();
    void PartChange(TvxSpinBox* Box);

    double FClockStep = 1.0 / 86400;
    TDateTime FReference = 0;
    bool FUpdating = false;
};

} // namespace zf
