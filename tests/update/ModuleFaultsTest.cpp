#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "app/ChessApplication.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "service/Digests.h"
#include "service/Service.h"
#include "support/RunningGame.h"
#include "update/Archive.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;
using service::Json;

constexpr const char* kFailed = "The download failed.";

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeWhole(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

using hall_test::archiveOf;
using hall_test::kModule;

/// An update host that sends a package's first piece and keeps the rest back until it is told to go on.
struct TricklingHost {
    std::mutex mutex;
    std::condition_variable changed;
    int pieces = 0;
    bool goingOn = false;

    void sending() {
        std::unique_lock lock(mutex);
        if (++pieces > 1) changed.wait_for(lock, std::chrono::seconds(30), [this] { return goingOn; });
    }
    void goOn() {
        const std::scoped_lock lock(mutex);
        goingOn = true;
        changed.notify_all();
    }
};

/// The hall's module, downloaded, damaged and offered again through the hall's own screens and the update service.
class ModuleFaults : public support::RunningGame {
protected:
    explicit ModuleFaults(bool launchNow = true) : RunningGame(Setup{.variant = "hall", .launch = launchNow}) {}

    GameHallLayer& hall() { return *ChessApplication::getInstance()->getGameHallLayer(); }
    widgets::Widget* detail(const char* name) { return widgets::require<widgets::Widget>(hall().detailNode(), name); }
    std::string caption() { return widgets::require<widgets::Text>(detail("Button_1"), "Text_3")->getString(); }
    static fs::path folder() { return AutoUpdateWorker::moduleFolder(kModule); }
    static fs::path featureFile() { return folder() / "GameResources/function.txt"; }

    void acceptAndOpenTheModule() {
        play("wait 10\ntap Button_dl\nwait 5\ntap com.example.lanternmarch/Image\nwait 10");
    }
    /// From the module's panel: the update tip, its Download, and the end of the install.
    void download(const std::string& ending = "Start") {
        play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5\nwait-for text \"" + ending +
             "\"");
    }
    /// The service announces version 2 of the module, at this address, with this size and digest.
    void announceAt(const std::string& file, Json size, const std::string& digest) {
        service().setHandler("/checkupdate", [=](service::Call&) {
            return service::Reply(
                Json{{"status", 100}, {"patch_version", 2}, {"file_2", file}, {"size_2", size}, {"sha256_2", digest}});
        });
    }
    void announce(const std::string& bytes, Json size, const std::string& digest) {
        announceAt("/modules/next.zip", size, digest);
        service().setHandler("/modules/next.zip", [=](service::Call&) { return service::Reply::bytes(bytes); });
    }
    /// What the service's own route announces for the module.
    Json realAnnouncement() {
        httplib::Client client(service().address());
        const auto answer = client.Post(
            "/checkupdate", Json{{"package_name", kModule}, {"version", "0.1"}, {"patch_version", 0}}.dump(),
            "application/json");
        return answer ? Json::parse(answer->body, nullptr, false) : Json();
    }
    void upToDate() {
        service().setHandler("/checkupdate", [](service::Call&) { return service::Reply(Json{{"status", 101}}); });
    }
};

TEST_F(ModuleFaults, AModuleThatCannotStartIsToldInTheHallAndOfferedAgainWithItsSavesKept) {
    acceptAndOpenTheModule();
    download();
    const fs::path save = fs::path(engine::FileUtils::getWritablePath()) / "lantern_Sav1.LM";
    writeWhole(save, "the player's own save");
    const std::string whole = readWhole(featureFile());

    const struct {
        const char* what;
        std::function<void()> damage;
    } damages[] = {
        // A kill between the two renames of a swap left no folder, the version recorded.
        {"the folder is gone", [] { fs::remove_all(folder()); }},
        {"an empty feature file", [] { writeWhole(featureFile(), ""); }},
        {"a feature file cut short", [&] { writeWhole(featureFile(), whole.substr(0, whole.size() / 2)); }},
        {"a feature file that names a folder outside", [] { writeWhole(featureFile(), R"({"GamePath": "../x"})"); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.damage();
        play("tap Button_1\nwait-for text \"could not start\"");
        shot("hall-module-damaged");
        EXPECT_EQ(UserDefault::getInt(kModule), 0);
        EXPECT_EQ(caption(), "Download");
        EXPECT_TRUE(service().received("/gamelogin").empty());
        download();
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(readWhole(featureFile()), whole);
    }
    EXPECT_EQ(readWhole(save), "the player's own save");
    play("tap Button_1\nwait-for Button_ksyx");
}

TEST_F(ModuleFaults, APackageThatWouldNotStartOrIsNotWhatWasAnnouncedLeavesVersionOneWhole) {
    acceptAndOpenTheModule();
    download();
    const std::string whole = readWhole(featureFile());
    const std::string good = archiveOf({{"GameResources/function.txt", whole}});
    const auto exact = [](const std::string& bytes) { return Json(bytes.size()); };
    const struct {
        const char* what;
        std::string bytes;
        Json size;
        std::string digest;
    } packages[] = {
        {"no feature file", archiveOf({{"GameResources/readme.txt", "x"}}), {}, {}},
        {"an empty feature file", archiveOf({{"GameResources/function.txt", ""}}), {}, {}},
        {"a feature file cut short", archiveOf({{"GameResources/function.txt", whole.substr(0, 20)}}), {}, {}},
        {"a body longer than announced", good, good.size() - 1, service::sha256(good)},
        {"a body shorter than announced", good, good.size() + 1, service::sha256(good)},
        {"a wrong digest", good, {}, service::sha256("something else")},
    };
    for (const auto& package : packages) {
        SCOPED_TRACE(package.what);
        announce(package.bytes, package.size.is_null() ? exact(package.bytes) : package.size,
                 package.digest.empty() ? service::sha256(package.bytes) : package.digest);
        download(kFailed);
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(readWhole(featureFile()), whole);
        EXPECT_TRUE(detail("Button_1")->isEnabled());
        EXPECT_EQ(caption(), "Start");
        // The bar does not stand at its last figure.
        EXPECT_FALSE(detail("LoadingBar_2")->isVisible());
        EXPECT_EQ(widgets::require<widgets::LoadingBar>(hall().detailNode(), "LoadingBar_2")->getPercent(), 0);
    }

    // The whole module, announced as 1,000 bytes: the tip says so, and the rest is refused.
    const Json real = realAnnouncement();
    ASSERT_TRUE(real.contains("sha256_2"));
    announceAt(std::string(real["file_2"]), 1000, std::string(real["sha256_2"]));
    download(kFailed);
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_TRUE(fs::is_empty(fs::path(engine::FileUtils::getWritablePath()) / "games/.download"));

    // A whole version 2 takes the place of version 1 at once, and leaves nothing beside it.
    const std::string next = archiveOf({{"GameResources/function.txt", whole}, {"GameResources/next.txt", "2"}});
    announce(next, next.size(), service::sha256(next));
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 2);
    EXPECT_EQ(readWhole(folder() / "GameResources/next.txt"), "2");
    EXPECT_EQ(engine::FileUtils::listFiles(engine::FileUtils::getWritablePath() + "games/"),
              std::vector<std::string>({".download/", std::string(kModule) + "/"}));

    upToDate();
    play("tap Button_1\nwait-for Button_ksyx");
}

TEST_F(ModuleFaults, TheTipGivesTheSizeAsAnnouncedAndASizeOfNothingIsNoUpdate) {
    acceptAndOpenTheModule();
    const struct {
        Json size;
        const char* shown;
    } sizes[] = {
        {1000, "The update is 1 MB"},
        {int64_t{2} << 30, "The update is 2048 MB"},
        {int64_t{5'000'000'000}, "The update is 4769 MB"},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.shown);
        announce("bytes", size.size, service::sha256("bytes"));
        play("tap Button_1\nwait-for text \"" + std::string(size.shown) + "\"\ntap Button_1_0\nwait 5");
    }
    for (const Json& none : {Json(0), Json(-1)}) {
        announce("bytes", none, service::sha256("bytes"));
        play("tap Button_1\nwait-for text \"" + std::string(kFailed) + "\"\nexpect not text \"The update is\"");
    }
}

TEST_F(ModuleFaults, AModuleOfTheOlderHallFolderThatCannotStartIsToldAndTheHallGoesOn) {
    play("wait 10\ntap Button_dl");
    const fs::path older = fs::path(engine::FileUtils::getWritablePath()) / "gamehall/gamehall/older.module";
    writeWhole(older / "GameResources/function.txt", "{\"GameName\": \"Old");
    const Json settings = {{"gameList", {{{"gamePackage", "older.module"}, {"iconFile", "hall/icon_lantern.png"}}}}};
    UserDefault::setString(GameHallLayer::kSettingsKey, settings.dump());
    hall().loadIcons(1);
    play("wait 2\ntap older.module/Image\nwait 5\ntap Button_1\nwait-for text \"cannot start\"");
    EXPECT_TRUE(fs::exists(older / "GameResources/function.txt"));
    EXPECT_TRUE(service().received("/gamelogin").empty());
    play(
        "wait 100\ntap Button_2\nwait 5\ntap Button_1\nwait 5\nexpect node Text_2 text \"Welcome to the Lantern "
        "Hall\"");
}

TEST_F(ModuleFaults, ThePlayerClosesThePanelWhileTheHostTricklesAndTheNextDownloadStarts) {
    acceptAndOpenTheModule();
    download();
    const std::string whole = readWhole(featureFile());
    // Bytes that do not shrink, so that the package is more than one piece of the host's.
    std::string filler(256 << 10, '\0');
    std::mt19937 draw(7);
    for (char& byte : filler) byte = static_cast<char>(draw());
    const std::string next = archiveOf({{"GameResources/function.txt", whole}, {"GameResources/next.txt", filler}});
    const fs::path package = data.path() / "next.zip";
    writeWhole(package, next);
    auto host = std::make_shared<TricklingHost>();
    announceAt("/modules/next.zip", next.size(), service::sha256(next));
    service().setHandler("/modules/next.zip", [package, host](service::Call&) {
        return service::Reply::fromFile(std::shared_ptr<std::FILE>(std::fopen(package.c_str(), "rb"), &std::fclose),
                                        [host](char*, size_t) { host->sending(); });
    });

    play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5");
    auto* bar = widgets::require<widgets::LoadingBar>(hall().detailNode(), "LoadingBar_2");
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GT(bar->getPercent(), 0);
    EXPECT_LT(bar->getPercent(), 100);

    play("tap Button_2");
    EXPECT_FALSE(hall().detailNode()->getParent()->isVisible());
    host->goOn();
    // No tick waits for the transfer given up, so its end comes in the host's own time.
    const fs::path downloads = fs::path(engine::FileUtils::getWritablePath()) / "games/.download";
    for (int tries = 0; tries < 1000 && !fs::is_empty(downloads); ++tries) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    play("wait 10\nexpect not text \"" + std::string(kFailed) + "\"");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_EQ(readWhole(featureFile()), whole);
    EXPECT_FALSE(fs::exists(folder() / "GameResources/next.txt"));
    EXPECT_TRUE(fs::is_empty(downloads));
    EXPECT_EQ(engine::FileUtils::listFiles(engine::FileUtils::getWritablePath() + "games/"),
              std::vector<std::string>({".download/", std::string(kModule) + "/"}));

    announce(next, next.size(), service::sha256(next));
    play("tap com.example.lanternmarch/Image\nwait 10");
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 2);
    EXPECT_EQ(readWhole(folder() / "GameResources/next.txt"), filler);
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx");
}

class ModuleFaultsNextStart : public ModuleFaults {
protected:
    ModuleFaultsNextStart() : ModuleFaults(false) {}
};

TEST_F(ModuleFaultsNextStart, AKillDuringAnInstallIsMendedWhenTheHallStartsAgain) {
    // Killed between the two renames of the swap: version 1 aside, the unpacked version 2 half there.
    const fs::path games = data.path() / "games";
    fs::create_directories(games);
    fs::copy(support::contentDir("hall") / "modules" / kModule, games / (std::string(kModule) + ".old"),
             fs::copy_options::recursive);
    writeWhole(games / (std::string(kModule) + ".new") / "GameResources/function.txt", "{\"GameName\": ");
    writeWhole(games / ".download" / (std::string(kModule) + ".zip.part"), "half a package");
    launch();
    UserDefault::setInt(kModule, 1);

    EXPECT_EQ(readWhole(games / kModule / "GameResources/function.txt"),
              readWhole(support::contentDir("hall") / "modules" / kModule / "GameResources/function.txt"));
    EXPECT_FALSE(fs::exists(games / (std::string(kModule) + ".old")));
    EXPECT_FALSE(fs::exists(games / (std::string(kModule) + ".new")));
    EXPECT_FALSE(fs::exists(games / ".download"));
    acceptAndOpenTheModule();
    EXPECT_EQ(caption(), "Start");
    play("tap Button_1\nwait-for Button_ksyx");
}

}  // namespace
