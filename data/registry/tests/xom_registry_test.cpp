/*
 * Runs the settings registry against real files for both of its back ends: the SQLite store used
 * when no switch is given, and the element tree file that -portable, -usb or -regFile selects. A
 * test builds the global service from a parameter list through UseService, then makes TxomRegistry
 * objects, which find that service by themselves. Since the service is global state, it is torn
 * down around each test, and a second UseService stands in for a new process reading what the
 * first one saved. Results are also checked from outside, through the raw accessor, a second
 * connection or the sqlite3 tool.
 */
#include "data/registry/xom_registry.h"
#include "data/registry/tests/registry_sqlite_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "framework/element_tree.h"
#include "framework/named_lock.h"
#include "helpers/app_folders.h"
#include "helpers/app_identity.h"
#include "rtl/string_utils.h"
#include "rtl/currency.h"
#include "rtl/memory_stream.h"
#include "rtl/string_list.h"
#include "testkit/sqlite3_tool.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using testkit::Sqlite3;

namespace fs = std::filesystem;

// The accessor's default store of this test program lives in a folder of its own, never in the home folder.
const testkit::TempDir& ConfigHome() {
    // Built on first use, so the initializer of kConfigHomeSet, which runs before main, already
    // gets a finished folder.
    static testkit::TempDir dir;
    return dir;
}
// Set during static initialization, so the variable is in place before a test asks for a default
// path. The last argument 1 replaces a value the user's environment already has, and setenv
// returns 0 on success, which SetUp asserts.
const bool kConfigHomeSet = [] { return ::setenv("XDG_CONFIG_HOME", ConfigHome().Path().c_str(), 1) == 0; }();
// The same for the application-data folder, which on a fresh machine does not exist yet.
const testkit::TempDir& DataHome() {
    static testkit::TempDir dir;
    return dir;
}
// DefaultAppDataDir is expected to lie under this path, so the variable has to be set before a
// test body asks for it.
const bool kDataHomeSet = [] { return ::setenv("XDG_DATA_HOME", DataHome().Path().c_str(), 1) == 0; }();

// Copies the list into a vector, so that one comparison covers count, order and content.
std::vector<std::string> ListItems(const TStrings* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->Count(); ++i)
        items.push_back(list->Strings(i));
    return items;
}

// A program in bin/ of a private folder, an application-data folder beside it, and the global service made
// from the parameters each test gives.
class SettingsRegistry : public ::testing::Test {
protected:
    // Creates bin/ and appdata/ but neither bin/USB_AppData nor store/; tests that need those
    // beforehand make them. Dropping the service here keeps one left by earlier code from
    // answering for this test.
    void SetUp() override {
        ASSERT_TRUE(kConfigHomeSet);
        fs::create_directories(FDir.Path() / "bin");
        fs::create_directories(FDir.Path() / "appdata");
        DoneRegistryService();
    }
    // Ends the service while FDir still exists; the fixture's members are destroyed after
    // TearDown.
    void TearDown() override { DoneRegistryService(); }

    // The application-data folder ends in a slash, as DefaultAppDataDir's result does, because a
    // bare file name is appended to it directly.
    TRegistryCommandLine CommandLine(std::vector<std::string> params) const {
        return {FDir.File("bin/zuffalo"), std::move(params), FDir.File("appdata") + "/"};
    }
    // The global service for these parameters; the accessor's store in the test's folder.
    TxomRegistryService* UseService(std::vector<std::string> params) {
        // Ends the current service first, so a second call in one test starts from what is on
        // disk. Tests that call this twice take the returned pointer anew.
        DoneRegistryService();
        InitRegistryService(CommandLine(std::move(params)));
        TxomRegistryService* service = RegistryService();
        // Just the accessor needs redirecting: the element back end has already chosen its file
        // from the command line. Without this line the tests would share the accessor's default
        // store and see one another's values.
        if (service->RegistryType() == xrtOperatingSystem) service->SetRegistryFile(StoreFile());
        return service;
    }
    std::string StoreFile() const { return FDir.File("store/registry.sqlite"); }

    testkit::TempDir FDir;
};

TEST_F(SettingsRegistry, CommandLineChoosesTheSettingsFile) {
    // The existing folder is created and the nowhere folder is not; that difference decides
    // whether a full path after -regFile is accepted.
    fs::create_directories(FDir.Path() / "existing");
    const std::string usb = FDir.File("bin/USB_AppData/xomRegistry.dat");
    const std::string fallback = FDir.File("bin/zuffalo.registry.dat");
    const std::string existing = FDir.File("existing/x.dat");
    const std::string nowhere = FDir.File("nowhere/x.dat");
    struct Case {
        std::vector<std::string> Params;
        uint8_t Mode;
        std::string File;
    };
    // Switches match in any letter case and file names are trimmed. A bare name goes to the
    // application-data folder, and a path ending in a slash gets the default file name. The last
    // usable -regFile wins, also over -portable; an unusable one leaves the earlier choice alone,
    // so first.dat followed by nowhere/x.dat gives appdata/first.dat. With no earlier choice the
    // file lands beside the program.
    const Case cases[] = {
        {{}, 0, ""},
        {{"-other", "value"}, 0, ""},
        {{"-PORTABLE"}, 1, usb},
        {{"-uSb"}, 1, usb},
        {{"-regFile", "settings.dat"}, 1, FDir.File("appdata/settings.dat")},
        {{"-REGFILE", "  settings.dat "}, 1, FDir.File("appdata/settings.dat")},
        {{"-regFile", FDir.File("existing") + "/"}, 1, FDir.File("existing/zuffalo.registry.dat")},
        {{"-regFile"}, 1, fallback},
        {{"-regFile", nowhere}, 1, fallback},
        {{"-portable", "-regFile", existing}, 1, existing},
        {{"-portable", "-regFile", nowhere}, 1, usb},
        {{"-regFile", existing, "-regFile", "later.dat"}, 1, FDir.File("appdata/later.dat")},
        {{"-regFile", "first.dat", "-regFile", nowhere}, 1, FDir.File("appdata/first.dat")},
    };
    for (const Case& c : cases) {
        std::string params;
        for (const std::string& p : c.Params)
            params += "[" + p + "] ";
        // Start values that no case expects, so an output the function leaves untouched fails the
        // comparison, even in the cases that expect 0 and an empty name.
        uint8_t mode = 9;
        std::string file = "x";
        GetRegistryFileName(CommandLine(c.Params), mode, file);
        EXPECT_EQ(mode, c.Mode) << params;
        EXPECT_EQ(file, c.File) << params;
    }
    EXPECT_TRUE(fs::is_directory(FDir.Path() / "bin" / "USB_AppData")); // made even before anything is saved
}

TEST_F(SettingsRegistry, ABareSettingsFileNameGoesIntoTheCompanysFolder) {
    const TRegistryCommandLine own = TRegistryCommandLine::FromProcess();
    EXPECT_EQ(own.AppDataDir, DefaultAppDataDir());
    EXPECT_TRUE(EndsStr(CompanyName + "/", own.AppDataDir)) << own.AppDataDir;
    EXPECT_TRUE(StartsStr(DataHome().Path().string(), own.AppDataDir)) << own.AppDataDir;
    uint8_t mode = 0;
    std::string file;
    // On a fresh machine the company's folder is made for it: never a file beside the program.
    fs::remove_all(own.AppDataDir);
    // Takes the process's own program file and folder but replaces the parameters, so the test
    // program's real arguments have no influence.
    GetRegistryFileName({own.ProgramFile, {"-regFile", "settings.dat"}, own.AppDataDir}, mode, file);
    EXPECT_EQ(file, DefaultAppDataDir() + "settings.dat");
    EXPECT_TRUE(fs::is_directory(own.AppDataDir));
}

// The settings hold sign-in tokens: the file the element back end writes is its owner's alone.
TEST_F(SettingsRegistry, TheSettingsFileIsWrittenForItsOwnerOnly) {
    // With the folder gone, the write has to create it again as well as the file.
    fs::remove_all(FDir.Path() / "appdata");
    UseService({"-regFile", "settings.dat"});
    // One Write is enough to get a file on disk, since the element back end saves by itself when
    // no update is open.
    MakeOwned<TxomRegistry>()->Write("K", "token", "secret");
    struct stat st {};
    ASSERT_EQ(::stat(FDir.File("appdata/settings.dat").c_str(), &st), 0);
    // The mask drops the file-type bits, leaving the permissions: 0600 is read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The missing folder must not push the service to its fallback file beside the program.
    EXPECT_FALSE(fs::exists(FDir.File("bin/zuffalo.registry.dat")));
}

// A settings file that is no store of ours is kept aside under a new name, never overwritten or joined; the
// service starts on built-in settings and says so once.
TEST_F(SettingsRegistry, ADamagedSettingsFileIsSetAsideAndTheServiceStarts) {
    // Three ways to be no store of ours: not a SQLite file at all, a valid SQLite file without our
    // tables, and a table with our name but other columns. The last shows that finding the table
    // name is not enough.
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;
    } cases[] = {
        {"random bytes", [](const std::string& f) { testkit::WriteFileBytes(f, std::string(3000, '\x9C')); }},
        {"a SQLite file of another program",
         [](const std::string& f) {
             Sqlite3(f, "create table photos (id integer primary key, path text);");
         }},
        {"our table with other columns",
         [](const std::string& f) { Sqlite3(f, "create table regKey (x text);"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting from an empty folder in every round keeps the numbered names of the previous
        // round from shifting the expected ".damaged-2".
        fs::remove_all(FDir.Path() / "store");
        fs::create_directories(FDir.Path() / "store");
        c.Make(StoreFile());
        // Something already lies under the first new name: it is left alone too.
        testkit::WriteFileBytes(StoreFile() + ".damaged", "older");
        // Kept to prove below that the file set aside is unchanged byte for byte.
        const std::string before = testkit::ReadFileBytes(StoreFile());
        // No notice may be pending here, or the one taken below could belong to an earlier
        // service.
        EXPECT_EQ(TakeSettingsNotice(), "");
        TxomRegistryService* service = UseService({});
        ASSERT_NE(service->Registry(), nullptr);
        auto reg = MakeOwned<TxomRegistry>();
        // The default comes back, so the new store is empty; the write and second read then show
        // that it works.
        EXPECT_EQ(reg->Read("K", "v", 5), Variant(5));
        reg->Write("K", "v", 6);
        EXPECT_EQ(reg->Read("K", "v", 5), Variant(6));
        EXPECT_EQ(testkit::ReadFileBytes(StoreFile() + ".damaged"), "older");
        // The name ".damaged" is taken, so the next free one, with the suffix -2, is used.
        EXPECT_EQ(testkit::ReadFileBytes(StoreFile() + ".damaged-2"), before);
        const std::string notice = TakeSettingsNotice();
        EXPECT_NE(notice.find(StoreFile() + ".damaged-2"), std::string::npos) << notice;
        EXPECT_NE(notice.find("built-in settings"), std::string::npos) << notice;
        EXPECT_EQ(TakeSettingsNotice(), "") << "said once";
    }
    // A readable store stays where it is, unannounced.
    UseService({});
    // The 6 was written in the last round of the loop, so this also shows that the replacement
    // store outlives its service.
    EXPECT_EQ(MakeOwned<TxomRegistry>()->Read("K", "v", 5), Variant(6));
    EXPECT_EQ(TakeSettingsNotice(), "");
}

TEST_F(SettingsRegistry, WithoutSwitchesTheAccessorKeepsTheSettings) {
    TxomRegistryService* service = UseService({});
    EXPECT_EQ(service->RegistryType(), xrtOperatingSystem);
    EXPECT_NE(service->Registry(), nullptr);
    EXPECT_EQ(service->Element(), nullptr);
    EXPECT_EQ(service->Company(), "Corvanta");
    EXPECT_EQ(service->ApplicationCode(), "XOMApplication");
    EXPECT_EQ(service->CriticalSection()->Name(), "RegistryService.Critical");
    auto reg = MakeOwned<TxomRegistry>();
    EXPECT_EQ(reg->RegistryKey("", ""), "\\Software\\Corvanta\\XOMApplication");
    // The accessor's path starts with a backslash and leaves the value name out, so "v" does not
    // appear. The element back end's form differs in both points.
    EXPECT_EQ(reg->RegistryKey("A\\B", "v"), "\\Software\\Corvanta\\XOMApplication\\A\\B");
    EXPECT_EQ(reg->Read("", "anything", 5), Variant(5)); // a fresh store
    EXPECT_EQ(reg->Read("Some\\Key", "anything", 5), Variant(5));
}

TEST_F(SettingsRegistry, SettingsAccessRoutinesReachTheInstalledRegistry) {
    UseService({});
    InstallSettingsStore();
    // Releasing the store leaves its factory installed, so the first write below has to bring
    // XOMReg into being by itself.
    ReleaseSettingsStore();
    WriteToRegistry("Defaults", "Greeting", Variant(std::string("Grüße")));
    WriteToRegistry("Defaults", "Count", Variant(12));
    EXPECT_NE(dynamic_cast<TxomRegistry*>(XOMReg), nullptr);
    // A registry of its own on the same service reads what the routines wrote.
    auto reg = MakeOwned<TxomRegistry>();
    EXPECT_EQ(VarToStr(reg->Read("Defaults", "Greeting", Variant(""))), "Grüße");
    EXPECT_EQ(ReadFromRegistry("Defaults", "Count", Variant(0)).AsInteger(), 12);
    EXPECT_EQ(ReadFromRegistry("Defaults", "Missing", Variant(7)).AsInteger(), 7);
    // The store goes before its factory is cleared, and both before TearDown ends the service they
    // work on.
    ReleaseSettingsStore();
    SetSettingsStoreFactory(nullptr);
}

TEST_F(SettingsRegistry, AccessorBackEndStoresEachVariantTypeAsDesigned) {
    UseService({});
    auto reg = MakeOwned<TxomRegistry>();
    reg->SetCompany("Corvanta");
    reg->SetApplicationCode("CVZFL");
    const std::string text = "Grüße, Привет, 日本語";
    reg->Write("Types", "int", 42);
    reg->Write("Types", "small", int16_t{-7});
    reg->Write("Types", "double", 2.5);
    reg->Write("Types", "date", VarFromDateTime(46000.25));
    reg->Write("Types", "bool", true);
    reg->Write("Types", "currency", Currency::FromRaw(12345));
    reg->Write("Types", "wide", Variant::FromText(text, varUString));
    reg->Write("Types", "plain", text); // a byte string is kept as it is
    reg->Write("Types", "int64", int64_t{1} << 40);
    reg->Write("Types", "byte", uint8_t{200});

    // What the accessor holds.
    TRegistry* os = RegistryService()->Registry();
    ASSERT_TRUE(os->OpenKey("\\Software\\Corvanta\\CVZFL\\Types", false));
    EXPECT_EQ(os->GetDataType("int"), rdInteger);
    EXPECT_EQ(os->GetDataType("double"), rdBinary);
    // A date is stored as the 8 bytes of its double. Reading relies on that size to tell a number
    // from other binary data.
    EXPECT_EQ(os->GetDataSize("date"), 8);
    EXPECT_EQ(os->ReadInteger("bool"), 1);
    // Wide text is stored as a marker followed by the hex digits of its UTF-8 bytes: 47 is G, 72
    // is r and C3BC is ü.
    EXPECT_EQ(os->ReadString("wide"),
              "~hex~4772C3BCC39F652C20D09FD180D0B8D0B2D0B5D1822C20E697A5E69CACE8AA9E");
    EXPECT_EQ(os->ReadString("plain"), text);
    // 2 to the power 40 does not fit a 4-byte integer, so it is kept as decimal text and also
    // comes back as text.
    EXPECT_EQ(os->ReadString("int64"), "1099511627776");
    // Values as another writer might leave them. Both text markers are undone on reading:
    // "~utf~abc" gives abc, and hex 61 62 63 gives abc too, even from an expandable string.
    os->WriteString("utf", "~utf~abc");
    os->WriteExpandString("expand", "~hex~616263");
    os->WriteBinaryData("long", "0123456789ABCDEF", 16);
    // One byte more than a double, so this must read as the binary marker and not as a date cut
    // from the first 8 bytes.
    os->WriteBinaryData("nine", "012345678", 9);
    os->WriteBinaryData("empty", "", 0);
    os->WriteInt64("typed64", 5); // no type the settings read
    // Written as a proper integer first, so the update below changes just the data to two bytes
    // while the value keeps its integer type.
    os->WriteInteger("short", 5);
    os->CloseKey();
    // An integer value whose data is not 4 bytes (another writer's) is no integer.
    Sqlite3(StoreFile(), "update regValue set data = x'0500' where name = 'short'");

    struct Case {
        const char* Name;
        Variant Expected;
        TVarType Type;
    };
    // The expected type counts as much as the value, since callers get back a different variant
    // type than they wrote: a bool returns as integer 1, a small integer as a plain one, and a
    // byte as text.
    const Case cases[] = {
        {"int", 42, varInteger},
        {"small", -7, varInteger},
        {"double", 2.5, varDate}, // floats come back as dates holding the number
        {"date", 46000.25, varDate},
        {"bool", 1, varInteger},
        {"currency", 0, varDate}, // the scaled integer's bytes, read as a date
        {"wide", text, varUString},
        {"plain", text, varUString},
        {"int64", "1099511627776", varUString},
        {"byte", "200", varUString},
        {"utf", "abc", varUString},
        {"expand", "abc", varUString},
        {"long", cBinaryID, varString},
        {"nine", cBinaryID, varString},
        {"empty", 0.0, varDate},
        {"typed64", "default", VarType(Variant("default"))},
    };
    for (const Case& c : cases) {
        // The default is a word none of the stored values holds, so a value that is skipped, as
        // typed64 is, shows up as this default.
        Variant v = reg->Read("Types", c.Name, "default");
        EXPECT_EQ(VarType(v), c.Type) << c.Name;
        // The raw 12345 read as a double is about 6e-320, no useful number to compare, so for
        // currency the type alone is checked.
        if (std::string(c.Name) != "currency") {
            EXPECT_TRUE(v == c.Expected) << c.Name << ": " << VarToStr(v);
        }
    }
    // A missing value and a missing key both give the caller's default, while the malformed value
    // below throws in spite of one.
    EXPECT_EQ(reg->Read("Types", "missing", 5), Variant(5));
    EXPECT_EQ(reg->Read("Missing", "int", "d"), Variant("d"));
    try {
        reg->Read("Types", "short", 0);
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid registry data type: \"short\"");
    }
}

TEST_F(SettingsRegistry, AccessorBackEndStreamsDeletesRenamesAndLists) {
    UseService({});
    auto reg = MakeOwned<TxomRegistry>();
    auto data = MakeOwned<TMemoryStream>();
    // The length is passed because the data begins with a zero byte, where a plain C string would
    // end.
    const std::string bytes("\x00\x01\x02\xFF\x10\x11\x12\x13\x14\x15", 10);
    data->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    reg->WriteStream("Blobs", "b", data.get()); // from position 0, whatever the position
    auto back = MakeOwned<TMemoryStream>();
    back->WriteBuffer("<", 1);
    EXPECT_TRUE(reg->ReadStream("Blobs", "b", back.get()));
    // The one byte already in the stream plus the ten stored ones.
    EXPECT_EQ(back->Size(), 11); // appended
    EXPECT_FALSE(reg->ReadStream("Blobs", "missing", back.get()));
    reg->Write("Blobs", "n", 3);
    EXPECT_FALSE(reg->ReadStream("Blobs", "n", back.get())); // no binary value

    // Writing to a nested key also creates the levels above it.
    reg->Write("Tree\\A\\B", "deep", 1);
    reg->Write("Tree\\A", "v", "x");
    reg->Write("Tree", "top", 2);
    auto list = MakeOwned<TStringList>();
    list->Add("stale");
    reg->EnumKeys("Tree", list.get());
    // The listing holds direct subkeys: neither B, one level deeper, nor the value "top" appears.
    EXPECT_EQ(ListItems(list.get()), std::vector<std::string>{"A"}); // cleared first
    reg->EnumValues("Tree\\A", list.get());
    EXPECT_EQ(ListItems(list.get()), std::vector<std::string>{"v"});
    reg->EnumKeys("Tree", nullptr);
    EXPECT_TRUE(reg->KeyExists("Tree", "A"));
    // KeyExists answers for values as well as for subkeys; "top" is a value.
    EXPECT_TRUE(reg->KeyExists("Tree", "top"));
    EXPECT_FALSE(reg->KeyExists("Tree", "none"));
    EXPECT_FALSE(reg->KeyExists("None", "A"));

    reg->Write("Tree", "other", 9);
    reg->Rename("Tree", "top", "other"); // replaces the existing value
    EXPECT_EQ(reg->Read("Tree", "other", 0), Variant(2));
    EXPECT_FALSE(reg->KeyExists("Tree", "top"));
    reg->Rename("Tree", "A", "Renamed");
    // Renaming a key carries its whole subtree along.
    EXPECT_EQ(reg->Read("Tree\\Renamed\\B", "deep", 0), Variant(1));
    reg->Rename("Tree", " ", "x"); // blank: nothing

    // Delete takes a subkey or a value by the same call. For a subkey everything beneath goes too.
    reg->Delete("Tree", "Renamed");
    EXPECT_FALSE(reg->KeyExists("Tree", "Renamed"));
    // Asks the tables directly, because rows left behind under a deleted parent could not be
    // reached through a path and would go unnoticed.
    EXPECT_EQ(Sqlite3(StoreFile(), "select count(*) from regKey where name in ('Renamed', 'B')"), "0");
    EXPECT_EQ(Sqlite3(StoreFile(), "select count(*) from regValue where name = 'deep' or name = 'v'"), "0");
    reg->Delete("Tree", "other");
    EXPECT_EQ(reg->Read("Tree", "other", "gone"), Variant("gone"));

    auto pairs = MakeOwned<TStringList>();
    pairs->Add("n=old");
    reg->EnumKeyValues("Blobs", pairs.get());
    // Unlike EnumKeys, this merges into the list by name: the old entry for n is updated in place
    // and therefore stays first, and b is added after it with a placeholder for its bytes.
    EXPECT_EQ(ListItems(pairs.get()), (std::vector<std::string>{"n=3", "b=<binary>"}));
}

TEST_F(SettingsRegistry, RenameOntoTheSameNameKeepsTheValue) {
    // The same expectations run on both back ends; the empty parameter list selects the accessor.
    for (const std::vector<std::string>& params : {std::vector<std::string>{}, std::vector<std::string>{"-Portable"}}) {
        SCOPED_TRACE(params.empty() ? "accessor" : "element tree");
        UseService(params);
        auto reg = MakeOwned<TxomRegistry>();
        registrytest::ExpectRenamesOntoTheSameNameKeepTheValue(reg.get());
    }
}

TEST_F(SettingsRegistry, RenameCompanyMovesTheBranch) {
    UseService({});
    auto reg = MakeOwned<TxomRegistry>();
    reg->Write("K", "v", 7);
    // A blank name is ignored; renaming to it would lose the company level of the path.
    reg->RenameCompany("  ");
    EXPECT_EQ(reg->Company(), "Corvanta");
    reg->RenameCompany("NewCo");
    EXPECT_EQ(reg->Company(), "NewCo");
    EXPECT_EQ(reg->Read("K", "v", 0), Variant(7));
    // The old branch is gone, so the settings were moved and not copied.
    EXPECT_FALSE(RegistryService()->Registry()->KeyExists("\\Software\\Corvanta"));
}

TEST_F(SettingsRegistry, AccessorBackupAndRestoreKeepTheCallersFileName) {
    UseService({});
    auto reg = MakeOwned<TxomRegistry>();
    // Nothing has been written yet, so there is no branch to export and the call reports failure.
    EXPECT_FALSE(reg->Backup(FDir.File("empty.txt"))); // no branch yet
    reg->Write("K", "v", 1);
    const std::string backup = FDir.File("backup.txt");
    // An existing file under the caller's name must not stop the backup.
    testkit::WriteFileBytes(backup, "old content");
    ASSERT_TRUE(reg->Backup(backup));
    EXPECT_TRUE(fs::exists(backup));
    EXPECT_FALSE(fs::exists(FDir.File("backup.reg")));
    reg->Write("K", "v", 2);
    reg->Write("K", "added", 3);
    ASSERT_TRUE(reg->Restore(backup));
    EXPECT_EQ(reg->Read("K", "v", 0), Variant(1));
    // Restore replaces the branch rather than merging into it, so a value added after the backup
    // disappears.
    EXPECT_EQ(reg->Read("K", "added", "none"), Variant("none"));
    EXPECT_FALSE(fs::exists(backup)); // a restore leaves the file under its ".reg" name
    EXPECT_TRUE(fs::exists(FDir.File("backup.reg")));
    EXPECT_FALSE(reg->Restore(FDir.File("missing.txt")));
}

TEST_F(SettingsRegistry, ElementBackEndMakesLevelsAndSurvivesReloading) {
    TxomRegistryService* service = UseService({"-Portable"});
    const std::string file = FDir.File("bin/USB_AppData/xomRegistry.dat");
    ASSERT_EQ(service->RegistryType(), xrtElement);
    EXPECT_EQ(service->Registry(), nullptr);
    EXPECT_EQ(service->FileName(), file);
    auto reg = MakeOwned<TxomRegistry>();
    // Here the path has no leading backslash and ends with the value name, because a value is an
    // element of the tree like the levels above it.
    EXPECT_EQ(reg->RegistryKey("My Key", "V"), "Software\\Corvanta\\XOMApplication\\My Key\\V");
    EXPECT_EQ(reg->Read("", "x", 5), Variant(5));

    reg->Write("My Key", "V", 42);
    reg->Write("My Key", "Text", Variant::FromText("Привет", varUString));
    reg->Write("Other", "Flag", true);
    TcvElement* root = service->Element();
    EXPECT_EQ(root->Name(), "xomRegistry");
    // The blank in "My Key" separates levels just as a backslash does, so the value lies under My,
    // then Key. That is why the checks below can list "My" and find "Key" in it.
    EXPECT_NE(root->FindHierarchyProp({"Software", "Corvanta", "XOMApplication", "My", "Key", "V"}, false),
              nullptr);
    auto list = MakeOwned<TStringList>();
    reg->EnumKeys("My", list.get());
    EXPECT_EQ(ListItems(list.get()), std::vector<std::string>{"Key"});
    list->Clear();
    reg->EnumValues("My Key", list.get());
    EXPECT_EQ(ListItems(list.get()), (std::vector<std::string>{"V", "Text"}));
    ASSERT_TRUE(fs::exists(file)); // AutoSave

    service = UseService({"-portable"}); // a new process, in effect
    ASSERT_NE(service->Element(), nullptr);
    EXPECT_EQ(service->Element()->Name(), "xomRegistry");
    auto again = MakeOwned<TxomRegistry>();
    // These values can come from the file alone, as the first service and its tree are gone.
    EXPECT_EQ(again->Read("My Key", "V", 0), Variant(42));
    EXPECT_EQ(again->Read("My Key", "Text", ""), Variant("Привет"));
    EXPECT_EQ(again->Read("Other", "Flag", false), Variant(true));
    EXPECT_TRUE(again->KeyExists("My", "Key"));
    EXPECT_TRUE(again->KeyExists("My Key", ""));

    again->Delete("My", "Key");
    EXPECT_EQ(again->Read("My Key", "V", 0), Variant(0));
    // Loading once more shows that the deletion was saved to the file and not just made in memory.
    service = UseService({"-portable"});
    EXPECT_FALSE(MakeOwned<TxomRegistry>()->KeyExists("My", "Key"));
}

TEST_F(SettingsRegistry, ElementBackEndSavesOnceAtTheOutermostEndUpdate) {
    const std::string file = FDir.File("appdata/settings.dat");
    UseService({"-regFile", "settings.dat"});
    auto reg = MakeOwned<TxomRegistry>();
    // Two nested updates: the explicit SaveToFile is held back while either is open, the first
    // EndUpdate takes the depth from 2 to 1 without saving, and the second writes the file.
    reg->BeginUpdate();
    reg->BeginUpdate();
    reg->Write("K", "a", 1);
    reg->SaveToFile();
    reg->EndUpdate();
    EXPECT_FALSE(fs::exists(file));
    reg->EndUpdate();
    EXPECT_TRUE(fs::exists(file));

    // A missing value read as a stream is left behind empty.
    auto stream = MakeOwned<TMemoryStream>();
    EXPECT_FALSE(reg->ReadStream("K", "nothing", stream.get()));
    EXPECT_TRUE(reg->KeyExists("K", "nothing"));
    stream->WriteBuffer("abc", 3);
    reg->WriteStream("K", "bin", stream.get());
    // An ordinary read of binary data gives the marker text; the bytes themselves come through
    // ReadStream.
    EXPECT_EQ(reg->Read("K", "bin", ""), Variant(cBinaryID));
    auto back = MakeOwned<TMemoryStream>();
    EXPECT_TRUE(reg->ReadStream("K", "bin", back.get()));
    EXPECT_EQ(back->Size(), 3);

    reg->Write("K", "b", 2);
    // The target exists with 2 and is replaced by the 1 from "a", the same rule as in the
    // accessor.
    reg->Rename("K", "a", "b");
    EXPECT_EQ(reg->Read("K", "b", 0), Variant(1));
    EXPECT_FALSE(reg->KeyExists("K", "a"));

    const std::string xml = FDir.File("branch.xml");
    ASSERT_TRUE(reg->Backup(xml));
    reg->Write("K", "b", 5);
    ASSERT_TRUE(reg->Restore(xml));
    EXPECT_EQ(reg->Read("K", "b", 0), Variant(1));
}

TEST_F(SettingsRegistry, ElementBackupWithoutABranchWritesNothing) {
    UseService({"-usb"});
    auto reg = MakeOwned<TxomRegistry>();
    // The service has a root element but nothing was written below it, so there is no branch to
    // save.
    EXPECT_FALSE(reg->Backup(FDir.File("none.xml")));
    EXPECT_FALSE(fs::exists(FDir.File("none.xml")));
}

TEST_F(SettingsRegistry, AnUnreadableSettingsFileLeavesAnEmptyTreeAndIsKept) {
    const std::string file = FDir.File("bin/USB_AppData/xomRegistry.dat");
    // The damaged file has to be in place before the service starts, so its folder is made by hand
    // here.
    fs::create_directories(FDir.Path() / "bin" / "USB_AppData");
    testkit::WriteFileBytes(file, std::string(100, '\x7F'));
    TxomRegistryService* service = UseService({"-portable"});
    ASSERT_NE(service->Element(), nullptr);
    EXPECT_EQ(service->Element()->Name(), "xomRegistry");
    EXPECT_EQ(MakeOwned<TxomRegistry>()->Read("K", "v", 5), Variant(5));
    // The next save writes a new file; the unreadable one is kept for its owner.
    MakeOwned<TxomRegistry>()->Write("K", "v", 6);
    EXPECT_EQ(testkit::ReadFileBytes(file + ".damaged"), std::string(100, '\x7F'));
    // Taking the notice also clears it, so it does not remain for a later test that expects none.
    EXPECT_NE(TakeSettingsNotice().find(file + ".damaged"), std::string::npos);
}

TEST_F(SettingsRegistry, WideStringReaderReadsAnyValueAsText) {
    UseService({});
    auto reg = MakeOwned<TxomRegistry>();
    reg->Write("K", "text", "Привет");
    // Opens the store file by itself with read access, without going through the global service.
    TWideStringRegistry reader(KEY_READ, StoreFile());
    EXPECT_EQ(reader.ReadWideString("Software\\Corvanta\\XOMApplication\\K", "text"), "Привет");
    // A missing value and a missing key both read as empty text, without an exception.
    EXPECT_EQ(reader.ReadWideString("Software\\Corvanta\\XOMApplication\\K", "missing"), "");
    EXPECT_EQ(reader.ReadWideString("Software\\Missing", "text"), "");
}

TEST_F(SettingsRegistry, TwoThreadsWritingAtOnceLoseNothing) {
    for (const bool element : {false, true}) {
        UseService(element ? std::vector<std::string>{"-usb"} : std::vector<std::string>{});
        constexpr int kCount = 100;
        // Both threads have a registry object of their own but share the one service. They switch
        // between a common key and a private one on every round, so a key changed by the other
        // thread in mid-write would put a value in the wrong place.
        auto writer = [&](int thread) {
            auto reg = MakeOwned<TxomRegistry>();
            // Keeps the element back end from writing its whole file on every one of the writes.
            reg->SetAutoSave(false);
            for (int i = 0; i < kCount; ++i) {
                reg->Write("Shared", "T" + std::to_string(thread) + "_" + std::to_string(i),
                           thread * 1000 + i);
                reg->Write("Thread" + std::to_string(thread), "V" + std::to_string(i), i);
            }
        };
        std::thread a(writer, 1), b(writer, 2);
        a.join();
        b.join();
        auto reg = MakeOwned<TxomRegistry>();
        auto names = MakeOwned<TStringList>();
        reg->EnumValues("Shared", names.get());
        // The names differ by thread, so a full count of 200 means no write replaced or lost
        // another.
        EXPECT_EQ(names->Count(), 2 * kCount) << element;
        for (int thread = 1; thread <= 2; ++thread)
            for (int i = 0; i < kCount; ++i) {
                // The values tell the threads apart: T1_5 holds 1005 and T2_5 holds 2005. The
                // default -1 is a number neither thread writes.
                EXPECT_EQ(reg->Read("Shared", "T" + std::to_string(thread) + "_" + std::to_string(i), -1),
                          Variant(thread * 1000 + i));
                EXPECT_EQ(reg->Read("Thread" + std::to_string(thread), "V" + std::to_string(i), -1),
                          Variant(i));
            }
    }
}

TEST_F(SettingsRegistry, ARunOfReadsSeesOneStateAndHoldsTheOtherThreadsBack) {
    // The program's database connections turn SQLite's shared cache on for the whole process.
    sqlite3_enable_shared_cache(1);
    // The shared-cache setting affects connections opened after it, so the service is started
    // below that call.
    UseService({});
    InstallSettingsStore();
    WriteToRegistry("Defaults", "Count", Variant(1));
    // Another connection to the same file, as another registry of this program or another program has.
    TRegistry other(KEY_ALL_ACCESS, StoreFile());
    const std::string path = XOMReg->RegistryKey("Defaults", "");
    // Writes through the second connection, outside the program's own settings routines and
    // whatever lock they take.
    auto writeOther = [&](int value) {
        ASSERT_TRUE(other.OpenKey(path, true));
        other.WriteInteger("Count", value);
        other.CloseKey();
    };
    std::atomic<bool> threadWrote = false;
    // Declared outside the block, because the thread can be joined only after the run of reads
    // ends: joining inside would wait for a writer that is itself waiting for the run.
    std::thread thread;
    {
        TSettingsReads reads;
        EXPECT_EQ(ReadFromRegistry("Defaults", "Count", Variant(0)), Variant(1));
        // The other connection's write succeeds while the run is open, yet the reads below must
        // still give 1.
        writeOther(2);
        {
            // A nested run shares the outer one's state, and its end must not end the outer run;
            // the read after this block checks that.
            TSettingsReads inner;
            EXPECT_EQ(ReadFromRegistry("Defaults", "Count", Variant(0)), Variant(1));
        }
        EXPECT_EQ(ReadFromRegistry("Defaults", "Count", Variant(0)), Variant(1));
        thread = std::thread([&] {
            WriteToRegistry("Defaults", "Thread", Variant(7));
            threadWrote = true;
        });
        // Gives the thread time to reach its write, so that a missing lock would show in the next
        // check.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(threadWrote);
        EXPECT_EQ(ReadFromRegistry("Defaults", "Thread", Variant(0)), Variant(0));
    }
    thread.join();
    // Once the run has ended, the next read sees the other connection's 2.
    EXPECT_EQ(ReadFromRegistry("Defaults", "Count", Variant(0)), Variant(2));
    EXPECT_EQ(ReadFromRegistry("Defaults", "Thread", Variant(0)), Variant(7));
    // No transaction was left open: this thread writes, and the other program sees it.
    WriteToRegistry("Defaults", "Count", Variant(3));
    ASSERT_TRUE(other.OpenKeyReadOnly(path));
    EXPECT_EQ(other.ReadInteger("Count"), 3);
    other.CloseKey();
    ReleaseSettingsStore();
    // A store without a shared look reads as before inside a run.
    UseService({"-usb"});
    InstallSettingsStore();
    WriteToRegistry("Defaults", "Count", Variant(4));
    {
        TSettingsReads reads;
        // The element tree offers no such common state, so the run must simply let reads through.
        EXPECT_EQ(ReadFromRegistry("Defaults", "Count", Variant(0)), Variant(4));
    }
    ReleaseSettingsStore();
    SetSettingsStoreFactory(nullptr);
}

TEST_F(SettingsRegistry, NamesWithQuotesAndSqlAreStoredLiterally) {
    UseService({});
    auto reg = MakeOwned<TxomRegistry>();
    const std::string key = "It's \"quoted\"; drop table regKey;--";
    const std::string name = "100% '_' \"x\"";
    reg->Write(key, name, "kept");
    EXPECT_EQ(reg->Read(key, name, ""), Variant("kept"));
    // The stored name starts with "100%", so a lookup that treated the percent sign or a prefix as
    // a match would wrongly find it.
    EXPECT_EQ(reg->Read(key, "100", "no"), Variant("no"));
    auto list = MakeOwned<TStringList>();
    reg->EnumKeys("", list.get());
    // The blanks and quotes stay inside one key name here, in contrast to the element back end,
    // where a blank starts a new level.
    EXPECT_EQ(ListItems(list.get()), std::vector<std::string>{key});
    // Besides surviving the drop statement inside the key name, the file must still be a sound
    // database.
    EXPECT_EQ(Sqlite3(StoreFile(), "pragma integrity_check"), "ok");
}

} // namespace
} // namespace zf
