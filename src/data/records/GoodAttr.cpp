/*
 * Sorts an item into an equipment kind, works out its grade from its level, and builds the texts
 * that describe it. `InitGoodsType` has to run before the text methods, which read the `goodsType`
 * and `useItem` that it sets. `GetGoodsGrade` is the hub for the graded texts: its result picks
 * the effect list or the description through two parallel arrays of member pointers. Type rows,
 * effect rows and descriptions come from the shared `qvData` tables, so these must be loaded
 * first.
 */
#include "data/records/GoodAttr.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"

namespace {

constexpr const char* kNothing = "---";
constexpr int kHighestSeid = 9999;

// Indexed by grade minus 1, as is `kGradeTexts`; both must keep the same order, or an item would
// show the text of one grade with the effects of another.
constexpr NumberList GoodAttr::*kGradeEffects[GoodAttr::kGrades] = {
    &GoodAttr::seid, &GoodAttr::mid_seid, &GoodAttr::super_seid, &GoodAttr::super1_seid, &GoodAttr::super2_seid};

constexpr std::string GoodAttr::*kGradeTexts[GoodAttr::kGrades] = {
    &GoodAttr::seid_info, &GoodAttr::mid_info, &GoodAttr::super_info, &GoodAttr::super1_info, &GoodAttr::super2_info};

struct KindName {
    ItemKind::Value kind;
    const char* key;
};

// Searched from the top by kind, so the order only matters if a kind is entered twice. Several
// kinds share a key on purpose of display, and a kind without an entry shows as "---".
constexpr KindName kKindNames[] = {
    {ItemKind::Poison, "duyao"},
    {ItemKind::CureConfusion, "jiechuhunluan"},
    {ItemKind::CurePoison, "jiechuzhongdu"},
    {ItemKind::CureParalysis, "jiechumabi"},
    {ItemKind::CureSpellSeal, "jiechujingzhou"},
    {ItemKind::CureAll, "jiechusuoyouyichang"},
    {ItemKind::PowerFruit, "wulishangsheng"},
    {ItemKind::IntelligenceFruit, "zhilishangsheng"},
    {ItemKind::DefenceFruit, "tongshuaishangsheng"},
    {ItemKind::BurstFruit, "minjieshangsheng"},
    {ItemKind::FortuneFruit, "shiqishangsheng"},
    {ItemKind::LevelUp, "dengjishangsheng"},
    {ItemKind::Promotion, "bingzhongshangsheng"},
    {ItemKind::CureComa, "jiechuhunmi"},
    {ItemKind::CureBlindness, "jiechushiming"},
    {ItemKind::RaiseMovement, "yidongshangsheng"},
    {ItemKind::AttackItem, "gongjidaoju"},
    {ItemKind::Money, "jinqian"},
    {ItemKind::AllTreasures, "quanbubaowu"},
    {ItemKind::MaxLevelTreasures, "manjibaowu"},
    {ItemKind::AllTreasures2, "quanbubaowu"},
    {ItemKind::Bundle, "quanbuguanqia"},
    {ItemKind::Gold, "yuanbao"},
    {ItemKind::AllFruit, "quanbushangsheng"},
    {ItemKind::General, "wujiangming"},
    {ItemKind::ChangeJob, "gaibianbingzhong"},
    {ItemKind::ExtraPower, "gongjilitisheng"},
    {ItemKind::ExtraIntelligence, "jingshenlitisheng"},
    {ItemKind::ExtraDefence, "fangyulitisheng"},
    {ItemKind::ExtraBurst, "baofalitisheng"},
    {ItemKind::ExtraFortune, "shiqizhitisheng"},
    {ItemKind::AllStages, "quanbuguanqia"},
    {ItemKind::Material, "cailiao"},
    {ItemKind::ChangeImage, "gaibianxingxiang"},
    {ItemKind::AbilityPoints, "fenpeidian"},
    {ItemKind::SpecialSkillBook, "teji"},
    {ItemKind::SkillBook, "xuehuifashu"},
    {ItemKind::General2, "wujiangming"},
    {ItemKind::RenameCard, "gaimingka"},
    {ItemKind::ExtraRounds, "zengjiahuihe"},
    {ItemKind::AllTreasureWeapons, "jinengshi"},
    {ItemKind::BoostPower, "jinengshi"},
    {ItemKind::BoostIntelligence, "huanhuabiankuang"},
    {ItemKind::BoostDefence, "huanhuatuxiang"},
    {ItemKind::BoostBurst, "nengli"},
    {ItemKind::BoostFortune, "nengli"},
    {ItemKind::ForgingMaterial, "duanzaocailiao"},
    {ItemKind::SpecialSkillReset, "chaihunshi"},
    {ItemKind::SkillScroll, "jinengshu"},
    {ItemKind::Accessory, "peijian"},
};

/// The table's last row stands for the consumables, and is no type of equipment.
const ItemType* typeRow(int itid) {
    // `kNoRow` and the special types from 900 up fall to the bound as long as the table is shorter
    // than they are. `kAssistType` is 0 and passes it, so callers that treat assist items apart
    // test for that type first.
    return itid < qvData->dicItemType.size() - 1 ? qvData->dicItemType.find(itid) : nullptr;
}

std::string useKindName(int kind) {
    if (kind == ItemKind::RestoreHp) return LL(modConst->USECHINESE ? "huifutili" : "huifuHP");
    if (kind == ItemKind::RestoreMp) return LL(modConst->USECHINESE ? "huifumoli" : "huifuMP");
    // These kinds have numbered keys: kind 7, if it is one of them, would read "goodforenemy7".
    // They return here, so an entry for one in `kKindNames` has no effect.
    if (ItemKind::isUsedOnEnemies(kind)) return LL(fmt::format("goodforenemy{}", kind));
    for (const KindName& name : kKindNames) {
        if (name.kind == kind) return LL(name.key);
    }
    return kNothing;
}

// The first matching bit wins, in the order attack, spirit, defence. Bits 5 (attack and defence)
// therefore name attack alone.
const char* abilityPatternKey(int bits) {
    if (bits & GoodAttr::kRaisesAttack) return "gongjilis";
    if (bits & GoodAttr::kRaisesSpirit) return "jingshenlis";
    if (bits & GoodAttr::kRaisesDefence) return "fangyulis";
    return nullptr;
}

}  // namespace

void GoodAttr::InitGoodsType() {
    useItem = countedByType(itid);
    if (itid == kAssistType) {
        goodsType = kAssist;
    } else if (itid == kSupplyType) {
        goodsType = kSupply;
    } else if (const ItemType* type = typeRow(itid); type && (type->itpos == kWeapon || type->itpos == kArmor)) {
        // `itpos` can be stored directly because its 1 and 2 equal `kWeapon` and `kArmor`. Any
        // other position, and a type without a row, leaves `goodsType` as it was.
        goodsType = type->itpos;
    }
}

int GoodAttr::GetGoodsAbilityType() const {
    const ItemType* type = typeRow(itid);
    return type ? type->itfun & (kRaisesAttack | kRaisesSpirit | kRaisesDefence) : 0;
}

// A grade ends at its threshold and the next begins one level later. With `up_level` 3 and no
// list, levels 1 to 3 are grade 1, 4 to 6 grade 2 and 7 to 9 grade 3; level 10 is grade 4 if
// `super1_seid` is filled. A list whose first entry is not 0 takes precedence over `up_level`.
int GoodAttr::GetGoodsGrade(int level) const {
    const bool listed = up_2level[0] != 0;
    if (!listed && up_level == 0) return 1;
    // A short list caps the grade: one entry allows grade 2 at most, two or three entries grade 3.
    // The size checks below also keep `isPast` from reading beyond the list.
    const int thresholds = listed ? up_2level.size() : kGrades - 1;
    const auto isPast = [&](int grade) { return level > (listed ? up_2level[grade - 1] : up_level * grade); };

    // The two top grades exist only with their effects; without, the item stays at grade 3.
    if (thresholds >= kGrades - 1) {
        if (isPast(4) && !super2_seid.empty()) return 5;
        if (isPast(3) && !isPast(4) && !super1_seid.empty()) return 4;
    }
    if (thresholds >= 2 && isPast(2)) return 3;
    return isPast(1) ? 2 : 1;
}

const NumberList& GoodAttr::seidOfGrade(int grade) const {
    // A grade outside 1 to 5 reads the nearest one. The result refers into this item and must not
    // outlive it.
    return this->*kGradeEffects[std::clamp(grade, 1, kGrades) - 1];
}

std::string GoodAttr::GetAttributeInfo() const {
    if (useItem) return useKindName(ueid);
    const ItemType* type = itid == kAssistType ? nullptr : typeRow(itid);
    return type ? LL(type->itLL) : LL("fuzhu");
}

std::string GoodAttr::GetEffectInfo(int level) const {
    if ((ueid == ItemKind::RestoreHp || ueid == ItemKind::RestoreMp) && restoresToTheFull()) return LL("huifuzhiman");
    // Only weapons and armour grow: power 10 with `up_val` 2 gives 14 at level 3.
    int value = power + (isEquip() ? (level - 1) * up_val : 0);
    if (ItemKind::isUsedOnEnemies(ueid)) value = -value;
    // Comes after the sign change, so `special_power` is shown as a positive number even for an
    // item used on enemies.
    if (value == 0) value = special_power;
    return value != 0 ? IntToString_Sign(value) : kNothing;
}

std::string GoodAttr::GetSeidInfo(int level) const {
    // The grade follows from this object's thresholds, but the text is taken from the table row of
    // `good_id`.
    return qvData->dicItem[good_id].*kGradeTexts[GetGoodsGrade(level) - 1];
}

std::string GoodAttr::GetSpecialEffectInfo(int level) const {
    const NumberList& effects = seidOfGrade(GetGoodsGrade(level));
    // `isGeneral` looks at grade 1 only, so a plain item shows nothing at any level. The range
    // test keeps negative and oversized effect numbers away from the table.
    if (isGeneral() || effects.empty() || effects[0] < 0 || effects[0] > kHighestSeid) return kNothing;
    return qvData->dicSeid.rowOrEmpty(effects[0]).Info;
}

std::string GoodAttr::GetGoodsAbilityInfo(int level) const {
    const char* key = useItem ? nullptr : abilityPatternKey(GetGoodsAbilityType());
    // Unlike the other texts, a missing one is empty here and not "---".
    if (!key) return {};
    const std::string amount = IntToString_Sign(power + (isAssist() ? 0 : (level - 1) * up_val));
    return checkedFormat(LL(key), amount);
}
