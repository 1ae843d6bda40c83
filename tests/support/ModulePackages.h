#pragma once

#include <filesystem>

namespace support {

/// The folder of the packages of the modules of `resources`, as the service makes them: made once a run under a lock,
/// and again once a module's folder has changed.
std::filesystem::path modulePackages(const std::filesystem::path& resources);

/// Lays the packages of the modules of `resources` (`modulePackages`) into the service data folder `serviceData`,
/// linked, not copied. A service keeps a package made of its module's folder as it stands, and so a test's service of
/// the same modules, or of a folder of links to them, packs them no more, where each test wrote tens of MB of it to
/// the disk. Where the data folder lies on another file system, which no link reaches, nothing is laid, and the
/// service packs them itself.
void linkModulePackages(const std::filesystem::path& resources, const std::filesystem::path& serviceData);

}  // namespace support
