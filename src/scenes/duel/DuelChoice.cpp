/*
 * Works out what a duel turn does and then applies it. The player's choice of skill, item or
 * attack becomes `currentGain` directly, while the opponent weighs each skill it knows, can pay
 * and may cast, plus the plain attack, and returns the best by score. GenerateRealGain later
 * writes the stored gain into both fighters.
 */
#include <algorithm>
#include <vector>

#include "battle/ai/outcome/Rules.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Random.h"
#include "scenes/duel/PKManualScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// The strategies that a general's special effects grant: by number, by type, or all of them.
class GrantedSkills {
public:
    // Values are kept once each and up to MAX_SKILL_NUM; without the effect the list stays empty
    // and grants nothing.
    explicit GrantedSkills(const HistoryActor& general) {
        if (!general.effects.seid306Value) return;
        for (const int seid : general.effects.seidSkillSlots)
            for (const int value : qvData->dicSeid.rowOrEmpty(seid).special_effe)
                if (!lists(value) && std::ssize(values) < modConst->MAX_SKILL_NUM) values.push_back(value);
    }

    bool grants(const SkillAttr& skill) const {
        // One list holds two kinds of value: below 900 a skill number, one above `skid`, so 4 is
        // looked up as 5, and from 900 on a skill type.
        constexpr int kFirstType = 900;
        return lists(outcome::kAnySkillType) || (skill.skid + 1 < kFirstType && lists(skill.skid + 1)) ||
               (skill.skill_type >= kFirstType && lists(skill.skill_type));
    }

private:
    bool lists(int value) const { return std::ranges::find(values, value) != values.end(); }

    std::vector<int> values;
};

int costOf(const SkillAttr& skill, const HistoryActor& general) {
    const bool paysInKind = general.side == Side::Enemy && skill.seid == SkillKind::PaidWithMoney;
    return paysInKind ? skill.costFor(general) / 5 : skill.costFor(general);
}

bool knows(const HistoryActor& general, const SkillAttr& skill, const GrantedSkills& granted) {
    const auto mark = general.learnedSkills.find(skill.skid);
    return (mark != general.learnedSkills.end() && mark->second) || granted.grants(skill) ||
           general.CanUseSkill(skill.skid);
}

bool mayCast(const HistoryActor& general, const SkillAttr& skill) {
    if ((general.side == Side::Enemy && skill.enemy_strict) || !skill.BeingAbleToCastSpells(&general)) return false;
    // Limits outside this weather range need nothing more; inside it, ends included, the general
    // needs the effect and a row that lists the skill's number.
    if (skill.skill_limit < SkillLimit::WeatherSkillInRain || skill.skill_limit > SkillLimit::WeatherSkill) return true;
    return general.effects.seid33Value && std::ranges::any_of(general.effects.extraSkillSeids, [&](int seid) {
               return qvData->dicSeid.rowOrEmpty(seid).special_effe.contains(skill.skid + 1);
           });
}

PKActionGain castAt(HistoryActor& caster, HistoryActor& opponent, const SkillAttr& skill) {
    // Enemy is meant from the caster's side; a skill with another target lands on the caster.
    return CalcSkillSingleGain(caster, skill.object == SkillTarget::Enemy ? opponent : caster, skill);
}

}  // namespace

void PKManualScreen::GenerateOwnMostGain(const SkillAttr* skill, const GoodAttr* item) {
    HistoryActor &own = *ownFighter.general, &enemy = *enemyFighter.general;
    // A skill goes before an item when both are given, and neither means an attack.
    currentGain = skill  ? castAt(own, enemy, *skill)
                  : item ? CalcGoodSingleGain(own, own, *item)
                         : CalcAttackSingleGain(own, enemy, enemyFighter.mp);
    phase = Phase::OwnAction;
    phaseTimer = 0;
}

PKActionGain PKManualScreen::GenerateOppoMostGain() {
    HistoryActor &own = *ownFighter.general, &enemy = *enemyFighter.general;
    std::optional<PKActionGain> best;
    if (const bool sealed = enemy.states.has(StateCode::SpellSeal); !sealed) {
        const GrantedSkills granted(enemy);
        for (const SkillAttr& skill : qvData->dicSkill)
            if (knows(enemy, skill, granted) && enemyFighter.mp >= costOf(skill, enemy) && mayCast(enemy, skill))
                UpdateMostGain(best, castAt(enemy, own, skill));
    }
    // The attack is scored even under a seal, so `best` has a value to return; a skill with an
    // equal score stays ahead.
    UpdateMostGain(best, CalcAttackSingleGain(enemy, own, ownFighter.mp));
    return *best;
}

void PKManualScreen::UpdateMostGain(std::optional<PKActionGain>& best, const PKActionGain& candidate) {
    // Of 100 hit points, 20 count as danger and 21 do not.
    const bool inDanger = GetPKManualActor(candidate.actor)->hp <= candidate.actor->getTotalHP() / 5;
    // A negative `hpChange` is damage. Normally -30 scores 30 and a heal of 10 scores -10; in
    // danger damage counts for nothing, and 15 for the actor plus a heal of 30 scores 45.
    const auto score = [inDanger](const PKActionGain& gain) -> int64_t {
        return inDanger ? int64_t{gain.actorHpChange} + std::max(gain.hpChange, 0) : -int64_t{gain.hpChange};
    };
    if (!best || score(candidate) > score(*best)) best = candidate;
}

void PKManualScreen::GenerateRealGain() {
    if (!currentGain) return;
    PKActionGain& gain = *currentGain;
    PKManualActor &actor = *GetPKManualActor(gain.actor), &target = *GetPKManualActor(gain.target);
    UpdateEXP(gain);

    const int spread = engine::Random::below(5) - 2;
    const int64_t actorBefore = actor.hp, targetBefore = target.hp;
    actor.hp += gain.actorHpChange;
    if (gain.hpChange > 0)
        actor.hp += gain.hpChange;
    else
        target.hp += gain.hpChange + spread;
    // Limits come before the shown change: 90 of 100 plus 30 shows 10, not 30.
    actor.hp = std::min(actor.hp, gain.actor->getTotalHP());
    target.hp = std::max<int64_t>(target.hp, 0);
    actor.shownChange = actor.hp - actorBefore;
    target.shownChange = target.hp - targetBefore;

    actor.mp -= gain.mpCost;
    (gain.mpChange > 0 ? actor : target).mp += gain.mpChange;
    // Limited after both cost and gain: 5 points, a cost of 10 and a gain of 8 leave 3, where a
    // limit in between would leave 8.
    actor.mp = std::max(std::min(actor.mp, gain.actor->getTotalMP()), 0);
    target.mp = std::max(target.mp, 0);

    for (int ability = 0; ability < AbilityIndex::kCount; ++ability) {
        // Zero leaves a running change and its timer as they are; another value replaces it and
        // restarts the timer at 1.
        if (gain.buffChange[ability] == 0) continue;
        gain.target->states.abilityState[ability] = gain.buffChange[ability];
        target.buffTimers[ability] = 1;
    }
    if (gain.timeOfDay) history->msg_value_a = *gain.timeOfDay;
    GenerateGrade(gain);
}
