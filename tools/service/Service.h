#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "service/ReaderPlaces.h"
#include "service/Routes.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace service {

/// The stand-in for the game's online services: an HTTP server on loopback that handles one call at a time.
class Service {
public:
    /// How a test makes an endpoint misbehave. `Slow` answers as usual, but a second late, and answers the calls that
    /// come meanwhile first, as a loaded machine may. `Drop` closes the connection after the headers, so that the
    /// answer never arrives, as when the service goes away in the middle of a call. `Lost` does as the endpoint does,
    /// keeping what it changed, and then loses the answer as `Drop` does: the client never hears what the service did.
    /// `Overdue` does as the endpoint does too, and then holds the answer as long as `Stall` does: the client hears it
    /// only after it gave up. `PageAfterActing` does as the endpoint does, and a proxy's 502 page goes out in place of
    /// its answer: the client hears the network's failure of a call that the service acted on.
    enum class Fault { None, ServerError, Stall, Garbage, Slow, Drop, Lost, Overdue, PageAfterActing };

    explicit Service(Config config);
    ~Service();

    /// Hears, from every service of the process, each call that a fault holds on purpose (`Stall`, `Overdue`) by the
    /// ports of its connection, the caller's and the service's, as the hold begins and as it ends: a client in the
    /// same process counts its wait for it on the game's clock.
    using HoldsHearer = std::function<void(int callerPort, int servicePort, bool held)>;
    static void tellHolds(HoldsHearer hearer);

    /// Port 0 is any free one, or the port of the last start. False when it cannot listen, or when its data cannot be
    /// used (`fault`).
    [[nodiscard]] bool start(int port = 0);
    /// Why the data folder, or the baked game that `Config::resources` names, cannot be used, naming the file; empty
    /// when they can.
    const std::string& fault() const { return store_.fault().empty() ? resourcesFault_ : store_.fault(); }
    /// Its calls are refused from now on, as where nothing listens; the port stays its own until it starts there again.
    void stop();
    std::string address() const;

    // For tests. The path "*" stands for every endpoint.

    void setFault(const std::string& path, Fault fault);
    /// The same, for the calls to `path` that come after the first `answeredFirst`, which are answered as ever: a
    /// fault meant for one call of many meets that call, however soon after the others it comes.
    void setFault(const std::string& path, Fault fault, size_t answeredFirst);
    /// Hears each call that the service acts on, once it has answered it and before the answer goes or is held
    /// (`Overdue`), with the service locked: its path, and the store as the call left it. A test acts at that moment,
    /// as on a game of its own process that it kills while the answer is out; the hearer may read the store, and calls
    /// nothing of the service.
    using AnswerHearer = std::function<void(const std::string& path, Store& store)>;
    void hearAnswers(AnswerHearer hearer);
    /// How long a slow answer waits before it goes: a second unless a test needs its answer held longer, as one that
    /// plays on while it waits. A wait of the test's own is a hold on purpose, which its client is told of, as of a
    /// stall: a client of this process counts its time-out on the game's clock meanwhile, whose ticks go on without it.
    /// A test that holds an answer until it lets it go sets a wait past any run.
    void setSlowAnswersWait(std::chrono::milliseconds wait);
    /// Lets every slow answer that waits now go at once, as if its wait were over, or those of `path` alone: a test
    /// that has seen what it looks for while an answer is out needn't wait out the rest of it.
    void sendSlowAnswersNow(const std::string& path = {});
    /// Answers with this in place of the endpoint's own handler; an empty one puts that back.
    void setHandler(const std::string& path, Routes::Handler handler);
    /// Every reply's body passes through this before it goes out; an empty one sends them as they are.
    void setReplyFilter(std::function<void(const std::string& path, std::string& body)> filter);
    /// The latest requests to a path, oldest first: up to 256 of every path, fewer when they are large.
    std::vector<Request> received(const std::string& path) const;
    /// Looks at or changes what the service remembers.
    void withStore(const std::function<void(Store&)>& use);
    /// The replies that hold a place among the downloads now: a test that lets its readers go waits for the service
    /// to have let go of their places.
    size_t readersHeld() const { return places_->held(); }
    /// Makes the packages of the modules now, where the first check of a module or its download makes them otherwise
    /// and keeps its caller waiting while hundreds of MB are packed.
    void makeModulePackages() const;

private:
    /// Chooses, on the data folder's first start, how far the sample's dates move, from the clock.
    void keepSampleWeeks();
    /// Keeps the port, any free one for 0, for this service alone; gives it, or -1 where another holds it.
    int holdPort(int port);
    void serve(const httplib::Request& incoming, std::string body, httplib::Response& outgoing);
    Reply answer(Request request);
    Reply answerKeyed(Call& call, const Routes::Handler& handler);
    void takeReaderPlace(const Call& call, Reply& reply);
    void keep(const Request& request);
    /// Checkpoints the store whenever no call has come for a while since the last: a service at rest keeps all it
    /// wrote in its database's file, which a copy of the file alone then holds.
    void rest();

    Config config_;
    std::string resourcesFault_;
    Store store_;
    Routes routes_;
    int port_ = 0;
    int listening_ = -1;  ///< The listening socket, once the server has made it.
    /// A socket bound to the port that never listens, from the first start to the end. While the service is stopped,
    /// to play a network that is gone, no other program's socket can take the port that the game still calls, and the
    /// service starts there again.
    int held_ = -1;
    std::unique_ptr<httplib::Server> server_;
    std::jthread listener_;
    std::jthread resting_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool isStopping_ = false;
    /// Calls answered since the start, and when the store was last checkpointed.
    size_t calls_ = 0, restedAt_ = 0;
    std::map<std::string, Fault> faults_;
    /// Of the faults set for the later calls to a path: how many are answered first, and how many have come.
    std::map<std::string, std::pair<size_t, size_t>> faultsFrom_;
    AnswerHearer answerHearer_;
    std::chrono::milliseconds slowWait_{std::chrono::seconds(1)};
    /// Counts the calls of `sendSlowAnswersNow`: a slow answer goes once it has moved from what it was as it began.
    size_t slowAnswersSent_ = 0;
    /// The same, of the calls with a path named.
    std::map<std::string, size_t> slowAnswersSentTo_;
    std::map<std::string, Routes::Handler> replacements_;
    std::function<void(const std::string& path, std::string& body)> replyFilter_;
    std::deque<Request> received_;
    size_t bytesKept_ = 0;

    /// Of the replies that are sending a file now; a reply that is still going out outlives a stop.
    std::shared_ptr<ReaderPlaces> places_ = std::make_shared<ReaderPlaces>(config_.readerTurns);
};

}  // namespace service
