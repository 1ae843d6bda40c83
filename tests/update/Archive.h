#pragma once

#include <sys/mman.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hall_test {

/// The module that the sample hall offers, by its package.
inline constexpr const char* kModule = "com.example.lanternmarch";

/// A zip archive of the given entries, as the update service would send it.
inline std::string archiveOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_GUESS);
    }
    zip_close(archive);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    std::string bytes(static_cast<size_t>(zip_source_tell(buffer)), '\0');
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

/// A zip archive of a whole folder and the given entries beside, stored as they are, as the service packs a module: a
/// module's next version as the update host would send it. Made in memory, as `archiveOf` is, and none where a file
/// cannot be read.
inline std::string folderArchive(const std::filesystem::path& folder,
                                 const std::vector<std::pair<std::string, std::string>>& entries = {}) {
    zip_error_t error;
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    const auto stored = [archive](zip_source_t* source, const std::string& name) {
        const zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (index < 0) zip_source_free(source);
        return index >= 0 && zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) == 0;
    };
    bool added = archive != nullptr;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (added && entry.is_regular_file())
            added = stored(zip_source_file(archive, entry.path().c_str(), 0, -1),
                           entry.path().lexically_relative(folder).generic_string());
    for (const auto& [name, content] : entries)
        added = added && stored(zip_source_buffer(archive, content.data(), content.size(), 0), name);
    std::string bytes;
    if (!added) {
        if (archive) zip_discard(archive);
    } else if (zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(zip_source_tell(buffer)));
        zip_source_seek(buffer, 0, SEEK_SET);
        bytes.resize(
            static_cast<size_t>(std::max<zip_int64_t>(zip_source_read(buffer, bytes.data(), bytes.size()), 0)));
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

/// Bytes as a file that lies in the process's memory, on no disk: the service's replies read a package from a file by
/// its path, and a module's version of tens of MB, made again for each case of a test, was written to the disk each
/// time. It lives as long as the last reply that may read it holds it.
class MemoryFile {
public:
    explicit MemoryFile(const std::string& bytes) : descriptor_(::memfd_create("package", MFD_CLOEXEC)) {
        for (size_t written = 0; descriptor_ >= 0 && written < bytes.size();) {
            const ssize_t now = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
            if (now <= 0) throw std::runtime_error("cannot keep a package in memory");
            written += static_cast<size_t>(now);
        }
        if (descriptor_ < 0) throw std::runtime_error("cannot keep a package in memory");
    }
    ~MemoryFile() { ::close(descriptor_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    /// Where each opening reads it from its first byte, as a file's path.
    std::filesystem::path path() const { return "/proc/self/fd/" + std::to_string(descriptor_); }

private:
    int descriptor_;
};

}  // namespace hall_test
