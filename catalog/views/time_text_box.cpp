/*
 * Keeps a time of day as a fraction of a day and shows it in three two-digit spinner fields.
 * SetTime and FieldChanged are the two ways in: the first takes a date time from code, the second
 * rebuilds the time from the fields, and both end in ShowTime. FFixing marks the texts that
 * ShowTime writes itself, so that they are not taken for input.
 */
#include "catalog/views/time_text_box.h"

#include <algorithm>
#include <cmath>

#include "controls/spinner_edit.h"
#include "rtl/float_text.h"
#include "vector/controls/text_control.h"
#include "vector/core/font.h"
#include "vector/scene/shapes.h"

namespace zf {

ZF_PUBLISHED(TvxTimeTextBox) {
    using C = TvxTimeTextBox;
    c.Property("Time", &C::Time, &C::SetTime);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

namespace {

constexpr int SecondsPerDay = 24 * 60 * 60;

std::string TwoDigits(int Value) {
    return (Value < 10 ? "0" : "") + std::to_string(Value);
}

} // namespace

TvxTimeTextBox::TvxTimeTextBox(TComponent* AOwner) : TvxLayout(AOwner) {}

TvxSpinnerEdit* TvxTimeTextBox::AddField(float Max) {
    return AddSpinnerField(this, FFont, 30, 0, Max, [this](TObject* Sender) { FieldChanged(Sender); });
}

void TvxTimeTextBox::AddSeparator() {
    auto* colon = Create<TvxLabel>(this);
    colon->SetAlign(vaLeft);
    colon->SetWidth(6);
    colon->SetText(":");
    colon->SetTextAlign(vxTextAlignCenter);
    colon->SetStored(false);
    colon->SetLocked(true);
    AddObject(colon);
}

void TvxTimeTextBox::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetHeight(22);
    SetWidth(110);
    FFont = Create<TvxFont>();
    FFrame = AddFieldFrame(this);
    FHour = AddField(23);
    AddSeparator();
    FMinute = AddField(59);
    AddSeparator();
    FSecond = AddField(59);
    // FTime starts at -1, so midnight counts as a change here and the fields get their first text.
    SetTime(0);
}

void TvxTimeTextBox::BeforeDestruction() {
    TvxLayout::BeforeDestruction();
    FreeAndNil(FFont);
}

void TvxTimeTextBox::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
    // The fields are handed the box's own font, not the caller's, whose settings were just copied.
    for (TvxSpinnerEdit* field : {FHour, FMinute, FSecond}) field->SetFont(FFont);
}

void TvxTimeTextBox::SetTime(TDateTime Value) {
    // The time of day of a date before 1899 is its fraction too: -1.25 is 6 in the morning.
    double fraction = std::fabs(Value - std::trunc(Value));
    // An infinite Value gives infinity minus infinity, which is not a number, and ends up as
    // midnight.
    if (!std::isfinite(fraction)) fraction = 0;
    // Rounding can reach the full 86400 seconds, as for 23:59:59.7; the remainder turns that into
    // 0.
    const int seconds = int(std::lround(fraction * SecondsPerDay)) % SecondsPerDay;
    const TDateTime time = double(seconds) / SecondsPerDay;
    if (time == FTime) return;
    FTime = time;
    ShowTime();
}

void TvxTimeTextBox::ShowTime() {
    const int seconds = int(std::lround(FTime * SecondsPerDay));
    BeginUpdate();
    // Without the flag, a text set here could come back through FieldChanged and be read while the
    // other fields still show the old time.
    FFixing = true;
    // For 45296 seconds the fields get 45296 / 3600 = 12, 754 % 60 = 34 and 45296 % 60 = 56.
    FHour->SetText(TwoDigits(seconds / 3600));
    FMinute->SetText(TwoDigits(seconds / 60 % 60));
    FSecond->SetText(TwoDigits(seconds % 60));
    FFixing = false;
    EndUpdate();
}

void TvxTimeTextBox::FieldChanged(TObject* Sender) {
    if (FFixing) return;
    auto* field = dynamic_cast<TvxSpinnerEdit*>(Sender);
    if (!field) return;
    const int now = int(std::lround(FTime * SecondsPerDay));
    // A field without a number keeps its part.
    auto read = [](TvxSpinnerEdit* f, int old, int hi) {
        double v = 0;
        if (!TryStrToFloat(f->Text(), v) || std::isnan(v)) return old;
        return int(std::clamp(std::trunc(v), 0.0, double(hi)));
    };
    const int hours = read(FHour, now / 3600, 23), minutes = read(FMinute, now / 60 % 60, 59),
              seconds = read(FSecond, now % 60, 59);
    FTime = double(hours * 3600 + minutes * 60 + seconds) / SecondsPerDay;
    // Written back even if the time is unchanged, so that 75 typed as minutes turns into 59 and 7
    // into 07.
    ShowTime();
    if (!IsUpdating() && FOnChange) FOnChange(this);
}

} // namespace zf
