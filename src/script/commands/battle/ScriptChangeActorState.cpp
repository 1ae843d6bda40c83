/*
 * Carries one change of points, experience, ability steps and states through a list of generals.
 * HandleScript fills actorList on the first tick, then hands the tick's phase and the current
 * general to runPhase until a phase answers that it took time. prepareLosses makes working copies
 * of the losses, showHit bounds them and opens the panel, changeValues writes them to the general,
 * showState plays animations and applyStates writes the states last. The phases share the working
 * losses and stateFlags, so their order matters. saveScript has to follow the run, since changeHp
 * fills keptStanding for it.
 */
#include "script/commands/battle/ScriptChangeActorState.h"

#include <algorithm>
#include <cstdlib>

#include "battle/BattleReplay.h"
#include "battle/BattleScreen.h"
#include "battle/replay/ChangedPoints.h"
#include "battle/view/effects/StateChangeAnimate.h"
#include "battle/view/panels/AttackEffectInfo.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "script/commands/battle/Units.h"
#include "ui/events/world_boss/WorldBossNew_xv.h"

using script::isHidden;

namespace {

using Change = ScriptChangeActorState;

/// A general's seven ticks. The four between kValues and kApply each show one animation.
enum Phase { kHitPanel, kValues, kMindStates, kPoisonState, kParalysisState, kOtherStates, kApply, kPhases };

constexpr int kCureAnimation = 10, kPlainAnimation = 17;

/// By ability step.
constexpr int kLoweredAnimation[] = {5, 9, 6, 7, 8, 12}, kRaisedAnimation[] = {0, 4, 1, 2, 3, 11};

/// Of those that share a phase, the first one present is shown.
constexpr struct {
    // `flag` may join several bits, and one of them is enough for a match. Row order is priority
    // within a phase: kConfusion with kComa plays only 14, though applyStates still writes both
    // states.
    int flag, phase, animation;
} kStateAnimations[] = {
    {Change::kConfusion, kMindStates, 14},
    {Change::kAnimationOnly, kMindStates, kPlainAnimation},
    {Change::kComa, kMindStates, 18},
    {Change::kBlindness, kMindStates, 19},
    {Change::kPoison, kPoisonState, 13},
    {Change::kParalysis, kParalysisState, 15},
    {Change::kSpellSeal, kOtherStates, 16},
    {Change::kHealingReversal | Change::kBuff21 | Change::kNoHealing | Change::kBuff23, kOtherStates, 21},
};

// applyStates writes -1 into these fields to set a state and 0 to clear it. The fields for
// kNoHealing and kBuff23 are not listed because applyStates handles them by themselves.
constexpr std::pair<int, int8_t BattleStates::*> kPlainStates[] = {
    {Change::kConfusion, &BattleStates::state932},       {Change::kParalysis, &BattleStates::state934},
    {Change::kSpellSeal, &BattleStates::state935},       {Change::kPoison, &BattleStates::state933},
    {Change::kBlindness, &BattleStates::state931},       {Change::kComa, &BattleStates::state936},
    {Change::kHealingReversal, &BattleStates::state937}, {Change::kBuff21, &BattleStates::buff21State},
};

constexpr std::pair<int, ACTOR_BUFF> kBuffs[] = {{Change::kNoHealing, ACTOR_BUFF::HealingBan},
                                                 {Change::kBuff21, ACTOR_BUFF::Brand},
                                                 {Change::kBuff23, ACTOR_BUFF::Control}};

bool isAway(const HistoryActor& general) {
    return isHidden(general) || general.counters.deathShown != 0;
}

/// A gain stops at the maximum.
template <class Points>
Points boundedGain(Points loss, Points current, Points most) {
    // With 80 of 100 points a loss of -50 would lead to 130, so it becomes 80 - 100 = -20. A loss
    // of 30 leads to 50 and passes unchanged.
    return current - loss > most ? current - most : loss;
}

void animate(HistoryActor& general, int animation) {
    BattleScreen* screen = script::battleScreen();
    // A refusal here does not reach the caller: showState and changeValues still answer true, so
    // the tick is spent whether or not anything was drawn.
    if (!screen || (history->screen_state == 0 && animation != kPlainAnimation)) return;
    history->CheckPosActor(&general);
    screen->fill<StateChangeAnimate>(screen->stateChangePanel, &general, animation, BattleScreen::kStateChange);
}

void gainExperience(HistoryActor& general, int amount) {
    general.exp = static_cast<uint16_t>(general.exp + amount);
    // One gain can bring several levels, so level and threshold are read again after each levelUp.
    // The loop relies on levelUp to raise the level or lower the experience; otherwise it would
    // not end.
    for (int level = general.GetActorLv();
         level < history->GetMaxActorLevel() && general.exp >= modConst->getLevelExp(ModConst::kGeneralLevel, level);
         level = general.GetActorLv()) {
        const int number = general.actorId + 1, average = history->getBaseLevel(history->battle_own.size());
        analytics::post("hero_level_up", {{"hero_id", std::to_string(number)},
                                          {"hero_name", qvData->getNameFromHeroID(number)},
                                          {"level_up_number", average - level},
                                          {"level_up_before", level},
                                          {"level_up_after", average},
                                          {"level_up_reason", "战斗升级"}});
        general.levelUp();
    }
}

}  // namespace

ScriptChangeActorState::ScriptChangeActorState(int16_t general, int kind, int mode) {
    actorId = general;
    stateKind = static_cast<int16_t>(kind);
    stateMode = static_cast<int16_t>(mode);
}

ScriptChangeActorState::ScriptChangeActorState(int16_t general, int16_t flags)
    : ScriptChangeActorState(general, kNoKind, kNoMode) {
    // kNoKind is -2 and so lies below kAttack, which makes changeValues leave the ability steps
    // alone when only states are meant.
    stateFlags = flags;
}

ScriptChangeActorState::ScriptChangeActorState(int16_t general, bool kills, const std::string&)
    : ScriptChangeActorState(general, kNoKind, kNoMode) {
    battleHit = 1;
    kill = kills;
}

ScriptChangeActorState::ScriptChangeActorState(int16_t general, int64_t hpLost, int mpLost, int16_t exp,
                                               int16_t armourExp, int16_t weaponExp, int16_t flags)
    : ScriptChangeActorState(general, flags) {
    if (HistoryActor* actor = history->actor(general)) {
        if (actor->states.buff22State != 0 && hpLost < 0) actor->getjinliaoHp(hpLost);
        // Reversed healing turns a gain of 50, held as -50, into a loss of 50. It happens once, on
        // construction, so hpLoss already holds the result, and the world boss count below
        // receives the reversed amount too.
        if (actor->states.state937 == 1 && hpLost < 0) hpLost = -hpLost;
    }
    if (history->battle_mode == BattleKind::WorldBoss && modConst->NEW_WORLDBOSS == 1)
        WorldBossNew_xv::getInstance()->setWorldBossHpChange(hpLost, general);
    hpLoss = hpLost;
    mpLoss = mpLost;
    expGain = exp;
    armourExpGain = armourExp;
    weaponExpGain = weaponExp;
    battleHit = 1;
}

// A scene file counts defence before intelligence.
void ScriptChangeActorState::onDecoded() {
    // A 1 read from the file arrives as kIntelligence and leaves as kDefence (2), and the other
    // way round. The constructors take the enum's own order and must not go through this swap.
    if (stateKind == kIntelligence || stateKind == kDefence)
        stateKind = stateKind == kDefence ? kIntelligence : kDefence;
}

int ScriptChangeActorState::HandleScript() {
    if (history->var(Var::LevelMarkMode) == 1) {
        markStateLevel();
        return kDone;
    }
    if (tick == 0) selectGenerals();
    if (actorPos >= actorList.size()) return kDone;

    // The reference is taken before the loop because kApply moves actorPos on while forceKill
    // below still belongs to this general. Phases with nothing to show are passed within the same
    // call: with a screen, a hit of 30 HP that also poisons stops at ticks 0, 3 and 6.
    HistoryActor& general = *actorList[actorPos];
    while (!runPhase(tick % kPhases, general)) ++tick;
    if (general.action.forceKillKeep != 1) general.action.forceKill = 0;
    return keepWaiting();
}

void ScriptChangeActorState::saveScript(DMemoryWriter* writer) {
    Command::saveScript(writer);
    // The hit points are read at the moment of saving, so the record has to be written before
    // anything else changes these generals.
    for (const HistoryActor* general : keptStanding)
        if (auto setting = valueSetting(*general, params::kHp, general->GetCurHp())) setting->saveScript(writer);
    keptStanding.clear();
}

void ScriptChangeActorState::markStateLevel() {
    HistoryActor* general = script::general(actorId);
    if (!general || isAway(*general) || stateFlags == kNoFlags) return;
    // Only one level is kept, and the test order decides which: poison together with spell seal
    // gives 1, not 3. kNoFlags is -1, which has every bit set, so it must be ruled out before any
    // bit is tested.
    const int8_t level = stateFlags & kPoison ? 1 : stateFlags & kParalysis ? 2 : stateFlags & kSpellSeal ? 3 : 0;
    if (level != 0) general->states.abilityStateTier = level;
}

void ScriptChangeActorState::selectGenerals() {
    actorPos = 0;
    actorList.clear();
    keptStanding.clear();
    if (selectMode == script::kByArea) getActorList();
    if (selectMode == script::kByGeneral || selectMode == script::kByPlace)
        if (HistoryActor* general = script::selected(selectMode, actorId, listIndex)) actorList = {general};
    // Two generals give 2 * 7 - 1 = 13, which covers ticks 0 to 13. An empty list would give -1
    // and is held at 0.
    duration = std::max(kPhases * static_cast<int>(actorList.size()) - 1, 0);
}

void ScriptChangeActorState::getActorList() {
    actorList = script::generalsIn({left, top, right, bottom}, sideGroup);
}

bool ScriptChangeActorState::runPhase(int phase, HistoryActor& general) {
    if (phase == kHitPanel) prepareLosses(general);
    if (phase == kMindStates && history->var(Var::ParalysisBlinds) == 1 && stateFlags != kNoFlags) {
        // The swap has to come before kMindStates is shown, since blindness and coma belong to
        // that phase. It alters stateFlags itself, so applyStates writes the new states and later
        // generals find nothing left to swap.
        if (stateFlags & kParalysis) stateFlags = static_cast<int16_t>((stateFlags & ~kParalysis) | kBlindness);
        if (stateFlags & kSpellSeal) stateFlags = static_cast<int16_t>((stateFlags & ~kSpellSeal) | kComa);
    }
    if (phase == kApply) {
        if (!isAway(general)) applyStates(general);
        // This is the only place that moves to the next general, and it does so for one who is
        // away as well. Answering true here also bounds the loop in HandleScript.
        ++actorPos;
        return true;
    }
    if (isAway(general)) return false;
    return phase == kHitPanel ? showHit(general) : phase == kValues ? changeValues(general) : showState(phase, general);
}

void ScriptChangeActorState::prepareLosses(HistoryActor& general) {
    // Each general starts from the full amounts again, because showHit and changeHp cut the
    // working copies down to what one general has or can hold.
    workHpLoss = hpLoss;
    workMpLoss = mpLoss;
    const bool scripted = modConst->EDITION_SECTION_MODE && (stateKind == kPoints || stateKind == kPointsOnly);
    if (scripted && stateMode == kSet) {
        // Setting writes positive values only, so a 0 leaves those points as they are. The working
        // losses are then cleared, or changeValues would subtract the same numbers again.
        if (hpLoss > 0) general.SetCurHp(hpLoss);
        if (mpLoss > 0) general.SetCurMp(mpLoss);
        workHpLoss = workMpLoss = 0;
    }
    const bool mayHeal =
        modConst->EDITION_ACTING_PAIRS || modConst->EDITION_KEEP_ABILITIES || modConst->EDITION_VARIANT_RULES;
    if ((scripted && stateMode == kRaise) || (mayHeal && history->var(Var::PoisonHeals) == 1)) {
        // Only a positive loss is turned, 30 into -30; an amount that is already a gain keeps its
        // sign.
        if (workHpLoss > 0) workHpLoss = -workHpLoss;
        if (workMpLoss > 0) workMpLoss = -workMpLoss;
    }
}

bool ScriptChangeActorState::showHit(HistoryActor& general) {
    BattleScreen* screen = script::battleScreen();
    if (!screen || battleHit == 0) return false;
    if (kill) {
        general.action.forceKill = 1;
        workHpLoss = general.GetCurHp();
    } else if (workHpLoss == 0 && workMpLoss == 0 && expGain == 0 && armourExpGain == 0 && weaponExpGain == 0) {
        return true;
    } else {
        const int64_t hp = general.GetCurHp();
        const int mp = general.GetCurMp();
        // The panel shows no more than can be taken: a loss of 100 from 40 HP becomes 40. changeHp
        // later finds 40 not below 40 and still treats the blow as lethal.
        workHpLoss = boundedGain(std::min(workHpLoss, hp), hp, general.getTotalHP());
        workMpLoss = boundedGain(std::min(workMpLoss, mp), mp, general.getTotalMP());
    }
    history->CheckPosActor(&general);
    screen->fill<AttackEffectInfo>(screen->hitEffectPanel, &general, -workHpLoss, -workMpLoss, expGain, armourExpGain,
                                   weaponExpGain, BattleScreen::kHitEffect);
    return true;
}

bool ScriptChangeActorState::changeValues(HistoryActor& general) {
    if (kill) {
        // forceKill is set again because HandleScript normally clears it at the end of the call in
        // which showHit set it. It must stand before SetCurHp(0) for the kill to be forced.
        general.action.forceKill = 1;
        hpLoss = workHpLoss = general.GetCurHp();  // the record has no place for `kill`
        general.SetCurHp(0);
        kill = false;
        return true;
    }
    if (workHpLoss != 0) changeHp(general);
    if (workMpLoss != 0) changeMp(general);
    if (expGain != 0) gainExperience(general, expGain);

    if (stateKind < kAttack || stateKind > kMovement || (stateMode != kLower && stateMode != kRaise)) return false;
    int8_t& step = stateKind == kMovement ? general.states.speedState : general.states.abilityState[stateKind];
    // A raised step first falls back to 0, the next lowering gives -1 and a further one changes
    // nothing. The animation plays in all three cases. Raising mirrors this up to 1.
    if (stateMode == kLower && step >= 0) step = step > 0 ? 0 : -1;
    if (stateMode == kRaise && step <= 0) step = step < 0 ? 0 : 1;
    animate(general, stateMode == kLower ? kLoweredAnimation[stateKind] : kRaisedAnimation[stateKind]);
    return true;
}

void ScriptChangeActorState::changeHp(HistoryActor& general) {
    const int64_t hp = general.GetCurHp();
    workHpLoss = boundedGain(workHpLoss, hp, general.getTotalHP());
    // A gain is negative and so takes this branch too. What remains below is a loss at least as
    // large as the current HP, and battleHit decides whether it may kill.
    if (workHpLoss < hp) {
        general.changeCurHp(-workHpLoss);
    } else if (battleHit == 1) {
        // What spares a general counts rounds, which a playback does not: there the blow kills, and whom the battle
        // kept standing, the record sets standing again right after it.
        if (replay.mode == BattleReplay::Mode::Playing) general.action.forceKill = 1;
        general.SetCurHp(0);
        if (general.GetCurHp() > 0 && replay.isRecording()) keptStanding.push_back(&general);
    } else if (hp > 0) {
        general.SetCurHp(1);  // a scripted loss never kills
    }
    if (general.side == Side::Own && workHpLoss > 0)
        SearchDragonsCtrl::getInstance()->addOwnHurt(general.actorId + 1, static_cast<int>(workHpLoss));
}

void ScriptChangeActorState::changeMp(HistoryActor& general) {
    const int mp = general.GetCurMp();
    workMpLoss = boundedGain(workMpLoss, mp, general.getTotalMP());
    general.SetCurMp(std::max(mp - workMpLoss, 0));
}

bool ScriptChangeActorState::showState(int phase, HistoryActor& general) {
    if (stateFlags == kNoFlags) return false;
    for (const auto& state : kStateAnimations) {
        if (state.phase != phase || !(stateFlags & state.flag)) continue;
        // Under kClear the cure animation replaces the state's own, except for kAnimationOnly,
        // which has no state to cure.
        animate(general, stateFlags & kClear && state.flag != kAnimationOnly ? kCureAnimation : state.animation);
        return true;
    }
    return false;
}

void ScriptChangeActorState::applyStates(HistoryActor& general) const {
    if (stateFlags == kNoFlags) return;
    const bool clears = stateFlags & kClear;
    const int8_t value = clears ? 0 : -1;
    BattleStates& states = general.states;
    for (const auto& [flag, state] : kPlainStates)
        if (stateFlags & flag) states.*state = value;
    // A value above 0 is left alone when the ban is set anew, so a repeated ban does not overwrite
    // it with -1. Clearing resets it in either case.
    if (stateFlags & kNoHealing && (clears || states.buff22State <= 0)) states.buff22State = value;
    if (stateFlags & kBuff23) states.buff23State = value;
    if (clears) return;
    for (const auto& [flag, buff] : kBuffs)
        if (const BuffInfo* row = qvData->dicBuff.find(static_cast<int>(buff)); row && stateFlags & flag)
            general.buffSeidTypes[buff] = row->seid;
}
