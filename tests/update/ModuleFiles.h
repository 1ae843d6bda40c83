#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/system/UserDefault.h"
#include "platform/engine/system/ZipReader.h"
#include "service/Digests.h"
#include "support/ModulePackages.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/SmallModule.h"
#include "update/Archive.h"
#include "update/AutoUpdateWorker.h"
#include "update/ModulePackage.h"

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

/// Each file below the folder, by its path there, with its size and time of change: what tells a folder changed in
/// place.
inline std::string stateBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing))
        if (entry.is_regular_file())
            files.push_back(fmt::format("{} {} {}", entry.path().lexically_relative(folder).generic_string(),
                                        entry.file_size(), entry.last_write_time().time_since_epoch().count()));
    std::sort(files.begin(), files.end());
    std::string state;
    for (const std::string& file : files) state += file + "\n";
    return state;
}

/// The small module's version 1 installed as the hall installs it, for a test whose subject comes once it is: its
/// package unpacked as the hall unpacks one, with the record of its files, made once a run and again for another
/// package, linked into the game's folder and recorded as installed, where each test's download of it wrote the
/// package and the module unpacked to the disk, some 75 MB. A test that changes a file of it writes the file anew,
/// never into the one that stands there; a folder that one changed in place is made again.
inline void installVersionOne() {
    namespace fs = std::filesystem;
    const fs::path package =
        support::modulePackages(support::smallModuleContent("hall")) / (std::string(kModule) + ".zip");
    std::error_code unread;
    const std::string made = fmt::format("{}-{}", fs::file_size(package, unread),
                                         fs::last_write_time(package, unread).time_since_epoch().count());
    const fs::path module =
        support::sharedFolder("installed-module",
                              [&](const fs::path& folder) {
                                  const fs::path into = folder / made, state = folder / (made + ".state");
                                  if (fs::exists(state) && readWhole(state) == stateBelow(into)) return;
                                  fs::remove_all(into);
                                  fs::remove(state);
                                  const auto archive = engine::ZipReader::open(package.string());
                                  if (!archive || !archive->extractTo(into.string() + "/") ||
                                      !module_package::writeRecord(into.string(), 1))
                                      throw std::runtime_error("cannot install the small module's version 1");
                                  std::ofstream(state, std::ios::binary) << stateBelow(into);
                              }) /
        made;
    linkedCopy(module, AutoUpdateWorker::moduleFolder(kModule));
    engine::UserDefault::setInt(kModule, 1);
}

}  // namespace hall_test
