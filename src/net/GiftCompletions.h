#pragma once

#include <functional>
#include <string>

/// Exchange gifts that the game has claimed or granted and that the service has not yet marked redeemed. A claim
/// ("/userdh2017") goes with an id of its own, kept in the writable folder for the account before it goes: the
/// service passes a gift once for the account and remembers the claim that it passed, so that the same claim sent
/// again after its answer was lost passes again; another, as a new playthrough's after the device lost its record
/// with the pass's answer, passes only where the game never told that it granted the gift, and only once. The lists
/// of gifts offer a gift for as long as a claim of it may pass. The game grants the gift from its own copy of the list
/// and then tells the service that it did ("/userdhcomplete2017"). That word is kept before the gift is granted, in
/// the file and in a copy in the settings (`kCopyKey`), and stays kept until the service's last word on it: one whose
/// answer was lost, came too late, or never came because the game was ended, goes again as the gift list is next
/// asked for and at the next start, once the login has its token. Meanwhile a gift whose word is kept is neither
/// offered nor granted again, so that it reaches the bag once for the account, whatever became of the word or of the
/// file.
namespace gift_completions {

/// The setting that keeps a copy of the list beside its file, of which the file is made again where it lost entries.
inline constexpr const char* kCopyKey = "giftCompletions";

/// The id of the account's claim of the gift, kept before the claim goes: the one kept already, for a claim whose
/// pass was not heard, else a new one.
std::string claimOf(int giftId);
/// The ids of the account's claims whose pass was not heard, joined by commas, which a list of gifts names so that
/// the service offers their gifts to this device again.
std::string openClaims();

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
