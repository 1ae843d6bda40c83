#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <tuple>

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
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/ServiceHolds.h"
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

class WashKept : public support::RunningGame, public testing::WithParamInterface<std::tuple<WashKind, SettingsFate>> {
protected:
    WashKept() : RunningGame("newest") {}

    /// Corwen's cultivation, opened by the menu bar's button: the hub's first general, and on to him.
    static constexpr const char* kToTheCultivation = R"(tap btn_wuJiang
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
    static constexpr const char* kBackToTheBar =
        "tap btn_close\nwait 10\ntap btn_close\nwait 10\ntap btn_close\nwait-for btn_wuJiang\nwait 30";

    /// The three Ironroot through the slider, and the wash that gives them back.
    static constexpr const char* kFruitOnAndWashed = R"(tap list_item text Ironroot
        wait-for n181/btn
        tap btn_shuLiangJia
        tap btn_shuLiangJia
        tap n181/btn
        wait 10
        tap btn_xiguo
        wait 10
        tap n60
        wait-for btn_queDing
        tap btn_queDing
        wait-for view_lingQuJieGuo
        wait 10
        tap view_lingQuJieGuo/btn_queDing
        wait 10)";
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
        ASSERT_EQ(store.accounts()[token].value("washesOwed", service::Json::array()).size(),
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

    const std::string slot = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    fs::copy_file(next.path() / slot, data.path() / slot, fs::copy_options::overwrite_existing);
    const auto saved = CheckedSave::fromSlot(1);
    ASSERT_TRUE(saved);
    const auto ironroot = saved->record().consume_goods.find(kIronroot);
    EXPECT_EQ(ironroot == saved->record().consume_goods.end() ? 0 : ironroot->second, 3) << "the Ironroot once";

    service::Service after(service::Config{.dataFolder = next.path() / "service",
                                           .resources = support::contentDir("newest"),
                                           .secrets = service::gameSecrets()});
    after.withStore([&](service::Store& store) {
        const service::Json* account = store.account(token);
        ASSERT_TRUE(account) << "the next start logs in to the same account";
        EXPECT_EQ(service::goldOf(*account), goldAfter) << "one charge";
        EXPECT_EQ(account->value("washesOwed", service::Json::array()).size(), 0u) << "no wash owed";
    });
}

INSTANTIATE_TEST_SUITE_P(Settings, WashKept,
                         testing::Combine(testing::Values(WashKind::Free, WashKind::Paid),
                                          testing::ValuesIn(kSettingsFates)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", nameOf(std::get<0>(info.param)), std::get<1>(info.param).name);
                         });

}  // namespace
