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

// The handler of a work event: the sender, the mode's ordinal and the count.
template <class Mode>
void MarshalWork(const TScriptRoutineRef& r, TObject* sender, Mode mode, int32_t count) {
    std::vector<Variant> args{VarFromObject(sender), Variant(static_cast<int32_t>(mode)), Variant(count)};
    r.RunRoutineWithArgs(args);
}

} // namespace zf::net_bind
