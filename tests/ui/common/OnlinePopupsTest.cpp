/*
 * Runs boxes, notices, sign-in marks, notification versions and banners against a service whose
 * answers the tests can replace. Replies arrive later than the calls, so a test sets the answer,
 * makes the call, lets settle() bring the reply in, and then looks at the scene, the stored values
 * or the files. Several tests turn on what is remembered between calls: which notice was
 * announced, which bonus was seen, which version is known and how many showings a banner has left.
 */
#include <gmock/gmock.h>

#include "net/StatConfig.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/ui/Ui.h"
#include "support/OnlineWorld.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/NotificationController.h"
#include "ui/common/WaitingView.h"
#include "ui/common/banner/BannerController.h"

namespace {

using engine::FileUtils;
using nlohmann::json;
using testing::ElementsAre;
using Fault = service::Service::Fault;

class OnlinePopups : public support::OnlineWorld {
protected:
    // The handler captures the reply by value, so it can go on answering after the caller's json
    // is gone.
    void answer(const std::string& path, const json& reply) {
        service.setHandler(path, [reply](service::Call&) { return reply; });
    }

    /// "name count" for each line shown; {"nothing"} when no popup opens.
    std::vector<std::string> contentsOfBox(int goodsId) {
        // Popups of an earlier call go first; otherwise the search below could find the last box's
        // list for an id that opens nothing.
        mainScene()->removeAllChildren();
        CommonPopScreen::getInstance()->updateBoxDetail(goodsId);
        settle();
        const auto* list = ui::find<ui::List>(mainScene(), "list_wuPin");
        if (!list) return {"nothing"};
        std::vector<std::string> lines;
        for (int index = 0; index < list->getNumItems(); ++index) {
            const ui::Object* item = list->getItem(index);
            lines.push_back(ui::require(item, "text_name")->getText() + " " + ui::require(item, "text_num")->getText());
        }
        return lines;
    }

    // showTimes is the full number of showings for a banner not met before; a cached record
    // carries the rest in leftShowTimes.
    json bannerRecord(int id) {
        return {{"id", id},
                {"type", 0},
                {"imgUrl", service.address() + "/banner.png"},
                {"jumpiOSUrl", ""},
                {"showTimes", 2},
                {"androidPackageInstall", ""},
                {"showPosition", 1},
                {"jumpAndroidUrl", ""},
                {"iOSPackageInstall", ""}};
    }
};

TEST_F(OnlinePopups, BoxesShowWhatTheServerLists) {
    EXPECT_THAT(contentsOfBox(400001), ElementsAre("Healing Herb 5", "Elixir 1", "Seal of Rank 1"));
    EXPECT_THAT(contentsOfBox(430001), ElementsAre("Elixir 2", "Spring Water 3", "Iron Ore 8", "Lantern Token 10"));
    for (const int unknown : {399999, 429999, 459999}) EXPECT_THAT(contentsOfBox(unknown), ElementsAre("nothing"));

    // An entry without a num reads as 0, as the Elixir shows, and the entry without a gid gives no
    // line.
    answer("/getOptionalBoxInfo", json::parse(R"({"status": 1, "message": {"box": {"reward_list":
        [{"gid": 21, "num": 4}, {"gid": 22}, {"num": 9}]}}})"));
    EXPECT_THAT(contentsOfBox(430001), ElementsAre("Healing Herb 4", "Elixir 0"));
}

TEST_F(OnlinePopups, ANoticeIsAnnouncedTwiceAndAFailureIsNone) {
    const auto announced = [&] {
        bool called = false;
        NotificationController::getInstance()->httpGetPublicNotice([&] { called = true; });
        settle();
        return called;
    };
    EXPECT_TRUE(announced());
    EXPECT_TRUE(announced());
    service.setFault("/notice", Fault::ServerError);
    EXPECT_FALSE(announced());
    service.setFault("/notice", Fault::None);
    // The service answers again, but this notice has already had its two announcements above.
    EXPECT_FALSE(announced());
    // A new text starts a count of its own.
    answer("/notice", "Something new");
    EXPECT_TRUE(announced());
    // The failed request must have released the waiting view as well.
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
}

TEST_F(OnlinePopups, ASeenBonusStaysSeenAndItsMarksGo) {
    NotificationController& notifications = *NotificationController::getInstance();
    // The stored names count from 1: the second and fourth bonus can be collected, which are
    // eSign2 and eSign4 below.
    answer("/getmyactivity", json::parse(R"({"results": [{"type": 4, "bouns":
        [{"can_lingqu": false}, {"can_lingqu": true}, {}, {"can_lingqu": true}]}]})"));
    notifications.httpGetActivityData();
    settle();
    EXPECT_TRUE(notifications.isNeedNotificationView(NotificationView::eSign));

    // The Ref keeps the mark alive past its removal from the scene, so its parent can still be
    // asked for.
    const engine::Ref<NotificationView> mark = NotificationView::create(NotificationView::eSign);
    // Never added to the scene, as if its screen had closed; the controller forgets it once
    // settle() has run.
    NotificationView* ofAClosedScreen = NotificationView::create(NotificationView::eSign);
    mainScene()->addChild(mark);
    notifications.addNotificationView(mark);
    notifications.addNotificationView(ofAClosedScreen);
    settle();
    EXPECT_FALSE(notifications.isNotificationView(ofAClosedScreen));
    notifications.removeNotificationView(NotificationView::eSign);
    EXPECT_EQ(mark->getParent(), nullptr);

    // The same answer comes again and still offers both bonuses. eSign4 must stay seen instead of
    // turning new, while eSign2 remains new.
    notifications.httpGetActivityData();
    settle();
    EXPECT_EQ(engine::UserDefault::getInt("eSign2"), NotificationModel::kNew);
    EXPECT_EQ(engine::UserDefault::getInt("eSign4"), NotificationModel::kSeen);
}

// The share service reads its "token" header as the device's account id: the activities are asked under that id,
// and the login's token never reaches it.
TEST_F(OnlinePopups, TheActivitiesAreAskedByTheAccountIdNeverByTheLoginsToken) {
    constexpr const char* kAccountId = "4719305528316604";
    ASSERT_TRUE(FileUtils::writeFile(FileUtils::getWritablePath() + "account_id.dat", kAccountId));
    const StatConfig client;
    // Starts empty, so the comparison at the end also fails when no request arrives.
    std::string named;
    service.setHandler("/getmyactivity", [&](service::Call& call) {
        named = call.header("token");
        return service::Reply(json{{"results", json::array()}});
    });
    NotificationController::getInstance()->httpGetActivityData();
    settle();
    EXPECT_EQ(named, kAccountId);
}

TEST_F(OnlinePopups, NotificationVersionsOnlyRise) {
    // Key a is known at version 2, so the incoming version 1 changes nothing and its false stays.
    // Key b is not known yet and enters with true.
    AchievementsManager::getInstance()->setNotificationInfo(
        R"({"data": [{"version": 2, "key": "a", "value": false}]})");
    NotificationController::getInstance()->model.updateConfig(
        json::parse(R"({"data": [{"key": "a", "version": 1}, {"key": "b", "version": 1}]})"));
    std::string stored;
    AchievementsManager::getInstance()->getNotificationInfo(stored);
    EXPECT_EQ(stored, R"({"data":[{"key":"a","value":false,"version":2},{"key":"b","value":true,"version":1}]})");
}

TEST_F(OnlinePopups, ABannerUsesUpItsShowingsAndGoesWithItsListing) {
    // The stored picture is named by the base64 of the banner's id: "7" becomes "Nw==".
    const std::string source = writable.path() / "wide.png", picture = FileUtils::getWritablePath() + "Nw==.png";
    ASSERT_TRUE(engine::Image(2000, 100, {255, 0, 0, 255}).savePng(source));
    service.setHandler("/banner.png",
                       [&](service::Call&) { return service::Reply::bytes(*service::readFile(source)); });
    const auto list = [&](const json& records) {
        answer("/getbannerinfo", {{"data", {{"isHidden", false}, {"bannerInfos", records}}}});
    };
    json cached = bannerRecord(7);
    // One showing is left in the cache, and it outweighs the showTimes of 2 that the service lists
    // for the same banner.
    cached["leftShowTimes"] = 1;
    ASSERT_TRUE(
        FileUtils::writeFile(FileUtils::getWritablePath() + "bannerInfo.dat",
                             engine::base64Encode(json{{"data", json::array({cached})}, {"isHidden", false}}.dump())));
    // The second record has nothing but an id and must not keep banner 7 from showing.
    list({bannerRecord(7), json{{"id", 9}}});
    BannerController& banners = *BannerController::getInstance();
    const auto shows = [&] {
        settle();
        banners.show(true);
        return banners.isShown();
    };

    EXPECT_TRUE(shows());
    // The picture, 2000 wide, is scaled to the visible width less 80.
    EXPECT_NEAR(ui::require(mainScene(), "banner")->getScaledSize().width, visibleSize().width - 80, 0.1);
    settle();
    EXPECT_TRUE(FileUtils::isFileExist(picture));
    list(json::array({bannerRecord(8)}));
    // Banner 7 has spent its last showing, so nothing shows yet; banner 8 follows with the next
    // call. It has two showings, hence true, true and then false.
    EXPECT_FALSE(shows());
    EXPECT_TRUE(shows());
    // Banner 7 is no longer listed, so its picture file is gone too.
    EXPECT_FALSE(FileUtils::isFileExist(picture));
    EXPECT_TRUE(shows());
    EXPECT_FALSE(shows());
}

}  // namespace
