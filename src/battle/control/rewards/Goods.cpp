#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "net/KQDa.h"
#include "net/data/TaskFile.h"
#include "state/History.h"

void BattleControler::getGoodsToBackpack(int goldId, int count) {
    const GoldMall* goods = qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; });
    if (!goods) return;

    const int before = KQDa::getGoodReceiveBeforeNum(goldId);
    for (int i = 0; i < count; ++i) {
        GenerateGoodsEffect(goods->good_id, goods->num, goods->level);
        SaveGoodsReceiveNum(goldId);
    }
    qvData->saveTaskProgressByType(taskfile::kGoodsReceived, goods->good_id, goods->num, 0, false);

    const int itemNumber = goods->good_id + 1;
    analytics::post("item_changed", {{"good_id", itemNumber},
                                     {"gold_id", goldId},
                                     {"change_type", LL("huoqu")},
                                     {"change_num", count},
                                     {"change_before", before},
                                     {"change_after", KQDa::getGoodReceiveBeforeNum(goldId)},
                                     {"change_reason", std::string("战斗")},
                                     {"good_name", qvData->getNameFromGoodID(itemNumber)}});
}

void BattleControler::GenerateGoodsEffect(int itemIndex, int num, int level) {
    const GoodAttr& item = qvData->dicItem[itemIndex];
    if (item.ueid != ItemKind::BoughtRounds) return KQDa::GenerateGoodsEffect(itemIndex, num, level);
    if (item.seid[0] == 0) return;
    for (const int round : qvData->dicSeid.rowOrEmpty(item.seid[0]).special_effe) history->AddBuyRound(round);
}

void BattleControler::SaveGoodsReceiveNum(int goldId) {
    KQDa::SaveGoodsReceiveNum(goldId, 1);
}
