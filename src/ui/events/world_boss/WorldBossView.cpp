// The older world-boss screen: one boss of the service's list, its HP and rewards, the challenge, which leaves for
// the boss's stage, and the sweep, which the service rewards at once.

#include "ui/events/world_boss/WorldBossView.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/QvUtils.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/OwedReceipts.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/FrameTexts.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/leaderboards/RankController.h"
#include "ui/events/world_boss/WorldBossController.h"
#include "ui/events/world_boss/WorldBossData.h"

namespace {

// kSwept is the reply status that grants a sweep; any other status ends in a refusal message.
constexpr int kChallengeTag = 21, kSwept = 1;
// The battle state holds the HP in two 32-bit variables, as a remainder and a count of this
// divisor, which itself fits into 32 bits.
constexpr double kHpSplit = 2'100'000'000.0;
constexpr size_t kMostUnitText = 63;
constexpr float kRefreshEvery = 10.0f, kLastToastSeconds = 0.2f;
constexpr const char* kDefaultFace = "ActivityFace/default.png";

// A part that the layout lacks is passed over without a word.
void setText(widgets::Widget* root, const char* name, const std::string& text) {
    if (widgets::Widget* part = widgets::find(root, name)) part->setText(text);
}

/// The count-down to the end of the event, in days, hours and minutes.
void showTimeLeft(widgets::Widget* root, const WorldBossData& data) {
    setText(root, "Text_daojishi_0", data.getLeftStr());
}

// Goes through the controller, not straight to this view's own `show`.
void closeScreen() {
    WorldBossController::getInstance()->show(false);
}

}  // namespace

WorldBossView* WorldBossView::create() {
    auto* view = std::make_unique<WorldBossView>().release();
    view->retain();  // the controller's, for the whole run
    view->init();
    return view;
}

// The layer starts hidden and stays so until show(true).
bool WorldBossView::init() {
    if (!Layer::init()) return false;
    initcsbFiles();
    refreshSeconds_ = 0;
    setVisible(false);
    return true;
}

// If the layout fails to load, root_ stays null, and `show` and `onShow` then return at once, so
// the timer is never started.
void WorldBossView::initcsbFiles() {
    root_ = widgets::loadLayout("ty_worldboss.csb");
    if (!root_) return;
    const engine::Size screen = visibleSize();
    root_->setAnchorPoint(engine::anchor::kCenter);
    // Parks the layout above the screen, ready for `show`. With a screen and a layout both 640
    // high, the centre stands at 1280 and the lower edge at 960.
    root_->setPosition(screen.width / 2, screen.height + root_->getContentSize().height);
    addChild(root_);
    if (widgets::Widget* circle = widgets::find(root_, "Image_circle"))
        circle->runAction(engine::act::repeatForever(engine::act::rotateBy(0.2f, 3)));
    bindClick(widgets::find(root_, "button_chuzheng_0"), [this] {
        engine::log::info("mRankBtn btn");
        RankController::getInstance()->addParent(mainScene());
        // The boss names its own board: the leaderboards open on it.
        const int board = worldBossData ? js::getInt(worldBossData->getShowData(), "lbNum") : 0;
        RankController::getInstance()->showBoard(board);
    });
    widgets::Widget* buy = widgets::find(root_, "youxiazujian1/button_jia");
    bindClick(buy, [this] {
        ComformScreenController* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(
            checkedFormat(LL("buy_worldboss"), 20),
            [this](ComformScreenController::EventType event) {
                if (event != ComformScreenController::CONFIRM || !worldBossData) return;
                worldBossData->buyNum(
                    1, [](const nlohmann::json& reply) { engine::log::info("buyNum res = {}", js::dump(reply)); });
            },
            ComformScreenController::TWO_BUTTONS);
        dialog->show(true);
    });
    if (buy) buy->setVisible(false);
    // The widget names do not match the actions: "button_saodang" starts the challenge and
    // "button_chuzheng" the sweep. onShow relies on the same pairing when it enables the sweep by
    // "Mopup".
    bindClick(widgets::find(root_, "youxiazujian1/button_saodang"), [this] { challenge(); });
    bindClick(widgets::find(root_, "youxiazujian1/button_chuzheng"), [this] { sweep(); });
    bindClick(widgets::find(root_, "button_close"), [this] {
        // Without a bound handler the close button does nothing.
        if (showHandler) showHandler(false);
    });
}

void WorldBossView::endOfEvent(float seconds) {
    GlobalPrompt::showGlobalPrompt(LL("huodongjieshu"), closeScreen, seconds);
}

// The checks run from the challenges left to the time left, so a player who has run out of both is
// told of the challenges. The screen closes before the jump, and the history is written only once
// the jump has succeeded; a failed one leaves the battle mode and the boss's values as they were.
void WorldBossView::challenge() {
    if (!worldBossData) return;
    if (worldBossData->getLeftFightNums() <= 0) return GlobalPrompt::showGlobalPrompt(LL("shengyutiaozhancishubuzu"));
    if (worldBossData->getLeftTime() <= 0) return endOfEvent(0);
    closeScreen();
    const Json::Value boss = worldBossData->getShowData();
    ScriptHandler script;
    // The service counts stages from 1 and the jump takes them from 0: "gkid" 5 becomes 4.
    if (!MainMenuBar::jumpToScene(js::getInt(boss, "gkid") - 1, script, kChallengeTag, false)) return;
    history->battle_mode = BattleKind::WorldBoss;
    history->world_boss_id = js::getInt(boss, "id");
    history->world_boss_id_list = js::getLooseString(boss, "enter_hid").substr(0, kMostUnitText);
    const double hp = js::getDouble(boss, "boss_cur_hp");
    // An HP of 4,300,000,000 gives a low part of 100,000,000 and a high part of 2, since 2 *
    // 2,100,000,000 + 100,000,000 is the whole. Whoever joins the parts again must use the same
    // divisor. world_boss_value_2 keeps the same HP undivided.
    history->var(Var::WorldBossHpLow) = static_cast<int32_t>(std::fmod(hp, kHpSplit));
    history->var(Var::WorldBossHpHigh) = static_cast<int32_t>(hp / kHpSplit);
    history->world_boss_value_2 = static_cast<int64_t>(hp);
}

// Unlike the challenge, this does not look at the challenges left; the reply's status decides.
void WorldBossView::sweep() {
    if (!worldBossData) return;
    if (worldBossData->getLeftTime() <= 0) return endOfEvent(0);
    // The captured Ref keeps the view alive until the reply comes, however late.
    worldBossData->saodang(1, [view = engine::Ref<WorldBossView>(this)](const ServiceReply& reply) {
        const int status = js::getInt(reply.body(), "status");
        // Anything but the sweep is told: the service's refusal in its words, and what is not its answer in the
        // network's.
        if (status != kSwept) return online::sayRefused(reply, LL("wb_sweep_refused"));
        // What the service gives is fetched whether or not the screen still shows: it owes the mall's goods until
        // their receipts come, so that a sweep whose answer was lost loses none.
        for (const nlohmann::json& reward : js::getArray(reply.body(), "rewardList"))
            owed_receipts::fetchReward(js::getInt(reward, "itemID"), js::getInt(reward, "itemNum"), "worldboss");
        qvData->getPlayerCreditsItemList();
        // Checked anew, because the data may have been replaced or cleared by setWorldBossData
        // since the request left.
        if (!view->worldBossData) return;
        // The redraw waits for the refresh to call back, so that it shows the HP and the
        // challenges left after the sweep.
        view->worldBossData->refreshWorldBoss(view->worldBossData->getCurBossID(), [view](double) { view->onShow(); });
    });
}

// Runs on opening, after a sweep and after each timed refresh, so every part must be set in both
// directions, shown as well as hidden. It works on one copy of the boss's data throughout.
void WorldBossView::onShow() {
    if (!root_ || !worldBossData) return;
    const Json::Value boss = worldBossData->getShowData();
    setText(root_, "Text_name", js::getLooseString(boss, "name"));
    setText(root_, "Text_jieshao", js::getLooseString(boss, "info"));
    setText(root_, "youxiazujian1/Text_lv_0", js::getLooseString(boss, "userTodayLeftNum"));
    setText(root_, "Text_lv", "LV." + js::getLooseString(boss, "war_lv"));
    const int64_t current = static_cast<int64_t>(js::getDouble(boss, "boss_cur_hp"));
    const int64_t most = static_cast<int64_t>(js::getDouble(boss, "boss_max_num"));
    setText(root_, "Text_HP", std::to_string(current));
    setText(root_, "Text_HP_1", std::to_string(most));
    // No maximum shows no share, rather than a division by nothing.
    const float percent = most > 0 ? static_cast<float>(current) * 100.0f / static_cast<float>(most) : 0.0f;
    if (auto* bar = widgets::find<widgets::LoadingBar>(root_, "LoadingBar_jiang5")) bar->setPercent(percent);
    setText(root_, "Text_HP_1_0", fmt::format("{:.2f}%", percent));
    if (widgets::Widget* rank = widgets::find(root_, "button_chuzheng_0"))
        rank->setVisible(js::getInt(boss, "lbNum") > 0);
    // Exactly one of the two panels shows. At 0 HP the panel with the challenge and sweep buttons
    // goes, so neither can be started on a beaten boss.
    if (widgets::Widget* beaten = widgets::find(root_, "youxiazujian1_0")) beaten->setVisible(current == 0);
    if (widgets::Widget* panel = widgets::find(root_, "youxiazujian1")) panel->setVisible(current != 0);
    if (widgets::Widget* sweepButton = widgets::find(root_, "youxiazujian1/button_chuzheng"))
        sweepButton->setEnabled(js::getBool(boss, "Mopup"));
    // The service names the portrait; only a plain name becomes a path.
    const std::string face = js::getLooseString(boss, "face");
    if (auto* portrait = widgets::find<widgets::ImageView>(root_, "Image_touxiang"))
        portrait->loadTexture(isPlainName(face) ? loadMissedItemImgPath("ActivityFace/" + face + ".png")
                                                : kDefaultFace);
    addAwards(js::getLooseString(boss, "war_reward"));
    // Comes last, so the parts are already filled when the end of the event is told.
    if (worldBossData->getLeftTime() < 1) endOfEvent(0);
}

void WorldBossView::addAwards(const std::string& rewards) {
    auto* list = widgets::find<widgets::ListView>(root_, "ListView_1");
    if (!list) return;
    // onShow calls this again and again; without the clearing the icons would pile up.
    list->removeAllItems();
    for (const std::string& piece : qv_utils::split(rewards, '&')) {
        // Doubled or trailing separators make empty pieces, which would otherwise turn into goods
        // id 0: "101&&205&" gives two icons.
        if (piece.empty()) continue;
        auto* icon = widgets::ImageView::create();
        icon->setScale(0.35f);
        icon->loadTexture(getItemImageString(std::atoi(piece.c_str())));
        list->pushBackCustomItem(icon);
    }
}

void WorldBossView::show(bool visible) {
    if (!root_) return;
    if (visible) {
        // As the leaderboards that it opens, so that their title covers its own.
        root_->setScale(scaleBelowFrameTexts(*root_, 1));
        dropIn(root_);
        setVisible(true);
        onShow();
        // The update comes first a second after the opening: until then the count-down would stand blank.
        if (worldBossData) showTimeLeft(root_, *worldBossData);
        // The key must be the one that the closing branch unschedules, or the timer would run on
        // behind the closed screen.
        schedule([this](float dt) { secondsUpdate(dt); }, 1.0f, "secondsUpdate");
        return regUIEvent();
    }
    // The hiding is handed to liftOut as a callback; done here, it would blank the layer at once.
    liftOut(root_, [this] { setVisible(false); });
    unschedule("secondsUpdate");
    removeUIEvent();
    online::postUiEvent("worldboss_menu");
}

// Ticks about once a second while the screen is open. The seconds add up across closings, as only
// `init` and a refresh reset them: closed at 7, the screen refreshes about 3 seconds after it next
// opens.
void WorldBossView::secondsUpdate(float dt) {
    if (!worldBossData) return;
    showTimeLeft(root_, *worldBossData);
    refreshSeconds_ += dt;
    if (refreshSeconds_ >= kRefreshEvery) {
        // Reset before the request goes out, so a slow answer does not make every following tick
        // send another.
        refreshSeconds_ = 0;
        worldBossData->refreshWorldBoss(worldBossData->getCurBossID(),
                                        [view = engine::Ref<WorldBossView>(this)](double) { view->onShow(); });
    }
    if (worldBossData->getLeftTime() <= 0) endOfEvent(kLastToastSeconds);
}

void WorldBossView::regUIEvent() {
    // A second show(true) without a closing between them must not add a second listener.
    if (uiListener_) return;
    uiListener_ = engine::EventDispatcher::getInstance()->addCustomEventListener(
        online::kUiEvent, [](engine::EventCustom*) { engine::log::debug("a world-boss screen event"); });
}

void WorldBossView::removeUIEvent() {
    if (!uiListener_) return;
    engine::EventDispatcher::getInstance()->removeEventListener(uiListener_.get());
    // Clearing the reference lets regUIEvent register again at the next opening; it has to follow
    // the removal, which still needs the pointer.
    uiListener_ = nullptr;
}
