#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "service/GameSecrets.h"
#include "service/Service.h"
#include "state/GameModes.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RunningGame.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

namespace fs = std::filesystem;
using support::Answer;
using support::steps;

/// A won battle of one kind, by the player's taps from the story's menu: up to its first orders, then fought out up to
/// where the game goes on after it, its report to the service on `path`.
struct WinRoad {
    const char* name;
    const char* variant;
    std::string reach;
    const char* path;
    std::string won;
    /// What the win's first victory pays, in pieces.
    int pieces;
    /// From where the autosave goes on to the story's menu, in the next start.
    std::string toTheMenu = "wait 1";
    /// The battle won again from its last turn, where it goes on otherwise than the first time.
    std::string wonAgain = won;
};

void PrintTo(const WinRoad& road, std::ostream* out) {
    *out << road.name;
}

const std::string kStoryAfterTheWin = "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") + "\nwait 60";
/// On from where the story stands to its menu, where goods that come later are kept.
const std::string kOnToTheMenu = "\nuntil \"awaits menu\" " + steps("on-to-the-menu.play") + "\nwait 60";

const std::string kTheFloorWon = R"(auto-play
    until "view_battlevictory" if "awaits talk" tap 675 300
    wait 60
    tap view_battlevictory/n1
    until "view_TowerErjiUI" if "awaits talk" tap 675 300
    wait 60)";

/// The road of each kind of battle. A kind added to the game has no road until one is written here, and this does not
/// compile without it.
WinRoad roadOf(BattleKind kind) {
    switch (kind) {
        case BattleKind::None:
            return {"StoryStage",
                    "classic",
                    steps("march-to-tarn-ford.play"),
                    "/updateusergkreward",
                    steps("auto-battle.play") + kStoryAfterTheWin + kOnToTheMenu,
                    7};
        case BattleKind::Ordinary:
            // The challenge's stages are fought as ordinary battles, from a story that the challenge keeps. The
            // Gauntlet's first start of the day is won, and its second bought.
            return {"GauntletStart",
                    "modern",
                    steps("challenge.play") + "\n" + steps("ember-gauntlet.play") + "\n" +
                        steps("gauntlet-start.play") +
                        "\nuntil \"awaits orders\" if \"awaits talk\" tap 675 300\nwait 60",
                    "/updateUserGKReward2024",
                    steps("auto-battle.play") + kStoryAfterTheWin +
                        "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300\nwait 30",
                    5};
        case BattleKind::Tower:
            return {"TowerFloor", "newest", steps("tower-first-floor-orders.play"), "/setTowerWarEnd", kTheFloorWon, 2,
                    // The tower's floors show again over the story, as they did after the win.
                    "wait-for view_TowerErjiUI\nwait 30\ntap n23\nwait 10\ntap n4\nwait 30"};
        case BattleKind::WorldBoss:
            return {"WorldBoss", "newest", steps("world-boss-battle.play"), "/setMwWorldBossWarEnd",
                    "auto-play\nuntil \"view_wb_main\" if \"Button_16\" tap Button_16\nwait 60", 6, "wait 1",
                    // Loaded from the title, the fight goes back to the story, with no boss's screen to come back to.
                    "auto-play\nuntil \"btn_baoCun\" if \"Button_16\" tap Button_16\nwait 60"};
        case BattleKind::Decisive:
            // The sample's decisive battle is reached by no road of taps yet; it goes back to the kept story by the
            // way that every challenge does.
            return {"Decisive", nullptr, {}, nullptr, {}, 0};
    }
    return {};
}

/// Every kind of battle, as the game numbers them.
std::vector<WinRoad> everyRoad() {
    std::vector<WinRoad> roads;
    for (int kind = -1; kind < 64; ++kind)
        if (WinRoad road = roadOf(static_cast<BattleKind>(kind)); road.variant) roads.push_back(std::move(road));
    return roads;
}

/// What becomes of the victory's report: the service's answer, its refusal, no answer of the service's (a proxy's
/// page), its answer come after the game's time-out. An answer lost after the service paid brings the goods later in
/// the run, past the win's autosave, and the service takes the word that the game has them as they come: which save
/// holds them is the record of what each save holds.
const std::optional<Answer> kFates[] = {std::nullopt, Answer::Refusal, Answer::ErrorPage, Answer::Late, Answer::Lost};

bool servicePays(std::optional<Answer> fate) {
    return fate != Answer::Refusal && fate != Answer::ErrorPage;
}

/// What the next start finds in the autosave that the win left: the game after the battle.
constexpr const char* kAfterTheBattle = "expect not screen BattleScreen";

/// The next start's Load of the autosave from the title, `loaded` played in the game that it loaded, and a hand save
/// of the game into slot 1, by the menus of the road's variant.
std::string loadTheAutosaveAndSave(const WinRoad& road, const std::string& loaded = kAfterTheBattle) {
    if (road.variant == std::string_view("classic"))
        return "wait-for Button_dqjd\nwait 30\nuntil \"text No.1\" " + steps("title-load.play") + R"(
            wait 60
            tap Button_3
            wait-for text "Load the autosave?"
            wait 20
            tap text OK
            wait 200
            )" +
               loaded + kOnToTheMenu + "\n" + steps("save-slot-one-classic.play");
    return steps("load-autosave.play") + R"(
        wait 200
        )" +
           loaded + "\n" + road.toTheMenu + "\nwait-for btn_baoCun\nwait 30\n" + steps("save-slot-one.play");
}

/// How many pieces the save in `slot` of the data folder `folder` holds, loaded into the running game, whose data
/// folder is `into`.
int piecesIn(int slot, const fs::path& folder, const fs::path& into) {
    const std::string name = DHistoryParser::slotFileName(slot, StoreManager::getInstance()->useNewStore());
    fs::copy_file(folder / name, into / name, fs::copy_options::overwrite_existing);
    return history->LoadHistory(slot) ? support::piecesHeld() : -1;
}

class WinKept : public support::RunningGame,
                public testing::WithParamInterface<std::tuple<WinRoad, std::optional<Answer>>> {
protected:
    WinKept() : RunningGame(std::get<0>(GetParam()).variant) {}
};

// A battle of each kind won, its report met by each fate, and the game closed where it goes on after the win, with no
// save by hand: the next start, a process of its own, loads the autosave from its title, which takes it on after the
// battle rather than back into it, and the game that it goes on with holds the win's goods once where the service paid
// them, and none where it did not; the service owes nothing more.
TEST_P(WinKept, TheNextStartGoesOnAfterTheWinWithItsGoodsOnce) {
    const auto& [road, fate] = GetParam();
    reachTheStoryMenu();
    play(road.reach);
    const int before = support::piecesHeld();
    const size_t reports = service().received(road.path).size();
    if (fate) support::answerWith(service(), road.path, *fate);
    play(road.won);
    support::answerNormally(service(), road.path);
    play("wait 120");
    ASSERT_EQ(service().received(road.path).size(), reports + 1) << "the victory's report";
    shot("won");

    service().stop();
    support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const support::GameRun run = support::runGame(road.variant, next.path(), loadTheAutosaveAndSave(road));
    ASSERT_TRUE(run.passed) << run.output;

    EXPECT_EQ(piecesIn(1, next.path(), data.path()) - before, servicePays(fate) ? road.pieces : 0)
        << "the win's goods, once";

    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir(road.variant),
                                           .secrets = service::gameSecrets()});
    EXPECT_EQ(support::stillOwed(after), 0) << "the service owes nothing more";
}

class WinKeptAfterAKill : public support::RunningGame, public testing::WithParamInterface<WinRoad> {
protected:
    WinKeptAfterAKill() : RunningGame(GetParam().variant) {}
};

// The game killed while the victory's report is out, after the service paid the win: no autosave after the win was
// written, so the next start, a process of its own, loads the battle's last turn, where the goods that the service owes
// arrive; the battle won again pays nothing more, and the game that goes on after it holds the win's goods once, saved
// by hand and in the autosave that the second win left after the battle. The service owes nothing more.
TEST_P(WinKeptAfterAKill, TheGoodsOfAWinWhoseReportWasOutComeOnce) {
    const WinRoad& road = GetParam();
    reachTheStoryMenu();
    play(road.reach);
    const int before = support::piecesHeld();
    const size_t reports = service().received(road.path).size();
    support::answerWith(service(), road.path, Answer::Overdue);
    play(road.won.substr(0, road.won.find('\n')));
    for (int ticks = 0; service().received(road.path).size() == reports; ++ticks, step()) ASSERT_LT(ticks, 20000);
    step(10);

    service().stop();
    support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const support::GameRun run = support::runGame(
        road.variant, next.path(),
        loadTheAutosaveAndSave(road, "until \"awaits orders\" if \"awaits talk\" tap 675 300\n" + road.wonAgain));
    ASSERT_TRUE(run.passed) << run.output;
    EXPECT_EQ(piecesIn(1, next.path(), data.path()) - before, road.pieces) << "the win's goods, once";
    // So does the autosave, which the second win left after the battle.
    EXPECT_EQ(piecesIn(SaveSlot::Auto, next.path(), data.path()) - before, road.pieces) << "in the autosave";
    EXPECT_FALSE(history->inBattle());

    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir(road.variant),
                                           .secrets = service::gameSecrets()});
    EXPECT_EQ(support::stillOwed(after), 0) << "the service owes nothing more";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WinKeptAfterAKill, testing::ValuesIn(everyRoad()),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryKind, WinKept,
                         testing::Combine(testing::ValuesIn(everyRoad()), testing::ValuesIn(kFates)),
                         [](const auto& info) {
                             const std::optional<Answer> fate = std::get<1>(info.param);
                             return fmt::format("{}_{}", std::get<0>(info.param).name,
                                                fate ? support::nameOf(*fate) : "Answered");
                         });

}  // namespace
