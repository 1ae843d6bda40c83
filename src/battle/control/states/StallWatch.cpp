#include "battle/control/states/StallWatch.h"

#include <algorithm>

#include "app/Chess.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/control/states/Presentation.h"
#include "data/ChessData.h"
#include "graphics/controls/RichLabel.h"
#include "platform/engine/system/Log.h"
#include "scenes/RichLabelController.h"
#include "scenes/dialogue/RichLabelViewImp.h"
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

bool enemiesLeft() {
    return history->getBattleEnemyNum() + history->getBattleAssistNum() > 0;
}

const char* sideName(Side side) {
    switch (side) {
        case Side::Own: return "player's";
        case Side::Friend: return "friends'";
        case Side::Enemy: return "enemy's";
        default: return "no side's";
    }
}

/// Play is halted, or a record plays: nobody's turn moves on.
bool halted(const BattleControler& control) {
    const Chess* chess = Chess::getInstance();
    return replay.mode == BattleReplay::Mode::Playing || !chess->isDataValid ||
           (history->inBattle() && !chess->isPlayAllowed) || presentation::dialogShows(control.screen);
}

/// A talk, a question or a guide stands until the player answers it, whoever's turn it is. Under auto-play the
/// battle turns the pages of a talk itself, and a box that turns its pages by itself, such as the word that refuses a
/// click, waits for nobody.
bool asksThePlayer(const BattleScreen* screen) {
    const RichLabelController* box = RichLabelController::getInstance();
    const bool talks = (screen && screen->talkLabel && !screen->talkLabel->turnsItsPages()) ||
                       (box->isShow() && !(box->getView() && box->getView()->turnsItsPages()));
    return (talks && !BattleControler::isTrustee) || (screen && screen->choiceBox) ||
           presentation::tutorialShows(screen) || presentation::stageGuideShows(screen);
}

std::string actionOf(const BattleControler& control) {
    if (const SkillAttr* skill = control.selectedSkill) return fmt::format("skill {} ({})", skill->skid, skill->name);
    if (const GoodAttr* item = control.selectedGood) return fmt::format("item {} ({})", item->good_id, item->name);
    return fmt::format("attack of type {}", control.getAttackType());
}

}  // namespace

void StallWatch::tick(const BattleControler& control) {
    const Progress now{history->GetCurRound(), history->getCurActionSide(),
                       static_cast<int>(std::ranges::count_if(history->battleActors(), [](const HistoryActor* unit) {
                           return unit->turn.actionFinished != 0;
                       }))};
    const bool waits = waitsByDesign(control.state) || halted(control) || asksThePlayer(control.screen);
    watchPhase(control, now, !waits && (computersTurn() || !enemiesLeft()));
    if (now != progress_ || waits || !computersTurn()) {
        progress_ = now;
        ticks_ = 0;
        return;
    }
    if (++ticks_ != kStallTicks) return;
    const HistoryActor* general = history->cur_actor;
    engine::log::warn(
        "the battle of scene {} has not moved for {} s in the computer's turn{}: state {} in round {}, "
        "general {}, action: {}",
        history->game_scene, kStallTicks / 60, now.side == Side::Own ? " (the player's side, under auto-play)" : "",
        static_cast<int>(control.state), now.round,
        general ? fmt::format("{} ({})", general->actorId + 1, qvData->getNameFromHeroID(general->actorId + 1))
                : std::string("none"),
        actionOf(control));
}

void StallWatch::watchPhase(const BattleControler& control, const Progress& now, bool counts) {
    if (now.round != phase_.round || now.side != phase_.side) {
        phase_ = now;
        phaseTicks_ = 0;
    }
    // A player's own phase is his to take as long as he likes while he has somebody to fight.
    if (!counts || ++phaseTicks_ != kPhaseTicks) return;
    engine::log::warn("the battle of scene {} has stood in the {} phase of round {} for {} s, in state {}{}",
                      history->game_scene, sideName(now.side), now.round, kPhaseTicks / 60,
                      static_cast<int>(control.state),
                      enemiesLeft() ? ", though its units act"
                                    : ": no enemy is left on the field, and no section of its events ends the battle "
                                      "won (victory, then end)");
}
