/*
 * Sorts the strategy table into the lists that the views show for one general. The constructor
 * gathers once what the general's special effects name, and the private tests combine that with
 * the general's live state when a list is asked for. Special effects that change later therefore
 * need a new object, while a new level or job shows at the next call. The lists hold pointers into
 * `qvData->dicSkill` and own nothing.
 */
#include "screens/classic/generals/facts/StrategyLists.h"

#include <algorithm>
#include <ranges>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

// Values up to 899 name one strategy, and larger ones name a type; 999 also stands for all of
// them.
constexpr int kEveryStrategy = 999, kLastStrategyNumber = 899;

// The setting counts from 1 and `skid` from 0: with a setting of 301, the treasures start at
// `skid` 300.
bool isTreasureStrategy(const SkillAttr& skill) {
    return modConst->IS_TREASURE_SKILL && skill.skid >= modConst->TREASURE_SKILL_NUM - 1;
}

}  // namespace

StrategyLists::StrategyLists(HistoryActor& general) : general_(general) {
    // Without this value nothing is collected, so `isNamed` is false for every strategy and
    // `treasures` comes out empty.
    if (!general.effects.seid306Value) return;
    for (const int seid : general.effects.seidSkillSlots) {
        if (seid == 0) continue;
        for (const int value : qvData->dicSeid.rowOrEmpty(seid).special_effe) collect(value);
    }
}

// Zeros and duplicates are dropped, and the list stops growing at the smaller of table size and
// `MAX_SKILL_NUM`. The flag for all strategies is set before that limit is tested, so a full list
// can't lose it.
void StrategyLists::collect(int value) {
    if (value == kEveryStrategy) namesAll_ = true;
    const int room = std::min(qvData->dicSkill.size(), modConst->MAX_SKILL_NUM);
    if (value != 0 && std::ssize(named_) < room && std::ranges::count(named_, value) == 0)
        named_.push_back(static_cast<int16_t>(value));
}

bool StrategyLists::isNamed(const SkillAttr& skill) const {
    return namesAll_ || std::ranges::any_of(named_, [&](int value) {
               // A value of 12 matches `skid` 11, and 905 matches the strategies whose
               // `skill_type` is 905.
               return value <= kLastStrategyNumber ? value - 1 == skill.skid : value == skill.skill_type;
           });
}

bool StrategyLists::isGranted(const SkillAttr& skill) const {
    return !(general_.side == Side::Enemy && skill.enemy_strict) && isNamed(skill);
}

bool StrategyLists::isReplaced(const SkillAttr& skill) const {
    return general_.checkSeidIsReplaced(skill.skid, SeidReplacement::kSkills);
}

bool StrategyLists::hasLearnt(const SkillAttr& skill) const {
    // An entry marked 0 counts as not learnt, so finding the key is not enough.
    const auto mark = general_.learnedSkills.find(skill.skid);
    return mark != general_.learnedSkills.end() && mark->second != 0;
}

// Gives 0 where the job doesn't teach the strategy, which is why callers ask for a level of at
// least 1.
int StrategyLists::learningLevel(int row) const {
    const auto& levels = qvData->jobSkillMap.rowOrEmpty(general_.jobId);
    const auto level = levels.find(row);
    return level == levels.end() ? 0 : level->second;
}

StrategyLists::Skills StrategyLists::known() const {
    Skills skills;
    for (const SkillAttr& skill : qvData->dicSkill)
        if (!isTreasureStrategy(skill) && (hasLearnt(skill) || general_.CanUseSkill(skill.skid) || isGranted(skill)))
            skills.push_back(&skill);
    return skills;
}

StrategyLists::Skills StrategyLists::bySource(bool followReplacements) const {
    Skills skills;
    const auto add = [&](int row) {
        const SkillAttr* skill = qvData->dicSkill.find(row);
        // A row that the table lacks is skipped. The replacement test sits here so that it covers
        // every source, the strategies a swap brings in included.
        if (skill && !(followReplacements && isReplaced(*skill))) skills.push_back(skill);
    };
    for (const SkillAttr& skill : qvData->dicSkill)
        if (!isTreasureStrategy(skill) && isGranted(skill)) add(skill.skid);
    for (const SkillAttr& skill : qvData->dicSkill)
        if (!isTreasureStrategy(skill) && (general_.skinGetSkill(skill.skid) || general_.CanUseSkill(skill.skid)))
            add(skill.skid);
    for (const int number : std::views::values(qvData->illustrateSkillAdds)) add(number - 1);
    if (const JobSkill* job =
            qvData->dicJobSkill.findIf([&](const JobSkill& j) { return j.jobid == general_.jobId; })) {
        for (const int number : job->skid)
            if (const int level = learningLevel(number - 1); level >= 1 && general_.GetActorLv() >= level)
                add(number - 1);
    }
    if (const auto& swap = general_.lasting.seidReplacement;
        followReplacements && swap && swap->type == SeidReplacement::kSkills)
        for (const int number : swap->seidafter) add(number - 1);
    return skills;
}

std::vector<StrategyLists::Future> StrategyLists::toLearn() const {
    std::vector<Future> skills;
    for (const SkillAttr& skill : qvData->dicSkill)
        if (const int level = learningLevel(skill.skid);
            level >= 1 && general_.GetActorLv() < level && !hasLearnt(skill))
            skills.push_back({&skill, level});
    return skills;
}

StrategyLists::Skills StrategyLists::treasures(bool followReplacements) const {
    const bool onlyCastable = history->peekVar(Var::OnlyCastableSkills) != 0;
    Skills skills;
    for (const SkillAttr& skill : qvData->dicSkill) {
        if (!isTreasureStrategy(skill) || !isNamed(skill) || (followReplacements && isReplaced(skill))) continue;
        // A strategy that revives must be castable in any case; the others only when the variable
        // asks for it.
        if ((onlyCastable || skill.seid == SkillKind::ReviveGeneral) && !skill.BeingAbleToCastSpells(&general_))
            continue;
        skills.push_back(&skill);
    }
    return skills;
}
