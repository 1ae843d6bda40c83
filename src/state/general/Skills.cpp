/*
 * Decides which skills a general has and how its effects change them. UpdateSkills rebuilds
 * learnedSkills from job, skins, illustrations and equipped spids, while checkSkillIsExist works
 * out its answer from the present effects, books, skins and job. Effects are filed by id into
 * fixed slots, and the queries read their numbers from the effect table at each call. Skills are
 * rows counted from 0 inside the code but row + 1 in the tables, so conversions by one occur
 * throughout.
 */
#include <algorithm>
#include <span>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "state/HistoryActor.h"

namespace {

// An effect names skills by row + 1, by skill type, or all at once.
constexpr int kLastSkillNumber = 899, kEverySkill = 999;

using Slots = std::span<const int16_t>;

const NumberList& numbersOf(int seid) {
    return qvData->dicSeid.rowOrEmpty(seid).special_effe;
}

/// The numbers of all the effects in the slots, in order.
std::vector<int> numbersIn(Slots slots) {
    std::vector<int> numbers;
    for (int seid : slots) {
        if (seid != 0) numbers.insert(numbers.end(), numbersOf(seid).begin(), numbersOf(seid).end());
    }
    return numbers;
}

// A slot of 0 is free. When none is left the id is dropped without notice. The same id may fill
// several slots, and sumForSkillType then counts it each time.
void putInFreeSlot(std::span<int16_t> slots, int id) {
    if (const auto slot = std::ranges::find(slots, 0); slot != slots.end()) *slot = static_cast<int16_t>(id);
}

// Stops at the id itself or at the first free entry, so learning something twice changes nothing.
// A full list ignores new ids. The room of 50 applies to lists that start empty, such as
// learnedSeids after a reset; learnedSpids already has its 100 slots.
void learn(std::vector<int16_t>& known, int id) {
    constexpr int kRoom = 50;
    if (known.empty()) known.resize(kRoom);
    const auto entry = std::ranges::find_if(known, [&](int held) { return held == id || held == 0; });
    if (entry != known.end()) *entry = static_cast<int16_t>(id);
}

/// These effects list pairs of skill type and amount.
int sumForSkillType(Slots slots, int skillType) {
    int sum = 0;
    for (int seid : slots) {
        if (seid == 0) continue;
        const NumberList& numbers = numbersOf(seid);
        // The numbers 3, 10, 999, 5 give 15 for skill type 3 and 5 for every other type. A last
        // number without a partner is skipped.
        for (int i = 0; i + 1 < numbers.size(); i += 2) {
            if (numbers[i] == kEverySkill || numbers[i] == skillType) sum += numbers[i + 1];
        }
    }
    return sum;
}

/// The skills with that casting limit among those that the general's effects name.
std::vector<int> namedSkills(const HistoryActor& general, int limit) {
    std::vector<int> skills;
    for (int number : numbersIn(general.effects.seidSkillSlots)) {
        // Numbers are read as row + 1 here; those without a skill row are passed over.
        const SkillAttr* skill = qvData->dicSkill.find(number - 1);
        if (skill && skill->skill_limit == limit) skills.push_back(number - 1);
    }
    return skills;
}

bool isMarked(const std::vector<uint8_t>& bySkill, int skill) {
    return skill >= 0 && skill < std::ssize(bySkill) && bySkill[skill] != 0;
}

bool isBarredToEnemy(const HistoryActor& general, int skill) {
    return general.side == Side::Enemy && qvData->dicSkill[skill].enemy_strict != 0;
}

/// The skills that the general's job has taught by that level, in ascending order.
std::vector<int> jobSkills(const HistoryActor& general, int level) {
    std::vector<int> skills;
    for (const auto& [skill, needed] : qvData->jobSkillMap.rowOrEmpty(general.jobId)) {
        // A needed level below 1 means that the job does not teach the skill by level.
        if (needed >= 1 && level >= needed) skills.push_back(skill);
    }
    return skills;
}

// A skin of the kWorksUnworn type only has to name the general. Any other must be worn alone and,
// with SKIN_LINK_SEID_AND_TYPE at 1, name the general as well.
bool skinTeaches(const HistoryActor& general, const HeroSkin& skin) {
    const bool named = general.timesNamedBy(skin) > 0;
    if (skin.type == ActorSkin::kWorksUnworn) return named;
    return general.wearsSkinAlone(skin) && (modConst->SKIN_LINK_SEID_AND_TYPE != 1 || named);
}

bool effectsGrant(const HistoryActor& general, int skill) {
    if (general.effects.seid306Value == 0 || isBarredToEnemy(general, skill)) return false;
    std::vector<int> named;
    for (int number : numbersIn(general.effects.seidSkillSlots)) {
        // The number for every skill grants at once, even if a 0 came before it.
        if (number == kEverySkill) return true;
        if (std::ssize(named) < modConst->MAX_SKILL_NUM && std::ranges::count(named, number) == 0)
            named.push_back(number);
    }
    // Only numbers ahead of the first 0 count. Up to 899 a number is a row + 1, so 12 grants row
    // 11; above that it is compared with the skill's type.
    return std::any_of(named.begin(), std::ranges::find(named, 0), [&](int number) {
        return number == (number <= kLastSkillNumber ? skill + 1 : qvData->dicSkill[skill].skill_type);
    });
}

}  // namespace

void HistoryActor::UpdateSkills() {
    learnedSkills.clear();
    for (int skill : jobSkills(*this, GetActorLv())) {
        // The bar on enemies applies to the job's skills only; the sources below add theirs
        // regardless of side.
        if (!isBarredToEnemy(*this, skill)) learnedSkills[skill] = 1;
    }
    for (int skinNumber : BattleControler::getOwnDicSkinGoods()) {
        const HeroSkin& skin = qvData->heroSkin[skinNumber - 1];
        if (!skinTeaches(*this, skin)) continue;
        for (int number : skin.skill) {
            if (number != 0) learnedSkills[number - 1] = 1;
        }
    }
    // These are added for whichever general is updated, without a condition.
    for (const auto& [key, number] : qvData->illustrateSkillAdds) learnedSkills[number - 1] = 1;

    constexpr size_t kSpidsThatTeach = 3;
    for (size_t i = 0; i < std::min(kSpidsThatTeach, equippedSpids.size()); ++i) {
        if (equippedSpids[i] == 0) continue;
        // Only the first three equipped spids teach, each through the first number of its first
        // effect.
        const int number = numbersOf(qvData->dicSpid[equippedSpids[i] - 1].seid[0])[0];
        if (number != 0) learnedSkills[number - 1] = 1;
    }
}

// Teaches at most one skill per call, the lowest row not yet learned, and returns that row or -1.
// Calling it again moves on to the next one.
int HistoryActor::UpdateOneSkill(int extraLevels) {
    for (int skill : jobSkills(*this, GetActorLv() + extraLevels)) {
        if (!qvData->dicSkill.inRange(skill) || learnedSkills[skill] != 0) continue;
        learnedSkills[skill] = 1;
        return skill;
    }
    return -1;
}

bool HistoryActor::skinGetSkill(int skill) {
    return !skinsBanned() && std::ranges::any_of(BattleControler::ownDicSkinGoods, [&](int number) {
        const HeroSkin& skin = qvData->heroSkin[number - 1];
        return skin.skill.contains(skill + 1) && skinTeaches(*this, skin);
    });
}

bool HistoryActor::checkSkillIsExist(int skid) {
    const int skill = skid - 1;
    // A replaced skill is gone even if job, skin or effect would grant it, so this comes before
    // all the sources.
    if (!qvData->dicSkill.inRange(skill) || checkSeidIsReplaced(skill, SeidReplacement::kSkills)) return false;

    // Treasure skills cannot come from effects, skins or books, only from the job or a
    // replacement. The setting is a row + 1: 200 makes row 199 the first of them.
    const bool isTreasureSkill = modConst->IS_TREASURE_SKILL != 0 && skill >= modConst->TREASURE_SKILL_NUM - 1;
    if (!isTreasureSkill && (effectsGrant(*this, skill) || skinGetSkill(skill) || CanUseSkill(skill))) return true;
    if (std::ranges::count(jobSkills(*this, GetActorLv()), skill) > 0) return true;
    // The replacement list holds numbers, so it is searched for skid and not for the row.
    return lasting.seidReplacement && std::ranges::count(lasting.seidReplacement->seidafter, skid) > 0;
}

// Returns the first NeverOnce skill without a use mark, or 0 when none is left.
int HistoryActor::TrySkillAuto() {
    for (int skill : namedSkills(*this, SkillLimit::NeverOnce)) {
        if (!isMarked(skillUseMarks, skill)) return skill;
    }
    return 0;
}

std::vector<int> HistoryActor::GetDeadWords() {
    return namedSkills(*this, SkillLimit::Never);
}

// Files the effect by its type; effects of other types are ignored.
void HistoryActor::GetExtraSkill(int seid) {
    const auto type = static_cast<Effect>(qvData->dicSeid.rowOrEmpty(seid).type);
    if (type == Effect::GrantSkills) putInFreeSlot(effects.seidSkillSlots, seid);
    if (type == Effect::ExtraSkill) putInFreeSlot(effects.extraSkillSeids, seid);
}

bool HistoryActor::CanUseSkill(int skill) const {
    return isMarked(bookSkills, skill);
}

void HistoryActor::AddSkillMustDefence(int seid) {
    putInFreeSlot(effects.skillMustDefence, seid);
}

void HistoryActor::AddSkillAssistHit(int seid) {
    putInFreeSlot(effects.skillAssistHit, seid);
}

void HistoryActor::AddSkillAssistDefence(int seid) {
    putInFreeSlot(effects.skillAssistDefence, seid);
}

void HistoryActor::AddSkillReinforce(int seid) {
    putInFreeSlot(effects.skillReinforce, seid);
}

void HistoryActor::AddSkillWeaken(int seid) {
    putInFreeSlot(effects.skillWeaken, seid);
}

bool HistoryActor::SkillMustDefenceCanDefence(const SkillAttr* skill) {
    return std::ranges::any_of(numbersIn(effects.skillMustDefence), [&](int number) {
        // An effect may name every skill, a skill type or a single skill by its row + 1.
        return number == kEverySkill || number == skill->skill_type || number == skill->skid + 1;
    });
}

int HistoryActor::getSkillAssistHitValue(int skillType) {
    return sumForSkillType(effects.skillAssistHit, skillType);
}

int HistoryActor::getSkillAssistDefenceValue(int skillType) {
    return sumForSkillType(effects.skillAssistDefence, skillType);
}

int HistoryActor::getSkillReinforce(int skillType) {
    return sumForSkillType(effects.skillReinforce, skillType);
}

int HistoryActor::getSkillWeaken(int skillType) {
    return sumForSkillType(effects.skillWeaken, skillType);
}

void HistoryActor::learnSeid(int seid) {
    learn(learnedSeids, seid);
}

void HistoryActor::learnSpid(int spid) {
    learn(learnedSpids, spid);
}
