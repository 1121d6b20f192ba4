#pragma once
// The script host's start and end: the scripter class registered by name (script files asked for by name run
// in it), every library registered, the program's event scripts made from the settings, and the rename
// editor's compile check on the program's scripter, and the runner of the edits' script steps. Its end stops
// every script still running and waits for the event scripts' threads.

namespace zf {

void InitScriptingUnit();
void DoneScriptingUnit();

} // namespace zf
