#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "net/KQDa.h"
#include "net/PaymentReports.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "service/Service.h"
#include "support/RunningGame.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kSecond = engine::Clock::kTicksPerSecond, kMinute = 60 * kSecond;
constexpr int kElixirs = 1001;  // goods of the catalogue, as the recharge shop sells them

/// The notices of the network that stand on the screen, of either kind of dialog.
int standing() {
    const std::string words = LL("wanluocuowuqingchongshi");
    int count = 0;
    for (const engine::Node* child : mainScene()->getChildren()) {
        const auto* popup = dynamic_cast<const CommonPopScreen*>(child);
        if (!popup || !popup->isOpen() || !popup->isVisibleInTree() || !popup->component()) continue;
        const ui::Object* text = ui::find(popup->component(), "view_xinXi/text_xinXi");
        if (text && text->getText() == words) ++count;
    }
    const ComformScreenController* question = singleNodeSlot<ComformScreenController>().get();
    if (question && question->isOnScreen() && question->getMessage() == words) ++count;
    return count;
}

class NetworkNotices : public support::RunningGame {
protected:
    NetworkNotices() : RunningGame("modern") {}

    void SetUp() override {
        RunningGame::SetUp();
        reachTheStoryMenu();
    }

    void restartService() {
        const std::string address = service().address();
        ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    }
};

// The service stops while the player rests at the camp. Whatever the requests that go out on their own meet, the
// game-time report each minute, the online-time report, the check of the token, the confirmation of a payment, the
// task counters and the analytics, the player sees one notice at a time; each waits for his answer, and one OK gives
// the screen back and lets each of them try once more.
TEST_F(NetworkNotices, TheRequestsThatGoOutOnTheirOwnRaiseOneNoticeAtATime) {
    service().stop();
    int tokenChecks = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> senders = {
        {"the game-time report", [] {}},
        {"the online-time report", [] { qvData->getReportOnline(); }},
        {"the check of the token", [&] { qvData->getVerifyTokenFromService([&] { ++tokenChecks; }); }},
        {"a payment's confirmation", [] { payment_reports::report("offline-order", kElixirs); }},
        {"the payments kept", [] { payment_reports::resend(); }},
        {"the task counters", [] { qvData->updateTaskDataToServer(); }},
        {"the analytics", [] { KQDa::onEvent("camp-rest"); }},
    };
    for (int minute = 0; minute < 10; ++minute) {
        const auto& [sender, send] = senders[minute % senders.size()];
        send();
        step(kMinute);
        ASSERT_EQ(standing(), 1) << "after " << sender << ", in minute " << minute + 1;
    }
    shot("network-notice");

    restartService();
    const size_t reports = service().received("/GameTimer").size();
    play("tap btn_queDing\nwait 10");
    EXPECT_EQ(standing(), 0) << "one OK gives the screen back";
    step(10 * kSecond);
    EXPECT_EQ(standing(), 0);
    EXPECT_EQ(tokenChecks, 1) << "the check of the token tried again on the OK, and passed";
    EXPECT_EQ(service().received("/GameTimer").size(), reports + 1) << "the report tried once again";
}

struct Screen {
    const char* variant;
    int width, height;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.variant << ' ' << screen.width << 'x' << screen.height;
}

class NetworkNoticeOnScreens : public support::RunningGame, public testing::WithParamInterface<Screen> {
protected:
    NetworkNoticeOnScreens()
        : RunningGame(Setup{.variant = GetParam().variant, .width = GetParam().width, .height = GetParam().height}) {}

    void SetUp() override {
        RunningGame::SetUp();
        reachTheStoryMenu();
    }
};

// A report that the player's OK sends again and that fails again keeps quiet: the screen is his until the next report
// of the minute, which asks again.
TEST_P(NetworkNoticeOnScreens, OneOkGivesTheScreenBackWhileTheServiceStaysDown) {
    service().stop();
    step(kMinute);
    ASSERT_EQ(standing(), 1);
    shot("notice");
    play("tap btn_queDing\nwait 10");
    EXPECT_EQ(standing(), 0);
    step(20 * kSecond);
    EXPECT_EQ(standing(), 0) << "the try after the OK failed quietly";
    play("tap btn_sheZhi\nwait 10\nexpect CheckBox_music_bg\nkey back\nwait 10");
    step(kMinute);
    EXPECT_EQ(standing(), 1) << "the next report asks again";
}

INSTANTIATE_TEST_SUITE_P(Camps, NetworkNoticeOnScreens,
                         testing::Values(Screen{"modern", 1350, 600}, Screen{"newest", 1024, 768}),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.variant) + std::to_string(info.param.width);
                         });

}  // namespace
