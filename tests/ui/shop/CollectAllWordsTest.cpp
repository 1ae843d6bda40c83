#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/OwedReceipts.h"
#include "net/StatConfig.h"
#include "platform/engine/text/Label.h"
#include "platform/ui/Ui.h"
#include "play/Nodes.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/shop/GoodsCollect.h"

namespace {

using support::Answer;

// The gold mall sells Healing Herbs five to a pack (row 21) and Spring Water three (row 23); the catalogue's 1001 is
// five Elixirs, bought for money.
constexpr int kHealingHerbs = 21, kSpringWater = 23, kElixirs = 1001;
constexpr int kHerb = 20, kElixir = 21, kWater = 22;

/// A Collect All that the player reaches from the story's menu, in a variant whose menus lead there.
struct Screen {
    const char* name;
    const char* variant;
    /// From the story's menu to the screen.
    const char* reach;
    /// The tap of Collect All, and its question where it asks one.
    const char* collect;
    /// From the screen back to the story's menu.
    const char* leave;
};

const Screen kRechargeShop{"RechargeShop", "modern", "tap btn_chongZhi\nwait-for btn_yiJianLingQu\nwait 60",
                           "tap btn_yiJianLingQu", "key back\nwait 30"};
const Screen kScreens[] = {
    kRechargeShop,
    {"RechargeShopNewest", "newest", kRechargeShop.reach, kRechargeShop.collect, kRechargeShop.leave},
    {"Mall", "modern", "tap btn_shangCheng\nwait-for view_shangChengUI\nwait 30", "tap btn_yiJianLingQu",
     "key back\nwait 30"},
    {"Offers", "classic", "tap Button_xglb\nwait-for Text_icon_name\nwait 50",
     "tap Button_1\nwait 30\nif \"Button_qx\" tap Button_qd", "tap Button_close\nwait 30"},
};

/// What waits for Collect All.
enum class Waits { Nothing, Owed, Bought, Both };

const char* nameOf(Waits waits) {
    switch (waits) {
        case Waits::Nothing: return "Nothing";
        case Waits::Owed: return "Owed";
        case Waits::Bought: return "Bought";
        case Waits::Both: return "Both";
    }
    return "";
}

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

void PrintTo(Waits waits, std::ostream* out) {
    *out << nameOf(waits);
}

/// Goods by their names, as the list of received goods shows them, with their counts.
using Goods = std::map<std::string, int>;

/// What the player reads once Collect All has answered: the list of received goods, or the words of a notice.
struct Word {
    std::optional<Goods> received;
    std::set<std::string> texts;
};

/// The rows of the list of received goods that shows, the common one or the mall view's own; none where none shows.
std::optional<Goods> receivedList() {
    const auto rows = [](const ui::List* list) {
        Goods goods;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (const ui::Object* row = list->getItem(i); row && row->isVisible())
                goods[ui::require(row, "text_name")->getText()] += std::stoi(ui::require(row, "text_num")->getText());
        return goods;
    };
    for (const engine::Node* child : mainScene()->getChildren()) {
        const auto* popup = dynamic_cast<const CommonPopScreen*>(child);
        if (!popup || !popup->isOpen() || !popup->isVisibleInTree() || !popup->component()) continue;
        if (const auto* list = ui::find<ui::List>(popup->component(), "list_wuPin")) return rows(list);
    }
    if (const auto* panel = ui::find(mainScene(), "view_collectResult"); panel && panel->isVisibleInTree())
        return rows(ui::require<ui::List>(panel, "list_goods"));
    return std::nullopt;
}

std::set<std::string> textsShowing() {
    std::set<std::string> texts;
    for (engine::Node* node : play::visibleNodes())
        if (const auto* label = dynamic_cast<const engine::Label*>(node)) texts.insert(label->getString());
    return texts;
}

/// Every word that Collect All may say when nothing came: that nothing waited, the network's, and the service's.
std::vector<std::string> wordsOfNothing() {
    std::vector<std::string> words = support::networkWords();
    words.push_back(LL("wangluocuowu"));
    words.push_back(support::kRefusalWords);
    words.push_back(LL("yiwukelingqudaoju"));
    return words;
}

bool anyShows(const std::set<std::string>& texts, const std::vector<std::string>& words) {
    return std::ranges::any_of(words, [&texts](const std::string& word) { return texts.contains(word); });
}

/// The herbs, water and elixirs of the bag, by their names.
Goods held() {
    return {{"Healing Herb", history->getConsumeGoodNum(kHerb)},
            {"Spring Water", history->getConsumeGoodNum(kWater)},
            {"Elixir", history->getConsumeGoodNum(kElixir)}};
}

/// What the bag gained since `before`, of the goods that gained.
Goods gained(const Goods& before) {
    Goods more;
    for (const auto& [name, count] : held())
        if (count != before.at(name)) more[name] = count - before.at(name);
    return more;
}

int64_t stillOwed(service::Service& service) {
    int64_t owed = 0;
    service.withStore([&owed](service::Store& store) {
        const service::Json counts =
            service::RowsForTests(store).accounts()[qvData->playerToken].value("owedGoods", service::Json::object());
        for (const auto& [goldId, units] : counts.items()) owed += units.get<int64_t>();
    });
    return owed;
}

class CollectAllGame : public support::RunningGame {
protected:
    explicit CollectAllGame(const char* variant) : RunningGame(Setup{.variant = variant}) {}

    /// On the story's menu, with the start's own fetch of what is owed done: what the test owes then waits for
    /// Collect All.
    void toTheStoryMenu() {
        reachTheStoryMenu();
        play("wait 60");
    }

    /// Rewards that left goods owing, which the service lists: a pack of Healing Herbs, and a pack of Spring Water
    /// whose receipt never reached the service, which the game keeps to send again.
    void owe() {
        service().withStore([](service::Store& store) {
            service::Json& owed = service::RowsForTests(store).accounts()[qvData->playerToken]["owedGoods"];
            owed[std::to_string(kHealingHerbs)] = 1;
            owed[std::to_string(kSpringWater)] = 1;
        });
        const GoldMall* water = goldMallRow(kSpringWater);
        ASSERT_NE(water, nullptr);
        support::answerWith(service(), "/checkItem", Answer::None);
        owed_receipts::send(GoodsReceipt{.goods = water, .surplusNum = 1});
        play("wait 60");
        support::answerNormally(service(), "/checkItem");
        ASSERT_EQ(owed_receipts::waiting(), 1);
        ASSERT_EQ(stillOwed(service()), 2);
    }

    /// A pack of elixirs bought on another device, which this one has not received.
    void buy() {
        service().withStore([](service::Store& store) {
            service::addPurchase(service::RowsForTests(store).accounts()[qvData->playerToken], kElixirs, 1);
        });
        StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        play("wait 30");
    }

    /// Taps Collect All and waits for its word: the list of received goods, or one of the words of nothing.
    Word collect(const Screen& screen) {
        // The words of an earlier tap go first, so that the word read is this one's.
        play("patience 20000\nuntil \"not view_lingQuJieGuo\" tap btn_queDing\nwait 10");
        while (anyShows(textsShowing(), wordsOfNothing())) step(10);
        play(screen.collect);
        return awaitWord();
    }

    Word awaitWord() {
        // Collect All that says nothing is ended by the test's time-out, however long a loaded machine plays.
        const auto words = wordsOfNothing();
        for (;;) {
            if (auto received = receivedList()) return {.received = received, .texts = textsShowing()};
            if (std::set<std::string> texts = textsShowing(); anyShows(texts, words)) {
                // A list may follow the words of a network that failed one request of several.
                step(30);
                return {.received = receivedList(), .texts = textsShowing()};
            }
            step(1);
        }
    }
};

class CollectAllWords : public CollectAllGame, public testing::WithParamInterface<std::tuple<Screen, Waits>> {
protected:
    CollectAllWords() : CollectAllGame(std::get<0>(GetParam()).variant) {}
};

// Collect All says what it brought, purchases and what rewards owed alike, in one list, and that nothing waited only
// where nothing came; a second tap brings nothing more and says so.
TEST_P(CollectAllWords, TheWordNamesEveryGoodThatCame) {
    const auto& [screen, waits] = GetParam();
    toTheStoryMenu();
    Goods brings;
    if (waits == Waits::Owed || waits == Waits::Both) {
        owe();
        brings["Healing Herb"] = 5;
        brings["Spring Water"] = 3;
    }
    if (waits == Waits::Bought || waits == Waits::Both) {
        buy();
        brings["Elixir"] = 5;
    }
    play(screen.reach);
    const Goods before = held();
    const Word word = collect(screen);
    shot("collected");
    EXPECT_EQ(gained(before), brings);
    if (brings.empty()) {
        EXPECT_FALSE(word.received) << "a list of nothing";
        EXPECT_TRUE(word.texts.contains(LL("yiwukelingqudaoju")));
    } else {
        EXPECT_EQ(word.received.value_or(Goods{}), brings);
        EXPECT_FALSE(word.texts.contains(LL("yiwukelingqudaoju")));
    }
    EXPECT_EQ(stillOwed(service()), 0);
    EXPECT_EQ(owed_receipts::waiting(), 0);

    const Word again = collect(screen);
    EXPECT_EQ(gained(before), brings) << "once";
    EXPECT_FALSE(again.received);
    EXPECT_TRUE(again.texts.contains(LL("yiwukelingqudaoju")));
    play(screen.leave);
}

INSTANTIATE_TEST_SUITE_P(Screens, CollectAllWords,
                         testing::Combine(testing::ValuesIn(kScreens),
                                          testing::Values(Waits::Nothing, Waits::Owed, Waits::Bought, Waits::Both)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param));
                         });

/// The request of the fetch of what rewards owe that meets the answer: the list, or the receipts.
const std::string kFetches[] = {"/owedGoods", "/checkItem"};

std::vector<Answer> everyAnswer() {
    std::vector<Answer> answers(std::begin(support::kEveryAnswer), std::end(support::kEveryAnswer));
    answers.push_back(Answer::Overdue);
    return answers;
}

class CollectAllAnswers : public CollectAllGame,
                          public testing::WithParamInterface<std::tuple<std::string, Answer, Waits>> {
protected:
    CollectAllAnswers() : CollectAllGame(kRechargeShop.variant) {}
};

// Whatever answer the fetch of what rewards owe meets, each Collect All names what reached the bag by it, and no
// more; one that brought nothing says why, in the network's words or the service's, never that nothing waited while
// the service still owes. Once the service answers again, the rest comes, and everything has come once.
TEST_P(CollectAllAnswers, EachTapNamesWhatItBroughtOnce) {
    const auto& [path, answer, waits] = GetParam();
    toTheStoryMenu();
    owe();
    Goods brings{{"Healing Herb", 5}, {"Spring Water", 3}};
    if (waits == Waits::Both) {
        buy();
        brings["Elixir"] = 5;
    }
    play(kRechargeShop.reach);
    const Goods before = held();
    support::answerWith(service(), path, answer);
    const Word first = collect(kRechargeShop);
    support::answerNormally(service(), path);
    shot("first");
    const Goods firstBrought = gained(before);
    EXPECT_EQ(first.received.value_or(Goods{}), firstBrought) << "the list is what came";
    if (firstBrought.empty()) {
        EXPECT_FALSE(first.texts.contains(LL("yiwukelingqudaoju"))) << "the service still owes it";
        if (answer == Answer::Refusal) {
            EXPECT_TRUE(first.texts.contains(support::kRefusalWords)) << "the service's words";
        }
    }

    const Goods between = held();
    const Word second = collect(kRechargeShop);
    shot("second");
    const Goods secondBrought = gained(between);
    EXPECT_EQ(second.received.value_or(Goods{}), secondBrought);
    if (secondBrought.empty()) {
        EXPECT_TRUE(second.texts.contains(LL("yiwukelingqudaoju")));
    }
    EXPECT_EQ(gained(before), brings) << "everything, once";
    EXPECT_EQ(stillOwed(service()), 0);
    EXPECT_EQ(owed_receipts::waiting(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fetches, CollectAllAnswers,
                         testing::Combine(testing::ValuesIn(kFetches), testing::ValuesIn(everyAnswer()),
                                          testing::Values(Waits::Owed, Waits::Both)),
                         [](const auto& info) {
                             return std::get<0>(info.param).substr(1) + "_" + support::nameOf(std::get<1>(info.param)) +
                                    "_" + nameOf(std::get<2>(info.param));
                         });

class CollectAllJoins : public CollectAllGame {
protected:
    CollectAllJoins() : CollectAllGame(kRechargeShop.variant) {}
};

// A Collect All tapped while a fetch of the game's own is under way, as the activities' as they open, joins it: its
// list names what that fetch brings, and the word of goods that arrive on their own never shows beside it.
TEST_F(CollectAllJoins, ItsListNamesWhatAFetchUnderWayBrings) {
    toTheStoryMenu();
    owe();
    play(kRechargeShop.reach);
    const Goods before = held();
    // Within one tick, as a headless tick lets every request under way be answered.
    owed_receipts::resend();
    goods_collect::collectOwed();
    const Word word = awaitWord();
    const Goods brings{{"Healing Herb", 5}, {"Spring Water", 3}};
    EXPECT_EQ(word.received.value_or(Goods{}), brings);
    EXPECT_EQ(gained(before), brings);
    const std::string arrival = LL("owed_goods_arrived");
    for (int tick = 0; tick < 120; tick += 10) {
        for (const std::string& text : textsShowing())
            EXPECT_EQ(text.find(arrival.substr(0, arrival.find("%s"))), std::string::npos) << "told twice: " << text;
        step(10);
    }
}

}  // namespace
