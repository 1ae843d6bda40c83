/*
 * Works out whom one cast touches and what it does to them. buildCast prepares the gain and hands
 * it to Cast, which looks first at the skill's special effect and then at the shape of its area.
 * Plain hits go through addSkillHit, which checks the land, adds up damage and counts kills.
 * Piercing, chained and pushing skills use the weapon's damage as well and then correct the unit's
 * HP preview. No HP is taken from anybody here, so shapes that strike repeatedly keep their own
 * record of who would have fallen.
 */
#include <algorithm>
#include <ranges>
#include <vector>

#include "battle/ai/Field.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/outcome/Calculators.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Random.h"

using namespace field;

// At least 4, whatever the setting: 3 gives max(3, 5) - 1 = 4, and 8 gives 7. Skill types below
// the result depend on the land.
int BattleAI::getLandLimitCount() {
    return std::max(modConst->LAND_LIMIT_COUNT, 5) - 1;
}

namespace candidates {
namespace {

/// `HitType::count` of the effect areas that are no list of offsets.
enum EffectArea { kWholeMap = -2, kLineOfFive = -3, kLineOfTwo = -4 };

// The type is compared first, so types past the limit never index the land table. An entry of 0
// forbids the skill.
bool landForbids(const SkillAttr& skill, DPoint cell) {
    return skill.type < BattleAI::getLandLimitCount() &&
           qvData->skillLandInfo[skill.type][history->getLandId(cell.x, cell.y)] == 0;
}

// Records that the general was reached without calculating any effect.
ActionSingleGain blocked(HistoryActor* general) {
    ActionSingleGain outcome(general);
    outcome.cannotUseHere = 1;
    return outcome;
}

// Only marks the outcome; its HP change stays as calculated.
void protectKeyGeneral(const SkillAttr& skill, ActionSingleGain& outcome) {
    if (skill.hurt_num == kCertainDeath && outcome.general->actorId == history->battle_value_b) outcome.notOnLeader = 1;
}

struct Cast {
    void build() {
        // These three effects ignore the special area counts below. Any other effect falls out of
        // this switch and is placed by its area.
        switch (skill.seid) {
            case SkillKind::RandomTargets: return GetRandomSkillGain();
            case SkillKind::PiercingLine: return pierce();
            case SkillKind::Chain: return chain();
        }
        switch (area.count) {
            case kWholeMap: return coverMap();
            case kLineOfTwo: return coverLine(2);
            case kLineOfFive: return coverLine(5);
            default: return coverArea();
        }
    }

    /// A general can be picked again and again, until a hit would fell it.
    void GetRandomSkillGain() {
        // Current HP doesn't drop during the preview, so generals that would fall must be
        // remembered here. Each hit is judged alone: with 50 HP, two hits of 30 leave a general in
        // the draw, while one of 50 removes it.
        std::vector<const HistoryActor*> felled;
        const auto candidateAt = [&](HitType::Offset offset) -> HistoryActor* {
            const DPoint cell = moved(gain.targetCell, offset);
            HistoryActor* general = onMap(cell) ? opponentAt(caster, cell) : nullptr;
            if (!general || std::ranges::count(felled, general) > 0) return nullptr;
            // Under fog a general with no HP left can still be drawn.
            return general->GetCurHp() > 0 || underFog(cell) ? general : nullptr;
        };
        int remaining = static_cast<int16_t>(skill.seid_mark_num);
        // The test comes last, so a count of 0 or less still gives one hit.
        do {
            // The filter is rebuilt in each round and so leaves out those felled in earlier ones.
            // Nothing changes between counting and picking, which keeps the drawn index valid.
            auto standing = offsets(area) | std::views::filter(candidateAt);
            const int count = static_cast<int>(std::ranges::distance(standing));
            if (count == 0) return;
            const int pick = engine::Random::below(count);
            HistoryActor* chosen = candidateAt(*std::ranges::next(standing.begin(), pick));
            const ActionSingleGain& outcome = addSkillHit(gain, ai, chosen);
            if (-outcome.hpChange >= chosen->GetCurHp()) felled.push_back(chosen);
            // Index 0 is the first general still in the draw, and a later hit on it overwrites
            // mainDamage.
            noteMain(outcome, pick == 0);
        } while (--remaining > 0);
    }

    /// Through an unbroken file of opponents, each hit harder than the one before.
    void pierce() {
        // A diagonal aim, or one at the caster's own cell, leaves the gain without outcomes.
        if (!aimedStraight()) return;
        const DPoint away = direction(gain.actCell, gain.targetCell);
        for (int k = 0; HistoryActor* victim = opponentAt(caster, moved(gain.targetCell, away, k)); ++k) {
            // With a hurt_num of 80 and a seid_mark_num of 20, the file takes 80, 100, 120 percent
            // and so on.
            addWeaponHit(victim, skill.hurt_num + static_cast<int16_t>(skill.seid_mark_num) * k);
            // Ends up as the cell just behind the last victim.
            gain.pierceEndCell = moved(gain.targetCell, away, k + 1);
        }
    }

    /// Blow after blow, passing on to the next opponent in reach when one would fall.
    void chain() {
        HistoryActor* victim = opponentAt(caster, gain.targetCell);
        // Damage dealt so far to the present victim, standing in for the HP that is not really
        // taken. Against 100 HP, two blows of 60 make 120, so the third blow looks for somebody
        // else.
        int64_t dealt = 0;
        for (int hit = 0; victim && hit < skill.hurt_num; ++hit) {
            if (victim->GetCurHp() <= dealt) {
                HistoryActor* next = nextInChain(victim);
                if (!next) return;
                // When the chain stays on its victim the sum must be kept; a new victim starts
                // from 0.
                if (next != victim) dealt = 0;
                victim = next;
            }
            ActionSingleGain outcome = CalcAttackSingleGain(caster, victim, &gain, true);
            outcome.extraHit = 1;
            // One outcome carries both the weapon's damage and the skill's own, so the preview
            // made by the weapon calculation has to be corrected next.
            outcome.hpChange = static_cast<int32_t>(outcome.hpChange + affect(victim).hpChange);
            showHpChange(outcome);
            // The stored change is negative for damage, so subtracting it raises the sum.
            dealt -= tally(gain, outcome).hpChange;
        }
    }

    /// A reach without offsets keeps the chain on its victim.
    HistoryActor* nextInChain(HistoryActor* victim) const {
        // Reach is taken around the general whose turn it is, if there is one, and not around the
        // present victim.
        HistoryActor* centre = history->cur_actor ? history->cur_actor : caster;
        const auto reach = offsets(attackArea(centre));
        if (reach.empty()) return victim;
        for (const HitType::Offset& offset : reach) {
            HistoryActor* next = opponentAt(centre, moved(cellOf(centre), offset));
            // Leaving out everyone already affected means the chain never returns to an earlier
            // victim.
            if (next && next != victim && next->GetCurHp() > 0 && !gain.affects(next)) return next;
        }
        return nullptr;
    }

    void coverArea() {
        const bool pushes = skill.seid == SkillKind::StraightPush;
        bool first = true;
        for (const HitType::Offset& offset : offsets(area)) {
            // Used up by the first offset even if its cell is skipped or empty, so no other victim
            // can take over as the main one.
            const bool main = std::exchange(first, false);
            const DPoint cell = moved(gain.targetCell, offset);
            if (!onMap(cell) || (skill.object == SkillTarget::AroundCaster && cell == DPoint())) continue;
            if (skill.object == SkillTarget::Cell && !pushes) {
                actOnCell(cell, main);
            } else if (skill.object == SkillTarget::CasterMove) {
                moveCaster(cell);
            } else if (pushes) {
                pushThrough();
            } else if (HistoryActor* target = targetAt(cell)) {
                noteMain(addSkillHit(gain, ai, target), main);
                if (modConst->BATTLE_INFO_STYLE == 1) markCounter(gain, caster, target);
            }
        }
    }

    void coverMap() {
        forEachCell([this](DPoint cell) {
            HistoryActor* target = targetAt(cell);
            // A skill for the friends around leaves out the caster itself.
            if (target && !(skill.object == SkillTarget::FriendsAround && target == caster))
                addSkillHit(gain, ai, target);
        });
    }

    void coverLine(int length) {
        // Starts on the aimed cell and runs away from the caster. Gaps don't stop it.
        const DPoint away = direction(gain.actCell, gain.targetCell);
        for (int step = 0; step < length; ++step) {
            const DPoint cell = moved(gain.targetCell, away, step);
            if (!onMap(cell)) continue;
            if (skill.object == SkillTarget::Cell)
                actOnCell(cell, step == 0);
            else if (HistoryActor* target = targetAt(cell))
                noteMain(addSkillHit(gain, ai, target), step == 0);
        }
    }

    /// Puts something, or somebody, on an empty cell.
    void actOnCell(DPoint cell, bool main) {
        HistoryActor* occupant = generalAt(cell);
        const bool calls = skill.seid == SkillKind::CallGeneral || skill.seid == SkillKind::ReviveGeneral;
        // hurt_num counts from 1 here: 5 calls the general with id 4. Other skills act through the
        // caster, and an id that finds nobody leaves no outcome.
        HistoryActor* subject = occupant ? occupant : calls ? history->FindActor(skill.hurt_num - 1) : caster;
        if (!subject) return;

        // An occupied cell gives a blocked outcome for whoever stands there, and no cell is
        // recorded.
        ActionSingleGain outcome = occupant ? blocked(occupant) : affect(subject);
        if (!occupant) recordCell(outcome, cell);
        // Must come before tally, which stores the outcome.
        protectKeyGeneral(skill, outcome);
        noteMain(tally(gain, outcome), main);
    }

    void recordCell(ActionSingleGain& outcome, DPoint cell) const {
        // Only a placed element depends on the land of the cell. Revived generals have their own
        // field for the cell; everything else shares magicCell.
        if (skill.seid == SkillKind::PlaceElement) {
            outcome.elementCell = cell;
            if (landForbids(skill, cell)) outcome.cannotUseHere = 1;
        } else {
            (skill.seid == SkillKind::ReviveGeneral ? outcome.magicCell2 : outcome.magicCell) = cell;
        }
    }

    void moveCaster(DPoint cell) {
        // Edits the stored outcome through the reference, so the destination and the refusal reach
        // the gain.
        ActionSingleGain& outcome = gain.gains.add(affect(caster));
        outcome.destCell = cell;
        if (generalAt(cell) || caster->MapisMoveable(cell.x, cell.y) == 0) outcome.cannotUseHere = 1;
    }

    /// Every opponent between the caster and the aimed cell.
    void pushThrough() {
        if (!aimedStraight()) return;
        const DPoint ahead = direction(gain.actCell, gain.targetCell);
        // Starts at 1 to leave out the caster's cell and includes the aimed one: from (2,5) to
        // (5,5) it visits (3,5), (4,5) and (5,5). Unlike pierce, it goes on past empty cells.
        for (int k = 1; k <= walkingDistance(gain.actCell, gain.targetCell); ++k)
            if (HistoryActor* victim = opponentAt(caster, moved(gain.actCell, ahead, k)))
                addWeaponHit(victim, skill.hurt_num);
    }

    /// The skill's effects with a share of the weapon's damage.
    void addWeaponHit(HistoryActor* victim, int percent) {
        ActionSingleGain outcome = affect(victim);
        outcome.skipShown = true;
        // Replaces the skill's own HP change, where chain adds the two. A weapon change of -150 at
        // 80 percent becomes -120.
        outcome.hpChange =
            static_cast<int32_t>(CalcAttackSingleGain(caster, victim, &gain, true).hpChange * percent / 100);
        showHpChange(outcome);
        tally(gain, outcome);
    }

    ActionSingleGain affect(HistoryActor* target) { return CalcSkillSingleGain(caster, target, &skill, &gain); }

    HistoryActor* targetAt(DPoint cell) const {
        const bool hostile = skill.object == SkillTarget::Enemy || skill.object == SkillTarget::AroundCaster ||
                             skill.object == SkillTarget::EnemiesAtCell;
        return hostile ? opponentAt(caster, cell) : comradeAt(caster, cell);
    }

    // True when exactly one coordinate matches: (2,2) to (2,5) is straight, while (2,2) to (3,3)
    // and (2,2) to itself are not.
    bool aimedStraight() const {
        return (gain.actCell.x == gain.targetCell.x) != (gain.actCell.y == gain.targetCell.y);
    }

    void noteMain(const ActionSingleGain& outcome, bool main) {
        if (main) gain.mainDamage = static_cast<int32_t>(-outcome.hpChange);
    }

    ActionGain& gain;
    const BattleAI& ai;
    SkillAttr& skill;
    HistoryActor* caster = ai.actor;
    // Looked up through skill, which must stay declared above it.
    const HitType& area = qvData->mpSe[skill.mpid];
};

}  // namespace

ActionSingleGain& addSkillHit(ActionGain& gain, const BattleAI& ai, HistoryActor* target) {
    // Either the caster's effect or helpers in a joint cast lift the land check.
    const bool anyLand = ai.actor->effects.seid132Value != 0 || !ai.jointCast.helperIds.empty();
    ActionSingleGain& outcome = tally(gain, !anyLand && landForbids(*gain.skill, cellOf(target))
                                                ? blocked(target)
                                                : CalcSkillSingleGain(ai.actor, target, gain.skill, &gain));
    countKill(gain, outcome);
    // Works on the stored outcome that tally returned, so the mark isn't lost.
    protectKeyGeneral(*gain.skill, outcome);
    return outcome;
}

void buildCast(ActionGain& gain, const BattleAI& ai, SkillAttr* skill, DPoint from, DPoint at) {
    gain.reset();
    gain.moveIndex = kNoMove;
    // Set before build, because addSkillHit reads the skill from the gain.
    gain.skill = skill;
    gain.actCell = from;
    gain.targetCell = at;
    Cast{gain, ai, *skill}.build();
}

}  // namespace candidates
