// ActivityViewImplement: the exchange of the credits exchange tab. The service takes the credits and counts the goods
// as bought; their receipts then grant them, whether or not the screen still shows.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kExchanged = 1;
constexpr float kRedrawDelay = 0.01f;
constexpr const char* kRedrawKey = "updateCreditsNode";
/// How often and how long the redraw looks again for the fresh counts.
constexpr float kRetryDelay = 0.1f;
constexpr int kMostRetries = 50;

/// The ledger of a reply, when it has one: a reply without its gold would read as none.
void takeLedger(const Json::Value& saveInfo) {
    if (saveInfo.isObject() && js::member(saveInfo, "gold_num").isNumeric() && qvData->accountBuy)
        qvData->accountBuy->ParseJson(saveInfo, true);
}

const GoldMall* mallRowOf(int goldId) {
    return qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; });
}

}  // namespace

void ActivityViewImplement::sendCreditsExchangeRequest(const Json::Value& entry, int times, int acID, int) {
    engine::log::debug("{}", js::dump(entry));
    FormPost form(Endpoint::CreditsExchange, "Post_Exchange_Gift");
    form.addPlayer()
        .add("acID", acID)
        .add("conditionID", js::getInt(entry, "conditionID"))
        .add("times", times)
        .signKq();
    form.send([this, watch = lifetime.watch(), entry, times, acID](const FormReply& reply) {
        if (!reply.parsed) return;
        if (!reply.transferred) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
        const std::string message = js::getString(reply.json, "msg");
        if (!reply.json.isObject() || reply.json.empty() || reply.code() != kExchanged)
            return GlobalPrompt::showGlobalPrompt(message);
        onCreditsExchangeReply(reply, entry, times, acID);
        GlobalPrompt::showGlobalPrompt(message);
        // The screen may have closed meanwhile: the goods are the player's all the same.
        if (!watch) return;
        closeCreditsPopup(creditsExchangeNode);
        creditsRedrawRetries = kMostRetries;
        scheduleOnce([this](float) { onScheduledUpdateCreditsNode(); }, kRedrawDelay, kRedrawKey);
    });
}

void ActivityViewImplement::onCreditsExchangeReply(const FormReply& reply, const Json::Value& entry, int times,
                                                   int acID) {
    takeLedger(js::member(js::member(reply.json, "getGoods"), "saveInfo"));
    for (const Json::Value& gain : js::getArray(entry, "production"))
        if (const GoldMall* row = mallRowOf(js::getInt(gain, "id")))
            checkItem(row, 0, js::getInt(gain, "num") * times, row->gold_id, LL("jifenduihuan"));
    qvData->getPlayerCreditsItemList();
    qvData->getCreditsExchangeCondition(acID);
}

void ActivityViewImplement::onScheduledUpdateCreditsNode() {
    // The counts were asked for again just now: drawn before they come, the rows would keep the old ones.
    if ((!qvData->creditsItemsReceived || !qvData->creditsConditionReceived) && creditsRedrawRetries-- > 0)
        return scheduleOnce([this](float) { onScheduledUpdateCreditsNode(); }, kRetryDelay, kRedrawKey);
    updateCreditsNode(creditsActivityIndex);
}
