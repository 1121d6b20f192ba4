// uWallSched's settings and users: rights as a one-byte mask, the signed-in user held to the rights the
// catalog gave it, no clear password in any text a script reads, owned streams copied rather than
// replaced, and version matchings, thumbnail sizes and option masks as the C++ model answers them.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/sqlite/dbxom_dataset.h"
#include "effects/save_settings.h"
#include "helpers/files/md5_digest.h"
#include "macros/item_parse_mask.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/tests/user_rows.h"
#include "macros/tests/macro_fixture.h"
#include "model/users.h"
#include "rtl/memory_stream.h"
#include "rtl/typinfo.h"
#include "scripting/libraries/tests/model_script_run.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class UWallSchedSettings : public TMacroTest {
protected:
    // A signed-in user with the given level on each area; the model unit owns it.
    TcvUser* SignIn(int32_t level) {
        auto* user = Create<TcvUser>();
        user->SetGUID("{7E1A0C55-0000-4000-8000-00000000A001}");
        // Levels are set from C++, where the checks on a script's writes do not apply, so a test
        // can give the user any starting rights.
        for (TAuthorizationItem* area : Areas(user)) area->SetLevel(level);
        SetCurrentUser(user);
        return user;
    }
    static std::vector<TAuthorizationItem*> Areas(TcvUser* user) {
        TUserAuthorization* a = user->Authorization();
        return {a->Catalog(), a->User(), a->Image()};
    }
    // Runs the body with the user's own objects as script globals and returns the error text, or
    // 'no error'. MyCatalog and MyRights are parts of Me, not copies, so what a script writes
    // through them changes the signed-in user. A and U are declared for bodies that make objects
    // of their own.
    std::string Run(const std::string& body, TcvUser* user, std::vector<std::string>* lines = nullptr) {
        return ScriptError("uses uWallSched;\nvar A: TAuthorizationItem; U: TcvUser;\nbegin\n" + body + "\nend.", lines,
                           [&](TatPascalScripter& s) {
                               s.AddObject("Me", user, BoundClass("uWallSched", "tcvuser"));
                               s.AddObject("MyCatalog", user->Authorization()->Catalog(),
                                           BoundClass("uWallSched", "tauthorizationitem"));
                               s.AddObject("MyRights", user->Authorization(), BoundClass("uWallSched", "tuserauthorization"));
                           });
    }
};

TEST_F(UWallSchedSettings, TheRightsMaskGivesFlagsAndLevelForAUserTheCatalogAllows) {
    TcvUser* admin = SignIn(1000);
    // The script takes the catalog rights down to 0 and then up to 15, a raise that this GUID
    // allows even for the signed-in user.
    admin->SetGUID(MainAdminGUID);
    std::vector<std::string> lines;
    EXPECT_EQ(Run(R"(
  MyCatalog.Authorizations := 0;
  WriteLn(MyCatalog.Level);
  MyCatalog.Authorizations := 15;
  WriteLn(MyCatalog.Read); WriteLn(MyCatalog.Write); WriteLn(MyCatalog.Delete); WriteLn(MyCatalog.Owner);
  WriteLn(MyCatalog.Level);
  A := TAuthorizationItem.Create(nil);
  A.Authorizations := 4 + 496;
  WriteLn(A.Authorizations);
  WriteLn(A.Level);
  A.Level := 300;
  A.Read := False;
  WriteLn(A.Level); WriteLn(A.Authorizations);
  A.Free;)",
                  admin, &lines),
              "no error");
    // Mask 15 sets all four flags and gives level 400. 4 + 496 = 500 is cut to one byte, 500 - 256
    // = 244, of which only the 4 lies within mask 15, and the level is 200. Taking Read away from
    // level 300 clears the higher rights too, leaving 0 and 0.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "TRUE", "TRUE", "TRUE", "TRUE", "400", "244", "200", "0", "0"}));
    EXPECT_EQ(admin->Authorization()->Catalog()->Authorizations(), 15u) << "the script's value is the C++ object's";
}

TEST_F(UWallSchedSettings, AnOrdinaryUsersScriptCannotRaiseItsOwnRights) {
    TcvUser* user = SignIn(200);
    ASSERT_FALSE(user->IsAdmin());
    const std::string raise = "A script cannot raise the rights of the signed-in user";
    // The bodies try different ways up: mask, flag, level, whole objects, user type, GUID, and a
    // change of the current user. In the MyRights.Image case A may be given full rights freely, as
    // it is not part of the signed-in user; the error comes when it is assigned.
    const struct {
        const char* Body;
        std::string Error;
    } attempts[] = {
        {"MyCatalog.Authorizations := 15;", raise},
        {"MyCatalog.Owner := True;", raise},
        {"MyCatalog.Level := 400;", raise},
        {"MyCatalog.AllowAll;", raise},
        {"MyRights.AllowAll;", raise},
        {"A := TAuthorizationItem.Create(nil); A.AllowAll; MyRights.Image := A;", raise},
        {"Me.UserType := utAdmin;", raise},
        {"Me.GUID := '{3A7F92C5-D1B4-4E06-A3C8-95E2B7D04F61}';", "A script cannot change the GUID of the signed-in user"},
        {"U := TcvUser.Create(nil); U.GUID := '{3A7F92C5-D1B4-4E06-A3C8-95E2B7D04F61}';",
         "Only the built-in administrator may give a user its GUID"},
        {"U := TcvUser.Create(nil); CurrentUser := U;", "Only an administrator may change the current user"},
    };
    // One user serves all attempts, so the checks after each one also make sure that the next
    // starts from level 200 again.
    for (const auto& a : attempts) {
        EXPECT_EQ(Run(a.Body, user), a.Error) << a.Body;
        for (TAuthorizationItem* area : Areas(user)) EXPECT_EQ(area->Level(), 200) << a.Body;
        EXPECT_FALSE(user->IsAdmin()) << a.Body;
        EXPECT_FALSE(user->IsMainAdmin()) << a.Body;
        EXPECT_EQ(CurrentUser(), user) << a.Body;
    }
    // Lowering is the user's own choice, and other users' rights are not held.
    std::vector<std::string> lines;
    // Level 200 without Write falls to 100, and mask 2 is then accepted because it asks for no
    // more than that. U and A are not part of the signed-in user, so utAdmin and mask 15 go
    // through, and Me.IsAdmin stays FALSE.
    EXPECT_EQ(Run(R"(
  MyCatalog.Write := False;
  WriteLn(MyCatalog.Level);
  MyCatalog.Authorizations := 2;
  U := TcvUser.Create(nil);
  WriteLn(U.IsAdmin);
  U.UserType := utAdmin;
  A := TAuthorizationItem.Create(nil);
  A.Authorizations := 15;
  WriteLn(A.Level);
  WriteLn(Me.IsAdmin);
  U.Free; A.Free;)",
                  user, &lines),
              "no error");
    // A user the script makes starts without rights.
    EXPECT_EQ(lines, (std::vector<std::string>{"100", "FALSE", "400", "FALSE"}));
    EXPECT_EQ(user->Authorization()->Catalog()->Level(), 100);
}

// Every member that writes a whole object reaches the signed-in user through the one check of its rights:
// refused for an ordinary user, done for an administrator.
TEST_F(UWallSchedSettings, EveryMemberThatWritesTheSignedInUserIsHeldToItsRights) {
    // The source carries the administrator GUID, the admin type and full rights together, so a
    // route that copies even one of them would raise the target.
    auto admin = MakeOwned<TcvUser>();
    admin->SetGUID(MainAdminGUID);
    admin->SetUserType(utAdmin);
    admin->Authorization()->AllowAll();
    const std::string adminFile = FFiles.File("admin.user");
    admin->SaveToFile(adminFile);
    // The routes copy a whole user or a part of its rights, directly, as text, or through a stream
    // or file. The stream route sets Position back to 0 because saving leaves it at the end.
    const char* routes[] = {
        "Me.AssignButGUID(Admin);",
        "Me.Assign(Admin);",
        "Me.CleanAssign(Admin);",
        "Me.BaseAssign(Admin, True);",
        "Me.AssignButObjects(Admin);",
        "Me.FromString(Admin.AsString);",
        "S := TMemoryStream.Create; Admin.SaveToStream(S); S.Position := 0; Me.LoadFromStream(S); S.Free;",
        "Me.LoadFromFile(AdminFile);",
        // Texts and enumerations: every kind would reach the read-only OriginalIndex as well.
        "SmartAssign(Admin, Me, $1000788);",
        "MyCatalog.Assign(AdminCatalog);",
        "MyRights.Assign(AdminRights);",
    };
    auto run = [&](const std::string& route, TcvUser* user) {
        return ScriptError("uses Classes, uWallSched, cvdxGraphics;\nvar S: TMemoryStream;\nbegin\n" + route + "\nend.",
                           nullptr, [&](TatPascalScripter& s) {
                               s.AddObject("Me", user, BoundClass("uWallSched", "tcvuser"));
                               s.AddObject("MyCatalog", user->Authorization()->Catalog(),
                                           BoundClass("uWallSched", "tauthorizationitem"));
                               s.AddObject("MyRights", user->Authorization(), BoundClass("uWallSched", "tuserauthorization"));
                               s.AddObject("Admin", admin.get(), BoundClass("uWallSched", "tcvuser"));
                               s.AddObject("AdminCatalog", admin->Authorization()->Catalog(),
                                           BoundClass("uWallSched", "tauthorizationitem"));
                               s.AddObject("AdminRights", admin->Authorization(),
                                           BoundClass("uWallSched", "tuserauthorization"));
                               s.AddConstant("AdminFile", Variant(adminFile));
                           });
    };
    // Each route gets two fresh users, since a route that succeeds overwrites its target and a
    // refused one must be judged against untouched values.
    for (const char* route : routes) {
        TcvUser* user = SignIn(200);
        const std::string guid = user->GUID();
        // A refused copy must leave nothing behind, so rights, GUID and type are compared one by
        // one and a half-done copy is noticed.
        EXPECT_EQ(run(route, user), "A script cannot raise the rights of the signed-in user") << route;
        for (TAuthorizationItem* area : Areas(user)) EXPECT_EQ(area->Level(), 200) << route;
        EXPECT_EQ(user->GUID(), guid) << route;
        EXPECT_EQ(user->UserType(), utUser) << route;
        EXPECT_FALSE(user->IsAdmin()) << route;
        // Nor does the door the raise opened: a user of its own choice in its place.
        EXPECT_EQ(Run("U := TcvUser.Create(nil); CurrentUser := U;", user), "Only an administrator may change the current user")
            << route;
        EXPECT_EQ(CurrentUser(), user) << route;

        // The same statement must succeed for an administrator, which shows that the refusal above
        // came from the user's rights and not from a route that fails for everyone. Level 400 on
        // the three areas is enough for IsAdmin, without the built-in GUID.
        TcvUser* administrator = SignIn(400);
        ASSERT_TRUE(administrator->IsAdmin());
        EXPECT_EQ(run(route, administrator), "no error") << route;
    }
}

TEST_F(UWallSchedSettings, ACatalogRowFillsTheSignedInUserOnlyWithoutRaisingIt) {
    TcvUser* user = SignIn(200);
    const std::string guid = user->GUID();
    // One user goes through the rows in order, and the row that lowers it to 100 comes last, since
    // the two before it expect 200. The second row brings no rights at all and is refused for its
    // GUID alone.
    struct {
        Owned<TBufDataSet> Row;
        const char* Error;
        int32_t Level;
    } rows[] = {{UserRow(guid.c_str(), "A", 400, 400, 400), "A script cannot raise the rights of the signed-in user", 200},
                {UserRow(MainAdminGUID, "U", 0, 0, 0), "A script cannot raise the rights of the signed-in user", 200},
                {UserRow(guid.c_str(), "U", 100, 100, 100), "no error", 100}};
    for (auto& r : rows) {
        auto dataSet = MakeOwned<TDBXOMDataSet>();
        dataSet->SetDataSet(r.Row.get());
        EXPECT_EQ(ScriptError("uses uWallSched; begin Me.FillFromDataSet(Row); end.", nullptr,
                              [&](TatPascalScripter& s) {
                                  s.AddObject("Me", user, BoundClass("uWallSched", "tcvuser"));
                                  s.AddObject("Row", dataSet.get(), nullptr);
                              }),
                  r.Error);
        EXPECT_EQ(user->Authorization()->Catalog()->Level(), r.Level) << r.Error;
        EXPECT_EQ(user->GUID(), guid);
        EXPECT_FALSE(user->IsAdmin());
    }
}

TEST_F(UWallSchedSettings, TheBuiltInAdministratorIsAdminWhateverItsOwnerRights) {
    // With level 0 on the three areas, IsAdmin has to follow from the GUID set next. The same GUID
    // lets the script raise the catalog rights from 0 to 15, which gives level 400.
    TcvUser* user = SignIn(0);
    user->SetGUID(MainAdminGUID);
    std::vector<std::string> lines;
    EXPECT_EQ(Run("WriteLn(Me.IsMainAdmin); WriteLn(Me.IsAdmin); MyCatalog.Authorizations := 15; WriteLn(MyCatalog.Level);",
                  user, &lines),
              "no error");
    EXPECT_EQ(lines, (std::vector<std::string>{"TRUE", "TRUE", "400"}));
}

TEST_F(UWallSchedSettings, NoTextAScriptReadsOfAUserHoldsItsClearPassword) {
    const std::string clear = "Tr0ub4dor&3";
    TcvUser* user = SignIn(200);
    user->SetUserName("ann");
    user->SetFullUserName("Ann Example");
    // The user object is given the digest, and the last check looks for that digest among the
    // lines to prove that the password property was really read.
    user->SetUserPassword(Md5(clear));
    std::string body;
    int texts = 0;
    for (PPropInfo prop : GetPropList(TcvUser::StaticClass()))
        if (prop->IsText()) body += "WriteLn(Me." + prop->Name + ");\n", ++texts;
    ASSERT_GE(texts, 5);
    std::vector<std::string> lines;
    ASSERT_EQ(Run(body, user, &lines), "no error");
    ASSERT_EQ(lines.size(), static_cast<size_t>(texts));
    for (const std::string& line : lines) EXPECT_EQ(line.find(clear), std::string::npos) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), Md5(clear)), lines.end()) << "the digest is what scripts see";
}

TEST_F(UWallSchedSettings, OwnedStreamsAreCopiedAndSettingsAnswerAsTheModelDoes) {
    auto settings = MakeOwned<TSaveSettings>();
    TMemoryStream* owned = settings->PluginSettingsStream();
    // The stream lives on the stack, so settings that kept this pointer and later freed it would
    // crash; they have to copy its 4 bytes.
    TMemoryStream given;
    given.WriteBuffer("plug", 4);
    // S.Assign brings the plug-in stream along, hence the second 4. AddMatching returns the same
    // object that a later search for '{P}' finds. AddValue(1000) is limited to 300, and the name
    // follows the limited value as '300%'.
    auto lines = RunScript(R"(uses uWallSched;
var V: TVersionMatchSettings; M: TVersionPlaceHolderMatching; Sizes: TThumbSizeSettings; S: TSaveSettings;
begin
  Settings.PluginSettings := Given;
  WriteLn(Settings.PluginSettings.Size);
  Settings.OldFileName := '/pictures/old.jpg';
  S := TSaveSettings.Create(nil);
  S.Assign(Settings);
  WriteLn(S.PluginSettings.Size);
  S.Free;
  V := TVersionMatchSettings.Create(nil);
  WriteLn(V.MatchingForPlaceHolder('{P}') = nil);
  M := V.AddMatching('{P}', aphmCustomMask, '*.NEF');
  WriteLn(V.MatchingForPlaceHolder('{P}') = M);
  WriteLn(M.Mask);
  WriteLn(V.PlaceHolderMatchings.Items[0].MatchingType);
  WriteLn(V.PlaceHolderMatchings.HasDetectablePlaceHolders);
  V.Free;
  Sizes := TThumbSizeSettings.Create;
  WriteLn(Sizes.AddValue(1000).ThumbValue);
  WriteLn(Sizes.Items[0].Name);
  Sizes.Free;
end.)",
                           [&](TatPascalScripter& s) {
                               s.AddObject("Settings", settings.get(), BoundClass("uWallSched", "tsavesettings"));
                               s.AddObject("Given", &given, BoundClass("Classes", "tmemorystream"));
                           });
    EXPECT_EQ(lines, (std::vector<std::string>{"4", "4", "TRUE", "TRUE", "*.NEF", "aphmCustomMask", "TRUE", "300", "300%"}));
    EXPECT_EQ(settings->PluginSettingsStream(), owned) << "the settings keep the stream they free";
    // OldFileName in the script and SourceFileName in C++ reach one value.
    EXPECT_EQ(settings->SourceFileName(), "/pictures/old.jpg");
}

TEST_F(UWallSchedSettings, AnOptionsMaskExpandsAsTheMacroParserDoes) {
    auto options = MakeOwned<TOptions>();
    std::string expected;
    ParseMask(nullptr, "%ProgramName-x", options.get(), expected);
    // If the parser left the mask as it is, a script call that does nothing would pass too, so the
    // expansion must differ from its source.
    ASSERT_NE(expected, "%ProgramName-x");
    // 'plain' holds no macro and must come back unchanged.
    auto lines = RunScript("uses uWallSched; begin WriteLn(Options.ParseMask('%ProgramName-x')); WriteLn(Options.ParseMask('plain')); end.",
                           [&](TatPascalScripter& s) { s.AddObject("Options", options.get(), BoundClass("uWallSched", "toptions")); });
    EXPECT_EQ(lines, (std::vector<std::string>{expected, "plain"}));
}

} // namespace
} // namespace zf
