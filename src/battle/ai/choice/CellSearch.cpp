/*
 * Rates what one general can do from one cell of its move list and keeps the best action in
 * `best`. `start` clears `best` and fixes the cell; casts and attacks are then built one at a time
 * in the shared `candidate` and handed to `offer`, where the rule set in force decides whether the
 * candidate takes over. Land is rated last, because it counts only when no action was found. The
 * functions at the end run a search for a single cell and hand its result to the caller.
 */
#include "battle/ai/choice/CellSearch.h"

#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/outcome/Calculators.h"
#include "core/Arithmetic.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"

using namespace candidates;
using namespace field;

namespace {

enum HealingLand { kKeep = 18, kFort, kGatehouse, kStockade, kVillage };

/// In an effect that grants skills: every skill, and the first value that names a skill type.
constexpr int kEverySkill = 999, kFirstSkillType = 900;

// Several comparisons add this figure to damage, so there a gatehouse weighs as much as 25 points
// of damage. Land that is not listed gives 0.
int landValue(int land) {
    switch (land) {
        case kKeep:
        case kFort:
        case kVillage: return 20;
        case kGatehouse: return 25;
        case kStockade: return 16;
        default: return 0;
    }
}

const NumberList& valuesOf(int seid) {
    return qvData->dicSeid.rowOrEmpty(seid).special_effe;
}

/// The skills and skill types that special effects grant.
class GrantedSkills {
public:
    // With `seid306Value` at 0 nothing is granted. Otherwise the distinct nonzero values are
    // gathered up to `room`; a value past that limit is dropped, yet it can still set
    // `everySkill`.
    explicit GrantedSkills(const HistoryActor& general) {
        if (general.effects.seid306Value == 0) return;
        const int room = std::min(qvData->dicSkill.size(), modConst->MAX_SKILL_NUM);
        for (const int seid : general.effects.seidSkillSlots) {
            if (seid == 0) continue;
            for (const int value : valuesOf(seid)) {
                everySkill |= value == kEverySkill;
                if (value != 0 && std::ssize(values) < room && std::ranges::count(values, value) == 0)
                    values.push_back(value);
            }
        }
    }

    // Values below 900 are skill numbers counted from 1, so 5 grants row 4. Values from 900 up are
    // compared with the skill's type instead.
    bool include(const SkillAttr& skill, int row) const {
        return everySkill || std::ranges::any_of(values, [&](int value) {
                   return value == (value < kFirstSkillType ? row + 1 : skill.skill_type);
               });
    }

private:
    bool everySkill = false;
    std::vector<int> values;
};

bool hasLearnt(const HistoryActor& general, int row) {
    const auto mark = general.learnedSkills.find(row);
    return mark != general.learnedSkills.end() && mark->second != 0;
}

// A row past the end of the list gives 0, which `isCoolingDown` takes as never cast.
int lastCastRound(const HistoryActor& general, int row) {
    return row < std::ssize(general.skillUseRound) ? general.skillUseRound[row] : 0;
}

int mpNeeded(const SkillAttr& skill, const HistoryActor& general) {
    // The enemy has no purse, and pays a fifth in MP instead.
    const bool discounted = isEnemy(&general) && skill.seid == SkillKind::PaidWithMoney;
    // The division drops the remainder: a cost of 23 becomes 4 MP.
    return discounted ? skill.costFor(general) / 5 : skill.costFor(general);
}

// The round must fit the period, and the pause since the last cast must be over. With a period of
// 1, a pause of 3 and a cast in round 4, rounds 5 and 6 are blocked (1 and 2 are below 3) and
// round 7 is free.
bool isCoolingDown(const SkillAttr& skill, int lastRound) {
    const auto [pause, period] = skill.cooldown;
    if (pause == 1 && period == 1) return false;
    const int round = history->GetCurRound();
    return remainderOrSelf(round, period) != 0 || (lastRound != 0 && round - lastRound < pause);
}

// Concerns only skills whose limit lies between the two named values, so the order of `SkillLimit`
// matters. Such a skill needs a nonzero `seid33Value` and an extra effect that lists its number,
// which is the row plus 1.
bool lacksWeatherSkill(const SkillAttr& skill, int row, const ActorEffects& effects) {
    if (skill.skill_limit < SkillLimit::WeatherSkillInRain || skill.skill_limit > SkillLimit::WeatherSkill)
        return false;
    return effects.seid33Value == 0 || std::ranges::none_of(effects.extraSkillSeids, [row](int seid) {
               return seid != 0 && valuesOf(seid).contains(row + 1);
           });
}

// Rows are read upwards from 0 until one is not found, so a gap in the table would hide the skills
// after it. The pointers refer to the table's own records.
std::vector<SkillAttr*> usableSkills(const HistoryActor& general) {
    std::vector<SkillAttr*> usable;
    if (general.states.has(StateCode::SpellSeal)) return usable;
    const GrantedSkills granted(general);
    for (int row = 0; SkillAttr* skill = qvData->dicSkill.find(row); ++row) {
        if (!hasLearnt(general, row) && !granted.include(*skill, row) && !general.CanUseSkill(row)) continue;
        if (general.GetCurMp() < mpNeeded(*skill, general) || (isEnemy(&general) && skill->enemy_strict != 0)) continue;
        if (!skill->BeingAbleToCastSpells(&general) || isCoolingDown(*skill, lastCastRound(general, row))) continue;
        if (skill->hurt_num == kCertainDeath && BattleControler::isTrustee) continue;
        if (!lacksWeatherSkill(*skill, row, general.effects)) usable.push_back(skill);
    }
    return usable;
}

}  // namespace

ActionGain& CellSearch::anyAction(int moveIndex) {
    if (!start(moveIndex)) return best;
    // An empty list is a valid answer, so the optional tells "not worked out yet" from "nothing
    // usable". Changes to the general's MP or states during the life of this object are not
    // noticed.
    if (!skills) skills = usableSkills(*actor);
    for (SkillAttr* skill : *skills) offerCasts(skill);
    offerAttacks();
    rateLand();
    return best;
}

ActionGain& CellSearch::normalAttack(int moveIndex) {
    if (!start(moveIndex)) return best;
    offerAttacks();
    rateLand();
    return best;
}

// Looks only at learnt skills with a range given as offsets, and leaves out those aimed at
// enemies. It does not rate land, so a cell without a cast leaves just `kNoMove`.
ActionGain& CellSearch::castOnSelf(int moveIndex) {
    if (!start(moveIndex) || actor->states.has(StateCode::SpellSeal)) return best;
    for (int row = 0; SkillAttr* skill = qvData->dicSkill.find(row); ++row) {
        const HitType& range = qvData->atkSe[skill->atkid];
        if (!hasLearnt(*actor, row) || actor->GetCurMp() < skill->costFor(*actor) ||
            !skill->BeingAbleToCastSpells(actor) || range.count < 0 || skill->object == SkillTarget::Enemy)
            continue;
        offerCast(skill, cell);
        // The general is found where it stands now, but will be on the new cell by the time it casts.
        for (const HitType::Offset& offset : offsets(range)) {
            if (comradeAt(actor, moved(cell, offset)) != actor) continue;
            buildCast(candidate, ai, skill, cell, moved(cell, offset));
            // `buildCast` was given the place where the general stands now. This points the stored
            // action at the cell it will have reached, and has to come before `offer`, which may
            // copy the field into `best`.
            candidate.targetCell = cell;
            offer();
        }
    }
    return best;
}

bool CellSearch::start(int moveIndex) {
    best.reset();
    // Set before the checks, so that an index outside the list or an occupied cell also reads as
    // "no action" to the caller.
    best.moveIndex = kNoMove;
    if (moveIndex < 0 || moveIndex >= std::ssize(BattleActor::moveList)) return false;
    index = moveIndex;
    cell = BattleActor::moveList[moveIndex].cell;
    return !takenByOther(actor, cell);
}

// The sign of `range.count` picks the path: 0 or more means a list of offsets, `kAnywhere` means
// targets at any distance, and other negative values mean a cast on a group at once.
void CellSearch::offerCasts(SkillAttr* skill) {
    const HitType& range = qvData->atkSe[skill->atkid];
    if (range.count >= 0) return offerCastsInRange(skill, range);
    if (range.count != kAnywhere) return offerWholeSideCast(skill);
    if (skill->object == SkillTarget::Cell) return offerCast(skill, cell);
    // The flag is true for the enemy camp. A hostile skill of an enemy general gives true != true,
    // so it goes to the other camp; a helpful one gives false != true and stays with its own.
    forEachOfCamp((skill->object == SkillTarget::Enemy) != isEnemy(actor),
                  [&](const HistoryActor* target) { offerCast(skill, cellOf(target)); });
}

// A skill that is not hostile is tried on the caster's own cell first. For the offsets, a hostile
// skill needs an opponent that can be targeted and others need a comrade, while a skill aimed at a
// cell needs nobody there.
void CellSearch::offerCastsInRange(SkillAttr* skill, const HitType& range) {
    const bool hostile = skill->object == SkillTarget::Enemy;
    const bool summons = skill->seid == SkillKind::Summon || skill->seid == SkillKind::SummonFlagged;
    if (!hostile) offerCast(skill, cell);
    for (const HitType::Offset& offset : offsets(range)) {
        const DPoint at = moved(cell, offset);
        const HistoryActor* target = hostile ? opponentAt(actor, at) : comradeAt(actor, at);
        if (skill->object != SkillTarget::Cell && (!target || (hostile && isUntargetable(target)))) continue;
        buildCast(candidate, ai, skill, cell, at);
        if (summons) {
            // For the summoning kinds, `mark_num` and `hurt_num` carry the id and value of the
            // summoned general. Without an outcome to hold them the candidate is dropped.
            ActionSingleGain* copy = candidate.firstGain();
            if (!copy) continue;
            copy->summonId = skill->mark_num;
            copy->summonValue = skill->hurt_num;
        }
        offer();
    }
}

// Fills the candidate by hand, as one cast collects a hit for each general it reaches. That makes
// it a single offer, judged by the sum of its hits.
void CellSearch::offerWholeSideCast(SkillAttr* skill) {
    candidate.reset();
    candidate.skill = skill;
    candidate.actCell = cell;

    const bool atOpponents = skill->object == SkillTarget::Enemy;
    const bool around = skill->object == SkillTarget::AroundCaster;
    if (around) {
        for (const HitType::Offset& offset : offsets(qvData->mpSe[skill->mpid])) {
            const DPoint at = moved(cell, offset);
            if (HistoryActor* target = onMap(at) ? opponentAt(actor, at) : nullptr) addSkillHit(candidate, ai, target);
        }
    } else if (!atOpponents && skill->type != kWholeSideSkillType) {
        // Neither hostile nor of the whole-side type, so the caster is the only one affected.
        tally(candidate, CalcSkillSingleGain(actor, actor, skill, &candidate));
    } else {
        forEachOfCamp(atOpponents != isEnemy(actor),
                      [this](HistoryActor* target) { addSkillHit(candidate, ai, target); });
    }
    offer();
}

void CellSearch::offerAttacks() {
    if (actor->states.has(StateCode::Blind) || actor->effects.seid515Value != 0) return;
    const HitType& range = attackArea(actor);
    forEachCellInRange(range, cell, [&](DPoint at) {
        HistoryActor* target = opponentAt(actor, at);
        if (!target || isUntargetable(target) || (range.count != kAnywhere && target->GetCurHp() <= 0)) return;
        buildAttack(candidate, actor, cell, at, true);
        // Belongs between building and offering, because the rule sets weigh a possible counter
        // when they compare.
        markCounter(candidate, actor, target);
        offer();
    });
}

void CellSearch::offerCast(SkillAttr* skill, DPoint at) {
    buildCast(candidate, ai, skill, cell, at);
    offer();
}

// Win or lose, the candidate's outcomes are gone afterwards, so it must be built anew before the
// next offer.
void CellSearch::offer() {
    ai.UpdateMostGain(&best, &candidate, index);
}

// `moveIndex` stays at `kNoMove`, but the land value lets a badly wounded general prefer this cell
// even without an action.
void CellSearch::rateLand() {
    if (best.moveIndex != kNoMove) return;
    best.actCell = cell;
    best.landValue = landValue(history->getLandId(cell.x, cell.y));
}

// `best` dies with the temporary search at the end of the statement, so its content is moved into
// an object that the caller owns.
BattleAI::GainPtr BattleAI::GeneratePointMostGain(int moveIndex) {
    return std::make_unique<ActionGain>(std::move(CellSearch(*this).anyAction(moveIndex)));
}

BattleAI::GainPtr BattleAI::GeneratePointMostNormalAttackGain(int moveIndex) {
    return std::make_unique<ActionGain>(std::move(CellSearch(*this).normalAttack(moveIndex)));
}

BattleAI::GainPtr BattleAI::GeneratePointMostGainOnlyAddHp(int moveIndex) {
    return std::make_unique<ActionGain>(std::move(CellSearch(*this).castOnSelf(moveIndex)));
}
