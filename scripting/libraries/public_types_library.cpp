// The "PublicTypes" library: the framework's memory-stream classes, points and rectangles of floats as
// records, and the framework's shared constants (enumeration values, colours, limits, plan names and the
// messaging result codes with their texts).
#include <initializer_list>

#include "controls/popup_menu.h"
#include "controls/search_box.h"
#include "framework/public_event_types.h"
#include "framework/stream_classes.h"
#include "macros/ui/macro_popup.h"
#include "platform/script/event_dispatch.h"
#include "platform/script/typed_adapters.h"
#include "scripting/libraries/binding_args.h"
#include "scripting/libraries/program_libraries.h"

namespace zf {
namespace public_types_library {

using namespace bindlib;

namespace {

// Single precision as the records hold it, handed to scripts as a float.
Variant SingleValue(const Variant& v) {
    return Variant(static_cast<double>(static_cast<float>(v.AsDouble())));
}

void BindStreams(TatLibrary& lib) {
    TatClass* memory = ClassOfLibrary("Classes", "TMemoryStream");
    lib.BindClass("TModelStream", memory, TModelStream::StaticClass());
    lib.BindClass("TAudioStream", memory, TAudioStream::StaticClass());
    TatClass* data = lib.BindClass("TDataMemoryStream", memory, TDataMemoryStream::StaticClass());
    // Count 0 copies the whole source from its start; the count copied, as its low 32 bits.
    Fn(data, "CopyFrom", 2, [](VM& vm) {
        int64_t copied = Self<TDataMemoryStream>(vm)->CopyFrom(Need<TStream>(vm, 0), static_cast<int64_t>(Int(vm, 1)));
        vm.SetResult(static_cast<int32_t>(static_cast<uint32_t>(copied)));
    });
}

void BindRecords(TatLibrary& lib) {
    Fn(lib, "PointSingle", 2, [](VM& vm) {
        vm.SetResult(TatRecordWrapper::Make({{"X", SingleValue(vm.ArgValue(0))}, {"Y", SingleValue(vm.ArgValue(1))}}));
    });
    Fn(lib, "PointDouble", 2, [](VM& vm) {
        vm.SetResult(TatRecordWrapper::Make({{"X", Variant(vm.ArgValue(0).AsDouble())}, {"Y", Variant(vm.ArgValue(1).AsDouble())}}));
    });
    Fn(lib, "RectSingle", 4, [](VM& vm) {
        vm.SetResult(TatRecordWrapper::Make({{"Left", SingleValue(vm.ArgValue(0))}, {"Top", SingleValue(vm.ArgValue(1))},
                                             {"Right", SingleValue(vm.ArgValue(2))}, {"Bottom", SingleValue(vm.ArgValue(3))}}));
    });
    Fn(lib, "RectSingleRect", 1, [](VM& vm) {
        TatRecordWrapper& r = TatRecordWrapper::Of(vm.ArgValue(0));
        auto edge = [&r](const char* name) { return SingleValue(Variant(static_cast<double>(ValueAsInteger(r[name])))); };
        vm.SetResult(TatRecordWrapper::Make({{"Left", edge("Left")}, {"Top", edge("Top")}, {"Right", edge("Right")},
                                             {"Bottom", edge("Bottom")}}));
    });
}

void BindEnumerations(TatLibrary& lib) {
    script_bind::EnumConstants(lib, {"dpYears", "dpMonths", "dpDays", "dpHours", "dpMinutes", "dpSeconds", "dpMilliSeconds"});
    script_bind::EnumConstants(lib, {"dtkDateTime", "dtkDate", "dtkTime"});
    script_bind::EnumConstants(lib, {"boIntel", "boMotorola"});
    script_bind::EnumConstants(lib, {"rqSpeed", "rqAverage", "rqHigh", "rqBest"});
    script_bind::EnumConstants(lib, {"msEnglish", "msMetrics"});
    script_bind::EnumConstants(lib, {"pHigh", "pMedium", "pLow"});
    script_bind::EnumConstants(lib, {"stpModel", "stpMemory", "stpString", "stpFile", "stpAudio", "stpVideo", "stpTag", "stpUndefined1",
                      "stpUndefined2", "stpUndefined3", "stpUndefined4", "stpUndefined5", "stpSecure"});
    script_bind::EnumConstants(lib, {"dsPreStart", "dsStart", "dsProgress", "dsFinish", "dsPostFinish"});
    script_bind::EnumConstants(lib, {"jsFullSize", "jsHalf", "jsQuarter", "jsEighth"});
    script_bind::EnumConstants(lib, {"sDevelop", "sTest", "sDeploy"});
    script_bind::EnumConstants(lib, {"bClient", "bRemoteClient", "bRemoteUS", "bUserServer"});
    script_bind::EnumConstants(lib, {"sctText", "sctHTML"});
    script_bind::EnumConstants(lib, {"pcNone", "pcInitMessages", "pcInitClientMessages", "pcClientStarted", "pcClientStopped", "pcClientError",
                      "pcServerStarted", "pcServerStopped", "pcServerClientStarted", "pcServerClientStopped",
                      "pcServerClientUnknown", "pcServerError", "pcPlugInRegistered", "pcPlugInUnRegistered"});
    script_bind::EnumConstants(lib, {"dtUnknown", "dtAny", "dtString", "dtInteger", "dtBoolInt", "dtFloat", "dtDate", "dtDateTime", "dtTime",
                      "dtDuration", "dtSet", "dtClass", "dtChar", "dtRecord", "dtArray", "dtEnum", "dtMethod", "dtPassword",
                      "dtVariant", "dtInterface", "dtStringList", "dtBoolean", "dtColor", "dtXObject", "dtXDynaObject",
                      "dtXLookupObject", "dtXClass"});
    script_bind::EnumConstants(lib, {"xoInsert", "xoDelete", "xoValidated", "xoUpdate", "xopValidated", "xoDbBeforeStore", "xoDbAfterStore",
                      "xcDbBeforeStore", "xcDbAfterStore", "xcDbBeforeLoad", "xcDbAfterLoad", "xcFree", "xuUdf1", "xuUdf2",
                      "xuUdf3", "xuUdf4", "xuUdf5"});
    script_bind::EnumConstants(lib, {"rtSource", "rtTarget", "rtTarget2"});
    script_bind::EnumConstants(lib, {"riParentUpdateRestrict", "riParentDeleteRestrict", "riParentDeleteCascade"});
    script_bind::EnumConstants(lib, {"ftBeginning", "ftPart", "ftEnding"});
    script_bind::EnumConstants(lib, {"stAscending", "stDescending"});
    script_bind::EnumConstants(lib, {"soCaseSensitive"});
    script_bind::EnumConstants(lib, {"pctTime", "pctDate"});
    script_bind::EnumConstants(lib, {"fcEquals", "fcSmallerThen", "fcSmallerEqualTo", "fcGreaterThen", "fcGreaterEqualTo"});
    script_bind::EnumConstants(lib, {"ssChoose", "ssBytes", "ssKiloBytes", "ssMegaBytes", "ssGigaBytes", "ssTerraBytes"});
    script_bind::EnumConstants(lib, {"brNone", "brDiagonalLeftTopBottomRight", "brDiagonalRightTopBottomLeft", "brThirdsRule",
                      "brGoldenSpiral", "brGoldenRule", "brGoldenTriangle"});
}

void BindOtherConstants(TatLibrary& lib) {
    lib.BindConstant("clOrange", 0x0080FF);
    lib.BindConstant("clSmartColor", 0xFEFDFA);
    lib.BindConstant("infinity", 2147483647);
    lib.BindConstant("roundingError", 1E-9);
    lib.BindConstant("PlanInName", std::string("Plan In"));
    lib.BindConstant("PlanOutName", std::string("Plan Out"));
    lib.BindConstant("RealInName", std::string("Real In"));
    lib.BindConstant("RealOutName", std::string("Real Out"));
    struct TResult {
        const char* Code;
        int32_t Value;
        const char* TextName;
        const char* Text;
    };
    const TResult results[] = {
        {"mrcHandled", 0, "mrtHandled", "Message handled"},
        {"mrcNotHandled", -1, "mrtNotHandled", "Message not handled"},
        {"mrcUnknownUser", 204, "mrtUnknownUser", "Unknown user"},
        {"mrcUserAllreadyLoggedIn", 205, "mrtUserAllreadyLoggedIn", "User allready logged in"},
        {"mrcUserNotLoggedIn", 206, "mrtUserNotLoggedIn", "User not logged in"},
        {"mrcUserAllreadyRegistered", 208, "mrtUserAllreadyRegistered", "User allready registered"},
        {"mrcMaximumRegisteredUsersReached", 201, "mrtMaximumRegisteredUsersReached", "Maximum number of registered users reached"},
        {"mrcMaximumConcurrentUsersReached", 203, "mrtMaximumConcurrentUsersReached", "Maximum number of concurrent users reached"},
    };
    for (const TResult& r : results) {
        lib.BindConstant(r.Code, r.Value);
        lib.BindConstant(r.TextName, std::string(r.Text));
    }
}

struct TatPublicTypesDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatPublicTypesDispatcher";
};

// The unit's event types in the unit's order. Those that no class here publishes are shared: one whose
// signature another library's type has (TClassEvent is the notification event's) leaves that library's
// dispatcher in charge of the published events.
void BindEventTypes(TatLibrary& lib) {
    using D = TatPublicTypesDispatcher;
    BindSharedEventType<TCallback, D>(lib, "TCallback");
    BindSharedEventType<TParseEvent, D>(lib, "TParseEvent");
    BindSharedEventType<TNotifyTextEventShort, D>(lib, "TNotifyTextEventShort");
    BindEventType<TNotifyTextEvent, D>(lib, "TNotifyTextEvent");
    BindSharedEventType<TNotifyTextEvent2, D>(lib, "TNotifyTextEvent2");
    BindEventType<TNotifyEvent2, D>(lib, "TNotifyEvent2");
    BindSharedEventType<TNotifyEvent3, D>(lib, "TNotifyEvent3");
    BindEventType<TNotifyAcceptEvent, D>(lib, "TNotifyAcceptEvent");
    BindSharedEventType<TNotifyHandledEvent, D>(lib, "TNotifyHandledEvent");
    BindSharedEventType<TNotifyHandledEvent2, D>(lib, "TNotifyHandledEvent2");
    BindSharedEventType<TNotifyDeleteEvent2, D>(lib, "TNotifyDeleteEvent2");
    BindSharedEventType<TNotifyAcceptEvent2, D>(lib, "TNotifyAcceptEvent2");
    BindSharedEventType<TNotifySingleEvent, D>(lib, "TNotifySingleEvent");
    BindSharedEventType<TNotifyCallBack, D>(lib, "TNotifyCallBack");
    BindSharedEventType<TXOMNotifyEvent, D>(lib, "TXOMNotifyEvent");
    BindSharedEventType<TRIEvent, D>(lib, "TRIEvent");
    BindSharedEventType<TPublishedMethod, D>(lib, "TPublishedMethod");
    BindSharedEventType<TClassEvent, D>(lib, "TClassEvent");
    BindSharedEventType<TObjectEvent, D>(lib, "TObjectEvent");
    BindSharedEventType<TSortHandler, D>(lib, "TSortHandler");
}

void InitPublicTypes(TatLibrary& lib) {
    BindStreams(lib);
    BindEventTypes(lib);
    BindRecords(lib);
    BindEnumerations(lib);
    BindOtherConstants(lib);
}

} // namespace

} // namespace public_types_library

void RegisterPublicTypesLibrary() {
    using namespace public_types_library;
    RegisterBindingLibrary("PublicTypes", &InitPublicTypes);
}

} // namespace zf
