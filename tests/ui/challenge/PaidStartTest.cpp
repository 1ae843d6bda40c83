#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "pay/Purse.h"
#include "platform/engine/system/FileUtils.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

namespace fs = std::filesystem;
using support::steps;

/// The Ember Gauntlet started again from its stage's screen with the company of its first start, marched though
/// weaker than the stage asks, up to the battle's first orders.
std::string startAgain() {
    return steps("gauntlet-start.play") + R"(
    until "awaits orders" if "awaits talk" tap 675 300
    wait 60)";
}

class PaidStart : public support::RunningGame {
protected:
    PaidStart() : RunningGame("modern") {}

    int64_t goldAtTheService() {
        int64_t gold = 0;
        service().withStore([&gold](service::Store& store) {
            gold = service::goldOf(service::RowsForTests(store).accounts()[qvData->playerToken]);
        });
        return gold;
    }
};

// The day's first start of the Ember Gauntlet is free and its second costs gold at the service: from that start on,
// the purse shows the gold that the service's ledger holds, in the battle and after it, not what the game held
// before the start.
TEST_F(PaidStart, ThePurseShowsTheGoldThatTheStartTook) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    EXPECT_EQ(history->GetGold(), before) << "a free start takes nothing";
    play(steps("ember-gauntlet.play") + "\n" + startAgain());
    const int64_t after = goldAtTheService();
    ASSERT_LT(after, before) << "the second start is paid";
    EXPECT_EQ(history->GetGold(), after) << "in the battle";
    EXPECT_EQ(purse::goldText(), std::to_string(after));

    play(steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
         "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30");
    EXPECT_EQ(history->GetGold(), goldAtTheService()) << "after the battle";
    play("tap btn_beiBao\nwait-for view_beiBaoUI\nwait 20");
    shot("bag");
}

// The same paid start, whose answer is lost after the service took the gold: the battle does not begin, the player
// is told that the start may have gone through, as a purchase whose answer was lost, never that the network cannot be
// reached, and the purse shows the gold that the service's ledger holds.
TEST_F(PaidStart, APaidStartWhoseAnswerWasLostShowsTheLedgersGold) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    support::answerWith(service(), "/userStartGKInfo2024", support::Answer::Lost);
    const support::Told told(support::Told::Looking::EveryTick);
    play(steps("ember-gauntlet.play") + "\n" + steps("gauntlet-start.play") + R"(
        wait 120)");
    EXPECT_EQ(told.count(LL("paid_start_unheard")), 1) << "that it may have gone through";
    EXPECT_EQ(told.count(LL("net_unreachable")), 0);
    support::answerNormally(service(), "/userStartGKInfo2024");
    const int64_t after = goldAtTheService();
    ASSERT_LT(after, before) << "the service took the gold";
    play("expect not awaits orders");
    EXPECT_EQ(history->GetGold(), after);
}

// The paid start sent again by the player's next tap after its first try was answered in each form: the battle begins,
// and the service's ledger holds the start paid once and counted once, whether the first try reached the service
// (its answer lost or overdue, or what came in its place not its word: JSON of another shape, a list, a refusal that
// it did not mark final) or not (a time-out, a portal's page, the service's refusal). The next start sends the same
// try.
class PaidStartAgain : public PaidStart, public testing::WithParamInterface<support::Answer> {
protected:
    int mostStartsToday() {
        int64_t most = 0;
        service().withStore([&most](service::Store& store) {
            for (const auto& [stage, starts] :
                 service::RowsForTests(store).accounts()[qvData->playerToken]["stageStarts"].items())
                if (starts.is_object()) most = std::max<int64_t>(most, starts.value("count", 0));
        });
        return static_cast<int>(most);
    }
};

TEST_P(PaidStartAgain, IsPaidAndCountedOnce) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    const int startsBefore = mostStartsToday();
    support::answerWith(service(), "/userStartGKInfo2024", GetParam());
    play(steps("ember-gauntlet.play") + "\n" + steps("gauntlet-start.play") + R"(
        wait 400)");
    support::answerNormally(service(), "/userStartGKInfo2024");
    play("expect not awaits orders");
    play(R"(if "btn_queDing" tap btn_queDing
        wait 10
        tap n28/n49
        wait 30
        if "text \"weaker than this battle\"" tap btn_queDing
        until "awaits orders" if "awaits talk" tap 675 300
        wait 60)");
    ASSERT_LT(goldAtTheService(), before) << "the start is paid";
    const int64_t after = goldAtTheService();
    EXPECT_EQ(history->GetGold(), after);
    EXPECT_EQ(mostStartsToday(), startsBefore + 1) << "one start of the day";
    const std::vector<service::Request> starts = service().received("/userStartGKInfo2024");
    ASSERT_GE(starts.size(), 3u) << "the free start, the paid one and the paid one again";
    for (size_t again = 2; again < starts.size(); ++again)
        EXPECT_EQ(starts[again].field("startTry"), starts[1].field("startTry")) << "the same try, sent again";
    shot("started");

    // A start fought and left is spent: the next start of the stage is a new one, and the day has none left.
    play(steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
         "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30");
    EXPECT_EQ(goldAtTheService(), after);
    EXPECT_EQ(history->GetGold(), after);
    int64_t wins = 0;
    service().withStore([&wins](service::Store& store) {
        wins = service::RowsForTests(store).accounts()[qvData->playerToken]["stageWins"].value("7", 0);
    });
    EXPECT_EQ(wins, 2) << "its victory paid";
}

/// What the device kept of its settings, which hold the start's try, when the game starts again after the kill.
enum class Settings { Kept, Removed, Damaged };

const char* nameOf(Settings settings) {
    switch (settings) {
        case Settings::Kept: return "kept";
        case Settings::Removed: return "removed";
        case Settings::Damaged: return "damaged";
    }
    return "unknown";
}

class PaidStartAfterAKill : public PaidStart, public testing::WithParamInterface<Settings> {};

// The game is killed while the paid start's answer, the service's grant, is still on its way, and the settings that
// keep its try are kept, removed or damaged before the next start: the next start of the game, a new process on what
// the first left, is offered that start free, the stage's "?" selling no start in its place, and its battle begins
// with the start paid and counted once, and its victory is paid.
TEST_P(PaidStartAfterAKill, APaidStartHeldWhenTheGameWasKilledBeginsAtTheNextStart) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    support::answerWith(service(), "/userStartGKInfo2024", support::Answer::Overdue);
    play(steps("ember-gauntlet.play") + "\n" + steps("gauntlet-start.play") + R"(
        wait 5)");
    // The service has granted the start, and its answer has not reached the game.
    for (int ticks = 0; goldAtTheService() >= before; ++ticks, step()) ASSERT_LT(ticks, 2000);
    service().stop();
    support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path settings = next.path() / "settings.plist";
    std::string kept = engine::FileUtils::readText(settings.string()).value_or("");
    ASSERT_NE(kept.find("stageStartTries"), std::string::npos) << "the try, kept before the start went";
    if (GetParam() == Settings::Removed) fs::remove(settings);
    if (GetParam() == Settings::Damaged) {
        // One digit of the try changed, which the settings' check finds.
        const size_t digit = kept.find("<string>", kept.find("stageStartTries")) + 20;
        kept[digit] = kept[digit] == '0' ? '1' : '0';
        std::ofstream(settings, std::ios::trunc | std::ios::binary) << kept;
    }
    const std::string folder = (support::sourceDir() / "tests/play/steps").string();
    // The damaged settings are named over the title, and the player takes the notice.
    const char* const notice = GetParam() == Settings::Damaged ? "wait-for text \"settings.plist\"\ntap text OK" : "";
    const support::GameRun run = support::runGame("modern", next.path(),
                                                  fmt::format(R"({1}
        include {0}/story-menu.play
        if "btn_queDing" tap btn_queDing
        wait 10
        include {0}/ember-gauntlet.play
        wait 30
        tap n28/n7
        wait 10
        expect node Status_1_free_buy/Text_FreeTime text 1
        expect node Status_1_free_buy/Text_BuyTime text 0
        tap button_qd
        wait 10
        include {0}/gauntlet-start.play
        until "awaits orders" if "awaits talk" tap 675 300
        wait 30
        include {0}/auto-battle.play
        until "screen RedeScreen" include {0}/carry-on.play
        until "btn_zhuXianJuQing" if "awaits talk" tap 675 300
        wait 30)",
                                                              folder, notice));
    EXPECT_TRUE(run.passed) << run.output;

    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir("modern"),
                                           .secrets = service::gameSecrets()});
    const std::string token = qvData->playerToken;
    after.withStore([&](service::Store& store) {
        const service::Json& all = service::RowsForTests(store).allAccounts();
        ASSERT_TRUE(all.is_object() && all.contains(token)) << token << " " << all.dump().substr(0, 400);
        const service::Json& account = all.at(token);
        EXPECT_EQ(service::goldOf(account), before - 40) << "paid once";
        int64_t most = 0;
        const service::Json stages = account.value("stageStarts", service::Json::object());
        for (const auto& [stage, starts] : stages.items())
            if (starts.is_object()) most = std::max<int64_t>(most, starts.value("count", 0));
        EXPECT_EQ(most, 2) << "counted once";
        EXPECT_EQ(account.value("stageWins", service::Json::object()).value("7", 0), 2) << "its victory paid";
    });
}

INSTANTIATE_TEST_SUITE_P(Settings, PaidStartAfterAKill,
                         testing::Values(Settings::Kept, Settings::Removed, Settings::Damaged),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

// The day's second start, the paid one, refused by the service in each of its forms: the player reads the service's
// words, or that the request failed where it gave none, and never the network's; the battle does not begin and the
// service took no gold.
class RefusedPaidStart : public PaidStart, public testing::WithParamInterface<support::Answer> {};

TEST_P(RefusedPaidStart, IsToldInTheServicesWords) {
    reachTheStoryMenu();
    play(steps("challenge.play"));
    const int64_t before = goldAtTheService();
    play(steps("ember-gauntlet.play"));
    support::answerWith(service(), "/userStartGKInfo2024", GetParam());
    support::Told told(support::Told::Looking::EveryTick);
    play(steps("gauntlet-start.play") + R"(
        wait 120)");
    support::answerNormally(service(), "/userStartGKInfo2024");
    ASSERT_EQ(service().received("/userStartGKInfo2024").size(), 2u) << "the free start and the refused one";
    const std::string expected = support::refusalWordsOf(GetParam()).value_or(LL("qingqiushibai"));
    EXPECT_EQ(told.count(expected), 1) << fmt::format("{}", fmt::join(told.words(), " | "));
    for (const std::string& words : support::networkWords()) EXPECT_EQ(told.count(words), 0) << words;
    play("expect not awaits orders\nexpect n28/n49");
    EXPECT_EQ(goldAtTheService(), before);
    EXPECT_EQ(history->GetGold(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, RefusedPaidStart,
                         testing::Values(support::Answer::Refusal, support::Answer::RefusalInMessage,
                                         support::Answer::RefusalWithoutWords),
                         [](const auto& info) { return support::nameOf(info.param); });

// The stage's read of its rewarded starts answered by a page, no answer or the service's refusal of the read, in words
// or without, as the stage shows: Start does not begin an unregistered battle, whose victory would pay nothing. It
// reads again, tells the player while that read fails too, and once the read comes, the start is registered with the
// service and its victory pays.
class StartAfterAFailedRead : public PaidStart, public testing::WithParamInterface<support::Answer> {};

TEST_P(StartAfterAFailedRead, WaitsForTheReadAndPays) {
    reachTheStoryMenu();
    support::answerWith(service(), "/getUserStartGKInfo2024", GetParam());
    play(steps("ember-gauntlet.play") + R"(
        wait 120
        if "Button_qd" tap Button_qd
        wait 10
        )" +
         steps("gauntlet-start.play") + R"(
        wait 120)");
    play("expect not awaits orders");
    EXPECT_TRUE(service().received("/userStartGKInfo2024").empty()) << "no start without the read";
    EXPECT_EQ(service().received("/getUserStartGKInfo2024").size(), 2u) << "Start read again";
    const std::string failed = support::refusedByTheService(GetParam())
                                   ? support::refusalWordsOf(GetParam()).value_or(LL("qingqiushibai"))
                                   : LL("wangluocuowuqingchongshi");
    play("expect text \"" + failed + "\"");

    support::answerNormally(service(), "/getUserStartGKInfo2024");
    play(R"(if "Button_qd" tap Button_qd
        wait 10
        tap n28/n49
        wait 30
        if "text \"weaker than this battle\"" tap btn_queDing
        until "awaits orders" if "awaits talk" tap 675 300
        wait 30)");
    EXPECT_EQ(service().received("/userStartGKInfo2024").size(), 1u) << "the start, registered";
    play(steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
         "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30");
    int64_t wins = 0;
    service().withStore([&wins](service::Store& store) {
        wins = service::RowsForTests(store).accounts()[qvData->playerToken]["stageWins"].value("7", 0);
    });
    EXPECT_EQ(wins, 1) << "its victory paid";
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, StartAfterAFailedRead,
                         testing::Values(support::Answer::ErrorPage, support::Answer::Portal, support::Answer::TimeOut,
                                         support::Answer::Refusal, support::Answer::RefusalInMessage,
                                         support::Answer::RefusalWithoutWords),
                         [](const auto& info) { return support::nameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(EveryAnswer, PaidStartAgain,
                         testing::Values(support::Answer::Lost, support::Answer::Overdue, support::Answer::TimeOut,
                                         support::Answer::Portal, support::Answer::Refusal,
                                         support::Answer::OtherShapeAfterActing, support::Answer::ListAfterActing,
                                         support::Answer::RefusalAfterActing),
                         [](const auto& info) { return support::nameOf(info.param); });

}  // namespace
