#include "import/import_unit.h"

#include "import/import_session.h"
#include "import/profile_service.h"
#include "rtl/object.h"

namespace zf {

namespace {
TDownloadProfileService* gService = nullptr;
}

void InitImportUnit() {
    if (gService) return;
    InitImportSessionUnit();
    gService = Create<TDownloadProfileService>();
}

void DoneImportUnit() {
    // Sessions still running end with their service: it waits for its workers.
    if (gService) gService->Free();
    gService = nullptr;
    DoneImportSessionUnit();
}

TDownloadProfileService* DownloadProfileService() {
    return gService;
}

} // namespace zf
