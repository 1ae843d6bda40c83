#pragma once

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "platform/engine/system/FileUtils.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RowsForTests.h"
#include "ui/account/cloud/StoreManager.h"

// The road of a shop's tables whose game is killed while the service holds the answer it acted on: the device's first
// start saves at the story's menu, the game started again from that save taps and is killed, and the next start, with
// the device's files kept or removed, loads the same save. Each table says what the next start shows and brings.
namespace shop_kills {

/// How a variant's player saves at the story's menu, and loads that save from the title of the next start.
struct Saves {
    std::string save, load;
};

inline const Saves kPackageSaves{support::steps("save-slot-one.play"),
                                 support::steps("load-slot-one.play") + "\nwait 60"};
inline const Saves kOlderSaves{support::steps("save-slot-one-classic.play"),
                               "wait-for Button_dqjd\nwait 30\nuntil \"text No.1\" " +
                                   support::steps("title-load.play") +
                                   "\nwait 60\ntap text No.1\nwait 40\ntap text OK\nuntil \"awaits menu\" " +
                                   support::steps("read.play") + "\nwait 30"};

/// Collect All of the package menus' mall, from the story's menu and back to it.
inline const std::string kTheMallsCollectAll =
    "tap btn_shangCheng\nwait-for view_shangChengUI\nwait 30\ntap btn_yiJianLingQu\nwait 60\nif \"btn_queDing\" tap "
    "btn_queDing\nwait 20\ntap btn_fanHui\nwait 30";
/// Collect All of the older menus' Offers, from the story's menu and back to it.
inline const std::string kTheOffersCollectAll = support::kOffersCollectAll;

/// What becomes of the device's own files between the run that was killed and the next start: kept, or the settings
/// and the kept receipts removed, as where the app's files are cleared.
struct DeviceFiles {
    const char* name;
    bool removed;
};

inline void PrintTo(const DeviceFiles& files, std::ostream* out) {
    *out << files.name;
}

inline const DeviceFiles kDeviceFiles[] = {{"FilesKept", false}, {"FilesRemoved", true}};

inline void befall(const DeviceFiles& files, const std::filesystem::path& data) {
    if (files.removed)
        for (const char* file : {"settings.plist", "owed_receipts.json"}) std::filesystem::remove(data / file);
}

/// The pieces of goods that the save in slot 1 of `folder` holds, read by the running game; -1 without one.
inline int piecesSavedInSlotOneOf(const std::filesystem::path& folder) {
    const std::string name = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    const auto save = CheckedSave::fromFile(engine::FileUtils::readText((folder / name).string()).value_or(""), name);
    if (!save) return -1;
    int pieces = 0;
    for (const auto& [item, count] : save->record().consume_goods) pieces += count;
    return pieces;
}

/// What the road gives the device's one account at the service once the first start has made it, by its token.
using Prepare = std::function<void(service::Store&, const std::string& token)>;

/// The device's first start on the data folder `data`, which makes its account and saves at the story's menu; then
/// `prepare` gives the account what the road needs, and the folder as it stands is copied into `firstSave`.
inline void savedAtTheMenu(const std::filesystem::path& data, const char* variant, const Saves& saves,
                           const Prepare& prepare, const std::filesystem::path& firstSave) {
    service::Service first(support::serviceOfRunsOn(data, variant));
    ASSERT_TRUE(first.start());
    const support::GameRun run = support::runGame(
        variant, data, fmt::format("{}\n{}", support::steps("story-menu.play"), saves.save), first.address());
    ASSERT_TRUE(run.passed) << run.output;
    first.withStore([&](service::Store& store) {
        ASSERT_EQ(service::RowsForTests(store).allAccounts().size(), 1u);
        if (prepare) prepare(store, service::RowsForTests(store).allAccounts().begin().key());
    });
    first.stop();
    std::filesystem::copy(data, firstSave, std::filesystem::copy_options::recursive);
}

/// The game started again from that save, which plays `steps`, against a service that acts on `path` and holds its
/// answer: the game is killed as it waits, and `made` looks at what the service then holds.
inline void killedWhileOut(const std::filesystem::path& data, const char* variant, const Saves& saves, const char* path,
                           const std::string& steps, const std::function<void(service::Service&)>& made) {
    service::Service holding(support::serviceOfRunsOn(data, variant));
    holding.setFault(path, service::Service::Fault::Overdue);
    ASSERT_TRUE(holding.start());
    support::StartedGame game(variant, data, fmt::format("{}\n{}\nwait 36000", saves.load, steps), holding.address());
    const support::GameRun killed = game.killWhenAnswered(holding, path);
    ASSERT_TRUE(killed.killedWhileOut) << "the request is out as the game is killed: " << killed.output;
    holding.stop();
    made(holding);
}

}  // namespace shop_kills
