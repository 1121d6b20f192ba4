#pragma once
// Internal to the network libraries' sources: what they share in binding their clients.

#include <string>

#include "platform/script/gui/binding_kit.h"
#include "platform/script/typed_adapters.h"

namespace zf::net_bind {

// Set-up and tear-down run when an object is made and freed; a script calling them again changes nothing.
inline void LifecycleHooks(TatClass* cls, bool withTearDown = true) {
    cls->BindMethod("AfterConstruction", 0, false, [](TatVirtualMachine&) {});
    if (withTearDown) cls->BindMethod("BeforeDestruction", 0, false, [](TatVirtualMachine&) {});
}

} // namespace zf::net_bind
