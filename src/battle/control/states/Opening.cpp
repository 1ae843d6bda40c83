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
#include "script/Operands.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"

namespace {

constexpr int kTitleTick = 200, kUnitsTick = 100;

void takePayRecords(const FormReply& reply) {
    if (!reply.transferred || !reply.parsed || reply.code() == 0) return;
    Json::Value ledger;
    if (js::parse(js::getString(reply.json, "info"), ledger)) {
        if (qvData->accountBuy) qvData->accountBuy->ParseJson(ledger, true);
        return;
    }
    Chess::getInstance()->isDataValid = false;
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        LL("yonghushujuyichang"), [](ComformScreenController::EventType) {}, ComformScreenController::NO_BUTTON);
    dialog->show(true);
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
