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
#include "ui/account/cloud/StoreManager.h"

namespace {

namespace fs = std::filesystem;

using namespace shop_kills;
using support::steps;

constexpr int kLanternToken = 100001, kEmberSeal = 100002;

/// The package menus' mall, on its exchange page.
const std::string kTheMallsExchanges =
    "tap btn_shangCheng\nwait-for view_shangChengUI\nwait 20\ntap btn_duiHuanShangCheng\nwait 20";

/// An exchange paid in special goods, as the player reaches it in a variant that opens it: the Lantern Fair's first,
/// five Healing Herbs for two Lantern Tokens, five times, on the mall's exchange page, unless it says otherwise.
struct Exchange {
    const char* name;
    const char* variant;
    const char* path = "/siexchange/exchange";
    const Saves* saves = &kPackageSaves;
    /// From the story's menu to the screen that lists the exchange.
    std::string reach = kTheMallsExchanges;
    /// The taps that exchange once, from that list.
    std::string exchange = "tap item_exchangeEntry[0]/btn_duiHuan\nwait 10\ntap view_duiHuanErJi/btn_queDing";
    /// The list's words of the goods held and of the exchanges left, "{held}" and "{left}" for what the service holds
    /// of them.
    std::string heldWords = "wait-for node item_exchangeEntry[0]/list_xiaoHao text {held}/2";
    std::string leftWords = "expect node item_exchangeEntry[0]/text_shengYuShuLiang text {left}";
    /// What the player is told of an exchange made, and of one that the limit refuses.
    const char* madeWord = "Exchanged.";
    const char* refusedWord = "";
    /// From the list back to the story's menu, and Collect All of what waits in the mall, from there.
    std::string leave = "tap btn_fanHui\nwait 30";
    std::string collect = kTheMallsCollectAll;
    /// The goods that pay, what the service holds of them before, and the price of one exchange.
    int currency = kLanternToken, held = 10, price = 2;
    /// The mall's goods that an exchange counts as bought, and the pieces that it brings to the bag.
    int goods = 21, pieces = 5;
    /// How many exchanges the limit allows.
    int limit = 5;
    /// Whether the list learns what is left of the limit only from an exchange's answer, as the world boss's shop
    /// does: until then it offers the whole limit, which the service still keeps.
    bool leftLearnedByAnExchange = false;
    /// Where the service counts the exchanges made: its record, and the keys of the activity and of the count in it.
    const char* record = "creditExchanges";
    const char* recordKey = "1";
    const char* recordCount = "1";
};

void PrintTo(const Exchange& exchange, std::ostream* out) {
    *out << exchange.name;
}

/// The mall view's exchanges of a fair, from the older menu's daily tasks.
std::string theMallViewsFair(const char* fair) {
    return steps("mall-view-from-task.play") + fmt::format("\ntap list_shopType text \"{}\"\nwait 20", fair);
}
const std::string kTheMallViewsExchange =
    "tap item_exchangeRow[0]/btn_exchange\nwait-for Button_qd\nwait 10\ntap Button_qd";
const std::string kTheMallViewsLeft = "expect node item_exchangeRow[0]/text_leftTimes text \"Exchanges left: {left}\"";
const std::string kTheMallViewsLeave =
    "if \"Button_qx\" tap Button_qx\nwait 10\ntap btn_close\nwait-for not view_shop\nwait 10\ntap n19[0]\nwait 30";

const Exchange kExchanges[] = {
    {.name = "MallModern", .variant = "modern"},
    {.name = "MallNewest", .variant = "newest"},
    // The activity screen's credits tab, past the bar's scroll.
    {.name = "CreditsTab",
     .variant = "classic",
     .saves = &kOlderSaves,
     .reach = "tap Button_py_0\nwait 60\ndrag tab_button[0] 0 -400\nwait 20\ntap tab_button[8]\nwait-for "
              "ListView_4\nwait 20",
     .exchange = "tap ListView_4/Panel_1[0]/Button_13\nwait 10\ntap FileNode_jifen/Button_qd",
     .heldWords = "wait-for node ListView_4/Panel_1[0]/Panel_0[0] text {held}/2",
     .leftWords = "expect node ListView_4/Panel_1[0]/Text_19 text \"Exchanges left: {left}\"",
     .leave = "tap Button_close\nwait 30",
     .collect = kTheOffersCollectAll},
    {.name = "MallViewLanternFair",
     .variant = "tasks",
     .saves = &kOlderSaves,
     .reach = theMallViewsFair("Lantern Fair"),
     .exchange = kTheMallViewsExchange,
     .heldWords = "wait-for node item_exchangeRow[0]/list_coast text {held}/2",
     .leftWords = kTheMallViewsLeft,
     .leave = kTheMallViewsLeave,
     .collect = kTheOffersCollectAll},
    // The Ember Market's Elixir for one token, taken once: a second tap is refused.
    {.name = "MallViewEmberMarket",
     .variant = "tasks",
     .saves = &kOlderSaves,
     .reach = theMallViewsFair("Ember Market"),
     .exchange = kTheMallViewsExchange,
     .heldWords = "wait-for node item_exchangeRow[0]/list_coast text {held}/1",
     .leftWords = kTheMallViewsLeft,
     .refusedWord = "That many exchanges are not left.",
     .leave = kTheMallViewsLeave,
     .collect = kTheOffersCollectAll,
     .price = 1,
     .goods = 22,
     .pieces = 1,
     .limit = 1,
     .recordKey = "2"},
    // The world boss's supplies: two Clear Salves for ten Ember Seals, three times a day.
    {.name = "BossSupplies",
     .variant = "newest",
     .path = "/buyCurrencyShop",
     .reach = "tap btn_shiJieBoss\nwait-for node pb_wb_hp text \"200000/200000\"\nwait 30\ntap view_paiming/n1\n"
              "wait-for n45\nwait 10\ntap n45 text Supplies\nwait 10",
     .exchange = "tap n45 text \"Clear Salve\"\nwait-for n45/n3/n20\nwait 10\ntap n45/n3/n20",
     .heldWords = "wait-for node n45/n9/text_yuanBaoShu text {held}",
     .leftWords = "expect node n45 text \"Left {left}/3\"",
     .madeWord = "Bought.",
     .leave = "if \"view_erJi\" tap btn_queDing\nwait 10\ntap n27\nwait 30\ntap view_wb_main/n27\nwait 30",
     .currency = kEmberSeal,
     .held = 100,
     .price = 10,
     .goods = 24,
     .pieces = 2,
     .limit = 3,
     .leftLearnedByAnExchange = true,
     .record = "shopExchange",
     .recordCount = "extimes"},
};

/// What the account, the only one of the service, holds of the exchange: the goods that pay, the goods counted as
/// bought, and the exchanges counted made.
struct Holds {
    int64_t currency = -1, bought = -1, made = -1;
};

Holds holdsOf(service::Service& service, const Exchange& exchange) {
    Holds holds;
    service.withStore([&](service::Store& store) {
        ASSERT_EQ(service::RowsForTests(store).allAccounts().size(), 1u) << "one account, the device's";
        const service::Json& account = service::RowsForTests(store).allAccounts().begin().value();
        holds.currency = service::specialGoodsOf(account, exchange.currency);
        holds.bought = service::purchasesOf(account, exchange.goods);
        const service::Json record = account.value(exchange.record, service::Json::object());
        const service::Json kept = record.value(exchange.recordKey, service::Json::object());
        holds.made = kept.is_object() ? kept.value(exchange.recordCount, int64_t{0}) : 0;
    });
    return holds;
}

class ExchangeKilledWhileOut : public support::RunningGame,
                               public testing::WithParamInterface<std::tuple<Exchange, DeviceFiles>> {
protected:
    ExchangeKilledWhileOut() : RunningGame(Setup{.variant = std::get<0>(GetParam()).variant, .launch = false}) {}
};

// The game saved at the story's menu and started again from that save, with special goods at the service; the player
// taps an exchange, the service makes it and holds its answer, and the game is killed while it waits. The next start,
// with the device's files kept or removed, loads the same save: the list shows the goods and the exchanges left as the
// service holds them, a second exchange is made or refused as the limit says, in the service's words, and what the
// exchanges brought reaches the bag once, after Collect All twice. The service has taken the price of each exchange
// made once, and counts each once.
TEST_P(ExchangeKilledWhileOut, TheNextStartShowsWhatTheServiceMadeAndBringsItsGoodsOnce) {
    const auto& [exchange, files] = GetParam();
    const support::TempDir firstSave;
    ASSERT_NO_FATAL_FAILURE(savedAtTheMenu(
        data.path(), exchange.variant, *exchange.saves,
        [&](service::Store& store, const std::string& token) {
            service::RowsForTests(store).accounts()[token]["specialGoods"][std::to_string(exchange.currency)] =
                exchange.held;
        },
        firstSave.path()));
    // The service has made the exchange and holds its answer: the game waits for it, and is killed.
    ASSERT_NO_FATAL_FAILURE(killedWhileOut(data.path(), exchange.variant, *exchange.saves, exchange.path,
                                           exchange.reach + "\n" + exchange.exchange, [&](service::Service& holding) {
                                               const Holds made = holdsOf(holding, exchange);
                                               ASSERT_EQ(made.currency, exchange.held - exchange.price)
                                                   << "the service made the exchange";
                                               ASSERT_EQ(made.made, 1);
                                           }));
    befall(files, data.path());

    const bool again = exchange.limit > 1;
    const int made = again ? 2 : 1;
    {
        service::Service next(support::serviceOfRunsOn(data.path(), exchange.variant));
        ASSERT_TRUE(next.start());
        const auto shown = [&](int exchanges) {
            const auto words = [&](const std::string& shape) {
                return fmt::format(fmt::runtime(shape), fmt::arg("held", exchange.held - exchanges * exchange.price),
                                   fmt::arg("left", exchange.limit - exchanges));
            };
            const bool leftKnown = exchanges > 1 || !exchange.leftLearnedByAnExchange;
            return words(exchange.heldWords) + (leftKnown ? "\n" + words(exchange.leftWords) : "");
        };
        const std::string word = again ? exchange.madeWord : exchange.refusedWord;
        const support::GameRun run = support::runGame(
            exchange.variant, data.path(),
            fmt::format("{}\n{}\n{}\n{}\nwait-for text \"{}\"\nwait 30\n{}\n{}\n{}\n{}\n{}", exchange.saves->load,
                        exchange.reach, shown(1), exchange.exchange, word, shown(made), exchange.leave,
                        exchange.collect, exchange.collect, exchange.saves->save),
            next.address());
        EXPECT_TRUE(run.passed) << run.output;
        EXPECT_EQ(next.received(exchange.path).size(), 1u) << "the second exchange, made or refused by the service";
        next.stop();
        const Holds holds = holdsOf(next, exchange);
        EXPECT_EQ(holds.currency, exchange.held - made * exchange.price) << "the price of each exchange, once";
        EXPECT_EQ(holds.made, made) << "the exchanges counted made";
        EXPECT_EQ(holds.bought, made) << "the goods counted bought";
    }

    launch();
    EXPECT_EQ(piecesSavedInSlotOneOf(data.path()) - piecesSavedInSlotOneOf(firstSave.path()), made * exchange.pieces)
        << "the goods of each exchange, once";
}

INSTANTIATE_TEST_SUITE_P(Exchanges, ExchangeKilledWhileOut,
                         testing::Combine(testing::ValuesIn(kExchanges), testing::ValuesIn(kDeviceFiles)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", std::get<0>(info.param).name, std::get<1>(info.param).name);
                         });

}  // namespace
