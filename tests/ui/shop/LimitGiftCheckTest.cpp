#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ShopGame.h"
#include "app/Localization.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

/// A screen that sells the limited gifts, the steps from its opening to a gift's Buy, and the tap that asks the service
/// whether one more may be bought.
struct LimitedShop {
    const char* name;
    const char* screen;
    const char* reach;
    const char* buy;
};

const LimitedShop kShops[] = {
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

struct Case {
    LimitedShop shop;
    Answer answer;
};

std::string nameOf(const Case& c) {
    return std::string(c.shop.name) + "_" + support::nameOf(c.answer);
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const LimitedShop& shop : kShops)
        for (const Answer answer : kFates) all.push_back({shop, answer});
    return all;
}

class LimitGiftCheck : public shop_screens::ShopGame, public testing::WithParamInterface<Case> {
protected:
    LimitGiftCheck() : ShopGame(GetParam().shop.screen) {}
};

// Whatever comes of the check in place of its yes, the tap on Buy tells the player why it goes no further, from the
// strings table: the service's refusal in its words, one without words as the limit reached, anything else in the
// network's words; no order goes.
TEST_P(LimitGiftCheck, ThatCameToNoYesIsToldInWords) {
    const Answer answer = GetParam().answer;
    openAndReach(GetParam().shop.reach);
    support::answerWith(service(), "/checkuserlimitgift", answer);
    const support::Told told(support::Told::Looking::EveryTick);
    tapUntilTold(GetParam().shop.buy, told);
    shot(nameOf(GetParam()));
    support::answerNormally(service(), "/checkuserlimitgift");
    ASSERT_FALSE(service().received("/checkuserlimitgift").empty()) << "the check, asked";
    ASSERT_FALSE(told.words().empty()) << "a word of why";
    for (const std::string& words : told.words()) EXPECT_FALSE(words.empty()) << "an empty word";
    if (answer == Answer::Refusal) {
        EXPECT_EQ(told.count(support::kRefusalWords), 1) << "the service's words";
    }
    if (!support::refusedByTheService(answer)) {
        const std::vector<std::string> network = support::networkWords();
        EXPECT_TRUE(std::ranges::any_of(told.words(), [&](const std::string& words) {
            return std::ranges::find(network, words) != network.end();
        })) << "the network's words";
    }
    if (answer == Answer::RefusalWithoutWords) {
        EXPECT_EQ(told.count(LL("已达到购买上限")), 1) << "the limit reached, in English";
    }
    EXPECT_TRUE(service().received("/createpay").empty()) << "an order";
}

INSTANTIATE_TEST_SUITE_P(Table, LimitGiftCheck, testing::ValuesIn(cases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
