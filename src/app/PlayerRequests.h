#pragma once

/// The requests that bring what the services keep of the player; each reply goes to its own screen or record.
namespace player_requests {

/// The pay and daily pay activities and the VIP record.
void rechargeRewards();

/// The world bosses, the avatars, frames and background, and the hall's extra information.
void profile();

/// The sign-in activity and the newcomer's sign-in.
void signIns();

}  // namespace player_requests
