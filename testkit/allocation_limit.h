#pragma once
// Runs a piece of code where no single allocation may exceed a limit, for tests that a reader refuses a
// forged size before it allocates anything for it.
//
// The code runs in a forked child. Under AddressSanitizer (which reserves terabytes of address space, so a
// limit on it means nothing) a malloc hook ends the child as soon as one allocation exceeds the limit; in
// other builds the child's address space is limited to what it uses plus the limit, so a larger allocation
// fails there.

#include <cstdint>
#include <functional>
#include <string>

namespace zf::testkit {

// Empty when Body ran and answered true, else what went wrong: the allocation beyond the limit, Body
// answering false, an exception that escaped Body, or the signal that ended the child.
std::string RunWithAllocationLimit(const std::function<bool()>& Body, int64_t LimitBytes);

} // namespace zf::testkit
