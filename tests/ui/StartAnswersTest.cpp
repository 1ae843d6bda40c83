#include <gtest/gtest.h>
#include <httplib.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "net/LoginRefusal.h"
#include "platform/engine/system/MainThread.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;
using support::noticeWords;

/// Every request that the launch sends before the title takes a tap, in the order of a first start.
constexpr const char* kLaunchRequests[] = {
    "/1.1/classes/Eggs",
    "/1.1/classes/Access",
    "/1.1/classes/Banner",
    "/getaccountid",
    "/vlogin2017",
    "/getPlayerInfo",
    "/Download",
    "/getmyactivity",
    "/cloudsave/getpermission",
    "/getuserdaypayactivitylist",
    "/sign/getActivitySignStatus",
    "/getuserpayactivitylist",
    "/getusersvipinfo",
    "/sign/getNewBieStatus",
    "/siexchange/getGoods",
    "/worldboss/list",
    "/siexchange/getActivitiesAndCond",
    "/avatar/listAvatar",
    "/avatar/listAvatarFrame",
    "/avatar/get",
    "/board/get",
    "/2019/getUserInfo",
    "/ranksys/getUserInfo",
    "/addiction_prevention/report_online",
};
/// Those by which the device finds its account: its id, the login and the check of the login's token.
constexpr const char* kLoginRequests[] = {"/getaccountid", "/vlogin2017", "/getPlayerInfo"};
/// The visitor's login, which names no number at a first start and asks for a new account.
constexpr std::string_view kLogin = "/vlogin2017";
/// The one request that the title cannot do without as it is: its notice asks, and offers the way on without it.
constexpr std::string_view kTokenCheck = "/getPlayerInfo";

/// One request of a start that meets one answer: the variant, whether the device has started before (its visitor's
/// number kept and known to the service), the request's path and what comes back to it.
struct StartCase {
    const char* variant;
    bool next;
    const char* path;
    Answer answer;
};

/// Every answer; for the login, also the one that comes after the game gave up on it, which only the service's
/// records tell from a time-out.
std::vector<Answer> answersTo(std::string_view path) {
    std::vector<Answer> answers(support::kEveryAnswer.begin(), support::kEveryAnswer.end());
    if (path == kLogin) answers.push_back(Answer::Overdue);
    return answers;
}

std::vector<StartCase> startCases() {
    std::vector<StartCase> cases;
    for (const char* path : kLaunchRequests)
        for (const Answer answer : answersTo(path)) cases.push_back({"classic", false, path, answer});
    for (const char* variant : {"classic", "oldest", "modern", "newest"})
        for (const bool next : {false, true}) {
            if (!next && std::string_view(variant) == "classic") continue;
            for (const char* path : kLoginRequests)
                for (const Answer answer : answersTo(path)) cases.push_back({variant, next, path, answer});
        }
    return cases;
}

/// Whether the service came to make or open the device's account: the login reached it, its answer heard or not.
bool loginActed(const StartCase& c) {
    return c.path != kLogin || c.answer == Answer::Late || support::actsUnheard(c.answer);
}

std::string nameOf(const StartCase& c) {
    std::string path = c.path + 1;
    std::ranges::replace_if(
        path, [](char x) { return x == '/' || x == '.'; }, '_');
    return std::string(c.variant) + (c.next ? "_next_" : "_first_") + path + "_" + support::nameOf(c.answer);
}

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << nameOf(c);
}

constexpr const char* kNumber = "19912345678";
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";
using support::kSeededStart;
/// Past the longest time-out of a request, in ticks.
constexpr int kHeldTicksAtMost = 2 * 60 * 60;
/// How many notices in a row the player may meet before the title is his: more is one that keeps coming back.
constexpr size_t kNoticesAtMost = 3;

class StartAnswers : public support::RunningGame {
protected:
    explicit StartAnswers(const char* variant) : RunningGame(Setup{.variant = variant, .launch = false}) {}

    /// Up to the title, the service answering `path` as `answer` says; at a next start, the device keeps the number
    /// of a visitor that the service knows, as the game itself keeps it.
    void launchWith(bool next, const std::string& path, Answer answer) {
        start();
        if (next) {
            ASSERT_TRUE(ChessWriteFile("fake_phone_num", std::string(kNumber) + '\0'));
            service().withStore([](service::Store& store) {
                store.document()["visitors"][kNumber] = kToken;
                service::RowsForTests(store).accounts()[kToken] = {{"createTime", 1}};
            });
        }
        support::answerWith(service(), path, answer);
        launch();
        play("wait 30");
        // A call of the start that the service holds times out as the ticks reach its time-out, one under the spinner
        // taking no tap until then: the player goes on once it has, as he does once every other answer is in.
        for (int tick = 0; tick < kHeldTicksAtMost && engine::MainThread::holdsWorkOff(); ++tick) play("wait 1");
        if (next && path != "/vlogin2017") {
            ASSERT_FALSE(service().received("/vlogin2017").empty());
            EXPECT_EQ(service().received("/vlogin2017")[0].field("visitorphone"), kNumber) << "the kept visitor";
        }
    }
    /// Leaves each notice that stands over the title by Back, as a player who wants no more of it, and gives their
    /// words.
    std::vector<std::string> leaveTheNotices() {
        std::vector<std::string> words;
        while (const std::optional<std::string> shown = noticeWords()) {
            words.push_back(*shown);
            if (words.size() > kNoticesAtMost) break;
            play("key back\nwait 10");
        }
        return words;
    }
    void startANewGame() { play("include " + (support::sourceDir() / "tests/play/steps/new-game.play").string()); }
};

class EveryStartAnswer : public StartAnswers, public testing::WithParamInterface<StartCase> {
protected:
    EveryStartAnswer() : StartAnswers(GetParam().variant) {}
};

// Whatever comes back to a request of the start, the player can go on. The check of the login's token, which the
// title cannot do without, says what came, the service's words or the network's, and Back (its Cancel) leaves it for
// the title without the service's data; every other request leaves the title as it is. New Game then starts the story.
TEST_P(EveryStartAnswer, LeadsToAScreenThePlayerCanLeave) {
    const StartCase& c = GetParam();
    launchWith(c.next, c.path, c.answer);
    const bool asks = c.path == kTokenCheck && c.answer != Answer::Late;
    if (asks) {
        play("wait-for btn_quXiao");
        shot("asked");
    }
    const std::vector<std::string> notices = leaveTheNotices();
    ASSERT_LE(notices.size(), kNoticesAtMost) << "a notice that comes back as often as it is left";
    if (asks) {
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], c.answer == Answer::Refusal ? support::kRefusalWords : support::networkWords()[0]);
        EXPECT_TRUE(qvData->verifyToken.empty());
    } else {
        EXPECT_EQ(notices, std::vector<std::string>()) << "the title shows as after any start";
    }
    if (c.path == kTokenCheck && c.answer == Answer::Late) {
        EXPECT_FALSE(qvData->verifyToken.empty());
    }
    startANewGame();
    play("wait 30\nexpect screen RedeScreen");
    EXPECT_EQ(noticeWords(), std::nullopt);
    // However often the run tried its login meanwhile, the device has the one account that the login made or opened;
    // once the service answers as it should, the login that the run still owes, tried as a menu bar tries it, comes
    // into that account: whatever kept it out, a page or JSON that is not the service's answer or a refusal in words
    // that may pass, as while the service is updated.
    EXPECT_EQ(accountsOfTheDevice(), loginActed(c) ? 1u : 0u);
    support::answerNormally(service(), c.path);
    online::tryTheOwedLogin();
    play("wait 30");
    EXPECT_FALSE(qvData->playerToken.empty());
    EXPECT_EQ(accountsOfTheDevice(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryStartAnswer, testing::ValuesIn(startCases()),
                         [](const auto& info) { return nameOf(info.param); });

class StartRetry : public StartAnswers, public testing::WithParamInterface<const char*> {
protected:
    StartRetry() : StartAnswers(GetParam()) {}
};

// The first check of the token gets no answer: OK asks again and, while the service is still away, the notice comes
// back with its Cancel; once the service is back, OK logs the player in with his data, and New Game starts.
TEST_P(StartRetry, AsksAgainUntilTheServiceIsBack) {
    launchWith(false, std::string(kTokenCheck), Answer::None);
    play("wait-for btn_quXiao\ntap btn_queDing\nwait 10\nwait-for btn_quXiao");
    EXPECT_EQ(service().received(std::string(kTokenCheck)).size(), 2u);
    support::answerNormally(service(), std::string(kTokenCheck));
    const size_t vipAsked = service().received("/getusersvipinfo").size();
    play("tap btn_queDing\nwait 30\nexpect not btn_quXiao");
    EXPECT_FALSE(qvData->verifyToken.empty());
    EXPECT_GT(service().received("/getusersvipinfo").size(), vipAsked) << "the player's data, asked for";
    startANewGame();
}

INSTANTIATE_TEST_SUITE_P(Variants, StartRetry, testing::Values("classic", "oldest", "modern", "newest"));

class KilledFirstStart : public StartAnswers, public testing::WithParamInterface<const char*> {
protected:
    KilledFirstStart() : StartAnswers(GetParam()) {}
    /// Steps up to where the start has sent its login: the hall's login goes as its agreement shows.
    static std::string toTheLogin() {
        return std::string_view(GetParam()) == "hall" ? "wait-for text \"Accept and enter\"" : "wait-for bglayer";
    }
};

// A first start, the game's own program, whose login the service acts on and whose answer is still on the way when
// the game is killed: the next start logs in to the account that the first one made, and the device has that one.
TEST_P(KilledFirstStart, TheNextStartComesIntoTheAccountThatTheFirstMade) {
    std::vector<service::Request> made;
    {
        service::Service first(support::serviceOfRunsOn(data.path(), GetParam()));
        first.setFault(std::string(kLogin), service::Service::Fault::Overdue);
        ASSERT_TRUE(first.start()) << first.fault();
        const support::GameRun run =
            support::runGame(GetParam(), data.path(), fmt::format("{}\nwait 10\nkill", toTheLogin()), first.address());
        EXPECT_TRUE(run.passed) << run.output;
        made = first.received(std::string(kLogin));
        ASSERT_EQ(made.size(), 1u) << "the first start's login, which the service acted on: " << run.output;
        ASSERT_EQ(made[0].field("visitorphone"), "");
    }

    launch();
    play("wait 30");
    ASSERT_FALSE(qvData->playerToken.empty());
    EXPECT_EQ(accountsOfTheDevice(), 1u);
    const std::vector<service::Request> logins = service().received(std::string(kLogin));
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins[0].field("loginTry"), made[0].field("loginTry")) << "the same try, sent again";
}

// The same first start, killed as its login's answer is on the way; then one who knows the account id that the
// device's plate shows sends, to a later run of the service, logins with no number that name the device, each with a
// try of his own, twice as many as the device may make accounts at once. None of them pushes out the try of the
// killed start: the next start still comes into the account that the first made, and the service keeps no more of the
// device's tries than it may make accounts at once.
TEST_P(KilledFirstStart, AStrangerWhoNamesTheDeviceCannotPushOutTheTryOfTheStartThatWasKilled) {
    const service::Config config{.dataFolder = data.path() / "service",
                                 .resources = support::contentDir(GetParam()),
                                 .secrets = service::gameSecrets(),
                                 .now = [] { return kSeededStart; }};
    std::string victim, named;
    {
        service::Service first(config);
        first.setFault(std::string(kLogin), service::Service::Fault::Overdue);
        ASSERT_TRUE(first.start()) << first.fault();
        const support::GameRun run =
            support::runGame(GetParam(), data.path(), fmt::format("{}\nwait 10\nkill", toTheLogin()), first.address());
        EXPECT_TRUE(run.passed) << run.output;
        const std::vector<service::Request> made = first.received(std::string(kLogin));
        ASSERT_EQ(made.size(), 1u) << run.output;
        first.withStore([&](service::Store& store) {
            const service::Json accounts = service::RowsForTests(store).allAccounts();
            ASSERT_EQ(accounts.size(), 1u);
            victim = accounts.begin().key();
            const service::Json& ids = store.peek(service::Store::kAccountIds);
            named = ids.is_object() && ids.size() == 1 ? ids.begin()->get<std::string>() : made[0].field("qvid");
        });
    }
    const int allowance = service::LoginLimits().newAccountsPerDevice.burst;
    {
        int64_t clock = kSeededStart;
        service::Config later = config;
        later.now = [&clock] { return clock; };
        service::Service stranger(later);
        ASSERT_TRUE(stranger.start()) << stranger.fault();
        httplib::Client client(stranger.address());
        support::waitForEveryAnswer(client);
        for (int login = 0; login < 2 * allowance; ++login) {
            clock += service::LoginLimits().newAccountsPerDevice.refillSeconds;
            const std::string text = fmt::format("qvid={}&visitorphone=&loginTry={:032x}", named, login + 1);
            const httplib::Result result = client.Post(
                "/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                "application/x-www-form-urlencoded");
            ASSERT_TRUE(result);
            const service::Json reply = service::Json::parse(result->body, nullptr, false);
            EXPECT_NE(reply.value("token", victim), victim) << "the stranger's login made an account: " << result->body;
        }
    }

    launch();
    play("wait 30");
    EXPECT_EQ(qvData->playerToken, victim) << "the account that the killed start made";
    service().withStore([&](service::Store& store) {
        const service::Json& tries = store.peek("visitorLoginTries");
        ASSERT_EQ(tries.size(), 1u) << tries;
        EXPECT_EQ(tries.begin()->size(), size_t(allowance)) << tries;
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, KilledFirstStart, testing::Values("classic", "newest", "hall"));

/// What reaches the game in place of the answer to its first login, which the service made the account for: JSON of
/// another shape around the answer, the answer in a list, or a refusal in words that the service did not mark final.
using LoginWordCase = std::tuple<const char*, support::Answer>;

class FirstLoginWord : public StartAnswers, public testing::WithParamInterface<LoginWordCase> {
protected:
    FirstLoginWord() : StartAnswers(std::get<0>(GetParam())) {}
};

// A first start, the game's own program, whose login makes the device's account while what reaches the game is not
// the service's word on it. Only the service's yes or a refusal that it marks final lets the login's try go: the next
// start sends the same try and comes into the account that the first made, the one account of the device.
TEST_P(FirstLoginWord, TheNextStartComesIntoTheAccountThatTheFirstMade) {
    const auto [variant, word] = GetParam();
    const std::string toTheLogin =
        std::string_view(variant) == "hall" ? "wait-for text \"Accept and enter\"" : "wait-for bglayer";
    std::vector<service::Request> made;
    std::string token;
    {
        service::Service first({.dataFolder = data.path() / "service",
                                .resources = support::contentDir(variant),
                                .secrets = service::gameSecrets(),
                                .now = [] { return kSeededStart; }});
        ASSERT_TRUE(first.start()) << first.fault();
        support::answerWith(first, std::string(kLogin), word);
        const support::GameRun run = support::runGame(variant, data.path(), toTheLogin + "\nwait 60", first.address());
        support::answerNormally(first, std::string(kLogin));
        EXPECT_TRUE(run.passed) << run.output;
        made = first.received(std::string(kLogin));
        ASSERT_FALSE(made.empty()) << run.output;
        ASSERT_EQ(made[0].field("visitorphone"), "");
        first.withStore([&](service::Store& store) {
            ASSERT_EQ(store.accountCount(), 1u) << "however often the first start tried its login";
            token = service::RowsForTests(store).allAccounts().begin().key();
        });
    }

    launch();
    play("wait 30");
    const std::vector<service::Request> logins = service().received(std::string(kLogin));
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins[0].field("loginTry"), made[0].field("loginTry")) << "the same try, sent again";
    EXPECT_EQ(qvData->playerToken, token) << "the account that the first start made";
    service().withStore([](service::Store& store) { EXPECT_EQ(store.accountCount(), 1u); });
}

INSTANTIATE_TEST_SUITE_P(Words, FirstLoginWord,
                         testing::Combine(testing::Values("classic", "oldest", "modern", "newest", "hall"),
                                          testing::ValuesIn(support::kNoWordAfterActing)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    support::nameOf(std::get<1>(info.param));
                         });

class ReturningPlayer : public StartAnswers, public testing::WithParamInterface<const char*> {
protected:
    ReturningPlayer() : StartAnswers(GetParam()) {}
};

// A player's first start comes into a new account; then the operator's folder loses the rows of the section that
// leads from each account id to its device, as a slip of the hand deletes them. The next start, whose login names the
// device by the id that the first was given, comes into the same account and is not told that the number is another
// device's: the service made the section again from the one that leads from each device to its id.
TEST_P(ReturningPlayer, ComesIntoHisAccountAfterTheFolderLostTheDevicesOfTheAccountIds) {
    std::string token;
    {
        service::Service first({.dataFolder = data.path() / "service",
                                .resources = support::contentDir(GetParam()),
                                .secrets = service::gameSecrets(),
                                .now = [] { return kSeededStart; }});
        ASSERT_TRUE(first.start()) << first.fault();
        const support::GameRun run =
            support::runGame(GetParam(), data.path(), "wait-for bglayer\nwait 60", first.address());
        EXPECT_TRUE(run.passed) << run.output;
        first.withStore([&](service::Store& store) {
            const service::Json accounts = service::RowsForTests(store).allAccounts();
            ASSERT_EQ(accounts.size(), 1u);
            token = accounts.begin().key();
            EXPECT_EQ(store.peek(service::Store::kAccountIdDevices).size(), 1u);
        });
    }
    ASSERT_TRUE(service::Database(data.path() / "service" / "service.db")
                    .run("DELETE FROM members WHERE section = ?", {service::Store::kAccountIdDevices}));

    launch();
    play("wait 30");
    const std::vector<service::Request> logins = service().received(std::string(kLogin));
    ASSERT_FALSE(logins.empty());
    EXPECT_FALSE(logins[0].field("qvid").starts_with("LC")) << "the login names the device by its account id";
    EXPECT_EQ(qvData->playerToken, token);
    EXPECT_EQ(accountsOfTheDevice(), 1u);
    service().withStore([&](service::Store& store) {
        EXPECT_EQ(store.peek(service::Store::kAccountIdDevices).size(), 1u);
        EXPECT_EQ(store.accountCount(), 1u);
    });
}

INSTANTIATE_TEST_SUITE_P(Variants, ReturningPlayer, testing::Values("classic", "oldest", "modern", "newest"));

}  // namespace
