/*
 * Builds the victory panel and fills its list of rewards, whichever of init and showReward runs
 * first.
 */
#include "ui/battle/NewBattleVictoryView.h"

#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "ui/common/GoodDetailView.h"

NewBattleVictoryView* NewBattleVictoryView::getInstance() {
    return heldPanel<NewBattleVictoryView>();
}

bool NewBattleVictoryView::init() {
    loadResource("view_battlevictory", "MissingDefaults/Tower/bg_3.png", "n1");
    initListFromResponse();
    return true;
}

void NewBattleVictoryView::showReward(const nlohmann::json& goods) {
    rewardList.clear();
    for (int i = 0; i < js::size(goods); ++i)
        rewardList.push_back({js::getInt(js::at(goods, i), "gid"), js::getInt(js::at(goods, i), "num")});
    // Until the panel is open there is no list to fill; init does it later from the stored
    // rewards.
    if (isOpen()) initListFromResponse();
}

void NewBattleVictoryView::initListFromResponse() {
    auto* rewardListView = part<ui::List>("n2");
    // Rows of an earlier fill go back to the pool, so a second fill replaces them instead of
    // adding to them.
    rewardListView->removeChildrenToPool();
    for (const Reward& reward : rewardList) {
        ui::Component* item = rewardListView->addItemFromPool();
        ui::require(item, "load_tuPian")
            ->setIcon(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(reward.goodsId)));
        ui::require(item, "text_shuLiang")->setText(std::to_string(reward.count));
        // The id is captured by value, as the click comes long after the loop and rewardList may
        // have been refilled by then.
        bindClick(item, [id = reward.goodsId] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    }
}
