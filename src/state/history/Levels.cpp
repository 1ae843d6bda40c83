/*
 * Works out the levels that the game measures itself by: averages and limits for generals, the
 * base level of a battle and the levels of the player's items. averageOfBest is the common core,
 * applied to the army or to the own side in battle. SpecialCalcBaseLevel stores the average of the
 * army's best three, from which CalcUserGoodLevel derives a step and a level for plain items and
 * one level for special ones.
 */
#include <algorithm>
#include <numeric>

#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kFixedEditionMaxLevel = 50;
constexpr int kBestOfSide = 4;
constexpr int kBestOfArmy = 3;

/// The average level of the best `count` generals, or of all when there are fewer.
int averageOfBest(const std::vector<HistoryActor*>& generals, int count) {
    std::vector<int> levels;
    for (const HistoryActor* general : generals) levels.push_back(general->GetActorLv());
    std::ranges::sort(levels, std::greater{});
    // Keeps the range inside the vector. For levels 10, 8, 6 and 1, a count of 3 gives 24 / 3 = 8;
    // without any generals the result is 0.
    count = std::clamp<int>(count, 0, levels.size());
    return divideOrZero(std::accumulate(levels.begin(), levels.begin() + count, 0), count);
}

bool spans(const NumberList& ids, int id) {
    // Looks at the two ends alone, so the ids have to ascend, and an id missing between them still
    // counts as inside.
    return !ids.empty() && id >= ids[0] && id <= ids[ids.size() - 1];
}

/// Plain items come in families of consecutive ids, one for each step.
int idAtStep(const NumberList& ids, int id, int step) {
    // With a highest step of 2 a family has three ids: from a first id of 10, 14 is at step 1, so
    // step 2 is 14 + 2 - 1 = 15.
    return id + step - remainderOrSelf(id - ids[0], modConst->MAX_GOOD_STEP + 1);
}

int plainItemAtStep(int id, int step) {
    if (spans(qvData->defaultGoodsA, id)) {
        const int moved = idAtStep(qvData->defaultGoodsA, id, step);
        if (moved != id) engine::log::debug("new test_good_id = {}", moved);
        return moved;
    }
    return spans(qvData->defaultGoodsB, id) ? idAtStep(qvData->defaultGoodsB, id, step) : id;
}

}  // namespace

int History::GetArmyAveLevel() const {
    const auto members = armyActors();
    return members.empty() ? 1 : averageOfBest(members, army.size());
}

int History::GetArmyMaxLevel() const {
    return std::max(averageOfBest(armyActors(), 1), 1);
}

int History::getMaxLevel() {
    return modConst->EDITION_FIXED_LEVEL ? kFixedEditionMaxLevel : GetMaxActorLevel();
}

int History::GetMaxActorLevel() {
    const int level = var(Var::MaxActorLevel);
    return level >= 1 ? level : modConst->MAX_ACTOR_LEVEL;
}

int History::GetMaxEnemyLevel() {
    const int level = var(Var::MaxEnemyLevel);
    return level >= 1 ? level : modConst->ENEMY_MAX_LEVEL;
}

int History::GetMaxActorAttrNum(int value) const {
    // A value above the configured maximum becomes its own limit.
    return std::max(value, modConst->MAX_ACTOR_ATTR_NUM);
}

int History::getBaseLevel(int count) const {
    return averageOfBest(battle_own.items(), count);
}

void History::CalcBaseLevel() {
    if (var(Var::FixedLevelMode) == 1) {
        base_level = var(Var::FixedLevel) + 1;
        return;
    }
    // A count of the whole side or more selects nothing: with six generals, 2 takes the best two,
    // but 6 falls through to the next rule.
    const auto selectsSome = [this](Var count) { return var(count) >= 1 && var(count) < battle_own.size(); };
    int count = battle_own.size();
    if (modConst->EDITION_DISPLACE_OCCUPANT && selectsSome(Var::EditionBaseLevelCount))
        count = var(Var::EditionBaseLevelCount);
    else if (selectsSome(Var::BaseLevelCount))
        count = var(Var::BaseLevelCount);
    else if (modConst->EDITION_KEEP_ABILITIES || modConst->EDITION_VARIANT_RULES)
        count = kBestOfSide;
    base_level = getBaseLevel(count);
}

void History::SpecialCalcBaseLevel() {
    // An empty army keeps the earlier special_base_level, and the items are then worked out from
    // that.
    if (!army.empty()) special_base_level = averageOfBest(armyActors(), kBestOfArmy);
    if (special_base_level >= 1) CalcUserGoodLevel();
}

void History::CalcUserGoodLevel() {
    const ModConst& rules = *modConst;
    const int strength = special_base_level;

    // Strength 45 with a class of 20 gives step 2 and remainder 5; a default level of 5 then makes
    // the plain level 5 / 5 + 1 = 2.
    int step = divideOrZero(strength, rules.NEW_EQUIPMENT_CLASS);
    int plainLevel = static_cast<uint8_t>(
        divideOrZero(remainderOrSelf(strength, rules.NEW_EQUIPMENT_CLASS), rules.NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL) +
        1);
    if (step > rules.MAX_GOOD_STEP) {
        step = rules.MAX_GOOD_STEP;
        plainLevel = rules.MAX_GOOD_LEVEL;
    }
    const int specialLevel =
        std::min<int>(static_cast<uint8_t>(divideOrZero(strength, rules.NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL) + 1),
                      rules.MAX_SPECIAL_GOOD_LEVEL);

    // With this setting the plain items in the store stay as they are; the members' default
    // equipment below is updated regardless.
    constexpr int kSpecialItemsOnly = 2;
    for (const auto& good : goods) {
        const GoodAttr* attr = good->getGoodAttr();
        if (!attr || attr->useItem) continue;
        if (attr->isSpecial() || attr->itid == GoodAttr::kAssistType)
            good->init(good->GetGoodID(), specialLevel);
        else if (rules.SPECIAL_CALC_GOOD_LEVEL != kSpecialItemsOnly)
            good->init(plainItemAtStep(good->GetGoodID(), step), plainLevel);
    }
    for (HistoryActor* member : armyActors()) member->updateDefaultGoodLevel(plainLevel, specialLevel);
}
