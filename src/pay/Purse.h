#pragma once

#include <string>

/// The purses of gold that the screens show.
namespace purse {

/// The playthrough's gold, once the game has read the account's: the service's word, or what the device kept of it,
/// which is what the game last knew. Empty before, as in a game started offline before any login, where the gold held
/// is no figure that the game read.
std::string goldText();

}  // namespace purse
