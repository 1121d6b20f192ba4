/*
 * Holds a set as 256 bits in four 64-bit words, element n being bit n % 64 of word n / 64. Element
 * 70, for example, is bit 6 of word 1. The operators combine two sets word by word into a new one,
 * and the compound forms assign that result back.
 */
#pragma once
// Set<E>: the "set of" type over an enumeration (or a small integer range) of at most 256 values.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace zf {

template <class E>
class Set {
    static constexpr int Bits = 256;

public:
    constexpr Set() = default;
    constexpr Set(std::initializer_list<E> values) {
        for (E v : values) Include(v);
    }
    // The ordinal form used by published properties and streams: bit n is element n.
    static constexpr Set FromBits(uint64_t bits) {
        Set s;
        s.FWords[0] = bits;
        return s;
    }
    // Only the first word takes part, so the ordinal form covers elements 0 to 63; higher ones do
    // not survive a trip through ToBits and FromBits.
    constexpr uint64_t ToBits() const { return FWords[0]; }

    constexpr bool Contains(E v) const {
        int n = Ord(v);
        return n >= 0 && n < Bits && (FWords[n / 64] >> (n % 64)) & 1u;
    }
    constexpr Set& Include(E v) {
        int n = Ord(v);
        // A value outside 0 to 255 is ignored. The 1 is widened before the shift because the count
        // can reach 63, too far for an int.
        if (n >= 0 && n < Bits) FWords[n / 64] |= uint64_t(1) << (n % 64);
        return *this;
    }
    constexpr Set& Exclude(E v) {
        int n = Ord(v);
        if (n >= 0 && n < Bits) FWords[n / 64] &= ~(uint64_t(1) << (n % 64));
        return *this;
    }
    constexpr bool Empty() const { return FWords == std::array<uint64_t, 4>{}; }

    constexpr Set operator+(const Set& o) const { return Combine(o, [](uint64_t a, uint64_t b) { return a | b; }); }
    constexpr Set operator-(const Set& o) const { return Combine(o, [](uint64_t a, uint64_t b) { return a & ~b; }); }
    constexpr Set operator*(const Set& o) const { return Combine(o, [](uint64_t a, uint64_t b) { return a & b; }); }
    constexpr Set& operator+=(const Set& o) { return *this = *this + o; }
    constexpr Set& operator-=(const Set& o) { return *this = *this - o; }
    constexpr Set& operator*=(const Set& o) { return *this = *this * o; }
    constexpr bool operator==(const Set& o) const = default;
    // Subset and superset, as Pascal's <= and >= on sets.
    constexpr bool operator<=(const Set& o) const { return (*this - o).Empty(); }
    // Sets are only partly ordered: for {1} and {2} both <= and >= are false, so one cannot be had
    // by negating the other.
    constexpr bool operator>=(const Set& o) const { return o <= *this; }

    template <class F>
    constexpr void ForEach(F f) const {
        // Elements arrive in ascending ordinal order, whatever order they were included in.
        for (int n = 0; n < Bits; ++n)
            if ((FWords[n / 64] >> (n % 64)) & 1u) f(static_cast<E>(n));
    }

private:
    static constexpr int Ord(E v) { return static_cast<int>(v); }
    template <class Op>
    constexpr Set Combine(const Set& o, Op op) const {
        Set r;
        for (int i = 0; i < 4; ++i) r.FWords[i] = op(FWords[i], o.FWords[i]);
        return r;
    }

    std::array<uint64_t, 4> FWords{};
};

} // namespace zf
