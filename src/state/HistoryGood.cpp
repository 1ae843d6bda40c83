/*
 * Keeps one owned item's id, level, experience and power in step with its row in the item table,
 * and answers questions about it for the screens. The setters funnel through one helper where a
 * negative value means "add the delta". Level changes end in levelChangedFrom, which recomputes
 * the power and reports the change. Queries look the record up afresh through getGoodAttr and fall
 * back to a default without one. The free functions at the end decide which treasures the player
 * holds, from the store room and the army's equipment.
 */
#include "state/HistoryGood.h"

#include <algorithm>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/system/Random.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/GuideRController.h"
#include "ui/items/AccessoryController.h"

namespace {

constexpr const char* kNoText = "---";
constexpr int kPriceUnit = 100;
// The price doubles as a marker: 255 and above means priceless, while exactly 254 does so only
// under EDITION_VARIANT_RULES.
constexpr int kTreasurePrice = 255, kVariantTreasurePrice = 254;

// Only values of 0 or more pass through getU16Max; a negative one must reach setOrAdd unchanged,
// since its sign selects adding. With the default delta of 0, a negative value therefore leaves
// the field as it was.
void store(MaskedNumber<int16_t>& field, int value, int delta) {
    field.setOrAdd(value >= 0 ? getU16Max(value) : value, delta);
}

bool isOneOf(int kind, std::initializer_list<int> kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

// Level 1 gives the bare table power. With power 20 and up_val 3, level 4 gives 20 + 3 * 3 = 29.
int powerAt(const GoodAttr& attr, int level) {
    return attr.power + (level - 1) * attr.up_val;
}

int equipmentLevel(const GoodAttr& attr, int wanted) {
    const ModConst& rules = *modConst;
    int level = wanted;
    // Without a wanted level, one is derived from the army's best level. General equipment counts
    // only the progress within the current class: best 37, class size 20 and step 5 give 17, then
    // 3, then level 4. Special equipment divides the whole level: best 37 and step 10 give 3, then
    // level 4.
    if (level <= 0) {
        const int best = history->GetArmyMaxLevel();
        level = attr.isGeneral() ? divideOrZero(remainderOrSelf(best, rules.NEW_EQUIPMENT_CLASS),
                                                rules.NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL) +
                                       1
                                 : std::min(divideOrZero(best, rules.NEW_SPECIAL_EQUIPMENT_DEFAULT_LEVEL) + 1,
                                            rules.MAX_SPECIAL_GOOD_LEVEL);
    }
    // Any one of these rules lifts the cap below. The limit on an automatically chosen special
    // level still holds, because it was applied above.
    const bool uncapped = rules.CHANGE_GOOD_LEVEL || rules.EDITION_KEEP_ABILITIES || rules.EDITION_DISPLACE_OCCUPANT ||
                          rules.EDITION_OPEN_TREASURY || rules.EDITION_UNCAPPED;
    return uncapped ? level : std::min(level, attr.isGeneral() ? rules.MAX_GOOD_LEVEL : rules.MAX_SPECIAL_GOOD_LEVEL);
}

bool isTreasure(const GoodAttr& attr) {
    const bool priceless =
        attr.price >= kTreasurePrice || (modConst->EDITION_VARIANT_RULES && attr.price == kVariantTreasurePrice);
    return priceless && !attr.useItem && attr.ueid != ItemKind::General2;
}

// Searches the store room first, then the coat, weapon and assist of each army member, so an
// equipped item counts as held too.
bool isHeld(int id) {
    return std::ranges::any_of(history->goods, [id](const auto& good) { return good->GetGoodID() == id; }) ||
           std::ranges::any_of(history->armyActors(), [id](const HistoryActor* member) {
               return isOneOf(id, {member->coat.GetGoodID(), member->weapon.GetGoodID(), member->assist.GetGoodID()});
           });
}

}  // namespace

// The other constructors that build from an id delegate here, so each new item draws its own
// specialId. The copying constructor does not, and takes over the number of its source.
HistoryGood::HistoryGood() : specialId(engine::Random::next()) {}

HistoryGood::HistoryGood(int id) : HistoryGood() {
    SetGoodID(id);
    if (const GoodAttr* attr = getGoodAttr()) {
        SetGoodPower(attr->power);
        SetGoodSpecialPower(attr->special_power);
    }
}

HistoryGood::HistoryGood(int id, int level) : HistoryGood() {
    init(id, level);
}

// The extra levels are still 0 at this point, so setGood puts zeros back after the copy. `other`
// must not be null.
HistoryGood::HistoryGood(const HistoryGood* other) {
    setGood(other);
}

void HistoryGood::setGood(const HistoryGood* other) {
    // Both values have to be read before the assignment, which overwrites every field including
    // them.
    const int olderExtra = GetGoodAddLevel(), extra = newGetGoodAddLevel();
    *this = *other;
    setGoodAddLevel(olderExtra);
    newSetGoodAddLevel(extra);
}

// The basic values are reset before the lookup, so an id without a record leaves level 1 and
// zeros. Refining, enchant slots and extra levels are not touched.
void HistoryGood::init(int id, int wantedLevel) {
    SetGoodID(id);
    SetGoodLevel(1);
    SetGoodExp(0);
    SetGoodPower(0);
    SetGoodSpecialPower(0);
    const GoodAttr* attr = getGoodAttr();
    if (!attr) return;

    if (attr->isEquip()) {
        wantedLevel = equipmentLevel(*attr, wantedLevel);
        SetGoodLevel(wantedLevel);
    } else if (ItemKind::isGeneral(attr->ueid)) {
        // Units of this kind default to the army's average level, and no cap is applied to them
        // here.
        if (wantedLevel <= 0) wantedLevel = history->GetArmyAveLevel();
        SetGoodLevel(wantedLevel);
    }
    SetGoodPower(powerAt(*attr, wantedLevel));
    SetGoodSpecialPower(attr->special_power);
}

void HistoryGood::levelUp() {
    // Expects the new level to be stored already and to be one above the old: at level 5 it
    // reports a change from 4 to 5.
    levelChangedFrom(GetGoodLevel() - 1);
}

void HistoryGood::addLevel(int levels) {
    const int before = GetGoodLevel();
    // The -1 is no level; it makes the setter add `levels` to the stored one.
    SetGoodLevel(-1, levels);
    levelChangedFrom(before);
}

void HistoryGood::minusLevel(int levels) {
    const int before = GetGoodLevel();
    // The floor of 1 also keeps the value from turning negative, which the setter would take as a
    // request to add. Level 3 minus 5 gives 1, not -2.
    SetGoodLevel(std::max(before - levels, 1));
    levelChangedFrom(before);
}

void HistoryGood::levelChangedFrom(int levelBefore) {
    const GoodAttr* attr = getGoodAttr();
    if (!attr) return;
    // Uses the real level, so the extra levels raise the power too. The new level must therefore
    // be stored before this runs.
    SetGoodPower(powerAt(*attr, GetRealLevel()));

    // The report and the name lookup use numbers from 1, so table row 0 goes out as 1. The levels
    // reported are the plain ones, without extra levels.
    const int number = GetGoodID() + 1;
    analytics::post("equipment_level_change", {{"equipment_id", std::to_string(number)},
                                               {"equipment_name", qvData->getNameFromGoodID(number)},
                                               {"equipment_level_before", levelBefore},
                                               {"equipment_level_after", GetGoodLevel()}});
}

// Bypasses the shared helper, because a negative id is a value here and not a request to add.
void HistoryGood::SetGoodID(int id) {
    good_id.set(getU16Max(id));
}
void HistoryGood::SetGoodLevel(int value, int delta) {
    store(level, value, delta);
}
void HistoryGood::SetGoodExp(int value, int delta) {
    store(exp, value, delta);
}
void HistoryGood::SetGoodPower(int value, int delta) {
    store(power, value, delta);
}
void HistoryGood::SetGoodSpecialPower(int value, int delta) {
    store(special_power, value, delta);
}

// An index of kRefineSlots or more is ignored without a sign to the caller.
void HistoryGood::setRLSeids(int seid, int index) {
    if (index < 0)
        RLSeids.fill(seid);
    else if (index < kRefineSlots)
        RLSeids[index] = seid;
}

GoodAttr* HistoryGood::getGoodAttr() const {
    return qvData->dicItem.find(GetGoodID());
}

bool HistoryGood::isSpecial() const {
    return isNormalGood() && getGoodAttr()->isSpecial();
}
int HistoryGood::GetGoodsType() const {
    return isNormalGood() ? getGoodAttr()->goodsType : 0;
}
int HistoryGood::GetGoodsAbilityType() const {
    return isNormalGood() ? getGoodAttr()->GetGoodsAbilityType() : 0;
}
// The grade follows the real level, so extra levels can lift an item into a higher grade.
int HistoryGood::GetGoodsGrade() const {
    return isNormalGood() ? getGoodAttr()->GetGoodsGrade(GetRealLevel()) : 1;
}
int HistoryGood::GetGoodsUeid() const {
    return isNormalGood() ? getGoodAttr()->ueid : 0;
}
int HistoryGood::getGualityNum() const {
    return isNormalGood() ? getGoodAttr()->yun_quality : -1;
}

int HistoryGood::getInductNum() const {
    int count = 1;
    if (!isNormalGood()) return count;
    // Only the effects of the current grade count, and the largest strike number wins instead of
    // the sum: effects of 2 and 3 strikes give 3.
    for (const int id : getGoodAttr()->seidOfGrade(GetGoodsGrade())) {
        const Seid& seid = qvData->dicSeid.rowOrEmpty(id);
        const auto type = static_cast<Effect>(seid.type);
        if (type == Effect::AttackAround || type == Effect::ItemRepeatOnKill)
            count = std::max(count, seid.special_effe[0]);
    }
    return count;
}

std::string HistoryGood::GetAttributeInfo() const {
    return isNormalGood() ? getGoodAttr()->GetAttributeInfo() : kNoText;
}

std::string HistoryGood::GetAttributeInfo2Char() const {
    // The record is checked here as well, so that the placeholder is returned whole and never goes
    // through the shortening.
    return isNormalGood() ? shortKindText(GetAttributeInfo()) : kNoText;
}

bool HistoryGood::EnableGetEffectInfo(const GoodAttr* attr) {
    using namespace ItemKind;
    // Null gives false, which lets GetEffectInfo read the record straight after this test.
    return attr && !isOneOf(attr->ueid, {General, ChangeJob, ChangeImage, SpecialSkillBook, SkillBook, General2,
                                         RenameCard, LearnSkill, LearnSpecial});
}

std::string HistoryGood::GetEffectInfo() {
    const GoodAttr* attr = getGoodAttr();
    if (!EnableGetEffectInfo(attr) || attr->ueid == ItemKind::SkillScroll) return kNoText;

    const HistoryActor* lead = history->actor(0);
    // A setting of 0 turns the rule off. Otherwise a lead at level 37 with a setting of 10 gives
    // item level 3, up to MAX_GOOD_LEVEL. The level must be stored before the text below is built
    // from it, which is why this method is not const.
    if (modConst->GOOD_LEVELUP_BY_ACTORLEVEL != 0 && lead && !attr->useItem && !attr->isAssist())
        SetGoodLevel(
            std::min(divideOrZero(lead->GetActorLv(), modConst->GOOD_LEVELUP_BY_ACTORLEVEL), modConst->MAX_GOOD_LEVEL));
    return attr->GetEffectInfo(GetRealLevel());
}

std::string HistoryGood::GetSpecialEffectInfo() const {
    const GoodAttr* attr = getGoodAttr();
    if (!attr || isOneOf(attr->ueid, {ItemKind::ChangeJob, ItemKind::ChangeImage, ItemKind::RenameCard}))
        return kNoText;
    return attr->ueid == ItemKind::SkillScroll ? LL("xuehuijineng") : attr->GetSpecialEffectInfo(GetRealLevel());
}

std::string HistoryGood::GetGoodsName(int count) const {
    if (!isNormalGood()) return {};
    // A count below 2 shows the name alone; 3 appends " x3".
    return count < 2 ? getGoodAttr()->name : fmt::format("{} x{}", getGoodAttr()->name, count);
}

std::string HistoryGood::GetGoodsAbilityInfo() const {
    return isNormalGood() ? getGoodAttr()->GetGoodsAbilityInfo(GetRealLevel()) : "";
}

std::string HistoryGood::GetGoodsLevel() const {
    const GoodAttr* attr = getGoodAttr();
    // Shows the plain level, without the extra levels that the effect texts include.
    return attr && (attr->isEquip() || ItemKind::isGeneral(attr->ueid)) ? std::to_string(GetGoodLevel()) : "--";
}

std::string HistoryGood::GetGoodsPrice() const {
    // The table holds prices in hundreds: 12 is shown as 1200.
    return isNormalGood() ? std::to_string(getGoodAttr()->price * kPriceUnit) : "";
}

void HistoryGood::WeaponDetail(engine::Node*, HistoryActor* actor, bool modify, const std::string& text1,
                               const std::string& text2) {
    // While the guide is showing, the request is dropped and the view keeps its earlier contents.
    if (GuideRController::getInstance()->isShow()) return;
    AccessoryController* view = AccessoryController::getInstance();
    view->setHistoryActor(actor);
    view->setModify(modify);
    view->setHistoryGood(this, text1, text2);
    if (auto* application = ChessApplication::getInstance()) view->addParent(application->getSceneBySelf());
    view->show(true);
}

int getTreasureNum() {
    int count = 0;
    // Walks the table rather than the player's goods, so two copies of one treasure count once.
    // Items of kind General are left out, although isTreasureGot accepts them.
    for (int id = 0; id < qvData->dicItem.size(); ++id) {
        const GoodAttr& attr = qvData->dicItem[id];
        count += isTreasure(attr) && attr.ueid != ItemKind::General && isHeld(id);
    }
    return count;
}

// `id` must be a row of the item table. For kind General the power field holds a general's number
// counted from 1, so power 12 is also got when the army contains general 11.
bool isTreasureGot(int id) {
    const GoodAttr& attr = qvData->dicItem[id];
    return isTreasure(attr) &&
           (isHeld(id) || (attr.ueid == ItemKind::General && history->army.contains(attr.power - 1)));
}
