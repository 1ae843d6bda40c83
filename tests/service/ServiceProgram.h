#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace support {

/// The service as its own program, `qvservice`, on any free port, killed at the end if it is still running. What it
/// writes to its standard error goes to `log` of the folder when one is named.
class ServiceProgram {
public:
    using Clock = std::chrono::steady_clock;

    explicit ServiceProgram(const std::filesystem::path& data, const std::filesystem::path& resources = {},
                            const std::filesystem::path& log = {});
    ~ServiceProgram();
    ServiceProgram(const ServiceProgram&) = delete;
    ServiceProgram& operator=(const ServiceProgram&) = delete;

    /// Empty unless it listens.
    const std::string& address() const { return address_; }
    pid_t pid() const { return pid_; }

    /// How long it took to end after the signal, or nothing when it had not ended within `patience`.
    std::optional<Clock::duration> signal(int number, Clock::duration patience);
    /// Whether it ended within `patience`, having been sent nothing.
    bool ends(Clock::duration patience);
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    std::string address_;
    bool ended_ = false;
    int status_ = 0;
};

}  // namespace support
