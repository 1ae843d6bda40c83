#include <fmt/format.h>
#include <gmock/gmock.h>
#include <httplib.h>
#include <sys/resource.h>
#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>

#include "platform/engine/net/Downloader.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/system/TaskPool.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/engine/system/ZipReader.h"
#include "platform/host/AnalyticsSink.h"
#include "support/Paths.h"
#include "support/WaitUntil.h"

namespace engine {
namespace {

using testing::ElementsAre;

class System : public testing::Test {
protected:
    System() {
        FileUtils::setResourceRoot(dir.path());
        FileUtils::setWritablePath(dir.path() / "data");
    }

    static void settle() {
        MainThread::waitForBackgroundWork();
        MainThread::drain();
    }

    std::string archiveWith(const char* entry) const {
        const std::string path = dir.path() / "archive.zip";
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        zip_file_add(archive, entry, zip_source_buffer(archive, "inside", 6, 0), 0);
        zip_close(archive);
        return path;
    }

    support::TempDir dir;
};

TEST_F(System, FrontSearchPathsWinAlsoOverAnEarlierLookUp) {
    dir.write("packaged/a.txt", "old");
    dir.write("data/patch/a.txt", "new");
    FileUtils::addSearchPath("packaged");
    EXPECT_EQ(FileUtils::readText("a.txt"), "old");
    FileUtils::addSearchPath(FileUtils::getWritablePath() + "patch", true);
    EXPECT_EQ(FileUtils::readText("a.txt"), "new");
    EXPECT_FALSE(FileUtils::readText("packaged"));
}

TEST_F(System, FoldersThatAppearAfterALookUpAreSearched) {
    dir.write("packaged/json/a.json", "packaged");
    FileUtils::addSearchPath("packaged");
    FileUtils::addSearchPath(FileUtils::getWritablePath() + "patch", true);
    EXPECT_EQ(FileUtils::readText("json/a.json"), "packaged");
    EXPECT_FALSE(FileUtils::isFileExist("json/b.json"));
    EXPECT_FALSE(FileUtils::isDirectoryExist("json/more"));

    // Into a folder that was already there, a new file needs nothing more.
    dir.write("packaged/json/b.json", "packaged");
    EXPECT_EQ(FileUtils::readText("json/b.json"), "packaged");
    // The game's own writes make their folders known at once.
    ASSERT_TRUE(FileUtils::writeFile(FileUtils::getWritablePath() + "patch/json/a.json", std::string_view("patched")));
    EXPECT_EQ(FileUtils::readText("json/a.json"), "patched");
    ASSERT_TRUE(FileUtils::createDirectory(dir.path() / "packaged/json/more"));
    EXPECT_TRUE(FileUtils::isDirectoryExist("json/more"));
    // A folder made by other means is seen once the look-ups are forgotten.
    EXPECT_FALSE(FileUtils::readText("img/c.png"));
    dir.write("packaged/img/c.png", "picture");
    FileUtils::purgeCachedEntries();
    EXPECT_EQ(FileUtils::readText("img/c.png"), "picture");
}

TEST_F(System, AWriteThatRunsOutOfRoomKeepsTheOldFile) {
    const std::string path = dir.write("data/save", "precious");
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit tiny{16, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool written = FileUtils::writeFile(path, std::string(100, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileUtils::readText(path), "precious");
    EXPECT_THAT(FileUtils::listFiles(dir.path() / "data"), ElementsAre("save"));
}

TEST_F(System, SettingsSurviveAReload) {
    UserDefault::setString("name", "<青山> & co");
    UserDefault::setInt("count", -7);
    UserDefault::reload();
    EXPECT_EQ(UserDefault::getString("name"), "<青山> & co");
    EXPECT_EQ(UserDefault::getInt("count"), -7);
    EXPECT_TRUE(UserDefault::getBool("absent", true));
}

// The desktop's device id is the key of the game's encrypted stores: settings that are lost or damaged keep it, as a
// phone's own id outlives them, so that the stores still open.
TEST_F(System, TheDeviceIdOutlivesDamagedSettings) {
    const std::string id = host::AnalyticsSink::current().deviceId();
    ASSERT_FALSE(id.empty());
    for (const char* settings : {"<plist><dict><key>devi", ""}) {
        std::ofstream(dir.path() / "data" / "settings.plist", std::ios::trunc) << settings;
        UserDefault::reload();
        EXPECT_EQ(host::AnalyticsSink::current().deviceId(), id);
    }
}

// A byte changed in the id leaves the settings a whole document: their check finds it, so that they are heard of as
// damaged, with the changed bytes there to be set aside, and the id of the copy stands, which the copy keeps.
TEST_F(System, ADeviceIdChangedInTheSettingsIsNeitherUsedNorCopied) {
    const std::string id = host::AnalyticsSink::current().deviceId();
    const std::filesystem::path settings = dir.path() / "data" / "settings.plist";
    const std::string written = FileUtils::readText(settings).value();
    const size_t at = written.find(id);
    ASSERT_NE(at, std::string::npos);
    std::vector<std::pair<std::string, std::optional<std::string>>> heard;
    UserDefault::onDamaged([&](const std::string& file) { heard.emplace_back(file, FileUtils::readText(file)); });
    for (const char changed : {'Z', static_cast<char>(id[3] == 'a' ? 'b' : 'a')}) {
        std::string damaged = written;
        damaged[at + 3] = changed;
        std::ofstream(settings, std::ios::trunc) << damaged;
        heard.clear();
        UserDefault::reload();
        EXPECT_EQ(host::AnalyticsSink::current().deviceId(), id) << changed;
        EXPECT_THAT(heard, ElementsAre(std::pair(settings.string(), std::optional(damaged))))
            << "the damaged bytes, to be set aside";
        EXPECT_EQ(FileUtils::readText(dir.path() / "data" / "device_id"), id);
        std::ofstream(settings, std::ios::trunc) << written;
    }
    UserDefault::onDamaged(nullptr);
}

TEST_F(System, AnArchiveMayNotLeaveItsFolder) {
    for (const char* entry : {"../out", "a/../../out", "/etc/out", "..\\out"})
        EXPECT_FALSE(ZipReader::open(archiveWith(entry))) << entry;
    ASSERT_TRUE(ZipReader::open(archiveWith("a/b..c"))->extractTo(dir.path() / "unpacked"));
    EXPECT_EQ(FileUtils::readText("unpacked/a/b..c"), "inside");
}

TEST_F(System, CompletionsArriveInTheOrderAskedFor) {
    std::vector<int> order;
    TaskPool::enqueue([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }, [&] { order.push_back(1); });
    TaskPool::enqueue([] {}, [&] { order.push_back(2); });
    settle();
    EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(System, EveryRequestIsAnsweredOnceAndOnlyWholeDownloadsAreKept) {
    httplib::Server server;
    server.Post("/echo",
                [](const auto& in, auto& out) { out.set_content(in.get_header_value("x") + in.body, "text/plain"); });
    server.Get("/file", [](const auto&, auto& out) { out.set_content("new", "text/plain"); });
    // Silent until the client has given up, however late a loaded machine times it out.
    std::mutex mutex;
    std::condition_variable changed;
    bool givenUp = false;
    server.Get("/silent", [&](const auto&, auto&) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return givenUp; });
    });
    const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    const std::jthread listener([&] { server.listen_after_bind(); });

    std::vector<std::string> heard;
    const auto hear = [&](const HttpResponse& reply) { heard.push_back(std::to_string(reply.code) + reply.body); };
    const std::string kept = dir.write("kept", "old");
    const std::string replaced = dir.write("replaced", "old");
    HttpClient::send({HttpRequest::Method::Post, host + "/echo", "b", {"x: a"}}, hear);
    HttpClient::send({.url = host + "/silent", .readTimeoutSeconds = 1}, hear);
    HttpClient::send({.url = "file://" + kept}, hear);
    Downloader::download(host + "/absent", kept,
                         [&](const std::string& error, const HttpResponse&) { heard.push_back(error); });
    Downloader::download(host + "/file", replaced,
                         [&](const std::string& error, const HttpResponse&) { heard.push_back(error); });
    EXPECT_TRUE(heard.empty());
    settle();
    settle();
    {
        const std::scoped_lock lock(mutex);
        givenUp = true;
    }
    changed.notify_all();
    server.stop();

    EXPECT_THAT(heard, ElementsAre("200ab", "0", "0", "HTTP 404", ""));
    EXPECT_EQ(FileUtils::readText(kept), "old");
    EXPECT_EQ(FileUtils::readText(replaced), "new");
}

/// The most memory that this process has held resident since the last reset, as the kernel counts it.
int64_t peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A module's package may hold an entry of hundreds of megabytes: it goes to its file as it is inflated, never whole
// in memory, and one whose bytes do not match the archive's checksum leaves no file.
TEST_F(System, AnArchiveIsUnpackedAPieceAtATimeAndADamagedEntryLeavesNoFile) {
    constexpr size_t kLarge = size_t{128} << 20;
    const std::string path = dir.path() / "large.zip";
    {
        // The entry is packed from a file, a piece at a time, so that the peak before the unpacking holds none of it
        // even where the peak cannot be reset.
        const std::string source = dir.path() / "entry.bin";
        std::ofstream out(source, std::ios::binary);
        const std::string piece(size_t{1} << 20, 'm');
        for (size_t written = 0; written < kLarge; written += piece.size()) out << piece;
        out.close();
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        zip_file_add(archive, "big/entry.bin", zip_source_file(archive, source.c_str(), 0, -1), 0);
        ASSERT_EQ(zip_close(archive), 0);
        std::filesystem::remove(source);
    }
    resetPeakResident();
    const int64_t before = peakResidentBytes();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(ZipReader::open(path)->extractTo(dir.path() / "unpacked"));
    const int64_t grown = peakResidentBytes() - before;
    std::printf("unpacking an entry of %zu MiB added %lld KiB to the peak resident memory\n", kLarge >> 20,
                static_cast<long long>(grown >> 10));
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "unpacked/big/entry.bin"), kLarge);
    EXPECT_LT(grown, int64_t{16} << 20);

    // A stored entry, whose bytes lie in the archive as they are: one of them flipped fails the checksum.
    const std::string stored = dir.path() / "stored.zip";
    zip_t* archive = zip_open(stored.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    const std::string text(4000, 's');
    const zip_int64_t index = zip_file_add(archive, "entry.txt", zip_source_buffer(archive, text.data(), 4000, 0), 0);
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    ASSERT_EQ(zip_close(archive), 0);
    std::string bytes = *FileUtils::readText(stored);
    bytes[bytes.find(text) + 2000] = 't';
    ASSERT_TRUE(FileUtils::writeFile(stored, bytes));
    EXPECT_FALSE(ZipReader::open(stored)->extractTo(dir.path() / "damaged"));
    EXPECT_TRUE(FileUtils::listFiles(dir.path() / "damaged").empty());
}

TEST_F(System, ADownloadGoesToItsFilePieceByPieceAndStopsAtItsLimitOrWhenGivenUp) {
    httplib::Server server;
    const std::string body(300'000, 'q');
    server.Get("/file", [&](const auto&, auto& out) { out.set_content(body, "application/zip"); });
    // Sends for as long as the other end listens, as a host that trickles.
    server.Get("/trickle", [](const auto&, auto& out) {
        out.set_chunked_content_provider("application/zip", [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return sink.write("0123456789", 10);
        });
    });
    // Refusals: the service's words, and a page far longer than any refusal's words.
    server.Get("/refused", [](const auto&, auto& out) {
        out.status = 403;
        out.set_content(R"({"message":"unknown token"})", "application/json");
    });
    const std::string page(1'000'000, 'p');
    server.Get("/page", [&](const auto&, auto& out) {
        out.status = 502;
        out.set_content(page, "text/html");
    });
    const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    const std::jthread listener([&] { server.listen_after_bind(); });

    std::vector<std::string> heard;
    const auto hear = [&](const std::string& error, const HttpResponse&) { heard.push_back(error); };
    auto seen = std::make_shared<std::string>();
    const std::string whole = (dir.path() / "whole").string(), longer = (dir.path() / "longer").string(),
                      given = (dir.path() / "given").string();
    Downloader::download(host + "/file", whole, hear, {},
                         {.maxBytes = std::ssize(body), .onBytes = [seen](std::string_view bytes) { *seen += bytes; }});
    Downloader::download(host + "/file", longer, hear, {}, {.maxBytes = std::ssize(body) - 1});
    auto cancelled = std::make_shared<Cancellation>();
    auto trickled = std::make_shared<std::atomic<int64_t>>(0);
    Downloader::download(host + "/trickle", given, hear, {},
                         {.onBytes =
                              [cancelled, trickled](std::string_view bytes) {
                                  // The player gives up once some of it has come.
                                  if ((*trickled += std::ssize(bytes)) >= 50) cancelled->cancel();
                              },
                          .cancelled = cancelled});
    // A refusal is no part of the file: its body is the answer's, whole or as far as a refusal's is kept, and its
    // status with it; the file is not written, and no byte of it is seen or counted as progress.
    std::vector<HttpResponse> refusals;
    auto refusedBytes = std::make_shared<std::atomic<int64_t>>(0);
    int64_t progressed = 0;
    const std::string refused = (dir.path() / "refused").string();
    for (const char* path : {"/refused", "/page"})
        Downloader::download(
            host + path, refused, [&](const std::string&, const HttpResponse& answer) { refusals.push_back(answer); },
            [&](int64_t received, int64_t) { progressed += received; },
            {.maxBytes = 10,
             .onBytes = [refusedBytes](std::string_view bytes) { *refusedBytes += std::ssize(bytes); }});
    settle();
    settle();
    server.stop();

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "");
    EXPECT_THAT(heard[1], testing::HasSubstr("longer than"));
    EXPECT_EQ(heard[2], "cancelled");
    EXPECT_EQ(*seen, body);
    EXPECT_EQ(FileUtils::readText(whole), body);
    for (const std::string& left : {longer, given, longer + ".part", given + ".part", whole + ".part"})
        EXPECT_FALSE(std::filesystem::exists(left)) << left;
    ASSERT_EQ(refusals.size(), 2u);
    std::ranges::sort(refusals, {}, &HttpResponse::code);
    EXPECT_EQ(refusals[0].code, 403);
    EXPECT_EQ(refusals[0].body, R"({"message":"unknown token"})");
    EXPECT_EQ(refusals[1].code, 502);
    EXPECT_TRUE(refusals[1].body.starts_with("ppp"));
    EXPECT_LT(refusals[1].body.size(), page.size());
    EXPECT_EQ(*refusedBytes, 0);
    EXPECT_EQ(progressed, 0);
    EXPECT_FALSE(std::filesystem::exists(refused));
    EXPECT_FALSE(std::filesystem::exists(refused + ".part"));
}

// A download that keeps its part goes on from the part's end under its tag, and the file comes whole with every byte
// seen once, in order, and counted as progress from the part on: where the host answers that range, and where it
// answers with the whole under a tag of the files' form, as one whose file has changed does, however much larger than
// the limit the new file is, or at the file's length under a tag of its own, as a host of files tags it. An answer
// that is not the file, a page without a tag or under a tag of its own, or another range, fails and leaves the part as
// it was. A download that the host cuts keeps what came for the next, and so does one given up. The last main wrote a
// page over the part, refused a larger new file as longer than the limit, and let the part go with a download given
// up or met by another range; then it wrote a page that a web server tagged over the part.
TEST_F(System, ADownloadGoesOnFromItsPartUnderItsTagOrComesWholeOverIt) {
    httplib::Server server;
    const std::string body = [] {
        std::string bytes(200'000, '\0');
        for (size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<char>('a' + at % 23);
        return bytes;
    }();
    std::vector<std::string> asked;
    std::mutex mutex;
    const std::string larger = body + body;
    // Answers the rest of the file from its "Range" as the service does, "/whole" the whole file under another tag,
    // "/larger" a file twice as long under another tag, "/hosted" the whole file under a tag of another form than the
    // files', "/page" a portal's page, "/tagged" one under a web server's tag, "/other" a range from another byte, and
    // "/cut" half of the file before it closes the connection.
    const auto answer = [&](const httplib::Request& in, httplib::Response& out) {
        {
            const std::scoped_lock lock(mutex);
            asked.push_back(in.get_header_value("Range") + " " + in.get_header_value("If-Range"));
        }
        const_cast<httplib::Request&>(in).ranges.clear();
        if (in.path == "/tagged") out.set_header("ETag", "W/\"5e8c-1b2c3d4e\"");
        if (in.path == "/page" || in.path == "/tagged")
            return out.set_content("<html><body>Log in to the network</body></html>", "text/html");
        const bool another = in.path == "/whole" || in.path == "/larger" || in.path == "/hosted";
        const std::string& file = in.path == "/larger" ? larger : body;
        out.set_header("ETag", in.path == "/hosted" ? "\"30d40-5f1a2b3c\"" : another ? "\"other\"" : "\"tag\"");
        size_t from = 0;
        if (!another && in.has_header("Range")) from = std::stoul(in.get_header_value("Range").substr(6));
        if (in.path == "/other" && from > 0) from -= 10;
        out.status = from > 0 ? 206 : 200;
        if (from > 0)
            out.set_header("Content-Range", fmt::format("bytes {}-{}/{}", from, file.size() - 1, file.size()));
        const bool cuts = in.path == "/cut";
        out.set_content_provider(file.size() - from, "application/zip",
                                 [&, from, cuts](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (cuts && offset >= file.size() / 2) return false;
                                     return sink.write(file.data() + from + offset,
                                                       std::min<size_t>(length, cuts ? 1000 : length));
                                 });
    };
    for (const char* path : {"/file", "/whole", "/larger", "/hosted", "/page", "/tagged", "/other", "/cut"})
        server.Get(path, answer);
    const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    const std::jthread listener([&] { server.listen_after_bind(); });

    const struct {
        const char* what;
        const char* path;
        /// What comes; none for a download that fails.
        const std::string* comes;
    } cases[] = {
        {"the rest", "/file", &body},
        {"the whole over the part", "/whole", &body},
        {"a larger file over the part", "/larger", &larger},
        {"the whole under a tag of another form", "/hosted", &body},
        {"a portal's page", "/page", nullptr},
        {"a portal's page under a tag of its own", "/tagged", nullptr},
        {"another range", "/other", nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string file = (dir.path() / "module.zip").string();
        ASSERT_TRUE(FileUtils::writeFile(file + ".part", body.substr(0, 80'000)));
        asked.clear();
        std::string error = "-", seen;
        std::vector<std::pair<int64_t, int64_t>> progress;
        Downloader::download(
            host + test.path, file, [&](const std::string& why, const HttpResponse&) { error = why; },
            [&](int64_t received, int64_t expected) { progress.emplace_back(received, expected); },
            {.maxBytes = std::ssize(body),
             .onBytes = [&seen](std::string_view bytes) { seen += bytes; },
             .resumeTag = "tag",
             // The files' tags are words.
             .namesTheFile = [](std::string_view tag) { return std::ranges::all_of(tag, ::isalpha); }});
        settle();
        settle();
        EXPECT_EQ(asked, std::vector<std::string>{"bytes=80000- \"tag\""});
        EXPECT_EQ(error, test.comes ? "" : Downloader::kNotTheFile);
        EXPECT_EQ(std::filesystem::exists(file), test.comes != nullptr);
        EXPECT_EQ(std::filesystem::exists(file + ".part"), !test.comes);
        if (!test.comes) {
            EXPECT_TRUE(*FileUtils::readText(file + ".part") == body.substr(0, 80'000));
            continue;
        }
        EXPECT_TRUE(*FileUtils::readText(file) == *test.comes);
        EXPECT_TRUE(seen == *test.comes) << seen.size() << " bytes seen";
        ASSERT_FALSE(progress.empty());
        EXPECT_GE(progress.front().first, test.path == std::string("/file") ? 80'000 : 0);
        for (const auto& [received, expected] : progress) EXPECT_EQ(expected, std::ssize(*test.comes));
        EXPECT_EQ(progress.back().first, std::ssize(*test.comes));
        std::filesystem::remove(file);
    }
    std::filesystem::remove((dir.path() / "module.zip.part"));

    // Cut by the host, what came is kept, and the next download asks for the rest; given up, the part stays.
    const std::string cut = (dir.path() / "cut.zip").string();
    std::string error = "-";
    const auto hear = [&](const std::string& why, const HttpResponse&) { error = why; };
    Downloader::download(host + "/cut", cut, hear, {}, {.maxBytes = std::ssize(body), .resumeTag = "tag"});
    settle();
    settle();
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(std::filesystem::exists(cut + ".part"));
    const auto kept = std::filesystem::file_size(cut + ".part");
    EXPECT_GT(kept, 0u);
    EXPECT_TRUE(*FileUtils::readText(cut + ".part") == body.substr(0, kept));
    asked.clear();
    Downloader::download(host + "/file", cut, hear, {}, {.maxBytes = std::ssize(body), .resumeTag = "tag"});
    settle();
    settle();
    EXPECT_EQ(error, "");
    EXPECT_EQ(asked, std::vector<std::string>{fmt::format("bytes={}- \"tag\"", kept)});
    EXPECT_TRUE(*FileUtils::readText(cut) == body);

    ASSERT_TRUE(FileUtils::writeFile(cut + "2.part", body.substr(0, 1000)));
    auto cancelled = std::make_shared<Cancellation>();
    cancelled->cancel();
    Downloader::download(host + "/cut", cut + "2", hear, {}, {.cancelled = cancelled, .resumeTag = "tag"});
    settle();
    settle();
    EXPECT_EQ(error, "cancelled");
    EXPECT_TRUE(*FileUtils::readText(cut + "2.part") == body.substr(0, 1000));
    server.stop();
}

TEST_F(System, AHeadlessWaitLetsGoOfATransferThatThePlayerMayGiveUpOnceItsPeerKeepsItWaiting) {
    httplib::Server server;
    std::mutex mutex;
    std::condition_variable changed;
    bool goOn = false;
    // Sends a first piece, then keeps the rest back until it is told to go on, however long a loaded machine takes to
    // come to that.
    server.Get("/held", [&](const auto&, auto& out) {
        out.set_chunked_content_provider("application/zip", [&](size_t offset, httplib::DataSink& sink) {
            if (offset > 0) {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return goOn; });
            }
            return sink.write("0123456789", 10);
        });
    });
    const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    const std::jthread listener([&] { server.listen_after_bind(); });

    std::vector<std::string> heard;
    bool otherWorkDone = false;
    auto cancelled = std::make_shared<Cancellation>();
    HttpClient::send({.url = host + "/held", .cancelled = cancelled},
                     [&](const HttpResponse& response) { heard.push_back(response.error); });
    MainThread::runInBackground([] { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); },
                                [&] { otherWorkDone = true; });
    settle();
    // The wait has ended with the transfer still out, though not before the other work.
    EXPECT_TRUE(otherWorkDone);
    EXPECT_TRUE(heard.empty());

    cancelled->cancel();
    {
        const std::scoped_lock lock(mutex);
        goOn = true;
    }
    changed.notify_all();
    support::waitUntil([&] { return !heard.empty(); }, std::chrono::milliseconds(10), [] { MainThread::drain(); });
    server.stop();
    EXPECT_THAT(heard, ElementsAre("cancelled"));
}

// A transfer whose peer sends nothing looks at its time-out only now and then; a cancel and the pool's shut-down end
// it at once. Its look here is longer than any run, so a transfer that met either only at its next look would hold
// the test until CTest ends it; the peer has its request all along and never answers it. The request is sent on to
// where the peer holds it, over the connection that its first answer came on, as no timer of a connection that is
// being made would end the wait sooner; its time-out to connect is as long as its silence's, as the library wakes the
// wait at it over a connection that it had already too.
TEST_F(System, ACancelOrTheShutDownEndsATransferWhosePeerIsSilentAtOnce) {
    HttpClient::lookAtSilenceEvery(std::chrono::hours(24));
    struct LookAgainEverySecond {
        ~LookAgainEverySecond() { HttpClient::lookAtSilenceEvery(std::chrono::seconds(1)); }
    } lookAgain;
    httplib::Server server;
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0;
    bool answer = false;
    server.Get("/silent", [&](const auto&, auto& out) {
        std::unique_lock lock(mutex);
        ++asked;
        changed.notify_all();
        changed.wait(lock, [&] { return answer; });
        out.set_content("late", "text/plain");
    });
    server.Get("/moved", [](const auto&, auto& out) { out.set_redirect("/silent"); });
    const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    const std::jthread listener([&] { server.listen_after_bind(); });
    const auto askedFor = [&](int times) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return asked == times; });
    };

    std::vector<std::string> heard;
    const auto hear = [&](const HttpResponse& response) { heard.push_back(response.error); };
    auto cancelled = std::make_shared<Cancellation>();
    HttpClient::send({.url = host + "/moved",
                      .connectTimeoutSeconds = 24 * 3600,
                      .readTimeoutSeconds = 24 * 3600,
                      .cancelled = cancelled},
                     hear);
    askedFor(1);
    cancelled->cancel();
    settle();
    EXPECT_THAT(heard, ElementsAre("cancelled"));

    // The pool's end forgets what the transfer would have answered.
    HttpClient::send({.url = host + "/moved", .connectTimeoutSeconds = 24 * 3600, .readTimeoutSeconds = 24 * 3600},
                     hear);
    askedFor(2);
    MainThread::shutDown();
    MainThread::drain();
    EXPECT_THAT(heard, ElementsAre("cancelled"));

    {
        const std::scoped_lock lock(mutex);
        EXPECT_FALSE(answer) << "the peer answered";
        answer = true;
    }
    changed.notify_all();
    server.stop();
}

// A request that its peer holds on purpose times out on the driven clock of a headless run, whose ticks go on
// meanwhile; the tick that moves the clock past its time-out waits for it, and ends it at once. Its look here is longer
// than any run, so a transfer that met its time-out only at its next look would hold the test until CTest ends it.
// The request is sent on to where the peer holds it, over the connection that its first answer came on, so that the
// transfer knows its connection as the hold begins; nor would the timer of its connection end the wait sooner.
TEST_F(System, AHeldRequestTimesOutAsTheDrivenClockPassesItsTimeOut) {
    HttpClient::lookAtSilenceEvery(std::chrono::hours(24));
    struct LookAgainEverySecond {
        ~LookAgainEverySecond() { HttpClient::lookAtSilenceEvery(std::chrono::seconds(1)); }
    } lookAgain;
    Clock::drive(1'750'000'000);
    httplib::Server server;
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool answer = false;
    server.Get("/held", [&](const httplib::Request& in, auto& out) {
        HttpClient::peerHolds(in.remote_port, in.local_port, true);
        std::unique_lock lock(mutex);
        holding = true;
        changed.notify_all();
        changed.wait(lock, [&] { return answer; });
        HttpClient::peerHolds(in.remote_port, in.local_port, false);
        out.set_content("late", "text/plain");
    });
    server.Get("/moved", [](const auto&, auto& out) { out.set_redirect("/held"); });
    const std::string host = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
    const std::jthread listener([&] { server.listen_after_bind(); });

    std::vector<std::string> heard;
    const int64_t sent = Clock::steadyMillis();
    HttpClient::send({.url = host + "/moved", .connectTimeoutSeconds = 24 * 3600, .readTimeoutSeconds = 1},
                     [&](const HttpResponse& response) { heard.push_back(response.error); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }
    // Until the clock reaches its time-out the ticks go on without it; the last of these leaves it short by a tick.
    while (Clock::steadyMillis() + 1000 / Clock::kTicksPerSecond + 1 < sent + 1000) {
        Clock::tick();
        settle();
    }
    EXPECT_TRUE(heard.empty());
    while (heard.empty()) {
        Clock::tick();
        settle();
    }
    EXPECT_THAT(heard, ElementsAre("timed out"));
    EXPECT_GE(Clock::steadyMillis(), sent + 1000);

    {
        const std::scoped_lock lock(mutex);
        answer = true;
    }
    changed.notify_all();
    server.stop();
}

TEST(Log, MasksSecretsInEveryNotation) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"token":"abc","id":7,"sign": "d1"})", R"({"token":"***","id":7,"sign": "***"})"},
        {R"({"message":"{\"sign\":\"d1\"}"})", R"({"message":"{\"sign\":\"***\"}"})"},
        {"playerToken=abc&round=3&validateCode=ff", "playerToken=***&round=3&validateCode=***"},
        {"calling 13912345678 at 1748865600", "calling *** at 1748865600"},
        {"no token was stored", "no token was stored"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(log::masked(line), expected);
}

TEST(Base64, MatchesThePublishedVectorsAndRefusesGarbage) {
    EXPECT_EQ(base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(base64Decode("Zm9v\nYg=="), Bytes({'f', 'o', 'o', 'b'}));
    EXPECT_FALSE(base64Decode("Zm9"));
    EXPECT_FALSE(base64Decode("Zm!v"));
}

TEST(Random, AFixedSeedAlsoFixesTheReseeding) {
    const auto rolls = [] {
        Random::fixSeed(5);
        Random::reseedFromClock();
        const int first = Random::next();
        Random::reseedFromClock();
        return std::pair(first, Random::next());
    };
    const auto once = rolls();
    EXPECT_EQ(once, rolls());
    EXPECT_NE(once.first, once.second);
}

TEST(Layers, ThePlatformKnowsNoGameAndTheGameNoSystemLibrary) {
    const std::regex systemHeader(R"(#include <(SDL|GLES|EGL|GL/|curl/|jni\.h).*)");
    const std::filesystem::path root = support::sourceDir() / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root);
        std::ifstream file(entry.path());
        for (std::string line; entry.is_regular_file() && std::getline(file, line);) {
            if (!line.starts_with("#include")) continue;
            if (name.starts_with("platform/")) {
                EXPECT_TRUE(line.starts_with("#include <") || line.starts_with("#include \"platform/"))
                    << name << ": " << line;
            } else if (!name.ends_with("NativeEntryPoints.cpp")) {
                EXPECT_FALSE(std::regex_match(line, systemHeader)) << name << ": " << line;
            }
        }
    }
}

}  // namespace
}  // namespace engine
