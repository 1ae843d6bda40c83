/*
 * Opens the world boss screen against the test service and walks through its reward lists and
 * pop-ups by clicking their parts. The boss's type and the stored damage decide which thresholds
 * are listed and marked, so a test sets them before open(), which loads the screen and waits for
 * the answers. From there the tests follow two controllers: c2 of the screen chooses the page, and
 * c1 of the kill reward chooses what lies on top of it.
 */
#include <gmock/gmock.h>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

namespace {

// The sample's reward file: thresholds 10,000 (Healing Herb x3), 50,000 (three goods, difficulty 2) and 100,000
// (two goods, the first by goods id the Healing Herb), under ids 1, 2 and 3.
class WorldBossRewards : public support::OnlineWorld {
protected:
    WorldBossRewards() { history->InitHistory(); }
    // The boss table belongs to the shared qvData, so the type that the weekly test sets to 2 is
    // put back to 1 here. The screen is closed first, before Chess is destroyed.
    ~WorldBossRewards() override {
        WorldBossNew::getInstance()->close();
        Chess::destroyInstance();
        qvData->dicWorldbossInfo.row(1)->boss_type = 1;
    }

    // The screen is filled from the service's answers, so settle() has to run before a part is
    // read. The reference names the singleton's current screen and should not be kept past its
    // closing.
    WorldBossNewImpl& open() {
        WorldBossNew::getInstance()->init();
        WorldBossNew::getInstance()->show(true);
        settle();
        return static_cast<WorldBossNewImpl&>(*WorldBossNew::getInstance());
    }
    static ui::Object& part(WorldBossNewImpl& screen, std::string_view name) {
        return *ui::require(screen.view(), name);
    }
    static int page(WorldBossNewImpl& screen) { return screen.component()->getController("c2")->getSelectedIndex(); }
    // The texts come in the order of the rows on the screen, so comparing the whole vector checks
    // order and number together.
    static std::vector<std::string> thresholds(WorldBossNewImpl& screen) {
        std::vector<std::string> texts;
        auto& list = *ui::require<ui::List>(screen.view(), "view_reward/n2/n2");
        for (int at = 0; at < list.numChildren(); ++at) texts.push_back(ui::require(list.getItem(at), "n2")->getText());
        return texts;
    }
    static ui::Object& row(WorldBossNewImpl& screen, int at) {
        return *ui::require<ui::List>(screen.view(), "view_reward/n2/n2")->getItem(at);
    }
};

}  // namespace

TEST_F(WorldBossRewards, ABossOfOneFightListsEveryThresholdByIdWithItsFirstRewardAndNoMarks) {
    WorldBossNewImpl& screen = open();
    EXPECT_EQ(thresholds(screen), (std::vector<std::string>{"20k", "50k", "100k"}));
    EXPECT_EQ(ui::require(&row(screen, 2), "n5")->getText(), "5") << "the Healing Herb, the lower goods id";
    EXPECT_EQ(ui::require<ui::Loader>(&row(screen, 2), "n1")->getURL(), qvData->getGoodImgPathByGoldID(21));
    for (int at = 0; at < 3; ++at) EXPECT_FALSE(ui::require(&row(screen, at), "n4")->isVisible());

    // A threshold with one good opens the single item page, and n2 there leads back to the main
    // page.
    row(screen, 0).click();
    EXPECT_EQ(page(screen), WorldBossNewImpl::kItemPage);
    EXPECT_EQ(part(screen, "n43/n6").getText(), qvData->getGoodNameByGoldID(21));
    EXPECT_EQ(part(screen, "n43/n8").getText(), "3");
    part(screen, "n43/n2").click();
    EXPECT_EQ(page(screen), WorldBossNewImpl::kMainPage);

    // With several goods the list page opens instead. The good with the lowest id is described
    // before any click, and clicking another row replaces both its name and its description.
    row(screen, 1).click();
    EXPECT_EQ(page(screen), WorldBossNewImpl::kItemsPage);
    auto& goods = *ui::require<ui::List>(screen.view(), "n47/n4");
    ASSERT_EQ(goods.numChildren(), 3);
    EXPECT_EQ(part(screen, "n47/n8").getText(), qvData->getGoodNameByGoldID(22)) << "the first goods id";
    goods.getItem(2)->click();
    EXPECT_EQ(part(screen, "n47/n8").getText(), qvData->getGoodNameByGoldID(27));
    EXPECT_EQ(part(screen, "n47/n7/n0").getText(), qvData->getGoodInfoByGoldID(27));
    part(screen, "n47/mask").click();
    EXPECT_EQ(page(screen), WorldBossNewImpl::kMainPage);
}

TEST_F(WorldBossRewards, AWeeklyBossListsItsDifficultyAndMarksTheThresholdsReached) {
    // The type must be changed before open(), because the list is built while the screen loads.
    qvData->dicWorldbossInfo.row(1)->boss_type = 2;
    // The week's damage equals the first threshold: that one counts as reached.
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["worldBossDamage"]["1"] = 20'000;
    });
    WorldBossNewImpl& screen = open();
    EXPECT_EQ(screen.server()->difficulty, 1);
    EXPECT_EQ(ui::require<ui::Loader>(screen.view(), "view_reward/n0")->getURL(),
              "MissingDefaults/WorldBoss/nandu_1.png");
    EXPECT_EQ(thresholds(screen), (std::vector<std::string>{"20k", "100k"})) << "difficulty 2's row is left out";
    EXPECT_TRUE(ui::require(&row(screen, 0), "n4")->isVisible());
    EXPECT_TRUE(ui::require(&row(screen, 0), "mask")->isVisible());
    // With the row of difficulty 2 gone, index 1 is the 100k threshold, which 20,000 damage does
    // not reach.
    EXPECT_FALSE(ui::require(&row(screen, 1), "n4")->isVisible());
}

TEST_F(WorldBossRewards, TheKillRewardOpensOneOrSeveralGoodsAndItsMaskClosesTheWholePage) {
    WorldBossNewImpl& screen = open();
    auto& kill = *ui::require<ui::Component>(screen.view(), "n48");
    // The kill reward has two levels. Closing the single good only sets c1 back to 0 and leaves c2
    // on the kill reward page, so the player returns to where the good was opened.
    part(screen, "view_paiming/n3").click();
    EXPECT_EQ(page(screen), WorldBossNewImpl::kKillRewardPage);
    part(screen, "n48/n1").click();
    EXPECT_EQ(kill.getController("c1")->getSelectedIndex(), 1);
    EXPECT_EQ(part(screen, "n48/n2/n6").getText(), qvData->getGoodNameByGoldID(27));
    EXPECT_EQ(part(screen, "n48/n2/n8").getText(), "2");
    part(screen, "n48/n2/n2").click();
    EXPECT_EQ(kill.getController("c1")->getSelectedIndex(), 0) << "back to the kill reward";
    EXPECT_EQ(page(screen), WorldBossNewImpl::kKillRewardPage);

    // A second answer is fed in directly to replace the kill reward of one good by one of two.
    // Good 27 comes first in it, yet the list must begin with good 21 and its count of 4.
    screen.loadJson({{"bossID", 1}, {"bossKillReward", {{{"gid", 27}, {"num", 2}}, {{"gid", 21}, {"num", 4}}}}});
    part(screen, "n48/n1").click();
    EXPECT_EQ(kill.getController("c1")->getSelectedIndex(), 2);
    EXPECT_TRUE(part(screen, "n3").isVisible());
    auto& goods = *ui::require<ui::List>(screen.view(), "n3/n4");
    ASSERT_EQ(goods.numChildren(), 2);
    EXPECT_EQ(ui::require(goods.getItem(0), "n4")->getText(), "4") << "ascending goods id";
    EXPECT_EQ(part(screen, "n3/n8").getText(), qvData->getGoodNameByGoldID(21));
    // The mask is clicked while the list of goods is still open, so one click has to undo both
    // levels: the page goes back to main, c1 to 0, and n3 is hidden. Otherwise the next opening
    // would begin with the old list on top.
    part(screen, "n48/mask").click();
    EXPECT_EQ(page(screen), WorldBossNewImpl::kMainPage);
    EXPECT_EQ(kill.getController("c1")->getSelectedIndex(), 0);
    EXPECT_FALSE(part(screen, "n3").isVisible());
}
