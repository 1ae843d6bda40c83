#include "service/Tries.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace service {
namespace {

/// The section of the transient data that keeps the tries, by kind and key.
constexpr const char* kLoginTries = "visitorLogins";
/// Buckets beyond which the full ones go.
constexpr size_t kKeptTries = 4096;

/// The tries used as of `now`, with the time from which the next comes back.
std::pair<int64_t, int64_t> usedAt(const Json& kept, const Bucket& bucket, int64_t now) {
    const int64_t used = kept.value("used", int64_t{0}), since = kept.value("since", now);
    const int64_t refill = std::max<int64_t>(bucket.refillSeconds, 1);
    const int64_t back = std::clamp<int64_t>((now - since) / refill, 0, used);
    return back == used ? std::pair{int64_t{0}, now} : std::pair{used - back, since + back * refill};
}

}  // namespace

Tries::Tries(Call& call, const std::string& kind, const std::string& key, const Bucket& bucket)
    : bucket_(bucket), now_(call.now()), since_(now_), key_(key) {
    Json& all = call.store.transient(kLoginTries)[kind];
    if (!all.is_object()) all = Json::object();
    // Full buckets go as the list grows, so that a crowd of numbers or devices leaves no trace.
    if (all.size() > kKeptTries)
        for (auto entry = all.begin(); entry != all.end();)
            entry = usedAt(*entry, bucket_, now_).first == 0 ? all.erase(entry) : std::next(entry);
    if (const auto kept = all.find(key); kept != all.end() && kept->is_object())
        std::tie(used_, since_) = usedAt(*kept, bucket_, now_);
    all_ = &all;
}

void Tries::add() {
    ++used_;
    (*all_)[key_] = {{"used", used_}, {"since", since_}};
}

int64_t Tries::secondsLeft() const {
    return std::max<int64_t>(since_ + std::max<int64_t>(bucket_.refillSeconds, 1) - now_, 1);
}

std::string waitWords(int64_t seconds) {
    if (seconds < 60) return fmt::format("{} second{}", seconds, seconds == 1 ? "" : "s");
    const int64_t minutes = (seconds + 59) / 60;
    return fmt::format("{} minute{}", minutes, minutes == 1 ? "" : "s");
}

}  // namespace service
