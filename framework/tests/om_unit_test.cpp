/*
 * Checks the process-wide objects of the unit, namely the service, the trash bin and the debug
 * lists, through a full cycle of finalisation and initialisation, and then the debug line, user
 * and settings classes on objects of their own. The globals are shared by the tests in this
 * program, so a test that tears them down or blocks debugging has to restore them before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/om_service.h"
#include "framework/om_unit.h"

namespace zf {

// Nothing here calls OMInitialization, so the globals must already exist when the test starts.
TEST(OMUnit, GlobalsAfterInitialisation) {
    ASSERT_NE(OMService, nullptr);
    ASSERT_NE(TrashBin, nullptr);
    EXPECT_EQ(TrashBin->Name(), "Trashbin");
    EXPECT_EQ(TrashBin->Count(), 0);
    EXPECT_EQ(TrashBin->ItemClass(), TOMObject::StaticClass());
    EXPECT_EQ(TrashBin->OMModel(), nullptr);
    ASSERT_NE(GetDebugLines(), nullptr);
    EXPECT_EQ(GetDebugLines()->Name(), "Debug Info");
    EXPECT_EQ(GetDebugLines()->Count(), 0);
    ASSERT_NE(GetDebugStack(), nullptr);
    EXPECT_EQ(GetDebugStack()->Name(), "Debug stack");
    EXPECT_EQ(ExcludeUnits, "OM, OMCom, OMMessage, OMCompression, OMFTP, OMVideo, MUMouse");
    EXPECT_EQ(ExcludeMethods, "Create, Add, GetBlock, AddBlock, RSendBlock, QSendBlock, QFTPSendUploadBlock, "
                              "RFTPSendUploadBlock, OnClientRead, RecieveText");
    EXPECT_EQ(OMGetLocalTime(), 0.0);

    // Whatever moves into the trash bin is freed, so it stays empty.
    auto list = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "");
    for (int i = 0; i < 3; ++i) list->Add();
    OMService->Move(list.get(), TrashBin);
    // The bin's count alone would also be 0 if nothing had moved; the empty source list shows that
    // the objects really left.
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(TrashBin->Count(), 0);
}

TEST(OMUnit, FinalisationEmptiesTheGlobalsAndInitialisationMakesThemAgain) {
    TOMClass* before = TrashBin;
    OMInitialization(); // already done: nothing changes
    // The same address proves that the repeated call didn't replace the bin, which would leave
    // other holders with a stale pointer.
    EXPECT_EQ(TrashBin, before);

    // From here until OMInitialization the global pointers are null, so only code that copes with
    // that may run.
    OMFinalization();
    EXPECT_EQ(OMService, nullptr);
    EXPECT_EQ(TrashBin, nullptr);
    EXPECT_EQ(GetDebugLines(), nullptr);
    EXPECT_EQ(ExcludeUnits, "");
    EXPECT_EQ(ExcludeMethods, "");
    // Without a trash bin, moving to none still frees.
    auto list = MakeOwned<TOMClass>(TOMObject::StaticClass(), nullptr, "");
    // A null target normally stands for discarding; this has to work without the bin to pass
    // through.
    list->Add()->MoveTo(nullptr);
    EXPECT_EQ(list->Count(), 0);

    // Needed by later tests as well as by the checks below, because the globals belong to the
    // whole process.
    OMInitialization();
    ASSERT_NE(TrashBin, nullptr);
    EXPECT_EQ(TrashBin->Name(), "Trashbin");
    EXPECT_NE(OMService, nullptr);
    EXPECT_NE(ExcludeUnits, "");
}

TEST(OMUnit, DebugBlocking) {
    EXPECT_FALSE(DebugBlocked());
    BlockDebug();
    EXPECT_TRUE(DebugBlocked());
    // One UnBlockDebug undoes one BlockDebug; leaving it out would keep debugging blocked for the
    // tests that follow.
    UnBlockDebug();
    EXPECT_FALSE(DebugBlocked());
}

TEST(OMUnit, DebugLineTextAndAssign) {
    auto lines = MakeOwned<TDebugLines>(nullptr, "lines");
    TDebugLine* empty = static_cast<TDebugLine*>(lines->Add());
    // Text joins the nesting and four strings with dots, so a new line gives 0 followed by four
    // dots with nothing between them.
    EXPECT_EQ(empty->Text(), "0....");

    TDebugLine* line = static_cast<TDebugLine*>(lines->Add());
    // The largest unsigned 64-bit value, which would not survive a detour through a signed or
    // floating-point type.
    line->SetTick(UINT64_C(18446744073709551615));
    line->SetNesting(2);
    line->SetUnitName("OM");
    line->SetClssName("TOMClass");
    line->SetMethdName("Add");
    line->SetComment("done");
    line->SetIsError(true);
    EXPECT_EQ(line->Text(), "2.OM.TOMClass.Add.done");
    line->SetNesting(-7);
    // The nesting is written with its sign, and neither the tick nor the error flag is part of the
    // text.
    EXPECT_EQ(line->Text(), "-7.OM.TOMClass.Add.done");

    lines->Items(0)->Assign(line);
    TDebugLine* copy = lines->Items(0);
    // Assign copies the GUID too, so afterwards two lines in the same list share one.
    EXPECT_EQ(copy->GUID(), line->GUID());
    EXPECT_EQ(copy->Tick(), UINT64_C(18446744073709551615));
    EXPECT_EQ(copy->IsError(), true);
    EXPECT_EQ(copy->Text(), line->Text());

    // A plain object assigns only its own part.
    auto plain = MakeOwned<TOMObject>();
    plain->SetName("plain");
    copy->Assign(plain.get());
    EXPECT_EQ(copy->Name(), "plain");
    // The comment comes from the earlier assignment: a plain object has no such field, so the line
    // keeps its own.
    EXPECT_EQ(copy->Comment(), "done");

    std::vector<std::string> names;
    for (PPropInfo p : GetPropList(TDebugLine::StaticClass())) names.push_back(p->Name);
    // Inherited properties come first, then the class's own in a fixed order.
    EXPECT_EQ(names, (std::vector<std::string>{"GUID", "Name", "Tick", "Nesting", "UnitName", "ClssName",
                                               "MethdName", "Comment", "IsError"}));
    EXPECT_EQ(GetPropInfo(TDebugLine::StaticClass(), "Tick")->Kind, tkQWord);
}

TEST(OMUnit, UsersAssignBothTextsAndTheGUID) {
    auto users = MakeOwned<TUsers>();
    TUser* ann = users->Add();
    EXPECT_EQ(ann->UserName(), "");
    EXPECT_EQ(ann->UserPassword(), "");
    ann->SetName("account");
    ann->SetUserName("Ann Åberg");
    ann->SetUserPassword("sécret");
    // Text shows the user name, not the Name "account".
    EXPECT_EQ(ann->Text(), "Ann Åberg");

    TUser* copy = users->Add();
    copy->Assign(ann);
    // As with debug lines, the copy takes over the GUID, although both users are in the same list.
    EXPECT_EQ(copy->GUID(), ann->GUID());
    EXPECT_EQ(copy->Name(), "account");
    EXPECT_EQ(copy->UserName(), "Ann Åberg");
    EXPECT_EQ(copy->UserPassword(), "sécret");
    EXPECT_EQ(users->Items(1), copy);
    EXPECT_EQ(GetPropInfo(TUser::StaticClass(), "UserPassword")->Kind, tkWString);
}

TEST(OMUnit, SettingsModelDefaults) {
    auto settings = MakeOwned<TOMSettings>("Program settings");
    EXPECT_EQ(settings->Owner(), nullptr);
    EXPECT_EQ(settings->Description(), "Program settings");
    // The default path is the working directory with a closing slash, so file names can be
    // appended directly.
    EXPECT_EQ(settings->Path(), std::filesystem::current_path().string() + "/");
    EXPECT_EQ(settings->Version(), vBasic);
    EXPECT_EQ(settings->Stage(), sDevelop);
    EXPECT_FALSE(settings->Modified());
    std::vector<std::string> names;
    for (PPropInfo p : GetPropList(TOMSettings::StaticClass())) names.push_back(p->Name);
    // Owner and Modified can be read through their methods but are not among the listed
    // properties.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "Description", "Path", "Version", "Stage"}));
    // Enumerations are read by name here, not as a number.
    EXPECT_EQ(GetEnumProp(settings.get(), "Version"), "vBasic");
}

} // namespace zf
