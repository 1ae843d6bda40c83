/*
 * Decides whether a general can cast a skill at this moment. `BeingAbleToCastSpells` joins the
 * checks: the battle mode, automatic play, the cost, the skill's own limit and the general that
 * the skill names. `limitAllows` sends the limit code to the weather, formation or time rules by
 * its range, so the order of the `SkillLimit` codes matters. The battle's state is read from the
 * global `history`.
 */
#include "data/records/SkillAttr.h"

#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kLeastHpToSpare = 24;

bool isPlayersCamp(const HistoryActor& general) {
    return general.side == Side::Own || general.side == Side::Friend;
}

bool hasUsed(const HistoryActor& general, int skill) {
    // A skill beyond the end of the marks counts as unused, so the list may be shorter than the
    // skill table.
    return skill < std::ssize(general.skillUseMarks) && general.skillUseMarks[skill] == 1;
}

// Own and friendly generals share one use between them; the enemies have their own.
bool campHasUsed(const HistoryActor& general, int skill) {
    const auto anyOf = [skill](const ActorList& list) {
        return std::ranges::any_of(list, [skill](const HistoryActor* other) { return hasUsed(*other, skill); });
    };
    if (!isPlayersCamp(general)) return anyOf(history->battle_enemy);
    return anyOf(history->battle_own) || anyOf(history->battle_friend);
}

bool hasHpToSpare(const HistoryActor& general) {
    const int surplusMp = general.GetCurMp() - general.GetBaseMp();
    // With 130 MP over a base of 100, more than 30 HP are needed; without surplus MP, more than
    // 24.
    return general.GetCurHp() > (surplusMp > 0 ? surplusMp : kLeastHpToSpare);
}

// Each case lists the weathers that block the limit, not those that permit it. An eclipse counts
// as overcast, and a weather outside the three groups blocks nothing.
bool weatherForbids(int limit) {
    const int air = history->air;
    const bool clear = air == Weather::Clear;
    const bool overcast = air == Weather::Cloudy || air == Weather::Eclipse;
    const bool wet = air >= Weather::Rain && air <= Weather::Snow;
    switch (limit) {
        case SkillLimit::WeatherSkillInRain:
        case SkillLimit::OnlyInRain: return clear || overcast;
        case SkillLimit::WeatherSkillInClear: return overcast || wet;
        case SkillLimit::WeatherSkillInCloud: return clear || wet;
        case SkillLimit::NotInRain: return wet;
        case SkillLimit::NotInCloud: return overcast;
        case SkillLimit::NotInClear: return clear;
        default: return false;
    }
}

bool weatherAllows(int limit, const HistoryActor& general) {
    const bool hasWeatherSkills = general.effects.seid33Value != 0;
    const bool castsInAnyWeather = general.effects.seid131Value != 0;
    // Tested before `castsInAnyWeather`, which lifts the weather condition but does not replace
    // the ability to use weather skills.
    if (limit <= SkillLimit::WeatherSkill && !hasWeatherSkills) return false;
    return castsInAnyWeather || !weatherForbids(limit);
}

bool timeAllows(int limit) {
    // Scripts set the time, so it may name no row: then it is neither day nor night.
    const TimeElemAttr* time = qvData->dicTime.find(history->msg_value_a);
    const bool day = time && time->type < TimeElemAttr::kNight;
    const bool night = time && time->type == TimeElemAttr::kNight;
    const bool eclipse = history->air == Weather::Eclipse;
    switch (limit) {
        // An eclipse counts as night for this limit and the next. Testing `!night` and `!day` lets
        // both pass when the time is neither.
        case SkillLimit::OnlyByDay: return !night && !eclipse;
        case SkillLimit::OnlyByNight: return !day || eclipse;
        case SkillLimit::OnlyInFixedWeather: return eclipse;
        case SkillLimit::OnlyByNaturalNight: return !day && !eclipse;
        case SkillLimit::NotInFixedWeather: return !eclipse;
        default: return true;
    }
}

bool canPay(const SkillAttr& skill, const HistoryActor& general) {
    const int cost = skill.costFor(general);
    if (skill.skill_limit != SkillLimit::CostsMoney) return general.GetCurMp() >= cost;
    // Money is only checked for the player's camp, which pays from one common purse; other
    // generals pass whatever the cost.
    return !isPlayersCamp(general) || history->GetMoney() >= cost;
}

bool limitAllows(const SkillAttr& skill, const HistoryActor& general) {
    const int limit = skill.skill_limit;
    if (limit >= SkillLimit::WeatherSkillInRain && limit <= SkillLimit::NotInClear) {
        return weatherAllows(limit, general);
    }
    if (limit >= SkillLimit::FirstFormation && limit <= SkillLimit::LastFormation) {
        // Formations count from 0 here: the limit `FirstFormation` + 2 needs `msg_value_b` to be
        // 2. A negative value means no formation.
        return history->msg_value_b == limit - SkillLimit::FirstFormation;
    }
    switch (limit) {
        case SkillLimit::NeverOnce:
        case SkillLimit::Never: return false;
        case SkillLimit::NeedsHp: return hasHpToSpare(general);
        case SkillLimit::OncePerBattle: return !hasUsed(general, skill.skid);
        case SkillLimit::OncePerCamp: return !campHasUsed(general, skill.skid);
        case SkillLimit::NoFormation: return history->msg_value_b < 0;
        // This call takes the skill's number counted from 1, while `skid` is the row that indexes
        // the use marks.
        case SkillLimit::NeedsConsumable: return history->GetSkillNeedConsume(&general, skill.skid + 1, false) != 0;
        // Limits that no rule handles end here too, and the default in `timeAllows` lets them
        // pass.
        default: return timeAllows(limit);
    }
}

bool namedGeneralAllows(const SkillAttr& skill) {
    if (skill.seid != SkillKind::CallGeneral && skill.seid != SkillKind::ReviveGeneral) return true;
    // For these two kinds `hurt_num` holds a general counted from 1, not an amount: 5 looks up
    // general 4. A revival needs him found with 0 HP.
    const HistoryActor* named = history->FindActor(static_cast<int16_t>(skill.hurt_num - 1));
    if (skill.seid == SkillKind::ReviveGeneral) return named && named->GetCurHp() == 0;
    if (modConst->EDITION_VARIANT_RULES) return !named || named->battleState != Presence::OnField;
    return named != nullptr;
}

// Such skills are refused while `trusteeMode` is 1.
bool needsThePlayer(const SkillAttr& skill) {
    return skill.object == SkillTarget::Cell || skill.seid == SkillKind::ChangeJob;
}

}  // namespace

int SkillAttr::costFor(const HistoryActor& general) const {
    // A percentage of 0 means no change, not a free skill. Fractions are dropped: 50 percent of 15
    // costs 7.
    const int percent = general.effects.seid32Value;
    return percent != 0 ? mp_consume * percent / 100 : mp_consume;
}

// True for the kinds that raise or lower an ability, which nightmare mode forbids.
bool SkillAttr::LimitUseSkill() const {
    switch (seid) {
        case SkillKind::LowerBurst:
        case SkillKind::LowerFortune:
        case SkillKind::LowerAttack:
        case SkillKind::LowerDefence:
        case SkillKind::RaiseBurst:
        case SkillKind::RaiseFortune:
        case SkillKind::RaiseAttack:
        case SkillKind::RaiseDefence:
        case SkillKind::RaiseAttack2: return true;
        default: return false;
    }
}

// `general` must not be null, as it is dereferenced without a test. The checks stop at the first
// refusal.
bool SkillAttr::BeingAbleToCastSpells(const HistoryActor* general) const {
    if (history->var(Var::NightmareMode) == 1 && LimitUseSkill()) return false;
    if (qvData->trusteeMode == 1 && needsThePlayer(*this)) return false;
    return canPay(*this, *general) && limitAllows(*this, *general) && namedGeneralAllows(*this);
}
