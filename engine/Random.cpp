/*
 * Keeps one generator state at file scope, shared by every call and starting from fixed words, so
 * draws made before any seed call repeat from run to run. seed and seedFromClock overwrite all
 * four words, and below draws through next and rejects the uneven top of the 64-bit range.
 */
#include "engine/Random.h"

#include <chrono>
#include <stdexcept>

namespace malvor::random {
namespace {

// xoshiro256** seeded through splitmix64: fast, well distributed, and the
// same sequence on every platform for a given seed.
struct State {
    std::uint64_t s[4];
};

State state = [] {
    State st{};
    st.s[0] = 0x9E3779B97F4A7C15ull;
    st.s[1] = 0xBF58476D1CE4E5B9ull;
    st.s[2] = 0x94D049BB133111EBull;
    st.s[3] = 0x2545F4914F6CDD1Dull;
    return st;
}();

// Advances x in place, so each pass of seed's loop takes a different step from the same starting
// value.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The callers here pass k as 7, 45 and 32; k must lie in 1..63 for both shifts to be defined.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t next() {
    std::uint64_t* s = state.s;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

} // namespace

void seed(std::uint64_t value) {
    for (std::uint64_t& word : state.s)
        word = splitmix(value);
}

void seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch();
    // The steady count is rotated by 32 before the xor, so its low bits meet the high half of the
    // nanosecond wall time.
    seed(static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
         rotl(static_cast<std::uint64_t>(steady.count()), 32));
}

int below(int n) {
    if (n < 1)
        throw std::invalid_argument("random range must not be empty");
    // Rejection keeps every value equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    // Example with n = 10: UINT64_MAX % 10 is 5, so limit ends in ...610, a multiple of 10, and
    // each remainder has the same number of accepted draws.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t x;
    do {
        x = next();
    } while (x >= limit);
    return static_cast<int>(x % range);
}

} // namespace malvor::random
