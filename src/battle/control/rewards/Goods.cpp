/*
 * Hands the battle's goods to the shared code in KQDa with the battle's own settings, so that the
 * granting itself is not repeated here.
 */
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "net/KQDa.h"
#include "net/data/TaskFile.h"
#include "state/History.h"

// The settings ask for the first matching row and let the goods buy rounds, as GenerateGoodsEffect
// does too.
void BattleControler::getGoodsToBackpack(int goldId, int count) {
    KQDa::getGoodsToBackpack(goldId, count,
                             BackpackGrant{.firstRowOnly = true,
                                           .reportsNumber = true,
                                           .reason = "战斗",
                                           .goods = {.buysRounds = true},
                                           .recordTask = [](const GoldMall& row, int) {
                                               // Progress counts the row's own num; the number
                                               // passed as second argument is ignored.
                                               qvData->saveTaskProgressByType(taskfile::kGoodsReceived, row.good_id,
                                                                              row.num, 0, false);
                                           }});
}

void BattleControler::GenerateGoodsEffect(int itemIndex, int num, int level) {
    KQDa::GenerateGoodsEffect(itemIndex, num, level, {.buysRounds = true});
}

void BattleControler::SaveGoodsReceiveNum(int goldId) {
    KQDa::SaveGoodsReceiveNum(goldId, 1);
}
