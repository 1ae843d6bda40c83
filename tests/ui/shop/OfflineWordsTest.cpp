#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/common/ScreenTools.h"

namespace {

// The catalogue's five elixirs and three ironroots, each bought for money.
constexpr int kElixirs = 1001, kIronroots = 1002;
constexpr int kElixir = 21, kIronroot = 27;

const std::string kNewGame = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();
const std::string kRead = "include " + (support::sourceDir() / "tests/play/steps/read.play").string();

/// Each collect of the camp's shops that says when nothing waits, and how it is reached from the menu.
struct Collect {
    const char* opening;
    const char* button;
};
constexpr Collect kCollects[] = {
    {"tap btn_chongZhi\nwait-for btn_yiJianLingQu", "btn_yiJianLingQu"},
};

class OfflineWords : public support::RunningGame {
protected:
    OfflineWords() : RunningGame(Setup{.variant = "modern", .launch = false}) {}

    /// Leaves the screen that the opening showed, which each of these closes by its back or close button.
    void leave() {
        play("wait 30");
        for (const char* close : {"btn_fanHui", "btn_close", "btn_guanBi"})
            if (ui::find(mainScene(), close)) return play(std::string("tap ") + close + "\nwait 30");
    }

    static std::string textOf(const char* path) {
        const ui::Object* shown = ui::find(mainScene(), path);
        return shown ? shown->getText() : "(none)";
    }

    void untilTheNetworksWordHasGone() { play("until \"not text \\\"This needs the network\\\"\" wait 10"); }

    void restartService() {
        const std::string address = service().address();
        ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    }
};

// Another device bought 25 elixirs and 18 ironroots, which the service owes this one; then the network drops. Offline
// the game cannot know what the service keeps, so every Collect All says only the network's word, not that nothing
// waits; and once the service is back the goods arrive, as many as the service counts.
TEST_F(OfflineWords, OfflineEveryCollectSaysOnlyTheNetworksWord) {
    launch();
    reachTheStoryMenu();
    service().withStore([](service::Store& store) {
        service::Json& account = service::RowsForTests(store).accounts()[qvData->playerToken];
        service::addPurchase(account, kElixirs, 5);
        service::addPurchase(account, kIronroots, 6);
    });
    service().stop();
    for (const Collect& collect : kCollects) {
        play(collect.opening);
        untilTheNetworksWordHasGone();
        SCOPED_TRACE(collect.button);
        play(std::string("tap ") + collect.button +
             "\nwait-for text \"This needs the network\"\nwait 10\nexpect not text \"There is nothing to collect.\"");
        shot(std::string("offline-collect-") + collect.button);
        leave();
    }

    // Back online, the next login downloads the ledger, which holds the other device's purchases.
    restartService();
    StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
    play("wait 30");
    const int elixirs = history->getConsumeGoodNum(kElixir), ironroots = history->getConsumeGoodNum(kIronroot);
    play("tap btn_chongZhi\nwait-for btn_yiJianLingQu\nwait 60\ntap btn_yiJianLingQu\nwait-for text Elixir\nwait 20");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), elixirs + 25);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), ironroots + 18);
    service().withStore([](service::Store& store) {
        const service::Json& received = service::RowsForTests(store).accounts()[qvData->playerToken]["receivedGoods"];
        EXPECT_EQ(received.dump(),
                  service::Json({{std::to_string(kElixirs), 5}, {std::to_string(kIronroots), 6}}).dump());
    });
}

// Every purse of the camp shows the one gold that the game read of the account: online, the service's, which gives a
// new account 500; with the service down from the start, no figure at all, where a purse that read the gold itself
// showed 0; with the service lost after the game read the gold, that gold still, where a purse filled only from the
// service's answer showed none.
struct Purse {
    const char* name;
    const char* variant;
    const char* opening;
    const char* purse;
    /// A purse that shows only once the game has been online.
    bool online = false;
    /// The camp is reached as the player reaches it, by the title and the story's talks: in the oldest menus, a story
    /// opened behind the title shows no menu bar.
    bool byTheTitle = false;
};

constexpr Purse kPurses[] = {
    {"ModernRecharge", "modern", "tap btn_chongZhi", "view_yuanBaoShu/text_yuanBaoShu"},
    {"NewestRecharge", "newest", "tap btn_chongZhi", "view_yuanBaoShu/text_yuanBaoShu"},
    {"ModernBackpack", "modern", "tap btn_beiBao", "view_yuanBao/text_yuanBaoShu"},
    {"NewestBackpack", "newest", "tap btn_beiBao", "view_yuanBao/text_yuanBaoShu"},
    {"ModernActivities", "modern", "tap btn_huoDong\nwait-for n3/text_yuanBaoShu\nwait 60", "n3/text_yuanBaoShu", true},
    {"NewestActivities", "newest", "tap btn_huoDong\nwait-for n3/text_yuanBaoShu\nwait 60", "n3/text_yuanBaoShu", true},
    {"ModernMall", "modern", "tap btn_shangCheng\nwait-for view_shangChengUI", "view_goldNum/text_yuanBaoShu", true},
    {"NewestMall", "newest", "tap btn_shangCheng\nwait-for view_shangChengUI", "view_goldNum/text_yuanBaoShu", true},
    {"ModernSignIn", "modern", "tap btn_qianDao\nwait-for view_gold/text_yuanBaoShu\nwait 60",
     "view_gold/text_yuanBaoShu", true},
    {"NewestSignIn", "newest", "tap btn_qianDao\nwait-for view_gold/text_yuanBaoShu\nwait 60",
     "view_gold/text_yuanBaoShu", true},
    {"ClassicCamp", "classic", "wait 1", "Text_qian"},
    {"ClassicBackpack", "classic", "tap Button_bb\nwait-for text Treasures", "Text_yuanbao"},
    {"OldestCamp", "oldest", "wait 1", "Text_qian", false, true},
    {"OldestBackpack", "oldest", "tap Button_bb\nwait-for text Backpack", "view_yuanBao/text_yuanBaoShu", false, true},
    {"OldestOffers", "oldest", "tap Button_xglb\nwait-for text \"Limited Packs\"", "Text_yuanbao", false, true},
};

void PrintTo(const Purse& given, std::ostream* out) {
    *out << given.name;
}

/// How the service stands as the purse opens.
enum class Road {
    Online,
    Offline,  ///< Down from the start: the game never read the gold.
    Lost,     ///< Lost after the game read the gold at the login.
};

const char* roadName(Road road) {
    return road == Road::Online ? "Online" : road == Road::Offline ? "Offline" : "Lost";
}

void PrintTo(Road road, std::ostream* out) {
    *out << roadName(road);
}

class Purses : public support::RunningGame, public testing::WithParamInterface<std::tuple<Purse, Road>> {
protected:
    Purses() : RunningGame(Setup{.variant = purse().variant, .launch = false}) {}
    static const Purse& purse() { return std::get<0>(GetParam()); }
    static Road road() { return std::get<1>(GetParam()); }
};

TEST_P(Purses, ShowTheGoldThatTheGameRead) {
    start();
    if (road() == Road::Offline) service().stop();
    launch();
    if (purse().byTheTitle)
        play(kNewGame + "\nuntil \"awaits choice\" " + kRead + "\nchoose 1\nuntil \"awaits menu\" " + kRead);
    else
        reachTheStoryMenu();
    std::string expected;
    if (road() != Road::Offline)
        service().withStore([&](service::Store& store) {
            expected = std::to_string(service::goldOf(service::RowsForTests(store).accounts()[qvData->playerToken]));
        });
    if (road() == Road::Lost) service().stop();
    if (road() != Road::Online) play("until \"not text \\\"This needs the network\\\"\" wait 10");
    play(std::string(purse().opening) + "\nwait-for node " + purse().purse + "\nwait 30");
    const ui::Object* shown = ui::find(mainScene(), purse().purse);
    const auto* text = shown ? nullptr : widgets::find<widgets::Text>(mainScene(), purse().purse);
    EXPECT_EQ(shown ? shown->getText() : text ? text->getString() : "(none)", expected);
    shot(std::string("purse-") + purse().name + "-" + roadName(road()));
}

/// Every purse on every road, but for a purse that opens only once the game has been online, which has no road down
/// from the start.
std::vector<std::tuple<Purse, Road>> everyRoad() {
    std::vector<std::tuple<Purse, Road>> cases;
    for (const Purse& purse : kPurses)
        for (const Road road : {Road::Online, Road::Offline, Road::Lost})
            if (road != Road::Offline || !purse.online) cases.emplace_back(purse, road);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Menus, Purses, testing::ValuesIn(everyRoad()), [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + roadName(std::get<1>(info.param));
});

}  // namespace
