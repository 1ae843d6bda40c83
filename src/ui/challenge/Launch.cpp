/*
 * Reads a stage's reward counts and leaves the challenge screen for its battle or its story scene.
 * A battle start runs from startGame, through a read of the counts if none has come, then through
 * the service's consent if rewards are counted, to startGameExec. The answers arrive later through
 * callbacks, and rewardCountMessage, rewardCountStatus and startOnceRead carry the state between
 * them. The story jump takes none of these steps. Both ways close the view last, and only once the
 * departure has succeeded.
 */
#include <utility>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/sortie/RewardTimePanels.h"
#include "screens/classic/sortie/SortieReports.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"

namespace {

/// How the analytics tell the launches apart.
enum LaunchTag { kBattleLaunch = 11, kStoryLaunch = 12 };

void refreshEquipment() {
    for (HistoryActor* general : history->armyActors()) {
        // Abilities are rebuilt before the item effects are applied, so that the effects work on
        // the new values.
        if (history->var(Var::RecomputeArmyOnSortie) != 0) general->InitAbility(false);
        general->UpdataGoodEffect(1);
    }
    // With the switch at 1, every hero row that has an actor is refreshed, in the army or not.
    // goodEffectDone is cleared just for the call and set again after it.
    if (modConst->MP_CALC_REFRESH != 1) return;
    for (int row = 0; row < qvData->dicHero.size(); ++row) {
        HistoryActor* general = history->actor(row);
        if (!general) continue;
        general->goodEffectDone = false;
        general->UpdataGoodEffect(1);
        general->goodEffectDone = true;
    }
}

}  // namespace

bool BattleChallengeViewImpl::checkSceneIsWard() const {
    // The view counts stages from 0 and stage_start from 1, so index 0 is asked for as stage 1.
    return stage_start::checkSceneIsWard(selectedStageIndex + 1);
}

// ---- The reward counts of the stage shown.

/// Until the answer comes, what an earlier read said is no longer the stage's word on its starts.
void BattleChallengeViewImpl::getUserStartGKInfo() {
    rewardCountMessage.reset();
    rewardCountStatus = 0;
    stage_start::getUserStartGKInfoOf(selectedStageIndex + 1,
                                      lifetime.guard([this](const StageStartInfo& info) { onRewardCounts(info); }));
}

void BattleChallengeViewImpl::onRewardCounts(const StageStartInfo& info) {
    showRewardCounts(info);
    // The exchange clears the waiting start whatever the answer was, so it fires at most once.
    // After a failed read rewardCountMessage is still empty and nothing starts, which also keeps
    // startGame from asking again in a loop.
    if (std::exchange(startOnceRead, false) && rewardCountMessage) startGame();
}

void BattleChallengeViewImpl::showRewardCounts(const StageStartInfo& info) {
    stage_start::keepSign(info);
    ui::Component* panel = deploymentPanel();
    ui::Object* countButton = panel->getChild("n6");
    ui::Object* detailButton = panel->getChild("n7");
    // Returning before the message is stored leaves the counts unread, so the next start asks the
    // service again.
    if (!info.heard()) {
        ComformScreenController* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(
            info.err_msg, [](auto) {}, ComformScreenController::ONE_BUTTON);
        dialog->show(true);
        return;
    }
    rewardCountMessage = info;
    rewardCountStatus = info.status;
    // The message is stored by now, so a stage without counted rewards can still start; it just
    // shows no count or detail button.
    if (info.status <= 0 && info.status != StageStartInfo::kRewardsUsedUp) {
        countButton->setVisible(false);
        detailButton->setVisible(false);
        return;
    }
    countButton->setVisible(true);
    detailButton->setVisible(true);
    // A maxNum of -1 means no limit, so there is nothing to subtract. Otherwise 5 allowed and 2
    // used leave 3.
    if (info.maxNum == -1) {
        countButton->getChild("n4")->setText(LL("shengyujianglicishuwuxian"));
    } else {
        remainingRewardCount = info.maxNum - info.sumNum;
        countButton->getChild("n4")->setText(checkedFormat(LL("shengyujianglicishud"), remainingRewardCount));
    }
    auto* detail = dynamic_cast<widgets::Widget*>(mainView()->getChildByName("rewardDetail"));
    if (detail) {
        fillRewardDetail(detail, info);
        bindClick(detailButton, [this, detail] {
            detail->setVisible(true);
            rewardDetailBack.watch(detail, [detail] { detail->setVisible(false); });
        });
    }
    // A price matters only when more starts are allowed than are free: 5 allowed with 2 free has
    // one, 2 with 2 has none.
    if (info.maxNum > info.cfgFreeNum) {
        switch (info.costType) {
            case StageStartInfo::kIngots: costText = LL("yuanbao"); break;
            case StageStartInfo::kSpecialItem: costText = qvData->dicSpecialItem.rowOrEmpty(info.costID).name; break;
            case StageStartInfo::kItemAndIngots:
                costText = qvData->dicSpecialItem.rowOrEmpty(info.costSiID).name;
                break;
            default: break;
        }
        costPayNum = info.payNum;
        // Picks the row whose held amount is looked up. Ingots have a row of their own in
        // specialItemCounts, and the mixed price looks at its item, the same one that costText
        // names.
        const int priced = info.costType == StageStartInfo::kIngots        ? ChessData::kGoldCurrency
                           : info.costType == StageStartInfo::kSpecialItem ? info.costID
                                                                           : info.costSiID;
        if (const int* held = qvData->specialItemCounts.row(priced); held && *held >= 1 && checkSceneIsWard())
            costHeldCount = *held;
    }
}

// ---- The launches.

void BattleChallengeViewImpl::startGame() {
    // The service counts a stage's rewarded starts: one made before its read came would be registered nowhere, and its
    // victory would pay nothing. Start reads again, and starts once the read has come.
    if (modConst->LEVEL_GIFT_SWITCH != 0 && !rewardCountMessage) {
        // onRewardCounts sees this flag and calls startGame again; by then the message is there,
        // so the second pass goes on.
        startOnceRead = true;
        return getUserStartGKInfo();
    }
    // Below 1 there is no rewarded start to register, so the battle begins without asking.
    if (rewardCountStatus < 1) return startGameExec();
    stage_start::getRewardInfoBeforeStartOf(selectedStageIndex + 1,
                                            lifetime.guard([this](const StageStartInfo& answer) {
                                                // The sign is kept even when the start is refused.
                                                // Any status but 1 leaves the player here with an
                                                // explanation.
                                                stage_start::keepSign(answer);
                                                if (answer.status == 1) return startGameExec();
                                                stage_start::tellNotStarted(answer);
                                            }));
}

/// The hub stays under the screen and leads into the stage's battle; the battle's end loads the kept story.
void BattleChallengeViewImpl::startGameExec() {
    // The background is set before the story is kept for the return, and the old value is put back
    // if keeping it fails, so a failed start leaves the variable as it was.
    const int oldBackground = std::exchange(history->var(Var::ReturnBackground), history->bg_id);
    if (!menu::keepStoryForReturn(kBattleLaunch)) {
        history->var(Var::ReturnBackground) = oldBackground;
        return;
    }
    history->game_scene = selectedStageIndex;
    history->reward_text_2.clear();
    MenuBarController_yv::getInstance()->setViewVisible(false);

    const SortieRoster& party = deployment.roster();
    // The party is committed before the equipment refresh and the stage report, which follow in
    // this order. It is a reference into this view's deployment, so closeView has to come after
    // its last use.
    party.commit();
    history->war_battle_value = party.getPjBattleValueState();
    engine::log::debug(" heroBattleValue max_num: {} ", deployment.fightLimit());
    engine::log::debug(" heroBattleValue warBattleValue: {} ", history->war_battle_value);
    sortie_reports::expedition(party);
    refreshEquipment();
    sortie_reports::stageStart(party, true);
    closeView();
}

void BattleChallengeViewImpl::jumpToRScene() {
    ScriptHandler script;
    // The event is reported only for a jump that succeeded; a failed one leaves the view open.
    if (!MainMenuBar::jumpToScene(selectedStageIndex, script, kStoryLaunch, true)) return;
    Chess::getInstance()->getStatConfig()->onEvent("tiaozhanguan-click");
    closeView();
}
