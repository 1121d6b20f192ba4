#pragma once
// The main thread's queue of calls. Other threads hand calls to the main thread with Synchronize (and
// wait for them) or Queue (and go on); the main thread runs them in CheckSynchronize, which its loop
// calls: the GTK main loop in the program, a plain pump in tests.
//
// The main thread is the thread that initialises the runtime's statics, that is the program's main
// thread, until SetMainThreadId names another one.

#include <cstdint>
#include <functional>

namespace zf {

class TObject;

// An operating system thread id (the kernel's thread id; the one tools such as top show).
using TThreadID = uint64_t;
TThreadID GetCurrentThreadID();

// Records the calling thread as the main thread.
void SetMainThreadId();
TThreadID MainThreadID();
bool IsMainThread();

// On the main thread: runs call at once. On another thread: queues call, wakes the main thread and blocks
// until the main thread has run it; an exception thrown by call is raised again in the calling thread.
void Synchronize(std::function<void()> call);

// Queues call for the main thread and returns at once. On the main thread itself the call runs at once, as
// the runtime's Queue does; ForceQueue always defers it to the next CheckSynchronize.
// owner: the object on whose behalf the call is queued (see RemoveQueuedEvents); may be nullptr.
void Queue(std::function<void()> call, const TObject* owner = nullptr);
void ForceQueue(std::function<void()> call, const TObject* owner = nullptr);

// Runs the queued calls on the main thread, in order, including those queued meanwhile; when none is
// waiting, first waits up to timeoutMs for one. Returns whether anything ran (the Free Pascal runtime
// always returns false, which leaves a main loop unable to tell work from idleness). An exception thrown by a
// Queue'd call leaves CheckSynchronize (the calls after it stay queued); one thrown by a Synchronize'd call
// goes to the thread that waits for it. Called from another thread it raises EThread.
bool CheckSynchronize(int timeoutMs = 0);

// Drops the Queue'd calls made on behalf of owner, or from the thread threadId when that is not 0: an
// object about to be freed withdraws calls that would reach it. Synchronize'd calls stay (their threads wait).
void RemoveQueuedEvents(const TObject* owner, TThreadID threadId = 0);

// Called (on the queuing thread) each time a call is queued, so that a main loop sleeping elsewhere than
// in CheckSynchronize can wake and call it. Empty by default.
void SetWakeMainThread(std::function<void()> wake);

// Ends a CheckSynchronize that is waiting for a call without queuing one (a thread that finished wakes a
// WaitFor on the main thread this way).
void SignalMainThread();

} // namespace zf
