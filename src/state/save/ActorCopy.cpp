/*
 * Moves the state of a general into a save record and back. Fields that need no conversion are
 * paired once in the link functions, and the Saving or Loading object passed to them decides the
 * direction. Numbers behind accessors go through tables of getters and setters, while names, hit
 * points, base abilities and missions have restore functions of their own that check or convert
 * what was saved. copyFrom fills the record; copyTo expects a general that is already set up and
 * lays the record over it in a fixed order.
 */
#include <algorithm>
#include <span>

#include "core/CutText.h"
#include "data/ChessData.h"
#include "state/HistoryActor.h"
#include "state/save/DSaveHistoryActor.h"
#include "state/save/Transfer.h"

namespace {

using Saved = DSaveHistoryActor;

// The general side is const on a save and the record side is const on a load, which is why both
// are deduced with auto&. A pair added here or in the other link functions serves both directions
// at once.
void linkIdentity(auto& save, auto& general, auto link) {
    link(save.actor_id, general.actorId);
    link(save.occupation_id, general.jobId);
    link(save.occu_limit, general.pendingJobStep);
    link(save.enable_set_occupation_id, general.jobChosen);
    link(save.exp, general.exp);
    link(save.free_allocation, general.assignedPoints);
    link(save.washedTimes, general.washFruitCount);
    link(save.force_save, general.forceSave);

    link(save.history_image_fight_id, general.unitImageId);
    link(save.image_id, general.rImageId);
    link(save.image_change_occu_id, general.sImageVariant);
    link(save.consume_image_fight_id, general.fixedImageId);
    link(save.bust_style, general.bustStyle);
    link(save.style, general.actionPose);

    // The letters do not follow the record numbers: word a belongs to record 11 and word b to
    // record 10. Putting them in numeric order would swap the two in saves that exist already.
    link(save.mission_word_a, general.missionRecord11);
    link(save.mission_word_b, general.missionRecord10);
    link(save.mission_word_c, general.missionRecord13);
    link(save.mission_word_d, general.missionRecord14);
    link(save.mission_status, general.newMissionStatus);
    link(save.table_word_g, general.fallCount);
}

void linkPlaceAndOrders(auto& save, auto& general, auto link) {
    link(save.x, general.x);
    link(save.y, general.y);
    link(save.direction, general.direction);
    link(save.hide, general.battleState);
    link(save.side, general.side);
    link(save.spid_flag, general.colorSide);
    link(save.is_assist, general.enemyClass);
    link(save.init_word_a, general.startX);
    link(save.init_word_b, general.startY);

    link(save.init_mark, general.aiMode);
    link(save.spare_word_a, general.aiTargetId);
    link(save.spare_word_b, general.aiTargetX);
    link(save.spare_word_c, general.aiTargetY);
    // The five words are one limit: a round and the corners of a rectangle. They have to be kept
    // together, or a loaded general would combine a saved round with bounds from elsewhere.
    link(save.table_word_a, general.moveLimit.round);
    link(save.table_word_b, general.moveLimit.minX);
    link(save.table_word_c, general.moveLimit.minY);
    link(save.table_word_d, general.moveLimit.maxX);
    link(save.table_word_e, general.moveLimit.maxY);

    link(save.enemy_control_a, general.enemyControlRounds);
    link(save.enemy_control_b, general.enemyControlElapsed);
    link(save.friend_control_a, general.friendControlRounds);
    link(save.friend_control_b, general.friendControlElapsed);
    link(save.init_word_c, general.copySourceNumber);
    link(save.init_word_d, general.abilityScalePercent);
    link(save.init_word_i, general.reviveCountdown);
}

// Takes the states object of the general, not the general itself. The field names on the record
// side are no guide to the order: buff_flag_b, between state_957 and state_959, holds the state of
// buff 22.
void linkStates(auto& save, auto& states, auto link) {
    link(save.state_951, states.abilityState[0]);
    link(save.state_952, states.abilityState[1]);
    link(save.state_953, states.abilityState[2]);
    link(save.state_954, states.abilityState[3]);
    link(save.state_955, states.abilityState[4]);
    link(save.state_956, states.speedState);
    link(save.state_931, states.state931);
    link(save.state_932, states.state932);
    link(save.state_933, states.state933);
    link(save.state_934, states.state934);
    link(save.state_935, states.state935);
    link(save.state_936, states.state936);
    link(save.state_937, states.state937);
    link(save.state_957, states.buff21State);
    link(save.buff_flag_b, states.buff22State);
    link(save.state_959, states.buff23State);
    link(save.buff_state, states.abilityStateTier);
    link(save.battle_flag_b, states.extraAbnormalState);
    link(save.battle_word_c, states.weaknessPercent);
    link(save.battle_word_f, states.doomCountdown);
}

void linkBattleProgress(auto& save, auto& general, auto link) {
    link(save.acted, general.turn.actionFinished);
    // A load does not leave this value as it is: copyTo sets actionChosen once more, to whether
    // spid_enabled differs from 0.
    link(save.spid_enabled, general.turn.actionChosen);
    link(save.phase_word_a, general.turn.seid270ActionUsed);
    link(save.phase_word_b, general.turn.seid382ActionsLeft);
    link(save.battle_word_g, general.turn.moveStage);
    link(save.battle_word_j, general.turn.turnLoss);
    link(save.spid_word_a, general.turn.actedThisRound);
    link(save.spid_word_b, general.turn.hitsThisRound);
    link(save.spid_word_c, general.hitsThisBattle);
    link(save.ctor_word_a, general.extraActionTaken);

    link(save.battle_word_a, general.counters.deathShown);
    link(save.spid_word, general.counters.battleKills);
    link(save.battle_word_d, general.counters.lastStandUsed);
    link(save.battle_word_e, general.counters.countedAttacks);
    link(save.recover_word, general.counters.jointStrikeUses);
    link(save.init_word_e, general.counters.guardAreaCount);
    link(save.ctor_word_d, general.counters.emergencyHealCount);
    link(save.state_word_a, general.counters.resistCount);
    link(save.state_word_b, general.counters.resistCountInRound);
    link(save.state_word_c, general.counters.protectCount);
    link(save.state_word_d, general.counters.protectCountInRound);
    link(save.state_map_a, general.counters.protectCountByGeneral);
    link(save.state_map_b, general.counters.protectCountByGeneralInRound);
    link(save.int_map_c, general.counters.killStackCounts);

    link(save.hp_word, general.lasting.seid445First);
    link(save.hp_word_b, general.survivedAtOneHp);
    link(save.battle_word_h, general.growthDefeats);
    link(save.battle_word_i, general.growthAccumulated);
    link(save.init_word_f, general.seid538Count);
    link(save.init_word_g, general.seid539Count);
    link(save.init_word_h, general.seid540Count);
    link(save.init_long, general.seid588DamageTaken);
}

// The blocks battle_mods_a, b and c are flat arrays that hold several sets of five ability values
// one after another. The position in the array is the only thing that tells the sets apart, so a
// set number must not change once saves use it.
void linkAdjustments(auto& save, auto& gathered, auto link) {
    constexpr int kFive = AbilityValues::kCount;
    const auto linkFive = [&](auto& block, int set, auto& values) {
        // Set 2 starts at 2 * 5 = 10 and fills slots 10 to 14, in the order power, defence,
        // intelligence, explosion, fortune. This order is part of the save layout, and kCount has
        // to equal the number of pointers listed, or the sets would overlap or leave gaps.
        int next = set * kFive;
        for (auto* value : {&values.power, &values.defence, &values.intelligence, &values.explosion, &values.fortune}) {
            link(block[next++], *value);
        }
    };
    linkFive(save.battle_mods_a, 0, gathered.abilityCutFlat);
    linkFive(save.battle_mods_a, 1, gathered.abilityCutPercent);
    linkFive(save.battle_mods_b, 0, gathered.abilityGainPercent);
    // The first five words of this block are the gain percents linked just above, so the kill
    // stacks begin at slot 5.
    link.prefix(std::span(save.battle_mods_b).subspan(kFive), gathered.killStacks);
    linkFive(save.battle_mods_c, 0, gathered.revengePercent);
    linkFive(save.battle_mods_c, 1, gathered.revengeFlat);
    linkFive(save.battle_mods_c, 2, gathered.roundGrowthPercent);
    linkFive(save.battle_mods_c, 3, gathered.roundGrowthFlat);
    link(save.ctor_word_b, gathered.revengeTimes1);
    link(save.ctor_word_c, gathered.revengeTimes2);
    for (int index = 0; index < kFive; ++index) {
        // auto&& accepts a reference as well as a temporary from the subscript, and gives link a
        // named value to work on in either case.
        auto&& stolen = gathered.battleAdd[index];
        link(save.ability_steal[index], stolen);
    }
}

void linkEffectsAndSkills(auto& save, auto& general, auto link) {
    link(save.good_effect_word, general.effects.speedBonusSeid);
    link(save.set_hero_seid, general.ownSeids);
    link(save.consume_seid_map, general.seidItemList);
    link(save.super_cond_seids, general.superConditionSeids);
    // The rounds field is paired with superConditionMinusSeids and the params field with
    // superConditionMinusSeids2. The similarly named super_cond_params is not linked here, because
    // its pairs have to be converted to stacks; copyFrom and copyTo do that themselves.
    link(save.super_cond_seid_rounds, general.superConditionMinusSeids);
    link(save.super_cond_params_rounds, general.superConditionMinusSeids2);
    link.entries(save.buff_stacks, general.buffStacks);
    link.entries(save.buff_seids, general.buffSeidTypes);
    link.entries(save.learnt_skills, general.learnedSkills);
    link.prefix(save.skill_marks, general.skillUseRound);
    link.prefix(save.skill_used_marks, general.skillUseMarks);
    link.prefix(save.ConsumeSkill, general.bookSkills);
}

/// The fields that move unchanged in both directions.
void linkPlainFields(auto& save, auto& general, auto link) {
    linkIdentity(save, general, link);
    linkPlaceAndOrders(save, general, link);
    linkStates(save, general.states, link);
    linkBattleProgress(save, general, link);
    linkAdjustments(save, general.adjustments, link);
    linkEffectsAndSkills(save, general, link);
}

/// A load leaves these at the length that the general has given them, if it has.
constexpr std::pair<Saved::Words Saved::*, std::vector<int16_t> HistoryActor::*> kIdLists[] = {
    {&Saved::AcquisitionSeid, &HistoryActor::learnedSeids}, {&Saved::ConsumeSeid, &HistoryActor::seidList},
    {&Saved::seid_list_a, &HistoryActor::interimSeids},     {&Saved::seid_list_b, &HistoryActor::interimSeidRounds},
    {&Saved::ConsumeSpid, &HistoryActor::itemSpids},        {&Saved::ScriptSpid, &HistoryActor::learnedSpids},
    {&Saved::spids, &HistoryActor::equippedSpids},
};

// copyFrom cuts these texts to kTextBytes when it stores them; copyTo assigns them back as they
// stand.
constexpr std::pair<std::string Saved::*, std::string HistoryActor::*> kTexts[] = {
    {&Saved::text_a, &HistoryActor::customName},
    {&Saved::text_b, &HistoryActor::customJobName},
    {&Saved::text_c, &HistoryActor::customInfo},
    {&Saved::text_d, &HistoryActor::customJobInfo},
};

/// A masked number, which is reached through the general's accessors.
struct Number {
    // A pointer to the member of the record, so that one loop can go through fields of different
    // names.
    int32_t Saved::*field;
    // A plain function and not a member pointer, because some getters take an argument and others
    // take none; read gives them all this one shape.
    int (*get)(const HistoryActor&);
    // The restore loops pass the saved value first and 0 second.
    void (HistoryActor::*set)(int, int);
};

// Makes a plain function out of a getter and fixed arguments, so that its address can stand in a
// constexpr table: read<&H::GetCurPower, true> calls general.GetCurPower(true).
template <auto getter, auto... arguments>
int read(const HistoryActor& general) {
    return (general.*getter)(arguments...);
}

using H = HistoryActor;

// Kept apart from kNumbers because a load tests all five before it writes any of them, whereas the
// rows of kNumbers are written unconditionally.
constexpr Number kBaseAbilities[] = {
    {&Saved::base_power, read<&H::GetBasePower, false>, &H::SetBasepower},
    {&Saved::base_defence, read<&H::GetBaseDefence, false>, &H::SetBaseDefence},
    {&Saved::base_intellegence, read<&H::GetBaseIntellegence, false>, &H::SetBaseIntellegence},
    {&Saved::base_explosion, read<&H::GetBaseExplosion, false>, &H::SetBaseExplosion},
    {&Saved::base_fortune, read<&H::GetBaseFortune, false>, &H::SetBaseFortune},
};

// Both directions walk this table from top to bottom, so a new row needs nothing else in copyFrom
// or copyTo. On a load these setters run after the hit points and the base abilities have been
// restored, with the level first.
constexpr Number kNumbers[] = {
    {&Saved::level, read<&H::GetActorLv>, &H::SetActorLv},
    {&Saved::base_mp, read<&H::GetBaseMp>, &H::SetBaseMp},
    {&Saved::cur_mp, read<&H::GetCurMp>, &H::SetCurMp},
    {&Saved::base_speed, read<&H::GetBaseSpeed>, &H::SetBaseSpeed},
    {&Saved::power, read<&H::GetCurPower, true>, &H::SetCurpower},
    {&Saved::defence, read<&H::GetCurDefence, true>, &H::SetCurDefence},
    {&Saved::intellegence, read<&H::GetCurIntellegence, true>, &H::SetCurIntellegence},
    {&Saved::explosion, read<&H::GetCurExplosion, true>, &H::SetCurExplosion},
    {&Saved::fortune, read<&H::GetCurFortune, true>, &H::SetCurFortune},
    {&Saved::extra_power, read<&H::GetExtraPower, true>, &H::SetExtraPower},
    {&Saved::extra_defence, read<&H::GetExtraDefence, true>, &H::SetExtraDefence},
    {&Saved::extra_intellegence, read<&H::GetExtraIntellegence, true>, &H::SetExtraIntellegence},
    {&Saved::extra_explosion, read<&H::GetExtraExplosion, true>, &H::SetExtraExplosion},
    {&Saved::extra_fortune, read<&H::GetExtraFortune, true>, &H::SetExtraFortune},
    {&Saved::mirrow_power, read<&H::GetMirrowPower>, &H::SetMirrowPower},
    {&Saved::mirrow_defence, read<&H::GetMirrowDefence>, &H::SetMirrowDefence},
    {&Saved::mirrow_intellegence, read<&H::GetMirrowIntellegence>, &H::SetMirrowIntellegence},
    {&Saved::mirrow_explosion, read<&H::GetMirrowExplosion>, &H::SetMirrowExplosion},
    {&Saved::mirrow_fortune, read<&H::GetMirrowFortune>, &H::SetMirrowFortune},
    {&Saved::trainingPoints, read<&H::GetCurTrainingPoints>, &H::SetCurTrainingPoints},
    {&Saved::total_hurt_num, read<&H::GetCurTotalHurtNum>, &H::SetCurTotalHurtNum},
    {&Saved::single_hurt_num, read<&H::GetCurSingleHurtNum>, &H::SetCurSingleHurtNum},
    {&Saved::total_kill_num, read<&H::GetCurTotalKillNum>, &H::SetCurTotalKillNum},
    {&Saved::single_kill_num, read<&H::GetCurSingleKillNum>, &H::SetCurSingleKillNum},
    {&Saved::use_skill_num, read<&H::GetCurUseSkillNum>, &H::SetCurUseSkillNum},
    {&Saved::use_good_num, read<&H::GetCurUseGoodNum>, &H::SetCurUseGoodNum},
    {&Saved::is_end_type1, read<&H::GetCurIsEndType1>, &H::SetCurIsEndType1},
    {&Saved::is_end_type1a, read<&H::GetCurIsEndType1a>, &H::SetCurIsEndType1a},
    {&Saved::is_end_type2, read<&H::GetCurIsEndType2>, &H::SetCurIsEndType2},
    {&Saved::is_end_type3, read<&H::GetCurIsEndType3>, &H::SetCurIsEndType3},
    {&Saved::is_end_type4, read<&H::GetCurIsEndType4>, &H::SetCurIsEndType4},
    {&Saved::is_end_type5, read<&H::GetCurIsEndType5>, &H::SetCurIsEndType5},
    {&Saved::is_end_type6, read<&H::GetCurIsEndType6>, &H::SetCurIsEndType6},
    {&Saved::is_end_type8, read<&H::GetCurIsEndType8>, &H::SetCurIsEndType8},
    {&Saved::is_end_type9, read<&H::GetCurIsEndType9>, &H::SetCurIsEndType9},
    {&Saved::is_end_type10, read<&H::GetCurIsEndType10>, &H::SetCurIsEndType10},
    {&Saved::is_end_type11, read<&H::GetCurIsEndType11>, &H::SetCurIsEndType11},
    {&Saved::is_end_type12, read<&H::GetCurIsEndType12>, &H::SetCurIsEndType12},
};

/// A record without a name comes from a version that stored none, even if it has been rewritten since.
void restoreNames(const Saved& save) {
    // The names go into the shared table row of the general, not into the HistoryActor, so
    // everything that reads that row sees them. Without a row for the id nothing is restored.
    ActorAttr* row = qvData->dicHero.find(save.actor_id);
    if (!row || !save.hasName() || save.name.empty()) return;
    row->name = cutText(save.name, ActorAttr::kMaxNameBytes);
    // A record may have a full name but no parts; the row then keeps the first and last name it
    // had.
    if (!save.hasNameParts()) return;
    row->firstName = cutText(save.name_part_b, ActorAttr::kMaxNamePartBytes);
    row->lastName = cutText(save.name_part_c, ActorAttr::kMaxNamePartBytes);
}

/// A general that was saved as fallen stays fallen, whatever survival effects it has.
void restoreHp(const Saved& save, HistoryActor& general) {
    // The saved base is in place before the current value moves. That value is reached by a
    // difference: with 120 now and 0 saved, the change is -120. forceKill is raised for this one
    // call only and has to be lowered again, or it would still be set for later changes.
    general.SetBaseHp(save.base_hp);
    general.action.forceKill = 1;
    general.changeCurHp(save.cur_hp - general.GetCurHp());
    general.action.forceKill = 0;
}

/// Abilities this low mark a damaged record; the general then keeps those of its table row.
void restoreBaseAbilities(const Saved& save, HistoryActor& general) {
    // One low value rejects the whole group: 80, 75, 10, 60, 70 restores nothing because of the
    // 10, while 11 in its place would pass. The initial job and the face are then left alone too.
    constexpr int kImplausible = 10;
    if (std::ranges::any_of(kBaseAbilities, [&](const Number& number) { return save.*number.field <= kImplausible; }))
        return;
    // The job is asked of the general; history_occupation_id from the record is not used here.
    general.initialJobId = general.GetActorInitialJob();
    general.faceId = save.face_id;
    for (const Number& number : kBaseAbilities) (general.*number.set)(save.*number.field, 0);
}

/// Statuses are 0 or 1; many other values mean that the block is garbage.
void restoreMissions(const Saved& save, HistoryActor& general) {
    constexpr int kOddValuesTolerated = 10;
    // Works on a copy because the record is const. Up to ten odd values are passed on unchanged;
    // from the eleventh on, all statuses are set to 0, the plausible ones included.
    auto statuses = save.mission_end_ids;
    if (std::ranges::count_if(statuses, [](int status) { return status != 0 && status != 1; }) > kOddValuesTolerated) {
        statuses.fill(0);
    }
    general.SetCurMissionEndId(statuses.data());
}

}  // namespace

// Expects a freshly made record, since pair_map and super_cond_params are added to and not emptied
// first. The plain fields go first because they set actor_id, which the name lookup at the end
// needs.
void DSaveHistoryActor::copyFrom(const HistoryActor& actor) {
    linkPlainFields(*this, actor, Saving{});
    // These four are not among the plain fields because a load treats them specially: restoreHp
    // and restoreBaseAbilities decide what becomes of them.
    history_occupation_id = actor.initialJobId;
    face_id = static_cast<int16_t>(actor.faceId);
    base_hp = actor.GetBaseHp();
    cur_hp = actor.GetCurHp();
    for (const Number& number : kBaseAbilities) this->*number.field = number.get(actor);
    for (const Number& number : kNumbers) this->*number.field = number.get(actor);
    // The getter writes straight into the array of the record, so the array must have room for all
    // the statuses it delivers.
    actor.GetCurMissionEndId(mission_end_ids.data());

    weapon.copyFrom(actor.weapon);
    coat.copyFrom(actor.coat);
    assist_good.copyFrom(actor.assist);

    for (const auto& [field, member] : kIdLists) this->*field = actor.*member;
    hero_seids.assign(actor.effects.seidElements.begin(), actor.effects.seidElements.end());
    // A short list is padded up to kLeastHeroSeids; a longer one keeps its length.
    if (std::ssize(hero_seids) < kLeastHeroSeids) hero_seids.resize(kLeastHeroSeids);
    spid_int_list = actor.activatedSpids;
    // The element types differ, so the list is built from a range, which converts each element on
    // the way.
    stolen_values = std::vector<DSaveActorIDValueMap>(actor.stolenValues.begin(), actor.stolenValues.end());
    nested_map_a = actor.skillLinksReceived;
    nested_map_b = actor.skillLinksGiven;
    for (const auto& [target, counts] : actor.counters.continuousAttacks) pair_map[target] = {counts[0], counts[1]};
    for (const auto& [seid, stack] : actor.superConditionSeids2) super_cond_params[seid] = {stack.state, stack.count};

    for (const auto& [field, member] : kTexts) this->*field = cutText(actor.*member, kTextBytes);
    const ActorAttr& row = qvData->dicHero[actor_id];
    // These come from the table row, where restoreNames puts them back; the general's own
    // customName is saved separately among kTexts.
    name = row.name;
    name_part_b = row.firstName;
    name_part_c = row.lastName;
}

// Not const, because it corrects negative entries of spids in the record itself. The general has
// to be set up beforehand: the lengths of its lists and its activated special skills influence the
// result.
void DSaveHistoryActor::copyTo(HistoryActor* actor) {
    restoreNames(*this);
    // as_const makes the record side read-only, so a pair linked the wrong way round fails to
    // compile instead of overwriting the save.
    linkPlainFields(std::as_const(*this), *actor, Loading{});
    // Has to come after the plain fields, which write the raw value to the same member.
    actor->turn.actionChosen = spid_enabled != 0;
    restoreHp(*this, *actor);
    restoreBaseAbilities(*this, *actor);
    for (const Number& number : kNumbers) (actor->*number.set)(this->*number.field, 0);
    restoreMissions(*this, *actor);

    weapon.copyTo(&actor->weapon);
    coat.copyTo(&actor->coat);
    assist_good.copyTo(&actor->assist);

    // Must run before the loop over kIdLists, which hands spids to equippedSpids. An entry of -1
    // becomes 0.
    for (int16_t& spid : spids) spid = std::max<int16_t>(spid, 0);
    const auto restoreList = [](const Words& saved, auto& list) {
        // Only an empty list takes the saved length. A list of four stays at four even if six were
        // saved.
        if (list.empty()) list.resize(saved.size());
        transferPrefix(saved, list);
    };
    for (const auto& [field, member] : kIdLists) restoreList(this->*field, actor->*member);
    // Handled outside the table because seidElements lies inside effects, which a pointer to a
    // member of HistoryActor of that type does not reach.
    restoreList(hero_seids, actor->effects.seidElements);
    // Setting the general up has already activated its unconditional special skills.
    for (int index : spid_int_list) {
        // Adds only what is not there yet: with 3 active and 3 and 7 saved, the list ends as 3, 7.
        // Entries that the save lacks stay active.
        if (std::ranges::count(actor->activatedSpids, index) == 0) actor->activatedSpids.push_back(index);
    }
    actor->stolenValues.assign(stolen_values.begin(), stolen_values.end());
    // Saved links replace those under the same key, but other keys already in the general remain.
    // The two maps below are emptied first and so end up holding just what was saved.
    for (const auto& [caster, links] : nested_map_a) actor->skillLinksReceived[caster] = links;
    for (const auto& [target, links] : nested_map_b) actor->skillLinksGiven[target] = links;
    actor->counters.continuousAttacks.clear();
    for (const auto& [target, counts] : pair_map)
        actor->counters.continuousAttacks[target] = {counts.first, counts.second};
    actor->superConditionSeids2.clear();
    // The order matches copyFrom: first is the state, second the count.
    for (const auto& [seid, stack] : super_cond_params) actor->superConditionSeids2[seid] = {stack.first, stack.second};

    for (const auto& [field, member] : kTexts) actor->*member = this->*field;
}
