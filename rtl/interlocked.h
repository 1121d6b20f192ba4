#pragma once
// Atomic operations on plain integers, with the runtime's results: Increment and Decrement return the new
// value; Exchange, ExchangeAdd and CompareExchange return the value the target held before.

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace zf {

namespace detail {

template <class T>
concept InterlockedInt = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>;

// Wraps around like the processor does, where plain signed arithmetic would overflow.
template <class T>
T WrappingAdd(T a, T b) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

} // namespace detail

template <detail::InterlockedInt T>
T InterlockedIncrement(T& target) {
    return detail::WrappingAdd<T>(std::atomic_ref<T>(target).fetch_add(1), 1);
}

template <detail::InterlockedInt T>
T InterlockedDecrement(T& target) {
    return detail::WrappingAdd<T>(std::atomic_ref<T>(target).fetch_sub(1), -1);
}

template <detail::InterlockedInt T>
T InterlockedExchange(T& target, std::type_identity_t<T> source) {
    return std::atomic_ref<T>(target).exchange(source);
}

template <detail::InterlockedInt T>
T InterlockedExchangeAdd(T& target, std::type_identity_t<T> source) {
    return std::atomic_ref<T>(target).fetch_add(source);
}

// Stores newValue when the target equals comperand; returns the target's former value either way.
template <detail::InterlockedInt T>
T InterlockedCompareExchange(T& target, std::type_identity_t<T> newValue, std::type_identity_t<T> comperand) {
    std::atomic_ref<T>(target).compare_exchange_strong(comperand, newValue);
    return comperand;
}

// The 64-bit names of the runtime.
inline int64_t InterlockedIncrement64(int64_t& target) { return InterlockedIncrement(target); }
inline int64_t InterlockedDecrement64(int64_t& target) { return InterlockedDecrement(target); }
inline int64_t InterlockedExchange64(int64_t& target, int64_t source) { return InterlockedExchange(target, source); }
inline int64_t InterlockedExchangeAdd64(int64_t& target, int64_t source) {
    return InterlockedExchangeAdd(target, source);
}
inline int64_t InterlockedCompareExchange64(int64_t& target, int64_t newValue, int64_t comperand) {
    return InterlockedCompareExchange(target, newValue, comperand);
}

} // namespace zf
