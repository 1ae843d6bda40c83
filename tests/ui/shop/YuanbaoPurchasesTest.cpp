#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "ShopGame.h"
#include "app/Localization.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

/// A purchase that the service pays from the account's yuanbao, or an exchange paid with special goods, and the
/// player's road to it: the screen that offers it, the steps from its opening to the tap that buys, the tap, and the
/// steps after it that bring what the service owes of it to the bag.
struct YuanbaoPurchase {
    const char* name;
    const char* screen;
    const char* path;
    std::string reach;
    const char* tap;
    /// What the player is told where no word of the service's came of it.
    const char* unheardWord;
    std::string collect;
    /// The pieces that it brings to the bag, once collected.
    int pieces;
    /// What the account holds before the screen opens, where the player's road alone does not lead to the purchase.
    void (*prepare)(service::Service&) = nullptr;
    /// The special goods that pay for an exchange; none for a purchase with yuanbao.
    int currency = 0;
    /// What the service made unheard comes with the read that follows the answer, and is told by the goods that it
    /// brings, as an answered purchase is, rather than as a purchase that may have gone through.
    bool comesWithTheReadAfter = false;
    /// What the player is told in its place where that read shows that the service never made it; none where the
    /// word that it may have gone through stands.
    const char* notMadeWord = nullptr;
};

constexpr int kLanternToken = 100001, kEmberSeal = 100002, kTokens = 20, kSeals = 100;

/// Twenty Lantern Tokens held, as the service and the game both count them.
void lanternTokensHeld(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["specialGoods"][std::to_string(kLanternToken)] =
            kTokens;
    });
    qvData->setSpecialItemCount(kLanternToken, kTokens, 0);
}

/// A hundred Ember Seals held, as a fight against the world boss pays them.
void emberSealsHeld(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["specialGoods"][std::to_string(kEmberSeal)] =
            kSeals;
    });
    qvData->setSpecialItemCount(kEmberSeal, kSeals, 0);
}

/// Six yuan paid before, which reach the first VIP level, whose gift is sold.
void sixYuanPaid(service::Service& service) {
    service.withStore([](service::Store& store) {
        store.order(qvData->playerToken, "paid-before") = {{"price", 600}, {"paid", true}};
    });
}

/// The wheel's tickets spent before, so that its draws are paid in yuanbao.
void theWheelsTicketsSpent(service::Service& service) {
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["luckyDraw"]["1"]["tickets"] = 0;
    });
}

/// Corwen's free wash spent, as the service and his save both count it, and his power a Wild Ironroot above his start
/// value, so that his next wash is paid.
void corwensFreeWashSpent(service::Service& service) {
    constexpr int kCorwen = 2;
    HistoryActor& corwen = *history->actor(kCorwen);
    corwen.washFruitCount = 1;
    corwen.SetBasepower(corwen.GetBasePower(false) + 1);
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["washes"][std::to_string(kCorwen + 1)] = 1;
    });
}

/// The activity centre's lucky wheel, from its button.
const std::string kTheCentresWheel =
    "wait-for text \"The beacons are lit again\"\nwait 20\ntap btn_xinYunZhuanPan\nwait-for text \"Wheel of the "
    "March\"\nwait 20\n";
/// The activity screen's lucky wheel, from its tab.
const std::string kTheScreensWheel = "wait 60\ntap tab_button[3]\nwait-for node Image_146/num_6 text 50\nwait 10\n";

/// The tower's list, as its button opens it, to the floors of the first tower.
const std::string kTheTowersFirstFloor =
    "wait-for view_TowerMainUI\nwait 30\ntap 210 300\nwait-for node n12 text \"Floor 1: The Gate\"\nwait 30\n";

/// Collect All of the older menus' Offers, from the activity screen and back to it, which brings the goods that the
/// ledger holds of its group buy and its bargains.
const std::string kTheOffersCollectAll =
    "tap Button_close\nwait 30\ntap Button_xglb\nwait 60\nif \"Button_1\" tap Button_1\nwait 60\nif \"Button_qd\" tap "
    "Button_qd\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 20\nif \"Button_close\" tap Button_close\nwait 30\n"
    "tap Button_py_0\nwait 60";

const YuanbaoPurchase kPurchases[] = {
    // The mall's Healing Herb, which its Collect All brings where its answer was not heard.
    {"MallGoldShop", "Mall", "/buyCurrencyShop",
     "wait-for view_shangChengUI\nwait 20\ntap text \"Healing Herb\"\nwait 5", "tap btn_gouMai", "purchase_unheard",
     "wait 30\ntap btn_yiJianLingQu\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 20", 5, nullptr, 0, false,
     "purchase_not_made"},
    // Two of the mall view's second goods, which its card collects where the answer was not heard: the Offers' under
    // the
    // older menu bar, whose words name no mall.
    {"MallView", "MallView", "/buyShopItem",
     "tap item_goldMallGood[1]/view_forSale/btn_buy\nwait-for view_buy\nwait 10\ntap btn_plus\nwait 5",
     "tap btn_confirm", "older_purchase_unheard",
     "wait 30\nif \"item_goldMallGood[0]/btn_lingqu\" tap item_goldMallGood[0]/btn_lingqu\nwait 60", 2, nullptr, 0,
     false, "purchase_not_made"},
    // The mall's bargained Elixir, which its Collect All brings where the answer was not heard.
    {"MallBargain", "Mall", "/buydiscountitem",
     "wait-for view_shangChengUI\nwait 20\ntap btn_teHuiShangCheng\nwait 20\ntap text \"Elixir\"\nwait 5",
     "tap btn_gouMai", "purchase_unheard",
     "wait 30\ntap btn_yiJianLingQu\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 20", 1, nullptr, 0, false,
     "purchase_not_made"},
    // The activity screen's bargain of the Seal of Rank, which the Offers' Collect All brings.
    {"ActivityBargain", "ActivityScreen", "/buydiscountitem",
     "wait 60\ntap tab_button[5]\nwait-for node ListView_3 text \"Seal of Rank\"\nwait 10\ntap Panel_2[0]/Button_2\n"
     "wait 10",
     "tap Button_QueDing", "older_purchase_unheard", kTheOffersCollectAll, 1, nullptr, 0, false, "purchase_not_made"},
    // The group buy's third item, which its question asks the player to confirm and the Offers' Collect All brings:
    // five of the mall's Healing Herb x5, twenty-five herbs.
    {"GroupBuy", "ActivityScreen", "/buygroupbuyitem",
     "wait 60\ntap tab_button[4]\nwait-for Button_gm\nwait 10\ntap ListView_tuangou/Panel_1[2]/Button_gm\nwait-for "
     "Button_qd\nwait 10",
     "tap Button_qd", "older_purchase_unheard", kTheOffersCollectAll, 25, nullptr, 0, false, "purchase_not_made"},
    // The yuanbao chest on the pop-up offers' second page.
    {"PopGiftChest", "PopGifts", "/updateUserPopGiftGoldBuyLog",
     "wait 40\ntap btn_right\nwait 10\ntap btn_buy\nwait-for text \"Spend 50 gold on this offer?\"\nwait 10",
     "tap text OK", "popgift_buy_unheard", "", 0, nullptr, 0, false, "purchase_not_made"},
    // The daily tasks' crate, a task bought with yuanbao, whose goods the service owes until a receipt fetches them.
    {"DailyTaskCrate", "DailyTasks", "/completedaytaskgoldgift",
     "wait-for text \"Reach a new scene of the story\"\nwait 20\ntap text Growth\nwait-for text \"Buy the "
     "quartermaster's crate\"\ntap text Buy\nwait-for n22\nwait 10",
     "tap n22/n3", "owed_purchase_unheard", "wait 60", 1, nullptr, 0, false, "purchase_not_made"},
    // The sweep of the tower's first floor, paid in yuanbao, whose goods the service owes.
    {"TowerSweep", "Towers", "/setTowerWarSweep", kTheTowersFirstFloor + "tap n25\nwait-for text \"Spend\"\nwait 20",
     "tap btn_queDing", "owed_purchase_unheard", "wait 60\nif \"view_lingQuJieGuo\" tap btn_queDing\nwait 20", 1,
     nullptr, 0, false, "purchase_not_made"},
    // The reset of the tower's floors, paid in yuanbao.
    {"TowerReset", "Towers", "/resetTower", kTheTowersFirstFloor + "tap n26\nwait 20",
     "if \"btn_queDing\" tap btn_queDing\nif \"Button_qd\" tap Button_qd", "owed_purchase_unheard", "", 0, nullptr, 0,
     false, "purchase_not_made"},
    // The bag's Lantern Chest opened for the seal, a reward chosen at its price in yuanbao, which the service owes.
    {"BlindBoxChosenReward", "Backpack", "/openBindBox",
     "wait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_400001\nwait 5\ntap btn_open\nwait-for "
     "view_blindBox\nwait 10\ntap btn_checkBox\nwait 5\ntap view_iconListChoose/btn_checkBox\nwait 2\ntap "
     "btn_queDing\nwait 5",
     "tap view_blindBox/btn_open\nwait 10\nif \"btn_checkBox\" tap btn_queDing", "owed_purchase_unheard", "wait 60", 1,
     nullptr, 0, false, "purchase_not_made"},
    // The bag's Supply Crate with a pick bought with yuanbao beside the free one: two elixirs and three waters.
    {"SupplyCratePickBought", "Backpack", "/openOptionalBox",
     "wait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_430001\nwait 5\ntap btn_open\nwait-for "
     "view_ziXuanLiBao\nwait 10\ntap item_choice[0]/n2\nwait 2\ntap n10\nwait 2\ntap n12/btn_queDing\nwait 2\ntap "
     "item_choice[1]/n2\nwait 5",
     "tap btn_queDing", "owed_purchase_unheard", "wait 60", 5, nullptr, 0, false, "purchase_not_made"},
    // The treasure hunt's market, whose Healing Herb costs 30 yuanbao: the service owes it until a receipt fetches it.
    {"TreasureHuntMarket", "TreasureHunt", "/getActivityWelfareReward", "wait 60\ntap list_acts/item_tab[2]\nwait 20",
     "tap btn_gouMai", "owed_purchase_unheard", "wait 60\nif \"btn_queDing\" tap btn_queDing\nwait 20", 1, nullptr, 0,
     false, "purchase_not_made"},
    // The lucky wheel's draws, once its tickets are spent: what they win the service owes, and its receipts fetch.
    {"CentreWheelDraw", "ActivityTotal", "/userdraw", kTheCentresWheel, "tap n8/n15", "owed_purchase_unheard", "", 0,
     theWheelsTicketsSpent, 0, false, "purchase_not_made"},
    {"CentreWheelTenDraws", "ActivityTotal", "/userDrawTen", kTheCentresWheel, "tap n8/n16", "owed_purchase_unheard",
     "", 0, theWheelsTicketsSpent, 0, false, "purchase_not_made"},
    {"ScreenWheelDraw", "ActivityScreen", "/userdraw", kTheScreensWheel, "tap Button_turn1time",
     "owed_purchase_unheard", "", 0, theWheelsTicketsSpent, 0, false, "purchase_not_made"},
    {"ScreenWheelTenDraws", "ActivityScreen", "/userDrawTen", kTheScreensWheel, "tap Button_turn10times",
     "owed_purchase_unheard", "", 0, theWheelsTicketsSpent, 0, false, "purchase_not_made"},
    // Corwen's paid wash, whose Wild Ironroot the terms, read again, bring where the answer was not heard.
    {"CorwensWash", "GeneralHub", "/reduceUserXiguoGold",
     "wait-for text Corwen\nwait 10\ntap n15/n4[2]\nwait-for lvadd\nwait 5\ntap btn_peiyang\nwait-for rest_point\nwait "
     "20\n"
     "tap btn_xiguo\nwait 10\ntap n60\nwait 10",
     "tap btn_queDing", "wash_unheard", "wait 60\nif \"btn_queDing\" tap btn_queDing\nwait 20", 1, corwensFreeWashSpent,
     0, true, "wash_not_made"},
    // The treasure hunt's exchange of a Storm Charm for five Lantern Tokens, which the service owes where the answer
    // was not heard.
    {"TreasureHuntExchange", "TreasureHunt", "/getMonthTaskActivityShopReward",
     "wait 60\ntap list_acts/item_tab[3]\nwait 20\ntap n3 text \"Storm Charm\"\nwait-for n8\nwait 10", "tap n52",
     "exchange_unheard", "wait 60\nif \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 20", 1,
     lanternTokensHeld, kLanternToken, false, "purchase_not_made"},
    // The Lantern Fair's exchanges for the same tokens, whose goods wait in the mall: its own page of the mall, and
    // under the older menu bar, which has no mall, in its Offers: the activity screen's credits tab and the mall
    // view's.
    {"MallCreditsExchange", "Mall", "/siexchange/exchange",
     "wait-for view_shangChengUI\nwait 20\ntap btn_duiHuanShangCheng\nwait 20\ntap item_exchangeEntry[0]/btn_duiHuan\n"
     "wait 10",
     "tap view_duiHuanErJi/btn_queDing", "mall_exchange_unheard", "", 0, lanternTokensHeld, kLanternToken, false,
     "purchase_not_made"},
    {"CreditsTabExchange", "CreditsExchange", "/siexchange/exchange",
     "wait-for ListView_4\nwait 20\ntap ListView_4/Panel_1[0]/Button_13\nwait 10", "tap FileNode_jifen/Button_qd",
     "older_mall_exchange_unheard", "", 0, lanternTokensHeld, kLanternToken, false, "purchase_not_made"},
    {"MallViewCreditsExchange", "MallViewExchange", "/siexchange/exchange",
     "wait-for list_exchangeGoods\nwait 20\ntap list_exchangeGoods/btn_exchange\nwait 10", "tap Button_qd",
     "older_mall_exchange_unheard", "", 0, lanternTokensHeld, kLanternToken, false, "purchase_not_made"},
    // The world boss's supplies, a Clear Salve for Ember Seals, whose goods wait in the mall.
    {"BossSealExchange", "WorldBoss", "/buyCurrencyShop",
     "wait-for node pb_wb_hp text \"200000/200000\"\nwait 30\ntap view_paiming/n1\nwait-for n45\nwait 10\ntap n45 text "
     "Supplies\nwait 10\ntap n45 text \"Clear Salve\"\nwait-for n45/n3/n20\nwait 10",
     "tap n45/n3/n20", "mall_exchange_unheard", "", 0, emberSealsHeld, kEmberSeal, false, "purchase_not_made"},
    // The gift of the first VIP level, bought with yuanbao once six yuan are paid.
    {"VipGift", "ModernVip", "/exchangevipgift",
     "wait-for text \"A second save in the cloud.\"\nwait 20\ntap Button_gift[0]\nwait-for Button_qd\nwait 10",
     "tap Button_qd", "owed_purchase_unheard", "wait 60", 1, sixYuanPaid, 0, false, "purchase_not_made"},
};

/// What reaches the game of the purchase's answer: the service's, late too, or none of its word, whether it made the
/// purchase or not (`std::nullopt` the answer as it was given); and the screen that it is heard on, a 4:3 one too.
struct Heard {
    const char* name;
    std::optional<Answer> answer;
    int width = 1350, height = 600;
};

const Heard kHeard[] = {
    {"Answered", std::nullopt},
    {"Late", Answer::Late},
    {"Overdue", Answer::Overdue},
    {"Lost", Answer::Lost},
    {"PageAfterActing", Answer::PageAfterActing, 1024, 768},
    // A proxy's page where the service did nothing, which the game cannot tell from the one after it acted.
    {"ErrorPage", Answer::ErrorPage},
    // The word that such a purchase was never made, as a 4:3 screen shows it.
    {"ErrorPageOn4By3", Answer::ErrorPage, 1024, 768},
    {"Refused", Answer::Refusal},
};

struct Case {
    YuanbaoPurchase purchase;
    Heard heard;
};

std::string nameOf(const Case& c) {
    return std::string(c.purchase.name) + "_" + c.heard.name;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const YuanbaoPurchase& purchase : kPurchases)
        for (const Heard& heard : kHeard) all.push_back({purchase, heard});
    return all;
}

class YuanbaoPurchases : public shop_screens::ShopGame, public testing::WithParamInterface<Case> {
protected:
    YuanbaoPurchases() : ShopGame(GetParam().purchase.screen, GetParam().heard.width, GetParam().heard.height) {}

    int64_t serviceGold() { return support::serviceGold(service()); }
    /// What the account holds of the purchase's price: its yuanbao, or the special goods of an exchange.
    int64_t servicePurse() {
        const int currency = GetParam().purchase.currency;
        if (currency == 0) return serviceGold();
        int64_t held = 0;
        service().withStore([&](service::Store& store) {
            held = service::specialGoodsOf(service::RowsForTests(store).accounts()[qvData->playerToken], currency);
        });
        return held;
    }
    int64_t gamePurse() {
        const int currency = GetParam().purchase.currency;
        return currency == 0 ? history->GetGold() : qvData->specialItemCounts.rowOrEmpty(currency);
    }
};

// Whatever reached the game of the service's answer to a purchase paid in yuanbao or an exchange paid in special goods,
// the player is told what the service did or may have done: its refusal in its words, a purchase that may have gone
// through where no word of its came, never that the network erred or that the purchase failed while the service took
// the price. The purse and the price's goods then show what the service holds, the ledger its purchases, and the bag,
// once what the service owes is collected, as much as an answered purchase brings, and nothing of a refused one.
TEST_P(YuanbaoPurchases, AreToldByTheOneRuleWithThePurseAndTheGoodsAsTheServiceHoldsThem) {
    const YuanbaoPurchase& purchase = GetParam().purchase;
    const std::optional<Answer> answer = GetParam().heard.answer;
    openAndReach(purchase.reach, [&] {
        if (!purchase.prepare) return;
        purchase.prepare(service());
        play("wait 30");
    });
    const int64_t purse = servicePurse();
    const int pieces = support::piecesHeld();
    if (answer) support::answerWith(service(), purchase.path, *answer);
    const support::Told told(support::Told::Looking::EveryTick);
    // The word as it shows, which a look at the screenshot checks whole on either screen.
    tapUntilTold(purchase.tap, told);
    shot(nameOf(GetParam()));
    play("wait 230");
    support::answerNormally(service(), purchase.path);
    ASSERT_FALSE(service().received(purchase.path).empty()) << "the purchase, sent";
    for (const service::Request& sent : service().received(purchase.path))
        EXPECT_NE(sent.header("purchase-key"), "")
            << purchase.path
            << " was sent without its key: make its form with .asPurchase() (FormPost) or post it with "
               "HttpManager::Posting::Purchase, so that the service keeps by the key whether it made the purchase, "
               "and the read after a lost answer asks by it";

    const bool refused = answer == Answer::Refusal;
    const bool made = !refused && answer != Answer::ErrorPage;
    const bool unheard = answer && !refused && answer != Answer::Late;
    const bool cameWithTheRead = unheard && made && purchase.comesWithTheReadAfter;
    EXPECT_EQ(servicePurse() < purse, made) << "the service made the purchase";
    const bool toldNotMade = unheard && !made && purchase.notMadeWord;
    EXPECT_EQ(told.count(LL(purchase.unheardWord)), unheard && !cameWithTheRead && !toldNotMade ? 1 : 0)
        << "that it may have gone through";
    if (purchase.notMadeWord) {
        EXPECT_EQ(told.count(LL(purchase.notMadeWord)), toldNotMade ? 1 : 0) << "never made";
    }
    if (cameWithTheRead) play("wait-for text \"" + LL("popup_received_title") + "\"");
    EXPECT_EQ(told.count(support::kRefusalWords), refused ? 1 : 0) << "the service's refusal in its words";
    EXPECT_EQ(told.count(LL("goumaishibai")), 0) << "that it failed";
    for (const std::string& words : support::networkWords())
        EXPECT_EQ(told.count(words), 0) << "the network's words: " << words;
    EXPECT_EQ(history->GetGold(), serviceGold()) << "the purse, as the service holds it";
    EXPECT_EQ(gamePurse(), servicePurse()) << "the price's goods, as the service holds them";

    if (!purchase.collect.empty()) {
        play(purchase.collect);
        EXPECT_EQ(support::piecesHeld(), pieces + (made ? purchase.pieces : 0)) << "the bag, once collected";
        play(purchase.collect);
        EXPECT_EQ(support::piecesHeld(), pieces + (made ? purchase.pieces : 0)) << "collected again";
    }
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Table, YuanbaoPurchases, testing::ValuesIn(cases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
