#pragma once

#include <cstdint>
#include <optional>

namespace service {

/// What a connection's client has taken of the bytes that the service sent it, and what waits for it to take: sent
/// and not yet taken, or not yet sent.
struct ReplyTaking {
    uint64_t taken = 0;
    int waiting = 0;
};

/// Of a connected socket; none where the system cannot tell.
std::optional<ReplyTaking> replyTakingOf(int socket);

}  // namespace service
