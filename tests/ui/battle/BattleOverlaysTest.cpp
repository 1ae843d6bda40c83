/*
 * Plays the panels that lie over an open battle, from the end banner and the tower results to the
 * guides, by taps and keys. The panels and guides are shared instances reached through
 * getInstance, so a test that runs one twice has to hide or drop it in between. A guide veils the
 * screen but for a hole, and a tap at the centre of getHole reaches what lies underneath. After
 * the taps the tests read the battle's controller and the actors to see what has changed. The
 * parsing of guide data is checked at the end without a game.
 */
#include <fmt/format.h>
#include <json/value.h>

#include <nlohmann/json.hpp>

#include "battle/BattleScreen.h"
#include "battle/view/banners/BattleBonusController.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/BattleStage.h"
#include "support/ScreenBoxes.h"
#include "ui/battle/BattleEndController.h"
#include "ui/battle/GuideController.h"
#include "ui/battle/GuideSController.h"
#include "ui/battle/HeroBattleController.h"
#include "ui/battle/NewBattleEndView.h"
#include "ui/battle/NewBattleVictoryView.h"
#include "ui/battle/TubianView.h"
#include "ui/battle/guide/StepGuideView.h"

namespace {

class BattleOverlaysTest : public support::BattleStage {
protected:
    // The battle must be open before units are placed. The guide's friend and opponent take their
    // ids from qvData, so those two follow the game's data, while the player's own units are
    // simply 0 and 1.
    void SetUp() override {
        BattleStage::SetUp();
        openBattle();
        lead = place(0, Side::Own, 3, 3).actor;
        place(1, Side::Own, 1, 1);
        place(qvData->guide_actor_id, Side::Friend, 2, 5);
        foe = place(qvData->oppo_actor_id, Side::Enemy, 6, 3).actor;
        step(2);
    }

    // The play script taps in whole frame pixels, so the scene point is converted first and its
    // fraction cut off: 120.8 becomes 120.
    void tapScene(engine::Vec2 point) {
        const engine::Vec2 pixel = engine::Director::getInstance()->worldToFrame(point);
        play(fmt::format("tap {} {}", static_cast<int>(pixel.x), static_cast<int>(pixel.y)));
    }
    void tapCell(int x, int y) { tapAt(middleOf(x, y).x, middleOf(x, y).y); }
    BattleState state() const { return screen->controler.state; }

    static GuideController& tutorial() { return *GuideController::getInstance(); }
    // Parent, battle screen and type are set before show, so the guide has them when it appears.
    void startTutorial(GuideView::GuideType type) {
        tutorial().addParent(mainScene());
        tutorial().setBattleScreen(screen);
        tutorial().setGuidType(type);
        tutorial().show(true);
    }
    /// Taps every talk away, and every hole after a miss.
    void followTutorial(const std::string& name) {
        const GuideView& view = *tutorial().getView();
        // The cap of 40 turns, 45 ticks each, lets a stuck tutorial fail at the check below
        // instead of looping for ever.
        for (int turn = 0; turn < 40 && tutorial().isShow(); ++turn) {
            step(45);
            if (turn == 2 || turn == 6) shot(fmt::format("{}-{}", name, turn));
            // Between two stages there is neither talk nor hole; such a turn just waits.
            if (!view.isTalking() && !view.isVeiled()) continue;
            // Read before the tap, which may itself close the talk.
            const bool talking = view.isTalking();
            // This point lies at the edge, outside the hole. It dismisses a talk, but on a veiled
            // stage it is the deliberate miss, after which the veil must still stand.
            tapScene({visibleSize().width / 2, visibleSize().height - 2});
            if (talking) continue;
            // A failed ASSERT leaves this helper, not the test that called it.
            ASSERT_TRUE(view.isVeiled());
            tapScene(view.getHole().center());
        }
        EXPECT_FALSE(tutorial().isShow());
    }

    HistoryActor *lead = nullptr, *foe = nullptr;
};

TEST_F(BattleOverlaysTest, TheEndBannerHandsOverToTheTrophiesEvenAfterBack) {
    BattleEndController::getInstance()->show(true);
    BattleEndController::getInstance()->addParent(mainScene());
    step(40);
    shot("battle-end");
    // Back arrives while the banner is up; the trophies must still open, and the banner must be
    // gone after 65 more ticks.
    play("key back\nwait 25");
    ASSERT_TRUE(BattleBonusController::current());
    EXPECT_TRUE(BattleBonusController::current()->isOpen());
    step(65);
    EXPECT_FALSE(BattleEndController::current());
}

TEST_F(BattleOverlaysTest, ClosingATowerResultLetsTheBattleGoOn) {
    NewBattleVictoryView::getInstance()->init();
    NewBattleVictoryView::getInstance()->showReward(
        nlohmann::json::parse(R"([{"gid": 100000, "num": 25}, {"gid": -7, "num": 2}])"));
    play("wait 2\nexpect text 25");
    shot("tower-won");
    play("tap n1\nexpect not n1");
    // Checks that closing the won panel left 0, and in the same step puts 1 back so that the lost
    // panel has something to clear.
    EXPECT_EQ(std::exchange(screen->controler.resultPending, 1), 0);

    // A later battle's panel, which the tap on the last one's did not open.
    play("wait 20");
    NewBattleEndView::getInstance()->init();
    shot("tower-lost");
    play("tap n5\nexpect not n5");
    EXPECT_EQ(screen->controler.resultPending, 0);
}

// On a screen of 4:3 the tower's panels are scaled to the width and stand in a middle band: the shade of each covers
// the whole screen all the same.
class TallTowerResults : public support::BattleStage {
protected:
    TallTowerResults() : BattleStage(Setup{.width = 1024, .height = 768}) {}
    // Opens the battle without units, since the panels' shades are measured here and no one moves.
    void SetUp() override {
        BattleStage::SetUp();
        openBattle();
    }
};

TEST_F(TallTowerResults, TheWonAndTheLostPanelShadeTheWholeScreen) {
    NewBattleVictoryView::getInstance()->init();
    NewBattleVictoryView::getInstance()->showReward(nlohmann::json::parse(R"([{"gid": 100000, "num": 25}])"));
    play("wait 2");
    support::expectCoversScreen(support::screenBoxOf(widgets::require(mainScene(), "view_battlevictory/mask")),
                                visibleSize(), "the won panel's shade");
    shot("tower-won-tall");
    play("tap n1\nexpect not n1\nwait 20");

    NewBattleEndView::getInstance()->init();
    play("wait 2");
    support::expectCoversScreen(support::screenBoxOf(widgets::require(mainScene(), "view_battleend/mask")),
                                visibleSize(), "the lost panel's shade");
    shot("tower-lost-tall");
    play("tap n5\nexpect not n5");
}

TEST_F(BattleOverlaysTest, ResistancesAreSummedAndLeaveWithTheirNode) {
    // The first entry spells out std::tuple so that the list's type can be deduced; the braces
    // after it convert to that type.
    for (const auto& [id, type, value] :
         {std::tuple(9001, 545, 10), {9002, 545, 15}, {9003, 499, 0}, {9004, 546, -5}}) {
        qvData->dicSeid[id].type = static_cast<int16_t>(type);
        qvData->dicSeid[id].special_effe = {value};
    }
    qvData->dicGk.find(0)->type_tubian = 1;
    // 9001 and 9002 share type 545, so their 10 and 15 must show as one 25%, while 9004 stands
    // alone as -5%. The loop above makes no entry for 9999, which the panel has to bear.
    qvData->dicGk.find(0)->tubian_seid = {9001, 9002, 9003, 9004, 9999};
    // Counted before the panel is attached, so that an equal count afterwards shows that it left
    // nothing in the scene.
    const int layers = mainScene()->getChildrenCount();
    TubianView::getInstance()->addParent(mainScene());
    TubianView::getInstance()->show(true);
    play("wait 2\nexpect text 25%\nexpect text -5%\nexpect not text \"Class advantage\"");
    shot("resistances");
    TubianView::getInstance()->removeFromParent();
    TubianView::setNull();
    EXPECT_EQ(mainScene()->getChildrenCount(), layers);

    // This time the view is fetched but not attached to a scene, and the close event must still be
    // harmless to it.
    TubianView::getInstance();
    engine::EventDispatcher::getInstance()->dispatchCustomEvent(TubianView::kCloseEvent);
    play("wait 2\nexpect not text 25%");
}

TEST_F(BattleOverlaysTest, TheDirectAttackPanelPredictsAndBackUndoesTheMove) {
    modConst->OPEN_HEROBATTLE = 1;
    // Used twice: first after the lead is selected, then straight after Back, which leaves the
    // move region open.
    const auto aim = [this] {
        tapCell(foe->x, foe->y);
        play("wait-for hero2\nwait 70");
    };
    tapCell(3, 3);
    aim();
    shot("direct-attack");
    const int64_t hp = foe->GetCurHp();
    const int damage = screen->controler.ai.previewDamage;
    // With a damage of 0 the width below would match a bar that predicts nothing.
    ASSERT_GT(damage, 0);
    // The bar is 467 wide at full health and shows what would remain: with 80 of 100 points and a
    // damage of 30, 467 * 50 / 100 = 233.5.
    EXPECT_NEAR(ui::require(HeroBattleController::current()->view(), "hero2/Image_5")->getWidth(),
                467.0 * (hp - damage) / foe->getTotalHP(), 0.01);
    // Aiming has already walked the lead beside the foe, which is the move that Back has to undo.
    EXPECT_NE(lead->x, 3);
    play("key back\nexpect not hero2");
    EXPECT_EQ(lead->x, 3);
    EXPECT_EQ(state(), BattleState::MoveRegionShown);

    aim();
    play("tap Button_1\nwait 400");
    EXPECT_LT(foe->GetCurHp(), hp);
}

TEST_F(BattleOverlaysTest, TheBattleGuideLeadsThroughAMove) {
    GuideSController* guide = GuideSController::getInstance();
    const auto start = [guide] {
        guide->addParent(mainScene());
        guide->show(true);
        guide->setGuide(1);
    };
    start();
    // An own unit stands on this cell, yet the tap lies outside the hole, so it must not be
    // selected.
    tapCell(1, 1);
    EXPECT_EQ(state(), BattleState::ChooseUnit);
    shot("guide-battle");
    tapScene(guide->getView()->getHole().center());
    EXPECT_EQ(state(), BattleState::MoveRegionShown);

    // The advance that was waiting must not carry over into a new run.
    guide->show(false);
    // The tap in the hole had opened the move region; it is closed so that the second run starts
    // from the choice of a unit, as the first did.
    screen->controler.CancelMoveRegion();
    start();
    play("wait 60\nexpect text \"Tap your general\"");

    // Three taps in the hole finish the lesson, with 130 ticks after each for the battle to catch
    // up. The lead ends one cell on, at y 4 instead of 3, with its action spent.
    for (int steps = 0; steps < 3; ++steps) {
        ASSERT_TRUE(guide->isShow());
        if (steps == 2) shot("guide-battle-menu");
        tapScene(guide->getView()->getHole().center());
        step(130);
    }
    EXPECT_FALSE(guide->isShow());
    EXPECT_EQ(lead->y, 4);
    EXPECT_TRUE(lead->turn.actionFinished);
}

// The parameter is the value given to IS_USING_RICHLABEL_CCS, so the whole tutorial is played once
// with 0 and once with 1.
class FirstBattleTutorialTest : public BattleOverlaysTest, public testing::WithParamInterface<int> {};

TEST_P(FirstBattleTutorialTest, LeadsFromTheColoursToTheFirstBlow) {
    modConst->IS_USING_RICHLABEL_CCS = GetParam();
    history->cur_actor = lead;
    startTutorial(GuideView::kUnitColors);
    play("wait 5\nexpect text Green\nwait 120\nexpect text Orange\nwait 120\nexpect text Blue");
    shot("tutorial-colours");
    step(120);
    // The colours hand over to the first battle without a tap. Without that handover
    // followTutorial would be following the wrong guide.
    ASSERT_EQ(tutorial().getGuidType(), GuideView::kFirstBattle);
    // The parameter goes into the name to keep the pictures of the two runs apart, as in
    // "tutorial0-2" and "tutorial1-2".
    followTutorial(fmt::format("tutorial{}", GetParam()));
    EXPECT_TRUE(lead->turn.actionFinished);
    EXPECT_FALSE(screen->controler.ai.guideLock);
}

INSTANTIATE_TEST_SUITE_P(WithEitherDialogueBox, FirstBattleTutorialTest, testing::Values(0, 1));

TEST_F(BattleOverlaysTest, TheTutorialPointsAtTheAnswerThatEndsTheRound) {
    history->battle_flag_a = 1;
    // The round change itself brings up the tutorial here; the test does not call startTutorial.
    screen->nextRound(3);
    ASSERT_TRUE(tutorial().isShow());
    shot("tutorial-round");
    tapScene(tutorial().getView()->getHole().center());
    EXPECT_FALSE(tutorial().isShow());
    EXPECT_NE(history->getCurActionSide(), Side::Own);
}

TEST_F(BattleOverlaysTest, TheTutorialLeadsToTheFirstSaveSlot) {
    startTutorial(GuideView::kSaving);
    // Two stages, each left by a tap in its hole; the second tap closes the guide and leaves
    // guide_flag at 1.
    for (const char* name : {"tutorial-bar", "tutorial-slot"}) {
        step(60);
        shot(name);
        tapScene(tutorial().getView()->getHole().center());
    }
    EXPECT_FALSE(tutorial().isShow());
    EXPECT_EQ(history->guide_flag, 1);
}

TEST(GuideDataTest, ReadsNumberListsAndAreas) {
    EXPECT_EQ(getNums("12,3"), (std::vector{12, 3}));
    // Semicolon and comma both separate, and the trailing comma adds no further number.
    EXPECT_EQ(getNums("0;9999,100,"), (std::vector{0, 9999, 100}));

    Json::Value guide;
    guide["limit"] = "1,300";
    guide["location"][0]["toucharea"] = "100,200,300,260";
    const GuideData data = parseGuideData(guide);
    // The limit is a pair, and limitVariable takes its second number.
    EXPECT_EQ(data.limitVariable, 300);
    ASSERT_EQ(data.locations.size(), 1u);
    // The text holds two corners, the Rect a corner and a size: 300 - 100 = 200 wide and 260 - 200
    // = 60 high.
    EXPECT_EQ(data.locations[0].touchArea, engine::Rect(100, 200, 200, 60));
    EXPECT_TRUE(data.locations[0].messages.empty());
}

}  // namespace
