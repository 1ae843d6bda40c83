#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CheckAtBuy.h"
#include "app/Localization.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

/// The screens that sell the limited gifts, and the steps from their opening to a gift's Buy, which asks the service
/// whether one more may be bought.
const shop_screens::CheckedShop kShops[] = {
    {"Offers", "ClassicOffers", "wait-for Button_23\nwait 20", "tap Button_23"},
    {"OldestOffers", "OldestOffers", "wait-for Button_23\nwait 20", "tap Button_23"},
    // The recharge shop's tab of the limited gifts, a gift's page open.
    {"RechargeTab", "Recharge",
     "wait-for btn_xianGouLiBao\nwait 20\ntap btn_xianGouLiBao\nwait-for text \"Daily Elixirs\"\nwait 20\n"
     "tap text \"Daily Elixirs\"\nwait 10\nif \"btn_lingQu\" tap btn_lingQu\nwait 20",
     "tap btn_gouMai"},
};

/// What may come of the check in place of the service's yes.
constexpr Answer kFates[] = {Answer::None,      Answer::TimeOut, Answer::ErrorPage, Answer::Portal,
                             Answer::OtherJson, Answer::Empty,   Answer::Refusal,   Answer::RefusalWithoutWords};

class LimitGiftCheck : public shop_screens::CheckAtBuy {};

// Whatever comes of the check in place of its yes, the tap on Buy tells the player why it goes no further, from the
// strings table: the service's refusal in its words, one without words as the limit reached, anything else in the
// network's words; no order goes.
TEST_P(LimitGiftCheck, ThatCameToNoYesIsToldInWords) {
    const Answer answer = GetParam().answer;
    ASSERT_NO_FATAL_FAILURE(tapBuyAnsweredBy("/checkuserlimitgift"));
    if (answer == Answer::Refusal) {
        EXPECT_EQ(told->count(support::kRefusalWords), 1) << "the service's words";
    }
    if (!support::refusedByTheService(answer)) {
        const std::vector<std::string> network = support::networkWords();
        EXPECT_TRUE(std::ranges::any_of(told->words(), [&](const std::string& words) {
            return std::ranges::find(network, words) != network.end();
        })) << "the network's words";
    }
    if (answer == Answer::RefusalWithoutWords) {
        EXPECT_EQ(told->count(LL("已达到购买上限")), 1) << "the limit reached, in English";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LimitGiftCheck, testing::ValuesIn(shop_screens::everyCase(kShops, kFates)),
                         [](const auto& info) { return shop_screens::nameOf(info.param); });

}  // namespace
