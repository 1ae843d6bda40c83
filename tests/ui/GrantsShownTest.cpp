#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/ChessData.h"
#include "data/records/GoodAttr.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "net/data/TaskFile.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

namespace {

// The gold mall sells Healing Herbs (row 21) five to a pack, Spring Water and Storm Charms three: a grant of one such
// goods by its row puts the pack's pieces in the bag. The tower and the treasure hunt grant pieces.
constexpr int kHealingHerbs = 21;
constexpr int kHealingHerb = 20;
constexpr int kSpringWater = 22, kStormCharm = 26;

using support::steps;

const std::string kNewGame = steps("new-game.play") +
                             "\nuntil \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
                             "until \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30\n";

/// The tower's first floor won by battle, and its list of floors back with the second chosen.
const std::string kTowerFloorWon = kNewGame + steps("tower-first-floor.play") + "\n" +
                                   steps("tower-first-floor-won.play") +
                                   "\nexpect node n12 text \"Floor 2: The Stair\"";

/// The world boss's stage, up to its first orders.
const std::string kWorldBossBattle = kNewGame + steps("world-boss-battle.play");

/// The treasure hunt's days, which open after the first victory.
const std::string kTreasureHuntDays = steps("first-battle.play") + "\n" + steps("auto-battle.play") +
                                      "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
                                      "\nuntil \"awaits choice\" " + steps("carry-on.play") +
                                      "\nchoose 1\nuntil \"text into the rain.\" " + steps("read.play") +
                                      "\ntap 675 300\nuntil \"awaits menu\" " + steps("read.play") + R"(
    wait 60
    tap btn_xunLongTanBao
    wait-for view_xunLongTanBaoUI
    wait 30
    tap list_acts/item_tab[0]
    wait 10)";

/// The Greywood's battle, from the title through Tarn Ford, up to the duel's end.
/// The count of the first goods on the victory panel, as every battle's reward panel lays them out.
constexpr const char* kFirstGoodsOfTheVictory = "ListView_10/Panel_7[0]/Text_3";
/// A battle won, read on through its talk until its reward panel shows.
const std::string kVictoryReadOn = "until \"Button_16\" " + steps("read.play");
/// The first battle of a new game fought out by the automatic play, and won.
const std::string kFirstBattleWon = steps("auto-battle.play") + "\n" + kVictoryReadOn;

const std::string kGreywoodDuel = steps("first-battle.play") + "\n" + steps("auto-battle.play") + "\n" +
                                  steps("after-tarn-ford.play") + "\n" + steps("greywood-battle.play");

/// The classic menus' month cards, with the first card bought for the test payment, whose day gift is offered.
const std::string kMonthCardBought = steps("month-card-bought.play");

/// The month cards closed, and the older menus' activity screen opened from the story's bar.
constexpr const char* kOlderActivities = R"(
    tap n2
    wait 30
    tap Button_py_0
    wait 60)";

/// The activity centre, with the Elixir Fund bought there for thirty yuan, and opened again: the recharge tiers of
/// Beacon Days reach the second, and the day counts one day of recharge.
const std::string kCentreFundBought = steps("centre-fund-bought.play");

/// The group buy's herbs bought, and collected from the Offers with all that waits.
constexpr const char* kHerbsBoughtInTheGroupBuy = R"(tap ListView_tuangou/Panel_1[2]/Button_gm
    wait-for text "Buy this?"
    wait 10
    tap Button_qd
    wait-for text "Bought."
    wait 60
    tap Button_close
    wait 30
    tap Button_xglb
    wait-for Text_icon_name
    wait 50
    tap Button_1
    wait-for text "Collect everything that is waiting?"
    tap Button_qd
    wait-for text Received
    wait 20)";

/// The mall's exchange shop of the newer menus, with ten Lantern Tokens taken from the select box of the bag's curios.
const std::string kMallExchange = steps("supply-crate.play") + R"(
    tap item_choice[3]/n2
    wait 5
    tap btn_queDing
    wait-for view_lingQuJieGuo
    tap view_lingQuJieGuo/btn_queDing
    wait 30
    tap btn_fanHui
    wait 30
    tap btn_shangCheng
    wait-for view_shangChengUI
    wait 20
    tap btn_duiHuanShangCheng
    wait 20)";

/// The challenge's Ember Gauntlet won, and its sweep offered.
const std::string kChallengeSweep = steps("challenge.play") + "\n" + steps("ember-gauntlet.play") + R"(
    tap text Sweep
    wait-for n51/n5
    wait 10)";

/// The bag's goods, from the story's menu: the older menus' items and the newer menus' supplies.
constexpr const char* kOlderBagItems = "tap Button_bb\nwait-for text Treasures\ntap Button_DaoJu\nwait 20";
const std::string kNewerBagSupplies = "tap btn_beiBao\nwait-for view_beiBaoUI\nwait 20\ntap btn_daoJu\nwait 20";

/// What the account holds before the screen opens.
enum class Before {
    Nothing,
    SceneReached,     ///< Progress of the daily task "Reach a new scene of the story", which the service has heard.
    BoughtElsewhere,  ///< A pack of herbs bought on another device, which waits to be collected.
};

/// A screen that shows goods which it grants, and how the player reaches it.
struct Grant {
    const char* name;
    const char* variant;
    Before before = Before::Nothing;
    /// The steps to the screen, from the story's menu, or from the title where `fromTheTitle`.
    std::string reach;
    /// The steps by which the goods arrive.
    std::string grant;
    /// The label that counts the goods.
    const char* shown = "";
    /// The item of the bag that the grant fills.
    int goods = kHealingHerb;
    /// The label shows before the grant only, as a list of what a day brings, which the claim closes.
    bool shownBefore = false;
    bool fromTheTitle = false;
    /// The section of the account where the service keeps the claims of the screen's gifts, which the grant adds to.
    const char* claimsKept = nullptr;
    /// The steps from the screen, once the goods arrived, to the bag's own screen, which counts them too; none where
    /// the row leaves the bag to the others.
    std::string toTheBag;
};

void PrintTo(const Grant& grant, std::ostream* out) {
    *out << grant.name;
}

const Grant kGrants[] = {
    {.name = "ClassicVictory",
     .variant = "classic",
     .reach = steps("first-battle.play"),
     .grant = kFirstBattleWon,
     .shown = kFirstGoodsOfTheVictory,
     .fromTheTitle = true},
    {.name = "ModernVictory",
     .variant = "modern",
     .reach = steps("first-battle.play"),
     .grant = kFirstBattleWon,
     .shown = kFirstGoodsOfTheVictory,
     .fromTheTitle = true},
    {.name = "NewcomerSignIn",
     .variant = "modern",
     .reach = "tap btn_xinShouQianDao\nwait-for view_signIn\nwait 30\ntap btn_day1\nwait-for list_wuPin\nwait 10",
     .grant = "tap btn_queDing\nwait 10\ntap btn_signIn\nwait-for text \"Healing Herbs are yours\"\nwait 20",
     .shown = "list_wuPin/item_goods[1]/text_num",
     .shownBefore = true,
     .toTheBag = "tap btn_close\nwait 30\n" + kNewerBagSupplies},
    {.name = "GreywoodVictory",
     .variant = "classic",
     .reach = kGreywoodDuel,
     .grant = kVictoryReadOn,
     .shown = kFirstGoodsOfTheVictory,
     .goods = kSpringWater,
     .fromTheTitle = true},
    {.name = "MonthCardDay",
     .variant = "classic",
     .reach = kMonthCardBought,
     .grant = "tap card_1/n9\nwait 60",
     .shown = "card_1/n5/n0/item_reward[1]"},
    {.name = "DailyTask",
     .variant = "newest",
     .before = Before::SceneReached,
     .reach = "tap btn_renWuHuoDong\nwait-for text \"Reach a new scene of the story\"\nwait 20",
     .grant = "tap n17/item_task[0]/n10\nwait 60",
     .shown = "n17/item_task[0]/item_goods/n1",
     .shownBefore = true},
    {.name = "CollectAll",
     .variant = "modern",
     .before = Before::BoughtElsewhere,
     .reach = "tap btn_chongZhi\nwait-for btn_yiJianLingQu\nwait 60",
     .grant = "tap btn_yiJianLingQu\nwait-for list_wuPin\nwait 20",
     .shown = "list_wuPin/item_goods[0]/text_num"},
    {.name = "Mail",
     .variant = "modern",
     .reach = "tap btn_youJian\nwait-for text \"Welcome to the March\"\nwait 20",
     .grant = "tap Button_collect\nwait 30",
     .shown = "Text_goods",
     .toTheBag = "key back\nwait 30\n" + kNewerBagSupplies},
    {.name = "TowerSweep",
     .variant = "newest",
     .reach = kTowerFloorWon,
     .grant = "tap n25\nwait-for text \"Spend\"\nwait 20\ntap btn_queDing\nwait-for view_lingQuJieGuo\nwait 30",
     .shown = "list_wuPin/item_goods[0]/text_num",
     .fromTheTitle = true},
    {.name = "WorldBoss",
     .variant = "newest",
     .reach = kWorldBossBattle,
     .grant = "auto-play\nuntil \"text Battle Rewards\" if \"awaits talk\" tap 675 300\nwait 30",
     .shown = kFirstGoodsOfTheVictory,
     .goods = kStormCharm,
     .fromTheTitle = true},
    {.name = "TreasureHuntDay",
     .variant = "modern",
     .reach = kTreasureHuntDays,
     .grant = "tap btn_signIn\nwait-for view_lingQuJieGuo\nwait 10",
     .shown = "list_wuPin/item_goods[0]/text_num",
     .fromTheTitle = true},
    {.name = "OlderRechargeTier",
     .variant = "classic",
     .reach = kMonthCardBought + kOlderActivities + "\ntap tab_button[1]\nwait 20",
     .grant = "tap ListView_4/Panel_1[1]/Button_13\nwait-for text \"Collected.\"\nwait 30",
     .shown = "ListView_4/Panel_1[1]/Text_2",
     .claimsKept = "payActivityClaims",
     .toTheBag = std::string("tap Button_close\nwait 30\n") + kOlderBagItems},
    {.name = "OlderDailyRecharge",
     .variant = "classic",
     .reach = kMonthCardBought + kOlderActivities + "\ntap tab_button[2]\nwait 20",
     .grant = "tap ListView_LeiChongTianShu/Button_13\nwait 60",
     .shown = "ListView_LeiChongTianShu/Text_num",
     .goods = kSpringWater,
     .claimsKept = "dayPayClaims"},
    {.name = "CentreRechargeTier",
     .variant = "newest",
     .reach = kCentreFundBought + "\ntap btn_leiJiChongZhi\nwait-for n5/n14/item_tierRow[1]\nwait 20",
     .grant = "tap n5/n14/item_tierRow[1]/n7\nwait-for text \"Collected.\"\nwait 30",
     .shown = "n5/n14/item_tierRow[1]/text_shuLiang[1]",
     .claimsKept = "payActivityClaims"},
    {.name = "CentreDailyRecharge",
     .variant = "newest",
     .reach = kCentreFundBought + "\ntap btn_lianXuChongZhi\nwait-for n18/item_daysGiftRow[0]/n7\nwait 20",
     .grant = "tap n18/item_daysGiftRow[0]/n7\nwait 60",
     .shown = "n18/item_daysGiftRow[0]/text_shuLiang",
     .goods = kSpringWater,
     .claimsKept = "dayPayClaims",
     .toTheBag = "key back\nwait-for not view_huoDongUI\nwait 20\n" + kNewerBagSupplies},
    {.name = "GroupBuy",
     .variant = "classic",
     .reach =
         "tap Button_py_0\nwait 60\ntap tab_button[4]\nwait-for node Text_hdswks_0 text \"Buying ends in\"\nwait 30",
     .grant = kHerbsBoughtInTheGroupBuy,
     .shown = "ListView_tuangou/Panel_1[2]/geshu",
     .shownBefore = true},
    {.name = "CommunityTier",
     .variant = "classic",
     .reach = "tap Button_kqhd\nwait-for node n23 text \"Ember Trials\"\nwait 10",
     .grant = "tap n15/n20[1]\nwait-for Button_16\nwait 10",
     .shown = "n15/n10[1]/n1",
     .shownBefore = true},
    {.name = "RechargeMonthCard",
     .variant = "modern",
     .reach = "tap btn_chongZhi\nwait-for btn_yiJianLingQu\nwait 60\ntap btn_yueKa\nwait 30\ntap btn_yueKa1\nwait 20",
     .grant = "tap btn_gouMai\n" + steps("pay.play") +
              "\nwait-for text \"Bought: Silver Month Card\"\nwait 60\ntap btn_yueKaQuanBuLingQu\nwait 60",
     .shown = "list_meiRiHuoDe/text_shuLiang[1]",
     .shownBefore = true},
    {.name = "CentreCommunityTier",
     .variant = "newest",
     .reach = "tap btn_huoDong\nwait-for btn_sheQuHuoDong\nwait 20\ntap btn_sheQuHuoDong\nwait 20\n"
              "tap n11/n17 text \"Ember Trials\"\nwait-for n11/n50/n12[1]\nwait 20",
     .grant = "tap n11/n50/n12[1]\nwait 60",
     .shown = "n11/n50/n3[1]",
     .shownBefore = true},
    {.name = "MallExchange",
     .variant = "modern",
     .reach = kMallExchange,
     .grant = "tap item_exchangeEntry[0]/btn_duiHuan\nwait 10\ntap view_duiHuanErJi/btn_queDing\n"
              "wait-for text \"Exchanged.\"\nwait 20",
     .shown = "item_exchangeEntry[0]/text_shuLiang[1]",
     .shownBefore = true},
    {.name = "ChallengeSweep",
     .variant = "modern",
     .reach = kChallengeSweep,
     .grant = "tap n51/n5\nwait-for Button_16\nwait 10",
     .shown = kFirstGoodsOfTheVictory},
};

/// The last number that the label holds: "5", "*5", "x5" and "Healing Herb x5" all count five.
int countIn(const std::string& text) {
    const size_t end = text.find_last_of("0123456789");
    if (end == std::string::npos) return -1;
    const size_t begin = text.find_last_not_of("0123456789", end);
    return std::stoi(text.substr(begin == std::string::npos ? 0 : begin + 1, end + 1));
}

/// The text of the label, which may lie within the node that the layout names.
std::string textOf(const engine::Node* node) {
    if (!node) return {};
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    for (const engine::Node* child : node->getChildren())
        if (std::string text = textOf(child); !text.empty()) return text;
    return {};
}

int shownCount(const char* path) {
    return countIn(textOf(play::findNode(path)));
}

/// The first label below the node that holds a number alone.
int numberBelow(const engine::Node* node) {
    const auto* label = dynamic_cast<const engine::Label*>(node);
    const std::string text = label ? label->getString() : "";
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return std::stoi(text);
    for (const engine::Node* child : node->getChildren())
        if (const int number = numberBelow(child); number >= 0) return number;
    return -1;
}

/// The number that stands beside the goods' name on the bag's screen, in its row or in the details of the chosen cell:
/// the first below the nearest node around the name that holds one.
int bagShows(int goods) {
    const GoodAttr* item = qvData->dicItem.find(goods);
    for (const engine::Node* around = item ? play::findText(item->name) : nullptr; around; around = around->getParent())
        if (const int number = numberBelow(around); number >= 0) return number;
    return -1;
}

class GrantsShown : public support::RunningGame, public testing::WithParamInterface<Grant> {
protected:
    GrantsShown() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    void prepare(Before before) {
        switch (before) {
            case Before::Nothing: return;
            case Before::SceneReached:
                qvData->saveTaskProgressByType(taskfile::kSceneReached, 3, 1, 0, false);
                qvData->updateTaskDataToServer();
                break;
            case Before::BoughtElsewhere:
                service().withStore([](service::Store& store) {
                    service::addPurchase(service::RowsForTests(store).accounts()[qvData->playerToken], kHealingHerbs,
                                         1);
                });
                StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
                break;
        }
        play("wait 30");
    }

    /// The service keeps the claim, and owes none of its goods: the bag has fetched all that the claim granted.
    void expectClaimedAndFetched(const char* claims) {
        service().withStore([claims](service::Store& store) {
            const service::Json& account = service::RowsForTests(store).accounts()[qvData->playerToken];
            EXPECT_FALSE(account.value(claims, service::Json::object()).empty()) << claims;
            const service::Json owedGoods = account.value("owedGoods", service::Json::object());
            for (const auto& [goldId, owed] : owedGoods.items()) EXPECT_EQ(owed, 0) << "still owed: goods " << goldId;
        });
    }
};

// Every screen that shows goods it grants counts the pieces that the bag gains, whatever the goods' row of the gold
// mall packs: where it showed the count of the row, a grant of one pack of herbs read 1 and brought five.
TEST_P(GrantsShown, WhatTheScreenCountsIsWhatTheBagGains) {
    const Grant& grant = GetParam();
    launch();
    if (!grant.fromTheTitle) reachTheStoryMenu();
    prepare(grant.before);
    play(grant.reach);
    const int before = history->getConsumeGoodNum(grant.goods);
    const int previewed = grant.shownBefore ? shownCount(grant.shown) : -1;
    play(grant.grant);
    const int gained = history->getConsumeGoodNum(grant.goods) - before;
    shot(std::string("grant-") + grant.name);
    EXPECT_GT(gained, 0) << "the goods arrived";
    const int shown = grant.shownBefore ? previewed : shownCount(grant.shown);
    EXPECT_EQ(shown, gained);
    if (grant.claimsKept) expectClaimedAndFetched(grant.claimsKept);
    if (grant.toTheBag.empty()) return;
    play(grant.toTheBag);
    EXPECT_EQ(bagShows(grant.goods), before + shown) << "the bag's own screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, GrantsShown, testing::ValuesIn(kGrants),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class RewardThenPurchase : public support::RunningGame {
protected:
    RewardThenPurchase() : RunningGame(Setup{.variant = "classic", .launch = false}) {}

    /// How many of the goods the service counts in a section of the account.
    int64_t serviceCounts(const char* section, int goldId) {
        int64_t count = 0;
        service().withStore([&](service::Store& store) {
            const service::Json& account = service::RowsForTests(store).accounts()[qvData->playerToken];
            count = account.value(section, service::Json::object()).value(std::to_string(goldId), int64_t{0});
        });
        return count;
    }
};

// Tarn Ford's victory pays a pack of the herbs that the group buy sells: the reward is the player's as well as the five
// packs bought, and Collect All brings all twenty-five of them, where the reward took the place of a purchase.
TEST_F(RewardThenPurchase, TheGroupBuyAfterARewardOfItsRowBringsAllItSold) {
    launch();
    play(steps("first-battle.play"));
    const int beforeTheVictory = history->getConsumeGoodNum(kHealingHerb);
    play(kFirstBattleWon);
    ASSERT_EQ(history->getConsumeGoodNum(kHealingHerb) - beforeTheVictory, 5) << "the victory's pack";
    play(steps("after-tarn-ford.play"));
    play("tap Button_py_0\nwait 60\ntap tab_button[4]\nwait-for node Text_hdswks_0 text \"Buying ends in\"\nwait 30");
    const int before = history->getConsumeGoodNum(kHealingHerb);
    play(kHerbsBoughtInTheGroupBuy);
    shot("collected");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb) - before, 25);
    EXPECT_EQ(serviceCounts("purchases", kHealingHerbs), 5);
    EXPECT_EQ(serviceCounts("receivedGoods", kHealingHerbs), 5);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kHealingHerbs), 0) << "nothing more waits";
}

}  // namespace
