/*
 * Fills a module's constants in two stages and answers level-up costs from them. `loadConfig` lays
 * the file's values over the defaults and then caps the list sizes; `InitConfig` needs the skill
 * tables in `qvData` and raises the counts to fit them.
 */
#include "data/ModConst.h"

#include <algorithm>

#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/ConfigKeys.h"
#include "data/ModConstKeys.h"
#include "platform/engine/system/Log.h"

namespace {

using mod_const_keys::kIntegers;
using mod_const_keys::kShortIntegers;
using mod_const_keys::kTexts;

/// Counts that size the game's lists. One beyond the id space can only come from a damaged file, and would ask for
/// gigabytes; it is cut to the id space.
constexpr int ModConst::*kCounts[] = {
    &ModConst::MAX_SHOP_GOOD_NUM,  &ModConst::MAX_OWN_ARMY_NUM,   &ModConst::MAX_FRIEND_ARMY_NUM,
    &ModConst::MAX_ENEMY_ARMY_NUM, &ModConst::MAX_ACTOR_ATTR_NUM, &ModConst::MAX_SKILL_NUM,
    &ModConst::WEAPON_NUM,         &ModConst::COAT_NUM,           &ModConst::OLD_GOOD_NUM,
    &ModConst::MAX_ABILITY_NUM,
};
constexpr int kMostCount = 65535;

void limitCounts(ModConst& constants) {
    for (const auto count : kCounts) {
        if (constants.*count <= kMostCount) continue;
        engine::log::warn("const.json: a count of {} is cut to {}", constants.*count, kMostCount);
        constants.*count = kMostCount;
    }
}

// Level 1 reads row 0. A level above `maxLevel` takes the fallback even if the table has a row for
// it, as does level 0, whose row would be -1.
int levelExp(const NumberList& table, int level, int maxLevel, int fallback) {
    const int* entry = level <= maxLevel ? table.find(level - 1) : nullptr;
    return entry ? *entry : fallback;
}

}  // namespace

void ModConst::loadConfig() {
    const Json::Value document = config::parse(ChessReadFile("json/const.json"));
    const Json::Value& keys = js::at(document, 0);

    config::apply(keys, kIntegers, *this);
    config::apply(keys, kTexts, *this);
    for (const auto& key : kShortIntegers) {
        // Starts from the current value, so a missing key leaves the member as it was.
        int value = this->*key.member;
        config::apply(keys, key.name, value);
        this->*key.member = static_cast<int16_t>(value);
    }

    // The default of 2 goes in as 3 and comes back as 2 without a key; a 5 in the file gives 4.
    int steps = MAX_GOOD_STEP + 1;
    config::apply(keys, mod_const_keys::kGoodSteps, steps);
    MAX_GOOD_STEP = steps - 1;

    const Json::Value& poisonCap = js::member(keys, mod_const_keys::kPoisonCap);
    if (poisonCap.isNumeric()) MAX_POISON_HURT = js::asInt64(poisonCap);
    // Comes last, so that it sees the counts the file has set.
    limitCounts(*this);
}

void ModConst::InitConfig() {
    // The rows hold their image numbers minus 1.
    for (const SkillAttr& skill : qvData->dicSkill) {
        // The cast wraps at 16 bits: an imgid of 4 gives 5, but -1 or 65535 gives 0 and raises
        // nothing.
        skillImageCount = std::max<int>(skillImageCount, static_cast<uint16_t>(skill.imgid + 1));
    }
    for (const SkillActAttr& animation : qvData->dicSkillAct) {
        skillActImageCount = std::max(skillActImageCount, animation.imageid + 1);
    }
    // Only ever raised: with 80 skills a limit of 100 stays, with 120 it becomes 120.
    MAX_SKILL_NUM = std::max(MAX_SKILL_NUM, qvData->dicSkill.size());
}

// An unknown kind costs 0 rather than a fallback.
int ModConst::getLevelExp(int kind, int level) const {
    switch (kind) {
        case kGeneralLevel: return levelExp(qvData->levelExpA, level, MAX_ACTOR_LEVEL, NEW_ACTOR_UPGRADE_EXPERIENCE);
        case kPlainItemLevel:
            return levelExp(qvData->levelExpB, level, MAX_GOOD_LEVEL, NEW_GENERAL_ITEM_UPGRADE_EXPERIENCE);
        case kSpecialItemLevel:
            return levelExp(qvData->levelExpC, level, MAX_SPECIAL_GOOD_LEVEL, NEW_SPECIAL_ITEM_UPGRADE_EXPERIENCE);
        default: return 0;
    }
}
