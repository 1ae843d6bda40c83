#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/GameModes.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/SavedGrants.h"
#include "support/ServiceHolds.h"
#include "ui/generals/CharactorDetailsViewNew.h"

// A grant that the service counts given reaches the game that the player goes on with once, whether or not a save held
// it when the game was closed: the word that the game has it goes to the service only once a save that the player can
// load holds it. Each case grants in this run, closes the game with the grant saved or not, loses the device's files or
// keeps them, and lets the next start, a process of its own, load slot 1 and save it again by the player's taps: that
// save holds each good once, and the service owes nothing and holds nothing for the game.

namespace {

namespace fs = std::filesystem;
using support::sample::kAren;

constexpr const char* kVariant = "newest";
/// Elixirs, by gold id, that the service owes the account.
constexpr int kElixirs = 22, kOwedUnits = 2;
constexpr int kIronroot = 27;

using support::steps;

/// From the story's menu to Aren's cultivation, by the generals' button and his row, `row`: the page reads the wash's
/// terms as it opens, and applies the washes that they list as owed, whose fruit is shown and taken.
std::string arensCultivation(int row) {
    return fmt::format(R"(tap btn_wuJiang
        wait-for n15
        wait 20
        tap n15/n4[{}]
        wait-for btn_peiyang
        wait 10
        tap btn_peiyang
        wait-for rest_point
        wait 60
        if "view_lingQuJieGuo" tap view_lingQuJieGuo/btn_queDing
        wait 10)",
                       row);
}

/// Back to the story's menu, the cultivation, Aren's details and the generals' list closed.
constexpr const char* kOffTheCultivation = R"(until "not n15" tap btn_close
    wait 20)";

class SavesHoldTheirGrants;

/// A grant of the service's that reaches the bag outside a battle.
struct Grant {
    const char* name;
    /// Before the save that the next start loads.
    void (*prepare)(SavesHoldTheirGrants&);
    /// The grant, in this run, from the story's menu and back to it.
    void (*give)(SavesHoldTheirGrants&);
};

/// What becomes of the device's own files between the run that granted and the next start.
struct DeviceFiles {
    const char* name;
    void (*lose)(const fs::path& data);
    /// What the next start shows over its title, which the player takes first.
    const char* notice = "";
};

void PrintTo(const Grant& grant, std::ostream* out) {
    *out << grant.name;
}

void PrintTo(const DeviceFiles& files, std::ostream* out) {
    *out << files.name;
}

/// Whether the run that granted saved the game after the grant, before it was closed.
enum class Closed { Unsaved, Saved };

void PrintTo(Closed closed, std::ostream* out) {
    *out << (closed == Closed::Saved ? "Saved" : "Unsaved");
}

class SavesHoldTheirGrants : public support::RunningGame,
                             public testing::WithParamInterface<std::tuple<Grant, Closed, DeviceFiles>> {
public:
    SavesHoldTheirGrants() : RunningGame(Setup{.variant = kVariant}) {}

    /// Aren's row in the generals' list, found as the list opens.
    int arensRow = -1;

    /// For the cases' own steps.
    void tap(std::string_view steps) { play(steps); }
    service::Service& local() { return service(); }

    void findArensRow() {
        play("tap btn_wuJiang\nwait-for n15\nwait 20");
        auto* list = ui::require<ui::List>(CharactorDetailsViewNew::current()->selectPage(), "n15");
        for (int i = 0; i < list->getNumItems(); ++i)
            if (ui::require(list->getItem(i), "n14")->getText() == "Aren Holt") arensRow = i;
        ASSERT_GE(arensRow, 0);
        play(kOffTheCultivation);
    }
};

const Grant kGrants[] = {
    // Goods that a reward left owing, fetched by a receipt as the recharge shop's Collect All asks what is owed.
    {"Receipt", [](SavesHoldTheirGrants&) {},
     [](SavesHoldTheirGrants& game) {
         game.local().withStore([](service::Store& store) {
             service::RowsForTests(store).accounts()[qvData->playerToken]["owedGoods"][std::to_string(kElixirs)] =
                 kOwedUnits;
         });
         game.tap(support::kRechargeCollectAll);
     }},
    // A wash whose answer was lost after the service charged it, applied from the terms read again at once, and the
    // page opened once more, which reads them again.
    {"OwedWash",
     [](SavesHoldTheirGrants& game) {
         history->DealActorJoin(kAren, 12, false);
         history->actor(kAren)->SetActorLv(5);
         history->setConsumeGoodNum(kIronroot, 0, 3);
         game.findArensRow();
         game.tap(arensCultivation(game.arensRow) +
                  "\ntap list_item text Ironroot\nwait 5\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap n181/btn\n"
                  "wait 5\n" +
                  kOffTheCultivation);
         ASSERT_EQ(history->getConsumeGoodNum(kIronroot), 0) << "the fruit went on";
     },
     [](SavesHoldTheirGrants& game) {
         game.tap(arensCultivation(game.arensRow));
         game.local().setFault("/reduceUserXiguoGold", service::Service::Fault::Lost);
         game.tap(
             "tap btn_xiguo\nwait 10\ntap n60\nwait 5\ntap btn_queDing\nwait-for view_lingQuJieGuo\nwait 120\n"
             "tap btn_queDing\nwait 10\n" +
             std::string(kOffTheCultivation));
         game.local().setFault("/reduceUserXiguoGold", service::Service::Fault::None);
         game.tap(arensCultivation(game.arensRow) + "\n" + kOffTheCultivation);
     }},
};

void removeBoth(const fs::path& data) {
    fs::remove(data / "owed_receipts.json");
    fs::remove(data / "settings.plist");
}

const DeviceFiles kDeviceFiles[] = {
    {"Kept", [](const fs::path&) {}},
    {"Removed", removeBoth},
    {"Damaged",
     [](const fs::path& data) {
         std::ofstream(data / "owed_receipts.json", std::ios::trunc) << R"([{"id":"cut short)";
         const fs::path settings = data / "settings.plist";
         const std::string text = engine::FileUtils::readText(settings.string()).value_or("");
         std::ofstream(settings, std::ios::trunc | std::ios::binary) << text.substr(0, text.size() / 2);
     },
     "wait-for text \"settings.plist\"\ntap text OK\nwait 30\nif \"text OK\" tap text OK\nwait 30"},
    {"AnotherDevices",
     [](const fs::path& data) {
         // A device that has only started the game, with no service to reach.
         const support::TempDir other;
         const support::GameRun run = support::runGame(kVariant, other.path(), "wait 120");
         ASSERT_TRUE(run.passed) << run.output;
         removeBoth(data);
         for (const char* file : {"owed_receipts.json", "settings.plist"})
             if (fs::exists(other.path() / file)) fs::copy_file(other.path() / file, data / file);
     }},
};

TEST_P(SavesHoldTheirGrants, TheNextStartHoldsEachGoodOnce) {
    const auto& [grant, closed, files] = GetParam();
    reachTheStoryMenu();
    play("wait-for btn_baoCun\nwait 30");
    grant.prepare(*this);
    play(steps("save-slot-one.play"));
    const int saved = support::piecesHeld();

    grant.give(*this);
    const int brought = support::piecesHeld() - saved;
    ASSERT_GT(brought, 0) << "the grant reached the bag";
    if (closed == Closed::Saved) play(steps("save-slot-one.play") + "\nwait 60");
    shot("granted");

    const int64_t gold = support::serviceGold(service());
    service().stop();
    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    files.lose(next.path());
    // The loaded game's fetch, a Collect All or the cultivation's terms, the purse that the game then shows, and a
    // save; the wash's word that a save holds it goes with the terms read after it.
    const std::string loaded =
        arensRow >= 0 ? arensCultivation(arensRow) + "\n" + kOffTheCultivation : support::kRechargeCollectAll;
    const std::string afterTheSave = arensRow >= 0 ? loaded : "";
    const support::GameRun run = support::runGame(
        kVariant, next.path(),
        fmt::format("{}\n{}\nwait 200\n{}\nexpect gold {}\n{}\nwait 60\n{}", files.notice, steps("load-slot-one.play"),
                    loaded, gold, steps("save-slot-one.play"), afterTheSave));
    ASSERT_TRUE(run.passed) << run.output;

    EXPECT_EQ(support::piecesInSlotOne(next.path(), data.path()), saved + brought) << "the grant's goods, once";
    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir(kVariant),
                                           .secrets = service::gameSecrets()});
    const support::HeldForTheGame held = support::heldForTheGame(after);
    EXPECT_EQ(support::stillOwed(after), 0) << "the service owes nothing more";
    EXPECT_EQ(held.receipts, 0) << "the service has heard that a save holds the receipts' goods";
    EXPECT_EQ(held.washes, 0) << "the service has heard that a save holds the wash";
    EXPECT_EQ(support::serviceGold(after), gold) << "charged once";
}

INSTANTIATE_TEST_SUITE_P(Cases, SavesHoldTheirGrants,
                         testing::Combine(testing::ValuesIn(kGrants), testing::Values(Closed::Unsaved, Closed::Saved),
                                          testing::ValuesIn(kDeviceFiles)),
                         [](const auto& info) {
                             return fmt::format("{}_{}_{}", std::get<0>(info.param).name,
                                                std::get<1>(info.param) == Closed::Saved ? "Saved" : "Unsaved",
                                                std::get<2>(info.param).name);
                         });

}  // namespace
