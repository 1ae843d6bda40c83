/*
 * Tests the lucky wheel's page: drawing, the free ticket, the log and the exchange for points. The
 * fixture gives the game and the service the same gold; tests prepare the draw record in the store
 * or rewrite replies before the page reads them. A draw is decided and granted when the service's
 * answer comes, and the wheel's turn and the result panel merely show it afterwards. So settle()
 * brings the answers, while runFor() steps a known number of frames for the animation. Prizes are
 * packs of the gold mall, so expected amounts are packs times pieces.
 */
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/Director.h"
#include "platform/engine/effects/ParticleSystem.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/text/Label.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/ShoppingMall.h"

namespace {

// The sample's wheel: three tickets to start with, a ticket or 20 gold a draw, 10 points a draw, one free ticket a day.
// Its first roll is two Healing Herbs, the prize of index 1, and its sixth prize is 50 of the ingot bags (99993).
constexpr int kGold = 500;
// Two numberings of one item: 21 finds the pack in the gold mall's table, 20 the herb in the item
// table and the bag. A pack holds five, so the first roll of two packs brings ten herbs.
constexpr int kHealingHerb = 21, kHealingHerbRow = 20;  // gold id, item row
constexpr int kElixirRow = 21;                          // the third offer of the exchange table, 5 at 10 points
constexpr int kFrame = 60;
/// The service's rolls from the record's count of draws: the third draw wins the 50 gold ingots.
constexpr int kDrawsBeforeTheIngots = 2, kIngots = 50;
/// The first hour of 2038, past the end of the sample's wheel.
constexpr int64_t kAfterTheWheel = 2'145'916'800;

using View = ActivityViewImplement;
using activity_tabs::controller;
using activity_tabs::view;
using service::Json;

class LuckyTable : public support::OnlineWorld {
protected:
    LuckyTable() {
        history->InitHistory();
        history->SetGold(kGold);
        service.withStore(
            [](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = kGold; });
    }
    // One test turns this switch on; modConst outlives the fixture, so it is put back to off after
    // each test.
    ~LuckyTable() override { modConst->OPEN_ACTIVITY_GONGGAO = 0; }

    /// Changes the service's answers to the wheel's information before the game reads them.
    void rewriteDrawInfo(std::function<void(Json&)> change) {
        // Replies to other requests pass unchanged. `change` is captured by value because the
        // filter goes on running after this function returns. Set it before open() or
        // getuserdrawinfo(), whichever is to read the changed answer.
        service.setReplyFilter([change](const std::string& path, std::string& body) {
            if (path.find("getUserDrawInfo_new") == std::string::npos) return;
            Json reply = Json::parse(body);
            change(reply);
            body = reply.dump();
        });
    }
    // The reference points into the store, so use it inside withStore. Indexing creates members
    // that are missing, which lets a test set a single field.
    Json& drawRecord(service::Store& store) {
        return service::RowsForTests(store).accounts()[kToken]["luckyDraw"]["1"];
    }

    void open() {
        activity_tabs::open(View::TabKind::LuckyTable, [this] { settle(); });
    }
    // Steps an exact number of frames, for checks in the middle of an animation.
    void runFor(int frames) { runtime.step(frames); }

    /// The pieces that one unit of a gold-mall goods gives.
    static int piecesOf(int goldId) {
        // The goods must be in the table, as the row that findIf gives is read directly. For 21
        // this is 5.
        return qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; })->num;
    }
    /// The item row of a gold-mall goods.
    static int piecesRow(int goldId) {
        return qvData->dicGoldMall.findIf([goldId](const GoldMall& row) { return row.gold_id == goldId; })->good_id;
    }
    static engine::Node* page() { return view().luckyTableNode.get(); }
    static std::string text(const engine::Node* parent, const char* name) {
        return widgets::require<widgets::Text>(parent, name)->getString();
    }
    static widgets::Button* button(const engine::Node* parent, const char* name) {
        return widgets::require<widgets::Button>(parent, name);
    }
    // This panel stays in the page and is opened by being made visible, unlike the exchange's
    // popup, which is given a parent.
    static engine::Node* result() { return widgets::require<engine::Node>(page(), "FileNode_ZhuanPan_getItem"); }
    /// A toast or any other label of the running scene shows the text.
    static bool shows(const std::string& words, const engine::Node* node = nullptr) {
        // A null node means the running scene; the recursion passes each child. The node's own
        // label is tried first and the search ends at the first match.
        if (!node) node = engine::Director::getInstance()->getRunningScene();
        if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == words)
            return true;
        for (const engine::Node* child : node->getChildren())
            if (shows(words, child)) return true;
        return false;
    }
    /// Whether every prize's count reads upright: its turn, its icon's and the wheel's come to whole turns.
    static bool countsUpright() {
        for (int slot = 1; slot <= 8; ++slot) {
            auto* icon = widgets::require<widgets::Widget>(view().wheelImage, "Image_" + std::to_string(slot));
            // Rotations add up from wheel to icon to number. With the wheel at 720, an icon at 45
            // and its number at -45, the sum is 720, a whole number of turns. Rounding first takes
            // away the small errors of floats.
            const float turn = view().wheelImage->getRotation() + icon->getRotation() +
                               widgets::require<widgets::Widget>(icon, "num_" + std::to_string(slot))->getRotation();
            if (std::lround(turn) % 360 != 0) return false;
        }
        return true;
    }
    static std::vector<std::string> slotCounts() {
        std::vector<std::string> counts;
        for (int slot = 1; slot <= 8; ++slot) {
            auto* count = widgets::require<widgets::Text>(view().wheelImage, "num_" + std::to_string(slot));
            // A dash marks a hidden count, so an empty place keeps its position in the list and
            // differs from a count of 1.
            counts.push_back(count->isVisible() ? count->getString() : "-");
        }
        return counts;
    }
};

TEST_F(LuckyTable, ThePageShowsTheWheelInOrderOfIndexAndWhatThePlayerHolds) {
    rewriteDrawInfo([](Json& reply) {
        Json& prizes = reply["drawItemList"];
        // The reversed list begins with index 8, so erasing its first element removes that prize
        // and leaves 7 to 1 in falling order.
        std::reverse(prizes.begin(), prizes.end());
        prizes.erase(prizes.begin());  // the prize of index 8
    });
    open();
    ASSERT_TRUE(page()->isVisible());
    EXPECT_EQ(slotCounts(), (std::vector<std::string>{"10", "1", "3", "15", "3", "50", "1", "-"}))
        << "by index, whatever the order of the reply, each in the pieces that it brings; a missing prize leaves its "
           "place empty";
    EXPECT_TRUE(countsUpright());
    EXPECT_EQ(text(page(), "Text_choujiang"), "3");
    EXPECT_EQ(text(page(), "Text_yuanbao"), std::to_string(kGold));
    EXPECT_EQ(text(view().drawOnceButton, "Text_button_turn1"), LL("choujiangquanx") + "1");
    EXPECT_TRUE(view().getTicketButton->isEnabled()) << "the day's free ticket waits";
}

TEST_F(LuckyTable, AnAnswerWithoutTheGoldLeavesTheGoldAndTheLedgerAlone) {
    rewriteDrawInfo([](Json& reply) {
        reply.erase("saveInfo");
        reply["isFree"] = false;
    });
    // 123 differs from the fixture's 500 and from nought, so gold taken from the wrong place or
    // read from the missing part would show.
    history->SetGold(123);
    // The group buy's information, which comes with every opening, names the service's gold.
    service.withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 123; });
    open();
    ASSERT_TRUE(page()->isVisible());
    EXPECT_EQ(history->GetGold(), 123);
    EXPECT_FALSE(view().getTicketButton->isEnabled());
}

TEST_F(LuckyTable, WithoutAWheelTheNoticeOfTheDefaultTextsShows) {
    modConst->OPEN_ACTIVITY_GONGGAO = 1;
    // The whole reply is replaced by one that reports success but describes no wheel.
    rewriteDrawInfo([](Json& reply) { reply = Json{{"code", 0}}; });
    open();
    EXPECT_FALSE(page()->isVisible());
    ASSERT_TRUE(view().noExistNode->isVisible());
    EXPECT_EQ(text(view().noExistNode, "Text_noExist_title"), "No wheel turns today");
}

TEST_F(LuckyTable, ADrawIsTheServicesAndInTheBagBeforeTheWheelStops) {
    open();
    // Read before the click, as the prize is in the bag by the time settle() returns, long before
    // the wheel stops.
    const int herbs = history->getConsumeGoodNum(kHealingHerbRow);
    button(page(), "Button_turn1time")->click();
    settle();
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerbRow), herbs + 2 * piecesOf(kHealingHerb))
        << "granted as the answer comes";
    EXPECT_EQ(text(page(), "Text_choujiang"), "2");
    EXPECT_FALSE(view().drawOnceButton->isEnabled()) << "no second draw while the wheel turns";
    EXPECT_FALSE(result()->isVisible());
    // The prize has index 1, so the wheel must end where it began: the steps are a multiple of
    // eight, 16 for two turns or 24 for three.
    const int steps = view().luckyTable.turnRoundNum;
    EXPECT_TRUE(steps == 16 || steps == 24) << steps << " eighths: two or three turns onto the first place";

    // Three frames for each eighth and two to spare: 50 frames for 16 steps, 74 for 24. The number
    // is read from the view because the count of turns varies.
    runFor(steps * 3 + 2);
    ASSERT_TRUE(result()->isVisible());
    EXPECT_TRUE(widgets::require<engine::ParticleSystem>(result(), "Particle_1")->isEmitting())
        << "the sparkle starts again as the panel opens";
    runFor(kFrame);
    EXPECT_EQ(static_cast<int>(view().wheelImage->getRotation()) % 360, 0) << "the prize stands under the pointer";
    EXPECT_TRUE(countsUpright());
    EXPECT_EQ(text(result(), "FileNode_1/Panel_1/Text_icon_name"), "Healing Herb");
    EXPECT_TRUE(view().drawOnceButton->isEnabled());
    EXPECT_EQ(view().luckyTable.spinRemainder, 8);
}

TEST_F(LuckyTable, TheBagOfIngotsPaysItsGold) {
    // Set before the draw, since the service's roll depends on how many draws the record has: with
    // two behind it, the next is the third.
    service.withStore([this](service::Store& store) { drawRecord(store)["draws"] = kDrawsBeforeTheIngots; });
    open();
    button(page(), "Button_turn1time")->click();
    settle();
    // 500 + 50 = 550. The ticket pays for the draw, so no 20 gold is taken off.
    EXPECT_EQ(history->GetGold(), kGold + kIngots) << "a ticket paid, and the prize is gold";
    runFor(view().luckyTable.turnRoundNum * 3 + 2 + kFrame);
    ASSERT_TRUE(result()->isVisible());
    EXPECT_EQ(text(result(), "FileNode_1/Panel_1/Text_icon_name"), "Gold Ingots");
}

TEST_F(LuckyTable, ClosingTheScreenWhileTheWheelTurnsKeepsThePrize) {
    open();
    const int herbs = history->getConsumeGoodNum(kHealingHerbRow);
    button(page(), "Button_turn1time")->click();
    settle();
    controller().show(false);
    // 180 frames outlast the longest spin of 74, so its end would have come by now if the closed
    // screen still ran it.
    runFor(3 * kFrame);
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerbRow), herbs + 2 * piecesOf(kHealingHerb));
    EXPECT_FALSE(result()->isVisible()) << "the spin's end no longer reaches the closed screen";
}

TEST_F(LuckyTable, TenDrawsPopTenCardsAFifthOfASecondApart) {
    open();
    button(page(), "Button_turn10times")->click();
    settle();
    // Ten draws use the three tickets and then seven times 20 gold: 500 - 140 + 150 = 510.
    EXPECT_EQ(history->GetGold(), kGold - 7 * 20 + 3 * kIngots) << "three tickets, then gold; three prizes are ingots";
    runFor(view().luckyTable.turnRoundNum * 3 + 2);
    ASSERT_TRUE(result()->isVisible());
    const auto cards = widgets::require<engine::Node>(result(), "node_turn10")->getChildren();
    ASSERT_EQ(cards.size(), 10u);
    // Half a second in. Cards 0 and 1 have no delay and each later one waits 0.2 s longer, so card
    // 9 waits 8 * 0.2 = 1.6 s and still has no size.
    runFor(kFrame / 2);
    EXPECT_GT(cards[1]->getScale(), 0) << "the first two start together";
    EXPECT_EQ(cards[9]->getScale(), 0) << "the last waits 1.6 s";
    // Three more seconds bring the time to 3.5 s, well past the last card's start, so the whole
    // set stands at its final size.
    runFor(3 * kFrame);
    for (const engine::Node* card : cards) EXPECT_NEAR(card->getScale(), 0.6f, 1e-3f);
    // The panel offers the same kind of draw again: after ten draws the button for ten shows and
    // the one for a single draw is hidden.
    EXPECT_TRUE(button(result(), "Panel_1/Button_turn10times")->isVisible());
    EXPECT_FALSE(button(result(), "Panel_1/Button_turn1time")->isVisible());
}

// Each card of ten draws names a prize and the pieces it brings, and the bag gains what the cards add up to, item by
// item: a prize of the wheel is a pack of the gold mall, which may hold several. The exchange names its pack alike.
TEST_F(LuckyTable, TheCardsAndTheExchangeShowWhatTheBagGains) {
    // Cards show a name and no item row, so the bag is added up by name; rows that share a name
    // fall together.
    std::map<std::string, int> before;
    for (int row = 0; row < qvData->dicItem.size(); ++row)
        before[qvData->dicItem[row].name] += history->getConsumeGoodNum(row);
    const int gold = history->GetGold();
    open();
    button(page(), "Button_turn10times")->click();
    settle();
    runFor(view().luckyTable.turnRoundNum * 3 + 2 + 4 * kFrame);
    ASSERT_TRUE(result()->isVisible());
    std::map<std::string, int> shown;
    for (const engine::Node* card : widgets::require<engine::Node>(result(), "node_turn10")->getChildren()) {
        const auto* count = widgets::require<widgets::Text>(card, "Panel_1/Text_itenNum");
        // The same prize may come on several cards, so their pieces are added up. A hidden count
        // stands for one piece.
        shown[text(widgets::require<engine::Node>(card, "Panel_1"), "Text_icon_name")] +=
            count->isVisible() ? std::stoi(count->getString()) : 1;
    }
    // Ingots become gold and not a piece in the bag, so they are checked through the gold and then
    // taken out of the map. With seven draws at 20, the change in gold plus 140 must equal the
    // ingots shown.
    const std::string ingots = qvData->dicItem[106].name;
    EXPECT_EQ(history->GetGold() - gold + 7 * 20, shown[ingots]) << "seven draws paid in gold, the ingots won";
    shown.erase(ingots);
    // At least two other prizes must remain, or the loop below would compare next to nothing.
    ASSERT_GT(shown.size(), 1u);
    for (const auto& [name, pieces] : shown) {
        int now = 0;
        for (int row = 0; row < qvData->dicItem.size(); ++row)
            if (qvData->dicItem[row].name == name) now += history->getConsumeGoodNum(row);
        EXPECT_EQ(now - before[name], pieces) << name;
    }

    service.withStore([this](service::Store& store) { drawRecord(store)["points"] = 100; });
    // The points were changed in the store behind the page's back, so the page has to read its
    // information again before the exchange opens.
    view().getuserdrawinfo();
    settle();
    button(page(), "Button_duihuan")->click();
    engine::Node* charms = view().exchangeListView->getItems()[0]->getChildren().at(0);
    EXPECT_EQ(text(charms, "itemName"), "Storm Charm x3");
    const int held = history->getConsumeGoodNum(piecesRow(27));
    button(charms, "Button_dh")->click();
    EXPECT_EQ(text(view().exchangeConfirmNode, "Text_ixon_name"), "Storm Charm x3");
    // The popup counts packs: 1 here, though the name says x3 and three charms reach the bag.
    EXPECT_EQ(text(view().exchangeConfirmNode, "shu_liang_txt"), "1");
    button(view().exchangeConfirmNode, "Button_qd")->click();
    settle();
    EXPECT_EQ(history->getConsumeGoodNum(piecesRow(27)), held + 3) << "one pack of three charms";
}

TEST_F(LuckyTable, TooLittleGoldOffersTheMallAndTakesNothing) {
    // Written before open(), so that the page starts with no ticket and 10 gold, half the price of
    // one draw.
    service.withStore([this](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["gold"] = 10;
        drawRecord(store)["tickets"] = 0;
    });
    open();
    const int herbs = history->getConsumeGoodNum(kHealingHerbRow);
    button(page(), "Button_turn1time")->click();
    settle();
    ComformScreenController* dialog = ComformScreenController::getInstance();
    ASSERT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->getMessage(), LL("yuanbaobuzushifougoumai"));
    EXPECT_TRUE(view().drawOnceButton->isEnabled());
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerbRow), herbs);
    EXPECT_EQ(history->GetGold(), 10);
}

TEST_F(LuckyTable, AfterTheWheelsEndTheServiceRefusesADrawAndTakesNothing) {
    open();
    const int herbs = history->getConsumeGoodNum(kHealingHerbRow);
    // Moved on after the page has opened, so the page still offers the draw and it is the service
    // that refuses it.
    engine::Clock::drive(kAfterTheWheel);
    button(page(), "Button_turn1time")->click();
    settle();
    EXPECT_TRUE(view().drawOnceButton->isEnabled()) << "a refusal gives the buttons back";
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerbRow), herbs);
    EXPECT_EQ(history->GetGold(), kGold);
    service.withStore([this](service::Store& store) {
        // A record without a ticket count stands for the three that a player starts with, so both
        // forms show that no ticket was used. A missing log shows that no draw was written down.
        EXPECT_EQ(drawRecord(store).value("tickets", 3), 3);
        EXPECT_FALSE(drawRecord(store).contains("log"));
    });
}

TEST_F(LuckyTable, TheFreeTicketComesOnceADay) {
    open();
    // Three tickets and the free one make four; the second claim below must leave it at four.
    view().getTicketButton->click();
    settle();
    EXPECT_EQ(text(page(), "Text_choujiang"), "4");
    EXPECT_FALSE(view().getTicketButton->isEnabled());
    view().getuserdrawinfo();
    settle();
    EXPECT_FALSE(view().getTicketButton->isEnabled()) << "the service gives no second one today";
    // Called directly, as the button is disabled and would not send a second claim.
    view().getdrawtick();
    settle();
    EXPECT_EQ(text(page(), "Text_choujiang"), "4");
    EXPECT_TRUE(shows(LL("lingqushibai")));
    EXPECT_TRUE(view().getTicketButton->isEnabled()) << "a refused claim gives the button back";
}

TEST_F(LuckyTable, TheLogListsDateNameAndCountOfEachShownPrize) {
    service.withStore([this](service::Store& store) {
        // One entry for each case of the list: packs to be turned into pieces, an entry marked -1
        // that is not shown, ingots, and an id that is in no table.
        drawRecord(store)["log"] = Json::array({
            {{"itemID", 21}, {"itemNum", 2}, {"drawDate", 0}},
            {{"itemID", -1}, {"itemNum", 9}, {"drawDate", 0}},
            {{"itemID", 99994}, {"itemNum", 50}, {"drawDate", 0}},
            {{"itemID", 424242}, {"itemNum", 1}, {"drawDate", 0}},
        });
    });
    open();
    button(page(), "Button_log")->click();
    settle();
    // Formatted by the game's own function, so the expected text does not depend on the time zone
    // of the machine.
    const std::string date = KQDa::dateFormat(0);
    EXPECT_EQ(text(page(), "FileNode_ZhuanPan_log/ListView_5/Text_122"),
              date + " Healing Herbx10\n" + date + " " + qvData->dicItem[106].name + "x50\n" + date + " x1\n")
        << "the hidden entry is left out, two packs of herbs are the ten herbs they bring, and a prize that no item "
           "names has no name";
}

TEST_F(LuckyTable, TheExchangeShopSellsWithinWhatIsLeftForPoints) {
    service.withStore([this](service::Store& store) {
        drawRecord(store)["points"] = 100;
        // The first offer allows three, so three taken leave none and its button is disabled.
        drawRecord(store)["taken"]["27"] = 3;
    });
    // The service now sends one offer fewer than the game's table has. The cells come from the
    // table, so the last one remains but finds no number to show.
    rewriteDrawInfo([](Json& reply) { reply["exchangeItemList"].erase(1); });
    open();
    button(page(), "Button_duihuan")->click();
    ASSERT_TRUE(view().exchangeNode->getParent());
    const auto rows = view().exchangeListView->getItems();
    ASSERT_EQ(rows.size(), 2u) << "two offers to a row";
    ASSERT_EQ(rows[1]->numChildren(), 1);
    // Two cells to a row: entry 2 is row 1, place 0.
    const auto entry = [&](int at) { return rows[at / 2]->getChildren().at(at % 2); };
    EXPECT_EQ(text(entry(0), "Text_num"), "0");
    EXPECT_FALSE(button(entry(0), "Button_dh")->isEnabled()) << "all three taken";
    EXPECT_EQ(text(entry(2), "Text_num"), "0") << "the service's list is one short: nothing to take at the end";

    // An empty filter ends the rewriting; the next reading of the information brings the full
    // list, and the elixir shows its five again.
    service.setReplyFilter({});
    view().getuserdrawinfo();
    settle();
    button(page(), "Button_duihuan")->click();
    engine::Node* elixir = view().exchangeListView->getItems()[1]->getChildren().at(0);
    EXPECT_EQ(text(elixir, "Text_num"), "5");
    const int elixirs = history->getConsumeGoodNum(kElixirRow);
    button(elixir, "Button_dh")->click();
    engine::Node* popup = view().exchangeConfirmNode;
    // From 1, seven steps would give 8, but the count stops at the 5 left. Two steps down make 3.
    for (int i = 0; i < 7; ++i) button(popup, "btn_jia")->click();
    EXPECT_EQ(text(popup, "shu_liang_txt"), "5") << "no more than are left";
    button(popup, "btn_jian")->click();
    button(popup, "btn_jian")->click();
    EXPECT_EQ(text(popup, "shu_liang_txt"), "3");
    button(popup, "Button_qd")->click();
    EXPECT_FALSE(popup->getParent());
    settle();
    // Three elixirs at 10 points: 100 - 30 = 70, and 5 - 3 = 2 remain. The same cell is read as
    // before the exchange, so it has to be updated in place and not rebuilt.
    EXPECT_EQ(text(page(), "Text_huobi"), "70");
    EXPECT_EQ(text(elixir, "Text_num"), "2");
    EXPECT_EQ(history->getConsumeGoodNum(kElixirRow), elixirs + 3);
}

TEST_F(LuckyTable, AnExchangeAnsweredWithoutTheGoldLeavesTheLedgerAlone) {
    service.withStore([this](service::Store& store) { drawRecord(store)["points"] = 100; });
    service.setReplyFilter([](const std::string& path, std::string& body) {
        if (path.find("exchangeitem") == std::string::npos) return;
        Json reply = Json::parse(body);
        // Takes out the gold alone; the rest of the reply, the success included, stays as the
        // service wrote it.
        reply["saveInfo"].erase("gold_num");
        body = reply.dump();
    });
    open();
    // Read after open(), whose answers may set the ledger, so that the comparison covers the
    // exchange alone.
    const int ledgerGold = qvData->accountBuy->GetGoldNum();
    button(page(), "Button_duihuan")->click();
    button(view().exchangeListView->getItems()[1]->getChildren().at(0), "Button_dh")->click();
    button(view().exchangeConfirmNode, "Button_qd")->click();
    settle();
    // One elixir for 10 points: 100 - 10 = 90, which proves that the reply was taken in although
    // it named no gold.
    EXPECT_EQ(text(page(), "Text_huobi"), "90") << "the exchange went through";
    EXPECT_EQ(qvData->accountBuy->GetGoldNum(), ledgerGold);
    EXPECT_EQ(history->GetGold(), kGold);
}

// Without a network the wheel's requests find no peer: the log and the wheel itself say that the network is needed,
// rather than that the request failed or nothing; a draw and ten draws, which the game cannot tell from ones whose
// answer was lost after the service charged them, say that they may have gone through. None takes anything.
TEST_F(LuckyTable, EachRequestThatFindsNoPeerIsToldByItsRule) {
    open();
    const int herbs = history->getConsumeGoodNum(kHealingHerbRow);
    // Stopped once the page is open, so that its buttons are there to press and the requests below
    // are the ones that fail.
    service.stop();
    const std::tuple<const char*, std::function<void()>, const char*> requests[] = {
        {"a draw", [] { button(page(), "Button_turn1time")->click(); }, "owed_purchase_unheard"},
        {"ten draws", [] { button(page(), "Button_turn10times")->click(); }, "owed_purchase_unheard"},
        {"the log", [] { button(page(), "Button_log")->click(); }, "net_unreachable"},
        {"the wheel", [] { view().getuserdrawinfo(); }, "net_unreachable"},
    };
    for (const auto& [name, send, word] : requests) {
        // Clears the last round's toasts. Two requests in a row expect the same words, and exactly
        // one label must show them.
        GlobalPrompt::withdrawAll();
        send();
        settle();
        EXPECT_EQ(activity_tabs::labelsShowing(LL(word)), 1) << name;
        EXPECT_EQ(activity_tabs::labelsShowing(LL("qingqiushibai")), 0) << name;
    }
    // Checked after all four requests: neither draw gave a prize or took gold in the game.
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerbRow), herbs);
    EXPECT_EQ(history->GetGold(), kGold);
}

}  // namespace
