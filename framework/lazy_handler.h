#pragma once
// An event handler that most objects never get, kept behind a pointer made when one is first set: objects
// come by the million, a std::function is 32 bytes.

#include <memory>
#include <utility>

namespace zf {

template <class F>
const F& LazyHandler(const std::unique_ptr<F>& slot) {
    static const F none;
    return slot ? *slot : none;
}

template <class F>
void SetLazyHandler(std::unique_ptr<F>& slot, F value) {
    if (slot)
        *slot = std::move(value);
    else if (value)
        slot = std::make_unique<F>(std::move(value));
}

} // namespace zf
