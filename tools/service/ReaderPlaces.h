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
/// of an account that the service knows takes one from another account's reader where that account holds two or more
/// and the places are then shared more evenly: an account that holds none takes from any such; one that holds some,
/// from an address that holds two more than the reader's own, or from an account that holds two more than the
/// reader's. Of those readers, the place is taken from the address that holds the most, its account that holds the
/// most, and of it the reply that began last. A download is never cut while it is its account's only one: players
/// behind one address, as a school's or a carrier's, each keep what they began, and fresh accounts, however many,
/// take only what others hold beyond one. So while fewer accounts read than there are places each finds one; once as
/// many accounts as there are places hold one each, on one address or on as many, the next is told that all are held
/// until one ends. As each taking leaves the places more evenly shared, no two readers take one back and forth.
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
