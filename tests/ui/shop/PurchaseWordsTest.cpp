#include <string>
#include <utility>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"

namespace {

int textsShowing(const std::string& text) {
    int count = 0;
    for (engine::Node* node : play::visibleNodes())
        if (const auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text) ++count;
    return count;
}

class FundWords : public support::RunningGame {
protected:
    FundWords() : RunningGame(Setup{.variant = "modern"}) {}
};

// A payment that the player ends under the question is done with: no record of an order of unknown outcome is left
// of it, and the word after the next one, which he pays, names what that one bought.
TEST_F(FundWords, TheWordAfterNamesTheOrderPaidNotTheOneLeft) {
    reachTheStoryMenu();
    play(
        "tap btn_huoDong\nwait-for btn_jijin\nwait 20\ntap btn_jijin\nwait-for node n17/n2 text \"Elixir Fund\"\n"
        "wait 10\ntap n26\nwait-for text \"A test payment\"\nwait 10");
    const std::string left = chess().pendingPayId;
    ASSERT_FALSE(left.empty());
    play("tap Button_qx\nwait 60");
    EXPECT_EQ(qvData->accountBuy->GetFailRecordString().find(left), std::string::npos)
        << "the order that the player cancelled is still of unknown outcome";

    play(
        "tap n17/n2 text \"Iron Fund\"\nwait 20\ntap n26\nwait-for text \"Buy Iron Fund for 18 yuan?\"\nwait 10\n"
        "tap Button_qd\nwait-for text \"Bought: Iron Fund.\"");
    EXPECT_EQ(textsShowing("Bought: Elixir Fund."), 0);
}

/// The item row of the elixirs that a silver month card brings two of.
constexpr int kElixir = 21;

class CollectWords : public support::RunningGame {
protected:
    CollectWords() : RunningGame(Setup{.variant = "modern"}) {}

    void boughtACardLastTime() {
        reachTheStoryMenu();
        play(
            "tap btn_chongZhi\nwait-for btn_yueKa\nwait 20\ntap btn_yueKa\nwait-for btn_yueKa1\nwait 20\n"
            "tap btn_yueKa1/load_tuPian\nwait 10\ntap view_yueKaGouMai/btn_gouMai\nwait-for text \"A test payment\"\n"
            "wait 10\ntap Button_qd\nwait-for text \"Bought: Silver Month Card.\"\nwait 200\ntap btn_fanHui\nwait 30");
        reachTheStoryMenu();
        play("tap btn_chongZhi\nwait-for btn_yiJianLingQu\nwait 60");
    }
};

// What Collect All lists is what reached the bag: the card's two elixirs, not the one purchase that brought them.
TEST_F(CollectWords, TheListNamesTheGoodsAndTheCountThatArrive) {
    boughtACardLastTime();
    const int before = history->getConsumeGoodNum(kElixir);
    play("tap btn_yiJianLingQu\nwait-for node text_name text Elixir\nwait 10");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), before + 2);
    play("expect node text_num text 2");
}

// A collect that finds no service grants nothing and says once that the network is needed, not nothing.
TEST_F(CollectWords, WithoutTheServiceItSaysTheNetworkIsNeeded) {
    boughtACardLastTime();
    const int before = history->getConsumeGoodNum(kElixir);
    service().stop();
    play("tap btn_yiJianLingQu\nwait-for text \"This needs the network\"\nwait 30");
    EXPECT_EQ(textsShowing("This needs the network, which cannot be reached now."), 1);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), before);
}

class GoldWords : public support::RunningGame {
protected:
    GoldWords() : RunningGame(Setup{.variant = "newest"}) {}
};

// A tap that spends gold asks first, naming the goods and the price; Back under the question spends nothing.
TEST_F(GoldWords, TheGrowthCrateAsksWithItsNameAndPrice) {
    reachTheStoryMenu();
    const int gold = history->GetGold();
    play(
        "tap btn_renWuHuoDong\nwait-for n17\nwait 20\ntap text Growth\n"
        "wait-for text \"Buy the quartermaster's crate\"\ntap text Buy\nwait-for n22\nwait 10\n"
        "expect node n22 text \"Buy the quartermaster's crate for 30 gold?\"\ntap n22/n2\nwait 30");
    EXPECT_TRUE(service().received("/completedaytaskgoldgift").empty());
    EXPECT_EQ(history->GetGold(), gold);
}

class PackWords : public support::RunningGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    PackWords() : RunningGame(Setup{.variant = "newest", .width = GetParam().first, .height = GetParam().second}) {}
};

// A pack of the direct shop shows its own description, as its offer gives it, whichever pack was chosen before.
TEST_P(PackWords, APackShowsItsOwnDescription) {
    reachTheStoryMenu();
    play(
        "tap btn_chongZhi\nwait-for btn_xianGouLiBao\nwait 20\ntap btn_xianGouLiBao\n"
        "wait-for text \"Captain's Chest\"\nwait 20\ntap text \"Captain's Chest\"\nwait 10\n"
        "expect node text_miaoShu text \"A seal of rank and twenty lantern tokens\"\n"
        "expect inside text_miaoShu");
    shot("direct-shop-chest-" + std::to_string(GetParam().first));
    play("tap text \"Daily Elixirs\"\nwait 10\nexpect node text_miaoShu text \"Two Elixirs a day\"");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackWords, testing::Values(std::pair{1350, 600}, std::pair{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
