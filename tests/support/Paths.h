#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace support {

std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

/// The folder that holds the baked "GameResources" of a variant.
std::filesystem::path contentDir(std::string_view variant = "classic");

/// The step of a play that includes the stretch that the plays share in "tests/play/steps/<name>".
std::string steps(std::string_view name);

/// A path of the running test's own, below "own/<program>/<Suite.Name>/" in the build folder, whose folder is made;
/// the folder itself when `name` is empty, which is also the test's working folder. CTest runs each test in a process
/// of its own, many at once: a file that a test writes and keeps, outside a `TempDir`, goes here, so that no two tests
/// write one path. Outside a test, the folder is the program's "no-test".
std::filesystem::path ownPath(std::string_view name = {});

/// A folder below "shared/" in the build folder that tests of many processes read and none writes, such as a bake of
/// the whole sample. `make` fills it, or brings it up to date, while this process alone holds its lock; it is read
/// only after `make` has returned, and the lock is not held while it is read. `make` replaces a file that it changes
/// rather than writing into it, so that a reader that linked the old file keeps its bytes.
std::filesystem::path sharedFolder(std::string_view name,
                                   const std::function<void(const std::filesystem::path&)>& make);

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
