/*
 * Drives the game's online data code against a test service that keeps real state: logins, forms,
 * account checks, task progress, achievements and online time. A test makes its calls, waits in
 * finishRequests() until their replies are in, and then looks at the game's data, at the requests
 * received or at the service's store. Faults and handlers set on the service bring about the bad
 * replies. Several tests write to shared objects such as qvData and modConst before they call,
 * since the code under test reads its switches there.
 */
#include <json/value.h>

#include <optional>
#include <string>
#include <vector>

#include "core/JsonAccess.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/QvAccountState.h"
#include "net/data/TaskFile.h"
#include "platform/engine/scene/Node.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RowsForTests.h"
#include "support/WebClientWorld.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/common/ScreenTools.h"

namespace {

using Fault = service::Service::Fault;

class OnlineDataTest : public support::WebClientWorld {
protected:
    service::Json account() {
        service::Json copy;
        // The row is copied while withStore() runs, so the caller compares a snapshot and holds no
        // reference into the store.
        service.withStore([&](service::Store& store) { copy = service::RowsForTests(store).accounts()[kToken]; });
        return copy;
    }
};

TEST_F(OnlineDataTest, TheServiceAcceptsEveryRequestOfALogin) {
    client().updateServerAccount();
    // The other requests start inside the callback, so they go out only after the verify token has
    // come.
    qvData->getVerifyTokenFromService([] {
        qvData->listWorldBoss();
        qvData->getGameHeadNow();
        qvData->getGameBackgroundNow();
        qvData->getNewerSignInStatus();
        qvData->getActivitySignInStatus();
        qvData->getCreditsExchangeListAndExchangeConditionList();
        qvData->getPlayerCreditsItemList();
        qvData->getGamePayGiftInfo();
    });
    finishRequests();
    const OnlineReplies& replies = *qvData->replies;
    for (const Json::Value* reply :
         {&replies.worldBossList, &replies.gameHeadNow, &replies.gameHeadFrameNow, &replies.kanbanCharaNow,
          &replies.kanbanSceneNow, &replies.newerSignInStatus, &replies.activitySignInStatus,
          &replies.creditsActivities, &replies.playerCreditsItems})
        EXPECT_FALSE(reply->isNull());
    EXPECT_EQ(qvData->payGifts.rowOrEmpty(1003).giftInfo, "Comes with the spurs.\nOnce only.");
    // The id that the service gave the device, and keeps with it, which proves the device at its next login.
    std::string given;
    service.withStore([&](service::Store& store) {
        given = store.peekEntry("accountIds", online::deviceId()).get<std::string>();
        EXPECT_EQ(store.peekEntry("accountIdDevices", given), online::deviceId());
    });
    // Sixteen digits with no leading zero. The store maps the device to this id and the id back to
    // the device, and both directions have to agree.
    EXPECT_THAT(given, testing::MatchesRegex("[1-9][0-9]{15}"));
    EXPECT_EQ(client().getAccountName(), given);
}

TEST_F(OnlineDataTest, AStartUpNoticeThatIsNoJsonStillTakesTheSpinnerAway) {
    for (const Fault fault : {Fault::Garbage, Fault::ServerError, Fault::None}) {
        // Each round hangs up a new spinner under the tag by which it is looked up below, because
        // the round before has taken its own away.
        engine::Node* spinner = engine::Node::create();
        mainScene()->addChild(spinner, 0, Chess::kNoticeSpinnerTag);
        service.setFault("/1.1/classes/Notice", fault);
        client().getNoticeMessage();
        finishRequests();
        EXPECT_EQ(mainScene()->getChildByTag(Chess::kNoticeSpinnerTag), nullptr);
    }
}

TEST_F(OnlineDataTest, AFormChangedAfterItWasSignedIsRefused) {
    // It starts as true so that a callback that never runs fails the test too.
    bool transferred = true;
    FormPost form(Endpoint::CreditsGoods, "test");
    form.addPlayer().add("validateCode", "0123").send([&](const FormReply& reply) { transferred = reply.transferred; });
    finishRequests();
    EXPECT_FALSE(transferred);
}

// A form's body reaches its caller only as the service's answer: a page, or JSON that is neither an object nor a list,
// leaves it nothing to read, as no answer would; an error page is nobody's refusal.
TEST_F(OnlineDataTest, AFormsReplyHoldsOnlyWhatTheServiceAnswered) {
    const struct {
        const char* name;
        int status;
        const char* body;
        bool answered;
    } cases[] = {
        {"an object", 200, R"({"code": 1})", true},
        {"a list", 200, R"([{"code": 1}])", true},
        {"a number", 200, "42", false},
        {"a portal's page", 200, "<html><body>Welcome</body></html>", false},
        {"a refusal with an error", 403, R"({"code": -1, "message": "No."})", true},
        {"an error page", 502, "<html><body>502 Bad Gateway</body></html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.setHandler("/siexchange/getGoods", [&c](service::Call&) {
            service::Reply reply = service::Reply::bytes(c.body);
            reply.status = c.status;
            return reply;
        });
        std::optional<FormReply> heard;
        // sendWhateverStatus() brings the callback for the 403 and the 502 as well, which is why
        // every case can assert that something was heard. The reply is copied out here and read
        // after its callback has ended.
        FormPost(Endpoint::CreditsGoods, "test").addPlayer().signKq().sendWhateverStatus([&](const FormReply& reply) {
            heard = reply;
        });
        finishRequests();
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->answer.answered(), c.answered);
        EXPECT_EQ(heard->readable(), c.answered);
        // The raw text is kept only for an answer with status 200: the 403 counts as answered and
        // readable, yet its text is empty. The next line asks that an answer leave something in
        // json or in refusal, and that anything else leave both null.
        EXPECT_EQ(!heard->text.empty(), c.answered && c.status == 200);
        EXPECT_EQ(heard->json.isNull() && heard->refusal.isNull(), !c.answered);
    }
}

// One intent buys once: the same purchase asked for again while it is out, as by a second tap of its button, goes no
// second time, and its caller hears of it no second time; another purchase goes meanwhile, and once the answer has
// come the same one goes again.
TEST_F(OnlineDataTest, APurchaseAskedForAgainWhileItIsOutGoesOnce) {
    std::vector<std::string> heard;
    const auto buy = [&](int item) {
        FormPost(Endpoint::CreditsGoods, "test")
            .addPlayer()
            .add("itemID", item)
            .signKq()
            .asPurchase()
            .sendWhateverStatus([&heard, item](const FormReply&) { heard.push_back(std::to_string(item)); });
    };
    buy(1);
    // This one is dropped, since item 1 is still out. Item 2 differs in its body and goes
    // alongside, and the fourth call goes because finishRequests() has ended the first.
    buy(1);
    buy(2);
    finishRequests();
    buy(1);
    finishRequests();
    std::vector<std::string> sent;
    for (const service::Request& request : service.received("/siexchange/getGoods"))
        sent.push_back(request.field("itemID"));
    // Items 1 and 2 are out together, so the order in which they arrive is left open.
    EXPECT_THAT(sent, testing::UnorderedElementsAre("1", "2", "1"));
    EXPECT_THAT(heard, testing::UnorderedElementsAre("1", "2", "1"));
}

TEST_F(OnlineDataTest, AFormKeepsItsOrderAndEscapesWhatWouldChangeItsFields) {
    FormPost form(Endpoint::CreditsGoods, "test");
    form.add("name", "a&gkid=9+1%").add("count", 7);
    // The value's "&", "=", "+" and "%" become %26, %3D, %2B and %25. Left as they are, "&gkid=9"
    // would read as a field of its own. Fields stay in the order in which they were added, behind
    // the player token.
    EXPECT_EQ(form.body(), "playerToken=" + qvData->getVerifyToken() + "&name=a%26gkid%3D9%2B1%25&count=7");
    EXPECT_EQ(form.withoutPlayerToken().body(), "name=a%26gkid%3D9%2B1%25&count=7");
}

TEST_F(OnlineDataTest, TheChecksCallBackOnlyWhenPlayIsAllowed) {
    qvData->accountLoggedIn = true;
    modConst->QVACCOUNT_LOGIN_STATE_CHECK = 1;
    // Counts how many of the three checks call back: all three for an account in order. Once it is
    // banned and has three devices, one still passes, and with garbage as the reply none does, so
    // an unreadable answer never counts as permission.
    const auto passed = [this] {
        int count = 0;
        QvAccountState::getInstance()->checkUserGameBan([&] { ++count; });
        QvAccountState::getInstance()->checkUserLoginState([&] { ++count; });
        QvAccountState::getInstance()->clientVersionCheck([&] { ++count; });
        finishRequests();
        return count;
    };
    EXPECT_EQ(passed(), 3);
    service.withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["banned"] = true;
        service::RowsForTests(store).accounts()[kToken]["devices"]["ids"] = {{"a", true}, {"b", true}, {"c", true}};
    });
    EXPECT_EQ(passed(), 1);
    service.setFault("*", Fault::Garbage);
    EXPECT_EQ(passed(), 0);
}

// A device whose stored login a service does not know, as one begun anew on an empty folder, signs the version check
// with it all the same: the check passes, sent again as a device that never logged in sends it, where a refusal told
// the player of a network error.
TEST_F(OnlineDataTest, AVersionCheckSignedWithATokenThatTheServiceDoesNotKnowPasses) {
    // The known token needs one request. The unknown one needs two, the second being the check
    // sent again without a login, and the caller still hears of a single pass.
    for (const auto& [token, sent] : {std::pair{std::string(kToken), size_t{1}}, {"a login of another service", 2}}) {
        SCOPED_TRACE(token);
        HttpManager::getInstance()->setToken(token);
        // received() lists the earlier rounds as well, so the number before the check is taken off
        // afterwards.
        const size_t before = service.received("/checkversioninfo").size();
        int passed = 0;
        QvAccountState::getInstance()->clientVersionCheck([&] { ++passed; });
        finishRequests();
        EXPECT_EQ(passed, 1);
        EXPECT_EQ(service.received("/checkversioninfo").size() - before, sent);
    }
    // HttpManager is shared through getInstance(), so the token has to be put back for whatever
    // runs next.
    HttpManager::getInstance()->setToken(kToken);
}

TEST_F(OnlineDataTest, TasksCountWhileTheyRunAndATamperedFileCountsAsEmpty) {
    bool finished = false;
    // The test has written no progress yet, and the callback runs before the call returns:
    // finished is read without waiting for requests.
    qvData->updateTaskDataToServer({}, [&](Json::Value&) { finished = true; });
    EXPECT_TRUE(finished);

    Json::Value progress;
    // Tasks 103 and 101 run until far in the future, while task 3 ended at second 1000 and must
    // neither count nor be sent.
    js::parse(R"([{"actID": 1, "note": "a;b", "endTime": 2000000000, "taskList": [
        {"taskID": 103, "taskEvent": 5, "endTime": 2000000000, "tpList": [{"cid": 21, "num": 0}, {"cid": 22, "num": 0}]},
        {"taskID": 101, "taskEvent": 8, "endTime": 2000000000, "tpList": [{"cid": -1, "num": 0}]},
        {"taskID": 3, "taskEvent": 5, "endTime": 1000, "tpList": [{"cid": 21, "num": 0}]}]}])",
              progress);
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, progress));
    // One call feeds two kinds of task: the amount 3 goes to task 103 under cid 21, and the 150
    // spent goes to task 101, whose cid is -1. The entry for cid 22 stays at 0.
    qvData->saveTaskProgressByType(taskfile::kMoneySpent, support::sample::kHerb, 3, 150, false);
    modConst->OPEN_NEWTASKS = 1;
    qvData->updateTaskDataToServer();
    finishRequests();
    const std::vector<service::Request> sent = service.received("/updatetaskprogress");
    ASSERT_FALSE(sent.empty());
    // Both sides are parsed before they are compared, so spacing and the order of keys do not
    // matter.
    EXPECT_EQ(service::Json::parse(sent.back().field("taskInfoList")), service::Json::parse(R"([
        {"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 3}, {"cid": 22, "num": 0}]},
        {"actID": 1, "taskID": 101, "tpList": [{"cid": -1, "num": 150}]}])"));
    // The service keeps the counters of its table's tasks.
    EXPECT_EQ(account()["taskProgress"], service::Json::parse(R"([
        {"actID": 1, "taskID": 103, "tpList": [{"cid": 21, "num": 3}]},
        {"actID": 1, "taskID": 101, "tpList": [{"cid": -1, "num": 150}]}])"));
    EXPECT_FALSE(taskfile::exists(taskfile::kLegacyProgress));

    EXPECT_TRUE(qvData->checkVariable());
    // Writing the member directly leaves whatever checkVariable() compares it with unchanged, so
    // the check must now fail.
    qvData->playerToken = "someone else";
    EXPECT_FALSE(qvData->checkVariable());
    finishRequests();
}

TEST_F(OnlineDataTest, AnAchievementIsKeptUntilTheServerHasIt) {
    service.setFault("*", Fault::ServerError);
    // One of the sample's achievements: the service keeps only those of its table.
    AchievementsManager::getInstance()->uploadAchievement(3);
    finishRequests();
    service.setFault("*", Fault::None);
    // The first round sends the kept achievement again and succeeds; the second must find nothing
    // left to send. That makes two requests in all, the failed one and its one repeat.
    for (int i = 0; i < 2; ++i) {
        AchievementsManager::getInstance()->uploadFailData();
        finishRequests();
    }
    EXPECT_TRUE(account()["achievements"].contains("3"));
    EXPECT_EQ(service.received("/uploadachievement").size(), 2u);
}

TEST_F(OnlineDataTest, UsedUpOnlineTimeHaltsPlay) {
    qvData->addictionAccount = "minor";
    modConst->Open_addiction_prevention = 1;
    service.withStore([](service::Store& store) { store.document()["onlineTime"]["minor"]["limit"] = 10; });
    // The same report is made twice under a limit of 10: after the first, play is still allowed,
    // and after the second it is halted.
    for (const bool allowed : {true, false}) {
        qvData->getReportOnline();
        finishRequests();
        EXPECT_EQ(Chess::getInstance()->isPlayAllowed, allowed);
    }
}

TEST_F(OnlineDataTest, WhatAJobMayNotWearGoesBackToTheStoreRoom) {
    history->InitHistory();
    history->DealActorJoin(support::sample::kAren, 1, false);
    HistoryActor& general = *history->armyActors().front();
    // Weapon and job are set directly on the actor, which gives the sword to a scholar without any
    // check on the way. The call below has to find the mismatch by itself.
    general.weapon = HistoryGood(support::sample::kIronSword);
    general.jobId = support::sample::kScholar;
    qvData->checkActorEquipmentIsInvalid();
    EXPECT_TRUE(general.weapon.isEmpty());
    // haveItem() is asked with the id plus one, the same shift that item lists use elsewhere in
    // these tests.
    EXPECT_TRUE(history->haveItem(support::sample::kIronSword + 1));
}

}  // namespace
