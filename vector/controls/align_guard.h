#pragma once
// Raising an object's own align-disable counter (not its children's, as DisableAlign does) for a piece of
// layout work: the object does not lay itself out again meanwhile, while its children still align.

#include <cstdint>

namespace zf {

template <class F> void WithOwnAlignDisabled(int32_t& Counter, F Work) {
    ++Counter;
    try {
        Work();
    } catch (...) {
        --Counter;
        throw;
    }
    --Counter;
}

} // namespace zf
