/*
 * Fills the six tabs of `ActorInfoImpl` and the popups opened from them. `showPage` calls a filler
 * once the page's layout is in `page_`; the filler takes its values from the general, the tables
 * and the `facts` helpers and writes them to widgets by name. Lists are built by cloning a model
 * row with `appendCopy`, and the rows' click handlers open the detail popups. Since a page is
 * loaded afresh whenever its tab is opened, the fillers never clear old rows.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/ItemKind.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "screens/classic/generals/facts/StrategyLists.h"
#include "screens/classic/generals/facts/TalentLists.h"
#include "screens/classic/generals/panel/ActorInfoImpl.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// Names of the widgets that show one ability: `base` is on the first page, `grade` on the second,
// `value` and `bar` on the fifth page's predecessor, the ability page.
struct PanelAbility {
    const char *base, *grade, *value, *bar;
};
// The rows are read by ability index, so their order must be that of `AbilityIndex`.
constexpr PanelAbility kPanelAbilities[AbilityIndex::kCount] = {
    {"num_wu_yong", "gong_ji_deng_ji", "num_gong_ji", "LoadingBar_GJ"},
    {"num_zhi_mou", "jing_shen_deng_ji", "num_jing_shen", "LoadingBar_JS"},
    {"num_tong_shuai", "fang_yu_deng_ji", "num_fang_yu", "LoadingBar_FY"},
    {"num_shen_shou", "min_jie_deng_ji", "num_min_jie", "LoadingBar_MJ"},
    {"num_dou_zhi", "shi_qi_deng_ji", "num_shi_qi", "LoadingBar_SQ"},
};

// One equipment slot: the general's field and the widgets that show it. `level` and the two level
// functions go together, because `Actor_Good` calls the functions whenever `level` is set.
struct PanelSlot {
    HistoryGood HistoryActor::*good;
    const char *button, *name, *picture, *bonus;
    // The assist item has no level.
    const char* level = nullptr;
    void (History::*takeOffLevels)(HistoryActor*) = nullptr;
    void (History::*putBackLevels)(HistoryActor*) = nullptr;
};
constexpr PanelSlot kPanelSlots[] = {
    {&HistoryActor::weapon, "Button_weapon", "name_wu_qi", "img_wu_qi", "add_atk", "text_lv1",
     &History::minusActorWeaponLevelOfSeid, &History::addActorWeaponLevelOfSeid},
    {&HistoryActor::coat, "Button_coat", "name_hu_ju", "img_hu_ju", "add_def", "text_lv2",
     &History::minusActorCoatLevelOfSeid, &History::addActorCoatLevelOfSeid},
    {&HistoryActor::assist, "Button_assist", "name_fu_zhu", "img_fu_zhu", "seid_info"},
};

// The model itself is never put in the list, so one model can serve any number of rows. The new
// row is returned for the caller to fill.
widgets::Widget* appendCopy(const engine::Node* root, const char* list, const widgets::Widget* model) {
    widgets::Widget* row = model->clone();
    widgets::require<widgets::ListView>(root, list)->pushBackCustomItem(row);
    return row;
}

std::vector<std::string> classesWearing(const GoodAttr& item) {
    constexpr size_t kMostClasses = 13;
    // An item for every job gets a single line in place of the full list of classes.
    if (item.cid[0] == GoodAttr::kEveryJob) return {LL("suoyoubudui")};
    std::vector<std::string> names;
    for (const OccupationType& jobClass : qvData->dicJobClass)
        if (names.size() < kMostClasses && qvData->jobCanUseGood[jobClass.jobid][item.good_id])
            names.push_back(jobClass.name + LL("lei"));
    return names;
}

// The price rises only at the top level: a price of 20 is shown as 2000 at level 3 of 9 and as
// 12000 at level 9. Level 1 keeps the lower unit even when 1 is the item's top level. A price of
// 255, or one of the two general kinds, marks an item that can't be traded, and its cost is
// hidden.
void fillItemPrice(widgets::Widget* popup, const GoodAttr& item, int level) {
    constexpr int kPriceless = 255;
    constexpr int kPriceUnit = 100, kPriceUnitAtTopLevel = 600;
    const bool traded = item.price != kPriceless && item.ueid != ItemKind::General && item.ueid != ItemKind::General2;
    cards::setText(popup, "Hide_jiage", LL(traded ? "jiage" : "bukemaimai"));
    cards::setVisible(popup, "cost_equipment", traded);
    cards::setText(popup, "cost_equipment",
                   item.price * (level <= 1 || level < item.level_max ? kPriceUnit : kPriceUnitAtTopLevel));
}

}  // namespace

void ActorInfoImpl::Actor_Info() {
    for (int index = 0; index < AbilityIndex::kCount; ++index)
        cards::setText(page_, kPanelAbilities[index].base, generalFacts::shownBaseAbility(general_, index));
    cards::setText(page_, "txt_lie_zhuan", qvData->dicHero[general_.actorId].info);
}

void ActorInfoImpl::Army_Info() {
    // `loadUnitSheets` fills only empty slots, so an older sheet left in this one would stay in
    // use.
    unitSheets_.remove(history->getBattleActorImageId(general_.actorId));
    // With a skin, the address comes straight from `history` and no sheets are loaded into
    // `unitSheets_`.
    const std::string sheet = history->findSkin(general_.actorId)
                                  ? history->getBattleActorImageAddress(general_.actorId)
                                  : generalFacts::loadUnitSheets(unitSheets_, general_);
    widgets::require<widgets::ImageView>(page_, "img_S")
        ->setSpriteFrame(engine::SpriteFrame::create(sheet + "_mov.png", {0, 0, kCellSize, kCellSize}));

    const OccupationAttr& job = qvData->dicJob[general_.jobId];
    cards::setText(page_, "txt_shu_xing", job.name);
    cards::setText(page_, "wu_qi", generalFacts::wearableKind(general_, GoodAttr::kWeapon, true));
    cards::setText(page_, "hu_ju", generalFacts::wearableKind(general_, GoodAttr::kArmor, true));
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        const generalFacts::GradeTexts grade = generalFacts::growthGrade(general_, index, true);
        cards::setText(page_, kPanelAbilities[index].grade, grade.nominal + grade.own);
    }
    cards::setText(page_, "yi_dong_deng_ji", job.spe);
    cards::setPicture(page_, "img_gong_ji_fan_wei", generalFacts::hitAreaPicture(job.atkid));
    cards::setText(page_, "shu_xing_jie_shao", job.info);
}

void ActorInfoImpl::Actor_Good() {
    // An empty slot gets the text for none, loses its picture, bonus and level, and is given no
    // click handler. The same loop serves the assist item, whose missing level widget is skipped.
    for (const PanelSlot& slot : kPanelSlots) {
        const HistoryGood& good = general_.*slot.good;
        const GoodAttr* item = good.getGoodAttr();
        // An armour slot that was never filled holds item 0.
        if (slot.good == &HistoryActor::coat && good.GetGoodID() == 0) item = nullptr;
        cards::setText(page_, slot.name, item ? item->name : LL("wu"));
        for (const char* name : {slot.picture, slot.bonus, slot.level})
            if (name) cards::setVisible(page_, name, item != nullptr);
        if (!item) continue;

        if (slot.level) {
            cards::setText(page_, slot.level, good.GetRealLevel());
            (history->*slot.takeOffLevels)(&general_);
            (history->*slot.putBackLevels)(&general_);
        }
        // The levelled slots show what the item adds, the assist slot its special effect.
        cards::setText(page_, slot.bonus, slot.level ? good.GetGoodsAbilityInfo() : good.GetSpecialEffectInfo());
        cards::setPicture(page_, slot.picture, goodsTexts::itemPicture(*item));
        // The handler refers to the general's own field, not to a copy, so a click sees what the
        // slot holds by then. The general must outlive the page.
        bindClick(widgets::require(page_, slot.button), [this, &good] {
            if (good.isNormalGood()) WeaponDetail(HistoryGood(&good));
        });
    }
}

// The item is dereferenced unchecked, so `good` must have one. The caller passes a temporary that
// ends with the call, so nothing here may keep a reference to it.
void ActorInfoImpl::WeaponDetail(const HistoryGood& good) {
    const GoodAttr& item = *good.getGoodAttr();
    Widget* popup = addPopup("wu_pin_xiang_qing_main1.csb", "Button_1", this, true);
    cards::setPicture(popup, "icon_equipment", goodsTexts::itemPicture(item));
    cards::setText(popup, "name_equipment", item.name);
    // Assist items have no level, so the text is left as the layout has it.
    if (!item.isAssist()) cards::setText(popup, "lv_equipment", good.GetRealLevel());
    cards::setText(popup, "shuxing_equipment", good.GetAttributeInfo());
    fillItemPrice(popup, item, good.GetGoodLevel());
    cards::setText(popup, "xiaoguo_equipment", good.GetGoodsAbilityInfo());
    if (good.isSpecial()) cards::setText(popup, "xiaoguo_equipment1", good.GetSpecialEffectInfo());

    Widget* description = appendCopy(popup, "ListView_1", cards::loadPart("wu_pin_detail.csb", "Panel_1"));
    cards::setText(description, "info_equipment", item.info);
    // Loaded once, outside the loop, and cloned for each class.
    const Widget* model = cards::loadPart("zhuang_bei_bu_dui.csb", "Panel_41");
    for (const std::string& name : classesWearing(item))
        cards::setText(appendCopy(popup, "ListView_army", model), "Text_3", name);
}

void ActorInfoImpl::Actor_Ability() {
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        const int value = general_.getRealAbility(index, false, nullptr);
        const generalFacts::AbilityRow row(general_, index, value);
        cards::setText(page_, kPanelAbilities[index].value,
                       row.change == row.kPlain ? std::to_string(value) : fmt::format("{}/{}", row.shown, value));
        cards::setPercent(page_, kPanelAbilities[index].bar,
                          static_cast<double>(divideOrZero((row.bar + row.extra) * 100, int64_t{row.maximum})));
    }
    cards::setText(page_, "num_yi_dong", generalFacts::movementWithBuff(general_));
}

void ActorInfoImpl::Actor_Skill() {
    const Widget* model = cards::loadPart("ce_lue_ming.csb", "Panel_38");
    // The temporary `StrategyLists` may go before the loop ends, but the pointers lead into the
    // skill table, so the rows and their handlers can keep them.
    for (const SkillAttr* skill : StrategyLists(general_).known()) {
        Widget* row = appendCopy(page_, "ListView1", model);
        cards::setText(row, "txt_ce_lue", skill->name);
        cards::setText(row, "txt_mp", skill->costFor(general_));
        cards::setPicture(row, "icon_fa_shu", generalFacts::strategyIcon(*skill));
        bindSilentClick(widgets::require(row, "Button_celue"), [this, skill] { SkillDetail(*skill); });
    }
}

void ActorInfoImpl::SkillDetail(const SkillAttr& skill) {
    // The popup hangs on the panel and not on the page, so it stays when the tab changes.
    cards::fillStrategy(addPopup("wu_jiang_ce_lue_main.csb", "Button_3", this),
                        {"icon_ce_lue", "txt_ce_lue_ming", "xiao_guo_txt", "xiao_hao_txt", "dui_xiang_txt",
                         "ying_xiang_fan_wei_txt", "img_knfw", "img_yxfw"},
                        skill, general_);
}

void ActorInfoImpl::Actor_Seid() {
    // The tab's button is hidden in this case, yet `CHANGEACTOR` can still open the page, which
    // then stays empty.
    if (!modConst->OPEN_SEID_BUTTON) return;
    const Widget* model = cards::loadPart("te_ji_ming.csb", "Panel_39");
    for (const Talent& talent : talentLists::ofPanel(general_)) {
        Widget* row = appendCopy(page_, "ListView2", model);
        cards::setText(row, "te_ji", talent.name);
        // The talent is captured by value because the list it comes from is gone once the loop
        // ends.
        bindSilentClick(widgets::require(row, "Button_teji"), [this, talent] {
            // A popup on the page disappears with it when the tab changes, while one on the panel
            // stays until its own button closes it. `page_` is read at the click, not when the row
            // is made.
            engine::Node* parent = talent.fromTableRow ? static_cast<engine::Node*>(page_) : this;
            cards::setText(addPopup("te_ji1.csb", "Button_1", parent), "Text_2", talent.description);
        });
    }
}

// Lists every job effect with a nonzero id, hidden ones included, since `display` isn't consulted
// as it is in `talentLists::traits`. An id without a table row still gets a line, with the empty
// row's text.
void ActorInfoImpl::showJobEffects() {
    Widget* popup = addPopup("te_ji.csb", "Button_1", this);
    const Widget* model = cards::loadPart("te_ji2.csb", "Panel_40");
    for (const int id : qvData->dicJob[general_.jobId].seid)
        if (id != 0)
            cards::setText(appendCopy(popup, "ListView_teji", model), "bing_zhong_te_ji",
                           qvData->dicSeid.rowOrEmpty(id).Info);
}
