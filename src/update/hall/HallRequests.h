#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/net/HttpClient.h"

/// The hall's form posts.
namespace hall {

/// Values go in as they stand; the body ends at its first NUL, as the service reads it. The service may keep it as long
/// as every request of the game's to it. With `givenUp`, the player may give it up: cancelling it ends the request.
void postForm(const std::string& url, const std::string& tag, const std::string& body,
              std::function<void(const engine::HttpResponse&)> answer,
              std::shared_ptr<const engine::Cancellation> givenUp = {});

/// The hall's own package and the account's token, as most of its forms begin.
std::string hallForm();

/// Keeps the hall's settings, the modules to download and the banners, when the answer is the service's, and says
/// whether it was: anything else leaves those of an earlier run.
bool storeHallSettings(const engine::HttpResponse& answer);

}  // namespace hall
