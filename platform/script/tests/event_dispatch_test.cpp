// Event types bound with a dispatcher class: a script assigns a routine to an event property of a bound
// type, the dispatcher runs it with the event's arguments and hands the var answers back, and it lives
// exactly as long as the event holds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/script/event_dispatch.h"
#include "platform/script/library.h"
#include "platform/script/script_errors.h"
#include "platform/script/scripter.h"
#include "rtl/class_builder.h"
#include "rtl/object.h"

namespace zf {

using TKeyTestEvent = std::function<void(TObject* Sender, int& Key, const std::string& Text, bool& Handled)>;
using TRankTestEvent = std::function<int(TObject* Sender, double Weight)>;
using TUnboundTestEvent = std::function<void(TObject* Sender, int64_t Stamp)>;

class TEventTestSource : public TObject {
    ZF_CLASS(TEventTestSource, TObject)
public:
    TKeyTestEvent OnKey;
    TRankTestEvent OnRank;
    TUnboundTestEvent OnStamp;
};

ZF_PUBLISHED(TEventTestSource) {
    c.Property("OnKey", &TEventTestSource::OnKey, &TEventTestSource::OnKey);
    c.Property("OnRank", &TEventTestSource::OnRank, &TEventTestSource::OnRank);
    c.Property("OnStamp", &TEventTestSource::OnStamp, &TEventTestSource::OnStamp);
}

namespace {

struct TatTestEventsDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatTestEventsDispatcher";
    static inline int Alive = 0;
    TatTestEventsDispatcher() { ++Alive; }
    ~TatTestEventsDispatcher() override { --Alive; }
};

void RegisterTestEventsLibrary() {
    RegisterBindingLibrary("testEvents", [](TatLibrary& lib) {
        BindEventType<TKeyTestEvent, TatTestEventsDispatcher>(lib, "TKeyTestEvent");
        BindEventType<TRankTestEvent, TatTestEventsDispatcher>(lib, "TRankTestEvent");
    });
}

constexpr char kRoutines[] = R"(uses SysUtils, testEvents;
procedure Key(Sender: TObject; var Key: Integer; Text: string; var Handled: Boolean);
begin
  WriteLn(Sender.ClassName + ' ' + IntToStr(Key) + ' ' + Text + ' ' + BoolToStr(Handled, True));
  Key := Key * 2; Handled := True;
end;
procedure Other(Sender: TObject; var Key: Integer; Text: string; var Handled: Boolean);
begin WriteLn('other'); end;
function Rank(Sender: TObject; Weight: Double): Integer;
begin if Weight > 2 then Result := 23 else Result := -7; end;
procedure Stamp(Sender: TObject; Stamp: Integer); begin end;
)";

class EventDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRuntimeLibraries();
        RegisterTestEventsLibrary();
        MakeScripter();
    }
    void MakeScripter() {
        FScripter = std::make_unique<TatPascalScripter>();
        TatClass* cls = FScripter->BindClass("TEventTestSource", nullptr, TEventTestSource::StaticClass());
        FScripter->AddObject("Source", FSource.get(), cls);
        FScripter->OnWriteLn = [this](const std::string& line) { FLines.push_back(line); };
    }
    void Run(const std::string& statements) {
        FScripter->SetSourceCode(std::string(kRoutines) + "begin " + statements + " end.");
        FScripter->Execute();
    }
    // Fires OnKey with key 21 and Handled False; gives what the handlers left.
    std::pair<int, bool> FireKey() {
        int key = 21;
        bool handled = false;
        FSource->OnKey(FSource.get(), key, "tab", handled);
        return {key, handled};
    }

    Owned<TEventTestSource> FSource = MakeOwned<TEventTestSource>();
    std::unique_ptr<TatPascalScripter> FScripter;
    std::vector<std::string> FLines;
};

TEST_F(EventDispatch, ARoutineGetsTheArgumentsInOrderAndItsAnswersComeBack) {
    for (const char* assign : {"Source.OnKey := 'Key';", "Source.OnKey := @Key;"}) {
        FLines.clear();
        Run(assign);
        ASSERT_TRUE(FSource->OnKey) << assign;
        EXPECT_EQ(FireKey(), std::make_pair(42, true)) << assign;
        EXPECT_EQ(FLines, std::vector<std::string>{"TEventTestSource 21 tab False"}) << assign;
    }
    Run("Source.OnRank := 'Rank';");
    EXPECT_EQ(FSource->OnRank(FSource.get(), 2.5), 23);
    EXPECT_EQ(FSource->OnRank(FSource.get(), 1.5), -7);
}

TEST_F(EventDispatch, ATypeNoLibraryBindsCannotTakeARoutine) {
    try {
        Run("Source.OnStamp := 'Stamp';");
        FAIL() << "assigned";
    } catch (const EatScripterRuntime& e) {
        EXPECT_NE(e.Message().find("Event adapter not defined for 'OnStamp' property"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(FSource->OnStamp);
}

// One dispatcher per event that holds a routine: the event set again, cleared or freed with its object
// takes it along (the address checker reports one left behind, and any call into a freed one).
TEST_F(EventDispatch, TheDispatcherLivesAsLongAsTheEventHoldsIt) {
    const int before = TatTestEventsDispatcher::Alive;
    Run("Source.OnKey := 'Key'; Source.OnRank := 'Rank';");
    EXPECT_EQ(TatTestEventsDispatcher::Alive, before + 2);
    Run("Source.OnKey := 'Other';");
    EXPECT_EQ(TatTestEventsDispatcher::Alive, before + 2);
    FireKey();
    EXPECT_EQ(FLines, std::vector<std::string>{"other"}) << "the first routine is gone";
    Run("Source.OnKey := nil;");
    EXPECT_FALSE(FSource->OnKey);
    EXPECT_EQ(TatTestEventsDispatcher::Alive, before + 1);
    FSource.reset();
    EXPECT_EQ(TatTestEventsDispatcher::Alive, before);
}

TEST_F(EventDispatch, AnEventOutlivingItsScripterNoLongerCallsIntoIt) {
    Run("Source.OnKey := 'Key'; Source.OnRank := 'Rank';");
    FScripter.reset();
    EXPECT_EQ(FireKey(), std::make_pair(21, false));
    EXPECT_EQ(FSource->OnRank(FSource.get(), 1.0), 0);
    EXPECT_TRUE(FLines.empty());
    // A new scripter sets its own routine over the orphaned one.
    MakeScripter();
    Run("Source.OnKey := 'Key';");
    EXPECT_EQ(FireKey(), std::make_pair(42, true));
}

TEST_F(EventDispatch, TheScripterMayRefuseEventsForAWhile) {
    bool allow = false;
    FScripter->OnExecuteEvent = [&] { return allow; };
    Run("Source.OnKey := 'Key';");
    EXPECT_EQ(FireKey(), std::make_pair(21, false));
    EXPECT_TRUE(FLines.empty());
    allow = true;
    EXPECT_EQ(FireKey(), std::make_pair(42, true));
}

// What becomes of the program's own handler: dropped, or kept before or after the routine; a routine set
// again replaces only the script's earlier one, and nil gives back just what was kept.
TEST_F(EventDispatch, TheSetModeDecidesWhereTheProgramsHandlerRuns) {
    struct TCase {
        TEventSetMode Mode;
        std::vector<std::string> Fired;
        bool KeptAfterNil;
    };
    const TCase cases[] = {
        {esReplaceEvent, {"Key"}, false},
        {esAddEventOnBottom, {"program", "Key"}, true},
        {esAddEventOnTop, {"Key", "program"}, true},
    };
    Run("");
    for (const TCase& c : cases) {
        std::vector<std::string> fired;
        TKeyTestEvent program = [&](TObject*, int&, const std::string&, bool&) { fired.push_back("program"); };
        FScripter->OnWriteLn = [&](const std::string&) { fired.push_back("Key"); };
        TKeyTestEvent event = program;
        for (int i = 0; i < 2; ++i) event = EventFor(FScripter->RoutineRef("Key"), event, c.Mode, "OnKey");
        int key = 1;
        bool handled = false;
        event(FSource.get(), key, "", handled);
        EXPECT_EQ(fired, c.Fired) << c.Mode;
        event = EventFor(TScriptRoutineRef(), event, c.Mode, "OnKey");
        EXPECT_EQ(static_cast<bool>(event), c.KeptAfterNil) << c.Mode;
    }
}

// A name the script does not declare is taken when assigned and fails when the event fires, after the
// handler kept to run before.
TEST_F(EventDispatch, ARoutineTheScriptLacksFailsWhenTheEventFires) {
    Run("Source.OnKey := 'Missing';");
    bool programRan = false;
    TKeyTestEvent program = [&](TObject*, int&, const std::string&, bool&) { programRan = true; };
    FSource->OnKey = EventFor(FScripter->RoutineRef("Missing"), program, esAddEventOnBottom, "OnKey");
    try {
        FireKey();
        FAIL() << "fired";
    } catch (const EatScripterRuntime& e) {
        EXPECT_NE(e.Message().find("Subroutine 'Missing' does not exist in script"), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(programRan);
}

TEST_F(EventDispatch, TheLibraryListsItsEventTypesWithTheirDispatcher) {
    const TatLibrary* lib = LoadScripterLibrary("testEvents");
    ASSERT_TRUE(lib);
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(lib->EventTypes(), (std::vector<P>{{"TKeyTestEvent", "TatTestEventsDispatcher"},
                                                 {"TRankTestEvent", "TatTestEventsDispatcher"}}));
}

} // namespace
} // namespace zf
