#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "service/GameSecrets.h"
#include "service/Service.h"

int main(int argc, char** argv) {
    service::Config config{.secrets = service::gameSecrets()};
    int port = service::kUsualPort;

    CLI::App app("The local stand-in for the game's online services. It listens on loopback only.", "qvservice");
    app.add_option("--data", config.dataFolder, "Where accounts, purchases and cloud saves are kept")->required();
    app.add_option("--resources", config.resources, "The baked variant that the game runs on")
        ->check(CLI::ExistingDirectory);
    app.add_option("--port", port, "0 takes any free one")->check(CLI::Range(0, 65535))->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Blocked before any thread starts, so that only the wait below hears them.
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGINT);
    sigaddset(&endings, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endings, nullptr);

    service::Service service(std::move(config));
    if (!service.start(port)) {
        fmt::print(stderr, "cannot listen on port {}\n", port);
        return EXIT_FAILURE;
    }
    fmt::print("{}\n", service.address());
    std::fflush(stdout);
    int heard = 0;
    return sigwait(&endings, &heard);
}
