#pragma once
// The application object: starts GTK, runs its main loop and owns the forms made with CreateForm.
//
// Every pass of the loop also drains the rtl main-thread queue (CheckSynchronize), so Synchronize and Queue
// from other threads run on the GUI thread, and runs the registered loop ticks: callbacks that say when
// they are next due, such as the kit timers of vector/scene, which install theirs with
//   AddLoopTick([] { TimerTick(); }, [] { return NextTimerDue(); });
// This layer does not know those timers; it only wakes for the earliest due time of the ticks.

#include <cstdint>
#include <functional>
#include <string>

#include "rtl/component.h"

namespace zf {

class TCustomForm;

// tick runs on the main thread each time the loop wakes for it; nextDue answers the milliseconds until the
// next call is wanted (0: at once, -1: nothing pending). After the ticks the loop drains the main-thread
// queue, so calls they queue run in the same pass. Answers an id for RemoveLoopTick.
using TLoopTickProc = std::function<void()>;
using TLoopDueFunc = std::function<int64_t()>;
int AddLoopTick(TLoopTickProc tick, TLoopDueFunc nextDue);
void RemoveLoopTick(int id);

class TApplication : public TComponent {
    ZF_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner = nullptr);
    ~TApplication() override;

    // Starts GTK (once per process) and hooks the rtl main-thread queue into the GTK loop. Raises
    // EInvalidOperation ("Cannot open display") without a display.
    void Initialize();
    // Makes a form of class T owned by the application; the first one made becomes MainForm.
    template <class T> void CreateForm(T*& ref) {
        ref = ::zf::Create<T>(this);
        FormCreated(ref);
    }
    TCustomForm* MainForm() const { return FMainForm; }
    // Shows MainForm (when there is one) and runs the loop until Terminate; closing the main form
    // terminates the application.
    void Run();
    // Asks Run (and every modal loop) to return.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Handles the pending window events, timers and queued calls without waiting.
    void ProcessMessages();
    // Offers InitiateAction to every visible control of every shown form; the loop calls it when idle,
    // before OnIdle.
    void UpdateActions();
    // Waits for one event (or a timer, or a queued call) and handles it.
    void HandleMessage();

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    // Called when the loop has nothing to do; a handler that leaves Done false is called again at once (a
    // real-time scene drawing frames), else the loop waits for the next event.
    using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
    TIdleEvent OnIdle;

    // An exception that reaches the loop from an event handler, a timer or a queued call is handed here and
    // the loop goes on: OnException when assigned, else the message goes to standard error. Call from a
    // catch block.
    std::function<void(TObject* Sender, const std::exception& E)> OnException;
    void HandleException(TObject* Sender);

    // For the forms: registers/forgets a form the application shows.
    void FormCreated(TCustomForm* form);
    void FormDestroying(TCustomForm* form);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    std::string FTitle;
};

// The one application object: made by InitApplication (or by the program), nullptr before.
extern TApplication* Application;
// Creates Application when it does not exist yet and calls its Initialize; answers it.
TApplication* InitApplication();
// Frees Application and the forms it owns.
void DoneApplication();

} // namespace zf
