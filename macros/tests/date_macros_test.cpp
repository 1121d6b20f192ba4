/*
 * Checks the date macros at two levels. ExpandDate hands a date straight to the DateValues table,
 * so the tokens can be tried without a picture, while SystemDateAndPhotoDateInOneText runs a full
 * ExpandMask in which photo, import, update and system dates meet. The last test asks the
 * OptionsValues table for folder names.
 */
#include <gtest/gtest.h>

#include "macros/date_macros.h"

#include "macros/tests/macro_fixture.h"
#include "rtl/date_format.h"
#include "rtl/date_time.h"

namespace zf {

namespace {

using DateMacros = TMacroTest;

std::string ExpandDate(const std::string& text, TDateTime date, const std::string& prefix = "%") {
    std::string result;
    DateValues->ParseText(Variant(static_cast<double>(date)), text, prefix, nullptr, nullptr, result);
    return result;
}

TEST_F(DateMacros, TokensForOneDateTable) {
    // Single-digit parts make padding visible: month 3 is "03" for %mm but "3" for %m, and 45
    // milliseconds are "045" for %zzz but "45" for %zz.
    const TDateTime photo = EncodeDateTime(2011, 3, 5, 9, 7, 3, 45);
    // Hour 0 reads as 12 AM on the 12-hour clock. The longer token has to win: taking %hh first
    // would turn "%hh12" into "0012".
    const TDateTime halfPastMidnight = EncodeDateTime(2011, 3, 5, 0, 30, 0, 0);
    const TDateTime afternoon = EncodeDateTime(2011, 3, 5, 13, 5, 0, 0);
    struct Case {
        const char* text;
        TDateTime date;
        const char* expected;
    } cases[] = {
        {"%yyyy%mm%dd-%hh%nn%ss", photo, "20110305-090703"},
        {"%d.%m.%yy", photo, "5.3.11"},
        {"%zzz|%zz|%z", photo, "045|45|45"},
        {"%hh12|%h12|%hh|%am", halfPastMidnight, "12|12|00|AM"},
        {"%hh12|%h12|%hh24|%h24|%am", afternoon, "01|1|13|13|PM"},
        {"%dw", EncodeDate(2024, 1, 1), "1"},   // a Monday
        {"%dw", EncodeDate(2024, 1, 7), "7"},   // a Sunday
        {"%q %q %q", EncodeDate(2024, 5, 20), "2 2 2"},
        {"%ww", EncodeDate(2024, 1, 3), "01"},
        {"%kilo %yyyy", photo, "%kilo 2011"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandDate(c.text, c.date), c.expected) << c.text;
}

TEST_F(DateMacros, PrefixesSelectTheirOwnNames) {
    const TDateTime date = EncodeDateTime(1999, 12, 31, 23, 59, 58, 0);
    // A table entry answers under its own prefix alone, so the plain %yyyy stays in the text.
    EXPECT_EQ(ExpandDate("%importdate:yyyy %yyyy", date, "%importdate:"), "1999 %yyyy");
    EXPECT_EQ(ExpandDate("#system:yyyy-%mm", date, "#"), "1999-%mm");
    // 4 prefixes of 28 tokens.
    EXPECT_EQ(DateValues->Count(), 112);
    EXPECT_NE(DateValues->FindMacro("%LASTUPDATE:HH12"), nullptr);
}

TEST_F(DateMacros, SystemDateAndPhotoDateInOneText) {
    const std::string picture = CameraPicture("date.jpg");
    auto item = Item(picture);
    auto parser = MakeOwned<TScriptedParser>();
    int year = 0, month = 0, day = 0;
    // The expected system year comes from the clock, while 2013 is the year of the test photo.
    DecodeDate(Now(), year, month, day);
    EXPECT_EQ(parser->ExpandMask(item.get(), "%yyyy/#system:yyyy", nullptr, nullptr, "1"),
              "2013/" + std::to_string(year));
    // The import and update dates answer their own names and never take the photo date.
    item->SetImportDate(EncodeDate(2019, 7, 4));
    item->SetLastUpdate(EncodeDate(2021, 11, 30));
    // Here %mm gives the photo's 05 between 11 from the update date and 04 from the import date,
    // so no source leaks into another.
    EXPECT_EQ(parser->ExpandMask(item.get(), "%importdate:yyyy %LASTUPDATE:mm %mm %importdate:dd", nullptr, nullptr, "1"),
              "2019 11 05 04");
    EXPECT_EQ(parser->ExpandMask(item.get(), "%ImageImportDate|%ImageLastUpdate", nullptr, nullptr, "1"),
              DateTimeToStr(EncodeDate(2019, 7, 4)) + "|" + DateTimeToStr(EncodeDate(2021, 11, 30)));
}

TEST_F(DateMacros, ProgramFoldersHaveNoTrailingDelimiter) {
    for (const char* name : {"%ProgramDir", "%WinDirMyDocuments", "%WinDirMyPictures", "%WinDirDesktop"}) {
        std::string result;
        OptionsValues->ParseText(Variant(0), name, "", nullptr, nullptr, result);
        EXPECT_FALSE(result.empty()) << name;
        EXPECT_NE(result.back(), '/') << name;
        // A percent sign left over would mean that the name was not replaced.
        EXPECT_EQ(result.find('%'), std::string::npos) << name;
    }
    std::string blank;
    // The name ends at the dot, and the macro itself gives no text.
    OptionsValues->ParseText(Variant(0), "a%Blank.b", "", nullptr, nullptr, blank);
    EXPECT_EQ(blank, "a.b");
}

} // namespace
} // namespace zf
