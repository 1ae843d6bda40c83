#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

/// Files by name, over the search paths. An absolute name is used as it stands. Safe on any thread.
class FileUtils {
public:
    /// The folder that holds "GameResources"; relative search paths start there. Clears the search paths.
    static void setResourceRoot(const std::string& folder);
    static std::string getResourceRoot();

    /// The folder for saves and downloads, made if missing. Both getters end in '/'.
    static void setWritablePath(const std::string& folder);
    static std::string getWritablePath();

    /// A path that is already listed moves to the front, or stays where it is. The resource root is searched last.
    static void addSearchPath(const std::string& path, bool front = false);
    static void setSearchPaths(const std::vector<std::string>& paths);
    static std::vector<std::string> getSearchPaths();

    /// Forgets where files were found and which folders the search paths lack, so that newly installed files win.
    /// The changes below do it themselves; whatever writes into the search paths by other means calls it.
    static void purgeCachedEntries();

    /// Empty when no search path holds the file.
    static std::string fullPathForFilename(const std::string& name);
    static bool isFileExist(const std::string& name);
    static bool isDirectoryExist(const std::string& name);

    /// -1 for a missing file.
    static int64_t getFileSize(const std::string& name);

    static std::optional<Bytes> readBytes(const std::string& name);
    static std::optional<std::string> readText(const std::string& name);

    /// Replaces the file whole or leaves it as it was: temporary file, checked write, fsync, rename. Makes the parents.
    [[nodiscard]] static bool writeFile(const std::string& path, std::span<const uint8_t> content);
    [[nodiscard]] static bool writeFile(const std::string& path, std::string_view content);
    /// Fills a buffer with the next bytes of a file: how many it gave, 0 at the end, below 0 when it fails.
    using Pieces = std::function<int64_t(std::span<uint8_t> buffer)>;
    /// The same, a piece at a time, so that a large file is never held whole; a failed piece leaves the old file.
    [[nodiscard]] static bool writeFile(const std::string& path, const Pieces& next);

    /// These take absolute paths. Making what exists and removing what doesn't succeed.
    static bool createDirectory(const std::string& path);
    static bool removeDirectory(const std::string& path);
    static bool removeFile(const std::string& path);
    static bool renameFile(const std::string& from, const std::string& to);
    static bool copyDirectory(const std::string& from, const std::string& to);

    /// The names directly inside a folder, sorted; those of folders end in '/'.
    static std::vector<std::string> listFiles(const std::string& folder);
};

}  // namespace engine
