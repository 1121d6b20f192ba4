#pragma once
// The thread of one event script run. It works on a copy of the event script with lists of its own, tells
// the model's handler on the main thread when the run starts, fails and ends (waiting each time until the
// main thread has heard it), and frees itself afterwards unless the firing call waits for it.

#include <atomic>
#include <cstdint>
#include <thread>

#include "framework/xom_thread.h"

namespace zf {

class TcvElement;
class TCustomScriptMethods;
class TCustomScriptObjects;
class TEventScriptObject;

class TEventScriptThread : public TxomThread {
    ZF_CLASS(TEventScriptThread, TxomThread)
public:
    // Starts at once; handler is the object handle of the model's TEventNotifyHandler (0: none).
    TEventScriptThread(TEventScriptObject* script, int64_t handler, TcvElement* variables, TcvElement* constants,
                       TCustomScriptObjects* objects, TCustomScriptMethods* methods);
    ~TEventScriptThread() override;

    TEventScriptObject* Script() const { return FScript; }

protected:
    void DoExecute() override;
    // Terminating the thread stops its script.
    void TerminatedSet() override;
    virtual void Run();
    virtual void SyncRun();

private:
    void Send(int message, const std::string& errorText = "");

    TEventScriptObject* FScript;
    int64_t FHandler;
    std::atomic<std::thread::id> FRunThread; // set as the thread starts
};

// Stops the scripts of every event script thread and waits until those threads are gone; on the main
// thread it serves their calls to it meanwhile. The program's end calls it before anything they use goes.
void StopEventScriptThreads();
// Stops every script running on another thread and waits, serving their calls to the main thread, until
// they have ended or `patienceMs` has passed (a script stuck in a call of the program's cannot stop).
void StopOtherScriptRuns(int patienceMs);
// The event script threads that exist now.
int EventScriptThreadCount();

} // namespace zf
