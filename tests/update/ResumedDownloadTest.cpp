#include <arpa/inet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/Settings.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/UserDefault.h"
#include "play/Nodes.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/features/GameHall.h"
#include "support/GameProcess.h"
#include "support/ModulePackages.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/ServiceProgram.h"
#include "support/SmallModule.h"
#include "update/Archive.h"
#include "update/AutoUpdateWorker.h"
#include "update/ModuleFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;
using hall_test::kModule;
using hall_test::readWhole;
using service::Json;

/// The network between the game and the service, on a loopback port of its own: it passes every connection's bytes
/// both ways until, once armed, its replies have carried so many bytes to the game; then it passes nothing, as a
/// phone between cells: the connections open take nothing more, and those that come meanwhile are taken and passed
/// nothing, until that many tries have come. After them it passes again. It notes the first request of each
/// connection that it passes, and may answer those of a path itself, as a portal between the game and the internet
/// answers in the service's place.
class Relay {
public:
    /// What a request asked for, as the relay read its head.
    struct Asked {
        std::string path, range, ifRange;
    };

    explicit Relay(int servicePort) : servicePort_(servicePort) {
        listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(listening_, 64);
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        accepting_ = std::jthread([this](std::stop_token stop) { accept(stop); });
    }
    ~Relay() {
        accepting_.request_stop();
        accepting_.join();
        std::vector<std::unique_ptr<Link>> links;
        {
            const std::scoped_lock lock(mutex_);
            links = std::move(links_);
        }
        links.clear();
        ::close(listening_);
    }

    std::string address() const { return fmt::format("http://127.0.0.1:{}", port_); }
    /// The outage comes once the replies have carried this many more bytes, and lasts for so many tries.
    void arm(int64_t after, int tries) {
        outageAt_ = carried_ + after;
        triesLeft_ = tries;
    }
    /// The outage ends now: the connections that come from now on pass again.
    void pass() {
        const std::scoped_lock lock(mutex_);
        outage_ = false;
        triesLeft_ = 0;
    }
    /// The connections that come from now on go to the service on this port, as to one started again elsewhere.
    void reach(int servicePort) { servicePort_ = servicePort; }
    /// The requests for `path` from now on get `reply`, a whole HTTP reply, from the relay itself; none, the
    /// service's again.
    void answerInPlace(const std::string& path, std::string reply) {
        const std::scoped_lock lock(mutex_);
        inPlacePath_ = path;
        inPlace_ = std::move(reply);
    }
    /// The requests that the relay answered itself.
    int answeredInPlace() const { return answeredInPlace_; }
    /// The requests for `path` that came, those that the relay answered itself among them.
    std::vector<Asked> asked(const std::string& path) const {
        const std::scoped_lock lock(mutex_);
        std::vector<Asked> found;
        for (const Asked& one : asked_)
            if (one.path == path) found.push_back(one);
        return found;
    }
    /// The bytes that the replies carried to the game.
    int64_t carried() const { return carried_; }
    bool inOutage() const { return outage_; }
    bool hadOutage() const { return hadOutage_; }

private:
    struct Link {
        int game = -1, service = -1;
        /// It was open as the outage came, or came during it: nothing passes on it again.
        std::atomic<bool> dead = false;
        std::jthread carrying;
        ~Link() {
            if (carrying.joinable()) {
                carrying.request_stop();
                carrying.join();
            }
            ::close(game);
            if (service >= 0) ::close(service);
        }
    };

    void accept(std::stop_token stop) {
        while (!stop.stop_requested()) {
            pollfd waiting{.fd = listening_, .events = POLLIN};
            if (::poll(&waiting, 1, 50) <= 0) continue;
            auto link = std::make_unique<Link>();
            link->game = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (link->game < 0) continue;
            const std::scoped_lock lock(mutex_);
            if (outage_) {
                link->dead = true;
                if (--triesLeft_ <= 0) outage_ = false;
            } else {
                Link* raw = link.get();
                raw->carrying = std::jthread([this, raw](std::stop_token halt) { carry(halt, *raw); });
            }
            links_.push_back(std::move(link));
        }
    }

    /// The head of the connection's first request, and what has come of its body; empty where the game closed it or
    /// the outage came first.
    static std::string headOf(std::stop_token stop, Link& link) {
        std::string head, piece(16 << 10, '\0');
        while (head.find("\r\n\r\n") == head.npos) {
            if (stop.stop_requested() || link.dead) return {};
            pollfd waiting{.fd = link.game, .events = POLLIN};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const ssize_t got = ::recv(link.game, piece.data(), piece.size(), 0);
            if (got <= 0) return {};
            head.append(piece.data(), static_cast<size_t>(got));
        }
        return head;
    }

    static Asked askedBy(const std::string& head) {
        Asked asked;
        const size_t pathAt = head.find(' ') + 1, pathEnd = head.find_first_of(" ?", pathAt);
        asked.path = head.substr(pathAt, pathEnd - pathAt);
        std::string lower = head.substr(0, head.find("\r\n\r\n") + 2);
        std::ranges::transform(lower, lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        const auto header = [&](const std::string& name) {
            const size_t at = lower.find("\r\n" + name + ":");
            if (at == lower.npos) return std::string();
            const size_t from = lower.find_first_not_of(' ', at + name.size() + 3);
            return head.substr(from, lower.find("\r\n", from) - from);
        };
        asked.range = header("range");
        asked.ifRange = header("if-range");
        return asked;
    }

    /// Carries one connection: its request, which it notes and may answer itself, and then its bytes both ways.
    void carry(std::stop_token stop, Link& link) {
        const std::string head = headOf(stop, link);
        if (head.empty()) return;
        const Asked asked = askedBy(head);
        std::string reply;
        {
            const std::scoped_lock lock(mutex_);
            asked_.push_back(asked);
            if (!inPlace_.empty() && asked.path == inPlacePath_) reply = inPlace_;
        }
        if (!reply.empty()) {
            ++answeredInPlace_;
            carried_ += static_cast<int64_t>(reply.size());
            ::send(link.game, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(link.game, SHUT_WR);
            return;
        }
        link.service = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{.sin_family = AF_INET,
                       .sin_port = htons(static_cast<uint16_t>(servicePort_.load())),
                       .sin_addr = {htonl(INADDR_LOOPBACK)}};
        // A service that is not there refuses the game as it would refuse it.
        if (::connect(link.service, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
            return void(::shutdown(link.game, SHUT_RDWR));
        if (::send(link.service, head.data(), head.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(head.size())) return;
        std::string piece(16 << 10, '\0');
        // A side that has closed is heard no more; the link ends once both have.
        pollfd sides[] = {{.fd = link.game, .events = POLLIN}, {.fd = link.service, .events = POLLIN}};
        while (!stop.stop_requested() && (sides[0].fd >= 0 || sides[1].fd >= 0)) {
            if (link.dead) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (::poll(sides, 2, 20) <= 0) continue;
            for (int side = 0; side < 2; ++side) {
                if (sides[side].fd < 0 || sides[side].revents == 0) continue;
                const int from = side == 0 ? link.game : link.service, to = side == 0 ? link.service : link.game;
                const ssize_t got = ::recv(from, piece.data(), piece.size(), 0);
                if (got <= 0) {
                    ::shutdown(to, SHUT_WR);
                    sides[side].fd = -1;
                    continue;
                }
                if (::send(to, piece.data(), static_cast<size_t>(got), MSG_NOSIGNAL) != got) return;
                if (side == 0) continue;
                if ((carried_ += got) < outageAt_) continue;
                const std::scoped_lock lock(mutex_);
                if (triesLeft_ <= 0 || outage_) continue;
                outage_ = hadOutage_ = true;
                outageAt_ = std::numeric_limits<int64_t>::max();
                for (auto& open : links_) open->dead = true;
            }
        }
    }

    std::atomic<int> servicePort_;
    int listening_ = -1, port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Link>> links_;
    std::vector<Asked> asked_;
    std::string inPlacePath_, inPlace_;
    std::atomic<int64_t> carried_ = 0, outageAt_ = std::numeric_limits<int64_t>::max();
    std::atomic<int> triesLeft_ = 0, answeredInPlace_ = 0;
    std::atomic<bool> outage_ = false, hadOutage_ = false;
    std::jthread accepting_;
};

/// The hall, whose update host is reached through the relay, with the silence that tells a stall shortened to a
/// second, and the tries that the relay's outage lets pass none of, so that an outage of six stalls lasts seconds.
class ResumedDownload : public support::RunningGame {
protected:
    /// The module's size is none of what these tests check: the game and its service run on the small one's content.
    ResumedDownload()
        : RunningGame(Setup{.variant = "hall", .resources = support::smallModuleContent("hall").string()}) {}
    void SetUp() override {
        RunningGame::SetUp();
        makeModulePackages();
        relay = std::make_unique<Relay>(std::stoi(service().address().substr(service().address().rfind(':') + 1)));
        settings::set(settings::kUpdateHost, relay->address());
        engine::HttpClient::limitTimeouts(1);
        play("wait 10\ntap Button_dl\nwait 5\ntap com.example.lanternmarch/Image\nwait 10");
    }
    void TearDown() override {
        engine::HttpClient::limitTimeouts(0);
        RunningGame::TearDown();
    }

    static fs::path folder() { return AutoUpdateWorker::moduleFolder(kModule); }

    std::unique_ptr<Relay> relay;
};

constexpr int kTriesInTheOutage = 5;

// The network passes nothing once half of the module has come, for five tries of the game: the hall tells the player
// that the network stopped and that the download goes on by itself, and it goes on from where it stopped as the network
// comes back, and installs the module, the network having carried no more than the package and what was in flight.
// On the last main the download waited out its read time-out, said that it failed, and a new one began at byte 0.
TEST_F(ResumedDownload, AnOutageMidwayIsToldAndTheDownloadGoesOnFromWhereItStopped) {
    const Json announced = hall_test::announcementAt(service().address());
    const int64_t size = announced.value("size_2", int64_t{0});
    ASSERT_GT(size, 1 << 20);
    relay->arm(size / 2, kTriesInTheOutage);
    play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5");
    play("wait-for text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"");
    EXPECT_TRUE(relay->inOutage());
    shot("hall-download-stalled");
    play("wait-for text Start");
    EXPECT_FALSE(relay->inOutage());
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_TRUE(fs::exists(folder() / "GameResources/function.txt"));
    // The replies' heads and the check's answers beside the package.
    EXPECT_LE(relay->carried(), size + (64 << 10));

    const auto asked = service().received(announced.value("file_2", ""));
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.front().header("range"), "");
    EXPECT_TRUE(asked.back().header("range").starts_with("bytes=")) << asked.back().header("range");
    EXPECT_NE(asked.back().header("range"), "bytes=0-");
    EXPECT_EQ(asked.back().header("if-range"), "\"" + announced.value("sha256_2", "") + "\"");
}

// Once the network is back from its outage, the service has no place for the rest of the download for a few tries:
// the hall tells the player that the service is busy, not that the network stopped, and the download goes on by itself
// from its part once the service has a place, and installs the module.
TEST_F(ResumedDownload, AServiceTooBusyForTheRestIsToldAsBusyAndTheDownloadGoesOnFromItsPart) {
    const Json announced = hall_test::announcementAt(service().address());
    const int64_t size = announced.value("size_2", int64_t{0});
    const std::string path = announced.value("file_2", "");
    relay->arm(size / 2, 1);
    play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5");
    play("wait-for text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"");
    auto busyAnswers = std::make_shared<std::atomic<int>>(0);
    service().setHandler(path, [busyAnswers](service::Call&) {
        ++*busyAnswers;
        service::Reply busy(Json{{"message", "too many downloads at once"}});
        busy.status = 503;
        return busy;
    });
    play("wait-for text \"" + LL(AutoUpdateWorker::kBusyGoesOnKey) + "\"");
    EXPECT_GE(busyAnswers->load(), 1);
    play("expect not text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"");
    shot("hall-download-busy");
    service().setHandler(path, {});
    play("wait-for text Start");
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_TRUE(fs::exists(folder() / "GameResources/function.txt"));
    const auto asked = service().received(path);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.back().header("range").starts_with("bytes=")) << asked.back().header("range");
    EXPECT_NE(asked.back().header("range"), "bytes=0-");
    EXPECT_LE(relay->carried(), size + (64 << 10));
}

// A download cut halfway whose package the service replaces while the network is out goes on under the digest of
// the part, which the new package does not have: the service sends the new one whole, which comes over the part once,
// however much larger than the old, and the hall, asking the update service again, installs the version
// that it now announces, whose digest came. On the last main a larger package came whole and was refused as longer
// than the old one, and the player's Download brought it whole again.
TEST_F(ResumedDownload, APackageThatChangedMeanwhileComesAgainWholeAndItsVersionInstalls) {
    play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5\nwait-for text Start");
    ASSERT_EQ(UserDefault::getInt(kModule), 1);

    struct Package {
        std::shared_ptr<const hall_test::MemoryFile> file;
        uintmax_t size = 0;
        std::string sha256, filler;
        int version = 0;
    };
    const auto make = [&](int version, size_t filler) {
        std::string bytes(filler, '\0');
        std::mt19937 draw(version);
        for (char& byte : bytes) byte = static_cast<char>(draw());
        const std::string archive = hall_test::folderArchive(folder(), {{"GameResources/next.bin", bytes}});
        EXPECT_FALSE(archive.empty());
        return Package{std::make_shared<const hall_test::MemoryFile>(archive), archive.size(), service::sha256(archive),
                       bytes, version};
    };
    auto served = std::make_shared<Package>();
    auto mutex = std::make_shared<std::mutex>();
    const auto now = [served, mutex] {
        const std::scoped_lock lock(*mutex);
        return *served;
    };
    service().setHandler("/checkupdate", [now](service::Call&) {
        const Package package = now();
        return service::Reply(Json{{"status", 100},
                                   {"patch_version", package.version},
                                   {"file_2", "/modules/next.zip"},
                                   {"size_2", package.size},
                                   {"sha256_2", package.sha256}});
    });
    service().setHandler("/modules/next.zip", [now](service::Call& call) {
        const Package package = now();
        return service::packageReply(call, package.file->path(), package.sha256);
    });

    // Larger than the old one by half again, and than the third again that the old one's check could have borne.
    const Package before = make(2, 4 << 20), after = make(3, 6 << 20);
    {
        const std::scoped_lock lock(*mutex);
        *served = before;
    }
    const int64_t carried = relay->carried();
    relay->arm(static_cast<int64_t>(before.size / 2), kTriesInTheOutage);
    play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5");
    play("wait-for text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"");
    {
        const std::scoped_lock lock(*mutex);
        *served = after;
    }
    // The button says Start all along, as version 1 is installed, until the first bytes come.
    play("wait-for not text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"\nwait-for text Start");
    EXPECT_EQ(UserDefault::getInt(kModule), 3);
    EXPECT_TRUE(readWhole(folder() / "GameResources/next.bin") == after.filler);
    const auto asked = service().received("/modules/next.zip");
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back().header("if-range"), "\"" + before.sha256 + "\"");
    // Half of the old package, the new one once, and the checks' answers and the replies' heads.
    EXPECT_LE(relay->carried() - carried, static_cast<int64_t>(before.size / 2 + after.size) + (64 << 10));
}

/// The module's content of the small hall, laid out for a service of its own whose module may change: the module's
/// files are links to the small hall's, or a copy of them in a folder in memory, and the rest is the small hall's own.
class HallResources {
public:
    HallResources() {
        const fs::path small = support::smallModuleContent("hall");
        fs::create_directories(path() / "modules");
        fs::create_directory_symlink(small / "GameResources", path() / "GameResources");
        hall_test::linkedCopy(small / "modules" / kModule, module());
    }
    fs::path path() const { return folder_.path() / "hall"; }
    fs::path module() const { return path() / "modules" / kModule; }

private:
    support::TempDir folder_;
};

/// The hall of the small module, as a player meets it against the service run as its own program on loopback: the
/// game's every call goes through the relay, its login as its download, and the silence that tells a stall is
/// shortened to a second.
class DownloadPastTheStall : public support::RunningGame {
protected:
    DownloadPastTheStall()
        : RunningGame(
              Setup{.variant = "hall", .launch = false, .resources = support::smallModuleContent("hall").string()}) {}
    void SetUp() override {
        // The module's files are links to the small hall's, as they stand: its package is the small hall's.
        support::linkModulePackages(support::smallModuleContent("hall"), serviceData.path());
        program = std::make_unique<support::ServiceProgram>(serviceData.path(), resources.path());
        ASSERT_FALSE(program->address().empty()) << "the service printed no address";
        relay = std::make_unique<Relay>(portOf(program->address()));
        ::setenv("QVGAME_API_HOST", relay->address().c_str(), 1);
        engine::HttpClient::limitTimeouts(1);
        launch();
        play("wait 10\ntap Button_dl\nwait 5\ntap com.example.lanternmarch/Image\nwait 10");
    }
    void TearDown() override {
        engine::HttpClient::limitTimeouts(0);
        ::unsetenv("QVGAME_API_HOST");
        RunningGame::TearDown();
    }

    static int portOf(const std::string& address) { return std::stoi(address.substr(address.rfind(':') + 1)); }
    static fs::path folder() { return AutoUpdateWorker::moduleFolder(kModule); }

    /// Cuts the download halfway, plays `meanwhile` while the network passes nothing, and lets the download go on:
    /// it goes on from its part and installs the module, the network having carried at most the package and a third
    /// again.
    void goesOnFromItsPart(const std::function<void(const std::string& path)>& meanwhile) {
        const Json announced = hall_test::announcementAt(program->address());
        const int64_t size = announced.value("size_2", int64_t{0});
        const std::string path = announced.value("file_2", "");
        ASSERT_GT(size, 1 << 20);
        relay->arm(size / 2, std::numeric_limits<int>::max());
        play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5");
        play("wait-for text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"");
        meanwhile(path);
        play("wait-for text Start");
        EXPECT_EQ(UserDefault::getInt(kModule), 1);
        EXPECT_TRUE(fs::exists(folder() / "GameResources/function.txt"));
        EXPECT_LE(relay->carried(), size + size / 3);
        const auto asked = relay->asked(path);
        ASSERT_GE(asked.size(), 2u);
        EXPECT_TRUE(asked.back().range.starts_with("bytes=")) << asked.back().range;
        EXPECT_NE(asked.back().range, "bytes=0-");
        EXPECT_EQ(asked.back().ifRange, "\"" + announced.value("sha256_2", "") + "\"");
    }

    /// While the network passes again, the relay answers the package's requests with `reply` for a few tries, with
    /// these header lines beside its own.
    void answeredInItsPlace(const std::string& path, const std::string& type, const std::string& body,
                            const std::string& headers = {}) {
        relay->answerInPlace(path, fmt::format("HTTP/1.1 200 OK\r\nContent-Type: {}\r\nContent-Length: {}\r\n"
                                               "{}Connection: close\r\n\r\n{}",
                                               type, body.size(), headers, body));
        relay->pass();
        for (int look = 0; look < 600 && relay->answeredInPlace() < 2; ++look) play("wait 5");
        EXPECT_GE(relay->answeredInPlace(), 2);
        relay->answerInPlace(path, {});
    }

    const HallResources resources;
    const support::TempDir serviceData;
    std::unique_ptr<support::ServiceProgram> program;
    std::unique_ptr<Relay> relay;
};

// A portal's page, as a network that is not yet the internet answers with status 200, or JSON of another shape, met
// as the download goes on, is no package: the part stays, the download goes on by itself once the package answers,
// and installs. On a main before the page was written over the part, and the download began again from byte 0; on
// the last, a page under an ETag of its own, as a web server tags every file that it serves, still was.
TEST_F(DownloadPastTheStall, AfterAPortalsPage) {
    goesOnFromItsPart([&](const std::string& path) {
        answeredInItsPlace(path, "text/html",
                           "<html><head><title>Wi-Fi</title></head><body>Log in to use the network</body></html>");
    });
}

TEST_F(DownloadPastTheStall, AfterAPortalsPageUnderATagOfItsOwn) {
    goesOnFromItsPart([&](const std::string& path) {
        answeredInItsPlace(path, "text/html",
                           "<html><head><title>Wi-Fi</title></head><body>Log in to use the network</body></html>",
                           "ETag: \"5e8c-63a1f2b0\"\r\nLast-Modified: Mon, 04 Jan 2027 06:00:00 GMT\r\n");
    });
}

TEST_F(DownloadPastTheStall, AfterJsonOfAnotherShape) {
    goesOnFromItsPart([&](const std::string& path) {
        answeredInItsPlace(path, "application/json", Json{{"code", 1}, {"gameList", Json::array()}}.dump());
    });
}

// The module's panel closed while the download waits for the network gives the download up and keeps its part: the
// player's Download, once the panel is open again, goes on from it. On the last main the close deleted the part, right
// after the screen said that the download goes on by itself, and the download came whole again.
TEST_F(DownloadPastTheStall, AfterThePanelIsClosedDuringTheStall) {
    goesOnFromItsPart([&](const std::string&) {
        play("tap Button_2\nwait 5");
        relay->pass();
        play(
            "tap com.example.lanternmarch/Image\nwait 10\ntap Button_1\nwait-for text \"The update is\"\ntap text "
            "Download\nwait 5");
    });
}

// A download cut halfway whose module the service replaces with a larger one while the network is out, the service
// started again on it, goes on under the digest of the part, which the new package does not have: the service sends
// the new one whole, which comes over the part once, however much larger than the old, and installs. On the last
// main a larger package came whole and was refused as longer than the old one, and the player's Download brought it
// whole again.
TEST_F(DownloadPastTheStall, APackageThatChangedMeanwhileComesOnceWholeAndInstalls) {
    const Json before = hall_test::announcementAt(program->address());
    const int64_t size = before.value("size_2", int64_t{0});
    const std::string path = before.value("file_2", "");
    ASSERT_GT(size, 1 << 20);
    relay->arm(size / 2, std::numeric_limits<int>::max());
    play("tap Button_1\nwait-for text \"The update is\"\ntap text Download\nwait 5");
    play("wait-for text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"");

    // Larger than the old one by half again, past the third again that the old one's length could have borne.
    std::string added(static_cast<size_t>(size / 2), '\0');
    std::mt19937_64 draw(3);
    for (size_t at = 0; at + 8 <= added.size(); at += 8) {
        const uint64_t word = draw();
        std::memcpy(added.data() + at, &word, 8);
    }
    program->end(SIGTERM);
    std::ofstream(resources.module() / "GameResources/next.bin", std::ios::binary) << added;
    program = std::make_unique<support::ServiceProgram>(serviceData.path(), resources.path());
    ASSERT_FALSE(program->address().empty()) << "the service printed no address";
    const Json after = hall_test::announcementAt(program->address());
    const int64_t newSize = after.value("size_2", int64_t{0});
    ASSERT_GT(newSize, size + size / 3);
    relay->reach(portOf(program->address()));
    relay->pass();

    play("wait-for not text \"" + LL(AutoUpdateWorker::kStalledKey) + "\"\nwait-for text Start");
    EXPECT_EQ(UserDefault::getInt(kModule), 1);
    EXPECT_TRUE(readWhole(folder() / "GameResources/next.bin") == added);
    const auto asked = relay->asked(path);
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back().ifRange, "\"" + before.value("sha256_2", "") + "\"");
    // Half of the old package, the new one once, and the checks' answers and the replies' heads.
    EXPECT_LE(relay->carried(), size / 2 + newSize + (256 << 10));
}

/// The most frames that a wait of a download may take, as many as the machine needs to carry the module's bytes.
constexpr int kFramesOfADownload = 2'000'000;

/// The game's own program on a data folder of its own, started again as a player starts it, against a service of the
/// test's that is its update host too, reached through a relay of its own for each start.
class DownloadAcrossARestart : public testing::Test {
protected:
    DownloadAcrossARestart() {
        EXPECT_TRUE(host.start()) << host.fault();
        support::linkModulePackages(support::smallModuleContent("hall"), hostData.path());
        host.makeModulePackages();
        // The silence that tells a stall is shortened to a second in the program too, as it takes the test's own.
        engine::HttpClient::limitTimeouts(1);
    }
    ~DownloadAcrossARestart() override { engine::HttpClient::limitTimeouts(0); }

    int hostPort() const { return std::stoi(host.address().substr(host.address().rfind(':') + 1)); }
    /// A download's waits last as long as its bytes take: a busy machine moves them in more frames than an idle one.
    static void run(const fs::path& data, const Relay& relay, const std::string& steps) {
        const support::GameRun run =
            support::runGame("hall", data, "patience " + std::to_string(kFramesOfADownload) + "\n" + steps,
                             relay.address(), support::smallModuleContent("hall"));
        ASSERT_TRUE(run.passed) << run.output;
    }
    /// The parts that the downloads' folder holds.
    static std::vector<fs::path> parts(const fs::path& data) {
        std::vector<fs::path> found;
        const fs::path folder = data / "games/.download";
        if (fs::is_directory(folder))
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().extension() == ".part") found.push_back(entry.path());
        return found;
    }

    support::TempDir hostData;
    // The module's size is none of what these tests check: the host offers the small one, and the game starts on it.
    service::Service host{{hostData.path(), support::smallModuleContent("hall"), service::gameSecrets()}};
};

/// From the hall's start to the module's Download, at the first start and at a later one, once the player has taken
/// the agreement.
const std::string kToTheDownload =
    "wait 10\ntap com.example.lanternmarch/Image\nwait 10\ntap Button_1\nwait-for text "
    "Download\ntap text Download\n";
const std::string kFirstDownload = "wait 10\ntap Button_dl\nwait 5\n" + kToTheDownload;
/// The hall's words of the network that stopped, as the program that is no process of the test's shows them.
constexpr const char* kStalledWords = "The network has stopped.";

// A download cut halfway, the game killed while the network passes nothing: the next start keeps the part, named by
// the package's digest, and the download goes on from it with a range of the rest and installs the module, whose
// digest is checked whole. A part damaged meanwhile installs nothing and goes, and the download that the player starts
// again comes whole and installs. On the last main the start emptied the downloads' folder, and the download came
// whole.
TEST_F(DownloadAcrossARestart, GoesOnFromItsPartAndInstallsOnlyWithItsDigest) {
    const Json announced = hall_test::announcementAt(host.address());
    const int64_t size = announced.value("size_2", int64_t{0});
    const std::string path = announced.value("file_2", ""), digest = announced.value("sha256_2", "");
    ASSERT_GT(size, 1 << 20);
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "the part damaged" : "the part kept");
        const support::TempDir data;
        const fs::path installed = data.path() / "games" / kModule / "GameResources/function.txt";
        {
            Relay cut(hostPort());
            cut.arm(size / 2, std::numeric_limits<int>::max());
            run(data.path(), cut, kFirstDownload + "wait-for text \"" + kStalledWords + "\"\nkill");
        }
        const std::vector<fs::path> kept = parts(data.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].filename().string(), fmt::format("{}-{}.zip.part", kModule, digest));
        const auto partSize = static_cast<int64_t>(fs::file_size(kept[0]));
        ASSERT_GT(partSize, 0);
        ASSERT_LT(partSize, size);
        if (damaged) {
            std::string bytes = readWhole(kept[0]);
            bytes[bytes.size() / 2] ^= 0x5a;
            std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << bytes;
        }

        const size_t askedBefore = host.received(path).size();
        Relay rest(hostPort());
        if (damaged) {
            run(data.path(), rest, kToTheDownload + "wait-for errorMessage");
            EXPECT_FALSE(fs::exists(installed)) << "installed with another digest";
            EXPECT_TRUE(parts(data.path()).empty()) << "the part that came to another digest, kept";
        }
        run(data.path(), rest, kToTheDownload + "wait-for text Start");
        EXPECT_TRUE(fs::exists(installed));
        const auto asked = host.received(path);
        ASSERT_GT(asked.size(), askedBefore);
        EXPECT_EQ(asked[askedBefore].header("range"), fmt::format("bytes={}-", partSize));
        EXPECT_EQ(asked[askedBefore].header("if-range"), "\"" + digest + "\"");
        if (damaged) {
            EXPECT_EQ(asked.back().header("range"), "") << "the download started again, whole";
        } else {
            EXPECT_LE(rest.carried(), size - partSize + (256 << 10)) << "more than the rest";
        }
    }
}

}  // namespace
