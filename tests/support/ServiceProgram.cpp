/*
 * Runs the service as a child process and learns its address from the first line it prints. The
 * constructor forks and, if asked, waits for that line; `end` and `awaitEnd` collect the exit
 * status once and remember it. The destructor kills and reaps a child that has not been collected,
 * so none outlives its object.
 */
#include "support/ServiceProgram.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/Paths.h"
#include "support/PatientClient.h"

namespace support {

ServiceProgram::ServiceProgram(const std::filesystem::path& data, const std::filesystem::path& resources,
                               const std::filesystem::path& log, Await await, const std::vector<std::string>& options) {
    int output[2];
    if (pipe(output) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        // If the log cannot be opened, the child keeps the error output it inherited.
        if (!log.empty())
            if (const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); file >= 0)
                dup2(file, STDERR_FILENO);
        const std::string program = (binaryDir() / "qvservice").string();
        // Port 0 leaves the choice of a free port to the system, so the address has to come from
        // the program's output.
        std::vector<std::string> arguments{program, "--data", data.string(), "--port", "0"};
        if (!resources.empty()) arguments.insert(arguments.end(), {"--resources", resources.string()});
        arguments.insert(arguments.end(), options.begin(), options.end());
        // execv wants an array of pointers ended by a null. They point into `arguments`, which
        // must not change from here on.
        std::vector<char*> pointers;
        for (std::string& argument : arguments) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        execv(program.c_str(), pointers.data());
        // Reached only when execv fails. `_exit` skips the exit handlers and the stdio buffers
        // that the child copied from the test process.
        _exit(127);
    }
    // With the parent's copy of the writing end open, the read below would never see the end of
    // the output if the child died without printing.
    close(output[1]);
    printed_ = fdopen(output[0], "r");
    char line[256] = {};
    if (await == Await::Address && pid_ > 0 && fgets(line, sizeof line, printed_))
        address_.assign(line, strcspn(line, "\n"));
}

ServiceProgram::~ServiceProgram() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (printed_) fclose(printed_);
}

// Gives the status as waitpid fills it in, not a bare exit code. Once the child is collected no
// signal is sent, as its pid may belong to another process by then.
int ServiceProgram::end(int number) {
    // No process was started where the pid is not one: a signal to -1 would go to every process of the user.
    if (!ended_ && pid_ > 0) kill(pid_, number);
    return awaitEnd();
}

int ServiceProgram::awaitEnd() {
    if (ended_ || pid_ <= 0) return status_;
    // A signal handled in this process can interrupt the wait, which is then taken up again; any
    // other error gives up.
    while (waitpid(pid_, &status_, 0) < 0)
        if (errno != EINTR) return status_;
    ended_ = true;
    return status_;
}

// Asks as a game with version 1 of the module and no patch. No address, no answer, a reply that is
// not a JSON object and a reply without the digest all give an empty string.
std::string announcedPackageDigest(const ServiceProgram& program, std::string_view module) {
    if (program.address().empty()) return {};
    httplib::Client client(program.address());
    support::waitForEveryAnswer(client);
    const httplib::Result checked = client.Post(
        "/checkupdate", nlohmann::json{{"package_name", module}, {"version", 1}, {"patch_version", 0}}.dump(),
        "application/json");
    const nlohmann::json update = checked ? nlohmann::json::parse(checked->body, nullptr, false) : nlohmann::json();
    return update.is_object() ? update.value("sha256_2", "") : "";
}

}  // namespace support
