/*
 * Checks how the company, application and product names get their values and how they stay in step
 * with the settings store. The names are process-wide variables, and FSettings holds the values on
 * the store's side. InstallStore and EnsureSettingsStore come before any setter that should take
 * effect; without a store the setters leave the variables alone and the getters return them. With
 * a store, the setters write both sides and the getters answer from the store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "helpers/tests/settings_test_store.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using settings_test::TEnvScope;

using AppIdentity = settings_test::SettingsFixture;

TEST_F(AppIdentity, DefaultsFillOnlyWhatIsEmpty) {
    // Set beforehand to show that a filled name survives while the empty ones around it get
    // defaults.
    xomProductName = "Kept Title";
    SetDefaultAppIdentity();
    EXPECT_EQ(CompanyName, "Corvanta Systems, Inc.");
    EXPECT_EQ(ApplicationCode, "CVA");
    EXPECT_EQ(xomProductBaseName, "Corvanta");
    EXPECT_EQ(xomProductName, "Kept Title");
    // Linux programs carry no version resource: 0.0.0.0, the build part left out.
    EXPECT_EQ(xomProductVersion, "0.0.0");
    EXPECT_EQ(xomPlatform, "windows");
    // regex_match covers the whole text, so a lower-case digit or a 33rd character would fail.
    EXPECT_TRUE(std::regex_match(xomComputerGUID, std::regex("[0-9A-F]{32}"))) << xomComputerGUID;
    EXPECT_EQ(xomComputerGUID, TxomSystemInfo().MachineID());

    // The identity unit's names are the same variables.
    EXPECT_EQ(&xomCompany, &CompanyName);
    EXPECT_EQ(&xomApplicationCode, &ApplicationCode);

    // The machine identifier and the platform are set every time.
    CompanyName = "Someone Else";
    xomComputerGUID = "stale";
    xomPlatform = "stale";
    SetDefaultAppIdentity();
    EXPECT_EQ(CompanyName, "Someone Else");
    EXPECT_EQ(xomComputerGUID, TxomSystemInfo().MachineID());
    EXPECT_EQ(xomPlatform, "windows");
}

TEST_F(AppIdentity, ZuffaloIdentity) {
    testkit::TempDir data;
    // The sequence below leaves a real folder on disk, so the data home points into a temporary
    // directory.
    TEnvScope xdg("XDG_DATA_HOME", data.Path().string());
    InstallStore();
    SetDefaultAppIdentity();
    EnsureSettingsStore();
    // Replaces values that the defaults have already filled: the application code goes from CVA to
    // CVZFL, in the variable and in the store.
    SetProductIdentity();

    EXPECT_EQ(xomCompany, "Corvanta Systems, Inc.");
    EXPECT_EQ(xomApplicationCode, "CVZFL");
    EXPECT_EQ(GetApplicationCode(), "CVZFL");
    EXPECT_EQ(FSettings.ApplicationCode, "CVZFL");
    EXPECT_EQ(xomProductBaseName, "Zuffalo");
    EXPECT_EQ(xomProductName, "Zuffalo");
    EXPECT_EQ(xomProductVersion, "1.2.2.99");
    EXPECT_EQ(xomPlatform, "windows");
    EXPECT_EQ(DefaultDBName, "corvanta.cat.db");
    EXPECT_EQ(ComputerGUID, UniqueSystemID());
    EXPECT_FALSE(ComputerGUID.empty());

    const std::string appData = data.Path().string() + "/Corvanta Systems, Inc./";
    EXPECT_EQ(AppDataDir, appData);
    EXPECT_TRUE(std::filesystem::is_directory(appData));
    EXPECT_EQ(CatalogDir, appData + "Catalog/");
    EXPECT_EQ(ResourceDir, ApplicationDir() + "Resources/");
    EXPECT_EQ(PublicShortcutsFile, appData + "AppShortcuts.cvzfl");

    ClearProductIdentity();
    // The list holds pointers so that the loop reads the variables themselves after the clearing,
    // not copies taken earlier.
    for (const std::string* text :
         {&ComputerGUID, &AppDataDir, &CatalogDir, &ResourceDir, &PublicShortcutsFile, &DefaultDBName})
        EXPECT_EQ(*text, "");
}

TEST(AppIdentityVersion, VersionTextLeavesOutABuildOfZero) {
    struct Case {
        TFileVersion version;
        const char* text;
    };
    // Only a build part of zero is dropped; a zero elsewhere stays, as in 65535.0.10.65535.
    const Case cases[] = {
        {{1, 2, 3, 0}, "1.2.3"},
        {{1, 2, 3, 7}, "1.2.3.7"},
        {{0, 0, 0, 0}, "0.0.0"},
        {{65535, 0, 10, 65535}, "65535.0.10.65535"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileVersionText(c.version), c.text);
}

TEST_F(AppIdentity, WithoutAStoreTheSettersChangeNothing) {
    CompanyName = "Maker";
    ApplicationCode = "MK";
    SetApplicationCode("NEW");
    SetCompany("New Maker");
    // The old name given here matches the current one, so a mismatch cannot be the reason that
    // nothing changes.
    RenameCompany("Maker", "New Maker");
    EXPECT_EQ(GetApplicationCode(), "MK");
    EXPECT_EQ(GetCompany(), "Maker");
    EXPECT_EQ(CompanyName, "Maker");
}

TEST_F(AppIdentity, WithAStoreTheSettersSetBothAndTheGettersAskTheStore) {
    InstallStore();
    EnsureSettingsStore();
    SetApplicationCode("CVZFL");
    EXPECT_EQ(ApplicationCode, "CVZFL");
    EXPECT_EQ(FSettings.ApplicationCode, "CVZFL");

    SetCompany("New Maker");
    EXPECT_EQ(CompanyName, "New Maker");
    EXPECT_EQ(FSettings.Company, "New Maker");
    // A name of nothing but white space is refused, and both the variable and the store keep the
    // earlier one.
    for (const char* blank : {"", "   ", "\t\r\n"}) {
        SetCompany(blank);
        EXPECT_EQ(CompanyName, "New Maker");
        EXPECT_EQ(FSettings.Company, "New Maker");
    }

    // Another store of the process changed the service's values.
    FSettings.Company = "Service Company";
    FSettings.ApplicationCode = "SVC";
    // The variables were last set to "New Maker" and "CVZFL", so these answers can only come from
    // the store.
    EXPECT_EQ(GetCompany(), "Service Company");
    EXPECT_EQ(GetApplicationCode(), "SVC");
}

TEST_F(AppIdentity, RenameCompanyMovesTheSettings) {
    InstallStore();
    EnsureSettingsStore();
    SetCompany("Old Maker");
    // Written after SetCompany so that the value lands under the old company's keys. The later
    // reads pass 0 as the fallback, which tells a lost value from the stored 11.
    WriteToRegistry("Defaults", "Value", 11);

    RenameCompany("Old Maker", "New Maker");
    EXPECT_EQ(CompanyName, "New Maker");
    EXPECT_EQ(GetCompany(), "New Maker");
    EXPECT_EQ(ReadFromRegistry("Defaults", "Value", 0).AsInteger(), 11);
    // The rename is a move and not a copy: the old company's key for this section must be gone.
    EXPECT_EQ(FSettings.Keys.count("Software\\Old Maker\\CVA\\Defaults"), 0u);

    // A blank new name moves nothing and leaves the store at the old name; the variable takes it anyway.
    RenameCompany("New Maker", " ");
    EXPECT_EQ(FSettings.Company, "New Maker");
    EXPECT_EQ(CompanyName, " ");
    EXPECT_EQ(ReadFromRegistry("Defaults", "Value", 0).AsInteger(), 11);
}

} // namespace
} // namespace zf
