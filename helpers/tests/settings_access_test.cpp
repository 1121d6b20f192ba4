#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "helpers/settings_access.h"
#include "helpers/tests/settings_test_store.h"
#include "rtl/currency.h"
#include "rtl/memory_stream.h"

namespace zf {
namespace {

using settings_test::SettingsFixture;
using settings_test::TTestSettingsStore;

// Type, text and, for floats, the exact number: what a round trip must keep.
std::string Describe(const Variant& v) {
    std::string text = VarTypeAsText(VarType(v)) + ":" + VarToStr(v);
    if (VarIsFloat(v) || VarType(v) == varDate) text += "=" + std::to_string(v.AsDouble());
    return text;
}

using SettingsAccess = SettingsFixture;

TEST_F(SettingsAccess, EveryValueKindRoundTripsThroughTheStore) {
    InstallStore();
    const std::vector<Variant> values = {
        Variant(int16_t(-1234)),
        Variant(int32_t(2147483647)),
        Variant(int64_t(9007199254740993)), // beyond 32 bits
        Variant(true),
        Variant(false),
        Variant(1.5f),
        Variant(0.1),
        Variant(Currency::FromRaw(-123456789)),
        VarFromDateTime(45000.75),
        Variant("plain text"),
        Variant::FromText("Grüße ✓ 日本語", varOleStr),
        Variant::FromText("", varUString),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string name = "Value" + std::to_string(i);
        WriteToRegistry("Kinds\\Nested", name, values[i]);
        EXPECT_EQ(Describe(ReadFromRegistry("Kinds\\Nested", name, Null())), Describe(values[i])) << name;
    }
    EXPECT_EQ(FSettings.Keys["Software\\Corvanta Systems, Inc.\\CVA\\Kinds\\Nested"].size(), values.size());
}

TEST_F(SettingsAccess, MissingOrEmptyValuesGiveTheDefaultExactly) {
    InstallStore();
    WriteToRegistry("Defaults", "Present", 7);
    WriteToRegistry("Defaults", "Blank", Variant());
    struct Case {
        const char* key;
        const char* name;
        Variant defaultValue;
    };
    const Case cases[] = {
        {"Nowhere", "Present", 42},         // missing key
        {"Defaults", "Absent", "fallback"}, // missing value
        {"Defaults", "Blank", 2.5},         // stored value reads as empty
        {"Defaults", "Absent", Variant()},  // an empty default stays empty
        {"Defaults", "Absent", Null()},     {"Defaults", "Absent", Variant(true)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ReadFromRegistry(c.key, c.name, c.defaultValue)), Describe(c.defaultValue))
            << c.key << "/" << c.name;
    EXPECT_EQ(Describe(ReadFromRegistry("Defaults", "Present", 0)), Describe(7));
}

TEST_F(SettingsAccess, RoutinesForwardTheirArgumentsUnchanged) {
    InstallStore();
    WriteToRegistry("Tree\\A", "v1", 1);
    WriteToRegistry("Tree\\B", "v2", 2);
    WriteToRegistry("Tree", "top", 3);
    FSettings.Log.clear();

    EXPECT_TRUE(RegistryKeyExists("Tree", "A"));
    EXPECT_TRUE(RegistryKeyExists("Tree", "top"));
    EXPECT_FALSE(RegistryKeyExists("Tree", "C"));
    EXPECT_FALSE(RegistryKeyExists("NoSuchKey", "A"));

    Owned<TStringList> list = MakeOwned<TStringList>();
    EnumKeysFromRegistry("Tree", list.get());
    EXPECT_EQ(list->CommaText(), "A,B");
    EnumValuesFromRegistry("Tree", list.get());
    EXPECT_EQ(list->CommaText(), "top");

    RenameRegistryValue("Tree", "top", "renamed");
    EXPECT_EQ(ReadFromRegistry("Tree", "renamed", 0).AsInteger(), 3);
    DeleteFromRegistry("Tree", "A");       // a sub-key
    DeleteFromRegistry("Tree", "renamed"); // a value
    EnumKeysFromRegistry("Tree", list.get());
    EXPECT_EQ(list->CommaText(), "B");
    EXPECT_FALSE(RegistryKeyExists("Tree", "renamed"));

    EXPECT_TRUE(BackupRegistry("/tmp/backup ü.dat"));
    EXPECT_TRUE(RestoreRegistry("/tmp/backup ü.dat"));
    EXPECT_EQ(RegistryKey(), "Software\\Corvanta Systems, Inc.\\CVA");

    const std::vector<std::string> expected = {"KeyExists(Tree,A)",
                                               "KeyExists(Tree,top)",
                                               "KeyExists(Tree,C)",
                                               "KeyExists(NoSuchKey,A)",
                                               "EnumKeys(Tree,)",
                                               "EnumValues(Tree,)",
                                               "Rename(Tree,top>renamed)",
                                               "Read(Tree,renamed)",
                                               "Delete(Tree,A)",
                                               "Delete(Tree,renamed)",
                                               "EnumKeys(Tree,)",
                                               "KeyExists(Tree,renamed)",
                                               "Backup(/tmp/backup ü.dat,)",
                                               "Restore(/tmp/backup ü.dat,)"};
    EXPECT_EQ(FSettings.Log, expected);
}

TEST_F(SettingsAccess, StreamsRoundTripAndAMissingOneReadsFalse) {
    InstallStore();
    const std::string bytes("\x00\x01\xFF binary\r\n", 12);
    Owned<TMemoryStream> source = MakeOwned<TMemoryStream>();
    source->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    WriteStreamToRegistry("Blobs", "Data", source.get());

    Owned<TMemoryStream> target = MakeOwned<TMemoryStream>();
    ASSERT_TRUE(ReadStreamFromRegistry("Blobs", "Data", target.get()));
    std::string read(static_cast<size_t>(target->Size()), '\0');
    target->SetPosition(0);
    target->ReadBuffer(read.data(), static_cast<int64_t>(read.size()));
    EXPECT_EQ(read, bytes);

    Owned<TMemoryStream> untouched = MakeOwned<TMemoryStream>();
    EXPECT_FALSE(ReadStreamFromRegistry("Blobs", "Missing", untouched.get()));
    EXPECT_EQ(untouched->Size(), 0);
}

TEST_F(SettingsAccess, WithoutAStoreReadsGiveDefaultsAndWritesDoNothing) {
    WriteToRegistry("Defaults", "Value", 1);
    EXPECT_EQ(Describe(ReadFromRegistry("Defaults", "Value", "default")), Describe("default"));
    EXPECT_FALSE(RegistryKeyExists("Defaults", "Value"));
    Owned<TStringList> list = MakeOwned<TStringList>();
    list->Add("stale");
    EnumKeysFromRegistry("Defaults", list.get());
    EXPECT_EQ(list->Count(), 0);
    list->Add("stale");
    EnumValuesFromRegistry("Defaults", list.get());
    EXPECT_EQ(list->Count(), 0);
    EnumKeysFromRegistry("Defaults", nullptr); // no list: nothing to fill
    EnumValuesFromRegistry("Defaults", nullptr);
    Owned<TMemoryStream> stream = MakeOwned<TMemoryStream>();
    EXPECT_FALSE(ReadStreamFromRegistry("Defaults", "Value", stream.get()));
    EXPECT_FALSE(BackupRegistry("/tmp/none.dat"));
    EXPECT_EQ(RegistryKey(), "");
    EXPECT_FALSE(SettingsStoreCreated);
    EXPECT_EQ(XOMReg, nullptr);
}

TEST_F(SettingsAccess, TheStoreIsCreatedOnceWithTheIdentityAndAfterReleaseOnFirstUseAgain) {
    InstallStore();
    CompanyName = "Maker Ltd";
    ApplicationCode = "MKR";
    EXPECT_FALSE(SettingsStoreCreated);
    WriteToRegistry("Defaults", "Kept", "yes");
    EXPECT_TRUE(SettingsStoreCreated);
    ReadFromRegistry("Defaults", "Kept", "");
    EXPECT_EQ(FSettings.StoresCreated, 1);
    EXPECT_EQ(FSettings.Company, "Maker Ltd");
    EXPECT_EQ(FSettings.ApplicationCode, "MKR");
    EXPECT_EQ(RegistryKey(), "Software\\Maker Ltd\\MKR");

    ReleaseSettingsStore();
    EXPECT_EQ(FSettings.StoresFreed, 1);
    EXPECT_EQ(XOMReg, nullptr);
    // Backup, restore and the key never create the store.
    EXPECT_FALSE(BackupRegistry("/tmp/backup.dat"));
    EXPECT_FALSE(RestoreRegistry("/tmp/backup.dat"));
    EXPECT_EQ(RegistryKey(), "");
    EXPECT_EQ(FSettings.StoresCreated, 1);
    EXPECT_EQ(std::count(FSettings.Log.begin(), FSettings.Log.end(), "Backup(/tmp/backup.dat,)"), 0);

    // A read creates a fresh store, which hands over the identity as it is now.
    CompanyName = "Other Maker";
    EXPECT_EQ(VarToStr(ReadFromRegistry("Defaults", "Kept", "")), "");
    EXPECT_EQ(FSettings.StoresCreated, 2);
    EXPECT_EQ(FSettings.Company, "Other Maker");
}

TEST_F(SettingsAccess, AStoreCreatedBeforeTheIdentityGetsTheMakersDefaults) {
    InstallStore();
    EnsureSettingsStore();
    EXPECT_EQ(FSettings.Company, "Corvanta Systems, Inc.");
    EXPECT_EQ(FSettings.ApplicationCode, "CVA");
}

TEST_F(SettingsAccess, AStorePutInPlaceOfTheSharedOneReceivesTheCalls) {
    InstallStore();
    EnsureSettingsStore();
    settings_test::TTestSettings otherSettings;
    TxomSettingsStore* original = XOMReg;
    XOMReg = Create<TTestSettingsStore>(otherSettings);
    WriteToRegistry("Script", "Value", 5);
    EXPECT_EQ(ReadFromRegistry("Script", "Value", 0).AsInteger(), 5);
    EXPECT_EQ(otherSettings.Log.size(), 2u);
    XOMReg->Free();
    XOMReg = original;
    EXPECT_EQ(ReadFromRegistry("Script", "Value", 0).AsInteger(), 0);
}

TEST_F(SettingsAccess, StoreErrorsReachTheCaller) {
    InstallStore();
    EXPECT_THROW(WriteToRegistry("Locked", "Value", 1), EOSError);
}

TEST_F(SettingsAccess, TheStoredLanguageIsAppliedWhenTheStoreIsCreated) {
    struct Case {
        std::optional<std::string> stored; // nullopt: never written
        std::string current;
        std::string applied;
    };
    const Case cases[] = {
        {"de", "en", "de"}, {"DE", "en", "DE"},         {"xx", "de", "en"},
        {"", "de", "en"},   {std::nullopt, "fr", "fr"}, {std::nullopt, "pt", "en"},
    };
    for (const Case& c : cases) {
        settings_test::TTestSettings settings;
        SetSettingsStoreFactory([&]() -> TxomSettingsStore* { return Create<TTestSettingsStore>(settings); });
        std::vector<std::string> applied;
        SetLanguageHooks({[&] { return c.current; },
                          [] {
                              return std::vector<std::string>{"en", "de", "fr"};
                          },
                          [&](const std::string& code) { applied.push_back(code); }});
        if (c.stored)
            settings.Keys["Software\\Corvanta Systems, Inc.\\CVA\\Defaults"]["Language"] = *c.stored;
        EnsureSettingsStore();
        EXPECT_EQ(applied, std::vector<std::string>{c.applied})
            << c.stored.value_or("(none)") << " " << c.current;
        ReleaseSettingsStore();
    }
}

} // namespace
} // namespace zf
