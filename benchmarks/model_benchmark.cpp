#include <benchmark/benchmark.h>

#include "model/bar_model.hpp"

namespace {

constexpr quendravo::BarInputs kCopperBar{
    .magneticField = 0.5F, .speed = 10, .length = 2, .resistivity = 1.7e-8F, .radius = 0.01F};

// The library calls back with a mutable state, which its loop advances.
// cppcheck-suppress constParameterCallback
void computeBarQuantitiesOnce(benchmark::State& state) {
    quendravo::BarInputs inputs = kCopperBar;
    for (auto _ : state) {
        benchmark::DoNotOptimize(inputs);
        benchmark::DoNotOptimize(quendravo::computeBarQuantities(inputs));
    }
}
BENCHMARK(computeBarQuantitiesOnce);

// cppcheck-suppress constParameterCallback
void ddpAtOnce(benchmark::State& state) {
    const quendravo::BarQuantities bar = quendravo::computeBarQuantities(kCopperBar);
    float instant = 1e-19F;
    for (auto _ : state) {
        benchmark::DoNotOptimize(instant);
        benchmark::DoNotOptimize(quendravo::ddpAt(bar, instant));
    }
}
BENCHMARK(ddpAtOnce);

}  // namespace

BENCHMARK_MAIN();
