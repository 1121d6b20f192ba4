/*
 * Counts a press on one timer: Start rearms it with a fresh callback, and the first tick or Stop
 * disables it, so a press yields at most one hold; a delay set before the timer exists waits in
 * FDelay.
 */
#include "controls/hold_click.h"

#include "vector/scene/kit_timers.h"

namespace zf {

THoldClick::~THoldClick() {
    FreeAndNil(FTimer);
}

void THoldClick::SetDelay(int Value) {
    FDelay = Value;
    if (FTimer) FTimer->SetInterval(static_cast<uint32_t>(Value));
}

void THoldClick::Start(std::function<void()> OnHold) {
    if (!FTimer) {
        FTimer = Create<TvxTimer>(nullptr);
        FTimer->SetEnabled(false);
        FTimer->SetInterval(static_cast<uint32_t>(FDelay));
    }
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this, OnHold = std::move(OnHold)](TObject*) {
        FTimer->SetEnabled(false);
        OnHold();
    });
    FTimer->SetEnabled(true);
}

void THoldClick::Stop() {
    if (FTimer) FTimer->SetEnabled(false);
}

} // namespace zf
