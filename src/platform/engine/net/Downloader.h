#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Downloader {
public:
    /// Hears an empty text on success, else the reason.
    using Done = std::function<void(const std::string& error)>;
    using Progress = std::function<void(int64_t received, int64_t expected)>;

    /// Fetches the address into the file, which is only replaced by a whole download. Both callbacks run on the main
    /// thread, `done` exactly once.
    static void download(const std::string& url, const std::string& path, Done done, Progress progress = {});
};

}  // namespace engine
