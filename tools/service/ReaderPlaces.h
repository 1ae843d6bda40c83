#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/Config.h"
#include "service/ReplyTaking.h"

namespace service {

/// The places of the replies that send a file a piece at a time, `ReaderTurns::places` of them. A reader holds no
/// worker, so the places are many; they bound what a crowd of readers costs in connections and buffers.
///
/// While a place is free, any reader takes it, up to `kOfAnAccount` of an account. Once they are all taken, a reader
/// of an account that the service knows takes one from another account's reader where that account holds two or more
/// and the places are then shared more evenly: an account that holds none takes from any such; one that holds some,
/// from an address that holds two more than the reader's own, or from an account that holds two more than the
/// reader's. Of those readers, the place is taken from the address that holds the most, its account that holds the
/// most, and of it the reply that began last.
///
/// Where none holds more than one, an account that holds none takes the place of a reader whose turn is over
/// (`ReaderTurns`): one that has held it for its turn, reads slower than the kept pace, and is of an address that holds
/// two more places than the asker's, and so more than its share against his. An older account's is the long turn only
/// while a fresh account's reader may lose its place first, within its own turn or past it and read slower than the
/// kept pace; else it is the short one, however many places the asker's address holds already, so that no hoard of
/// however old accounts keeps a player of another address out for longer, however many of his neighbours it has let
/// in before him. Of those readers, the place is taken from a fresh
/// account before an older one, from the one that has read the least a second, then from the address that holds the
/// most, its newest account, and the reader that has held its place longest. A cut costs the hall's player nothing,
/// as the download asks for the rest; so one client's free accounts, however many, however old and on however many
/// addresses, keep no player of another address out for longer than a turn, and lose their places before players who
/// read faster. As each taking leaves the places more evenly shared, no two readers take one back and forth.
///
/// Where no other address holds two more than his, a player who holds none waits in line with the others of his
/// address who were told that every place is held: once he has waited `ReaderTurns::rotationWait` and those who began
/// to wait before him are fewer than his address's readers whose short turn is over, he takes the place of the one of
/// them that has held it longest. So a player behind a crowded address who lost his place has it back within about a
/// turn, and one who was cut waits behind those who waited before him, taking no place back at once.
class ReaderPlaces : public std::enable_shared_from_this<ReaderPlaces> {
public:
    using Clock = std::chrono::steady_clock;

    /// Of one account: far more than the game reads.
    static constexpr size_t kOfAnAccount = 4;
    /// The age of an account whose making the service did not keep: older than any it makes.
    static constexpr int64_t kAgeUnknown = std::numeric_limits<int64_t>::max();

    /// What a reply holds while its file goes out: its `cut` is set once another reader has taken the place, and the
    /// reply sends no more; what its client takes (`taken`) is its pace. The place is given back as its last copy goes.
    using Place = std::shared_ptr<ReplyWatch>;

    explicit ReaderPlaces(ReaderTurns turns = {}, std::function<Clock::time_point()> now = Clock::now)
        : turns_(turns), now_(std::move(now)) {}

    /// A place for a reply to `account`, made `accountAge` seconds ago, empty for a token that the service never gave
    /// out, which holds the places of those with none and takes no other's; read from `address`. Null where there is
    /// none for it.
    Place take(const std::string& account, const std::string& address, int64_t accountAge = kAgeUnknown);
    /// The places held now.
    size_t held() const;

private:
    struct Reader {
        uint64_t id;
        std::string account, address;
        /// Of an account older than `ReaderTurns::settledAgeSeconds`, and how long ago it was made.
        bool settled;
        int64_t accountAge;
        Clock::time_point began;
        /// The reply's own, which lives as long as the reader is in `reading_`.
        ReplyWatch* watch;
    };
    /// A player who holds none and was told that every place is held: since when, in what order, and when he last
    /// asked.
    struct Waiter {
        std::string address;
        uint64_t order;
        Clock::time_point since, asked;
    };
    /// The reader whose place the account's reader takes when all are held; null when taking any would share them
    /// less evenly.
    const Reader* whoseToTake(const std::string& account, const std::string& address, Clock::time_point now) const;
    /// Of the asker's own address, the reader whose turn is over and has held longest, where the asker's place in
    /// line comes to it.
    const Reader* whoseTurnInLine(const std::string& account, const std::string& address, Clock::time_point now) const;
    /// Whether the reader has had its turn, the long one of an older account or the short one: held long enough, and
    /// read slower than the kept pace.
    bool turnIsOver(const Reader& reader, Clock::time_point now, bool longTurn) const;
    /// The bytes a thousand seconds that it has taken over its hold.
    uint64_t paceOf(const Reader& reader, Clock::time_point now) const;
    void giveBack(uint64_t id);
    /// Counts the reader among its account's and its address's, or no more.
    void count(const Reader& reader);
    void uncount(const Reader& reader);
    static size_t heldBy(const std::unordered_map<std::string, size_t>& of, const std::string& key);

    const ReaderTurns turns_;
    const std::function<Clock::time_point()> now_;
    mutable std::mutex mutex_;
    /// In the order that they began.
    std::vector<Reader> reading_;
    /// The places that each account and each address holds, kept as readers come and go, so that a reader refused
    /// while every place is held copies no other's account or address: such a copy, half a MiB among 4,096
    /// readers, would stay in the heap of each worker that answers one.
    std::unordered_map<std::string, size_t> ofAccount_, ofAddress_;
    /// Of known accounts, by account.
    std::map<std::string, Waiter> waiting_;
    uint64_t made_ = 0, lined_ = 0;
};

}  // namespace service
