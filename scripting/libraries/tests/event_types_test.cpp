// The libraries' event types: each library binds its types with its dispatcher class in its order; a
// routine a script sets on an event of a program object runs with the event's arguments; the dispatcher
// goes when the event is set again or its object freed; a scripter gone leaves the event calling nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/public_event_types.h"
#include "framework/xom_object.h"
#include "imaging/geometry/resamplers.h"
#include "layers/svg_reader.h"
#include "platform/script/event_dispatch.h"
#include "scripting/libraries/tests/dx_vxcore_script_run.h"
#include "vector/scene/object.h"
#include "vector/scene/tick_paint_events.h"

namespace zf {
namespace {

using testing_scripts::BoundClass;

class LibraryEvents : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the kit's start is shared by the tests
    // here.
    static void SetUpTestSuite() { testing_scripts::StartKitForScripts(); }

    void Run(const std::string& statements) {
        // Each call replaces the source and declares Clicked and Other again, so the statements
        // can name either as an event's routine. Setting an event in a second call therefore binds
        // a routine of the new source.
        FScripter->SetSourceCode(R"(uses SysUtils, dx_vxcore, cvDXscene;
procedure Clicked(Sender: TObject); begin WriteLn('clicked ' + Sender.ClassName); end;
procedure Other(Sender: TObject); begin WriteLn('other'); end;
begin )" + statements + " end.");
        FScripter->Execute();
    }
    // The dispatcher the event holds now (none when it holds no script routine).
    static std::weak_ptr<TatEventDispatcher> DispatcherOf(const TNotifyEvent& event) {
        // target gives a pointer just when the event holds exactly this call type, and null for an
        // empty event or a C++ lambda. The dispatcher comes back as a weak reference, so asking
        // for it does not keep it alive and expired() tells when the event has let go.
        const auto* call = event.target<script::TDispatcherCall<void, TObject*>>();
        return call ? call->Dispatcher : nullptr;
    }

    // A pointer rather than a plain member, so that a test can destroy the scripter while an
    // object still holds its event. The lambda names FLines, declared further down, but touches it
    // just when a script writes a line.
    std::unique_ptr<TatPascalScripter> FScripter = [this] {
        auto s = std::make_unique<TatPascalScripter>();
        s->OnWriteLn = [this](const std::string& line) { FLines.push_back(line); };
        return s;
    }();
    std::vector<std::string> FLines;
};

TEST_F(LibraryEvents, EachLibraryBindsItsEventTypesWithItsDispatcherInItsOrder) {
    struct TCase {
        const char* Library;
        const char* Dispatcher;
        std::vector<std::string> Types;
    };
    // Types stand in the order the library binds them, so a library that gains, loses or reorders
    // an event type must have its row changed here.
    const TCase cases[] = {
        {"dx_vxcore",
         "Tatdx_vxcoreDispatcher",
         {"TvxMouseEvent", "TvxMouseMoveEvent", "TvxKeyEvent", "TvxSceneKeyEvent", "TvxProcessTickEvent",
          "TvxPaintTextEvent", "TvxCanFocusedEvent", "TvxCanSelectEvent", "TvxPaintEvent",
          "TvxOpenColorDialogEvent", "TOnCompareListBoxItemEvent",
          "TOnListBoxDragChange", "TOnCompareTreeViewItemEvent", "TOnTreeViewDragChange", "TvxOnChangeProperty",
          "TvxOnRealignItemEvent", "TvxOnResizeItemEvent", "TOnGetValue", "TOnSetValue", "TOnEdititingDone"}},
        {"cvDXscene",
         "TatcvDXsceneDispatcher",
         {"TvxOpacityEvent", "TvxClipboardEvent", "TvxMacMenuClickItemEvent", "TvxMacMenuClickSubItemEvent",
          "TOnCompareMacListBoxItemEvent", "TOnMacListBoxDragChange", "TvxMacSuggestionTextBoxTextEvent",
          "TvxMacSearchEvent", "TvxMacSearchTextEvent", "TvxCanMoveEvent", "TvxMacTimelineEvent", "TvxMacTimelineNumberEvent",
          "TvxMacTimelineDateEvent", "TvxMacTimelineMarkerEvent", "TvxMacTimelineTextEvent", "TvxArrayCanEvent",
          "TvxSlideEvent", "TvxMacColorEvent", "TvxLayerTrackEvent", "TvxLayerPaintEvent", "TvxLayerUndoRedoEvent",
          "TvxLayerQueryUndoEvent", "TvxLayeredImageToolEvent"}},
        {"uWallSched",
         "TatuWallSchedDispatcher",
         {"TGalleryEvent", "TCollectionEvent", "TCollectionEvent2", "TTransferEvent", "TImageEvent", "TCommandEvent",
          "TRequestEvent", "TImageItemsEvent"}},
        {"Classes", "TatClassesDispatcher", {"TNotifyEvent"}},
        {"OMPublic", "TatOMPublicDispatcher", {"TSimpleProgressEvent"}},
        {"DBXOM", "TatDBXOMDispatcher", {"TDBXOMBeforeFilterEvent", "TDBXOMFilterCondition", "TRequeryHandler"}},
        {"PublicTypes",
         "TatPublicTypesDispatcher",
         {"TCallback", "TParseEvent", "TNotifyTextEventShort", "TNotifyTextEvent", "TNotifyTextEvent2",
          "TNotifyEvent2", "TNotifyEvent3", "TNotifyAcceptEvent", "TNotifyHandledEvent", "TNotifyHandledEvent2",
          "TNotifyDeleteEvent2", "TNotifyAcceptEvent2", "TNotifySingleEvent", "TNotifyCallBack", "TXOMNotifyEvent",
          "TRIEvent", "TPublishedMethod", "TClassEvent", "TObjectEvent", "TSortHandler"}},
        {"cvdxGraphics",
         "TatcvdxGraphicsDispatcher",
         {"TvxProgressEvent", "TvxAssignColor", "TvxFilterMethod", "TvxPixelCombineEvent", "TvxGetSampleInt",
          "TvxGetSampleFloat", "TvxReverseTransformInt", "TvxReverseTransformFloat"}},
        {"uMacroParser", "TatuMacroParserDispatcher", {"TMacroParamEvent", "TMacroValueMethod", "TMacroValueParamHandler"}},
        {"XOM", "TatXOMDispatcher", {"TObjectValidator"}},
        {"uXOMNotifier", "TatuXOMNotifierDispatcher", {"TxomNotification", "TxomRequest"}},
        {"xomThreadService",
         "TatxomThreadServiceDispatcher",
         {"TtsNotifyTextEvent", "TtsNotifyDataEvent", "TtsNotifyQueueEvent"}},
        {"cvFTPSend", "TatcvFTPSendDispatcher", {"TFTPStatusEvent", "TFTPWorkEvent"}},
        {"cvHTTPSend", "TatcvHTTPSendDispatcher", {"THTTPWorkEvent"}},
    };
    for (const TCase& c : cases) {
        const TatLibrary* lib = LoadScripterLibrary(c.Library);
        // Stops the test here, since the loop below reads through the pointer.
        ASSERT_TRUE(lib) << c.Library;
        std::vector<std::string> types;
        // Each bound type must carry the row's dispatcher. The names are gathered in the order
        // met, so the comparison after the loop catches missing, extra, doubled and moved types at
        // once.
        for (const auto& [type, dispatcher] : lib->EventTypes()) {
            types.push_back(type);
            EXPECT_EQ(dispatcher, c.Dispatcher) << c.Library << " " << type;
        }
        EXPECT_EQ(types, c.Types) << c.Library;
    }
}

TEST_F(LibraryEvents, TheDispatcherGoesWithTheRoutineOrTheObject) {
    // Held by a raw pointer, so the test chooses the moment of Free.
    auto* host = Create<TvxVisualObject>();
    FScripter->AddObject("Host", host, BoundClass("dx_vxcore", "tvxvisualobject"));
    // The routine is given by its name as a string; the event then holds a call that goes through
    // a dispatcher.
    Run("Host.OnClick := 'Clicked';");
    std::weak_ptr<TatEventDispatcher> first = DispatcherOf(host->OnClick());
    ASSERT_FALSE(first.expired());
    host->Click();
    EXPECT_EQ(FLines, std::vector<std::string>{"clicked TvxVisualObject"});

    Run("Host.OnClick := 'Other';");
    EXPECT_TRUE(first.expired()) << "set again, the event lets the first dispatcher go";
    // Taken before Free, because the host cannot be asked afterwards; the weak reference outlives
    // it and shows the dispatcher gone.
    std::weak_ptr<TatEventDispatcher> second = DispatcherOf(host->OnClick());
    host->Click();
    EXPECT_EQ(FLines.back(), "other");
    host->Free();
    EXPECT_TRUE(second.expired()) << "freed with its object";
}

TEST_F(LibraryEvents, AnObjectKeepingItsEventAfterTheScripterCallsNothing) {
    auto* host = Create<TvxVisualObject>();
    FScripter->AddObject("Host", host, BoundClass("dx_vxcore", "tvxvisualobject"));
    Run("Host.OnClick := 'Clicked';");
    // Destroys the scripter while the host still has its event set. The click that follows must
    // not reach the script, so FLines stays empty, although the event still holds the dispatcher.
    FScripter.reset();
    host->Click();
    EXPECT_TRUE(FLines.empty());
    EXPECT_FALSE(DispatcherOf(host->OnClick()).expired()) << "the event still holds it, calling nothing";
    host->Free();
}

// A published event no library helper binds takes a routine through the adapter of its type.
TEST_F(LibraryEvents, APublishedEventTakesARoutineThroughItsTypesAdapter) {
    Owned<TvxSvg> svg = MakeOwned<TvxSvg>();
    bool programs = false;
    // Set first, so that the script's assignment has a handler to replace; programs would turn
    // true if that handler were still called.
    svg->SetOnChange([&](TObject*) { programs = true; });
    FScripter->AddObject("Svg", svg.get(), BoundClass("cvDXscene", "tvxsvg"));
    Run("Svg.OnChange := 'Clicked';");
    svg->OnChange()(svg.get());
    EXPECT_EQ(FLines, std::vector<std::string>{"clicked TvxSvg"});
    EXPECT_FALSE(programs) << "the routine takes the program's handler's place";
    // Assigning nil empties the event; it does not bring the program's handler back.
    Run("Svg.OnChange := nil;");
    EXPECT_FALSE(svg->OnChange());
}

// Types that no property publishes run a script's routine through their adapters all the same: the
// arguments in the event's order, var and out answers and a function's result back to the caller.
TEST_F(LibraryEvents, TypesNothingPublishesRunRoutinesWithTheirArguments) {
    // The main block is empty: the script just declares routines, which the test takes by name
    // with RoutineRef and calls from C++ as events.
    FScripter->SetSourceCode(R"(uses SysUtils, Classes, dx_vxcore, cvdxGraphics, PublicTypes, XOM;
procedure Tick(Sender: TObject; time, deltaTime: Single);
begin WriteLn(Sender.ClassName + ' ' + FloatToStr(time) + ' ' + FloatToStr(deltaTime)); end;
procedure Parse(Sender: TObject; AOldValue: string; var AValue: string);
begin WriteLn(AOldValue + ' > ' + AValue); AValue := AValue + '!'; end;
procedure Reverse(DstX, DstY: Integer; var SrcX, SrcY: Integer);
begin SrcX := DstX * 2; SrcY := DstY + 1; end;
function Sort(AItem1, AItem2: TObject): Integer;
begin if AItem1 = AItem2 then Result := 0 else Result := -1; end;
function Check(AProp: TOMProp; var ErrorMessage: string): Boolean;
begin WriteLn(AProp.ClassName + ' [' + ErrorMessage + ']'); ErrorMessage := 'refused'; Result := False; end;
begin end.)");
    FScripter->Execute();
    auto host = MakeOwned<TvxVisualObject>();

    // EventFor turns a routine reference into a callable of the C++ event type, so what follows
    // are plain C++ calls. 1.5 and 0.25 are exact in binary, so the Singles print without stray
    // digits.
    auto tick = EventFor<TvxProcessTickEvent>(FScripter->RoutineRef("Tick"), nullptr, esReplaceEvent, "OnTick");
    tick(host.get(), 1.5f, 0.25f);
    auto parse = EventFor<TParseEvent>(FScripter->RoutineRef("Parse"), nullptr, esReplaceEvent, "OnParse");
    // AValue is a var argument: the routine prints new, appends an exclamation mark, and the
    // caller's string becomes new!.
    std::string value = "new";
    parse(host.get(), "old", value);
    EXPECT_EQ(value, "new!");
    auto reverse = EventFor<TvxReverseTransformInt>(FScripter->RoutineRef("Reverse"), nullptr, esReplaceEvent, "OnReverse");
    // Two var answers from (3, 4): 3 * 2 = 6 and 4 + 1 = 5, which also shows that DstX and DstY
    // were not swapped.
    int32_t x = 0, y = 0;
    reverse(3, 4, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(6, 5));
    auto sort = EventFor<TSortHandler>(FScripter->RoutineRef("Sort"), nullptr, esReplaceEvent, "OnSort");
    // The function's result comes back: the same object twice gives 0, an object against nil gives
    // -1, so a null pointer is accepted as an argument.
    EXPECT_EQ(sort(host.get(), host.get()), 0);
    EXPECT_EQ(sort(host.get(), nullptr), -1);

    // The object's validator: Validate asks it after the first definition's own check and stops at its no.
    auto record = MakeOwned<TXOMObject>();
    // With more than one definition, the single TOMProp line expected below shows that Validate
    // stopped at the first refusal.
    ASSERT_GT(record->PropCount(), 1);
    record->SetOnValidate(EventFor<TXOMValidateEvent>(FScripter->RoutineRef("Check"), nullptr, esReplaceEvent, "OnValidate"));
    // Starts as "before" and ends as "refused", while the routine prints an empty message: the
    // text was cleared before the validator was asked, and then the validator wrote its own.
    std::string message = "before";
    EXPECT_FALSE(record->Validate(nullptr, message));
    EXPECT_EQ(message, "refused");
    // The definition's own check, passed, leaves no message for the validator.
    EXPECT_EQ(FLines, (std::vector<std::string>{"TvxVisualObject 1.5 0.25", "old > new", "TOMProp []"}));

    // A notification of one object stays with the notification event's own dispatcher.
    const script::TEventAdapter* notify = script::FindEventAdapter(typeid(TNotifyEvent));
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(notify->DispatcherName, "TatClassesDispatcher");
}

} // namespace
} // namespace zf
