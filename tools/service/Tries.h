#pragma once

#include <cstdint>
#include <string>

#include "service/Call.h"

namespace service {

/// A count of what one peer or one key has done within the window of the login limits (`LoginLimits`): accounts or
/// device names made, logins missed. Counted for the run alone, as the service's transient data.
class Tries {
public:
    /// The count of `key` among those of `kind`, begun anew once its window has passed.
    Tries(Call& call, const std::string& kind, const std::string& key, int most);
    bool spent() const;
    void add();
    /// Minutes until the window ends, at least one.
    int64_t minutesLeft() const;

private:
    int64_t now_, window_;
    int most_;
    Json* count_ = nullptr;
};

}  // namespace service
