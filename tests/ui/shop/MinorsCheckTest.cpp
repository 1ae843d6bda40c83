#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "CheckAtBuy.h"
#include "app/Localization.h"
#include "data/ModConst.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

/// The shops that sell for money, and the steps from their opening to the tap that buys, which asks the minors' check
/// first.
const shop_screens::CheckedShop kShops[] = {
    {"Gifts", "GiftPacks", "wait-for button_goumai\nwait 20", "tap button_goumai"},
    {"OldestGifts", "OldestGifts", "wait-for button_goumai\nwait 20", "tap button_goumai"},
    {"Offers", "ClassicOffers", "wait-for Button_23\nwait 20", "tap Button_23"},
    {"OldestOffers", "OldestOffers", "wait-for Button_23\nwait 20", "tap Button_23"},
    // The Pass, whose card's price opens its page once the service lets it be bought.
    {"Pass", "MonthCards", "wait-for card_1\nwait 20\ntap card_1/n10\nwait-for n0/n13\nwait 10", "tap n0/n13"},
    // The newer screens that sell for money ask the same check where it is on.
    {"Recharge", "Recharge", "wait-for text \"Elixir x5\"\nwait 20\ntap text \"Elixir x5\"\nwait 10", "tap btn_gouMai"},
    {"WelfareFund", "ActivityTotal",
     "wait-for btn_jijin\nwait 20\ntap btn_jijin\nwait-for node n17/n2 text \"Elixir Fund\"\nwait 10", "tap n26"},
    {"DailyTaskChest", "DailyTasks", "wait-for text \"Buy the chest of five elixirs\"\nwait 20",
     "tap n17/item_task[1]/n20"},
    {"TreasureHuntChest", "TreasureHunt",
     "wait-for view_xunLongTanBaoUI\nwait 30\ntap list_acts/item_tab[2]\nwait 10\ntap text \"Lantern Chest\"\nwait 10",
     "tap btn_zhigou"},
    {"MallViewSecretPouch", "MallView", "tap text \"Secret Pouch\"\nwait 20",
     "tap item_secretGood[1]/view_forSale/btn_buy"},
};

/// What may come of the check in place of the service's yes or its refusal in words.
constexpr Answer kFates[] = {Answer::None,    Answer::TimeOut,          Answer::ErrorPage,
                             Answer::Portal,  Answer::OtherJson,        Answer::Empty,
                             Answer::Refusal, Answer::RefusalInMessage, Answer::RefusalWithoutWords};

/// What the player may be told of each: the service's refusal in its words; one without words as a purchase not
/// allowed now, whatever the shop's reading makes of it; and anything else in the network's words, or, where the shop
/// reads a "code" that is missing as 0, as a purchase not allowed now.
std::vector<std::string> wordsFor(Answer answer) {
    if (answer == Answer::RefusalWithoutWords) return {LL("pay_not_allowed")};
    if (const std::optional<std::string> words = support::refusalWordsOf(answer)) return {*words};
    std::vector<std::string> words = support::networkWords();
    if (answer == Answer::OtherJson) words.push_back(LL("pay_not_allowed"));
    return words;
}

class MinorsCheck : public shop_screens::CheckAtBuy {};

// Whatever comes of the minors' check in place of its yes, the tap on Buy tells the player why it goes no further, in
// the network's words, the service's, or that the purchase is not allowed now, and never in an empty dialog; no order
// goes.
TEST_P(MinorsCheck, ThatCameToNoYesIsToldInWords) {
    ASSERT_NO_FATAL_FAILURE(
        tapBuyAnsweredBy("/addiction_prevention/canPay", [] { modConst->Open_addiction_prevention = 1; }));
    EXPECT_THAT(wordsFor(GetParam().answer), testing::Contains(told->words().front())) << "the first word told";
}

INSTANTIATE_TEST_SUITE_P(Table, MinorsCheck, testing::ValuesIn(shop_screens::everyCase(kShops, kFates)),
                         [](const auto& info) { return shop_screens::nameOf(info.param); });

}  // namespace
