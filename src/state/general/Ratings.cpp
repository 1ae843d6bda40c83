/*
 * Computes the figures by which a general is judged: its largest ability, its battle value, the
 * ceiling of its base abilities and the abilities as shown with their states. The ability getters
 * all go through abilityWithState, which applies the state's percentage to the real ability.
 * getTotalAbiByType is the entry by code, and the missions use it too. The ratings read worn
 * items, skins and effects at the time of the call and keep no result.
 */
#include <algorithm>

#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// Items without a category have no battle value.
int itemRating(int itemId) {
    const GoodAttr& item = qvData->dicItem[itemId];
    return item.itype != 0 ? item.battle_value : 0;
}

}  // namespace

int HistoryActor::largestBasicAbility(bool withExtra) {
    // A defence this high can only have been tampered with.
    constexpr int kPlausibleDefence = 60000;
    // This has to precede the loop, which reads the current abilities that InitAbility sets up.
    if (modConst->EDITION_UNCAPPED == 0 && GetCurDefence() > kPlausibleDefence) InitAbility(false);

    int largest = 0;
    for (int index = 0; index < AbilityValues::kCount; ++index) {
        const int base = baseAbility(index);
        const int grade = jobGrowthGrade(index);
        int value = currentAbility(index);
        // The first rule that applies wins. The override is a least growth grade and helps only
        // jobs below it: base 50, grade 2, override 3 and level 10 give 50 + 3 * 10 = 80. Next
        // comes a fixed grade for all jobs, then a fresh calculation from the job's own grade,
        // which alone can include the extra points. Otherwise the current value stands.
        if (grade < effects.growthOverride) {
            value = base + effects.growthOverride * GetActorLv();
        } else if (effects.growthGradeOverride != 0) {
            value = base + adjustAbility(effects.growthGradeOverride, base) * GetActorLv();
        } else if (effects.recalcAbilityFlag != 0) {
            value = base + adjustAbility(grade, base) * GetActorLv() + (withExtra ? extraAbility(index) : 0);
        }
        largest = std::max(largest, value + goodsAbility(index));
    }
    return largest;
}

int HistoryActor::getBasicsMAXAbility() {
    return largestBasicAbility(false);
}

int HistoryActor::getBasicsMAXAbilityNew() {
    return largestBasicAbility(true);
}

// The code is the ability index + 1. The worn items' quality limits for that code are added up,
// and a sum below 1 becomes 100. A code outside the abilities yields the allowance alone. With a
// table value of 80, halving on and no limits, the result is 40 + 100 = 140.
int HistoryActor::GetMaxExtraAbility(int code, bool) const {
    constexpr int kDefaultAllowance = 100;
    int allowance = 0;
    for (const HistoryGood* item : {&weapon, &coat, &assist}) {
        if (item->isEmpty()) continue;
        const auto& limits = qvData->qualityGuoziLimit.rowOrEmpty(item->getGualityNum());
        if (const auto limit = limits.find(code); limit != limits.end()) allowance += limit->second;
    }
    if (allowance < 1) allowance = kDefaultAllowance;

    if (code < 1 || code > AbilityValues::kCount) return allowance;
    return tableAbility(qvData->dicHero[actorId], code - 1) / (modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1) + allowance;
}

int HistoryActor::getBattleValue() {
    int rating = 0;
    for (const HistoryGood* item : {&weapon, &coat, &assist}) {
        if (item->isEmpty()) continue;
        for (int accessory : item->getGoodsAccessory()) rating += itemRating(accessory - 1);
        rating += itemRating(item->GetGoodID());
    }

    // A skin counts through its item as soon as it lists this general's number; whether it is worn
    // is not asked.
    for (int number : BattleControler::getOwnDicSkinGoods()) {
        const HeroSkin& skin = qvData->heroSkin[number - 1];
        if (skin.usehero.contains(actorId + 1)) rating += itemRating(skin.good_id);
    }

    // Effects are rated from one of two sources, never both. In seidItemList an item held at two
    // positions counts twice, and its power field is the effect number tested for replacement.
    if (modConst->SEIDLIST_TO_ITEMLIST == 1) {
        for (const auto& [position, itemId] : seidItemList) {
            const GoodAttr& item = qvData->dicItem[itemId];
            if (itemId == 0 || item.power == 0 || checkSeidIsReplaced(item.power, SeidReplacement::kEffects)) continue;
            rating += item.battle_value;
        }
        return rating;
    }
    for (int seid : seidList) {
        // The first 0 ends the list, so entries behind it are not rated.
        if (seid == 0) break;
        const GoodAttr* item = qvData->dicItemMap2.rowOrEmpty(seid);
        if (item && !checkSeidIsReplaced(seid, SeidReplacement::kEffects)) rating += item->battle_value;
    }
    return rating;
}

/// The ability as the screens show it. From a certain tier of weakening on, a raised state no longer shows.
int HistoryActor::abilityWithState(int index) {
    const int64_t real = getRealAbility(index, false, nullptr);
    const int state = states.abilityState[index];
    const int lastTierThatRaises = index == kExplosion || index == kFortune ? 1 : 2;
    const bool shows = state < 0 || (state > 0 && states.abilityStateTier <= lastTierThatRaises);
    // An effect of 20 on a real value of 150 gives 120 * 150 / 100 = 180. A lowering state shows
    // at any tier; a raising one shows up to tier 1 for kExplosion and kFortune and up to tier 2
    // for the others. The 64-bit value keeps the product from overflowing.
    return static_cast<int>(shows ? (history->getFiveAbilityBuffEffect(state) + 100) * real / 100 : real);
}

int HistoryActor::getAttackValue() {
    return abilityWithState(kPower);
}

int HistoryActor::getIntellegenceValue() {
    return abilityWithState(kIntelligence);
}

int HistoryActor::getDefenceValue() {
    return abilityWithState(kDefence);
}

int HistoryActor::getAgileValue() {
    return abilityWithState(kExplosion);
}

int HistoryActor::getLuckyValue() {
    return abilityWithState(kFortune);
}

int HistoryActor::getTotalAbiByType(int code) {
    if (code >= AbilityCode::Power && code <= AbilityCode::Fortune) return abilityWithState(AbilityCode::toIndex(code));
    // Movement includes the item bonus here, whereas GetCurNumOfType answers with the base speed.
    if (code == AbilityCode::Movement) return jobMovement() + GetGoodsAddSpeed();
    return GetCurNumOfType(code);
}

HistoryActor::IntMap HistoryActor::getLimitConfig() const {
    IntMap limits;
    if (!effects.hasFlag(SEID_EFFECT_FLAG::LimitEnemyAbilities)) return limits;
    const NumberList& values =
        qvData->dicSeid.rowOrEmpty(effects.flag(SEID_EFFECT_FLAG::LimitEnemyAbilities)).special_effe;
    const int last = values.size() - 1;
    // The last number is the limit shared by all codes before it: codes a and b followed by 30
    // limit both to 30. A list with fewer than two numbers sets no limit.
    for (int i = 0; i < last; ++i) limits[AbilityCode::toIndex(values[i])] = values[last];
    return limits;
}
