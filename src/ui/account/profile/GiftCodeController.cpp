#include "ui/account/profile/GiftCodeController.h"

#include <algorithm>

#include <json/value.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/OwedReceipts.h"
#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kRedeemed = 1;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// As long as the word of a redemption shows.
constexpr uint64_t kRepeatFrames = 2 * engine::Director::kTicksPerSecond;

/// The code that was redeemed last, by whom and when.
struct LastRedeemed {
    std::string code, player;
    uint64_t frame = 0;
};

LastRedeemed& lastRedeemed() {
    return engine::immortal<LastRedeemed>();
}

}  // namespace

void GiftCodeController::build() {
    openOn("GiftCode.csb");
    onClick("Button_close", [this] { show(false); });
    onClick("Button_redeem", [this] { redeem(part("TextField_code")->getText()); });
}

void GiftCodeController::redeem(const std::string& typed) {
    const std::string code = trimmed(typed);
    if (code.empty()) return GlobalPrompt::showGlobalPrompt(LL("giftcode_empty"));
    if (code.size() > kLongestCode) return GlobalPrompt::showGlobalPrompt(LL("giftcode_not_a_code"));
    part("Button_redeem")->setEnabled(false);
    redeemGiftCode(code, lifetime.guard([this](const GiftCodeResult& result) {
        part("Button_redeem")->setEnabled(true);
        if (!result.reached) return online::sayUnreachable();
        if (!result.transferred) return GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
        if (!result.redeemed)
            return GlobalPrompt::showGlobalPrompt(result.refusal.empty() ? LL("giftcode_refused") : result.refusal);
        GlobalPrompt::showGlobalPrompt(LL("giftcode_redeemed"));
    }));
}

void redeemGiftCode(const std::string& typed, std::function<void(const GiftCodeResult&)> done) {
    const std::string code = trimmed(typed);
    const uint64_t now = engine::Director::getInstance()->getTotalFrames();
    LastRedeemed& last = lastRedeemed();
    // The later taps of a triple tap are the same intent as the first: nothing is asked again, and they are told that
    // the code was used, as nothing more comes of it.
    if (!code.empty() && last.code == code && last.player == qvData->playerToken && now - last.frame < kRepeatFrames) {
        if (done) done({.reached = true, .transferred = true, .redeemed = false, .refusal = LL("giftcode_used")});
        return;
    }
    // The code is a field of the form, never part of the address; the goods are granted whoever asked. The service
    // owes them until their receipts fetch them, kept until their answers come.
    FormPost(settings::get(settings::kGiftCodeHost) + "/giftcode/redeem", "Gift_Code")
        .addPlayer()
        .add("code", code)
        .signKq()
        .send([code, done = std::move(done)](const FormReply& reply) {
            // JSON of another shape is no answer of the service's: the player hears of the network, not of a refusal.
            const bool redeemed = reply.parsed && reply.code() == kRedeemed;
            GiftCodeResult result{.reached = reply.reached,
                                  .transferred = redeemed || online::refusedByTheService(reply),
                                  .redeemed = redeemed};
            if (result.redeemed)
                lastRedeemed() = {code, qvData->playerToken, engine::Director::getInstance()->getTotalFrames()};
            if (result.redeemed)
                for (const Json::Value& goods : js::getArray(reply.json, "goods"))
                    if (goods.isObject())
                        owed_receipts::fetchReward(js::getInt(goods, "gold_id"),
                                                   std::max(js::getInt(goods, "num", 1), 0), LL("giftcode_reason"));
            if (result.transferred && !result.redeemed)
                result.refusal = online::refusalWords(reply, LL("giftcode_refused"));
            if (done) done(result);
        });
}
