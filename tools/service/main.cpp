#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <thread>

#include "service/GameSecrets.h"
#include "service/Service.h"

namespace {

/// How long SIGTERM waits for the calls under way.
constexpr std::chrono::milliseconds kPatience{1000};

}  // namespace

int main(int argc, char** argv) {
    // Whoever runs it alone runs it to be called: the modules it serves are packed before it prints its address.
    service::Config config{.secrets = service::gameSecrets(), .packModulesAtStart = true};
    int port = service::kUsualPort;

    CLI::App app("The local stand-in for the game's online services. It listens on loopback only.", "qvservice");
    app.add_option("--data", config.dataFolder, "Where accounts, purchases and cloud saves are kept")->required();
    app.add_option("--resources", config.resources, "The baked variant that the game runs on")
        ->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "0 takes any free one")->check(CLI::Range(0, 65535))->capture_default_str();
    // As short as a test of the downloads' turns waits, where the defaults take minutes.
    service::ReaderTurns& turns = config.readerTurns;
    int64_t turnMs = turns.turn.count(), rotationWaitMs = turns.rotationWait.count();
    app.add_option("--reader-places", turns.places, "Downloads of modules that go out at once")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--reader-turn", turnMs,
                   "Milliseconds that a download holds its place before a player who holds none may take it")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--rotation-wait", rotationWaitMs,
                   "Milliseconds that a player behind a crowded address waits in line before he takes a place there")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    // As long as a test of its end needs, whose clients trickle requests that no deadline may close before the end
    // does.
    int64_t wholeRequestMs = config.wholeRequest.count();
    app.add_option("--request-deadline", wholeRequestMs,
                   "Milliseconds that a connection has to send its request whole, however often it sends a byte")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // As long as a test of its end needs, which waits for the stop itself rather than for a second.
    int64_t patienceMs = kPatience.count();
    app.add_option("--stop-patience", patienceMs,
                   "Milliseconds that SIGTERM waits for the calls under way before it cuts them")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    turns.turn = std::chrono::milliseconds(turnMs);
    turns.rotationWait = std::chrono::milliseconds(rotationWaitMs);
    config.wholeRequest = std::chrono::milliseconds(wholeRequestMs);

    // Blocked before any thread starts, so that only the wait below hears them.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    service::Service service(std::move(config));
    if (!service.start(port)) {
        if (!service.fault().empty())
            fmt::print(stderr, "qvservice does not start: {}\n", service.fault());
        else
            fmt::print(stderr, "cannot listen on port {}\n", port);
        return EXIT_FAILURE;
    }
    fmt::print("{}\n", service.address());
    std::fflush(stdout);
    int heard = 0;
    sigwait(&endings, &heard);
    // The stop closes the connections still sending their requests and waits for the calls that it has read whole.
    // Past the patience the service ends as a kill would end it, which loses nothing that it kept: each call writes
    // what it changed in one step at its end. The calls that it cut go unanswered, and its status says that the stop
    // did not finish.
    std::promise<void> stopped;
    std::future<void> done = stopped.get_future();
    std::jthread stopping([&] {
        service.stop();
        stopped.set_value();
    });
    if (done.wait_for(std::chrono::milliseconds(patienceMs)) != std::future_status::ready) {
        fmt::print(stderr, "qvservice: calls still under way {} ms after the signal were cut\n", patienceMs);
        std::_Exit(EXIT_FAILURE);
    }
    return EXIT_SUCCESS;
}
