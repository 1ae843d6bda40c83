#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/SecretFile.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "play/Nodes.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/features/GameHall.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SmallModule.h"
#include "support/StandInAnswers.h"
#include "support/WaitUntil.h"
#include "update/Archive.h"
#include "update/AutoUpdateWorker.h"
#include "update/GameHallLayer.h"
#include "update/ModuleFiles.h"
#include "update/ModulePackage.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;
using service::Json;

constexpr const char* kFailed = "The download failed.";
constexpr const char* kIncomplete = "It does not hold the whole module";

/// Writes a file anew, never into the one that stood there: a version made from another is a folder of links to that
/// one's files, which keep their bytes.
void writeWhole(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

using hall_test::archiveOf;
using hall_test::digestsBelow;
using hall_test::kModule;
using hall_test::linkedCopy;
using hall_test::readWhole;

/// An update host that sends a package's first piece and keeps the rest back until it is told to go on, however long a
/// loaded machine takes to come to that.
struct TricklingHost {
    std::mutex mutex;
    std::condition_variable changed;
    int pieces = 0;
    bool goingOn = false;

    void sending() {
        std::unique_lock lock(mutex);
        if (++pieces > 1) changed.wait(lock, [this] { return goingOn; });
    }
    void goOn() {
        const std::scoped_lock lock(mutex);
        goingOn = true;
        changed.notify_all();
    }
};

/// Downloads of the module that other clients hold open, each with the token that it names, having taken its first
/// bytes, until they are let go.
class HeldDownloads {
public:
    HeldDownloads(const std::string& address, const std::string& path, const std::vector<std::string>& tokens) {
        for (const std::string& token : tokens)
            holders_.emplace_back([this, address, path, token] {
                httplib::Client client(address);
                support::waitForEveryAnswer(client);
                client.Get(path, {{"token", token}}, [this](const char*, size_t) {
                    std::unique_lock lock(mutex_);
                    if (started_.insert(std::this_thread::get_id()).second) changed_.notify_all();
                    changed_.wait(lock, [this] { return goingOn_; });
                    return false;
                });
            });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_.size() == tokens.size(); });
    }
    ~HeldDownloads() {
        {
            const std::scoped_lock lock(mutex_);
            goingOn_ = true;
        }
        changed_.notify_all();
    }
    size_t held() const {
        const std::scoped_lock lock(mutex_);
        return started_.size();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::thread::id> started_;
    bool goingOn_ = false;
    std::vector<std::jthread> holders_;
};

/// Downloads of the module that one client keeps reading from its own addresses, a piece a tenth of a second, each
/// under the token that it names, until they are let go: as long as they read, the service holds their places. The
/// tokens are read from the addresses in turn, an equal run of them from each.
class SlowReaders {
public:
    SlowReaders(const std::vector<std::string>& addresses, const std::string& service, const std::string& path,
                const std::vector<std::string>& tokens)
        : answers_(tokens.size()) {
        const int port = std::stoi(service.substr(service.rfind(':') + 1));
        for (size_t reader = 0; reader < tokens.size(); ++reader) {
            const std::string from = addresses[reader * addresses.size() / tokens.size()];
            readers_.emplace_back([=, this](std::stop_token stop) {
                const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                ::inet_pton(AF_INET, from.c_str(), &address.sin_addr);
                const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
                address.sin_port = htons(static_cast<uint16_t>(port));
                ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
                std::string answer = "-";
                if (bound && ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                    const std::string request =
                        fmt::format("GET {} HTTP/1.1\r\nHost: 127.0.0.1\r\ntoken: {}\r\nConnection: close\r\n\r\n",
                                    path, tokens[reader]);
                    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
                    std::string piece(64 << 10, '\0');
                    for (ssize_t got = 0;
                         !stop.stop_requested() && (got = ::recv(socket, piece.data(), piece.size(), 0)) > 0;) {
                        if (answer == "-") answer = piece.substr(0, piece.find("\r\n"));
                        answered(reader, answer);
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                }
                answered(reader, answer);
                ::close(socket);
            });
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return std::ranges::none_of(answers_, [](const std::string& answer) { return answer.empty(); });
        });
    }
    /// Every reader told to stop at once, so that the pauses after their last pieces pass side by side: each told as
    /// the one before had stopped, 64 readers took seconds to let go.
    ~SlowReaders() {
        for (std::jthread& reader : readers_) reader.request_stop();
    }
    /// How many the service is sending their package to.
    size_t held() const {
        const std::scoped_lock lock(mutex_);
        return std::ranges::count(answers_, std::string("HTTP/1.1 200 OK"));
    }

private:
    void answered(size_t reader, const std::string& answer) {
        const std::scoped_lock lock(mutex_);
        if (!answers_[reader].empty()) return;
        answers_[reader] = answer;
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> answers_;
    std::vector<std::jthread> readers_;
};

/// A visitor's login, as the game sends it: the new account's token.
std::string newVisitor(const std::string& address, const std::string& device) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const std::string text = "qvid=" + device + "&visitorphone=";
    const auto result =
        client.Post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                    "application/x-www-form-urlencoded");
    return result ? Json::parse(result->body, nullptr, false).value("token", std::string()) : std::string();
}

/// The hall's module, downloaded, damaged and offered again through the hall's own screens and the update service.
class ModuleFaults : public support::RunningGame {
protected:
    /// The module's size is none of what these tests check: the game and its service run on the small one's content.
    explicit ModuleFaults(bool launchNow = true, std::string variant = "hall")
        : RunningGame(Setup{
              .variant = variant, .launch = launchNow, .resources = support::smallModuleContent(variant).string()}) {}
    void SetUp() override {
        RunningGame::SetUp();
        if (setup.launch) packTheModule();
    }

    /// Has the service make the module's package before the panel checks for it, which it makes otherwise as it
    /// answers that check. A check that the player may give up holds the screen for three seconds of a silent service
    /// alone: a busy machine's packing outlasts them, and the ticks of a wait for the panel's answer then run free of
    /// it, as fast as the machine goes, and end before it came.
    void packTheModule() { makeModulePackages(); }

    GameHallLayer& hall() { return *ChessApplication::getInstance()->getGameHallLayer(); }
    widgets::Widget* detail(const char* name) { return widgets::require<widgets::Widget>(hall().detailNode(), name); }
    std::string caption() { return widgets::require<widgets::Text>(detail("Button_1"), "Text_3")->getString(); }
    static fs::path folder() { return AutoUpdateWorker::moduleFolder(kModule); }
    /// The module as the service packs it, version 1.
    fs::path offered() const { return fs::path(setup.resources) / "modules" / kModule; }
    static fs::path featureFile() { return folder() / "GameResources/function.txt"; }
    static fs::path gameFolder() { return folder() / "GameResources/lantern"; }
    /// A digit from the middle on changed, as a damaged disk leaves a byte: the size stays, and the table still reads.
    static void flipAByte(const fs::path& file) {
        std::string bytes = readWhole(file);
        const size_t digit = bytes.find_first_of("0123456789", bytes.size() / 2);
        ASSERT_NE(digit, std::string::npos);
        bytes[digit] = bytes[digit] == '7' ? '8' : '7';
        writeWhole(file, bytes);
    }

    void acceptAndOpenTheModule() {
        play("wait 10\ntap Button_dl\nwait 5\ntap com.example.lanternmarch/Image\nwait 10");
    }
    /// Version 1 installed as the hall installs it (`installVersionOne`), and the module's panel opened over it: for a
    /// test whose subject comes once it is, where each downloaded it as the tests of the download do.
    void installAndOpenTheModule() {
        hall_test::installVersionOne();
        acceptAndOpenTheModule();
        play("expect text Start");
    }
    /// From the module's panel: the update tip, its Download, and the end of the install.
    void download(const std::string& ending = "Start") {
        play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5\nwait-for text \"" + ending +
             "\"");
    }
    /// The service announces this version of the module, 2 unless said, at this address, with this size and digest.
    void announceAt(const std::string& file, Json size, const std::string& digest, int version = 2) {
        service().setHandler("/checkupdate", [=](service::Call&) {
            return service::Reply(Json{
                {"status", 100}, {"patch_version", version}, {"file_2", file}, {"size_2", size}, {"sha256_2", digest}});
        });
    }
    void announce(const std::string& bytes, Json size, const std::string& digest) {
        announceAt("/modules/next.zip", size, digest);
        service().setHandler("/modules/next.zip", [=](service::Call&) { return service::Reply::bytes(bytes); });
    }
    /// Version 2: the whole of version 1 as it lies installed, with these entries beside it or in place of its own,
    /// served from a file as the service serves a module.
    void announceWhole(const std::vector<std::pair<std::string, std::string>>& entries) {
        announceFolder(folder(), entries);
    }
    /// Version 2: a folder as it lies, with these entries beside it or in place of its own, served as the service
    /// serves a module's package: under its digest, and from a byte on to a download that a loaded machine cut short.
    void announceFolder(const fs::path& version, const std::vector<std::pair<std::string, std::string>>& entries = {},
                        int number = 2) {
        const std::string bytes = hall_test::folderArchive(version, entries);
        ASSERT_FALSE(bytes.empty());
        const std::string digest = service::sha256(bytes);
        announceAt("/modules/whole.zip", bytes.size(), digest, number);
        const auto file = std::make_shared<const hall_test::MemoryFile>(bytes);
        service().setHandler("/modules/whole.zip", [file, digest](service::Call& call) {
            return service::packageReply(call, file->path(), digest);
        });
    }
    /// The module's panel opened, as `acceptAndOpenTheModule`, and what the service's own route announces for it kept
    /// in `real`, with its package's path in `path`.
    void openTheAnnouncedModule() {
        acceptAndOpenTheModule();
        real = realAnnouncement();
        ASSERT_TRUE(real.contains("file_2")) << real;
        path = real["file_2"];
    }
    Json real;
    std::string path;

    /// What the service's own route announces for the module.
    Json realAnnouncement() { return hall_test::announcementAt(service().address()); }
    void upToDate() {
        service().setHandler("/checkupdate", [](service::Call&) { return service::Reply(Json{{"status", 101}}); });
    }
};

TEST_F(ModuleFaults, AModuleThatCannotStartIsToldInTheHallAndOfferedAgainWithItsSavesKept) {
    installAndOpenTheModule();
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
        // Each of these still starts, and its saves read as damaged or stop at a missing scene.
        {"a byte of the constants changed", [] { flipAByte(gameFolder() / "json/const.json"); }},
        {"the constants cut short",
         [] {
             writeWhole(gameFolder() / "json/const.json", readWhole(gameFolder() / "json/const.json").substr(0, 100));
         }},
        {"a battle's scene removed", [] { fs::remove(gameFolder() / "Scenes/S_00.eex_new"); }},
        // A record that lists none of the files, or not those that the start reads first, would check nothing.
        {"a record of no files", [] { writeWhole(folder() / "files.record", "0\n"); }},
        {"a record of one file that the start does not read",
         [] { writeWhole(folder() / "files.record", "1\n1 - GameResources/readme.txt\n"); }},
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

// A folder lacks its game in every way that the start reads one: a feature table that names no game folder, or names
// one that is not there, and a game without a file that its start reads first. Each is told in the hall as a damaged
// module and offered again, the saves untouched, and the module downloaded again starts.
TEST_F(ModuleFaults, AFolderThatLacksItsGameIsToldAsDamagedAndOfferedAgain) {
    installAndOpenTheModule();
    const fs::path save = fs::path(engine::FileUtils::getWritablePath()) / "lantern_Sav1.LM";
    writeWhole(save, "the player's own save");
    const std::string whole = readWhole(featureFile());
    std::string elsewhere = whole;
    elsewhere.replace(elsewhere.find("\"lantern\""), 9, "\"lamplight\"");
    // The installed files, linked aside, put the module back between the cases as an install would.
    const fs::path kept = data.path() / "kept";
    fs::copy(folder(), kept, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const fs::path game = folder() / "GameResources/lantern";
    const auto replace = [](const fs::path& file, const std::string& bytes) {
        fs::remove(file);
        writeWhole(file, bytes);
    };

    const struct {
        const char* what;
        std::function<void()> damage;
    } damages[] = {
        {"a feature file of an empty table", [&] { replace(featureFile(), "{}"); }},
        {"a feature file that is a list", [&] { replace(featureFile(), "[1,2]"); }},
        {"a feature file that is a text", [&] { replace(featureFile(), "\"lantern\""); }},
        {"a game folder named by a number", [&] { replace(featureFile(), R"({"GamePath": 7})"); }},
        {"a game folder that is not there", [&] { replace(featureFile(), elsewhere); }},
        {"the game folder removed", [&] { fs::remove_all(game); }},
        {"the constants removed", [&] { fs::remove(game / "json/const.json"); }},
        {"the generals removed", [&] { fs::remove(game / "json/dic_hero.json"); }},
        {"the first scene removed", [&] { fs::remove(game / "Scenes/R_00.eex_new"); }},
        {"the title's picture emptied", [&] { replace(game / "logo.jpg", ""); }},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.damage();
        play("tap Button_1\nwait-for text \"could not start\"");
        EXPECT_EQ(UserDefault::getInt(kModule), 0);
        EXPECT_EQ(caption(), "Download");
        EXPECT_FALSE(fs::exists(folder()));
        EXPECT_TRUE(service().received("/gamelogin").empty());
        EXPECT_EQ(readWhole(save), "the player's own save");
        fs::copy(kept, folder(), fs::copy_options::recursive | fs::copy_options::create_hard_links);
        UserDefault::setInt(kModule, 1);
        play("wait 100");
    }
    fs::remove_all(folder());
    play("tap Button_1\nwait-for text \"could not start\"");
    download();
    play("tap Button_1\nwait-for Button_ksyx");
    EXPECT_EQ(readWhole(save), "the player's own save");
}

TEST_F(ModuleFaults, APackageThatWouldNotStartOrIsNotWhatWasAnnouncedLeavesVersionOneWhole) {
    installAndOpenTheModule();
    const std::string whole = readWhole(featureFile());
    const std::string good = archiveOf({{"GameResources/function.txt", whole}});
    const fs::path game = folder() / "GameResources/lantern";
    const std::string withoutConstants =
        archiveOf({{"GameResources/function.txt", whole},
                   {"GameResources/lantern/json/dic_hero.json", readWhole(game / "json/dic_hero.json")},
                   {"GameResources/lantern/Scenes/R_00.eex_new", readWhole(game / "Scenes/R_00.eex_new")},
                   {"GameResources/lantern/logo.jpg", readWhole(game / "logo.jpg")}});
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
        {"only the module's feature file", archiveOf({{"GameResources/function.txt", whole}}), {}, {}},
        {"a feature file of an empty table", archiveOf({{"GameResources/function.txt", "{}"}}), {}, {}},
        {"a feature file that is a list", archiveOf({{"GameResources/function.txt", "[1,2]"}}), {}, {}},
        {"a game without its constants", withoutConstants, {}, {}},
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
    announceWhole({{"GameResources/next.txt", "2"}});
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 2);
    EXPECT_EQ(readWhole(folder() / "GameResources/next.txt"), "2");
    EXPECT_EQ(engine::FileUtils::listFiles(engine::FileUtils::getWritablePath() + "games/"),
              std::vector<std::string>({".download/", std::string(kModule) + "/"}));

    upToDate();
    play("tap Button_1\nwait-for Button_ksyx");
}

// A first download is held to what the hall's list says of the module: another game packed under the module's name is
// refused and nothing of it is kept, where it installed and then had every genuine version refused as another game.
// The genuine package then downloads and starts.
TEST_F(ModuleFaults, AnotherGameUnderTheModulesNameIsRefusedAtAFirstDownload) {
    acceptAndOpenTheModule();
    const fs::path other = data.path() / "other";
    linkedCopy(offered(), other);
    fs::rename(other / "GameResources/lantern", other / "GameResources/lamplight");
    std::string features = readWhole(other / "GameResources/function.txt");
    features.replace(features.find("\"lantern\""), 9, "\"lamplight\"");
    features.replace(features.find("The Lantern March"), 17, "The Lamplight Road");
    writeWhole(other / "GameResources/function.txt", features);
    announceFolder(other);
    download(kFailed);
    play("expect text \"another game\"");
    shot("hall-other-game");
    EXPECT_EQ(UserDefault::getInt(kModule), 0);
    EXPECT_FALSE(fs::exists(folder()));
    EXPECT_EQ(caption(), "Download");
    // Offered again, with nothing installed to play, the tip says why it was refused and lets the player fetch it.
    play("tap Button_1\nwait-for text \"Download it again?\"\nexpect text \"another game\"\nexpect not Button_gengxin");
    shot("hall-refused-before");
    play("tap Button_1_0\nwait 5");

    support::answerNormally(service(), "/checkupdate");
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    play("tap Button_1\nwait-for Button_ksyx");
}

// The package that the hall refused is fetched again only when the player asks for it, by the panel's Update again, or
// when the host offers another; a damaged record of the refusal is dropped, which costs one download at most and
// leaves version 1 whole.
TEST_F(ModuleFaults, ARefusedPackageComesAgainOnlyWhenAskedForOrAnotherIsOffered) {
    installAndOpenTheModule();
    const std::string whole = readWhole(featureFile());
    const auto fetched = [this] { return service().received("/modules/next.zip").size(); };
    // The module's feature file alone, which the hall refuses.
    const auto announceRefused = [&](const std::string& beside) {
        const std::string bytes =
            archiveOf({{"GameResources/function.txt", whole}, {"GameResources/next.txt", beside}});
        announce(bytes, bytes.size(), service::sha256(bytes));
    };
    announceRefused("a");
    download(kFailed);
    shot("hall-update-refused");
    EXPECT_EQ(fetched(), 1u);
    EXPECT_TRUE(detail("Button_gengxin")->isVisible());
    EXPECT_EQ(caption(), "Start");

    // Asked for again, it comes again and is refused again.
    play("tap Button_gengxin\nwait-for text \"The update is\"\nexpect not Button_gengxin\ntap text Download\nwait 5");
    play("wait-for text \"" + std::string(kFailed) + "\"\nexpect Button_gengxin");
    EXPECT_EQ(fetched(), 2u);
    // Another package is offered as a new one.
    announceRefused("b");
    download(kFailed);
    EXPECT_EQ(fetched(), 3u);
    // A record that does not read is dropped: the package is offered as new.
    const std::string key = std::string("refused_package_") + kModule;
    for (const std::string& damaged : {std::string("garbage"), UserDefault::getString(key).substr(1)}) {
        SCOPED_TRACE(damaged);
        UserDefault::setString(key, damaged);
        play("tap Button_1\nwait-for text \"The update is\"\ntap Button_1_0\nwait 5");
        EXPECT_TRUE(UserDefault::getString(key).empty());
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(readWhole(featureFile()), whole);
        download(kFailed);
    }
    EXPECT_EQ(fetched(), 5u);
    play("tap Button_1\nwait-for Button_ksyx");
    EXPECT_EQ(fetched(), 5u);
}

// The package download says who asks, so that each player has places of his own among the downloads that the service
// sends at once: four other players' downloads under way leave room for the fifth's, which comes whole. Where the
// service has no place for a download, the hall says to try again in a moment and version 1 stays as it was.
TEST_F(ModuleFaults, EachPlayersDownloadHasItsOwnPlaceAndABusyServiceIsToldAsOneToTryAgain) {
    ASSERT_NO_FATAL_FAILURE(openTheAnnouncedModule());
    const std::string own = qvData->playerToken;
    ASSERT_FALSE(own.empty());
    std::vector<std::string> others;
    for (int player = 0; player < 4; ++player)
        others.push_back(newVisitor(service().address(), fmt::format("other{}", player)));
    ASSERT_EQ(std::count(others.begin(), others.end(), std::string()), 0);
    {
        const HeldDownloads theirs(service().address(), path, others);
        ASSERT_EQ(theirs.held(), others.size());
        download();
    }
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    const auto asked = service().received(path);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().header("token"), own);

    const auto installed = digestsBelow(folder());
    announceAt(path, real["size_2"], real["sha256_2"]);
    {
        const HeldDownloads mine(service().address(), path, {own, own, own, own});
        ASSERT_EQ(mine.held(), 4u);
        download("Start");
        play("expect text \"" + LL(AutoUpdateWorker::kBusyServiceKey) + "\"");
        shot("hall-download-busy");
    }
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_EQ(digestsBelow(folder()), installed);
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx");
}

// A place among the downloads is given to a token of the service's own, four an account, and once they are all held
// a player who holds none takes one from whoever holds the most: one client that keeps reading 64 downloads, under
// tokens that it made up, holds none of them, and under sixteen accounts of its own, from one address or four of
// them, holds every place until the player's download through the hall takes one and comes whole, where the made-up
// tokens took every place, and the accounts on four addresses did, and the player was told that the service was busy.
TEST_F(ModuleFaults, APlayersDownloadFindsAPlaceWhileOneClientHoldsDownloadsUnderManyTokens) {
    ASSERT_NO_FATAL_FAILURE(openTheAnnouncedModule());
    std::vector<std::string> madeUp, ofItsAccounts;
    for (int reader = 0; reader < 64; ++reader) madeUp.push_back(fmt::format("made-up-{:02}", reader));
    for (int account = 0; account < 16; ++account) {
        const std::string token = newVisitor(service().address(), fmt::format("hoarder{}", account));
        ASSERT_FALSE(token.empty());
        ofItsAccounts.insert(ofItsAccounts.end(), 4, token);
    }
    const struct {
        const char* what;
        std::vector<std::string> from;
        std::vector<std::string> tokens;
        size_t held;
    } clients[] = {
        {"tokens made up, from the player's own address", {"127.0.0.1"}, madeUp, 0},
        {"its own sixteen accounts, from another address", {"127.0.0.2"}, ofItsAccounts, 64},
        {"its own sixteen accounts, four from each of four other addresses",
         {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"},
         ofItsAccounts,
         64},
    };
    int version = 0;
    for (const auto& client : clients) {
        SCOPED_TRACE(client.what);
        // Each time the same package as a newer version, so that the hall fetches it.
        service().setHandler("/checkupdate", [&, version = ++version](service::Call&) {
            Json announced = real;
            announced["patch_version"] = version;
            return service::Reply(announced);
        });
        // The places of the client before, and of the player's download, are let go once the service has heard
        // their connections close, which a loaded machine may come to after the next client has asked.
        support::waitUntil([&] { return service().readersHeld() == 0; });
        const SlowReaders theirs(client.from, service().address(), path, client.tokens);
        EXPECT_EQ(theirs.held(), client.held);
        download();
        EXPECT_EQ(UserDefault::getInt(kModule), version);
        EXPECT_EQ(service().received(path).back().header("token"), qvData->playerToken);
    }
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx");
}

/// An update host of the test's own on loopback, which answers as its handlers say and hears each request's token.
class StandInHost {
public:
    StandInHost() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        listening_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~StandInHost() { server_.stop(); }
    std::string address() const { return fmt::format("http://127.0.0.1:{}", port_); }
    httplib::Server& server() { return server_; }
    /// Notes the request's path and its token header, "-" for none.
    void hear(const httplib::Request& request) {
        const std::scoped_lock lock(mutex_);
        heard_.emplace_back(request.path, request.has_header("token") ? request.get_header_value("token") : "-");
    }
    std::vector<std::pair<std::string, std::string>> heard() const {
        const std::scoped_lock lock(mutex_);
        return heard_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> heard_;
    std::jthread listening_;
};

/// Downloads and installs the module's newer version as the hall would, and sees what lies on the disk at the moment
/// that the player is told of the result.
class InstallWatcher : public AutoUpdateWorkerDelegate {
public:
    InstallWatcher(std::function<void()> seeTheDisk) : seeTheDisk_(std::move(seeTheDisk)) {
        worker_->setDelegator(this);
    }
    void install() { worker_->checkUpdate(); }
    std::optional<bool> result;

    void checkUpdateCB(int code) override {
        if (code > 0) return worker_->downloadUpdate();
        result = false;
    }
    void updateProgressingCB(float, float) override {}
    void updateResultCB(bool succeeded) override {
        seeTheDisk_();
        result = succeeded;
    }
    int getDownloadType() override { return AutoUpdateWorker::kModuleDownload; }
    std::string getDownloadPackageName() override { return kModule; }

private:
    std::function<void()> seeTheDisk_;
    engine::Ref<AutoUpdateWorker> worker_{AutoUpdateWorker::create()};
};

// A token that the service does not know, as one kept from a service whose folder was replaced or one changed in the
// hall's keeping, is logged in again once by the hall's own login, and the download goes again under the new token
// and comes whole: at a first download and at an update of the installed version. The service's refusal went into
// the package's file, and the player read only that the download failed, however often he pressed Download.
TEST_F(ModuleFaults, ADownloadUnderATokenThatTheServiceDoesNotKnowLogsInAgainAndComesWhole) {
    ASSERT_NO_FATAL_FAILURE(openTheAnnouncedModule());
    const auto logins = [](service::Service& at) { return at.received("/vlogin2017").size(); };

    // A first download under a token that the hall's keeping holds changed.
    const std::string kept = qvData->playerToken;
    qvData->playerToken = "a-token-that-no-service-gave";
    const size_t before = logins(service());
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_EQ(logins(service()) - before, 1u);
    auto asked = service().received(path);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].header("token"), "a-token-that-no-service-gave");
    EXPECT_EQ(asked[1].header("token"), qvData->playerToken);
    EXPECT_EQ(qvData->playerToken, kept) << "the visitor's own account logs in again";
    play("tap text OK\nwait 5");

    // An update, from a service started again on an empty folder, which knows no token that it gave before.
    const std::string address = service().address();
    service().stop();
    const support::TempDir empty;
    service::Service anew({.dataFolder = empty.path(),
                           .resources = setup.resources,
                           .secrets = service::gameSecrets(),
                           .now = engine::Clock::nowSeconds});
    ASSERT_TRUE(anew.start(std::stoi(address.substr(address.rfind(':') + 1))));
    anew.setHandler("/checkupdate", [real = real](service::Call&) {
        Json announced = real;
        announced["patch_version"] = 2;
        return service::Reply(announced);
    });
    download();
    shot("hall-download-logged-in-again");
    EXPECT_EQ(UserDefault::getInt(kModule), 2);
    EXPECT_EQ(logins(anew), 1u);
    asked = anew.received(path);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].header("token"), kept);
    EXPECT_NE(qvData->playerToken, kept);
    EXPECT_EQ(asked[1].header("token"), qvData->playerToken);
    anew.withStore(
        [](service::Store& store) { EXPECT_TRUE(service::RowsForTests(store).peekAccount(qvData->playerToken)); });
    play("tap text OK\nwait 5");
    anew.setHandler("/checkupdate", [](service::Call&) { return service::Reply(Json{{"status", 101}}); });
    play("tap Button_1\nwait-for Button_ksyx");
}

// The login that a download's unknown token asks for comes to nothing, in each form: the service's refusal with words
// or without, a page in its place, JSON of another shape, no answer, none in time, or a reply that the service asks
// the game to drop, of the login or of its token's check. The player reads why, the service's words or the network's,
// and the panel's Retry, once the service answers, logs in and goes on with the download, once, at a first download
// and at each update. Retry logged in and left the download undone, and a dropped reply left it waiting with no word.
TEST_F(ModuleFaults, ALoginForTheDownloadThatCameToNothingIsToldAndItsRetryGoesOnWithTheDownload) {
    ASSERT_NO_FATAL_FAILURE(openTheAnnouncedModule());
    service().setHandler("/checkupdate", [real = real](service::Call&) {
        Json announced = real;
        announced["patch_version"] = UserDefault::getInt(kModule) + 1;
        return service::Reply(announced);
    });
    const auto dropped = [](service::Call&) { return service::Reply(Json{{"status", 6}}); };
    const std::string unreachable = LL("hall_service_unreachable");
    const struct {
        const char* what;
        const char* path;
        std::optional<support::Answer> answer;  ///< none: a reply that the service asks the game to drop
        std::string told;
    } logins[] = {
        {"refused", "/vlogin2017", support::Answer::Refusal, support::kRefusalWords},
        {"refused without words", "/vlogin2017", support::Answer::RefusalWithoutWords, unreachable},
        {"a proxy's page", "/vlogin2017", support::Answer::ErrorPage, unreachable},
        {"a portal's page", "/vlogin2017", support::Answer::Portal, unreachable},
        {"JSON of another shape", "/vlogin2017", support::Answer::OtherJson, unreachable},
        {"no answer", "/vlogin2017", support::Answer::None, unreachable},
        {"none in time", "/vlogin2017", support::Answer::TimeOut, unreachable},
        {"the login dropped", "/vlogin2017", std::nullopt, unreachable},
        {"the token's check dropped", "/getPlayerInfo", std::nullopt, unreachable},
    };
    for (const auto& login : logins) {
        SCOPED_TRACE(login.what);
        const int installed = UserDefault::getInt(kModule);
        const size_t asked = service().received(path).size(), tried = service().received(login.path).size();
        qvData->playerToken = "a-token-that-no-service-gave";
        if (login.answer)
            support::answerWith(service(), login.path, *login.answer);
        else
            service().setHandler(login.path, dropped);
        play(
            "tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait-for Text_reason\ntap text OK\n"
            "wait 5\nexpect node Text_reason text \"" +
            login.told + "\"");
        if (!login.answer) shot("hall-download-login-dropped");
        EXPECT_EQ(service().received(path).size() - asked, 1u);
        support::answerNormally(service(), login.path);
        play("tap text Retry\nwait-for text Start\nwait 100\nexpect not Text_reason");
        EXPECT_EQ(UserDefault::getInt(kModule), installed + 1);
        EXPECT_EQ(service().received(path).size() - asked, 2u) << "the refused download and the one after Retry";
        EXPECT_EQ(service().received(login.path).size() - tried, 2u);
        EXPECT_EQ(service().received(path).back().header("token"), qvData->playerToken);
    }

    // After Cancel, the module's panel closed by its close, by a tap beside it or by Back gives the download up: the
    // next login, a tab's, downloads nothing.
    for (const char* close : {"tap Button_2", "tap 600 20", "key back"}) {
        SCOPED_TRACE(close);
        const int installed = UserDefault::getInt(kModule);
        const size_t asked = service().received(path).size(), tried = service().received("/vlogin2017").size();
        qvData->playerToken = "a-token-that-no-service-gave";
        support::answerWith(service(), "/vlogin2017", support::Answer::Refusal);
        play(
            "tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait-for Text_reason\ntap text OK\n"
            "wait 5\ntap Button_2_0\nwait 5");
        support::answerNormally(service(), "/vlogin2017");
        play(std::string(close) +
             "\nwait 30\nexpect not text \"the Ashen Host\"\ntap Button_huang\nwait 100\nexpect not Text_reason");
        EXPECT_EQ(service().received("/vlogin2017").size() - tried, 2u) << "the refused login and the tab's";
        EXPECT_EQ(UserDefault::getInt(kModule), installed);
        EXPECT_EQ(service().received(path).size() - asked, 1u);
        play("tap com.example.lanternmarch/Image\nwait 10");
    }
}

// Every answer of the update host that is not the package is told as what it is, in the service's words or the
// network's, at a first download and at an update: nothing of it is written as the package, and the version
// installed, or none, stays. A token that the service still does not know after the login again is told so, once.
TEST_F(ModuleFaults, EachRefusalOfTheDownloadIsToldInWordsAndNothingOfItIsKept) {
    ASSERT_NO_FATAL_FAILURE(openTheAnnouncedModule());
    const auto refusing = [](int status, const std::string& words) {
        return [status, words](service::Call&) {
            service::Reply reply(Json{{"message", words}});
            reply.status = status;
            return reply;
        };
    };
    // The update host that sends the download on to the service, which has no package of that name.
    StandInHost elsewhere;
    elsewhere.server().Get("/next.zip", [&](const httplib::Request&, httplib::Response& answer) {
        answer.status = 302;
        answer.set_header("Location", service().address() + "/modules/absent.zip");
    });
    std::string announced = path;
    const auto refused = [](const char* words) {
        return checkedFormat(LL(AutoUpdateWorker::kRefusedDownloadKey), words);
    };
    const struct {
        const char* what;
        std::function<void()> answer;
        std::string told;
        size_t asked;  ///< of the package's path
    } answers[] = {
        {"an unknown token after the login again", [&] { service().setHandler(path, refusing(403, "unknown token")); },
         LL(AutoUpdateWorker::kUnknownAccountKey), 2},
        // The login again refused: the hall says why in the login's words, the service's.
        {"an unknown token whose login again is refused",
         [&] {
             service().setHandler(path, refusing(403, "unknown token"));
             support::answerWith(service(), "/vlogin2017", support::Answer::Refusal);
         },
         support::kRefusalWords, 1},
        {"no such package", [&] { service().setHandler(path, refusing(404, "no such package")); },
         refused("no such package"), 1},
        {"a fault of the service", [&] { service().setHandler(path, refusing(500, "cannot read the package")); },
         refused("cannot read the package"), 1},
        {"no place", [&] { service().setHandler(path, refusing(503, "too many downloads at once")); },
         LL(AutoUpdateWorker::kBusyServiceKey), 1},
        {"too many requests", [&] { service().setHandler(path, refusing(429, "slow down")); },
         LL(AutoUpdateWorker::kBusyServiceKey), 1},
        {"a redirect to a refusal", [&] { announced = elsewhere.address() + "/next.zip"; }, refused("no such package"),
         0},
        {"a proxy's page", [&] { support::answerWith(service(), path, support::Answer::ErrorPage); },
         LL(AutoUpdateWorker::kUnansweredDownloadKey), 1},
        {"a portal's page", [&] { support::answerWith(service(), path, support::Answer::Portal); }, kFailed, 1},
    };
    const fs::path downloads = fs::path(engine::FileUtils::getWritablePath()) / "games/.download";
    service().setHandler("/checkupdate", [&, real = real](service::Call&) {
        Json announcement = real;
        announcement["patch_version"] = UserDefault::getInt(kModule) + 1;
        announcement["file_2"] = announced;
        return service::Reply(announcement);
    });
    for (const int installed : {0, 1}) {
        SCOPED_TRACE(installed ? "an update" : "a first download");
        if (installed) {
            announced = path;
            support::answerNormally(service(), path);
            download();
            ASSERT_EQ(UserDefault::getInt(kModule), 1);
        }
        const auto versionOne = installed ? digestsBelow(folder()) : decltype(digestsBelow(folder())){};
        for (const auto& answer : answers) {
            SCOPED_TRACE(answer.what);
            announced = path;
            answer.answer();
            const size_t before = service().received(path).size();
            download(answer.told);
            if (installed && answer.told == refused("no such package")) shot("hall-download-refused");
            EXPECT_EQ(service().received(path).size() - before, answer.asked);
            EXPECT_EQ(UserDefault::getInt(kModule), installed);
            EXPECT_EQ(caption(), installed ? "Start" : "Download");
            EXPECT_TRUE(!fs::exists(downloads) || fs::is_empty(downloads));
            if (installed)
                EXPECT_EQ(digestsBelow(folder()), versionOne);
            else
                EXPECT_FALSE(fs::exists(folder()));
            // Only the unknown token logged in again, which the player heard of.
            if (answer.told == LL(AutoUpdateWorker::kUnknownAccountKey) || answer.told == support::kRefusalWords)
                play("tap text OK\nwait 5");
            if (answer.told == support::kRefusalWords) {
                shot("hall-download-login-refused");
                support::answerNormally(service(), "/vlogin2017");
                play("tap Button_2_0\nwait 5");
            }
            play("wait 100\nexpect not text \"" + LL("login_unknown") + "\"");
        }
    }
    upToDate();
    support::answerNormally(service(), path);
    play("tap Button_1\nwait-for Button_ksyx");
}

// The files of the version that an install replaces, and its patches, are moved from their names before the player
// is told that the new version is in place, and removed on a task of the pool after that: the window no longer stands
// still while thousands of files go, as it did when they were removed before the player was told.
TEST_F(ModuleFaults, TheReplacedVersionGoesOnATaskAfterThePlayerIsToldOfTheNewOne) {
    installAndOpenTheModule();
    const auto versionOne = digestsBelow(folder() / "GameResources");
    const fs::path games = data.path() / "games", mark = "only_in_version_one.txt";
    const fs::path patches = data.path() / "patch_dir" / kModule;
    writeWhole(folder() / "GameResources" / mark, "1");
    writeWhole(patches / "GameResources/patched.txt", "for version 1");
    const auto marksBelow = [&](const fs::path& below, const fs::path& name) {
        size_t found = 0;
        for (const auto& entry : fs::recursive_directory_iterator(below)) found += entry.path().filename() == name;
        return found;
    };
    const Json real = realAnnouncement();
    service().setHandler("/checkupdate", [real](service::Call&) {
        Json announced = real;
        announced["patch_version"] = 2;
        return service::Reply(announced);
    });

    bool inPlace = false;
    size_t aside = 0;
    InstallWatcher watcher([&] {
        inPlace = !fs::exists(folder() / "GameResources" / mark) && UserDefault::getInt(kModule) == 2;
        aside = marksBelow(games, mark) + marksBelow(data.path(), "patched.txt");
    });
    watcher.install();
    for (int tick = 0; tick < 3600 && !watcher.result; ++tick) step();
    ASSERT_EQ(watcher.result, true);
    EXPECT_TRUE(inPlace);
    EXPECT_EQ(aside, 2u) << "the replaced version and its patches are still there as the player is told";
    step(2);
    EXPECT_EQ(marksBelow(games, mark) + marksBelow(data.path(), "patched.txt"), 0u);
    EXPECT_FALSE(fs::exists(patches));
    EXPECT_EQ(digestsBelow(folder() / "GameResources"), versionOne);
}

// An update host of its own that refuses the account's token as one that it does not know never gave that token: the
// player reads that the update service does not know the account, with version 1 kept, and the device neither logs in
// again nor hears that the service's accounts began anew, as the service that gave the token still knows it.
TEST_F(ModuleFaults, AnUpdateHostThatDoesNotKnowTheAccountIsToldAsSuchAndNoLoginIsMadeAgain) {
    installAndOpenTheModule();
    StandInHost host;
    host.server().Post("/checkupdate", [](const httplib::Request&, httplib::Response& answer) {
        answer.set_content(Json{{"status", 100},
                                {"patch_version", 2},
                                {"file_2", "/modules/next.zip"},
                                {"size_2", 1000},
                                {"sha256_2", std::string(64, '0')}}
                               .dump(),
                           "application/json");
    });
    host.server().Get("/modules/next.zip", [&](const httplib::Request& request, httplib::Response& answer) {
        host.hear(request);
        answer.status = 403;
        answer.set_content(R"({"message": "unknown token"})", "application/json");
    });
    settings::set(settings::kUpdateHost, host.address());
    const size_t logins = service().received("/vlogin2017").size();
    const std::string token = qvData->playerToken;
    download("does not know your account");
    shot("hall-update-host-unknown-account");
    play("wait 30\nexpect not text \"begun anew\"");
    EXPECT_EQ(service().received("/vlogin2017").size(), logins);
    EXPECT_EQ(qvData->playerToken, token);
    EXPECT_EQ(host.heard(), (std::vector<std::pair<std::string, std::string>>{{"/modules/next.zip", token}}));
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_EQ(caption(), "Start");
}

// An update host that answers the package with a redirect: one to another path of its own is followed with the
// player's token, one to another host without it, and a redirect that never ends is followed five times and told in
// words, as one to an address of another kind is, with the version installed kept. Every redirect failed as "The
// download failed." while the download carried the token.
TEST_F(ModuleFaults, APackageSentOnIsFollowedWithTheTokenOnlyWithinTheUpdateHost) {
    installAndOpenTheModule();
    const Json real = realAnnouncement();
    ASSERT_TRUE(real.contains("file_2")) << real;
    const std::string token = qvData->playerToken;
    httplib::Client client(service().address());
    support::waitForEveryAnswer(client);
    const auto fetched = client.Get(real["file_2"].get<std::string>(), {{"token", token}});
    ASSERT_TRUE(fetched && fetched->status == 200);
    const std::string package = fetched->body;

    StandInHost host, elsewhere;
    std::atomic<int> version = 1;
    host.server().Post("/checkupdate", [&](const httplib::Request&, httplib::Response& answer) {
        Json announced = real;
        announced["patch_version"] = version.load();
        announced["file_2"] = "/modules/next.zip";
        answer.set_content(announced.dump(), "application/json");
    });
    const auto serve = [&](StandInHost& at) {
        return [&, at = &at](const httplib::Request& request, httplib::Response& answer) {
            at->hear(request);
            answer.set_content(package, "application/zip");
        };
    };
    host.server().Get("/moved/next.zip", serve(host));
    elsewhere.server().Get("/next.zip", serve(elsewhere));
    // Where the host sends the package on to, and with which status.
    std::mutex sending;
    std::pair<int, std::string> sentOn;
    host.server().Get("/modules/next.zip", [&](const httplib::Request& request, httplib::Response& answer) {
        host.hear(request);
        const std::scoped_lock lock(sending);
        answer.status = sentOn.first;
        answer.set_header("Location", sentOn.second);
    });
    const auto sendOn = [&](int status, const std::string& to) {
        const std::scoped_lock lock(sending);
        sentOn = {status, to};
    };
    settings::set(settings::kUpdateHost, host.address());

    using Heard = std::vector<std::pair<std::string, std::string>>;
    sendOn(302, "/moved/next.zip");
    version = 2;
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 2);
    EXPECT_EQ(host.heard(), (Heard{{"/modules/next.zip", token}, {"/moved/next.zip", token}}));

    sendOn(307, elsewhere.address() + "/next.zip");
    version = 3;
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 3);
    EXPECT_EQ(host.heard().back(), (Heard::value_type{"/modules/next.zip", token}));
    EXPECT_EQ(elsewhere.heard(), (Heard{{"/next.zip", "-"}}));

    const auto installed = digestsBelow(folder());
    version = 4;
    const struct {
        const char* to;
        size_t asked;  ///< of the update host
    } notFollowed[] = {{"/modules/next.zip", 6}, {"ftp://127.0.0.1/next.zip", 1}};
    for (const auto& sentTo : notFollowed) {
        SCOPED_TRACE(sentTo.to);
        const size_t before = host.heard().size();
        sendOn(302, sentTo.to);
        download("Start");
        play("expect text \"" + LL(AutoUpdateWorker::kSentOnKey) + "\"");
        shot("hall-download-sent-on");
        EXPECT_EQ(host.heard().size() - before, sentTo.asked) << "the first request and the redirects followed";
        EXPECT_EQ(UserDefault::getInt(kModule), 3);
        EXPECT_EQ(digestsBelow(folder()), installed);
    }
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
        play("tap Button_2_0\nwait 5");
    }
}

// A first download whose check brings no package says what came in its place, in the panel whose Retry asks again:
// the service's own words where it refused with them, that the update service did not answer where a page of another
// peer came, and that the download failed for an answer of another shape.
TEST_F(ModuleFaults, ACheckThatBringsNoPackageSaysWhatCameAndRetryDownloads) {
    acceptAndOpenTheModule();
    const struct {
        support::Answer answer;
        std::string words;
    } answers[] = {
        {support::Answer::Refusal, support::kRefusalWords},
        {support::Answer::ErrorPage, LL("hall_request_failed")},
        {support::Answer::Portal, LL("hall_request_failed")},
        {support::Answer::OtherJson, kFailed},
    };
    for (const auto& [answer, words] : answers) {
        SCOPED_TRACE(support::nameOf(answer));
        support::answerWith(service(), "/checkupdate", answer);
        play("tap Button_1\nwait-for Text_reason\nexpect text \"" + words + "\"");
        if (answer == support::Answer::Refusal) shot("hall-check-refused");
        EXPECT_EQ(UserDefault::getInt(kModule), 0);
        support::answerNormally(service(), "/checkupdate");
        play("tap text Retry\nwait-for text \"The update is\"\ntap Button_1_0\nwait 5\nexpect not Text_reason");
    }
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
}

TEST_F(ModuleFaults, AModuleOfTheOlderHallFolderThatCannotStartIsToldAndTheHallGoesOn) {
    play("wait 10\ntap Button_dl");
    const fs::path older = fs::path(engine::FileUtils::getWritablePath()) / "gamehall/gamehall/older.module";
    const Json settings = {{"gameList", {{{"gamePackage", "older.module"}, {"iconFile", "hall/icon_lantern.png"}}}}};
    UserDefault::setString(GameHallLayer::kSettingsKey, settings.dump());
    hall().loadIcons(1);
    // A feature file cut short, and one whole without the game that it names.
    const std::string whole =
        readWhole(support::contentDir("hall") / "modules" / kModule / "GameResources/function.txt");
    for (const std::string& features : {std::string("{\"GameName\": \"Old"), whole}) {
        SCOPED_TRACE(features);
        writeWhole(older / "GameResources/function.txt", features);
        play("wait 2\ntap older.module/Image\nwait 5\ntap Button_1\nwait-for text \"cannot start\"");
        EXPECT_TRUE(fs::exists(older / "GameResources/function.txt"));
        EXPECT_TRUE(service().received("/gamelogin").empty());
        play("wait 100\ntap Button_2\nwait 5");
    }
    play("tap Button_1\nwait 5\nexpect node Text_2 text \"Welcome to the Lantern Hall\"");
}

// The player closes the module's panel while the host trickles the package: the download is given up with nothing
// installed and its part kept, and the next download, of another package, starts and installs. The last main deleted
// the part with the close.
TEST_F(ModuleFaults, ThePlayerClosesThePanelWhileTheHostTricklesAndTheNextDownloadStarts) {
    installAndOpenTheModule();
    const std::string whole = readWhole(featureFile());
    // Bytes that do not shrink, so that the package is more than one piece of the host's.
    std::string filler(256 << 10, '\0');
    std::mt19937 draw(7);
    for (char& byte : filler) byte = static_cast<char>(draw());
    const std::string bytes = hall_test::folderArchive(folder(), {{"GameResources/next.txt", filler}});
    ASSERT_FALSE(bytes.empty());
    const std::string digest = service::sha256(bytes);
    const auto package = std::make_shared<const hall_test::MemoryFile>(bytes);
    auto host = std::make_shared<TricklingHost>();
    // A test that fails before it lets the host go on lets it go as it ends, so that the service can stop.
    const std::unique_ptr<TricklingHost, void (*)(TricklingHost*)> goesOnAtTheEnd(
        host.get(), [](TricklingHost* held) { held->goOn(); });
    announceAt("/modules/next.zip", bytes.size(), digest);
    service().setHandler("/modules/next.zip", [package, host](service::Call&) {
        return service::Reply::fromFile(
            std::shared_ptr<std::FILE>(std::fopen(package->path().c_str(), "rb"), &std::fclose),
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
    support::waitUntil([&] { return !bar->isVisible(); }, std::chrono::milliseconds(10), [&] { step(); });
    play("wait 10\nexpect not text \"" + std::string(kFailed) + "\"");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_EQ(readWhole(featureFile()), whole);
    EXPECT_FALSE(fs::exists(folder() / "GameResources/next.txt"));
    // What came stays for the next Download of that package; the check that names another lets it go.
    EXPECT_EQ(engine::FileUtils::listFiles(downloads.string() + "/"),
              std::vector<std::string>{std::string(kModule) + "-" + digest + ".zip.part"});
    EXPECT_EQ(engine::FileUtils::listFiles(engine::FileUtils::getWritablePath() + "games/"),
              std::vector<std::string>({".download/", std::string(kModule) + "/"}));

    announceWhole({{"GameResources/next.txt", filler}});
    play("tap com.example.lanternmarch/Image\nwait 10");
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), 2);
    EXPECT_EQ(readWhole(folder() / "GameResources/next.txt"), filler);
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx");
}

// Packages of the size and the digest announced whose tables load as arrays and whose pictures and sounds begin as
// theirs do, yet hold what the game cannot play: no generals, another table's rows, no stages, a title picture or a
// sound cut short. Each is refused with version 1 kept file for file, and a new game of version 1 marches.
TEST_F(ModuleFaults, AVersionWhoseTablesOrPicturesAreWrongIsRefusedAndANewGameOfVersionOneMarches) {
    installAndOpenTheModule();
    const auto installed = digestsBelow(folder());
    const fs::path next = data.path() / "next";
    const auto fromVersionOne = [&](const std::function<void(const fs::path& game)>& change) {
        fs::remove_all(next);
        linkedCopy(folder(), next);
        change(next / "GameResources/lantern");
    };
    const auto cut = [](const fs::path& file) {
        const std::string bytes = readWhole(file);
        writeWhole(file, bytes.substr(0, bytes.size() * 2 / 3));
    };
    const auto firstOf = [](const fs::path& below, const std::string& suffix) {
        for (const auto& entry : fs::recursive_directory_iterator(below))
            if (entry.path().extension() == suffix) return entry.path();
        return fs::path();
    };
    const struct {
        const char* what;
        std::function<void(const fs::path& game)> change;
    } packages[] = {
        {"no generals", [](const fs::path& game) { writeWhole(game / "json/dic_hero.json", "[]"); }},
        {"the generals' table holding the stages' rows",
         [](const fs::path& game) { writeWhole(game / "json/dic_hero.json", readWhole(game / "json/dic_gk.json")); }},
        {"the generals' table holding numbers",
         [](const fs::path& game) { writeWhole(game / "json/dic_hero.json", "[1, 2, 3]"); }},
        {"no stages", [](const fs::path& game) { writeWhole(game / "json/dic_gk.json", "[]"); }},
        {"no ground to walk on", [](const fs::path& game) { writeWhole(game / "json/dic_jobWalk.json", "[]"); }},
        {"the title's picture cut short", [&](const fs::path& game) { cut(game / "logo.jpg"); }},
        {"a picture cut short", [&](const fs::path& game) { cut(firstOf(game, ".png")); }},
        {"a bitmap cut short", [&](const fs::path& game) { cut(firstOf(game.parent_path(), ".bmp")); }},
        {"a sound cut short", [&](const fs::path& game) { cut(firstOf(game, ".wav")); }},
        {"music cut short", [&](const fs::path& game) { cut(firstOf(game.parent_path(), ".mp3")); }},
        // What a table names, as it names another table's rows: the game would show the default picture, or play
        // nothing.
        {"the picture that the first item names removed",
         [](const fs::path& game) {
             const Json items = Json::parse(readWhole(game / "json/dic_item.json"));
             fs::remove(game / "img/Items" / (std::to_string(items[0]["image_id"].get<int>()) + ".png"));
         }},
        {"the sound of strategy 102 removed", [](const fs::path& game) { fs::remove(game / "Sounds/Se_m_02.wav"); }},
    };
    for (const auto& package : packages) {
        SCOPED_TRACE(package.what);
        fromVersionOne(package.change);
        announceFolder(next);
        download(kIncomplete);
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(digestsBelow(folder()), installed);
        EXPECT_EQ(caption(), "Start");
    }
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx\ninclude " +
         (support::sourceDir() / "tests/play/steps/first-battle.play").string());
    play("expect screen BattleScreen");
}

// Packages of the size and the digest announced whose tables keep every field's name but hold in one what the game
// does not read as written: the lead general's hid as a word, null, beyond what the game keeps, left out or the next
// general's, his name as a list, a job's attack as text, a price beyond what an item keeps, a range of levels that the
// game would skip, a tower under another's key, a general of a job, a weapon or a level that the game lacks, an item
// of a kind that it lacks, a stage of a general that it lacks and a recipe of a good that is a word. Each is refused,
// in words that name the file, the row and the field, with version 1 kept file for file, and a new game's sortie offers
// every general of version 1.
TEST_F(ModuleFaults, AVersionWhoseTablesHoldWrongValuesIsRefusedAndANewGameOffersEveryGeneral) {
    installAndOpenTheModule();
    const auto installed = digestsBelow(folder());
    const fs::path next = data.path() / "next";
    // The first row of a table, changed.
    const auto firstRow = [](const char* table, std::function<void(Json & row)> change) {
        return [=](const fs::path& game) {
            const fs::path file = game / "json" / table;
            Json rows = Json::parse(readWhole(file));
            change(rows[0]);
            writeWhole(file, rows.dump());
        };
    };
    const auto set = [&](const char* table, const char* field, Json value) {
        return firstRow(table, [=](Json& row) { row[field] = value; });
    };
    const auto inRow = [](const char* table) { return fmt::format("row 1 of GameResources/lantern/json/{}, ", table); };
    const struct {
        const char* what;
        std::function<void(const fs::path& game)> change;
        std::string words;
    } packages[] = {
        {"a word for the hid", set("dic_hero.json", "hid", "many"),
         inRow("dic_hero.json") + R"("hid": "many" is text, where the game reads a whole number)"},
        {"a null hid", set("dic_hero.json", "hid", nullptr),
         inRow("dic_hero.json") + R"("hid": it is null, and the game finds the row by "hid")"},
        {"a hid of 10^30", set("dic_hero.json", "hid", 1e30),
         inRow("dic_hero.json") + R"("hid": 1e+30 is beyond what the game keeps in dic_hero.hid)"},
        {"no hid", firstRow("dic_hero.json", [](Json& row) { row.erase("hid"); }),
         inRow("dic_hero.json") + R"("hid": it is missing, and the game finds the row by "hid")"},
        {"the next general's hid", set("dic_hero.json", "hid", 2),
         inRow("dic_hero.json") + R"("hid": is 2, where row 1 needs "hid": 1)"},
        {"a list for the name", set("dic_hero.json", "name", Json::array({"Aren Holt"})),
         inRow("dic_hero.json") + R"("name": ["Aren Holt"] is not text, where the game reads text)"},
        {"a job's attack as text", set("dic_job.json", "atk", "82"),
         inRow("dic_job.json") + R"("atk": "82" is text, where the game reads a whole number)"},
        {"a price beyond an item's", set("dic_item.json", "price", 70000),
         inRow("dic_item.json") + R"("price": 70000 is beyond what the game keeps in dic_item.price, which holds 0)"},
        {"a range of levels without its experience",
         firstRow("dic_level_exp.json", [](Json& row) { row["level_exp"][0].erase("experience"); }),
         inRow("dic_level_exp.json") + R"("level_exp": its entry 1, "experience": it is missing)"},
        {"a tower under another's key",
         [](const fs::path& game) {
             const fs::path file = game / "json/dic_tower.json";
             Json rows = Json::parse(readWhole(file));
             rows.push_back(rows[0]);
             writeWhole(file, rows.dump());
         },
         "row 6 of GameResources/lantern/json/dic_tower.json has the tower_id 1 of row 1"},
        {"a general of a job that the jobs lack", set("dic_hero.json", "jobid", 99),
         inRow("dic_hero.json") + R"("jobid", names dic_job.jobid 99, which no row of dic_job holds)"},
        {"a general's weapon that the items lack", set("dic_hero.json", "weapon_id", 9999),
         inRow("dic_hero.json") + R"("weapon_id", names dic_item.good_id 9999, which no row of dic_item holds)"},
        {"an item of a kind that the kinds lack", set("dic_item.json", "itid", 500),
         inRow("dic_item.json") + R"("itid", names dic_itemType.itid 500, which no row of dic_itemType holds)"},
        {"a stage of a general that the generals lack", set("dic_gk.json", "hid", 77),
         inRow("dic_gk.json") + R"("hid", names dic_hero.hid 77, which no row of dic_hero holds)"},
        {"a recipe whose list of goods holds a word", set("dic_hecheng.json", "good_id", "1, two"),
         inRow("dic_hecheng.json") + R"("good_id", names dic_item.good_id two, which no row of dic_item holds)"},
        {"a general beyond the highest level", set("dic_hero.json", "level", 51),
         inRow("dic_hero.json") + R"("level": a general's level is 1 to 50 (MAX_ACTOR_LEVEL of )"},
    };
    for (const auto& package : packages) {
        SCOPED_TRACE(package.what);
        fs::remove_all(next);
        linkedCopy(folder(), next);
        package.change(next / "GameResources/lantern");
        EXPECT_THAT(module_package::fault(next, kModule, folder()), testing::HasSubstr(package.words));
        announceFolder(next);
        download(kIncomplete);
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(digestsBelow(folder()), installed);
        EXPECT_EQ(caption(), "Start");
    }
    upToDate();
    const fs::path steps = support::sourceDir() / "tests/play/steps";
    play(fmt::format(
        "tap Button_1\nwait-for Button_ksyx\ninclude {}\nuntil \"awaits choice\" include {}\nchoose 1\n"
        "include {}",
        (steps / "new-game.play").string(), (steps / "read.play").string(), (steps / "open-sortie.play").string()));
    engine::Node* offered = play::findNode("ListView_wujiang_all");
    ASSERT_TRUE(offered);
    for (const char* general : {"Aren Holt", "Brisa Vane", "Corwen", "Maeli"})
        EXPECT_TRUE(play::findText(general, offered)) << general;
}

// The module's Start whose update check or login the network holds says that it asks, and its button waits; closing
// the module ends the request, and no word of it comes after. Held beyond what the game's services may take, it is told
// as the service that did not answer, with the installed module kept, where the Start stayed lit for a minute, the
// word came even after the module was closed and its Retry started the module, and a check held for a while started it.
TEST_F(ModuleFaults, AStartThatTheNetworkHoldsSaysSoAndEndsWithTheModulesPanel) {
    installAndOpenTheModule();
    upToDate();
    const struct {
        const char* path;
        const char* told;
    } held[] = {
        {"/checkupdate", "The update service did not answer."},
        {"/gamelogin", "The game's service cannot be reached."},
    };
    for (const auto& request : held) {
        SCOPED_TRACE(request.path);
        const size_t logins = service().received("/gamelogin").size();
        service().setFault(request.path, service::Service::Fault::Stall);
        play("tap Button_1\nwait 5");
        shot("hall-start-under-way");
        EXPECT_EQ(caption(), "Connecting...");
        EXPECT_FALSE(detail("Button_1")->isEnabled());
        play("tap Button_2\nwait 120\nexpect not text \"" + std::string(request.told) + "\"");
        EXPECT_EQ(service().received("/gamelogin").size(), logins + (request.path == std::string("/gamelogin")));

        // The panel's Start asks again, and is told when the request has waited as long as the services may take.
        play("tap com.example.lanternmarch/Image\nwait 10\ntap Button_1\npatience 1000000\nwait-for text \"" +
             std::string(request.told) + "\"\npatience 3600");
        EXPECT_EQ(caption(), "Start");
        EXPECT_TRUE(detail("Button_1")->isEnabled());
        service().setFault(request.path, service::Service::Fault::None);
        play("tap Button_2_0\nwait 5");
    }
    play("tap Button_1\nwait-for Button_ksyx");
}

/// How a module lies sealed: by the hall's configure.txt, which seals the hall's own files too, or by the module's own
/// feature table alone, which the hall reads of the package that it installs.
struct Sealing {
    const char* name;
    const char* variant;
    bool byTheModule;
};

void PrintTo(const Sealing& sealing, std::ostream* out) {
    *out << sealing.name;
}

class SealedModule : public ModuleFaults, public testing::WithParamInterface<Sealing> {
protected:
    SealedModule() : ModuleFaults(true, GetParam().variant) {}

    static bool isSealed(const std::string& bytes) { return bytes.starts_with("BGT1"); }
    /// Each sealed file of the folder opened, or each that the game reads from its container sealed.
    static void openAll(const fs::path& folder, bool sealing) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = readWhole(entry.path()), suffix = entry.path().extension().string();
            if (!sealing && isSealed(bytes))
                writeWhole(entry.path(), SecretFile().decryptData(bytes).value());
            else if (sealing && !isSealed(bytes) &&
                     std::set<std::string>{".json", ".eex_new", ".png", ".jpg", ".bmp", ".e5"}.contains(suffix))
                writeWhole(entry.path(), SecretFile().encryptData(bytes));
        }
    }
    /// The module's feature table with its own switch of sealing.
    static void sealedByItsTable(const fs::path& folder, bool sealed) {
        Json features = Json::parse(readWhole(folder / "GameResources/function.txt"));
        features["EncryptResource"] = sealed;
        writeWhole(folder / "GameResources/function.txt", features.dump(2));
    }
    /// What the game reads out of a file's container, changed and sealed again.
    static void changeInside(const fs::path& file, const std::function<void(std::string&)>& change) {
        std::string bytes = SecretFile().decryptData(readWhole(file)).value();
        change(bytes);
        writeWhole(file, SecretFile().encryptData(bytes));
    }
};

const Sealing kSealings[] = {{"ByTheHall", "sealedhall", false}, {"ByTheModule", "hall", true}};

// A sealed module, its tables, scenes and pictures in the game's container, installs and plays, where every download
// was refused after the whole transfer as a picture that is not what its name says. Its next versions are read as the
// game will read them: one whose table is cut or damaged inside its container, that holds a plain table among the
// sealed ones or a sealed picture cut short, is refused with version 1 kept file for file; a plain version is refused
// where the hall opens every container, and installs where the module's own table said sealed and now says plain.
TEST_P(SealedModule, InstallsAndStartsAndADamagedVersionIsRefusedWithVersionOneKept) {
    const fs::path sealed = data.path() / "sealed";
    linkedCopy(support::smallModuleContent("sealedhall") / "modules" / kModule, sealed);
    if (GetParam().byTheModule) {
        sealedByItsTable(sealed, true);
        announceFolder(sealed, {}, 1);
    }
    acceptAndOpenTheModule();
    download();
    ASSERT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_TRUE(isSealed(readWhole(gameFolder() / "json/dic_hero.json")));
    const auto installed = digestsBelow(folder());

    const fs::path next = data.path() / "next";
    const auto fromVersionOne = [&](const std::function<void(const fs::path& game)>& change) {
        return [&, change] {
            fs::remove_all(next);
            linkedCopy(sealed, next);
            change(next / "GameResources/lantern");
        };
    };
    const auto plain = fromVersionOne([&](const fs::path&) {
        openAll(next, false);
        sealedByItsTable(next, false);
    });
    const struct {
        const char* what;
        std::function<void()> make;
        bool installs;
    } packages[] = {
        {"the constants cut inside their container", fromVersionOne([](const fs::path& game) {
             changeInside(game / "json/const.json", [](std::string& text) { text.resize(text.size() * 2 / 3); });
         }),
         false},
        {"a byte of the generals' container changed", fromVersionOne([](const fs::path& game) {
             std::string bytes = readWhole(game / "json/dic_hero.json");
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
             writeWhole(game / "json/dic_hero.json", bytes);
         }),
         false},
        {"the generals plain among sealed tables", fromVersionOne([](const fs::path& game) {
             writeWhole(game / "json/dic_hero.json",
                        SecretFile().decryptData(readWhole(game / "json/dic_hero.json")).value());
         }),
         false},
        {"a bitmap cut inside its container", fromVersionOne([](const fs::path& game) {
             changeInside(game.parent_path() / "globalres/63.bmp",
                          [](std::string& bytes) { bytes.resize(bytes.size() * 2 / 3); });
         }),
         false},
        {"the whole module plain", plain, GetParam().byTheModule},
    };
    int version = 1;
    for (const auto& package : packages) {
        SCOPED_TRACE(package.what);
        package.make();
        announceFolder(next, {}, version + 1);
        download(package.installs ? "Start" : kIncomplete);
        if (package.installs) ++version;
        EXPECT_EQ(UserDefault::getInt(kModule), version);
        if (!package.installs) {
            EXPECT_EQ(digestsBelow(folder()), installed);
        }
        EXPECT_EQ(caption(), "Start");
    }
    // Sealed again, whole, over what is installed.
    announceFolder(sealed, {{"GameResources/next.txt", "sealed"}}, version + 1);
    download();
    EXPECT_EQ(UserDefault::getInt(kModule), version + 1);
    EXPECT_TRUE(isSealed(readWhole(gameFolder() / "json/dic_hero.json")));
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx\ninclude " +
         (support::sourceDir() / "tests/play/steps/first-battle.play").string());
    play("expect screen BattleScreen");
}

INSTANTIATE_TEST_SUITE_P(Editions, SealedModule, testing::ValuesIn(kSealings),
                         [](const auto& info) { return std::string(info.param.name); });

/// An earlier run's: the agreement accepted, the module downloaded and started, and its first battle begun, which
/// leaves its autosave.
const std::string kToTheFirstBattle =
    "wait 10\ntap Button_dl\ntap com.example.lanternmarch/Image\nwait 10\ntap Button_1\nwait-for text Download\n"
    "tap text Download\nwait-for text Start\ntap Button_1\nwait-for Button_ksyx\ninclude " +
    (support::sourceDir() / "tests/play/steps/first-battle.play").string();

// The game's own service packs the hall's module as the game starts, before the hall opens, so that the first check of
// it, which holds the screen for three seconds at most, never waits while it is packed, however busy the machine.
TEST(GameProgram, PacksTheHallsModuleBeforeTheHallOpens) {
    const support::TempDir data;
    const support::GameRun run = support::runGame("hall", data.path(), "wait-for Button_dl\nwait 5");
    ASSERT_TRUE(run.passed) << run.output;
    const fs::path packages = data.path() / "service/packages";
    EXPECT_TRUE(fs::exists(packages / (std::string(kModule) + ".zip")));
    std::error_code missing;
    EXPECT_EQ(std::distance(fs::directory_iterator(packages, missing), fs::directory_iterator()), 1) << "half made";
}

class ModuleFaultsNextStart : public ModuleFaults {
protected:
    ModuleFaultsNextStart() : ModuleFaults(false) {}
};

// Packages of the size and the digest announced that are not the module as its start and its saves read it, each
// made of version 1's own files, over version 1 with an autosave of its first battle: each is refused, and version 1
// stays file for file, starts and loads its autosave.
TEST_F(ModuleFaultsNextStart, APackageThatIsNotTheWholeModuleLeavesVersionOneAndItsAutosave) {
    const support::GameRun earlier = support::runGame("hall", data.path(), kToTheFirstBattle, {}, setup.resources);
    ASSERT_TRUE(earlier.passed) << earlier.output;
    launch();
    play("wait 10\ntap com.example.lanternmarch/Image\nwait 10");
    const auto installed = digestsBelow(folder());
    const fs::path next = data.path() / "next";
    const std::string features = readWhole(featureFile());
    const auto fromVersionOne = [&](const std::function<void(const fs::path& game)>& change) {
        return [&, change] {
            fs::remove_all(next);
            linkedCopy(folder(), next);
            change(next / "GameResources/lantern");
        };
    };
    const auto anotherGame = [&](const std::string& package) {
        return fromVersionOne([&, package](const fs::path& game) {
            fs::rename(game, game.parent_path() / "lamplight");
            std::string named = features;
            named.replace(named.find("\"lantern\""), 9, "\"lamplight\"");
            named.replace(named.find(kModule), std::string_view(kModule).size(), package);
            writeWhole(next / "GameResources/function.txt", named);
        });
    };
    const struct {
        const char* what;
        std::function<void()> make;
    } packages[] = {
        {"the constants' bytes damaged", fromVersionOne([](const fs::path& game) {
             std::string bytes = readWhole(game / "json/const.json");
             bytes.replace(bytes.size() / 2, 4, std::string(4, '"'));
             writeWhole(game / "json/const.json", bytes);
         })},
        {"a battle's scene missing",
         fromVersionOne([](const fs::path& game) { fs::remove(game / "Scenes/S_00.eex_new"); })},
        {"the feature file and the four files that a game starts with alone",
         [&] {
             fs::remove_all(next);
             for (const char* file : {"function.txt", "lantern/json/const.json", "lantern/json/dic_hero.json",
                                      "lantern/Scenes/R_00.eex_new", "lantern/logo.jpg"})
                 writeWhole(next / "GameResources" / file, readWhole(folder() / "GameResources" / file));
         }},
        {"another module's whole package", anotherGame("com.example.lamplight")},
        {"this module's name on another game", anotherGame(kModule)},
    };
    for (const auto& package : packages) {
        SCOPED_TRACE(package.what);
        package.make();
        announceFolder(next);
        download(kFailed);
        shot("hall-package-incomplete");
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_EQ(digestsBelow(folder()), installed);
        EXPECT_EQ(caption(), "Start");
    }
    upToDate();
    play("tap Button_1\nwait-for Button_ksyx\nwait 60\ntap Button_dqjd\nwait-for img_zb\nwait 120");
    // The question names what the autosave holds, as a sound one does.
    play(
        "tap Button_3\nwait-for text \"Load the autosave?\"\nwait 20\nexpect text \"Tarn Ford\"\nexpect text "
        "LV.\nexpect not text LV.0");
    play("tap text OK\nwait-for awaits orders\nexpect screen BattleScreen");
}

TEST_F(ModuleFaultsNextStart, AKillDuringAnInstallIsMendedWhenTheHallStartsAgain) {
    // Killed between the two renames of the swap: version 1 aside, the unpacked version 2 half there.
    const fs::path games = data.path() / "games";
    fs::create_directories(games);
    linkedCopy(offered(), games / (std::string(kModule) + ".old"));
    writeWhole(games / (std::string(kModule) + ".new") / "GameResources/function.txt", "{\"GameName\": ");
    writeWhole(games / ".download" / (std::string(kModule) + ".zip.part"), "half a package");
    // Parts under a package's digest: one that a download goes on from, and one left so long ago that it was given up.
    const std::string kept = std::string(kModule) + "-" + std::string(64, 'a') + ".zip.part",
                      givenUp = std::string(kModule) + "-" + std::string(64, 'b') + ".zip.part";
    writeWhole(games / ".download" / kept, "half a package");
    writeWhole(games / ".download" / givenUp, "half a package");
    fs::last_write_time(games / ".download" / givenUp, fs::file_time_type::clock::now() - std::chrono::days(30));
    // And the version replaced before it, half removed.
    writeWhole(games / ".removed/1/GameResources/function.txt", "{}");
    launch();
    packTheModule();
    UserDefault::setInt(kModule, 1);

    EXPECT_EQ(readWhole(games / kModule / "GameResources/function.txt"),
              readWhole(offered() / "GameResources/function.txt"));
    EXPECT_FALSE(fs::exists(games / (std::string(kModule) + ".old")));
    EXPECT_FALSE(fs::exists(games / (std::string(kModule) + ".new")));
    std::vector<std::string> downloads;
    for (const auto& entry : fs::directory_iterator(games / ".download"))
        downloads.push_back(entry.path().filename().string());
    EXPECT_EQ(downloads, std::vector<std::string>{kept});
    EXPECT_FALSE(fs::exists(games / ".removed"));
    acceptAndOpenTheModule();
    EXPECT_EQ(caption(), "Start");
    play("tap Button_1\nwait-for Button_ksyx");
}

}  // namespace
