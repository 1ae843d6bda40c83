/*
 * Shows the stages of the chosen group and the detail of the chosen stage. A group's stage list
 * fills the rows; a click on a row stores that stage in the view and redraws the detail, where the
 * stage's time and conditions decide between the battle page, the story page and a notice. The
 * drawing methods take no arguments: they read the selected group, the selected stage, the stage
 * list and the server clock from the view, so these must be set before the call. Page controller
 * "c2" opens and closes the whole detail, "c3" picks the page inside it.
 */
#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/challenge/Pictures.h"

namespace {

/// The pages of "c3".
enum StagePage { kNotEnterable = 0, kBattlePage = 1, kStoryPage = 2 };
/// "battle_mode" of a stage.
enum BattleMode { kBattleStage = 1, kStoryStage = 2 };

}  // namespace

void BattleChallengeViewImpl::initStageInfoLayer() {
    const bool kmz = modConst->OPEN_KMZ == 1;
    ui::Component* panel = deploymentPanel();
    for (const char* name : {"n52", "n53", "n51", "n54"}) panel->getChild(name)->setVisible(kmz);
    for (const char* name : {"n41", "n42", "n45"}) part(name)->setVisible(kmz);
    if (kmz) {
        panel->getChild("n51")->setText(LL("kangmozhixuqiu"));
        part("n41")->setText(LL("kangmozhimaohao"));
    }
    bindClick(part("n38"), [this] { closeStageInfo(); });
    bindClick(panel->getChild("n54"), [this] { showKmzHelp(); });
}

// Only the pages and the deployment flag are reset; the selected group and stage stay as they
// were.
void BattleChallengeViewImpl::closeStageInfo() {
    hasDeployment = false;
    mainView()->setPage("c3", kNotEnterable);
    mainView()->setPage("c2", 0);
}

void BattleChallengeViewImpl::updateStageFromGroup() {
    // The call can come from a service reply, by which time another view may be the current one;
    // then nothing is drawn.
    if (current() != this) return;
    mainView()->setPage("c2", 1);
    mainView()->setPage("c3", kNotEnterable);
    const std::string name = js::getString(selectedStageGroup, "gpname");
    part("n12")->setText(name);
    part<ui::Loader>("n14")->setURL(challenge::groupPicture("img/stageGroupImg/", selectedStageGroup));
    part("n20")->setText(name);
    part("n21/n0")->setText(js::getString(selectedStageGroup, "gpinfo"));
    part("n22")->setVisible(false);
    part("n23")->setVisible(true);
    part("n39")->setVisible(false);
    part("n16")->setText(challenge::groupOpenTimeText(selectedStageGroup));

    auto* list = part<ui::List>("n24");
    // Rows come from a pool and may still carry what they last showed, so texts, graying, stars
    // and click are set anew on each row below.
    list->removeChildrenToPool();
    for (int i = 0; i < js::size(stageInfoData); ++i) {
        const Json::Value& stage = js::at(stageInfoData, i);
        ui::Object* item = list->addItemFromPool();
        for (const char* text : {"n2", "n3"}) item->getChild(text)->setText(js::getString(stage, "gkname"));
        // The group's record is the window here, so for the models that look at dates the group's
        // dates decide. A gray row still gets its click, and the detail then tells why the stage
        // is shut.
        item->setGrayed(!challenge::isStageOpenInTime(stage, selectedStageGroup, clock));

        const Json::Value& stars = js::getArray(stage, "star");
        auto* row = item->getChild<ui::List>("n9");
        row->removeChildrenToPool();
        const int lit = challenge::countStars(stars);
        // Only the number of lit stars counts, not which ones were met: with 3 stars and lit = 2,
        // positions 0 and 1 show "n1" and position 2 shows "n0".
        for (int s = 0; s < js::size(stars); ++s) {
            ui::Object* star = row->addItemFromPool();
            star->getChild("n0")->setVisible(s >= lit);
            star->getChild("n1")->setVisible(s < lit);
        }
        item->getChild("n8")->setVisible(js::size(stars) > 0);
        bindClick(item, [this, i] { selectStage(i); });
    }

    const int stageId = js::getInt(selectedStageInfo, "gkid");
    auto* sweep = part("n49");
    sweep->setVisible(modConst->NEW_BATTLE_REWARD == 1 && qvData->dicSweep.contains(stageId));
    sweep->setGrayed(!checkStageCanSweep());
    // The handler reads the selection when it is clicked, so this one binding also serves stages
    // picked later. The panel is filled before "c7" shows it.
    bindClick(sweep, [this] {
        updateSweepLayer();
        mainView()->setPage("c7", 1);
    });
}

// `position` is a row of stageInfoData, not a stage number. "gkid" counts from 1 and
// selectedStageIndex from 0, so "gkid" 12 gives index 11, which is also its place in dicGk. The
// record must be stored first, as the index and the redraw both read it.
void BattleChallengeViewImpl::selectStage(int position) {
    selectedStageInfo = js::at(stageInfoData, position);
    selectedStageIndex = js::getInt(selectedStageInfo, "gkid") - 1;
    hasDeployment = false;
    if (auto* list = part<ui::List>("n24")) list->setSelectedIndex(position);
    updateStageFromInfo();
}

void BattleChallengeViewImpl::updateStageFromInfo() {
    const Json::Value& stage = selectedStageInfo;
    const int stageId = js::getInt(stage, "gkid");
    // A stage that the game's own table lacks has no scene to play.
    const bool known = qvData->dicGk.inRange(stageId - 1);
    if (modConst->LEVEL_GIFT_SWITCH != 0 && known) {
        history->reward_name.clear();
        getUserStartGKInfo();
    } else {
        // Without a new request for the counts, the message of an earlier stage must not linger.
        rewardCountMessage.reset();
    }

    const std::string name = js::getString(stage, "gkname"), info = js::getString(stage, "info");
    part("n20")->setText(name);
    part("n21/n0")->setText(info);
    part("n32")->setText(name);
    part("n33/n0")->setText(info);
    // For an unknown "time_model" the line keeps its former text, the group's or an earlier
    // stage's.
    if (const std::optional<std::string> time = challenge::stageOpenTimeText(stage)) part("n16")->setText(*time);

    const bool conditionsMet = challenge::checkStageIsCondition(js::getArray(stage, "open_condition"));
    const bool fromGroupStart = js::getInt(stage, "time_model") == 5;
    // A stage of model 5 opens with its group, so the group's start replaces its own, and its end
    // is not looked at. The change is made on a copy to leave the selected record as the service
    // sent it.
    Json::Value window = stage;
    if (fromGroupStart) window["start_time"] = js::member(selectedStageGroup, "start_time");
    const bool inTime = challenge::isStageOpenInTime(stage, window, clock);

    // The order of the cases matters: a stage missing from the table is turned away before its
    // mode is looked at, and a stage outside its time gets the "n22" notice even if its conditions
    // are unmet too. "n39" is for unmet conditions alone.
    if (!known) {
        engine::log::warn("stage {} is not in the stage table", stageId);
        mainView()->setPage("c3", kNotEnterable);
        part("n22")->setVisible(true);
        part("n23")->setVisible(false);
        part("n39")->setVisible(false);
    } else if (inTime && conditionsMet) {
        switch (js::getInt(stage, "battle_mode")) {
            case kBattleStage:
                selectedStageIndex = stageId - 1;
                mainView()->setPage("c3", kBattlePage);
                updateBattleFightLayer();
                break;
            case kStoryStage: {
                selectedStageIndex = stageId - 1;
                mainView()->setPage("c3", kStoryPage);
                // Names and numbers are read at the click, not at the binding. The log is sent
                // first and the scene change does not wait for its answer; that answer's handler
                // holds nothing of this view.
                bindClick(part("n37"), [this] {
                    uploadUserChallengeGKPassLog(
                        js::getString(selectedStageGroup, "gpname"), js::getInt(selectedStageInfo, "gpid"),
                        js::getString(selectedStageInfo, "gkname"), js::getInt(selectedStageInfo, "gkid"));
                    jumpToRScene();
                });
                widgets::Widget* help = part("n46");
                bindClick(part("n45"), [this, help] {
                    help->setVisible(true);
                    // The back watcher is handed the same closing action as the "btn_close"
                    // button.
                    storyHelpBack.watch(help, [help] { help->setVisible(false); });
                });
                bindClick(part("n46/btn_close"), [help] { help->setVisible(false); });
                break;
            }
            default: break;
        }
    } else if (inTime) {
        mainView()->setPage("c3", kNotEnterable);
        part("n22")->setVisible(false);
        part("n23")->setVisible(false);
        part("n39")->setVisible(true);
    } else {
        mainView()->setPage("c3", kNotEnterable);
        part("n22")->setVisible(true);
        part("n23")->setVisible(false);
        part("n39")->setVisible(false);
    }

    // An unknown stage shows 0, since its index would lie outside the table.
    const int battleValue = known ? qvData->dicGk[stageId - 1].battle_value : 0;
    engine::log::debug("kmz sur_scene {}  kmz value {}", stageId - 1, battleValue);
    part("n42")->setText(std::to_string(battleValue));
    auto* sweep = part("n49");
    sweep->setVisible(modConst->NEW_BATTLE_REWARD == 1 && qvData->dicSweep.contains(stageId));
    sweep->setGrayed(!checkStageCanSweep());
}
