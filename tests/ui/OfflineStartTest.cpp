#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "endurance/Screens.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

struct OfflineCase {
    Answer answer;
    /// What the player reads of why he plays offline.
    std::string why;
};

void PrintTo(const OfflineCase& c, std::ostream* out) {
    *out << support::nameOf(c.answer);
}

/// From the title through the first talk to the story's menu, whose bar looks for the service while it shows.
std::string toTheMenu() {
    return endurance::toTheMenu({"ClassicMenu", "classic", "awaits menu", ""});
}

class OfflineStart : public support::RunningGame, public testing::WithParamInterface<OfflineCase> {
protected:
    OfflineStart() : RunningGame(Setup{.variant = "classic", .launch = false}) {}
};

// A first start whose visitor's login the service refuses in its words, or that is answered otherwise than by the
// service's account or refusal, goes on offline, and the player reads once why: the service's words, or that it cannot
// be reached. The login made again as the service answers other calls, and refused again, says nothing more, and the
// story starts.
TEST_P(OfflineStart, TellsThePlayerOnceWhyHePlaysOffline) {
    const std::string told = "You play offline for now: " + GetParam().why;
    start();
    support::answerWith(service(), "/vlogin2017", GetParam().answer);
    launch();
    play("wait-for text \"" + told + "\"\nwait 20");
    shot("offline-" + support::nameOf(GetParam().answer));
    play("wait-for not text \"You play offline\"");
    EXPECT_TRUE(qvData->playerToken.empty());
    play("include " + (support::sourceDir() / "tests/play/steps/new-game.play").string() +
         "\nwait 120\nexpect not text \"You play offline\"\nexpect screen RedeScreen");
}

// Once the service lets the login in, as after an update, or the peer in its place is gone, the player who only waits
// at the menu comes into the one account that the login makes, without a tap; the word of the start was the one word.
TEST_P(OfflineStart, ComesIntoItsAccountOnceTheServiceLetsItIn) {
    start();
    support::answerWith(service(), "/vlogin2017", GetParam().answer);
    launch();
    play("wait-for text \"You play offline for now: " + GetParam().why + "\"\nwait-for not text \"You play offline\"");
    play("patience 900\n" + toTheMenu());
    ASSERT_TRUE(qvData->playerToken.empty());
    support::answerNormally(service(), "/vlogin2017");
    constexpr int kSecondsToComeIn = 90;
    for (int second = 0; second < kSecondsToComeIn && qvData->playerToken.empty(); ++second)
        play("wait 60\nexpect not text \"You play offline\"");
    EXPECT_FALSE(qvData->playerToken.empty()) << "the login, let in without a tap";
    EXPECT_EQ(accountsOfTheDevice(), 1u);
    const size_t tried = service().received("/vlogin2017").size();
    play("wait 1800\nexpect not text \"You play offline\"");
    EXPECT_EQ(service().received("/vlogin2017").size(), tried) << "a login once the owed one has its token";
}

INSTANTIATE_TEST_SUITE_P(Table, OfflineStart,
                         testing::Values(OfflineCase{Answer::Refusal, support::kRefusalWords},
                                         OfflineCase{Answer::ErrorPage, "The game's service cannot be reached."},
                                         OfflineCase{Answer::Portal, "The game's service cannot be reached."},
                                         OfflineCase{Answer::OtherJson, "The game's service cannot be reached."}),
                         [](const auto& info) { return support::nameOf(info.param.answer); });

constexpr const char* kNumber = "19912345678";
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

/// Whether the start found no service, and met the refusal as the run tried its login again once the service was back.
class RefusedForGood : public support::RunningGame, public testing::WithParamInterface<bool> {
protected:
    RefusedForGood() : RunningGame(Setup{.variant = "classic", .launch = false}) {}
};

// A next start whose number the service holds for another device, which it refuses however often the login goes,
// where no other record of the device names an account: the number's file is set aside and told once, and the
// device goes on online in a new visitor account, never refused again at this or a later login; the run sends the
// refused number no more, however long he waits at the menu. Met by the login that a start which found no service
// owed, the refusal ends what that start promised, and is told as the player waits.
TEST_P(RefusedForGood, SetsTheNumberAsideOnceAndPlaysOnlineInANewAccount) {
    const bool afterNoService = GetParam();
    start();
    ASSERT_TRUE(ChessWriteFile("fake_phone_num", std::string(kNumber) + '\0'));
    service().withStore([](service::Store& store) {
        store.document()["visitors"][kNumber] = kToken;
        service::RowsForTests(store).accounts()[kToken] = {{"createTime", 1}, {"visitorDevice", "another device"}};
    });
    if (afterNoService) support::answerWith(service(), "/vlogin2017", Answer::ErrorPage);
    const support::Told watching(support::Told::Looking::EveryTick);
    launch();
    if (afterNoService) {
        play("wait-for text \"You play offline for now\"\nwait-for not text \"You play offline\"\npatience 900\n" +
             toTheMenu());
        support::answerNormally(service(), "/vlogin2017");
    }
    constexpr const char* kSetAside = "names an account that the game's service does not open to this device";
    play(fmt::format("patience 3600\nwait-for text \"{}\"\nexpect not text \"You play offline\"", kSetAside));
    shot("refused-for-good");
    play(fmt::format("tap btn_queDing\nwait 30\nif \"view_xinXi\" tap btn_queDing\nwait-for not text \"{0}\"",
                     kSetAside));
    const auto setAside = [&] {
        return std::ranges::count_if(
            watching.words(), [&](const std::string& words) { return words.find(kSetAside) != std::string::npos; });
    };
    if (!afterNoService) play("patience 900\n" + toTheMenu());
    constexpr int kSecondsToComeIn = 90;
    for (int second = 0; second < kSecondsToComeIn && qvData->playerToken.empty(); ++second) play("wait 60");
    ASSERT_FALSE(qvData->playerToken.empty()) << "online again, in a new account";
    EXPECT_NE(qvData->playerToken, kToken) << "never the other device's account";
    const size_t tried = service().received("/vlogin2017").size();
    constexpr int kSecondsAtTheMenu = 60;
    for (int second = 0; second < kSecondsAtTheMenu; ++second)
        play(
            fmt::format("wait 60\nexpect not text \"{}\"\nexpect not text \"This number belongs\"\nexpect not text "
                        "\"You play offline\"",
                        kSetAside));
    EXPECT_EQ(service().received("/vlogin2017").size(), tried) << "a login once the new account has its token";
    EXPECT_EQ(setAside(), 1) << fmt::format("told once: {}", fmt::join(watching.words(), " | "));
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedForGood, testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterAStartThatFoundNoService" : "AtTheStart"; });

}  // namespace
