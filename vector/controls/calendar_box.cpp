/*
 * Two drop-down date controls get their popup and calendar from the same pair of helpers but keep
 * their value in different places. TvxCalendarBox holds the date, time and zone itself: its
 * setters write the field, pass the value to the calendar only while the popup is open, then
 * rebuild the text, which also fires OnChange. Changes made in its calendar come back through one
 * handler that copies them into the box. TvxCalendarTextBox has no date field, so its calendar
 * exists from construction and holds the date, and the text is written from it.
 */
#include "vector/controls/calendar_box.h"

#include <cmath>

#include "platform/lcl/cursors.h"
#include "rtl/date_format.h"
#include "rtl/numbers.h"
#include "vector/controls/calendar.h"
#include "vector/controls/popups.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/canvas.h"
#include "vector/core/font.h"
#include "vector/scene/background.h"

namespace zf {

ZF_PUBLISHED(TvxCalendarBox) {
    using C = TvxCalendarBox;
    c.Property("DateTime", &C::DateTime, &C::SetDateTime);
    c.Property("Date", &C::Date, &C::SetDate);
    c.Property("Time", &C::Time, &C::SetTime);
    c.Property("TimeZone", &C::TimeZone, &C::SetTimeZone);
    // ShowDate to ShowText repeat the field initialisers in the header, TextAlign and CanFocused
    // the settings made in the constructor; change both places together.
    c.Property("ShowDate", &C::ShowDate, &C::SetShowDate).Default(true);
    c.Property("ShowTime", &C::ShowTime, &C::SetShowTime).Default(false);
    c.Property("ShowTimeZone", &C::ShowTimeZone, &C::SetShowTimeZone).Default(false);
    c.Property("ShowText", &C::ShowText, &C::SetShowText).Default(true);
    c.Property("TextAlign", &C::TextAlign, &C::SetTextAlign).Default(vxTextAlignNear);
    c.Property("CanFocused", &C::CanFocused, &C::SetCanFocused).Default(true);
    c.Property("DisableFocusEffect", &C::DisableFocusEffect, &C::SetDisableFocusEffect).Default(false);
    c.Property("TabOrder", &C::TabOrder, &C::SetTabOrder);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
    c.Property("OnPopup", &C::OnPopup, &C::SetOnPopup);
    c.Property("OnClosePopup", &C::OnClosePopup, &C::SetOnClosePopup);
    // Has a getter alone, and gives null until the first drop-down has made the calendar.
    c.Property("Calendar", [](const C& o) { return static_cast<TObject*>(o.Calendar()); });
}
ZF_PUBLISHED(TvxCalendarTextBox) {
    using C = TvxCalendarTextBox;
    c.Property("Date", &C::Date, &C::SetDate);
    c.Property("Calendar", [](const C& o) { return static_cast<TObject*>(o.Calendar()); });
}

// Hours and minutes come from the absolute value, so the sign is written once and survives zero
// hours: -0.5 gives hours 0 and minutes 30, hence "-0:30".
std::string VxZoneText(double Zone) {
    const double zone = Zone < -14 ? -14 : Zone > 14 ? 14 : Zone;
    const int hours = static_cast<int>(std::trunc(std::fabs(zone)));
    const auto minutes = static_cast<int>(Round((std::fabs(zone) - hours) * 60));
    return (zone < 0 ? "-" : "+") + std::to_string(hours) + ":" + std::to_string(minutes);
}

namespace {

// The size suits a calendar that shows the date area alone. TvxCalendarBox works out the height
// again at each opening, while TvxCalendarTextBox keeps this one.
TvxPopup* MakeCalendarPopup(TvxControl* Box, bool StaysOpen) {
    TvxPopup* popup = Create<TvxPopup>(Box);
    popup->SetResource("combopopupstyle");
    popup->SetPlacementTarget(Box);
    popup->SetStaysOpen(StaysOpen);
    popup->SetStored(false);
    Box->AddObject(popup);
    popup->SetLocked(true);
    popup->SetDesignHide(true);
    popup->SetWidth(186);
    popup->SetHeight(166);
    return popup;
}

// The box owns the calendar, but its parent in the scene is the popup, whose client area it fills.
TvxCalendar* MakeCalendar(TvxControl* Box, TvxPopup* Popup) {
    auto* calendar = Create<TvxCalendar>(Box);
    Popup->AddObject(calendar);
    calendar->SetStored(false);
    calendar->Padding()->SetRect({3, 3, 3, 3});
    calendar->SetAlign(vaClient);
    return calendar;
}

} // namespace

// --- TvxCalendarBox -----------------------------------------------------------------------------------------

TvxCalendarBox::TvxCalendarBox(TComponent* AOwner) : TvxTextControl(AOwner) {
    // Zero would count as no date in PaintText, so a new box starts at the current moment.
    FDateTime = Now();
    SetCanFocused(true);
    SetCursor(lcl::crDefault);
    SetTextAlign(vxTextAlignNear);
    SetWidth(100);
    SetHeight(22);
    SetResource("combotextboxstyle");
    FPopup = MakeCalendarPopup(this, false);
    FPopup->SetOnPopup([this](TObject*) {
        if (FOnPopup) FOnPopup(this);
    });
    FPopup->SetOnClosePopup([this](TObject*) {
        if (FOnClosePopup) FOnClosePopup(this);
    });
    // OnChange has no handler yet, so this call only sets the first text.
    RenewText();
}

TvxCalendarBox::~TvxCalendarBox() = default;

// The calendar is tested first because it is null until the first drop-down; the setters rely on
// that before they use it.
bool TvxCalendarBox::PopupOpen() const { return FCalendar && FPopup && FPopup->IsOpen(); }

// The zone appears only beside the time and only when it is not zero, and it follows the time
// without a space. Each call ends in DoChange, so the setters for what is shown fire OnChange as
// well.
void TvxCalendarBox::RenewText() {
    std::string text;
    if (FShowDate) text += DateToStr(FDateTime) + " ";
    if (FShowTime) {
        text += TimeToStr(FDateTime);
        if (FShowTimeZone && FTimeZone != 0) text += VxZoneText(FTimeZone);
    }
    SetText(text);
    DoChange();
}

void TvxCalendarBox::DoChange() {
    if (FOnChange) FOnChange(this);
}

// The field is written first, because an open calendar answers SetDateTime with its own OnChange,
// whose handler already reads the value back and renews the text before this method does so
// itself.
void TvxCalendarBox::SetDateTime(TDateTime Value) {
    FDateTime = Value;
    if (PopupOpen()) FCalendar->SetDateTime(Value);
    RenewText();
}

// The whole part of a TDateTime counts days and the fraction is the time of day: 45000.75 splits
// into day 45000 and 0.75, which is 18:00.
TDateTime TvxCalendarBox::Date() const { return std::trunc(FDateTime); }
TDateTime TvxCalendarBox::Time() const { return FDateTime - std::trunc(FDateTime); }

// Keeps the time of day and drops any fraction in Value: 45000.75 set to 45010.2 becomes 45010.75.
void TvxCalendarBox::SetDate(TDateTime Value) {
    FDateTime = Time() + std::trunc(Value);
    if (PopupOpen()) FCalendar->SetDate(Value);
    RenewText();
}

// Only the fraction of Value is used; the day stays.
void TvxCalendarBox::SetTime(TDateTime Value) {
    FDateTime = Date() + (Value - std::trunc(Value));
    if (PopupOpen()) FCalendar->SetTime(Value);
    RenewText();
}

// The field takes the value as given; the limit of -14..14 is applied by VxZoneText and by the
// calendar.
void TvxCalendarBox::SetTimeZone(double Value) {
    FTimeZone = Value;
    if (PopupOpen()) FCalendar->SetTimeZone(Value);
    RenewText();
}

void TvxCalendarBox::SetShowDate(bool Value) {
    FShowDate = Value;
    if (PopupOpen()) FCalendar->SetShowDate(Value);
    RenewText();
}

void TvxCalendarBox::SetShowTime(bool Value) {
    FShowTime = Value;
    if (PopupOpen()) FCalendar->SetShowTime(Value);
    RenewText();
}

void TvxCalendarBox::SetShowTimeZone(bool Value) {
    FShowTimeZone = Value;
    if (PopupOpen()) FCalendar->SetShowTimeZone(Value);
    RenewText();
}

// Affects painting alone: Text() stays as it is and OnChange does not fire.
void TvxCalendarBox::SetShowText(bool Value) {
    if (FShowText == Value) return;
    FShowText = Value;
    Repaint();
}

// Works as a toggle: it opens a closed popup and closes an open one. The first call also builds
// the calendar.
void TvxCalendarBox::DropDown() {
    if (!FCalendar) {
        FCalendar = MakeCalendar(this, FPopup);
        FCalendar->SetShowDate(FShowDate);
        FCalendar->SetShowTime(FShowTime);
        FCalendar->SetShowTimeZone(FShowTimeZone);
        FCalendar->SetDateTime(FDateTime);
        FCalendar->SetTimeZone(FTimeZone);
        // Installed after the starting values are set, so that filling the new calendar does not
        // report back as a change by the user.
        auto changed = [this](TObject*) {
            FDateTime = FCalendar->DateTime();
            FTimeZone = FCalendar->TimeZone();
            RenewText();
        };
        FCalendar->SetOnChange(changed);
        FCalendar->SetOnTimeZoneChange(changed);
        FCalendar->SetOnDayChange([this](TObject*) {
            // Closes through the toggle; without the test, a day change while the popup is closed
            // would open it.
            if (FPopup->IsOpen()) DropDown();
        });
    }
    if (FPopup->IsOpen()) {
        FPopup->SetIsOpen(false);
    } else {
        // The full height of 214 loses 48 without the time row and 158 without the date area: date
        // alone gives 166, time alone 56.
        FPopup->SetHeight(214 - (FCalendar->ShowTime() ? 0 : 48) - (FCalendar->ShowDate() ? 0 : 158));
        FPopup->SetPlacement(vxPlacementBottom);
        FPopup->SetIsOpen(true);
    }
    // The setters skip a closed calendar, so the date and time are loaded at each opening.
    // DoSetDateTime does not fire OnChange, so opening is not taken for an edit.
    if (FPopup->IsOpen()) FCalendar->DoSetDateTime(FDateTime);
    SetClosePopupsOnClick(!FPopup->IsOpen());
}

void TvxCalendarBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxTextControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft) DropDown();
}

void TvxCalendarBox::ApplyStyle() {
    TvxTextControl::ApplyStyle();
    // The text is drawn by the style's Content element; a style that has none shows no text.
    if (auto* content = dynamic_cast<TvxContent*>(FindResource("Content")))
        content->SetOnPaint([this](TObject*, TvxCanvas* C, const TvxRect& R) { PaintText(C, R); });
}

void TvxCalendarBox::PaintText(TvxCanvas* Canvas, const TvxRect& R) {
    Canvas->Font()->Assign(Font());
    Canvas->Fill()->Assign(FontFill());
    // A zero date leaves the box blank, although RenewText still builds a text for it.
    if (FShowText && FDateTime != 0)
        Canvas->FillText(R, R, Text(), false, AbsoluteOpacity(), TextAlign(), vxTextAlignCenter);
}

// --- TvxCalendarTextBox -----------------------------------------------------------------------------------

TvxCalendarTextBox::TvxCalendarTextBox(TComponent* AOwner) : TvxCustomTextBox(AOwner) {
    SetCursor(lcl::crDefault);
    SetFilterChar("0123456789./");
    SetResource("combotextboxstyle");
    FPopup = MakeCalendarPopup(this, true);
    // DropDown hides the caret before it opens the popup; this brings it back when the popup
    // closes, provided the box still has the focus.
    FPopup->SetOnClosePopup([this](TObject*) {
        if (IsFocused() && ShowCaret()) ShowCaretProc();
    });
    // Date() uses the calendar without a null test, so it has to be made here and not at the first
    // drop-down.
    FCalendar = MakeCalendar(this, FPopup);
    FCalendar->SetOnChange([](TObject*) {});
    FCalendar->SetOnDayChange([this](TObject*) { DayPicked(); });
    SetText(DateToStr(FCalendar->Date()));
}

TDateTime TvxCalendarTextBox::Date() const { return FCalendar->Date(); }

// The text is written here because DayPicked ignores day changes while the popup is closed.
void TvxCalendarTextBox::SetDate(TDateTime Value) {
    FCalendar->SetDate(Value);
    SetText(DateToStr(FCalendar->Date()));
}

void TvxCalendarTextBox::DropDown() {
    if (FPopup->IsOpen()) {
        FPopup->SetIsOpen(false);
        return;
    }
    if (ShowCaret()) HideCaret();
    FPopup->SetPlacement(vxPlacementBottom);
    FPopup->SetIsOpen(true);
}

void TvxCalendarTextBox::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    TvxCustomTextBox::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const TvxRect text = ContentRect();
    // A click inside the text area is left to editing; one outside it toggles the popup.
    if (X < text.Left || X > text.Right || Y < text.Top || Y > text.Bottom) DropDown();
}

// Answers only while the popup is open, so a date set by code does not pass for a picked day. That
// also means the closing DropDown call finds the popup open and closes it.
void TvxCalendarTextBox::DayPicked() {
    if (!FPopup->IsOpen()) return;
    SetText(DateToStr(FCalendar->Date()));
    SetCaretPosition(TextLength());
    Change();
    SetNeedChange(false);
    DropDown();
}

} // namespace zf
