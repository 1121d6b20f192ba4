/*
 * Keeps one process-wide pointer in an atomic, so concurrent reads and replacements do not race.
 */
#include "layout/collage/slot_effects.h"

#include <atomic>

namespace zf {

namespace {
std::atomic<TSlotEffects*> InstalledEffects{nullptr};
}

TSlotEffects* SlotEffects() { return InstalledEffects.load(); }

void SetSlotEffects(TSlotEffects* effects) { InstalledEffects.store(effects); }

} // namespace zf
