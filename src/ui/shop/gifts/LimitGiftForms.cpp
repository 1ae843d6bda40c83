/*
 * Builds the requests about limited gifts and sorts the answers to the purchase check. Both forms
 * start from the same package, platform and token fields, then add the stage or the goods id. An
 * answer to the check ends in one of three ways: allowed, at the limit with fresh data, or refused
 * with a message.
 */
#include "ui/shop/gifts/LimitGiftForms.h"

#include "app/Localization.h"
#include "data/ChessData.h"
#include "net/PayResults.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kAccepted = 1, kLimitReached = -1;
constexpr float kLimitToastSeconds = 1.5f;
/// The word of a limit reached, which the strings table holds under its own text.
constexpr const char* kLimitReachedWord = "已达到购买上限";

FormPost limitGiftForm(const char* path, const char* tag) {
    FormPost form(online::apiAddress(path), tag);
    form.add("gamePackage", online::packageName())
        .add("platForm", qvData->getPlatform())
        .add("gameToken", qvData->playerToken);
    return form;
}

FormPost limitGiftCheckForm(int goldId) {
    FormPost form = limitGiftForm("/checkuserlimitgift", "checkWetherCanPurchase");
    form.add("goldID", goldId);
    return form;
}

}  // namespace

FormPost limitGiftListForm() {
    FormPost form = limitGiftForm("/getuserlimitgift", "getgiftlist");
    form.add("gk_id", history->game_scene);
    return form;
}

void checkLimitGift(int goldId, std::function<void()> allowed, std::function<void()> atTheLimit) {
    // The reply handler owns both callbacks, so whatever they capture must last until the reply.
    limitGiftCheckForm(goldId).send(
        [allowed = std::move(allowed), atTheLimit = std::move(atTheLimit)](const FormReply& reply) {
            // A reply that was cut off or could not be parsed cannot start a purchase, whatever
            // its code reads.
            const bool answered = reply.transferred && reply.parsed;
            if (answered && reply.code() == kAccepted) {
                if (allowed) allowed();
                return;
            }
            // The service's refusal at the limit brings the gift's entry as its list would show it now.
            if (answered && reply.code() == kLimitReached && reply.json.isMember("limit")) {
                // The screens get the new entry first, so they are up to date when atTheLimit
                // runs.
                deliverLimitHeard(reply.json);
                GlobalPrompt::showGlobalPrompt(LL(kLimitReachedWord), {}, kLimitToastSeconds);
                if (atTheLimit) atTheLimit();
                return;
            }
            // Code -1 without a "limit" entry ends here too: the player reads the limit's word,
            // but atTheLimit does not run.
            online::sayRefused(reply, LL(reply.code() == kLimitReached ? kLimitReachedWord : "pay_not_allowed"));
        });
}

// The pointer leads into the table itself, so it holds only while the table is unchanged.
const PurchaseLimitGift* findLimitGift(int id) {
    for (const PurchaseLimitGift& row : qvData->goodChargeLimit)
        if (row.id == id) return &row;
    return nullptr;
}
