// The rename rule: its set-up values, Assign (which also carries the value cache of mask expansion), letter
// case, the cleaning of paths, masks from files and the rule list.
#include "effects/rename_settings.h"

#include <gtest/gtest.h>

#include "effects/resize_settings.h"
#include "rtl/string_list.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

TEST(RenameSettings, AssignCarriesTheRuleAndItsValueCache) {
    auto source = MakeOwned<TRenameSettings>(nullptr);
    EXPECT_EQ(source->Mask(), "%FileName.%FileExtension");
    EXPECT_TRUE(source->Unique());
    EXPECT_EQ(source->ValueCache()->Count(), 0);
    EXPECT_EQ(source->CacheNumber(), 0);
    source->SetMask("%Date_%Counter");
    source->SetUnique(false);
    source->SetCaseSetting(csLowerCase);
    source->ValueCache()->Add("Counter=7");
    source->SetCacheNumber(3);

    auto copy = MakeOwned<TRenameSettings>(nullptr);
    // Assign must replace the cache and not add to it, so this entry has to be gone afterwards.
    copy->ValueCache()->Add("Stale=1");
    copy->Assign(source.get());
    EXPECT_EQ(copy->Mask(), "%Date_%Counter");
    EXPECT_FALSE(copy->Unique());
    EXPECT_EQ(copy->CaseSetting(), csLowerCase);
    EXPECT_EQ(copy->ValueCache()->Text(), "Counter=7\n");
    EXPECT_EQ(copy->CacheNumber(), 3);
    // The copy has a cache of its own.
    copy->ValueCache()->Add("Later=2");
    EXPECT_EQ(source->ValueCache()->Count(), 1);

    // From another kind of settings the cache stays.
    auto other = MakeOwned<TResizeSettings>(nullptr);
    copy->Assign(other.get());
    // The two entries are the assigned Counter=7 and the later Later=2.
    EXPECT_EQ(copy->ValueCache()->Count(), 2);
    // Assigning a rule to itself must not lose its state, which would happen if the target were
    // emptied before the source is read.
    copy->Assign(copy.get());
    EXPECT_EQ(copy->CacheNumber(), 3);
}

TEST(RenameSettings, NumberOffsetStartsAtOne) {
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    // Zero and negative offsets are raised to 1, the lowest number; larger values such as 7 pass
    // unchanged.
    for (int value : {0, -5}) {
        rule->SetNumberOffset(value);
        EXPECT_EQ(rule->NumberOffset(), 1) << value;
    }
    rule->SetNumberOffset(7);
    EXPECT_EQ(rule->NumberOffset(), 7);
}

TEST(RenameSettings, HandleCaseFollowsTheSetting) {
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    struct Case {
        TCaseSetting setting;
        const char* expected;
    };
    // The mixed-case input shows that csInitCap lowers the rest of each word as well as raising
    // its first letter. A space, an underscore and a dot each begin a new word, so the extension
    // turns into Jpg.
    for (const Case& c : {Case{csAsIs, "hOLIDAY at the_sea.JPG"}, Case{csUpperCase, "HOLIDAY AT THE_SEA.JPG"},
                          Case{csLowerCase, "holiday at the_sea.jpg"}, Case{csInitCap, "Holiday At The_Sea.Jpg"}}) {
        rule->SetCaseSetting(c.setting);
        std::string result;
        rule->HandleCase("hOLIDAY at the_sea.JPG", result);
        EXPECT_EQ(result, c.expected) << int(c.setting);
    }
}

TEST(RenameSettings, HandleInvalidCharactersCleansEveryPart) {
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    struct Case {
        const char* name;
        const char* replacement;
        const char* expected;
    };
    // Each forbidden character is replaced on its own, without merging neighbours: in <x>|"y" the
    // three characters between x and y become three dashes. An empty replacement simply removes
    // the character, and a part that is blank after trimming disappears along with its delimiter.
    const Case cases[] = {
        {"/a/ b /c:d?.jpg", "_", "/a/b/c_d_.jpg"},            // root kept, padded part trimmed
        {"\\a\\ b \\c:d?.jpg", "_", "/a/b/c_d_.jpg"},      // backslashes delimit too
        {"//server/share/x*y.jpg", "_", "//server/share/x_y.jpg"}, // the share stays in front
        {"a//b///c.jpg", "_", "a/b/c.jpg"},                    // empty parts dropped
        {"sub/<x>|\"y\".jpg", "-", "sub/-x---y-.jpg"},
        {"rel/name.jpg", "", "rel/name.jpg"},
        {"bad?name", "", "badname"},
        {"  /  ", "_", ""},
        {"", "_", ""},
    };
    for (const Case& c : cases) {
        rule->SetInvalidCharReplacement(c.replacement);
        // Starting from a non-empty string proves that the result is overwritten even when the
        // cleaned name is empty.
        std::string result = "stale";
        rule->HandleInvalidCharacters(c.name, result);
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST(RenameSettings, LoadMaskFromFileOnlyWhenTheFileExists) {
    testkit::TempDir dir;
    auto rule = MakeOwned<TRenameSettings>(nullptr);
    // An empty name, a missing folder and a missing file all return false and leave the mask as it
    // was.
    EXPECT_FALSE(rule->LoadMaskFromFile(""));
    EXPECT_FALSE(rule->LoadMaskFromFile(dir.File("missing/rule.txt")));
    EXPECT_FALSE(rule->LoadMaskFromFile(dir.File("rule.txt")));
    EXPECT_EQ(rule->Mask(), "%FileName.%FileExtension");
    testkit::WriteFileBytes(dir.File("rule.txt"), "%Date\n%Counter");
    EXPECT_TRUE(rule->LoadMaskFromFile(dir.File("rule.txt")));
    // The file has no newline at its end but the mask gains one: the text comes back with every
    // line terminated.
    EXPECT_EQ(rule->Mask(), "%Date\n%Counter\n");
}

TEST(RenameSettings, GroupFindsRulesIgnoringCase) {
    auto model = MakeOwned<TRenameSettingsModel>();
    auto* group = model->Settings();
    ASSERT_NE(group, nullptr);
    // Add returns a more general type; the cast relies on this group creating TRenameSettings.
    auto* first = static_cast<TRenameSettings*>(group->Add());
    first->SetName("Work");
    auto* holiday = static_cast<TRenameSettings*>(group->Add());
    holiday->SetName("Holiday");
    auto* second = static_cast<TRenameSettings*>(group->Add());
    second->SetName("holiday");
    // Two rules match when case is ignored, and the earlier one wins, at index 1. Neither is
    // spelled like the search text, so an exact comparison would find nothing.
    EXPECT_EQ(group->FindRule("HOLIDAY"), holiday);
    EXPECT_EQ(group->FindRule("work"), first);
    EXPECT_EQ(group->FindRule("Travel"), nullptr);
    EXPECT_EQ(group->Items(1), holiday);
}

} // namespace
} // namespace zf
