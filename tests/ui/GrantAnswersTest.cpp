#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <ranges>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "net/OwedReceipts.h"
#include "platform/engine/Director.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/text/Label.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

using namespace std::string_view_literals;
using support::Answer;

constexpr int kHealingHerb = 20, kElixir = 21;
/// The sample's one exchange gift, the Traveller's Pack, and the path of the word that the game granted it.
constexpr int kTheExchangeGiftId = 1;
constexpr const char* kGiftGrantedPath = "/userdhcomplete2017";

/// Collect All of the newer menus' recharge shop, from the story's menu and back to it, which also fetches what
/// rewards still owe.
constexpr const char* kCollectAll = R"(tap btn_chongZhi
    wait-for btn_yiJianLingQu
    wait 60
    tap btn_yiJianLingQu
    wait 60
    key back
    wait 30)";

/// A screen that grants goods by a claim to the service, and how the player reaches it.
struct Road {
    const char* name;
    /// The claim's path on the service.
    const char* path;
    /// The steps to the screen, from the story's menu.
    const char* reach;
    /// The tap that claims, and a wait for what it brings.
    const char* claim;
    /// The steps from the screen, the claim made, back to the story's menu.
    const char* leave;
    /// The herbs that the claim brings.
    int herbs = 0;
    /// Where the claim brings more than herbs: the pieces of every item that it brings, counted in place of the herbs.
    int pieces = 0;
    /// Where the claim brings the treasure hunt's Lantern tokens alone, which the service counts itself: those
    /// tokens, counted in place of the herbs.
    int tokens = 0;
    /// The variant whose menus lead there.
    const char* variant = "modern";
    /// The steps, from the story's menu, that fetch what the service still owes.
    const char* collect = kCollectAll;
    /// What the account has paid before the screen opens, in yuan, by an order that the service holds paid.
    int yuanPaid = 0;
    /// What the playthrough holds before the screen opens, where the player's road alone does not lead there.
    void (*prepare)(service::Service&) = nullptr;
    /// Whether the service books the claim as it answers. One that only checks it, the game granting and then telling
    /// the service that it did, books nothing that an answer lost could lose: the same tap claims again.
    bool booked = true;
    /// Whether the story's menu is reached by the player's taps from the title, as the oldest variant's first story
    /// asks, where the others are led there directly.
    bool tappedToTheMenu = false;
    /// Whether the same tap claims again. A victory's report goes once, as its battle ends: one that never reached the
    /// service leaves the stage's first win unpaid, for a later victory to earn.
    bool claimsAgain = true;
    /// Why the service's refusal of the claim is not found told in its words among the claim's steps, where it is
    /// not: every other road is held to tell it, a new one too.
    const char* refusalWordsNotFound = nullptr;
    /// Why an answer that is not the service's, or none, is not told in the network's words once among the claim's
    /// steps, where it is not: every other road is held to tell it, a new one too.
    const char* networkWordsNotFound = nullptr;
};

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

/// Why a victory's report is not held to the network's words: it goes as its battle ends, never again, and
/// `VictoryReportWords` holds what it tells, that goods owed come later, never a plea to try again.
constexpr const char* kAReport = "a victory's report, which VictoryReportWords holds to its own words";

/// Why a grant bought with yuanbao is not held to the network's words: it is told as a purchase that may have gone
/// through, which `YuanbaoPurchases` holds.
constexpr const char* kAPurchase = "a purchase paid in yuanbao, which YuanbaoPurchases holds to its own words";
constexpr const char* kAnExchange =
    "an exchange paid in special goods, which YuanbaoPurchases holds to the words of the rule of purchases";

/// The activity centre's lucky wheel, from the story's menu.
constexpr const char* kTheWheel = R"(tap btn_huoDong
    wait-for text "The beacons are lit again"
    wait 20
    tap btn_xinYunZhuanPan
    wait-for text "Wheel of the March"
    wait 20)";
/// Its exchange shop, after a draw that earns the points of an Elixir.
constexpr const char* kTheWheelsShopAfterADraw = R"(tap btn_huoDong
    wait-for text "The beacons are lit again"
    wait 20
    tap btn_xinYunZhuanPan
    wait-for text "Wheel of the March"
    wait 20
    tap n8/n15
    wait-for clickbtnone
    wait 10
    tap clickbtnone
    wait 10
    tap n8/n13
    wait-for n15/n3
    wait 10)";

/// The activity screen's lucky wheel, from the older menus' story menu.
constexpr const char* kTheScreensWheel = R"(tap Button_py_0
    wait 60
    tap tab_button[3]
    wait-for node Image_146/num_6 text 50
    wait 10)";
/// Its exchange shop, after a draw that earns the points of an Elixir.
constexpr const char* kTheScreensShopAfterADraw = R"(tap Button_py_0
    wait 60
    tap tab_button[3]
    wait-for node Image_146/num_6 text 50
    wait 10
    tap Button_turn1time
    wait-for FileNode_ZhuanPan_getItem
    wait 40
    tap Button_1
    wait 30
    tap Button_duihuan
    wait-for ListView_1
    wait 10)";

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// The first battle, Tarn Ford, from the story's menu to its first orders.
const std::string kTarnFord = steps("march-to-tarn-ford.play");
/// Tarn Ford fought out by the automatic play, its victory reported as the battle ends, up to the story after it.
const std::string kTarnFordWon = steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play");
/// From the story after Tarn Ford to the menu of the Greywood's story.
const std::string kAfterTarnFord = "until \"awaits choice\" " + steps("carry-on.play") +
                                   "\nchoose 1\nuntil \"text into the rain.\" " + steps("read.play") +
                                   "\ntap 675 300\nuntil \"awaits menu\" " + steps("read.play") + "\nwait 60";

/// The activity centre's Elixir Fund bought, and Beacon Days' tiers of the sum that it reached.
const std::string kBeaconDaysReached =
    steps("centre-fund-bought.play") + "\ntap btn_leiJiChongZhi\nwait-for n5/n14/item_tierRow[1]\nwait 20";

/// The Elixir Fund bought, and its first day offered.
const std::string kFundDayOffered = steps("centre-fund-bought.play") + "\ntap btn_jijin\nwait-for n17/n3/n7\nwait 20";

/// The bag's curios, with the Supply Crate opened and its first goods chosen.
/// The tower's first floor, chosen, won by battle, and its floors back.
const std::string kTheFirstFloorWon = steps("tower-first-floor-won.play");
/// The newer world boss's stage, up to its first orders.
const std::string kTheBossesBattle = steps("world-boss-battle.play");
/// The older world boss's stage, from the older menus' story menu up to its first orders.
constexpr const char* kTheOlderBossesBattle = R"(tap Button_boss
    wait-for button_saodang
    wait 50
    tap button_saodang
    wait 30
    patience 20000
    until "Button_chuzhan" if "awaits talk" tap 675 300
    wait 60
    tap ListView_wujiang_all text Brisa
    tap ListView_wujiang_all text Corwen
    tap ListView_wujiang_all text Maeli
    tap Button_chuzhan
    until "awaits orders" if "awaits talk" tap 675 300
    wait 30)";
/// The older world boss's fight played out, and the story's hall again.
const std::string kTheOlderBossesFightWon = "auto-play\npatience 80000\nuntil \"not screen BattleScreen\" " +
                                            steps("carry-on.play") + "\nuntil \"Button_boss\" " +
                                            steps("carry-on.play") + "\nwait 30";
const std::string kSupplyCrateChosen = steps("supply-crate.play") + "\ntap item_choice[0]/n2\nwait 5";

/// The Lantern Festival's first day, its tokens, claimed on an earlier day: its second, Healing Herbs, is today's.
void lanternFestivalBegun(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["signIns"]["3"] = {{"signs", {0}}};
    });
}

/// The classic menus' first month card bought, whose day gift is offered.
const std::string kMonthCardBought = steps("month-card-bought.play");

/// The challenge's Ember Gauntlet won, and its stage chosen again, whose sweep is offered.
const std::string kSweepOffered = steps("challenge.play") + "\n" + steps("ember-gauntlet.play");

/// The tower's first floor, from the newest menus' story menu.
const std::string kTheTowersFirstFloor = steps("tower-first-floor.play");

/// The newer world boss's exchange shop, on its supplies.
constexpr const char* kTheBossesSupplies = R"(tap btn_shiJieBoss
    wait-for node pb_wb_hp text "200000/200000"
    wait 30
    tap view_paiming/n1
    wait-for n45
    wait 10
    tap n45 text Supplies
    wait 10)";

/// The seals of the world boss's exchange shop, as a fight against him pays them: the service counts them, and the
/// game holds them.
constexpr int kEmberSeal = 100002, kSeals = 100;
void holdSeals(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["specialGoods"][std::to_string(kEmberSeal)] =
            kSeals;
    });
    qvData->setSpecialItemCount(kEmberSeal, kSeals, 0);
}

/// A fight against the older world boss, which his sweep fights again.
void hurtTheBoss(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["worldBossBest"]["1"] = 1000;
    });
}

/// Six yuan paid today, which the activity screen's Beacon Days sums.
void sixYuanPaidToday(service::Service& service) {
    service.withStore([](service::Store& store) {
        store.order(qvData->playerToken, "paid-today") = {
            {"price", 600}, {"paid", true}, {"paidAt", engine::Clock::nowSeconds()}};
    });
}

/// The activity screen's Beacon Days, read again since the payment of `sixYuanPaidToday`.
constexpr const char* kTheScreensBeaconDays = R"(tap Button_py_0
    wait 60
    key back
    wait 30
    tap Button_py_0
    wait 60
    tap tab_button[1]
    wait-for ListView_4/Panel_1[0]/Button_13
    wait 20)";

/// The activity centre's daily recharges, opened since the payment of `sixYuanPaidToday`.
constexpr const char* kTheDayGiftReached = R"(tap btn_huoDong
    wait-for text "The beacons are lit again"
    wait 20
    tap btn_lianXuChongZhi
    wait-for n6/n14/item_dayGiftRow[0]/n7
    wait 20)";

/// The treasure hunt, from the modern menus' story menu, on the page of the given tab.
std::string theTreasureHunt(int tab) {
    return fmt::format(
        "tap btn_xunLongTanBao\nwait-for view_xunLongTanBaoUI\nwait 30\ntap list_acts/item_tab[{}]\nwait 10", tab);
}
const std::string kTheHuntsDays = theTreasureHunt(0);
/// Its bounties, the first of which the kills reported by earlier battles have done (`huntKills`).
const std::string kTheHuntsBounties = theTreasureHunt(1) + "\ntap n12\nwait-for view_xltbTaskUI\nwait 10";
const std::string kTheHuntsExchange = theTreasureHunt(3);
/// The treasure hunt's closing from its first page, a got-goods popup that its claim left put away first.
constexpr const char* kLeaveTheHunt = R"(if "view_lingQuJieGuo" tap view_lingQuJieGuo/btn_queDing
    wait 10
    tap list_acts/item_tab[0]
    wait 10
    tap view_xunLongTanBaoUI/n9
    wait 30)";

/// The same from its bounties.
const std::string kLeaveTheHuntsBounties =
    std::string(
        "if \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 10\ntap view_xltbTaskUI/n5\nwait 10\n") +
    kLeaveTheHunt;

/// The kills that earlier battles reported to the treasure hunt, which its first bounty asks for.
void huntKillsReported(service::Service& service) {
    service.withStore(
        [](service::Store& store) { service::RowsForTests(store).accounts()[qvData->playerToken]["huntKills"] = 3; });
}

/// The Lantern tokens that the treasure hunt's days and bounties pay, which its exchange spends: the service counts
/// them, and the game holds them.
constexpr int kLanternToken = 100001, kTokens = 20;
void holdTokens(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["specialGoods"][std::to_string(kLanternToken)] =
            kTokens;
    });
    qvData->setSpecialItemCount(kLanternToken, kTokens, 0);
}

/// `road` by Tarn Ford's victory, whose report claims the five herbs of the stage's first win. It goes once, as the
/// battle ends: one that never reached the service leaves the win unpaid, for a later victory to earn.
Road tarnFordsVictory(Road road) {
    road.reach = kTarnFord.c_str();
    road.claim = kTarnFordWon.c_str();
    road.leave = kAfterTarnFord.c_str();
    road.herbs = 5;
    road.claimsAgain = false;
    road.refusalWordsNotFound = "not yet looked into";
    road.networkWordsNotFound = kAReport;
    return road;
}

const Road kRoads[] = {
    {.name = "Mail",
     .path = "/getemailgoods",
     .reach = "tap btn_youJian\nwait-for text \"Welcome to the March\"\nwait 20",
     .claim = "tap Button_collect\nwait 30",
     .leave = "key back\nwait 30",
     .herbs = 5},
    // The mail's letter claimed with its answer, and the receipt that then fetches its goods met by every answer:
    // Collect All sends a kept receipt again, or fetches what a dropped one left owing.
    {.name = "CollectAllReceipt",
     .path = "/checkItem",
     .reach = "tap btn_youJian\nwait-for text \"Welcome to the March\"\nwait 20",
     .claim = "if \"Button_collect\" tap Button_collect\nwait 30",
     .leave = "key back\nwait 30",
     .herbs = 5,
     .refusalWordsNotFound = "not yet looked into",
     .networkWordsNotFound = "the receipt, which goes once the claim is answered, is kept and goes again by itself"},
    {.name = "MonthCardDay",
     .path = "/updateusermonthcardgift",
     .reach = kMonthCardBought.c_str(),
     .claim = "if \"card_1/n9\" tap card_1/n9\nwait 60",
     .leave = "tap n2\nwait 30",
     .herbs = 5,
     .variant = "classic",
     .collect = support::kOffersCollectAll},
    // The same day gift, claimed by the month cards' Collect All.
    {.name = "MonthCardsCollectAll",
     .path = "/updateuserallmonthcardgift",
     .reach = kMonthCardBought.c_str(),
     .claim = "if \"n5\" tap n5\nwait 60",
     .leave = "tap n2\nwait 30",
     .herbs = 5,
     .variant = "classic",
     .collect = support::kOffersCollectAll},
    // A start that the service signed: the first win of its stage is owed to the receipts.
    tarnFordsVictory({.name = "Victory", .path = "/updateUserGKReward2024"}),
    // The older sortie's victory, which no start signs: the stage's first win in the playthrough is owed as a start's.
    tarnFordsVictory({.name = "OlderVictory",
                      .path = "/updateusergkreward",
                      .variant = "classic",
                      .collect = support::kOffersCollectAll}),
    tarnFordsVictory({.name = "OldestVictory",
                      .path = "/updateusergkreward",
                      .variant = "oldest",
                      .collect = support::kOffersCollectAll,
                      .tappedToTheMenu = true}),
    {.name = "RechargeTier",
     .path = "/updateuserpayactivitygifts",
     .reach = kBeaconDaysReached.c_str(),
     .claim = "if \"n5/n14/item_tierRow[1]/n7\" tap n5/n14/item_tierRow[1]/n7\nwait 60",
     .leave = "key back\nwait-for not view_huoDongUI\nwait 20",
     .herbs = 15,
     .variant = "newest"},
    // The activity centre's Watch Fires, whose first day gift six yuan paid today reach.
    {.name = "DayGift",
     .path = "/updateuserdaypaygifts",
     .reach = kTheDayGiftReached,
     .claim = "if \"n6/n14/item_dayGiftRow[0]/n7\" tap n6/n14/item_dayGiftRow[0]/n7\nwait 60",
     .leave = "key back\nwait-for not view_huoDongUI\nwait 20",
     .pieces = 1,
     .variant = "newest",
     .prepare = sixYuanPaidToday},
    // Its gift for a day of recharge, which the same payment reaches.
    {.name = "DaysGift",
     .path = "/updateuserdaynumgifts",
     .reach = kTheDayGiftReached,
     .claim = "if \"n6/n18/item_daysGiftRow[0]/n7\" tap n6/n18/item_daysGiftRow[0]/n7\nwait 60",
     .leave = "key back\nwait-for not view_huoDongUI\nwait 20",
     .pieces = 6,
     .variant = "newest",
     .prepare = sixYuanPaidToday},
    {.name = "FundDay",
     .path = "/getActivityWelfareReward",
     .reach = kFundDayOffered.c_str(),
     .claim = "if \"n17/n3/n7\" tap n17/n3/n7\nwait 60",
     .leave = "if \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 20\nkey back\nwait-for not "
              "view_huoDongUI\nwait 20",
     .pieces = 4,
     .variant = "newest"},
    {.name = "SupplyCrate",
     .path = "/openOptionalBox",
     .reach = kSupplyCrateChosen.c_str(),
     .claim = "if \"view_ziXuanLiBao\" tap btn_queDing\nwait 60",
     .leave = "if \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 30\nif \"view_ziXuanLiBao\" tap "
              "view_ziXuanLiBao/n9\nwait 20\ntap btn_fanHui\nwait 30",
     .pieces = 2},
    // The bag's Lantern Chest, a blind box, of which the sample's account holds three: one opened.
    {.name = "BlindBox",
     .path = "/openBindBox",
     .reach = "tap btn_beiBao\nwait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_400001\nwait "
              "5\ntap btn_open\nwait-for view_blindBox\nwait 10",
     .claim = "if \"view_blindBox\" tap view_blindBox/btn_open\nwait 10\nif \"btn_checkBox\" tap btn_queDing\nwait 60",
     .leave = "if \"btn_queDing\" tap btn_queDing\nwait 20\nif \"view_blindBox\" tap view_blindBox/btn_close\nwait "
              "20\ntap btn_fanHui\nwait 30",
     .pieces = 5},
    {.name = "DailyTask",
     .path = "/updateuserdaytasklistreward",
     .reach = "tap btn_renWuHuoDong\nwait-for text \"Reach a new scene of the story\"\nwait 20",
     .claim = "if \"n17/item_task[0]/n10\" tap n17/item_task[0]/n10\nwait 60",
     .leave = "tap n19[0]\nwait-for not node NewTasksUI text \"Task points\"\nwait 20",
     .herbs = 5,
     .variant = "newest",
     .prepare = [](service::Service&) { support::reachANewScene(); }},
    // The daily tasks' first tier of task points, which the claimed task's points reach.
    {.name = "DailyTaskTier",
     .path = "/updateuserdaytaskscorereward",
     .reach = "tap btn_renWuHuoDong\nwait-for text \"Reach a new scene of the story\"\nwait 20\ntap "
              "n17/item_task[0]/n10\nwait-for text \"Reward claimed! Task points +20\"\nwait-for not text "
              "\"Reward claimed!\"",
     .claim = "if \"n15/n20\" tap n15/n20\nwait 60",
     .leave = "tap n19[0]\nwait-for not node NewTasksUI text \"Task points\"\nwait 20",
     .pieces = 1,
     .variant = "newest",
     .prepare = [](service::Service&) { support::reachANewScene(); }},
    {.name = "EventSignIn",
     .path = "/sign/getActivitySignAward",
     .reach = "tap btn_qianDao\nwait-for view_qianDaoHuoDongUI\nwait 30\ntap list_acts/item_act[0]\nwait 20",
     .claim = "tap btn_signIn\nwait 60",
     .leave = "tap btn_close\nwait 30",
     .herbs = 5,
     .prepare = lanternFestivalBegun},
    {.name = "WelcomeDay",
     .path = "/sign/newBieGetAward",
     .reach = "tap btn_xinShouQianDao\nwait-for view_signIn\nwait 30\ntap btn_day1\nwait-for list_wuPin\nwait 10",
     .claim = "if \"btn_queDing\" tap btn_queDing\nwait 10\ntap btn_signIn\nwait 60",
     .leave = "tap btn_close\nwait 30",
     .herbs = 5},
    {.name = "WheelDraw",
     .path = "/userdraw",
     .reach = kTheWheel,
     .claim = "tap n8/n15\nwait 150\nif \"clickbtnone\" tap clickbtnone\nwait 10",
     .leave = "key back\nwait 30",
     .herbs = 10,
     .networkWordsNotFound = kAPurchase},
    {.name = "WheelTenDraws",
     .path = "/userDrawTen",
     .reach = kTheWheel,
     .claim = "tap n8/n16\nwait 150\nif \"clickbtnten\" tap clickbtnten\nwait 10",
     .leave = "key back\nwait 30",
     .pieces = 53,
     .networkWordsNotFound = kAPurchase},
    {.name = "WheelExchange",
     .path = "/exchangeitem",
     .reach = kTheWheelsShopAfterADraw,
     .claim =
         "tap n15/n3/n6[2]\nwait-for btn_queDing\nwait 10\ntap n6/btn_shuLiangJia\nwait 5\ntap btn_queDing\nwait 60",
     .leave = "key back\nwait 20\nkey back\nwait 30",
     .pieces = 1},
    {.name = "ScreenWheelDraw",
     .path = "/userdraw",
     .reach = kTheScreensWheel,
     .claim = "tap Button_turn1time\nwait 200\nif \"FileNode_ZhuanPan_getItem\" tap Button_1\nwait 30",
     .leave = "key back\nwait 30",
     .herbs = 10,
     .variant = "classic",
     .collect = support::kOffersCollectAll,
     .networkWordsNotFound = kAPurchase},
    {.name = "ScreenWheelTenDraws",
     .path = "/userDrawTen",
     .reach = kTheScreensWheel,
     .claim = "tap Button_turn10times\nwait 300\nif \"FileNode_ZhuanPan_getItem\" tap Button_1\nwait 30",
     .leave = "key back\nwait 30",
     .pieces = 53,
     .variant = "classic",
     .collect = support::kOffersCollectAll,
     .networkWordsNotFound = kAPurchase},
    {.name = "ScreenWheelExchange",
     .path = "/exchangeitem",
     .reach = kTheScreensShopAfterADraw,
     .claim = "tap ListView_1/Panel_1[2]/Button_dh\nwait 10\ntap Button_qd\nwait 60",
     .leave = "tap Button_5\nwait 20\nkey back\nwait 30",
     .pieces = 1,
     .variant = "classic",
     .collect = support::kOffersCollectAll},
    // The activity screen's Beacon Days, whose first tier six yuan paid today reach: the screen reads its tiers again
    // as it closes.
    {.name = "ScreenRechargeTier",
     .path = "/updateuserpayactivitygifts",
     .reach = kTheScreensBeaconDays,
     .claim = "tap ListView_4/Panel_1[0]/Button_13\nwait 60",
     .leave = "if \"Button_close\" tap Button_close\nwait 30",
     .pieces = 2,
     .variant = "classic",
     .collect = support::kOffersCollectAll,
     .prepare = sixYuanPaidToday},
    {.name = "Sweep",
     .path = "/sweepUserGKReward2024",
     .reach = kSweepOffered.c_str(),
     .claim = "tap text Sweep\nwait-for n51/n5\nwait 10\ntap n51/n5\nwait 60",
     .leave = "if \"Button_16\" tap Button_16\nwait 20\nkey back\nwait 20\nkey back\nwait 30",
     .pieces = 6},
    {.name = "VipReward",
     .path = "/getvipreward",
     .reach = "tap btn_vip\nwait-for text \"A second save in the cloud.\"\nwait 20",
     .claim = "tap Button_reward[0]\nwait 30",
     .leave = "tap Button_close\nwait 30",
     .herbs = 5,
     .yuanPaid = 6},
    {.name = "VipGift",
     .path = "/exchangevipgift",
     .reach = "tap btn_vip\nwait-for text \"A second save in the cloud.\"\nwait 20",
     .claim = "tap Button_gift[0]\nwait-for Button_qd\nwait 10\ntap Button_qd\nwait 30",
     .leave = "tap Button_close\nwait 30",
     .pieces = 1,
     .yuanPaid = 6,
     .networkWordsNotFound = kAPurchase},
    {.name = "ExchangeGift",
     .path = "/userdh2017",
     .reach = "tap btn_chongZhi\nwait-for text \"Traveller's Pack\"\nwait 20\ntap text \"Traveller's Pack\"\nwait 10",
     .claim = "tap btn_lingQu\nwait 30",
     .leave = "key back\nwait 30",
     .herbs = 5,
     .booked = false},
    {.name = "GiftCode",
     .path = "/giftcode/redeem",
     .reach = "tap btn_duiHuan\nwait-for TextField_code\nwait 10\ntap TextField_code\ntype LANTERN\nkey enter\nwait 10",
     .claim = "tap Button_redeem\nwait 30",
     .leave = "tap Button_close\nwait 30",
     .pieces = 1},
    {.name = "TowerSweep",
     .path = "/setTowerWarSweep",
     .reach = kTheTowersFirstFloor.c_str(),
     .claim = "tap n25\nwait-for text \"Spend\"\nwait 20\ntap btn_queDing\nwait 60\nif \"view_lingQuJieGuo\" tap "
              "btn_queDing\nwait 20",
     .leave = "tap n23\nwait 10\ntap n4\nwait 30",
     .pieces = 1,
     .variant = "newest",
     .networkWordsNotFound = kAPurchase},
    {.name = "TowerFloorWon",
     .path = "/setTowerWarEnd",
     .reach = kTheTowersFirstFloor.c_str(),
     .claim = kTheFirstFloorWon.c_str(),
     .leave = "tap n23\nwait 10\ntap n4\nwait 30",
     .pieces = 2,
     .variant = "newest",
     .claimsAgain = false,
     .refusalWordsNotFound = "not yet looked into",
     .networkWordsNotFound = kAReport},
    {.name = "BossFight",
     .path = "/setMwWorldBossWarEnd",
     .reach = kTheBossesBattle.c_str(),
     .claim = "auto-play\nuntil \"view_wb_main\" if \"Button_16\" tap Button_16\nwait 30",
     .leave = "tap view_wb_main/n27\nwait 30",
     .pieces = 6,
     .variant = "newest",
     .claimsAgain = false,
     .networkWordsNotFound = kAReport},
    {.name = "BossExchange",
     .path = "/buyCurrencyShop",
     .reach = kTheBossesSupplies,
     .claim =
         "tap n45 text \"Clear Salve\"\nwait-for n45/n3/n20\nwait 10\ntap n45/n3/n20\nwait 60\nif \"view_erJi\" tap "
         "btn_queDing\nwait 10",
     .leave = "tap n27\nwait 30\ntap view_wb_main/n27\nwait 30",
     .pieces = 2,
     .variant = "newest",
     .prepare = holdSeals,
     .networkWordsNotFound = kAnExchange},
    // The Guild's Ember Trials, whose second tier the points that every captain starts with reach.
    {.name = "CommunityTier",
     .path = "/updateUserPGNumReward",
     .reach = "tap Button_kqhd\nwait-for node n23 text \"Ember Trials\"\nwait 10",
     .claim = "if \"n15/n20[1]\" tap n15/n20[1]\nwait 60",
     .leave = "if \"Button_16\" tap Button_16\nwait 20\ntap n19\nwait 30",
     .herbs = 15,
     .variant = "classic",
     .collect = support::kOffersCollectAll},
    {.name = "OlderBossFight",
     .path = "/updateusergkreward",
     .reach = kTheOlderBossesBattle,
     .claim = kTheOlderBossesFightWon.c_str(),
     .leave = "wait 10",
     .pieces = 5,
     .variant = "oldest",
     .collect = support::kOffersCollectAll,
     .tappedToTheMenu = true,
     .claimsAgain = false,
     .networkWordsNotFound = kAReport},
    // The treasure hunt's first day: ten tokens, which the service counts, and a Healing Herb.
    {.name = "TreasureHuntDay",
     .path = "/getMonthTaskActivitySignReward",
     .reach = kTheHuntsDays.c_str(),
     .claim = "tap btn_signIn\nwait 60",
     .leave = kLeaveTheHunt,
     .herbs = 1},
    // Its first bounty, which pays thirty tokens.
    {.name = "TreasureHuntBounty",
     .path = "/getMonthTaskActivityReward",
     .reach = kTheHuntsBounties.c_str(),
     .claim = "if \"view_xltbTaskUI/n4/item_task[0]/n6\" tap view_xltbTaskUI/n4/item_task[0]/n6\nwait 60",
     .leave = kLeaveTheHuntsBounties.c_str(),
     .tokens = 30,
     .prepare = huntKillsReported},
    // Its exchange, a Storm Charm for five tokens.
    {.name = "TreasureHuntExchange",
     .path = "/getMonthTaskActivityShopReward",
     .reach = kTheHuntsExchange.c_str(),
     .claim = "tap n3 text \"Storm Charm\"\nwait-for n8\nwait 10\ntap n52\nwait 60",
     .leave = kLeaveTheHunt,
     .pieces = 1,
     .prepare = holdTokens,
     .networkWordsNotFound = kAnExchange},
    {.name = "OlderBossSweep",
     .path = "/worldboss/saodang",
     .reach = "tap Button_boss\nwait-for button_saodang\nwait 50",
     .claim = "tap button_chuzheng\nwait 60",
     .leave = "tap button_close\nwait 30",
     .pieces = 6,
     .variant = "oldest",
     .collect = support::kOffersCollectAll,
     .prepare = hurtTheBoss,
     .tappedToTheMenu = true,
     .refusalWordsNotFound = "not yet looked into"},
};

/// How many ticks a claim's word may take past its steps, as a play's wait does.
constexpr int kWordsPatience = 3600;

/// Every answer that a network may bring to the claim, and those that only the service's records tell from a time-out
/// and from a proxy's page.
std::vector<Answer> everyAnswer() {
    std::vector<Answer> answers(std::begin(support::kEveryAnswer), std::end(support::kEveryAnswer));
    answers.push_back(Answer::Overdue);
    answers.push_back(Answer::PageAfterActing);
    return answers;
}

/// Whether the service has acted on the claim once its answer has come, or failed to.
bool serviceActs(Answer answer) {
    return answer == Answer::Late || support::actsUnheard(answer);
}

/// Whether `words` stand in a label of the running scene or in its notice.
bool wordsShow(const std::string& words, const engine::Node* node = nullptr) {
    if (!node) {
        if (support::noticeWords() == words) return true;
        node = engine::Director::getInstance()->getRunningScene();
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == words) return true;
    return std::ranges::any_of(node->getChildren(),
                               [&words](const engine::Node* child) { return wordsShow(words, child); });
}

/// What the road counts of the bag.
int counted(const Road& road) {
    if (road.tokens > 0) return qvData->specialItemCounts.rowOrEmpty(kLanternToken);
    return road.pieces > 0 ? support::piecesHeld() : history->getConsumeGoodNum(kHealingHerb);
}

/// What the road brings of what it counts.
int brought(const Road& road) {
    return road.tokens > 0 ? road.tokens : road.pieces > 0 ? road.pieces : road.herbs;
}

std::string toTheStoryMenu();
/// From a battle's first orders to its victory, and on to the story's menu.
std::string wonAndOnToTheMenu();
std::string arrivalWords();

/// A game of a road's variant, which claims on the road.
template <typename Param>
class ClaimGame : public support::RunningGame, public testing::WithParamInterface<Param> {
protected:
    explicit ClaimGame(const Road& road, bool launch = true)
        : RunningGame(Setup{.variant = road.variant, .launch = launch}) {}

    /// From the title to the road's screen: the story's menu, as the road's variant leads there, what the account and
    /// the playthrough hold first, and the road's own steps.
    void reachTheRoad(const Road& road) {
        if (road.tappedToTheMenu)
            play(toTheStoryMenu());
        else
            reachTheStoryMenu();
        if (road.yuanPaid > 0)
            service().withStore([&road](service::Store& store) {
                store.order(qvData->playerToken, "paid-before") = {{"price", road.yuanPaid * 100}, {"paid", true}};
            });
        if (road.prepare) {
            road.prepare(service());
            play("wait 30");
        }
        play(road.reach);
    }

    /// The road's claim, whose request meets `answer`, and what the player is told meanwhile.
    std::vector<std::string> claimUnder(const Road& road, Answer answer) {
        support::answerWith(service(), road.path, answer);
        std::vector<std::string> told = toldWhile(road.claim);
        support::answerNormally(service(), road.path);
        return told;
    }

    /// What the player is told while `steps` play.
    std::vector<std::string> toldWhile(std::string_view steps) {
        const support::Told watching(support::Told::Looking::EveryTick);
        play(steps);
        return watching.words();
    }

    /// Until no call that the service holds is out: one times out as the game's ticks pass its time-out, which may
    /// come after the claim's own steps, and the game then tells the player what became of it, which he reads for half
    /// a second.
    void untilTheHeldCallsEnd() {
        if (!engine::MainThread::holdsWorkOff()) return;
        for (int tick = 0; tick < kWordsPatience && engine::MainThread::holdsWorkOff(); ++tick) play("wait 1");
        play("wait 30");
    }

    /// The bag holds `brings` more than `before`, and nothing is owed any more: neither by the service nor by a receipt
    /// that the game keeps.
    void expectAllArrived(const Road& road, int before, int brings) {
        EXPECT_EQ(counted(road) - before, brings);
        EXPECT_EQ(support::stillOwed(service()), 0);
        EXPECT_EQ(owed_receipts::waiting(), 0);
    }
};

class GrantAnswers : public ClaimGame<std::tuple<Road, Answer>> {
protected:
    GrantAnswers() : ClaimGame(std::get<0>(GetParam())) {}
};

// Whatever becomes of a claim's answer, what it grants reaches the bag once. A claim that never reached the service is
// made again by its own tap, as is one that the service only checks; one that the service acted on is owed by the
// service until the game fetches it, which Collect All does; a second Collect All brings nothing more.
TEST_P(GrantAnswers, AClaimGrantsOnceWhateverBecomesOfItsAnswer) {
    const auto& [road, answer] = GetParam();
    reachTheRoad(road);
    const int before = counted(road);
    int brings = brought(road);
    support::answerWith(service(), road.path, answer);
    if (answer == Answer::Refusal && !road.refusalWordsNotFound) {
        // The service's refusal is told in its own words, whichever screen claimed: a claim that says nothing leaves
        // the player tapping a button that does nothing.
        bool told = false;
        for (const auto line : std::views::split(std::string_view(road.claim), '\n')) {
            const std::string_view step(line.begin(), line.end());
            int ticks = 0;
            if (step.starts_with("wait ") &&
                std::from_chars(step.data() + 5, step.data() + step.size(), ticks).ec == std::errc()) {
                for (int tick = 0; tick < ticks; ++tick) {
                    play("wait 1");
                    told = told || wordsShow(support::kRefusalWords);
                }
            } else {
                play(step);
                told = told || wordsShow(support::kRefusalWords);
            }
        }
        EXPECT_TRUE(told) << "the service's words: " << support::kRefusalWords;
    } else if (answer != Answer::Refusal && !road.networkWordsNotFound) {
        // An answer that came is told in no word of the network's; one that is not the service's, or none, is told in
        // the network's words, once, as a request of the player's is: a claim that says nothing then leaves the player
        // tapping a button that does nothing.
        const std::vector<std::string> network = support::networkWords();
        const auto isTheNetworks = [&network](const std::string& words) {
            return std::ranges::find(network, words) != network.end();
        };
        const support::Told watching(support::Told::Looking::EveryTick);
        play(road.claim);
        // A call that the service holds times out as the game's ticks pass its time-out, which may come after the
        // claim's own steps: the word is waited for, and then half a second for a second one.
        if (answer != Answer::Late && std::ranges::none_of(watching.words(), isTheNetworks)) {
            for (int tick = 0; tick < kWordsPatience && std::ranges::none_of(watching.words(), isTheNetworks); ++tick)
                play("wait 1");
            play("wait 30");
        }
        const std::vector<std::string> told = watching.words();
        RecordProperty("told", fmt::format("{}", fmt::join(told, " | ")));
        const auto ofTheNetwork = std::ranges::count_if(told, isTheNetworks);
        EXPECT_EQ(ofTheNetwork, answer == Answer::Late ? 0 : 1)
            << "the network's words, once, where the service's answer did not come: "
            << fmt::format("{}", fmt::join(told, " | "));
    } else {
        play(road.claim);
    }
    support::answerNormally(service(), road.path);
    // A claim that the game never heard answered yes is made again, where the service has not acted on it or has
    // booked nothing.
    if (road.booked ? !serviceActs(answer) : answer != Answer::Late) {
        // The player claims again once he is told what became of the first claim: a purchase goes once while it is
        // out, so that a tap before its time-out buys nothing more.
        if (road.claimsAgain) untilTheHeldCallsEnd();
        EXPECT_EQ(counted(road), before) << "nothing without the service's yes";
        if (road.claimsAgain)
            play(road.claim);
        else
            brings = 0;
    }
    play(road.leave);
    play(road.collect);
    shot("collected");
    expectAllArrived(road, before, brings);

    play(road.collect);
    EXPECT_EQ(counted(road) - before, brings) << "once";
}

INSTANTIATE_TEST_SUITE_P(Roads, GrantAnswers,
                         testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(everyAnswer())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    support::nameOf(std::get<1>(info.param));
                         });

/// The road of that name.
const Road& roadNamed(std::string_view name) {
    return *std::ranges::find_if(kRoads, [name](const Road& road) { return road.name == name; });
}

/// A claim on the road of a name, whose request meets an answer.
class NamedRoadsClaim : public ClaimGame<std::tuple<const char*, Answer>> {
protected:
    NamedRoadsClaim() : ClaimGame(road()) {}

    static const Road& road() { return roadNamed(std::get<0>(GetParam())); }
    static Answer answer() { return std::get<1>(GetParam()); }
};

/// A case of a named road is named by the road and its answer.
std::string nameOfTheClaim(const testing::TestParamInfo<std::tuple<const char*, Answer>>& info) {
    return std::string(std::get<0>(info.param)) + "_" + support::nameOf(std::get<1>(info.param));
}

class ClaimedAfterALostAnswer : public NamedRoadsClaim {};

// A recharge's reward claimed, the service granting it and its answer lost: the same tap is refused as claimed, and
// that refusal reads the list again, which then offers no Claim that the service would refuse at every tap.
TEST_P(ClaimedAfterALostAnswer, TheRefusalReadsTheListAgain) {
    reachTheRoad(road());
    claimUnder(road(), answer());

    const std::vector<std::string> told = toldWhile(road().claim);
    EXPECT_NE(std::ranges::find(told, "That reward was claimed."), told.end())
        << fmt::format("{}", fmt::join(told, " | "));
    const size_t claims = service().received(road().path).size();
    play(road().claim);
    shot("read-again");
    EXPECT_EQ(service().received(road().path).size(), claims) << "no Claim is offered that the service refuses";
}

INSTANTIATE_TEST_SUITE_P(Recharges, ClaimedAfterALostAnswer,
                         testing::Combine(testing::Values("DayGift", "RechargeTier", "ScreenRechargeTier"),
                                          testing::Values(Answer::Lost, Answer::PageAfterActing)),
                         nameOfTheClaim);

/// A claim on the treasure hunt's road of a name, whose request meets an answer, and whether the hunt's read after it
/// is lost too.
class HuntAfterALostAnswer : public ClaimGame<std::tuple<const char*, Answer, bool>> {
protected:
    HuntAfterALostAnswer() : ClaimGame(road()) {}

    static const Road& road() { return roadNamed(std::get<0>(GetParam())); }
    static Answer answer() { return std::get<1>(GetParam()); }
};

// A treasure hunt's day or bounty claimed, the service granting it and its answer lost: the hunt is read again, so
// that the screen shows it claimed and its tap sends nothing more. Where that read is lost too, the tap is refused as
// a claim made, in words that say so, and that refusal reads the hunt again. The goods come once.
TEST_P(HuntAfterALostAnswer, TheScreenShowsTheClaimMade) {
    struct Case {
        const char* road;
        /// The service's words for a claim made once already.
        const char* claimedWords;
    };
    const Case cases[] = {{"TreasureHuntDay", "You have signed in today."},
                          {"TreasureHuntBounty", "That reward was claimed."}};
    const Case& theCase = *std::ranges::find_if(cases, [this](const Case& c) { return c.road == road().name; });
    const bool readLostToo = std::get<2>(GetParam());
    reachTheRoad(road());
    const int before = counted(road());
    if (readLostToo) service().setFault("/getMonthTaskActivity", service::Service::Fault::Lost);
    claimUnder(road(), answer());
    service().setFault("/getMonthTaskActivity", service::Service::Fault::None);

    const size_t claims = service().received(road().path).size();
    const std::vector<std::string> told = toldWhile(road().claim);
    shot("tapped-again");
    const std::string said = fmt::format("{}", fmt::join(told, " | "));
    EXPECT_EQ(std::ranges::find(told, "任务还没有完成"), told.end()) << said;
    if (readLostToo) {
        EXPECT_NE(std::ranges::find(told, theCase.claimedWords), told.end()) << said;
        EXPECT_EQ(service().received(road().path).size(), claims + 1);
    } else {
        EXPECT_EQ(service().received(road().path).size(), claims) << "the screen offers no claim made: " << said;
    }
    const size_t after = service().received(road().path).size();
    play(road().claim);
    EXPECT_EQ(service().received(road().path).size(), after) << "the refusal read the hunt again";

    play(road().leave);
    play(road().collect);
    expectAllArrived(road(), before, brought(road()));
}

INSTANTIATE_TEST_SUITE_P(TreasureHunt, HuntAfterALostAnswer,
                         testing::Combine(testing::Values("TreasureHuntDay", "TreasureHuntBounty"),
                                          testing::Values(Answer::Lost, Answer::PageAfterActing), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    support::nameOf(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "_ReadLostToo" : "");
                         });

class VictoryOwedByAnUnansweredReport : public NamedRoadsClaim {};

// A victory whose report the service had, its answer lost, tells the player that the goods come once the service
// answers again: they come in that run as the service next answers, and the player hears of them, with no Collect All.
TEST_P(VictoryOwedByAnUnansweredReport, TheGoodsComeAsTheServiceAnswersAgain) {
    const Road& road = NamedRoadsClaim::road();
    reachTheRoad(road);
    const int before = counted(road);
    std::vector<std::string> told = claimUnder(road, answer());
    const std::vector<std::string> later = toldWhile(std::string(road.leave) + "\nwait 60");
    told.insert(told.end(), later.begin(), later.end());
    EXPECT_NE(std::ranges::find(told, LL("report_goods_owed")), told.end())
        << fmt::format("{}", fmt::join(told, " | "));
    EXPECT_EQ(std::ranges::count_if(told, [](const std::string& words) { return words.starts_with(arrivalWords()); }),
              1)
        << fmt::format("{}", fmt::join(told, " | "));
    expectAllArrived(road, before, road.herbs);
}

INSTANTIATE_TEST_SUITE_P(Victories, VictoryOwedByAnUnansweredReport,
                         testing::Combine(testing::Values("OlderVictory", "Victory"),
                                          testing::Values(Answer::Lost, Answer::PageAfterActing)),
                         nameOfTheClaim);

/// The exchange gift's road, whose claim the service only checks.
const Road& theExchangeGift() {
    const Road& gift = *std::ranges::find_if(kRoads, [](const Road& road) { return road.path == "/userdh2017"sv; });
    return gift;
}

/// Whether the service has the account's exchange gift as had.
bool serviceHasTheGiftHad(service::Service& service) {
    bool had = false;
    service.withStore([&had](service::Store& store) {
        const service::Json used =
            service::RowsForTests(store).accounts()[qvData->playerToken].value("usedGifts", service::Json::object());
        had = used.contains(std::to_string(kTheExchangeGiftId));
    });
    return had;
}

/// The shop's Secret Pouch, from the story's menu, and the exchange gift claimed where it is offered. The list itself
/// names no account: where it still offers a gift that the account has had, the service refuses its claim.
constexpr const char* kClaimTheGiftAgain = R"(tap btn_chongZhi
    wait 60
    tap text "Secret Pouch"
    wait 60
    if "text \"Traveller's Pack\"" tap text "Traveller's Pack"
    wait 10
    if "btn_lingQu" tap btn_lingQu
    wait 30)";

class ExchangeGiftWord : public support::RunningGame, public testing::WithParamInterface<Answer> {
protected:
    ExchangeGiftWord() : RunningGame(Setup{.variant = "modern"}) {}
};

// The service checks an exchange gift, the game grants it and then tells the service that it did, after which the
// service refuses the gift to the account. Whatever becomes of that word, the gift is the account's once: a new
// playthrough is not granted it again, and the word reaches the service as the gifts are next listed.
TEST_P(ExchangeGiftWord, TheGiftIsHadOnceWhateverBecomesOfTheWordThatItWasGranted) {
    const Road& gift = theExchangeGift();
    reachTheStoryMenu();
    play(gift.reach);
    const int before = counted(gift);
    support::answerWith(service(), kGiftGrantedPath, GetParam());
    play(gift.claim);
    support::answerNormally(service(), kGiftGrantedPath);
    play(gift.leave);
    EXPECT_EQ(counted(gift) - before, gift.herbs);

    reachTheStoryMenu();
    const int afresh = counted(gift);
    play(kClaimTheGiftAgain);
    shot("listed-again");
    EXPECT_EQ(counted(gift), afresh) << "once for the account";
    EXPECT_TRUE(serviceHasTheGiftHad(service()));
    play("key back\nwait 30");
}

INSTANTIATE_TEST_SUITE_P(Answers, ExchangeGiftWord, testing::ValuesIn(everyAnswer()),
                         [](const auto& info) { return support::nameOf(info.param); });

/// How the run that claimed ends before its answer reaches the game.
enum class Ending {
    /// The service acts and its answer is lost on the way back; the player leaves the screen and ends the game with
    /// no Collect All.
    AnswerLost,
    /// The service acts, and the game is killed while its answer is still on the way.
    Killed,
};

const char* nameOf(Ending ending) {
    return ending == Ending::Killed ? "Killed" : "AnswerLost";
}

void PrintTo(Ending ending, std::ostream* out) {
    *out << nameOf(ending);
}

/// From the launch, by the title and the first story's talks, to its menu.
std::string toTheStoryMenu() {
    return "include " + (support::sourceDir() / "tests/play/steps/story-menu.play").string();
}

/// The start of the word of goods that a reward had left owing, which arrive with no screen of the reward open.
std::string arrivalWords() {
    const std::string words = LL("owed_goods_arrived");
    return words.substr(0, words.find("%s"));
}

/// The older title's Load Game, and the oldest's, which its hand-drawn title opens by its control.
const std::string kOlderLoadGame = "wait-for Button_dqjd\nwait 30\nuntil \"text No.1\" " + steps("title-load.play");
constexpr const char* kOldestLoadGame = "wait-for screen LogoScreen\nwait 60\ntap-control 10\nwait-for text No.1";
/// Slot 1 or the autosave loaded from the older titles' Load Game, answering its question yes.
constexpr const char* kLoadSlotOne = R"(
    wait 60
    tap text No.1
    wait 40
    tap text OK)";
constexpr const char* kLoadTheAutosave = R"(
    wait 60
    tap Button_3
    wait-for text "Load the autosave?"
    wait 20
    tap text OK)";

/// Each ending of the roads whose claims the service books, and whose screens the player's road alone opens, with no
/// payment made before: the first run's account is only made as it starts. A claim that the service only checks is
/// made again by its own tap.
/// The game is killed after a tap that claims; a victory's report goes as the battle ends, and the steps that follow
/// it wait for its answer, or for the game to give up on it, which is the answer lost.
std::vector<std::tuple<Road, Ending>> endingsOfBookedRoads() {
    std::vector<std::tuple<Road, Ending>> endings;
    for (const Road& road : kRoads) {
        // The next start is led to the story's menu directly, which the roads reached by taps alone do not take. A
        // win's goods, a stage's first win's or a signed start's, are its battle's, which a new game never gets
        // (`AnotherPlaythroughsWin`).
        if (!road.booked || road.yuanPaid > 0 || road.prepare || road.tappedToTheMenu ||
            road.path == "/updateusergkreward"sv || road.path == "/updateUserGKReward2024"sv)
            continue;
        endings.emplace_back(road, Ending::AnswerLost);
        if (road.claimsAgain) endings.emplace_back(road, Ending::Killed);
    }
    return endings;
}

/// The time-outs of the test and of the game that it starts shortened, while this stands, where an answer that the
/// service holds is `late`: the game gives up on it after so many seconds rather than the real ten, and the service,
/// which holds the answer past them, has acted on it all the same.
class TimeOutsFor {
public:
    explicit TimeOutsFor(bool late) : shortened_(late) {
        if (shortened_) engine::HttpClient::limitTimeouts(kSeconds);
    }
    ~TimeOutsFor() {
        if (shortened_) engine::HttpClient::limitTimeouts(0);
    }
    TimeOutsFor(const TimeOutsFor&) = delete;
    TimeOutsFor& operator=(const TimeOutsFor&) = delete;

private:
    /// Far beyond what a call of the service on loopback takes, and short of the service's hold.
    static constexpr int kSeconds = 2;
    bool shortened_;
};

/// A first run: the game as its own program on the data folder `folder`, against a service of the test's that acts on
/// the road's claim and never lets its answer reach the game. Gives what the service then owes, and the receipts that
/// the game keeps to fetch what it took.
/// `atTheMenu` are the steps that the run takes at the story's menu before it goes to the claim; `faulted`, the path
/// whose answers never come, the claim's where none is named.
int64_t claimInAnEarlierRun(const std::filesystem::path& folder, const Road& road, Ending ending,
                            const std::string& atTheMenu = "wait 1", const char* faulted = nullptr) {
    service::Service first(support::serviceOfRunsOn(folder, road.variant));
    // Held past the rest below, the answer is still on the way when the game is killed.
    first.setFault(faulted ? faulted : road.path,
                   ending == Ending::Killed ? service::Service::Fault::Overdue : service::Service::Fault::Lost);
    // Nor does the list of what is owed come in that run, which would fetch a report's goods as the service next
    // answers, and a purchase's once its answer is given up: they wait for the next start.
    first.setFault("/owedGoods", service::Service::Fault::Drop);
    if (!first.start()) return 0;
    // A game run as a program waits at its ticks for a request that is out, so that the claim's would hold it for the
    // whole time-out before the kill.
    const TimeOutsFor timeOuts(ending == Ending::Killed);
    const std::string ends = ending == Ending::Killed ? "rest 1\nkill" : std::string(road.leave) + "\nwait 60";
    const support::GameRun run = support::runGame(
        road.variant, folder,
        fmt::format("{}\n{}\n{}\n{}\n{}", toTheStoryMenu(), atTheMenu, road.reach, road.claim, ends), first.address());
    EXPECT_TRUE(run.passed) << run.output;
    first.stop();
    const service::Json kept = service::Json::parse(
        engine::FileUtils::readText((folder / "owed_receipts.json").string()).value_or(""), nullptr, false);
    return support::stillOwed(first) + (kept.is_array() ? static_cast<int64_t>(kept.size()) : 0);
}

class GrantsAtTheNextStart : public ClaimGame<std::tuple<Road, Ending>> {
protected:
    GrantsAtTheNextStart() : ClaimGame(std::get<0>(GetParam()), false) {}
};

// A claim that the service acted on, whose answer never reached the game, as it was lost or the game was killed before
// it came: at the next start, once the story's menu shows, the goods reach the bag once and the player hears of them,
// with no Collect All. The start after that brings nothing more.
TEST_P(GrantsAtTheNextStart, TheGoodsOfAClaimWhoseAnswerNeverCameArriveOnce) {
    const Road& road = std::get<0>(GetParam());
    ASSERT_GT(claimInAnEarlierRun(data.path(), road, std::get<1>(GetParam())), 0)
        << "the service acted on the claim, and owes its goods or has them fetched by a kept "
           "receipt";

    launch();
    startNewGame();
    const int before = counted(road);
    reachTheStoryMenu();
    play("wait-for text \"" + arrivalWords() + "\"\nwait 30");
    shot("arrived");
    expectAllArrived(road, before, brought(road));

    service().stop();
    const support::TempDir later;
    std::filesystem::copy(data.path(), later.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const support::GameRun again = support::runGame(
        road.variant, later.path(), toTheStoryMenu() + "\nwait 120\nexpect not text \"" + arrivalWords() + "\"");
    EXPECT_TRUE(again.passed) << again.output;
}

INSTANTIATE_TEST_SUITE_P(Roads, GrantsAtTheNextStart, testing::ValuesIn(endingsOfBookedRoads()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param));
});

/// What becomes of the device's file of kept receipts between two runs: removed or damaged alone, when the settings'
/// copy gives it back what it lost, or removed with the settings, as the app's files cleared, when only the service's
/// list of what it holds names the receipts.
enum class FileLost { Removed, Damaged, RemovedWithTheSettings };

const char* nameOf(FileLost lost) {
    constexpr const char* kNames[] = {"Removed", "Damaged", "RemovedWithTheSettings"};
    return kNames[static_cast<int>(lost)];
}

/// The receipts that the service took and holds until the game says that it has their goods: of the account that the
/// game is logged in with, or, where no game has logged in here, of every account.
int heldReceipts(service::Service& service) {
    int held = 0;
    const auto add = [&held](const service::Json& account) {
        for (const service::Json& receipt : account.value("receiptsTaken", service::Json::array()))
            held += receipt.value("held", false);
    };
    service.withStore([&add](service::Store& store) {
        if (qvData && !qvData->playerToken.empty())
            return add(service::RowsForTests(store).accounts()[qvData->playerToken]);
        for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items()) add(account);
    });
    return held;
}

class ReceiptsLostWithTheirFile : public support::RunningGame,
                                  public testing::WithParamInterface<std::tuple<const char*, FileLost>> {
protected:
    ReceiptsLostWithTheirFile() : RunningGame(Setup{.variant = victory().variant, .launch = false}) {}
    /// The victory's road of the variant.
    static const Road& victory() {
        const char* name = std::get<0>(GetParam());
        return *std::ranges::find_if(kRoads, [name](const Road& road) { return road.name == std::string_view(name); });
    }
};

// A victory's report answered, its receipts taken by the service and their answers lost, and the device's file that
// kept them removed or damaged before the next start: the service holds what it handed out until the game has it, so
// the next start brings the goods once, and a Collect All after it nothing more. A victory's goods, a signed start's as
// a stage's first win's, are its battle's, whose autosave the next start loads.
TEST_P(ReceiptsLostWithTheirFile, TheGoodsReachTheBagOnceAtTheNextStart) {
    const Road& road = victory();
    ASSERT_GT(claimInAnEarlierRun(data.path(), road, Ending::AnswerLost, "wait 1", "/checkItem"), 0);
    const std::filesystem::path file = data.path() / "owed_receipts.json";
    ASSERT_TRUE(std::filesystem::exists(file)) << "the receipts whose answers were lost are kept";
    if (std::get<1>(GetParam()) == FileLost::Damaged)
        data.write("owed_receipts.json", R"([{"id":"cut short)");
    else
        std::filesystem::remove(file);
    if (std::get<1>(GetParam()) == FileLost::RemovedWithTheSettings)
        std::filesystem::remove(data.path() / "settings.plist");

    launch();
    // A victory's goods are its battle's, whose autosave the next start loads: a stage's first win's, or a signed
    // start's.
    const bool older = road.path == "/updateusergkreward"sv;
    const auto autosave = CheckedSave::fromSlot(static_cast<int>(SaveSlot::Auto));
    ASSERT_TRUE(autosave);
    const int before =
        autosave->record().consume_goods.contains(kHealingHerb) ? autosave->record().consume_goods.at(kHealingHerb) : 0;
    // The title tells of the damaged file over itself, before the Load.
    if (std::get<1>(GetParam()) == FileLost::Damaged)
        play(older ? "wait-for text \"owed_receipts.json\"\nwait 10\ntap text OK\nwait 30"
                   : "wait-for view_xinXi\nwait 10\ntap btn_queDing\nwait 30");
    play(older ? kOlderLoadGame + kLoadTheAutosave : steps("load-autosave.play"));
    play("wait-for text \"" + arrivalWords() + "\"\nwait 30");
    play("until \"awaits menu\" " + steps("on-to-the-menu.play") + "\nwait 30");
    shot("arrived");
    EXPECT_EQ(counted(road) - before, road.herbs);
    EXPECT_GT(heldReceipts(service()), 0) << "held until a save holds their goods";
    ASSERT_TRUE(history->SaveHistory(1));
    play("wait 60");
    EXPECT_EQ(heldReceipts(service()), 0) << "the service has heard that a save has them";
    EXPECT_EQ(owed_receipts::waiting(), 0);

    play(road.collect);
    EXPECT_EQ(counted(road) - before, road.herbs) << "once";
}

INSTANTIATE_TEST_SUITE_P(
    Victories, ReceiptsLostWithTheirFile,
    testing::Combine(testing::Values("Victory", "OlderVictory"),
                     testing::Values(FileLost::Removed, FileLost::Damaged, FileLost::RemovedWithTheSettings)),
    [](const auto& info) { return std::string(std::get<0>(info.param)) + "_" + nameOf(std::get<1>(info.param)); });

/// Whether the service took the game's word that it has a receipt's goods before the game was killed.
enum class HadWord { NotTaken, Taken };

const char* nameOf(HadWord word) {
    return word == HadWord::Taken ? "HadWordTaken" : "HadWordNotTaken";
}

/// The story's menu after Tarn Ford saved in slot 1, and that save loaded from the title of the next start, in the
/// package menus and in the older ones.
struct SlotOne {
    const char* variant;
    std::string save;
    std::string load;
};

const SlotOne kSlotOne[] = {
    {"modern", steps("save-slot-one.play"), steps("load-slot-one.play")},
    {"classic", steps("save-slot-one-classic.play"),
     "wait-for Button_dqjd\nwait 30\nuntil \"text No.1\" " + steps("title-load.play") +
         "\nwait 60\ntap text No.1\nwait 40\ntap text OK\nuntil \"awaits menu\" " + steps("read.play") + "\nwait 30"},
};

/// What becomes of the device's records of the receipts between the run that saved and the next start, the save kept:
/// the file of the receipts removed, where the settings' copy gives it back, or the settings with it, removed, a byte
/// of each changed, or both replaced by another device's, as where a cloud copy is restored on a new device.
struct DeviceFilesLost {
    const char* name;
    void (*lose)(const std::filesystem::path& data);
    /// What the next start shows over its title, which the player takes first.
    const char* notice = "";
};

void PrintTo(const DeviceFilesLost& lost, std::ostream* out) {
    *out << lost.name;
}

void removeBoth(const std::filesystem::path& data) {
    std::filesystem::remove(data / "owed_receipts.json");
    std::filesystem::remove(data / "settings.plist");
}

const DeviceFilesLost kDeviceFilesLost[] = {
    {"ReceiptsRemoved",
     [](const std::filesystem::path& data) { std::filesystem::remove(data / "owed_receipts.json"); }},
    {"BothRemoved", removeBoth},
    {"BothDamaged",
     [](const std::filesystem::path& data) {
         std::ofstream(data / "owed_receipts.json", std::ios::trunc) << R"([{"id":"cut short)";
         const std::filesystem::path settings = data / "settings.plist";
         std::string text = engine::FileUtils::readText(settings.string()).value_or("");
         const size_t value = text.find("<string>", text.find("<key>owedReceipts</key>"));
         ASSERT_NE(value, std::string::npos) << text;
         char& letter = text[value + std::string_view("<string>[{").size()];
         letter = letter == 'a' ? 'b' : 'a';
         std::ofstream(settings, std::ios::trunc | std::ios::binary) << text;
     },
     "wait-for text \"settings.plist\"\ntap text OK\nwait 30\nif \"text OK\" tap text OK\nwait 30"},
    {"AnotherDevices",
     [](const std::filesystem::path& data) {
         // A device that has only started the game, with no service to reach.
         const support::TempDir other;
         const support::GameRun run = support::runGame("classic", other.path(), "wait 120");
         ASSERT_TRUE(run.passed) << run.output;
         removeBoth(data);
         for (const char* file : {"owed_receipts.json", "settings.plist"})
             if (std::filesystem::exists(other.path() / file))
                 std::filesystem::copy_file(other.path() / file, data / file);
     }},
};

/// The herbs of the save in slot 1, as its file holds them.
int herbsSavedInSlotOne() {
    const auto save = CheckedSave::fromSlot(1);
    if (!save) return -1;
    const auto herbs = save->record().consume_goods.find(kHealingHerb);
    return herbs == save->record().consume_goods.end() ? 0 : herbs->second;
}

class ReceiptsHadAndSaved : public support::RunningGame,
                            public testing::WithParamInterface<std::tuple<const char*, HadWord, DeviceFilesLost>> {
protected:
    ReceiptsHadAndSaved()
        : RunningGame(Setup{.variant = roadNamed(std::get<0>(GetParam())).variant, .launch = false}) {}
    static const SlotOne& slotOne(const Road& road) {
        return *std::ranges::find_if(
            kSlotOne, [&road](const SlotOne& slot) { return slot.variant == std::string_view(road.variant); });
    }
};

// A victory's receipts answered, their goods in the bag and the game saved with them, and then the device's records of
// the receipts lost and the game killed, before or after the service took the word that the game has them. The save
// loaded at the next start names the receipts whose goods it holds, and nothing brings them again: neither the start
// nor a Collect All, whatever the device lost.
TEST_P(ReceiptsHadAndSaved, TheSavedGoodsAreNotBroughtAgainAfterTheFileIsLost) {
    const Road& road = roadNamed(std::get<0>(GetParam()));
    const SlotOne& slot = slotOne(road);
    {
        service::Service first(support::serviceOfRunsOn(data.path(), road.variant));
        if (std::get<1>(GetParam()) == HadWord::NotTaken) first.setFault("/owedGoods", service::Service::Fault::Drop);
        ASSERT_TRUE(first.start());
        const support::GameRun run = support::runGame(road.variant, data.path(),
                                                      fmt::format("{}\n{}\n{}\n{}\n{}\nrest 1\nkill", toTheStoryMenu(),
                                                                  road.reach, road.claim, road.leave, slot.save),
                                                      first.address());
        ASSERT_TRUE(run.passed) << run.output;
        ASSERT_FALSE(first.received("/checkItem").empty()) << "the victory's receipts";
        first.stop();
    }
    std::get<2>(GetParam()).lose(data.path());

    launch();
    const int saved = herbsSavedInSlotOne();
    std::vector<std::string> told;
    {
        support::Told watching(support::Told::Looking::EveryTick);
        play(std::get<2>(GetParam()).notice);
        play(slot.load);
        play("wait 200");
        const int loaded = counted(road);
        EXPECT_EQ(loaded, saved) << "the herbs that the save holds, once";
        play(road.collect);
        EXPECT_EQ(counted(road), loaded) << "the Collect All brings nothing";
        told = watching.words();
    }
    shot("collected");
    EXPECT_EQ(std::ranges::count_if(told, [](const std::string& words) { return words.starts_with(arrivalWords()); }),
              0)
        << fmt::format("{}", fmt::join(told, " | "));
    EXPECT_EQ(service().received("/checkItem").size(), 0u) << "no receipt goes again";
    EXPECT_EQ(heldReceipts(service()), 0) << "the service has heard that the game has them";
    EXPECT_EQ(owed_receipts::waiting(), 0);
}

INSTANTIATE_TEST_SUITE_P(Victories, ReceiptsHadAndSaved,
                         testing::Combine(testing::Values("Victory", "OlderVictory"),
                                          testing::Values(HadWord::NotTaken, HadWord::Taken),
                                          testing::ValuesIn(kDeviceFilesLost)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + nameOf(std::get<1>(info.param)) + "_" +
                                    std::get<2>(info.param).name;
                         });

class TowerFloorFoughtAgain : public support::RunningGame {
protected:
    TowerFloorFoughtAgain() : RunningGame(Setup{.variant = "newest", .launch = false}) {}
};

// The tower's first floor won, the service paying its clear and its answer lost, and the game killed a second after
// the victory: the next start loads the battle's autosave from the title, and the floor's goods arrive once. The floor
// fought again from there is reported again and pays nothing more, as the service tells the player.
TEST_F(TowerFloorFoughtAgain, TheFloorsGoodsAreHadOnceAfterAKillAndASecondFight) {
    const Road& floor = *std::ranges::find_if(kRoads, [](const Road& road) { return road.name == "TowerFloorWon"sv; });
    {
        service::Service first(support::serviceOfRunsOn(data.path(), floor.variant));
        first.setFault(floor.path, service::Service::Fault::Lost);
        ASSERT_TRUE(first.start());
        const support::GameRun run = support::runGame(floor.variant, data.path(),
                                                      fmt::format(R"({}
            {}
            tap n17
            wait-for Button_chuzhan
            wait 60
            tap Button_chuzhan
            patience 20000
            until "awaits orders" if "awaits talk" tap 675 300
            auto-play
            until "view_battlevictory" if "awaits talk" tap 675 300
            rest 1
            kill)",
                                                                  toTheStoryMenu(), floor.reach),
                                                      first.address());
        EXPECT_TRUE(run.passed) << run.output;
        ASSERT_EQ(first.received(floor.path).size(), 1u);
        first.stop();
    }

    launch();
    play(steps("load-autosave.play"));
    play("wait-for text \"" + arrivalWords() + "\"\nwait-for awaits orders");
    EXPECT_EQ(support::stillOwed(service()), 0);
    const int arrived = support::piecesHeld();

    std::vector<std::string> told;
    {
        support::Told watching(support::Told::Looking::EveryTick);
        play(R"(auto-play
            until "view_battlevictory" if "awaits talk" tap 675 300
            wait 60)");
        told = watching.words();
    }
    shot("won-again");
    EXPECT_NE(
        std::ranges::find(told, "This floor's rewards were received before; it pays again once the tower is reset."),
        told.end())
        << fmt::format("{}", fmt::join(told, " | "));
    ASSERT_EQ(service().received(floor.path).size(), 1u) << "the floor is reported again";
    EXPECT_EQ(support::piecesHeld(), arrived) << "the floor's goods, once";
    EXPECT_EQ(support::stillOwed(service()), 0);
    EXPECT_EQ(owed_receipts::waiting(), 0);
}

/// Tarn Ford's victory in a variant, by the road of its report.
struct VariantsVictory {
    const char* variant;
    const char* road;
    /// The story's menu saved in slot 1, and that save and the autosave loaded from the title of the next start.
    std::string save, loadSlotOne, loadTheAutosave;
};

void PrintTo(const VariantsVictory& victory, std::ostream* out) {
    *out << victory.variant;
}

const VariantsVictory kVariantsVictories[] = {
    {"classic", "OlderVictory", kSlotOne[1].save, kOlderLoadGame + kLoadSlotOne, kOlderLoadGame + kLoadTheAutosave},
    {"oldest", "OldestVictory", kSlotOne[1].save, kOldestLoadGame + std::string(kLoadSlotOne),
     kOldestLoadGame + std::string(kLoadTheAutosave)},
    {"modern", "Victory", kSlotOne[0].save, steps("load-slot-one.play"), steps("load-autosave.play")},
    {"newest", "Victory", kSlotOne[0].save, steps("load-slot-one.play"), steps("load-autosave.play")},
};

/// Where the next start goes on from: the save by hand at the story's menu before the battle, or the autosave of
/// the battle's last turn, which the report's answer never followed.
enum class LoadedFrom { HandSave, Autosave };

/// What becomes of the report as the game is killed: the service acts and its answer is lost, or replaced by a proxy's
/// page, before the kill; or the service acts and holds its answer, and the game's process is killed while the report
/// is out, its tick waiting for the answer.
enum class ReportFate { AnswerLost, PageAfterActing, Out };

/// The herbs of the save in slot 1 of the data folder `folder`, read by the running game.
int herbsSavedInSlotOneOf(const std::filesystem::path& folder) {
    const std::string name = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    const auto save = CheckedSave::fromFile(engine::FileUtils::readText((folder / name).string()).value_or(""), name);
    if (!save) return -1;
    const auto herbs = save->record().consume_goods.find(kHealingHerb);
    return herbs == save->record().consume_goods.end() ? 0 : herbs->second;
}

/// The start of the word of goods that arrive by themselves, as the baked `variant` words it, for a start of the game
/// that is a process of its own.
std::string arrivalWordsOf(const char* variant) {
    const std::string words = support::bakedWords(variant, "owed_goods_arrived");
    return words.substr(0, words.find("%s"));
}

/// The gold of every account of the service: a run that is a process of its own makes one account alone.
int64_t goldOfTheAccounts(service::Store& store) {
    int64_t gold = 0;
    for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
        gold += service::goldOf(account);
    return gold;
}

int64_t goldOfTheAccounts(service::Service& service) {
    int64_t gold = 0;
    service.withStore([&gold](service::Store& store) { gold = goldOfTheAccounts(store); });
    return gold;
}

/// The gold that the service held for the account of a run that was killed: as the last of the reports answered before
/// the one that was out came, 0 where there were none, and as the game was killed.
struct GoldOfTheKilledRun {
    int64_t before = 0, after = 0;
};

/// A first run of the game as a program of its own on the data folder `folder`, against a service of the test's whose
/// list of what is owed never comes, which would fetch the report's goods as the service next answers: `steps` lead
/// from the launch to the victory whose report goes to `path`, after `reportsBefore` reports there that are answered
/// as ever. That report is met as `fate` has it, and the game is killed.

GoldOfTheKilledRun reportedAsTheGameWasKilled(const std::filesystem::path& folder, const char* variant,
                                              const std::string& steps, const char* path, ReportFate fate,
                                              size_t reportsBefore = 0) {
    service::Service first(support::serviceOfRunsOn(folder, variant));
    const service::Service::Fault fault = fate == ReportFate::Out ? service::Service::Fault::Overdue
                                          : fate == ReportFate::PageAfterActing
                                              ? service::Service::Fault::PageAfterActing
                                              : service::Service::Fault::Lost;
    // The reports before meet no fault, however soon the one that is out follows them.
    first.setFault(path, fault, reportsBefore);
    first.setFault("/owedGoods", service::Service::Fault::Drop);
    EXPECT_TRUE(first.start());
    support::StartedGame game(
        variant, folder,
        steps + "\n" + (fate == ReportFate::Out ? "wait 36000" : "wait-for battle-state AfterVictory\nrest 1\nkill"),
        first.address());
    GoldOfTheKilledRun gold;
    // Read as the service answers the last report before, ahead of anything that the game goes on to buy.
    size_t reports = 0;
    const service::Service::AnswerHearer goldBefore = [&](const std::string& answered, service::Store& store) {
        if (answered == path && ++reports == reportsBefore) gold.before = goldOfTheAccounts(store);
    };
    if (fate == ReportFate::Out) {
        // The service has acted, and holds its answer: the game waits for it, and is killed.
        const support::GameRun run = game.killWhenAnswered(first, path, reportsBefore, goldBefore);
        EXPECT_TRUE(run.killedWhileOut) << "the report is out as the game is killed: " << run.output;
    } else {
        first.hearAnswers(goldBefore);
        const support::GameRun run = game.wait();
        first.hearAnswers({});
        EXPECT_TRUE(run.passed) << run.output;
    }
    EXPECT_EQ(first.received(path).size(), reportsBefore + 1) << "the report went as the battle ended";
    first.stop();
    EXPECT_GT(support::stillOwed(first), 0) << "the service paid the win, and owes its goods";
    gold.after = goldOfTheAccounts(first);
    return gold;
}

/// Whether no receipt waits in the device's file of the data folder `folder`.
void expectNoReceiptWaits(const std::filesystem::path& folder) {
    const service::Json kept = service::Json::parse(
        engine::FileUtils::readText((folder / "owed_receipts.json").string()).value_or("[]"), nullptr, false);
    EXPECT_TRUE(kept.is_array() && kept.empty()) << "no receipt waits: " << kept.dump();
}

/// What becomes of the device's records of what it applied, `owed_receipts.json` and `settings.plist`, between the run
/// that was killed and the next start; the saves are kept.
struct DeviceFilesAfterAKill {
    const char* name;
    void (*lose)(const std::filesystem::path& data, const char* variant);
    /// What the next start shows over its title, which the player takes first.
    const char* notice = "";
};

void PrintTo(const DeviceFilesAfterAKill& files, std::ostream* out) {
    *out << files.name;
}

const DeviceFilesAfterAKill kFilesKept{"Kept", [](const std::filesystem::path&, const char*) {}};

const DeviceFilesAfterAKill kDeviceFilesAfterAKill[] = {
    {"BothRemoved", [](const std::filesystem::path& data, const char*) { removeBoth(data); }},
    {"BothDamaged",
     [](const std::filesystem::path& data, const char*) {
         std::ofstream(data / "owed_receipts.json", std::ios::trunc) << R"([{"id":"cut short)";
         const std::filesystem::path settings = data / "settings.plist";
         const std::string text = engine::FileUtils::readText(settings.string()).value_or("");
         ASSERT_FALSE(text.empty());
         std::ofstream(settings, std::ios::trunc | std::ios::binary) << text.substr(0, text.size() / 2);
     },
     "wait-for text \"settings.plist\"\ntap text OK\nwait 30\nif \"text OK\" tap text OK\nwait 30"},
    {"AnotherDevices",
     [](const std::filesystem::path& data, const char* variant) {
         // A device that has only started the game, with no service to reach.
         const support::TempDir other;
         const support::GameRun run = support::runGame(variant, other.path(), "wait 120");
         ASSERT_TRUE(run.passed) << run.output;
         removeBoth(data);
         for (const char* file : {"owed_receipts.json", "settings.plist"})
             if (std::filesystem::exists(other.path() / file))
                 std::filesystem::copy_file(other.path() / file, data / file);
     }},
};

/// A victory whose report met its fate as the game was killed, and the next start, a process of its own.
class KilledVictory : public support::RunningGame {
protected:
    explicit KilledVictory(const char* variant) : RunningGame(Setup{.variant = variant, .launch = false}) {}

    void paidOnceInThePlaythrough(const VariantsVictory& victory, LoadedFrom loaded, ReportFate fate,
                                  const DeviceFilesAfterAKill& files);
};

// The game saved at the story's menu, Tarn Ford won, the service paying the stage's first win, and the game killed
// before the report's answer reached it, with nothing fetched since: the device's files are kept or lost, and the next
// start, a process of its own, loads the battle's autosave or the save from before the battle. The autosave names the
// battle: the win's goods arrive once, and the battle, won again where the game was killed before its question, is
// reported again of the same playthrough, whose first win the service has paid, or of the start whose sign the first
// report used up: it is refused and pays nothing more. The save from before the battle never fought it, and nothing
// of it arrives there: the battle won again is another battle, whose goods come by its own report, a stage's first win
// paid anew to a game that lacks its goods or, where the march signs a start, another start, which the service signs
// and pays; what the first battle owes stays its own, for the saves that name it. Either way the save that the player
// goes on with holds the win's goods once.
void KilledVictory::paidOnceInThePlaythrough(const VariantsVictory& victory, LoadedFrom loaded, ReportFate fate,
                                             const DeviceFilesAfterAKill& files) {
    Road road = roadNamed(victory.road);
    road.variant = victory.variant;
    const support::TempDir firstRun;
    reportedAsTheGameWasKilled(
        data.path(), road.variant,
        fmt::format("{}\n{}\n{}\n{}", toTheStoryMenu(), victory.save, road.reach, steps("auto-battle.play")), road.path,
        fate);
    ASSERT_FALSE(HasFailure());
    std::filesystem::copy(data.path(), firstRun.path(), std::filesystem::copy_options::recursive);
    files.lose(data.path(), road.variant);
    ASSERT_FALSE(HasFailure());

    const bool fromBefore = loaded == LoadedFrom::HandSave;
    {
        service::Service next(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(next.start());
        // A game that heard the report's answer fail went on, and left its autosave after the battle; one killed while
        // the report was out left the autosave of the battle's last turn, where the battle is won again.
        const bool fightsAgain = fromBefore || fate == ReportFate::Out;
        const std::string won = steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play");
        const std::string again = fromBefore    ? std::string(road.reach) + "\n" + won
                                  : fightsAgain ? "until \"awaits orders\" if \"awaits talk\" tap 675 300\n" + won
                                                : "expect not screen BattleScreen";
        const support::GameRun run =
            support::runGame(road.variant, data.path(),
                             fmt::format("{}\n{}\n{} text \"{}\"\n{}\nuntil \"awaits menu\" {}\nwait 60\n{}",
                                         files.notice, fromBefore ? victory.loadSlotOne : victory.loadTheAutosave,
                                         fromBefore ? "wait 240\nexpect not" : "wait-for", arrivalWordsOf(road.variant),
                                         again, steps("on-to-the-menu.play"), victory.save),
                             next.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(next.received(road.path).size(), fightsAgain ? 1u : 0u) << "the battle won again is reported again";
        if (fromBefore)
            EXPECT_GT(support::stillOwed(next), 0) << "the first battle's goods wait for the saves that name it";
        else
            EXPECT_EQ(support::stillOwed(next), 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(next), 0) << "the service has heard that the save holds the goods";
        next.stop();
    }
    expectNoReceiptWaits(data.path());

    launch();
    EXPECT_EQ(herbsSavedInSlotOneOf(data.path()) - herbsSavedInSlotOneOf(firstRun.path()), road.herbs)
        << "the win's herbs, once";
}

class VictoryReportedAsTheGameWasKilled
    : public KilledVictory,
      public testing::WithParamInterface<std::tuple<VariantsVictory, LoadedFrom, ReportFate>> {
protected:
    VictoryReportedAsTheGameWasKilled() : KilledVictory(std::get<0>(GetParam()).variant) {}
};

TEST_P(VictoryReportedAsTheGameWasKilled, TheWinIsPaidOnceInThePlaythrough) {
    const auto& [victory, loaded, fate] = GetParam();
    paidOnceInThePlaythrough(victory, loaded, fate, kFilesKept);
}

std::string nameOfTheKill(const testing::TestParamInfo<std::tuple<VariantsVictory, LoadedFrom, ReportFate>>& info) {
    constexpr const char* kFates[] = {"AnswerLost", "PageAfterActing", "KilledWhileOut"};
    return fmt::format("{}_{}_{}", std::get<0>(info.param).variant,
                       std::get<1>(info.param) == LoadedFrom::HandSave ? "HandSave" : "Autosave",
                       kFates[static_cast<int>(std::get<2>(info.param))]);
}

INSTANTIATE_TEST_SUITE_P(
    Victories, VictoryReportedAsTheGameWasKilled,
    testing::Combine(testing::ValuesIn(kVariantsVictories), testing::Values(LoadedFrom::HandSave, LoadedFrom::Autosave),
                     testing::Values(ReportFate::AnswerLost, ReportFate::PageAfterActing, ReportFate::Out)),
    nameOfTheKill);

class VictoryKilledWithTheDeviceFilesLost
    : public KilledVictory,
      public testing::WithParamInterface<std::tuple<VariantsVictory, LoadedFrom, DeviceFilesAfterAKill>> {
protected:
    VictoryKilledWithTheDeviceFilesLost() : KilledVictory(std::get<0>(GetParam()).variant) {}
};

// The same kill while the report is out, and the device's records of what it applied lost before the next start.
TEST_P(VictoryKilledWithTheDeviceFilesLost, TheWinIsPaidOnceInThePlaythrough) {
    const auto& [victory, loaded, files] = GetParam();
    paidOnceInThePlaythrough(victory, loaded, ReportFate::Out, files);
}

// As the game is killed, the device keeps no receipt of the win, whose report's answer never came, nor a copy of one in
// its settings: the receipts' file is not there to lose alone. What the files lost can still break is the login that
// finds the account that the service owes, and the reading of damaged or foreign files over the title, before the
// goods owed settle against the save loaded; so the two are lost together in each row. The older report, which the
// playthrough's first win pays, and the newer, which a signed start pays: the oldest variant reports as the classic
// does, and the newest as the modern.
INSTANTIATE_TEST_SUITE_P(Victories, VictoryKilledWithTheDeviceFilesLost,
                         testing::Combine(testing::Values(kVariantsVictories[0], kVariantsVictories[2]),
                                          testing::Values(LoadedFrom::HandSave, LoadedFrom::Autosave),
                                          testing::ValuesIn(kDeviceFilesAfterAKill)),
                         [](const auto& info) {
                             return fmt::format(
                                 "{}_{}_{}", std::get<0>(info.param).variant,
                                 std::get<1>(info.param) == LoadedFrom::HandSave ? "HandSave" : "Autosave",
                                 std::get<2>(info.param).name);
                         });

class VictoryKilledAndItsGoodsLeftUnsaved
    : public KilledVictory,
      public testing::WithParamInterface<std::tuple<VariantsVictory, DeviceFilesLost>> {
protected:
    VictoryKilledAndItsGoodsLeftUnsaved() : KilledVictory(std::get<0>(GetParam()).variant) {}
};

// The game killed while Tarn Ford's report is out, and the next start, which loads the battle's autosave of its last
// turn, killed too once the win's goods arrived, before any save held them: its device now keeps their receipts, had,
// and the service holds them, until a save does. Those records lost, the start after it loads the same autosave: the
// goods arrive once more, to the one game that the player goes on with, which wins the battle again, paid nothing
// more, and a save then holds them; the service owes and holds nothing more.
TEST_P(VictoryKilledAndItsGoodsLeftUnsaved, TheGoodsComeOnceToTheGameThatGoesOn) {
    const auto& [victory, lost] = GetParam();
    Road road = roadNamed(victory.road);
    road.variant = victory.variant;
    reportedAsTheGameWasKilled(
        data.path(), road.variant,
        fmt::format("{}\n{}\n{}\n{}", toTheStoryMenu(), victory.save, road.reach, steps("auto-battle.play")), road.path,
        ReportFate::Out);
    ASSERT_FALSE(HasFailure());
    const support::TempDir firstRun;
    std::filesystem::copy(data.path(), firstRun.path(), std::filesystem::copy_options::recursive);
    const std::string arrived = fmt::format("wait-for text \"{}\"\nwait 60", arrivalWordsOf(road.variant));
    {
        service::Service next(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(next.start());
        const support::GameRun run = support::runGame(
            road.variant, data.path(), fmt::format("{}\n{}\nkill", victory.loadTheAutosave, arrived), next.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_GT(heldReceipts(next), 0) << "held until a save holds the goods";
        next.stop();
    }
    lost.lose(data.path());
    ASSERT_FALSE(HasFailure());
    {
        service::Service after(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(after.start());
        const support::GameRun run = support::runGame(
            road.variant, data.path(),
            fmt::format("{}\n{}\n{}\nuntil \"awaits orders\" if \"awaits talk\" tap 675 300\n{}\n{}\nwait 60",
                        lost.notice, victory.loadTheAutosave, arrived, wonAndOnToTheMenu(), victory.save),
            after.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(support::stillOwed(after), 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(after), 0) << "the service has heard that the save holds the goods";
        after.stop();
    }
    expectNoReceiptWaits(data.path());

    launch();
    EXPECT_EQ(herbsSavedInSlotOneOf(data.path()) - herbsSavedInSlotOneOf(firstRun.path()), road.herbs)
        << "the win's herbs, once";
}

// Here the device keeps the receipts as its files are lost: the receipts' file alone, which its copy in the settings
// gives back, and both files removed, damaged or another device's, after which the service's list alone names them.
INSTANTIATE_TEST_SUITE_P(Victories, VictoryKilledAndItsGoodsLeftUnsaved,
                         testing::Combine(testing::Values(kVariantsVictories[0], kVariantsVictories[2]),
                                          testing::ValuesIn(kDeviceFilesLost)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", std::get<0>(info.param).variant, std::get<1>(info.param).name);
                         });

/// A battle won on a road where the victory leaves no save by hand and the player goes on: from the story's menu, up
/// to where he saves by hand before the battle, then up to its victory, whose report goes to `path`.
struct WinLeftUnsaved {
    const char* name;
    const char* variant;
    /// From the story's menu to the hand save before the battle, with what that road reports to `path` first.
    std::string before;
    size_t reportsBefore;
    /// From the story's menu of the hand save into the battle, up to its first orders.
    std::string toTheBattle;
    /// From the first orders on to the victory, then on to the story's menu.
    std::string won;
    const char* path;
    /// What the victory pays, in pieces of the bag.
    int pieces;
    /// The gold that the battle's start costs at the service.
    int price;
    /// Whether the battle is fought again from the save before it, where it is offered again as it was: a start bought
    /// again is a start paid anew.
    bool foughtFromTheHandSave;
    /// Whether the goods are the battle's, as a stage's win's are, which only its own saves take; a tower's floor pays
    /// the account.
    bool ofItsBattle;
    /// The hand save at the story's menu, and that save and the autosave loaded from the title of the next start.
    std::string save, loadSlotOne, loadTheAutosave;
};

void PrintTo(const WinLeftUnsaved& win, std::ostream* out) {
    *out << win.name;
}

const WinLeftUnsaved kWinsLeftUnsaved[] = {
    // The tower's victory offers no save, and its floors show again after it. The floors cleared are the account's:
    // from the save before the battle, the tower offers the next floor.
    {"TowerFloor", "newest", "wait-for btn_baoCun\nwait 30", 0, steps("tower-first-floor-orders.play"),
     R"(auto-play
        until "view_battlevictory" if "awaits talk" tap 675 300
        wait 60
        tap view_battlevictory/n1
        until "view_TowerErjiUI" if "awaits talk" tap 675 300
        wait 60
        tap n23
        wait 10
        tap n4
        wait-for btn_baoCun
        wait 30)",
     "/setTowerWarEnd", 2, 0, false, false, steps("save-slot-one.play"), steps("load-slot-one.play"),
     steps("load-autosave.play")},
    // The Greywood's victory asks whether to save before going on, and the player goes on, up to the camp of Cinder
    // Keep. Tarn Ford's report before it is answered.
    {"Greywood", "classic", kTarnFord + "\n" + kTarnFordWon + "\n" + kAfterTarnFord, 1, steps("open-sortie.play") + R"(
        tap ListView_wujiang_all text Corwen
        tap ListView_wujiang_all text Maeli
        tap ListView_wujiang_all text Ilvane
        tap ListView_wujiang_all text Dunmarr
        wait 10
        tap Button_chuzhan
        )" + "until \"awaits orders\" " + steps("read.play"),
     steps("auto-battle.play") + "\nuntil \"text promoted\" " + steps("to-cinder-keep.play") +
         "\nexpect scene 2\nuntil \"awaits menu\" " + steps("read.play") + "\nwait 30",
     "/updateusergkreward", 6, 0, true, true, kSlotOne[1].save, kOlderLoadGame + kLoadSlotOne,
     kOlderLoadGame + kLoadTheAutosave},
    // The Ember Gauntlet's second start of the day, bought at the service, after its free first won. Its victory
    // offers no save.
    {"BoughtGauntletStart", "modern", steps("challenge.play") + "\nwait-for btn_baoCun\nwait 30", 1,
     steps("ember-gauntlet.play") + "\n" + steps("gauntlet-start.play") +
         "\nuntil \"awaits orders\" if \"awaits talk\" tap 675 300\nwait 60",
     steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
         "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait-for btn_baoCun\nwait 30",
     "/updateUserGKReward2024", 5, 40, false, true, steps("save-slot-one.play"), steps("load-slot-one.play"),
     steps("load-autosave.play")},
};

/// The pieces of the save in slot `slot` of the data folder `folder`, loaded into the running game, whose data folder
/// is `into`; -1 where it does not load.
int piecesInSlotOf(const std::filesystem::path& folder, int slot, const std::filesystem::path& into) {
    const std::string name = DHistoryParser::slotFileName(slot, StoreManager::getInstance()->useNewStore());
    if (folder != into)
        std::filesystem::copy_file(folder / name, into / name, std::filesystem::copy_options::overwrite_existing);
    return history->LoadHistory(slot) ? support::piecesHeld() : -1;
}

int piecesInSlotOneOf(const std::filesystem::path& folder, const std::filesystem::path& into) {
    return piecesInSlotOf(folder, 1, into);
}

class WinLeftUnsavedKilled : public KilledVictory,
                             public testing::WithParamInterface<std::tuple<WinLeftUnsaved, LoadedFrom>> {
protected:
    WinLeftUnsavedKilled() : KilledVictory(std::get<0>(GetParam()).variant) {}
};

// The game saved by hand before the battle, the battle won, the service paying the win, and the game killed while the
// victory's report is out, with nothing fetched since: the next start, a process of its own, loads the save from before
// the battle or the autosave of its last turn. The autosave names the battle, and its goods arrive once; the battle won
// again is reported again and pays nothing more. A save from before a battle whose goods are its own takes none of
// them: fought again there, the battle is another, paid by its own report, and one that is not fought again leaves the
// goods to the battle's autosave, which a start after it loads. A floor's goods, the account's, arrive in either save.
// A start bought is not bought again, as a march from the save before it would be. The save that the player goes on
// with holds the win's goods once, the gold that its start cost is spent once, and the service owes nothing more than
// what a battle owes to saves of its own.
TEST_P(WinLeftUnsavedKilled, TheWinsGoodsComeOnceAndItsStartIsPaidOnce) {
    const auto& [win, loaded] = GetParam();
    const support::TempDir firstRun;
    const GoldOfTheKilledRun gold = reportedAsTheGameWasKilled(
        data.path(), win.variant,
        fmt::format("{}\n{}\n{}\n{}\n{}", toTheStoryMenu(), win.before, win.save, win.toTheBattle, win.won), win.path,
        ReportFate::Out, win.reportsBefore);
    ASSERT_FALSE(HasFailure());
    std::filesystem::copy(data.path(), firstRun.path(), std::filesystem::copy_options::recursive);
    if (win.reportsBefore > 0) {
        EXPECT_EQ(gold.before - gold.after, win.price) << "the start was bought";
    }

    const bool fightsAgain = loaded == LoadedFrom::Autosave || win.foughtFromTheHandSave;
    const bool fromBefore = loaded == LoadedFrom::HandSave && win.ofItsBattle;
    const std::string onTheLastTurn = "until \"awaits orders\" if \"awaits talk\" tap 675 300\n" + win.won;
    const std::string goldSpentOnce = win.price > 0 ? fmt::format("\nexpect gold {}", gold.after) : "";
    {
        service::Service next(support::serviceOfRunsOn(data.path(), win.variant));
        ASSERT_TRUE(next.start());
        const std::string again = loaded == LoadedFrom::Autosave ? onTheLastTurn
                                  : fightsAgain                  ? win.toTheBattle + "\n" + win.won
                                                                 : "wait 60";
        const support::GameRun run =
            support::runGame(win.variant, data.path(),
                             fmt::format("{}\n{} text \"{}\"\nwait 30\n{}\n{}\nwait 60{}",
                                         loaded == LoadedFrom::HandSave ? win.loadSlotOne : win.loadTheAutosave,
                                         fromBefore ? "wait 240\nexpect not" : "wait-for", arrivalWordsOf(win.variant),
                                         again, win.save, goldSpentOnce),
                             next.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(next.received(win.path).size(), fightsAgain ? 1u : 0u) << "the battle won again is reported again";
        EXPECT_EQ(heldReceipts(next), 0) << "the service has heard that the save holds the goods";
        EXPECT_EQ(support::stillOwed(next) > 0, fromBefore) << "what the first battle owes waits for its own saves";
        EXPECT_EQ(goldOfTheAccounts(next), gold.after) << "the start is paid once";
        next.stop();
    }
    if (fromBefore && !win.foughtFromTheHandSave) {
        service::Service last(support::serviceOfRunsOn(data.path(), win.variant));
        ASSERT_TRUE(last.start());
        const support::GameRun run =
            support::runGame(win.variant, data.path(),
                             fmt::format("{}\nwait-for text \"{}\"\nwait 30\n{}\n{}\nwait 60{}", win.loadTheAutosave,
                                         arrivalWordsOf(win.variant), onTheLastTurn, win.save, goldSpentOnce),
                             last.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(support::stillOwed(last), 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(last), 0) << "the service has heard that the save holds the goods";
        last.stop();
    }
    expectNoReceiptWaits(data.path());

    launch();
    const int piecesGoneOnWith = piecesInSlotOneOf(data.path(), data.path());
    EXPECT_EQ(piecesGoneOnWith - piecesInSlotOneOf(firstRun.path(), data.path()), win.pieces)
        << "the win's goods, once";
}

INSTANTIATE_TEST_SUITE_P(Roads, WinLeftUnsavedKilled,
                         testing::Combine(testing::ValuesIn(kWinsLeftUnsaved),
                                          testing::Values(LoadedFrom::HandSave, LoadedFrom::Autosave)),
                         [](const auto& info) {
                             return fmt::format(
                                 "{}_{}", std::get<0>(info.param).name,
                                 std::get<1>(info.param) == LoadedFrom::HandSave ? "HandSave" : "Autosave");
                         });

/// What becomes of a victory's report before its game is closed at the save question: answered, its answer lost
/// after the service acted, or held past the game's own time-out; or held by the service while the game, its tick
/// waiting for the answer, is killed before the question, so that the battle's autosave is of its last turn.
enum class ReportEnds { Answered, AnswerLost, Late, Held };
/// How the game is closed there: killed, or ended by SIGTERM, as the system ends an app; or not closed, the run going
/// on to the story's menu, where one Healing Herb is sold, the goods that the service owes come, and the bar's Load
/// goes back to the first game's slot.
enum class Closed { Killed, Terminated, GoneOnAndLoadedTheFirst };

/// A row of the roads of a playthrough's grants: the variant's victory, the report's end, the close and what the
/// device keeps of its records after it.
struct PlaythroughsRow {
    const char* name;
    const VariantsVictory& victory;
    ReportEnds report;
    Closed closed;
    const DeviceFilesAfterAKill& files;
    /// The screen of every start, where it is not the game's own.
    const char* screen = nullptr;
};

void PrintTo(const PlaythroughsRow& row, std::ostream* out) {
    *out << row.name;
}

/// One Healing Herb sold at the older menu's Sell.
constexpr const char* kOneHerbSold = R"(tap Button_mc
    wait-for Button_DaoJu
    tap Button_DaoJu
    wait 10
    tap text "Healing Herb"
    wait-for Button_qd
    tap Button_qd
    wait 30
    key back
    wait 30)";

/// A victory's battle fought out and its game closed at "Save your progress before going on?", as `row` has it; or
/// gone on in the same run, a herb sold, the owed goods come, and slot 1 loaded by the menu bar's Load.
std::string closedAtTheSaveQuestion(const PlaythroughsRow& row) {
    if (row.closed == Closed::GoneOnAndLoadedTheFirst)
        return fmt::format("{}\n{}\nwait 600\ntap Button_dq\n{}\nwait 240\nexpect not text \"{}\"", wonAndOnToTheMenu(),
                           kOneHerbSold, kLoadSlotOne, arrivalWordsOf(row.victory.variant));
    return fmt::format("{}\nuntil \"Button_jx\" {}\nrest 1\n{}", steps("auto-battle.play"),
                       steps("to-the-save-question.play"),
                       row.closed == Closed::Killed ? "kill" : "terminate\nwait 600");
}

/// A service of the test's for a start of its own on the data folder, which meets the report to `path` as `row` has it.
std::unique_ptr<service::Service> serviceMeeting(const std::filesystem::path& folder, const PlaythroughsRow& row,
                                                 const char* path) {
    auto service = std::make_unique<service::Service>(support::serviceOfRunsOn(folder, row.victory.variant));
    if (row.report != ReportEnds::Answered)
        service->setFault(
            path, row.report == ReportEnds::Late ? service::Service::Fault::Overdue : service::Service::Fault::Lost);
    EXPECT_TRUE(service->start());
    return service;
}

/// From the battle's first orders to its victory, and on to the story's menu.
std::string wonAndOnToTheMenu() {
    return steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
           "\nuntil \"awaits menu\" " + steps("on-to-the-menu.play") + "\nwait 60";
}

/// A start of its own that plays a new game past Tarn Ford, its report answered, and saves it in slot 1 at the story's
/// menu before the Greywood.
void playedPastTarnFordAndSaved(const std::filesystem::path& folder, const VariantsVictory& victory, const Road& road) {
    service::Service first(support::serviceOfRunsOn(folder, victory.variant));
    ASSERT_TRUE(first.start());
    const support::GameRun run =
        support::runGame(victory.variant, folder,
                         fmt::format("{}\n{}\n{}\n{}", toTheStoryMenu(), road.reach, wonAndOnToTheMenu(), victory.save),
                         first.address());
    ASSERT_TRUE(run.passed) << run.output;
    EXPECT_EQ(support::stillOwed(first), 0);
    first.stop();
}

/// A copy of the data folder's save in slot 1, read once the test's own game runs.
void keepSlotOne(const std::filesystem::path& folder, const std::filesystem::path& into) {
    std::filesystem::copy(folder, into, std::filesystem::copy_options::recursive);
}

class AnotherPlaythroughsWin : public KilledVictory, public testing::WithParamInterface<PlaythroughsRow> {
protected:
    AnotherPlaythroughsWin() : KilledVictory(GetParam().victory.variant) {}
};

// A game saved in slot 1 past Tarn Ford; a next start begins a new game, wins Tarn Ford, its report met as the row has
// it, and is closed at the save question; the device's files kept or removed. A next start loads the first game's
// slot: nothing of the other's win reaches it, and saved again it holds what it held. A start after it loads the
// other game's autosave, written as the question showed: the win's goods come to it once where it lacks them, and a
// save of it holds them once. The service owes and holds nothing more.
TEST_P(AnotherPlaythroughsWin, ReachesNoOtherGameAndComesOnceToItsOwn) {
    const PlaythroughsRow& row = GetParam();
    std::optional<support::ScreenOfTheRuns> screen;
    if (row.screen) screen.emplace(row.screen);
    Road road = roadNamed(row.victory.road);
    road.variant = row.victory.variant;
    playedPastTarnFordAndSaved(data.path(), row.victory, road);
    ASSERT_FALSE(HasFailure());
    const support::TempDir savedByTheFirst, goneOnWithTheFirst;
    keepSlotOne(data.path(), savedByTheFirst.path());

    if (row.report == ReportEnds::Held) {
        reportedAsTheGameWasKilled(data.path(), road.variant,
                                   fmt::format("{}\n{}\n{}", toTheStoryMenu(), road.reach, steps("auto-battle.play")),
                                   road.path, ReportFate::Out);
        ASSERT_FALSE(HasFailure());
    } else {
        const TimeOutsFor timeOuts(row.report == ReportEnds::Late);
        const auto second = serviceMeeting(data.path(), row, road.path);
        const support::GameRun run = support::runGame(
            road.variant, data.path(),
            fmt::format("{}\n{}\n{}", toTheStoryMenu(), road.reach, closedAtTheSaveQuestion(row)), second->address());
        EXPECT_TRUE(run.passed || run.terminated) << run.output;
        EXPECT_EQ(second->received(road.path).size(), 1u) << "the new game's win was reported";
        second->stop();
    }
    row.files.lose(data.path(), road.variant);
    ASSERT_FALSE(HasFailure());

    // Where the other game's autosave, written at the save question, holds its goods, the service has heard so; else
    // it holds them for that game still.
    bool heldForTheOther = false;
    {
        service::Service next(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(next.start());
        const int64_t heldBefore = support::stillOwed(next) + heldReceipts(next);
        const support::GameRun run =
            support::runGame(road.variant, data.path(),
                             fmt::format("{}\n{}\nwait 240\nexpect not text \"{}\"\n{}\nwait 60", row.files.notice,
                                         row.victory.loadSlotOne, arrivalWordsOf(road.variant), row.victory.save),
                             next.address());
        ASSERT_TRUE(run.passed) << run.output;
        heldForTheOther = support::stillOwed(next) + heldReceipts(next) > 0;
        EXPECT_EQ(heldForTheOther, heldBefore > 0) << "the first game takes nothing of it";
        next.stop();
    }
    // A run that went on heard the service again, and its goods came to it in that run.
    EXPECT_TRUE(heldForTheOther || row.report == ReportEnds::Answered || row.closed == Closed::GoneOnAndLoadedTheFirst)
        << "the goods of a win whose answer never came";
    keepSlotOne(data.path(), goneOnWithTheFirst.path());

    {
        service::Service last(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(last.start());
        // The autosave of a battle whose game was killed while its report was out is of its last turn, which names the
        // battle: the win's goods come as it loads, and the battle, won again, pays nothing more.
        const std::string onToTheMenu =
            row.report == ReportEnds::Held
                ? "until \"awaits orders\" if \"awaits talk\" tap 675 300\n" + wonAndOnToTheMenu()
                : "until \"awaits menu\" " + steps("on-to-the-menu.play") + "\nwait 60";
        const support::GameRun run =
            support::runGame(road.variant, data.path(),
                             fmt::format("{}\n{} text \"{}\"\n{}\n{}", row.victory.loadTheAutosave,
                                         heldForTheOther ? "wait-for" : "wait 240\nexpect not",
                                         arrivalWordsOf(road.variant), onToTheMenu, row.victory.save),
                             last.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(support::stillOwed(last), 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(last), 0) << "the service has heard that the save holds the goods";
        last.stop();
    }
    expectNoReceiptWaits(data.path());

    launch();
    const int first = herbsSavedInSlotOneOf(savedByTheFirst.path());
    ASSERT_GT(first, 0);
    EXPECT_EQ(herbsSavedInSlotOneOf(goneOnWithTheFirst.path()), first) << "none of the other game's herbs";
    EXPECT_EQ(herbsSavedInSlotOneOf(data.path()), first)
        << "the other game's own herbs, once, as the first had its own";
}

const PlaythroughsRow kAnotherPlaythroughsWins[] = {
    {"classic_Answered_Killed_Kept", kVariantsVictories[0], ReportEnds::Answered, Closed::Killed, kFilesKept},
    {"classic_AnswerLost_Terminated_Removed", kVariantsVictories[0], ReportEnds::AnswerLost, Closed::Terminated,
     kDeviceFilesAfterAKill[0]},
    {"classic_Late_Killed_Removed", kVariantsVictories[0], ReportEnds::Late, Closed::Killed, kDeviceFilesAfterAKill[0]},
    {"oldest_AnswerLost_Killed_Kept", kVariantsVictories[1], ReportEnds::AnswerLost, Closed::Killed, kFilesKept},
    {"oldest_Late_Terminated_Kept", kVariantsVictories[1], ReportEnds::Late, Closed::Terminated, kFilesKept},
    {"classic_AnswerLost_GoneOnAndLoadedTheFirst_Kept", kVariantsVictories[0], ReportEnds::AnswerLost,
     Closed::GoneOnAndLoadedTheFirst, kFilesKept},
};

INSTANTIATE_TEST_SUITE_P(Victories, AnotherPlaythroughsWin, testing::ValuesIn(kAnotherPlaythroughsWins),
                         [](const auto& info) { return std::string(info.param.name); });

// The newer variants, where the march signs its start and the report uses up the sign: each start is paid once, and
// its goods are its own playthrough's all the same. Each end of the report on each screen, each close in each variant.
const PlaythroughsRow kSignedStartsOfAnotherPlaythrough[] = {
    {"modern_AnswerLost_Killed_Kept", kVariantsVictories[2], ReportEnds::AnswerLost, Closed::Killed, kFilesKept,
     "1350x600"},
    {"modern_Late_Terminated_Removed", kVariantsVictories[2], ReportEnds::Late, Closed::Terminated,
     kDeviceFilesAfterAKill[0], "1024x768"},
    {"modern_Held_Killed_Kept", kVariantsVictories[2], ReportEnds::Held, Closed::Killed, kFilesKept, "1024x768"},
    {"newest_AnswerLost_Terminated_Kept", kVariantsVictories[3], ReportEnds::AnswerLost, Closed::Terminated, kFilesKept,
     "1024x768"},
    {"newest_Late_Killed_Kept", kVariantsVictories[3], ReportEnds::Late, Closed::Killed, kFilesKept, "1350x600"},
    {"newest_Held_Killed_Removed", kVariantsVictories[3], ReportEnds::Held, Closed::Killed, kDeviceFilesAfterAKill[0],
     "1350x600"},
};

INSTANTIATE_TEST_SUITE_P(SignedStarts, AnotherPlaythroughsWin, testing::ValuesIn(kSignedStartsOfAnotherPlaythrough),
                         [](const auto& info) { return std::string(info.param.name); });

/// On from the Greywood's victory to the story's menu of Cinder Keep, by the big map where the variant shows one.
const std::string kOnToCinderKeep = "until \"awaits menu\" " + steps("to-cinder-keep.play") + "\nwait 60";

/// The row's victory road, after a start of its own that plays a new game past Tarn Ford and saves it in slot 1 at
/// the Greywood's menu, kept in the folder `before`.
Road playedToTheGreywood(const std::filesystem::path& folder, const PlaythroughsRow& row,
                         const std::filesystem::path& before) {
    EXPECT_STREQ(kWinsLeftUnsaved[1].name, "Greywood");
    Road road = roadNamed(row.victory.road);
    road.variant = row.victory.variant;
    playedPastTarnFordAndSaved(folder, row.victory, road);
    keepSlotOne(folder, before);
    return road;
}

class WinFoughtAgainFromAnOlderSave : public KilledVictory, public testing::WithParamInterface<PlaythroughsRow> {
protected:
    WinFoughtAgainFromAnOlderSave() : KilledVictory(GetParam().victory.variant) {}
};

// A game saved in slot 1 at the Greywood's menu; a next start loads it and wins the Greywood, going on to Cinder Keep,
// whose autosave holds the win's goods. A start after it loads slot 1 again and wins the Greywood again, its report met
// as the row has it, and is closed at the save question, where the battle's autosave takes the place of the one that
// held them. The start after that loads the autosave: the goods come to it once, by the win or by what the service
// owes it, and a save of it holds them once; the service owes and holds nothing more.
TEST_P(WinFoughtAgainFromAnOlderSave, TheWinsGoodsComeOnceToTheGameThatLacksThem) {
    const PlaythroughsRow& row = GetParam();
    const WinLeftUnsaved& greywood = kWinsLeftUnsaved[1];
    const support::TempDir beforeTheGreywood, wonFirst;
    const Road road = playedToTheGreywood(data.path(), row, beforeTheGreywood.path());
    ASSERT_FALSE(HasFailure());

    {
        service::Service next(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(next.start());
        const support::GameRun run =
            support::runGame(road.variant, data.path(),
                             fmt::format("{}\n{}\n{}\n{}\nwait 120", row.victory.loadSlotOne, greywood.toTheBattle,
                                         steps("auto-battle.play"), kOnToCinderKeep),
                             next.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(support::stillOwed(next) + heldReceipts(next), 0) << "the autosave holds the Greywood's goods";
        next.stop();
    }
    keepSlotOne(data.path(), wonFirst.path());

    {
        const TimeOutsFor timeOuts(row.report == ReportEnds::Late);
        const auto again = serviceMeeting(data.path(), row, greywood.path);
        const support::GameRun run = support::runGame(
            road.variant, data.path(),
            fmt::format("{}\n{}\n{}", row.victory.loadSlotOne, greywood.toTheBattle, closedAtTheSaveQuestion(row)),
            again->address());
        EXPECT_TRUE(run.passed || run.terminated) << run.output;
        EXPECT_EQ(again->received(greywood.path).size(), 1u) << "the Greywood won again is reported";
        again->stop();
    }
    row.files.lose(data.path(), road.variant);
    ASSERT_FALSE(HasFailure());

    {
        service::Service last(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(last.start());
        const bool owed = support::stillOwed(last) + heldReceipts(last) > 0;
        const support::GameRun run =
            support::runGame(road.variant, data.path(),
                             fmt::format("{}\n{}\n{} text \"{}\"\n{}\n{}", row.files.notice,
                                         row.victory.loadTheAutosave, owed ? "wait-for" : "wait 240\nexpect not",
                                         arrivalWordsOf(road.variant), kOnToCinderKeep, row.victory.save),
                             last.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(support::stillOwed(last), 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(last), 0) << "the service has heard that the save holds the goods";
        last.stop();
    }
    expectNoReceiptWaits(data.path());

    launch();
    const int goneOnWith = piecesInSlotOneOf(data.path(), data.path());
    const int before = piecesInSlotOneOf(beforeTheGreywood.path(), data.path());
    EXPECT_EQ(goneOnWith - before, greywood.pieces) << "the Greywood's goods, once";
}

const PlaythroughsRow kWinsFoughtAgain[] = {
    {"classic_Answered_Killed_Kept", kVariantsVictories[0], ReportEnds::Answered, Closed::Killed, kFilesKept},
    {"classic_AnswerLost_Terminated_Removed", kVariantsVictories[0], ReportEnds::AnswerLost, Closed::Terminated,
     kDeviceFilesAfterAKill[0]},
    {"classic_Late_Killed_Kept", kVariantsVictories[0], ReportEnds::Late, Closed::Killed, kFilesKept},
    {"oldest_Answered_Terminated_Removed", kVariantsVictories[1], ReportEnds::Answered, Closed::Terminated,
     kDeviceFilesAfterAKill[0]},
    {"oldest_AnswerLost_Killed_Kept", kVariantsVictories[1], ReportEnds::AnswerLost, Closed::Killed, kFilesKept},
};

INSTANTIATE_TEST_SUITE_P(Victories, WinFoughtAgainFromAnOlderSave, testing::ValuesIn(kWinsFoughtAgain),
                         [](const auto& info) { return std::string(info.param.name); });

/// A game of the version before saves named their playthrough, written by that version's own binary, played by its own
/// steps against its own service (see the folder's README): the classic sample's new game won at Tarn Ford, whose
/// first win's goods came by two receipts, and saved in slot 1 at the menu of the Greywood's story with them (Healing
/// Herb 7, Elixir 2). The game's word that it had them never reached the service, which holds them still. The folder
/// holds that save, the device's records and the service's, and nothing else.
constexpr const char* kOlderGame = "tests/state/saves/classic_older_game_after_tarn_ford";

/// The older game's folder laid into the data folder `folder`, as the device and its service left it.
void layTheOlderGame(const std::filesystem::path& folder) {
    std::filesystem::copy(support::sourceDir() / kOlderGame, folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

/// The count of the consumable of row `row` in the save of slot `slot`, loaded into the running game; -1 where it does
/// not load.
int goodsSavedIn(int slot, int row) {
    return history->LoadHistory(slot) ? history->getConsumeGoodNum(row) : -1;
}

class OlderSaveWithItsWordLost : public KilledVictory, public testing::WithParamInterface<DeviceFilesAfterAKill> {
protected:
    OlderSaveWithItsWordLost() : KilledVictory("classic") {}
};

// The older game's folder, its device's receipts and settings kept, removed or cut. This game loads its slot 1: the
// receipts that the older service holds are of the older game's one playthrough, which the save holds, and the goods do
// not come again; the service hears that they are had, the purse is the service's gold, and a save of the game holds
// Tarn Ford's goods once.
TEST_P(OlderSaveWithItsWordLost, ItsGoodsDoNotComeAgain) {
    const DeviceFilesAfterAKill& files = GetParam();
    layTheOlderGame(data.path());
    files.lose(data.path(), "classic");
    ASSERT_FALSE(HasFailure());
    service::Service theService(support::serviceOfRunsOn(data.path(), "classic"));
    ASSERT_TRUE(theService.start());
    ASSERT_EQ(heldReceipts(theService), 2) << "the older service holds the receipts whose word was lost";
    const int64_t gold = goldOfTheAccounts(theService);

    const support::GameRun run = support::runGame(
        "classic", data.path(),
        fmt::format("{}\n{}\nwait 240\nexpect not text \"{}\"\nexpect gold {}\n{}\nwait 60", files.notice,
                    kOlderLoadGame + kLoadSlotOne, arrivalWordsOf("classic"), gold, kSlotOne[1].save),
        theService.address());
    ASSERT_TRUE(run.passed) << run.output;
    EXPECT_EQ(heldReceipts(theService), 0) << "the service has heard that the save holds them";
    EXPECT_EQ(support::stillOwed(theService), 0);
    EXPECT_EQ(goldOfTheAccounts(theService), gold);
    theService.stop();

    launch();
    EXPECT_EQ(goodsSavedIn(1, kHealingHerb), 7) << "Tarn Ford's herbs, once";
    EXPECT_EQ(goodsSavedIn(1, kElixir), 2) << "Tarn Ford's elixirs, once";
}

INSTANTIATE_TEST_SUITE_P(OlderSaves, OlderSaveWithItsWordLost,
                         testing::Values(kFilesKept, kDeviceFilesAfterAKill[0], kDeviceFilesAfterAKill[1]),
                         [](const auto& info) { return std::string(info.param.name); });

/// The older menu's Save into slot `slot`, as `save-slot-one-classic.play` saves into slot 1.
std::string savedInOlderSlot(int slot) {
    return fmt::format(R"(tap Button_bc
        wait-for text "Empty slot"
        wait 60
        tap text No.{}
        wait 40
        if "text OK" tap text OK
        wait-for not text "Empty slot"
        wait 30)",
                       slot);
}

class OlderGameLoadedTwice : public KilledVictory {
protected:
    OlderGameLoadedTwice() : KilledVictory("classic") {}
};

// The older game's slot 1 loaded at a start and the Greywood won, on to Cinder Keep, saved in slot 2; loaded again at
// the next start and the Greywood won again, saved in slot 3. The two loads are the older game's one playthrough: the
// win is counted once, what the service holds for the account is had once (the sample's Greywood pays it no gold, and
// the purse stays the service's), and the Greywood's goods come to each game, which lacks them, once.
TEST_F(OlderGameLoadedTwice, IsOnePlaythroughAndEachLoadHasTheWinsGoods) {
    const WinLeftUnsaved& greywood = kWinsLeftUnsaved[1];
    ASSERT_STREQ(greywood.name, "Greywood");
    layTheOlderGame(data.path());
    const auto wins = [](service::Service& service) {
        int64_t won = 0;
        service.withStore([&won](service::Store& store) {
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
                won += account.value("stageWins", service::Json::object()).value("2", int64_t{0});
        });
        return won;
    };
    int64_t gold = -1;
    for (const int slot : {2, 3}) {
        service::Service theService(support::serviceOfRunsOn(data.path(), "classic"));
        ASSERT_TRUE(theService.start());
        if (gold < 0) gold = goldOfTheAccounts(theService);
        const support::GameRun run =
            support::runGame("classic", data.path(),
                             fmt::format("{}\n{}\n{}\nwait 60\nexpect gold {}\n{}", kOlderLoadGame + kLoadSlotOne,
                                         greywood.toTheBattle, greywood.won, gold, savedInOlderSlot(slot)),
                             theService.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(theService.received(greywood.path).size(), 1u) << "the Greywood's win is reported";
        EXPECT_EQ(wins(theService), 1) << "the win is counted once";
        EXPECT_EQ(goldOfTheAccounts(theService), gold);
        EXPECT_EQ(support::stillOwed(theService), 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(theService), 0) << "the service has heard that the save holds the goods";
        theService.stop();
    }

    launch();
    const int before = history->LoadHistory(1) ? support::piecesHeld() : -1;
    ASSERT_GT(before, 0);
    for (const int slot : {2, 3}) {
        ASSERT_TRUE(history->LoadHistory(slot)) << slot;
        EXPECT_EQ(support::piecesHeld() - before, greywood.pieces) << "the Greywood's goods, once, in slot " << slot;
    }
}

class GrantsAfterALoad : public support::RunningGame {
protected:
    GrantsAfterALoad() : RunningGame(Setup{.variant = "modern", .launch = false}) {}
};

// A claim whose answer was lost in an earlier run, which had saved the game in the camp of Cinder Keep before it: the
// next start loads that save from the title, and the goods arrive once on the camp that the Load restores, its free
// walk showing the menu's bar at once, with no tap on the ground.
TEST_F(GrantsAfterALoad, TheGoodsOfAClaimWhoseAnswerNeverCameArriveWithNoTap) {
    const Road& mail = kRoads[0];
    ASSERT_STREQ(mail.name, "Mail");
    const std::string toTheCamp = steps("tarn-ford.play") + "\n" + steps("after-tarn-ford.play") + "\n" +
                                  steps("greywood.play") + "\nexpect scene 2\n";
    ASSERT_GT(claimInAnEarlierRun(data.path(), mail, Ending::AnswerLost, toTheCamp + steps("save-slot-one.play")), 0);

    launch();
    play(steps("load-slot-one.play") + "\nexpect scene 2");
    play("wait-for text \"" + arrivalWords() + "\"\nwait 30");
    shot("arrived");
    EXPECT_EQ(support::stillOwed(service()), 0);
    EXPECT_EQ(owed_receipts::waiting(), 0);

    // The same save loaded again lacks the herbs, and no save holds them yet: they come to the game that it goes on
    // with, once. Saved with them and loaded again, it has them, and nothing more arrives.
    const int arrived = counted(mail);
    const std::string loadSlotOne = R"(wait 400
        if "not btn_duQu" tap-ground
        wait 30
        tap btn_duQu
        wait-for list_items
        wait 20
        tap list_items text NO.1
        wait-for view_erJi
        wait 20
        tap view_erJi/btn_queDing
        wait 200)";
    play(loadSlotOne);
    play("wait-for text \"" + arrivalWords() + "\"\nwait 30");
    EXPECT_EQ(counted(mail), arrived) << "the claim's herbs, once";
    ASSERT_TRUE(history->SaveHistory(1));
    play("wait 400\nexpect not text \"" + arrivalWords() + "\"");
    play(loadSlotOne);
    play("expect not text \"" + arrivalWords() + "\"");
    EXPECT_EQ(counted(mail), arrived) << "the claim's herbs, once";
    EXPECT_EQ(support::stillOwed(service()), 0);
}

class ExchangeGiftWordAtTheNextStart : public support::RunningGame {
protected:
    ExchangeGiftWordAtTheNextStart() : RunningGame(Setup{.variant = "modern", .launch = false}) {}
};

// The game is killed once it has granted the exchange gift, its word to the service held on the way: the next start
// tells the service once the login has its token, and a new playthrough is not granted the gift again.
TEST_F(ExchangeGiftWordAtTheNextStart, AGiftGrantedBeforeTheGameWasKilledIsNotGrantedAgain) {
    const Road& gift = theExchangeGift();
    {
        service::Service first(support::serviceOfRunsOn(data.path(), gift.variant));
        first.setFault(kGiftGrantedPath, service::Service::Fault::Stall);
        ASSERT_TRUE(first.start());
        // The game's ticks wait for the held word until its time-out, short of the service's hold, before the kill.
        const TimeOutsFor timeOuts(true);
        const support::GameRun run = support::runGame(
            gift.variant, data.path(),
            fmt::format("{}\n{}\n{}\nrest 1\nkill", toTheStoryMenu(), gift.reach, gift.claim), first.address());
        EXPECT_TRUE(run.passed) << run.output;
        first.stop();
    }

    launch();
    reachTheStoryMenu();
    play("wait 60");
    const int before = counted(gift);
    play(kClaimTheGiftAgain);
    shot("claimed-again");
    EXPECT_EQ(counted(gift), before) << "once for the account";
    EXPECT_TRUE(serviceHasTheGiftHad(service()));
}

class GrantsAtAnOfflineStart : public support::RunningGame {
protected:
    GrantsAtAnOfflineStart() : RunningGame(Setup{.variant = "modern", .launch = false, .serviceDown = true}) {}
};

// The next start finds the service gone: the story's menu shows with nothing fetched and no word of it. Once the
// service is back, the login that the start owed has its token and the goods arrive, with the player told. A receipt
// that another account's login kept on the device is never sent under this one, and stays kept for that account.
TEST_F(GrantsAtAnOfflineStart, TheGoodsComeOnceTheLoginHasItsTokenAndNeverAnotherAccountsReceipt) {
    const Road& mail = kRoads[0];
    ASSERT_STREQ(mail.name, "Mail");
    ASSERT_GT(claimInAnEarlierRun(data.path(), mail, Ending::AnswerLost), 0);
    constexpr const char* kAnotherAccounts = "kept-for-another-account";
    data.write("owed_receipts.json", fmt::format(R"([{{"id":"{}","owner":"{}","goldId":21,"getNum":0,"units":1}}])",
                                                 kAnotherAccounts, std::string(64, 'a')));

    launch();
    startNewGame();
    const int before = counted(mail);
    reachTheStoryMenu();
    play("wait 120\nexpect not text \"" + arrivalWords() + "\"");
    for (const std::string& words : support::networkWords()) play("expect not text \"" + words + "\"");
    EXPECT_EQ(counted(mail), before) << "nothing without the service";

    ASSERT_TRUE(support::bringBack(service()));
    play("patience 20000\nwait-for text \"" + arrivalWords() + "\"\nwait 30");
    EXPECT_EQ(counted(mail) - before, mail.herbs);
    EXPECT_EQ(support::stillOwed(service()), 0);
    for (const service::Request& receipt : service().received("/checkItem"))
        EXPECT_NE(receipt.field("receiptID"), kAnotherAccounts);
    EXPECT_EQ(owed_receipts::waiting(), 1) << "another account's receipt stays kept";
}

/// The package variants' steps of `file`, which name slot 1, for slot `slot`.
std::string packageStepsFor(const char* file, int slot) {
    std::string text =
        engine::FileUtils::readText((support::sourceDir() / "tests/play/steps" / file).string()).value_or("");
    if (const size_t at = text.find("NO.1"); at != std::string::npos) text.replace(at, 4, fmt::format("NO.{}", slot));
    return text;
}

/// The variant's Save into slot `slot` by its menu, or by the victory's save question, whose list of slots is the
/// older menu's in every variant.
std::string savedInSlot(const char* variant, int slot, bool atTheQuestion = false) {
    if (atTheQuestion || std::string_view(variant) == "classic") return savedInOlderSlot(slot);
    return packageStepsFor("save-slot-one.play", slot);
}

/// Slot `slot` loaded from the variant's title, answering its question yes; a save made at a victory's save question
/// goes on in the story after it, where no menu bar shows.
std::string loadedFromSlot(const char* variant, int slot, bool savedAtTheQuestion = false) {
    if (std::string_view(variant) == "classic")
        return fmt::format("{}\nwait 60\ntap text No.{}\nwait 40\ntap text OK", kOlderLoadGame, slot);
    std::string steps = packageStepsFor("load-slot-one.play", slot);
    if (savedAtTheQuestion) steps.erase(steps.rfind("wait-for btn_youJian"));
    return steps;
}

/// From the save question of a victory on to the story's menu after it.
const std::string kOnFromTheQuestion = "until \"awaits menu\" " + steps("on-to-the-menu.play") + "\nwait 60";

/// A start of its own against a service of the test's that meets the report to `path` as `row` has it and answers no
/// list of what is owed nor any receipt for the rest of the run: it plays `steps` up to a victory, and is closed at the
/// save question, or after `atTheQuestion` there, as the row has it.
void wonAndClosedAtTheQuestion(const std::filesystem::path& folder, const PlaythroughsRow& row, const char* path,
                               const std::string& steps, const std::string& atTheQuestion = "wait 1") {
    const TimeOutsFor timeOuts(row.report == ReportEnds::Late);
    const auto service = serviceMeeting(folder, row, path);
    service->setFault("/owedGoods", service::Service::Fault::Drop);
    service->setFault("/checkItem", service::Service::Fault::Drop);
    const support::GameRun run = support::runGame(
        row.victory.variant, folder,
        fmt::format("{}\nuntil \"Button_jx\" {}\n{}\nrest 1\n{}", steps, ::steps("to-the-save-question.play"),
                    atTheQuestion, row.closed == Closed::Killed ? "kill" : "terminate\nwait 600"),
        service->address());
    EXPECT_TRUE(run.passed || run.terminated) << run.output;
    EXPECT_EQ(service->received(path).size(), 1u) << "the win was reported";
    EXPECT_GT(support::stillOwed(*service), 0) << "the service paid the win, and owes its goods";
    service->stop();
}

/// A start of its own on the data folder `folder` that plays `steps`, against a service of the test's that answers as
/// ever, and what the service then owes or holds of the account's goods.
int64_t playedAtTheNextStart(const std::filesystem::path& folder, const char* variant, const std::string& steps) {
    service::Service next(support::serviceOfRunsOn(folder, variant));
    EXPECT_TRUE(next.start());
    const support::GameRun run = support::runGame(variant, folder, steps, next.address());
    EXPECT_TRUE(run.passed) << run.output;
    const int64_t owed = support::stillOwed(next) + heldReceipts(next);
    next.stop();
    return owed;
}

/// The elixirs of Tarn Ford's first win, beside its herbs.
constexpr int kTarnFordsElixirs = 2;

class AWinsOwnSave : public KilledVictory, public testing::WithParamInterface<PlaythroughsRow> {
protected:
    AWinsOwnSave() : KilledVictory(GetParam().victory.variant) {}
};

// A game saved in slot 1 at the Greywood's menu; a next start loads it, wins the Greywood and saves its game in slot 2
// at the menu of Cinder Keep, with the win's goods. A start after it loads slot 1 again and wins the Greywood again,
// its report met as the row has it and nothing owed reaching it, and is closed at the save question. A next start
// loads slot 2, which holds its own win's goods: nothing of the other win reaches it. The start after that loads the
// autosave of the game that won again: the goods come to it, once.
TEST_P(AWinsOwnSave, ReachesNoLaterSaveThatHoldsItsOwn) {
    const PlaythroughsRow& row = GetParam();
    const WinLeftUnsaved& greywood = kWinsLeftUnsaved[1];
    const support::TempDir beforeTheGreywood;
    const Road road = playedToTheGreywood(data.path(), row, beforeTheGreywood.path());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(
        playedAtTheNextStart(data.path(), road.variant,
                             fmt::format("{}\n{}\n{}\n{}\n{}", row.victory.loadSlotOne, greywood.toTheBattle,
                                         steps("auto-battle.play"), kOnToCinderKeep, savedInSlot(road.variant, 2))),
        0)
        << "slot 2 holds the Greywood's goods";
    const support::TempDir wonFirst;
    keepSlotOne(data.path(), wonFirst.path());

    // The Greywood's report goes where the variant's victories go.
    wonAndClosedAtTheQuestion(
        data.path(), row, road.path,
        fmt::format("{}\n{}\n{}", row.victory.loadSlotOne, greywood.toTheBattle, steps("auto-battle.play")));
    ASSERT_FALSE(HasFailure());
    row.files.lose(data.path(), road.variant);
    ASSERT_FALSE(HasFailure());

    EXPECT_GT(playedAtTheNextStart(data.path(), road.variant,
                                   fmt::format("{}\n{}\nwait 240\nexpect not text \"{}\"\n{}", row.files.notice,
                                               loadedFromSlot(road.variant, 2), arrivalWordsOf(road.variant),
                                               savedInSlot(road.variant, 2))),
              0)
        << "the other win's goods wait for the game that won it";
    EXPECT_EQ(playedAtTheNextStart(data.path(), road.variant,
                                   fmt::format("{}\nwait-for text \"{}\"\n{}\n{}", row.victory.loadTheAutosave,
                                               arrivalWordsOf(road.variant), kOnToCinderKeep, row.victory.save)),
              0)
        << "the service owes and holds nothing more";
    expectNoReceiptWaits(data.path());

    launch();
    // Each read of another folder's save lays it into the data folder's slot.
    const int wonAgain = piecesInSlotOneOf(data.path(), data.path()),
              later = piecesInSlotOf(data.path(), 2, data.path());
    const int before = piecesInSlotOneOf(beforeTheGreywood.path(), data.path());
    EXPECT_EQ(later, piecesInSlotOf(wonFirst.path(), 2, data.path()))
        << "slot 2, loaded, holds what its own win brought";
    EXPECT_EQ(later - before, greywood.pieces);
    EXPECT_EQ(wonAgain - before, greywood.pieces) << "the Greywood won again, its goods once";
}

// A new game saved in slot 1 at its first menu; Tarn Ford won, its report met as the row has it and nothing owed
// reaching the game for the rest of the run, the game saved in slot 2 at the save question and closed there. A next
// start loads slot 1, from before the battle: nothing of the win reaches it. The start after it loads slot 2, the game
// that won: the goods come to it, once.
TEST_P(AWinsOwnSave, ReachesTheSaveThatWonItAndNoneFromBefore) {
    const PlaythroughsRow& row = GetParam();
    Road road = roadNamed(row.victory.road);
    road.variant = row.victory.variant;
    wonAndClosedAtTheQuestion(
        data.path(), row, road.path,
        fmt::format("{}\n{}\n{}\n{}", toTheStoryMenu(), row.victory.save, road.reach, steps("auto-battle.play")),
        savedInSlot(road.variant, 2, true));
    ASSERT_FALSE(HasFailure());
    const support::TempDir atTheFirstMenu;
    keepSlotOne(data.path(), atTheFirstMenu.path());
    row.files.lose(data.path(), road.variant);
    ASSERT_FALSE(HasFailure());

    EXPECT_GT(
        playedAtTheNextStart(data.path(), road.variant,
                             fmt::format("{}\n{}\nwait 240\nexpect not text \"{}\"\n{}", row.files.notice,
                                         row.victory.loadSlotOne, arrivalWordsOf(road.variant), row.victory.save)),
        0)
        << "the win's goods wait for the game that won it";
    EXPECT_EQ(playedAtTheNextStart(
                  data.path(), road.variant,
                  fmt::format("{}\nwait-for text \"{}\"\n{}\n{}", loadedFromSlot(road.variant, 2, true),
                              arrivalWordsOf(road.variant), kOnFromTheQuestion, savedInSlot(road.variant, 2))),
              0)
        << "the service owes and holds nothing more";
    expectNoReceiptWaits(data.path());

    launch();
    const int herbs = goodsSavedIn(1, kHealingHerb), elixirs = goodsSavedIn(1, kElixir);
    EXPECT_EQ(herbs, herbsSavedInSlotOneOf(atTheFirstMenu.path())) << "slot 1, loaded, gains nothing";
    EXPECT_EQ(goodsSavedIn(2, kHealingHerb) - herbs, road.herbs) << "the game that won, its herbs once";
    EXPECT_EQ(goodsSavedIn(2, kElixir) - elixirs, kTarnFordsElixirs) << "and its elixirs once";
}

const PlaythroughsRow kWinsOfOneSave[] = {
    {"classic_AnswerLost_Killed_Kept", kVariantsVictories[0], ReportEnds::AnswerLost, Closed::Killed, kFilesKept},
    {"classic_Late_Terminated_Removed", kVariantsVictories[0], ReportEnds::Late, Closed::Terminated,
     kDeviceFilesAfterAKill[0]},
    {"modern_AnswerLost_Terminated_Kept", kVariantsVictories[2], ReportEnds::AnswerLost, Closed::Terminated,
     kFilesKept},
    {"modern_Late_Killed_Removed", kVariantsVictories[2], ReportEnds::Late, Closed::Killed, kDeviceFilesAfterAKill[0]},
};

INSTANTIATE_TEST_SUITE_P(Victories, AWinsOwnSave, testing::ValuesIn(kWinsOfOneSave),
                         [](const auto& info) { return std::string(info.param.name); });

/// A report of a stage's first win in the playthrough `game`, sent to `service` as the game sends it under the
/// account's token, from a battle of its own; whether it paid.
bool reportedWin(service::Service& service, const std::string& token, const std::string& game, int stage) {
    const std::string path = "/updateusergkreward";
    const std::string body = service::Json{{"gkid", stage},    {"cycle", 1},   {"difficulty", 1}, {"sign", ""},
                                           {"rewardFlag", ""}, {"game", game}, {"heldWin", 0},    {"win", game}}
                                 .dump();
    httplib::Client client(service.address());
    const auto answer = client.Post(
        path, {{"token", token}, {"signature", service::sha256(path + token + body + service::gameSecrets().signing)}},
        body, "application/json");
    const service::Json reply = answer ? service::Json::parse(answer->body, nullptr, false) : service::Json();
    return reply.is_object() && reply.value("message", service::Json::object()).value("status", 0) == 1;
}

class PastSixteenPlaythroughs : public KilledVictory {
protected:
    PastSixteenPlaythroughs() : KilledVictory("classic") {}
};

// A new game saved in slot 1 at its first menu wins Tarn Ford, its report's answer lost, and is closed at the save
// question, its goods owed. Sixteen newer playthroughs of the account then win Tarn Ford and the Greywood, their goods
// owed too. A new game at its first menu gains nothing of the first one's goods; the first game's slot 1, from before
// its battle, wins Tarn Ford again, which its playthrough has won: the goods come to it by that win, and the gold of
// the account, which it had, is not paid again. The autosave of the game that won first gets its own goods, once.
TEST_F(PastSixteenPlaythroughs, NoneForgetsItsWinNorLosesItsGoodsToAnother) {
    const VariantsVictory& victory = kVariantsVictories[0];
    const PlaythroughsRow row{"classic", victory, ReportEnds::AnswerLost, Closed::Killed, kFilesKept};
    Road road = roadNamed(victory.road);
    road.variant = victory.variant;
    wonAndClosedAtTheQuestion(
        data.path(), row, road.path,
        fmt::format("{}\n{}\n{}\n{}", toTheStoryMenu(), victory.save, road.reach, steps("auto-battle.play")));
    ASSERT_FALSE(HasFailure());
    const support::TempDir atTheFirstMenu;
    keepSlotOne(data.path(), atTheFirstMenu.path());

    int64_t gold = 0;
    {
        service::Service theService(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(theService.start());
        std::string token;
        theService.withStore([&token](service::Store& store) {
            for (const auto& [each, account] : service::RowsForTests(store).allAccounts().items()) token = each;
        });
        ASSERT_FALSE(token.empty());
        for (int other = 0; other < 16; ++other)
            for (const int stage : {1, 2})
                EXPECT_TRUE(reportedWin(theService, token, fmt::format("newer-{:02}", other), stage)) << other;
        gold = goldOfTheAccounts(theService);
        theService.stop();
    }

    playedAtTheNextStart(
        data.path(), road.variant,
        fmt::format("{}\nwait 240\nexpect not text \"{}\"", toTheStoryMenu(), arrivalWordsOf(road.variant)));
    // The autosave first, which the battle fought again writes over.
    playedAtTheNextStart(data.path(), road.variant,
                         fmt::format("{}\nwait-for text \"{}\"\n{}\n{}", victory.loadTheAutosave,
                                     arrivalWordsOf(road.variant), kOnFromTheQuestion, savedInSlot("classic", 2)));
    playedAtTheNextStart(data.path(), road.variant,
                         fmt::format("{}\nwait 240\nexpect not text \"{}\"\n{}\n{}\n{}", victory.loadSlotOne,
                                     arrivalWordsOf(road.variant), road.reach, wonAndOnToTheMenu(), victory.save));
    {
        service::Service theService(support::serviceOfRunsOn(data.path(), road.variant));
        ASSERT_TRUE(theService.start());
        EXPECT_EQ(goldOfTheAccounts(theService), gold) << "the win, which the playthrough had, pays no gold again";
        theService.stop();
    }

    launch();
    const int herbs = herbsSavedInSlotOneOf(atTheFirstMenu.path());
    EXPECT_EQ(goodsSavedIn(1, kHealingHerb) - herbs, road.herbs) << "the win fought again, its herbs once";
    EXPECT_EQ(goodsSavedIn(2, kHealingHerb) - herbs, road.herbs) << "the first win, its herbs once";
}

}  // namespace
