#include "battle/view/menus/Strategies.h"

#include <algorithm>

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"

namespace strategies {

int numberOf(const SkillAttr& skill) {
    return skill.skid + 1;
}

bool isTreasure(const SkillAttr& skill) {
    return modConst->IS_TREASURE_SKILL && numberOf(skill) >= modConst->TREASURE_SKILL_NUM;
}

bool hasLearnt(const HistoryActor& general, const SkillAttr& skill) {
    const auto entry = general.learnedSkills.find(skill.skid);
    return entry != general.learnedSkills.end() && entry->second != 0;
}

bool knows(const HistoryActor& general, const SkillAttr& skill) {
    return hasLearnt(general, skill) || general.CanUseSkill(skill.skid);
}

bool isWeatherSkill(const SkillAttr& skill) {
    return skill.skill_limit >= SkillLimit::WeatherSkillInRain && skill.skill_limit <= SkillLimit::WeatherSkill;
}

bool hasMasteryFor(const HistoryActor& general, const SkillAttr& skill) {
    return !isWeatherSkill(skill) || std::ranges::any_of(general.effects.extraSkillSeids, [&](int seid) {
        return seid != 0 && qvData->dicSeid.rowOrEmpty(seid).special_effe.contains(numberOf(skill));
    });
}

bool isOnOffer(const HistoryActor& general, const SkillAttr& skill) {
    const bool mustBeCastable = history->var(Var::OnlyCastableSkills) != 0 || skill.seid == SkillKind::ReviveGeneral;
    return !mustBeCastable || skill.BeingAbleToCastSpells(&general);
}

Grants::Grants(const HistoryActor& general) {
    if (!general.effects.seid306Value) return;
    for (const int seid : general.effects.seidSkillSlots) {
        if (seid == 0) continue;
        for (const int value : qvData->dicSeid.rowOrEmpty(seid).special_effe) {
            everything |= value == kEveryStrategy;
            if (value != 0 && std::ssize(values) < modConst->MAX_SKILL_NUM && std::ranges::count(values, value) == 0)
                values.push_back(value);
        }
    }
}

bool Grants::include(const SkillAttr& skill) const {
    return everything || std::ranges::any_of(values, [&](int value) {
               return value == (value <= kLastNumber ? numberOf(skill) : skill.skill_type);
           });
}

std::vector<const HistoryActor*> lendersOf(const HistoryActor& general) {
    if (!general.effects.seid34Value) return {};
    const int move = BattleActor::move_index;
    const DPoint cell = move >= 0 && move < std::ssize(BattleActor::moveList) ? BattleActor::moveList[move].cell
                                                                              : DPoint(general.x, general.y);
    std::vector<const HistoryActor*> lenders;
    for (const DPoint step : {DPoint(0, 1), DPoint(0, -1), DPoint(-1, 0), DPoint(1, 0)}) {
        if (const HistoryActor* other = history->FindActorPosition(cell.x + step.x, cell.y + step.y))
            lenders.push_back(other);
    }
    return lenders;
}

bool canBorrow(const std::vector<const HistoryActor*>& lenders, const SkillAttr& skill) {
    return skill.skill_mod_enable != 1 && !isWeatherSkill(skill) &&
           std::ranges::any_of(lenders, [&](const HistoryActor* lender) { return hasLearnt(*lender, skill); });
}

int roundsToWait(const HistoryActor& general, const SkillAttr& skill) {
    const int rest = skill.cooldown[0], period = std::max<int>(skill.cooldown[1], 1);
    if (rest == 1 && period == 1) return 0;
    const int round = history->GetCurRound();
    const int lastUse = skill.skid < general.skillUseRound.size() ? general.skillUseRound[skill.skid] : 0;
    engine::log::info("skilluseround = {} currround = {}", lastUse, round);
    const int rested = lastUse == 0 ? round : std::max(round, lastUse + rest);
    return rested + (period - rested % period) % period - round;
}

std::string costText(const HistoryActor& general, const SkillAttr& skill) {
    const std::string prefix = skill.seid == SkillKind::PaidWithMoney ? "$-" : modConst->USECHINESE ? LL("mp") : "Mp-";
    return prefix + std::to_string(skill.costFor(general));
}

bool isBannedByNightmare(const SkillAttr& skill) {
    return history->var(Var::NightmareMode) == 1 && skill.LimitUseSkill();
}

std::vector<Stock> consumables() {
    std::vector<Stock> stock;
    for (const auto& [row, count] : history->getConsumeGoodList()) {
        if (GoodAttr* item = qvData->dicItem.find(row); item && count != 0) stock.push_back({item, count});
    }
    return stock;
}

std::string effectText(const GoodAttr& item) {
    constexpr std::string_view kNoAmount = "---";
    HistoryGood good(item.good_id);
    std::string kind = good.GetAttributeInfo();
    std::string amount = good.GetEffectInfo();
    if (amount == kNoAmount) return kind;
    // A kind that ends in its sign, such as "HP +", takes the bare figure: "HP +50".
    if (kind.ends_with('+') && amount.starts_with('+')) return kind + amount.substr(1);
    return kind.empty() ? amount : kind + " " + amount;
}

bool IsNotDisplayGoods(const GoodAttr& item) {
    using namespace ItemKind;
    constexpr int kUnnamedKind = 26;
    constexpr int kHidden[] = {kUnnamedKind, ChangeJob,       ChangeImage,       AbilityPoints, SpecialSkillBook,
                               SkillBook,    RenameCard,      BoostPower,        BoostDefence,  BoostIntelligence,
                               SkillScroll,  ForgingMaterial, SpecialSkillReset, Accessory};
    return std::ranges::count(kHidden, item.ueid) > 0;
}

}  // namespace strategies
