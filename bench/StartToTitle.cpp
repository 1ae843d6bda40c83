#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>

#include "Guarded.h"
#include "support/Paths.h"

namespace {

/// A whole headless process, from its start through the notice and the login to the title, and its end.
void StartToTitle(benchmark::State& state) {
    const support::TempDir folder;
    const std::string command = fmt::format(
        "'{}' --headless --seed 1 --data '{}' --play '{}' 2>/dev/null", (support::binaryDir() / "qvgame").string(),
        (folder.path() / "data").string(), folder.write("title.play", "wait-for Button_ksyx\n"));
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the game did not reach its title");
}
QV_BENCHMARK(StartToTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
