/*
 * Draws the left side and the portrait of the main view, steps through the listed generals and
 * feeds them fruit. Each `load` method prepares a panel and each `update` method fills it from
 * `current_actor_yv`, returning early when nobody is chosen. `loadPanels` draws everything for a
 * newly shown general, while the refresh event redraws a part. The fruit popup keeps its choice in
 * `selectedFruit`, which `useSelectedFruit` spends.
 */
#include <array>
#include <stdexcept>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/parts/Picture.h"
#include "screens/classic/equipment/rules/GoodsUse.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/codex/UnitWindows.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/classes/ZhuanZhiViewNew.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"
#include "ui/generals/hub/skins/PiFuViewNew.h"

namespace {

using hub::child;

// Pages of the main view's controller "c1".
enum FormPage { kStandPage, kCardPage };
// The values of `NEW_FACE` that fix the portrait to one page; with others the player may switch.
enum NewFace { kStandOnly = 2, kCardOnly = 3 };
// Pages of the main view's "c2"; the popups lie over the panels.
enum MainPopup { kNoPopup = 0, kFruitPopup = 4 };

constexpr const char* kUnitWindows[] = {"n17", "n18", "n19", "n20", "n21", "n22"};

/// The three experience fruits (jing yan guo) of the panel, as item indexes, by edition.
constexpr std::array<int, 3> kOlderFruits{183, 190, 97}, kNewerFruits{103, 117, 1167};

// The rules object is made afresh for each use, so it always works on the general passed in and
// keeps nothing from an earlier one.
GoodsUse useOn(HistoryActor& general) {
    return GoodsUse(general, ScreenGeneration::Newer, OutfitRules::generalDetails());
}

}  // namespace

// The battle value and part "n117" take turns: with `NEW_JINGYANGUO` at 1 the four "kmz" parts and
// "n16" give way to it.
void CharactorDetailsViewNew::loadLeftPanel() {
    const bool newerFruit = modConst->NEW_JINGYANGUO == 1;
    for (const char* part : {"kmz", "kmzbg", "n16", "kmznum"}) child(mainView, part)->setVisible(!newerFruit);
    child(mainView, "n117")->setVisible(newerFruit);
    updateDetailsPanel();
}

// Fills the texts and binds the buttons again on every call, which is harmless because `onClick`
// replaces the handler.
void CharactorDetailsViewNew::updateDetailsPanel() {
    if (!current_actor_yv) return;
    HistoryActor& shown = *current_actor_yv;
    const auto set = [this](const char* part, const std::string& text) { child(mainView, part)->setText(text); };
    const OccupationAttr& job = qvData->dicJob[shown.jobId];
    set("name", qvData->dicHero[shown.actorId].getActorName());
    set("job", job.name);
    set("kmz", LL("kangmozhi"));
    set("kmznum", std::to_string(shown.getBattleValue()));
    set("lvnow", std::to_string(shown.GetActorLv()));
    set("lvmax", "");
    set("xuenum", std::to_string(shown.GetBaseHp() + shown.GetGoodsAddHp()));
    set("lannum", std::to_string(shown.GetBaseMp() + shown.GetGoodsAddMp()));

    // The experience bar runs up to what the present level needs, so its maximum is set again
    // whenever the level may have changed.
    const int needed = modConst->getLevelExp(ModConst::kGeneralLevel, shown.GetActorLv());
    auto* bar = child<ui::ProgressBar>(mainView, "progress_exp");
    bar->setMax(static_cast<float>(needed));
    bar->setValue(static_cast<float>(shown.exp));
    // The title is looked up without `child`, so a bar that lacks one is accepted instead of
    // throwing.
    if (ui::Object* title = bar->getChild<ui::Object>("title"))
        title->setText(std::to_string(shown.exp) + "/" + std::to_string(needed));

    // Half of each base ability is stored; the screens show the whole.
    const int shownUnits = modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
    const std::pair<const char*, int> bases[] = {
        {"wulinum", shown.GetBasePower(true)},        {"zhilinum", shown.GetBaseIntellegence(true)},
        {"tongshuainum", shown.GetBaseDefence(true)}, {"minjienum", shown.GetBaseExplosion(true)},
        {"baojinum", shown.GetBaseFortune(true)},
    };
    // With `IS_HALF_BASEABILITY` set, a stored 45 is shown as 90; without it, 45 stays 45.
    for (const auto& [part, value] : bases) set(part, std::to_string(value * shownUnits));
    // These five are printed as they come, without the doubling used for the base abilities.
    const std::pair<const char*, int> values[] = {
        {"gongnum", shown.getAttackValue()},  {"jingnum", shown.getIntellegenceValue()},
        {"fangnum", shown.getDefenceValue()}, {"minnnum", shown.getAgileValue()},
        {"shinum", shown.getLuckyValue()},
    };
    for (const auto& [part, value] : values) set(part, std::to_string(value));
    set("yidongnum", std::to_string(job.spe + shown.GetGoodsAddSpeed()));

    // Opening is all that these three handlers do: each screen takes the current general by
    // itself, so nothing is passed and the returned pointer is dropped.
    onClick(child(mainView, "btn_peiyang"), [] { PeiYangViewNew::getInstance(); });
    onClick(child(mainView, "btn_zhuanzhi"), [] { ZhuanZhiViewNew::getInstance(); });
    onClick(child(mainView, "btn_pifu"), [] { PiFuViewNew::getInstance(); });
    // The popup is filled again at each opening, so the level and the fruit counts are those of
    // that moment.
    onClick(child(mainView, "lvadd"), [this] {
        mainView->setPage("c2", kFruitPopup);
        updateJingyanguoPanel();
    });
}

void CharactorDetailsViewNew::loadCharaPanel() {
    updateCardPanel();
    updateStandPanel();
}

void CharactorDetailsViewNew::updateCardPanel() {
    if (!current_actor_yv) return;
    HistoryActor& shown = *current_actor_yv;
    ui::Object* card = child(mainView, "chara_card");
    child(child(card, "n16"), "n0")->setIcon(facePicture(shown.faceId));
    unit_windows::show(card, kUnitWindows, shown.unitImageId);
    // The arrows pass only a direction; `stepGeneral` finds the general's place in the list when
    // the tap comes.
    onClick(child(mainView, "n118"), [this] { stepGeneral(-1); });
    onClick(child(mainView, "n119"), [this] { stepGeneral(1); });
}

// The page is settled in three steps, each overruling the one before: the standing figure, then
// the card if the figure's file is missing, then the page that `NEW_FACE` fixes. With `NEW_FACE`
// at 3 and a figure present, the page goes from 0 to 1 and both switch buttons are hidden.
void CharactorDetailsViewNew::updateStandPanel() {
    if (!current_actor_yv) return;
    mainController->setSelectedIndex(kStandPage);
    const std::string figure = "img/NewFace/" + std::to_string(faceNumber(current_actor_yv->faceId)) + ".png";
    ui::Object* switches[] = {child(mainView, "btn_qiehuan"), child(mainView, "btn_qiehuan2")};
    const bool hasFigure = engine::FileUtils::isFileExist(figure);
    // Without a figure the loader is given none, so that no missing file is asked for.
    child(mainView, "chara_stand")->setIcon(hasFigure ? figure : "");
    // Visibility is restored here and the buttons are greyed, not hidden, when there is no figure
    // to switch to.
    for (ui::Object* button : switches) {
        button->setGrayed(!hasFigure);
        button->setTouchable(hasFigure);
        button->setVisible(true);
    }
    if (!hasFigure) mainController->setSelectedIndex(kCardPage);
    if (modConst->NEW_FACE == kStandOnly || modConst->NEW_FACE == kCardOnly) {
        for (ui::Object* button : switches) button->setVisible(false);
        mainController->setSelectedIndex(modConst->NEW_FACE == kStandOnly ? kStandPage : kCardPage);
    }
}

// The table is searched by the general's id, and the first row that matches gives the flag: nation
// 3 loads "qizhi3.png".
void CharactorDetailsViewNew::updateNationPanel() {
    if (!current_actor_yv) return;
    for (int row = 0; row < qvData->dicHeroInfo.size(); ++row) {
        const HeroInfo& info = qvData->dicHeroInfo[row];
        if (info.hid != current_actor_yv->actorId) continue;
        child(mainView, "load_nation")
            ->setIcon("MissingDefaults/Charactor/qizhi" + std::to_string(info.nation) + ".png");
        return;
    }
}

// Both ends of the list wrap round; a general who has left the list stays shown.
void CharactorDetailsViewNew::stepGeneral(int step) {
    // The place is searched for instead of taken from `selectedIndex`, because a new filter can
    // have changed the list since the choice.
    const auto found = std::ranges::find_if(
        generalList, [](int id) { return current_actor_yv && history->actor(id) == current_actor_yv; });
    if (found != generalList.end()) {
        const int count = static_cast<int>(generalList.size());
        // Adding the count keeps the remainder from going negative. Among 5 generals, a step of -1
        // from place 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from place 4 gives 10 % 5 = 0.
        selectedIndex = (static_cast<int>(found - generalList.begin()) + step + count) % count;
        current_actor_yv = history->actor(generalList[selectedIndex]);
    }
    // The panels are drawn even when the general was not found, and then show the same one again.
    loadPanels();
}

// Every panel of the main view, for the general now chosen.
void CharactorDetailsViewNew::loadPanels() {
    loadLeftPanel();
    loadCharaPanel();
    loadRightPanel();
    loadSkillInfoPanel();
    loadSeidInfoPanel();
    loadSuitListPanel();
    loadJingyanguoPanel();
    loadShuxingPanel();
}

// Stores the popup's parts that `updateJingyanguoPanel` relies on, so it has to run before that
// method. The "lvadd" button is bound earlier, in `loadLeftPanel`, but can only be tapped after
// `loadPanels` has finished.
void CharactorDetailsViewNew::loadJingyanguoPanel() {
    fruitPanel = child<ui::Component>(mainView, "n115");
    fruitList = child<ui::List>(fruitPanel, "n3");
    fruitUseButton = child(fruitPanel, "n2");
    onClick(child(fruitPanel, "mask"), [this] { mainView->setPage("c2", kNoPopup); });
    updateJingyanguoPanel();
}

void CharactorDetailsViewNew::updateJingyanguoPanel() {
    if (!current_actor_yv) return;
    child(fruitPanel, "lvnow")->setText(std::to_string(current_actor_yv->GetActorLv()));
    child(fruitPanel, "lvmax")->setText("");
    // Filling the popup drops the choice, so a fruit must be tapped again before the button does
    // anything.
    selectedFruit = 0;
    const auto& fruits = modConst->NEW_JINGYANGUO == 1 ? kNewerFruits : kOlderFruits;
    // Stops at the shorter of the fruits and the cells, so a list with fewer than three cells is
    // not read past its end.
    for (int position = 0; position < std::ssize(fruits) && position < fruitList->numChildren(); ++position) {
        ui::Object* item = fruitList->getChildAt<ui::Object>(position);
        const int fruit = fruits[position];
        // An edition whose item table stops short of a fruit shows an empty cell that takes no touch.
        const GoodAttr* row = qvData->dicItem.find(fruit);
        item->setTouchable(row != nullptr);
        child(item, "img")->setIcon(row ? "Items/" + std::to_string(row->image_id) + ".png" : "");
        child(item, "num")->setText(row ? std::to_string(history->getConsumeGoodNum(fruit)) : "");
        child(item, "name")->setText(row ? HistoryGood(fruit).GetGoodsName(1) : "");
        // The handler keeps the fruit's item index, not its position, so it needs neither table
        // later.
        onClick(item, [this, fruit] {
            playClickSound();
            selectedFruit = fruit;
        });
    }
    fruitUseButton->setText(LL("使用"));
    onClick(fruitUseButton, [this] { useSelectedFruit(); });
}

// The hub feeds only experience fruit and promotion seals; a seal is spent when the player says yes.
void CharactorDetailsViewNew::useSelectedFruit() {
    playClickSound();
    // 0 means that no fruit is chosen; it gives a null row, as does a fruit that the item table
    // lacks.
    const GoodAttr* row = selectedFruit != 0 ? qvData->dicItem.find(selectedFruit) : nullptr;
    // The count is read at the tap and not taken from the text in the cell, which may be older.
    if (!row || !current_actor_yv || history->getConsumeGoodNum(selectedFruit) <= 0) return;
    // The question about a seal is answered later, and refilling the popup sets `selectedFruit` to
    // 0, so the handler needs a copy of its own.
    const int fruit = selectedFruit;
    if (row->ueid == ItemKind::LevelUp) {
        prompts.tell(useOn(*current_actor_yv).useOne(fruit));
    } else if (row->ueid == ItemKind::Promotion) {
        // A refusal is told before the question, so the player is not asked about a seal that this
        // general cannot use.
        if (const GoodsUse::Refusal refusal = useOn(*current_actor_yv).checkPromotion()) {
            prompts.tell(refusal);
        } else {
            prompts.ask(LL("shifoushiyong"), [this, fruit] {
                // The choice of a general is checked again, since time passes before the answer.
                if (!current_actor_yv) return;
                prompts.tell(useOn(*current_actor_yv).useOne(fruit));
                // The redraw at the end of the method has already run by the time the player
                // answers, so the seal's effect needs one of its own.
                hub_events::post(hub_events::kRefreshMain);
            });
        }
    }
    hub_events::post(hub_events::kRefreshMain);
}
