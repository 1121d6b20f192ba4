// The date and time text: field order and separators from the locale's formats (German and US), the
// 12-hour clock with its AM/PM box, month changes that shorten the day, and rebuilding on a new kind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/date_time_text.h"
#include "controls/spinner_edit.h"
#include "controls/unit_services.h"
#include "platform/lcl/keys.h"
#include "vector/controls/tests/controls_fixture.h"
#include "vector/controls/text_control.h"

namespace zf {
namespace {

// Switches LC_TIME for one test and puts the old value back.
class TimeLocale {
public:
    // LC_ALL takes precedence over LC_TIME, so it has to be removed for the new name to count.
    // Both old values are copied into strings first, because the pointers from getenv may not
    // survive a change of the environment.
    explicit TimeLocale(const char* name) {
        if (const char* old = std::getenv("LC_TIME")) FOld = old, FHad = true;
        if (const char* all = std::getenv("LC_ALL")) FAll = all, FHadAll = true;
        unsetenv("LC_ALL");
        setenv("LC_TIME", name, 1);
    }
    // A variable that was not set before is removed again rather than set to empty. LC_ALL needs
    // no such branch, since the constructor has already removed it.
    ~TimeLocale() {
        if (FHad) setenv("LC_TIME", FOld.c_str(), 1);
        else unsetenv("LC_TIME");
        if (FHadAll) setenv("LC_ALL", FAll.c_str(), 1);
    }

private:
    std::string FOld, FAll;
    // Tell a variable that was not set from one that was set to an empty text.
    bool FHad = false, FHadAll = false;
};

// Works on the combined date and time control. A test declares its TimeLocale before adding the
// control, so the locale is in force while the fields are built and until the test ends.
class DateTimeTextTest : public testing::ControlsTest {
protected:
    // What the user does: a new text, committed.
    static void Type(TvxNumberBox* field, const std::string& text) {
        // Setting the text does not stand for the user's commit by itself. The call to Change
        // does, and the control then takes over the value.
        field->SetText(text);
        field->Change();
    }
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    // The fields from left to right: part names, separator texts in quotes, "gap" for the blank.
    static std::string Layout(TvxMacDateTimeText* t) {
        std::string out;
        // Goes by the order of the child list, not by X positions. Children that are neither a
        // field nor a label are skipped.
        for (int i = 0; i < t->ChildrenCount(); ++i) {
            TvxObject* c = t->Children(i);
            std::string name;
            // Fields that the current kind leaves out are null and so match no child.
            if (c == t->YearField()) name = "year";
            else if (c == t->MonthField()) name = "month";
            else if (c == t->DayField()) name = "day";
            else if (c == t->HourField()) name = "hour";
            else if (c == t->MinuteField()) name = "minute";
            else if (c == t->SecondField()) name = "second";
            else if (c == t->AmPmBox()) name = "ampm";
            else if (auto* l = dynamic_cast<TvxLabel*>(c)) name = l->Text().empty() ? "gap" : "'" + l->Text() + "'";
            else continue;
            out += (out.empty() ? "" : " ") + name;
        }
        return out;
    }
};

TEST_F(DateTimeTextTest, FieldOrderFollowsTheLocale) {
    struct Case {
        const char* locale;
        const char* layout;
        float hour; // of 15:04:05
    } cases[] = {
        {"de_DE.UTF-8", "day '.' month '.' year gap hour ':' minute ':' second", 15},
        {"en_US.UTF-8", "month '/' day '/' year gap hour ':' minute ':' second ampm", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Lives for one pass of the loop, so the second case starts from the restored environment.
        TimeLocale locale(c.locale);
        auto* t = Add<TvxMacDateTimeText>(10, 10, 300, 23);
        t->SetDateTime(EncodeDateTime(2024, 3, 7, 15, 4, 5, 0));
        EXPECT_EQ(Layout(t), c.layout);
        // In the US case 15 o'clock shows as 15 - 12 = 3, and the box after the seconds carries
        // the PM.
        EXPECT_EQ(t->HourField()->Value(), c.hour);
        EXPECT_EQ(t->YearField()->Text(), "2024");
        EXPECT_EQ(t->MonthField()->Text(), "03");
        EXPECT_EQ(t->SecondField()->Text(), "05");
        // Four digits need more room than two, so the widths are not shared out evenly.
        EXPECT_GT(t->YearField()->Width(), t->MonthField()->Width());
    }
}

TEST_F(DateTimeTextTest, KindPicksTheGroupsWithoutRaisingOnChange) {
    TimeLocale locale("de_DE.UTF-8");
    auto* t = Add<TvxMacDateTimeText>(10, 10, 300, 23);
    int changes = 0;
    t->SetOnChange([&](TObject*) { ++changes; });
    // The control starts with both groups. Going to time and then to date rebuilds the fields each
    // time, and fields that are dropped read as null.
    t->SetKind(vxDateKindTime);
    EXPECT_EQ(Layout(t), "hour ':' minute ':' second");
    EXPECT_EQ(t->DayField(), nullptr);
    t->SetKind(vxDateKindDate);
    EXPECT_EQ(Layout(t), "day '.' month '.' year");
    // Rebuilding is not an edit by the user, so no change is raised.
    EXPECT_EQ(changes, 0);
}

TEST_F(DateTimeTextTest, MonthChangeShortensTheDayAndHoursFollowAmPm) {
    TimeLocale locale("en_US.UTF-8");
    auto* t = Add<TvxMacDateTimeText>(10, 10, 300, 23);
    // No field shows the 250 milliseconds. They are there to prove that edits of other parts leave
    // them alone.
    t->SetDateTime(EncodeDateTime(2024, 1, 31, 15, 30, 0, 250));
    int changes = 0;
    t->SetOnChange([&](TObject*) { ++changes; });

    Type(t->MonthField(), "2");
    // The 31st does not exist in February, and 2024 is a leap year, so the day drops to 29. The
    // day's adjustment belongs to the same edit, so just one change is counted.
    EXPECT_EQ(t->DateTime(), EncodeDateTime(2024, 2, 29, 15, 30, 0, 250));
    EXPECT_EQ(t->DayField()->Max(), 29);
    EXPECT_EQ(t->DayField()->Text(), "29");
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(t->AmPmBox()->Text(), "PM");
    Type(t->HourField(), "4"); // in the afternoon
    // With PM showing, a typed 4 means 4 + 12 = 16.
    EXPECT_EQ(t->DateTime(), EncodeDateTime(2024, 2, 29, 16, 30, 0, 250));

    uint16_t key = 'A';
    char32_t ch = U'a';
    t->AmPmBox()->KeyDown(key, ch, {});
    EXPECT_EQ(t->AmPmBox()->Text(), "AM");
    // Changing to AM takes 12 hours off: 16:30 becomes 4:30 on the same day.
    EXPECT_EQ(t->DateTime(), EncodeDateTime(2024, 2, 29, 4, 30, 0, 250));
    key = 'X';
    ch = U'x';
    t->AmPmBox()->KeyDown(key, ch, {}); // swallowed
    // A key the box has no use for is set to 0, so nothing after it acts on the key.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(t->AmPmBox()->Text(), "AM");
    key = VK_DOWN;
    ch = 0;
    t->AmPmBox()->KeyDown(key, ch, {});
    // The arrow key switches from AM to PM and puts the 12 hours back.
    EXPECT_EQ(t->DateTime(), EncodeDateTime(2024, 2, 29, 16, 30, 0, 250));
    // Month, hour, the A key and the arrow key make four. The swallowed X is not counted.
    EXPECT_EQ(changes, 4);
}

TEST_F(DateTimeTextTest, ZeroDatePaintsNoTextButKeepsTheWidths) {
    TimeLocale locale("de_DE.UTF-8");
    auto* t = Add<TvxMacDateTimeText>(10, 10, 300, 23);
    const float width = t->YearField()->Width();
    // Calls the field's paint handler directly and returns the flag. False means the text is not
    // to be painted.
    auto accepts = [&] {
        bool accept = true;
        t->YearField()->OnPaintText()(t->YearField(), accept);
        return accept;
    };
    // A new control does not start on date zero, so its text is painted.
    EXPECT_TRUE(accepts());
    t->SetDateTime(0);
    EXPECT_FALSE(accepts());
    // The text is held back at painting time and not removed, so the layout does not jump when a
    // date is cleared.
    EXPECT_EQ(t->YearField()->Width(), width);
    t->SetHideZeroDate(false);
    EXPECT_TRUE(accepts());
}

} // namespace
} // namespace zf

namespace zf {
namespace {

// Covers the box that holds a date without a time. Its fields are spinner edits, so it has its own
// Type helper, which commits in the same two steps.
class DateTextBoxTest : public testing::ControlsTest {
protected:
    static void SetUpTestSuite() {
        testing::StartControlsKit();
        ControlSetInit();
    }
    static void Type(TvxSpinnerEdit* field, const std::string& text) {
        field->SetText(text);
        field->Change();
    }
};

TEST_F(DateTextBoxTest, FieldsArePaddedOrCutAndTheDateFollows) {
    auto* box = Add<TvxDateTextBox>(10, 10, 120, 22);
    int changes = 0;
    box->SetOnChange([&](TObject*) { ++changes; });
    // Day 0 of this date type is 30 December 1899.
    EXPECT_EQ(box->DayField()->Text(), "30"); // date 0
    EXPECT_EQ(box->YearField()->Text(), "1899");

    box->SetDate(EncodeDateTime(2024, 1, 31, 18, 0, 0, 0));
    EXPECT_EQ(box->Date(), EncodeDate(2024, 1, 31)); // whole days only
    EXPECT_EQ(changes, 0);

    Type(box->MonthField(), "2");
    EXPECT_EQ(box->MonthField()->Text(), "02");
    // 31 January becomes 29 February, since the day is limited to the length of the new month.
    EXPECT_EQ(box->Date(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(box->DayField()->Max(), 29);

    Type(box->DayField(), "123");
    // A day has two places, so the third digit is cut off and 12 is taken as the day.
    EXPECT_EQ(box->DayField()->Text(), "12");
    EXPECT_EQ(box->Date(), EncodeDate(2024, 2, 12));

    Type(box->YearField(), "5");
    // The year is filled up to four places and taken literally as year 5, with no century added.
    EXPECT_EQ(box->YearField()->Text(), "0005");
    EXPECT_EQ(box->Date(), EncodeDate(5, 2, 12));

    Type(box->YearField(), "-20"); // no date before year 1: the year stays
    EXPECT_EQ(box->Date(), EncodeDate(5, 2, 12));
    Type(box->MonthField(), "x"); // no number: the month stays
    EXPECT_EQ(box->Date(), EncodeDate(5, 2, 12));
    // Each of the five commits raised a change, including the two whose input did not alter the
    // date.
    EXPECT_EQ(changes, 5);

    // Numbers far out of range are clamped before they become whole numbers.
    Type(box->YearField(), "1e20");
    // The four characters "1e20" fit the field uncut and read as a number, which is then limited
    // to year 9999.
    EXPECT_EQ(box->Date(), EncodeDate(9999, 2, 12));
    Type(box->YearField(), "-1e9"); // cut to "-1e9": before year 1, the year stays
    EXPECT_EQ(box->Date(), EncodeDate(9999, 2, 12));
    Type(box->DayField(), "9e"); // not a number
    EXPECT_EQ(box->Date(), EncodeDate(9999, 2, 12));
}

} // namespace
} // namespace zf
