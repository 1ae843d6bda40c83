#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace support {

std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

/// The folder that holds the baked "GameResources" of a variant.
std::filesystem::path contentDir(std::string_view variant = "classic");

/// An empty folder that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /// Writes a file below the folder, with its parents, and gives its full path.
    std::string write(const std::string& name, std::string_view content) const;

private:
    std::filesystem::path path_;
};

}  // namespace support
