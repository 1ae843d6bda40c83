#include <json/value.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/States.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "script/Operands.h"
#include "state/History.h"

namespace {

constexpr int kTitleTick = 200, kUnitsTick = 100;
constexpr int kRecordSent = 1;

/// The purchase record read as the battle opens. Only the service's answer that sends it ("code" 1 and the record's
/// text in "info") is read: a refusal, a page that is not the service's, JSON of another shape and no answer are a
/// read that failed, and the battle plays on with the record that the game has. A record that came but reads as none
/// is damaged, which ends the game.
void takePayRecords(const FormReply& reply) {
    if (!reply.answer.answered() || reply.code() != kRecordSent) return;
    const Json::Value& info = js::member(reply.json, "info");
    if (!info.isString()) return;
    Json::Value ledger;
    if (js::parse(info.asString(), ledger) && ledger.isObject()) {
        if (qvData->accountBuy) qvData->accountBuy->ParseJson(ledger, true);
        return;
    }
    engine::log::warn("the purchase record that the service sent is damaged");
    Chess::getInstance()->isDataValid = false;
    online::showAndQuit(LL("yonghushujuyichang"));
}

void refreshPayRecords(const StatConfig& client) {
    FormPost(Endpoint::Download, "Post_Pay_Recoder")
        .add("qvid", client.getAccountName())
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("token", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign()
        .send([player = qvData->playerToken](const FormReply& reply) {
            // What one account bought must not land in the ledger of the next.
            if (player == qvData->playerToken) takePayRecords(reply);
        });
}

}  // namespace

void states::openingScript(BattleControler& control) {
    if (modConst->EDITION_BUST_PORTRAITS != 0) control.Resetbust_style();
    if (history->GetExtraMaxRound() != 0) history->SetExtraMaxRound(0);
    // A command may also start the countdown, or end the battle.
    if (control.scriptHandler.RunScript() || control.state != BattleState::OpeningScript) return;
    // A replay that ends here has taken the battle down.
    if (BattleControler::getInstance() != &control) return;

    history->SetCurRound(1);
    history->battle_counter = -1;
    // The battle's saves, from its first turn's autosave on, name it: what its victory owes is theirs alone.
    history->held_grants.openBattle();
    control.RoundStartOwn();
    control.state = BattleState::OwnRoundStart;
    presentation::showMinimapIfWanted(control.screen);
    history->GetTerrainSuitEffect(1);
}

void states::openingCountdown(BattleControler& control) {
    switch (--control.stateTimer) {
        case kTitleTick:
            control.titleShown = true;
            presentation::showTitle(control.screen);
            break;
        case kUnitsTick:
            control.GenerateActorList();
            if (!script::replayIsPlaying()) refreshPayRecords(*control.chess->getStatConfig());
            break;
        case 0: control.EnterBattle(); break;
        default: break;
    }
}
