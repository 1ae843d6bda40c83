/*
 * Yields an account once its form's code fits, numbers players from a counter in the store, and
 * builds JSON answers whose `code` is 1 or -1.
 */
#include "service/Ledger.h"

#include "service/Registry.h"

namespace service {

Account checkedPlayer(const Call& call) {
    // Comes first, so that a wrong code is refused before the account is looked up.
    call.checkFormCode("gameToken", Call::Salt::Kq);
    return call.account();
}

Account checkedBuyer(const Call& call) {
    call.checkFormCode("qvid", Call::Salt::Plain);
    return call.account();
}

int64_t playerIdOf(Store& store, Json& account) {
    // Numbered as the account ids are, so that a lone player's profile and menu bar show one id.
    constexpr int64_t kFirstPlayerId = 100001;
    if (!account.contains("playerID")) {
        Json& next = store.section("nextPlayerID");
        // With no counter yet, the first account gets 100001 and 100002 stays for the next.
        if (!next.is_number_integer()) next = kFirstPlayerId;
        account["playerID"] = next;
        next = next.get<int64_t>() + 1;
    }
    return account["playerID"].get<int64_t>();
}

int64_t playerIdOf(Store& store, Account account) {
    return playerIdOf(store, Registry::held(account));
}

Json accepted(Json members) {
    // Overwrites a `code` already among the members; null members become an object.
    members["code"] = 1;
    return members;
}

Json declined(const std::string& message) {
    return {{"code", -1}, {"message", message}};
}

Json declinedForGood(const std::string& message) {
    Json refused = declined(message);
    refused["final"] = true;
    return refused;
}

}  // namespace service
