/*
 * Works out how far a camera's clock is from the real time, as six signed parts from years to
 * seconds. Data runs two ways: a changed camera time goes through pbValidateClick into the part
 * boxes, and an edited box goes through PartChange back into the camera time. FUpdating breaks the
 * circle, since values written by the code itself must not count as the user's input. FReference
 * is the camera time that edited parts are subtracted from, and while ShowModal runs a timer moves
 * it and the shown time on together.
 */
#include "effects/frames/time_correct_frame.h"

#include <cmath>

#include "controls/date_time_text.h"
#include "effects/frames/frame_builder.h"
#include "framework/translation.h"
#include "platform/lcl/timers.h"
#include "vector/controls/buttons.h"
#include "vector/controls/spin_box.h"
#include "vector/controls/text_control.h"
#include "vector/core/brush.h"
#include "vector/scene/background.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TfraGEOTimeCorrect)

namespace {

// Holds the clock in a function-local static, built on first use. While it is empty, CurrentTime
// falls back to Now(), so passing an empty function to SetClock brings the system clock back.
std::function<TDateTime()>& ClockSource() {
    static std::function<TDateTime()> clock;
    return clock;
}

TDateTime CurrentTime() { return ClockSource() ? ClockSource()() : Now(); }

} // namespace

void TfraGEOTimeCorrect::SetClock(std::function<TDateTime()> Clock) { ClockSource() = std::move(Clock); }

TfraGEOTimeCorrect::TfraGEOTimeCorrect(TComponent* AOwner) : TvxSceneForm(AOwner) {}

void TfraGEOTimeCorrect::AfterConstruction() {
    TvxSceneForm::AfterConstruction();
    const TFrameBuilder b = SetUpSettingsFrame(this, "fraGEOTimeCorrect", "Correct GEO Times", 470, 330);
    TvxBackground* root = Root();
    auto text = [&b](const char* value, float y, float height) {
        TvxLabel* label = b.Label(TranslateText(value), 14, y, 442);
        label->SetWordWrap(true);
        label->SetHeight(height);
        return label;
    };
    Label1 = text("When recording time/coordinates with a GPS recording device, it sometimes happens that the time "
                  "of the camera isn't calibrated and as a result the time of the GPS recorder will not match with "
                  "the photo timestamps.",
                  10, 60);
    Label2 = text("Here you can correct your camera time. Enter the current time of your camera and the difference "
                  "will be calculated",
                  74, 40);
    Label3 = text("This is the current time on my camera:", 122, 22);
    dtCameraTime = Create<TvxMacDateTimeText>();
    dtCameraTime->SetStored(false);
    dtCameraTime->SetBounds(14, 148, 260, 24);
    dtCameraTime->SetKind(vxDateKindDateTime);
    dtCameraTime->SetOnChange([this](TObject*) { dtCameraTimeChange(); });
    root->AddObject(dtCameraTime);
    pbValidate = Create<TvxButton>();
    pbValidate->SetStored(false);
    pbValidate->SetBounds(290, 148, 100, 24);
    pbValidate->SetText(TranslateText("Validate"));
    pbValidate->SetOnClick([this](TObject*) { pbValidateClick(); });
    root->AddObject(pbValidate);
    Label10 = text("This is the time difference needed:", 186, 22);

    // The box is made without a handler and gets its own here, because PartChange compares the
    // sender with the six fields to learn which part was edited. Negative values are needed for a
    // camera that runs ahead.
    auto part = [this, &b](const char* caption, float x, float y) {
        b.Label(TranslateText(caption), x, y, 64);
        TvxSpinBox* box = b.Spin(x + 66, y - 2, 76, -9999, 9999, 1, nullptr);
        box->SetOnChange([this](TObject* Sender) { PartChange(static_cast<TvxSpinBox*>(Sender)); });
        return box;
    };
    seYear = part("Years", 14, 214);
    seMonth = part("Months", 164, 214);
    seDay = part("Days", 314, 214);
    seHour = part("Hours", 14, 244);
    seMinute = part("Minutes", 164, 244);
    seSecond = part("Seconds", 314, 244);

    timTime = Create<TTimer>(this);
    timTime->SetInterval(1000);
    // Stays off until ShowModal, so the shown time stands still while the form is merely built.
    timTime->SetEnabled(false);
    timTime->SetOnTimer([this](TObject*) { timTimeTimer(); });

    // A TDateTime counts days, so one second is 1/86400; this has to match the timer's interval of
    // 1000 ms.
    FClockStep = 1.0 / 86400;
    // Read once, so that the shown time and the reference start from the same instant and fit the
    // zero difference.
    const TDateTime now = CurrentTime();
    ShowCameraTime(now);
    FReference = now;
    SetDelta(NullDelta);
}

// Shows a time without setting off dtCameraTimeChange, which would recompute the parts and
// overwrite the one being edited.
void TfraGEOTimeCorrect::ShowCameraTime(TDateTime Value) {
    WithFlag(FUpdating, [&] { dtCameraTime->SetDateTime(Value); });
}

TModalResult TfraGEOTimeCorrect::ShowModal() {
    FReference = dtCameraTime->DateTime();
    timTime->SetEnabled(true);
    TModalResult result;
    // The timer is stopped on both ways out, so the clock does not run on after an exception
    // either.
    try {
        result = TvxSceneForm::ShowModal();
    } catch (...) {
        timTime->SetEnabled(false);
        throw;
    }
    timTime->SetEnabled(false);
    return result;
}

void TfraGEOTimeCorrect::SetDelta(const TGPSDeltaTime& Delta) {
    WithFlag(FUpdating, [&] {
        seYear->SetValue(Delta.Year);
        seMonth->SetValue(Delta.Month);
        seDay->SetValue(Delta.Day);
        seHour->SetValue(Delta.Hour);
        seMinute->SetValue(Delta.Minute);
        seSecond->SetValue(Delta.Second);
    });
}

TGPSDeltaTime TfraGEOTimeCorrect::GetDelta() const {
    // Cuts toward zero, so -2.7 becomes -2. The boxes' limits of -9999 and 9999 fit into int16_t.
    auto value = [](TvxSpinBox* box) { return static_cast<int16_t>(std::trunc(box->Value())); };
    TGPSDeltaTime delta;
    delta.Year = value(seYear);
    delta.Month = value(seMonth);
    delta.Day = value(seDay);
    delta.Hour = value(seHour);
    delta.Minute = value(seMinute);
    delta.Second = value(seSecond);
    delta.MilliSecond = 0;
    return delta;
}

void TfraGEOTimeCorrect::timTimeTimer() {
    // The camera's clock keeps running while the dialog is open.
    FReference += FClockStep;
    ShowCameraTime(dtCameraTime->DateTime() + FClockStep);
}

// Takes real time minus camera time field by field, without borrowing, so parts may differ in
// sign. Real 14:30:10 against camera 13:45:09 gives 1 hour, -15 minutes and 1 second, which is
// dropped to 0: together 45 minutes.
void TfraGEOTimeCorrect::pbValidateClick() {
    int y1, mo1, d1, h1, mi1, s1, ms1;
    int y2, mo2, d2, h2, mi2, s2, ms2;
    DecodeDateTime(CurrentTime(), y1, mo1, d1, h1, mi1, s1, ms1);
    DecodeDateTime(dtCameraTime->DateTime(), y2, mo2, d2, h2, mi2, s2, ms2);
    int seconds = s1 - s2;
    // A second either way is the time it took to type.
    if (std::abs(seconds) <= 1) seconds = 0;
    TGPSDeltaTime delta;
    delta.Year = static_cast<int16_t>(y1 - y2);
    delta.Month = static_cast<int16_t>(mo1 - mo2);
    delta.Day = static_cast<int16_t>(d1 - d2);
    delta.Hour = static_cast<int16_t>(h1 - h2);
    delta.Minute = static_cast<int16_t>(mi1 - mi2);
    delta.Second = static_cast<int16_t>(seconds);
    SetDelta(delta);
}

void TfraGEOTimeCorrect::dtCameraTimeChange() {
    if (!FUpdating) pbValidateClick();
}

// Reverses the sign rule of pbValidateClick: camera time is the reference minus the part. It
// starts from FReference rather than from the shown time, so stepping Hours from 1 to 2 gives the
// reference less 2 hours, not less 3. The other boxes do not enter into it.
void TfraGEOTimeCorrect::PartChange(TvxSpinBox* Box) {
    if (FUpdating) return;
    const int value = static_cast<int>(std::trunc(Box->Value()));
    TDateTime camera = FReference;
    if (Box == seYear) camera = IncYear(FReference, -value);
    else if (Box == seMonth) camera = IncMonth(FReference, -value);
    else if (Box == seDay) camera = FReference - value;
    else if (Box == seHour) camera = FReference - value / 24.0;
    else if (Box == seMinute) camera = FReference - value / 1440.0;
    else if (Box == seSecond) camera = FReference - value / 86400.0;
    ShowCameraTime(camera);
}

} // namespace zf
