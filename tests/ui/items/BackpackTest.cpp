/*
 * Covers the backpack with its pages for equipment, supplies and curios, and the two kinds of box
 * opened from the curio page. Some tests load a BackpackStock or a box record and compare the
 * lists; others tap through the real screens and then look at three places: the widgets, the
 * player's history and the requests the service received. Box counts live with the service, so
 * those tests fetch them before the backpack opens. Every step that involves the service needs a
 * wait before its result can be read.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/items/Backpack.h"
#include "ui/items/backpack/BackpackStock.h"
#include "ui/items/backpack/BlindBox.h"
#include "ui/items/backpack/BlindBoxData.h"
#include "ui/items/backpack/SelectBox.h"
#include "ui/items/backpack/SelectBoxData.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;
using testing::Field;

constexpr int kLanternChest = 400001, kSupplyCrate = 430001, kLanternToken = 100001;
/// What the sample's boxes give, by gold id: herbs, an elixir, spring water.
constexpr int kHerbGoods = 21, kElixirGoods = 22, kWaterGoods = 23;
// Item ids, a numbering apart from the goods above: 22 is spring water here, but the elixir among
// the goods.
constexpr int kSpringWater = 22, kSealOfRank = 24;

class BackpackTest : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->goods.clear();
        history->clearConsumeGoods();
    }

    // Looks the row up without creating it; goods that have no row count as 0.
    static int held(int goodsId) {
        const int* count = qvData->specialItemCounts.row(goodsId);
        return count ? *count : 0;
    }
    /// Takes the service's count of the boxes.
    void fetchHoldings() {
        qvData->getPlayerCreditsItemList();
        play("wait 5");
    }
    // The reference is to the current screen and must not be used once the screen has been closed.
    Backpack& open() {
        Backpack* backpack = Backpack::getInstance();
        backpack->show(true);
        step(2);
        return *backpack;
    }
    void openCurio(int goodsId) {
        // Curios are on their own page, so that page is chosen first. The last wait is longer
        // because the box's contents have to arrive before its view can show.
        play("tap btn_zhenBao\nwait 2\ntap curio_" + std::to_string(goodsId) + "\nwait 2\ntap btn_open\nwait 10");
    }
};

TEST_F(BackpackTest, ListsTheStoreRoomFirstAndThenWhatEachGeneralWears) {
    history->DealActorJoin(kAren, 5, false);
    HistoryActor& aren = *history->actor(kAren);
    aren.weapon = HistoryGood(kIronSword, 3);
    // Both other places are emptied so that the sword is the one piece Aren contributes.
    aren.coat = aren.assist = HistoryGood();
    aren.coat.SetGoodID(-1);
    aren.assist.SetGoodID(-1);
    history->addGood(HistoryGood(kLeatherMail, 1));
    HistoryGood& named = *history->addGood(HistoryGood(kAshSpear, 1));
    named.SetGoodLevel(0);
    named.hasCustomName = true;
    named.customName = "Old Faithful";
    BackpackStock stock;
    stock.loadEquipmentData();
    // The mail and the spear come in the order they were added to the store room, followed by the
    // worn sword. Page 0 holds every kind, page 1 the two weapons and page 2 the mail.
    EXPECT_THAT(stock.equipment(0),
                ElementsAre(Field(&GoodData::name, "Leather Mail"), Field(&GoodData::name, "Old Faithful"),
                            Field(&GoodData::name, "Iron Sword")));
    const std::vector<GoodData>& all = stock.equipment(0);
    EXPECT_EQ(all[0].holderName, "");
    EXPECT_EQ(all[2].holderName, qvData->dicHero[kAren].getActorName());
    EXPECT_EQ(all[2].amountText, "3");
    EXPECT_EQ(all[2].expText, "0");
    // Level 0 shows no level and no experience.
    EXPECT_EQ(all[1].amountText, "");
    EXPECT_EQ(all[1].nextExpText, "");
    EXPECT_THAT(stock.equipment(1),
                ElementsAre(Field(&GoodData::name, "Old Faithful"), Field(&GoodData::name, "Iron Sword")));
    EXPECT_THAT(stock.equipment(2), ElementsAre(Field(&GoodData::name, "Leather Mail")));
    EXPECT_TRUE(stock.equipment(5).empty());
}

TEST_F(BackpackTest, ConsumablesGoByKindAndCuriosByTheirId) {
    history->setConsumeGoodNum(kHerb, 4, 0);
    history->setConsumeGoodNum(kIronOre, 2, 0);
    history->setConsumeGoodNum(kEmberJade, 1, 0);
    qvData->specialItemCounts.clear();
    // The count text stops at 999999, so two million is shown as that. The chest with a count of 0
    // is left out, and so is 250000, which has a count of 1 but an id that is no curio's.
    qvData->specialItemCounts[kLanternToken] = 2'000'000;
    qvData->specialItemCounts[250000] = 1;
    qvData->specialItemCounts[kLanternChest] = 0;
    BackpackStock stock;
    stock.loadPropData();
    stock.loadCruiosaData();
    // The supplies do not come in the order they were stocked: the jade was set last but stands
    // before the ore.
    EXPECT_THAT(stock.props(0), ElementsAre(Field(&GoodData::name, "Healing Herb"),
                                            Field(&GoodData::name, "Ember Jade"), Field(&GoodData::name, "Iron Ore")));
    EXPECT_THAT(stock.props(1), ElementsAre(Field(&GoodData::name, "Ember Jade"), Field(&GoodData::name, "Iron Ore")));
    EXPECT_EQ(stock.props(0)[0].amountText, "4");
    EXPECT_EQ(stock.props(0)[0].effectText, "+50");
    ASSERT_EQ(stock.curios().size(), 1u);
    EXPECT_EQ(stock.curios()[0].countText, "999999");
}

TEST_F(BackpackTest, TheTroopTextHasThreeClassesToALine) {
    const std::string troops = BackpackStock::getBuDuiStr(kLantern);
    EXPECT_EQ(std::ranges::count(troops, '\n'), 2);
    EXPECT_THAT(troops, testing::StartsWith("Infantry class   Cavalry class  "));
}

TEST_F(BackpackTest, TheBlindBoxRecordKeepsItsCountsInRange) {
    const struct {
        // The needed number is raised to at least 0, and the opened number is then held between 0
        // and it. So 10 and 12 give 10 of 10, 4 and -1 give 0 of 4, and -3 and 5 give 0 of 0.
        int needed, opened, count, guarantee;
    } cases[] = {{-3, 5, 0, 0}, {10, 12, 10, 10}, {4, -1, 0, 4}, {10, 3, 3, 10}};
    for (const auto& [needed, opened, count, guarantee] : cases) {
        const BlindBoxData box(nlohmann::json{{"box", {{"guaranteedNum", needed}, {"openNum", opened}}}});
        EXPECT_EQ(box.getGuaranteedCount(), count) << needed << " " << opened;
        EXPECT_EQ(box.getGuaranteedNum(), guarantee);
    }
    // The list is sorted by odds, and the two entries with 30 must both survive, so odds cannot
    // serve as a unique key. The entry without an id is kept too. Only "b" has a price, which
    // makes it the one jackpot, and with no currency given its price is in gold.
    const nlohmann::json rewards = nlohmann::json::array({{{"_id", "a"}, {"odd", 30}},
                                                          {{"_id", "b"}, {"odd", 10}, {"price", 5}},
                                                          {{"_id", "c"}, {"odd", 30}},
                                                          {{"odd", 5}}});
    const BlindBoxData box(nlohmann::json{{"box", {{"reward_list", rewards}}}});
    std::vector<int> odds;
    for (const auto& [odd, reward] : box.getvRewardList()) odds.push_back(odd);
    EXPECT_THAT(odds, ElementsAre(5, 10, 30, 30));
    ASSERT_EQ(box.getJackPotList().size(), 1u);
    EXPECT_EQ(box.getJackPotList()[0].getId(), "b");
    EXPECT_EQ(box.getJackPotList()[0].getPriceGId(), ChessData::kGoldCurrency);
}

TEST_F(BackpackTest, ShowsThePagesWithTheirDetailsAndTheGold) {
    history->addGood(HistoryGood(kIronSword, 2));
    history->setConsumeGoodNum(kHerb, 3, 0);
    Backpack& backpack = open();
    shot("backpack-equipment");
    // Nothing has been tapped yet: the page opens with a piece already selected and described.
    play("expect node view_info text \"Iron Sword\"\nexpect node view_info text 0/100");
    EXPECT_EQ(backpack.view()->getChild("view_zhuangBei")->getChild<ui::List>("list_wuPin")->getNumItems(), 20);
    EXPECT_EQ(backpack.view()->getChild("view_yuanBao")->getChild("text_yuanBaoShu")->getText(),
              std::to_string(history->GetGold()));
    play("tap btn_daoJu\nwait 2\nexpect node view_daoJu text \"Healing Herb\"");
    shot("backpack-props");
    play("tap btn_fanHui\nwait 2\nexpect not view_beiBaoUI");
    EXPECT_EQ(Backpack::current(), nullptr);
}

// A piece of equipment names the troops that may wear it under their heading; a supply, which no troop wears, shows
// no heading over nothing.
TEST_F(BackpackTest, OnlyEquipmentHasATroopsHeading) {
    history->addGood(HistoryGood(kIronSword, 1));
    history->setConsumeGoodNum(kElixir, 2, 0);
    open();
    play("expect node view_info text \"Iron Sword\"\nexpect text_buDui");
    play("tap btn_daoJu\nwait 2\nexpect node view_daoJu text Elixir\nexpect not text_buDui");
    shot("backpack-elixir");
    // Going back to the equipment page must bring the heading back after the supplies page has
    // hidden it.
    play("tap btn_zhuangBei\nwait 2\nexpect text_buDui");
}

TEST_F(BackpackTest, ABlindBoxOpensTwiceAndGivesItsGoodsToTheBag) {
    fetchHoldings();
    // Three chests are needed for what follows: two are opened together, which leaves 1, and the
    // last one is opened without a question, which leaves 0.
    ASSERT_EQ(held(kLanternChest), 3);
    open();
    openCurio(kLanternChest);
    play("wait-for list_items\nexpect node view_blindBox text 0/10");
    shot("blind-box");
    // The plus button raises the number from one to two. Opening then asks for confirmation, the
    // check box there turns the question off for today, and only the confirming button sends the
    // request.
    play("tap btn_shuLiangJia\nwait 2\ntap btn_open\nwait 10\ntap btn_checkBox\nwait 2\ntap btn_queDing\nwait 20");
    EXPECT_EQ(held(kLanternChest), 1);
    EXPECT_EQ(service().received("/openBindBox").at(0).json().at("num"), 2);
    play("wait-for list_wuPin\nexpect not view_blindBox");
    shot("blind-box-goods");
    // Which goods the boxes give is left open, so the three are added together. SetUp emptied the
    // supplies, so anything above 0 came from the boxes.
    int received = 0;
    for (const int item : {int{kHerb}, int{kElixir}, kSealOfRank}) received += history->getConsumeGoodNum(item);
    EXPECT_GT(received, 0);

    // Asked not to ask again today, it opens at once.
    play("tap btn_queDing\nwait 5");
    openCurio(kLanternChest);
    // No confirming tap follows btn_open this time; if the question still appeared, the box would
    // stay unopened and the count would stay at 1.
    play("wait-for view_blindBox\ntap btn_open\nwait 20\nexpect not view_blindBox");
    EXPECT_EQ(held(kLanternChest), 0);
}

TEST_F(BackpackTest, ACustomAwardCostsItsPriceForEveryBox) {
    fetchHoldings();
    // Enough for the award on one box at 50 but not on two at 100, so the refusal shows that the
    // price is multiplied by the number of boxes.
    history->SetGold(60);
    open();
    openCurio(kLanternChest);
    play("wait-for view_blindBox\ntap btn_shuLiangJia\nwait 2\ntap btn_checkBox\nwait 5");
    // The seal costs 50 a box: 100 for two, more than the player has.
    play("tap view_iconListChoose/btn_checkBox\nwait 2\ntap btn_queDing\nwait 5\nexpect node text_info1 text 100");
    // The price kept by the box is for a single one, 50, while the text on the screen shows the
    // total of 100.
    EXPECT_EQ(BlindBox::current()->getJackpotPrice(), 50);
    play("tap btn_open\nwait 5\ntap btn_queDing\nwait 5\nexpect text \"Not enough gold\"");
    // The lack of gold is noticed before anything is sent, so no box can be used up.
    EXPECT_TRUE(service().received("/openBindBox").empty());
}

TEST_F(BackpackTest, AnOptionalBoxTakesThePicksAndOneBoughtForGold) {
    fetchHoldings();
    // The gold is fetched first, and the starting amount is read after the answer has come, so
    // that the difference at the end is the purchase alone.
    history->getGoldNum();
    play("wait 5");
    const int gold = history->GetGold();
    open();
    openCurio(kSupplyCrate);
    play("wait-for view_ziXuanLiBao\nexpect node n8 text 0/1");
    shot("select-box");
    // The box allows one pick, so the second tap is ignored and the count stays at 1/1. The
    // request checked below confirms that the first choice was kept.
    play("tap item_choice[0]/n2\nwait 2\ntap item_choice[1]/n2\nwait 2\nexpect node n8 text 1/1");
    // Buying one more pick raises the limit to two, and the water can now be added to the elixir.
    play("tap n10\nwait 2\ntap n12/btn_queDing\nwait 2\ntap item_choice[1]/n2\nwait 2\nexpect node n8 text 2/2");
    play("tap btn_queDing\nwait 20\nexpect not view_ziXuanLiBao");
    const auto sent = service().received("/openOptionalBox").at(0).json();
    // The pick covered by the box and the one paid for travel in separate lists, so mixing them up
    // would change what is charged.
    EXPECT_EQ(sent.at("gid"), nlohmann::json::array({kElixirGoods}));
    EXPECT_EQ(sent.at("extra"), nlohmann::json::array({kWaterGoods}));
    EXPECT_EQ(held(kSupplyCrate), 1);
    // One row of goods can hold several pieces: the elixir row gives two and the water row three.
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 2);
    EXPECT_EQ(history->getConsumeGoodNum(kSpringWater), 3);
    // The gold is checked after a further wait, as its new amount comes separately from the goods.
    // The extra pick costs 20.
    play("wait 10");
    EXPECT_EQ(history->GetGold(), gold - 20);
}

// A box's elixirs are a reward, which takes no purchase's place: a pack of them bought on another device afterwards
// still waits to be collected, where the two elixirs of the box were counted as two packs received.
TEST_F(BackpackTest, ABoxsGoodsTakeThePlaceOfNoPurchaseOfTheirRow) {
    fetchHoldings();
    open();
    openCurio(kSupplyCrate);
    play(
        "wait-for view_ziXuanLiBao\ntap item_choice[0]/n2\nwait 2\ntap btn_queDing\nwait 20\nexpect not "
        "view_ziXuanLiBao");
    ASSERT_EQ(history->getConsumeGoodNum(kElixir), 2);
    service().withStore([](service::Store& store) {
        // The purchase is written straight into the service's account, so the game learns of it
        // only through the download below.
        service::addPurchase(service::RowsForTests(store).accounts()[qvData->playerToken], kElixirGoods, 1);
    });
    StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
    play("wait 30");
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kElixirGoods), 1);
}

TEST_F(BackpackTest, OpeningWithoutAskingLastsUntilTheDayEndsInUtcPlus8) {
    // Days are counted after adding eight hours, so a new one begins at 16:00 UTC: 57599 seconds
    // give 86399 / 86400 = 0, and 57600 give 86400 / 86400 = 1.
    const int today = static_cast<int>((engine::Clock::nowSeconds() + 8 * 3600) / 86400);
    // Stores yesterday's day together with a choice not to be asked, the state in which the choice
    // has just run out.
    history->setSetting(Setting::BlindBoxDay, today - 1);
    history->setSetting(Setting::OpenBlindBoxesUnasked, 1);
    // A new day asks again, and forgets the choice.
    EXPECT_FALSE(BlindBox::checkSkipNoticeFlag());
    // The check also writes: it stores the new day and clears the choice. That is why the choice
    // is set again below, where it holds because the stored day is now today's.
    EXPECT_EQ(history->setting(Setting::BlindBoxDay), today);
    EXPECT_EQ(history->setting(Setting::OpenBlindBoxesUnasked), 0);
    history->setSetting(Setting::OpenBlindBoxesUnasked, 1);
    EXPECT_TRUE(BlindBox::checkSkipNoticeFlag());
}

}  // namespace
