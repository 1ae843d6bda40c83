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

void linkModulePackages(const fs::path& resources, const fs::path& serviceData) {
    const std::string made = fs::weakly_canonical(resources).string();
    sharedFolder(fmt::format("module-packages/{:016x}", std::hash<std::string>()(made)), [&](const fs::path& folder) {
        // A module that cannot be packed is left to the test's service, whose check answers why.
        try {
            service::makePackages(service::Config{.dataFolder = folder, .resources = made});
        } catch (const std::exception&) {
            return;
        }
        const fs::path packages = serviceData / "packages";
        fs::create_directories(packages);
        for (const auto& package : fs::directory_iterator(folder / "packages")) {
            std::error_code elsewhere;
            if (package.path().extension() == ".zip")
                fs::create_hard_link(package.path(), packages / package.path().filename(), elsewhere);
        }
    });
}

}  // namespace support
