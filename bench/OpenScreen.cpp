#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game.h"
#include "Guarded.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/Message.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "play/Player.h"
#include "play/Step.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/FullestCamp.h"
#include "support/RowsForTests.h"
#include "ui/activities/ActivityController.h"
#include "ui/activities/ActivityKesuView.h"
#include "ui/activities/ActivitySignInController.h"
#include "ui/activities/ActivityTaskView.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/WaitingView.h"
#include "ui/events/BigMapController.h"
#include "ui/events/big_map/BigMapControllerImplement.h"
#include "ui/events/big_map/BigMapViewImplement.h"
#include "ui/events/big_map/MenuBarController_bigMap.h"
#include "ui/events/leaderboards/RankController.h"
#include "ui/events/leaderboards/RankNewView.h"
#include "ui/events/tower/TowerRankView.h"
#include "ui/events/tower/TowerStageViewImpl.h"
#include "ui/events/tower/TowerView.h"
#include "ui/events/world_boss/WorldBossController.h"
#include "ui/events/world_boss/WorldBossNew.h"
#include "ui/generals/hub/classes/ZhuanZhiViewNew.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"
#include "ui/generals/hub/equipment/ZhuangbeiViewNew.h"
#include "ui/generals/hub/inlay/XiangqianViewNew.h"
#include "ui/generals/hub/skills/TejiViewNew.h"
#include "ui/generals/hub/skins/PiFuViewNew.h"
#include "ui/items/BackpackNew.h"
#include "ui/items/backpack/BlindBox.h"
#include "ui/items/backpack/BlindBoxData.h"
#include "ui/items/backpack/SelectBox.h"
#include "ui/items/backpack/SelectBoxData.h"
#include "ui/shop/MonthCardScreen.h"
#include "ui/shop/NewGiftController.h"
#include "ui/shop/PopGift.h"
#include "ui/shop/PurchaseLimitGiftController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

using Clock = std::chrono::steady_clock;

/// A screen of the story's menu: how the player opens it, a condition that holds once it is open, as a play file writes
/// it, and the step that closes it.
struct ScreenRow {
    const char* name;
    std::function<void()> open;
    const char* shown;
    const char* close = "key back";
    /// Puts away what the close step leaves, after the last time.
    std::function<void()> after = {};
};

constexpr int kDailyRechargePage = 4, kSpendingRebatePage = 5;

/// Opens the activity centre on one of its pages.
void centrePage(int page) {
    ActivityTotalView::getInstance()->rootComponent->getController("c1")->setSelectedIndex(page);
}

/// Clicks a button of the menu bar.
std::function<void()> button(const char* name) {
    return [name] {
        auto& bar = dynamic_cast<MainMenuBar&>(*MenuBarController_yv::getInstance()->getView());
        ui::require(bar.getMainView(), name)->click();
    };
}

/// The box screens open on an answer of the service, here the sample's boxes.
const nlohmann::json& sampleBox(bool blind) {
    static const nlohmann::json rewards =
        nlohmann::json::array({{{"_id", "herbs"}, {"gid", 21}, {"num", 5}, {"odd", 60}},
                               {{"_id", "elixir"}, {"gid", 22}, {"num", 1}, {"odd", 30}, {"price", 20}},
                               {{"_id", "seal"}, {"gid", 25}, {"num", 1}, {"odd", 10}, {"price", 50}}});
    static const nlohmann::json blindBox{
        {"box",
         {{"boxID", 400001}, {"guaranteedNum", 10}, {"reward_list", rewards}, {"guaranteed_list", {rewards[2]}}}}};
    static const nlohmann::json selectBox{
        {"boxID", 430001}, {"boxMoney", 20}, {"freeNum", 1}, {"reward_list", rewards}};
    return blind ? blindBox : selectBox;
}

void openDetailView() {
    history->goods.front()->WeaponDetail(nullptr, nullptr, true, "", "");
}

/// The first tower's floors, as the tower list opens them.
void openTowerFloors() {
    history->tower_id = 1;
    auto* floors = static_cast<TowerStageViewImpl*>(TowerStageView::getInstance());
    floors->init();
    floors->setTowerID(1);
    floors->initListFromResponse();
}

/// The story bar's Events screen on its lucky wheel, which the modern variant leaves out of the bar.
void openLuckyTable() {
    const int wasOn = std::exchange(modConst->Open_LuckyTable, 1);
    auto* controller = static_cast<ActivityControllerImplement*>(ActivityController::getInstance());
    controller->addParent(mainScene());
    controller->show(true);
    auto& view = static_cast<ActivityViewImplement&>(*controller->getView());
    for (widgets::Widget* item : view.tabListView->getItems()) {
        auto* tab = widgets::require<widgets::Button>(item, "tab_button");
        if (tab->getTag() == static_cast<int>(ActivityViewImplement::TabKind::LuckyTable)) tab->click();
    }
    modConst->Open_LuckyTable = wasOn;
}

/// Opens the story bar's Events on the first tab of that kind, then presses the buttons named, as the player does.
std::function<void()> activityTab(ActivityViewImplement::TabKind kind, std::vector<const char*> buttons = {}) {
    return [kind, buttons] {
        ActivityController* controller = ActivityController::getInstance();
        controller->addParent(mainScene());
        controller->show(true);
        auto& view =
            static_cast<ActivityViewImplement&>(*static_cast<ActivityControllerImplement*>(controller)->getView());
        for (widgets::Widget* tab : view.tabListView->getItems()) {
            auto* button = widgets::require<widgets::Button>(tab, "tab_button");
            if (button->getTag() != static_cast<int>(kind)) continue;
            button->click();
            break;
        }
        for (const char* name : buttons) widgets::require<widgets::Widget>(view.achievementNode, name)->click();
    };
}

/// The offers that pop over the menu bar as it shows, as that asks for them, for an account that has not yet been
/// shown them: the service forgets what it showed before each opening.
void popGifts() {
    bench::Game::get().service().withStore([](service::Store& store) {
        for (nlohmann::json& account : service::RowsForTests(store).accounts()) account.erase("popGifts");
    });
    modConst->POP_GIFT = 1;
    PopGift::getInstance()->refreshPopGift();
    modConst->POP_GIFT = 0;
}

// One row a screen; the benchmark is OpenScreen/<name>.
/// Opens a screen of the hub of the generals for the first general of the army.
std::function<void()> forFirstGeneral(std::function<void()> open) {
    return [open = std::move(open)] {
        current_actor_yv = history->armyActors().front();
        open();
    };
}

/// The hub loads the package of the screens that it opens.
std::function<void()> overHub(std::function<void()> open) {
    return [open = std::move(open)] {
        ui::addPackage("fgui/WujiangNewUI");
        open();
    };
}

const ScreenRow kScreens[] = {
    {"Settings", button("btn_sheZhi"), "CheckBox_music_bg"},
    // The story bar's Events button, which the modern variant's bar does not have.
    {"Activity",
     [] {
         ActivityController::getInstance()->addParent(mainScene());
         ActivityController::getInstance()->show(true);
     },
     "node FileNode_gonggao text \"Beacon Days\""},
    {"LuckyTable", openLuckyTable, "node Image_146/num_6 text 50"},
    {"ActivityCredits", activityTab(ActivityViewImplement::TabKind::Credits),
     "node FileNode_jifen text \"Exchanges left\""},
    {"ActivityAchievement", activityTab(ActivityViewImplement::TabKind::Achievement),
     "node listview_cheng_jiu text \"First March\""},
    {"ActivityRanking", activityTab(ActivityViewImplement::TabKind::Achievement, {"Button_qqph"}),
     "node listview_pai_hang text \"Ashen Wren\""},
    // Its group buy, whose page fills once the service has said which items its buyers have reached.
    {"ActivityGroupBuy",
     [] {
         ActivityController::getInstance()->addParent(mainScene());
         ActivityController::getInstance()->show(true);
         auto& controller = static_cast<ActivityControllerImplement&>(*ActivityController::getInstance());
         static_cast<ActivityViewImplement&>(*controller.getView()).teamBuyNode->setVisible(true);
     },
     "node ListView_tuangou text \"Full price\""},
    {"ItemCodex", button("btn_tuJian"), "Text_huo_qu_tu_jing"},
    {"Save", button("btn_baoCun"), "node view_cunDangUI text \"Save Game\"", "tap btn_close"},
    {"Load", button("btn_duQu"), "node view_cunDangUI text \"Load Game\"", "tap btn_close"},
    {"Sortie", button("btn_zhuXianJuQing"), "Button_chuzhan", "tap close"},
    {"Codex", button("btn_shouJi"), "node view_mainUI text \"Whole Codex\"", "wait 20\ntap text Back"},
    {"Profile", button("load_touXiangKuang"), "Text_whose"},
    {"Mail", button("btn_youJian"), "ListView_mails", "wait 20\nkey back"},
    {"GiftCode", button("btn_duiHuan"), "TextField_code"},
    {"Vip", button("btn_vip"), "ListView_levels", "tap Button_close"},
    {"Notes", button("btn_qingBao"), "Button_tab1"},
    {"Forge", button("btn_duanZao"), "list_duanZao", "tap btn_close\nwait 2"},
    {"Backpack", button("btn_beiBao"), "view_beiBaoUI", "tap btn_fanHui"},
    // The modern bar's button opens the older one.
    {"MonthCard", [] { MonthCardScreen::getInstance()->init(); }, "card_1", "tap n2"},
    {"BackpackNew", [] { BackpackNew::getInstance()->show(true); }, "node view_beiBaoUI text \"Kinds\"",
     "tap btn_fanHui"},
    {"ItemDetail", openDetailView, "Text_zi_liao"},
    {"BlindBox", [] { BlindBox::getInstance()->init(std::make_shared<BlindBoxData>(sampleBox(true))); },
     "view_blindBox", "tap btn_close"},
    {"SelectBox",
     [] {
         auto box = std::make_shared<SelectBoxData>();
         box->loadJson(sampleBox(false));
         SelectBox::getInstance()->init(box);
     },
     "view_ziXuanLiBao", "tap n9"},
    {"Challenges", button("btn_tiaoZhanGuanQia"), "node n48 text \"Ember Trials\""},
    {"DecisiveBattle", button("btn_daJueZhan"), "node view_mainUI text \"The Ash Throne\"", "tap btn_close"},
    {"ShoppingMall", button("btn_shangCheng"), "node view_shangChengUI text \"Gold Shop\"", "tap btn_fanHui"},
    // Its page is laid out in the tick after the one that shows it.
    {"GeneralDetails", button("btn_wuJiang"), "node view_xuanJiangTuJianNewUI text \"Choose a General\"",
     "wait 2\ntap btn_close"},
    // The newest bar's button, over the modern camp.
    {"GeneralHub",
     [] {
         modConst->NEW_WUJIANG_PEIYANG = 1;
         button("btn_wuJiang")();
         modConst->NEW_WUJIANG_PEIYANG = 0;
     },
     "node view_xuanJiangTuJianNewUI text \"Choose a General\"", "wait 2\ntap btn_close"},
    // The hub's screens, for the first general of the army, as the hub's buttons open them.
    {"ZhuanZhiViewNew", forFirstGeneral([] { ZhuanZhiViewNew::getInstance(); }), "classavatartitle",
     "wait 2\ntap btn_close"},
    {"PiFuViewNew", forFirstGeneral([] { PiFuViewNew::getInstance(); }), "n132", "wait 2\ntap btn_close"},
    {"PeiYangViewNew", forFirstGeneral([] { PeiYangViewNew::getInstance(); }), "rest_point", "wait 2\ntap btn_close"},
    {"ZhuangbeiViewNew", forFirstGeneral([] { ZhuangbeiViewNew::getInstance()->init(current_actor_yv, 1); }),
     "list_equip", "wait 2\ntap 20 20"},
    {"TejiViewNew", forFirstGeneral(overHub([] { TejiViewNew::getInstance()->init(current_actor_yv); })), "list_equip",
     "tap btn_close"},
    {"XiangqianViewNew", forFirstGeneral(overHub([] { XiangqianViewNew::getInstance()->init(current_actor_yv); })),
     "btn_shaiXuan3", "tap btn_close"},
    {"Training", button("btn_peiYang"), "node view_xuanJiangNewUI text \"Choose a General to Train\"",
     "wait 2\ntap btn_close"},
    {"Towers", [] { TowerView::getInstance()->init(); }, "node view_TowerMainUI text \"The Towers\"",
     "wait 10\ntap view_TowerMainUI/n4"},
    {"TowerFloors", openTowerFloors, "node view_TowerErjiUI text \"Floor 1: The Gate\"",
     "wait 10\ntap view_TowerErjiUI/n23"},
    {"NewbieSignIn", button("btn_xinShouQianDao"), "node view_signIn text \"Welcome Gifts\"",
     "tap view_signIn/btn_close"},
    {"ActivitySignIn", [] { menu::attachAndShow<ActivitySignInController>(); },
     "node Text_1 text \"Lantern Festival\""},
    {"TreasureHunt", button("btn_xunLongTanBao"), "node view_xunLongTanBaoUI text \"The Lantern Hunt\"",
     "tap view_xunLongTanBaoUI/n9"},
    // An account without a name on the boards is asked for one first, unless a screen before has given it.
    {"RankOld", [] { menu::attachAndShow<RankController>(); }, "Button_1_0_0",
     "wait 40\nif \"text Your name on the boards\" tap Button_2\ntap Button_11\nwait 10"},
    {"TowerRankings", [] { TowerRankView::getInstance()->init(); },
     "node view_towerPaiHangBangUI text \"Highest floor\"", "wait 10\ntap view_towerPaiHangBangUI/n46"},
    // The modern bar keeps the older world boss behind this button; the newer one is what it opens here.
    {"WorldBoss",
     [] {
         modConst->NEW_WORLDBOSS = 1;
         button("btn_shiJieBoss")();
         modConst->NEW_WORLDBOSS = 0;
     },
     "node view_wb_main text \"Every blow on him\"", "wait 10\ntap view_wb_main/n27"},
    // The list of activities is asked once, as the menu bar's button asks it. The switch stays on while the screen
    // opens: the list is asked for once the task progress has gone up.
    {"DailyTasks",
     [] {
         modConst->OPEN_NEWTASKS = 1;
         ActivityTaskView::getInstance(1)->init();
     },
     "node NewTasksUI text \"Task points\"", "wait 10\ntap n19[0]", [] { modConst->OPEN_NEWTASKS = 0; }},
    {"MallView",
     [] {
         modConst->USE_NEW_SHOPPINGMALL = 1;
         ShoppingMallController_yv* mall = ShoppingMallController_yv::getInstance();
         mall->show(true);
         mall->addParent(nullptr);
     },
     "view_shop", "tap btn_close"},
    {"GiftBox",
     [] {
         // The first opening fetches the offers; the account is then shown them all, so that the box holds them.
         static int openings = 0;
         if (++openings == 2) {
             PopGiftImpl* gifts = PopGiftImpl::instance();
             std::vector<PopGiftPtr> all;
             for (const auto& [id, gift] : gifts->gifts()) all.push_back(gift);
             gifts->uploadPopLog(all);
         }
         modConst->POP_GIFT = 1;
         PopGift::getInstance()->initPopGiftBox();
         modConst->POP_GIFT = 0;
     },
     "node view_liBaoTuiJianUI text \"Gift Box\"", "wait 10\ntap btn_close"},
    {"PopGifts", popGifts, "view_liBao", "wait 10\ntap view_liBao/btn_close\nwait 10"},
    // The older world boss of the service's list, as the older bar's boss button opens it.
    {"WorldBossOlder",
     [] {
         WorldBossController::getInstance()->setBossID(1);
         menu::showAndAttach<WorldBossController>();
     },
     "node Text_HP_1 text 200000", "wait 40\ntap button_close\nwait 10"},
    {"LimitedGifts", [] { menu::attachAndShow<PurchaseLimitGiftController>(); },
     "node ListView_29 text \"Daily Elixirs\"", "wait 40\ntap Button_close\nwait 10"},
    {"RecommendedGifts", [] { menu::attachAndShow<NewGiftController>(); }, "node Text_5_0_0 text 6",
     "wait 40\nkey back\nwait 10"},
    {"ActivityTotal", button("btn_huoDong"), "node view_huoDongUI text \"The beacons are lit again\"",
     "wait 10\ntap n4"},
    // Its tabs of the daily recharges and the spending rebate, each asking the service as it opens.
    {"ActivityTotalDaily", [] { centrePage(kDailyRechargePage); }, "node n6/n14 text \"Recharge 6 yuan\"",
     "wait 10\ntap n4"},
    {"ActivityTotalRebate", [] { centrePage(kSpendingRebatePage); }, "node n7/n35/n11 text 1", "wait 10\ntap n4"},
    // The map as a battle that leads to it shows it, its menu button out and the bar folded away; here over the story's
    // menu, which a battle would have closed.
    {"BigMap",
     [] {
         auto& map = static_cast<BigMapControllerImplement&>(*BigMapController::getInstance());
         map.addParent(mainScene());
         // An earlier benchmark may have put it on the scene of another game.
         const engine::Ref<BigMapViewImplement> view = map.getView();
         if (view->getParent() != mainScene()) {
             view->removeFromParent();
             mainScene()->addChild(view.get(), ORDER_TOP);
         }
         view->setLocalZOrder(ORDER_TOP);
         // Nor a city's scenes, which a walk of that benchmark may have left open.
         if (widgets::Widget* scenes = view->getScenePanel()) scenes->setVisible(false);
         MenuBarController_bigMap::getInstance()->show(false);
         map.show(true);
         if (auto* menu = widgets::find(view.get(), "btn_bigMapMenu")) menu->setVisible(true);
     },
     "btn_bigMapMenu", "tap btn_bigMapMenu", [] { BigMapController::getInstance()->show(false); }},
    {"Recharge", button("btn_chongZhi"), "node btn_yiJianLingQu text \"Collect All\"", "wait 10\ntap btn_fanHui"},
    // The older menu's community events, here over the package bar.
    {"Community", [] { ActivityKesuView::getInstance(1); }, "node n23 text \"Ember Trials\"", "wait 10\ntap n19"},
    // A named player, whom the screen does not ask for a name.
    {"Leaderboards",
     [] {
         history->leaderboardName = "Warden";
         RankNewView::getInstance()->init();
     },
     "node view_paiHangBangUI text \"Ashen Hawk\"", "wait 10\ntap view_paiHangBangUI/n46"},
};

constexpr int kLongestStory = 20000, kLongestOpening = 600, kLongestClosing = 120, kMostCloses = 3;

/// Plays the new game's first scene up to its menu.
void reachTheStoryMenu(bench::Game& game) {
    game.startNewGame();
    game.chess().open<RedeScreen>();
    for (int ticks = 0; RedeScreen::find()->state != RedeScreen::State::Free; ++ticks, game.step()) {
        if (ticks == kLongestStory) throw std::runtime_error("the first scene never offered its menu");
        if (RedeScreen::find()->choiceBox) game.chess().OnMsg(CreateMessage(RedeScreen::kChoiceMade, nullptr));
        if (RichLabelController::getInstance()->isShow()) RichLabelController::getInstance()->press();
    }
    game.step(5);
}

/// The story's menu over the fullest camp, made once.
void standInTheCamp() {
    static bool made = false;
    if (made && RedeScreen::find()) return;
    bench::Game& game = bench::Game::get();
    support::repeatTheGenerals();
    history->init();
    reachTheStoryMenu(game);
    support::fillTheCamp();
    game.step(5);
    made = true;
}

bool ticksUntil(bool shown, const char* part, int longest) {
    for (int ticks = 0; ticks < longest; ++ticks) {
        bench::Game::get().step();
        if (play::Player::mismatch(play::Arguments::split(part)).empty() == shown) return true;
    }
    return false;
}

/// The player's next tap waits while a spinner swallows the keys, and so do the closes and openings here. The wait is
/// counted in time, not ticks: on a busy machine the local service may answer after many quick headless ticks, and
/// it is long, since a loaded machine makes a benchmark slower, never failed.
void waitForTheSpinner() {
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (WaitingView::getInstance()->isWaiting() && Clock::now() < until) bench::Game::get().step();
}

/// Opens the screen from the story's menu and closes it again; the time runs from the tap until the tick that first
/// shows it has painted.
void openScreen(benchmark::State& state, const ScreenRow& row) {
    standInTheCamp();
    state.counters["generals"] = static_cast<double>(history->army.size());
    state.counters["bag"] = static_cast<double>(history->goods.size());
    bench::Game& game = bench::Game::get();
    std::vector<double> times;
    int closesAgain = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        row.open();
        if (!ticksUntil(true, row.shown, kLongestOpening))
            return state.SkipWithError((std::string(row.shown) + " never showed").c_str());
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        times.push_back(took.count() * 1000);

        // A screen that ignores its first close is counted, and closed again, so that it leaves the later rows a
        // clear menu; one that stays open is an error.
        int tries = 0;
        do {
            if (++tries > kMostCloses)
                return state.SkipWithError((std::string(row.shown) + " stayed after " + row.close).c_str());
            waitForTheSpinner();
            game.play(row.close);
        } while (!ticksUntil(false, row.shown, kLongestClosing));
        closesAgain += tries - 1;
        // A close may ask the service for something, and so does the next opening.
        waitForTheSpinner();
        game.step(2);
    }
    if (row.after) row.after();
    game.step(2);
    // The benchmark library runs a row once before it counts how many runs it needs: the first of all its openings is
    // the one that loads what the screen needs, as the player's first tap does.
    static std::map<std::string, double> firstOpenings;
    state.counters["first_ms"] = firstOpenings.try_emplace(row.name, times.front()).first->second;
    std::ranges::nth_element(times, times.begin() + times.size() / 2);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["closed_again"] = closesAgain;
}

[[maybe_unused]] const bool registered = [] {
    for (const ScreenRow& row : kScreens)
        benchmark::RegisterBenchmark(
            ("OpenScreen/" + std::string(row.name)).c_str(),
            [&row](benchmark::State& state) { bench::runGuarded(state, [&] { openScreen(state, row); }); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    return true;
}();

}  // namespace
