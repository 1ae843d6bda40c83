#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "data/ChessData.h"
#include "endurance/DosedGame.h"
#include "endurance/Screens.h"
#include "service/Ledger.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

using support::Answer;

constexpr int kLanternToken = 100001;

/// A claim of the treasure hunt that pays Lantern Tokens, or an exchange that spends them: the steps from the hunt's
/// first page to it, the tap, and the steps back to the hunt's pages.
struct TokenClaim {
    const char* name;
    const char* path;
    const char* reach;
    const char* claim;
    const char* back;
    /// The tokens that the account holds before, as the service and the game both count them.
    int held = 0;
};

const TokenClaim kClaims[] = {
    {"Day", "/getMonthTaskActivitySignReward", "tap list_acts/item_tab[0]\nwait 10", "tap btn_signIn",
     "if \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 10"},
    {"Bounty", "/getMonthTaskActivityReward",
     "tap list_acts/item_tab[1]\nwait 10\ntap n12\nwait-for view_xltbTaskUI\nwait 10",
     "tap view_xltbTaskUI/n4/item_task[0]/n6",
     "if \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 10\ntap view_xltbTaskUI/n5\nwait 10"},
    // A Storm Charm for five tokens, of the two that the exchange allows.
    {"Exchange", "/getMonthTaskActivityShopReward",
     "tap list_acts/item_tab[3]\nwait 10\ntap n3 text \"Storm Charm\"\nwait-for n8\nwait 10", "tap n52",
     "if \"view_lingQuJieGuo\" tap view_lingQuJieGuo/btn_queDing\nwait 10", 20},
};

/// The answers that reach the game after the service granted the claim, with no word of it.
constexpr Answer kUnheard[] = {Answer::Lost, Answer::Overdue, Answer::PageAfterActing};

using Case = std::tuple<TokenClaim, Answer>;

std::string nameOf(const Case& c) {
    return std::string(std::get<0>(c).name) + "_" + support::nameOf(std::get<1>(c));
}

class HuntTokens : public endurance::DosedGame, public testing::WithParamInterface<Case> {
protected:
    HuntTokens() : DosedGame(Setup{.variant = "modern", .launch = false}) {}

    void TearDown() override {
        support::answerNormally(service(), "*");
        DosedGame::TearDown();
    }

    int64_t serviceTokens() {
        int64_t held = 0;
        service().withStore([&](service::Store& store) {
            held = service::specialGoodsOf(service::RowsForTests(store).accounts()[qvData->playerToken], kLanternToken);
        });
        return held;
    }
};

// A day or a bounty granted unheard pays its tokens all the same, and an exchange made unheard spends them: the hunt's
// market and exchange, as they stand, show the tokens that the account holds, and its exchange spends them, where they
// showed the tokens reckoned before and refused the exchange for too few until the hunt was opened again.
TEST_P(HuntTokens, GrantedUnheardAreShownAndSpentWithoutOpeningTheHuntAgain) {
    const auto& [claim, answer] = GetParam();
    start();
    launch();
    play("patience 900");
    play(endurance::toTheMenu(endurance::screenNamed("TreasureHunt")));
    service().withStore([&](service::Store& store) {
        service::RowsForTests(store).accounts()[qvData->playerToken]["huntKills"] = 3;
        if (claim.held > 0)
            service::RowsForTests(store)
                .accounts()[qvData->playerToken]["specialGoods"][std::to_string(kLanternToken)] = claim.held;
    });
    if (claim.held > 0) qvData->setSpecialItemCount(kLanternToken, claim.held, 0);
    play(endurance::openingSteps(endurance::screenNamed("TreasureHunt")) +
         "\nwait-for view_xunLongTanBaoUI\nwait 30\n" + claim.reach);
    const int64_t before = serviceTokens();
    support::answerWith(service(), claim.path, answer);
    play(std::string(claim.claim) + "\nwait 240");
    support::answerNormally(service(), claim.path);
    const int64_t granted = serviceTokens();
    ASSERT_NE(granted, before) << "the service made the claim";

    play(std::string(claim.back) + "\nwait 30\ntap list_acts/item_tab[2]\nwait 30");
    play("expect node n6/view_goldZbao/text_yuanBaoShu text " + std::to_string(granted));
    play("tap list_acts/item_tab[3]\nwait 30");
    play("expect node n14/n9/text_yuanBaoShu text " + std::to_string(granted));
    const support::Told told(support::Told::Looking::EveryTick);
    play("tap n3 text \"Storm Charm\"\nwait-for n8\nwait 10\ntap n52\nwait 60");
    EXPECT_EQ(told.count(goodsTexts::tooFew(kLanternToken)), 0) << "refused for too few";
    EXPECT_LT(serviceTokens(), granted) << "the exchange, made";
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Claims, HuntTokens, testing::Combine(testing::ValuesIn(kClaims), testing::ValuesIn(kUnheard)),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
