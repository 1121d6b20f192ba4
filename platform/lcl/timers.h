#pragma once
// TTimer: calls OnTimer on the main thread every Interval milliseconds while Enabled, from the GTK main
// loop (g_timeout_add on the monotonic clock). A loop that was busy fires a late timer once, not once per
// missed interval; the next firing is Interval after that one.

#include <cstdint>

#include "rtl/component.h"

namespace zf {

class TTimer : public TComponent {
    ZF_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner = nullptr);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds, 1000 by default; 0 stops the timer.
    uint32_t Interval() const { return FInterval; }
    void SetInterval(uint32_t Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

protected:
    // Fires OnTimer; the handler may free the timer.
    virtual void Timer();

private:
    friend struct TTimerGlue;
    void UpdateTimer();
    void KillTimer();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    unsigned FSourceId = 0;
    bool* FAlive = nullptr; // cleared by the destructor while Timer runs
};

} // namespace zf
