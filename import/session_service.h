#pragma once
// TxomSessionService: creates sessions and owns them. It binds each session's events to its own handlers,
// raises its session events for them, and frees each session about 3 seconds after the session's
// "finalize", through a delayed "freeSession" message to itself.

#include <functional>
#include <string>

#include "framework/thread_service.h"

namespace zf {

class TcvElement;
class TxomNotifier;
class TxomNotifyReceiver;
class TxomSession;
class TxomSessions;

using TxomSessionEvent = std::function<void(TObject* Sender, TxomSession* Session)>;

class TxomSessionService : public TxomThreadService {
    ZF_CLASS(TxomSessionService, TxomThreadService)
public:
    explicit TxomSessionService(TComponent* owner = nullptr);
    ~TxomSessionService() override;
    void AfterConstruction() override;
    // Waits for the service's own workers, then frees every session.
    void BeforeDestruction() override;

    virtual void SessionStart(TxomSession* session);
    virtual void SessionProgress(TxomSession* session);
    virtual void SessionFinish(TxomSession* session);
    // Frees the session 3 seconds later and its progress item now.
    virtual void SessionFinalize(TxomSession* session);
    virtual void SessionCancel(TxomSession* session);
    // A new session of sessionClass (a TxomSession class) in Sessions, named name, its events bound here.
    virtual TxomSession* CreateSession(const std::string& name, TClass sessionClass);

    TxomSessions* Sessions() const { return FSessions; }
    // The notifier of the "freeSession" messages (the base's Notifier carries the workers' reports).
    TxomNotifier* SessionNotifier() const { return FSessionNotifier; }
    // Milliseconds from "finalize" to the freeing; 3000.
    static constexpr int FreeDelay = 3000;

    TxomSessionEvent OnSessionStart, OnSessionProgress, OnSessionFinish, OnSessionCancel;

private:
    void HandleSessionNotification(TObject* sender, const std::string& command, TcvElement* data);

    TxomSessions* FSessions = nullptr;
    TxomNotifier* FSessionNotifier = nullptr;
    TxomNotifyReceiver* FSessionReceiver = nullptr;
};

} // namespace zf
