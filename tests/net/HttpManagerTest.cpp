#include "net/HttpManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "app/Localization.h"
#include "core/Settings.h"
#include "net/NetSprite.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/widgets/Layout.h"
#include "support/OnlineWorld.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/WaitingView.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;
using Fault = service::Service::Fault;

class Requests : public support::OnlineWorld {
protected:
    Requests() {
        service.setHandler("*", [](service::Call& call) {
            call.checkSignature();
            if (call.path == "/coded") call.checkSignedCode("&gkid=3");
            return json{{"status", call.number("answer")}};
        });
    }

    HttpManager::JsonCallback hear() {
        return [this](int code, json&) { codes.push_back(code); };
    }
    void post(json body = {}) { http.postJson("/plain", std::move(body), hear(), settings::get(settings::kApiHost)); }

    HttpManager& http = *HttpManager::getInstance();
    std::vector<int> codes;
};

TEST_F(Requests, TheServiceAcceptsEveryFormAndRefusesATamperedOne) {
    post();
    post({{"name", "青山"}});
    http.postJsonNew(service.address() + "/coded", {{"gkid", 3}}, hear(), "&gkid=3");
    http.postJsonWithoutToken(service.address() + "/coded", {}, hear(), "&gkid=3");
    http.postJson_getprofile("/profile", nullptr, hear(), HttpManager::kNoCache);
    http.getData(
        "/bytes", [this](int code, const char*, long) { codes.push_back(code); }, HttpManager::kNoCache);
    http.postJsonNew(service.address() + "/coded", {{"gkid", 4}}, hear(), "&gkid=4");
    settle();
    EXPECT_THAT(codes, ElementsAre(0, 0, 0, 0, 0, 0, HttpManager::kTransportFailed));

    const service::Request sent = service.received("/plain").back();
    int status = 0;
    engine::HttpClient::send({engine::HttpRequest::Method::Post,
                              service.address() + "/plain",
                              R"({"name":"else"})",
                              {std::string("token: ") + kToken, "signature: " + sent.header("signature")}},
                             [&](const engine::HttpResponse& response) { status = response.code; });
    settle();
    EXPECT_EQ(status, service::kForbidden);
}

TEST_F(Requests, AnEqualPostWaitsForTheFirstAndNoneGoesOutWithoutAToken) {
    post();
    post();
    settle();
    post();
    http.setToken("");
    post({{"other", 1}});
    settle();
    EXPECT_EQ(service.received("/plain").size(), 2u);
    EXPECT_THAT(codes, ElementsAre(0, 0));
}

TEST_F(Requests, BadRepliesBecomeCodes) {
    engine::HttpClient::limitTimeouts(1);
    for (const Fault fault : {Fault::ServerError, Fault::Garbage, Fault::Stall}) {
        service.setFault("/plain", fault);
        post();
        settle();
    }
    service.setFault("/plain", Fault::None);
    post({{"answer", HttpManager::kSilent}});
    post({{"answer", 2}});
    settle();
    EXPECT_THAT(codes,
                ElementsAre(HttpManager::kTransportFailed, HttpManager::kNoStatus, HttpManager::kTransportFailed, 2));
}

TEST_F(Requests, TheSpinnerClosesHoweverARequestEnds) {
    engine::HttpClient::limitTimeouts(1);
    for (const Fault fault : {Fault::None, Fault::ServerError, Fault::Stall}) {
        service.setFault("/plain", fault);
        post();
        EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 1);
        settle();
        EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    }
}

TEST_F(Requests, ALoginElsewhereShowsItsPopupInsteadOfAnswering) {
    post({{"answer", HttpManager::kLoggedInElsewhere}});
    settle();
    EXPECT_EQ(widgets::require(mainScene(), "text_xinXi")->getText(), LL("yididenglu"));
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
}

TEST_F(Requests, TheCacheAnswersOnlyWhileFreshAndOnlyForItsAccount) {
    const auto requestsAfterAsking = [&] {
        http.postJson_getprofile("/profile", nullptr, hear(), 120);
        settle();
        return service.received("/profile").size();
    };
    EXPECT_EQ(requestsAfterAsking(), 1u);
    engine::Clock::skip(119'000);
    EXPECT_EQ(requestsAfterAsking(), 1u);
    engine::Clock::skip(1'000);
    EXPECT_EQ(requestsAfterAsking(), 2u);
    http.setToken("somebody-else");
    EXPECT_EQ(requestsAfterAsking(), 3u);
}

TEST_F(Requests, AUrlImageIsClippedCachedAndNeverFetchedFromAnotherHost) {
    const std::string file = writable.path() / "wide.png";
    ASSERT_TRUE(engine::Image(64, 32, {255, 0, 0, 255}).savePng(file));
    service.setHandler("/head.png", [&](service::Call&) { return service::Reply::bytes(*service::readFile(file)); });
    const auto shownFor = [&](const std::string& url) {
        const engine::Ref<NetSprite> sprite = NetSprite::create("notice.png", {48, 48}, url);
        settle();
        return sprite->getTextureRect().size.height;
    };

    NetSprite::create("notice.png", {48, 48}, "/head.png");  // gone before its reply
    EXPECT_NE(shownFor("@" + service.address().substr(7) + "/head.png"), 32);
    EXPECT_EQ(service.received("/head.png").size(), 1u);
    service.stop();
    EXPECT_EQ(shownFor("/head.png"), 32);
}

TEST_F(Requests, AUrlImageComesFromTheCacheAfterARestartWithTheServiceDown) {
    constexpr const char* kEarlierRun = "QV_EARLIER_RUN";
    const auto heightShown = [] {
        const engine::Ref<NetSprite> sprite = NetSprite::create("notice.png", {48, 48}, "/head.png");
        return sprite->getTextureRect().size.height;
    };
    if (const char* earlier = std::getenv(kEarlierRun)) {
        // The restarted game: the earlier run's folder and address, and nobody answering.
        service.stop();
        const std::string_view folderAndAddress = earlier;
        const size_t bar = folderAndAddress.find('|');
        engine::FileUtils::setWritablePath(std::string(folderAndAddress.substr(0, bar)));
        http.setServerAddress(std::string(folderAndAddress.substr(bar + 1)));
        EXPECT_EQ(heightShown(), 32);
        return;
    }

    const std::string file = writable.path() / "wide.png";
    ASSERT_TRUE(engine::Image(64, 32, {255, 0, 0, 255}).savePng(file));
    service.setHandler("/head.png", [&](service::Call&) { return service::Reply::bytes(*service::readFile(file)); });
    const engine::Ref<NetSprite> fetched = NetSprite::create("notice.png", {48, 48}, "/head.png");
    settle();
    ASSERT_EQ(fetched->getTextureRect().size.height, 32);
    service.stop();

    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string command = fmt::format("{}='{}|{}' {} --gtest_filter=Requests.{} >/dev/null 2>&1", kEarlierRun,
                                            engine::FileUtils::getWritablePath(), service.address(),
                                            std::filesystem::read_symlink("/proc/self/exe").string(), test);
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
