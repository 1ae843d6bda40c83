/*
 * Packs the modules of a resources folder into a shared folder kept for that path, from which
 * service data folders then get hard links.
 */
#include "support/ModulePackages.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>

#include "service/Config.h"
#include "service/features/GameHall.h"
#include "support/Paths.h"

namespace support {

namespace fs = std::filesystem;

fs::path modulePackages(const fs::path& resources) {
    const std::string made = fs::weakly_canonical(resources).string();
    // The name is a hash of the canonical path, so that two spellings of one folder, or a link to
    // it, share their packages.
    const fs::path folder =
        sharedFolder(fmt::format("module-packages/{:016x}", std::hash<std::string>()(made)), [&](const fs::path& in) {
            // A module that cannot be packed is left to the test's service, whose check answers why.
            try {
                service::makePackages(service::Config{.dataFolder = in, .resources = made});
            } catch (const std::exception&) {
            }
        });
    return folder / "packages";
}

void linkModulePackages(const fs::path& resources, const fs::path& serviceData) {
    const fs::path made = modulePackages(resources), packages = serviceData / "packages";
    fs::create_directories(packages);
    // With an error code, a folder of packages that was never made gives an empty loop rather than
    // an exception.
    std::error_code missing;
    for (const auto& package : fs::directory_iterator(made, missing)) {
        // A name already in `packages` fails here too, and keeps its file.
        std::error_code elsewhere;
        if (package.path().extension() == ".zip")
            fs::create_hard_link(package.path(), packages / package.path().filename(), elsewhere);
    }
}

}  // namespace support
