// The processors' shared state: the unit lock scripts take (re-entrant, kept from other threads, an
// unbalanced unlock harmless) and the shared resize settings, which live from start-up to shut-down.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "effects/processor/processor_unit.h"
#include "effects/resize_settings.h"

namespace zf {
namespace {

// Whether another thread gets the lock (and gives it back) within five seconds.
bool OtherThreadGetsTheLock() {
    auto got = std::make_shared<std::atomic<bool>>(false);
    std::thread([got] {
        LockEffectProcessor();
        *got = true;
        UnlockEffectProcessor();
    }).detach();
    for (int i = 0; i < 500 && !*got; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *got;
}

TEST(EffectProcessorUnit, TheLockKeepsOtherThreadsOutUntilReleased) {
    LockEffectProcessor();
    LockEffectProcessor(); // re-entrant
    std::atomic<bool> got{false};
    std::thread other([&] {
        LockEffectProcessor();
        got = true;
        UnlockEffectProcessor();
    });
    // A held lock is never handed over, however long the other thread waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(got);
    UnlockEffectProcessor();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(got) << "still held once";
    UnlockEffectProcessor();
    other.join();
    EXPECT_TRUE(got);

    // Unlocks without a lock of this thread's own do nothing: the lock stays usable for others.
    UnlockEffectProcessor();
    UnlockEffectProcessor();
    EXPECT_TRUE(OtherThreadGetsTheLock());

    // A processor step holding the lock keeps a script's lock on another thread waiting; a script's unlock
    // on the step's thread does not release the step's hold.
    std::atomic<bool> scriptGot{false};
    std::thread script;
    {
        TEffectProcessorLock step;
        script = std::thread([&] {
            LockEffectProcessor();
            scriptGot = true;
            UnlockEffectProcessor();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(scriptGot);
        UnlockEffectProcessor();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(scriptGot);
    }
    script.join();
    EXPECT_TRUE(scriptGot);
}

TEST(EffectProcessorUnit, ResizeSettingsLiveFromStartUpToShutDown) {
    DoneEffectProcessorUnit();
    EXPECT_EQ(GetResizeSettings(), nullptr);
    auto mine = MakeOwned<TResizeSettings>(nullptr);
    mine->SetWidth(640);
    SetResizeSettings(mine.get()); // before start-up: nothing to take it
    EXPECT_EQ(GetResizeSettings(), nullptr);

    InitEffectProcessorUnit();
    TResizeSettings* shared = GetResizeSettings();
    ASSERT_NE(shared, nullptr);
    auto defaults = MakeOwned<TResizeSettings>(nullptr);
    EXPECT_EQ(shared->Width(), defaults->Width());
    InitEffectProcessorUnit(); // a second start keeps the same object
    EXPECT_EQ(GetResizeSettings(), shared);

    SetResizeSettings(mine.get());
    EXPECT_EQ(GetResizeSettings(), shared) << "the values are taken, the caller keeps its object";
    EXPECT_EQ(shared->Width(), 640);
    mine.reset();
    EXPECT_EQ(GetResizeSettings()->Width(), 640);
    SetResizeSettings(nullptr);
    EXPECT_EQ(GetResizeSettings()->Width(), 640);
    SetResizeSettings(shared);
    EXPECT_EQ(GetResizeSettings()->Width(), 640);

    DoneEffectProcessorUnit();
    EXPECT_EQ(GetResizeSettings(), nullptr);
}

} // namespace
} // namespace zf
