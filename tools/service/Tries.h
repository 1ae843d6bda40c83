#pragma once

#include <cstdint>
#include <string>

#include "service/Call.h"

namespace service {

/// The tries left to one peer, device or number of what the login limits bound (`LoginLimits`): accounts or device
/// names made, logins missed. A bucket: `Bucket::burst` at once, and one back every `Bucket::refillSeconds`. Counted
/// for the run alone, as the service's transient data.
class Tries {
public:
    /// The tries of `key` among those of `kind`. A key is kept only once it has used a try.
    Tries(Call& call, const std::string& kind, const std::string& key, const Bucket& bucket);
    bool spent() const { return used_ >= bucket_.burst; }
    void add();
    /// Seconds until a try comes back, at least one.
    int64_t secondsLeft() const;

private:
    Bucket bucket_;
    int64_t now_;
    /// Tries used as of `since_`; those that have come back since are no longer counted.
    int64_t used_ = 0, since_ = 0;
    Json* all_ = nullptr;
    std::string key_;
};

/// The words of a refusal that asks to wait so many seconds, as a player reads them.
std::string waitWords(int64_t seconds);

}  // namespace service
