// uPublic: scripts read the program's version, folders and constants, and their changes to the folders
// are what the program reads afterwards; a message silenced by the user stays silent.
#include <gtest/gtest.h>

#include "helpers/app_identity.h"
#include "helpers/settings_access.h"
#include "model/tests/model_fixture.h"
#include "scripting/libraries/tests/model_script_run.h"

namespace zf {
namespace {

using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class UPublicLibrary : public TSettingsTest {
protected:
    void SetUp() override {
        TSettingsTest::SetUp();
        FSavedVersion = xomProductVersion;
        FSavedAppData = AppDataDir;
    }
    void TearDown() override {
        xomProductVersion = FSavedVersion;
        AppDataDir = FSavedAppData;
        TSettingsTest::TearDown();
    }
    std::string FSavedVersion;
    std::string FSavedAppData;
};

TEST_F(UPublicLibrary, IdentityAndConstantsReadAsTheProgramKeepsThem) {
    xomProductVersion = "1.2.2.99";
    auto lines = RunScript(R"(uses SysUtils, UPUBLIC;
begin
  WriteLn(VersionCode); WriteLn(uPublic.VersionCode);
  WriteLn(IntToStr(clHighBlue) + ' ' + IntToStr(clLowBlue) + ' ' + ThumbExtension);
  if IsServerEdition then WriteLn('server') else WriteLn('desktop');
  AppDataDir := '/srv/pictures data/';
  WriteLn(AppDataDir);
end.)");
    EXPECT_EQ(lines, (std::vector<std::string>{"1.2.2.99", "1.2.2.99", "15883008 16750399 .thm", "desktop",
                                               "/srv/pictures data/"}));
    EXPECT_EQ(AppDataDir, "/srv/pictures data/");
}

TEST_F(UPublicLibrary, ConstantsCannotBeAssigned) {
    EXPECT_EQ(ScriptError("uses uPublic; begin ThumbExtension := '.jpg'; end."),
              "Cannot assign a value to constant 'ThumbExtension'");
}

TEST_F(UPublicLibrary, ASilencedMessageIsNotShownAgain) {
    WriteToRegistry("AskOnce", "IDscript-notice", true);
    // Shown, it would need a display and an answer; silenced, it returns at once.
    EXPECT_EQ(ScriptError("uses uPublic; begin SayOnce('script-notice', 'Once only'); WriteLn('after'); end."), "no error");
}

} // namespace
} // namespace zf
