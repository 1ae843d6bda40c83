#pragma once

#include <cstdint>
#include <vector>

class HistoryActor;

/// One skin that a general may wear.
struct ActorSkin {
    /// The "type" of a skin that serves the generals it names whether they wear it or not.
    static constexpr int kWorksUnworn = 1;

    ActorSkin(HistoryActor* actor, int skinId) : actor(actor), skinId(skinId) {}

    std::vector<int> getSpids() const;
    /// The player holds the skin's item and, unless the skin works unworn, the general wears it.
    bool isActivated() const;

    HistoryActor* actor;
    int32_t skinId;  ///< row of the skin table + 1; negative for none
};
