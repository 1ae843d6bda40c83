#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/PopGift.h"

namespace {

constexpr int kGold = 100000, kCoursersSpurs = 19, kElixir = 22, kSealOfRank = 25, kIronroot = 28,
              kLanternToken = 100001, kLanternChest = 400001;

/// A money purchase of the sample: the way to its button from the story's menu, what the payment's question names, the
/// goods that arrive (gold id to count) and the goods id of its order, under which the ledger and the service count it.
struct Sale {
    const char* name;
    const char* variant;
    const char* reach;
    const char* button;
    const char* question;
    const char* said;  ///< After the payment; empty for a hand-drawn screen, whose words are no labels.
    std::map<int, int> arrives;
    int goldId;
    void (*before)() = nullptr;
    /// In place of a tap on `button`, for a hand-drawn screen.
    void (*press)() = nullptr;
    /// Purchases that earn what the goods ask for first, from the story's menu and back, and their goods ids.
    const char* earn = "";
    std::vector<int> earnedWith = {};
};

/// The direct shop's chest is for the third rank of VIP, 98 yuan: both month cards, paid for through the shop.
constexpr const char* kPayToVip3 =
    "tap btn_chongZhi\nwait-for btn_yueKa\nwait 20\ntap btn_yueKa\nwait-for btn_yueKa1\nwait 20\n"
    "tap btn_yueKa1/load_tuPian\nwait 10\ntap view_yueKaGouMai/btn_gouMai\nwait-for text \"A test payment\"\nwait 10\n"
    "tap Button_qd\nwait-for text \"Bought: Silver Month Card\"\nwait 90\n"
    "tap btn_yueKa2/load_tuPian\nwait 10\ntap view_yueKaGouMai/btn_gouMai\nwait-for text \"A test payment\"\nwait 10\n"
    "tap Button_qd\nwait-for text \"Bought: Gold Month Card\"\nwait 90\n"
    "tap btn_fanHui\nwait-for btn_chongZhi\nwait 30";

StoreInfoScreen* store = nullptr;

void openTheImmortalShop() {
    store = Chess::getInstance()->open<StoreInfoScreen>(StoreInfoScreen::kImmortalTab, false);
}

/// Its first row is a free gift, its second the five elixirs.
void buyTheElixirs() {
    store->onCellPressed(1, store::OfferState::Buy);
}

/// The pop-up gifts show from the third stage on.
void popGifts() {
    history->game_scene = 2;
    modConst->POP_GIFT = 1;
    PopGift::getInstance()->refreshPopGift();
}

/// Gifts' third pack, the Courser's Spurs with the Rider's Bonus of the pay gifts, bought in a variant that shows
/// Gifts: the pack, its bonus's elixir and its lantern tokens all arrive.
Sale ridersPackOfGifts(const char* name, const char* variant) {
    return {name,
            variant,
            "tap Button_lb\nwait-for button_goumai\nwait 50\ntap button_page3\nwait 5",
            "button_goumai",
            "Buy Courser's Spurs for 18 yuan?",
            "Bought: ",
            {{kCoursersSpurs, 1}, {kElixir, 1}, {kLanternToken, 10}},
            1003};
}

const Sale kSales[] = {
    {"RechargeFiveElixirs",
     "modern",
     "tap btn_chongZhi\nwait-for text \"Elixir x5\"\nwait 20\ntap text \"Elixir x5\"\nwait 10",
     "btn_gouMai",
     "Buy Elixir x5 for 6 yuan?",
     "Bought: Elixir x5. It is in your bag.",
     {{kElixir, 5}},
     1001},
    {"RechargeIronroots",
     "modern",
     "tap btn_chongZhi\nwait-for text \"Ironroot x3\"\nwait 20\ntap text \"Ironroot x3\"\nwait 10",
     "btn_gouMai",
     "Buy Ironroot x3 for 12 yuan?",
     "Bought: Ironroot x3. It is in your bag.",
     {{kIronroot, 3}},
     1002},
    {"RechargeRidersBonus",
     "modern",
     "tap btn_chongZhi\nwait-for text \"Rider's Bonus\"\nwait 20\ntap text \"Rider's Bonus\"\nwait 10",
     "btn_gouMai",
     "Buy Rider's Bonus for 18 yuan?",
     "Bought: Rider's Bonus. It is in your bag.",
     {{kCoursersSpurs, 1}, {kElixir, 1}, {kLanternToken, 10}},
     1003},
    {"SilverMonthCard",
     "modern",
     "tap btn_chongZhi\nwait-for btn_yueKa\nwait 20\ntap btn_yueKa\nwait-for btn_yueKa1\nwait 20\n"
     "tap btn_yueKa1/load_tuPian\nwait 10",
     "view_yueKaGouMai/btn_gouMai",
     "Buy Silver Month Card for 30 yuan?",
     "Bought: Silver Month Card. What it gives at once is in your bag; collect its goods of each day on the Month "
     "Cards page.",
     {{kElixir, 2}},
     1101},
    {"GoldMonthCard",
     "modern",
     "tap btn_chongZhi\nwait-for btn_yueKa\nwait 20\ntap btn_yueKa\nwait-for btn_yueKa2\nwait 20\n"
     "tap btn_yueKa2/load_tuPian\nwait 10",
     "view_yueKaGouMai/btn_gouMai",
     "Buy Gold Month Card for 68 yuan?",
     "Bought: Gold Month Card. What it gives at once is in your bag; collect its goods of each day on the Month "
     "Cards page.",
     {{kSealOfRank, 1}},
     1102},
    {"LimitedPackOffers",
     "classic",
     "tap Button_xglb\nwait-for Text_icon_name\nwait 50",
     "Button_23",
     "Buy Daily Elixirs for 6 yuan?",
     "Bought: Daily Elixirs. It is in your bag.",
     {{kElixir, 2}, {kLanternToken, 5}},
     2001},
    {"LimitedPackPacks",
     "packs",
     "tap Button_xglb\nwait-for Text_icon_name\nwait 50",
     "Button_23",
     "Buy Daily Elixirs for 6 yuan?",
     "Bought: Daily Elixirs. It is in your bag.",
     {{kElixir, 2}, {kLanternToken, 5}},
     2001},
    {"DirectShopChest",
     "newest",
     "tap btn_chongZhi\nwait-for text \"Traveller's Pack\"\nwait 20\ntap btn_xianGouLiBao\nwait-for text \"Captain's "
     "Chest\"\n"
     "wait 20\ntap text \"Captain's Chest\"\nwait 10",
     "btn_gouMai",
     "Buy Captain's Chest for 12 yuan?",
     "Bought: Captain's Chest. It is in your bag.",
     {{kSealOfRank, 1}, {kLanternToken, 20}},
     2002,
     nullptr,
     nullptr,
     kPayToVip3,
     {1101, 1102}},
    {"ImmortalShopElixirs",
     "classic",
     "wait 40",
     "",
     "Buy Elixir x5 for 6 yuan?",
     "",
     {{kElixir, 5}},
     1001,
     openTheImmortalShop,
     buyTheElixirs},
    {"ImmortalShopElixirsOldest",
     "oldest",
     "wait 40",
     "",
     "Buy Elixir x5 for 6 yuan?",
     "",
     {{kElixir, 5}},
     1001,
     openTheImmortalShop,
     buyTheElixirs},
    {"RecommendedPack",
     "packs",
     "tap Button_lb\nwait-for button_goumai\nwait 50",
     "button_goumai",
     "Buy Elixir x5 for 6 yuan?",
     "Bought: Elixir x5. It is in your bag.",
     {{kElixir, 5}},
     1001},
    ridersPackOfGifts("RidersPackGifts", "classic"),
    ridersPackOfGifts("RidersPackGiftsOldest", "oldest"),
    {"ElixirFund",
     "modern",
     "tap btn_huoDong\nwait-for btn_jijin\nwait 20\ntap btn_jijin\nwait-for node n17/n2 text \"Elixir Fund\"\nwait 10",
     "n26",
     "Buy Elixir Fund for 30 yuan?",
     "Bought: Elixir Fund.",
     {},
     1010},
    {"IronFund",
     "modern",
     "tap btn_huoDong\nwait-for btn_jijin\nwait 20\ntap btn_jijin\nwait-for node n17/n2 text \"Iron Fund\"\nwait 10\n"
     "tap n17/n2 text \"Iron Fund\"\nwait 20",
     "n26",
     "Buy Iron Fund for 18 yuan?",
     "Bought: Iron Fund.",
     {},
     1011},
    {"DailyTaskChest",
     "newest",
     "tap btn_renWuHuoDong\nwait-for text \"Buy the chest of five elixirs\"\nwait 20",
     "n17/item_task[1]/n20",
     "Buy Elixir x5 for 6 yuan?",
     "Bought: Elixir x5. It is in your bag.",
     {{kElixir, 5}},
     1001},
    {"TreasureHuntChest",
     "modern",
     "tap btn_xunLongTanBao\nwait-for view_xunLongTanBaoUI\nwait 30\ntap list_acts/item_tab[2]\nwait 10\n"
     "tap text \"Lantern Chest\"\nwait 10",
     "btn_zhigou",
     "Buy Lantern Chest for 6 yuan?",
     "Lantern Chest",
     {{kLanternChest, 1}},
     1201},
    {"PopUpFirstPurchase",
     "newest",
     "wait-for view_liBao/btn_buy\nwait 20",
     "view_liBao/btn_buy",
     "Buy Ironroot x3 for 12 yuan?",
     "Bought: Ironroot x3. It is in your bag.",
     {{kIronroot, 3}},
     1002,
     popGifts},
    {"MallViewSecretPouch",
     "newest",
     "mall-view\nwait-for view_shop\ntap text \"Secret Pouch\"\nwait 20",
     "item_secretGood[1]/view_forSale/btn_buy",
     "Buy Elixir x5 for 6 yuan?",
     "Bought: Elixir x5. It is in your bag.",
     {{kElixir, 5}},
     1001},
};

void PrintTo(const Sale& sale, std::ostream* out) {
    *out << sale.name;
}

/// What the player holds: items and special goods by gold id, and the gold.
std::map<int, int> bag() {
    std::map<int, int> held;
    for (int index = 0; index < static_cast<int>(qvData->dicItem.rows().size()); ++index)
        if (const int n = qvData->getGoodCountFromBagByGoldId(index + 1)) held[index + 1] = n;
    for (const auto& piece : history->goods) ++held[piece->GetGoodID() + 1];
    for (const auto& [id, count] : qvData->specialItemCounts)
        if (count) held[id] = count;
    held[kGold] = history->GetGold();
    return held;
}

std::map<int, int> gained(const std::map<int, int>& before, const std::map<int, int>& after) {
    std::map<int, int> gains;
    for (const auto& [id, count] : after)
        if (const int was = before.contains(id) ? before.at(id) : 0; count != was) gains[id] = count - was;
    for (const auto& [id, count] : before)
        if (!after.contains(id)) gains[id] = -count;
    return gains;
}

std::string questionShowing() {
    for (engine::Node* node : play::visibleNodes())
        if (const auto* label = dynamic_cast<const engine::Label*>(node);
            label && label->getString().find("A test payment") != std::string::npos)
            return label->getString();
    return "";
}

class PurchaseGoods : public support::RunningGame, public testing::WithParamInterface<Sale> {
protected:
    PurchaseGoods() : RunningGame(Setup{.variant = GetParam().variant}) {}

    service::Json account() {
        service::Json found;
        service().withStore([&](service::Store& store) {
            for (const auto& [token, one] : service::RowsForTests(store).allAccounts().items())
                if (one.contains("orders") || one.contains("paidOrders")) found = one;
        });
        return found;
    }
};

// What the question names is what the player is told of after and what arrives, on the device and in the service's
// account, and the order, the ledger and the service count the goods of the screen that sold them. A new playthrough
// of the account collects again only goods of the bag, never another shop's.
TEST_P(PurchaseGoods, TheQuestionTheBagTheLedgerAndTheServiceAgree) {
    const Sale& sale = GetParam();
    startNewGame();
    chess().open<RedeScreen>();
    play(
        "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
        "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 30");
    if (sale.before) sale.before();
    play(sale.earn);
    const size_t ordersBefore = service().received("/recordpayinfo2017").size();
    play(sale.reach);
    play("wait 60");
    const auto held = bag();
    const int counted = qvData->accountBuy->GetPayTimes(sale.goldId);
    if (sale.press) sale.press();
    play((sale.press ? std::string() : "tap " + std::string(sale.button) + "\n") +
         "wait-for text \"A test payment\"\nwait 10");
    EXPECT_EQ(questionShowing().substr(0, questionShowing().find('\n')), sale.question);
    play(*sale.said ? "tap Button_qd\nwait-for text \"" + std::string(sale.said) + "\"\nwait 210"
                    : "tap Button_qd\nwait 240");

    std::map<int, int> arrives = sale.arrives;
    EXPECT_EQ(gained(held, bag()), arrives);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(sale.goldId), counted + 1) << "the ledger counts the goods sold";
    const auto orders = service().received("/recordpayinfo2017");
    ASSERT_EQ(orders.size(), ordersBefore + 1);
    EXPECT_EQ(orders.back().field("goldID"), std::to_string(sale.goldId));
    const service::Json kept = account();
    EXPECT_EQ(service::purchasesOf(kept, sale.goldId), 1);
    for (const auto& [id, count] : arrives) {
        const int was = held.contains(id) ? held.at(id) : 0;
        if (id > kGold) {
            EXPECT_EQ(service::specialGoodsOf(kept, id), was + count);
        }
    }

    startNewGame();
    std::map<int, int> again;
    for (const goods_collect::Waiting& waiting : goods_collect::waitingCatalogueGoods())
        if (std::ranges::find(sale.earnedWith, waiting.goods->id) == sale.earnedWith.end())
            again[waiting.goods->goodIndex + 1] += waiting.goods->num * waiting.count;
    // The goods item of the order, never its bonus, nor a shop's goods that it was not.
    std::map<int, int> own;
    const QvGoodItem* goods = qvData->gamePay->getGoodCharge()->getGoodItemById(sale.goldId);
    if (goods && qvData->dicItem.find(goods->goodIndex)) own[goods->goodIndex + 1] = goods->num;
    EXPECT_EQ(again, own) << "collected again in a new playthrough";
    for (const auto& [id, count] : again) EXPECT_LE(count, arrives[id]) << id << " arrived as it is collected again";
}

INSTANTIATE_TEST_SUITE_P(Sales, PurchaseGoods, testing::ValuesIn(kSales),
                         [](const testing::TestParamInfo<Sale>& info) { return std::string(info.param.name); });

}  // namespace
