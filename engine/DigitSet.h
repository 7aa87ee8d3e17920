#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace malvor {

// A set of digits 1..9 as bits 1..9 of a 16-bit word, with its member count.
struct DigitSet {
    std::int32_t Count = 0;
    std::uint16_t Bits = 0;

    static constexpr std::uint16_t AllDigits = 0x3FE;

    // Member counts of every 10-bit set, so counting costs a load on any CPU.
    static constexpr auto CountTable = [] {
        std::array<std::int8_t, 1024> table{};
        for (unsigned i = 0; i < 1024; ++i)
            table[i] = static_cast<std::int8_t>(std::popcount(i));
        return table;
    }();

    // bits holds digits 1..9 only.
    static DigitSet of(std::uint16_t bits) { return DigitSet{CountTable[bits & 0x3FF], bits}; }

    bool contains(int d) const { return (Bits >> d) & 1u; }

    void include(int d) {
        if (!contains(d)) {
            Bits = static_cast<std::uint16_t>(Bits | (1u << d));
            ++Count;
        }
    }

    void exclude(int d) {
        if (contains(d)) {
            Bits = static_cast<std::uint16_t>(Bits & ~(1u << d));
            --Count;
        }
    }

    // The smallest member, taken out of the set; 0 when the set is empty.
    int takeSmallest() {
        if (Bits == 0)
            return 0;
        const int d = std::countr_zero(static_cast<unsigned>(Bits));
        exclude(d);
        return d;
    }

    friend bool operator==(const DigitSet&, const DigitSet&) = default;
};

} // namespace malvor
