#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace service {

/// The places of the replies that send a file a piece at a time: each holds a worker until its client has taken the
/// last byte, so slow readers could otherwise leave no worker for anyone else's call.
///
/// While a place is free, any reader takes it, up to `kOfAnAccount` of an account. Once they are all taken, a reader
/// of an account that the service knows takes one from another reader where that shares the places more evenly:
/// first among the accounts that read, so that each holds one (one that holds none takes from one that holds two or
/// more); then among the addresses that they read from (from one that holds two more than the reader's own); then
/// among the accounts again (from one that holds two more than the reader's). Of those readers, the place is taken
/// from the address that holds the most, its account that holds the most, and of it the reply that began last. So
/// while fewer accounts read than there are places each finds one, the accounts that one client makes behind one
/// address share that address's places, however many it makes, and as each taking leaves the places more evenly
/// shared, no two readers take one back and forth.
class ReaderPlaces : public std::enable_shared_from_this<ReaderPlaces> {
public:
    /// Of all clients, and of one account: far more than the game reads, and few enough of the workers that they
    /// always leave some for the other calls.
    static constexpr size_t kPlaces = 64, kOfAnAccount = 4;

    /// What a reply holds while its file goes out: it is set once another reader has taken the place, and the reply
    /// sends no more. The place is given back as its last copy goes.
    using Place = std::shared_ptr<const std::atomic<bool>>;

    /// A place for a reply to `account`, empty for a token that the service never gave out, which holds the places of
    /// those with none and takes no other's; read from `address`. Null where there is none for it.
    Place take(const std::string& account, const std::string& address);
    /// The places held now.
    size_t held() const;

private:
    struct Reader {
        uint64_t id;
        std::string account, address;
        /// The reply's own, which lives as long as the reader is in `reading_`.
        std::atomic<bool>* taken;
    };
    /// The reader whose place the account's reader takes when all are held; null when taking any would share them
    /// less evenly.
    const Reader* whoseToTake(const std::string& account, const std::string& address) const;
    void giveBack(uint64_t id);

    mutable std::mutex mutex_;
    /// In the order that they began.
    std::vector<Reader> reading_;
    uint64_t made_ = 0;
};

}  // namespace service
