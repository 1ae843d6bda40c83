/*
 * Turns the state of a general and the game's tables into the texts and numbers that the screens
 * show. The general is passed as const and the results are returned; loadUnitSheets also fills the
 * image slots it is given. Where a lookup finds nothing, the answer is an empty text, a null
 * pointer or a fallback row, so callers can leave out a line. The functions taking an ability
 * index expect the order of AbilityIndex.
 */
#include "screens/classic/generals/facts/GeneralFacts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "graphics/QVImage.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace generalFacts {

std::string name(const HistoryActor& general) {
    return general.customName.empty() ? qvData->dicHero[general.actorId].getActorName() : general.customName;
}

std::string sideLabel(const HistoryActor& general) {
    switch (general.side) {
        case Side::Own: return LL("kuohaowojun");
        case Side::Friend: return LL("kuohaoyoujun");
        case Side::Enemy: return LL("kuohaodijun");
        default: return LL("kuohaoweizhibudui");
    }
}

std::string facePicture(const HistoryActor& general) {
    // The leading colons reach the global function; without them the lookup would stop at this
    // one, which takes a general.
    return ::facePicture(general.faceId);
}

int experienceNeeded(const HistoryActor& general) {
    return modConst->getLevelExp(ModConst::kGeneralLevel, general.GetActorLv());
}

// Steps through the list of the general's own side, so the sides never mix. Any other side gives
// null, which the caller has to check.
HistoryActor* neighbour(const HistoryActor& general, bool next) {
    switch (general.side) {
        case Side::Own: return next ? history->getNextOwn(&general) : history->getPreOwn(&general);
        case Side::Friend: return next ? history->getNextFriend(&general) : history->getPreFriend(&general);
        case Side::Enemy: return next ? history->getNextEnemy(&general) : history->getPreEnemy(&general);
        default: return nullptr;
    }
}

std::vector<std::string> states(const HistoryActor& general) {
    const BattleStates& now = general.states;
    std::vector<std::string> texts;
    // These texts are formats that take the number of stacks, unlike the plain ones below.
    const auto stacked = [&](bool on, const char* key, ACTOR_BUFF buff) {
        if (on) texts.push_back(checkedFormat(LL(key), general.getCurBuffStack(buff)));
    };
    stacked(now.buff21State, "shaqi", ACTOR_BUFF::Brand);
    stacked(now.buff22State, "jinliao", ACTOR_BUFF::HealingBan);
    stacked(now.buff23State, "meihuo", ACTOR_BUFF::Control);

    const auto& buffs = now.abilityState;
    // The order here is the order on screen. The tier picks at most one of its three texts, and a
    // buff of 0 adds neither the rising nor the falling one.
    const std::pair<bool, const char*> plain[] = {
        {now.state936, "hunmi"},
        {now.abilityStateTier == 1, "wenyi"},
        {now.abilityStateTier == 2, "wenyi1"},
        {now.abilityStateTier == 3, "wenyi2"},
        {now.state931, "shiming"},
        {now.state932, "hunluan"},
        {now.state933, "zhongdu"},
        {now.state934, "mabi"},
        {now.state935, "jingzhou"},
        {now.state937, "zhiliaofanzhuan"},
        {buffs[AbilityIndex::Power] > 0, "gongjilishangsheng"},
        {buffs[AbilityIndex::Power] < 0, "gongjilixiajiang"},
        {buffs[AbilityIndex::Intelligence] > 0, "jingshenlishangsheng"},
        {buffs[AbilityIndex::Intelligence] < 0, "jingshenlixiajiang"},
        {buffs[AbilityIndex::Defence] > 0, "fangyulishangsheng"},
        {buffs[AbilityIndex::Defence] < 0, "fangyulixiajiang"},
        {buffs[AbilityIndex::Burst] > 0, "baofalishangsheng"},
        {buffs[AbilityIndex::Burst] < 0, "baofalixiajiang"},
        {buffs[AbilityIndex::Fortune] > 0, "shiqishangsheng"},
        {buffs[AbilityIndex::Fortune] < 0, "shiqixiajiang"},
        {now.speedState > 0, "yidonglishangsheng"},
        {now.speedState < 0, "yidonglixiajiang"},
        {now.extraAbnormalState > 0, "xuruo"},
    };
    for (const auto& [on, key] : plain)
        if (on) texts.push_back(LL(key));
    return texts;
}

std::string statesText(const HistoryActor& general) {
    std::string text;
    // The blank depends on the last character so far: a printable ASCII one asks for it, while an
    // empty text or one that already ends in a blank gets none.
    for (const std::string& state : states(general)) {
        // Chinese names follow one another directly; Latin ones need a blank.
        if (!text.empty() && text.back() > ' ' && text.back() <= '~') text += ' ';
        text += state;
    }
    return text.empty() ? LL("zhengchang") : text;
}

int shownBaseAbility(const HistoryActor& general, int index) {
    // With halved base abilities switched on, a stored 34 is shown as 68.
    return general.baseAbility(index) * (modConst->IS_HALF_BASEABILITY ? 2 : 1);
}

int movement(const HistoryActor& general) {
    return general.jobMovement() + general.GetGoodsAddSpeed();
}

std::string movementWithBuff(const HistoryActor& general) {
    constexpr int kCellsPerBuff = 2;
    const int change = general.states.speedState * kCellsPerBuff;
    // The sign is always written: movement 5 with a speedState of 1 gives "5+2", and with -1 it
    // gives "5-2".
    return change == 0 ? std::to_string(movement(general)) : fmt::format("{}{:+}", movement(general), change);
}

AbilityRow::AbilityRow(const HistoryActor& general, int index, int64_t value)
    : buff(general.states.abilityState[index]), shown(value), bar(value) {
    // Tier 2 already affects the last two abilities, tier 3 all five. The index has to be below 5,
    // as it is not checked.
    constexpr std::array kPlagueThreshold{3, 3, 3, 2, 2};
    constexpr int kLeftByPlague = 70;
    const bool plagued = general.states.abilityStateTier >= kPlagueThreshold[index];
    // Still multiplied by 100, so that rounding waits for the division: a value of 200 with an
    // effect of 20 percent gives 24000.
    const int64_t hundredfold = value * (100 + history->getFiveAbilityBuffEffect(buff));
    // The main bar keeps the plain value and the gain is added behind it: 200 raised by 20 percent
    // shows 240, with a bar of 200 and an extra of 40.
    if (buff > 0 && !plagued) {
        change = kRaised;
        shown = hundredfold / 100;
        extra = shown - value;
    } else if (buff < 0 || (buff == 0 && plagued)) {
        // With 200 and an effect of -20 percent, hundredfold is 16000 and shown is 160. The bar is
        // then 160 with 40 lost, or under plague 16000 * 70 / 10000 = 112 with 88 lost. A raised
        // ability under plague takes neither branch and keeps its plain value.
        change = kLowered;
        shown = hundredfold / 100;
        bar = plagued ? hundredfold * kLeftByPlague / 10000 : shown;
        extra = value - bar;
    }
    // The bar is capped before the cast, since a 64-bit value beyond int would not survive it.
    maximum = history->GetMaxActorAttrNum(static_cast<int>(std::min<int64_t>(bar, std::numeric_limits<int>::max())));
}

GradeTexts gradeTexts(int nominal, int own) {
    const auto& grades = qvData->dicGrade;
    const auto rowOf = [&](int grade) { return grades.findIf([&](const GradeType& g) { return g.effect == grade; }); };
    const GradeType* nominalRow = rowOf(nominal);
    // Without a row for the job's grade there is nothing to compare with, so both texts stay
    // empty.
    if (!nominalRow) return {};
    if (own == nominal) return {nominalRow->display, ""};
    const GradeType* ownRow = rowOf(own);
    // An own grade outside the table takes the first row when it is below the nominal one and the
    // last row otherwise. The table cannot be empty here, because the nominal row was found in it.
    if (!ownRow) ownRow = &grades[own < nominal ? 0 : grades.size() - 1];
    return {nominalRow->display, "(" + ownRow->display + ")"};
}

GradeTexts growthGrade(const HistoryActor& general, int index, bool withEffects) {
    const OccupationAttr& job = qvData->dicJob[general.jobId];
    // The order of this array has to follow AbilityIndex, as the index picks from it directly.
    const int nominal = std::array{job.atk, job.ints, job.def, job.burst, job.fortune}[index];
    const int given = withEffects ? general.effects.growthGradeOverride : 0;
    // An override of 0 means none. A set one replaces the job's grade as the starting point for
    // the own grade, while the nominal text still comes from the job.
    const int own = HistoryActor::adjustAbility(given != 0 ? given : nominal, general.baseAbility(index));
    return gradeTexts(nominal, withEffects ? general.GetRealADJustAbility(own) : own);
}

std::string wearableKind(const HistoryActor& general, int kind, bool plainItemsOnly) {
    const NumberList& plain = kind == GoodAttr::kWeapon ? qvData->defaultGoodsA : qvData->defaultGoodsB;
    // The first row of the table that fits stands for the whole kind, so the order of the item
    // table decides which text appears.
    const GoodAttr* item = qvData->dicItem.findIf([&](const GoodAttr& row) {
        return row.goodsType == kind && qvData->jobCanUseGood[general.jobId][row.good_id] &&
               (!plainItemsOnly || plain.contains(row.good_id));
    });
    return item ? HistoryGood(item->good_id).GetAttributeInfo() : "";
}

std::string loadUnitSheets(ImageSlots& slots, const HistoryActor& general) {
    constexpr int kJobForms = 7;
    const int first = history->getBattleActorImageId(general.actorId);
    const int picture = general.unitImageId;
    std::string address;
    const auto attempt = [&](int slot, int number, int form) {
        // A filled slot is left alone, so the order of the attempts below is their order of
        // preference. The address returned is that of the last attempt on a free slot, or empty if
        // there was none.
        if (!slots.isFree(slot)) return;
        address = fmt::format("UnitS/{}_{}", number, form);
        slots.set(slot, CreateImageByPNG("img/" + address + "_mov", true));
    };
    if (picture >= HistoryActor::kFirstOwnImage) {
        // Tries the form reached by job changes first, then the earlier ones: job 5 with initial
        // job 3 gives forms 3, 2 and 1. The last resort is form 1 of the number counted from
        // kFirstOwnImage.
        for (int form = general.jobId - general.initialJobId + 1; form >= 1; --form) attempt(first, picture, form);
        attempt(first, picture - HistoryActor::kFirstOwnImage, 1);
        return address;
    }
    // Fills seven slots in a row, one for each form. Slot k prefers its own form, then lower ones,
    // then higher ones: k = 2 tries 3, 2, 1 and then 4 to 7.
    for (int k = 0; k < kJobForms; ++k) {
        for (int form = k + 1; form >= 1; --form) attempt(first + k, picture, form);
        for (int form = k + 2; form <= kJobForms; ++form) attempt(first + k, picture, form);
    }
    return address;
}

std::string strategyIcon(const SkillAttr& skill) {
    // Image ids count from 0 and the files from 1, so id 0 is "Skill/1.png". The two area pictures
    // below follow the same rule.
    return fmt::format("Skill/{}.png", skill.imgid + 1);
}

std::string strategyTarget(const SkillAttr& skill) {
    constexpr std::array kKeys{"dijun", "wojunhuoyoujun", "tianqi", "kongwei"};
    // A code beyond the four keys gives an empty text instead of reading past the array.
    return skill.object < kKeys.size() ? LL(kKeys[skill.object]) : "";
}

std::string hitAreaPicture(int row) {
    return fmt::format("HitArea/{}.png", row + 1);
}

std::string effectAreaPicture(int row) {
    return fmt::format("EffectArea/{}.png", row + 1);
}

}  // namespace generalFacts
