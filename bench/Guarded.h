#pragma once

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

namespace bench {

/// Runs a benchmark's body so that nothing it throws ends the process, which holds every other benchmark: what
/// escapes is its reason to stop, told as the library tells a benchmark that could not go on.
template <class Body>
void runGuarded(benchmark::State& state, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        state.SkipWithError((std::string("stopped: ") + error.what()).c_str());
    }
}

template <void (*Body)(benchmark::State&)>
void guarded(benchmark::State& state) {
    runGuarded(state, [&] { Body(state); });
}

}  // namespace bench

/// Registers a benchmark under its own name, run through `bench::guarded`; the options follow as with BENCHMARK.
#define QV_BENCHMARK(function)                                                              \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* const function##_registered = \
        ::benchmark::RegisterBenchmark(#function, &::bench::guarded<function>)
