/*
 * Drives the forge through a running sample game, from the recipe rules up to taps on its screens,
 * and checks the stock, the request to the service and the words the player reads. The fixture
 * starts a new game and empties the store room, so a test owns its stock: it gives materials,
 * opens a screen, picks a product, taps the forge button and counts what is held. Tests of the
 * rules call the forging functions directly and open no screen. The stock lives in the global
 * history and the screens are singletons, so helpers and tests reach both without passing them
 * around.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "platform/ui/Ui.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RecordingSink.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/common/WaitingView.h"
#include "ui/items/ForgingSystem.h"
#include "ui/items/ForgingView.h"
#include "ui/items/ForgingViewNew.h"
#include "ui/items/forging/ForgeOrder.h"
#include "ui/items/forging/ForgingRules.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;

// Item numbers of two products that the sample's own names do not include here; they are compared
// with rows, stock and request bodies alike.
constexpr int kSteelSword = 1, kSteelLance = 3;
/// The sample's recipes, counted from 0.
enum Recipe { kSwordFromIron, kSwordFromOre, kLanceFromAsh, kTideFromOre, kDawnbrandFromSteel };

class Forging : public support::RunningGame {
protected:
    explicit Forging(Setup setup = {}) : RunningGame(std::move(setup)) {}

    // The order matters: the new game brings its own stock, so the clearing comes after it.
    // Otherwise the exact counts that the tests expect would include goods they never gave.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->goods.clear();
        history->clearConsumeGoods();
    }

    static void give(int item, int count = 1) {
        // Items marked useItem are kept as one number per item, while others are kept as separate
        // entries in the goods. That is why a test can reach a sword it has just given through
        // goods.back() and fit a jade into it.
        if (qvData->dicItem[item].useItem)
            history->setConsumeGoodNum(item, count, 0);
        else
            for (int i = 0; i < count; ++i) history->addGood(HistoryGood(item, 1));
    }
    static int held(int item) { return history->getgoodnum(item); }
    static const HeCheng& recipe(Recipe id) { return *forging::findRecipe(id); }

    // The two steps let the screen build itself before a test reads its rows or taps on it. The
    // reference is to the singleton, so a later getInstance() in the same test finds this same
    // screen while it stays open.
    ForgingView& open() {
        ForgingView* forge = ForgingView::getInstance();
        forge->show(true);
        step(2);
        return *forge;
    }
    /// The products of the rows, in order.
    static std::vector<int> products(const ForgingScreen& forge) { return forge.rows().productOrder; }
    // Opens the filter list and taps the entry with this text. The waits let the list appear
    // before the tap and the rows reload after it. The text goes into the script without quotes.
    void choose(const std::string& filter) {
        play("tap btn_shaiXuan\nwait 2\ntap list_shaiXuan text " + filter + "\nwait 2");
    }
};

TEST_F(Forging, CountsAMaterialNamedTwiceAndOnlyWhatTheStoreRoomHolds) {
    // A Tide Jade recipe takes three ore in all, though its table row names the ore more than
    // once. Two ore must therefore not be enough, which a check of each mention by itself would
    // miss.
    give(kIronOre, 2);
    EXPECT_FALSE(forging::isComposable(kTideFromOre, 1));
    EXPECT_EQ(forging::getCanForgingNum(kTideFromOre), 0);
    give(kIronOre, 5);
    EXPECT_TRUE(forging::isComposable(kTideFromOre, 2));
    EXPECT_FALSE(forging::isComposable(kTideFromOre, 3));
    EXPECT_EQ(forging::getCanForgingNum(kTideFromOre), 2);

    // One Iron Sword is in the actor's hands and one in the store room. The count must be 1, since
    // a forge may not take the weapon an actor carries.
    history->DealActorJoin(kAren, 5, false);
    history->actor(kAren)->weapon = HistoryGood(kIronSword, 1);
    give(kIronSword);
    EXPECT_EQ(forging::getGoodCount(kIronSword, false), 1);

    // A recipe that the table lacks stands in nobody's way.
    EXPECT_TRUE(forging::isComposable(99, 5));
    EXPECT_TRUE(forging::hasLastVersion(99));
    EXPECT_EQ(forging::getCanForgingNum(99), forging::kUnlimited);
}

TEST_F(Forging, ListsUpgradesOnlyWhileTheLastVersionIsHeld) {
    ForgingView& forge = open();
    forge.recipeFilter = 5;
    forge.loadCanForgingData(false);
    // One row for both ways to a Steel Sword, none for the upgrades.
    EXPECT_THAT(products(forge), ElementsAre(kSteelSword, kTideJade));
    EXPECT_EQ(forge.rows().recipesByProduct.at(kSteelSword).size(), 2u);

    // The Iron Sword adds no row, since the Steel Sword has one already; the Ash Spear brings in
    // the Steel Lance. Dawnbrand stays out because no Steel Sword is held.
    give(kIronSword);
    give(kAshSpear);
    forge.loadCanForgingData(false);
    EXPECT_THAT(products(forge), ElementsAre(kSteelSword, kSteelLance, kTideJade));
    // The filter records list only upgrades.
    forge.recipeFilter = 6;
    forge.loadCanForgingData(false);
    EXPECT_TRUE(products(forge).empty());
}

TEST_F(Forging, AfterAForgeTheNextStepOfTheUpgradeIsSelected) {
    // Rows are filled here without a screen. The last argument is the item just forged, and the
    // row to select is that of a product made from it: Dawnbrand is forged from the Steel Sword
    // and is the fourth product, so row 3 counted from 0.
    forging::RecipeRows rows;
    for (const HeCheng& each : qvData->dicHecheng) rows.push(each, true, kSteelSword);
    EXPECT_EQ(rows.rowToSelect, 3);
    EXPECT_THAT(rows.productOrder, ElementsAre(kSteelSword, kSteelLance, kTideJade, kDawnbrand));
    // Clearing must also forget the selection. The Herb leads to no product, so a 3 left from the
    // first pass would show up here in place of -1.
    rows.clear();
    for (const HeCheng& each : qvData->dicHecheng) rows.push(each, true, kHerb);
    EXPECT_EQ(rows.rowToSelect, -1);
}

TEST_F(Forging, TheOlderForgeShowsFiveRowsAndStepsThroughTheSchemes) {
    // One sword and two ore cover the first way to a Steel Sword exactly, so the button can be
    // tapped at scheme 1 and not at scheme 2.
    give(kIronSword);
    give(kIronOre, 2);
    open();
    shot("forge-empty");
    play("expect text_tip\nexpect not btn_heCheng");
    choose("All");
    play("tap list_duanZao text \"Steel Sword\"\nwait 2\nexpect node text_index text 1");
    shot("forge-steel-sword");
    // The sample has four products at most, so a count of 5 shows that the list is filled up with
    // empty rows.
    EXPECT_EQ(ForgingView::getInstance()->view()->getChild<ui::List>("list_duanZao")->getNumItems(), 5);
    play("expect node text_wuPinMing text \"Steel Sword\"\nexpect node list_caiLiao text \"Iron Ore\"");
    ui::Object* button = ForgingView::getInstance()->view()->getChild("btn_heCheng");
    EXPECT_TRUE(button->isTouchable());
    // The second way needs five ore, which the store room lacks.
    play("tap btn_xia\nwait 2\nexpect node text_index text 2");
    EXPECT_FALSE(button->isTouchable());
    EXPECT_TRUE(button->isGrayed());
    // Stepping wraps at both ends: down from scheme 2 leads to 1, and up from 1 leads back to 2.
    play("tap btn_xia\nwait 2\nexpect node text_index text 1\ntap btn_shang\nwait 2\nexpect node text_index text 2");
}

TEST_F(Forging, AListWithNothingToMakeSaysSoBesideItsEmptyRows) {
    open();
    play("expect node text_tip text \"Nothing in this list can be made yet\"");
    EXPECT_EQ(ForgingView::getInstance()->view()->getChild<ui::List>("list_duanZao")->getNumItems(), 5);
    choose("All");
    play("expect node text_tip text \"Choose a product on the left\"");
}

TEST_F(Forging, AForgeSpendsTheMaterialsGivesBackTheirJadesAndShowsWhatItMade) {
    give(kIronSword);
    // An accessory slot holds the item number plus one. The jade sits in the sword that the forge
    // uses up, and must come back to the store room as a good of its own.
    history->goods.back()->accessory(0) = kTideJade + 1;
    give(kIronOre, 2);
    // The sink has to exist before the forge, since the test reads from it the events that the
    // forge sends.
    support::RecordingSink sink;
    open();
    play("tap list_duanZao text \"Steel Sword\"\nwait 2");
    play("tap btn_heCheng\nwait-for view_forgingMov\nexpect node view_forgingMov text \"Steel Sword\"");
    shot("forge-made");
    EXPECT_EQ(held(kIronSword), 0);
    EXPECT_EQ(held(kIronOre), 0);
    EXPECT_EQ(held(kTideJade), 1);
    EXPECT_EQ(held(kSteelSword), 1);
    EXPECT_EQ(held(kEmberJade), 1);
    // The waiting count must be back at zero, or the cover would go on blocking the player's
    // input.
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);

    const auto sent = service().received("/savecomposeinfo");
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(sent.size(), 1u);
    const auto body = sent[0].json();
    EXPECT_EQ(body.at("hecheng"), kSteelSword);
    // Materials go out as item number plus one, whereas the product two lines up goes out as its
    // plain number. Index 1 is the ore, after the sword.
    EXPECT_EQ(body.at("material")[1].at("goodid"), kIronOre + 1);
    EXPECT_EQ(body.at("material")[1].at("goodcount"), 2);
    const auto used = sink.named("materials_used");
    // One event for each of the two materials. The ore's goes from 2 to 0, its stock before and
    // after the forge.
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1].at("independent_before").asNumber(), 2);
    EXPECT_EQ(used[1].at("independent_after").asNumber(), 0);

    // The by-product follows, and the player reads it before the next tap; then nothing.
    play(
        "wait 30\ntap mask\nwait 2\nexpect node view_forgingMov text \"Ember Jade\"\nwait 30\ntap mask\nwait 2\nexpect "
        "not "
        "view_forgingMov");
    EXPECT_EQ(ForgingView::getInstance()->lastForgedItem, kSteelSword);
}

// A refused forge changes nothing, and the player reads the service's reason where it gave one, in whatever shape it
// came: a status of its own, or an HTTP error.
TEST_F(Forging, ARefusedForgeChangesNothingAndSaysTheServicesReason) {
    // The first reply carries no message and falls back to the general words. The third needs the
    // small function because its HTTP status is set after the reply is built.
    const struct {
        service::Reply reply;
        const char* shown;
    } refusals[] = {
        {service::Json{{"status", 1}}, "The request failed."},
        {service::Json{{"status", 1}, {"message", "The smithy is closed today."}}, "The smithy is closed today."},
        {[] {
             service::Reply reply(service::Json{{"message", "The anvil is cold."}});
             reply.status = 403;
             return reply;
         }(),
         "The anvil is cold."},
    };
    // Five ore are enough for a Tide Jade and are given once for all three rounds, which works
    // because a refused forge spends none.
    give(kIronOre, 5);
    open();
    choose("All");
    for (const auto& [reply, shown] : refusals) {
        // The handler keeps its own copy of the reply, so it does not depend on the loop's
        // variables. The next round's handler takes its place.
        service().setHandler("/savecomposeinfo", [reply](service::Call&) { return reply; });
        play("tap list_duanZao text \"Tide Jade\"\nwait 2\ntap btn_heCheng\nwait 30");
        play(std::string("expect text \"") + shown + "\"\nexpect not view_forgingMov");
        EXPECT_EQ(held(kIronOre), 5);
        EXPECT_EQ(held(kTideJade), 0);
        EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
        play("wait 200");
    }
}

TEST_F(Forging, TheServiceRefusesAReportThatNoRecipeExplains) {
    // No expected answer is -100, so a reply that never arrives fails the first round. The second
    // round expects 1 where the first left 0, so it too needs a reply of its own.
    int answered = -100;
    const nlohmann::json forged = forging::forgeRequest(recipe(kSwordFromOre), 2);
    nlohmann::json bogus = forged;
    // The report stays well formed but claims that a single ore was spent, which is less than the
    // recipe takes. The service must check it against its own recipes and answer 1.
    bogus["material"][0]["goodcount"] = 1;
    for (const auto& [body, expected] : {std::pair{forged, 0}, std::pair{bogus, 1}}) {
        ASSERT_TRUE(HttpManager::getInstance()->postJson(
            "/savecomposeinfo", body, [&](const ServiceReply& reply) { answered = reply.code(); },
            settings::get(settings::kApiHost)));
        step(5);
        EXPECT_EQ(answered, expected) << body;
    }
}

TEST_F(Forging, WithoutTheAnimationAToastShowsAndTheSwitchIsSavedAtOnce) {
    give(kIronOre, 3);
    ForgingView& forge = open();
    play("tap btn_hideForgingMov\nwait 2");
    EXPECT_FALSE(history->showForgingMov);
    // Written at once: reading the file back brings the switch back.
    history->showForgingMov = true;
    qvData->loadSettingFlag();
    EXPECT_FALSE(history->showForgingMov);
    choose("All");
    play("tap list_duanZao text \"Tide Jade\"\nwait 2\ntap btn_heCheng\nwait 30");
    play("expect text Forged!\nexpect not view_forgingMov");
    // Three ore make two jades, as one forging yields a pair.
    EXPECT_EQ(held(kTideJade), 2);
    EXPECT_EQ(forge.lastForgedItem, kTideJade);
}

TEST_F(Forging, TheCountSliderForgesSeveralAtOnceUpToTheBatch) {
    // Thirty ore would make twenty jades, so the batch is the limit that holds here. It is set
    // before the screen opens and reads it.
    modConst->FORGING_BATCH = 6;
    give(kIronOre, 30);
    open();
    choose("All");
    play("tap list_duanZao text \"Tide Jade\"\nwait 2\nexpect node view_slider text 2/6");
    // The slider moves by one forging's yield: 2, 4, 6. The third tap finds it at the batch and
    // changes nothing.
    play("tap btn_plus\nwait 2\ntap btn_plus\nwait 2\ntap btn_plus\nwait 2\nexpect node view_slider text 6/6");
    shot("forge-batch");
    play("tap btn_heCheng\nwait-for view_forgingMov");
    EXPECT_EQ(held(kTideJade), 6);
    // Six jades are three forgings of three ore, so nine of the thirty are gone. The request
    // counts the jades, 6, and not the forgings.
    EXPECT_EQ(held(kIronOre), 21);
    EXPECT_EQ(service().received("/savecomposeinfo").at(0).json().at("hechengcount"), 6);
}

TEST_F(Forging, TheNewerForgeFiltersByKindAndByWhatCanBeForged) {
    // Three ore make a Tide Jade but not a Steel Sword, which takes five, or an Iron Sword and
    // two. The spear makes the Steel Lance.
    give(kIronOre, 3);
    give(kAshSpear);
    ForgingViewNew* forge = ForgingViewNew::getInstance();
    forge->show(true);
    step(2);
    shot("forge-newer");
    EXPECT_THAT(products(*forge), ElementsAre(kSteelLance, kTideJade));
    play("tap btn_shaiXuan2\nwait 2\ntap list_shaiXuan2 text \"Not forgeable\"\nwait 2");
    EXPECT_THAT(products(*forge), ElementsAre(kSteelSword));
    play("tap btn_shaiXuan2\nwait 2\ntap list_shaiXuan2 text All\nwait 2");
    // Dawnbrand is missing even under All, because its last version, the Steel Sword, is not held.
    EXPECT_THAT(products(*forge), ElementsAre(kSteelSword, kSteelLance, kTideJade));
    play("tap btn_shaiXuan\nwait 2\ntap list_shaiXuan text Spears\nwait 2");
    EXPECT_THAT(products(*forge), ElementsAre(kSteelLance));
    play("tap list_duanZao text \"Steel Lance\"\nwait 2\nexpect node list_caiLiao text 1/1");
    play("tap btn_close\nwait 2\nexpect not list_duanZao");
    // A new opening starts with the filters at their start.
    EXPECT_EQ(ForgingViewNew::getInstance()->kindFilter, 6);
}

TEST_F(Forging, TheForgingSystemIsAFrameThatItsButtonCloses) {
    // Asking for the instance is enough to open the frame. The second pass shows that closing lets
    // it be opened anew.
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_NE(ForgingSystem::getInstance(), nullptr);
        play("wait 2\nexpect node view_forgingSystemUI text \"Forging system\"\ntap btn_close\nwait 20");
        play("expect not view_forgingSystemUI");
    }
}

// The same fixture with no service behind the game, so a forge request gets no answer.
class ForgingOffline : public Forging {
protected:
    ForgingOffline() : Forging(Setup{.noService = true}) {}
};

TEST_F(ForgingOffline, WithoutTheServiceTheWaitEndsAndNothingChanges) {
    give(kIronOre, 5);
    open();
    choose("All");
    play("tap list_duanZao text \"Tide Jade\"\nwait 2\ntap btn_heCheng\nwait 60");
    // A request that fails must end the wait just as an answered one does, or the player would be
    // stuck behind the cover.
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    EXPECT_EQ(held(kIronOre), 5);
    play("expect text \"This needs the network\"");
}

}  // namespace
