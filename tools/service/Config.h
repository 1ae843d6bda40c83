#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace service {

/// Where the game looks for its services unless it is told otherwise.
inline constexpr int kUsualPort = 8780;

/// What the game and its services both know.
struct Secrets {
    std::string signing;
    std::string md5Salt;
    std::string kqMd5Salt;
    /// Opens a resource file of an edition that encrypts them.
    std::function<std::optional<std::string>(const std::string&)> decrypt = {};
};

/// Tries that come back as time passes: `burst` at once, then one more every `refillSeconds`. A flood spends them in
/// a moment, and those who come after it wait seconds, not the hour that a count by the hour would make them wait.
struct Bucket {
    int burst;
    int64_t refillSeconds;
};

/// How often the visitor login may be tried, since a visitor's number is all that it asks for: by one peer (an
/// address; every one of loopback is one peer), by one device beside it, and about one number by anyone. A try is
/// counted against the device and the peer alike, and refused when either has none left, so that one device that
/// floods spends its own tries and few of the peer's, which every other player of that address shares.
struct LoginLimits {
    /// Accounts made, as each login without a number makes one; the peer's also bound the device names given out
    /// and the numbers sent codes.
    Bucket newAccountsPerPeer{300, 4};
    Bucket newAccountsPerDevice{10, 30};
    /// Logins with a number that no account holds, or whose account is another device's.
    Bucket missesPerPeer{30, 5};
    Bucket missesPerDevice{10, 30};
    /// Logins with a number whose account is another device's, from any peer: once they are spent, the number is
    /// refused to every other device for a while. Its holder's own device still comes in.
    Bucket missesPerNumber{5, 60};
};

/// How many downloads read at once, and when a download's place may be taken back for a player who holds none, once
/// every place is held (`ReaderPlaces`). A cut costs a player nothing, as the hall asks for the rest of the package;
/// what tells a hoard from players is how long a place has been held, how fast it is read and how new its account is.
struct ReaderTurns {
    /// A reader holds no worker, only its connection (`Workers::sendTheRest`): thousands read beside the game's calls.
    size_t places = 4096;
    /// How long a reader holds its place before a player of an address that holds none may take it back, whatever
    /// the age of its account: long enough for a slow network to take a good part of the package.
    std::chrono::milliseconds turn = std::chrono::seconds(60);
    /// How long one of an account older than `settledAgeSeconds` holds it while a fresh account's reader may lose its
    /// place first: players behind one address, a school's or a carrier's, lose theirs after a hoard of fresh
    /// accounts. Against a player of an address that holds two fewer, it is the `turn` once no such reader is left,
    /// however many his own address holds.
    std::chrono::milliseconds settledTurn = std::chrono::minutes(30);
    int64_t settledAgeSeconds = 86'400;
    /// A reader that has taken at least this many bytes a second over its hold keeps its place for as long as it
    /// reads: a whole module goes to it within the hour, and a hoard of such places costs its owner 2 MB/s.
    uint64_t keptPace = 32 << 10;
    /// Where no other address holds more, a player who holds none and has waited this long since he was first told
    /// that every place is held takes the place of his own address's reader that has held its turn longest, one of
    /// those waiting at a time in the order that they began to wait, so that players behind one crowded address take
    /// turns. One who asks for none for a `turn` waits no more.
    std::chrono::milliseconds rotationWait = std::chrono::seconds(15);
};

struct Config {
    std::filesystem::path dataFolder;  ///< Accounts, purchases and cloud saves are kept here.
    std::filesystem::path resources;   ///< The baked variant that the game runs on; may be empty.
    Secrets secrets;
    std::function<int64_t()> now = [] { return std::time(nullptr); };
    LoginLimits loginLimits = {};
    /// How long the service goes without a call before it rests, and its database's file takes what its log holds.
    int64_t restSeconds = 2;
    /// How long a reply that waits to go may wait for its client to take a byte before the service closes the
    /// connection, as one whose client stalled or vanished. A slow network's client takes the bytes as it reads them,
    /// which the system tells a segment at a time: on loopback some 64 KiB, more than a second's worth at 50 KB/s.
    std::chrono::milliseconds readerPatience = std::chrono::seconds(5);
    /// How long a connection has to send its request whole, however often it sends a byte; one that has not by then is
    /// closed. The game's largest request, a save of some KiB, takes a few milliseconds.
    std::chrono::milliseconds wholeRequest = std::chrono::seconds(5);
    /// On, each start makes the packages of the variant's modules before it listens, so that the first check of a
    /// module answers at once rather than after hundreds of MB are packed, which a busy machine takes longer for than
    /// the hall waits. Off, the first check or download of a module makes its package.
    bool packModulesAtStart = false;
    ReaderTurns readerTurns = {};
};

}  // namespace service
