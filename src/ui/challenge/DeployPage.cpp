/*
 * Runs the deployment panel, where the player picks generals, difficulty and list filter for the
 * selected stage and starts the battle. updateBattleFightLayer() builds a new Deployment, the
 * shared record of who goes, and draws seats, hero list and buttons from it. A click on a hero or
 * a seat changes the Deployment first and then redraws just the cells concerned, found through
 * outButtonMap and allItemMap. The difficulty is written to history and to a file of records.
 * deploy() weighs the party's strength before runStartSequence() enters the stage.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/sortie/DeploymentPreview.h"
#include "screens/classic/sortie/GeneralDataPanel.h"
#include "state/FaceNumber.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/challenge/DifficultyFile.h"
#include "ui/challenge/UnitSprites.h"
#include "ui/common/CommonPopScreen.h"

namespace {

constexpr engine::Color4B kFullRed{255, 0, 0, 255}, kSoftRed{255, 100, 100, 255}, kCountBlue{53, 95, 146, 255};
constexpr engine::Color4B kShortRed{255, 0, 0, 255}, kEnoughGreen{0, 255, 0, 255};
constexpr int kListFilterPage = 1;
/// "model" of a difficulty entry.
enum DifficultyModel { kFlagDifficulty = 1, kNumberDifficulty = 2 };

// An object that is not a text, or a null one, is left alone, because the cast then gives null.
void setColour(ui::Object* text, engine::Color4B colour) {
    if (auto* label = dynamic_cast<ui::Text*>(text)) label->setTextColor(colour);
}

void selectButton(ui::Object* item, bool selected) {
    if (auto* button = dynamic_cast<ui::Button*>(item)) button->setSelected(selected);
}

// Part of the key of a saved difficulty, so that equal gpid and gkid numbers in two packages do
// not share a record.
std::string packageName() {
    return funConst ? funConst->PackageName : "";
}

}  // namespace

void BattleChallengeViewImpl::updateBattleFightLayer(bool keepChoice) {
    // Has to come first: everything below reads the Deployment that this call makes.
    InitActorList(keepChoice);
    InitChuzhanButton();
    InitListViewWujiangOut();
    InitListViewWujiangAll();
    // The filter may leave the list empty; the details then show the first actor of the history,
    // if there is one.
    if (!deployment.listedHeroes().empty())
        setShowActorData(*deployment.listedHeroes().front());
    else if (HistoryActor* first = history->actor(0))
        setShowActorData(*first);
    updateBattleFieldButton();
    updateDifficultButton();
    updateScreenButton();
    updateRewardButton();
}

void BattleChallengeViewImpl::InitActorList(bool keepChoice) {
    // Raises the limit when the army has outgrown it, and does not lower it here.
    if (history->army.size() > qvData->maxArmyNum) qvData->maxArmyNum = history->army.size();
    // The choice is copied out before the next statement replaces the Deployment. On the first
    // build there is none to carry over, whatever keepChoice says.
    const challenge::Deployment::Generals earlier =
        keepChoice && hasDeployment ? deployment.selectedHeroes() : challenge::Deployment::Generals{};
    deployment = challenge::Deployment(selectedStageInfo, selectedStageIndex, heroFilter, earlier);
    hasDeployment = true;
    refreshSummary(false);
    ui::Component* panel = deploymentPanel();
    for (const char* name : {"n52", "n53"}) panel->getChild(name)->setVisible(modConst->OPEN_KMZ == 1);
    // Remembered for the click on n1, which shows the positions only when this is true.
    hasDeployPositions = DeploymentPreview::ofBattle(history->game_scene, deployment.fightLimit()).has_value();
}

// Redraws the head count and the average strength; called after each click that may change the
// party.
void BattleChallengeViewImpl::refreshSummary(bool fromList) {
    ui::Component* panel = deploymentPanel();
    ui::Object* count = panel->getChild("n5");
    count->setText(checkedFormat(LL("可出战人数：%d/%d"), deployment.deployedCount(), deployment.fightLimit()));
    // A full party turns the count red, in a softer shade after a click in the hero list than
    // after a rebuild or a click on a seat.
    setColour(count,
              deployment.deployedCount() == deployment.fightLimit() ? (fromList ? kSoftRed : kFullRed) : kCountBlue);
    const int average = deployment.getPjBattleValueState(), need = deployment.needBattleValue();
    ui::Object* averageText = panel->getChild("n52");
    ui::Object* needText = panel->getChild("n53");
    averageText->setText(std::to_string(average));
    needText->setText(fmt::format("/{}", need));
    // Meeting the need exactly is enough: with a need of 5000, 4999 is red and 5000 green.
    setColour(averageText, average < need ? kShortRed : kEnoughGreen);
}

// ---- The seats and the hero list.

void BattleChallengeViewImpl::InitListViewWujiangOut() {
    auto* slots = deploymentPanel()->getChild<ui::List>("n48");
    slots->removeChildrenToPool();
    outButtonMap.clear();
    // Items from the pool may carry an earlier general's sprite and click, so each seat is first
    // cleared with a null general.
    for (int i = 0; i < deployment.fightLimit(); ++i) updateWuJiangOut(nullptr, slots->addItemFromPool());
    // The whole party, the chosen that a rebuild kept too, sits in the seats in order.
    const challenge::Deployment::Generals party = deployment.roster().seated();
    // Seats are taken by index, so the party may not be longer than the number of slots made
    // above.
    for (size_t i = 0; i < party.size(); ++i) updateWuJiangOut(party[i], slots->getChildAt(static_cast<int>(i)));
}

// Clears a seat and, given a general, fills it. Clearing comes first in both cases, as a slot is
// reused for one general after another.
void BattleChallengeViewImpl::updateWuJiangOut(HistoryActor* general, ui::Object* slot) {
    if (!slot) return;
    auto* slots = deploymentPanel()->getChild<ui::List>("n48");
    slot->getChild("n6")->setVisible(false);
    slot->getChild("n5")->setVisible(false);
    slot->getChild("n4")->removeAllChildren();
    // Without this a reused slot would still answer for the general who left it.
    slot->removeClickListener(this);
    slot->addClickEventListener(nullptr);
    if (!general) {
        // An emptied seat moves to the end, which keeps the taken ones together in front. When B
        // leaves A, B, C and one empty seat, A, C and two empty ones remain, so the next general
        // belongs at index 2; clickListedGeneral() counts on this.
        slots->setChildIndex(slot, slots->numChildren() - 1);
        return;
    }
    const bool kmz = modConst->OPEN_KMZ == 1;
    slot->getChild("n6")->setVisible(kmz);
    slot->getChild("n5")->setVisible(kmz);
    slot->getChild("n6")->setText(std::to_string(general->getBattleValue()));
    // Lets a later click on the same general in the hero list find the seat to clear.
    outButtonMap[general] = slot;
    challenge::putUnitSprite(*general, challenge::UnitPose::Strike, slot->getChild("n3"), slot->getChild("n4"));
    // A fixed general gets no click, so the seat cannot be emptied by hand.
    if (!deployment.isFixed(general)) bindSilentClick(slot, [this, general] { clickSlot(general); });
}

void BattleChallengeViewImpl::InitListViewWujiangAll() {
    auto* list = deploymentPanel()->getChild<ui::List>("n47");
    list->removeChildrenToPool();
    // The old entries point to items that have just gone back to the pool.
    allItemMap.clear();
    const bool kmz = modConst->OPEN_KMZ == 1;
    for (HistoryActor* general : deployment.listedHeroes()) {
        ui::Object* item = list->addItemFromPool();
        for (const char* name : {"n11", "n12"}) item->getChild(name)->setVisible(kmz);
        allItemMap[general] = item;
        item->getChild("n12")->setText(std::to_string(general->getBattleValue()));
        item->getChild("n8")->setText(fmt::format("Lv.{}", general->GetActorLv()));
        item->getChild("n9")->setText(qvData->dicHero[general->actorId].getActorName());
        const bool fixed = deployment.isFixed(general), chosen = deployment.isChosen(general);
        item->getChild("n6")->setVisible(fixed);
        item->getChild("n7")->setVisible(chosen);
        for (const char* name : {"n4", "n10"}) item->getChild(name)->setGrayed(fixed || chosen);
        challenge::putUnitSprite(*general, challenge::UnitPose::Still, item->getChild("n4"), item->getChild("n10"));
        bindSilentClick(item, [this, general] { clickListedGeneral(general); });
    }
}

void BattleChallengeViewImpl::setActorBtnSelecteStatus(HistoryActor* general, bool chosen) {
    // A seated general may be missing from the list, as the filter can leave the general out;
    // there is then no item to mark.
    const auto found = allItemMap.find(general);
    if (found == allItemMap.end() || !found->second) return;
    found->second->getChild("n7")->setVisible(chosen);
    // Greying follows the choice alone, which suits the callers: neither gets here with a fixed
    // general.
    for (const char* name : {"n4", "n10"}) found->second->getChild(name)->setGrayed(chosen);
}

// Shows the general's details in every case, then moves the general in or out of the party unless
// fixed or locked. When toggle() refuses, only the summary is refreshed.
void BattleChallengeViewImpl::clickListedGeneral(HistoryActor* general) {
    setShowActorData(*general);
    if (deployment.isFixed(general) || deployment.isLocked(general)) return;
    // Read before toggle(), which turns the answer round.
    const bool wasChosen = deployment.isChosen(general);
    if (deployment.toggle(general)) {
        if (wasChosen) {
            const auto slot = outButtonMap.find(general);
            // The seat is cleared before the map entry goes, since the entry holds the only link
            // to it.
            if (slot != outButtonMap.end()) updateWuJiangOut(nullptr, slot->second);
            outButtonMap.erase(general);
        } else {
            auto* slots = deploymentPanel()->getChild<ui::List>("n48");
            // The count already includes the new general, so with three seated before, the fourth
            // takes index 3, the first empty seat.
            updateWuJiangOut(general, slots->getChildAt(deployment.deployedCount() - 1));
        }
        setActorBtnSelecteStatus(general, !wasChosen);
        updateChuzhanButton();
    }
    refreshSummary(true);
}

void BattleChallengeViewImpl::clickSlot(HistoryActor* general) {
    // toggle() works both ways; testing isChosen() first makes sure that a click on a seat can
    // only remove.
    if (deployment.isChosen(general) && deployment.toggle(general)) {
        const auto slot = outButtonMap.find(general);
        // The slot is taken out of the map entry before erase() ends it. updateWuJiangOut()
        // ignores a null slot.
        ui::Object* emptied = slot != outButtonMap.end() ? slot->second : nullptr;
        outButtonMap.erase(general);
        updateWuJiangOut(nullptr, emptied);
        setActorBtnSelecteStatus(general, false);
        updateChuzhanButton();
    }
    refreshSummary(false);
}

void BattleChallengeViewImpl::setShowActorData(HistoryActor& general) {
    ui::Component* panel = deploymentPanel();
    panel->getChild<ui::Loader>("n9")->setURL(facePicture(general.faceId));
    panel->getChild("n13")->setText(qvData->dicHero[general.actorId].getActorName());
    panel->getChild("n12")->setText(qvData->dicJob[general.jobId].name);
    panel->getChild("n16")->setText(fmt::format("Lv.{}", general.GetActorLv()));
    panel->getChild("n27")->setText(std::to_string(general.exp));
    panel->getChild("n21")->setText(std::to_string(general.GetCurHp()));
    panel->getChild("n24")->setText(std::to_string(general.GetCurMp()));
    // The place in this array is the index given to abilityText(), so n30 shows ability 0 and n42
    // ability 4; reordering would mix up the values.
    constexpr const char* kAbilities[] = {"n30", "n33", "n36", "n39", "n42"};
    for (int k = 0; k < std::ssize(kAbilities); ++k) panel->getChild(kAbilities[k])->setText(abilityText(general, k));
    panel->getChild("n45")->setText(movementText(general));
}

// ---- The buttons of the panel.

void BattleChallengeViewImpl::updateBattleFieldButton() {
    bindClick(deploymentPanel()->getChild("n1"), [this] {
        if (!RedeScreen::find()) return;
        const std::optional<DeploymentPreview> preview =
            DeploymentPreview::ofBattle(selectedStageIndex, deployment.fightLimit());
        // The tests run from left to right, so an absent preview is not followed. Any failure ends
        // in the same apology.
        if (!hasDeployPositions || !preview || !preview->showOver(mainView())) DeploymentPreview::apologise();
    });
}

// Puts one difficulty in force by writing history variables. `index` counts within `entries`,
// including those that the list on screen leaves out.
void BattleChallengeViewImpl::applyDifficulty(const Json::Value& entries, int index) {
    // All entries are reset before the chosen one is set, because several may share a variable. If
    // three entries use one variable with values 1, 2 and 3, choosing index 1 takes it to 0 and
    // then to 2; resetting afterwards would wipe the choice.
    for (int j = 0; j < js::size(entries); ++j) {
        const Json::Value& entry = js::at(entries, j);
        const int number = js::getInt(entry, "var");
        if (js::getInt(entry, "model") == kFlagDifficulty) history->boolVar(number) = false;
        if (js::getInt(entry, "model") == kNumberDifficulty) history->var(number) = 0;
    }
    const Json::Value& chosen = js::at(entries, index);
    const int number = js::getInt(chosen, "var");
    if (js::getInt(chosen, "model") == kFlagDifficulty) history->boolVar(number) = true;
    if (js::getInt(chosen, "model") == kNumberDifficulty) history->var(number) = js::getInt(chosen, "varvalue");
}

void BattleChallengeViewImpl::updateDifficultButton() {
    difficultRecords = challenge::difficulty_file::floadDifficult(difficultRecords);
    ui::Component* panel = deploymentPanel();
    auto* button = panel->getChild("n2");
    auto* list = panel->getChild<ui::List>("n3");
    list->removeChildrenToPool();
    const Json::Value entries = js::getArray(selectedStageInfo, "difficulty");
    const int gpid = js::getInt(selectedStageInfo, "gpid"), gkid = js::getInt(selectedStageInfo, "gkid");
    button->setVisible(js::size(entries) > 0);

    // Stays -1 when no entry can be used, and then no variable is touched.
    int inForce = -1;
    for (int i = 0; i < js::size(entries); ++i) {
        const Json::Value& entry = js::at(entries, i);
        const int model = js::getInt(entry, "model");
        // An entry of another model hides the whole button and gets no item, but the loop goes on
        // with the rest.
        if (model != kFlagDifficulty && model != kNumberDifficulty) {
            button->setVisible(false);
            continue;
        }
        ui::Object* item = list->addItemFromPool();
        item->getChild("n3")->setText(js::getString(entry, "name"));
        // The first entry is the default until a saved record names another: with ids 1, 2, 3 and
        // a record of 3, this goes from 0 to 2.
        if (i == 0) inForce = 0;
        for (int r = 0; r < js::size(difficultRecords); ++r) {
            const Json::Value& record = js::at(difficultRecords, r);
            // A record counts only when package, gpid, gkid and difficulty id all match.
            if (js::getString(record, "gamepackage") == packageName() && js::getInt(record, "gpid") == gpid &&
                js::getInt(record, "gkid") == gkid && js::getInt(record, "diffid") == js::getInt(entry, "id")) {
                inForce = i;
                break;
            }
        }
        // The item keeps the entry's index, which can differ from its place in the list when
        // entries were skipped.
        item->setData(i);
        // `entries` is a local, so the handler holds its own copy for as long as it stays bound.
        bindClick(item, [this, entries, i] { chooseDifficulty(entries, i); });
    }
    if (inForce >= 0) {
        applyDifficulty(entries, inForce);
        button->getChild("n3")->setText(js::getString(js::at(entries, inForce), "name"));
        for (ui::Object* item : list->getWidgets()) selectButton(item, item->getData() == inForce);
    }
    bindClick(button, [panel] {
        panel->setPage("c1", panel->getController("c1")->getSelectedIndex() == kListFilterPage ? 0 : kListFilterPage);
    });
}

// Applies the player's pick at once, then saves it, so that updateDifficultButton() finds it again
// for this stage.
void BattleChallengeViewImpl::chooseDifficulty(const Json::Value& entries, int index) {
    applyDifficulty(entries, index);
    ui::Component* panel = deploymentPanel();
    panel->getChild("n2")->getChild("n3")->setText(js::getString(js::at(entries, index), "name"));
    panel->setPage("c1", 0);
    for (ui::Object* item : panel->getChild<ui::List>("n3")->getWidgets()) selectButton(item, item->getData() == index);

    const int gpid = js::getInt(selectedStageInfo, "gpid"), gkid = js::getInt(selectedStageInfo, "gkid");
    const int id = js::getInt(js::at(entries, index), "id");
    // Records are appended below, which needs an array.
    if (!difficultRecords.isArray()) difficultRecords = Json::arrayValue;
    bool found = false;
    for (Json::Value& record : difficultRecords) {
        if (js::getString(record, "gamepackage") != packageName() || js::getInt(record, "gpid") != gpid ||
            js::getInt(record, "gkid") != gkid)
            continue;
        // A stage keeps one record: changing from id 1 to id 3 rewrites it instead of adding a
        // second.
        record["diffid"] = id;
        found = true;
        break;
    }
    if (!found) {
        Json::Value record;
        record["gamepackage"] = packageName();
        record["gpid"] = gpid;
        record["gkid"] = gkid;
        record["diffid"] = id;
        difficultRecords.append(record);
    }
    challenge::difficulty_file::fwriteDifficult(difficultRecords);
}

void BattleChallengeViewImpl::updateScreenButton() {
    bindClick(deploymentPanel()->getChild("n4"), [this] {
        // The layer is filled anew on each opening, before its page shows, so the lit buttons
        // match the filter in force.
        initScreenLayer();
        mainView()->setPage("c4", 1);
    });
}

void BattleChallengeViewImpl::initScreenLayer() {
    // Kept by value for the cancel button n8. Choices go into pendingFilter alone, and starting it
    // from here drops whatever an earlier, cancelled opening left in it.
    const HeroFilter applied = heroFilter;
    pendingFilter = applied;
    ui::Object* layer = part("n30");
    auto* nations = layer->getChild<ui::List>("n2");
    nations->removeChildrenToPool();
    // A button sets its group's field of the filter, and lights alone in the group.
    const auto offer = [this](ui::List* group, ui::Object* button, int HeroFilter::*field, int value) {
        button->setData(value);
        selectButton(button, pendingFilter.*field == value);
        // The handler outlives this method, so it copies the group, the field pointer and the
        // value. The pointer to member lets one handler serve nation, direction and key alike.
        bindClick(button, [this, group, field, value] {
            pendingFilter.*field = value;
            for (ui::Object* item : group->getWidgets()) selectButton(item, item->getData() == value);
        });
    };
    for (int i = 0; i < qvData->dicNation.size(); ++i) {
        ui::Object* item = nations->addItemFromPool();
        const std::string icon = fmt::format("img/Nation/{}.png", qvData->dicNation[i].img_id);
        for (const char* name : {"n0", "n1"}) item->getChild<ui::Loader>(name)->setURL(icon);
        // The filter stores the nation's index in the table, not its picture number.
        offer(nations, item, &HeroFilter::nation, i);
    }
    auto* orders = layer->getChild<ui::List>("n5");
    for (const auto& [name, order] :
         {std::pair{"highToLow", HeroFilter::kHighToLow}, std::pair{"lowToHigh", HeroFilter::kLowToHigh}})
        offer(orders, orders->getChild(name), &HeroFilter::direction, order);
    auto* keys = layer->getChild<ui::List>("n6");
    // Stops at whichever is fewer, the sort keys known to the filter or the buttons in the layout.
    for (int j = 0; j < HeroFilter::kKeys && j < keys->numChildren(); ++j)
        offer(keys, keys->getChildAt(j), &HeroFilter::key, j);
    bindClick(layer->getChild("n9"), [this] {
        // Must precede the rebuild, which reads heroFilter. Passing true keeps the generals
        // already chosen, even those that the new filter hides.
        heroFilter = pendingFilter;
        updateBattleFightLayer(true);
        mainView()->setPage("c4", 0);
    });
    bindClick(layer->getChild("n8"), [this, applied] {
        heroFilter = applied;
        mainView()->setPage("c4", 0);
    });
}

void BattleChallengeViewImpl::updateRewardButton() {
    for (const char* name : {"n6", "n7"}) deploymentPanel()->getChild(name)->setVisible(false);
}

void BattleChallengeViewImpl::InitChuzhanButton() {
    bindClick(deploymentPanel()->getChild("n49"), [this] { deploy(); });
    updateChuzhanButton();
}

// Has to follow every change of the party, as canStart() is asked only here.
void BattleChallengeViewImpl::updateChuzhanButton() {
    ui::Object* button = deploymentPanel()->getChild("n49");
    const bool ready = deployment.canStart();
    button->setTouchable(ready);
    button->setGrayed(!ready);
}

void BattleChallengeViewImpl::deploy() {
    switch (deployment.getBattleValueState()) {
        case SortieRoster::Strength::FarTooWeak:
            // No callback is given, so confirming this message starts nothing.
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("lmzwfcz"), CommonPopScreen::TYPE_CONFIRM);
            return;
        case SortieRoster::Strength::TooWeak: {
            // The question may still be open when this screen is gone, so the answer tests the
            // watch before it uses `this`.
            const Lifetime::Watch screen = lifetime.watch();
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(
                LL("lmzczts"), CommonPopScreen::TYPE_CONFIRM_CANCEL, [this, screen](CommonPopScreen::EventType event) {
                    if (screen && event == CommonPopScreen::EVENT_CONFIRM) runStartSequence();
                });
            return;
        }
        case SortieRoster::Strength::Enough: runStartSequence(); return;
    }
}

void BattleChallengeViewImpl::runStartSequence() {
    uploadUserChallengeGKPassLog(js::getString(selectedStageGroup, "gpname"), js::getInt(selectedStageInfo, "gpid"),
                                 js::getString(selectedStageInfo, "gkname"), js::getInt(selectedStageInfo, "gkid"));
    // The log above goes out whatever the mode; only modes 1 and 2 lead into a stage.
    switch (js::getInt(selectedStageInfo, "battle_mode")) {
        case 1: return startGame();
        case 2: return jumpToRScene();
        default: return;
    }
}
