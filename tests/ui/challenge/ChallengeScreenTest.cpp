/*
 * Drives the challenge screen and the decisive battle screen of a running game against its test
 * service, and reads the screens' own fields along with the text and nodes on show. Requests are
 * answered while the game steps, so a test calls a method, steps, and then checks; a check placed
 * before the step sees the state with the answer still under way. The screens, `history` and the
 * service's store share one account, so rows planted in the store must be there before the screen
 * that reads them opens.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "battle/BattleReplay.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "endurance/DosedGame.h"
#include "net/HttpManager.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "play/Nodes.h"
#include "play/Step.h"
#include "screens/classic/sortie/StageStart.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/challenge/DajuezhanView.h"

namespace {

// Both the login and the rows planted in the store use this token; with two different ones the
// planted counts and scores would belong to another account.
constexpr const char* kToken = "challenger";
// Stage ids count from 1 while list positions and `game_scene` count from 0, so the Ember
// Gauntlet, id 7, is entry 6 and scene 6. That is the reason for each `kEmberGauntlet - 1` below.
constexpr int kEmberGroup = 1, kEmberGauntlet = 7, kAshThrone = 1;

class ChallengeScreen : public endurance::DosedGame {
protected:
    ChallengeScreen() : DosedGame("modern") {}

    void SetUp() override {
        DosedGame::SetUp();
        startNewGame();
        logIn(kToken);
        for (const int general : {0, 1, 2, 3}) history->DealActorJoin(general, 5, false);
    }

    // Returns right after `init()`, before the groups have come, so the caller has to step before
    // it uses them. The cast to a reference throws if the instance is of another class, which
    // fails the test at once.
    static BattleChallengeViewImpl& open() {
        auto& screen = dynamic_cast<BattleChallengeViewImpl&>(*BattleChallengeView::getInstance());
        screen.init();
        return screen;
    }

    /// The screen at the Ember Gauntlet's deployment, as its entry of the pass log opens it.
    BattleChallengeViewImpl& openGauntlet() {
        BattleChallengeViewImpl& screen = open();
        // The groups must have come before the pass log entry is opened; the second wait below is
        // for the stage list and the deployment that follow from it.
        step(30);
        screen.openPassLogEntry(kEmberGroup, kEmberGauntlet - 1, challenge::GroupState::Open);
        step(30);
        return screen;
    }
};

TEST_F(ChallengeScreen, ItShowsNothingUntilTheGroupsComeAndAnAnswerAfterClosingChangesNothing) {
    BattleChallengeViewImpl& screen = open();
    EXPECT_FALSE(screen.isVisible());
    step(30);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(js::size(screen.stageGroupData), 4);

    // This reference keeps the screen alive past `closeView()`, so that its stage list can still
    // be read once the late answer has had time to come.
    const engine::Ref<BattleChallengeViewImpl> closed(&screen);
    // Asked before the close and without a step between them, so the answer is still on its way
    // when the screen goes.
    screen.getStageInfoFromResponse(kEmberGroup, kEmberGauntlet - 1);
    screen.closeView();
    EXPECT_EQ(BattleChallengeView::current(), nullptr);
    step(30);
    EXPECT_EQ(js::size(closed->stageInfoData), 0) << "the stage list came after the close";
    EXPECT_EQ(js::size(open().stageGroupData), 0) << "the next opening starts afresh";
}

TEST_F(ChallengeScreen, AStageThatTheServiceRefusesStaysShut) {
    BattleChallengeViewImpl& screen = open();
    step(30);
    screen.openPassLogEntry(kEmberGroup, 40, challenge::GroupState::Open);
    step(30);
    EXPECT_FALSE(screen.stageCheckDone);
    // In the service's words.
    play("expect text \"This stage is not open.\"");
    EXPECT_EQ(js::size(screen.stageInfoData), 0);

    // The same screen is used again without reopening, which shows that a refusal leaves it able
    // to open another stage.
    screen.openPassLogEntry(kEmberGroup, kEmberGauntlet - 1, challenge::GroupState::Open);
    step(30);
    EXPECT_TRUE(screen.stageCheckDone);
    EXPECT_EQ(js::getInt(screen.selectedStageInfo, "gkid"), kEmberGauntlet) << "the logged stage is preselected";
    EXPECT_EQ(screen.selectedStageIndex, kEmberGauntlet - 1);
    EXPECT_EQ(screen.deployment.fixedHeroes().front()->actorId, 0) << "Aren, general 0, is fixed";
}

TEST_F(ChallengeScreen, AGeneralsFigureStandsClearOfHisNameInTheDeployment) {
    BattleChallengeViewImpl& screen = open();
    step(30);
    screen.openPassLogEntry(kEmberGroup, kEmberGauntlet - 1, challenge::GroupState::Open);
    play("wait-for n28\nwait 20");
    const engine::Node* holder = play::findNode("n47/n10");
    const engine::Node* name = play::findNode("n47/n9");
    // An assertion that stops the test, since the next line takes the first child and reads both
    // nodes.
    ASSERT_TRUE(holder && name && !holder->getChildren().empty());
    const engine::Rect figure = support::screenBoxOf(holder->getChildren().front()), label = support::screenBoxOf(name);
    // The overlap is the lower of the two tops less the higher of the two bottoms, and is negative
    // when there is a gap. A figure from 100 to 180 over a name from 70 to 101 gives 101 - 100 =
    // 1, which still passes.
    EXPECT_LE(std::min(figure.maxY(), label.maxY()) - std::max(figure.minY(), label.minY()), 1)
        << "the figure reaches into the name";
}

TEST_F(ChallengeScreen, AStageOutsideTheGamesTableNeverOpens) {
    BattleChallengeViewImpl& screen = open();
    step(30);
    // The group and the stage list are planted in the screen itself, so the stage reaches
    // `selectStage` without the service having offered it.
    screen.selectedStageGroup = js::at(screen.stageGroupData, 0);
    screen.stageInfoData = Json::Value(Json::arrayValue);
    Json::Value stranger;
    js::parse(R"({"gkid": 400, "gpid": 1, "battle_mode": 1, "time_model": 5, "start_time": 0})", stranger);
    screen.stageInfoData.append(stranger);
    // The argument is the position in the planted list, not the stage's id of 400.
    screen.selectStage(0);
    EXPECT_EQ(screen.component()->getController("c3")->getSelectedIndex(), 0);
    EXPECT_FALSE(screen.hasDeployment);
}

TEST_F(ChallengeScreen, ALaunchWhoseStoryCannotBeKeptDoesNotStart) {
    BattleChallengeViewImpl& screen = openGauntlet();
    ASSERT_TRUE(screen.hasDeployment);
    const int scene = history->game_scene;
    // No save is written while a replay plays.
    replay.mode = BattleReplay::Mode::Playing;
    // Called directly instead of through `startGame()`, which would ask the service first while
    // rewards are left; the result can then be checked without a step.
    screen.startGameExec();
    replay.mode = BattleReplay::Mode::Off;
    EXPECT_EQ(history->game_scene, scene);
    EXPECT_EQ(history->var(Var::InChallenge), 0);
    EXPECT_EQ(BattleChallengeView::current(), &screen) << "the screen stays to try again";
}

TEST_F(ChallengeScreen, TheRewardCountsDecideWhetherTheStartAsksTheServiceFirst) {
    BattleChallengeViewImpl& screen = openGauntlet();
    ASSERT_TRUE(screen.rewardCountMessage);
    EXPECT_EQ(screen.rewardCountStatus, StageStartInfo::kLimited);
    // A new account has no starts today, so both of the day's two rewarded starts are left; with a
    // count of 2 planted, a later test reads 0.
    EXPECT_EQ(screen.remainingRewardCount, 2);
    play("expect text \"Rewards left: 2\"");

    screen.startGame();
    // No step has run since `startGame()`, so the answer cannot have come yet.
    EXPECT_EQ(history->game_scene, 0) << "the service is asked first";
    step(30);
    EXPECT_EQ(history->game_scene, kEmberGauntlet - 1);
    EXPECT_FALSE(history->reward_name.empty()) << "the start's sign, for the reward after the battle";
    EXPECT_EQ(history->battle_own.size(), 1) << "Aren alone, as the stage fixes him";
    EXPECT_EQ(BattleChallengeView::current(), nullptr);
}

TEST_F(ChallengeScreen, AStartAnsweredAfterTheScreenClosedNeitherStartsNorKeepsItsSign) {
    BattleChallengeViewImpl& screen = openGauntlet();
    ASSERT_EQ(screen.rewardCountStatus, StageStartInfo::kLimited);
    // Reading the counts may already have left a sign here, so the check is that the value stays
    // the same, not that it is empty.
    const std::string countsSign = history->reward_name;

    screen.startGame();
    screen.closeView();
    step(30);
    EXPECT_EQ(history->game_scene, 0);
    EXPECT_EQ(history->reward_name, countsSign) << "the sign of a start that never came";
}

TEST_F(ChallengeScreen, AStageWhoseRewardsAreUsedUpStartsWithoutAsking) {
    service().withStore([](service::Store& store) {
        // The day is the number of whole days since the epoch: 1000000 seconds, for example,
        // divide to day 11. The row has to carry today's number to stand for starts made today.
        service::RowsForTests(store).accounts()[kToken]["stageStarts"]["7"] = {
            {"day", engine::Clock::nowSeconds() / 86400}, {"count", 2}};
    });
    BattleChallengeViewImpl& screen = openGauntlet();
    EXPECT_EQ(screen.rewardCountStatus, StageStartInfo::kRewardsUsedUp);
    EXPECT_EQ(screen.remainingRewardCount, 0);
    screen.startGame();
    // Checked with no step after `startGame()`: the battle is launched within the call itself.
    EXPECT_EQ(history->game_scene, kEmberGauntlet - 1) << "no rewarded start to ask for";
}

TEST_F(ChallengeScreen, EachButtonOfTheFilterSetsItsOwnChoiceAndLightsAloneInItsGroup) {
    BattleChallengeViewImpl& screen = openGauntlet();
    ASSERT_TRUE(screen.hasDeployment);
    // Set before the filter opens, so that the panel has a choice in force to light.
    screen.heroFilter.nation = 1;
    play("tap n28 text Filter\nwait-for n30/n9");
    // Gathers the data value of each selected button in a group. Comparing the whole list with one
    // value fails both when nothing is lit and when a second button stays lit.
    const auto lit = [](const char* group) {
        std::vector<int> lit;
        const auto* list = dynamic_cast<ui::List*>(play::findNode(std::string("n30/") + group));
        for (ui::Object* item : list->getWidgets())
            if (dynamic_cast<ui::Button*>(item)->isSelected()) lit.push_back(item->getData());
        return lit;
    };
    using testing::ElementsAre;
    EXPECT_THAT(lit("n2"), ElementsAre(1)) << "the filter in force";
    EXPECT_THAT(lit("n5"), ElementsAre(HeroFilter::kHighToLow));

    // One choice is tapped in each of the three groups before any check, so a tap that disturbed
    // another group would show.
    play("tap n30 text \"Low to high\"\ntap n30/n6 text Attack\ntap n30/n2/item_nation[0]");
    EXPECT_THAT(lit("n2"), ElementsAre(0));
    EXPECT_THAT(lit("n5"), ElementsAre(HeroFilter::kLowToHigh));
    EXPECT_THAT(lit("n6"), ElementsAre(HeroFilter::kAttack));
    EXPECT_EQ(screen.heroFilter.nation, 1) << "nothing applies before the confirmation";

    play("tap n30/n9");
    EXPECT_EQ(screen.heroFilter.nation, 0);
    EXPECT_EQ(screen.heroFilter.direction, HeroFilter::kLowToHigh);
    EXPECT_EQ(screen.heroFilter.key, HeroFilter::kAttack);
}

TEST_F(ChallengeScreen, TheDecisiveBattleShowsItsMedalAndEachRecordItsOwnFigure) {
    service().withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["decisiveScores"] = {{"1", 250000}};
    });
    DajuezhanView& decisive = *DajuezhanView::getInstance();
    decisive.init();
    step(30);
    EXPECT_EQ(decisive.battleId, kAshThrone);
    EXPECT_EQ(decisive.bestScore, 250000);
    EXPECT_EQ(decisive.currentStage, 3);
    // A digit stands for the picture of its own number, except that 0 takes picture 10: 105
    // becomes 1, 10, 5. A negative number gives no pictures at all.
    EXPECT_THAT(DajuezhanView::digitPictures(105), testing::ElementsAre(1, 10, 5));
    EXPECT_THAT(DajuezhanView::digitPictures(100), testing::ElementsAre(1, 10, 10));
    EXPECT_THAT(DajuezhanView::digitPictures(0), testing::ElementsAre(10));
    EXPECT_THAT(DajuezhanView::digitPictures(-1), testing::IsEmpty());
    EXPECT_EQ(DajuezhanView::mainFigure(23500, kAshThrone), 21) << "the medals add up to 2600 points";
    EXPECT_EQ(DajuezhanView::recordFigure(250000), 3);
    play("expect text \"The Ash Throne\"");
    play("expect node n20 text \"Time left: 73:59\"");
    decisive.close();
}

/// Damaged answers of the services, and random taps, on both screens: the inputs lead somewhere, and the ledger then
/// has the service's gold and goods.
class DamagedChallengeReplies : public ChallengeScreen, public testing::WithParamInterface<uint32_t> {};

TEST_P(DamagedChallengeReplies, TheScreensNeitherCrashNorHang) {
    damageReplies(GetParam(), 2);
    for (int round = 0; round < 3; ++round) {
        open();
        // The second dose is skipped if the first returns false. Seeds differ by round and
        // parameter: parameter 1 taps with 10, 11 and 12, parameter 2 with 20, 21 and 22, so a
        // failing run can be repeated.
        bool on = dose("wait 20") &&
                  dose(fmt::format("monkey {} {}", endurance::mutationCount(300), GetParam() * 10 + round));
        // The random taps may have closed the screen already, so it is closed here only if there
        // still is one.
        if (BattleChallengeView* left = BattleChallengeView::current())
            dynamic_cast<BattleChallengeViewImpl&>(*left).closeView();
        // Checked after the close, so that stopping early does not leave the challenge screen
        // open.
        if (!on) break;
        DajuezhanView::getInstance()->init();
        on = dose("wait 20") &&
             dose(fmt::format("monkey {} {}", endurance::mutationCount(200), GetParam() * 10 + round));
        DajuezhanView::getInstance()->close();
        if (!on) break;
    }
    // Reached after a early stop as well as after three full rounds.
    expectLedgersAgree();
}

// The end of the range is left out, so the seeds are 1 and 2.
INSTANTIATE_TEST_SUITE_P(Seeds, DamagedChallengeReplies, testing::Range(1u, 3u));

}  // namespace
