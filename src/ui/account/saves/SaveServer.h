#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

/// The save server: a host of its own that keeps named save files. Both save screens can talk to it.
namespace save_server {

using Done = std::function<void(bool)>;

/// Calls back only with a list.
void getSaveFileList(std::function<void(const nlohmann::json& reply)> done);
/// The summary that goes with the bytes is that of the running game.
void uploadSaveFile(int index, std::string_view bytes, Done done);
/// Loads the file into the game and empties the screen stack; opening a screen is the caller's task.
void downLoadSaveFile(const std::string& name, Done done);

}  // namespace save_server
