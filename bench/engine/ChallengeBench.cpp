// Time to one challenge of each tier, a new seed each time: the median is
// what a player waits for most often, the mean carries the long searches.
#include "engine/Challenge.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using namespace malvor::challenge;

void BM_Challenge(benchmark::State& state) {
    const Tier tier = static_cast<Tier>(state.range(0));
    const std::atomic<bool> cancel{false};
    std::vector<double> seconds;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto made = generate(targetOf(tier), seed++, cancel);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(made);
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
    state.counters["worst_ms"] = seconds.back() * 1000;
    state.SetLabel(std::string(infoOf(tier).id));
}
BENCHMARK(BM_Challenge)
    ->DenseRange(0, TierCount - 1)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace
