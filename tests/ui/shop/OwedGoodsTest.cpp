#include <map>
#include <ostream>
#include <string>

#include "data/ChessData.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "scenes/RedeScreen.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

namespace {

constexpr int kCoursersSpurs = 19, kElixir = 22;
/// The goods that the three packs of Gifts and the daily pack of Offers are counted under: the Elixir Pack, the Rider's
/// Pack, the Rider's Bonus's elixir (the mall's single one) and the Daily Elixirs.
constexpr int kElixirPack = 1001, kRidersPack = 1003, kBonusElixir = 22, kDailyElixirs = 2001;
constexpr int kOwed[] = {kElixirPack, kRidersPack, kBonusElixir, kDailyElixirs};
/// What the Daily Elixirs' bonus gives the account with each purchase.
constexpr int kLanternToken = 100001, kDailyBonusTokens = 5;

/// How the player comes to a playthrough that has not received what he paid for.
enum class Road { LoadOlderSave, NewGame };

struct Case {
    const char* name;
    const char* variant;
    Road road;
    int width = 1350, height = 600;
};

void PrintTo(const Case& given, std::ostream* out) {
    *out << given.name;
}

const Case kCases[] = {
    {"ClassicLoad", "classic", Road::LoadOlderSave}, {"ClassicLoadTall", "classic", Road::LoadOlderSave, 1024, 768},
    {"OldestLoad", "oldest", Road::LoadOlderSave},   {"OldestNewGameTall", "oldest", Road::NewGame, 1024, 768},
    {"ClassicNewGame", "classic", Road::NewGame},
};

constexpr const char* kPay = "wait-for text \"A test payment\"\nwait 10\ntap Button_qd\nwait 150\n";

std::map<int, int> bag() {
    std::map<int, int> held;
    for (int index = 0; index < static_cast<int>(qvData->dicItem.rows().size()); ++index)
        if (const int n = qvData->getGoodCountFromBagByGoldId(index + 1)) held[index + 1] = n;
    for (const auto& piece : history->goods) ++held[piece->GetGoodID() + 1];
    return held;
}

/// A game on the variant and the screen of a case, with the account that the service keeps for it.
class OwedGoodsGame : public support::RunningGame {
protected:
    explicit OwedGoodsGame(const Case& given)
        : RunningGame(Setup{.variant = given.variant, .width = given.width, .height = given.height}) {}

    service::Json account() {
        service::Json found;
        service().withStore([&](service::Store& store) {
            for (const auto& [token, one] : service::RowsForTests(store).allAccounts().items())
                if (one.contains("purchases")) found = one;
        });
        return found;
    }

    /// A new game, by its first talks and choice.
    void toTheStoryMenu() {
        startNewGame();
        chess().open<RedeScreen>();
        play(
            "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
            "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 30");
    }

    /// By the older menu's Save, then back from the slots to the story.
    void saveInSlotOne() {
        play("include " + (support::sourceDir() / "tests/play/steps/save-slot-one-classic.play").string() +
             "\nkey back\nwait 30");
    }

    /// The playthrough that lacks what was bought since the save, or a new one.
    void toAPlaythroughThatLacksIt(Road road) {
        if (road == Road::LoadOlderSave) {
            play("tap Button_dq\nwait 60\ntap text No.1\nwait 40\ntap Button_qd\nwait 200");
        } else {
            toTheStoryMenu();
        }
    }
};

class OwedGoods : public OwedGoodsGame, public testing::WithParamInterface<Case> {
protected:
    OwedGoods() : OwedGoodsGame(GetParam()) {}
};

// What the player paid for in another playthrough, the packs of Gifts, their bonus and the daily pack of Offers, is
// offered once by Offers' Collect All in one that has not received it: the bag gets it, the ledger's counts and the
// service's receipts agree with the purchases, and a second Collect All finds nothing. Back under the question, or a
// service that stopped before the answer, collects nothing, and a double tap collects once.
TEST_P(OwedGoods, WhatWasPaidForIsCollectedOnceInAPlaythroughThatLacksIt) {
    const Case& given = GetParam();
    toTheStoryMenu();
    if (given.road == Road::LoadOlderSave) saveInSlotOne();
    play(std::string("tap Button_lb\nwait-for button_goumai\nwait 50\ntap button_page1\nwait 5\ntap button_goumai\n") +
         kPay + "tap button_page3\nwait 5\ntap button_goumai\n" + kPay + "tap button_close\nwait 30\n" +
         "tap Button_xglb\nwait-for Text_icon_name\nwait 50\ntap Button_23\n" + kPay + "tap Button_close\nwait 30");
    for (const int goods : kOwed) {
        EXPECT_EQ(qvData->accountBuy->GetPayTimes(goods), 1) << goods;
        EXPECT_EQ(KQDa::getGoodsReceiveNum(goods), 0) << goods << " arrived with its purchase";
    }

    toAPlaythroughThatLacksIt(given.road);
    for (const int goods : kOwed) EXPECT_EQ(KQDa::getGoodsReceiveNum(goods), 1) << goods << " waits";
    std::map<int, int> before = bag();

    play("tap Button_xglb\nwait-for Text_icon_name\nwait 50\ntap Button_1\nwait-for Button_qx\nkey back\nwait 30");
    EXPECT_EQ(bag(), before) << "Back under the question collects nothing";
    const std::string address = service().address();
    play("tap Button_1\nwait-for Button_qx\nwait 10");
    service().stop();
    play("tap Button_qd\nwait 120");
    EXPECT_EQ(bag(), before) << "a service that does not answer gives nothing";
    ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    // A double tap on Collect All and on OK.
    play(
        "tap Button_1\nwait 2\ntap Button_1\nwait-for Button_qx\nwait 10\ntap Button_qd\nwait 2\n"
        "if Button_qd tap Button_qd\nwait-for text Received\nwait 30");
    shot(std::string("collected-") + given.name);
    std::map<int, int> after = bag();
    EXPECT_EQ(after[kElixir] - before[kElixir], 5 + 1 + 2) << "the pack's, the bonus's and the daily pack's";
    EXPECT_EQ(after[kCoursersSpurs] - before[kCoursersSpurs], 1);
    const service::Json kept = account();
    for (const int goods : kOwed) {
        EXPECT_EQ(KQDa::getGoodsReceiveNum(goods), 0) << goods;
        EXPECT_EQ(service::purchasesOf(kept, goods), 1) << goods;
        EXPECT_EQ(kept["receivedGoods"].value(std::to_string(goods), 0), 1) << goods << " as the service counts it";
    }

    play("tap btn_queDing\nwait 20\nif \"Button_16\" tap Button_16\nwait 20\ntap Button_1\nwait 30");
    play("expect text \"There is nothing to collect.\"\nwait 30");
    EXPECT_EQ(bag(), after) << "collected once";
}

INSTANTIATE_TEST_SUITE_P(Roads, OwedGoods, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class PackCard : public OwedGoodsGame, public testing::WithParamInterface<Case> {
protected:
    PackCard() : OwedGoodsGame(GetParam()) {}
};

const Case kCardCases[] = {
    {"ClassicNewGame", "classic", Road::NewGame},
    {"OldestLoadTall", "oldest", Road::LoadOlderSave, 1024, 768},
};

// The Daily Elixirs bought on Offers, with the lantern tokens of their bonus, and collected from their card in a
// playthrough that lacks them: the elixirs arrive, once for a double tap, and the tokens, which the account got with
// the payment, stay as the service counts them.
TEST_P(PackCard, APacksBonusArrivesOncePerPurchase) {
    const Case& given = GetParam();
    toTheStoryMenu();
    if (given.road == Road::LoadOlderSave) saveInSlotOne();
    const int tokensAtStart = qvData->specialItemCounts[kLanternToken];
    play(std::string("tap Button_xglb\nwait-for Text_icon_name\nwait 50\ntap Button_23\n") + kPay +
         "tap Button_close\nwait 30");
    EXPECT_EQ(qvData->specialItemCounts[kLanternToken], tokensAtStart + kDailyBonusTokens) << "with the payment";
    EXPECT_EQ(service::specialGoodsOf(account(), kLanternToken), tokensAtStart + kDailyBonusTokens);

    toAPlaythroughThatLacksIt(given.road);
    ASSERT_EQ(KQDa::getGoodsReceiveNum(kDailyElixirs), 1);
    std::map<int, int> before = bag();
    const int tokens = qvData->specialItemCounts[kLanternToken];
    play("tap Button_xglb\nwait-for Button_lq\nwait 50\ntap Button_lq\nwait 2\nif Button_lq tap Button_lq\nwait 90");
    shot(std::string("card-collected-") + given.name);
    std::map<int, int> after = bag();
    EXPECT_EQ(after[kElixir] - before[kElixir], 2) << "the pack's two elixirs, once";
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kDailyElixirs), 0);
    EXPECT_EQ(qvData->specialItemCounts[kLanternToken], tokens) << "the bonus came with the payment";
    EXPECT_EQ(qvData->specialItemCounts[kLanternToken], service::specialGoodsOf(account(), kLanternToken));

    play("tap Button_close\nwait 30\ntap Button_xglb\nwait-for Text_icon_name\nwait 50\ntap Button_1\nwait 30");
    play("expect text \"There is nothing to collect.\"\nwait 30");
    EXPECT_EQ(bag(), after) << "nothing more waits";
}

INSTANTIATE_TEST_SUITE_P(Roads, PackCard, testing::ValuesIn(kCardCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
