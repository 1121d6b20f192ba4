// TTimer on GLib timeouts of the default main context.
#include "platform/lcl/timers.h"

#include <glib.h>

#include "platform/lcl/lcl_glue.h"

namespace zf {

ZF_PUBLISHED(TTimer) {
    c.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    c.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
    c.Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

struct TTimerGlue {
    // GLib schedules the next call Interval after this one returns: a late call is not followed by
    // catch-up calls.
    static gboolean OnTimeout(gpointer data) {
        auto* timer = static_cast<TTimer*>(data);
        guint self = g_source_get_id(g_main_current_source());
        bool alive = true;
        timer->FAlive = &alive;
        try {
            timer->Timer();
        } catch (...) {
            HandleLoopException(alive ? timer : nullptr);
        }
        if (!alive) return G_SOURCE_REMOVE;
        timer->FAlive = nullptr;
        // The handler may have stopped the timer or started it anew under another source.
        return timer->FSourceId == self ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
    if (FAlive) *FAlive = false;
    KillTimer();
}

void TTimer::KillTimer() {
    if (FSourceId) {
        g_source_remove(FSourceId);
        FSourceId = 0;
    }
}

void TTimer::UpdateTimer() {
    KillTimer();
    if (FEnabled && FInterval > 0 && FOnTimer && !ComponentState().Contains(csDesigning))
        FSourceId = g_timeout_add(FInterval, &TTimerGlue::OnTimeout, this);
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::Timer() {
    if (FOnTimer) {
        TNotifyEvent handler = FOnTimer; // the handler may free the timer or replace itself
        handler(this);
    }
}

} // namespace zf
