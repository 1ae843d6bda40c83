/*
 * Drives the codex through its singleton and through scripted taps, and checks the numbers it
 * derives as well as its pages. Task states set the scores, reward states set the bonuses in
 * qvData->illustrateAbilityAdds, and getRealAbility() shows those bonuses on a general. The rule
 * tests put their own lists into the singleton once the fixture's fetch has settled; the page
 * tests call init() and let play() tap and wait. A second fixture starts games with and without
 * the service, and a third opens one general's detail page and reads its digits, its picture page
 * and its sprite windows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RunningGame.h"
#include "ui/codex/IllustratedScoreView.h"
#include "ui/codex/IllustratedView.h"

namespace {

using nlohmann::json;

constexpr const char* kToken = "collector";
constexpr int kLead = 0;  // Aren Holt
// These ids are zero-based, while a task's clientCheckID and a weapon's accessory1 hold the id
// plus one: the lantern, 19 here, is 20 in both places.
constexpr int kIronSword = 0, kWardensShield = 17, kQuietLantern = 19, kHealingHerb = 20;

class Codex : public support::RunningGame {
protected:
    Codex() : RunningGame("modern") {}

    // The game has to exist before the lead can join its army. The fetch is answered later, so the
    // closing wait lets the reply settle before a test puts its own lists in; a late reply could
    // otherwise land on top of them.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken);
        history->army.add(kLead);
        codex().getIllustrateDataFromServer();
        play("wait 30");
    }

    static IllustratedView& codex() { return *IllustratedView::getInstance(); }

    // Builds one task record in the server's field names, with sort following the id. Mode 1, the
    // default, leaves the judgement to the local check; calcTaskComplete() passes over mode 2.
    static json task(int id, int type, int check, int rate, int mode = 1) {
        return {{"collID", id},           {"sort", id},        {"tujianType", type},
                {"clientCheckID", check}, {"judgeMode", mode}, {"rate", rate}};
    }
};

TEST_F(Codex, ScoresCountOnlyCompletedTasksAndTheWildcardCountsForEveryType) {
    codex().setTaskList(json::array({task(1, 1, 1, 10), task(2, 2, 1, 5), task(3, 999, 1, 7), task(4, 1, 2, 100)}));
    codex().setTaskComplete({{"1", 1}, {"2", 1}, {"3", 1}, {"4", 2}});
    // Type 1 adds task 1 and the wildcard task 3: 10 + 7 = 17. Task 4 would bring 100 more, but
    // its state is 2, which does not score.
    EXPECT_EQ(codex().calculateRate(1), 17);
    EXPECT_EQ(codex().calculateRate(2), 12);
    // No task here has type 3, so the wildcard's 7 is all there is.
    EXPECT_EQ(codex().calculateRate(3), 7);
    // Asked for as a type, 999 means the whole codex: 10 + 5 + 7 = 22, with the wildcard counted
    // once.
    EXPECT_EQ(codex().calculateRate(999), 22);
    EXPECT_TRUE(codex().checkItemIsComplete(1, 1));
    EXPECT_FALSE(codex().checkItemIsComplete(4, 1)) << "state 2 is not completed";
    // The first argument is the collID, not the clientCheckID: task 2 is finished, has type 2 and
    // checks item 1, so a lookup by clientCheckID would answer true here.
    EXPECT_FALSE(codex().checkItemIsComplete(1, 2)) << "the entry belongs to another type";

    // The server's keys are decimal names that may carry a sign or trailing letters.
    codex().setTaskComplete({{"-3", 1}, {"+7", 1}, {"12abc", 1}, {"x", 4}});
    // A key without leading digits becomes 0 and keeps its state, so "x" gives {0, 4}, while
    // "12abc" stops at 12. The new states replace the old map as a whole: nothing of the keys 1 to
    // 4 set above is left.
    EXPECT_EQ(codex().getTaskComplete(), (IllustratedView::StateMap{{-3, 1}, {0, 4}, {7, 1}, {12, 1}}));
    // An array in place of the object is taken as no states at all and clears the map.
    codex().setTaskComplete(json::array());
    EXPECT_TRUE(codex().getTaskComplete().empty());
}

TEST_F(Codex, CompletedGradesAddUpWithoutAccumulatingOverRebuilds) {
    // The sample's general grades give attack 5, then attack 10 and defence 5; the whole codex's first grade
    // spirit 3 and a morale of -5, which counts for nothing.
    codex().setRewardList(json::array({{{"aID", 101}, {"tujianType", 1}, {"rate", 10}},
                                       {{"aID", 102}, {"tujianType", 1}, {"rate", 30}},
                                       {{"aID", 401}, {"tujianType", 999}, {"rate", 25}},
                                       {{"aID", 402}, {"tujianType", 999}, {"rate", 61}}}));
    // State 1 and state 2 both bring a grade's bonus: attack 5 from 101 and 10 from 102 make the
    // 15 under key 0. Grade 402 is set too, but leaves no trace in the sum.
    codex().setRewardComplete({{"101", 1}, {"102", 2}, {"401", 1}, {"402", 1}});
    codex().recalculateAdds();
    // The repeated call must start from an empty sum; adding onto the last result would give 30, 6
    // and 10.
    codex().recalculateAdds();
    EXPECT_EQ(qvData->illustrateAbilityAdds, (std::map<int, int>{{0, 15}, {1, 3}, {2, 5}}));

    // State 0 takes a grade's bonus away, and so does being absent: 401 is not named here, and its
    // spirit 3 goes as well.
    codex().setRewardComplete({{"101", 0}, {"102", 0}});
    codex().recalculateAdds();
    EXPECT_TRUE(qvData->illustrateAbilityAdds.empty());
}

TEST_F(Codex, TheLocalCheckFindsGeneralsInTheArmyAndItemsWornOrInlaid) {
    HistoryActor& lead = *history->actor(kLead);
    lead.weapon = HistoryGood(kIronSword);
    // The lantern is inlaid in the weapon that the lead wears, which is what completes task 5.
    lead.weapon.accessory1 = kQuietLantern + 1;
    history->setConsumeGoodNum(kHealingHerb, 0, 2);
    history->addGood(HistoryGood(kHealingHerb + 1));  // an Elixir as an instance, not as a count
    codex().setTaskList(json::array({
        task(1, 1, kLead + 1, 10),
        task(2, 1, 2, 10),             // Brisa is in the general array, not in the army
        task(3, 1, kLead + 1, 10, 2),  // judged by the server
        task(4, 2, kIronSword + 1, 5),
        task(5, 2, kQuietLantern + 1, 5),
        task(6, 2, kWardensShield + 1, 5),
        task(7, 3, kHealingHerb + 1, 5),
        task(8, 3, kHealingHerb + 2, 5),
    }));
    // Tasks that fail are left out rather than listed with 0. Task 6 fails because the shield is
    // neither worn nor inlaid, and task 8 because an Elixir held as an instance does not count as
    // a consumable.
    EXPECT_EQ(codex().calcTaskComplete(), (IllustratedView::StateMap{{1, 1}, {4, 1}, {5, 1}, {7, 1}}));
}

TEST_F(Codex, OpensReportsWhatItFindsAndShowsAGeneral) {
    codex().init();
    play("wait 30\nexpect text Generals\nexpect text Equipment\nexpect text \"Whole Codex\"");
    const auto checks = service().received("/clientTujianCheck");
    // This has to be an ASSERT, since checks[0] is read next.
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].json().value("collIDs", json()), json::array({1001, 2001, 2004}))
        << "Aren, and the sword and mail that he wears";
    shot("codex-main");

    play("tap n5 text Generals\nwait 10\nexpect text \"Aren Holt\"\nexpect text \"Brisa Vane\"");
    shot("codex-generals");
    play("tap item_entry[0]/n4\nwait 10\nexpect chara_name\nexpect text \"Suggested equipment\"");
    shot("codex-general");
    // Brisa is listed although she is not in the army, but tapping her brings a notice in place of
    // her page. The tap at 40, 560 dismisses it, and the list must still be there beneath.
    play(
        "tap text Back\nwait 5\ntap item_entry[1]/n4\nwait 10\nexpect text \"Brisa Vane has not joined\"\ntap 40 "
        "560\nwait 5\nexpect not n40");
    play("expect text \"Brisa Vane\"\ntap text Back\nwait 5\nexpect text \"Whole Codex\"\ntap text Back");
    play("wait 10\nexpect not text \"Whole Codex\"");
}

TEST_F(Codex, AGradeIsCollectedOnceAndRaisesEveryGeneral) {
    codex().init();
    play("wait 30");
    // Both values are read after the wait, so whatever opening the codex changes is already in
    // them and the later differences come from the collected grade.
    const int attackBefore = history->actor(kLead)->getRealAbility(0, false, nullptr);
    const int herbsBefore = history->getConsumeGoodNum(kHealingHerb);
    play("tap n8[0]\nwait 10\nexpect text_curScore\nexpect text \"Generals 10\"");
    shot("codex-score");
    play("tap btn_collect\nwait 30\nexpect text Collected\ntap btn_close\nwait 10");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb), herbsBefore + 5);
    EXPECT_EQ(history->actor(kLead)->getRealAbility(0, false, nullptr), attackBefore + 5);

    // The service refuses a second collection, and nothing more is granted.
    IllustratedScoreView::getInstance();
    // Emptying the local states makes the grade look uncollected again, so the button sends a
    // second request and the refusal has to come from the service.
    codex().setRewardComplete(json::object());
    play("tap n8[0]\nwait 10\ntap btn_collect\nwait 30\nexpect text \"already yours\"");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb), herbsBefore + 5);
}

TEST_F(Codex, AFilterThatLeavesNothingKeepsTheLayerOpenAndCancelRestores) {
    codex().init();
    play("wait 30\ntap n5 text Generals\nwait 10\ntap n10\nwait 10");
    // Foes with a bow match no entry. That n9 is still there shows that confirming an empty result
    // did not close the layer.
    play(
        "tap text \"Their Foes\"\ntap text Bow\ntap n9\nwait 10\nexpect text \"Nothing collected under that "
        "filter\"\nexpect n9");
    shot("codex-filter");
    play("tap n8[0]\nwait 10\nexpect not n9\nexpect text \"Aren Holt\"");
    // Bow is not tapped this time. Grask appearing shows that the cancelled filter was dropped,
    // since Their Foes together with Bow found nothing before.
    play("tap n10\nwait 10\ntap text \"Their Foes\"\ntap n9\nwait 10\nexpect not n9\nexpect text Grask");
    play("expect not text \"Aren Holt\"");
}

}  // namespace

namespace {

const std::string kNewGame = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();

// The parameter becomes noService. googletest sets it before it constructs the fixture, so the
// constructor can already hand it on to Setup.
class CodexAtStart : public support::RunningGame, public testing::WithParamInterface<bool> {
protected:
    // The older title fetches the codex as it starts a game; the package title leaves it to the first opening.
    CodexAtStart() : RunningGame(Setup{.variant = "classic", .noService = GetParam()}) {}
};

// The grades that the service keeps reach the generals as soon as a game starts, before the codex is ever opened.
TEST_P(CodexAtStart, TheGradesOfTheServiceRaiseTheGeneralsOfANewGame) {
    if (!setup.noService) {
        // The account already holds grade 101 as collected, which is worth attack 5.
        logIn(kToken, {{"name", "Ada"}, {"codex", {{"tasks", {{"1001", 1}}}, {"grades", {{"101", 1}}}}}});
    }
    play(kNewGame + "\nwait 30");
    const std::map<int, int> expected = setup.noService ? std::map<int, int>{} : std::map<int, int>{{0, 5}};
    EXPECT_EQ(qvData->illustrateAbilityAdds, expected);
    HistoryActor& lead = *history->actor(kLead);
    const int attack = lead.getRealAbility(0, false, nullptr);
    // Clearing the adds and reading the attack again isolates their share, whatever the general's
    // own attack is. The first reading therefore has to come before the clear.
    qvData->illustrateAbilityAdds.clear();
    EXPECT_EQ(attack - lead.getRealAbility(0, false, nullptr), setup.noService ? 0 : 5);
    play("expect not text \"Network error\"");
}

// The value goes into noService, so false is the run named Online and true the one named Offline.
INSTANTIATE_TEST_SUITE_P(Online, CodexAtStart, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Offline" : "Online"; });

}  // namespace

#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "support/UnitWindows.h"

namespace {

class CodexDetail : public support::RunningGame {
protected:
    CodexDetail() : RunningGame("modern") {}

    /// The detail page of the first general of the codex.
    ui::Component* openFirstGeneral() {
        // The lead must be in the army, since a general who has not joined brings up a notice in
        // place of the page. The first wait lets the fetched data arrive before init() shows it.
        startNewGame();
        logIn(kToken);
        history->army.add(kLead);
        history->army.add(2);
        IllustratedView::getInstance();
        play("wait 30");
        IllustratedView::getInstance()->init();
        play("wait 30\ntap n5 text Generals\nwait 10\ntap item_entry[0]/n4\nwait 10\nexpect chara_name");
        return ui::require<ui::Component>(IllustratedView::getInstance()->view(), "n49");
    }
};

// The level in digit pictures, and which of the two pictures shows, for levels and "NEW_FACE" values that matter.
TEST_F(CodexDetail, TheLevelDigitsAndThePictureFollowTheGeneral) {
    ui::Component* page = openFirstGeneral();
    // Reads the level off the pictures' names: the character after "Number/dengji_" is the digit,
    // and a picture that is not visible adds nothing. Level 45 thus reads "45" from two visible
    // loaders.
    const auto digits = [&] {
        std::string shown;
        if (!ui::require(page, "n41")->isVisible()) return std::string("hidden");
        for (const char* name : {"n3", "n4", "n5"})
            if (auto* digit = ui::require<ui::Loader>(ui::require(page, "n41"), name); digit->isVisible())
                shown += digit->getURL().substr(std::string("Number/dengji_").size(), 1);
        return shown;
    };
    struct Case {
        int level;
        const char* digits;
    };
    // Three pictures reach 999 at most, so 1000 hides the whole group, as 0 does. Level 12 follows
    // 1000 directly, so the group must also come back after being hidden.
    for (const Case& each : {Case{7, "7"}, {45, "45"}, {120, "120"}, {1000, "hidden"}, {12, "12"}, {0, "hidden"}}) {
        history->actor(kLead)->SetActorLv(each.level);
        IllustratedView::getInstance()->updateHeroDetailUI();
        EXPECT_EQ(digits(), each.digits) << "level " << each.level;
    }

    // Aren has a standing picture, Brisa too; the others fall back to the sprites unless the constant decides.
    struct Picture {
        int newFace;
        int page;
        bool buttons;
    };
    // Value 1 gives the standing picture with its buttons, 2 the picture without them, and 3 the
    // sprites even for a general who has a picture.
    for (const Picture& each : {Picture{1, 0, true}, {2, 0, false}, {3, 1, false}}) {
        modConst->NEW_FACE = each.newFace;
        IllustratedView::getInstance()->updateHeroDetailUI();
        EXPECT_EQ(page->getController("c4")->getSelectedIndex(), each.page) << "NEW_FACE " << each.newFace;
        EXPECT_EQ(ui::require(page, "n4")->isVisible(), each.buttons);
    }
    // With 3 left in place the sprites would show because of the constant, and the check of
    // Corwen's missing picture would prove nothing.
    modConst->NEW_FACE = 1;

    // Corwen has no standing picture: the sprites show, and the picture buttons are grey and take no touch.
    play("tap text Back\nwait 10\ntap item_entry[2]/n4\nwait 10\nexpect text Corwen");
    // The pointer was fetched while Aren was shown. It still serves here because going back and
    // opening Corwen fills the same component.
    EXPECT_EQ(page->getController("c4")->getSelectedIndex(), 1);
    EXPECT_FALSE(ui::require(page, "n4")->isTouchable());
    EXPECT_TRUE(ui::require(page, "n26")->isGrayed());
}

// Each window of the sprites shows one whole frame of its sheet.
TEST_F(CodexDetail, EachUnitWindowShowsOneWholeFrame) {
    ui::Component* panel = ui::require<ui::Component>(openFirstGeneral(), "chara_charaPanel");
    for (const char* name : {"n17", "n18", "n19", "n20", "n21", "n22"})
        support::expectOneWholeFrame(ui::require(panel, name));
}

}  // namespace
