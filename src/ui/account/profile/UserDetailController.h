#pragma once

#include <nlohmann/json_fwd.hpp>

#include "ui/account/profile/AccountPopup.h"

/// A player's profile: his name, id, avatar and VIP level, as the service keeps them.
class UserDetailController : public AccountPopup<UserDetailController> {
public:
    /// 0 is the player himself; any other id one of the ranking's players. The ranking's ids fit 32 bits.
    void setPlayID(int playerId) { playerId_ = playerId; }

protected:
    void build() override;
    /// Asks the service, which the cache answers within two minutes.
    void refresh() override;

private:
    void showProfile(const nlohmann::json& data);
    void showUnavailable();

    int playerId_ = 0;
};
