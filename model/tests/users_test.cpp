// Catalog users: the level arithmetic of a right, the administrator tests, the default password kept only
// as a digest, and the share path of a user.
#include <gtest/gtest.h>

#include "data/sqlite/dbxom_buf_dataset.h"
#include "model/tests/fake_volumes.h"
#include "model/tests/model_fixture.h"
#include "model/tests/user_rows.h"
#include "model/users.h"

namespace zf {
namespace {

// Checks how a right's level and its four flags turn into each other, then how users combine three
// such rights with their type and GUID. ExpectFlags compares an item with a TFlags row after each
// step, so a sequence of writes can be followed on one item. The user tests run on the settings
// fixture because the default password digest can come from a stored setting. Catalog rows are
// built in memory by UserRow, and shares are resolved against fake mounts.
struct TFlags {
    bool Read, Write, Delete, Owner;
};

// The step text is added to each message, since one test calls this several times and the line
// number here would not tell which call failed.
void ExpectFlags(const TAuthorizationItem& item, TFlags flags, const std::string& step) {
    EXPECT_EQ(item.Read(), flags.Read) << step;
    EXPECT_EQ(item.Write(), flags.Write) << step;
    EXPECT_EQ(item.Delete(), flags.Delete) << step;
    EXPECT_EQ(item.Owner(), flags.Owner) << step;
}

TEST(Rights, LevelsImplyFlags) {
    // Each full hundred up to 400 adds one flag, in the order read, write, delete, owner. The
    // level read back is that of the flags, so the remainder is lost: 250 gives read and write and
    // comes back as 200, 399 as 300, and 1000 as 400.
    const struct {
        int32_t Level;
        TFlags Flags;
        int32_t ReadBack;
    } levels[] = {{0, {false, false, false, false}, 0},     {99, {false, false, false, false}, 0},
                  {100, {true, false, false, false}, 100},  {250, {true, true, false, false}, 200},
                  {399, {true, true, true, false}, 300},    {400, {true, true, true, true}, 400},
                  {1000, {true, true, true, true}, 400}};
    auto item = MakeOwned<TAuthorizationItem>();
    for (const auto& l : levels) {
        item->SetLevel(l.Level);
        ExpectFlags(*item, l.Flags, std::to_string(l.Level));
        EXPECT_EQ(item->Level(), l.ReadBack) << l.Level;
    }
}

TEST(Rights, FlagWritesMoveTheLevelInSteps) {
    auto item = MakeOwned<TAuthorizationItem>();
    ExpectFlags(*item, {true, true, true, true}, "new");
    item->SetLevel(250);
    // Switching a flag on lifts the level to that flag's step: from 250 to 300, which leaves owner
    // off.
    item->SetDelete(true);
    ExpectFlags(*item, {true, true, true, false}, "delete on");
    // The higher rights depend on reading, so taking read away drops the level to 0 and clears
    // write and delete with it.
    item->SetRead(false);
    ExpectFlags(*item, {false, false, false, false}, "read off");
    EXPECT_EQ(item->Level(), 0);

    item->SetLevel(1000);
    // Taking a flag away leaves the step just below it: 300 here, even though the level was set to
    // 1000.
    item->SetOwner(false);
    ExpectFlags(*item, {true, true, true, false}, "owner off");
    EXPECT_EQ(item->Level(), 300);

    item->AllowAll();
    EXPECT_EQ(item->Level(), 400);
    // Asked twice, because reading the level must not change it.
    EXPECT_EQ(item->Level(), 400);
    item->SetWrite(false);
    ExpectFlags(*item, {true, false, false, false}, "write off");
}

TEST(Rights, TheFlagsSetAsOneByteDecideTheLevelAndTheNextStep) {
    auto item = MakeOwned<TAuthorizationItem>();
    item->SetAuthorizations(TAuthorizationItem::afRead | TAuthorizationItem::afWrite | TAuthorizationItem::afDelete |
                            TAuthorizationItem::afOwner);
    EXPECT_EQ(item->Level(), 400);
    // The value is cut to its low byte: 0x1F0 with the write flag becomes 0xF4. The upper four
    // bits are kept but do not affect the rights. Unlike a level, flags set this way do not fill
    // in the lower ones, so write stands without read and still gives 200.
    item->SetAuthorizations(0x1F0 | TAuthorizationItem::afWrite);
    EXPECT_EQ(item->Authorizations(), 0xF4u) << "one byte, higher flags kept";
    ExpectFlags(*item, {false, true, false, false}, "write alone");
    EXPECT_EQ(item->Level(), 200);
    // Stepping starts from the level of the flags just set, not from the level before them.
    item->SetLevel(1000);
    item->SetAuthorizations(TAuthorizationItem::afRead | TAuthorizationItem::afWrite | TAuthorizationItem::afDelete);
    item->SetRead(false);
    ExpectFlags(*item, {false, false, false, false}, "read off from 300");
    EXPECT_EQ(item->Level(), 0);
}

class Users : public TSettingsTest {};

TEST_F(Users, AdministratorsAndPasswords) {
    auto user = MakeOwned<TcvUser>();
    EXPECT_EQ(user->UserType(), utUser);
    EXPECT_TRUE(user->IsAdmin()); // a new user starts with every right
    // Losing a single right, on one of the three levels, is enough to end the administrator status
    // of a plain user.
    user->Authorization()->Image()->SetOwner(false);
    EXPECT_FALSE(user->IsAdmin());
    // The main administrator is known by GUID alone. The image right withdrawn above stays
    // withdrawn, as the copy at the end of the test shows, yet IsAdmin answers true.
    user->SetGUID(MainAdminGUID);
    EXPECT_TRUE(user->IsMainAdmin());
    EXPECT_TRUE(user->IsAdmin());

    // The default password is kept as a digest only.
    const std::string digest = user->UserPassword();
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    // Two new users share the same default, so a different value after the write below can only
    // come from the setting.
    EXPECT_EQ(MakeOwned<TcvUser>()->UserPassword(), digest);
    WriteToRegistry("Users", "DefaultPasswordDigest", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(MakeOwned<TcvUser>()->UserPassword(), "0123456789abcdef0123456789abcdef");

    auto copy = MakeOwned<TcvUser>();
    copy->Assign(user.get());
    // A new user would have this right, so false shows that it was copied; the catalog right next
    // to it stays untouched.
    EXPECT_FALSE(copy->Authorization()->Image()->Owner());
    EXPECT_TRUE(copy->Authorization()->Catalog()->Owner());
}

TEST_F(Users, DefaultShareIsKeptLocal) {
    TFakeVolumes volumes;
    volumes.Mount({"/srv/team", "nfs4", "fileserver:/export/team", 0, 0});
    auto user = MakeOwned<TcvUser>();
    // The server and export match the fake mount, so //fileserver/export/team becomes /srv/team
    // and the rest, /in, is appended. A share that no mount provides is kept as written.
    user->SetDefaultShare("//fileserver/export/team/in");
    EXPECT_EQ(user->DefaultShare(), "/srv/team/in");
    user->SetDefaultShare("//elsewhere/share/in");
    EXPECT_EQ(user->DefaultShare(), "//elsewhere/share/in");
}

TEST_F(Users, UsersAreReadFromCatalogRows) {
    // The -1 in the second row is stored as Null and read as level 0. The third row has no type
    // and no levels, but its GUID makes it an administrator with 400 everywhere checked, while its
    // type stays utUser.
    const struct {
        const char* GUID;
        const char* Type;
        int Catalog, User, Image;
        TcvUserType UserType;
        bool Admin;
        int32_t CatalogLevel, ImageLevel;
    } rows[] = {
        {"{U1}", "A", 400, 400, 400, utAdmin, true, 400, 400},
        {"{U2}", "U", 200, 100, -1, utUser, false, 200, 0},
        {MainAdminGUID, "", 0, 0, 0, utUser, true, 400, 400},
    };
    for (const auto& r : rows) {
        auto row = UserRow(r.GUID, r.Type, r.Catalog, r.User, r.Image);
        auto user = MakeOwned<TcvUser>();
        // The user is read from the dataset's current row, which UserRow leaves on the first and
        // only one.
        user->FillFromDataQuick(row.get());
        EXPECT_EQ(user->GUID(), r.GUID);
        EXPECT_EQ(user->UserName(), "ann");
        // The column is Null in the row and comes back as an empty string.
        EXPECT_EQ(user->FullUserName(), "");
        // The stored digest is taken over unchanged and replaces the default one.
        EXPECT_EQ(user->UserPassword(), "5f933566e6a228758725650790720349");
        EXPECT_EQ(user->UserType(), r.UserType) << r.GUID;
        EXPECT_EQ(user->IsAdmin(), r.Admin) << r.GUID;
        // An administrator gets every right: the levels were raised to 1000 and read back as 400.
        EXPECT_EQ(user->Authorization()->Catalog()->Level(), r.CatalogLevel) << r.GUID;
        EXPECT_EQ(user->Authorization()->Image()->Level(), r.ImageLevel) << r.GUID;
    }
}

} // namespace
} // namespace zf
