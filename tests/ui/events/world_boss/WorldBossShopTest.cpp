#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "play/Nodes.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

namespace {

// The sample's exchange shop sells for Ember Seals; it opens on the jades, whose first is the Ember Jade: 40 seals,
// two a month.
constexpr int kSeal = 100002, kEmberJade = 34;
/// The Ember Primer: 60 seals, three in all.
constexpr int kEmberPrimerCell = 2;

class WorldBossShop : public support::OnlineWorld {
protected:
    WorldBossShop() { history->InitHistory(); }
    ~WorldBossShop() override {
        WorldBossNew::getInstance()->close();
        Chess::destroyInstance();
    }

    void hold(int onService, int inGame) {
        service.withStore([onService](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["specialGoods"][std::to_string(kSeal)] = onService;
        });
        qvData->specialItemCounts[kSeal] = inGame;
    }
    int64_t sealsOnService() {
        int64_t held = 0;
        service.withStore([&](service::Store& store) {
            held = service::RowsForTests(store).accounts()[kToken]["specialGoods"].value(std::to_string(kSeal),
                                                                                         int64_t{0});
        });
        return held;
    }

    WorldBossNewImpl& openShop() {
        WorldBossNew::getInstance()->init();
        WorldBossNew::getInstance()->show(true);
        settle();
        auto& screen = static_cast<WorldBossNewImpl&>(*WorldBossNew::getInstance());
        ui::require(screen.view(), "view_paiming/n1")->click();
        settle();
        return screen;
    }
    /// The shop closed by its mask and opened again by its button, the boss screen staying open.
    void reopenShop(WorldBossNewImpl& screen) {
        ui::require(screen.view(), "n45/mask")->click();
        ui::require(screen.view(), "view_paiming/n1")->click();
        settle();
    }
    static ui::Object& cell(WorldBossNewImpl& screen, int at) {
        ui::Object* row = ui::require<ui::List>(screen.view(), "n45/n1/n0")->getItem(0);
        return *ui::require<ui::List>(row, "n3")->getChildAt(at);
    }
    /// Opens the goods' panel, raises the count to `count` and buys.
    void buy(WorldBossNewImpl& screen, int at, int count) {
        cell(screen, at).click();
        for (int i = 1; i < count; ++i)
            ui::require(screen.view(), "n45/n3/view_shuLiangTiaoZheng/btn_shuLiangJia")->click();
        ui::require(screen.view(), "n45/n3/n20")->click();
        settle();
    }
};

}  // namespace

TEST_F(WorldBossShop, OpensOnTheLastCategoryAndCountsWhatIsLeftByCycleOrByRebuy) {
    hold(100, 100);
    WorldBossNewImpl& screen = openShop();
    EXPECT_EQ(screen.component()->getController("c2")->getSelectedIndex(), WorldBossNewImpl::kShopPage);
    auto& tabs = *ui::require<ui::List>(screen.view(), "n45/list_fenLei");
    ASSERT_EQ(tabs.numChildren(), 2);
    EXPECT_EQ(ui::require(tabs.getChildAt(0), "n2")->getText(), "Supplies");
    EXPECT_EQ(tabs.getSelectedIndex(), 1) << "the jades, the last category";
    // The sample limits every one of its goods by a cycle, so each reads what is left of how many.
    EXPECT_EQ(ui::require(&cell(screen, 0), "n8")->getText(), "Left 2/2");
    EXPECT_EQ(ui::require(&cell(screen, 1), "n8")->getText(), "Left 1/1") << "once, never again";
    EXPECT_EQ(ui::require(&cell(screen, 2), "n8")->getText(), "Left 3/3") << "three, never again";
    EXPECT_FALSE(cell(screen, 3).isVisible());
    EXPECT_EQ(ui::require(screen.view(), "n45/n9/text_yuanBaoShu")->getText(), "100");

    // Goods without a cycle count by their rebuy rule, and their text ends in the cycle's nothing.
    KeyedTable<GoldMall>& goods = qvData->dicGoldMallClass.row(3)->goods;
    const auto withoutCycle = [&](int objectId, int rebuy) {
        goods.row(objectId)->buy_times = 0;
        goods.row(objectId)->rebuy = rebuy;
    };
    withoutCycle(5, 0);
    withoutCycle(6, -3);
    ui::require(screen.view(), "n45/mask")->click();
    ui::require(screen.view(), "view_paiming/n1")->click();
    settle();
    EXPECT_EQ(ui::require(&cell(screen, 1), "n8")->getText(), "Left 1/0") << "once only";
    EXPECT_EQ(ui::require(&cell(screen, 2), "n8")->getText(), "Left 3/0") << "three in all";
}

TEST_F(WorldBossShop, APurchaseTakesTheServicesPriceAndChecksTheGoodsIn) {
    hold(100, 100);
    WorldBossNewImpl& screen = openShop();
    buy(screen, 0, 2);
    EXPECT_EQ(sealsOnService(), 20);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kSeal), 20);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kEmberJade), 2);
    EXPECT_EQ(ui::require(&cell(screen, 0), "n8")->getText(), "Left 0/2");
    EXPECT_NE(play::findText("Bought."), nullptr);

    // None is left this month: the panel offers no purchase, and the word of the last one is gone with its pane.
    cell(screen, 0).click();
    EXPECT_EQ(play::findText("Bought."), nullptr);
    EXPECT_FALSE(ui::require(screen.view(), "n45/n3/n20")->isVisible());
    EXPECT_TRUE(ui::require(screen.view(), "n45/n3/n22")->isVisible());
}

TEST_F(WorldBossShop, TheServiceRefusesWhatItsOwnLedgerDoesNotAllowAndNothingIsGranted) {
    WorldBossNewImpl& screen = openShop();
    // The game believes it holds enough; the service knows better, and its refusal names what it holds.
    hold(30, 100);
    buy(screen, 0, 1);
    EXPECT_EQ(sealsOnService(), 30);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kSeal), 30);
    EXPECT_EQ(ui::require(screen.view(), "n45/n9/text_yuanBaoShu")->getText(), "30");
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kEmberJade), 0);

    // Too few seals in the game: a notice, and nothing is sent.
    hold(100, 10);
    buy(screen, 0, 1);
    EXPECT_EQ(sealsOnService(), 100);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kEmberJade), 0);
}

namespace {

/// Where the player next meets the service after an exchange whose answer was lost.
enum class Then { BossScreenOpened, ShopOpenedAgain, AnotherExchange };

const char* nameOf(Then then) {
    constexpr const char* kNames[] = {"BossScreenOpened", "ShopOpenedAgain", "AnotherExchange"};
    return kNames[static_cast<int>(then)];
}

class WorldBossShopAfterALostAnswer : public WorldBossShop,
                                      public testing::WithParamInterface<std::tuple<support::Answer, Then>> {};

}  // namespace

// An exchange that the service made, whose answer the game never heard, is told as one that may have gone through, and
// the seals are read again: the shop, as it stands, as the boss screen or the shop opens again, and as the next
// exchange is refused for too few seals, shows what the service holds.
TEST_P(WorldBossShopAfterALostAnswer, TheShopShowsTheSealsThatTheServiceHolds) {
    const auto& [answer, then] = GetParam();
    hold(120, 120);
    WorldBossNewImpl* screen = &openShop();
    buy(*screen, 0, 1);
    support::answerWith(service, "/buyCurrencyShop", answer);
    buy(*screen, 0, 1);
    support::answerNormally(service, "/buyCurrencyShop");
    ASSERT_EQ(sealsOnService(), 40) << "the service made both exchanges";

    if (then == Then::BossScreenOpened) {
        WorldBossNew::getInstance()->close();
        screen = &openShop();
    } else if (then == Then::ShopOpenedAgain) {
        reopenShop(*screen);
    } else {
        buy(*screen, kEmberPrimerCell, 1);
        EXPECT_NE(play::findText(goodsTexts::tooFew(kSeal)), nullptr);
    }
    EXPECT_EQ(ui::require(screen->view(), "n45/n9/text_yuanBaoShu")->getText(), "40");
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(kSeal), 40);
    EXPECT_EQ(sealsOnService(), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WorldBossShopAfterALostAnswer,
    testing::Combine(testing::Values(support::Answer::Lost, support::Answer::PageAfterActing),
                     testing::Values(Then::BossScreenOpened, Then::ShopOpenedAgain, Then::AnotherExchange)),
    [](const auto& info) { return support::nameOf(std::get<0>(info.param)) + "_" + nameOf(std::get<1>(info.param)); });

namespace {

class WorldBossShopReadNotHad : public WorldBossShop, public testing::WithParamInterface<support::Answer> {};

}  // namespace

// The shop opened again reads what the account holds; where that read brings no count, the player hears why, in the
// service's words or the network's, and the shop shows what the game reckons.
TEST_P(WorldBossShopReadNotHad, TheShopTellsWhyItShowsTheGamesCount) {
    hold(120, 120);
    WorldBossNewImpl& screen = openShop();
    hold(40, 80);
    support::answerWith(service, "/getMwWorldBoss", GetParam());
    reopenShop(screen);
    support::answerNormally(service, "/getMwWorldBoss");
    std::vector<std::string> told = support::networkWords();
    if (const auto words = support::refusalWordsOf(GetParam())) told = {*words};
    EXPECT_TRUE(std::ranges::any_of(told, [](const std::string& words) { return play::findText(words); }));
    EXPECT_EQ(ui::require(screen.view(), "n45/n9/text_yuanBaoShu")->getText(), "80");

    reopenShop(screen);
    EXPECT_EQ(ui::require(screen.view(), "n45/n9/text_yuanBaoShu")->getText(), "40") << "once the service answers";
}

INSTANTIATE_TEST_SUITE_P(Answers, WorldBossShopReadNotHad,
                         testing::Values(support::Answer::None, support::Answer::ErrorPage, support::Answer::OtherJson,
                                         support::Answer::Refusal),
                         [](const auto& info) { return support::nameOf(info.param); });
