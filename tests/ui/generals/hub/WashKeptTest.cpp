#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/generals/CharactorDetailsViewNew.h"

namespace {

namespace fs = std::filesystem;
using support::sample::kCorwen;

constexpr int kIronroot = 27;
/// Corwen's wash after his free one, in the service's terms.
constexpr int kPaidWash = 20;

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// Which of Corwen's washes is saved unheard: his first, which is free, or the one after it, which the service charges.
enum class WashKind { Free, Paid };

const char* nameOf(WashKind kind) {
    return kind == WashKind::Free ? "FreeWash" : "PaidWash";
}

/// What becomes of the device's settings, which name the washes that the game has applied, between the run that saved
/// and the next start, the save kept: kept, removed, with the game's own settings file too, a byte of the wash's word
/// changed, or another device's, as where a cloud copy is restored on a new device. The wash is the newest variant's,
/// which keeps its files out of the container.
struct SettingsFate {
    const char* name;
    void (*lose)(const fs::path& data);
    /// What the next start shows over its title, which the player takes first.
    const char* notice = "";
};

void PrintTo(const SettingsFate& fate, std::ostream* out) {
    *out << fate.name;
}

const SettingsFate kSettingsFates[] = {
    {"Kept", [](const fs::path&) {}},
    {"Removed", [](const fs::path& data) { fs::remove(data / "settings.plist"); }},
    {"RemovedWithTheGamesSettings",
     [](const fs::path& data) {
         fs::remove(data / "settings.plist");
         size_t removed = 0;
         for (const auto& file : fs::recursive_directory_iterator(data))
             if (file.path().filename() == "setting_flag.dat") removed += fs::remove(file.path()) ? 1 : 0;
         ASSERT_EQ(removed, 1u);
     }},
    {"ByteChanged",
     [](const fs::path& data) {
         const fs::path settings = data / "settings.plist";
         std::string text = engine::FileUtils::readText(settings.string()).value_or("");
         const size_t value = text.find("<string>", text.find("<key>washesHad</key>"));
         ASSERT_NE(value, std::string::npos) << text;
         // The first letter of the wash's id, in the list of the account's washes had.
         const size_t id = text.find(":[\"", value);
         ASSERT_NE(id, std::string::npos) << text.substr(value, 120);
         char& letter = text[id + std::string_view(":[\"").size()];
         letter = letter == 'a' ? 'b' : 'a';
         std::ofstream(settings, std::ios::trunc | std::ios::binary) << text;
     },
     "wait-for text \"settings.plist\"\ntap text OK\nwait 30\nif \"text OK\" tap text OK\nwait 30"},
    {"AnotherDevices",
     [](const fs::path& data) {
         // A device that has only started the game, with no service to reach.
         const support::TempDir other;
         const support::GameRun run = support::runGame("newest", other.path(), "wait 120");
         ASSERT_TRUE(run.passed) << run.output;
         fs::remove(data / "settings.plist");
         if (fs::exists(other.path() / "settings.plist"))
             fs::copy_file(other.path() / "settings.plist", data / "settings.plist");
     }},
};

/// Corwen's cultivation, opened by the menu bar's button: the hub's first general, and on to him.
constexpr const char* kToTheCultivation = R"(tap btn_wuJiang
    wait-for n15
    wait 20
    tap n15/n4[0]
    wait-for lvadd
    wait 10
    until "node name text Corwen" tap n119
    wait 10
    tap btn_peiyang
    wait-for rest_point
    wait 60)";

/// From the cultivation through the general's view and the list to the menu bar.
constexpr const char* kBackToTheBar =
    "tap btn_close\nwait 10\ntap btn_close\nwait 10\ntap btn_close\nwait-for btn_wuJiang\nwait 30";

/// The three Ironroot through the slider, on Corwen.
constexpr const char* kFruitOn = R"(tap list_item text Ironroot
    wait-for n181/btn
    tap btn_shuLiangJia
    tap btn_shuLiangJia
    tap n181/btn
    wait 10)";

/// The wash's page, and its wash confirmed.
constexpr const char* kWashPage = "tap btn_xiguo\nwait 10";
constexpr const char* kWashConfirmed = "tap n60\nwait-for btn_queDing\ntap btn_queDing";
/// The fruit that the answered wash gave back, taken.
constexpr const char* kWashAnswered = "wait-for view_lingQuJieGuo\nwait 10\ntap view_lingQuJieGuo/btn_queDing\nwait 10";

/// The three Ironroot through the slider, and the wash that gives them back.
const std::string kFruitOnAndWashed = fmt::format("{}\n{}\n{}\n{}", kFruitOn, kWashPage, kWashConfirmed, kWashAnswered);

/// What the service of the data folder keeps of the account of `token`.
service::Json accountKept(const fs::path& data, const std::string& token) {
    service::Service kept(service::Config{
        .dataFolder = data / "service", .resources = support::contentDir("newest"), .secrets = service::gameSecrets()});
    service::Json account;
    kept.withStore([&](service::Store& store) {
        if (const service::Json* found = service::RowsForTests(store).account(token)) account = *found;
    });
    return account;
}

/// What the data folder `data` holds once a run that loaded a save of the washed Corwen saved it again in slot 1: the
/// save holds the Ironroot once, and the account of `token` holds `gold`, the washes charged once and nothing given
/// back, and no wash is owed.
void expectTheWashOnce(const fs::path& data, const std::string& token, int64_t gold) {
    const service::Json account = accountKept(data, token);
    ASSERT_TRUE(account.is_object()) << "the next start logs in to the same account";
    EXPECT_EQ(service::goldOf(account), gold) << "each wash charged once, nothing given back";
    EXPECT_EQ(account.value("washesOwed", service::Json::array()).size(), 0u) << "no wash owed";
    EXPECT_EQ(account.value("washesReturned", service::Json::array()).size(), 0u);
    const std::string slot = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    const auto saved = CheckedSave::fromFile(engine::FileUtils::readText((data / slot).string()).value_or(""), slot);
    ASSERT_TRUE(saved);
    const auto ironroot = saved->record().consume_goods.find(kIronroot);
    EXPECT_EQ(ironroot == saved->record().consume_goods.end() ? 0 : ironroot->second, 3) << "the Ironroot once";
}

class WashKept : public support::RunningGame, public testing::WithParamInterface<std::tuple<WashKind, SettingsFate>> {
protected:
    WashKept() : RunningGame("newest") {}
};

// Corwen's fruit on and washed off, the wash answered and the game saved by hand, while the terms' read that would tell
// the service that the game has it never reaches it; the game is closed. The next start, a process of its own, after
// the settings that named the wash had are kept, removed, damaged or another device's, loads the save from its title
// and opens his cultivation twice, whose terms list the wash as owed the first time: the save holds the Ironroot once,
// the service charged the wash once and the game's purse shows what it holds, and the service owes no wash any more.
TEST_P(WashKept, TheSavedWashComesOnceAfterTheSettingsAreLost) {
    const auto& [kind, fate] = GetParam();
    reachTheStoryMenu();
    history->DealActorJoin(kCorwen, 5, false);
    history->setConsumeGoodNum(kIronroot, 0, 3);
    const int64_t goldBefore = support::serviceGold(service());
    const std::string token = qvData->playerToken;

    play(kToTheCultivation);
    if (kind == WashKind::Paid) {
        // The free wash, and the terms read again, which do not yet tell the service that the game has it: no save
        // holds it.
        play(kFruitOnAndWashed);
        play("tap btn_close\nwait 10\ntap btn_peiyang\nwait-for rest_point\nwait 60");
    }
    service().setFault("/getXiguoConfig", service::Service::Fault::Drop);
    play(kFruitOnAndWashed);
    play("tap btn_close\nwait 10\ntap btn_peiyang\nwait-for rest_point\nwait 60\n" + std::string(kBackToTheBar) + "\n" +
         steps("save-slot-one.play"));
    ASSERT_EQ(history->getConsumeGoodNum(kIronroot), 3) << "the fruit back";
    const int64_t goldAfter = goldBefore - (kind == WashKind::Paid ? kPaidWash : 0);
    ASSERT_EQ(support::serviceGold(service()), goldAfter);
    service().withStore([&](service::Store& store) {
        ASSERT_EQ(service::RowsForTests(store).accounts()[token].value("washesOwed", service::Json::array()).size(),
                  kind == WashKind::Paid ? 2u : 1u)
            << "the service has not heard that the game has the washes";
    });

    service().stop();
    support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_NE(engine::FileUtils::readText((next.path() / "settings.plist").string()).value_or("").find("washesHad"),
              std::string::npos);
    fate.lose(next.path());
    const support::GameRun run = support::runGame(
        "newest", next.path(),
        fmt::format("{}\n{}\nwait 200\n{}\nif \"btn_queDing\" tap btn_queDing\nwait 10\nexpect gold {}\n"
                    "tap btn_close\nwait 10\ntap btn_peiyang\nwait-for rest_point\nwait 60\n"
                    "if \"btn_queDing\" tap btn_queDing\nwait 10\n{}\n{}",
                    fate.notice, steps("load-slot-one.play"), kToTheCultivation, goldAfter, kBackToTheBar,
                    steps("save-slot-one.play")));
    ASSERT_TRUE(run.passed) << run.output;
    expectTheWashOnce(next.path(), token, goldAfter);
}

INSTANTIATE_TEST_SUITE_P(Settings, WashKept,
                         testing::Combine(testing::Values(WashKind::Free, WashKind::Paid),
                                          testing::ValuesIn(kSettingsFates)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", nameOf(std::get<0>(info.param)), std::get<1>(info.param).name);
                         });

/// What was out as the game was killed: Corwen's wash, which the service charged and holds its answer to, or the read
/// of the terms that the cultivation sends as it opens, which tells the service which washes a save holds.
enum class Out { Wash, Terms };

/// The hand save that the next start loads: made with the fruit on, which the wash gives back, or before the killed
/// run put the fruit on, so that it holds nothing that the wash undoes.
enum class SavedWith { FruitOn, FruitOff };

struct KilledRow {
    WashKind kind;
    Out out;
    SavedWith saved;
    /// A fate of `kSettingsFates`, by name.
    const char* fate;
};

std::string nameOf(const KilledRow& row) {
    return fmt::format("{}_{}_{}_{}", nameOf(row.kind), row.out == Out::Wash ? "WashOut" : "TermsOut",
                       row.saved == SavedWith::FruitOn ? "SavedWithTheFruitOn" : "SavedBeforeTheFruit", row.fate);
}

void PrintTo(const KilledRow& row, std::ostream* out) {
    *out << nameOf(row);
}

// The fates of the settings matter only where the next start may lose the account or its washes had with them: the
// paid wash's road, whose free wash a save holds. Once the terms' read of the killed run has settled the free wash,
// the settings name no wash that a byte could change.
const KilledRow kKilledRows[] = {
    {WashKind::Free, Out::Wash, SavedWith::FruitOn, "Kept"},
    {WashKind::Paid, Out::Wash, SavedWith::FruitOn, "Kept"},
    {WashKind::Paid, Out::Wash, SavedWith::FruitOn, "Removed"},
    {WashKind::Paid, Out::Wash, SavedWith::FruitOn, "RemovedWithTheGamesSettings"},
    {WashKind::Paid, Out::Wash, SavedWith::FruitOn, "AnotherDevices"},
    {WashKind::Free, Out::Wash, SavedWith::FruitOff, "Kept"},
    {WashKind::Paid, Out::Terms, SavedWith::FruitOn, "Kept"},
};

const SettingsFate& fateNamed(std::string_view name) {
    for (const SettingsFate& fate : kSettingsFates)
        if (fate.name == name) return fate;
    throw std::invalid_argument("no such fate of the settings");
}

/// The wash tried again on the page of the general whom it washed, the dialogs that it may open confirmed: a wash
/// that came already leaves nothing to wash. A tap beside the page leaves it.
constexpr const char* kWashTriedAgain = R"(tap btn_xiguo
    wait 10
    tap n60
    wait 10
    if "btn_queDing" tap btn_queDing
    wait 60
    if "btn_queDing" tap btn_queDing
    wait 10
    if "n60" tap 20 580
    wait 10)";

class WashKilled : public support::RunningGame, public testing::WithParamInterface<KilledRow> {
protected:
    WashKilled() : RunningGame("newest") {}
};

// The game saved by hand at the menu bar, Corwen's fruit on or not yet, and then started as a program of its own
// that loads the save and opens his cultivation, where it is killed by its process id while the wash that the service
// charged, or the read of the terms, is out. The next start, a program of its own too, after the settings are kept,
// removed, damaged or another device's, loads the same save and opens the cultivation: a wash charged unheard comes
// once where the save holds the fruit that it gives back, and gives back its free wash where the save never spent it;
// the wash page shows its terms, a wash that is still to do goes through at the service's price, and one that came is
// not offered again. The save made after holds the Ironroot once, the service has charged each wash once and owes none,
// and the purse is the service's.
TEST_P(WashKilled, TheWashOutAsTheGameWasKilledComesOnce) {
    const KilledRow& row = GetParam();
    const SettingsFate& fate = fateNamed(row.fate);
    reachTheStoryMenu();
    history->DealActorJoin(kCorwen, 5, false);
    history->setConsumeGoodNum(kIronroot, 0, 3);
    const int startPower = history->actor(kCorwen)->GetBasePower(false);
    const int64_t goldBefore = support::serviceGold(service());
    const std::string token = qvData->playerToken;
    play(kToTheCultivation);
    // The paid wash follows the free one, answered and held by the save.
    if (row.kind == WashKind::Paid) play(kFruitOnAndWashed);
    if (row.saved == SavedWith::FruitOn) play(kFruitOn);
    play(std::string(kBackToTheBar) + "\n" + steps("save-slot-one.play"));
    ASSERT_EQ(history->getConsumeGoodNum(kIronroot), row.saved == SavedWith::FruitOn ? 0 : 3);
    service().stop();
    const support::TempDir device;
    fs::copy(data.path(), device.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    const char* path = row.out == Out::Wash ? "/reduceUserXiguoGold" : "/getXiguoConfig";
    const int64_t paidAtTheKill = row.kind == WashKind::Paid && row.out == Out::Wash ? kPaidWash : 0;
    {
        service::Service first(support::serviceOfRunsOn(device.path(), "newest"));
        first.setFault(path, service::Service::Fault::Overdue);
        ASSERT_TRUE(first.start());
        const std::string wash = row.out == Out::Terms
                                     ? ""
                                     : fmt::format("{}\n{}\n{}", row.saved == SavedWith::FruitOff ? kFruitOn : "",
                                                   kWashPage, kWashConfirmed);
        support::StartedGame game(
            "newest", device.path(),
            fmt::format("{}\nwait 200\n{}\n{}\nwait 36000", steps("load-slot-one.play"), kToTheCultivation, wash),
            first.address());
        // The service has acted, and holds its answer: the game waits for it, and is killed.
        const support::GameRun killed = game.killWhenAnswered(first, path);
        ASSERT_TRUE(killed.killedWhileOut) << "out as the game is killed: " << killed.output;
        first.stop();
        first.withStore([&](service::Store& store) {
            const service::Json* account = service::RowsForTests(store).account(token);
            ASSERT_TRUE(account);
            ASSERT_EQ(service::goldOf(*account), goldBefore - paidAtTheKill);
            // The read of the killed run named the free wash had, as the save that it loaded holds it.
            ASSERT_EQ(account->value("washesOwed", service::Json::array()).size(), row.out == Out::Wash ? 1u : 0u);
        });
    }

    fate.lose(device.path());
    // A wash still to do after the next start's read of the terms: the one whose terms were out, paid as the free wash
    // is spent, or the fruit that the killed run put on, which the loaded save never spent, put on again: the wash
    // charged for it could not be applied, and the service gave back the free wash that it counted.
    const bool washesAgain = row.out == Out::Terms || row.saved == SavedWith::FruitOff;
    const bool freeAgain = row.saved == SavedWith::FruitOff;
    const std::string again =
        washesAgain ? fmt::format("{}\n{}\nexpect node list_cost text \"{}\"\n{}\n{}\nexpect gold {}",
                                  freeAgain ? kFruitOn : "", kWashPage, freeAgain ? "1/1" : std::to_string(kPaidWash),
                                  kWashConfirmed, kWashAnswered, goldBefore - (freeAgain ? 0 : kPaidWash))
                    : "";
    const int64_t goldAfter =
        goldBefore - kPaidWash * (row.kind == WashKind::Paid || (washesAgain && !freeAgain) ? 1 : 0);
    service::Service next(support::serviceOfRunsOn(device.path(), "newest"));
    ASSERT_TRUE(next.start());
    const support::GameRun run = support::runGame(
        "newest", device.path(),
        fmt::format(
            "{}\n{}\nwait 200\n{}\nif \"btn_queDing\" tap btn_queDing\nwait 10\nexpect gold {}\n{}\n{}\n{}\n{}\n{}\n"
            "if \"btn_queDing\" tap btn_queDing\nwait 10\n{}\n{}",
            fate.notice, steps("load-slot-one.play"), kToTheCultivation, goldBefore - paidAtTheKill, again,
            kWashTriedAgain, kBackToTheBar, steps("save-slot-one.play"), kToTheCultivation, kBackToTheBar,
            steps("save-slot-one.play")),
        next.address());
    ASSERT_TRUE(run.passed) << run.output;
    EXPECT_EQ(next.received("/reduceUserXiguoGold").size(), washesAgain ? 1u : 0u) << "no wash paid twice";
    next.stop();
    next.withStore([&](service::Store& store) {
        const service::Json* account = service::RowsForTests(store).account(token);
        ASSERT_TRUE(account) << "the next start logs in to the same account";
        EXPECT_EQ(service::goldOf(*account), goldAfter) << "each wash charged once";
        EXPECT_EQ(account->value("washesOwed", service::Json::array()).size(), 0u) << "no wash owed";
    });

    const std::string slot = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    const auto saved =
        CheckedSave::fromFile(engine::FileUtils::readText((device.path() / slot).string()).value_or(""), slot);
    ASSERT_TRUE(saved);
    const auto ironroot = saved->record().consume_goods.find(kIronroot);
    EXPECT_EQ(ironroot == saved->record().consume_goods.end() ? 0 : ironroot->second, 3) << "the Ironroot once";
    const auto corwen = std::ranges::find(saved->record().actors, kCorwen, &DSaveHistoryActor::actor_id);
    ASSERT_NE(corwen, saved->record().actors.end());
    EXPECT_EQ(corwen->base_power, startPower) << "Corwen at his start values";
}

INSTANTIATE_TEST_SUITE_P(Kills, WashKilled, testing::ValuesIn(kKilledRows),
                         [](const auto& info) { return nameOf(info.param); });

/// The steps of `save-slot-one.play` or `load-slot-one.play` for the slot `slot`.
std::string inSlot(const char* name, int slot) {
    std::string text =
        engine::FileUtils::readText((support::sourceDir() / "tests/play/steps" / name).string()).value_or("");
    const size_t at = text.find("text NO.1");
    if (at == std::string::npos) throw std::invalid_argument(std::string(name) + " taps no slot 1");
    return text.replace(at, std::string_view("text NO.1").size(), fmt::format("text NO.{}", slot));
}

class WashOfAnotherPlaythrough : public support::RunningGame {
protected:
    WashOfAnotherPlaythrough() : RunningGame("newest") {}
};

// A game saved in slot 2 with Corwen as he joined; a new game then washes him twice, the free wash and the paid one,
// both answered, while the terms' reads that would tell the service that the game has them never reach it, and saves
// in slot 1: the service still owes both. The settings that named them had are removed. The next start, a process of
// its own, loads slot 2 and opens Corwen's cultivation before any other read: the washes are the other playthrough's,
// so they are neither applied to this Corwen nor given back, the purse shows the price paid. The start after it loads
// slot 1, whose save holds them: the service owes none, charged the paid wash once and gave nothing back, and the save
// holds the Ironroot once.
TEST_F(WashOfAnotherPlaythrough, IsNeitherAppliedNorGivenBackInAnotherGame) {
    reachTheStoryMenu();
    history->DealActorJoin(kCorwen, 5, false);
    const std::string first = history->playthrough_id;
    play(inSlot("save-slot-one.play", 2));

    reachTheStoryMenu();
    ASSERT_NE(history->playthrough_id, first);
    history->DealActorJoin(kCorwen, 5, false);
    history->setConsumeGoodNum(kIronroot, 0, 3);
    const int64_t goldBefore = support::serviceGold(service());
    const std::string token = qvData->playerToken;
    play(kToTheCultivation);
    play(kFruitOnAndWashed);
    play("tap btn_close\nwait 10\ntap btn_peiyang\nwait-for rest_point\nwait 60");
    service().setFault("/getXiguoConfig", service::Service::Fault::Drop);
    play(kFruitOnAndWashed);
    play("tap btn_close\nwait 10\ntap btn_peiyang\nwait-for rest_point\nwait 60\n" + std::string(kBackToTheBar) + "\n" +
         steps("save-slot-one.play"));
    const int64_t goldAfter = goldBefore - kPaidWash;
    ASSERT_EQ(support::serviceGold(service()), goldAfter);
    service().stop();

    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fateNamed("Removed").lose(next.path());
    ASSERT_EQ(accountKept(next.path(), token).value("washesOwed", service::Json::array()).size(), 2u)
        << "the service has not heard that the game has the washes";

    const support::GameRun other = support::runGame(
        "newest", next.path(),
        fmt::format("{}\nwait 200\n{}\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 10\nexpect gold {}\n{}",
                    inSlot("load-slot-one.play", 2), kToTheCultivation, goldAfter, kBackToTheBar));
    ASSERT_TRUE(other.passed) << other.output;
    {
        const service::Json account = accountKept(next.path(), token);
        EXPECT_EQ(service::goldOf(account), goldAfter) << "no price given back to another playthrough's game";
        EXPECT_EQ(account.value("washesReturned", service::Json::array()).size(), 0u);
        EXPECT_EQ(account.value("washesOwed", service::Json::array()).size(), 2u) << "still owed to their own";
    }

    const support::GameRun own = support::runGame(
        "newest", next.path(),
        fmt::format("{}\nwait 200\n{}\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 10\nexpect gold {}\n{}\n{}",
                    steps("load-slot-one.play"), kToTheCultivation, goldAfter, kBackToTheBar,
                    steps("save-slot-one.play")));
    ASSERT_TRUE(own.passed) << own.output;
    expectTheWashOnce(next.path(), token, goldAfter);
}

/// The screen that the player plays on.
struct Screen {
    const char* name;
    int width, height;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

class WashNotApplied : public support::RunningGame, public testing::WithParamInterface<Screen> {
protected:
    WashNotApplied()
        : RunningGame(Setup{.variant = "newest", .width = GetParam().width, .height = GetParam().height}) {}
};

// Corwen's paid wash, after his free one, is charged by the service and its answer lost, and the terms' read after it
// meets a portal's page: the player hears that it may have gone through. He spends a training point on Corwen and
// opens the wash's page again: the wash that the service lists as owed can no longer be applied as it was paid, and
// the service gives back its 20 gold, which the player is told. Saved, the next start, a process of its own, loads the
// save and washes Corwen for the service's price: the general, the bag and the purse are what the service's records
// say, the 20 gold spent once, on the wash that went on.
TEST_P(WashNotApplied, APaidWashThatCanNoLongerBeAppliedGivesBackItsPrice) {
    reachTheStoryMenu();
    history->DealActorJoin(kCorwen, 5, false);
    history->setConsumeGoodNum(kIronroot, 0, 3);
    history->actor(kCorwen)->SetCurTrainingPoints(1);
    const int startPower = history->actor(kCorwen)->GetBasePower(false);
    const int64_t goldBefore = support::serviceGold(service());
    const std::string token = qvData->playerToken;

    play(kToTheCultivation);
    play(kFruitOnAndWashed);
    play(kFruitOn);
    const int fruitPower = history->actor(kCorwen)->GetBasePower(false);
    ASSERT_GT(fruitPower, startPower);
    play(kWashPage);
    service().setFault("/reduceUserXiguoGold", service::Service::Fault::Lost);
    support::answerWith(service(), "/getXiguoConfig", support::Answer::Portal);
    {
        const support::Told told(support::Told::Looking::EveryTick);
        play(kWashConfirmed);
        for (int tick = 0; tick < 2000 && told.count(LL("wash_unheard")) == 0; ++tick) play("wait 1");
        ASSERT_EQ(told.count(LL("wash_unheard")), 1) << "that it may have gone through";
        play("wait 20");
        shot("unheard");
    }
    service().setFault("/reduceUserXiguoGold", service::Service::Fault::None);
    support::answerNormally(service(), "/getXiguoConfig");
    ASSERT_EQ(support::serviceGold(service()), goldBefore - kPaidWash) << "the service charged the wash";

    // The word stands its time, and the player goes on once it has gone.
    play("wait 600\ntap gongjiadd\nwait 10");
    ASSERT_EQ(history->actor(kCorwen)->GetBasePower(false), fruitPower + 1) << "the training point spent";
    const std::string returned = checkedFormat(LL("wash_returned"), "Corwen", kPaidWash, LL("yuanbao"));
    {
        const support::Told told(support::Told::Looking::EveryTick);
        play(kWashPage);
        for (int tick = 0; tick < 600 && told.count(returned) == 0; ++tick) play("wait 1");
        shot("returned");
        EXPECT_EQ(told.count(returned), 1) << "told once that the price came back";
        EXPECT_EQ(told.count(LL("wash_unheard")), 0);
    }
    EXPECT_EQ(support::serviceGold(service()), goldBefore) << "the price given back";
    EXPECT_EQ(history->GetGold(), goldBefore) << "the purse";
    EXPECT_EQ(history->actor(kCorwen)->GetBasePower(false), fruitPower + 1) << "Corwen as the player left him";
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 0) << "no fruit for the wash that was not applied";
    service().withStore([&](service::Store& store) {
        EXPECT_EQ(service::RowsForTests(store).accounts()[token].value("washesReturned", service::Json::array()).size(),
                  1u);
    });
    play(std::string("wait 60\ntap 20 580\nwait 10\n") + kBackToTheBar + "\n" + steps("save-slot-one.play"));

    service().stop();
    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const support::GameRun run = support::runGame(
        "newest", next.path(),
        fmt::format("{}\nwait 200\n{}\nexpect gold {}\n{}\nexpect node list_cost text \"{}\"\n{}\n{}\nexpect gold {}\n"
                    "{}\n{}\n{}",
                    steps("load-slot-one.play"), kToTheCultivation, goldBefore, kWashPage, kPaidWash, kWashConfirmed,
                    kWashAnswered, goldBefore - kPaidWash, kBackToTheBar, steps("save-slot-one.play"),
                    kToTheCultivation));
    ASSERT_TRUE(run.passed) << run.output;

    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir("newest"),
                                           .secrets = service::gameSecrets()});
    after.withStore([&](service::Store& store) {
        const service::Json* account = service::RowsForTests(store).account(token);
        ASSERT_TRUE(account) << "the next start logs in to the same account";
        EXPECT_EQ(service::goldOf(*account), goldBefore - kPaidWash) << "the 20 gold spent once, on the wash made";
        EXPECT_EQ(account->value("washesOwed", service::Json::array()).size(), 0u) << "no wash owed";
    });
    const std::string slot = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    const auto saved =
        CheckedSave::fromFile(engine::FileUtils::readText((next.path() / slot).string()).value_or(""), slot);
    ASSERT_TRUE(saved);
    const auto ironroot = saved->record().consume_goods.find(kIronroot);
    EXPECT_EQ(ironroot == saved->record().consume_goods.end() ? 0 : ironroot->second, 3) << "the Ironroot back once";
    const auto corwen = std::ranges::find(saved->record().actors, kCorwen, &DSaveHistoryActor::actor_id);
    ASSERT_NE(corwen, saved->record().actors.end());
    EXPECT_EQ(corwen->base_power, startPower) << "Corwen washed to his start values";
}

constexpr Screen kScreens[] = {{"Wide", 1350, 600}, {"Tall", 1024, 768}};

INSTANTIATE_TEST_SUITE_P(Screens, WashNotApplied, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
