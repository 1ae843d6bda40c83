/*
 * Checks that the service pays battle rewards and that they reach the player's goods, also when
 * the battle has closed or an answer is lost. A test sends the request through BattleControler,
 * lets settle bring in the answer, then compares the goods in history with the count before and
 * looks for the popup. The stage's sign is kept on both sides, in reward_name and in the account's
 * stageSigns, so tests prepare both where a payment depends on it.
 */
#include "app/Chess.h"
#include "battle/BattleControler.h"
#include "battle/control/rewards/RewardPopup.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "net/OwedReceipts.h"
#include "platform/engine/Director.h"
#include "platform/widgets/Widgets.h"
#include "service/Ledger.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

using namespace support::sample;

namespace {

class Reward : public support::OnlineWorld {
protected:
    Reward() {
        history->InitHistory();
        history->game_state = GameState::Battle;
        control = std::make_unique<BattleControler>();
        history->reward_name = "sign";
        history->game_scene = 1;  // a victory has moved it on
    }
    ~Reward() override {
        // The controller goes first, while the Chess instance still exists. A test may already
        // have released it; a second reset does nothing.
        control.reset();
        Chess::destroyInstance();
    }

    // Returns null while no popup is up, which is how the tests tell a paid battle from an unpaid
    // one.
    static widgets::ListView* popupList() {
        return widgets::find<widgets::ListView>(engine::Director::getInstance()->getRunningScene(), "ListView_10");
    }

    std::unique_ptr<BattleControler> control;
};

TEST_F(Reward, EachRouteIsPaidByTheServiceAndWaitsForThePopup) {
    // Pointers to member functions let four routes share one body. The tower's route takes
    // arguments and has a test of its own.
    const struct {
        void (BattleControler::*request)();
        int item, count;
    } routes[] = {{&BattleControler::getRewardItemAfterVictory, kElixir, 2},
                  {&BattleControler::getRewardItemAfterVictory2024, kHerb, 5},
                  {&BattleControler::getRewardItemAfterJuezhan, qvData->getGoodIDFromGoldID(25), 1},
                  {&BattleControler::getRewardItemAfterWorldBoss, kStormCharm, 6}};
    for (const auto& route : routes) {
        // As the stage's start handed out the sign, and the world boss's start began its fight; each is paid once.
        history->reward_name = "sign";
        history->var(Var::DecisiveBattle) = 1;  // the sample's decisive battle
        service.withStore([](service::Store& store) {
            (*service::RowsForTests(store).account(kToken))["stageSigns"]["1"] = "sign";
            (*service::RowsForTests(store).account(kToken))["bossFight"] = {{"bossID", 1}};
        });
        // Goods add up over the passes, and two routes may not be compared with a fixed total, so
        // each is measured from its own start.
        const int before = history->getConsumeGoodNum(route.item);
        (*control.*route.request)();
        settle();
        EXPECT_EQ(history->getConsumeGoodNum(route.item), before + route.count);
        // The result stays pending until the popup has been dealt with.
        EXPECT_EQ(control->resultPending, 1);
        EXPECT_NE(popupList(), nullptr);
    }
    // The last pass set the sign again, so an empty name shows that this route used it up.
    EXPECT_EQ(history->reward_name, "");
}

TEST_F(Reward, GoodsArriveThoughTheBattleHasClosed) {
    control->getRewardItemAfterTower(1, 101, 1);  // the sample tower's first floor
    // The controller is gone before the answer arrives, so the answer must be able to credit the
    // goods without it.
    control.reset();
    settle();
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 1);
}

TEST_F(Reward, WithoutTheServiceTheBattleEndsUnpaid) {
    // Nobody answers at this address, so the request fails. The battle must end all the same: no
    // result is pending, the sign is kept, and the stage of the treasure hunt goes back to 0.
    settings::set(settings::kApiHost, "http://127.0.0.1:1");
    history->var(Var::TreasureHuntStage) = 12;
    control->getRewardItemAfterVictory();
    settle();
    EXPECT_EQ(control->resultPending, 0);
    EXPECT_EQ(history->reward_name, "sign");
    EXPECT_EQ(history->var(Var::TreasureHuntStage), 0);
    EXPECT_EQ(popupList(), nullptr);
}

// The service has paid the stage's first win, and its answer is lost: the goods stay owed, and the next fetch of what
// is owed, as Collect All or the next menu makes it, brings them once.
TEST_F(Reward, AStageRewardWhoseAnswerIsLostArrivesOnceLater) {
    service.withStore(
        [](service::Store& store) { (*service::RowsForTests(store).account(kToken))["stageSigns"]["1"] = "sign"; });
    service.setFault("/updateUserGKReward2024", service::Service::Fault::Lost);
    const int before = history->getConsumeGoodNum(kHerb);
    control->getRewardItemAfterVictory2024();
    settle();
    // With the fault gone the fetches below get their answers. Until then neither goods nor popup
    // may appear.
    service.setFault("/updateUserGKReward2024", service::Service::Fault::None);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), before);
    EXPECT_EQ(popupList(), nullptr);

    // The first fetch brings the five herbs and the second must add none, so both passes expect
    // the same total.
    for (int fetch = 0; fetch < 2; ++fetch) {
        owed_receipts::resend();
        settle();
        EXPECT_EQ(history->getConsumeGoodNum(kHerb), before + 5) << "fetch " << fetch;
    }
    // Delivery has to clear the debt in the service's store too, or a later fetch would pay it
    // again.
    service.withStore([](service::Store& store) {
        EXPECT_TRUE(service::owedGoodsOf(*service::RowsForTests(store).account(kToken)).empty());
    });
}

using RewardPopup = support::RunningGame;

TEST_F(RewardPopup, OnlyItsButtonClosesIt) {
    startNewGame();
    int closed = 0;
    // The callback counts its calls, so closing twice would show as well as not closing. The first
    // tap lands away from the button and must change nothing.
    showRewardPopup({{21, 1}, {22, 10000}, {17, 9999}}, [&closed] { ++closed; });
    step(2);
    shot("reward_popup");
    tapAt(10, 10);
    EXPECT_EQ(closed, 0);
    play("tap Button_16");
    EXPECT_EQ(closed, 1);
}

}  // namespace
