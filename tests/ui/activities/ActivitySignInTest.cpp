#include <gtest/gtest.h>

#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/HttpManager.h"
#include "platform/widgets/Widgets.h"
#include "service/Service.h"
#include "support/RunningGame.h"
#include "ui/activities/ActivitySignInController.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr const char* kToken = "sign-in-events";

class ActivitySignInTest : public support::RunningGame {
protected:
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken);
        qvData->getActivitySignInStatus();
        play("wait 10");
        screen = ActivitySignInController::getInstance();
        screen->addParent(mainScene());
        screen->show(true);
        play("wait 90");
    }
    void TearDown() override {
        screen->show(false);
        play("wait 20");
        RunningGame::TearDown();
    }

    ActivitySignInController* screen = nullptr;
};

}  // namespace

// The player turns to the other event before the claim's answer comes: the goods come all the same, and the grid on
// show keeps its own days.
TEST_F(ActivitySignInTest, AClaimAnsweredAfterATurnToAnotherEventStampsNothingThere) {
    const engine::Node* panel = widgets::require(mainScene(), "ListView_37")->getParent();
    auto* tabs = widgets::require<widgets::ListView>(panel, "ListView_tab");
    auto* grid = widgets::require<widgets::ListView>(panel, "ListView_37");
    const auto firstDayStamped = [grid] { return widgets::require(grid->getItem(0), "Panel_2")->isVisible(); };
    widgets::require(panel, "Button_1")->click();
    tabs->getItem(1)->click();
    play("wait 40\nexpect text \"Three Lantern Tokens are yours.\"");
    play("expect node Text_1 text \"Harvest Month\"");
    EXPECT_TRUE(widgets::require(tabs->getItem(1), "Image_6")->isVisible());
    EXPECT_FALSE(firstDayStamped());
    EXPECT_TRUE(widgets::require(panel, "Button_1")->isTouchable());
    tabs->getItem(0)->click();
    play("wait 20");
    EXPECT_TRUE(firstDayStamped());
}

// The service handles a claim of a day already claimed and gives nothing: both claim buttons close, and no goods come.
TEST_F(ActivitySignInTest, AClaimThatTheServiceAnswersWithoutGoodsClosesTheClaim) {
    service().setReplyFilter([](const std::string& path, std::string& body) {
        if (path.find("getActivitySignAward") != std::string::npos)
            body = R"({"code": 1, "awardIndex": 0, "status": [1, 0, 0], "message": "Nothing today."})";
    });
    play("tap Button_1\nwait 30\nexpect text \"Nothing today.\"");
    const engine::Node* panel = widgets::require(mainScene(), "ListView_37")->getParent();
    EXPECT_FALSE(widgets::require(panel, "Button_1")->isBright());
    play("expect not ListView_tab/Panel_1[0]/Image_6\nexpect not text \"Three Lantern Tokens are yours.\"");
}

// A second Claim of the day, from the screen or from the day's goods, and again once the screen has opened anew from
// the service's status, says that today is claimed, and sends nothing.
TEST_F(ActivitySignInTest, ASecondClaimOfTheDaySaysSoAndSendsNothing) {
    play("tap Button_1\nwait 40\nexpect text \"Three Lantern Tokens are yours.\"\nwait 150");
    play("tap Button_1\nwait 10\nexpect text \"You have signed in today.\"\nwait 150");
    play("tap ListView_37/Panel[0]\nwait 20\ntap Button\nwait 10\nexpect text \"You have signed in today.\"");
    play("tap Button_close\nwait 150");
    screen->show(false);
    play("wait 30");
    screen->addParent(mainScene());
    screen->show(true);
    play("wait 90\ntap Button_1\nwait 10\nexpect text \"You have signed in today.\"");
    EXPECT_EQ(service().received("/sign/getActivitySignAward").size(), 1u);
}

// Days still to come frame the first of them: after a claim, the tab drawn again from the fresh status frames tomorrow.
TEST_F(ActivitySignInTest, AfterAClaimTheFrameIsOnTomorrow) {
    const engine::Node* panel = widgets::require(mainScene(), "ListView_37")->getParent();
    auto* grid = widgets::require<widgets::ListView>(panel, "ListView_37");
    const auto frame = [grid](int day) {
        return widgets::require(grid->getItem(0)->getChildByTag(day), "Image_2")->getPicture().name();
    };
    EXPECT_EQ(frame(0), "img_ty_PList/img_icon_cheng.png");
    play("tap Button_1\nwait 40\nexpect text \"Three Lantern Tokens are yours.\"");
    widgets::require<widgets::ListView>(panel, "ListView_tab")->getItem(0)->click();
    play("wait 20");
    EXPECT_EQ(frame(0), "img_ty_PList/img_icon_bai.png");
    EXPECT_EQ(frame(1), "img_ty_PList/img_icon_cheng.png");
}
