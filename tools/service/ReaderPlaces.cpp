#include "service/ReaderPlaces.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace service {

ReaderPlaces::Place ReaderPlaces::take(const std::string& account, const std::string& address, int64_t accountAge) {
    const std::scoped_lock lock(mutex_);
    const size_t ofAccount = heldBy(ofAccount_, account);
    if (ofAccount >= kOfAnAccount) return nullptr;
    const Clock::time_point now = now_();
    std::erase_if(waiting_, [&](const auto& waiter) { return now - waiter.second.asked >= turns_.turn; });
    if (reading_.size() >= turns_.places) {
        if (!account.empty() && ofAccount == 0) {
            const auto waiter = waiting_.find(account);
            if (waiter != waiting_.end()) {
                waiter->second.address = address;
                waiter->second.asked = now;
            } else if (waiting_.size() < turns_.places) {
                waiting_.emplace(account, Waiter{.address = address, .order = ++lined_, .since = now, .asked = now});
            }
        }
        const Reader* taken = account.empty() ? nullptr : whoseToTake(account, address, now);
        if (!taken) return nullptr;
        // Its reply sends no more, and gives back nothing as it goes.
        taken->watch->cut.store(true);
        uncount(*taken);
        reading_.erase(reading_.begin() + (taken - reading_.data()));
    }
    waiting_.erase(account);
    const uint64_t id = ++made_;
    auto* watch = new ReplyWatch();
    reading_.push_back({.id = id,
                        .account = account,
                        .address = address,
                        .settled = accountAge > turns_.settledAgeSeconds,
                        .accountAge = accountAge,
                        .began = now,
                        .watch = watch});
    count(reading_.back());
    return Place(watch, [places = shared_from_this(), id](ReplyWatch* watch) {
        places->giveBack(id);
        delete watch;
    });
}

size_t ReaderPlaces::held() const {
    const std::scoped_lock lock(mutex_);
    return reading_.size();
}

uint64_t ReaderPlaces::paceOf(const Reader& reader, Clock::time_point now) const {
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(now - reader.began).count();
    return reader.watch->taken.load() * 1000 * 1000 / static_cast<uint64_t>(std::max<int64_t>(1, held));
}

bool ReaderPlaces::turnIsOver(const Reader& reader, Clock::time_point now, bool longTurn) const {
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(now - reader.began);
    if (held < (reader.settled && longTurn ? turns_.settledTurn : turns_.turn)) return false;
    // Slower than the kept pace over the whole hold: a reader cannot bank a fast start for longer than the package
    // lasts it.
    return reader.watch->taken.load() * 1000 < turns_.keptPace * static_cast<uint64_t>(held.count());
}

const ReaderPlaces::Reader* ReaderPlaces::whoseToTake(const std::string& account, const std::string& address,
                                                      Clock::time_point now) const {
    const auto ofAccount = [this](const std::string& of) { return heldBy(ofAccount_, of); };
    const auto ofAddress = [this](const std::string& of) { return heldBy(ofAddress_, of); };
    const size_t mine = ofAccount(account), here = ofAddress(address);
    const Reader* chosen = nullptr;
    std::tuple<int, size_t, size_t, uint64_t> best{};
    for (const Reader& reader : reading_) {
        if (reader.account == account) continue;
        const size_t theirs = ofAccount(reader.account), there = ofAddress(reader.address);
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
    if (chosen || mine > 0) return chosen;

    // A download that is its account's only one goes to a player who holds none once its turn is over, from an
    // address that holds more than its share against his, two more than his however many his holds: a fresh
    // account's before an older one's, the slowest, then the address that holds the most, its newest account, and the
    // reader that has held longest.
    const auto mayLose = [&](const Reader& reader) {
        return reader.address != address && ofAddress(reader.address) >= here + 2;
    };
    // An older account's reader keeps the long turn only while a fresh one may lose its place before it: one within
    // its turn, or past it and read slower than the kept pace. A fresh one that keeps the pace never loses it, and
    // lends the older ones no turn.
    const bool longTurn = std::ranges::any_of(reading_, [&](const Reader& reader) {
        return !reader.settled && mayLose(reader) &&
               (now - reader.began < turns_.turn || turnIsOver(reader, now, false));
    });
    std::tuple<bool, int64_t, size_t, int64_t, int64_t> bestOver{};
    for (const Reader& reader : reading_) {
        const size_t there = ofAddress(reader.address);
        if (!mayLose(reader) || !turnIsOver(reader, now, longTurn)) continue;
        const std::tuple rank{!reader.settled, -static_cast<int64_t>(paceOf(reader, now)), there, -reader.accountAge,
                              -static_cast<int64_t>(reader.id)};
        if (!chosen || rank > bestOver) {
            chosen = &reader;
            bestOver = rank;
        }
    }
    return chosen ? chosen : whoseTurnInLine(account, address, now);
}

const ReaderPlaces::Reader* ReaderPlaces::whoseTurnInLine(const std::string& account, const std::string& address,
                                                          Clock::time_point now) const {
    const auto waiter = waiting_.find(account);
    if (waiter == waiting_.end() || now - waiter->second.since < turns_.rotationWait) return nullptr;
    const auto ahead = std::ranges::count_if(waiting_, [&](const auto& other) {
        return other.second.address == address && other.second.order < waiter->second.order;
    });
    // The readers are in the order that they began, so the first whose turn is over has held longest.
    const Reader* longest = nullptr;
    std::ptrdiff_t over = 0;
    for (const Reader& reader : reading_)
        if (reader.address == address && turnIsOver(reader, now, false) && over++ == 0) longest = &reader;
    return over > ahead ? longest : nullptr;
}

void ReaderPlaces::giveBack(uint64_t id) {
    const std::scoped_lock lock(mutex_);
    // A reader whose place was taken is gone already.
    const auto found = std::ranges::find(reading_, id, &Reader::id);
    if (found == reading_.end()) return;
    uncount(*found);
    reading_.erase(found);
}

void ReaderPlaces::count(const Reader& reader) {
    ++ofAccount_[reader.account];
    ++ofAddress_[reader.address];
}

void ReaderPlaces::uncount(const Reader& reader) {
    const auto lessOf = [](std::unordered_map<std::string, size_t>& of, const std::string& key) {
        const auto found = of.find(key);
        if (found != of.end() && --found->second == 0) of.erase(found);
    };
    lessOf(ofAccount_, reader.account);
    lessOf(ofAddress_, reader.address);
}

size_t ReaderPlaces::heldBy(const std::unordered_map<std::string, size_t>& of, const std::string& key) {
    const auto found = of.find(key);
    return found == of.end() ? 0 : found->second;
}

}  // namespace service
