/*
 * Turns the locale's LC_TIME formats into a row of date and time fields, and implements a simpler
 * day-month-year box of spinner fields. In the first control, Rebuild frees the old fields,
 * creates new ones in locale order and lets UpdateParts fill them from FDateTime. An edit goes the
 * other way: FieldChanged replaces one part of FDateTime, then calls UpdateParts and DoChange.
 * Writes made by the code must not be taken for edits, so the first control ignores changes while
 * IsUpdating holds, and the second while FFixing is set.
 */
#include "controls/date_time_text.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "controls/spinner_edit.h"
#include "controls/up_down.h"
#include "platform/lcl/keys.h"
#include "rtl/float_text.h"
#include "rtl/string_utils.h"
#include "rtl/utf8.h"
#include "vector/controls/text_control.h"
#include "vector/core/bounds.h"
#include "vector/core/brush.h"
#include "vector/core/font.h"

namespace zf {

ZF_PUBLISHED(TvxDatePartBox) {}
ZF_PUBLISHED(TvxAmPmBox) {}
ZF_PUBLISHED(TvxMacDateTimeText) {
    using C = TvxMacDateTimeText;
    c.Property("DateTime", &C::DateTime, &C::SetDateTime);
    // The defaults here and for HideZeroDate equal what AfterConstruction sets; change them
    // together.
    c.Property("Kind", &C::Kind, &C::SetKind).Default(int(vxDateKindDateTime));
    c.Property("HideZeroDate", &C::HideZeroDate, &C::SetHideZeroDate).Default(true);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}
ZF_PUBLISHED(TvxDateTextBox) {
    using C = TvxDateTextBox;
    c.Property("Date", &C::Date, &C::SetDate);
    c.Property("OnChange", &C::OnChange, &C::SetOnChange);
}

namespace {

// strftime conversions in the runtime's format letters; composite ones expanded first.
std::string ConvertLocaleFormat(const std::string& f, bool& twelveHour, char& separator) {
    // "%d.%m.%Y" becomes "dd.MM.yyyy" with '.' as separator: the first literal other than a space
    // that follows a converted field.
    std::string out;
    separator = 0;
    bool afterField = false;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 >= f.size()) {
            out += f[i];
            if (afterField && !separator && f[i] != ' ') separator = f[i];
            continue;
        }
        // Flags and modifiers before the conversion letter are skipped, so "%-d" and "%Od" both
        // read as 'd'. A lone '%' at the end of the text was already copied as a literal above.
        char c = f[++i];
        while ((c == 'E' || c == 'O' || c == '-' || c == '_' || c == '0') && i + 1 < f.size()) c = f[++i];
        std::string piece;
        switch (c) {
        case 'd': case 'e': piece = "dd"; break;
        case 'm': piece = "MM"; break;
        case 'Y': piece = "yyyy"; break;
        case 'y': piece = "yy"; break;
        case 'H': case 'k': piece = "hh"; break;
        case 'I': case 'l': piece = "hh"; twelveHour = true; break;
        // Minutes are "nn" because "MM" already stands for the month.
        case 'M': piece = "nn"; break;
        case 'S': piece = "ss"; break;
        case 'p': case 'P': piece = "AMPM"; break;
        // "%r" yields "hh:nn:ss AMPM", sets twelveHour and gives ':' as separator.
        case 'r': return ConvertLocaleFormat("%I:%M:%S %p", twelveHour, separator);
        case 'T': return ConvertLocaleFormat("%H:%M:%S", twelveHour, separator);
        case 'R': return ConvertLocaleFormat("%H:%M", twelveHour, separator);
        case 'D': return ConvertLocaleFormat("%m/%d/%y", twelveHour, separator);
        case 'F': return ConvertLocaleFormat("%Y-%m-%d", twelveHour, separator);
        case '%': out += '%'; continue;
        // A conversion without a field here, such as a weekday name, adds nothing and does not
        // count as a field, so a literal after a leading one is not taken as the separator.
        default: continue;
        }
        out += piece;
        afterField = true;
    }
    return out;
}

// Parts that do not form a valid date and time give 0.
TDateTime JoinDateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    TDateTime value = 0;
    return TryEncodeDateTime(y, mo, d, h, mi, s, ms, value) ? value : 0;
}

} // namespace

TFormatSettings LocaleTimeFormats() {
    TFormatSettings settings = DefaultFormatSettings();
    // A separate locale object reads the environment's LC_TIME without changing the global locale
    // of the process.
    locale_t loc = newlocale(LC_TIME_MASK, "", nullptr);
    if (!loc) return settings;
    bool twelve = false;
    char sep = 0;
    settings.ShortDateFormat = ConvertLocaleFormat(nl_langinfo_l(D_FMT, loc), twelve, sep);
    // A format without a separator keeps the runtime's default one.
    if (sep) settings.DateSeparator = sep;
    twelve = false;
    sep = 0;
    settings.LongTimeFormat = ConvertLocaleFormat(nl_langinfo_l(T_FMT, loc), twelve, sep);
    if (sep) settings.TimeSeparator = sep;
    // Many 24-hour locales have empty AM and PM texts; the defaults then stay.
    if (*nl_langinfo_l(AM_STR, loc)) settings.TimeAMString = nl_langinfo_l(AM_STR, loc);
    if (*nl_langinfo_l(PM_STR, loc)) settings.TimePMString = nl_langinfo_l(PM_STR, loc);
    // The texts nl_langinfo_l returns belong to loc, so it is freed only after the last one is
    // read.
    freelocale(loc);
    return settings;
}

// The fields sit on the control's own fill: their style paints no background.
static void ClearBackground(TvxShape* Part) {
    if (!Part) return;
    Part->Fill()->SetStyle(vxBrushNone);
    Part->Stroke()->SetStyle(vxBrushNone);
}

// The base runs first, so that whatever background the style brings is cleared afterwards, each
// time a style is applied.
void TvxDatePartBox::ApplyStyle() {
    TvxNumberBox::ApplyStyle();
    ClearBackground(BackgroundPart());
}

void TvxAmPmBox::ApplyStyle() {
    TvxTextBox::ApplyStyle();
    ClearBackground(BackgroundPart());
}

void TvxAmPmBox::KeyDown(uint16_t& Key, char32_t& KeyChar, TShiftState) {
    std::string value;
    if (Key == VK_UP || KeyChar == U'a' || KeyChar == U'A' || Key == 'A') value = "AM";
    if (Key == VK_DOWN || KeyChar == U'p' || KeyChar == U'P' || Key == 'P') value = "PM";
    // Both are zeroed before the test for a value, so keys that choose nothing are consumed too.
    Key = 0;
    KeyChar = 0;
    if (value.empty()) return;
    SetText(value);
    SelectAll();
    // BuildTime gives this box no change handler; this call is how the date-time learns of the
    // switch.
    if (auto* owner = dynamic_cast<TvxMacDateTimeText*>(Parent())) owner->FieldChanged(this);
}

TvxMacDateTimeText::TvxMacDateTimeText(TComponent* AOwner) : TvxRectangle(AOwner) {}

void TvxMacDateTimeText::AfterConstruction() {
    TvxRectangle::AfterConstruction();
    SetHeight(23);
    SetWidth(100);
    SetClipChildren(true);
    Fill()->SetColor("#FF333333");
    Stroke()->SetColor("#FF202020");
    // The value and the font must exist before Rebuild, which measures with FFont and fills the
    // fields from FDateTime.
    FDateTime = Now();
    FHideZeroDate = true;
    FKind = vxDateKindDateTime;
    FFont = Create<TvxFont>();
    // SetFont only assigns to FFont; this handler is what brings the new font to the fields and
    // their widths.
    FFont->SetOnChanged([this](TObject*) { Rebuild(); });
    Rebuild();
}

void TvxMacDateTimeText::BeforeDestruction() {
    TvxRectangle::BeforeDestruction();
    FreeAndNil(FFont);
}

// Sets the value from code without calling DoChange itself.
void TvxMacDateTimeText::SetDateTime(TDateTime Value) {
    if (Value == FDateTime) return;
    FDateTime = Value;
    int y, m, d;
    DecodeDate(FDateTime, y, m, d);
    // The day limit is set before UpdateParts writes the day: going from 28 February to 31 March,
    // the field must accept 31 first.
    if (FDay && y > 0) FDay->SetMax(float(DaysInAMonth(y, m)));
    UpdateParts();
}

void TvxMacDateTimeText::SetKind(TvxDateTimeKind Value) {
    if (Value == FKind) return;
    FKind = Value;
    Rebuild();
}

void TvxMacDateTimeText::SetHideZeroDate(bool Value) {
    FHideZeroDate = Value;
    // Only the paint handler from AddPart uses this flag, so the fields need no rebuild.
    Repaint();
}

void TvxMacDateTimeText::SetFont(TvxFont* Value) { FFont->Assign(Value); }

float TvxMacDateTimeText::SampleWidth(const std::string& Sample) {
    // A temporary text box without an owner does the measuring, so it must be freed here. The
    // width is rounded up so the sample fits.
    auto* probe = Create<TvxTextBox>(nullptr);
    probe->SetFont(FFont);
    const float width = probe->TextWidth(Utf8ToUtf32(Sample));
    probe->Free();
    return std::ceil(width);
}

TvxDatePartBox* TvxMacDateTimeText::AddPart(int Digits, int Min, int Max, const char* Sample, bool First) {
    // Owned by this control, which is how Rebuild later recognises the field as one of its own.
    auto* box = Create<TvxDatePartBox>(this);
    box->SetStored(false);
    box->SetLocked(true);
    box->SetTextAlign(vxTextAlignCenter);
    box->SetFont(FFont);
    box->SetAllowMouseScroll(false);
    box->SetValuePaddingLength(Digits);
    box->SetMin(float(Min));
    box->SetMax(float(Max));
    // Negative padding that scales with the font draws the parts closer together: -3 at size 11,
    // -6 at size 22. The first field has 2 on its left instead.
    const float pad = -3 * FFont->Size() / 11;
    box->Padding()->SetLeft(First ? 2 : pad);
    box->Padding()->SetRight(pad);
    box->SetWidth(SampleWidth(Sample));
    box->SetAlign(vaLeft);
    // With HideZeroDate a value of 0 leaves the fields blank, though they still hold their
    // numbers.
    box->SetOnPaintText([this](TObject*, bool& Accept) {
        if (FHideZeroDate && FDateTime == 0) Accept = false;
    });
    box->SetOnChange([this](TObject* Sender) { FieldChanged(Sender); });
    AddObject(box);
    return box;
}

void TvxMacDateTimeText::AddLabel(const std::string& Text, float Width) {
    auto* label = Create<TvxLabel>(this);
    label->SetStored(false);
    label->SetLocked(true);
    label->SetFont(FFont);
    label->SetText(Text);
    const float pad = -2 * FFont->Size() / 11;
    label->Padding()->SetLeft(pad);
    label->Padding()->SetRight(pad);
    label->SetWidth(Width);
    label->SetAlign(vaLeft);
    AddObject(label);
}

void TvxMacDateTimeText::BuildDate(const TFormatSettings& Settings) {
    // Collects each part at its first letter: "dd.MM.yyyy" gives "dmy", "yyyy-MM-dd" gives "ymd".
    std::string order;
    for (char c : Settings.ShortDateFormat) {
        char part = (c == 'd' || c == 'D') ? 'd' : (c == 'm' || c == 'M') ? 'm' : c == 'y' ? 'y' : 0;
        if (part && order.find(part) == std::string::npos) order += part;
    }
    // Unless day, month and year all occur, no date field is made and the pointers stay null.
    if (order.size() != 3) return;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) AddLabel(std::string(1, Settings.DateSeparator), SampleWidth(std::string(1, Settings.DateSeparator)));
        const bool first = i == 0;
        if (order[i] == 'd') FDay = AddPart(2, 1, 31, "55 ", first);
        if (order[i] == 'm') FMonth = AddPart(2, 1, 12, "55 ", first);
        if (order[i] == 'y') FYear = AddPart(4, 1, 9999, "5555 ", first);
    }
}

void TvxMacDateTimeText::BuildTime(const TFormatSettings& Settings) {
    std::string order;
    for (char c : Settings.LongTimeFormat) {
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        char part = u == 'H' ? 'h' : u == 'N' ? 'n' : u == 'S' ? 's' : 0;
        if (part && order.find(part) == std::string::npos) order += part;
    }
    // The letters of "AMPM" must not count as parts.
    const std::string upper = UpperCase(Settings.LongTimeFormat);
    FTwelveHour = upper.find("AMPM") != std::string::npos || upper.find("AM/PM") != std::string::npos ||
                  upper.find("A/P") != std::string::npos;
    if (FTwelveHour) {
        // The order is taken again from the format with its markers removed, so "HH:NN:SS AMPM"
        // gives "hns".
        order.clear();
        std::string stripped = upper;
        for (const char* marker : {"AM/PM", "AMPM", "A/P"})
            for (size_t at; (at = stripped.find(marker)) != std::string::npos;) stripped.erase(at, strlen(marker));
        for (char u : stripped) {
            char part = u == 'H' ? 'h' : u == 'N' ? 'n' : u == 'S' ? 's' : 0;
            if (part && order.find(part) == std::string::npos) order += part;
        }
    }
    // Only hour, minute and optional second in this order are laid out; any other format makes no
    // time fields and no AM/PM box.
    if (order != "hns" && order != "hn") return;
    const std::string sep(1, Settings.TimeSeparator);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) AddLabel(sep, SampleWidth(sep));
        const bool first = i == 0;
        // On a 12-hour clock the field holds the hour modulo 12, so noon and midnight both show as
        // 0.
        if (order[i] == 'h') FHour = AddPart(2, 0, FTwelveHour ? 11 : 23, "55 ", first);
        if (order[i] == 'n') FMinute = AddPart(2, 0, 59, "55 ", first);
        if (order[i] == 's') FSecond = AddPart(2, 0, 59, "55 ", first);
    }
    if (FTwelveHour) {
        FAmPm = Create<TvxAmPmBox>(this);
        FAmPm->SetStored(false);
        FAmPm->SetLocked(true);
        FAmPm->SetReadOnly(true);
        FAmPm->SetShowCaret(false);
        FAmPm->SetTextAlign(vxTextAlignCenter);
        FAmPm->SetFont(FFont);
        FAmPm->SetWidth(SampleWidth("AA "));
        FAmPm->SetAlign(vaLeft);
        // The box holds the fixed texts "AM" and "PM", not the locale's, because PM() compares
        // with "PM".
        FAmPm->SetText("AM");
        AddObject(FAmPm);
    }
}

void TvxMacDateTimeText::Rebuild() {
    // Covers the whole rebuild, so that FieldChanged ignores changes from half-built fields.
    BeginUpdate();
    const TFormatSettings settings = LocaleTimeFormats();
    // Runs backwards because freeing a child shortens the list. Children with another owner are
    // left alone.
    for (int i = ChildrenCount() - 1; i >= 0; --i) {
        TvxObject* child = Children(i);
        if (child->Owner() == this) child->Free();
    }
    // The old fields are gone, and the kind or the format may leave some of them unbuilt; other
    // methods test these pointers for null.
    FYear = FMonth = FDay = FHour = FMinute = FSecond = nullptr;
    FAmPm = nullptr;
    FTwelveHour = false;
    if (FKind != vxDateKindTime) BuildDate(settings);
    // An empty label half a space wide separates the date from the time.
    if (FKind == vxDateKindDateTime) AddLabel("", SampleWidth(" ") / 2);
    if (FKind != vxDateKindDate) BuildTime(settings);
    UpdateParts();
    EndUpdate();
}

// False without an AM/PM box, so on a 24-hour clock the hour passes through unchanged.
bool TvxMacDateTimeText::PM() const { return FAmPm && FAmPm->Text() == "PM"; }

void TvxMacDateTimeText::UpdateParts() {
    BeginUpdate();
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
    // Must come before the hour, since PM() reads this text: 15:20 sets "PM" and then hour 3.
    if (FAmPm) FAmPm->SetText(h > 11 ? "PM" : "AM");
    auto give = [](TvxDatePartBox* box, int value) {
        if (box && box->Value() != float(value)) box->SetValue(float(value));
    };
    give(FYear, y);
    give(FMonth, mo);
    give(FDay, d);
    give(FHour, PM() ? h - 12 : h);
    give(FMinute, mi);
    give(FSecond, s);
    EndUpdate();
}

void TvxMacDateTimeText::DoChange() {
    if (FOnChange) FOnChange(this);
}

void TvxMacDateTimeText::FieldChanged(TObject* Sender) {
    if (IsUpdating()) return;
    int y, mo, d, h, mi, s, ms;
    // Starts from the current value, so parts without a field, such as milliseconds or the date in
    // a time-only control, survive an edit.
    DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
    auto value = [](TvxDatePartBox* box) { return int(std::lround(box->Value())); };
    if (Sender == FYear || Sender == FMonth) {
        if (Sender == FYear) y = value(FYear);
        else mo = value(FMonth);
        // The day is cut to the length of the new month: 31 January with the month set to 2
        // becomes 28 or 29 February.
        const int days = DaysInAMonth(std::max(y, 1), std::clamp(mo, 1, 12));
        d = std::min(d, days);
        if (FDay) FDay->SetMax(float(days));
    } else if (Sender == FDay) {
        d = value(FDay);
    } else if (Sender == FMinute) {
        mi = value(FMinute);
    } else if (Sender == FSecond) {
        s = value(FSecond);
    } else if (Sender == FHour) {
        // Hour 3 with "PM" gives 15.
        h = value(FHour) + (PM() ? 12 : 0);
    } else if (Sender == FAmPm) {
        // The modulo drops the old half of the day first: 15 switched to AM gives 3, and 0
        // switched to PM gives 12.
        h = h % 12 + (PM() ? 12 : 0);
    } else {
        return;
    }
    const TDateTime now = JoinDateTime(y, mo, d, h, mi, s, ms);
    // An edit that leaves the value the same raises no OnChange.
    if (now == FDateTime) return;
    FDateTime = now;
    // Writes the value back, so a day cut above also shows in its field.
    UpdateParts();
    DoChange();
}

TvxDateTextBox::TvxDateTextBox(TComponent* AOwner) : TvxLayout(AOwner) {}

TvxSpinnerEdit* TvxDateTextBox::AddField(float Width, float Min, float Max) {
    return AddSpinnerField(this, FFont, Width, Min, Max, [this](TObject* Sender) { FieldChanged(Sender); });
}

void TvxDateTextBox::AfterConstruction() {
    TvxLayout::AfterConstruction();
    SetHeight(22);
    SetWidth(120);
    FFont = Create<TvxFont>();
    FFrame = AddFieldFrame(this);
    FDay = AddField(30, 1, 31);
    FMonth = AddField(30, 1, 12);
    FYear = AddField(60, -9999, 9999);
    // FDate starts at -1, so 0 counts as a change here and fills the new fields.
    SetDate(0);
}

void TvxDateTextBox::BeforeDestruction() {
    TvxLayout::BeforeDestruction();
    FreeAndNil(FFont);
}

void TvxDateTextBox::SetFont(TvxFont* Value) {
    FFont->Assign(Value);
    // This font has no change handler, so each field is given it again.
    for (TvxSpinnerEdit* field : {FDay, FMonth, FYear}) field->SetFont(FFont);
}

// Padded(7, 2) gives "07"; a longer number stays whole, as max keeps the count of zeros from going
// negative.
static std::string Padded(int Value, int Digits) {
    std::string text = std::to_string(Value);
    return std::string(size_t(std::max(0, Digits - int(text.size()))), '0') + text;
}

void TvxDateTextBox::SetDate(TDateTime Value) {
    // Only whole days are kept, so another time on the same day changes nothing.
    Value = std::trunc(Value);
    if (Value == FDate) return;
    FDate = Value;
    int y, m, d;
    DecodeDate(FDate, y, m, d);
    BeginUpdate();
    // Without the flag, the day's text would trigger FieldChanged, which would build a date from
    // the new day and the old month and year.
    FFixing = true;
    FDay->SetText(Padded(d, 2));
    FMonth->SetText(Padded(m, 2));
    FYear->SetText(Padded(y, 4));
    FFixing = false;
    EndUpdate();
}

void TvxDateTextBox::FieldChanged(TObject* Sender) {
    if (FFixing) return;
    auto* field = dynamic_cast<TvxSpinnerEdit*>(Sender);
    if (!field) return;
    const int digits = field == FYear ? 4 : 2;
    std::string text = field->Text();
    // In a two-digit field "123" is cut to "12" and "7" becomes "07".
    if (int(text.size()) > digits) text.resize(size_t(digits));
    else text = std::string(size_t(digits) - text.size(), '0') + text;
    FFixing = true;
    if (text != field->Text()) field->SetText(text);
    FFixing = false;

    int y, m, d;
    // The old date supplies any part whose text does not parse as a number.
    DecodeDate(FDate, y, m, d);
    const int oldYear = y;
    auto read = [](TvxSpinnerEdit* f, int& part, int lo, int hi) {
        double v = 0;
        // Clamped as a double: "1e20" or "inf" would not fit an int.
        if (TryStrToFloat(f->Text(), v) && !std::isnan(v)) part = int(std::clamp(v, double(lo), double(hi)));
    };
    read(FMonth, m, 1, 12);
    read(FYear, y, -9999, 9999);
    // A date holds no year before 1: such a year keeps the old one.
    if (y < 1) y = oldYear;
    // Read last, because its upper limit needs the final month and year: 31 with month 4 becomes
    // 30.
    read(FDay, d, 1, DaysInAMonth(y, m));
    FDay->SetMax(float(DaysInAMonth(y, m)));
    TDateTime value = 0;
    if (TryEncodeDateTime(y, m, d, 0, 0, 0, 0, value)) FDate = value;
    // Inside an update FDate still follows the fields, but no event is raised.
    if (!IsUpdating() && FOnChange) FOnChange(this);
}

} // namespace zf
