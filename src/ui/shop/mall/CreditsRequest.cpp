// The exchange request of the credits exchange, and what its reply gives. The service takes the credits and counts the
// goods as bought; each screen's goods receipts then grant them, whether or not the screen still shows.
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/mall/CreditsRules.h"

namespace {

constexpr int kExchanged = 1;

}  // namespace

bool credits::hasBegun(int acID) {
    for (const Json::Value& activity : qvData->replies->creditsActivities)
        if (js::getInt(activity, "acID") == acID)
            return engine::Clock::nowSeconds() >= js::getInt64(activity, "beginTime");
    return true;
}

void credits::sendExchange(const Json::Value& entry, int times, int acID, bool checksAccount,
                           std::function<void(const FormReply&)> replied) {
    // Its screen shows when the fair begins: before that, there is nothing to ask the service.
    if (!hasBegun(acID)) return GlobalPrompt::showGlobalPrompt(LL("credits_not_begun"));
    engine::log::debug("{}", js::dump(entry));
    FormPost form(Endpoint::CreditsExchange, "Post_Exchange_Gift");
    form.asPurchase()
        .addPlayer()
        .add("acID", acID)
        .add("conditionID", js::getInt(entry, "conditionID"))
        .add("times", times)
        .signKq();
    // An exchange that came to no yes is told here, the same on every screen, by the rule of purchases: the service's
    // refusal in its words, and any other answer, none too, as an exchange that may have been made, with the credits
    // and the fair's exchanges read again; what it brought waits in the mall.
    replied = [replied = std::move(replied), acID](const FormReply& reply) {
        if (!exchanged(reply)) {
            online::sayOwingPurchaseUnheard(reply, LL("qingqiushibai"), {}, unheardWord());
            qvData->getCreditsExchangeCondition(acID);
        }
        if (replied) replied(reply);
    };
    if (checksAccount)
        form.send(std::move(replied));
    else
        form.sendWhateverStatus(std::move(replied));
}

std::string credits::unheardWord() {
    return LL(modConst->OLD_UI ? "older_mall_exchange_unheard" : "mall_exchange_unheard");
}

bool credits::exchanged(const FormReply& reply) {
    return reply.transferred && reply.parsed && reply.json.isObject() && reply.code() == kExchanged;
}

bool credits::unheard(const FormReply& reply) {
    return !exchanged(reply) && !online::refusedByTheService(reply);
}

void credits::takeExchange(const FormReply& reply, const Json::Value& entry, int times, int acID,
                           const std::function<void(const GoldMall&, int)>& receive) {
    if (qvData->accountBuy) qvData->accountBuy->takeLedger(js::member(js::member(reply.json, "getGoods"), "saveInfo"));
    for (const Json::Value& gain : js::getArray(entry, "production"))
        if (const GoldMall* row = goldMallRow(js::getInt(gain, "id"))) receive(*row, js::getInt(gain, "num") * times);
    qvData->getPlayerCreditsItemList();
    qvData->getCreditsExchangeCondition(acID);
}
