#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

/// Signed JSON requests to the game's services.
class HttpManager {
public:
    /// Runs on the main thread. A result of 0 or less is a failure.
    using JsonCallback = std::function<void(int result, nlohmann::json& reply)>;

    static HttpManager* getInstance();

    /// Posts to a full address, with a validation code that also covers `checkText`.
    void postJsonNew(const std::string& url, const nlohmann::json& body, JsonCallback callback, float maxAge,
                     const std::string& checkText);
};
