#include "service/Tries.h"

#include <algorithm>
#include <iterator>

namespace service {
namespace {

/// The section of the transient data that keeps the counts, by kind and key.
constexpr const char* kLoginTries = "visitorLogins";
/// Counts beyond which those whose window has passed go.
constexpr size_t kKeptTries = 4096;

}  // namespace

Tries::Tries(Call& call, const std::string& kind, const std::string& key, int most)
    : now_(call.now()), window_(call.config.loginLimits.windowSeconds), most_(most) {
    Json& all = call.store.transient(kLoginTries)[kind];
    // Those whose window has passed go as the list grows, so that a crowd of numbers leaves no trace.
    if (all.is_object() && all.size() > kKeptTries)
        for (auto entry = all.begin(); entry != all.end();)
            entry = now_ - entry->value("since", int64_t{0}) >= window_ ? all.erase(entry) : std::next(entry);
    Json& counted = all[key];
    if (!counted.is_object() || now_ - counted.value("since", int64_t{0}) >= window_)
        counted = {{"since", now_}, {"count", 0}};
    count_ = &counted;
}

bool Tries::spent() const {
    return count_->value("count", 0) >= most_;
}

void Tries::add() {
    (*count_)["count"] = count_->value("count", 0) + 1;
}

int64_t Tries::minutesLeft() const {
    return std::max<int64_t>((count_->value("since", int64_t{0}) + window_ - now_ + 59) / 60, 1);
}

}  // namespace service
