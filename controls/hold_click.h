#pragma once
// Press-and-hold: a one-shot kit timer started at each press; when it fires before the release, the control's
// hold event replaces the click of that press. The timer is made on the first press that wants it.

#include <cstdint>
#include <functional>

namespace zf {

class TvxTimer;

class THoldClick {
public:
    THoldClick() = default;
    THoldClick(const THoldClick&) = delete;
    THoldClick& operator=(const THoldClick&) = delete;
    ~THoldClick();

    int Delay() const { return FDelay; }
    // Also the running timer's interval.
    void SetDelay(int Value);
    // (Re)starts the count from now; OnHold runs once when it ends (the timer is stopped first).
    void Start(std::function<void()> OnHold);
    void Stop();
    TvxTimer* Timer() const { return FTimer; }

private:
    int FDelay = 500;
    TvxTimer* FTimer = nullptr; // owned
};

} // namespace zf
