// The image model's start and end: the values read from the settings store, the built-in user, the shared
// lists and mappings, and what the end writes back; a second start after an end works the same.
#include <gtest/gtest.h>

#include <fstream>

#include "helpers/app_folders.h"
#include "helpers/settings_access.h"
#include "model/options.h"
#include "model/sidecars.h"
#include "model/tests/model_fixture.h"
#include "model/users.h"
#include "rtl/string_list.h"
#include "xmp/schema/meta_mappings.h"

namespace zf {
namespace {

// Builds on the settings fixture alone, because these tests must store settings or set a user
// before the model unit starts. Each test therefore starts and ends the unit itself.
class ModelUnit : public TSettingsTest {
protected:
    // Called before the first InitImageModelUnit of a test, so the picture formats are registered
    // by the time the unit starts. They stay registered when the unit is ended and started again.
    void StartFormats() {
        InitBitmapFormats();
        InitImageFormats();
    }
    void TearDown() override {
        DoneBitmapFormats();
        TSettingsTest::TearDown();
    }
};

TEST_F(ModelUnit, DefaultsWithoutStoredSettings) {
    StartFormats();
    InitImageModelUnit();
    EXPECT_TRUE(UNCFileNames);
    EXPECT_FALSE(HackedCanonPSSupport);
    EXPECT_EQ(UniqueFileNameSettings.NumberLength, 3);
    EXPECT_EQ(UniqueFileNameSettings.PreSeparator, "(");
    EXPECT_EQ(UniqueFileNameSettings.PostSeparator, ")");
    EXPECT_FALSE(UniqueFileNameSettings.MultiDotted);
    EXPECT_FALSE(PublicVerifyOnCopy);
    EXPECT_EQ(ThumbInterpolation, 6);
    EXPECT_EQ(PublicOptions, nullptr);
    // The whole set is compared, so an additional default member fails the check just as a missing
    // one does.
    EXPECT_TRUE(FullSyncState == (TSyncState{cvcsDBXmp, cvcsCatLabels, cvcsVersions}));
    EXPECT_EQ(WatermarksFolder, DefaultAppDataDir() + "Watermarks/");
    EXPECT_EQ(RenameRulesFile, DefaultAppDataDir() + "RenameRules.imb");

    ASSERT_NE(CurrentUser(), nullptr);
    EXPECT_TRUE(CurrentUser()->IsMainAdmin());
    EXPECT_TRUE(CurrentUser()->IsAdmin());
    EXPECT_EQ(CurrentUser()->UserName(), "Admin");
    EXPECT_EQ(CurrentUser()->FullUserName(), "Administrator");

    ASSERT_EQ(ImageXMPMapping->Count(), 5);
    // Items count from 0, so this is the last of the five mappings.
    EXPECT_EQ(ImageXMPMapping->Items(4)->MetaField(), "dc:creator");
    EXPECT_EQ(ImageXMPMapping->Items(4)->NameSpace(), "http://purl.org/dc/elements/1.1/");
    EXPECT_EQ(ImageIPTCMapping->Items(2)->MetaField(), "Copyright");
    EXPECT_EQ(UnSaveableExtensions->Count(), 54);
    EXPECT_EQ(SupportedMusicExtensions->Count(), 8);
    EXPECT_GT(SupportedExtensions->Count(), 5);
    EXPECT_GE(SupportedExtensions->IndexOf(".jpg"), 0);
    // The list holds picture formats the program can open by extension; .THM must not be among
    // them.
    EXPECT_EQ(SupportedExtensions->IndexOf(".THM"), -1);
    EXPECT_GT(SidecarExtensions->Count(), 7);
    EXPECT_EQ(CollectionSortCaptions[csImageName], "Headline");
    EXPECT_EQ(CollectionFilterCaptions[cfNotCataloged], "Not cataloged");
    EXPECT_EQ(VersionMatchingCaptions[aphmNone], "No Matching");
    DoneImageModelUnit();
}

TEST_F(ModelUnit, StoredSettingsAreReadAndPreviewModeWritten) {
    // The settings are read while the unit starts, so they have to be stored first. The value 2
    // must come out as false although it is not zero; further down, 1 comes out as true.
    WriteToRegistry("", "VerifyOnCopy", 2);
    WriteToRegistry("", "UNCFileNames", false);
    WriteToRegistry("", "ThumbInterpolator", 3);
    WriteToRegistry("UniqueFileNameSettings", "NumberLength", 5);
    WriteToRegistry("UniqueFileNameSettings", "PreSeparator", "_");
    WriteToRegistry("UniqueFileNameSettings", "MultiDotted", 1);
    StartFormats();
    InitImageModelUnit();
    EXPECT_FALSE(PublicVerifyOnCopy);
    EXPECT_FALSE(UNCFileNames);
    EXPECT_EQ(ThumbInterpolation, 3);
    EXPECT_EQ(UniqueFileNameSettings.NumberLength, 5);
    EXPECT_EQ(UniqueFileNameSettings.PreSeparator, "_");
    EXPECT_TRUE(UniqueFileNameSettings.MultiDotted);
    PreviewMode = true;
    DoneImageModelUnit();
    // The fallback is the opposite of the expected value, here 0 against 1 and at the end of the
    // test 1 against 0, so a value that was never written would fail the check.
    EXPECT_EQ(ReadFromRegistry("", "PreviewMode", 0).AsInteger(), 1);
    EXPECT_EQ(CurrentUser(), nullptr);
    EXPECT_EQ(SidecarExtensions, nullptr);

    WriteToRegistry("", "VerifyOnCopy", 1);
    // Only the model unit is started again.
    InitImageModelUnit();
    EXPECT_TRUE(PublicVerifyOnCopy);
    // The store holds 1 at this point and the variable was true before the end, yet the start
    // leaves it false: the stored mode is not taken over.
    EXPECT_FALSE(PreviewMode);
    ASSERT_NE(CurrentUser(), nullptr);
    DoneImageModelUnit();
    EXPECT_EQ(ReadFromRegistry("", "PreviewMode", 1).AsInteger(), 0);
}

TEST_F(ModelUnit, AUserSetBeforeTheStartIsKept) {
    StartFormats();
    // Set before the start, this user takes the place of the built-in Admin, which the unit
    // provides only when there is no current user.
    auto* user = Create<TcvUser>();
    user->SetUserName("Ann");
    SetCurrentUser(user);
    InitImageModelUnit();
    EXPECT_EQ(CurrentUser(), user);
    auto* other = Create<TcvUser>();
    // From here on the first pointer is dangling and must not be used.
    SetCurrentUser(other); // the unit frees the one it held
    EXPECT_EQ(CurrentUser(), other);
    // Ending the unit also clears the current user, so the test deletes neither of the two itself.
    DoneImageModelUnit();
    EXPECT_EQ(CurrentUser(), nullptr);
}

TEST_F(ModelUnit, ShippedRenameRulesAreCopiedOnce) {
    StartFormats();
    std::filesystem::create_directories(DefaultAppDataDir());
    const std::string shipped = DefaultAppDataDir() + "RenameRules.imbinst";
    const std::string rules = DefaultAppDataDir() + "RenameRules.imb";
    // The shipped rules are copied only where no rules file exists, so one left in the folder
    // would keep the first start from copying.
    std::filesystem::remove(rules);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the unit starts.
    std::ofstream(shipped) << "shipped";
    InitImageModelUnit();
    DoneImageModelUnit();
    EXPECT_EQ(testkit::ReadFileBytes(rules), "shipped");
    // Stands for rules the user has changed. The second start finds the file present and must
    // leave it alone, even though the shipped one is still there.
    std::ofstream(rules) << "mine";
    InitImageModelUnit();
    DoneImageModelUnit();
    EXPECT_EQ(testkit::ReadFileBytes(rules), "mine");
    std::filesystem::remove(rules);
    std::filesystem::remove(shipped);
}

} // namespace
} // namespace zf
