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

/// How often the visitor login may be tried within `windowSeconds`, since a visitor's number is all that it asks for:
/// by one peer (an address; every one of loopback is one peer), and about one number by anyone.
struct LoginLimits {
    /// Accounts made for a peer, as each login without a number makes one.
    int newAccountsPerPeer = 300;
    /// A peer's logins with a number that no account holds, or whose account is another device's.
    int missesPerPeer = 20;
    /// Logins with a number whose account is another device's, from any peer.
    int missesPerNumber = 5;
    int64_t windowSeconds = 3600;
};

struct Config {
    std::filesystem::path dataFolder;  ///< Accounts, purchases and cloud saves are kept here.
    std::filesystem::path resources;   ///< The baked variant that the game runs on; may be empty.
    Secrets secrets;
    std::function<int64_t()> now = [] { return std::time(nullptr); };
    LoginLimits loginLimits = {};
    /// How long the service goes without a call before it rests, and its database's file takes what its log holds.
    int64_t restSeconds = 2;
};

}  // namespace service
