#pragma once
// What the program does about its scripts' runs: a run on the main thread that goes on for a while shows
// the program's progress with a Cancel and keeps the windows painting; a lock a run left held is logged;
// at the program's end every run is asked to stop and the event scripts' threads are waited for.

namespace zf {

void InstallScriptRunHooks();
void RemoveScriptRunHooks();

} // namespace zf
