#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace support {

/// The service as its own program, `qvservice`, on any free port, killed at the end if it is still running. What it
/// writes to its standard error goes to `log` of the folder when one is named; `options` follow its own, as its
/// settings of the downloads' places.
class ServiceProgram {
public:
    /// Whether making it waits until it says where it listens, or leaves it starting.
    enum class Await { Address, Nothing };

    explicit ServiceProgram(const std::filesystem::path& data, const std::filesystem::path& resources = {},
                            const std::filesystem::path& log = {}, Await await = Await::Address,
                            const std::vector<std::string>& options = {});
    ~ServiceProgram();
    ServiceProgram(const ServiceProgram&) = delete;
    ServiceProgram& operator=(const ServiceProgram&) = delete;

    /// Empty unless it listens.
    const std::string& address() const { return address_; }
    pid_t pid() const { return pid_; }

    /// Sends it the signal and waits for it to end, however long a loaded machine takes; its status, as `waitpid`
    /// gives it. One that never ends is ended, with its test, by the test's time-out.
    int end(int number);
    /// Waits for it to end, having been sent nothing; its status.
    int awaitEnd();
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    /// What it prints, kept open while it runs so that printing its address does not end it.
    FILE* printed_ = nullptr;
    std::string address_;
    bool ended_ = false;
    int status_ = 0;
};

/// The digest of the whole package of `module`'s first version that the service run as `program` announces to the
/// game's check for updates; empty where it announced none or did not answer.
std::string announcedPackageDigest(const ServiceProgram& program, std::string_view module);

}  // namespace support
