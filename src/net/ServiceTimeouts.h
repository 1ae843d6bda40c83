#pragma once

namespace online {

/// How long the game's services may keep a request: to take its connection, and to stay silent in its answer. Every
/// request of the game's own to them waits as long, and then tells the player that they did not answer.
inline constexpr int kConnectSeconds = 6, kReadSeconds = 10;

}  // namespace online
