// The start of a round: hit points, magic points, experience, and the counters that last a round.
#include <algorithm>
#include <cstdlib>

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "core/Arithmetic.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "script/Operands.h"
#include "script/commands/battle/ScriptHideBattleActor.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/RangeKind.h"
#include "state/history/WorldBossBattle.h"

namespace lists {
namespace {

/// The enemies, or the own generals and then the friends.
std::vector<HistoryActor*> camp(bool enemy) {
    // Generals who are off the field are included; `applyHarmAuras` sorts them out itself.
    if (enemy) return history->battle_enemy.items();
    auto generals = history->battle_own.items();
    generals.insert(generals.end(), history->battle_friend.begin(), history->battle_friend.end());
    return generals;
}

/// A share of the maximum, which the effect's second number may cap.
int64_t regeneration(int64_t maximum, uint8_t percent, int seid) {
    const NumberList& numbers = qvData->dicSeid.rowOrEmpty(seid).special_effe;
    const int64_t amount = maximum * percent / 100;
    // The cap needs a percentage and a second number in the effect's row. With a maximum of 2000
    // and 10 percent the amount is 200, and a second number of 150 brings it down to 150.
    return percent != 0 && numbers.size() >= 2 ? std::min<int64_t>(amount, numbers[1]) : amount;
}

/// How much more experience the item can take.
int64_t roomFor(const HistoryGood& item) {
    if (!item.getGoodAttr()) return 0;
    const int level = item.GetGoodLevel();
    // All the levels still to come are priced like the present one. At level 3 of 5, with 100 a
    // level and 30 already gained, there is room for 2 * 100 - 30 = 170.
    return std::max<int64_t>(int64_t{levelCap(item) - level} * expForLevel(item, level) - item.GetGoodExp(), 0);
}

void ageCondition(int32_t& rounds) {
    constexpr int kExpired = -2;
    // A count of 1 goes to 0 at the first call and to -2 at the second, so 0 is still a running
    // round. Negative values stay as they are.
    if (rounds >= 0) rounds = rounds == 0 ? kExpired : rounds - 1;
}

void ageLinks(std::map<int32_t, HistoryActor::IntMap>& links) {
    for (auto link = links.begin(); link != links.end();) {
        // The first entry of the inner map carries the count for the whole link: at 2 it drops to
        // 1 and stays, at 1 it drops to 0 and the link goes. `erase` hands back the next link, so
        // the loop doesn't step past it.
        const bool ends = link->second.empty() || --link->second.begin()->second < 1;
        link = ends ? links.erase(link) : std::next(link);
    }
}

/// Every amount comes from the hit points that the general has before the list runs.
class RoundUpkeep {
public:
    RoundUpkeep(ListWriter writer, HistoryActor& subject) : out(writer), general(subject) {}

    void write() {
        applyHealingAuras();
        // The flat loss is left out of the sum on purpose of the calls below: the boss damage is
        // made up of the percentage auras, the poison and the percentage loss.
        applyHarmAuras(RangeKind::FlatHarm);
        int64_t damage = applyHarmAuras(RangeKind::PercentHarm);
        damage += applyPoison();
        damage += applyPercentLoss();
        // A replay that is playing books nothing, so watching a battle doesn't add to the score.
        if (damage >= 1 && !script::replayIsPlaying()) bookBossDamage(damage);
        regenerate();
        takePowerPill();
        rechargeUndying();
        clearRoundCounters();
        countDownSummon();
    }

private:
    bool isEnemy() const { return general.side == Side::Enemy; }
    // At full hit points the result is 0. A negative gain passes through unchanged.
    int64_t upToFullHp(int64_t gain) const { return std::min(gain, general.getTotalHP() - general.GetCurHp()); }
    int upToFullMp(int64_t gain) const {
        return std::min(static_cast<int32_t>(gain), general.getTotalMP() - general.GetCurMp());
    }
    // The general keeps one hit point: with 50 left, a loss of 80 becomes 49, and with 1 left it
    // becomes 0.
    int64_t sparingLastHp(int64_t loss) const { return std::min(loss, general.GetCurHp() - 1); }

    void liftDoom(int64_t healing) {
        // Healing that comes to 0 doesn't count, so a doomed general who is at full hit points
        // stays doomed.
        if (general.states.doomCountdown == 0 || healing == 0) return;
        general.states.doomCountdown = 0;
        out.cure(general, StateChange::kPoison);
    }

    void applyHealingAuras() {
        int64_t hpPercent = 0, mpPercent = 0;
        for (HistoryActor* caster : camp(isEnemy())) {
            // The percentages are added up before the division, which loses less to rounding: two
            // auras of 3 percent on a maximum of 150 give 9, where 4 and 4 would give 8.
            hpPercent += caster->getTotalRangeEffect(RangeKind::HpRegen, true, general.x, general.y);
            mpPercent += caster->getTotalRangeEffect(RangeKind::MpRegen, true, general.x, general.y);
        }
        const int64_t hp = upToFullHp(static_cast<int32_t>(general.getTotalHP() * hpPercent / 100));
        liftDoom(hp);
        out.changePoints(general, hp, upToFullMp(general.getTotalMP() * mpPercent / 100));
    }

    /// These three give the loss.
    int64_t applyHarmAuras(int kind) {
        int64_t loss = 0;
        for (HistoryActor* caster : camp(!isEnemy())) {
            if (!onField(*caster)) continue;
            for (const RangeEffect& aura : *caster->getRangeEffectListByType(kind, true)) {
                if (!qvData->canRangeEffect(aura.area - 1, caster->x, caster->y, general.x, general.y)) continue;
                // The draw comes after the range test, so an aura that doesn't reach the general
                // uses up no number.
                if (roll() >= aura.chance) continue;
                const int64_t amount =
                    kind == RangeKind::FlatHarm ? aura.value : general.getTotalHP() * aura.value / 100;
                // The limit applies to each aura by itself and its sign is ignored; 0 means no
                // limit. Ten percent of 3000 is 300, and a limit of -200 makes it 200.
                loss += aura.getLimit() != 0 ? std::min(amount, std::abs(int64_t{aura.getLimit()})) : amount;
            }
        }
        // The last hit point is spared on the sum, not on the single auras, so that several small
        // losses can't take it together.
        loss = sparingLastHp(loss);
        if (loss != 0) out.pose(general, ViewState::Hit, 0, 10);
        out.changePoints(general, -loss);
        return loss;
    }

    // The first rule that is switched on wins. For a general with 600 of 1000 hit points the new
    // rule takes 90, a `POISON` of 8 takes 80, and without either the loss is 100. The upper limit
    // then applies to all three.
    int64_t poisonLoss() const {
        int64_t loss = general.getTotalHP() / 10;
        if (modConst->NEW_POISON_HURT)
            loss = static_cast<int64_t>(static_cast<float>(general.GetCurHp()) * 0.15f);
        else if (modConst->POISON != 0)
            loss = static_cast<int64_t>(static_cast<float>(general.getTotalHP() * modConst->POISON) / 100.0f);
        return modConst->MAX_POISON_HURT != 0 ? std::min(std::abs(loss), modConst->MAX_POISON_HURT) : loss;
    }

    int64_t applyPoison() {
        const BattleStates& states = general.states;
        int64_t loss = 0;
        if (states.doomCountdown == 0 && states.has(StateCode::Poison)) loss = poisonLoss();
        // This replaces the poison's loss and doesn't add to it. A running doom countdown
        // suppresses both.
        if (states.doomCountdown == 0 && states.abilityStateTier != 0) loss = general.getTotalHP() / 10;
        loss = sparingLastHp(loss);
        if (loss != 0) out.changePoints(general, -loss);
        return loss;
    }

    int64_t applyPercentLoss() {
        const int percent = general.effects.flag(SEID_EFFECT_FLAG::PercentHpLoss, 0);
        const int64_t cap = general.effects.flag(SEID_EFFECT_FLAG::PercentHpLoss, 1);
        if (percent == 0) return 0;
        // The share is taken from the current hit points, not the maximum: 10 percent of 500 is
        // 50, and a cap of 30 or -30 makes it 30. `sparingLastHp` isn't applied here.
        int64_t loss = general.GetCurHp() * percent / 100;
        if (cap != 0) loss = std::min(loss, std::abs(cap));
        out.changePoints(general, -loss);
        return loss;
    }

    void bookBossDamage(int64_t damage) const {
        constexpr int kDamagePerPoint = 1000;
        if (history->battle_mode == BattleKind::WorldBoss && modConst->OPEN_WORLDBOSS)
            history->world_boss_battle->PreProcHurt(general.actorId, general.actorId, damage);
        // The variable holds the boss's actor id plus one.
        if (history->battle_mode != BattleKind::Decisive || general.actorId != history->var(Var::DecisiveBoss) - 1)
            return;

        const auto& medals = qvData->juezhanMedal.rowOrEmpty(history->var(Var::DecisiveBattle));
        const int stage = history->var(Var::DecisiveStage);
        // The last stage pays one point for every 1000 damage. Earlier stages pay the stage's
        // score in proportion to the maximum hit points: 500 damage to a boss of 10000 with a
        // score of 40 gives 2.
        const bool lastStage = stage >= medals.rowOrEmpty(static_cast<int>(medals.size()) - 1).stage;
        history->var(Var::DecisiveScore) +=
            static_cast<int>(lastStage ? damage / kDamagePerPoint
                                       : divideOrZero(damage * medals.rowOrEmpty(stage).score, general.getTotalHP()));
    }

    void regenerate() {
        const ActorEffects& effects = general.effects;
        const int64_t maxHp = general.getTotalHP(), maxMp = general.getTotalMP();
        int64_t hpGain = regeneration(maxHp, effects.seid1Value, general.lasting.seid1Id);
        int64_t mpGain = regeneration(maxMp, effects.seid2Value, general.lasting.seid2Id);
        // A flat amount on top of the percentage, outside the cap of `regeneration`; a negative
        // value counts as 0.
        mpGain += std::max<int>(effects.seid361Value, 0);
        for (int id : history->getLandAttr(general.x, general.y)->seid) {
            const Seid& seid = qvData->dicSeid.rowOrEmpty(id);
            // The land's share has no cap of its own. Its effect row must hold at least one
            // number.
            if (seid.type == static_cast<int>(Effect::HpRegen)) hpGain += maxHp * seid.special_effe[0] / 100;
            if (seid.type == static_cast<int>(Effect::MpRegen)) mpGain += maxMp * seid.special_effe[0] / 100;
        }
        const int64_t hp = upToFullHp(hpGain);
        const int mp = upToFullMp(mpGain);

        const int exp = static_cast<uint8_t>(effects.seid4Value);
        int weaponExp = static_cast<uint8_t>(effects.seid5Value), coatExp = static_cast<uint8_t>(effects.seid6Value);
        // `roomFor` reads the item's level, so it is called between the two calls that take out
        // and put back what effects add to that level. The pair must stay together, and the same
        // goes for the coat.
        history->minusActorWeaponLevelOfSeid(&general);
        weaponExp = static_cast<int>(std::min<int64_t>(weaponExp, roomFor(general.weapon)));
        history->addActorWeaponLevelOfSeid(&general);
        history->minusActorCoatLevelOfSeid(&general);
        coatExp = static_cast<int>(std::min<int64_t>(coatExp, roomFor(general.coat)));
        history->addActorCoatLevelOfSeid(&general);

        liftDoom(hp);
        // A regeneration that turns out negative is written under the alternative rules, or when
        // another of the values is a gain.
        const bool showsLoss = modConst->EDITION_ALTERNATIVE_RULES && (hp < 0 || mp < 0);
        if (hp > 0 || mp > 0 || exp > 0 || weaponExp > 0 || coatExp > 0 || showsLoss)
            out.changePoints(general, hp, mp, exp, coatExp, weaponExp);
        out.growItem(general.weapon, weaponExp, general);
        out.growItem(general.coat, coatExp, general);
    }

    void takePowerPill() {
        constexpr int kShownGain = 2;
        const int pill = general.effects.seid370Value;
        // The effect's value is the number of the consumable, which is used up from the stock;
        // with none left, nothing happens.
        if (pill == 0 || general.side != Side::Own || history->getConsumeGoodNum(pill) < 1) return;
        out.useItem(general, pill);
        out.message(checkedFormat(LL("swulishangshengd"), nameOf(general), kShownGain));

        // Under the halved base abilities the stored power rises by 1, while the message keeps the
        // number 2.
        const int gain = modConst->IS_HALF_BASEABILITY ? kShownGain / 2 : kShownGain;
        general.SetBasepower(-1, gain);
        general.SetCurpower(-1, gain);
        general.states.abilityState[AbilityIndex::Power] = 1;
        history->setConsumeGoodNum(pill, -1, 0);
    }

    void rechargeUndying() {
        int16_t& countdown = general.lasting.seid445First;
        // The countdown runs only after the general has survived on one hit point. With a value of
        // 3 it then goes 3, 2, 1, 0 over three openings, and the fourth reloads it and makes the
        // survival available again.
        if (general.effects.seid445Value >= 1 && countdown == 0) {
            countdown = general.effects.seid445Value;
            general.survivedAtOneHp = 0;
        } else if (general.survivedAtOneHp != 0) {
            --countdown;
        }
    }

    void clearRoundCounters() {
        BattleCounters& counters = general.counters;
        counters.resistCountInRound = counters.protectCountInRound = counters.guardAreaCount = 0;
        counters.protectCountByGeneralInRound.clear();
        general.extraActionTaken = 0;
        general.seid538Count = general.seid539Count = general.seid540Count = 0;
        general.turn.movedDistance = general.turn.actedThisRound = general.turn.hitsThisRound = 0;
        // A forced kill that is marked to be kept outlasts the round.
        if (!general.action.forceKillKeep) general.action.forceKill = 0;

        for (auto* conditions :
             {&general.superConditionSeids, &general.superConditionMinusSeids, &general.superConditionMinusSeids2})
            for (auto& [seid, rounds] : *conditions) ageCondition(rounds);
        for (auto& [seid, stack] : general.superConditionSeids2) ageCondition(stack.state);
        ageLinks(general.skillLinksReceived);
        ageLinks(general.skillLinksGiven);
    }

    void countDownSummon() {
        // A value below 1 means that no countdown is running, and it isn't lowered further. From 2
        // the general stays for this round; from 1 it reaches 0 and leaves.
        if (general.reviveCountdown < 1 || --general.reviveCountdown > 0) return;
        // The battle screen may have no unit for the general. The hiding is saved for the replay
        // either way.
        if (BattleActor* unit = BattleControler::getBattleActor(general.actorId)) unit->setState(ViewState::Sinking);
        replay.saveScript(std::make_unique<ScriptHideBattleActor>(general.actorId));
    }

    ListWriter out;
    HistoryActor& general;
};

}  // namespace

void writeRoundUpkeep(ListWriter out, HistoryActor& general) {
    RoundUpkeep(out, general).write();
}

}  // namespace lists
