#pragma once
// The import unit as the program starts and ends it: the one profile service of the program, with the
// import session registered by name so that a copy can be followed by an import.

namespace zf {

class TDownloadProfileService;

void InitImportUnit();
void DoneImportUnit();
// The program's profile service; nullptr before InitImportUnit and after DoneImportUnit.
TDownloadProfileService* DownloadProfileService();

} // namespace zf
