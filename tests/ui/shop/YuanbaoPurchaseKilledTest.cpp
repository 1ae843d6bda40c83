#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "KilledAtTheShop.h"
#include "platform/engine/system/FileUtils.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ServiceHolds.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

namespace fs = std::filesystem;
using namespace shop_kills;
using support::steps;

/// How the goods that the service made reach the player once its answer was never heard.
enum class Reach {
    /// They wait in the mall, whose Collect All brings them.
    InTheMall,
    /// The service owes them, and a receipt that the next start fetches brings them by itself.
    ByAReceipt,
    /// They are the ledger's, which the screen's next read brings, and Collect All then.
    WithTheNextRead,
};

/// The tower's list, by its button, to the floors of the first tower, on the floor named.
std::string theTowersFloors(const char* floor) {
    return fmt::format(
        "tap btn_tower\nwait-for view_TowerMainUI\nwait 30\ntap 210 300\nwait-for node n12 text \"{}\"\nwait 30",
        floor);
}
/// The activity centre's lucky wheel, by the menu bar's button.
const std::string kTheCentresWheel =
    "tap btn_huoDong\nwait-for text \"The beacons are lit again\"\nwait 20\ntap btn_xinYunZhuanPan\nwait-for text "
    "\"Wheel of the March\"\nwait 20";
/// The older menu's activity screen.
const std::string kTheActivityScreen = "tap Button_py_0\nwait 60";

/// A purchase paid in yuanbao, as the player reaches it in a variant that opens it.
struct YuanbaoPurchase {
    const char* name;
    const char* variant;
    const char* path;
    const Saves* saves = &kPackageSaves;
    /// From the story's menu to the tap that buys, and the tap.
    std::string reach, tap;
    Reach reaches = Reach::ByAReceipt;
    /// The next start's steps from the story's menu and back to it: the screen showing what is left of the purchase
    /// as the service holds it, and what brings its goods.
    std::string again;
    /// The pieces of goods that the purchase brings to the bag.
    int pieces = 1;
    /// What the account holds before the purchase, where the player's road alone does not lead to it.
    void (*prepare)(service::Store&, const std::string& token) = nullptr;
};

void PrintTo(const YuanbaoPurchase& purchase, std::ostream* out) {
    *out << purchase.name;
}

/// The wheel's tickets spent before, so that its draws are paid in yuanbao.
void theWheelsTicketsSpent(service::Store& store, const std::string& token) {
    service::RowsForTests(store).accounts()[token]["luckyDraw"]["1"]["tickets"] = 0;
}

/// Six yuan paid before, which reach the first VIP level, whose gift is sold.
void sixYuanPaid(service::Store& store, const std::string& token) {
    store.order(token, "paid-before") = {{"price", 600}, {"paid", true}};
}

const YuanbaoPurchase kPurchases[] = {
    // Five Healing Herbs of the mall, which wait there until Collect All.
    {.name = "MallHerbs",
     .variant = "modern",
     .path = "/buyCurrencyShop",
     .reach = "tap btn_shangCheng\nwait-for view_shangChengUI\nwait 20\ntap text \"Healing Herb\"\nwait 5",
     .tap = "tap btn_gouMai",
     .reaches = Reach::InTheMall,
     .again = kTheMallsCollectAll + "\n" + kTheMallsCollectAll,
     .pieces = 5},
    // Two of the mall view's second goods, from the older menu's daily tasks, which its card collects.
    {.name = "MallView",
     .variant = "tasks",
     .path = "/buyShopItem",
     .saves = &kOlderSaves,
     .reach = steps("mall-view-from-task.play") +
              "\ntap item_goldMallGood[1]/view_forSale/btn_buy\nwait-for view_buy\nwait 10\ntap btn_plus\nwait 5",
     .tap = "tap btn_confirm",
     .reaches = Reach::InTheMall,
     .again = steps("mall-view-from-task.play") +
              "\nwait 30\nif \"item_goldMallGood[0]/btn_lingqu\" tap item_goldMallGood[0]/btn_lingqu\nwait 60\n"
              "if \"Button_qx\" tap Button_qx\nwait 10\ntap btn_close\nwait-for not view_shop\nwait 10\ntap "
              "n19[0]\nwait 30",
     .pieces = 2},
    // The daily tasks' quartermaster's crate, a task bought with yuanbao once a day.
    {.name = "DailyTaskCrate",
     .variant = "newest",
     .path = "/completedaytaskgoldgift",
     .reach = "tap btn_renWuHuoDong\nwait-for text \"Reach a new scene of the story\"\nwait 20\ntap text Growth\n"
              "wait-for text \"Buy the quartermaster's crate\"\ntap text Buy\nwait-for n22\nwait 10",
     .tap = "tap n22/n3",
     .again = "tap btn_renWuHuoDong\nwait-for text \"Reach a new scene of the story\"\nwait 20\ntap text Growth\n"
              "wait 20\nexpect node n17/item_task[2] text \"Buy the quartermaster's crate\"\nexpect node "
              "n17/item_task[2]/n13 text Claimed\ntap n19[0]\nwait 30"},
    // A draw of the activity centre's wheel once its tickets are spent.
    {.name = "WheelDraw",
     .variant = "modern",
     .path = "/userdraw",
     .reach = kTheCentresWheel,
     .tap = "tap n8/n15",
     .again = kTheCentresWheel +
              "\nexpect node n8/n1/text_yuanBaoShu text 0\nexpect node n8/n2/text_yuanBaoShu text 10\ntap "
              "view_huoDongUI/n4[0]\nwait 20",
     .pieces = 10,
     .prepare = theWheelsTicketsSpent},
    // The sweep of the tower's first floor.
    {.name = "TowerSweep",
     .variant = "newest",
     .path = "/setTowerWarSweep",
     .reach = theTowersFloors("Floor 1: The Gate") + "\ntap n25\nwait-for text \"Spend\"\nwait 20",
     .tap = "tap btn_queDing",
     // Swept, the first floor is behind the player.
     .again = theTowersFloors("Floor 2: The Stair") + "\ntap n23\nwait 10\ntap n4\nwait 10"},
    // The gift of the first VIP level, sold once.
    {.name = "VipGift",
     .variant = "modern",
     .path = "/exchangevipgift",
     .reach = "tap btn_vip\nwait-for text \"A second save in the cloud.\"\nwait 20\ntap Button_gift[0]\nwait-for "
              "Button_qd\nwait 10",
     .tap = "tap Button_qd",
     .again = "tap btn_vip\nwait-for text \"A second save in the cloud.\"\nwait 20\nexpect node Button_gift[0] text "
              "Bought\ntap Button_gift[0]\nwait 10\nexpect not Button_qd\ntap Button_close\nwait 10",
     .prepare = sixYuanPaid},
    // The bag's Supply Crate, a pick bought with yuanbao beside the free one: two elixirs and three waters.
    {.name = "SupplyCratePickBought",
     .variant = "modern",
     .path = "/openOptionalBox",
     .reach = "tap btn_beiBao\nwait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\ntap curio_430001\nwait 5\n"
              "tap btn_open\nwait-for view_ziXuanLiBao\nwait 10\ntap item_choice[0]/n2\nwait 2\ntap n10\nwait 2\ntap "
              "n12/btn_queDing\nwait 2\ntap item_choice[1]/n2\nwait 5",
     .tap = "tap btn_queDing",
     .again = "tap btn_beiBao\nwait-for view_beiBaoUI\nwait 20\ntap btn_zhenBao\nwait 10\n"
              "expect node curio_430001/n2 text 1\ntap btn_fanHui\nwait 30",
     .pieces = 5},
    // The group buy's first item, bought once.
    {.name = "GroupBuy",
     .variant = "classic",
     .path = "/buygroupbuyitem",
     .saves = &kOlderSaves,
     .reach = kTheActivityScreen + "\ntap tab_button[4]\nwait-for Button_gm\nwait 10\ntap "
                                   "ListView_tuangou/Panel_1[0]/Button_gm\nwait-for Button_qd\nwait 10",
     .tap = "tap Button_qd",
     .reaches = Reach::WithTheNextRead,
     .again = kTheActivityScreen +
              "\ntap tab_button[4]\nwait-for Button_gm\nwait 30\ntap ListView_tuangou/Panel_1[0]/Button_gm\nwait 10\n"
              "expect not text \"Buy this?\"\ntap Button_close\nwait 30\n" +
              kTheOffersCollectAll},
    // The activity screen's bargain of the Seal of Rank.
    {.name = "Bargain",
     .variant = "classic",
     .path = "/buydiscountitem",
     .saves = &kOlderSaves,
     .reach = kTheActivityScreen + "\ntap tab_button[5]\nwait-for node ListView_3 text \"Seal of Rank\"\nwait 10\ntap "
                                   "Panel_2[0]/Button_2\nwait 10",
     .tap = "tap Button_QueDing",
     .reaches = Reach::WithTheNextRead,
     .again = kTheActivityScreen +
              "\ntap tab_button[5]\nwait-for node ListView_3 text \"Seal of Rank\"\nwait 30\n"
              "expect node ListView_3/Panel_2[0]/Text_shuliang text 1\ntap Button_close\nwait 30\n" +
              kTheOffersCollectAll},
};

/// What the service holds of the account, the only one, as the player should see it at the next start: its yuanbao,
/// what its ledger counts bought, what it still owes, and the receipts that it took and holds until a save holds their
/// goods.
struct Holds {
    int64_t gold = -1;
    service::Json bought;
    int64_t owed = -1, heldReceipts = -1;
};

Holds holdsOf(service::Service& service) {
    Holds holds;
    service.withStore([&](service::Store& store) {
        ASSERT_EQ(service::RowsForTests(store).allAccounts().size(), 1u) << "one account, the device's";
        const service::Json& account = service::RowsForTests(store).allAccounts().begin().value();
        holds.gold = service::goldOf(account);
        holds.bought = account.value("purchases", service::Json::object());
        holds.heldReceipts = 0;
        for (const service::Json& receipt : account.value("receiptsTaken", service::Json::array()))
            holds.heldReceipts += receipt.value("held", false);
    });
    holds.owed = support::stillOwed(service);
    return holds;
}

class YuanbaoPurchaseKilled : public support::RunningGame,
                              public testing::WithParamInterface<std::tuple<YuanbaoPurchase, DeviceFiles>> {
protected:
    YuanbaoPurchaseKilled() : RunningGame(Setup{.variant = std::get<0>(GetParam()).variant, .launch = false}) {}
};

// The game saved at the story's menu and started again from that save; the player taps a purchase paid in yuanbao, the
// service makes it and holds its answer, and the game is killed while it waits. The next start, with the device's files
// kept or removed, loads the same save: the purse shows the yuanbao that the service holds, the screen what is left of
// the purchase as the service holds it, and the goods reach the bag once, which a save then holds once. The service
// sold nothing more, owes nothing, and its ledger counts the purchase once.
TEST_P(YuanbaoPurchaseKilled, TheNextStartShowsWhatTheServiceHoldsAndBringsTheGoodsOnce) {
    const auto& [purchase, files] = GetParam();
    const support::TempDir firstSave;
    int64_t goldBefore = 0;
    ASSERT_NO_FATAL_FAILURE(savedAtTheMenu(
        data.path(), purchase.variant, *purchase.saves,
        [&](service::Store& store, const std::string& token) {
            if (purchase.prepare) purchase.prepare(store, token);
            goldBefore = service::goldOf(service::RowsForTests(store).accounts()[token]);
        },
        firstSave.path()));
    Holds made;
    // The service has made the purchase and holds its answer: the game waits for it, and is killed.
    ASSERT_NO_FATAL_FAILURE(killedWhileOut(data.path(), purchase.variant, *purchase.saves, purchase.path,
                                           purchase.reach + "\n" + purchase.tap, [&](service::Service& holding) {
                                               made = holdsOf(holding);
                                               ASSERT_LT(made.gold, goldBefore) << "the service made the purchase";
                                           }));
    befall(files, data.path());

    {
        service::Service next(support::serviceOfRunsOn(data.path(), purchase.variant));
        ASSERT_TRUE(next.start());
        std::string arrived = "wait 120";
        if (purchase.reaches == Reach::ByAReceipt) {
            const std::string words = support::bakedWords(purchase.variant, "owed_goods_arrived");
            arrived = fmt::format("wait-for text \"{}\"\nwait 30", words.substr(0, words.find("%s")));
        }
        const support::GameRun run =
            support::runGame(purchase.variant, data.path(),
                             fmt::format("{}\n{}\nexpect gold {}\n{}\nexpect gold {}\n{}", purchase.saves->load,
                                         arrived, made.gold, purchase.again, made.gold, purchase.saves->save),
                             next.address());
        EXPECT_TRUE(run.passed) << run.output;
        EXPECT_EQ(next.received(purchase.path).size(), 0u) << "nothing bought again";
        next.stop();
        const Holds holds = holdsOf(next);
        EXPECT_EQ(holds.gold, made.gold) << "the price, once";
        EXPECT_EQ(holds.bought, made.bought) << "the ledger's purchases, once each";
        EXPECT_EQ(holds.owed, 0) << "the service owes nothing more";
        EXPECT_EQ(holds.heldReceipts, 0) << "a save holds what the receipts brought";
    }
    const service::Json kept = service::Json::parse(
        engine::FileUtils::readText((data.path() / "owed_receipts.json").string()).value_or("[]"), nullptr, false);
    EXPECT_TRUE(kept.is_array() && kept.empty()) << "no receipt waits: " << kept.dump();

    launch();
    EXPECT_EQ(piecesSavedInSlotOneOf(data.path()) - piecesSavedInSlotOneOf(firstSave.path()), purchase.pieces)
        << "the purchase's goods, once";
}

INSTANTIATE_TEST_SUITE_P(Purchases, YuanbaoPurchaseKilled,
                         testing::Combine(testing::ValuesIn(kPurchases), testing::ValuesIn(kDeviceFiles)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param).name);
                         });

}  // namespace
