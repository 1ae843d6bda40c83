/*
 * Turns the kind of a skill into changes on its target and into the cost and yield of the action.
 * setHpChange puts in the ordinary damage first; the kinds then read, scale or replace it, and the
 * extra effects come last and overwrite what they share with the main kind. In the HP, MP, level
 * and state changes, a negative number takes or inflicts and a positive one gives or cures. The
 * random kinds draw a row of the skill table and write its effect into the same result through the
 * free functions at the end, which share the kind table with the rest.
 */
#include <algorithm>

#include "battle/ai/outcome/Calculators.h"
#include "battle/ai/outcome/predicted/SkillPrediction.h"
#include "core/Arithmetic.h"
#include "data/codes/SkillKind.h"

namespace outcome {
namespace {

using G = ActionSingleGain;
using enum SkillKind::Value;

constexpr int kGivenMp = 24, kMoreGivenMp = 48, kGreatHealHp = 2000;
// Certain death goes this far below the target's current HP: 300 HP gives a change of -310.
constexpr int kOverkill = 10;

// Links a kind to the one field it moves. The sign gives the direction and the caller's size the
// amount, so LowerDefence at size 2 writes -2.
struct KindRow {
    int kind;
    Change change;
    int sign;
};

// Attack changes and CureAll stay out of this table because they depend on the target;
// applyLevelOrState handles them itself. A second twin is not found here unless firstTwin has
// mapped it.
constexpr KindRow kKindRows[] = {
    {LowerBurst, &G::burstLevelChange, -1},
    {LowerFortune, &G::fortuneLevelChange, -1},
    {LowerDefence, &G::defenceLevelChange, -1},
    {LowerMovement, &G::movementLevelChange, -1},
    {Confuse, &G::confusionChange, -1},
    {Poison, &G::poisonChange, -1},
    {Paralyse, &G::paralysisChange, -1},
    {SealSpells, &G::spellSealChange, -1},
    {Blind, &G::blindnessChange, -1},
    {Coma, &G::comaChange, -1},
    {RaiseMovement, &G::movementLevelChange, 1},
    {RaiseBurst, &G::burstLevelChange, 1},
    {RaiseFortune, &G::fortuneLevelChange, 1},
    {RaiseDefence, &G::defenceLevelChange, 1},
};

/// Some kinds are only another's twin. The extra-effect list knows the first of each pair alone.
int firstTwin(int kind) {
    switch (kind) {
        case RaiseAttack2: return RaiseAttack;
        case RaiseDefence2: return RaiseDefence;
        case RaiseBurst2: return RaiseBurst;
        case RaiseFortune2: return RaiseFortune;
        case RaiseMovement2: return RaiseMovement;
        case RandomDebuff2: return RandomDebuff;
        default: return kind;
    }
}

// The first job type decides: a caster changes intelligence alone and the others attack. A
// versatile general changes both, but only when the caller asks for it.
void changeAttackLevel(const HistoryActor& target, G& hit, int size, bool versatileGetsBoth) {
    const int type = jobClassOf(target).jobTypes[0];
    if (type != JobType::Caster) hit.attackLevelChange = size;
    if (type == JobType::Caster || (versatileGetsBoth && type == JobType::Versatile))
        hit.intelligenceLevelChange = size;
}

void cureWhatIsPresent(const HistoryActor& target, G& hit, int size) {
    // The loop needs the state codes from Blind to HealReversal to stay consecutive, with a field
    // in stateChange for each. Only states the target suffers are touched, so a healthy target
    // gets no entries.
    for (int state = StateCode::Blind; state <= StateCode::HealReversal; ++state)
        if (suffers(target, state)) hit.*stateChange(state) = size;
    // Weakness is kept apart from the numbered states and needs its own test.
    if (target.states.extraAbnormalState != 0) hit.weaknessChange = size;
}

// A kind that is neither an attack change, CureAll nor in the table leaves the hit untouched, so
// callers may pass any kind. The fields are assigned and not added to.
void applyLevelOrState(int kind, int size, const HistoryActor& target, G& hit, bool versatileGetsBoth = true) {
    if (kind == LowerAttack || kind == RaiseAttack)
        changeAttackLevel(target, hit, kind == RaiseAttack ? size : -size, versatileGetsBoth);
    else if (kind == CureAll)
        cureWhatIsPresent(target, hit, size);
    else if (const auto row = std::ranges::find(kKindRows, kind, &KindRow::kind); row != std::end(kKindRows))
        hit.*row->change = row->sign * size;
}

void changeAllLevels(const HistoryActor& target, G& hit, int size) {
    changeAttackLevel(target, hit, size, true);
    hit.defenceLevelChange = hit.burstLevelChange = hit.fortuneLevelChange = size;
}

constexpr int kDebuffKinds[] = {LowerBurst, LowerFortune, LowerAttack, LowerDefence,
                                Confuse,    Poison,       Paralyse,    SealSpells};
constexpr int kBuffKinds[] = {GiveMp,      CureAll,      RaiseMovement, RaiseBurst,   RaiseFortune,
                              RaiseAttack, RaiseDefence, ActAgain,      RaiseAttack2, HealByIntelligence};

// Draws a kind first and then one of its rows, so a kind with many rows is not favoured over one
// with few. Returns -1 when no row was found.
template <size_t N>
int drawSkillOf(const int (&kinds)[N]) {
    constexpr int kMostCandidates = 100;
    const auto& skills = qvData->dicSkill;
    std::array<int, kMostCandidates> candidates{};
    int count = 0;
    // A drawn kind may have no row in the table, so another is drawn until one has. The limit on
    // attempts ends the search when none of the kinds occurs.
    for (int attempt = 0; attempt < skills.size() && count == 0; ++attempt) {
        const int kind = kinds[engine::Random::below(N)];
        for (int row = 0; row < skills.size() && count < kMostCandidates; ++row)
            if (skills[row].seid == kind) candidates[count++] = row;
    }
    return count == 0 ? -1 : candidates[engine::Random::below(count)];
}

}  // namespace

// power_ is already signed here, below zero for damage, so hurt_num 150 with a power of -200 gives
// -300. An absorbed skill has a positive power and heals by the same formula.
void SkillPrediction::setHpChange() {
    if (skill_.hurt_num == kCertainDeath)
        hp = -target.GetCurHp() - kOverkill;
    else if (skill_.seid == DamageByTargetMp)
        hp = (skill_.hurt_num + target.GetCurMp()) * power_ / 100;
    else if (skill_.seid == DamageByTargetBaseMp)
        hp = -target.GetBaseMp();
    else
        hp = skill_.hurt_num * power_ / 100;
}

// Needs hp from setHpChange, and the MP cost and magicId already set, since some kinds change
// these. The helpers below go by the skill's own seid; only the level changes and the switch go by
// the first twin.
void SkillPrediction::applyKind() {
    const int kind = firstTwin(skill_.seid);
    const auto power32 = static_cast<int32_t>(power_);
    const auto weaken = [this](int percent) {
        result.weaknessChange = -1;
        result.weaknessPercent = percent;
    };

    applyLevelOrState(kind, 1, target, result);
    applyHealingKind();
    applyPlacingKind();
    applyBattleKind();
    switch (kind) {
        case RaiseAll: changeAllLevels(target, result, 1); break;
        case LowerAll: changeAllLevels(target, result, -1); break;
        // The drawn skill replaces magicId and hp, with this skill's power as the base of its
        // damage.
        case RandomDebuff: setDebuffResult(&target, &result, power32, getRandomDebuffMagicid()); break;
        case RandomBuff: setBuffResult(&target, &result, power32, getRandomBuffMagicid()); break;
        case Weaken80: weaken(80); break;
        case Weaken40: weaken(40); break;
        case DrainMp:
            result.mpChange = power32;
            gain.mpDrained = -power32;
            break;
        // Takes hp before compute applies the job matchup and the later cuts.
        case DrainHp: gain.hpDrained = -hp; break;
        case BurnMp: burnMp(); break;
        case PaidWithMoney: payWithMoney(); break;
        case DesperateStrike: strikeDesperately(); break;
        case ActAgain: result.actAgain = 1; break;
        case StealItem: result.itemStolen = true; break;
        case Effect126: result.effect126Value = skill_.hurt_num; break;
        case Effect130: result.effect130Flag = 1; break;
        // The skill table holds the job plus one, and the change of job does no damage.
        case ChangeJob:
            result.effect41Kind = 2;
            result.effect41Value = skill_.hurt_num - 1;
            hp = 0;
            break;
        // Each case adds to the next: InterimEffects also hits surely and does no damage,
        // EffectsOnWeaker does the last two, and the others only clear hp.
        case InterimEffects: result.interimSeid = 1; [[fallthrough]];
        case EffectsOnWeaker: result.sureHit = 1; [[fallthrough]];
        case TemporaryEffect:
        case Link: hp = 0; break;
        default: break;
    }
}

// The healing kinds replace the damage from setHpChange with a positive amount. The intelligence
// is the one from measureAbilities, so terrain already counts in it.
void SkillPrediction::applyHealingKind() {
    const int64_t intelligence = own_.intelligence;
    // With intelligence 200 and a reinforcement of 20, SmallHeal gives (20 + 40) * 120 / 100 = 72.
    // HealByIntelligence does without it and gives 270.
    const auto reinforced = [this](int64_t amount) { return amount * (reinforcement_ + 100) / 100; };
    const int missingMp = target.getTotalMP() - target.GetCurMp();
    switch (skill_.seid) {
        case SmallHeal: hp = reinforced(intelligence / 10 + 40); break;
        case LargeHeal: hp = reinforced(intelligence / 2 + 70); break;
        case HealByIntelligence: hp = intelligence + 70; break;
        case HealByLevel: hp = reinforced(intelligence / 2 + actor.GetActorLv() + 40) * skill_.hurt_num / 100; break;
        case CureAndGreatHeal: cureWhatIsPresent(target, result, 1); [[fallthrough]];
        case GreatHeal: hp = kGreatHealHp; break;
        case GiveMp: result.mpChange = kGivenMp; break;
        case GiveMoreMp: result.mpChange = kMoreGivenMp; break;
        // Limited to what the target lacks: at 50 of 60 MP it gets 10 and not 24. The chained
        // assignment keeps the action's own record equal to the change at this point.
        case RestoreMp: gain.mpRestored = result.mpChange = std::min(kGivenMp, missingMp); break;
        case RestoreAndActAgain:
            hp = target.getTotalHP() - target.GetCurHp();
            result.mpChange = missingMp;
            result.actAgain = result.sureHit = 1;
            break;
        default: break;
    }
}

void SkillPrediction::applyPlacingKind() {
    switch (skill_.seid) {
        case MoveGeneral: result.movesGeneral = 1; break;
        case CallGeneral:
            result.magicAtCell = 1;
            result.calledGeneral = skill_.hurt_num - 1;
            break;
        case ReviveGeneral:
            result.magicAtCell2 = 1;
            result.magicId2 = skill_.hurt_num - 1;
            break;
        // Falls through because an element placed at a cell needs the same kind and value as the
        // other sort; only the flag differs.
        case PlaceElementAtCell: result.placesElement = 1; [[fallthrough]];
        case PlaceElement:
            result.elementKind = static_cast<int16_t>(skill_.mark_num);
            result.elementValue = skill_.hurt_num;
            hp = 0;
            break;
        case Summon:
        case SummonFlagged:
        case SummonGeneral: summon(); break;
        default: break;
    }
}

/// Kinds that change the weather, the time or the sides.
void SkillPrediction::applyBattleKind() {
    // The day runs over 24 values from 2 to 25, and a skill that names another time leaves the
    // clock alone.
    constexpr int kFirstHour = 2, kLastHour = 25, kHalfDay = 12;
    const int now = history->msg_value_a;
    switch (skill_.seid) {
        case SetWeather0: result.setsWeather0 = 1; break;
        case SetWeather1: result.setsWeather1 = 1; break;
        case SetWeather2: result.setsWeather2 = 1; break;
        case SetTimeOfDay:
            if (skill_.hurt_num >= kFirstHour && skill_.hurt_num <= kLastHour) result.newTimeOfDay = skill_.hurt_num;
            hp = 0;
            break;
        case SwapDayAndNight:
            // Half a day is added up to 13 and taken off from 14 on, so 5 becomes 17 and 20
            // becomes 8, and a time from 2 to 25 stays in that range.
            result.newTimeOfDay = now >= kFirstHour + kHalfDay ? now - kHalfDay : now + kHalfDay;
            break;
        case WinOverEnemy: winOverEnemy(); break;
        case RecruitFriend:
            if (actor.side == Side::Own && target.side == Side::Friend) result.recruitsId = target.actorId + 1;
            hp = 0;
            break;
        default: break;
    }
}

// Moves the cost from MP to money. compute must have set gain.mpCost before, because it is the
// price as well.
void SkillPrediction::payWithMoney() {
    constexpr int kMoneyPerMp = 5;
    if (actor.side != Side::Enemy) {
        // Without enough money the skill is still paid in MP: a cost of 30 with 20 in the purse
        // stays 30 MP.
        if (gain.mpCost > history->GetMoney()) return;
        gain.moneyChange = -gain.mpCost;
        gain.mpCost = 0;
    } else if (gain.skill && gain.skill->seid == PaidWithMoney && skill_.mp_consume / kMoneyPerMp <= actor.GetCurMp()) {
        // The enemy has no purse.
        gain.moneyChange = 0;
        // A price of 30 becomes 6 MP. An enemy with less than that keeps the cost that compute has
        // set.
        gain.mpCost = skill_.mp_consume / kMoneyPerMp;
    }
}

/// What the target's MP cannot cover comes off its HP.
void SkillPrediction::burnMp() {
    // With hurt_num 200 and level 30 the total is 60. A target with 40 MP loses all of it and 20
    // HP, and one HP more because it held more than 2 MP.
    const int total = skill_.hurt_num * actor.GetActorLv() / 100;
    const int burnt = std::min(target.GetCurMp(), total);
    result.mpChange = -burnt;
    hp = -std::min<int64_t>(target.GetCurHp(), total - burnt);
    if (target.GetCurMp() > 2) --hp;
}

// Generals with the immunity flag, or with buff23State above 1, cannot be won over. The id goes
// out plus one, as it does for recruitsId.
void SkillPrediction::winOverEnemy() {
    if (actor.side != Side::Own || target.side != Side::Enemy || target.actorId == history->battle_value_a) return;
    if (flagValues(target, Flag::ConversionImmunity).empty() && target.states.buff23State <= 1)
        result.revivesId = target.actorId + 1;
}

void SkillPrediction::summon() {
    const int land = history->map.get(gain.actCell.x, gain.actCell.y, -1);
    // Where the caster's own job could not walk, nothing is summoned and the MP cost is waived.
    if (History::walkCost(actor.jobId, land) == kImpassable) {
        gain.mpCost = 0;
        return;
    }
    // SummonGeneral reads the two table columns the other way round: its id is in hurt_num, plus
    // one, while the other kinds have theirs in the mark.
    const int mark = static_cast<int16_t>(skill_.mark_num);
    hp = 0;
    if (skill_.seid == SummonGeneral) {
        result.summonId = skill_.hurt_num - 1;
        result.summonExtra = mark;
    } else {
        result.summonId = mark;
        result.summonValue = skill_.hurt_num;
        result.summonFlag = skill_.seid == SummonFlagged;
    }
}

/// The less HP the caster keeps after paying, the harder it strikes.
void SkillPrediction::strikeDesperately() {
    // mp_consume is a percentage of current HP here, which is why compute charges no MP. With 800
    // of 1000 HP and a price of 50, 400 are kept and 60 percent count as lost.
    const int64_t kept = static_cast<int32_t>(actor.GetCurHp() - actor.GetCurHp() * skill_.mp_consume / 100);
    const int64_t lostPercent = 100 - divideOrZero(kept * 100, actor.getTotalHP());
    // Only whole steps count: 60 percent lost at 10 per step makes 6.
    const int64_t steps = divideOrZero(lostPercent, static_cast<int16_t>(skill_.seid_mark_num));
    // With hp -200, hurt_num 100, 6 steps and a mark of 20, the bonus is -240 and hp ends at -440.
    hp += hp * skill_.hurt_num / 100 * steps * static_cast<int16_t>(skill_.mark_num) / 100;
    // Both marks serve as figures of the formula here, so computeChances must not take them for
    // chances.
    result.sureHit = 1;
}

// Runs after applyKind, so an extra RaiseDefence turns a level change of 1 into 2, not 3. An empty
// first slot means that there are no extra effects.
void SkillPrediction::applyExtraEffects() {
    constexpr int kExtraSize = 2;
    if (skill_.ex_seid[0] == 0) return;
    for (const int kind : skill_.ex_seid) {
        applyLevelOrState(kind, kExtraSize, target, result);
        if (kind != ActAgain) continue;
        result.selfActAgain = true;
        result.actAgain = kExtraSize;
    }
}

}  // namespace outcome

using namespace outcome;

int getRandomDebuffMagicid() {
    return drawSkillOf(kDebuffKinds);
}

int getRandomBuffMagicid() {
    return drawSkillOf(kBuffKinds);
}

// The base is signed like power_: -200 with a hurt_num of 50 gives -100. A row that is not found
// leaves the hit as it was.
void setDebuffResult(HistoryActor* target, ActionSingleGain* hit, int base, int skillRow) {
    const SkillAttr* skill = qvData->dicSkill.find(skillRow);
    if (!skill) return;
    hit->magicId = skill->skill_act - 1;
    hit->hpChange = skill->hurt_num == kCertainDeath ? -target->GetCurHp() - kOverkill : base * skill->hurt_num / 100;
    // Here a versatile general loses attack only, unlike under a plain LowerAttack skill.
    if (std::ranges::count(kDebuffKinds, skill->seid)) applyLevelOrState(skill->seid, 1, *target, *hit, false);
    // Stands only for callers that set no chance afterwards; within a prediction computeChances
    // overwrites it.
    hit->hitChance = 100;
}

// The base is ignored and hpChange is left as the caller had it.
void setBuffResult(HistoryActor* target, ActionSingleGain* hit, int, int skillRow) {
    const SkillAttr* skill = qvData->dicSkill.find(skillRow);
    if (!skill) return;
    hit->magicId = skill->skill_act - 1;
    // The list is asked with the skill's own kind and the table with its first twin, since
    // RaiseAttack2 is listed but has no handling of its own.
    if (std::ranges::count(kBuffKinds, skill->seid)) applyLevelOrState(firstTwin(skill->seid), 1, *target, *hit, false);
    if (skill->seid == GiveMp) hit->mpChange = kGivenMp;
    if (skill->seid == GiveMoreMp) hit->mpChange = kMoreGivenMp;
    if (skill->seid == ActAgain) hit->actAgain = 1;
    hit->hitChance = 100;
}
