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
    auto enableAgain = lifetime.guard([this] { part("Button_redeem")->setEnabled(true); });
    // The code is a field of the form, never part of the address; the goods are granted outside the guard.
    FormPost(settings::get(settings::kGiftCodeHost) + "/giftcode/redeem", "Gift_Code")
        .addPlayer()
        .add("code", code)
        .signKq()
        .send([enableAgain](const FormReply& reply) mutable {
            enableAgain();
            if (!reply.parsed) return GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
            if (reply.code() != kRedeemed) {
                const std::string refusal = reply.message();
                return GlobalPrompt::showGlobalPrompt(refusal.empty() ? LL("giftcode_refused") : refusal);
            }
            for (const Json::Value& goods : js::getArray(reply.json, "goods"))
                if (goods.isObject())
                    KQDa::getGoodsToBackpack(js::getInt(goods, "gold_id"), std::max(js::getInt(goods, "num", 1), 0),
                                             LL("giftcode_reason"));
            GlobalPrompt::showGlobalPrompt(LL("giftcode_redeemed"));
        });
}
