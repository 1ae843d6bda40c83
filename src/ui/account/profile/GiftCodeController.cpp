#include "ui/account/profile/GiftCodeController.h"

#include <algorithm>

#include <json/value.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kRedeemed = 1;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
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
        if (!result.transferred) return GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
        if (!result.redeemed)
            return GlobalPrompt::showGlobalPrompt(result.refusal.empty() ? LL("giftcode_refused") : result.refusal);
        GlobalPrompt::showGlobalPrompt(LL("giftcode_redeemed"));
    }));
}

void redeemGiftCode(const std::string& code, std::function<void(const GiftCodeResult&)> done) {
    // The code is a field of the form, never part of the address; the goods are granted whoever asked.
    FormPost(settings::get(settings::kGiftCodeHost) + "/giftcode/redeem", "Gift_Code")
        .addPlayer()
        .add("code", trimmed(code))
        .signKq()
        .send([done = std::move(done)](const FormReply& reply) {
            GiftCodeResult result{.transferred = reply.parsed, .redeemed = reply.code() == kRedeemed};
            if (result.redeemed)
                for (const Json::Value& goods : js::getArray(reply.json, "goods"))
                    if (goods.isObject())
                        KQDa::getGoodsToBackpack(js::getInt(goods, "gold_id"), std::max(js::getInt(goods, "num", 1), 0),
                                                 LL("giftcode_reason"));
            if (result.transferred && !result.redeemed) result.refusal = reply.message();
            if (done) done(result);
        });
}
