#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "service/Config.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Workers.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"
#include "support/Sanitizers.h"
#include "support/ServiceProgram.h"
#include "support/WaitUntil.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

/// Of a crowd as a browser left on a page and clients on a bad network make: connections that say nothing, and those
/// that send a request a byte at a time.
constexpr int kIdle = 100, kTrickling = 120;
/// One that sends more often than the server's read timeout, and so is never timed out.
constexpr auto kFastTrickle = std::chrono::milliseconds(200);
/// A day for each request, where a request of the game takes milliseconds: no deadline closes a trickler before the
/// test's time-out does.
constexpr std::chrono::milliseconds kDayForARequest = std::chrono::hours(24);

/// A socket connected to the service on loopback; closed with the object.
class Connection {
public:
    /// From `from`, an address of loopback; with a receive buffer of that many bytes, or the system's own.
    explicit Connection(int port, uint32_t from = INADDR_LOOPBACK, int receiveBuffer = 0)
        : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        if (receiveBuffer > 0) setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(from);
        const bool bound = ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = bound && ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection() { ::close(socket_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool connected() const { return connected_; }
    void send(std::string_view bytes) const { ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// Whether the service has closed it, as a reset of a client that sent on tells too.
    bool closedByPeer() const {
        char byte = 0;
        const ssize_t got = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return got == 0 || (got < 0 && errno == ECONNRESET);
    }
    /// Up to `most` bytes that have come, left to be received.
    std::string peek(size_t most) const {
        std::string bytes(most, '\0');
        const ssize_t got = ::recv(socket_, bytes.data(), most, MSG_PEEK | MSG_DONTWAIT);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes;
    }
    /// Up to `most` bytes, waiting for the first; none once the service has closed it. A hurried reader asks for a
    /// MiB and gets the few KiB that came: its buffer stays from one receive to the next, as a new one zeroed at each
    /// took most of a hurried download's time.
    std::string receive(size_t most) const {
        if (buffer_.size() < most) buffer_.resize(most);
        const ssize_t got = ::recv(socket_, buffer_.data(), most, 0);
        return buffer_.substr(0, got > 0 ? static_cast<size_t>(got) : 0);
    }

private:
    int socket_;
    bool connected_ = false;
    mutable std::string buffer_;
};

/// Connections that say nothing, and those that send a request a byte at a time, a byte each `trickle`. They stay
/// until the object goes.
class Crowd {
public:
    Crowd(int port, int idle, int trickling, std::chrono::milliseconds trickle) {
        for (int i = 0; i < idle + trickling; ++i) connections_.push_back(std::make_unique<Connection>(port));
        tricklers_ = std::span(connections_).subspan(static_cast<size_t>(idle));
        for (const auto& connection : tricklers_) connection->send("POST /vlogin2017 HT");
        trickler_ = std::jthread([this, trickle](std::stop_token stop) {
            for (auto next = Clock::now() + trickle; !stop.stop_requested();
                 std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
                if (Clock::now() < next) continue;
                for (const auto& connection : tricklers_) connection->send("T");
                next += trickle;
            }
        });
    }

    bool allConnected() const {
        return std::ranges::all_of(connections_, [](const auto& connection) { return connection->connected(); });
    }
    /// How many of those that trickle the service has closed.
    int tricklersClosed() const {
        return static_cast<int>(
            std::ranges::count_if(tricklers_, [](const auto& connection) { return connection->closedByPeer(); }));
    }

private:
    std::vector<std::unique_ptr<Connection>> connections_;
    std::span<const std::unique_ptr<Connection>> tricklers_;
    std::jthread trickler_;
};

int portOf(const std::string& address) {
    return std::stoi(address.substr(address.rfind(':') + 1));
}

std::string visitorLogin() {
    const std::string form = "qvid=1&visitorphone=";
    return form + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + form);
}

using Connections = support::ServiceFixture;

/// The fixture's service, whose connections have a day to send their requests whole: those that trickle them hold
/// their workers for longer than any test runs.
class PatientConnections : public support::ServiceFixture {
protected:
    PatientConnections() : ServiceFixture(kNow, kDayForARequest) {}
};

// Every one of them has a worker of its own, and so has the login. A service that queued the login behind them would
// answer it only once a worker was free, which none of the tricklers' ever is, and the test's time-out ends the wait.
TEST_F(PatientConnections, IdleAndTricklingClientsLeaveAnotherClientsLoginAnswered) {
    const Crowd crowd(portOf(service.address()), kIdle, kTrickling, kFastTrickle);
    ASSERT_TRUE(crowd.allConnected());
    // Before the idle ones are timed out, and after.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Answer login = post("/vlogin2017", visitorLogin());
        EXPECT_EQ(login.status, 200) << "attempt " << attempt;
        EXPECT_TRUE(login.body.is_object() && !login.body.value("token", "").empty()) << "attempt " << attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
}

// More clients than the service has workers send their requests a byte every half second, each byte within the
// timeout of a read: the service makes room for each new connection by closing the one that has read longest, so
// another client's call is still answered while they hold on. A service that let the login wait for a worker would
// answer it only once one was free, which none is before their deadline, a day away, and the test's time-out ends
// the wait.
TEST_F(PatientConnections, MoreTricklingClientsThanWorkersLeaveAnotherClientsLoginAnswered) {
    constexpr int kTricklers = 300;
    const Crowd crowd(portOf(service.address()), 0, kTricklers, std::chrono::milliseconds(500));
    ASSERT_TRUE(crowd.allConnected());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Answer login = post("/vlogin2017", visitorLogin());
        EXPECT_EQ(login.status, 200) << "attempt " << attempt;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

// Clients that send a byte of their requests every half second, each within the timeout of a read, more of them than
// the service has workers, are each closed once its request has taken longer than any whole request may: not one of
// them is left open, however late a busy machine closes them. A service without the deadline would never close them,
// and the test's time-out ends the wait.
TEST_F(Connections, TricklingClientsAreClosedPastTheDeadlineOfAWholeRequest) {
    constexpr int kTricklers = 300;
    const Crowd crowd(portOf(service.address()), 0, kTricklers, std::chrono::milliseconds(500));
    ASSERT_TRUE(crowd.allConnected());
    support::waitUntil([&] { return crowd.tricklersClosed() == kTricklers; }, std::chrono::milliseconds(100));
}

/// A server of two workers, as the service's are: "/held" is answered once the test lets it go, "/quick" at once.
/// It counts the connections that it has taken in, and those that a worker has begun to read. A connection has until
/// `deadline` to send its request whole.
class TwoWorkers {
public:
    explicit TwoWorkers(std::chrono::milliseconds patience,
                        std::chrono::milliseconds deadline = std::chrono::minutes(1)) {
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.new_task_queue = [this, patience, deadline] { return new Counted(*this, port_, patience, deadline); };
        server_.Post("/held", [this](const httplib::Request&, httplib::Response& response) {
            service::Workers::requestArrived();
            std::unique_lock lock(mutex_);
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            response.set_content("held", "text/plain");
        });
        server_.Post("/quick", [](const httplib::Request&, httplib::Response& response) {
            service::Workers::requestArrived();
            response.set_content("quick", "text/plain");
        });
        listener_ = std::jthread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TwoWorkers() {
        release();
        server_.stop();
    }

    int port() const { return port_; }
    std::string address() const { return fmt::format("http://127.0.0.1:{}", port_); }
    /// Waits until this many connections have been taken in, and this many calls of "/held" hold a worker.
    void waitFor(int taken, int held = 0) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return taken_ >= taken && held_ >= held; });
    }
    /// Waits until a worker has begun to read this many connections.
    void waitForRead(int read) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return read_ >= read; });
    }
    void release() {
        const std::scoped_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    /// Stops the server, and so the pool, and waits until the pool has stopped, however long it takes.
    void stop() {
        server_.stop();
        listener_.join();
    }

private:
    struct Counted : service::Workers {
        Counted(TwoWorkers& owner, int port, std::chrono::milliseconds patience, std::chrono::milliseconds deadline)
            : Workers(2, port, deadline, patience, std::chrono::seconds(60)), owner(owner) {}
        void enqueue(std::function<void()> job) override {
            // Run within the pool's own job, once it has marked when the connection's read began.
            Workers::enqueue([this, job = std::move(job)] {
                {
                    const std::scoped_lock lock(owner.mutex_);
                    ++owner.read_;
                    owner.changed_.notify_all();
                }
                job();
            });
            const std::scoped_lock lock(owner.mutex_);
            ++owner.taken_;
            owner.changed_.notify_all();
        }
        TwoWorkers& owner;
    };

    httplib::Server server_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    int taken_ = 0, held_ = 0, read_ = 0;
    bool released_ = false;
    std::jthread listener_;
};

// A connection that comes while every worker answers a call waits for one of them, however long they take: they are
// about to be free, as under a crowd of the game's calls on a busy machine. A pool that closed a waiting connection to
// make room, as one that trickles its bytes would deserve, failed every such call whose request had come whole.
TEST(Workers, AConnectionThatComesWhileEveryWorkerAnswersWaitsForOne) {
    TwoWorkers pool(std::chrono::milliseconds(1));
    std::vector<std::jthread> callers;
    std::vector<int> statuses(4, 0);
    const auto call = [&](int index, const char* path) {
        callers.emplace_back([&, index, path] {
            httplib::Client client(pool.address());
            support::waitForEveryAnswer(client);
            const httplib::Result result = client.Post(path, "", "text/plain");
            statuses[index] = result ? result->status : -1;
        });
    };
    call(0, "/held");
    call(1, "/held");
    pool.waitFor(2, 2);
    call(2, "/quick");
    call(3, "/quick");
    pool.waitFor(4);
    // Long past the patience, for a pool that would take a worker from a call being answered, or from one that waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pool.release();
    callers.clear();
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200}));
}

// Every worker reads a request that does not come whole: past the patience, the one that has read longest is closed
// to serve the connection that waits, and only that one.
TEST(Workers, AWorkerReadingForLongerThanThePatienceIsTakenForAConnectionThatWaits) {
    TwoWorkers pool(std::chrono::milliseconds(50));
    const Connection first(pool.port());
    first.send("POST /quick HT");
    // So that the first is read first.
    pool.waitForRead(1);
    const Connection second(pool.port());
    second.send("POST /quick HT");
    pool.waitFor(2);

    httplib::Client client(pool.address());
    support::waitForEveryAnswer(client);
    const httplib::Result quick = client.Post("/quick", "", "text/plain");
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->status, 200);
    EXPECT_TRUE(first.closedByPeer());
    EXPECT_FALSE(second.closedByPeer());
}

// A stop closes the connections whose requests are still coming in, both those that a worker reads and those that
// wait for one, and ends once every worker has let go of its own. Each request may take a day and the pool waits as
// long before it takes a reader's worker for another: a stop that waited for any of them, or let one that waits go on
// to a worker, would never end, and the test's time-out ends the wait.
TEST(Workers, AStopClosesTheConnectionsWhoseRequestsAreStillComingIn) {
    TwoWorkers pool(kDayForARequest, kDayForARequest);
    constexpr int kTricklers = 4;
    const Crowd crowd(pool.port(), 0, kTricklers, kFastTrickle);
    ASSERT_TRUE(crowd.allConnected());
    // Two hold the workers, and the others wait for them.
    pool.waitFor(kTricklers);
    pool.waitForRead(2);
    pool.stop();
    EXPECT_EQ(crowd.tricklersClosed(), kTricklers);
}

/// A visitor account that the game's own login makes for a device of its own; its token.
std::string visitorOf(const std::string& address, int device) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const std::string text = fmt::format("qvid=hoard{}&visitorphone=", device);
    const httplib::Result made =
        client.Post("/vlogin2017", text + "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text),
                    "application/x-www-form-urlencoded");
    return made ? service::Json::parse(made->body, nullptr, false).value("token", std::string()) : std::string();
}

using Program = support::ServiceProgram;

/// Whether the service that ended with this status ended of its own accord, as its stop ends it.
bool endedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// It ends well, though they never send their requests whole and no deadline closes them before the test's time-out
// does, and the account that it made for a player while they held on is in its folder for the next service. A service
// whose end waited for them would never end, since the stop's own patience is as long, and the test's time-out ends
// it: the test waits for the end however long a loaded machine takes.
TEST(ServiceProgram, EndsAtSigtermWhileIdleAndTricklingClientsHoldOn) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service";
    Program program(data, {}, {}, Program::Await::Address,
                    {"--request-deadline", std::to_string(kDayForARequest.count()), "--stop-patience",
                     std::to_string(kDayForARequest.count())});
    ASSERT_FALSE(program.address().empty()) << "the service printed no address";
    const Crowd crowd(portOf(program.address()), kIdle, kTrickling, kFastTrickle);
    ASSERT_TRUE(crowd.allConnected());
    // The service takes connections in the order that they came: once the player's login is answered, each of the
    // crowd holds a worker or waits for one.
    const std::string token = visitorOf(program.address(), 0);
    ASSERT_FALSE(token.empty());

    const int status = program.end(SIGTERM);
    EXPECT_TRUE(endedWell(status)) << "status " << status;
    service::Service next({data, {}, service::gameSecrets()});
    ASSERT_EQ(next.fault(), "");
    next.withStore([&](service::Store& store) {
        EXPECT_NE(service::RowsForTests(store).peekAccount(token), nullptr) << "the account made before the signal";
    });
}

/// The purchases that the service answered as made: the buyer's token, and the order.
class Purchases {
public:
    void add(const std::string& token, const std::string& payId) {
        const std::scoped_lock lock(mutex_);
        made_.emplace_back(token, payId);
    }
    size_t count() const {
        const std::scoped_lock lock(mutex_);
        return made_.size();
    }
    std::vector<std::pair<std::string, std::string>> all() const {
        const std::scoped_lock lock(mutex_);
        return made_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> made_;
};

/// A player of his own account who buys the sample's elixirs again and again, each purchase in the calls that the
/// game makes for it, until told to stop or a call finds no service.
void buyUntilStopped(const std::string& address, Purchases& purchases, std::stop_token stop) {
    httplib::Client client(address);
    support::waitForEveryAnswer(client);
    const std::string salt = service::gameSecrets().md5Salt;
    const auto post = [&](const std::string& path, const std::string& text) {
        const httplib::Result result =
            client.Post(path, text + "&validateCode=" + service::md5(salt + text), "application/x-www-form-urlencoded");
        const service::Json reply = result ? service::Json::parse(result->body, nullptr, false) : service::Json();
        return reply.is_object() ? reply : service::Json::object();
    };
    // A device of its own, as each player has.
    static std::atomic<int> devices = 0;
    const std::string token =
        post("/vlogin2017", "qvid=LCbuyer-" + std::to_string(++devices) + "&visitorphone=").value("token", "");
    const auto call = [&](const std::string& path, const std::string& fields) {
        return post(path, "qvid=1&gameToken=" + token + fields);
    };
    while (!token.empty() && !stop.stop_requested()) {
        const std::string payId = call("/createpay", "&paymoney=600&paytype=qdpay").value("payid", "");
        if (payId.empty()) return;
        call("/recordpayinfo2017",
             "&payid=" + payId + "&buyid=1001&goldNum=1&goldID=1001&chargeID=charge1&price=600&paytype=1");
        if (call("/setClentResult", "&payid=" + payId).value("code", 0) == 1) purchases.add(token, payId);
        call("/Download", "");
    }
}

// The calls that it has read whole are answered before it ends, one at a time as every call is, and it ends once they
// are; every purchase that it answered as made is paid in its folder for the next service. The stop has a day's
// patience, where the program's own would end it as a failure a second after the signal, which a loaded machine may
// take: a service that answered on would never end, as the buyers call again and again, and the test's time-out ends
// it.
TEST(ServiceProgram, EndsAtSigtermWhileAHundredClientsBuyAndKeepsEveryPurchaseItAnswered) {
    const support::TempDir folder;
    const fs::path data = folder.path() / "service";
    Program program(data, support::contentDir("classic"), {}, Program::Await::Address,
                    {"--stop-patience", std::to_string(kDayForARequest.count())});
    ASSERT_FALSE(program.address().empty()) << "the service printed no address";
    Purchases purchases;
    {
        std::atomic<int> buying = 100;
        std::vector<std::jthread> buyers;
        for (int i = 0; i < 100; ++i)
            buyers.emplace_back([&](std::stop_token stop) {
                buyUntilStopped(program.address(), purchases, stop);
                --buying;
            });
        // A slower build buys more slowly: the signal comes once they are well under way.
        support::waitUntil([&] { return purchases.count() > 100 || buying == 0; });
        ASSERT_GT(purchases.count(), 100u) << "the clients are not buying";
        const int status = program.end(SIGTERM);
        EXPECT_TRUE(endedWell(status)) << "status " << status;
    }
    service::Service next({data, support::contentDir("classic"), service::gameSecrets()});
    ASSERT_EQ(next.fault(), "");
    next.withStore([&](service::Store& store) {
        for (const auto& [token, payId] : purchases.all()) {
            const std::optional<service::Json> order = store.findOrder(token, payId);
            EXPECT_TRUE(order && order->value("paid", false)) << "the order " << payId << " answered as paid";
        }
    });
}

/// The resident memory of this process, which runs the service.
size_t residentBytes() {
    size_t pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu %zu", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

/// What a client that reads its reply in pieces gets: the body, once the service has sent it whole.
std::string bodyOf(const std::string& reply) {
    const size_t end = reply.find("\r\n\r\n");
    return end == reply.npos ? std::string() : reply.substr(end + 4);
}

// Slow readers of large cloud saves, more of them than the service has workers, hold no copy of a save each: the
// memory of the service stays near what it was, each reader that it takes gets the save as it was asked for, whole,
// though it is replaced meanwhile (or as much of it as it read, if a loaded machine held it longer than the service
// waits), and those beyond as many as it reads of one account are refused at once, so that another client's login is
// still answered while the others read. The accounts read from five addresses; the service has places for thousands,
// so that what bounds these readers is what each account may read at once.
TEST_F(Connections, SlowReadersOfLargeSavesHoldNoCopyAndLeaveWorkersForOtherCalls) {
    constexpr int kAccounts = 17, kReadersOfEach = 18, kMostOfAnAccount = 4, kAddresses = 5;
    constexpr int kMostAtOnce = kAccounts * kMostOfAnAccount;
    static_assert(kMostAtOnce < service::ReaderTurns{}.places);
    constexpr size_t kSaveBytes = 3 << 20;
    std::vector<std::string> tokens;
    service.withStore([&](service::Store& store) {
        for (int account = 0; account < kAccounts; ++account)
            service::RowsForTests(store).addAccount(tokens.emplace_back("reader-" + std::to_string(account)),
                                                    service::Json::object());
    });
    const auto upload = [&](const std::string& token, char mark) {
        std::string file(kSaveBytes, mark);
        for (size_t at = 0; at < file.size(); at += 4096) file[at] = '+';
        const std::string text = formText({{"gameToken", token},
                                           {"gamePackage", kPackage},
                                           {"platform", "1"},
                                           {"sceneName", "Ford"},
                                           {"eventName", "Dawn"},
                                           {"lv", "3"},
                                           {"qvid", "1"},
                                           {"index", "2"}});
        return post("/cloudsave/upload", text + "&playerToken=verify&saveFile=" + file +
                                             "&validateCode=" + service::md5(service::gameSecrets().kqMd5Salt + text))
            .status;
    };
    for (const std::string& token : tokens) ASSERT_EQ(upload(token, 'A'), 200);
    const auto request = [&](const std::string& token) {
        const std::string form = playerForm({{"qvid", "1"}, {"index", "2"}}, token);
        return fmt::format(
            "POST /cloudsave/download HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
            "application/x-www-form-urlencoded\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
            form.size(), form);
    };
    const size_t before = residentBytes();
    const fs::path blobs = fs::canonical(folder.path() / "service" / "blobs");

    std::string expected(kSaveBytes, 'A');
    for (size_t at = 0; at < expected.size(); at += 4096) expected[at] = ' ';
    std::atomic<bool> quickly = false;
    std::atomic<size_t> answered = 0;
    // Each reader checks its save as it comes, holding none of it, as the memory measured is the readers' too.
    struct Reply {
        /// The reply's head, whole once `body` counts any bytes.
        std::string head;
        size_t body = 0;
        bool headed = false, asAsked = true;
        void add(std::string_view piece, const std::string& expected) {
            if (!headed) {
                head += piece;
                const size_t end = head.find("\r\n\r\n");
                if (end == head.npos) return;
                headed = true;
                const std::string rest = head.substr(end + 4);
                head.resize(end + 4);
                return add(rest, expected);
            }
            asAsked =
                asAsked && body + piece.size() <= expected.size() && expected.compare(body, piece.size(), piece) == 0;
            body += piece.size();
        }
    };
    std::vector<Reply> replies(kAccounts * kReadersOfEach);
    // Whether each reader was let read a save, or refused.
    enum Reading { kAsked, kReading, kRefused, kReadThrough };
    std::vector<std::atomic<Reading>> reading(replies.size());
    {
        std::vector<std::jthread> readers;
        for (size_t reader = 0; reader < replies.size(); ++reader)
            readers.emplace_back([&, reader] {
                const Connection connection(portOf(service.address()),
                                            INADDR_LOOPBACK + 1 + reader % kAccounts % kAddresses);
                connection.send(request(tokens[reader % kAccounts]));
                // A piece every tenth of a second, well within the time that the service waits for a reader.
                // One that comes while every worker is busy may be closed unanswered, as the service makes room.
                constexpr std::string_view kServed = "HTTP/1.1 200";
                for (std::string piece = "-"; !piece.empty();) {
                    piece = connection.receive(quickly ? 1 << 20 : 16 << 10);
                    Reply& reply = replies[reader];
                    if (reply.head.empty()) ++answered;
                    reply.add(piece, expected);
                    if (reading[reader] == kAsked && (piece.empty() || reply.head.size() >= kServed.size()))
                        reading[reader] = reply.head.starts_with(kServed) ? kReading : kRefused;
                    if (piece.empty() && reading[reader] == kReading) reading[reader] = kReadThrough;
                    if (!quickly && !piece.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
        while (answered < replies.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // As many read at once as the service reads, of all accounts and of one, and no more: the saves that it holds
        // open now, each an account's. A reader's socket may still hold bytes of a save that the service has sent
        // whole, or has stopped sending when a loaded machine kept the reader away for longer than it waits, so the
        // readers' own count tells what they read, not what the service holds. Every request has been answered, so
        // none opens a save any more, and every place is free or held by a reply that still sends: no place is taken
        // from another while there are thousands.
        std::map<fs::path, int> readersOf;
        int readersNow = 0;
        std::error_code unlisted, closed;
        for (auto open = fs::directory_iterator("/proc/self/fd", unlisted);
             !unlisted && open != fs::directory_iterator(); open.increment(unlisted))
            if (const fs::path file = fs::read_symlink(open->path(), closed); !closed && file.parent_path() == blobs) {
                ++readersOf[file];
                ++readersNow;
            }
        int served = 0, stillReading = 0;
        for (const std::atomic<Reading>& now : reading) {
            served += now == kReading || now == kReadThrough;
            stillReading += now == kReading;
        }
        EXPECT_LE(readersNow, kMostAtOnce) << stillReading << " readers read still at their side";
        EXPECT_GE(served, kMostAtOnce) << "the service refused readers while it had room";
        for (const auto& [file, readers] : readersOf) EXPECT_LE(readers, kMostOfAnAccount) << file;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const size_t during = residentBytes();
        if (!support::kFreedMemoryIsHeldBack) {
            EXPECT_LT(during, before + kMostAtOnce * kSaveBytes / 2)
                << "resident " << (before >> 20) << " MiB before the readers, " << (during >> 20) << " MiB with them";
        }
        const Answer login = post("/vlogin2017", visitorLogin());
        EXPECT_EQ(login.status, 200) << "a login while they read";
        for (const std::string& token : tokens) ASSERT_EQ(upload(token, 'B'), 200);
        quickly = true;
    }
    int served = 0, whole = 0;
    for (const Reply& reply : replies) {
        if (reply.head.empty() || reply.head.starts_with("HTTP/1.1 503")) continue;
        ASSERT_TRUE(reply.head.starts_with("HTTP/1.1 200")) << reply.head.substr(0, 200);
        // A reader that a loaded machine held from its socket for longer than the service waits is let go with what
        // it had: that much is still the save as it was asked for.
        ASSERT_LE(reply.body, expected.size());
        EXPECT_TRUE(reply.asAsked) << "a save unlike the one asked for, " << reply.body << " bytes";
        ++served;
        whole += reply.body == expected.size();
    }
    EXPECT_GE(served, kMostAtOnce);
    EXPECT_GT(whole, 0);
}

std::string toBase64(std::string_view bytes) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t at = 0; at < bytes.size(); at += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[at]) << 16;
        if (at + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[at + 1]) << 8;
        if (at + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[at + 2]);
        const size_t left = bytes.size() - at;
        text += kLetters[(group >> 18) & 63];
        text += kLetters[(group >> 12) & 63];
        text += left > 1 ? kLetters[(group >> 6) & 63] : '=';
        text += left > 2 ? kLetters[group & 63] : '=';
    }
    return text;
}

// A named save goes out decoded a piece at a time too, whatever its length against the pieces and its padding.
TEST_F(Connections, ANamedSaveGoesOutDecodedWhateverItsLength) {
    for (const size_t size : {size_t{1}, size_t{2}, size_t{3}, size_t{49'151}, size_t{49'152}, size_t{49'153},
                              size_t{98'305}, size_t{1 << 20}}) {
        std::string bytes(size, '\0');
        for (size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>((at * 7919 + at / 251) & 0xff);
        const service::Json body{{"gamePackage", kPackage}, {"index", 2}, {"lv", 3}, {"saveFile", toBase64(bytes)}};
        ASSERT_EQ(postSigned("/uploadsavefile", body).body.value("status", -1), 0) << size;
        const service::Json list = postSigned("/getsavefilelist", {{"gamePackage", kPackage}}).body["data"];
        ASSERT_EQ(list.size(), 1u);
        const Answer file = postSigned("/downloadsavefile/" + list[0]["saveFile"].get<std::string>(), {});
        EXPECT_EQ(file.status, 200);
        EXPECT_EQ(file.text.size(), size);
        EXPECT_TRUE(file.text == bytes) << size;
    }

    // Text that ends its last line, as an older game may have sent, goes out decoded whole.
    const std::string bytes(100'000, '\x5a');
    ASSERT_EQ(
        postSigned("/uploadsavefile", {{"gamePackage", kPackage}, {"index", 2}, {"saveFile", toBase64(bytes) + "\n"}})
            .body.value("status", -1),
        0);
    const service::Json list = postSigned("/getsavefilelist", {{"gamePackage", kPackage}}).body["data"];
    EXPECT_TRUE(postSigned("/downloadsavefile/" + list[0]["saveFile"].get<std::string>(), {}).text == bytes);
}

}  // namespace

// The memory of a crowd of large bodies goes back to the system once their calls are done: it stayed with the heaps of
// the workers that had read them, so that a wave of uploads left the service hundreds of MiB larger with no client.
TEST_F(Connections, TheMemoryOfLargeBodiesGoesBackOnceTheirCallsAreDone) {
    constexpr int kBodies = 24;
    changeAccount([](service::Json&) {});
    // A named save, as long as any field that a route keeps whole as a file.
    const std::string path = "/uploadsavefile";
    const std::string body = service::Json{{"gamePackage", kPackage}, {"saveFile", std::string(6 << 20, 'x')}}.dump();
    const std::string request = fmt::format(
        "POST {} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\ntoken: {}\r\nsignature: {}\r\n"
        "Content-Length: {}\r\nConnection: close\r\n\r\n",
        path, kToken, signatureOf(path, kToken, body), body.size());
    const size_t before = residentBytes();
    std::atomic<int> answered = 0;
    {
        std::vector<std::jthread> senders;
        for (int sender = 0; sender < kBodies; ++sender)
            senders.emplace_back([&] {
                const Connection connection(portOf(service.address()));
                connection.send(request);
                connection.send(body);
                if (connection.receive(64).starts_with("HTTP/1.1 200")) ++answered;
                while (!connection.receive(1 << 16).empty()) {
                }
            });
    }
    EXPECT_EQ(answered, kBodies);
    const size_t after = residentBytes();
    if (!support::kFreedMemoryIsHeldBack) {
        EXPECT_LT(after, before + (kBodies / 4) * body.size())
            << "resident " << (before >> 20) << " MiB before the bodies, " << (after >> 20) << " MiB after";
    }
}

// A module of the hall goes out from its file a piece at a time, as a cloud save does, so that a download holds no
// copy of it: the service's memory grows by no part of the module's size, and the bytes are those that the update
// check named. It goes to an account of the service's own.
TEST(HallPackages, GoOutFromTheirFileAsTheClientReadsThem) {
    const support::TempDir folder;
    service::Service service({folder.path() / "service", support::contentDir("hall"), service::gameSecrets(),
                              [] { return int64_t{1'748'865'600}; }});
    ASSERT_TRUE(service.start()) << service.fault();
    service.withStore(
        [](service::Store& store) { service::RowsForTests(store).addAccount("player", service::Json::object()); });
    httplib::Client client(service.address());
    support::waitForEveryAnswer(client);
    const std::string module = "com.example.lanternmarch";
    const size_t before = residentBytes();
    const httplib::Result checked = client.Post(
        "/checkupdate", service::Json{{"package_name", module}, {"version", 1}, {"patch_version", 0}}.dump(),
        "application/json");
    ASSERT_TRUE(checked);
    const service::Json update = service::Json::parse(checked->body, nullptr, false);
    ASSERT_EQ(update.value("status", 0), 100) << checked->body;
    const uintmax_t size = update.value("size_2", uintmax_t{0});
    ASSERT_GT(size, uintmax_t{64} << 20) << "a module as large as a published one";

    const fs::path received = folder.path() / "received.zip";
    {
        std::FILE* file = std::fopen(received.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const httplib::Result downloaded =
            client.Get(update.value("file_2", ""), {{"token", "player"}},
                       [&](const char* bytes, size_t length) { return std::fwrite(bytes, 1, length, file) == length; });
        std::fclose(file);
        ASSERT_TRUE(downloaded);
        EXPECT_EQ(downloaded->status, 200);
    }
    const size_t after = residentBytes();
    EXPECT_EQ(fs::file_size(received), size);
    const int file = ::open(received.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(service::sha256OfFile(file), update.value("sha256_2", ""));
    ::close(file);
    if (!support::kFreedMemoryIsHeldBack) {
        EXPECT_LT(after, before + size / 4)
            << "resident " << (before >> 20) << " MiB before the download, " << (after >> 20) << " MiB after";
    }
}

namespace {

constexpr const char* kSmallModule = "com.example.small";
/// Larger than the buffers of a connection on both sides, so that a download's last bytes go only as its client
/// takes the first.
constexpr size_t kSmallPackage = 8 << 20;
/// Places of the downloads that a test fills.
constexpr size_t kFewPlaces = 64;

/// The hall's own baked game with one module of its own, whose package is about `kSmallPackage`.
class SmallHall {
public:
    SmallHall() {
        const fs::path module = resources() / "modules" / kSmallModule / "GameResources";
        fs::create_directories(module);
        fs::create_directory_symlink(support::contentDir("hall") / "GameResources", resources() / "GameResources");
        std::string bytes(kSmallPackage, '\0');
        uint32_t next = 2'463'534'242;
        for (char& byte : bytes) {
            next ^= next << 13, next ^= next >> 17, next ^= next << 5;
            byte = static_cast<char>(next);
        }
        folder_.write("hall/modules/" + std::string(kSmallModule) + "/GameResources/pictures.bin", bytes);
    }
    fs::path resources() const { return folder_.path() / "hall"; }

private:
    support::TempDir folder_;
};

/// The hall's service over the small module, with these accounts, and what its update check names.
struct SmallHallService {
    /// With its accounts older than the service keeps, and fresh ones, made now, and the turns of the downloads'
    /// places, as short as a test waits.
    explicit SmallHallService(const std::vector<std::string>& accounts, const std::vector<std::string>& fresh = {},
                              service::ReaderTurns turns = {})
        : service(config(turns)) {
        started = service.start();
        service.withStore([&](service::Store& store) {
            for (const std::string& account : accounts)
                service::RowsForTests(store).addAccount(account, service::Json::object());
            for (const std::string& account : fresh)
                service::RowsForTests(store).addAccount(account, {{"createTime", kNow}});
        });
        httplib::Client client(service.address());
        support::waitForEveryAnswer(client);
        const httplib::Result checked = client.Post(
            "/checkupdate", service::Json{{"package_name", kSmallModule}, {"version", 1}, {"patch_version", 0}}.dump(),
            "application/json");
        const service::Json update = checked ? service::Json::parse(checked->body, nullptr, false) : service::Json();
        size = update.is_object() ? update.value("size_2", size_t{0}) : 0;
        sha256 = update.is_object() ? update.value("sha256_2", "") : "";
    }
    static constexpr int64_t kNow = 1'748'865'600;
    service::Config config(service::ReaderTurns turns) const {
        service::Config made{folder.path() / "service", hall.resources(), service::gameSecrets(), [] { return kNow; }};
        made.readerTurns = turns;
        return made;
    }
    int port() const { return portOf(service.address()); }

    const support::TempDir folder;
    const SmallHall hall;
    service::Service service;
    bool started = false;
    size_t size = 0;
    std::string sha256;
};

std::string packageRequest(const std::string& token) {
    return fmt::format("GET /modules/{}.zip HTTP/1.1\r\nHost: 127.0.0.1\r\ntoken: {}\r\nConnection: close\r\n\r\n",
                       kSmallModule, token);
}

/// The status of a reply whose first line has come; 0 before it.
int statusOf(const std::string& reply) {
    return reply.starts_with("HTTP/1.1 ") && reply.size() >= 12 ? std::stoi(reply.substr(9, 3)) : 0;
}

/// A download read as a slow network reads it, a KiB at a time through a small buffer, about 10 KB/s, until it is told
/// to read the rest as fast as it comes. The service's buffers fill at once, some MiB, and each of its writes then
/// waits longer than a second for the reader to take room for it.
class SlowDownload {
public:
    SlowDownload(int port, uint32_t from, const std::string& token) : connection_(port, from, kBuffer) {
        connection_.send(packageRequest(token));
        reader_ = std::jthread([this] { read(); });
    }
    /// What is left goes as fast as it comes.
    ~SlowDownload() { quickly_ = true; }
    SlowDownload(const SlowDownload&) = delete;
    SlowDownload& operator=(const SlowDownload&) = delete;

    /// The status of its answer, once its first line has come; 0 for a download closed before it.
    int status() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return statusOf(received_) != 0 || ended_; });
        return statusOf(received_);
    }
    /// From now on it reads as fast as the bytes come.
    void hurry() { quickly_ = true; }
    /// What came, the headers and the body, once it has read the rest.
    std::string readTheRest() {
        hurry();
        reader_.join();
        return received_;
    }

private:
    static constexpr int kBuffer = 8 << 10;
    static constexpr size_t kPiece = 1 << 10;
    static constexpr auto kEvery = std::chrono::milliseconds(100);

    void read() {
        for (std::string piece = "-"; !piece.empty();) {
            piece = connection_.receive(quickly_ ? 1 << 20 : kPiece);
            {
                const std::scoped_lock lock(mutex_);
                received_ += piece;
                ended_ = piece.empty();
            }
            changed_.notify_all();
            if (!quickly_ && !piece.empty()) std::this_thread::sleep_for(kEvery);
        }
    }

    const Connection connection_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string received_;
    bool ended_ = false;
    std::atomic<bool> quickly_ = false;
    std::jthread reader_;
};

/// A download as the hall makes it, from an address of loopback under an account's token: read at `pace` bytes a
/// second (0 as fast as they come) through a receive buffer of `buffer` bytes; told that the service is busy, it asks
/// again a tenth of a second later, for half a minute, and cut short, it asks for the rest under the package's tag,
/// until it has the package whole or is let go.
class ResumingDownload {
public:
    ResumingDownload(int port, uint32_t from, std::string token, std::string tag, size_t pace, int buffer = 4 << 10)
        : port_(port), from_(from), token_(std::move(token)), tag_(std::move(tag)), pace_(pace), buffer_(buffer) {
        reader_ = std::jthread([this](std::stop_token stop) { read(stop); });
    }
    ResumingDownload(const ResumingDownload&) = delete;
    ResumingDownload& operator=(const ResumingDownload&) = delete;

    /// From now on it reads as fast as the bytes come.
    void hurry() { pace_ = 0; }
    /// The package once it came whole, as the service's answers make it up.
    std::string package() {
        reader_.join();
        return body_;
    }
    /// The package whole, or the service's refusal; the package's first reply, 200 or 206, has come.
    bool reading() const { return reading_; }
    /// Its replies that ended before the package did.
    int cuts() const { return cuts_; }
    /// Its replies of the package, 200 or 206, the first and those that went on after a cut.
    int replies() const { return replies_; }
    /// The answers that told it the service was busy before its first reply of the package.
    int busyBeforeReading() const { return busyBeforeReading_; }
    /// It asks no more: it has the package whole, was refused, or was told busy for so long that it gave up.
    bool ended() const { return ended_; }

private:
    void read(std::stop_token stop) {
        asks(stop);
        ended_ = true;
    }

    void asks(std::stop_token stop) {
        while (!stop.stop_requested() && !whole_) {
            const Connection connection(port_, from_, buffer_);
            std::string request =
                fmt::format("GET /modules/{}.zip HTTP/1.1\r\nHost: 127.0.0.1\r\ntoken: {}\r\n", kSmallModule, token_);
            if (!body_.empty()) request += fmt::format("Range: bytes={}-\r\nIf-Range: \"{}\"\r\n", body_.size(), tag_);
            connection.send(request + "Connection: close\r\n\r\n");
            std::string head;
            while (head.find("\r\n\r\n") == head.npos) {
                const std::string piece = connection.receive(1);
                if (piece.empty()) break;
                head += piece;
            }
            const int status = statusOf(head);
            if ((status == 503 || status == 0) && ++busy_ < kMostBusy) {
                if (!reading_) ++busyBeforeReading_;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
            if (status != 200 && status != 206) return;
            reading_ = true;
            ++replies_;
            busy_ = 0;
            if (status == 200) body_.clear();
            const size_t length = head.find("Content-Length: ") == head.npos
                                      ? 0
                                      : std::stoul(head.substr(head.find("Content-Length: ") + 16));
            const size_t end = body_.size() + length;
            while (!stop.stop_requested() && body_.size() < end) {
                const size_t pace = pace_;
                const std::string piece = connection.receive(pace == 0 ? 1 << 20 : std::max<size_t>(pace / 10, 1));
                if (piece.empty()) break;
                body_ += piece;
                if (pace != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            whole_ = body_.size() == end;
            if (!whole_ && !stop.stop_requested()) ++cuts_;
        }
    }

    /// Answers in a row that found no place, after which it gives up: half a minute.
    static constexpr int kMostBusy = 300;

    const int port_;
    const uint32_t from_;
    const std::string token_, tag_;
    int busy_ = 0;
    std::atomic<size_t> pace_;
    const int buffer_;
    std::string body_;
    std::atomic<bool> reading_ = false, whole_ = false, ended_ = false;
    std::atomic<int> cuts_ = 0, replies_ = 0, busyBeforeReading_ = 0;
    std::jthread reader_;
};

}  // namespace

// The package's download answers the rest of a part that a cut left, from its end on, as a range (206) under the
// package's tag, its SHA-256, which the reply names: a part of another tag, as a package that has changed since
// leaves, a range that is not from a byte to the end, and one that the package does not reach get the whole as 200,
// as do ranges that the server's library cannot read, which it refused with 416 on every route, and which a POST met
// after the GET no longer did.
// The last main answered every range of a file as 200 with the range alone, a part that the client took for the
// whole, under any tag.
TEST(HallPackages, TheRestOfAPartGoesOutUnderThePackagesTagAndElseTheWhole) {
    SmallHallService hall({"player"});
    ASSERT_TRUE(hall.started) << hall.service.fault();
    httplib::Client client(hall.service.address());
    support::waitForEveryAnswer(client);
    const std::string path = fmt::format("/modules/{}.zip", kSmallModule);
    const httplib::Result whole = client.Get(path, {{"token", "player"}});
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->status, 200);
    ASSERT_EQ(service::sha256(whole->body), hall.sha256);
    EXPECT_EQ(whole->get_header_value("ETag"), "\"" + hall.sha256 + "\"");
    const std::string tag = "\"" + hall.sha256 + "\"";
    const size_t from = hall.size / 3;
    const struct {
        const char* what;
        httplib::Headers asked;
        int status;
        size_t first;
    } cases[] = {
        {"the rest under its tag", {{"Range", fmt::format("bytes={}-", from)}, {"If-Range", tag}}, 206, from},
        {"the rest with no tag", {{"Range", fmt::format("bytes={}-", from)}}, 206, from},
        {"the last byte", {{"Range", fmt::format("bytes={}-", hall.size - 1)}, {"If-Range", tag}}, 206, hall.size - 1},
        {"a part of another package", {{"Range", fmt::format("bytes={}-", from)}, {"If-Range", "\"0a1b\""}}, 200, 0},
        {"a range with an end", {{"Range", fmt::format("bytes={}-{}", from, from + 10)}, {"If-Range", tag}}, 200, 0},
        {"the last bytes", {{"Range", "bytes=-100"}, {"If-Range", tag}}, 200, 0},
        {"two ranges", {{"Range", "bytes=0-10,20-"}, {"If-Range", tag}}, 200, 0},
        {"beyond the package", {{"Range", fmt::format("bytes={}-", hall.size)}, {"If-Range", tag}}, 200, 0},
        {"a negative start", {{"Range", "bytes=-5-"}, {"If-Range", tag}}, 200, 0},
        {"a range that ends before it begins", {{"Range", "bytes=50-3"}}, 200, 0},
        {"no range of bytes", {{"Range", "items=0-"}}, 200, 0},
        {"words", {{"Range", "bytes=abc"}}, 200, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        httplib::Headers headers = test.asked;
        headers.emplace("token", "player");
        const httplib::Result answer = client.Get(path, headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, test.status);
        EXPECT_TRUE(answer->body == whole->body.substr(test.first)) << answer->body.size() << " bytes";
        EXPECT_EQ(answer->get_header_value("Content-Range"),
                  test.status == 206 ? fmt::format("bytes {}-{}/{}", test.first, hall.size - 1, hall.size) : "");
        // Any other route answers as though no range were asked, a GET as a POST, whose body it reads.
        const httplib::Result list = client.Get("/getgamelist", headers);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->status, 200);
        EXPECT_EQ(service::Json::parse(list->body, nullptr, false).value("code", 0), 1) << list->body;
        const httplib::Result checked =
            client.Post("/checkupdate", headers,
                        service::Json{{"package_name", kSmallModule}, {"version", 1}, {"patch_version", 0}}.dump(),
                        "application/json");
        ASSERT_TRUE(checked);
        EXPECT_EQ(checked->status, 200);
        const service::Json announced = service::Json::parse(checked->body, nullptr, false);
        EXPECT_TRUE(announced.is_object() && announced.value("sha256_2", "") == hall.sha256) << checked->body;
    }
}

// A hoard of downloads, each its fresh free account's only one, made by the game's own login and read at 2 KB/s
// through a small buffer, holds every place, on one address or on eight, or beside forty players behind one address
// whose accounts are older: players of other addresses, as fresh, are told busy until a hoarded place's turn is over,
// and then each reads the package whole, while the cut hoard asks again for the rest and finds no place of theirs.
// A reader at 60 KB/s among the hoard's accounts and the forty slow players keep their places, and the forty, once
// they read faster, finish. On the last main every hoarded download was its account's only one and could never be
// taken, and every player was told busy for as long as the hoard read. The turns are shortened to half a second.
TEST(HallPackages, AHoardOfSlowSingleDownloadsKeepsNoPlayerOutWhileSlowPlayersOfOneAddressFinish) {
    constexpr size_t kHoardPace = 2'000;
    struct Group {
        int addresses, readers;
        size_t pace;
        /// Fresh accounts of the game's login; else accounts older than the service keeps.
        bool fresh;
    };
    const struct {
        const char* what;
        std::vector<Group> holding;
    } cases[] = {
        {"on one address", {{1, 63, kHoardPace, true}, {1, 1, 60'000, true}}},
        {"on eight addresses", {{8, 63, kHoardPace, true}, {1, 1, 60'000, true}}},
        {"beside forty older players of one address",
         {{1, 40, 10'000, false}, {1, 23, kHoardPace, true}, {1, 1, 60'000, true}}},
    };
    constexpr int kPlayers = 8;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<std::string> older;
        for (int account = 0; account < 40; ++account) older.push_back(fmt::format("older{}", account));
        SmallHallService hall(older, {}, {.places = kFewPlaces, .turn = std::chrono::milliseconds(500)});
        ASSERT_TRUE(hall.started) << hall.service.fault();
        std::vector<std::unique_ptr<ResumingDownload>> holders;
        std::vector<const Group*> groupOf;
        uint32_t address = INADDR_LOOPBACK + 0x100;
        int device = 0, olderUsed = 0;
        for (const Group& group : test.holding) {
            for (int reader = 0; reader < group.readers; ++reader) {
                const std::string token =
                    group.fresh ? visitorOf(hall.service.address(), device++) : older[olderUsed++];
                ASSERT_FALSE(token.empty());
                holders.push_back(std::make_unique<ResumingDownload>(
                    hall.port(), address + static_cast<uint32_t>(reader * group.addresses / group.readers), token,
                    hall.sha256, group.pace));
                groupOf.push_back(&group);
                while (!holders.back()->reading()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            address += static_cast<uint32_t>(group.addresses);
        }

        std::vector<std::unique_ptr<ResumingDownload>> players;
        for (int player = 0; player < kPlayers; ++player)
            players.push_back(
                std::make_unique<ResumingDownload>(hall.port(), INADDR_LOOPBACK + 0x200 + static_cast<uint32_t>(player),
                                                   visitorOf(hall.service.address(), 1000 + player), hall.sha256, 0));
        for (const auto& player : players) EXPECT_EQ(service::sha256(player->package()), hall.sha256);

        // A cut hoarder hears of it once it has read what its buffers hold, a few seconds at its pace.
        const auto hoardCut = [&] {
            int cut = 0;
            for (size_t holder = 0; holder < holders.size(); ++holder)
                if (groupOf[holder]->pace == kHoardPace) cut += holders[holder]->cuts();
            return cut;
        };
        // A place that a player takes goes on to the next one as he is done, so the hoard loses one at least.
        support::waitUntil([&] { return hoardCut() > 0; }, std::chrono::milliseconds(50));
        for (size_t holder = 0; holder < holders.size(); ++holder)
            if (groupOf[holder]->pace != kHoardPace) {
                EXPECT_EQ(holders[holder]->cuts(), 0) << "a reader at " << groupOf[holder]->pace << " B/s";
            }
        for (size_t holder = 0; holder < holders.size(); ++holder)
            if (!groupOf[holder]->fresh) holders[holder]->hurry();
        for (size_t holder = 0; holder < holders.size(); ++holder)
            if (!groupOf[holder]->fresh) {
                EXPECT_EQ(service::sha256(holders[holder]->package()), hall.sha256);
            }
    }
}

/// The threads of a process and what it holds in memory, in KiB, as the system tells them.
std::pair<int, long> threadsAndMemoryOf(pid_t pid) {
    const std::string status = service::readFile(fmt::format("/proc/{}/status", pid)).value_or("");
    const auto field = [&](std::string_view name) {
        const size_t at = status.find(name);
        return at == status.npos ? 0L : std::atol(status.c_str() + at + name.size());
    };
    return {static_cast<int>(field("Threads:")), field("VmRSS:")};
}

// A hoard of free accounts made by the game's own login, on eight addresses, their making dated a day and a week back
// in the service's own records, each reads one download at 2 KB/s, as many as the last service had places for; beside
// it, forty players behind one address whose accounts are a week old read at 20 KB/s to 2 MB/s, and one reader at
// 60 KB/s. Players of another address read the package whole at once, and no reader is cut. The service is its own
// program, whose readers hold no worker, and it tells what they cost. The last main held a place on one of its 64
// workers for each download, and the players were told busy until they gave up.
TEST(HallPackages, AHoardOfOlderAccountsKeepsNoPlayerOutOfTheStandaloneService) {
    constexpr int kHoard = 64, kForty = 40, kPlayers = 4;
    constexpr size_t kHoardPace = 2'000;
    const support::TempDir folder;
    const SmallHall hall;
    const fs::path data = folder.path() / "service";
    std::vector<std::string> hoard, forty;
    std::string reader;
    {
        Program made(data, hall.resources());
        ASSERT_FALSE(made.address().empty()) << "the service printed no address";
        for (int account = 0; account < kHoard; ++account) hoard.push_back(visitorOf(made.address(), account));
        for (int account = 0; account < kForty; ++account) forty.push_back(visitorOf(made.address(), 100 + account));
        reader = visitorOf(made.address(), 200);
        made.end(SIGTERM);
    }
    {
        service::Service records({data, hall.resources(), service::gameSecrets()});
        const int64_t now = std::time(nullptr), day = 86'400;
        records.withStore([&](service::Store& store) {
            for (size_t account = 0; account < hoard.size(); ++account)
                (*service::RowsForTests(store).otherAccount(hoard[account]))["createTime"] =
                    now - (account % 2 ? 7 * day : day + 60);
            for (const std::string& account : forty)
                (*service::RowsForTests(store).otherAccount(account))["createTime"] = now - 7 * day;
        });
    }
    for (const auto& token : hoard) ASSERT_FALSE(token.empty());

    Program program(data, hall.resources());
    ASSERT_FALSE(program.address().empty()) << "the service printed no address";
    const int port = portOf(program.address());
    const std::string sha256 = support::announcedPackageDigest(program, kSmallModule);
    ASSERT_FALSE(sha256.empty()) << "the service announced no package";

    std::vector<std::unique_ptr<ResumingDownload>> readers;
    const auto begin = [&](uint32_t address, const std::string& token, size_t pace) {
        readers.push_back(std::make_unique<ResumingDownload>(port, address, token, sha256, pace));
        support::waitUntil([&] { return readers.back()->reading() || readers.back()->ended(); });
        return readers.back()->reading();
    };
    for (int account = 0; account < kHoard; ++account)
        ASSERT_TRUE(begin(INADDR_LOOPBACK + 0x100 + account % 8, hoard[account], kHoardPace)) << account;
    constexpr size_t kPaces[] = {20'000, 200'000, 2'000'000};
    for (int account = 0; account < kForty; ++account)
        ASSERT_TRUE(begin(INADDR_LOOPBACK + 0x200, forty[account], kPaces[account % 3])) << account;
    ASSERT_TRUE(begin(INADDR_LOOPBACK + 0x300, reader, 60'000));
    const auto [threads, memory] = threadsAndMemoryOf(program.pid());
    fmt::print("{} readers: the service runs {} threads and holds {} KiB\n", readers.size(), threads, memory);

    std::vector<std::unique_ptr<ResumingDownload>> players;
    for (int player = 0; player < kPlayers; ++player)
        players.push_back(std::make_unique<ResumingDownload>(port, INADDR_LOOPBACK + 0x400 + player,
                                                             visitorOf(program.address(), 300 + player), sha256, 0));
    for (const auto& player : players) EXPECT_EQ(service::sha256(player->package()), sha256);
    for (size_t at = 0; at < readers.size(); ++at) EXPECT_EQ(readers[at]->cuts(), 0) << "reader " << at;
    for (size_t at = kHoard; at < readers.size(); ++at) readers[at]->hurry();
    for (size_t at = kHoard; at < readers.size(); ++at) {
        EXPECT_EQ(service::sha256(readers[at]->package()), sha256) << "reader " << at;
        EXPECT_EQ(readers[at]->cuts(), 0) << "reader " << at;
    }
}

// A hoard of free accounts made by the game's own login on one address, each reading one download at 2 KB/s, holds
// every place of the service run as its own program, and four players of another address, fresh accounts of the same
// login, ask from one moment on and read at 64 KB/s, for as long as a package lasts them at that pace. However old the
// hoard's accounts, their making dated two days back in the service's own records or fresh, each player's first byte
// comes within a few of the service's turns of his first ask, each taking a hoarder's place once its turn is over,
// however many of his neighbours are in already. The turn is shortened to a second by the service's own setting, and
// a player's wait is counted in the busy answers that he hears, one a tenth of a second at most, so that a loaded
// machine can only make it fewer. The last main let the first player in against a hoard of older accounts and gave it
// its half hour against the others, who waited for him to finish.
TEST(HallPackages, EveryPlayerOfAnotherAddressTakesAHoardersPlaceWithinAFewTurns) {
    constexpr int kHoard = 64, kPlayers = 4;
    constexpr size_t kHoardPace = 2'000, kPlayerPace = 64'000;
    constexpr uint32_t kHoardAddress = INADDR_LOOPBACK + 0x100, kPlayerAddress = INADDR_LOOPBACK + 0x200;
    constexpr int kTurnMs = 1000;
    /// The busy answers of five turns, which a hoarder's first bytes leave him time to fall below the kept pace in.
    constexpr int kBusyWithinAFewTurns = 5 * kTurnMs / 100;
    const std::vector<std::string> settings{"--reader-places", std::to_string(kHoard), "--reader-turn",
                                            std::to_string(kTurnMs)};
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "a hoard of accounts made two days ago" : "a hoard of fresh accounts");
        const support::TempDir folder;
        const SmallHall hall;
        const fs::path data = folder.path() / "service";
        std::vector<std::string> hoard, players;
        {
            Program made(data, hall.resources(), {}, Program::Await::Address, settings);
            ASSERT_FALSE(made.address().empty()) << "the service printed no address";
            for (int account = 0; account < kHoard; ++account) hoard.push_back(visitorOf(made.address(), account));
            for (int player = 0; player < kPlayers; ++player)
                players.push_back(visitorOf(made.address(), 100 + player));
            made.end(SIGTERM);
        }
        for (const auto& token : hoard) ASSERT_FALSE(token.empty());
        for (const auto& token : players) ASSERT_FALSE(token.empty());
        if (older) {
            service::Service records({data, hall.resources(), service::gameSecrets()});
            const int64_t twoDaysAgo = std::time(nullptr) - 2 * 86'400;
            records.withStore([&](service::Store& store) {
                for (const std::string& account : hoard)
                    (*service::RowsForTests(store).otherAccount(account))["createTime"] = twoDaysAgo;
            });
        }

        Program program(data, hall.resources(), {}, Program::Await::Address, settings);
        ASSERT_FALSE(program.address().empty()) << "the service printed no address";
        const int port = portOf(program.address());
        const std::string sha256 = support::announcedPackageDigest(program, kSmallModule);
        ASSERT_FALSE(sha256.empty()) << "the service announced no package";
        std::vector<std::unique_ptr<ResumingDownload>> hoarders;
        for (int account = 0; account < kHoard; ++account) {
            hoarders.push_back(
                std::make_unique<ResumingDownload>(port, kHoardAddress, hoard[account], sha256, kHoardPace));
            support::waitUntil([&] { return hoarders.back()->reading() || hoarders.back()->ended(); });
            ASSERT_TRUE(hoarders.back()->reading()) << account;
        }

        std::vector<std::unique_ptr<ResumingDownload>> asking;
        for (const std::string& token : players)
            asking.push_back(
                std::make_unique<ResumingDownload>(port, kPlayerAddress, token, sha256, kPlayerPace, 64 << 10));
        const auto waiting = [&] {
            return std::ranges::any_of(asking,
                                       [](const auto& player) { return !player->reading() && !player->ended(); });
        };
        while (waiting()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int player = 0; player < kPlayers; ++player) {
            EXPECT_TRUE(asking[player]->reading()) << "player " << player << " gave up";
            EXPECT_LE(asking[player]->busyBeforeReading(), kBusyWithinAFewTurns) << "player " << player;
        }
        for (int player = 0; player < kPlayers; ++player) EXPECT_EQ(asking[player]->cuts(), 0) << "player " << player;
    }
}

// Slow players behind one crowded address, each a download of a free account that the game's own login made, hold
// every place of the service run as its own program beside a few of another address. One more player of the crowded
// address, told that every place is held, waits in line and then takes the place of his address's reader that has held
// longest; that reader, cut, asks for the rest, waits in line behind none and takes back the place of the next that has
// held longest, not the newest's; no reader of the other address is cut. The service's turns and its wait in line are
// shortened to a second by its own settings. The last main left such a player with a 503 for as long as every place
// was held.
TEST(HallPackages, ASlowPlayerOfACrowdedAddressOnceCutTakesAPlaceBackInTheStandaloneService) {
    constexpr int kCrowd = 5, kOthers = 3;
    constexpr size_t kPace = 2'000;
    constexpr uint32_t kCrowded = INADDR_LOOPBACK + 0x100, kOther = INADDR_LOOPBACK + 0x200;
    const support::TempDir folder;
    const SmallHall hall;
    Program program(
        folder.path() / "service", hall.resources(), {}, Program::Await::Address,
        {"--reader-places", std::to_string(kCrowd + kOthers), "--reader-turn", "1000", "--rotation-wait", "1000"});
    ASSERT_FALSE(program.address().empty()) << "the service printed no address";
    const int port = portOf(program.address());
    const std::string sha256 = support::announcedPackageDigest(program, kSmallModule);
    ASSERT_FALSE(sha256.empty()) << "the service announced no package";

    std::vector<std::unique_ptr<ResumingDownload>> crowd, others;
    const auto begin = [&](std::vector<std::unique_ptr<ResumingDownload>>& into, uint32_t address, int device) {
        const std::string token = visitorOf(program.address(), device);
        if (token.empty()) return false;
        into.push_back(std::make_unique<ResumingDownload>(port, address, token, sha256, kPace));
        support::waitUntil([&] { return into.back()->reading() || into.back()->ended(); });
        return into.back()->reading();
    };
    for (int reader = 0; reader < kCrowd; ++reader) ASSERT_TRUE(begin(crowd, kCrowded, reader)) << reader;
    for (int reader = 0; reader < kOthers; ++reader) ASSERT_TRUE(begin(others, kOther, 100 + reader)) << reader;

    // He waits in line for as long as a busy answer keeps his download asking again, half a minute.
    ASSERT_TRUE(begin(crowd, kCrowded, 200)) << "the player of the crowded address found no place";
    const ResumingDownload& player = *crowd.back();
    support::waitUntil([&] { return crowd[0]->cuts() > 0; });
    EXPECT_EQ(crowd[0]->cuts(), 1) << "the place of his address's reader that held longest";
    for (int reader = 1; reader < kCrowd; ++reader) EXPECT_EQ(crowd[reader]->cuts(), 0) << reader;
    support::waitUntil([&] { return crowd[0]->replies() >= 2; });
    ASSERT_EQ(crowd[0]->replies(), 2) << "the reader cut took no place back";
    // The one whose place it took hears of it once it has read what its buffers hold, a few seconds at its pace.
    const auto cutSince = [&] {
        int cut = 0;
        for (size_t reader = 1; reader < crowd.size(); ++reader) cut += crowd[reader]->cuts();
        for (const auto& other : others) cut += other->cuts();
        return cut;
    };
    support::waitUntil([&] { return cutSince() > 0; });
    EXPECT_EQ(crowd[1]->cuts(), 1) << "the place of the next that held longest";
    for (int reader = 2; reader < kCrowd; ++reader) EXPECT_EQ(crowd[reader]->cuts(), 0) << reader;
    EXPECT_EQ(player.cuts(), 0);
    for (const auto& other : others) EXPECT_EQ(other->cuts(), 0);
}

// A player on a slow network reads the module's package whole, however long each write of the service waits for room
// in the buffers between them, while a client that takes nothing loses its place, as a stalled or vanished reader
// does, and his account's next download takes it. A service that closed a connection whose one write waited a second
// closed the slow reader as soon as those buffers were full.
TEST(HallPackages, ASlowReaderReadsThemWholeWhileAStallerLosesItsPlace) {
    SmallHallService hall({"slow", "staller"});
    ASSERT_TRUE(hall.started) << hall.service.fault();
    ASSERT_GT(hall.size, kSmallPackage);
    SlowDownload slow(hall.port(), INADDR_LOOPBACK + 1, "slow");
    ASSERT_EQ(slow.status(), 200);

    // Four downloads of one account, as many as it may hold, never read: each holds its place once it is answered.
    std::vector<std::unique_ptr<Connection>> stallers;
    for (size_t staller = 0; staller < service::ReaderPlaces::kOfAnAccount; ++staller) {
        stallers.push_back(std::make_unique<Connection>(hall.port(), INADDR_LOOPBACK + 2, 8 << 10));
        stallers.back()->send(packageRequest("staller"));
    }
    for (const auto& staller : stallers)
        support::waitUntil([&] { return statusOf(staller->peek(12)) != 0; }, std::chrono::milliseconds(50));
    for (const auto& staller : stallers) ASSERT_EQ(statusOf(staller->peek(12)), 200);
    const auto fifth = [&] {
        const Connection next(hall.port(), INADDR_LOOPBACK + 2);
        next.send(packageRequest("staller"));
        return statusOf(next.receive(12));
    };
    EXPECT_EQ(fifth(), 503) << "the account's four places held";
    // A place of the downloads that take nothing is given back.
    support::waitUntil([&] { return fifth() == 200; }, std::chrono::milliseconds(50));

    const std::string reply = slow.readTheRest();
    ASSERT_EQ(statusOf(reply), 200);
    const std::string body = bodyOf(reply);
    EXPECT_EQ(body.size(), hall.size);
    EXPECT_EQ(service::sha256(body), hall.sha256);
}

// Forty players behind one address, as a school's, each read a download beside a hoarder on four addresses whose
// accounts hold the other places, and who logs in a fresh free account after each of his downloads is cut: the fresh
// accounts take the hoarder's places, and once each of his accounts holds one they are told that every place is held,
// while every player's download comes whole. A service that evened the places among the addresses cut the players'
// downloads for the fresh accounts.
TEST(HallPackages, APlayersDownloadIsNotCutForAnothersFreshAccount) {
    constexpr int kPlayers = 40, kHoarders = 6, kFresh = 24, kHoarderAddresses = 4;
    std::vector<std::string> accounts;
    for (int player = 0; player < kPlayers; ++player) accounts.push_back("player" + std::to_string(player));
    for (int hoarder = 0; hoarder < kHoarders + kFresh; ++hoarder)
        accounts.push_back("hoarder" + std::to_string(hoarder));
    SmallHallService hall(accounts, {}, {.places = kFewPlaces});
    ASSERT_TRUE(hall.started) << hall.service.fault();
    const auto hoarderAddress = [](int hoarder) { return INADDR_LOOPBACK + 2 + hoarder % kHoarderAddresses; };

    std::vector<std::unique_ptr<SlowDownload>> players, hoarders;
    for (int player = 0; player < kPlayers; ++player) {
        players.push_back(std::make_unique<SlowDownload>(hall.port(), INADDR_LOOPBACK + 1, accounts[player]));
        ASSERT_EQ(players.back()->status(), 200);
    }
    for (int hoarder = 0; hoarder < kHoarders; ++hoarder)
        for (size_t download = 0; download < service::ReaderPlaces::kOfAnAccount; ++download) {
            hoarders.push_back(std::make_unique<SlowDownload>(hall.port(), hoarderAddress(hoarder),
                                                              "hoarder" + std::to_string(hoarder)));
            ASSERT_EQ(hoarders.back()->status(), 200);
        }
    std::vector<int> fresh;
    for (int hoarder = kHoarders; hoarder < kHoarders + kFresh; ++hoarder) {
        hoarders.push_back(
            std::make_unique<SlowDownload>(hall.port(), hoarderAddress(hoarder), "hoarder" + std::to_string(hoarder)));
        fresh.push_back(hoarders.back()->status());
    }
    std::vector<int> expected(kFresh, 200);
    std::fill(expected.begin() + kHoarders * (service::ReaderPlaces::kOfAnAccount - 1), expected.end(), 503);
    EXPECT_EQ(fresh, expected) << "a fresh account for each place that the hoarder's first accounts held beyond one";

    for (const auto& download : players) download->hurry();
    for (const auto& download : hoarders) download->hurry();
    for (size_t player = 0; player < players.size(); ++player) {
        const std::string reply = players[player]->readTheRest();
        ASSERT_EQ(statusOf(reply), 200);
        EXPECT_EQ(bodyOf(reply).size(), hall.size) << accounts[player];
    }
}
