#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Localization.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

constexpr const char* kBuy = "/updateUserPopGiftGoldBuyLog";
/// The Starter Chest of the sample's offers: five healing herbs and three lantern tokens for 50 yuanbao.
constexpr int kPrice = 50, kHerbsInTheChest = 5;
constexpr int kHerb = 20, kHealingHerbs = 21;

/// What the game hears of the chest's purchase, which the service makes in every case.
struct ChestAnswer {
    const char* name;
    std::optional<Answer> answer;
    /// What the player is told of it.
    const char* word;
};

void PrintTo(const ChestAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

const ChestAnswer kChestAnswers[] = {
    {"Answered", std::nullopt, "goumaichenggong1"},
    // Its answer held past the game's time-out.
    {"Overdue", Answer::Overdue, "popgift_buy_unheard"},
    {"PageAfterActing", Answer::PageAfterActing, "popgift_buy_unheard"},
};

using support::steps;

class YuanbaoChest : public support::RunningGame, public testing::WithParamInterface<ChestAnswer> {
protected:
    YuanbaoChest() : RunningGame(Setup{.variant = "gifts"}) {}

    int64_t serviceGold() { return support::serviceGold(service()); }
};

// The chest bought with yuanbao from the offers that pop up in the first story: whatever reached the game of the
// service's answer, the player is told what may have happened, never that the purchase failed; the purse shows the
// service's yuanbao, and the chest's five herbs reach the bag once, as the answered purchase brings them, at once or
// by Collect All.
TEST_P(YuanbaoChest, IsToldTrulyAndItsHerbsComeOnceAndAsMany) {
    const ChestAnswer& heard = GetParam();
    play(steps("new-game.play") + R"(
        until "awaits choice" if "awaits talk" tap 675 300
        choose 1
        until "view_liBao" if "awaits talk" tap 675 300
        wait 40)");
    const int64_t gold = serviceGold();
    ASSERT_GE(gold, kPrice);
    const int herbs = history->getConsumeGoodNum(kHerb);
    if (heard.answer) support::answerWith(service(), kBuy, *heard.answer);
    support::Told told(support::Told::Looking::EveryTick);
    play(R"(tap btn_right
        wait 10
        tap view_liBao/btn_buy
        wait-for text "Spend 50 gold on this offer?"
        wait 10
        tap text OK
        wait 120)");
    support::answerNormally(service(), kBuy);
    EXPECT_EQ(serviceGold(), gold - kPrice) << "the service made the purchase";
    EXPECT_EQ(told.count(LL(heard.word)), 1);
    EXPECT_EQ(told.count(LL("goumaishibai")), 0);
    EXPECT_EQ(history->GetGold(), serviceGold()) << "the purse, as the service holds it";

    play("until \"awaits menu\" " + steps("read.play") + "\nwait 30");
    for (int tap = 0; tap < 2; ++tap) {
        play(R"(tap btn_chongZhi
            wait-for btn_yiJianLingQu
            wait 60
            tap btn_yiJianLingQu
            wait 60
            if "btn_queDing" tap btn_queDing
            wait 30
            key back
            wait 30)");
        EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbs + kHerbsInTheChest) << "after Collect All " << tap + 1;
    }
    EXPECT_EQ(support::owedOf(service(), kHealingHerbs), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, YuanbaoChest, testing::ValuesIn(kChestAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
