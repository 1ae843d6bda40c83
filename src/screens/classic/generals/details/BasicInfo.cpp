/*
 * Fills the part of the detail screen that lies outside the tabs: side, job, level, portrait and
 * name, the mutation rows and the three equipment slots. `updateActorInfo` is the way in and hands
 * the rows and slots to their own methods. Describing the armour changes its level for a moment,
 * so the general is passed as non-const. The click handlers read `current_actor_yv` at the time of
 * the click.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/render/Animation.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/generals/details/ActorInfoImpl_yv.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "screens/classic/generals/facts/StageOdds.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// The numbers are also the suffixes of the layout's nodes: the weapon fills `name1`, `lv1` and
// `icon1`, the assist `name3` and so on. Renumbering would break those lookups.
enum WornSlot { kWornWeapon = 1, kWornArmour, kWornAssist };
constexpr const char* kNoValue = "---";

// `kind` picks the same field from two `Damage` values, the increases and the resistances, so one
// loop serves all rows.
struct MutationRow {
    const char *node, *increaseKey, *resistanceKey;
    int stageOdds::Damage::*kind;
};
constexpr MutationRow kMutationRows[] = {
    {"zcyq01a_1", "zuizhongshanghaizengjia", "zuizhongshanghaidikang", &stageOdds::Damage::general},
    {"zcyq02a_2", "jueduikezhizengjia", "jueduikezhidikang", &stageOdds::Damage::restraint},
    {"zcyq03a_3", "baojishanghaizengjia", "baojishanghaidikang", &stageOdds::Damage::critical},
};

// Null for any other side, upon which `updateActorInfo` hides the tag.
const char* sideTagOf(Side side) {
    switch (side) {
        case Side::Own: return "img_ty_PList/img_biaoqian.png";
        case Side::Friend: return "img_ty_PList/img_biaoqian_youjun.png";
        case Side::Enemy: return "img_ty_PList/img_biaoqian_dijun.png";
        default: return nullptr;
    }
}

// Returns the general's own good, not a copy. Any slot but weapon and armour gives the assist.
HistoryGood& wornIn(HistoryActor& general, int slot) {
    return slot == kWornWeapon ? general.weapon : slot == kWornArmour ? general.coat : general.assist;
}

struct WornTexts {
    std::string name, level = kNoValue, special = kNoValue, effect = kNoValue;
};

/// The weapon is described with the levels that special effects add, the armour without them.
WornTexts describeWorn(HistoryActor& general, int slot) {
    HistoryGood& good = wornIn(general, slot);
    const GoodAttr* item = good.getGoodAttr();
    // An empty slot sets the name alone; the other three texts keep `kNoValue`.
    if (!item) return {LL(slot == kWornWeapon ? "kong" : "wu")};

    WornTexts texts{item->name, fmt::format("Lv.{}", good.GetRealLevel())};
    // Must be paired with `addActorCoatLevelOfSeid` below: a return between the two would leave
    // the general's armour at the lowered level. `texts.level` has been read before this point,
    // the special and effect texts are read after it.
    if (slot == kWornArmour) history->minusActorCoatLevelOfSeid(&general);
    texts.special = slot == kWornAssist ? item->seid_info : item->GetSeidInfo(good.GetRealLevel());
    // A lone slash is the item data's mark for no special effect.
    if (texts.special == "/") texts.special = kNoValue;
    texts.effect = good.GetEffectInfo();
    if (slot == kWornArmour) history->addActorCoatLevelOfSeid(&general);
    if (slot == kWornWeapon) {
        history->minusActorWeaponLevelOfSeid(&general);
        history->addActorWeaponLevelOfSeid(&general);
    }
    return texts;
}

void runItemGlow(engine::Node* glow, const GoodAttr* item) {
    namespace act = engine::act;
    constexpr float kPauseSeconds = 3;
    // Effect numbers count from 1, so effect 1 has its animation at index 0. No item, or a null
    // animation, hides the glow.
    const engine::Animation* animation = item ? qvData->itemEffectAnimations[item->item_effect - 1].get() : nullptr;
    // The node is reused for the next general, so its endless old loop must be stopped or it would
    // play along with the new one.
    glow->stopAllActions();
    glow->setVisible(animation != nullptr);
    if (animation)
        glow->runAction(act::repeatForever(act::sequence({act::animate(*animation), act::delay(kPauseSeconds)})));
}

}  // namespace

void ActorInfoImpl_yv::updateActorInfo(HistoryActor& general) {
    updateMutationRows(general);

    for (const char* name : {"Text_kmyz_t", "Text_kmyz_v", "Image_2"})
        cards::setVisible(root_, name, modConst->OPEN_KMZ == 1 && general.side != Side::Enemy);
    cards::setText(root_, "Text_kmyz_t", LL("kangmozhiyazhi"));
    cards::setText(root_, "Text_kmyz_v", stageOdds::suppression(general));
    for (const char* name : {"Text_shuoming1", "Text_shuoming2"}) cards::setVisible(root_, name, modConst->SHOW_FU_MO);

    const char* tag = sideTagOf(general.side);
    cards::setVisible(root_, "relation", tag != nullptr);
    if (tag) cards::setPicture(root_, "relation", tag);
    // A custom job name takes precedence over the one in the job table.
    cards::setText(root_, "Text_bingzhong",
                   general.customJobName.empty() ? qvData->dicJob[general.jobId].name : general.customJobName);
    cards::setText(root_, "Text_dengji", fmt::format("Lv.{}", general.GetActorLv()));
    cards::setPicture(root_, "Image_touxiang", generalFacts::facePicture(general));
    cards::setText(root_, "Text_name", generalFacts::name(general));
    updateEquipSlots(general);
}

// With an increase of 20 and a resistance of 15, a general who is not an enemy gets the up arrow
// and the text for 20. An enemy gets no arrow and the text for 15. Equal values show neither
// arrow.
void ActorInfoImpl_yv::updateMutationRows(const HistoryActor& general) {
    const stageOdds::Damage resisted = stageOdds::resistances(), increased = stageOdds::increases(general);
    const bool enemy = general.side == Side::Enemy;
    for (const MutationRow& row : kMutationRows) {
        Widget* node = widgets::require(root_, row.node);
        const int resistance = resisted.*row.kind, increase = increased.*row.kind;
        // Depends on the stage, not on the row: the rows appear or vanish together.
        node->setVisible(stageOdds::isMutated());
        cards::setVisible(node, "up", !enemy && increase > resistance);
        cards::setVisible(node, "down", !enemy && increase < resistance);
        cards::setText(node, "Text_1",
                       checkedFormat(LL(enemy ? row.resistanceKey : row.increaseKey), enemy ? resistance : increase));
    }
}

void ActorInfoImpl_yv::updateEquipSlots(HistoryActor& general) {
    for (const int slot : {kWornWeapon, kWornArmour, kWornAssist}) {
        const std::string number = std::to_string(slot);
        const WornTexts texts = describeWorn(general, slot);
        cards::setText(root_, "name" + number, texts.name);
        cards::setText(root_, "lv" + number, texts.level);
        cards::setText(root_, "shuxing" + number, texts.special);
        cards::setText(root_, "xiaoguo" + number, texts.effect);

        const GoodAttr* item = wornIn(general, slot).getGoodAttr();
        Widget* icon = widgets::require(root_, "icon" + number);
        icon->setVisible(item != nullptr);
        if (item) icon->setPicture(goodsTexts::itemPicture(*item));
        // The handler keeps only the slot number, so a click opens what the current general wears
        // then, not what was worn when the slot was filled.
        bindSilentClick(icon, [this, slot] { onEquipIconClick(slot); });
        runItemGlow(widgets::require<engine::Node>(root_, "Sprite_" + number), item);
    }
}

void ActorInfoImpl_yv::onEquipIconClick(int slot) {
    HistoryGood& good = wornIn(*current_actor_yv, slot);
    if (!good.isNormalGood()) return;
    // The assist is described through a temporary good made from its id alone, without a general.
    // Weapon and armour use the worn good itself, together with its wearer.
    if (slot == kWornAssist)
        HistoryGood(good.GetGoodID()).WeaponDetail(this, nullptr, false, "", "");
    else
        good.WeaponDetail(this, current_actor_yv, true, "", "");
}

// The introduction is written at each click, since the popup is shared by all generals shown here.
// A custom text goes before the one in the general table.
void ActorInfoImpl_yv::onIntroButtonClick() {
    const HistoryActor& general = *current_actor_yv;
    cards::setText(introduction_, "text_jieshao",
                   general.customInfo.empty() ? qvData->dicHero[general.actorId].info : general.customInfo);
    openPopup(introduction_);
}
