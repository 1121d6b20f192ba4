#pragma once
// The program's units and services, started in the order they need one another before the main window is
// made, and ended in reverse order once it has closed.

namespace zf {

void StartProgramUnits();
void EndProgramUnits();

} // namespace zf
