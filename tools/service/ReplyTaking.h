#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace service {

/// What a connection's client has taken of the bytes that the service sent it, and what waits for it to take: sent
/// and not yet taken, or not yet sent.
struct ReplyTaking {
    uint64_t taken = 0;
    int waiting = 0;
};

/// What a reply that sends a file shares with the worker that watches its connection.
struct ReplyWatch {
    /// Set to close the connection at once: another reader has taken the reply's place.
    std::atomic<bool> cut = false;
    /// The bytes of the connection that its client has taken, as the worker last looked, a tenth of a second ago at
    /// most.
    std::atomic<uint64_t> taken = 0;
};

/// Of a connected socket; none where the system cannot tell.
std::optional<ReplyTaking> replyTakingOf(int socket);

}  // namespace service
