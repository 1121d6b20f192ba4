// uWallSched: the image model for scripts. Its classes, routines, variables and constants are bound by
// group (u_wall_sched_parts.h).

#include "platform/script/library.h"
#include "scripting/libraries/program_libraries.h"
#include "scripting/libraries/u_wall_sched_events.h"
#include "scripting/libraries/u_wall_sched_parts.h"

namespace zf {

namespace wall_sched {

TatClass* LibraryClass(TatLibrary& lib, const char* lowerName) {
    return const_cast<TatClass*>(lib.FindClass(lowerName));
}

namespace {

void InitUWallSched(TatLibrary& lib) {
    BindBaseClasses(lib);
    BindImageItemMetadata(BindImageItem(lib));
    BindImageLists(lib);
    BindImageCollections(lib);
    BindSlideShows(lib);
    BindWatermarksAndTemplates(lib);
    BindSettingsAndUsers(lib);
    BindGalleriesAndSettings(lib);
    BindEffectObjects(lib);
    BindPortfolios(lib);
    BindFramesAndDesigns(lib);
    BindWallSchedEventTypes(lib);
    BindUnitRoutines(lib);
    BindUnitVariables(lib);
    BindUnitConstants(lib);
}

} // namespace
} // namespace wall_sched

void RegisterUWallSchedLibrary() {
    RegisterBindingLibrary("uWallSched", &wall_sched::InitUWallSched);
}

} // namespace zf
