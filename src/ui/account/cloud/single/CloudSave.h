#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Json {
class Value;
}

/// The older cloud protocol, with one save to an account. Its requests tell the player of their failures.
namespace cloud_save {

/// `permission` is the service's own value, when it gave one.
void askPermission(bool loading, std::function<void(bool allowed, std::optional<int> permission)> done);
/// Says nothing when uploading is not allowed.
void whenUploadAllowed(std::function<void()> allowed);
/// `info` is null when the service refused.
void askSaveInfo(std::function<void(const Json::Value* info)> done);

/// Settles the battle clock and puts the running game in a container. Nothing while a replay plays.
std::optional<std::string> packRunningGame();
using Stored = std::function<void(const Json::Value& info)>;
/// Another account's save never goes: the player hears that it stays on this device.
void upload(std::string_view container, Stored done);
void uploadWithoutVerify(std::string_view container, Stored done);
/// Calls back with Base64 text.
void download(std::string tag, bool withDialog, std::function<void(const std::string&)> done);

}  // namespace cloud_save
