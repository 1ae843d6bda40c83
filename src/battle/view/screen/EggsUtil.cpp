/*
 * Finds the stage's offer in the purchase ledger, opens it over the battle and records it as
 * shown; the low-health offer also waits for the commander to weaken.
 */
#include "battle/view/screen/EggsUtil.h"

#include "app/Chess.h"
#include "battle/BattleScreen.h"
#include "data/ChessData.h"
#include "pay/QvAccountBuy.h"
#include "screens/classic/shop/EggsScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

bool commanderIsDownTo(int percent) {
    // A negative id means there is no commander, which never counts as weak.
    const HistoryActor* commander =
        history->battle_value_b >= 0 ? history->FindBattleActor(history->battle_value_b) : nullptr;
    return commander && commander->GetCurHp() <= commander->getTotalHP() * percent / 100;
}

}  // namespace

void EggsUtil::showEggs(EggsCase which) {
    QvAccountBuy* ledger = qvData->accountBuy.get();
    if (!ledger) return;
    const int stage = history->game_scene;
    const EggsInfo* offer = which == EggsCase::LowHp ? ledger->getLowHPEgg(stage) : ledger->getMaxRoundEgg(stage);
    if (!offer || (which == EggsCase::LowHp && !commanderIsDownTo(offer->lowhp))) return;

    screen->chess->open<EggsScreen>(offer->title, offer->goodItemid, offer->realprice, offer->cd_currency,
                                    offer->game_scene);
    // An offer for any stage is recorded under one marker instead of this stage's number.
    ledger->AddEggsList(offer->game_scene == EggsInfo::kAnyStage ? EggsInfo::kAnyStageShownToo : stage);
}
