#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "service/Digests.h"
#include "update/Archive.h"

namespace hall_test {

/// What the update check of the service at the address announces for the module.
inline nlohmann::json announcementAt(const std::string& address) {
    httplib::Client client(address);
    const auto answer = client.Post(
        "/checkupdate", nlohmann::json{{"package_name", kModule}, {"version", "0.1"}, {"patch_version", 0}}.dump(),
        "application/json");
    return answer ? nlohmann::json::parse(answer->body, nullptr, false) : nlohmann::json();
}

/// A file's bytes, or none where it cannot be read.
inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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
