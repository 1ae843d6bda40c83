#pragma once

#include <vector>

#include "app/Chess.h"
#include "app/ScreenResponse.h"
#include "core/DThreadRun.h"
#include "net/StatConfig.h"
#include "support/OnlineWorld.h"

namespace support {

/// The online world with the web-service client's queue running, and a record of what it tells the screens.
class WebClientWorld : public OnlineWorld {
protected:
    explicit WebClientWorld(std::string_view variant = "classic") : OnlineWorld(variant) {
        client().observer = [this](ScreenResponse& response) { responses.push_back(response); };
    }

    static StatConfig& client() { return *Chess::getInstance()->getStatConfig(); }

    /// Long enough for a chain of requests.
    void finishRequests() {
        for (int round = 0; round < 8; ++round) {
            settle();
            Chess::getInstance()->getThreadRun()->runList();
        }
    }

    /// Whether each response of the type so far was a success.
    std::vector<bool> outcomes(ResponseType type) const {
        std::vector<bool> found;
        for (const ScreenResponse& response : responses)
            if (response.type == type) found.push_back(response.isSuccess);
        return found;
    }

    std::vector<ScreenResponse> responses;
};

}  // namespace support
