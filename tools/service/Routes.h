#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "service/Call.h"

namespace service {

/// The endpoints by path, whatever the method. A path that ends in '/' serves everything below it.
class Routes {
public:
    using Handler = std::function<Reply(Call&)>;

    /// A form post or a plain download; the handler makes its own checks.
    void add(const std::string& path, Handler handler);
    /// The signature is checked before the handler runs.
    void addSigned(const std::string& path, Handler handler);

    const Handler* find(const std::string& path) const;
    /// Every path served, in order.
    std::vector<std::string> paths() const;

private:
    std::map<std::string, Handler> handlers_;
};

/// Adds the endpoints of every feature.
void addFeatures(Routes& routes);

/// The most bytes that one account's files hold, its cloud saves, named and inspected saves, replays and fights' files
/// together: thousands of the game's saves, and twice the largest request, so that no visitor fills the disk.
inline constexpr uintmax_t kMostBytesOfAnAccount = 16 << 20;
/// What the refusal of a file beyond it says.
inline constexpr const char* kNoRoomLeft =
    "This account keeps 16 MiB of saves and replays at most, and this file would pass that. Nothing was kept.";
/// Whether the account's files stay within `kMostBytesOfAnAccount` with `adding` bytes in place of the file that
/// `replaced` names, if any.
bool hasRoomFor(const Call& call, const Json& account, const std::string& replaced, uintmax_t adding);

}  // namespace service
