/*
 * Builds the main bar from its layout and keeps it in line with the game's state. init makes it
 * once and leaves it hidden, with its clicks bound, its first requests sent and a timer and an
 * event listener running. show(true) then places it, opens the showcase and calls reload, which
 * works out the widgets afresh from modConst, history and qvData. Between reloads, update repeats
 * the cheap parts every second, and UI events and service replies bring the rest.
 */
#include "screens/classic/menu/main/MenuBarViewImpl_yv.h"
#include "pay/Purse.h"

#include <algorithm>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/JavaBridge.h"
#include "app/Sounds.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/LoginRefusal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/menu/main/ButtonStatus.h"
#include "state/History.h"
#include "ui/activities/ActivityViewImplement.h"

namespace {

constexpr float kNotchMargin = 28;
constexpr float kGiftCodeWidth = 43;
constexpr int kSecondsBetweenTaskRequests = 4;

// Buttons that follow their status slot with no further condition. Those that also hang on a
// switch or a reply are handled where that is tested, such as Forge and MonthCard in
// applyStatusSlots and Mail in requestMail.
constexpr std::pair<const char*, MenuSlot> kPlainSlots[] = {
    {"Button_bc", MenuSlot::Save},         {"Button_dq", MenuSlot::Load},     {"Button_dw", MenuSlot::Army},
    {"Button_zb", MenuSlot::Equipment},    {"Button_bb", MenuSlot::Backpack}, {"Button_py", MenuSlot::Training},
    {"Button_mj", MenuSlot::Buy},          {"Button_mc", MenuSlot::Sell},     {"Button_cb", MenuSlot::Sortie},
    {"Button_py_0", MenuSlot::Activities}, {"Button_sc", MenuSlot::Mall},     {"Button_yhcz", MenuSlot::Recharge},
    {"Button_qb", MenuSlot::Notes},        {"Button_tj", MenuSlot::Codex},    {"Button_sz", MenuSlot::Settings},
};

/// In the order of the module table.
constexpr const char* kModuleButtons[] = {"Button_py",   "Button_dz",   "Button_sc",
                                          "Button_py_0", "Button_jqrw", "Button_cb"};

widgets::Widget* loadTemplate(const std::string& file) {
    return widgets::require<widgets::Widget>(widgets::loadLayout(file), "Panel");
}

}  // namespace

MenuBarViewImpl_yv::~MenuBarViewImpl_yv() {
    // The listener's closure holds this, so it must not outlast the bar.
    engine::EventDispatcher::getInstance()->removeEventListener(uiDataListener);
    // Code that runs without a bar, such as the unlocking in openMall, tells by null that the
    // buttons are gone.
    btn_zhuangbei = btn_duanzao = btn_shangcheng = nullptr;
    yuanBao = nullptr;
}

bool MenuBarViewImpl_yv::init() {
    qvData->checkVariable();
    qvData->updateTaskDataToServer();
    qvData->getGamePayGiftInfo();
    initcsbFiles();
    setVisible(false);
    return true;
}

void MenuBarViewImpl_yv::initcsbFiles() {
    playSound(0);
    rootNode = widgets::loadLayout("ty_ZhuJieMian.csb");
    rootNode->setAnchorPoint(engine::anchor::kCenter);
    addChild(rootNode);
    pointTemplate = loadTemplate("ty_zhujiemian_points.csb");
    pageTemplate = loadTemplate("ty_zhujiemian_Ggimg.csb");

    panel_1 = part("Panel_1");
    leftButtons = part("left_button");
    if (isiPhoneX()) leftButtons->setPositionX(kNotchMargin);
    btn_zhuangbei = button("Button_zb");
    btn_duanzao = button("Button_dz");
    btn_shangcheng = button("Button_sc");
    yuanBao = widgets::require<widgets::Text>(panel_1, "Text_qian");
    btn_ph = widgets::find<widgets::Button>(leftButtons, "Button_ph");
    btn_worldboss = widgets::find<widgets::Button>(leftButtons, "Button_worldboss");
    btn_boss = widgets::find<widgets::Button>(leftButtons, "Button_boss");
    for (const char* name : {"PageView", "ListView_points", "Image_6", "Button_kai"}) part(name)->setVisible(false);

    menu::showPlayerHead(panel_1);
    // Both calls rely on the pointers found above: the table tests btn_ph, btn_worldboss and
    // panel_1, and initOffers places the boss entries in leftButtons.
    bindButtons();
    initOffers();
    schedule([this](float dt) { update(dt); }, 1, "update");
    uiDataListener = engine::EventDispatcher::getInstance()->addCustomEventListener(
        online::kUiEvent, [this](engine::EventCustom* event) {
            // The change is named by a second event carried as the user data, not by the outer
            // one. An event without that data is ignored.
            if (auto* change = static_cast<engine::EventCustom*>(event->getUserData()))
                onUiEvent(change->getEventName());
        });
}

void MenuBarViewImpl_yv::onUiEvent(const std::string& name) {
    if (name == "worldboss_menu") updateBossMenus();
    if (name == "gamehead_refresh") menu::showPlayerHead(panel_1);
    if (name == "gameBackground_refresh") showcase.refreshGameBackgroundImg();
    if (name == "activity_refresh") showTaskDots();
    if (name == online::kOwedLoginMade) {
        askTheService();
        // A hidden bar can wait, as show reloads it when it opens.
        if (isVisible()) reload();
    }
}

void MenuBarViewImpl_yv::onEnter() {
    MenuBarView_yv::onEnter();
    KQDa::onEvent("Main-interface");
    const bool bossWaiting = modConst->OPEN_WORLDBOSS && history->battle_mode == BattleKind::WorldBoss;
    // With a world boss battle waiting, entering the scene starts the sortie at once, as if the
    // button had been tapped.
    if (bossWaiting) doChubing();
    if (!btn_worldboss) return;
    // The boss entries are not offered while such a battle waits. The button that toggles them
    // also needs at least one entry to toggle.
    const bool offered = modConst->OPEN_WORLDBOSS && !bossWaiting;
    btn_worldboss->setVisible(offered && !bossButtons.empty());
    for (widgets::Button* entry : bossButtons) entry->setVisible(offered);
}

void MenuBarViewImpl_yv::show(bool visible) {
    setVisible(visible);
    if (!visible) {
        // The visibility of Button_kai is the bar's memory of being folded. Hiding it here lets
        // the next opening start unfolded where Show_MenuBar_ALL is set.
        part("Button_kai")->setVisible(false);
        showcase.close();
        return;
    }
    rootNode->setPosition(visibleSize().center());
    keepColumnBelowSceneTop();
    // open makes the view that setShown then acts on, so it has to come first.
    showcase.open();
    showcase.setShown(part("Button_he")->isVisible() && !menu::isChallengeClosed());
    reload();
    online::lookForTheService(*this);
}

/// The place's name stands at the top of the scene, which a screen taller than the scene shows lower down: the left
/// column's buttons go down as far, while the settings button at the column's foot stays at the bottom of the screen.
void MenuBarViewImpl_yv::keepColumnBelowSceneTop() {
    const ChessApplication* application = ChessApplication::getInstance();
    const ChessLayer* layer = application ? application->getChessLayer() : nullptr;
    if (!layer) return;
    const float sceneTop = layer->bufferToWorld({0, 0}).y;
    const float shift = std::max(0.0f, visibleSize().height - sceneTop);
    // Only the difference from the last shift is applied, so repeated calls do not add up. A shift
    // of 40 moves the column down 40, a second call with 40 moves it by 0, and a later shift of 10
    // gives -30 and brings it back up by 30.
    const float change = shift - columnShift;
    columnShift = shift;
    leftButtons->setPositionY(leftButtons->getPositionY() - change);
    engine::Node* settings = part("Button_sz");
    settings->setPositionY(settings->getPositionY() + change);
}

void MenuBarViewImpl_yv::update(float) {
    showSignIn();
    showSaveLock();
    yuanBao->setText(purse::goldText());
    // Tasks are asked for again only until one of the two task buttons shows.
    if (!modConst->OPEN_NEWTASKS || part("Button_newtasks_1")->isVisible() || part("Button_newtasks_2")->isVisible())
        return;
    // The counter runs 1, 2, 3, 0, so every fourth tick sends a request.
    secondsWithoutTasks = (secondsWithoutTasks + 1) % kSecondsBetweenTaskRequests;
    if (secondsWithoutTasks == 0) requestTasks();
}

bool MenuBarViewImpl_yv::isShowHuoDongRedPoint() {
    constexpr int kUnclaimed = 0;
    const Json::Value& rewards = ActivityViewImplement::userRewardList;
    for (int i = 0; i < js::size(rewards); ++i)
        if (js::getInt(js::at(rewards, i), "status") == kUnclaimed) return true;
    return false;
}

// Order matters here: applyStatusSlots comes last, so that for the buttons it covers the scripts'
// status overrides what the steps before it have shown or hidden.
void MenuBarViewImpl_yv::reload() {
    showSignIn();
    showSaveLock();
    if (modConst->RANKING_LIST) requestRankings();
    showModulePictures();
    menu::showPlayer(panel_1);
    yuanBao->setText(purse::goldText());
    part("Image_6_0")->setVisible(false);
    arrangePanel();
    part("Image_6")->setVisible(isShowHuoDongRedPoint());

    // A challenge battle comes back to the hall through this save.
    if (history->game_scene == modConst->CHALLENGE_GQ_START) {
        // Written before the save, so that the save carries the scene to return to. Each scene has
        // a slot of its own, ChallengeReturn plus its number. A failed save is only logged, and
        // the screen state is reset either way.
        history->var(Var::MenuReturnScene) = history->game_scene;
        if (!history->SaveHistory(SaveSlot::ChallengeReturn + history->game_scene))
            engine::log::warn("The challenge hall could not be saved");
        history->screen_state = 0;
        history->screen_removed_flag = true;
    }
    applyStatusSlots();
}

void MenuBarViewImpl_yv::showSaveLock() {
    part("Button_bc")->setBright(!menu::savingLocked());
}

void MenuBarViewImpl_yv::showModulePictures() {
    if (!ChessReadFile("json/dic_module.json")) return;
    for (int row = 0; row < std::ssize(kModuleButtons); ++row) {
        const ModuleInfo* module = qvData->dicModule.find(row);
        // The first missing row ends the loop. If row 2 is missing, Button_py and Button_dz have
        // their new pictures, while Button_sc and those after it keep what they had.
        if (!module) return;
        const std::string picture = fmt::format("Module/{}.png", module->imgid);
        button(kModuleButtons[row])->loadTextures(picture, picture);
    }
}

// A challenge stage leaves only the back button, with neither the panel nor the fold buttons. For
// a stage type that neither branch names, everything stays as it was.
void MenuBarViewImpl_yv::arrangePanel() {
    const menu::StageType type = menu::currentStageType();
    if (type == menu::StageType::Challenge) {
        part("Button_back")->setVisible(true);
        for (const char* name : {"Button_he", "Panel_1", "Button_kai"}) part(name)->setVisible(false);
    } else if (type == menu::StageType::Plain || type == menu::StageType::Story) {
        part("Button_back")->setVisible(false);
        // With Show_MenuBar_ALL the bar keeps the state the player left: folded if Button_kai is
        // visible, open if not. Without it, each reload folds the bar.
        setFolded(!modConst->Show_MenuBar_ALL || part("Button_kai")->isVisible());
    }
}

// Button_he and Button_kai must stay opposites, since arrangePanel and show read the fold state
// back from their visibility.
void MenuBarViewImpl_yv::setFolded(bool folded) {
    panel_1->setVisible(!folded);
    part("Button_he")->setVisible(!folded);
    part("Button_kai")->setVisible(folded);
}

void MenuBarViewImpl_yv::applyStatusSlots() {
    if (modConst->XI_CAO_ONLY)
        btn_duanzao->setTouchEnabled(false);
    else
        ButtonSetStatus(btn_duanzao, MenuSlot::Forge);

    widgets::Widget* challenge = part("Button_jqrw");
    const bool giftCodes = modConst->Open_Button_Lpm == 1;
    challenge->setTouchEnabled(!menu::isChallengeClosed());
    // The slot is passed over only when the challenge is closed and gift codes are off as well.
    if (!menu::isChallengeClosed() || giftCodes) ButtonSetStatus(challenge, MenuSlot::Challenge);

    widgets::Widget* giftCode = part("Button_lpm");
    giftCode->setVisible(giftCodes);
    // Reckoned from the gift code button each time, so reloads do not push it further: 43 to its
    // right while that one shows, in its very place while it is hidden.
    part("Button_kqhd")->setPositionX(giftCode->getPositionX() + (giftCodes ? kGiftCodeWidth : 0));

    for (const auto& [name, slot] : kPlainSlots) ButtonSetStatus(part(name), slot);
    part("Button_yk")->setVisible(modConst->OPEN_YUEKA);
    // Read only with the switch on, so a Shown status cannot bring back a month card that is
    // switched off.
    if (modConst->OPEN_YUEKA) ButtonSetStatus(part("Button_yk"), MenuSlot::MonthCard);
}
