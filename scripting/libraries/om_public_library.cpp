// OMPublic: the public helper routines for scripts, with the line-break texts, the program-wide time zone,
// screen scale, dialog style and settings store as properties, and the named constants of the routines.
#include "scripting/libraries/om_public_library.h"

#include <cmath>
#include <limits>

#include "helpers/settings_access.h"
#include "helpers/stream_search.h"
#include "helpers/time_zones.h"
#include "helpers/ui/message_dialogs.h"
#include "helpers/ui/window_helpers.h"
#include "platform/script/event_dispatch.h"
#include "scripting/libraries/program_libraries.h"

namespace zf::om_public {

int64_t Int64Arg(VM& vm, int i) {
    const Variant& v = vm.ArgValue(i);
    if (VarIsFloat(v)) {
        double d = std::nearbyint(v.AsDouble());
        if (std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
        return 0;
    }
    if (VarIsOrdinal(v) && !VarIsBool(v)) return v.AsInt64();
    return ValueAsInteger(v);
}

char CharArg(VM& vm, int i, const char* routine) {
    std::string text = Txt(vm, i);
    if (text.empty()) RaiseScriptError(std::string(routine) + " needs a character as argument " + std::to_string(i + 1));
    return text[0];
}

namespace {

void Constant(TatLibrary& lib, const char* name, std::string value) {
    lib.AddVariable(name, [value = std::move(value)] { return Variant(value); }, nullptr);
}

struct TatOMPublicDispatcher : TatEventDispatcher {
    static constexpr char kName[] = "TatOMPublicDispatcher";
};

void Init(TatLibrary& lib) {
    BindEventType<TSimpleProgressEvent, TatOMPublicDispatcher>(lib, "TSimpleProgressEvent");
    InitTextRoutines(lib);
    InitNumberRoutines(lib);
    InitDateRoutines(lib);
    InitFileRoutines(lib);
    InitProcessRoutines(lib);
    InitSettingsRoutines(lib);
    InitWindowRoutines(lib);

    Constant(lib, "CrLf", "\r\n");
    Constant(lib, "CrLf2", "\r\n\r\n");
    Constant(lib, "LfCr", "\n\r");
    Constant(lib, "LfCr2", "\n\r\n\r");
    lib.AddVariable("DefaultTimeZone", [] { return Variant(DefaultTimeZone); }, nullptr);
    lib.AddVariable("TimeZoneOffset", [] { return Variant(TimeZoneOffset); },
                    [](const Variant& v) { TimeZoneOffset = v.AsDouble(); });
    lib.AddVariable("WindowsPixelsPerInch", [] { return Variant(WindowsPixelsPerInch); },
                    [](const Variant& v) { WindowsPixelsPerInch = ValueAsInteger(v); });
    lib.AddVariable("VistaDialogsEnabled", [] { return Variant(VistaDialogsEnabled); },
                    [](const Variant& v) { VistaDialogsEnabled = v.AsBoolean(); });
    // The program's store. A script may put in another store that outlives it (one with an owner), never nil,
    // an object of another class or a store of its own, which it would free while the program still used it.
    lib.AddVariable("XOMReg", [] { return VarFromObject(XOMReg); }, [](const Variant& v) {
        auto* store = static_cast<TxomSettingsStore*>(ValueAsObject(v, TxomSettingsStore::StaticClass()));
        if (store != XOMReg && !store->Owner()) RaiseScriptError("XOMReg takes only a settings store that has an owner");
        XOMReg = store;
    });

    const std::pair<const char*, int> constants[] = {
        {"gctMaximized", 0}, {"gctAverage", 1}, {"gctPartial", 2}, {"gctNone", 3},
        {"ftCreated", 0},    {"ftModified", 1}, {"ftAccessed", 2}, {"mdetAllParts", 0},
        {"mdetLastPart", 1}, {"sa68k", 0},      {"saPowerPC", 1},  {"saIntel", 2},
        {"saUnknown", 3},
    };
    for (const auto& [name, value] : constants) lib.BindConstant(name, value);
}

} // namespace

} // namespace zf::om_public

namespace zf {

void RegisterOMPublicLibrary() {
    RegisterBindingLibrary("OMPublic", om_public::Init);
}

} // namespace zf
