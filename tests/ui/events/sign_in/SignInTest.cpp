/*
 * Checks how sign-in rewards are claimed and delivered, first through sign_in::send alone and then
 * through the activity panel and the newcomer's screen. Status replies are kept in qvData, so they
 * must have arrived before a claim is built or a panel is shown. Deliveries are compared with the
 * counts taken before the claim, which shows both that goods arrive and that they arrive once. The
 * rules for goods ids and picture names are tested without a game.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "net/HttpManager.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/sign_in/NewerSignInController.h"
#include "ui/events/sign_in/SignInClaim.h"
#include "ui/events/sign_in/SignInImpl.h"

namespace {

constexpr const char* kToken = "signing-in";
// The sample's first newcomer day: five Lantern Tokens and one unit of the mall's Healing Herbs, which holds five.
constexpr int kLanternToken = 100001;
constexpr int kHealingHerb = 20;
constexpr int kHerbsPerUnit = 5;

class SignInTest : public support::RunningGame {
protected:
    SignInTest() : RunningGame("modern") {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        logIn(kToken);
        qvData->getNewerSignInStatus();
        play("wait 10");
    }

    // Builds the claim from the stored status, so it must be called while a reply is held there. A
    // new status request empties it until the answer comes.
    static sign_in::Claim newcomerClaim() {
        const Json::Value& status = qvData->replies->newerSignInStatus;
        return {.awards = js::member(js::member(status, "cfgAwards"), "award"), .reason = "新手签到"};
    }
};

}  // namespace

TEST_F(SignInTest, AClaimDeliversTheDayOnceEvenWhenTheStatusIsAskedForMeanwhile) {
    // Taken before the claim, so the checks measure what was added whatever the new game starts
    // with.
    const int tokens = qvData->specialItemCounts[kLanternToken];
    const int herbs = history->getgoodnum(kHealingHerb);
    int claims = 0;
    sign_in::send(newcomerClaim(), [&](const sign_in::Claimed& claimed) {
        ++claims;
        EXPECT_EQ(claimed.awardIndex, 0);
        EXPECT_EQ(js::asInt(js::at(claimed.status, 0)), sign_in::kClaimed);
    });
    // The menu bar asks again when a panel closes, which empties the stored status until the reply.
    qvData->getNewerSignInStatus();
    play("wait 20");
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(qvData->specialItemCounts[kLanternToken], tokens + 5);
    // One unit of the goods adds five herbs, not one.
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + kHerbsPerUnit);
    EXPECT_FALSE(qvData->newerSignInAvailable);

    // The service keeps the claim: a second one today is refused and grants nothing.
    sign_in::send(newcomerClaim(), [&](const sign_in::Claimed&) { ++claims; });
    play("wait 20");
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(qvData->specialItemCounts[kLanternToken], tokens + 5);
    EXPECT_EQ(history->getgoodnum(kHealingHerb), herbs + kHerbsPerUnit);
    play("expect text \"You have signed in today.\"");
}

TEST_F(SignInTest, TheActivityTabsSkipAnActivityWithoutDaysAndStillClaimTheRightOne) {
    qvData->getActivitySignInStatus();
    play("wait 10");
    // A reference into the stored replies: the panel will read the list changed here. The new list
    // is built apart and assigned after the loop, because the loop still walks the old one.
    Json::Value& record = qvData->replies->activitySignInStatus;
    Json::Value emptyActivity;
    emptyActivity["activityID"] = "none";
    emptyActivity["status"] = Json::arrayValue;
    Json::Value activities(Json::arrayValue);
    activities.append(emptyActivity);
    for (const Json::Value& activity : record["actAry"]) activities.append(activity);
    record["actAry"] = activities;

    auto* panel = static_cast<SignInImpl*>(SignIn::getInstance());
    panel->show(true);
    play("wait 10");
    // Holds the activity's index for each tab. The empty activity at index 0 gets no tab, so tab 0
    // stands for activity 1 and tab 1 for activity 2.
    EXPECT_EQ(panel->tabActivities(), (std::vector<int>{1, 2}));
    EXPECT_EQ(panel->selectedActivity(), 1);
    play("tap list_acts/item_act[1]\nwait 5");
    EXPECT_EQ(panel->selectedActivity(), 2);
    play("expect node text_title text \"Harvest Month\"");
    play("tap btn_signIn\nwait 20\nexpect text \"Lantern Tokens are yours.\"");
    // The red dot goes from the tapped tab and stays on the other, which shows that the claim went
    // to activity 2 and did not mistake the tab's number for the activity's.
    play("expect not list_acts/item_act[1]/redDotBadge\nexpect list_acts/item_act[0]/redDotBadge");
    panel->close();
}

// The service goes down while a sign-in shows: its Claim says that the network is needed, and grants nothing, on the
// events' activity sign-in and on the newcomer's alike.
TEST_F(SignInTest, ClaimWithTheServiceDownSaysThatTheNetworkIsNeeded) {
    qvData->getActivitySignInStatus();
    play("wait 10");
    const int tokens = qvData->specialItemCounts[kLanternToken];
    auto* panel = static_cast<SignInImpl*>(SignIn::getInstance());
    panel->show(true);
    play("wait 10\nexpect btn_signIn");
    // Stopped only after the panel has its status and shows the button, so it is the claim itself
    // that meets the missing network.
    service().stop();
    play("tap btn_signIn\nwait 10\nexpect text \"This needs the network\"");
    shot("sign-in-claim-offline");
    // The newcomer's screen below must raise the same words, so the first message has to be gone
    // or it would satisfy that check.
    play("wait-for not text \"This needs the network\"");
    panel->close();
    play("wait 10");

    NewerSignInController* newcomer = NewerSignInController::getInstance();
    newcomer->addParent(mainScene());
    // Can still open offline, as SetUp fetched its status while the service was up.
    newcomer->show(true);
    play("wait 30\ntap Button_1\nwait 10\nexpect text \"This needs the network\"");
    EXPECT_EQ(qvData->specialItemCounts[kLanternToken], tokens);
    newcomer->show(false);
    play("wait 20");
}

TEST(SignInRules, GoodsIdsAndPictureNames) {
    // The pairs sit on the edges: 100001 to 109999 are counted rewards at both ends, the round
    // numbers 100000, 110000 and 200000 are not, and 200001 is one again.
    for (const auto& [goldId, special] : std::initializer_list<std::pair<int, bool>>{
             {100000, false}, {100001, true}, {109999, true}, {110000, false}, {200000, false}, {200001, true}})
        EXPECT_EQ(GoldId::isCountedReward(goldId), special) << goldId;

    const std::string fallback = loadMissedItemImgPath("");
    // A name with a slash or made of dots could lead out of the picture folder, so it gets the
    // same fallback picture as a missing one. A null value, checked below, does too.
    for (const char* name : {"../../json/const", "a/b", "", ".."})
        EXPECT_EQ(sign_in::picture("NewerSignIn/", Json::Value(name)), fallback) << name;
    EXPECT_EQ(sign_in::picture("NewerSignIn/", Json::Value()), fallback);
}
