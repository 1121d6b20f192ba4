// uWallSched's routines, variables, constants and events: scripts use the model's enumerations and
// routines by name, write blank thumbnails that identify reads, cannot replace the program's options or
// make themselves administrator, and answer the model's requests through their var parameters.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/model_events.h"
#include "model/model_unit.h"
#include "model/options.h"
#include "model/tests/model_fixture.h"
#include "model/users.h"
#include "rtl/string_list.h"
#include "scripting/libraries/tests/model_script_run.h"
#include "scripting/libraries/u_wall_sched_events.h"
#include "testkit/run_tool.h"

namespace zf {

// Something of the model that asks its listener and acts on the answer.
class TModelRequester : public TObject {
    ZF_CLASS(TModelRequester, TObject)
public:
    TRequestEvent OnRequest;
    TImageEvent OnImage;
    // The reply is preset before the event is raised and handed over by reference, so a listener
    // can read the preset and overwrite it. Without a listener the preset itself comes back.
    Variant Ask(const std::string& request) {
        Variant reply = "unanswered";
        if (OnRequest) OnRequest(this, request, reply);
        return reply;
    }
};
ZF_IMPLEMENT_CLASS(TModelRequester)

namespace {

namespace fs = std::filesystem;
using testing_scripts::RunScript;
using testing_scripts::ScriptError;

class UWallSchedUnit : public TModelTest {};

TEST_F(UWallSchedUnit, RoutinesAndConstantsByName) {
    // The slash at the end belongs to the folder, because the expected path is made by putting the
    // file name straight after it.
    const std::string folder = FDir.File("blank") + "/";
    fs::create_directories(folder);
    auto lines = RunScript(R"(uses uWallSched;
var Size: TObject; Dims, Written: string;
begin
  WriteLn(efNone); WriteLn(efRedate); WriteLn(efGEOTag); WriteLn(efGEORemove); WriteLn(efHSL);
  WriteLn(csAssignments); WriteLn(cfNotCataloged); WriteLn(xfmSidecar); WriteLn(cUninitializedRating);
  WriteLn(IntegerToSyncState(13)); WriteLn(SyncStateToInteger(255));
  Size := SizeForDimension('640x480'); WriteLn(Size.cx); WriteLn(Size.cy);
  Size := SizeForDimension('640'); WriteLn(Size.cx);
  Written := StoreBlankThumb(')" + folder + R"(', Dims, 24, 0, False, 255);
  WriteLn(Written); WriteLn(Dims);
  WriteLn(StoreBlankThumb('', Dims, 24, 0, False, 0) + '|' + Dims);
  WriteLn(ImageProcessLimit);
  WriteLn(GroupForEffect(efCrop) = egCrop);
end.)");
    // The sync conversions keep the lowest three bits: 13 is 1101 in binary and gives 101 = 5, and
    // 255 gives 7. A dimension without an x, such as 640, has no width and yields 0. The default
    // limit is 400 megabytes: 400 x 1048576 = 419430400.
    EXPECT_EQ(lines, (std::vector<std::string>{"0", "67", "69", "72", "91", "17", "29", "2", "-1", "5", "7", "640",
                                               "480", "0", folder + "tmbBlank.png", "24x24", "|0x0", "419430400",
                                               "TRUE"}));
    // An outside tool confirms that the file on disk is a real picture of the size the script was
    // told in Dims.
    EXPECT_EQ(testkit::MustRunTool("identify -format '%m %wx%h' '" + folder + "tmbBlank.png'"), "PNG 24x24");
    // The library does not offer these three names, so a script that uses one stops with an error
    // that names it.
    for (const char* unnamed : {"efDetectFaces", "efGEOLookupAltitude", "csSimilarity"})
        EXPECT_EQ(ScriptError(std::string("uses uWallSched; begin WriteLn(") + unnamed + "); end."),
                  std::string("Unknown identifier: '") + unnamed + "'");
}

TEST_F(UWallSchedUnit, TheProgramsOptionsAreNeverReplaced) {
    auto options = MakeOwned<TOptions>();
    options->SetImageProcessLimit(2048);
    // PublicOptions is a plain global pointer. The test aims it at its own object and has to reset
    // it before that object goes.
    PublicOptions = options.get();
    EXPECT_EQ(ScriptError("uses uWallSched; begin PublicOptions := nil; end."), "Object expected but nil found");
    // The class is checked as well as nil: a live object of another class is refused with a
    // message naming both classes.
    EXPECT_EQ(ScriptError("uses Classes, uWallSched; var L: TStringList; begin L := TStringList.Create; "
                          "PublicOptions := L; end."),
              "Object of class TStringList is not a TOptions");
    EXPECT_EQ(PublicOptions, options.get());
    auto other = MakeOwned<TOptions>();
    other->SetImageProcessLimit(10);
    auto lines = RunScript(R"(uses uWallSched;
begin
  WriteLn(ImageProcessLimit);
  PublicOptions := Other;
  WriteLn(ImageProcessLimit);
end.)",
                           [&](TatPascalScripter& s) { s.AddObject("Other", other.get(), nullptr); });
    // The limit is set in megabytes and read in bytes: 2048 x 1048576 = 2147483648, one more than
    // a signed 32-bit integer can hold, and 10 x 1048576 = 10485760.
    EXPECT_EQ(lines, (std::vector<std::string>{"2147483648", "10485760"}));
    EXPECT_EQ(PublicOptions, options.get()) << "the values were copied into the program's own options";
    // The options object is destroyed when the test returns, and later tests must not find a
    // pointer to it.
    PublicOptions = nullptr;
}

TEST_F(UWallSchedUnit, PasswordsStayHiddenAndOnlyAnAdministratorChangesTheUser) {
    PasswordList->Add("portfolio=secret");
    auto* ordinary = Create<TcvUser>();
    ordinary->SetUserName("guest");
    ordinary->Authorization()->Catalog()->SetOwner(false);
    // The refusal below depends on who is current, so the user is put in place before a script
    // runs.
    SetCurrentUser(ordinary);
    auto lines = RunScript(R"(uses uWallSched;
begin
  WriteLn(PasswordList.Count);
  WriteLn(PasswordList.Values['portfolio']);
end.)");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_NE(lines[1], "secret");
    // SHA-256 has 256 bits and a hexadecimal digit holds 4, which makes 256 / 4 = 64 characters.
    EXPECT_EQ(lines[1].size(), 64u) << "a SHA-256 digest in hexadecimal";
    // The script assigns the very user it has just read, so even a write that would change nothing
    // is refused.
    EXPECT_EQ(ScriptError("uses uWallSched; var U: TObject; begin U := CurrentUser; CurrentUser := U; end."),
              "Only an administrator may change the current user");
    EXPECT_EQ(CurrentUser(), ordinary);
    // The current user is global, so it is cleared before the next test runs.
    SetCurrentUser(nullptr);
}

TEST_F(UWallSchedUnit, AScriptRoutineAnswersTheModelsRequest) {
    RegisterProgramLibraries();
    auto* requester = Create<TModelRequester>();
    TatPascalScripter s;
    std::vector<std::string> lines;
    s.OnWriteLn = [&](const std::string& line) { lines.push_back(line); };
    TatClass* cls = s.BindClass("TModelRequester", nullptr, TModelRequester::StaticClass());
    // The event is named by its member pointer, and RequestEventFor supplies the C++ handler that
    // calls the script's routine and carries AReply back.
    wall_sched::BindModelEvent(cls, "OnRequest", &TModelRequester::OnRequest, &wall_sched::RequestEventFor);
    s.AddObject("Requester", requester, cls);
    s.SetSourceCode(R"(
procedure Answer(Sender: TObject; ARequest: string; var AReply: Variant);
begin
  WriteLn(ARequest + ' was ' + AReply);
  AReply := 'blue';
end;
begin
  Requester.OnRequest := Answer;
end.)");
    // Running the script only attaches Answer. The routine itself runs later, inside Ask, so the
    // scripter must still be alive then.
    s.Execute();
    EXPECT_EQ(requester->Ask("colour"), Variant("blue"));
    // The routine saw the preset reply before it replaced it, so the var parameter carries a value
    // in as well as out.
    EXPECT_EQ(lines, (std::vector<std::string>{"colour was unanswered"}));
    s.SetSourceCode("begin Requester.OnRequest := nil; end.");
    s.Execute();
    // With the event set back to nil, Ask finds no listener and returns its preset.
    EXPECT_EQ(requester->Ask("colour"), Variant("unanswered"));
    // Create gives no owner, so the requester is freed by hand, after its event has let go of the
    // script's routine.
    requester->Free();
}

} // namespace
} // namespace zf
