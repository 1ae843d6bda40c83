#pragma once

#include "platform/engine/Runtime.h"
#include "service/Service.h"
#include "support/SampleWorld.h"

namespace support {

/// The sample world with an empty running scene, a driven clock and the local service, logged in as `kToken`.
class OnlineWorld : public SampleWorld {
protected:
    static constexpr const char* kToken = "token-of-the-test";
    /// Where the clock starts unless a test says otherwise: that of the seeded runs, noon UTC on 2 June 2025.
    static constexpr int64_t kStartTime = 1'748'865'600;

    explicit OnlineWorld(std::string_view variant = "classic", int64_t startTime = kStartTime);
    ~OnlineWorld() override;

    /// Enough ticks for a request, its reply and what that queues; a request that the service holds on purpose
    /// takes the game's time until it times out.
    void settle();

    service::Service service;
    engine::Runtime runtime;
};

}  // namespace support
