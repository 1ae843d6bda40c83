#include "service/Service.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <httplib.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <mutex>
#include <utility>

#include "core/BakedGame.h"
#include "core/SampleDates.h"
#include "service/Digests.h"
#include "service/Ledger.h"
#include "service/RequestServer.h"
#include "service/SlowAnswers.h"
#include "service/Workers.h"
#include "service/features/GameHall.h"

namespace service {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kEveryPath = "*";
/// More workers than a browser left open on a page and a few slow clients hold, each for up to the timeouts below,
/// so that another client's call is not queued behind theirs.
constexpr size_t kMostWorkers = 256;
/// A body from which on the memory of its call goes back to the system: a cloud save's, not a purchase's.
constexpr size_t kLargeBody = 1 << 20;
/// A connection that sends nothing for this long, before its request or in the middle of it, is closed. The game sends
/// each request whole, over loopback. One that has not sent its request whole within `Config::wholeRequest`, however
/// often it sends a byte, is closed too (`Workers`), and so is one whose client takes no byte of its reply for
/// `Config::readerPatience` while the reply waits to go, but never one whose write waits while its client takes the
/// bytes before it: a slow download is slow, never refused.
constexpr time_t kIdleSeconds = 1;
/// When every worker is busy and connections wait for one, a worker that has read a request for this long without
/// having it whole is taken from it: as long as a connection may stay silent, so that only one whose bytes trickle
/// loses its worker early. The game sends each request in one piece, which comes whole at once however busy the
/// machine.
constexpr std::chrono::seconds kPatience{kIdleSeconds};
/// How long one write may wait for room while its client takes the bytes before it: as long as a download of hundreds
/// of MB takes on a slow network.
constexpr std::chrono::hours kLongestWrite{1};
constexpr size_t kRequestsKept = 256;
/// The bytes of the requests kept for the tests; the oldest go first beyond it.
constexpr size_t kBytesKept = 16 << 20;
/// The game's largest bodies, its cloud saves and replays, are some KiB in the sample; a larger one than this is
/// refused with 413.
constexpr size_t kLargestBody = 8 << 20;
constexpr std::chrono::seconds kStall{12};
/// How long a slow answer waits unless a test sets another wait: the service's first `slowWait_`.
constexpr std::chrono::seconds kSlowWait{1};

/// Who hears the calls that a fault holds on purpose.
struct Hearing {
    std::mutex mutex;
    Service::HoldsHearer hearer;
};
Hearing& holdsHearer() {
    static Hearing instance;
    return instance;
}

void tellHold(const httplib::Request& incoming, bool held) {
    Hearing& heard = holdsHearer();
    const std::scoped_lock lock(heard.mutex);
    if (heard.hearer) heard.hearer(incoming.remote_port, incoming.local_port, held);
}

/// Who hears the slow answers as they wait.
struct SlowHearing {
    std::mutex mutex;
    SlowAnswersHearer hearer;
};
SlowHearing& slowAnswersHearer() {
    static SlowHearing instance;
    return instance;
}

void tellSlowAnswer(const httplib::Request& incoming, std::function<void()> sendNow) {
    SlowHearing& heard = slowAnswersHearer();
    const std::scoped_lock lock(heard.mutex);
    if (heard.hearer) heard.hearer(incoming.remote_port, incoming.local_port, std::move(sendNow));
}

template <class Value>
Value entryFor(const std::map<std::string, Value>& entries, const std::string& path) {
    for (const std::string& key : {path, std::string(kEveryPath)})
        if (const auto found = entries.find(key); found != entries.end() && found->second != Value())
            return found->second;
    return {};
}

/// A '+' stays as it is: the game puts Base64 into its forms unescaped.
void readForm(std::string_view form, std::map<std::string, std::string>& fields) {
    while (!form.empty()) {
        const std::string_view pair = form.substr(0, form.find('&'));
        if (const size_t equals = pair.find('='); equals != pair.npos)
            fields[std::string(pair.substr(0, equals))] =
                httplib::detail::decode_url(std::string(pair.substr(equals + 1)), false);
        form.remove_prefix(std::min(pair.size() + 1, form.size()));
    }
}

/// Broken UTF-8 replaced as the store writes it; plain ASCII, such as Base64, as it is.
std::string asText(std::string text) {
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return text;
    return Json::parse(toText(Json(std::move(text)))).get<std::string>();
}

Request readRequest(const httplib::Request& incoming, std::string body) {
    Request request{incoming.path, std::move(body)};
    // Any address of loopback is this machine, which may send from each of them.
    const std::string& from = incoming.remote_addr;
    request.peer = from.starts_with("127.") || from == "::1" || from.starts_with("::ffff:127.") ? "loopback" : from;
    request.address = from;
    for (const auto& [given, value] : incoming.headers) {
        std::string name = given;
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
        request.headers[name] = value;
    }
    request.fields.insert(incoming.params.begin(), incoming.params.end());
    if (const Json& members = request.json(); members.is_object()) {
        for (const auto& [name, value] : members.items())
            request.fields[name] = value.is_string() ? value.get<std::string>() : toText(value);
    } else {
        readForm(request.body, request.fields);
    }
    // A field is kept as the store writes it: broken UTF-8 replaced, so that what a handler keeps reads back the same.
    std::map<std::string, std::string> fields;
    for (auto& [name, value] : request.fields) fields.emplace(asText(name), asText(std::move(value)));
    request.fields = std::move(fields);
    return request;
}

size_t sizeOf(const Request& request) {
    size_t size = request.path.size() + request.body.size();
    for (const auto& [name, value] : request.fields) size += name.size() + value.size();
    for (const auto& [name, value] : request.headers) size += name.size() + value.size();
    return size;
}

Reply refusal(const std::string& path, int status, const std::string& reason) {
    fmt::print(stderr, "[service] {} {}: {}\n", status, path, reason);
    Reply reply(Json{{"message", reason}});
    reply.status = status;
    return reply;
}

/// Bytes of a file that a worker reads at a time as its client takes them.
constexpr size_t kFilePiece = 64 << 10;

/// How many bytes of the file go out; none when it cannot be read.
std::optional<size_t> servedSize(const Reply& reply) {
    struct stat status {};
    if (::fstat(fileno(reply.file.get()), &status) != 0) return std::nullopt;
    const size_t size = static_cast<size_t>(status.st_size);
    if (!reply.base64) return size;
    char end[2] = {};
    if (size >= 2 && ::pread(fileno(reply.file.get()), end, 2, static_cast<off_t>(size - 2)) != 2) return std::nullopt;
    return size / 4 * 3 - (end[1] == '=' ? (end[0] == '=' ? 2 : 1) : 0);
}

/// The bytes that go out from `offset` on, at most `most` and at most a piece, as the file gives them; empty at its
/// end or when it cannot be read. Base64 text gives three bytes a group of four letters, so every piece but the last
/// ends with a whole group, and the next begins at one.
std::string pieceOf(const Reply& reply, size_t offset, size_t most) {
    const int file = fileno(reply.file.get());
    most = std::min(most, kFilePiece);
    const size_t start = reply.base64 ? offset / 3 * 4 : offset;
    std::string piece(reply.base64 ? std::max<size_t>(1, most / 3) * 4 : most, '\0');
    const ssize_t read = ::pread(file, piece.data(), piece.size(), static_cast<off_t>(start));
    piece.resize(read > 0 ? static_cast<size_t>(read) : 0);
    if (reply.base64) piece = fromBase64(piece);
    if (reply.change) reply.change(piece.data(), piece.size());
    return piece;
}

/// The file's bytes as they would go out, for a reply that a test's filter changes.
std::string wholeFile(const Reply& reply) {
    std::string bytes;
    for (std::string piece = pieceOf(reply, reply.from, kFilePiece); !piece.empty();
         piece = pieceOf(reply, reply.from + bytes.size(), kFilePiece))
        bytes += piece;
    return bytes;
}

/// What the loop of the workers sends of a file: from `next` to `end`, and of a reply that changes its bytes or decodes
/// them, what the last piece left unsent.
struct FileSending {
    Reply reply;
    size_t next, end;
    std::string piece;
    size_t pieceSent = 0;
};

/// Bytes that one connection with room is sent at a time, before the loop comes to the next: a fast client takes its
/// share, and no more.
constexpr size_t kSentAtATime = 256 << 10;

/// Sends what the connection has room for. A file whose bytes go out as they are goes from the system's cache to the
/// connection, with no copy in the service; any other, a piece at a time.
Workers::Sent sendSome(FileSending& sending, int socket) {
    if (sending.reply.place && sending.reply.place->cut.load()) return Workers::Sent::Failed;
    size_t sent = 0;
    while (sent < kSentAtATime) {
        if (sending.pieceSent == sending.piece.size() && sending.next >= sending.end) return Workers::Sent::Done;
        ssize_t wrote = 0;
        if (!sending.reply.base64 && !sending.reply.change) {
            off_t offset = static_cast<off_t>(sending.next);
            wrote = ::sendfile(socket, fileno(sending.reply.file.get()), &offset,
                               std::min(sending.end - sending.next, kSentAtATime - sent));
            // The file ends short of what it was: it changed under the reply.
            if (wrote == 0) return Workers::Sent::Failed;
            if (wrote > 0) sending.next += static_cast<size_t>(wrote);
        } else {
            if (sending.pieceSent == sending.piece.size()) {
                sending.piece = pieceOf(sending.reply, sending.next, sending.end - sending.next);
                sending.pieceSent = 0;
                if (sending.piece.empty()) return Workers::Sent::Failed;
                sending.next += sending.piece.size();
            }
            wrote = ::send(socket, sending.piece.data() + sending.pieceSent, sending.piece.size() - sending.pieceSent,
                           MSG_NOSIGNAL | MSG_DONTWAIT);
            if (wrote > 0) sending.pieceSent += static_cast<size_t>(wrote);
        }
        if (wrote < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Workers::Sent::More
                                                                             : Workers::Sent::Failed;
        sent += static_cast<size_t>(wrote);
    }
    return Workers::Sent::More;
}

/// Sends the file as the client reads it, outside the service's lock: once the headers are out, the workers' loop
/// sends the rest (`Workers::sendTheRest`), and the reader holds no worker, only its place and its connection.
void sendFile(Reply reply, httplib::Response& outgoing) {
    const std::optional<size_t> size = servedSize(reply);
    if (!size) {
        const Reply failed = refusal("", kServerError, "cannot read the file");
        outgoing.status = failed.status;
        outgoing.set_content(failed.body, failed.type);
        return;
    }
    const std::string type = reply.type;
    if (!reply.tag.empty()) outgoing.set_header("ETag", "\"" + reply.tag + "\"");
    const size_t from = std::min(reply.from, *size);
    if (from > 0) outgoing.set_header("Content-Range", fmt::format("bytes {}-{}/{}", from, *size - 1, *size));
    // Once another reader takes its place, the connection closes at once, rather than once its client has taken
    // room for the next piece; meanwhile what its client takes is its pace.
    Workers::followReply(reply.place);
    auto sending = std::make_shared<FileSending>(FileSending{std::move(reply), from, *size});
    outgoing.set_content_provider(
        *size - from, type, [sending, from](size_t offset, size_t length, httplib::DataSink& sink) {
            const Reply& reply = sending->reply;
            // Another reader took its place: the client hears the file cut short.
            if (reply.place && reply.place->cut.load()) return false;
            // The library returns at once, as for a client that went, and the loop goes on.
            if (offset == 0 && Workers::sendTheRest([sending](int socket) { return sendSome(*sending, socket); }))
                return false;
            const std::string piece = pieceOf(reply, from + offset, length);
            return !piece.empty() && sink.write(piece.data(), piece.size());
        });
}

/// Why the folder that is to hold the baked game holds none, naming what it lacks; empty when it holds one, or when
/// none is named. Without its feature table and its tables the service would answer every call as for no game.
std::string resourcesFault(const std::filesystem::path& resources) {
    namespace fs = std::filesystem;
    if (resources.empty()) return {};
    std::error_code missing;
    if (!fs::is_directory(resources, missing))
        return fmt::format("{} is no folder of a baked game", resources.string());
    const std::string lacks =
        baked_game::lacks(readFile(resources / baked_game::kFeatureFile), [&](const std::string& path) {
            std::error_code unreadable;
            return fs::is_regular_file(resources / path, unreadable) && fs::file_size(resources / path, unreadable) > 0;
        });
    if (lacks.empty()) return {};
    // The folder below the one to name, as GameResources itself is.
    fs::path named = resources.lexically_normal();
    if (!named.has_filename()) named = named.parent_path();
    const std::string within =
        fs::is_regular_file(resources / "function.txt", missing)
            ? fmt::format(": it is the game's own folder, and the folder to name is {}", named.parent_path().string())
            : "";
    return fmt::format("{} holds no baked game: it lacks {}{}", resources.string(), lacks, within);
}

/// The port that the socket is bound to, or -1.
int portOf(int socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    return ntohs(address.sin_port);
}

}  // namespace

Service::Service(Config config)
    : config_(std::move(config)),
      resourcesFault_(resourcesFault(config_.resources)),
      store_(config_.dataFolder, settleOrder, featureStandings(config_), ordersNamedIn, misshapenWords) {
    addFeatures(routes_);
    if (!resourcesFault_.empty()) fmt::print(stderr, "[service] {}\n", resourcesFault_);
}

Service::~Service() {
    stop();
    if (held_ >= 0) ::close(held_);
}

bool Service::start(int port) {
    stop();
    // Data that it cannot read, or a database lost beside its accounts' files, is not served as if it were new; nor is
    // a folder that holds no game served as one.
    if (!fault().empty()) return false;
    removeHalfMadePackages(config_.dataFolder);
    // A module that cannot be packed leaves the other routes served, and its check answers why, as it would anyway.
    if (config_.packModulesAtStart) {
        try {
            makePackages(config_);
        } catch (const std::exception& failed) {
            fmt::print(stderr, "[service] the modules are not packed: {}\n", failed.what());
        }
    }
    keepSampleWeeks();
    isStopping_ = false;
    // A `Range` that the library cannot read is left out of the request before it reads it (`RequestServer`).
    server_ = std::make_unique<RequestServer>();
    server_->new_task_queue = [this] {
        return new Workers(kMostWorkers, port_, config_.wholeRequest, kPatience, config_.readerPatience);
    };
    // The library's default would let two services share a port.
    server_->set_socket_options([this](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listening_ = socket;
    });
    server_->set_tcp_nodelay(true).set_keep_alive_max_count(1).set_payload_max_length(kLargestBody);
    server_->set_keep_alive_timeout(kIdleSeconds).set_read_timeout(kIdleSeconds).set_write_timeout(kLongestWrite);

    // Reading the body here lifts the library's small limit on forms, which a cloud save exceeds.
    const auto withBody = [this](const httplib::Request& incoming, httplib::Response& outgoing,
                                 const httplib::ContentReader& read) {
        const auto refuse = [&](int status, const char* reason) {
            Workers::requestArrived();
            const Reply reply = refusal(incoming.path, status, reason);
            outgoing.status = reply.status;
            outgoing.set_content(reply.body, reply.type);
        };
        const auto tooLarge = [&] { refuse(kTooLarge, "the body is larger than any request needs"); };
        // Refused before a byte is read where the length is given, else as soon as it passes the limit.
        if (incoming.get_header_value<uint64_t>("Content-Length") > kLargestBody) return tooLarge();
        // The library reads such a form only part by part, and the game sends none.
        if (incoming.is_multipart_form_data()) return refuse(kBadRequest, "the service reads no multipart forms");
        std::string body;
        const bool whole =
            read([&](const char* data, size_t size) { return body.append(data, size).size() <= kLargestBody; });
        if (body.size() > kLargestBody) return tooLarge();
        // Its compression or its chunks are broken, or it ended early.
        if (!whole) return refuse(kBadRequest, "the body cannot be read");
        const size_t size = body.size();
        serve(incoming, std::move(body), outgoing);
        // The memory of a large body, and of what its fields and JSON made of it, goes back to the system once the call
        // is done, rather than staying with the worker's heap whatever the service serves later.
        if (size > kLargeBody) malloc_trim(0);
    };
    server_->Post(".*", withBody).Put(".*", withBody).Delete(".*", withBody);
    server_->Get(
        ".*", [this](const httplib::Request& incoming, httplib::Response& outgoing) { serve(incoming, {}, outgoing); });

    const int held = holdPort(port);
    port_ = held >= 0 && server_->bind_to_port(kLoopback, held) ? held : -1;
    if (port_ < 0) return false;
    // The library leaves room for five connections that wait to be taken in. A screen of the game opens with a burst
    // of requests, and on a busy machine the listener comes to them late: a connection beyond the five is dropped,
    // and the game's system tries it again only after a second.
    ::listen(listening_, SOMAXCONN);
    listener_ = std::jthread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
    resting_ = std::jthread([this] { rest(); });
    return true;
}

int Service::holdPort(int port) {
    if (held_ >= 0 && (port == 0 || port == portOf(held_))) return portOf(held_);
    if (held_ >= 0) ::close(std::exchange(held_, -1));
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    // The listener binds beside it, as the system lets sockets share an address while only one of them listens; a
    // program that looks for a free port never gets this one.
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, kLoopback, &address.sin_addr);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || portOf(socket) < 0) {
        ::close(socket);
        return -1;
    }
    held_ = socket;
    return portOf(held_);
}

void Service::stop() {
    {
        const std::scoped_lock lock(mutex_);
        isStopping_ = true;
    }
    stopping_.notify_all();
    resting_ = {};
    if (server_) server_->stop();
    listener_ = {};
    server_.reset();
}

std::string Service::address() const {
    return fmt::format("http://{}:{}", kLoopback, port_);
}

void Service::serve(const httplib::Request& incoming, std::string body, httplib::Response& outgoing) {
    Workers::requestArrived();
    // Refused before it is read into fields, since copying or writing out such a value recurses once a level.
    if (nestsTooDeep(body)) {
        const Reply reply = refusal(incoming.path, kBadRequest, "the JSON nests too deep");
        outgoing.status = reply.status;
        outgoing.set_content(reply.body, reply.type);
        return;
    }
    // A range of a file is the route's to answer (`Reply::from`): the library's own would go out under any status,
    // as a whole file's 200, and cut any file that a client asks a range of.
    const_cast<httplib::Request&>(incoming).ranges.clear();
    Request request = readRequest(incoming, std::move(body));
    // What a request names is bounded before the call waits for the service: reading its fields, checking each entry
    // of a list and keeping it all cost the service's one lock, which every other call waits for.
    if (const std::optional<std::string> beyond = beyondAnyGames(request.path, request.fields)) {
        const Reply reply = refusal(request.path, kBadRequest, *beyond);
        outgoing.status = reply.status;
        outgoing.set_content(reply.body, reply.type);
        return;
    }
    // The digests of a signed body cost its length, and so they are taken before the call waits for the service.
    if (request.headers.contains("token") && request.headers.contains("signature"))
        request.signedByItsToken = signatureFits(request, {request.header("token")}, config_.secrets.signing);
    // So do those of a long field, such as a save that is uploaded, by which its file is named and checked.
    request.digestLongFields(config_.secrets.kqMd5Salt);
    // Held past the lock, so that what the body parsed to is also freed once the call no longer holds the service.
    const std::shared_ptr<const Json> parsed = request.parsedBody;
    std::unique_lock lock(mutex_);
    keep(request);
    ++calls_;

    Fault fault = entryFor(faults_, request.path);
    if (const auto from = faultsFrom_.find(request.path);
        from != faultsFrom_.end() && from->second.second++ < from->second.first)
        fault = Fault::None;
    // The waits let go of the service, which answers other calls in the meantime. A stall and the answer that comes
    // after the time-out are held on purpose, and their client is told so.
    const auto hold = [&] {
        tellHold(incoming, true);
        stopping_.wait_for(lock, kStall, [this] { return isStopping_; });
        tellHold(incoming, false);
    };
    if (fault == Fault::Stall) hold();
    if (fault == Fault::Slow) {
        // Set with the service locked, by a client of this process that waits for nothing else (tellSlowAnswers).
        const auto sendNow = std::make_shared<bool>(false);
        const bool told = slowWait_ == kSlowWait;
        if (told)
            tellSlowAnswer(incoming, [this, sendNow] {
                {
                    const std::scoped_lock now(mutex_);
                    *sendNow = true;
                }
                stopping_.notify_all();
            });
        else
            // A wait of the test's own is held on purpose, until the test lets it go, as a stall is.
            tellHold(incoming, true);
        stopping_.wait_for(
            lock, slowWait_,
            [this, sendNow, &request, sent = slowAnswersSent_, sentTo = entryFor(slowAnswersSentTo_, request.path)] {
                return isStopping_ || slowAnswersSent_ != sent ||
                       entryFor(slowAnswersSentTo_, request.path) != sentTo || *sendNow;
            });
        if (told)
            tellSlowAnswer(incoming, {});
        else
            tellHold(incoming, false);
    }
    const std::string path = request.path;
    const bool answers = fault == Fault::None || fault == Fault::Slow || fault == Fault::Lost ||
                         fault == Fault::Overdue || fault == Fault::PageAfterActing;
    Reply reply = answers                   ? answer(std::move(request))
                  : fault == Fault::Garbage ? Reply::bytes("<html>\xff{\"status\":")
                                            : refusal(path, kServerError, "failing on request");
    if (answers && answerHearer_) answerHearer_(path, store_);
    if (fault == Fault::PageAfterActing) {
        reply = Reply::bytes(
            "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body>"
            "</html>");
        reply.status = 502;
        reply.type = "text/html";
    }
    if (fault == Fault::Overdue) hold();
    const std::function<void(const std::string&, std::string&)> filter = replyFilter_;
    // What is left reads no more of the service: a file that goes out is read through without it.
    lock.unlock();
    if (fault == Fault::Drop || fault == Fault::Lost) {
        outgoing.set_content_provider(1, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    reply.settle();
    outgoing.status = reply.status;
    if (reply.file && !filter) return sendFile(std::move(reply), outgoing);
    if (reply.file) reply.body = wholeFile(reply);
    if (filter) filter(path, reply.body);
    outgoing.set_content(reply.body, reply.type);
}

/// Gives the reply a place among those that send a file (`ReaderPlaces`), or refuses it where there is none. An
/// account is known by a token that the service gave out: a call with any other token holds the places of those with
/// none, so that tokens made up take no more than one account's.
void Service::takeReaderPlace(const Call& call, Reply& reply) {
    const std::optional<OtherAccount> known = call.peekAccount(call.token());
    const std::string account = known ? call.token() : std::string();
    // An account that the service made keeps when; one of a service before that counts as old.
    int64_t age = ReaderPlaces::kAgeUnknown;
    constexpr int64_t kNotKept = std::numeric_limits<int64_t>::min();
    if (const int64_t made = known ? shownNumber(*known, kCreateTime.member, kNotKept) : kNotKept; made != kNotKept)
        age = config_.now() - made;
    reply.place = places_->take(account, call.address, age);
    if (!reply.place) throw Refusal(kUnavailable, "too many downloads at once");
}

void tellSlowAnswers(SlowAnswersHearer hearer) {
    SlowHearing& heard = slowAnswersHearer();
    const std::scoped_lock lock(heard.mutex);
    heard.hearer = std::move(hearer);
}

void Service::tellHolds(HoldsHearer hearer) {
    Hearing& heard = holdsHearer();
    const std::scoped_lock lock(heard.mutex);
    heard.hearer = std::move(hearer);
}

/// A purchase that the game names by its key (`kPurchaseKeyHeader`) is made once: the account keeps whether the call
/// made it, that is changed what the account holds, with its answer, and the same key sent again, as a network may
/// send a call twice, is answered as it was the first time, nothing more made; one that the game gave up asking after
/// it is not made.
Reply Service::answerKeyed(Call& call, const Routes::Handler& handler) {
    const std::string key = call.header(kPurchaseKeyHeader);
    const std::optional<OtherAccount> before =
        key.empty() || call.token().empty() ? std::nullopt : call.peekAccount(call.token());
    if (!before) return handler(call);
    if (key.size() > kLongestKey) throw BadInput("the purchase's key is longer than any that the game draws");
    if (purchaseGivenUp(*before, key))
        return Reply(declinedForGood("This purchase was given up when its answer did not come: ask for it again."));
    if (const std::optional<Json> first = firstPurchaseAnswer(*before, key)) {
        Reply again = Reply::bytes(first->value("body", ""));
        again.status = first->value("status", again.status);
        again.type = first->value("type", again.type);
        return again;
    }
    // An entry of a service that kept no answers: the purchase was answered, and is not made again.
    if (purchaseAnswered(*before, key))
        return Reply(declinedForGood("This purchase was answered already: ask for it again."));
    const Json held = copyOf(*before);
    Reply reply = handler(call);
    if (const std::optional<Account> account = call.otherAccount(call.token())) {
        store_.noteInUse(call.token());
        // A file goes out as it is read, and keeps no answer to give again.
        const Json answer =
            reply.file ? Json() : Json{{"status", reply.status}, {"type", reply.type}, {"body", reply.body}};
        notePurchaseAnswered(*account, key, !unchangedSince(*account, held), answer, call.now());
    }
    return reply;
}

Reply Service::answer(Request request) {
    Call call{std::move(request), config_, store_};
    if (const std::string token = call.token(); !token.empty()) store_.noteInUse(token);
    try {
        const auto replaced = replacements_.find(replacements_.contains(call.path) ? call.path : kEveryPath);
        const Routes::Handler* handler = replaced != replacements_.end() ? &replaced->second : routes_.find(call.path);
        if (!handler) throw Refusal(kNotFound, "no such endpoint");
        Reply reply = answerKeyed(call, *handler);
        checkWritten(call);
        if (reply.file) takeReaderPlace(call, reply);
        if (store_.commit()) return reply;
        if (store_.beyondShare().empty()) throw Refusal(kServerError, "cannot write the service's data");
        // In the route's own words where it has them, so that the game shows them; what it changed is undone.
        if (call.refusalWords) return call.refusalWords(store_.beyondShare());
        throw Refusal(kTooLarge, store_.beyondShare());
    } catch (const UnreadableRecord& unreadable) {
        store_.rollback();
        noteUnreadable(call, unreadable);
        // In the route's own words where it has them (`wordedAs`), as the refusals of its share are.
        if (call.refusalWords) return call.refusalWords(unreadable.what());
        return refusal(call.path, unreadable.status, unreadable.what());
    } catch (const Refusal& refused) {
        store_.rollback();
        return refusal(call.path, refused.status, refused.what());
    } catch (const std::exception& error) {
        // A fault of the service, never of the request: the request's readers throw a refusal of their own, so a JSON
        // error here comes from the service's own data or tables.
        store_.rollback();
        return refusal(call.path, kServerError, error.what());
    }
}

void Service::keep(const Request& request) {
    received_.push_back(request);
    // What its body parses to may be many times the body, which alone counts here.
    received_.back().parsedBody.reset();
    bytesKept_ += sizeOf(request);
    while (received_.size() > kRequestsKept || (bytesKept_ > kBytesKept && received_.size() > 1)) {
        bytesKept_ -= sizeOf(received_.front());
        received_.pop_front();
    }
}

void Service::rest() {
    std::unique_lock lock(mutex_);
    while (!isStopping_) {
        const size_t calls = calls_;
        if (stopping_.wait_for(lock, std::chrono::seconds(config_.restSeconds), [this] { return isStopping_; })) return;
        if (calls_ != calls || calls_ == restedAt_) continue;
        store_.checkpoint();
        restedAt_ = calls_;
    }
}

void Service::setFault(const std::string& path, Fault fault) {
    const std::scoped_lock lock(mutex_);
    faults_[path] = fault;
    faultsFrom_.erase(path);
}

void Service::setFault(const std::string& path, Fault fault, size_t answeredFirst) {
    const std::scoped_lock lock(mutex_);
    faults_[path] = fault;
    faultsFrom_[path] = {answeredFirst, 0};
}

void Service::hearAnswers(AnswerHearer hearer) {
    const std::scoped_lock lock(mutex_);
    answerHearer_ = std::move(hearer);
}

void Service::setSlowAnswersWait(std::chrono::milliseconds wait) {
    const std::scoped_lock lock(mutex_);
    slowWait_ = wait;
}

void Service::sendSlowAnswersNow(const std::string& path) {
    {
        const std::scoped_lock lock(mutex_);
        if (path.empty())
            ++slowAnswersSent_;
        else
            ++slowAnswersSentTo_[path];
    }
    stopping_.notify_all();
}

void Service::setReplyFilter(std::function<void(const std::string& path, std::string& body)> filter) {
    const std::scoped_lock lock(mutex_);
    replyFilter_ = std::move(filter);
}

void Service::makeModulePackages() const {
    makePackages(config_);
}

void Service::setHandler(const std::string& path, Routes::Handler handler) {
    const std::scoped_lock lock(mutex_);
    replacements_.erase(path);
    if (handler) replacements_.emplace(path, std::move(handler));
}

void Service::keepSampleWeeks() {
    const std::scoped_lock lock(mutex_);
    Json& weeks = store_.entry(kSampleDatesSection, kSampleWeeks);
    if (!weeks.is_number_integer()) weeks = sample_dates::weeksFor(config_.now());
    if (!store_.commit()) fmt::print(stderr, "[service] cannot keep the weeks that the sample's dates move by\n");
}

std::vector<Request> Service::received(const std::string& path) const {
    const std::scoped_lock lock(mutex_);
    std::vector<Request> requests(received_.begin(), received_.end());
    std::erase_if(requests, [&](const Request& request) { return path != kEveryPath && request.path != path; });
    return requests;
}

void Service::withStore(const std::function<void(Store&)>& use) {
    const std::scoped_lock lock(mutex_);
    use(store_);
    if (!store_.commit()) throw std::runtime_error("cannot write the service's data");
}

}  // namespace service
