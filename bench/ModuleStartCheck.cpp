#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Guarded.h"
#include "support/Paths.h"
#include "update/ModulePackage.h"

namespace {

namespace fs = std::filesystem;

/// The module that the sample hall offers, as an install leaves it: its files, and the record of them.
class InstalledModule {
public:
    InstalledModule() {
        for (const auto& module : fs::directory_iterator(support::contentDir("hall") / "modules")) {
            // Linked where the folders share a disk: the record is written beside the files, never into the bake.
            std::error_code linked;
            fs::copy(module.path(), path, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
            if (linked)
                fs::copy(module.path(), path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            package = module.path().filename().string();
            recorded = module_package::writeRecord(path.string(), 1);
            return;
        }
    }

    support::TempDir folder;
    fs::path path = folder.path() / "module";
    std::string package;
    bool recorded = false;
};

/// What the hall does before each start of a downloaded module: every file held to the size in its record, and those
/// that the game reads as data to their digests.
void ModuleStartCheck(benchmark::State& state) {
    const InstalledModule module;
    if (!module.recorded) return state.SkipWithError("the sample module could not be recorded");
    for (auto _ : state) {
        if (module_package::recordFault(module.path.string()) != std::string()) {
            state.SkipWithError("the sample module does not hold what its record says");
            break;
        }
    }
}

/// What the hall does before a package becomes the module: every table and scene read as the game reads it.
void ModulePackageCheck(benchmark::State& state) {
    const InstalledModule module;
    for (auto _ : state) {
        if (!module_package::fault(module.path.string(), module.package).empty()) {
            state.SkipWithError("the sample module does not play as a package");
            break;
        }
    }
}

}  // namespace

QV_BENCHMARK(ModuleStartCheck)->Unit(benchmark::kMillisecond);
QV_BENCHMARK(ModulePackageCheck)->Unit(benchmark::kMillisecond);
