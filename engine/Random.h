#pragma once

#include <cstdint>

namespace malvor::random {

// The program's one source of random whole numbers. Single-threaded, like the
// commands that draw from it.

// Starts the sequence anew from a fixed seed (tests, tools, benchmarks).
void seed(std::uint64_t value);

// Starts the sequence anew from the clock (program start-up, page printing).
void seedFromClock();

// A uniform whole number in 0..n-1; n must be at least 1.
int below(int n);

} // namespace malvor::random
