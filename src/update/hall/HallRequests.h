#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/net/HttpClient.h"

/// The hall's form posts: to the test API host on the test server, else to the main one.
namespace hall {

std::string apiUrl(std::string_view path);

/// Values go in as they stand; the body ends at its first NUL, as the service reads it.
void postForm(const std::string& url, const std::string& tag, const std::string& body,
              std::function<void(const engine::HttpResponse&)> answer);

/// The hall's own package and the account's token, as most of its forms begin.
std::string hallForm();

}  // namespace hall
