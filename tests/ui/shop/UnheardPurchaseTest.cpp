#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ShopGame.h"
#include "app/Localization.h"
#include "state/History.h"
#include "support/Roads.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"

// A purchase of the mall whose answer went unheard, and the read of the purse after it too, is told that it may have
// gone through; once the service is back the player hears whether it was made, by the service's records, once, and
// the purse and the bag are the service's.

namespace {

using support::Answer;

/// What became of the purchase on its way: made with its answer lost, or never made, as behind a proxy's page.
struct Fate {
    const char* name;
    Answer purchase;
    bool made;
};

const Fate kFates[] = {
    {"MadeUnheard", Answer::Lost, true},
    {"NeverMade", Answer::ErrorPage, false},
};

void PrintTo(const Fate& fate, std::ostream* out) {
    *out << fate.name;
}

constexpr const char* kPurchase = "/buyCurrencyShop";
constexpr const char* kPurse = "/Download";
constexpr int kHerbsOfOnePurchase = 5;

class UnheardPurchase : public shop_screens::ShopGame, public testing::WithParamInterface<Fate> {
protected:
    UnheardPurchase() : ShopGame("Mall") {}
};

TEST_P(UnheardPurchase, IsToldWhetherItWasMadeOnceTheServiceIsBack) {
    const Fate& fate = GetParam();
    openAndReach("wait-for view_shangChengUI\nwait 20\ntap text \"Healing Herb\"\nwait 5");
    const int64_t gold = support::serviceGold(service());
    const int pieces = support::piecesHeld();
    support::answerWith(service(), kPurchase, fate.purchase);
    support::answerWith(service(), kPurse, Answer::ErrorPage);
    const support::Told told(support::Told::Looking::EveryTick);
    tapUntilTold("tap btn_gouMai", told);
    play("wait 60");
    EXPECT_EQ(told.count(LL("purchase_unheard")), 1) << "that it may have gone through";
    const std::string made = LL("purchase_made_once_back"), notMade = LL("purchase_not_made_once_back");
    EXPECT_EQ(told.count(made) + told.count(notMade), 0) << "a word of the records before they were read";

    // The service is back, which the mall's Collect All finds; what the records then show waits for the next.
    support::answerNormally(service(), kPurchase);
    support::answerNormally(service(), kPurse);
    const std::string collect = "tap btn_yiJianLingQu\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 20";
    play(collect);
    EXPECT_EQ(told.count(fate.made ? made : notMade), 1) << "whether it was made";
    EXPECT_EQ(told.count(fate.made ? notMade : made), 0);
    play(collect);
    EXPECT_EQ(support::serviceGold(service()), gold - (fate.made ? 10 : 0)) << "the service charged it once, or not";
    EXPECT_EQ(history->GetGold(), support::serviceGold(service())) << "the purse";
    EXPECT_EQ(support::piecesHeld(), pieces + (fate.made ? kHerbsOfOnePurchase : 0)) << "the bag";

    play("tap btn_fanHui\nwait-for not view_shangChengUI\nwait 1500");
    EXPECT_EQ(told.count(made) + told.count(notMade), 1) << "told once";
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Fates, UnheardPurchase, testing::ValuesIn(kFates),
                         [](const testing::TestParamInfo<Fate>& info) { return std::string(info.param.name); });

}  // namespace
