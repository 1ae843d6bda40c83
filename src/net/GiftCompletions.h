#pragma once

#include <functional>

/// Exchange gifts that the game has granted and that the service has not yet marked redeemed. The service only checks
/// a redemption ("/userdh2017"); the game grants the gift from its own copy of the list and then tells the service
/// that it did ("/userdhcomplete2017"), which keeps the gift off the account's list from then on. That word is kept in
/// the writable folder, for the account that redeemed, before the gift is granted, and stays kept until the service
/// answers it yes: one whose answer was lost, came too late, or never came because the game was ended, goes again as
/// the gift list is next asked for and at the next start, once the login has its token. The service marks a gift
/// once however often it hears of it. Meanwhile a gift whose word is kept is neither offered nor granted again, so
/// that it reaches the bag once for the account, whatever became of the word.
namespace gift_completions {

/// Grants the gift once: keeps its word for the account that is logged in, runs `grant`, and tells the service. A gift
/// whose word is kept already was granted before, and `grant` does not run. Gives whether it ran.
bool grantOnce(int giftId, const std::function<void()>& grant);
/// Whether the gift has been granted to the account logged in and its word still waits for the service's yes.
bool waits(int giftId);
/// Tells the service again of every kept gift of the account that is logged in.
void resend();
/// Reads what is kept as the game starts, so that a damaged file is named over the title and set aside before
/// anything is kept.
void readAtTheStart();

}  // namespace gift_completions
