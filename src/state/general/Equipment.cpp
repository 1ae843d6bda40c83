/*
 * Gathers what equipment, suits and special effects give a general into effects, auras and the
 * added goods numbers. UpdataGoodEffect starts a rebuild, and clearGoodEffect drops the earlier
 * result, which matters because item values are added up rather than set. Suits are found by
 * counting recorded seids, so GetSuitEffect has to come after the single effects are recorded.
 */
#include <exception>
#include <memory>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/CommonFunc.h"
#include "state/HistoryActor.h"
#include "state/general/battle/AuraCensus.h"
#include "state/general/effects/EffectApplication.h"
#include "state/general/effects/EffectRebuild.h"

void HistoryActor::UpdataGoodEffect(int withTerrain) {
    EffectRebuild::run(*this, withTerrain != 0);
}

void HistoryActor::AddSpecialEffect(int seid, SEID_TYPE source, int level) {
    EffectApplication(*this, seid, source, level).run();
}

void HistoryActor::getSpecialAbility(int seid) {
    // Despite its name, the check answers true for a seid that may be recorded.
    if (!CommonFunc::SeidOverRangeError(seid, actorId)) return;
    effects.seidElements.push_back(seid);
    GetExtraSkill(seid);
}

HistoryActor& HistoryActor::clearGoodEffect() {
    for (auto& added : numbers_.goodsAdd) added.set(0);
    SetGoodsAddHp(0);
    SetGoodsAddMp(0);
    SetGoodsAddSpeed(0);
    // Made afresh where they stand rather than from a copy: the plain values are many.
    std::destroy_at(&effects);
    std::construct_at(&effects);
    auras.clear();
    AuraCensus::discard();
    action = {};
    return resetOnce();
}

void HistoryActor::AddGoodAttr(unsigned short itemType, unsigned short value) {
    // The last item type raises nothing.
    if (itemType >= qvData->dicItemType.size() - 1) return;
    const int raises = qvData->dicItemType[itemType].itfun;
    // The -1 means that the value is added to what is there, so several items sum up. One item
    // type may have several bits set.
    if (raises & GoodAttr::kRaisesAttack) SetGoodsAddPower(-1, value);
    if (raises & GoodAttr::kRaisesSpirit) SetGoodsAddIntellegence(-1, value);
    if (raises & GoodAttr::kRaisesDefence) SetGoodsAddDefence(-1, value);
}

bool HistoryActor::hasSuit(const SuitEffect& suit) const {
    return getAllSeidelementnum(suit.seid) >= suit.seid_num;
}

void HistoryActor::GetSuitEffect() {
    if (effects.seidElements.empty()) return;
    for (int i = 0; i < qvData->dicSuiteffect.size(); ++i) {
        const SuitEffect& suit = qvData->dicSuiteffect[i];
        if (!hasSuit(suit)) continue;
        for (int j = 0; j < suit.effect_seid.size(); ++j) {
            const int seid = suit.effect_seid[j];
            if (!qvData->dicSeid.contains(seid) || effectType(seid) == Effect::EquipmentLevelBonus) continue;
            // Caught for each effect, so a failing one does not stop the suit's remaining effects;
            // its own GetExtraSkill is skipped if AddSpecialEffect throws.
            try {
                AddSpecialEffect(seid, SEID_TYPE::Suit, 1);
                GetExtraSkill(seid);
            } catch (const std::exception& error) {
                analytics::post(
                    "catch_suit_data_error",
                    {{"suit_seid", suit.seid}, {"index_i", i}, {"index_j", j}, {"exception", error.what()}});
            }
        }
    }
}

int64_t HistoryActor::calcGoodsAbility(int index, int base) const {
    constexpr Effect kPercentOf[] = {Effect::PowerPercent, Effect::DefencePercent, Effect::IntelligencePercent,
                                     Effect::ExplosionPercent, Effect::FortunePercent};
    if (modConst->NEW_FUZHU_GONGJILI != 1 || index < 0 || index >= AbilityValues::kCount) return 0;
    int64_t bonus = 0;
    for (const auto& [seid, percent] : effects.abilityPercentSeids) {
        // Each share is cut to a whole number before it is summed: base 155 with two effects of 5
        // percent gives 7 + 7 = 14, not 15.
        if (effectType(seid) == kPercentOf[index]) bonus += base * percent / 100;
    }
    return bonus;
}

bool HistoryActor::checkItemOnHero(int goodId) {
    for (const HistoryGood* item : {&weapon, &coat, &assist}) {
        if (!item->isNormalGood()) continue;
        if (item->GetGoodID() == goodId) return true;
        for (int accessory : item->getGoodsAccessory()) {
            // Accessories are stored as item id plus 1, so 8 stands for item 7. Asking for goodId
            // > 0 keeps a stored 0 from matching -1.
            if (goodId > 0 && accessory - 1 == goodId) return true;
        }
    }
    return false;
}

// A negative argument leaves its slot as it is, while 0 is stored.
void HistoryActor::SetcanUseGoodId(int a, int b, int c) {
    if (a >= 0) effects.canUseGoodId[0] = a;
    if (b >= 0) effects.canUseGoodId[1] = b;
    if (c >= 0) effects.canUseGoodId[2] = c;
}

void HistoryActor::SetcanUseGoodId2(int seid) {
    const NumberList& itemTypes = qvData->dicSeid.rowOrEmpty(seid).special_effe;
    // Keys are list positions: a list of two after one of three replaces the first two entries and
    // leaves the third.
    for (int i = 0; i < itemTypes.size(); ++i) effects.canUseGoodIdMap[i] = itemTypes[i];
}
