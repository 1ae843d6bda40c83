#include "service/ReaderPlaces.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace service {

ReaderPlaces::Place ReaderPlaces::take(const std::string& account, const std::string& address) {
    const std::scoped_lock lock(mutex_);
    const auto ofAccount = std::ranges::count(reading_, account, &Reader::account);
    if (static_cast<size_t>(ofAccount) >= kOfAnAccount) return nullptr;
    if (reading_.size() >= kPlaces) {
        const Reader* taken = account.empty() ? nullptr : whoseToTake(account, address);
        if (!taken) return nullptr;
        // Its reply sends no more, and gives back nothing as it goes.
        taken->taken->store(true);
        reading_.erase(reading_.begin() + (taken - reading_.data()));
    }
    const uint64_t id = ++made_;
    auto* flag = new std::atomic<bool>(false);
    reading_.push_back({id, account, address, flag});
    return Place(flag, [places = shared_from_this(), id](const std::atomic<bool>* flag) {
        places->giveBack(id);
        delete flag;
    });
}

size_t ReaderPlaces::held() const {
    const std::scoped_lock lock(mutex_);
    return reading_.size();
}

const ReaderPlaces::Reader* ReaderPlaces::whoseToTake(const std::string& account, const std::string& address) const {
    std::map<std::string, size_t> ofAccount, ofAddress;
    for (const Reader& reader : reading_) {
        ++ofAccount[reader.account];
        ++ofAddress[reader.address];
    }
    const size_t mine = ofAccount[account], here = ofAddress[address];
    const Reader* chosen = nullptr;
    std::tuple<int, size_t, size_t, uint64_t> best{};
    for (const Reader& reader : reading_) {
        if (reader.account == account) continue;
        const size_t theirs = ofAccount[reader.account], there = ofAddress[reader.address];
        // A download is never cut for another's while it is its account's only one: players behind one address, as
        // a school's or a carrier's, each keep what they began, however many fresh accounts come beside them.
        if (theirs == 1) continue;
        // How many more accounts hold a place once it is taken.
        const int holders = mine == 0 ? 1 : 0;
        if (holders == 0) {
            const bool addressesEvener = reader.address != address && there >= here + 2;
            const bool addressesAsEven = reader.address == address || there == here + 1;
            if (!addressesEvener && !(addressesAsEven && theirs >= mine + 2)) continue;
        }
        const std::tuple rank{holders, there, theirs, reader.id};
        if (!chosen || rank > best) {
            chosen = &reader;
            best = rank;
        }
    }
    return chosen;
}

void ReaderPlaces::giveBack(uint64_t id) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(reading_, [id](const Reader& reader) { return reader.id == id; });
}

}  // namespace service
