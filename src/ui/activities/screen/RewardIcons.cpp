// ActivityViewImplement: the reward icons of the recharge tabs, and what a touch on one shows.

#include <fmt/format.h>

#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/widgets/Widgets.h"
#include "state/HistoryGood.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/RewardAni.h"
#include "ui/activities/screen/RewardIcon.h"

namespace {

constexpr int kGoldRewardRow = 105;
constexpr int kBeforeEveryNode = -1;

std::string itemPicture(int row) {
    const GoodAttr* item = qvData->dicItem.find(row);
    return item ? fmt::format("Items/{}.png", item->image_id) : std::string();
}

int goldMallPosition(int rewardId) {
    const Table<GoldMall>& mall = qvData->dicGoldMall;
    for (int i = 0; i < mall.size(); ++i)
        if (mall[i].gold_id == rewardId) return i;
    return mall.size();
}

}  // namespace

bool isMallReward(int rewardId) {
    return !GoldId::isSpecial(rewardId) || rewardId == GoldId::kGold;
}

RewardIcon rewardIcon(int rewardId) {
    if (rewardId == GoldId::kGold) return {itemPicture(kGoldRewardRow)};
    if (rewardId < GoldId::kAvatars.first && !GoldId::kSpecialItems.contains(rewardId)) {
        const int position = goldMallPosition(rewardId);
        const GoldMall* row = qvData->dicGoldMall.find(position);
        return {row ? itemPicture(row->good_id) : std::string(), position};
    }
    if (rewardId > GoldId::kCharacters.last) return {};
    return {qvData->getGoodImgPathByGoldID(rewardId)};
}

void ActivityViewImplement::onRewardIconTouch(int rewardId, int goldMallPosition) {
    if (isMallReward(rewardId)) {
        int row = kGoldRewardRow;
        if (rewardId != GoldId::kGold) {
            // No row of the mall carries the id: there is nothing to describe.
            const GoldMall* mall = qvData->dicGoldMall.find(goldMallPosition);
            if (!mall) return;
            row = mall->good_id;
        }
        return showGoodsDetail(row);
    }
    if (rewardId > GoldId::kCharacters.last) return showRewardTip("", "", "");
    showRewardTip(qvData->getGoodImgPathByGoldID(rewardId), qvData->getGoodNameByGoldID(rewardId),
                  qvData->getGoodInfoByGoldID(rewardId));
}

void ActivityViewImplement::showGoodsDetail(int itemRow) {
    if (!qvData->dicItem.find(itemRow)) return;
    // The detail writes back into the item it shows, so the item lives on with the screen.
    if (!detailGood) detailGood = std::make_unique<HistoryGood>(itemRow, 0);
    *detailGood = HistoryGood(itemRow, 0);
    detailGood->WeaponDetail(this, nullptr, false, "", "");
}

void ActivityViewImplement::closeRewardTip() {
    if (tipCloser) engine::EventDispatcher::getInstance()->removeEventListener(std::exchange(tipCloser, nullptr));
    itemTipNode->removeFromParent();
}

void ActivityViewImplement::showRewardTip(const std::string& picture, const std::string& name,
                                          const std::string& info) {
    if (!itemTipNode->getParent()) addChild(itemTipNode);
    itemTipNode->setVisible(true);
    // The next touch anywhere closes the tip, and only that: the tip hears it before every other node.
    if (!tipCloser) {
        tipCloser = engine::TouchListener::create();
        tipCloser->setSwallowTouches(true);
        tipCloser->onTouchBegan = [this](engine::Touch&) {
            closeRewardTip();
            return true;
        };
        engine::EventDispatcher::getInstance()->addEventListener(tipCloser, kBeforeEveryNode);
    }
    tipBack.watch(itemTipNode, [this] { closeRewardTip(); });
    if (!picture.empty()) widgets::require<widgets::Widget>(itemTipNode, "Image_icon")->setPicture(picture);
    widgets::require<widgets::Text>(itemTipNode, "Text_icon_name")->setText(name);
    widgets::require<widgets::Text>(widgets::require<widgets::Widget>(itemTipNode, "ListView_1"), "Text_icon_name_0")
        ->setText(info);
}

RewardAni::RewardAni(int goodsRow, int count, engine::Vec2 position, const widgets::Widget* itemLayout,
                     engine::Node* parent) {
    if (!itemLayout || !parent) return;
    auto* item = itemLayout->clone<widgets::Widget>();
    const GoodAttr* goods = qvData->dicItem.find(goodsRow);
    if (auto* icon = item->getChild<widgets::ImageView>("Image_icon"); icon && goods)
        icon->setPicture(fmt::format("Items/{}.png", goods->image_id));
    if (auto* number = item->getChild<widgets::Text>("Text_itemNum")) {
        number->setVisible(count != 1);
        number->setText(std::to_string(count));
    }
    if (auto* name = item->getChild<widgets::Text>("Text_icon_name"); name && goods) name->setText(goods->name);
    item->setPosition(position);
    parent->addChild(item);
}
