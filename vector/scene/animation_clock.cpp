// The animation clock: one kit timer that steps the running animations by the real time elapsed.
#include "vector/scene/animation_clock.h"

#include <algorithm>

#include "rtl/string_utils.h"
#include "vector/scene/animations.h"

namespace zf {

ZF_IMPLEMENT_CLASS(TvxAniThread)

TvxAniThread* aniThread = nullptr;

namespace {
// Set to false when the clock is freed from inside one of its own steps, so the walk stops there.
bool* gTickAlive = nullptr;
} // namespace

TvxAniThread::TvxAniThread(TComponent* AOwner) : TvxTimer(AOwner) {
    FStartTime = TimerClockNow();
    // The first tick measures from the clock's creation.
    FLastTime = FStartTime;
    SetInterval(33);
    SetOnTimer([this](TObject*) { Tick(); });
}

TvxAniThread::~TvxAniThread() {
    if (gTickAlive) *gTickAlive = false;
    if (aniThread == this) aniThread = nullptr;
}

void TvxAniThread::AddAnimation(TvxAnimation* Ani) {
    if (!HasAnimation(Ani)) FAniList.push_back(Ani);
}

void TvxAniThread::RemoveAnimation(TvxAnimation* Ani) {
    std::erase(FAniList, Ani);
}

bool TvxAniThread::HasAnimation(const TvxAnimation* Ani) const {
    return std::ranges::find(FAniList, Ani) != FAniList.end();
}

void TvxAniThread::Tick() {
    uint64_t now = TimerClockNow();
    if (FLastTime >= now) return;
    FDeltaTime = static_cast<double>(now - FLastTime) / 1000.0;
    FLastTime = now;
    if (FAniList.empty()) return;
    double time = static_cast<double>(now - FStartTime) / 1000.0;
    ++FTickNumber;

    bool alive = true;
    bool* outer = gTickAlive;
    gTickAlive = &alive;
    // A step may start, stop or free animations: the index is clamped after each one, and the Tag mark
    // keeps an animation from being stepped twice in one tick.
    int i = static_cast<int>(FAniList.size()) - 1;
    while (i >= 0) {
        TvxAnimation* ani = FAniList[static_cast<size_t>(i)];
        bool caret = SameText(ani->BindingName(), "caret");
        if (ani->Running() && ani->Tag() != FTickNumber && (!caret || FTickNumber % 3 == 0)) {
            ani->SetTag(FTickNumber);
            try {
                ani->ProcessTick(time, FDeltaTime);
            } catch (...) {
                // One failing animation must not stop the others.
            }
            if (!alive) break;
        }
        --i;
        i = std::min(i, static_cast<int>(FAniList.size()) - 1);
    }
    gTickAlive = outer;
}

TvxAniThread* NeedAniThread() {
    if (!aniThread) aniThread = Create<TvxAniThread>();
    return aniThread;
}

void FreeAniThread() {
    TvxAniThread* clock = aniThread;
    aniThread = nullptr;
    if (clock) clock->Free();
}

} // namespace zf
