#include "ui/events/treasure_hunt/TreasureHuntReplies.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/OwedReceipts.h"
#include "net/StatConfig.h"
#include "screens/classic/missions/TreasureHunt.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/events/treasure_hunt/TreasureHuntRules.h"

namespace treasure_hunt {

void post(Endpoint endpoint, nlohmann::json body, const std::string& checkText, HttpManager::JsonCallback onReply,
          HttpManager::Posting posting) {
    HttpManager::getInstance()->postJsonNew(online::addressOf(endpoint), std::move(body), std::move(onReply), checkText,
                                            {}, posting);
}

bool answered(const ServiceReply& reply) {
    if (reply.code() == 1) return true;
    // A purchase or a claim that the service turned down, with a status of its own or none, is told in its words.
    online::sayNotGranted(reply);
    return false;
}

namespace {

/// Whether the service owes the mall's goods until their receipts fetch them, or the purchases' ledger has them paid.
enum class Owed { No, Yes };

std::map<int, int> takeGoodsBy(const nlohmann::json& goods, Owed owed) {
    std::map<int, int> counts;
    for (const nlohmann::json& entry : goods) counts[js::getInt(entry, "gid")] += js::getInt(entry, "num");
    if (const auto gold = counts.find(kGold); gold != counts.end()) history->SetGold(-1, gold->second);
    CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(counts, {});
    if (owed == Owed::Yes) {
        std::map<int, int> pieces = counts;
        pieces.erase(kGold);
        owed_receipts::fetchPieces(pieces);
    } else {
        qvData->checkinGoodsToBag(counts, ChessData::kNoPurchase);
    }
    if (StatConfig* client = StatConfig::getInstance()) client->downloadPayRecoder(qvData->playerToken);
    qvData->getPlayerCreditsItemList();
    return counts;
}

}  // namespace

std::map<int, int> takePaidGoods(const nlohmann::json& goods) {
    return takeGoodsBy(goods, Owed::No);
}

std::map<int, int> takeOwedGoods(const nlohmann::json& goods) {
    return takeGoodsBy(goods, Owed::Yes);
}

bool bought(const ServiceReply& reply, std::function<void()> reread, const std::string& unheard) {
    if (reply.code() == 1) return true;
    online::sayOwingPurchaseUnheard(reply, {}, std::move(reread), unheard);
    return false;
}

void payFor(ActGoodsElem& goods, int count) {
    const int amount = unitPrice(goods) * count;
    // The service refuses what the player cannot pay, so a gold below 0 only means that the client's count was late.
    if (goods.UseGId == kGold)
        history->SetGold(std::max(history->GetGold() - amount, 0));
    else
        qvData->setSpecialItemCount(goods.UseGId, -1, -amount);
    goods.Completion += count;
}

std::string goodsPicture(int goldId) {
    return loadMissedItemImgPath(goldId < 1 ? "" : qvData->getGoodImgPathByGoldID(goldId));
}

}  // namespace treasure_hunt
