/*
 * Exercises a transfer profile against real files in a temporary folder: one profile is stored, a
 * second one loads the file, and the second is compared with what the first held.
 * ExpectSetUpValues gives the expected state of an unchanged profile. Further tests cover the
 * early returns of loading and storing, the values filled in per transfer method, and the rename
 * settings object that a profile hands out.
 */
#include "transfer/framework/transfer_profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "effects/rename_settings.h"
#include "effects/resize_settings.h"
#include "framework/element_tree.h"
#include "helpers/files/windows_folders.h"
#include "helpers/system_info.h"
#include "rtl/string_list.h"
#include "testkit/run_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

// The values a profile holds after construction. The checks are EXPECT ones, so one run reports
// each differing value instead of stopping at the first. A changed default in TTransferProfile has
// to be changed here too.
void ExpectSetUpValues(TTransferProfile* p) {
    EXPECT_EQ(p->RenameMask(), "%FileName.%FileExtension");
    EXPECT_TRUE(p->RenameUnique());
    TResizeSettings* r = p->ResizeOptions();
    EXPECT_FALSE(r->Enabled());
    EXPECT_EQ(r->Width(), 900);
    EXPECT_EQ(r->Height(), 900);
    EXPECT_EQ(r->WidthDisplayUnit(), suPixel);
    EXPECT_EQ(r->HeightDisplayUnit(), suPixel);
    EXPECT_DOUBLE_EQ(r->Resolution(), 200.0);
    EXPECT_EQ(r->ResolutionDisplayUnit(), suInch);
    EXPECT_FALSE(r->EnlargeSmallImages());
    EXPECT_TRUE(r->Proportional());
    EXPECT_TRUE(r->MaintainRatio());
    EXPECT_TRUE(r->Interpolated());
    EXPECT_EQ(r->Filter(), ifHighQuality);
    EXPECT_EQ(r->ProportionalSetting(), rsAuto);
    EXPECT_FALSE(p->EachAsNewMessage());
    EXPECT_TRUE(p->UseICM());
    EXPECT_EQ(p->MailMethod(), tmMAPI);
    EXPECT_TRUE(p->UseVerify());
    EXPECT_TRUE(p->Sidecars());
    EXPECT_FALSE(p->RemoveGPS());
    EXPECT_TRUE(p->GenerateTags());
    EXPECT_EQ(p->SharpeningLevel(), 0);
    EXPECT_TRUE(p->AskAlbum());
    EXPECT_EQ(p->ExcludedXMP()->Count(), 0);
    EXPECT_EQ(p->AuthenticateSettings()->Count(), 0);
    EXPECT_EQ(p->HintText(), "");
}

TEST(TransferProfile, ANewProfileStoredAndLoadedKeepsItsSetUpValues) {
    testkit::TempDir dir;
    // Neither "deep" nor "folder" exists in the new temporary folder, so StoreProfile has to make
    // both levels before it can write.
    const std::string file = dir.File("deep/folder/fb_profile.cvzuff");
    auto stored = MakeOwned<TTransferProfile>(nullptr);
    stored->StoreProfile(file);
    // Fatal on purpose: without the file LoadProfile returns early, and the comparisons below
    // would fail for a misleading reason.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(stored->ProfileFileName(), file);

    // A profile changed in every way reads the set-up values back from the file.
    auto loaded = MakeOwned<TTransferProfile>(nullptr);
    // These values differ from the set-up ones, for example width 10 against 900 and sharpening
    // level 4 against 0, so a property that the load skips shows up as a mismatch.
    loaded->SetRenameMask("%Title");
    loaded->SetRenameUnique(false);
    loaded->ResizeOptions()->SetWidth(10);
    loaded->ResizeOptions()->SetResolution(72.0);
    loaded->ResizeOptions()->SetFilter(ifBox);
    loaded->SetMailMethod(tmFlickr);
    loaded->SetSharpeningLevel(4);
    // The stored file has no sign-in keys. ExpectSetUpValues wants a count of 0, which holds only
    // because LoadProfile clears the settings before it reads.
    loaded->AuthenticateSettings()->SetProp("Token", Variant(std::string("old")));
    loaded->LoadProfile(file);
    ExpectSetUpValues(loaded.get());
    EXPECT_EQ(loaded->ProfileFileName(), file);
}

// Each value set here differs from that of a new profile, so a property lost on the way cannot
// pass by its default. The set covers an enum, booleans, a nested object, a string list, text
// beyond ASCII and free-form sign-in keys.
TEST(TransferProfile, StoredValuesComeBack) {
    testkit::TempDir dir;
    const std::string file = dir.File("p.cvzuff");
    auto stored = MakeOwned<TTransferProfile>(nullptr);
    stored->SetMailMethod(tmFacebook);
    stored->SetUseICM(false);
    stored->ResizeOptions()->SetEnabled(true);
    stored->ResizeOptions()->SetWidth(1600);
    stored->ExcludedXMP()->Add("photoshop:City");
    stored->SetHintText("für Anna");
    stored->AuthenticateSettings()->SetProp("AlbumID", Variant(std::string("123")));
    stored->AuthenticateSettings()->SetProp("Authenticated", Variant(true));
    stored->StoreProfile(file);

    auto loaded = MakeOwned<TTransferProfile>(nullptr);
    loaded->LoadProfile(file);
    EXPECT_EQ(loaded->MailMethod(), tmFacebook);
    EXPECT_FALSE(loaded->UseICM());
    EXPECT_TRUE(loaded->ResizeOptions()->Enabled());
    EXPECT_EQ(loaded->ResizeOptions()->Width(), 1600);
    // Fatal, because reading entry 0 below needs a list that has one.
    ASSERT_EQ(loaded->ExcludedXMP()->Count(), 1);
    EXPECT_EQ(loaded->ExcludedXMP()->Strings(0), "photoshop:City");
    EXPECT_EQ(loaded->HintText(), "für Anna");
    EXPECT_EQ(VarToStr(loaded->AuthenticateSettings()->GetProp("AlbumID")), "123");
    EXPECT_TRUE(loaded->AuthenticateSettings()->GetProp("Authenticated").AsBoolean());
}

// A profile keeps the service's access token: only its owner reads it, whether new or written by an older
// version readable by all, as `stat` reports.
TEST(TransferProfile, AStoredProfileIsReadableByItsOwnerOnly) {
    testkit::TempDir dir;
    const std::string fresh = dir.File("new.cvzuff"), old = dir.File("old.cvzuff");
    // The old content is no profile at all. Storing must replace it without trying to read it.
    testkit::WriteFileBytes(old, "an older profile");
    // Set explicitly so that the starting mode is 0644 whatever the umask of the test process is.
    std::filesystem::permissions(old, std::filesystem::perms(0644));
    auto profile = MakeOwned<TTransferProfile>(nullptr);
    profile->AuthenticateSettings()->SetProp("AccessToken", Variant(std::string("secret")));
    profile->StoreProfile(fresh);
    profile->StoreProfile(old);
    // `stat` prints one mode per line in the order of its arguments, so the first 600 belongs to
    // the new file and the second to the one that began as 0644.
    EXPECT_EQ(testkit::MustRunTool("stat -c %a '" + fresh + "' '" + old + "'"), "600\n600\n");
    auto loaded = MakeOwned<TTransferProfile>(nullptr);
    // Loading the overwritten file shows that a complete profile took the place of the old text
    // and that its owner can still read it.
    loaded->LoadProfile(old);
    EXPECT_EQ(VarToStr(loaded->AuthenticateSettings()->GetProp("AccessToken")), "secret");
}

// A load replaces the sign-in settings instead of merging into them; otherwise the token of one
// account could stay next to the album of another.
TEST(TransferProfile, SignInKeysMissingFromTheFileDoNotSurviveALoad) {
    testkit::TempDir dir;
    const std::string file = dir.File("p.cvzuff");
    auto stored = MakeOwned<TTransferProfile>(nullptr);
    stored->AuthenticateSettings()->SetProp("AlbumID", Variant(std::string("77")));
    stored->StoreProfile(file);

    auto loaded = MakeOwned<TTransferProfile>(nullptr);
    loaded->AuthenticateSettings()->SetProp("Token", Variant(std::string("stale")));
    loaded->AuthenticateSettings()->SetProp("Authenticated", Variant(true));
    loaded->LoadProfile(file);
    TcvElement* settings = loaded->AuthenticateSettings();
    // One key in the file and two others in memory: a merge would give 3, a replacement gives 1.
    EXPECT_EQ(settings->Count(), 1);
    EXPECT_EQ(VarToStr(settings->GetProp("AlbumID")), "77");
    EXPECT_EQ(settings->FindProp("Token"), nullptr);
    EXPECT_EQ(settings->FindProp("Authenticated"), nullptr);
}

// Both calls give up without an exception, so the only visible sign of failure is that
// ProfileFileName keeps its former value.
TEST(TransferProfile, MissingFilesAndUnmakeableFoldersChangeNothing) {
    testkit::TempDir dir;
    auto profile = MakeOwned<TTransferProfile>(nullptr);
    profile->SetRenameMask("%Kept");
    // LoadProfile returns before it clears the sign-in settings or touches the name, so the
    // changed mask survives.
    profile->LoadProfile(dir.File("none.cvzuff"));
    EXPECT_EQ(profile->RenameMask(), "%Kept");
    EXPECT_EQ(profile->ProfileFileName(), "");

    // A folder below a plain file cannot be made.
    testkit::WriteFileBytes(dir.File("plain"), "x");
    profile->StoreProfile(dir.File("plain/sub/p.cvzuff"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("plain/sub")));
    EXPECT_EQ(profile->ProfileFileName(), "");
}

// The table holds the methods that need no data from the machine: the web services get a JPEG
// mask, the others keep theirs. The folder method follows separately, since its expected values
// depend on the computer.
TEST(TransferProfile, MethodDefaults) {
    const struct {
        TTransferMethod Method;
        const char* Mask;
    } cases[] = {{tmMAPI, "%Name"},
                 {tmSMTP, "%Name"},
                 {tmFTP, "%Name"},
                 {tmFlickr, "%FileName.jpg"},
                 {tmFacebook, "%FileName.jpg"},
                 {tmSkyvessa, "%FileName.jpg"},
                 {tmChoose, "%Name"}};
    for (const auto& c : cases) {
        auto profile = MakeOwned<TTransferProfile>(nullptr);
        // This mask is neither the default nor the JPEG one, so an untouched mask can be told from
        // a rewritten one.
        profile->SetRenameMask("%Name");
        profile->SetMailMethod(c.Method);
        profile->ApplyMethodDefaults();
        EXPECT_EQ(profile->RenameMask(), c.Mask) << c.Method;
        EXPECT_EQ(profile->AuthenticateSettings()->Count(), 0) << c.Method;
    }

    auto folder = MakeOwned<TTransferProfile>(nullptr);
    folder->SetMailMethod(tmFolder);
    folder->ApplyMethodDefaults();
    TcvElement* settings = folder->AuthenticateSettings();
    const std::string pictures = WindowsMyPicturesDir();
    EXPECT_EQ(VarToStr(settings->GetProp("UserName")), GetLocalMachineName());
    EXPECT_TRUE(settings->GetProp("Authenticated").AsBoolean());
    EXPECT_EQ(VarToStr(settings->GetProp("AlbumID")), pictures);
    // Works out the album name without the helpers that the profile uses. "/home/u/Pictures/" is
    // cut to "/home/u/Pictures", whose filename is "Pictures"; with the slash left on, filename()
    // would be empty. The size check keeps a plain "/" from becoming an empty string.
    std::string trimmed = pictures;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    EXPECT_EQ(VarToStr(settings->GetProp("AlbumName")), std::filesystem::path(trimmed).filename().string());
    // The folder method leaves the mask alone, so the set-up value is still there.
    EXPECT_EQ(folder->RenameMask(), "%FileName.%FileExtension");
}

// The profile creates its rename settings once and refreshes them on each RenameSettings call. A
// pointer from an earlier call stays usable, but shows a later mask only after the next call.
TEST(TransferProfile, RenameSettingsAreOneObjectThatFollowsTheProfile) {
    auto profile = MakeOwned<TTransferProfile>(nullptr);
    TRenameSettings* first = profile->RenameSettings();
    EXPECT_EQ(first->Mask(), "%FileName.%FileExtension");
    EXPECT_TRUE(first->Unique());
    profile->SetRenameMask("%Title_%Counter");
    profile->SetRenameUnique(false);
    TRenameSettings* second = profile->RenameSettings();
    // Compares addresses: the second call must return the same object, not an equal copy.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Mask(), "%Title_%Counter");
    EXPECT_FALSE(second->Unique());
}

} // namespace
} // namespace zf
