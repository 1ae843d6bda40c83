#pragma once

#include <zip.h>

#include <filesystem>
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

/// Writes a zip archive of a whole folder and the given entries beside, stored as they are, as the service packs a
/// module: a module's next version as the update host would send it.
inline bool writeFolderArchive(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                               const std::vector<std::pair<std::string, std::string>>& entries = {}) {
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!archive) return false;
    const auto stored = [archive](zip_source_t* source, const std::string& name) {
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        return index >= 0 && zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) == 0;
    };
    bool added = true;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            added = added && stored(zip_source_file(archive, entry.path().c_str(), 0, -1),
                                    entry.path().lexically_relative(folder).generic_string());
    for (const auto& [name, content] : entries)
        added = added && stored(zip_source_buffer(archive, content.data(), content.size(), 0), name);
    if (!added) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

}  // namespace hall_test
