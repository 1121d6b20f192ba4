#pragma once
// A service's workers run at idle priority (nice 19). On a machine full of other work, such as the rest of the
// test run, such a thread gets about a seventieth of a core: an upload that takes a second alone took over a
// minute. Tests that wait for a service's work check the work, not its priority, so they run the workers at
// normal priority.

#include "framework/thread_service.h"

namespace zf::threadtest {

inline TxomThreadService* AtNormalPriority(TxomThreadService* service) {
    service->SetThreadPriority(tpNormal);
    return service;
}

} // namespace zf::threadtest
