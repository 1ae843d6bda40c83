#include "battle/control/states/StallWatch.h"

#include "battle/BattleControler.h"
#include "battle/BattleScreen.h"
#include "battle/control/states/Presentation.h"
#include "data/ChessData.h"
#include "platform/engine/system/Log.h"
#include "scenes/RichLabelController.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// The states in which the battle waits for something besides the computer's turn.
bool waitsByDesign(BattleState state) {
    switch (state) {
        case BattleState::Defeat:
        case BattleState::Duel:
        case BattleState::Victory:
        case BattleState::AfterVictory:
        case BattleState::LeaveBattle: return true;
        default: return false;
    }
}

bool computersTurn() {
    return history->getCurActionSide() != Side::Own || BattleControler::isTrustee;
}

/// A talk, a question or a guide stands until the player answers it, whoever's turn it is.
bool asksThePlayer(const BattleScreen* screen) {
    return (screen && (screen->talkLabel || screen->choiceBox)) || RichLabelController::getInstance()->isShow() ||
           presentation::tutorialShows(screen) || presentation::stageGuideShows(screen);
}

std::string actionOf(const BattleControler& control) {
    if (const SkillAttr* skill = control.selectedSkill) return fmt::format("skill {} ({})", skill->skid, skill->name);
    if (const GoodAttr* item = control.selectedGood) return fmt::format("item {} ({})", item->good_id, item->name);
    return fmt::format("attack of type {}", control.getAttackType());
}

}  // namespace

void StallWatch::tick(const BattleControler& control) {
    const HistoryActor* general = history->cur_actor;
    const int round = history->GetCurRound();
    const bool moved = control.state != state_ || general != general_ || round != round_;
    if (moved || waitsByDesign(control.state) || !computersTurn() || asksThePlayer(control.screen)) {
        state_ = control.state;
        general_ = general;
        round_ = round;
        ticks_ = 0;
        return;
    }
    if (++ticks_ != kStallTicks) return;
    engine::log::warn(
        "the battle of scene {} has not moved for {} s in the computer's turn: state {} in round {}, "
        "general {}, action: {}",
        history->game_scene, kStallTicks / 60, static_cast<int>(control.state), round,
        general ? fmt::format("{} ({})", general->actorId + 1, qvData->getNameFromHeroID(general->actorId + 1))
                : std::string("none"),
        actionOf(control));
}
