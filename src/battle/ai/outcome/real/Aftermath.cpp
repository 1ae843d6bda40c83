/*
 * Works out what follows once the size of a hit is known: drains, kill bonuses, deaths and their
 * blasts, revenge, shared damage, scores and brands. Damage is a negative hpChange throughout, so
 * the code negates it wherever it needs an amount. The methods of Resolution take one hit at a
 * time and meet in shared state: they add to the totals in gain, put further victims into its list
 * of outcomes, or change generals at once. Two chains depend on this state: handleDeath fills
 * dead_ before blastAround reads it, and scoreDamage gathers the damage that burst spends.
 */
#include <algorithm>

#include "battle/ai/outcome/real/Resolution.h"
#include "battle/replay/ChangedPoints.h"
#include "battle/replay/Displacement.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "data/tables/TrainingMission.h"
#include "platform/engine/base/Geometry.h"
#include "state/history/WorldBossBattle.h"

using namespace outcome;

namespace {

// The two kinds that swearRevenge passes on. handleHistoryActorRevenge ignores a call with another
// kind.
constexpr int kPercentRevenge = 1, kFlatRevenge = 2;

// The loop goes on after a match, because a code such as AbilityCode::All can stand for more than
// one index.
void addTo(AbilityValues& values, int abilityCode, int amount) {
    for (int index = 0; index < AbilityIndex::kCount; ++index)
        if (AbilityCode::matches(abilityCode, index)) values[index] += amount;
}

/// The numbers of a kill-stack effect.
enum KillStackNumber { kScope, kAbility, kAmount, kMostStacks };

// The caller chooses the counter, and so decides which effects share a limit. With an amount of 5
// and a limit of 3, three kills add 15 percent and the fourth adds nothing.
void addKillStack(HistoryActor& general, const NumberList& numbers, int32_t& stacks) {
    const int code = numbers[kAbility];
    if ((!isAbilityCode(code) && code != AbilityCode::All) || stacks >= numbers[kMostStacks]) return;
    ++stacks;
    addTo(general.adjustments.abilityGainPercent, code, numbers[kAmount]);
}

/// Type 448 has one counter for each ability, and one for all five.
void addSharedKillStacks(HistoryActor& general, bool armyWideOnly) {
    constexpr int kWholeArmy = 2;
    auto& stacks = general.adjustments.killStacks;
    for (const int seid : general.effects.seid448List) {
        const NumberList* numbers = effectNumbers(general, seid);
        if (!numbers || (armyWideOnly && (*numbers)[kScope] != kWholeArmy)) continue;
        const int code = (*numbers)[kAbility];
        // Effects on the same ability raise the same counter, though each checks it against its
        // own limit. One kill with two such effects therefore counts twice. A code that names no
        // single ability uses the last counter.
        addKillStack(general, *numbers, isAbilityCode(code) ? stacks[AbilityCode::toIndex(code)] : stacks.back());
    }
}

// A general already at 0 HP does not count as a kill again.
bool fellsLivingGeneral(const ActionSingleGain& hit) {
    return isLethal(hit) && hit.general->GetCurHp() >= 1;
}

/// What the outcomes listed so far leave of the general's HP.
int64_t hpLeft(const OutcomeList& gains, const HistoryActor& general) {
    // Listed outcomes have not reached GetCurHp() yet, so they are added here. With 300 HP and
    // listed changes of -200 and -150 the result is -50, which callers must read as felled.
    int64_t hp = general.GetCurHp();
    for (const ActionSingleGain& outcome : gains)
        if (outcome.general == &general) hp += outcome.hpChange;
    return hp;
}

// Friends belong to both combined groups, 3 and 4. A number outside 3 to 5 is compared with the
// value of the side itself.
bool isCaughtByBlast(const HistoryActor& general, int sides) {
    constexpr int kPlayersCamp = 3, kComputersSides = 4, kEverybody = 5;
    switch (sides) {
        case kEverybody: return true;
        case kPlayersCamp: return general.side == Side::Own || general.side == Side::Friend;
        case kComputersSides: return general.side == Side::Friend || general.side == Side::Enemy;
        default: return static_cast<int>(general.side) == sides;
    }
}

void scoreDecisiveDamage(const HistoryActor& boss, int64_t damage) {
    constexpr int kDamagePerPoint = 1000;
    const auto& medals = qvData->juezhanMedal.rowOrEmpty(history->var(Var::DecisiveBattle));
    const int stage = history->var(Var::DecisiveStage);
    // Before the last stage the points are the share of the boss's HP times the stage's score:
    // 2000 damage to a boss of 10000 HP at a score of 500 gives 100 points. From the last stage
    // on, HP no longer matters and 2000 damage gives 2 points.
    const bool beforeLast = stage < medals.rowOrEmpty(static_cast<int>(medals.size()) - 1).stage;
    const int64_t points = beforeLast ? divideOrZero(damage * medals.rowOrEmpty(stage).score, boss.getTotalHP())
                                      : damage / kDamagePerPoint;
    history->var(Var::DecisiveScore) += static_cast<int>(points);
}

/// By id, since a general may be gone by the time the action has been shown.
std::function<void()> regroupAround(const std::vector<HistoryActor*>& generals, engine::Vec2 cell) {
    std::vector<int> ids;
    for (const HistoryActor* general : generals) ids.push_back(general->actorId);
    return [ids, cell] {
        for (const int id : ids) {
            HistoryActor* general = history->actor(id);
            if (!general) continue;
            // Set anew for each general, so that every search starts from the same cell and not
            // from the place found for the previous general.
            auto x = static_cast<uint16_t>(cell.x), y = static_cast<uint16_t>(cell.y);
            history->FindNearestBlackPos(general, x, y);
            displace(*general, {x, y});
        }
    };
}

}  // namespace

// Percentage and flat revenge have separate counters, so using up maxTimes for one leaves the
// other open. The bonuses add up: an amount of 10 with maxTimes 2 ends at 20.
void BattleAI::handleHistoryActorRevenge(HistoryActor* general, int abilityCode, int amount, int maxTimes, int kind) {
    if (kind != kPercentRevenge && kind != kFlatRevenge) return;
    AbilityAdjustments& adjustments = general->adjustments;
    int32_t& times = kind == kPercentRevenge ? adjustments.revengeTimes1 : adjustments.revengeTimes2;
    if (times >= maxTimes) return;
    ++times;
    addTo(kind == kPercentRevenge ? adjustments.revengePercent : adjustments.revengeFlat, abilityCode, amount);
}

namespace outcome {

// Replaces a drain that is already there when the damage exceeds the HP of the target, and bases
// it on the full damage. A blow of 500 against 200 HP with a seid112Value of 30 drains 150; with a
// value of 0 it drains 500. A gain without any drain stays without one.
void Resolution::drainOverkill(Hit& hit) {
    const int64_t damage = -hit.hpChange;
    if (hit.general->GetCurHp() >= damage || gain.hpDrained == 0 || moneyShieldPays(hit)) return;
    const ActorEffects& effects = actor.effects;
    // Unless the constant allows it, an actor that is itself at 0 HP gets nothing back.
    if (!modConst->HP0_CAN_MORBID && actor.GetCurHp() <= 0)
        gain.hpDrained = 0;
    else if (gain.isNormalAttack())
        gain.hpDrained = effects.seid112Value != 0 ? damage * effects.seid112Value / 100 : damage;
    else if (skill && effects.seid520Value == 0)
        gain.hpDrained = damage;
}

// Reads the first outcome before any test, so the list must not be empty. Damage to further
// targets is not recorded.
void Resolution::recordTraining() {
    const auto damage = saturatingCast<int32_t>(-gain.gains[0].hpChange);
    if (damage <= 0 || !qvData->dicMission) return;
    if (!qvData->dicMission->findHeroItem(qvData->dicHero[actor.actorId].name.c_str())) return;
    actor.SetCurSingleHurtNum(damage);
    // The sum is formed in 64 bits and then saturated, since adding two 32-bit numbers could
    // overflow before the cast.
    actor.SetCurTotalHurtNum(saturatingCast<int32_t>(int64_t{actor.GetCurTotalHurtNum()} + damage));
}

void Resolution::transferAbilities(Hit& hit) {
    HistoryActor& target = *hit.general;
    if (!gain.isNormalAttack() || &target == &actor) return;
    // The member pointer selects the set of cuts, so one routine serves the flat and the
    // percentage effects.
    const auto transfer = [&](const ActorEffects::Ids& seids, AbilityValues AbilityAdjustments::*set) {
        for (const int seid : seids) {
            const NumberList* numbers = effectNumbers(actor, seid);
            if (!numbers || !isAbilityCode((*numbers)[0])) continue;
            const int code = (*numbers)[0];
            const auto covers = [&](Flag flag) {
                return target.effects.flag(flag, code) == 1 || target.effects.flag(flag, AbilityCode::All) == 1;
            };
            // Turning back is tested before immunity: a target with both sends the cut to the
            // attacker.
            if (covers(Flag::TransferTurnBack))
                addTo(actor.adjustments.*set, code, (*numbers)[1]);
            else if (!covers(Flag::TransferImmunity))
                addTo(target.adjustments.*set, code, (*numbers)[1]);
        }
    };
    transfer(actor.effects.seid441List, &AbilityAdjustments::abilityCutFlat);
    transfer(actor.effects.seid442List, &AbilityAdjustments::abilityCutPercent);
}

// Passes on the damage beyond what the target's HP could absorb. A hit of 500 on 300 HP leaves an
// excess of 200, and a splash value of 50 makes 100 of it. Type 1 deals these 100 to each victim;
// otherwise four victims take 25 each.
void Resolution::splashOverkill(Hit& hit) {
    constexpr int kInFull = 1;
    constexpr int kMostOutcomes = 1000;
    const int64_t excess = -hit.hpChange - hit.general->GetCurHp();
    // The limit on outcomes also bounds a long chain of splashes.
    if (excess <= 0 || gain.gains.size() >= kMostOutcomes) return;

    for (const OverkillRecord& splash : actor.effects.seid537Records) {
        std::vector<HistoryActor*> victims;
        // A splash that kills splashes again, but not onto those that this action has felled already: one of 100
        // percent or more would bounce between two of them for ever.
        forEachCell(qvData->hitType(splash.range - 1), cellOf(*hit.general), [&](int x, int y) {
            HistoryActor* victim = history->FindOppoActorPosition(&actor, x, y);
            if (victim && hpLeft(gain.gains, *victim) > 0) victims.push_back(victim);
        });
        const int64_t total = splash.value * excess / 100;
        const int64_t each = splash.type == kInFull ? total : divideOrZero(total, std::ssize(victims));
        if (each <= 0) continue;
        // The victims were collected beforehand, so the damage added here cannot change who is
        // caught by the same splash.
        for (HistoryActor* victim : victims) addDamage(*victim, -each);
    }
}

// The percentages refer to the actor's own total HP and MP, not to the damage: 10 percent of 1200
// HP gives 120. They come on top of a drain that is already there.
void Resolution::regainOnKill(Hit& hit) {
    const NumberList* percents = effectNumbers(actor, actor.effects.seid447Id);
    if (!percents || !isLethal(hit)) return;
    gain.hpDrained += saturatingCast<int64_t>(static_cast<double>(actor.getTotalHP()) * (*percents)[0] / 100);
    gain.mpDrained += truncateToInt(static_cast<double>(actor.getTotalMP()) * (*percents)[1] / 100);
}

void Resolution::addKillStacks(Hit& hit) {
    if (fellsLivingGeneral(hit)) addSharedKillStacks(actor, false);
}

// Here each effect has a counter under its own id, so two effects on one ability do not use up
// each other's limit.
void Resolution::addCountedKillStacks(Hit& hit) {
    if (!fellsLivingGeneral(hit)) return;
    for (const int seid : actor.effects.seid566List)
        if (const NumberList* numbers = effectNumbers(actor, seid))
            addKillStack(actor, *numbers, actor.counters.killStackCounts[seid]);
}

// Kills by an enemy are left out. The members draw on their own effects, restricted to those with
// the scope of the whole army.
void Resolution::addArmyKillStacks(Hit& hit) {
    if (actor.side == Side::Enemy || !fellsLivingGeneral(hit)) return;
    for (HistoryActor* member : history->armyActors()) addSharedKillStacks(*member, true);
}

void Resolution::handleDeath(Hit& hit) {
    constexpr int kCharmPerKill = 5;
    HistoryActor& fallen = *hit.general;
    // A general at 0 HP, or one whose hit is doubleShown, goes on even if it is undying. Otherwise
    // the hit has to be lethal and the general must not be undying.
    if (fallen.GetCurHp() >= 1 && !hit.doubleShown && (!isLethal(hit) || isUndying(fallen))) return;

    // Must come before the blasts: blastAround skips whoever is in dead_, and without this entry
    // the fallen general could be caught by its own blast.
    dead_.push_back(&fallen);
    // The rounds are cleared first, so that the update works with the cleared counts.
    std::ranges::fill(fallen.interimSeidRounds, 0);
    fallen.UpdateInterimSeid(&fallen);
    fallen.removeBuffById(ACTOR_BUFF::Brand);
    fallen.removeBuffById(ACTOR_BUFF::HealingBan);
    for (const auto& [position, seid] : flagValues(fallen, Flag::DeathBlast))
        if (const NumberList* blast = effectNumbers(fallen, seid)) blastAround(fallen, *blast);
    if (fallen.effects.flag(Flag::EndKillersTurn) == 1) {
        actor.turn.actionFinished = 1;
        ai.flag30Triggered = 1;
    }
    deepenCharm(kCharmPerKill, true);
}

void Resolution::blastAround(const HistoryActor& fallen, const NumberList& blast) {
    enum Number { kArea, kDamage, kSides };
    forEachCell(qvData->hitType(blast[kArea] - 1), cellOf(fallen), [&](int x, int y) {
        HistoryActor* victim = history->FindActorPosition(x, y);
        if (!victim || victim->GetCurHp() < 1 || std::ranges::count(dead_, victim) != 0) return;
        if (!isCaughtByBlast(*victim, blast[kSides])) return;
        // Limited to the HP that is left, so a blast of 500 on 120 HP is listed as -120. A
        // negative number in the effect costs 1 HP.
        const int64_t damage = std::min<int64_t>(blast[kDamage], victim->GetCurHp());
        addDamage(*victim, damage < 0 ? -1 : -damage);
    });
}

// Both generals must know of the link: the partner is skipped unless it lists the struck general
// among the links it has received.
void Resolution::passToLinked(Hit& hit) {
    if (hit.hpChange >= 0) return;
    for (const auto& [partnerId, link] : hit.general->skillLinksGiven) {
        HistoryActor* partner = history->actor(partnerId);
        if (!partner || link.empty() || !partner->skillLinksReceived.contains(hit.general->actorId)) continue;
        const int percent = link.begin()->first;
        // At once, where no command of the replay takes it.
        const ChangedPoints linked(*partner);
        // The key of the first link entry is the percentage: a hit of -400 at 25 costs the partner
        // 100 HP. The change has to stay between the construction of linked and its record().
        partner->changeCurHp(hit.hpChange * percent / 100);
        linked.record();
    }
}

/// Among the enemies, assist units avenge only each other, and so do the rest.
void Resolution::swearRevenge(Hit& hit) {
    // The hit may be listed but not yet applied, so either 0 HP or a lethal hit counts as fallen.
    const HistoryActor& fallen = *hit.general;
    if ((fallen.GetCurHp() >= 1 && !isLethal(hit)) || fallen.colorSide == Side::None) return;
    for (HistoryActor* comrade : history->sideList(fallen.colorSide)) {
        if (fallen.colorSide == Side::Enemy && (comrade->enemyClass != 0) != (fallen.enemyClass != 0)) continue;
        const auto avenge = [&](int seid, int kind) {
            if (const NumberList* numbers = effectNumbers(*comrade, seid))
                ai.handleHistoryActorRevenge(comrade, (*numbers)[0], (*numbers)[1], (*numbers)[2], kind);
        };
        avenge(comrade->effects.seid466Id, kPercentRevenge);
        avenge(comrade->effects.seid467Id, kFlatRevenge);
    }
}

// Adds to the drain and does not replace it: a hit of -300 at 20 percent gives 60. Damage within
// the same group gives nothing.
void Resolution::drainFromOpponents(Hit& hit) {
    if (hit.hpChange < 0 && hit.general->getGroup() != actor.getGroup())
        gain.hpDrained += -hit.hpChange * actor.effects.seid550Value / 100;
}

void Resolution::scoreDamage(Hit& hit) {
    if (hit.hpChange >= 0) return;
    HistoryActor& target = *hit.general;
    if (modConst->OPEN_WORLDBOSS && history->battle_mode == BattleKind::WorldBoss)
        history->world_boss_battle->PreProcHurt(actor.actorId, target.actorId, -hit.hpChange);
    // The variable holds the boss's id plus one.
    if (history->battle_mode == BattleKind::Decisive && history->var(Var::DecisiveBoss) == target.actorId + 1)
        scoreDecisiveDamage(target, -hit.hpChange);
    // Gathered with its sign, so the sum normally runs below zero; burst takes absolute values for
    // that reason.
    if (target.effects.hasFlag(Flag::DamageThreshold)) target.seid588DamageTaken += hit.hpChange;
}

/// For each threshold of damage that it has gathered, the general brands the opponents around it and then scatters
/// them.
void Resolution::burst(Hit& hit) {
    enum Number { kThresholdPercent, kArea, kStrength };
    constexpr int kOtherCamp = 2;
    HistoryActor& source = *hit.general;
    const int seid = source.effects.flag(Flag::DamageThreshold);
    const NumberList* found = effectNumbers(source, seid);
    if (!found) return;
    const NumberList& numbers = *found;
    const int64_t threshold = source.getTotalHP() * numbers[kThresholdPercent] / 100;
    // The gathered damage must exceed the threshold. At 1000 total HP and 20 percent the threshold
    // is 200: exactly 200 does nothing, while -450 gives two bursts.
    if (threshold < 1 || std::abs(source.seid588DamageTaken) <= threshold) return;
    const int64_t bursts = hit.hpChange != 0 ? std::abs(source.seid588DamageTaken / threshold) : 0;
    // The remainder keeps its sign, so -450 leaves -50 for the next time. It is cut before the
    // search for victims and is spent even if nobody is near.
    source.seid588DamageTaken %= threshold;

    const engine::Vec2 centre(source.x, source.y);
    const auto victims = history->getActorsWithAttackID(numbers[kArea], centre, [&](HistoryActor* other) {
        return other != &source && source.filterFun(other, kOtherCamp);
    });
    if (victims.empty()) return;
    for (HistoryActor* victim : victims) {
        for (int64_t i = 0; i < bursts; ++i) {
            victim->addBuffSeidStack(ACTOR_BUFF::Brand, numbers[kStrength]);
            // The stack has just grown, so repeated bursts hurt more. With a strength of 2, 1000
            // total HP and an empty, uncapped stack, the first costs 40 and the second 80.
            const int64_t damage =
                victim->getTotalHP() * victim->getCurBuffStack(ACTOR_BUFF::Brand) * numbers[kStrength] / 100;
            Hit& brand = gain.gains.add(Hit(victim));
            brand.hpChange = -damage;
            brand.cannotUseHere = 1;
            brand.state957Change = -1;
            if (source.effects.hasFlag(Flag::InflictHealingBan)) brand.buff22Change = -1;
            // Needs hpChange to be set already. Kills and total damage are counted by hand,
            // because the outcome goes straight into the list.
            if (isLethal(brand)) ++gain.killCount;
            gain.totalDamage += static_cast<int32_t>(damage);
        }
    }

    if (gain.noticeText.empty()) gain.noticeText = qvData->dicSeid.rowOrEmpty(seid).sename;
    engine::Vec2 farthest;
    history->generateMostFarPos(&source, centre, farthest);
    // Scattering waits until after the action, and replaces whatever afterAction held before.
    ai.afterAction = regroupAround(victims, farthest);
}

}  // namespace outcome
