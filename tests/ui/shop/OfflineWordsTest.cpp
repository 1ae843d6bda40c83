#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/common/ScreenTools.h"

namespace {

// The catalogue's five elixirs and three ironroots, each bought for money.
constexpr int kElixirs = 1001, kIronroots = 1002;
constexpr int kElixir = 21, kIronroot = 27;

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
        service::Json& account = store.accounts()[qvData->playerToken];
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
        const service::Json& received = store.accounts()[qvData->playerToken]["receivedGoods"];
        EXPECT_EQ(received.dump(),
                  service::Json({{std::to_string(kElixirs), 5}, {std::to_string(kIronroots), 6}}).dump());
    });
}

// A game started with the service down has read no gold of the account, which the service gives 500 at first: a new
// game's purses show no figure, where they read 0, on every menu that shows one.
struct Purse {
    const char* variant;
    const char* opening;
    const char* purse;
};

void PrintTo(const Purse& given, std::ostream* out) {
    *out << given.variant;
}

class OfflinePurse : public support::RunningGame, public testing::WithParamInterface<Purse> {
protected:
    OfflinePurse() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}
};

TEST_P(OfflinePurse, ANewGameOfflineShowsNoGoldThatItDidNotRead) {
    start();
    service().stop();
    launch();
    reachTheStoryMenu();
    play(std::string("until \"not text \\\"This needs the network\\\"\" wait 10\n") + GetParam().opening +
         "\nwait-for node " + GetParam().purse + "\nwait 30");
    const ui::Object* purse = ui::find(mainScene(), GetParam().purse);
    const auto* text = purse ? nullptr : widgets::find<widgets::Text>(mainScene(), GetParam().purse);
    EXPECT_EQ(purse ? purse->getText() : text ? text->getText() : "(none)", "");
    shot(std::string("offline-purse-") + GetParam().variant);
}

INSTANTIATE_TEST_SUITE_P(Menus, OfflinePurse,
                         testing::Values(Purse{"modern", "tap btn_chongZhi", "view_yuanBaoShu/text_yuanBaoShu"},
                                         Purse{"newest", "tap btn_chongZhi", "view_yuanBaoShu/text_yuanBaoShu"},
                                         Purse{"classic", "wait 1", "Text_qian"}),
                         [](const testing::TestParamInfo<Purse>& info) { return std::string(info.param.variant); });

}  // namespace
