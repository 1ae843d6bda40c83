#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/ChessFile.h"
#include "core/ChessMD5.h"
#include "data/ChessData.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

namespace fs = std::filesystem;
using service::Json;

constexpr const char* kCopy = "/cloudsave/upload";
constexpr const char* kRecords = "/cloudsave/getCloud";

/// The package menus' Save, a slot's row and the question's yes, in the steps of a play.
std::string saveTo(int slot) {
    return fmt::format(
        "wait-for btn_baoCun\nwait 20\ntap btn_baoCun\nwait-for list_items\nwait 40\ntap list_items text NO.{}\n"
        "wait-for view_erJi/btn_queDing\nwait 20\ntap view_erJi/btn_queDing\nwait-for not node list_items\nwait 30",
        slot);
}

service::Config servicesOf(const fs::path& data, const char* variant) {
    return {
        .dataFolder = data / "service", .resources = support::contentDir(variant), .secrets = service::gameSecrets()};
}

/// The uploads of the slot that the service heard.
size_t copiesOf(service::Service& service, int slot) {
    size_t copies = 0;
    for (const auto& copy : service.received(kCopy)) copies += copy.field("index") == std::to_string(slot) ? 1 : 0;
    return copies;
}

/// The digests of the slot's copies that the cloud holds for the account.
std::set<std::string> cloudCopiesOf(service::Service& service, const std::string& token, int slot) {
    std::set<std::string> copies;
    service.withStore([&](service::Store& kept) {
        const Json games = service::RowsForTests(kept).allAccounts().at(token).value("cloudSaves", Json::object());
        for (const auto& [package, saves] : games.items())
            if (saves.contains(std::to_string(slot))) copies.insert(saves[std::to_string(slot)].value("fileMd5", ""));
    });
    return copies;
}

class RecordsReadKilled : public support::RunningGame, public testing::WithParamInterface<const char*> {
protected:
    RecordsReadKilled() : RunningGame(GetParam()) {}
};

// A save whose copy met a proxy's page waits, and the settings that listed it are lost, so that the next start reads
// the cloud's records quietly to find it again; the game, a process of its own, is killed while that read is out, the
// service holding its answer, and nothing went up. The start after it, a process of its own too, sends the copy once,
// and the cloud holds the slot's save.
TEST_P(RecordsReadKilled, TheWaitingCopyGoesUpOnceAtTheStartAfter) {
    const char* variant = GetParam();
    play("include " + (support::sourceDir() / "tests/play/steps/story-menu.play").string());
    StoreManager* store = StoreManager::getInstance();
    play(saveTo(2));
    ASSERT_TRUE(store->compareLocalHistory(2));
    // The next save is another, of a minute later.
    engine::Clock::skip(60'000);
    history->SetMoney(4321);
    support::answerWith(service(), kCopy, support::Answer::ErrorPage);
    play(saveTo(1));
    support::answerNormally(service(), kCopy);
    ASSERT_EQ(store->waitingSlots(), std::set<int>{1});
    const fs::path file =
        ChessFile::getResourcePath(DHistoryParser::slotFileName(1, store->useNewStore()), true, kGameResource);
    const std::string digest =
        ChessMD5::ToKqMD5(engine::base64Encode(engine::FileUtils::readText(file.string()).value_or("no file")));
    const std::string token = qvData->playerToken;

    service().stop();
    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(next.path() / "settings.plist");
    {
        service::Service killed(servicesOf(next.path(), variant));
        killed.setFault(kRecords, service::Service::Fault::Overdue);
        ASSERT_TRUE(killed.start());
        support::StartedGame game(variant, next.path(), "wait-for bglayer\nwait 36000", killed.address());
        const support::GameRun out = game.killWhenAnswered(killed, kRecords);
        ASSERT_TRUE(out.killedWhileOut) << "the read is out as the game is killed: " << out.output;
        killed.stop();
        EXPECT_EQ(copiesOf(killed, 1), 0u) << "the copy went before the records came";
        EXPECT_EQ(cloudCopiesOf(killed, token, 1), std::set<std::string>{});
    }

    service::Service after(servicesOf(next.path(), variant));
    ASSERT_TRUE(after.start());
    const support::GameRun run = support::runGame(variant, next.path(), "wait-for bglayer\nwait 120", after.address());
    EXPECT_TRUE(run.passed) << run.output;
    after.stop();
    EXPECT_EQ(copiesOf(after, 1), 1u) << "the waiting copy, sent once";
    EXPECT_EQ(cloudCopiesOf(after, token, 1), std::set<std::string>{digest}) << "the cloud holds the slot's save";
}

INSTANTIATE_TEST_SUITE_P(Variants, RecordsReadKilled, testing::Values("modern", "newest"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
