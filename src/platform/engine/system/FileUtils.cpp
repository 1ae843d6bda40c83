/*
 * Turns relative names into paths through an ordered list of roots, and reads, replaces, copies
 * and removes files. One shared record, guarded by one mutex, holds the roots and what earlier
 * look-ups learned. Reads resolve a name through it, then work on the open file without the lock.
 * Changes take their paths as given, run without the lock and then drop the remembered look-ups.
 * The mutex isn't recursive, so code that holds it must not call a function that locks it.
 */
#include "platform/engine/system/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

/// Whether a search path holds a folder that names lie in.
enum class Holds : uint8_t { Unknown, No, Yes };

struct Folders {
    std::mutex mutex;
    std::string resourceRoot = "./";
    std::string writable = "./";
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, std::string> found;
    /// By the folder part of a name ("json/" of "json/dic_item.json"), for each search path and then the resource root.
    /// Most search paths lack most folders, so a name is looked for only where its folder was seen; this is forgotten
    /// with `found`, at every change of the file system made here and at every change of the search paths.
    std::unordered_map<std::string, std::vector<Holds>> folderPresence;

    void forget() {
        found.clear();
        folderPresence.clear();
    }
};

Folders& folders() {
    return engine::immortal<Folders>();
}

// Joining with an empty name adds the closing '/', so that `search` can form paths by plain
// concatenation: "/data/./res" becomes "/data/res/".
std::string asFolder(const fs::path& path) {
    std::error_code ignored;
    return (fs::absolute(path, ignored) / "").lexically_normal();
}

bool isFile(const std::string& path) {
    // `stat` follows links, so a link to a regular file counts as a file.
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The caller holds the mutex, since this fills `folderPresence`. The first root that has the name
// wins; an absolute name skips the roots.
std::string search(Folders& in, const std::string& name, bool (*exists)(const std::string&)) {
    if (name.empty()) return {};
    if (name.front() == '/') return exists(name) ? name : std::string();
    // With two search paths there are three roots, and index 2 is the resource root.
    const size_t roots = in.searchPaths.size() + 1;
    const auto presence = [&](const std::string& inner) -> std::vector<Holds>& {
        // The vector is sized when its folder is first asked for, so a change in the number of
        // search paths must be followed by `forget`, or the indices no longer fit.
        return in.folderPresence.try_emplace(inner, roots, Holds::Unknown).first->second;
    };
    const auto holds = [](std::vector<Holds>& known, size_t i, const std::string& folder) {
        if (known[i] == Holds::Unknown) known[i] = isFolder(folder) ? Holds::Yes : Holds::No;
        return known[i] == Holds::Yes;
    };
    // For a name without '/', `find_last_of` gives npos, and npos + 1 wraps to 0, so the folder
    // part is empty.
    const std::string inner = name.substr(0, name.find_last_of('/') + 1);
    // The roots themselves are recorded under the empty folder part. This reference outlives the
    // insertion on the next line, because an unordered_map keeps its elements in place when it
    // grows.
    std::vector<Holds>& rootsHeld = presence({});
    std::vector<Holds>& innerHeld = inner.empty() ? rootsHeld : presence(inner);
    for (size_t i = 0; i < roots; ++i) {
        const std::string& root = i < in.searchPaths.size() ? in.searchPaths[i] : in.resourceRoot;
        // The root is tested first, so a root that doesn't exist costs one `stat` in all rather
        // than one for each folder part.
        if (!holds(rootsHeld, i, root) || !holds(innerHeld, i, root + inner)) continue;
        if (std::string path = root + name; exists(path)) return path;
    }
    return {};
}

/// The file as long as it was when opened; nothing if it is shorter by the time it is read.
template <class Container>
std::optional<Container> readWhole(const std::string& name) {
    const std::string path = FileUtils::fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    struct stat status {};
    std::optional<Container> content;
    // The size comes from the open file, not from its path, so a rename over that path in the
    // meantime can't mix two files. An empty file skips the loop and gives empty content, not
    // nothing.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode)) content.emplace(static_cast<size_t>(status.st_size), 0);
    for (size_t done = 0; content && done < content->size();) {
        const ssize_t count = ::read(file, reinterpret_cast<char*>(content->data()) + done, content->size() - done);
        if (count > 0) {
            // An interrupted read matches neither branch and is simply tried again.
            done += static_cast<size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            content.reset();
        }
    }
    close(file);
    return content;
}

bool writeAll(int file, std::span<const uint8_t> content) {
    while (!content.empty()) {
        // `write` may take only part of the bytes, so the loop goes on with the rest; a count of
        // zero is a failure, or the loop might never end.
        const ssize_t written = write(file, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content = content.subspan(written);
    }
    return true;
}

/// Runs a change of the file system; whatever it did, earlier look-ups no longer count.
template <class Change>
bool change(const std::string& path, Change run) {
    std::error_code error;
    run(error);
    // Comes after the change, so that a path remembered while it ran is dropped too, and also on
    // failure, since a recursive change may have been done in part.
    FileUtils::purgeCachedEntries();
    if (error) log::warn("cannot change {}: {}", path, error.message());
    return !error;
}

/// Writes beside the file, then puts what was written in its place.
template <class Write>
bool replaceFile(const std::string& path, Write writeInto) {
    return change(path, [&](std::error_code& error) {
        fs::create_directories(fs::absolute(path, error).parent_path(), error);
        if (error) return;
        // Lying in the same folder keeps it on the same file system, which `rename` needs to
        // replace the target in one step.
        const std::string temporary = path + ".tmp";
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The content reaches the disk before the rename gives it the real name, so a crash can't
        // leave that name on unwritten data.
        const bool written = file >= 0 && writeInto(file) && fsync(file) == 0;
        // Kept apart from the line above so that the file is closed even when writing failed.
        const bool closed = file >= 0 && close(file) == 0;
        if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) return;
        // Taken before `unlink` can overwrite errno. A zero code would pass for success in
        // `change`, so EIO replaces it.
        error.assign(errno != 0 ? errno : EIO, std::generic_category());
        unlink(temporary.c_str());
    });
}

}  // namespace

void FileUtils::setResourceRoot(const std::string& folder) {
    // Called before the lock is taken, as it locks the same mutex.
    setSearchPaths({});
    const std::scoped_lock lock(folders().mutex);
    folders().resourceRoot = asFolder(folder);
    folders().forget();
}

std::string FileUtils::getResourceRoot() {
    const std::scoped_lock lock(folders().mutex);
    return folders().resourceRoot;
}

void FileUtils::setWritablePath(const std::string& folder) {
    // Also stays outside the lock: creating the folder ends in `purgeCachedEntries`, which takes
    // it.
    createDirectory(folder);
    const std::scoped_lock lock(folders().mutex);
    folders().writable = asFolder(folder);
}

std::string FileUtils::getWritablePath() {
    const std::scoped_lock lock(folders().mutex);
    return folders().writable;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::scoped_lock lock(folders().mutex);
    std::vector<std::string>& paths = folders().searchPaths;
    // A relative path is bound to the present resource root: "res" under "/app/" is stored as
    // "/app/res/". An absolute one replaces the root in the join.
    const std::string folder = asFolder(fs::path(folders().resourceRoot) / path);
    if (front) {
        std::erase(paths, folder);
        paths.insert(paths.begin(), folder);
    } else if (std::ranges::find(paths, folder) == paths.end()) {
        paths.push_back(folder);
    }
    folders().forget();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    {
        // The block ends the lock before `addSearchPath` takes it again for each path.
        const std::scoped_lock lock(folders().mutex);
        folders().searchPaths.clear();
        folders().forget();
    }
    for (const std::string& path : paths) addSearchPath(path);
}

std::vector<std::string> FileUtils::getSearchPaths() {
    const std::scoped_lock lock(folders().mutex);
    return folders().searchPaths;
}

void FileUtils::purgeCachedEntries() {
    const std::scoped_lock lock(folders().mutex);
    folders().forget();
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    const std::scoped_lock lock(folders().mutex);
    if (const auto known = folders().found.find(name); known != folders().found.end()) return known->second;
    std::string path = search(folders(), name, isFile);
    // Only hits are kept, and they are returned without another look at the disk until the next
    // `forget`. A miss is searched again, but a folder already marked as lacking stays so until
    // then.
    if (!path.empty() && name.front() != '/') folders().found.emplace(name, path);
    return path;
}

bool FileUtils::isFileExist(const std::string& name) {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) {
    const std::scoped_lock lock(folders().mutex);
    return !search(folders(), name, isFolder).empty();
}

int64_t FileUtils::getFileSize(const std::string& name) {
    std::error_code error;
    // A name that isn't found gives an empty path, which fails here and so becomes -1.
    const uintmax_t size = fs::file_size(fullPathForFilename(name), error);
    return error ? -1 : static_cast<int64_t>(size);
}

std::optional<Bytes> FileUtils::readBytes(const std::string& name) {
    return readWhole<Bytes>(name);
}

std::optional<std::string> FileUtils::readText(const std::string& name) {
    return readWhole<std::string>(name);
}

bool FileUtils::writeFile(const std::string& path, std::span<const uint8_t> content) {
    return replaceFile(path, [&](int file) { return writeAll(file, content); });
}

bool FileUtils::writeFile(const std::string& path, const Pieces& next) {
    return replaceFile(path, [&](int file) {
        // 65,536 bytes on the stack of the calling thread, filled anew for each piece.
        std::array<uint8_t, 64 << 10> buffer;
        for (;;) {
            const int64_t count = next(buffer);
            if (count == 0) return true;
            if (count < 0 || count > std::ssize(buffer)) {
                // The bytes could not be read: the old file stays, and the words say so rather than an earlier error.
                errno = EIO;
                return false;
            }
            if (!writeAll(file, std::span(buffer.data(), static_cast<size_t>(count)))) return false;
        }
    });
}

bool FileUtils::writeFile(const std::string& path, std::string_view content) {
    return writeFile(path, std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
}

bool FileUtils::createDirectory(const std::string& path) {
    // An existing folder sets no error, and `change` looks at nothing else, so it counts as
    // success.
    return change(path, [&](std::error_code& error) { fs::create_directories(path, error); });
}

bool FileUtils::removeDirectory(const std::string& path) {
    return change(path, [&](std::error_code& error) { fs::remove_all(path, error); });
}

bool FileUtils::removeFile(const std::string& path) {
    return change(path, [&](std::error_code& error) { fs::remove(path, error); });
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return change(from, [&](std::error_code& error) { fs::rename(from, to, error); });
}

bool FileUtils::copyDirectory(const std::string& from, const std::string& to) {
    // This merges: files found only in `to` stay, those in both are overwritten, and a failure
    // midway leaves what was already copied.
    return createDirectory(to) && change(to, [&](std::error_code& error) {
               fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
           });
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // A folder that can't be opened gives an end iterator, hence an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string() + (entry.is_directory(ignored) ? "/" : ""));
    std::ranges::sort(names);
    return names;
}

}  // namespace engine
