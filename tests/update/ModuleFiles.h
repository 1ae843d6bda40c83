#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "service/Digests.h"
#include "support/PatientClient.h"
#include "update/Archive.h"

namespace hall_test {

/// What the update check of the service at the address announces for the module.
inline nlohmann::json announcementAt(const std::string& address) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const auto answer = client.Post(
        "/checkupdate", nlohmann::json{{"package_name", kModule}, {"version", "0.1"}, {"patch_version", 0}}.dump(),
        "application/json");
    return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
}

/// A file's bytes, or none where it cannot be read: read at once into a string of its size, where a stream grown piece
/// by piece copied a module's package again at each doubling.
inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

/// A folder of the files of `from`, to be changed by writing a file anew, never into one that stands there, by
/// removing or by renaming: links to them where both lie on one file system, which cost neither the bytes nor the
/// inodes again, and a copy where `to` lies on another, as a folder in memory does from the build's tree.
inline void linkedCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    struct stat source {
    }, target{};
    const fs::path parent = to.parent_path();
    fs::create_directories(parent);
    const bool oneFileSystem =
        ::stat(from.c_str(), &source) == 0 && ::stat(parent.c_str(), &target) == 0 && source.st_dev == target.st_dev;
    fs::copy(
        from, to,
        fs::copy_options::recursive | (oneFileSystem ? fs::copy_options::create_hard_links : fs::copy_options::none));
}

/// Each file below the folder, by its path there, and the digest of its bytes: what a module's folder holds, to hold
/// it to what it held before.
inline std::map<std::string, std::string> digestsBelow(const std::filesystem::path& folder) {
    std::map<std::string, std::string> digests;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            digests[entry.path().lexically_relative(folder).generic_string()] =
                service::sha256(readWhole(entry.path()));
    return digests;
}

}  // namespace hall_test
