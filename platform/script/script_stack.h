#pragma once
// Scripts run on a stack of their own, far larger than a thread's, so that they recurse as deep as compiled
// programs do (the interpreter needs several native frames per script call). The first run on a thread
// switches to it; runs inside a run (handlers, nested calls) stay on it. The pages a deep run touched go
// back to the system when the outermost run ends.

#include <functional>

namespace zf::script {

// Runs `body` on this thread's script stack; exceptions come back out.
void RunOnScriptStack(const std::function<void()>& body);

// The lowest address script frames may use on the stack in use now (this thread's own stack, or the
// script stack while a run is on it), leaving room for native code below; nullptr when unknown.
const char* ScriptStackLimit();

// Notes how deep the current run went, so its pages can be given back.
void NoteScriptStackDepth(const char* here);

// An exception was caught at frame `here` after frames as deep as `lowest` were unwound: with the address
// checker, their stale marks are cleared (it does not clear them itself on stacks this large).
void ScriptStackUnwound(const char* lowest, const char* here);

// About to raise the stack overflow: with the address checker, clears the marks of the whole script stack,
// as the checker itself does on ordinary stacks when an exception leaves.
void ScriptStackOverflowing();

} // namespace zf::script
