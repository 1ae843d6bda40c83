// ChessData: special goods, their exchange, pay gifts and the world boss.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/data/BossFightStart.h"
#include "net/data/PayGiftsEvent.h"

using nlohmann::json;

namespace {

std::optional<NewPayGift> parsePayGift(const json& entry) {
    const auto member = [&entry](const char* key) -> const json& { return js::member(entry, key); };
    if (!member("gold_id").is_number() || !member("giftType").is_number() || !member("rewardList").is_array() ||
        !member("giftName").is_string() || !member("imgName").is_string() || !member("giftInfo").is_string())
        return std::nullopt;

    NewPayGift gift;
    gift.gold_id = js::getInt(entry, "gold_id");
    gift.giftType = js::getInt(entry, "giftType");
    gift.giftName = js::getString(entry, "giftName");
    gift.imgName = js::getString(entry, "imgName");
    gift.giftInfo = qv_utils::string_replace_all(js::getString(entry, "giftInfo"), "\\n", "\n");
    for (const json& reward : member("rewardList"))
        if (js::member(reward, "gid").is_number() && js::member(reward, "num").is_number())
            gift.rewardList.push_back({js::getInt(reward, "gid"), js::getInt(reward, "num")});
    return gift;
}

void takePayGifts(const ServiceReply& reply) {
    if (reply.code() != 1) return;
    qvData->payGifts.clear();
    for (const json& entry : js::getArray(reply.body(), "payGiftList"))
        if (const auto gift = parsePayGift(entry)) qvData->payGifts[gift->gold_id] = *gift;
    online::postUiEvent(kPayGiftsArrived);
}

void takeExchangeLists(const ServiceReply& reply) {
    if (js::getInt(reply.body(), "code") != 1) return;
    // Every activity's exchanges come with their conditions.
    qvData->creditsConditionReceived = true;
    OnlineReplies& replies = *qvData->replies;
    js::parse(js::dump(js::getArray(reply.body(), "list")), replies.creditsActivities);
    for (const Json::Value& activity : replies.creditsActivities)
        replies.creditsExchangeLists[js::getInt(activity, "acID")] = js::member(activity, "condList");
}

}  // namespace

void ChessData::getPlayerCreditsItemList() {
    creditsItemsReceived = false;
    FormPost(Endpoint::CreditsGoods, "Get_Player_Credits_Items").addPlayer().signKq().send([](const FormReply& reply) {
        qvData->creditsItemsReceived = reply.parsed;
        if (reply.code() != 1) return;
        qvData->replies->playerCreditsItems = js::getArray(reply.json, "goods");
        qvData->specialItemCounts.clear();
        for (const Json::Value& goods : js::getArray(reply.json, "goods"))
            if (js::member(goods, "count").isInt())
                qvData->specialItemCounts[js::getInt(goods, "goodID")] = js::getInt(goods, "count");
    });
}

void ChessData::getCreditsExchangeListAndExchangeConditionList() {
    replies->creditsExchangeLists.clear();
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::CreditsActivitiesAndCondition), json(),
                                            takeExchangeLists);
}

void ChessData::getCreditsExchangeCondition(int activityId) {
    creditsConditionReceived = false;
    FormPost(Endpoint::CreditsCondition, "Get_Credits_Condition")
        .addPlayer()
        .add("acID", activityId)
        .signKq()
        .send([activityId](const FormReply& reply) {
            if (reply.code() != 1 || js::member(reply.json, "list").isNull()) return;
            qvData->replies->creditsExchangeLists[activityId] = js::member(reply.json, "list");
            qvData->creditsConditionReceived = true;
        });
}

// Asked as a bar or a shop is made, to fill it: quietly, as the player waits on none of it.
void ChessData::getGamePayGiftInfo() {
    HttpManager::getInstance()->postJsonUnattended(online::addressOf(Endpoint::GetGamePayGiftInfo), json(),
                                                   takePayGifts);
}

// Right after a payment the whole gift arrives. When the goods of an earlier purchase are collected, as from a pack's
// card in a playthrough that lacks them (`collected`), the service gave the account its own goods of the gift with that
// payment, so they stay as they are, and the goods of the playthrough arrive only as far as it still lacks them: once
// for each purchase, whichever road comes first.
bool ChessData::getExtraPayGiftItems(int goldId, bool collected) {
    const NewPayGift* gift = payGifts.row(goldId);
    if (!gift) return false;
    std::map<int, int> goods;
    for (const NewPayGiftGood& reward : gift->rewardList) goods[reward.gid] += reward.num;
    if (collected) {
        std::map<int, int> lacking;
        for (const auto& [id, count] : goods)
            if (const int owed = std::min(count, KQDa::getGoodsReceiveNum(id));
                !GoldId::isCountedReward(id) && owed > 0)
                lacking[id] = owed;
        goods = std::move(lacking);
    }
    checkinGoodsToBag(std::move(goods), 1);
    return true;
}

void ChessData::listWorldBoss() {
    FormPost(Endpoint::WorldBossList, "List_World_Boss").addPlayer().signKq().send([](const FormReply& reply) {
        if (!reply.parsed) return;
        qvData->replies->worldBossList = reply.json;
        online::postUiEvent("worldboss_menu");
    });
}

void postBossFightStart(int bossId, int scene, int difficulty, HttpManager::JsonCallback done) {
    const int stage = scene + 1;
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::SetMwWorldBossWarStart),
                                            {{"bossID", bossId}, {"gkid", stage}, {"difficulty", difficulty}},
                                            std::move(done),
                                            fmt::format("&bossID={}&gkid={}&difficulty={}", bossId, stage, difficulty));
}

void ChessData::setWorldBossStart(int bossId, int scene, int difficulty) {
    postBossFightStart(bossId, scene, difficulty, {});
}
