#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "data/Endpoint.h"
#include "net/HttpManager.h"
#include "ui/common/ScreenTools.h"

namespace widgets {
class Widget;
}

/// What the tower's screens share: one instance of each, their requests, and the pictures of a player.
namespace tower {

/// The package of every tower screen.
inline constexpr const char* kPackage = "TowerUI";

/// The screen of its kind, made on first use without being built.
template <class Screen, class Made>
Screen* instance() {
    auto& slot = singleNodeSlot<Screen>();
    if (!slot) {
        Made* made = std::make_unique<Made>().release();
        made->keepUntilFrameEnd();
        slot = made;
    }
    return slot;
}

/// Forgets the screen of its kind. One that no longer shows leaves the scene, so that no hidden screen piles up
/// under the battles; one that shows stays there until it is closed.
template <class Screen>
void forget() {
    auto& slot = singleNodeSlot<Screen>();
    if (slot && !slot->isVisible()) slot->close();
    slot.reset();
}

/// A signed request of the tower's services, a paid one named by a key of its own (`HttpManager::Posting`). Network
/// failures are told with the usual toast. One that cannot go out for want of a login is answered at once as a failed
/// transfer, but for a paid one, which tells the player why it could not go (`online::sayNotSent`) and is answered no
/// more; one turned away as the same post is still out hears its answer alone.
void post(Endpoint endpoint, nlohmann::json body, std::string_view checkText, HttpManager::JsonCallback onReply,
          HttpManager::Posting posting = HttpManager::Posting::Plain);
/// True when the service said yes. Otherwise tells the player why: -2, when the request costs something, as the want
/// of currency; the service's refusal in its own words; anything else with the network's toast.
bool answered(const ServiceReply& reply, bool costs);
/// The same for a request that the service pays for from what the account holds, a sweep or a reset: -2 is the want
/// of currency, the service's refusal is told in its words, and any other answer, none too, as a purchase that may
/// have gone through (`online::sayOwingPurchaseUnheard`), with the purse, the special goods and the floors' goods
/// that the service owes read again; `reread` then runs, for the screen to read its floors again.
bool bought(const ServiceReply& reply, std::function<void()> reread);

/// "img/avatar/<imgid>.png" of a row of the avatar table; empty for an id it lacks. Also the frames and the badge.
std::string avatarPicture(int avatarId);
std::string framePicture(int frameId);
std::string badgePicture(int svipLevel);
/// Puts a player's avatar, frame and SVIP badge on the loaders of a button; empty paths clear them.
void showPlayer(widgets::Widget* button, const std::string& avatar, const std::string& frame, const std::string& badge);

}  // namespace tower
