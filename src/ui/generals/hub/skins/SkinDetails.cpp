/*
 * Fills the details of the skin screen: the worn skin beside the chosen one, and the totals and
 * effects of the owned skins. updateSkinsLeftPanel has fillSkinRows list what the two skins give.
 * updateSkinsAllInfoPanel adds up the abilities, counts the granted effects into seidCounts and
 * binds the button that switches to the effect list. updateSeidinfoPanel writes that list from
 * seidCounts, so the counting must have run first. The left panel and the totals stay as they are
 * while there is no current general.
 */
#include "app/Localization.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/GeneralRecords.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/rules/SkinChange.h"
#include "ui/generals/hub/skins/PiFuViewNew.h"

namespace {

using hub::child;

enum AllSkinsPage { kTotals, kEffects };
enum SkinKind { kWorksUnworn = 1, kLookOnly = 2 };

/// The ten bonuses of a skin: the general's own five, then the whole army's.
struct Bonus {
    const char* label;
    int HeroSkin::*value;
};
// The own bonuses must stay first: fillSkinRows takes positions 0 to 4 for the general's and 5 to
// 9 for the army's.
constexpr Bonus kBonuses[] = {
    {"攻击", &HeroSkin::atk},           {"精神", &HeroSkin::ints},      {"防御", &HeroSkin::def},
    {"敏捷", &HeroSkin::burst},         {"暴击", &HeroSkin::fortune},   {"全队攻击", &HeroSkin::qdatk},
    {"全队精神", &HeroSkin::qdints},    {"全队防御", &HeroSkin::qddef}, {"全队敏捷", &HeroSkin::qdburst},
    {"全队暴击", &HeroSkin::qdfortune},
};
constexpr int kOwnBonuses = 5;
const engine::Color3B kWornOwn{0, 255, 0}, kChosenOwn{35, 139, 21}, kArmy{255, 0, 0}, kMagic{92, 58, 31},
    kEffect{0, 0, 255};

// In the order of the arrays that updateSkinsAllInfoPanel adds up: atk, ints, def, burst, fortune.
constexpr const char* kTotalParts[] = {"wulinum", "zhilinum", "tongshuainum", "minjienum", "baojinum"};

void addRow(ui::List* rows, const std::string& label, const std::string& value, engine::Color3B ink, bool greyed) {
    ui::Object* row = rows->addItemFromPool();
    for (const auto& [part, text] : {std::pair{"n0", label}, std::pair{"n1", value}}) {
        auto* field = child<ui::Text>(row, part);
        field->setText(text);
        // Set for plain rows too: a pooled row may still carry the colour and the grey of its last
        // use.
        field->setTextColor(ink);
        field->setGrayed(greyed);
    }
}

void showBadge(ui::Object* look, const HeroSkin* skin) {
    // Hidden first, as the same look is used again for another skin; without a skin, or when a
    // condition below fails, the badge stays hidden.
    for (const char* badge : {"n6", "n7"}) child(look, badge)->setVisible(false);
    const GoodAttr* goods = skin ? qvData->dicItem.find(skin->good_id) : nullptr;
    if (modConst->OPEN_KMZ != 1 || !goods || goods->battle_value <= 0 || goods->itype == 0) return;
    for (const char* badge : {"n6", "n7"}) child(look, badge)->setVisible(true);
    child(look, "n7")->setText(std::to_string(goods->battle_value));
}

// usehero counts generals from 1, and 0 names anybody: the general with id 6 is found as 7.
bool namesGeneral(const HeroSkin& skin, int general) {
    return skin.usehero.contains(general + 1) || skin.usehero.contains(0);
}

bool hasRecordOf(const HistoryActor& general, const HeroSkin& skin) {
    return std::ranges::any_of(history->actorskin_list, [&](const ActorChangeSkinInfo& record) {
        return record.actor_id == general.actorId && record.skindata_first == skin.skin[0] &&
               record.skindata_last == skin.skin[1];
    });
}

bool anotherHasRecordOf(const HistoryActor& general, const HeroSkin& skin) {
    return std::ranges::any_of(history->actorskin_list, [&](const ActorChangeSkinInfo& record) {
        return record.actor_id != general.actorId && record.skindata_first == skin.skin[0] &&
               record.skindata_last == skin.skin[1];
    });
}

}  // namespace

void PiFuViewNew::fillSkinRows(ui::List* rows, const HeroSkin& skin, bool chosen) {
    rows->removeChildrenToPool();
    // The own bonuses, strategies and effects of a skin that is only a look do nothing.
    const bool dimmed = chosen && skin.type == kLookOnly;
    for (int position = 0; position < std::ssize(kBonuses); ++position) {
        const int value = skin.*kBonuses[position].value;
        if (value == 0) continue;
        const bool own = position < kOwnBonuses;
        // The army's bonuses are never dimmed: a chosen look-only skin with atk 5 and qdatk 3 gets
        // a grey row of 5 and a plain red one of 3.
        addRow(rows, LL(kBonuses[position].label), std::to_string(value),
               own ? (chosen ? kChosenOwn : kWornOwn) : kArmy, own && dimmed);
    }
    // Skill numbers count from 1, with 0 for an empty place, so number 1 reads row 0. Effects are
    // looked up by their id as it is.
    for (const int skill : skin.skill)
        if (skill != 0) addRow(rows, LL("fashu"), qvData->dicSkill[skill - 1].name, kMagic, dimmed);
    for (const int effect : skin.seid)
        if (effect != 0) addRow(rows, LL("teji"), qvData->dicSeid.rowOrEmpty(effect).sename, kEffect, dimmed);
}

void PiFuViewNew::updateSkinsLeftPanel() {
    if (!current_actor_yv) return;
    HistoryActor& general = *current_actor_yv;
    const HeroSkin* worn = skins::wornSkin(general);
    child(mainPanel, "chara_name")->setText(qvData->dicHero[general.actorId].getActorName());
    ui::Object* wornLook = child(mainPanel, "n61");
    auto* wornRows = child<ui::List>(mainPanel, "n136");
    showBadge(wornLook, worn);
    if (worn) {
        child(mainPanel, "n60")->setText(worn->name);
        fillSkinRows(wornRows, *worn, false);
    } else {
        wornRows->removeChildrenToPool();
        child(mainPanel, "n60")->setText(LL("初始"));
    }
    hub::showUnitFrame(child(wornLook, "n4"), general.unitImageId, 1);

    ui::Object* chosenGroup = child(mainPanel, "n119");
    ui::Object* chosenRowsGroup = child(mainPanel, "n127");
    ui::Object* change = child(mainPanel, "n133");
    ui::Object* chosenLook = child(chosenGroup, "n118");
    showBadge(chosenLook, selectedSkin);
    child(mainPanel, "n122")->setVisible(!selectedSkin);
    chosenGroup->setVisible(selectedSkin);
    chosenRowsGroup->setVisible(selectedSkin);
    change->setVisible(selectedSkin);
    if (selectedSkin) {
        child(chosenGroup, "n117")->setText(selectedSkin->name);
        hub::showUnitFrame(child(chosenLook, "n4"), selectedSkin->skin[0], selectedSkin->skin[1]);
        fillSkinRows(child<ui::List>(chosenRowsGroup, "n137"), *selectedSkin, true);
    }
    // Bound on each update with the id by value, so a click changes the general that the panel
    // shows.
    onClick(change, [this, id = general.actorId] { changeSkin(id); });
}

void PiFuViewNew::updateSkinsAllInfoPanel() {
    if (!current_actor_yv) return;
    const HistoryActor& general = *current_actor_yv;
    const int id = general.actorId;
    auto* panel = child<ui::Component>(view, "n5");
    onClick(child(panel, "mask"), [this] { view->setPage("c1", 0); });

    int totals[5] = {};
    const std::vector<int16_t> owned = BattleControler::getOwnDicSkinGoods();
    for (const int16_t number : owned) {
        const HeroSkin& skin = qvData->heroSkin[number - 1];
        const int army[] = {skin.qdatk, skin.qdints, skin.qddef, skin.qdburst, skin.qdfortune};
        const int own[] = {skin.atk, skin.ints, skin.def, skin.burst, skin.fortune};
        // How often the own bonuses count. A skin that works unworn counts once for each entry of
        // usehero that names the general, so 7 and 0 together count twice for id 6; any other skin
        // needs his record. With own 5 and army 3, two times give 3 + 5 * 2 = 13, and the army's 3
        // is added even at 0 times.
        const int times = skin.type == kWorksUnworn
                              ? static_cast<int>(std::ranges::count_if(
                                    skin.usehero, [&](int hero) { return hero == id + 1 || hero == 0; }))
                              : (hasRecordOf(general, skin) ? 1 : 0);
        for (int ability = 0; ability < 5; ++ability) totals[ability] += army[ability] + own[ability] * times;
    }
    for (int ability = 0; ability < 5; ++ability)
        child(panel, kTotalParts[ability])->setText("+" + std::to_string(totals[ability]));

    seidCounts.clear();
    const bool linked = modConst->SKIN_LINK_SEID_AND_TYPE != 0;
    for (const int16_t number : owned) {
        const HeroSkin& skin = qvData->heroSkin[number - 1];
        // With the link off, a skin without this general's record grants nothing, not even one
        // that works unworn.
        if (!linked && !hasRecordOf(general, skin)) continue;
        // Past the check above, such a skin grants its effects once for each entry of usehero that
        // names the general. One whose first effect is missing or 0 goes on to the rule of records
        // below.
        if (skin.type == kWorksUnworn && !skin.seid.empty() && skin.seid[0] != 0) {
            for (const int hero : skin.usehero)
                if (hero == id + 1 || hero == 0)
                    for (const int effect : skin.seid) ++seidCounts[effect];
            continue;
        }
        // With SKIN_SEID_FIX at 1, another general's record of the same skin takes the effects
        // away from this one.
        const bool grants =
            hasRecordOf(general, skin) && !(modConst->SKIN_SEID_FIX == 1 && anotherHasRecordOf(general, skin));
        if (!grants || (linked && !namesGeneral(skin, id))) continue;
        for (const int effect : skin.seid) ++seidCounts[effect];
    }

    ui::Object* effectsButton = child(panel, "n25");
    auto* effects = child<ui::List>(effectsButton, "n1");
    effects->removeChildrenToPool();
    for (const auto& [effect, count] : seidCounts) {
        // An id of 0 may have been counted along with a skin's other effects and is passed over
        // here.
        if (effect == 0 || count == 0) continue;
        child(effects->addItemFromPool(), "n2")->setText(qvData->dicSeid.rowOrEmpty(effect).sename);
        // A click on the totals turns to the effects and fills their list then; a click on the
        // effects turns back.
        onClick(effectsButton, [this, panel] {
            ui::Controller* page = panel->getController("c1");
            if (page->getSelectedIndex() != kTotals) return page->setSelectedIndex(kTotals);
            page->setSelectedIndex(kEffects);
            updateSeidinfoPanel();
        });
    }
}

void PiFuViewNew::updateSeidinfoPanel() {
    auto* list = child<ui::List>(child(view, "n5"), "list_seidInfo");
    list->removeChildrenToPool();
    for (const auto& [effect, count] : seidCounts) {
        if (effect == 0 || count == 0) continue;
        ui::Object* item = list->addItemFromPool();
        const Seid& seid = qvData->dicSeid.rowOrEmpty(effect);
        child(item, "n2")->setText(seid.sename);
        child(item, "n4")->setText(seid.Info);
    }
}
