#include "platform/engine/system/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "platform/engine/system/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct Folders {
    std::mutex mutex;
    std::string resourceRoot = "./";
    std::string writable = "./";
    std::vector<std::string> searchPaths;
    std::unordered_map<std::string, std::string> found;
};

Folders& folders() {
    static Folders instance;
    return instance;
}

std::string asFolder(const fs::path& path) {
    std::error_code ignored;
    return (fs::absolute(path, ignored) / "").lexically_normal();
}

bool isFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isFolder(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::string search(const Folders& in, const std::string& name, bool (*exists)(const std::string&)) {
    if (name.empty()) return {};
    if (name.front() == '/') return exists(name) ? name : std::string();
    for (const std::string& folder : in.searchPaths)
        if (exists(folder + name)) return folder + name;
    return exists(in.resourceRoot + name) ? in.resourceRoot + name : std::string();
}

template <class Container>
std::optional<Container> readWhole(const std::string& name) {
    std::ifstream file(FileUtils::fullPathForFilename(name), std::ios::binary | std::ios::ate);
    if (!file || file.tellg() < 0) return std::nullopt;
    Container content(static_cast<size_t>(file.tellg()), 0);
    file.seekg(0).read(reinterpret_cast<char*>(content.data()), std::ssize(content));
    if (!file) return std::nullopt;
    return content;
}

bool writeAndFlush(int file, std::span<const uint8_t> content) {
    while (!content.empty()) {
        const ssize_t written = write(file, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        content = content.subspan(written);
    }
    return fsync(file) == 0;
}

/// Runs a change of the file system; whatever it did, earlier look-ups no longer count.
template <class Change>
bool change(const std::string& path, Change run) {
    std::error_code error;
    run(error);
    FileUtils::purgeCachedEntries();
    if (error) log::warn("cannot change {}: {}", path, error.message());
    return !error;
}

}  // namespace

void FileUtils::setResourceRoot(const std::string& folder) {
    setSearchPaths({});
    const std::scoped_lock lock(folders().mutex);
    folders().resourceRoot = asFolder(folder);
}

std::string FileUtils::getResourceRoot() {
    const std::scoped_lock lock(folders().mutex);
    return folders().resourceRoot;
}

void FileUtils::setWritablePath(const std::string& folder) {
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
    const std::string folder = asFolder(fs::path(folders().resourceRoot) / path);
    if (front) {
        std::erase(paths, folder);
        paths.insert(paths.begin(), folder);
    } else if (std::ranges::find(paths, folder) == paths.end()) {
        paths.push_back(folder);
    }
    folders().found.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    {
        const std::scoped_lock lock(folders().mutex);
        folders().searchPaths.clear();
        folders().found.clear();
    }
    for (const std::string& path : paths) addSearchPath(path);
}

std::vector<std::string> FileUtils::getSearchPaths() {
    const std::scoped_lock lock(folders().mutex);
    return folders().searchPaths;
}

void FileUtils::purgeCachedEntries() {
    const std::scoped_lock lock(folders().mutex);
    folders().found.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    const std::scoped_lock lock(folders().mutex);
    if (const auto known = folders().found.find(name); known != folders().found.end()) return known->second;
    std::string path = search(folders(), name, isFile);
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
    return change(path, [&](std::error_code& error) {
        fs::create_directories(fs::absolute(path, error).parent_path(), error);
        if (error) return;
        const std::string temporary = path + ".tmp";
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = file >= 0 && writeAndFlush(file, content);
        const bool closed = file >= 0 && close(file) == 0;
        if (written && closed && rename(temporary.c_str(), path.c_str()) == 0) return;
        error.assign(errno != 0 ? errno : EIO, std::generic_category());
        unlink(temporary.c_str());
    });
}

bool FileUtils::writeFile(const std::string& path, std::string_view content) {
    return writeFile(path, std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
}

bool FileUtils::createDirectory(const std::string& path) {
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
    return createDirectory(to) && change(to, [&](std::error_code& error) {
               fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
           });
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string() + (entry.is_directory(ignored) ? "/" : ""));
    std::ranges::sort(names);
    return names;
}

}  // namespace engine
