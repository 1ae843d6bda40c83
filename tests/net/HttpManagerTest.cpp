/*
 * Runs HttpManager and the code built on it against a test service, comparing what arrives there
 * with what the callers hear back. The static assertions check at compile time that callbacks of
 * the wrong shape do not build. The tests share a fixture whose service answers a post with the
 * status that the post asks for, and which lists the codes heard. A test sends, then lets settle()
 * or a number of ticks bring the replies, and only then looks at either side.
 */
#include "net/HttpManager.h"

#include <gmock/gmock.h>
#include <json/value.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>

#include "app/Localization.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/NetSprite.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/widgets/Layout.h"
#include "support/OnlineWorld.h"
#include "support/StandInAnswers.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/activities/ActivityKesuData.h"
#include "ui/activities/community/CommunityRules.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/WaitingView.h"
#include "ui/events/leaderboards/RankData.h"

namespace {

using nlohmann::json;

// A caller hears a reply only as the one reader has told it: a callback of the bare status and JSON does not build,
// nor does a verdict of the caller's own making, nor a reply kept past its callback.
static_assert(!std::is_constructible_v<HttpManager::JsonCallback, void (*)(int, json&)>);
static_assert(!std::is_constructible_v<HttpManager::JsonCallback, void (*)(const json&)>);
static_assert(!std::is_convertible_v<const ServiceReply&, const json&>);
static_assert(!std::is_constructible_v<ServiceReply, int, ServiceAnswer, const json&>);
static_assert(!std::is_copy_constructible_v<ServiceReply>);
static_assert(!std::is_convertible_v<const ServiceReply&, int>);

// Nor does a caller build that hands a reply on with a code of its own beside the JSON: the next caller down hears the
// reply itself, or the service's yes alone, with the player already told of every other answer.
using CodeBesideJson = void (*)(int, const Json::Value&);
using CodeBesideOwnJson = void (*)(int, Json::Value&);
static_assert(!std::is_constructible_v<community::Granted, CodeBesideJson>);
static_assert(!std::is_constructible_v<community::Granted, CodeBesideOwnJson>);
static_assert(!std::is_constructible_v<RankData::Succeeded, CodeBesideOwnJson>);
static_assert(!std::is_constructible_v<ActivityKesuData::Callback, CodeBesideOwnJson>);
static_assert(
    !std::is_invocable_v<decltype(&StoreManager::downloadStoreListFormServer), StoreManager&, CodeBesideJson>);
static_assert(!std::is_invocable_v<decltype(&ChessData::getGameBackgroundNow), ChessData&, CodeBesideOwnJson>);
static_assert(!std::is_invocable_v<decltype(&ChessData::getGameBackgroundNow), ChessData&, void (*)(Json::Value&)>);

using testing::ElementsAre;
using Fault = service::Service::Fault;

// Each test starts with an empty list of codes. hear() appends to it as replies come, so a post
// that is turned away, or whose reply is kept from its caller, shows as a missing entry.
class Requests : public support::OnlineWorld {
protected:
    Requests() {
        // The body chooses its own answer: {"answer": 2} comes back as status 2, and a post
        // without that field as 0. A check that fails here reaches the caller as kTransportFailed.
        service.setHandler("*", [](service::Call& call) {
            call.checkSignature();
            // Only this path checks a signed code, and it expects gkid 3 whatever the body holds,
            // so a request signed for another gkid fails.
            if (call.path == "/coded") call.checkSignedCode("&gkid=3");
            return json{{"status", call.number("answer")}};
        });
    }

    HttpManager::JsonCallback hear() {
        return [this](const ServiceReply& reply) { codes.push_back(reply.code()); };
    }
    void post(json body = {}) { http.postJson("/plain", std::move(body), hear(), settings::get(settings::kApiHost)); }

    HttpManager& http = *HttpManager::getInstance();
    std::vector<int> codes;
};

// Six requests go out properly signed and give six zeros; the seventh signs gkid 4 where the
// service expects 3. The second half sends a genuine signature again over another body.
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

    // The last accepted post lends its signature to a body it did not have, so the two no longer
    // match. The request goes through HttpClient directly, since the signature must be the old
    // one.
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

// Of four posts two arrive. The second equals the first, still out, and is dropped without a
// callback; the third goes, because settle() has ended the first. The fourth has a body of its
// own, so the empty token alone holds it back, while the third, already out, is still answered.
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

// A purchase goes with a key of its own beside its body, a fresh one at each send, which its reply keeps; the key is no
// part of what names the post that is out, so that the same purchase asked again while it is out is turned away.
TEST_F(Requests, APurchaseIsNamedByAKeyOfItsOwnAndAnEqualOneWaitsForTheFirst) {
    std::vector<std::string> keys;
    // Returns true when the post went out and false when it was turned away. A post turned away
    // does not run its callback, so keys gets one entry for each purchase sent, in the same order
    // as the requests.
    const auto buy = [&] {
        return http.postJsonNew(
            service.address() + "/coded", {{"gkid", 3}},
            [&](const ServiceReply& reply) { keys.push_back(reply.purchaseKey()); }, "&gkid=3", {},
            HttpManager::Posting::Purchase);
    };
    EXPECT_TRUE(buy());
    EXPECT_FALSE(buy()) << "the same purchase while it is out";
    settle();
    EXPECT_TRUE(buy());
    post();
    settle();
    const std::vector<service::Request> sent = service.received("/coded");
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_THAT(keys[0], testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(keys[0], keys[1]);
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].header("purchase-key"), keys[i]);
    EXPECT_EQ(service.received("/plain").back().header("purchase-key"), "") << "a post that is no purchase";
}

// Five posts give four codes: an error status and a stall both become kTransportFailed, garbage
// becomes kNoStatus, status 2 passes through unchanged, and kSilent never reaches the callback.
TEST_F(Requests, BadRepliesBecomeCodes) {
    engine::HttpClient::limitTimeouts(1);
    for (const Fault fault : {Fault::ServerError, Fault::Garbage, Fault::Stall}) {
        service.setFault("/plain", fault);
        post();
        // Without settling here, the next round's equal post would be turned away while this one
        // is out.
        settle();
    }
    service.setFault("/plain", Fault::None);
    post({{"answer", HttpManager::kSilent}});
    post({{"answer", 2}});
    settle();
    EXPECT_THAT(codes,
                ElementsAre(HttpManager::kTransportFailed, HttpManager::kNoStatus, HttpManager::kTransportFailed, 2));
}

// A request that the service holds on purpose, stalled or answered after the time-out once it has acted, lets the
// ticks go on and times out once they have moved the game's clock past its time-out: it is still out after half of
// it, and its failure comes at the tick that reaches it. A late answer that the service does not hold is waited for
// by the tick that follows it.
TEST_F(Requests, AHeldRequestTimesOutByTheGamesTicksAndALateAnswerIsWaitedFor) {
    engine::HttpClient::limitTimeouts(1);
    for (const Fault fault : {Fault::Stall, Fault::Overdue}) {
        SCOPED_TRACE(static_cast<int>(fault));
        codes.clear();
        service.setFault("/plain", fault);
        post();
        runtime.step(engine::Clock::kTicksPerSecond / 2);
        EXPECT_THAT(codes, testing::IsEmpty()) << "still out after half of its time-out";
        // Counting goes on from the half second already stepped. The bound of ten seconds ends the
        // loop if no failure comes, and the next expectation then reports it.
        int ticks = engine::Clock::kTicksPerSecond / 2;
        for (; codes.empty() && ticks < 10 * engine::Clock::kTicksPerSecond; ++ticks) runtime.step();
        EXPECT_THAT(codes, ElementsAre(HttpManager::kTransportFailed));
        EXPECT_GE(ticks, engine::Clock::kTicksPerSecond);
        EXPECT_LE(ticks, engine::Clock::kTicksPerSecond + 4) << "timed out at the tick that passed its time-out";
    }
    EXPECT_EQ(service.received("/plain").size(), 2u);
    engine::HttpClient::limitTimeouts(0);

    codes.clear();
    service.setFault("/plain", Fault::Slow);
    post({{"answer", 2}});
    runtime.step(2);
    EXPECT_THAT(codes, ElementsAre(2));
}

TEST_F(Requests, WhatIsNotTheServicesAnswerNeverReadsAsOne) {
    using Kind = ServiceAnswer::Kind;
    using support::Answer;
    struct Heard {
        Kind kind;
        int code;
        json body;
        std::string words;
    };
    // Runs one whole exchange: sets the answer, posts, settles, and restores the normal answer for
    // the next call. The optional stays empty if the callback never ran, so each caller asserts it
    // before reading.
    const auto heard = [&](const std::function<void()>& answering) {
        answering();
        std::optional<Heard> got;
        const auto onReply = [&](const ServiceReply& reply) {
            got = Heard{reply.answer().kind(), reply.code(), reply.body(), reply.answer().reason()};
        };
        http.postJson("/plain", {}, onReply, settings::get(settings::kApiHost));
        settle();
        support::answerNormally(service, "/plain");
        return got;
    };
    const auto as = [&](Answer answer) -> std::function<void()> {
        // answer is captured by value because the returned function runs after as() has ended.
        return [&, answer] { support::answerWith(service, "/plain", answer); };
    };

    for (const Answer answer : {Answer::None, Answer::TimeOut}) {
        const std::optional<Heard> reply = heard(as(answer));
        ASSERT_TRUE(reply) << support::nameOf(answer);
        EXPECT_EQ(reply->kind, Kind::Unreachable) << support::nameOf(answer);
        EXPECT_EQ(reply->code, HttpManager::kTransportFailed) << support::nameOf(answer);
        EXPECT_TRUE(reply->body.is_null()) << support::nameOf(answer);
    }
    // The list opens with an object whose status is 0, so a reader that looked inside would take
    // it for success.
    const auto aList = [&] {
        service.setHandler("/plain", [](service::Call&) { return service::Json::parse(R"([{"status":0},42,"x"])"); });
    };
    // All three count as NotTheService but differ in code: the error page gives kTransportFailed,
    // as other HTTP errors do, while the portal's page and the list give kNoStatus.
    const std::tuple<const char*, std::function<void()>, int> notTheService[] = {
        {"bad_gateway", as(Answer::ErrorPage), HttpManager::kTransportFailed},
        {"portal", as(Answer::Portal), HttpManager::kNoStatus},
        {"list", aList, HttpManager::kNoStatus}};
    for (const auto& [name, answering, code] : notTheService) {
        const std::optional<Heard> reply = heard(answering);
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->kind, Kind::NotTheService) << name;
        EXPECT_EQ(reply->code, code) << name;
        EXPECT_TRUE(reply->body.is_null()) << name;
        EXPECT_EQ(reply->words, "") << name;
    }
    // The service's own refusal, with an HTTP error or without, keeps its words.
    const std::optional<Heard> refused = heard(as(Answer::Refusal));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, Kind::Answered);
    EXPECT_EQ(refused->words, support::kRefusalWords);
    EXPECT_EQ(refused->body.value("code", 0), -1);
    // Code and kind answer different questions. This 403 has the code kTransportFailed, just as a
    // lost connection does, yet its kind is Answered and its words are kept; telling a refusal
    // from silence takes the kind.
    const std::optional<Heard> forbidden = heard([&] {
        service.setHandler("/plain", [](service::Call&) {
            service::Reply reply(service::Json{{"message", "No."}});
            reply.status = 403;
            return reply;
        });
    });
    ASSERT_TRUE(forbidden);
    EXPECT_EQ(forbidden->kind, Kind::Answered);
    EXPECT_EQ(forbidden->code, HttpManager::kTransportFailed);
    EXPECT_EQ(forbidden->words, "No.");
}

// A post raises the spinner at once, before any reply. A way of ending that left it up would fail
// here and also spoil the next round's count.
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

// The callback does not run for this status, so a caller that tidies up only in its callback will
// not do so here; the popup and the closing of the spinner come without it.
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
    // skip() counts milliseconds, the cache time seconds: after 119 seconds the entry still
    // answers, and one second more brings it to 120, when a new request goes out.
    engine::Clock::skip(119'000);
    EXPECT_EQ(requestsAfterAsking(), 1u);
    engine::Clock::skip(1'000);
    EXPECT_EQ(requestsAfterAsking(), 2u);
    // The entry just fetched is still fresh, so the third request is due to the new token alone.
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

    // Nothing holds this sprite, yet its download still fills the cache: the last expectation
    // depends on that once the service has stopped.
    NetSprite::create("notice.png", {48, 48}, "/head.png");  // gone before its reply
    EXPECT_NE(shownFor("@" + service.address().substr(7) + "/head.png"), 32);
    EXPECT_EQ(service.received("/head.png").size(), 1u);
    service.stop();
    EXPECT_EQ(shownFor("/head.png"), 32);
}

// One test plays two runs of the game. The first fetches the image, stops the service and starts
// this executable again with QV_EARLIER_RUN set; the second finds the variable and takes the
// branch below.
TEST_F(Requests, AUrlImageComesFromTheCacheAfterARestartWithTheServiceDown) {
    constexpr const char* kEarlierRun = "QV_EARLIER_RUN";
    // There is no settle() here, so the cached image has to be in place as soon as create()
    // returns.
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
        // Returning here keeps the second run from starting a third.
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
    // The quotes keep the shell from reading the bar as a pipe, and the filter limits the second
    // run to this test. Its output is discarded, so the exit status alone tells whether it passed.
    const std::string command = fmt::format("{}='{}|{}' {} --gtest_filter=Requests.{} >/dev/null 2>&1", kEarlierRun,
                                            engine::FileUtils::getWritablePath(), service.address(),
                                            std::filesystem::read_symlink("/proc/self/exe").string(), test);
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
