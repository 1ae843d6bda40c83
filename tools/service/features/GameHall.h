#pragma once

#include <filesystem>
#include <string>

namespace service {

struct Call;
struct Config;
struct Reply;

/// A module's package as its download answers it: the whole file, or, where the download asks for the rest of a part
/// under the package's tag, its SHA-256, the range from that part's end.
Reply packageReply(const Call& call, const std::filesystem::path& file, const std::string& sha256);

/// Removes what a service killed while it made a module's package left beside the packages: the archive is written
/// under a name of its own and renamed into place as it closes, so only whole packages end in ".zip". Run as the
/// service starts, before any package is made again.
void removeHalfMadePackages(const std::filesystem::path& dataFolder);

/// Makes the package of each module of the baked variant, as the first check of a module or its download does, and
/// keeps the one that the data folder holds where it was made of the module's folder as it stands. Throws the refusal
/// that such a check would answer where one cannot be made.
void makePackages(const Config& config);

}  // namespace service
