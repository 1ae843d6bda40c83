#include <gtest/gtest.h>

#include <json/value.h>

#include <ctime>
#include <functional>
#include <span>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/records/ShopRecords.h"
#include "endurance/DosedGame.h"
#include "pay/QvGamePay.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/activities/screen/TeamBuyRules.h"
#include "ui/common/ComformScreenController.h"

namespace {

Json::Value json(std::string_view text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value)) << text;
    return value;
}

TeamBuy item(uint16_t buyers, uint16_t top = 10) {
    return {.itemID = 28,
            .itemNum = 1,
            .nowBuyNumber = buyers,
            .buyNumber1ST = 1,
            .buyNumber2ST = 3,
            .buyNumber3ST = 5,
            .buyNumber4ST = 7,
            .buyNumber5ST = top,
            .buyCost1ST = 100,
            .buyCost2ST = 90,
            .buyCost3ST = 80,
            .buyCost4ST = 70,
            .buyCost5ST = 60};
}

TEST(TeamBuyRules, LampsFollowQuartersOfTheTopTierAndRoundGoesAwayFromZero) {
    struct Case {
        uint16_t buyers, top;
        int lamps;
        double progress;
    };
    for (const Case& c :
         {Case{0, 10, 1, 0}, Case{2, 10, 1, 0.2}, Case{3, 10, 2, 0.3}, Case{5, 10, 3, 0.5}, Case{8, 10, 4, 0.8},
          Case{10, 10, 5, 1}, Case{14, 10, 5, 1.4}, Case{4, 0, 5, 1}, Case{0, 0, 1, 0}}) {
        EXPECT_EQ(team_buy::litLamps(item(c.buyers, c.top)), c.lamps) << c.buyers << " of " << c.top;
        EXPECT_DOUBLE_EQ(team_buy::progress(item(c.buyers, c.top)), c.progress) << c.buyers << " of " << c.top;
    }
    EXPECT_EQ(Round(2.5), 3);
    EXPECT_EQ(Round(-2.5), -3);
    EXPECT_EQ(Round(2.4), 2);
    EXPECT_EQ(team_buy::reachedTier(item(6)), 3);
    EXPECT_EQ(team_buy::reachedTier(item(2)), 0) << "the first tier gives nothing back";
}

TEST(TeamBuyRules, ThePlayerGetsBackWhatWasPaidAboveTheTierReached) {
    struct Case {
        uint16_t buyers;
        const char* purchases;
        int gold, tickets;
    };
    const Case cases[] = {
        {5, R"([{"itemID":28,"costNum":100,"tickNum":10}])", 18, 2},
        {5, R"([{"itemID":28,"costNum":100,"tickNum":5}])", 20, 0},
        {5, R"([{"itemID":28,"costNum":80,"tickNum":8}])", 0, 0},
        {2, R"([{"itemID":28,"costNum":100,"tickNum":10}])", 0, 0},
        {5, R"([{"itemID":11,"costNum":100,"tickNum":10}])", 0, 0},
    };
    for (const Case& c : cases) {
        team_buy::Refunds totals;
        team_buy::addRefunds(item(c.buyers), json(c.purchases), totals);
        EXPECT_EQ(totals.gold, c.gold) << c.purchases;
        EXPECT_EQ(totals.tickets, c.tickets) << c.purchases;
    }
    // A row whose gold back would be none empties what the rows before gave.
    team_buy::Refunds totals{.gold = 30, .tickets = 4};
    EXPECT_TRUE(team_buy::addRefunds(item(5), json(R"([{"itemID":28,"costNum":82,"tickNum":12}])"), totals));
    EXPECT_EQ(totals.gold, 0);
    EXPECT_EQ(totals.tickets, 0);
    EXPECT_FALSE(team_buy::addRefunds(item(5), json(R"([{"itemID":11}])"), totals)) << "not bought";
}

TEST(TeamBuyRules, AClaimTimeIsFiftyBytesOfLocalTimeAndReadsBack) {
    const int64_t moment = 1'748'865'600;
    const std::string bytes = team_buy::claimTimeBytes(moment);
    ASSERT_EQ(bytes.size(), 50u);
    EXPECT_EQ(bytes.find('\0'), 19u);
    EXPECT_EQ(team_buy::readClaimTime(bytes), moment);
    // On a device whose zone keeps summer time, a claim of June and one of a moved week across the new year read back
    // as the moments they were made at.
    const std::string zone = getenv("TZ") ? getenv("TZ") : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    for (const int64_t made : {moment, int64_t{1'798'545'600}})
        EXPECT_EQ(team_buy::readClaimTime(team_buy::claimTimeBytes(made)), made) << team_buy::claimTimeBytes(made);
    zone.empty() ? unsetenv("TZ") : setenv("TZ", zone.c_str(), 1);
    tzset();
    EXPECT_EQ(team_buy::readClaimTime("yesterday"), 0);
    EXPECT_EQ(team_buy::readClaimTime(""), 0);
    const int64_t midnight = team_buy::localMidnight(moment);
    EXPECT_LE(midnight, moment);
    EXPECT_GT(midnight + 86400, moment);
    EXPECT_EQ(team_buy::localMidnight(midnight), midnight);
}

// The sample's group buy: buying from 1 to 7 June 2025 (China time), refunds from 8 to 10 June. The Ironroot (gold id
// 28) has 12 buyers, which reach its third tier at 64 gold; tickets pay up to a tenth of a price.
constexpr int64_t kNoon = 1'748'865'600, kDay = 86400;
constexpr int64_t kRebateNoon = kNoon + 6 * kDay;
constexpr int kIronroot = 0;  // row of the group-buy table
constexpr int kGold = 500;

using View = ActivityViewImplement;
using activity_tabs::controller;
using activity_tabs::view;

class TeamBuyTab : public support::OnlineWorld {
protected:
    TeamBuyTab() {
        history->InitHistory();
        history->SetGold(kGold);
        engine::Clock::drive(kNoon);
    }

    static widgets::Button* tab() { return activity_tabs::tabButton(View::TabKind::TeamBuy); }
    void open() {
        activity_tabs::open(View::TabKind::TeamBuy, [this] { settle(); });
    }
    void close() {
        controller().show(false);
        settle();
    }
    /// One refresh of the page, as the scheduler gives each second.
    static void tick() { view().testCountDown2(1); }
    static widgets::Widget* buyButton(int row) {
        return widgets::require<widgets::Widget>(view().teamBuyListView->getItem(row), "Button_gm");
    }
    void buy(int row) {
        buyButton(row)->click();
        // The confirm button itself is tapped by group-buy.play; other screens' popups bear its name too.
        ASSERT_TRUE(ComformScreenController::getInstance()->isShown());
        ComformScreenController::getInstance()->show(false);
        view().buygroupbuyitem(row);
        settle();
    }
    static std::optional<std::string> claimFile(const char* name) { return ChessReadFile(name, true); }
    /// Others' purchases of the item, which raise its buyers.
    void othersBought(int goldId, int count) {
        service.withStore([&](service::Store& store) {
            for (int i = 0; i < count; ++i)
                service::RowsForTests(store)
                    .accounts()["other-" + std::to_string(i)]["groupBuys"]["1"]["bought"]
                    .push_back({{"itemID", goldId}, {"costNum", 0}, {"tickNum", 0}});
        });
    }
};

TEST_F(TeamBuyTab, TheTabIsOfferedOnlyWithinTheGroupBuysPeriods) {
    struct Case {
        int64_t at;
        bool offered;
    };
    for (const Case& seen : {Case{kNoon - 2 * kDay, false}, Case{kNoon, true}, Case{kRebateNoon, true},
                             Case{kRebateNoon + 3 * kDay, false}}) {
        engine::Clock::drive(seen.at);
        open();
        EXPECT_EQ(tab() != nullptr, seen.offered) << seen.at;
        close();
    }
}

TEST_F(TeamBuyTab, ThePageShowsTheTiersReachedAndTheCountDownOfTheBuyPeriod) {
    open();
    ASSERT_TRUE(view().teamBuyNode->isVisible());
    ASSERT_EQ(view().teamBuyListView->numChildren(), qvData->groupBuyConfig.size());
    EXPECT_EQ(qvData->groupBuyConfig[kIronroot].nowBuyNumber, 12);
    widgets::Widget* row = view().teamBuyListView->getItem(kIronroot);
    // A count of buyers reads as well for one as for ten.
    EXPECT_EQ(widgets::require<widgets::Text>(row, "FileNode_1/Text_renshu")->getString(), "1 bought");
    EXPECT_EQ(widgets::require<widgets::Text>(row, "FileNode_3/Text_renshu")->getString(), "10 bought");
    EXPECT_EQ(widgets::require<widgets::Text>(row, "FileNode_3/Text_jiage")->getString(), "64");
    EXPECT_FLOAT_EQ(widgets::require<widgets::LoadingBar>(row, "LoadingBar")->getPercent(), 30);
    tick();
    EXPECT_EQ(view().teamBuyGoldText->getString(), std::to_string(kGold));
    EXPECT_TRUE(view().tickClaimButton->isEnabled());
    EXPECT_FALSE(view().cashbackButton->isEnabled());
    EXPECT_FALSE(view().teamBuyCountDownText->getString().empty());
}

TEST_F(TeamBuyTab, TheDailyTicketIsClaimedOnceALocalDayAsItsFileSays) {
    open();
    view().tickClaimButton->click();
    settle();
    EXPECT_EQ(view().teamBuyTicketNum, 1);
    ASSERT_TRUE(claimFile("gcpt.dat"));
    EXPECT_EQ(claimFile("gcpt.dat")->size(), 50u);
    tick();
    EXPECT_FALSE(view().tickClaimButton->isEnabled());
    close();

    view().lastTickClaimTime = 0;  // each opening reads the claim from its file
    engine::Clock::drive(kNoon + 3600);
    open();
    tick();
    EXPECT_FALSE(view().tickClaimButton->isEnabled()) << "the same day";
    engine::Clock::drive(team_buy::localMidnight(kNoon) + kDay);
    tick();
    EXPECT_TRUE(view().tickClaimButton->isEnabled()) << "the next local day";
    view().tickClaimButton->click();
    settle();
    EXPECT_EQ(view().teamBuyTicketNum, 2);
}

TEST_F(TeamBuyTab, AClaimThatFailsCountsForNothing) {
    open();
    service.setFault("/getTickDay", service::Service::Fault::ServerError);
    view().tickClaimButton->click();
    settle();
    EXPECT_FALSE(claimFile("gcpt.dat"));
    EXPECT_EQ(view().lastTickClaimTime, 0);
    tick();
    EXPECT_TRUE(view().tickClaimButton->isEnabled()) << "it may be claimed again";
}

// The day's ticket, the cashback and a purchase of the page, each met by every answer that is no yes: the service's
// refusal is told in its words, or in the page's word for it where it gave none, and a page that is not the service's,
// other JSON, an empty answer or none in the network's words, once, or for the purchase, which the service may have
// made, as one that may have gone through.
TEST_F(TeamBuyTab, EveryAnswerThatIsNoYesIsToldOnce) {
    using support::Answer;
    open();
    const struct {
        const char* path;
        std::function<void()> send;
        const char* word;
        const char* unheard = nullptr;
    } requests[] = {
        {"/getTickDay", [] { view().getTickDay(); }, "lingqushibai"},
        {"/getcashback", [] { view().getcashback(); }, "lingqushibai"},
        {"/buygroupbuyitem", [] { view().buygroupbuyitem(kIronroot); }, "goumaishibai", "older_purchase_unheard"},
    };
    const std::vector<std::string> network = support::networkWords();
    for (const auto& request : requests)
        for (const std::span<const Answer> answers :
             {std::span<const Answer>(support::kEveryAnswer), std::span<const Answer>(support::kOtherRefusals)})
            for (const Answer answer : answers) {
                if (answer == Answer::Late) continue;
                SCOPED_TRACE(std::string(request.path) + " " + support::nameOf(answer));
                // The words of the case before are gone first: a toast stands for two seconds.
                runtime.step(3 * 60);
                support::answerWith(service, request.path, answer);
                support::Told told;
                request.send();
                for (int tick = 0; tick < 120; ++tick) {
                    runtime.step(1);
                    told.look();
                }
                support::answerNormally(service, request.path);
                if (support::refusedByTheService(answer)) {
                    EXPECT_EQ(told.words(),
                              std::vector<std::string>{support::refusalWordsOf(answer).value_or(LL(request.word))});
                } else if (request.unheard) {
                    // The purchase names its key, and the service's records tell that it never made it.
                    const char* word = support::actsUnheard(answer) ? request.unheard : "purchase_not_made";
                    EXPECT_EQ(told.words(), std::vector<std::string>{LL(word)});
                } else {
                    ASSERT_EQ(told.words().size(), 1u);
                    EXPECT_NE(std::ranges::find(network, told.words().front()), network.end())
                        << "the network's words: " << told.words().front();
                }
            }
}

TEST_F(TeamBuyTab, APurchasePaysTheTierReachedNowAndTheRebateGivesBackWhatTheFinalTierSaves) {
    open();
    view().tickClaimButton->click();
    settle();
    buy(kIronroot);
    EXPECT_EQ(history->GetGold(), kGold - 64 + 1) << "the third tier's price, one ticket paying a gold of it";
    EXPECT_EQ(view().teamBuyTicketNum, 0);
    EXPECT_EQ(qvData->groupBuyConfig[kIronroot].nowBuyNumber, 13);
    EXPECT_FALSE(buyButton(kIronroot)->isEnabled());
    view().buygroupbuyitem(kIronroot);
    settle();
    EXPECT_EQ(history->GetGold(), kGold - 63) << "the button is off, and the service refuses a second purchase";
    EXPECT_EQ(qvData->groupBuyConfig[kIronroot].nowBuyNumber, 13);
    close();

    // Seven more buyers reach the fourth tier, 56 gold: 8 gold come back, the one ticket being within a tenth.
    othersBought(28, 7);
    engine::Clock::drive(kRebateNoon);
    open();
    tick();
    EXPECT_EQ(view().refundGold, 8);
    EXPECT_EQ(view().refundTickets, 0);
    EXPECT_TRUE(view().cashbackButton->isEnabled());
    EXPECT_FALSE(view().tickClaimButton->isEnabled()) << "no ticket outside the buy period";
    view().cashbackButton->click();
    settle();
    EXPECT_EQ(history->GetGold(), kGold - 63 + 8);
    ASSERT_TRUE(claimFile("gybt.dat"));
    tick();
    EXPECT_EQ(view().refundGoldText->getString(), "0");
    EXPECT_FALSE(view().cashbackButton->isEnabled());
}

TEST_F(TeamBuyTab, AReplyWithoutTheLedgerLeavesTheGoldAndARefusalTakesNothing) {
    service.setReplyFilter([](const std::string& path, std::string& body) {
        if (path != "/getgroupbuyinfo") return;
        Json::Value reply = json(body);
        reply.removeMember("saveInfo");
        body = js::dump(reply);
    });
    history->SetGold(77);
    open();
    EXPECT_EQ(history->GetGold(), 77);
    service.setReplyFilter({});
    service.withStore([](service::Store& store) { service::RowsForTests(store).accounts()[kToken]["gold"] = 10; });
    buy(kIronroot);
    EXPECT_EQ(history->GetGold(), 77);
    EXPECT_EQ(qvData->groupBuyConfig[kIronroot].nowBuyNumber, 12);
    EXPECT_TRUE(buyButton(kIronroot)->isEnabled());
}

TEST_F(TeamBuyTab, WithoutAPackageThereIsNoTabAndNoRequest) {
    open();
    close();
    const size_t asked = service.received("/getgroupbuyinfo").size();
    // The view outlives the catalogue: one read anew, whose package fails, names no group buy.
    putFile("json/GroupBuyPayList.json", R"([{"groupBuyID": 7, "data": [{"goldID": "one"}]}])");
    auto catalogue = std::make_shared<QvGamePay>();
    catalogue->loadDefault();
    qvData->gamePay = std::move(catalogue);
    view().teamBuyShown = false;
    open();
    EXPECT_EQ(tab(), nullptr);
    EXPECT_EQ(service.received("/getgroupbuyinfo").size(), asked);
}

/// The whole game, for random taps on the page, of a player whose ledger the service keeps.
class TeamBuyInGame : public endurance::DosedGame {
protected:
    void SetUp() override {
        DosedGame::SetUp();
        startNewGame();
        logIn("team-buyer");
    }
};

/// Replies whose members change their type, every other one, from the moment the page shows; the inputs lead
/// somewhere, and the ledger then has the service's gold and goods.
TEST_F(TeamBuyInGame, DamagedRepliesAndRandomTapsLeaveThePageUsable) {
    ASSERT_TRUE(activity_tabs::open(View::TabKind::TeamBuy, [this] { play("wait 60"); }));
    ASSERT_TRUE(view().teamBuyNode->isVisible());
    service().setReplyFilter(activity_tabs::retypingEverySecondReply());
    play("monkey 200 4\nwait 30");
    expectLedgersAgree();
}

}  // namespace
