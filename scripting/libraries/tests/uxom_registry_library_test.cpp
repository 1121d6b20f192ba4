// The uXOMRegistry library: a script reads, writes and enumerates settings through the store the host
// publishes as "Registry", backs them up to a ".reg" file and restores them into an empty settings store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/registry/registry_service.h"
#include "data/registry/xom_registry.h"
#include "script_lines.h"
#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "testkit/temp_dir.h"

namespace zf {
namespace {

using libtest::RunScript;
using libtest::ScriptError;

namespace fs = std::filesystem;

// The accessor's default store of this test program lives in a folder of its own, never in the home folder.
const testkit::TempDir& RegistryConfigHome() {
    static testkit::TempDir dir;
    return dir;
}
const bool kRegistryConfigHomeSet = [] { return ::setenv("XDG_CONFIG_HOME", RegistryConfigHome().Path().c_str(), 1) == 0; }();

class UXOMRegistryLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kRegistryConfigHomeSet);
        fs::create_directories(FDir.Path() / "appdata");
        UseStore("first/registry.sqlite");
    }
    void TearDown() override {
        FStore.reset();
        DoneRegistryService();
    }
    // The global service on the operating-system kind, its store in the test's folder; a new store object.
    void UseStore(const std::string& storeFile) {
        FStore.reset();
        DoneRegistryService();
        InitRegistryService(TRegistryCommandLine{FDir.File("bin/zuffalo"), {}, FDir.File("appdata") + "/"});
        ASSERT_EQ(RegistryService()->RegistryType(), xrtOperatingSystem);
        RegistryService()->SetRegistryFile(FDir.File(storeFile));
        FStore.reset(Create<TxomRegistry>());
    }
    // Runs the script with the store published as "Registry", as the program's scripter does.
    std::vector<std::string> Run(const std::string& source) {
        RegisterProgramLibraries();
        TatPascalScripter s;
        s.AddObject("Registry", FStore.get(),
                    const_cast<TatClass*>(LoadScripterLibrary("uXOMRegistry")->FindClass("txomregistry")));
        return RunScript(s, source);
    }

    testkit::TempDir FDir;
    Owned<TxomRegistry> FStore;
};

TEST_F(UXOMRegistryLibrary, WriteReadEnumerateBackUpAndRestoreIntoAnEmptyStore) {
    std::string backup = FDir.File("settings.reg");
    auto lines = Run(R"(
uses SysUtils, Classes, uXOMRegistry;
var L: TStringList;
begin
  Registry.Write('Export\Jpeg', 'Quality', 85);
  Registry.Write('Export\Jpeg', 'Title', 'Harbour');
  Registry.Write('Export\Png', 'Level', 6);
  WriteLn(IntToStr(Registry.Read('Export\Jpeg', 'Quality', 0)) + ' ' + Registry.Read('Export\Jpeg', 'Title', '') + ' ' +
    Registry.Read('Export\Jpeg', 'Missing', 'default'));
  L := TStringList.Create;
  Registry.EnumKeys('Export', L);
  L.Sort;
  WriteLn(L.CommaText);
  L.Clear;
  Registry.EnumKeyValues('Export\Jpeg', L);
  L.Sort;
  WriteLn(L.CommaText);
  Registry.EnumKeys('Export', nil);
  L.Free;
  Registry.Rename('Export\Jpeg', 'Title', '  ');
  WriteLn(BoolToStr(Registry.KeyExists('Export\Jpeg', 'Title'), True) + ' ' + BoolToStr(Registry.Backup(')" + backup + R"('), True));
end.)");
    std::vector<std::string> expected{"85 Harbour default", "Jpeg,Png", "Quality=85,Title=Harbour", "True True"};
    EXPECT_EQ(lines, expected);
    ASSERT_TRUE(fs::exists(backup));
    std::string text = testkit::ReadFileBytes(backup);
    // The accessor's own text form: names in hexadecimal ("Quality" here).
    EXPECT_EQ(text.rfind("ZFREG1", 0), 0u) << text;
    EXPECT_NE(text.find("5175616C697479"), std::string::npos) << text;

    UseStore("second/registry.sqlite");
    lines = Run(R"(
uses SysUtils, uXOMRegistry;
begin
  WriteLn(Registry.Read('Export\Jpeg', 'Title', 'empty'));
  WriteLn(BoolToStr(Registry.Restore(')" + backup + R"('), True));
  WriteLn(IntToStr(Registry.Read('Export\Jpeg', 'Quality', 0)) + ' ' + Registry.Read('Export\Jpeg', 'Title', '') + ' ' +
    IntToStr(Registry.Read('Export\Png', 'Level', 0)));
  WriteLn(BoolToStr(Registry.Element.Element = nil, True));
  WriteLn(Registry.RegistryKey);
end.)");
    expected = {"empty", "True", "85 Harbour 6", "True", "\\Software\\" + FStore->Company() + "\\" + FStore->ApplicationCode()};
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace zf
