#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace service {

/// Where the game looks for its services unless it is told otherwise.
inline constexpr int kUsualPort = 8780;

/// What the game and its services both know.
struct Secrets {
    std::string signing;
    std::string md5Salt;
    std::string kqMd5Salt;
    /// Opens a resource file of an edition that encrypts them.
    std::function<std::optional<std::string>(const std::string&)> decrypt = {};
};

struct Config {
    std::filesystem::path dataFolder;  ///< Accounts, purchases and cloud saves are kept here.
    std::filesystem::path resources;   ///< The baked variant that the game runs on; may be empty.
    Secrets secrets;
    std::function<int64_t()> now = [] { return std::time(nullptr); };
};

}  // namespace service
