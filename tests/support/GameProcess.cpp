#include "support/GameProcess.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Plist.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "support/Paths.h"

namespace support {
namespace {

/// How much of the end of the program's output a failure shows.
constexpr size_t kOutputShown = 4000;
void keepTheEnd(std::string& output) {
    if (output.size() > kOutputShown) output.erase(0, output.size() - kOutputShown);
}

/// The screen that `ScreenOfTheRuns` sets; empty for the game's own.
std::string& screenOfTheRuns() {
    static std::string size;
    return size;
}

/// The options that give the program the time-outs of the test's own requests, where the test has shortened them, as it
/// does for a service that it holds silent: a program of its own waits on the machine's clock, which no hold reaches;
/// and, `headless`, the screen of the runs, where the test sets one, which a window's own size stands in for.
std::vector<std::string> optionsOfTheTest(bool headless = true) {
    std::vector<std::string> options;
    if (headless && !screenOfTheRuns().empty()) options.insert(options.end(), {"--size", screenOfTheRuns()});
    const int limit = engine::HttpClient::timeoutsLimit();
    if (limit <= 0) return options;
    options.insert(options.end(), {"--time-outs", std::to_string(limit)});
    return options;
}

/// The line that a run's output ends with where a signal ended the game.
std::string endedBySignal(int number) {
    return fmt::format("[the game was ended by signal {}: {}]\n", number, strsignal(number));
}

}  // namespace

GameRun runGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                const std::string& serviceAddress, const std::filesystem::path& resources) {
    const std::filesystem::path play = folder / "steps.play";
    std::ofstream(play) << steps << "\n";
    // A service named by the variable serves every host of the game, and the program starts none of its own.
    const std::string service = serviceAddress.empty() ? "" : fmt::format("QVGAME_API_HOST={} ", serviceAddress);
    const std::string command =
        fmt::format("{}{} --headless --seed 1 --resources {} --data {} --play {} {} 2>&1", service,
                    (binaryDir() / "qvgame").string(), (resources.empty() ? contentDir(variant) : resources).string(),
                    folder.string(), play.string(), fmt::join(optionsOfTheTest(), " "));
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> chunk{};
    while (const size_t read = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), read);
    const int status = pclose(pipe);
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The shell tells a command that a signal ended by the signal's number above 128, and names the signal on its own
    // error output, which is the test's and not the run's: the run's output names it too, so that a failure says what
    // ended the game where its play stopped.
    const int endedBy = WIFSIGNALED(status) ? WTERMSIG(status)
                        : WIFEXITED(status) && WEXITSTATUS(status) > 128 && WEXITSTATUS(status) < 128 + NSIG
                            ? WEXITSTATUS(status) - 128
                            : 0;
    run.terminated = endedBy == SIGTERM;
    if (endedBy != 0) run.output += endedBySignal(endedBy);
    keepTheEnd(run.output);
    return run;
}

ScreenOfTheRuns::ScreenOfTheRuns(std::string size) {
    screenOfTheRuns() = std::move(size);
}

ScreenOfTheRuns::~ScreenOfTheRuns() {
    screenOfTheRuns().clear();
}

service::Config serviceOfRunsOn(const std::filesystem::path& folder, std::string_view variant) {
    const auto started = std::chrono::steady_clock::now();
    return {
        .dataFolder = folder / "service",
        .resources = contentDir(variant),
        .secrets = service::gameSecrets(),
        .now = [started] {
            return kSeededStart +
                   std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        }};
}

std::string bakedWords(std::string_view variant, const std::string& key) {
    return engine::Plist::load((contentDir(variant) / "GameResources/globalres/strings.xml").string())[key].text;
}

StartedGame::StartedGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                         const std::string& serviceAddress, const GameWindow& window)
    : output_(folder / "steps.out") {
    const std::filesystem::path play = folder / "steps.play";
    std::ofstream(play) << steps << "\n";
    // The program itself, with no shell between, so that its process id is the game's.
    std::vector<std::string> words{(binaryDir() / "qvgame").string(),
                                   "--seed",
                                   "1",
                                   "--resources",
                                   contentDir(variant).string(),
                                   "--data",
                                   folder.string(),
                                   "--play",
                                   play.string()};
    const bool inAWindow = !window.display.empty();
    if (inAWindow)
        words.push_back(fmt::format("--size={}x{}", window.width, window.height));
    else
        words.push_back("--headless");
    for (std::string& option : optionsOfTheTest(!inAWindow)) words.push_back(std::move(option));
    std::vector<std::string> variables;
    const auto replaced = [inAWindow](std::string_view variable) {
        return variable.starts_with("QVGAME_API_HOST=") ||
               (inAWindow && (variable.starts_with("DISPLAY=") || variable.starts_with("SDL_AUDIODRIVER=") ||
                              variable.starts_with("LSAN_OPTIONS=")));
    };
    for (char** each = environ; *each; ++each)
        if (!replaced(*each)) variables.emplace_back(*each);
    if (!serviceAddress.empty()) variables.push_back("QVGAME_API_HOST=" + serviceAddress);
    if (inAWindow) {
        // No sound card needed; the window system's message bus keeps its connection until the process ends.
        variables.push_back("DISPLAY=" + window.display);
        variables.push_back("SDL_AUDIODRIVER=dummy");
        const char* leaks = std::getenv("LSAN_OPTIONS");
        variables.push_back("LSAN_OPTIONS=suppressions=" + (sourceDir() / "tests/window/lsan.supp").string() +
                            (leaks && *leaks ? std::string(":") + leaks : std::string()));
    }
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> list;
        for (std::string& each : strings) list.push_back(each.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(words), envp = pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

StartedGame::~StartedGame() {
    if (running()) kill();
}

bool StartedGame::running() {
    if (pid_ <= 0 || ended_) return false;
    if (exited()) reap();
    return !ended_;
}

bool StartedGame::exited() const {
    // Looked at without reaping it: until it is reaped, its id is its own for a kill from another thread.
    siginfo_t info{};
    return waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

GameRun StartedGame::kill() {
    if (running()) {
        killNow();
        reap();
    }
    return ended();
}

GameRun StartedGame::wait() {
    if (running()) reap();
    return ended();
}

void StartedGame::killNow() {
    if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

GameRun StartedGame::killWhenAnswered(service::Service& service, const std::string& path, size_t answeredFirst,
                                      const service::Service::AnswerHearer& alongside) {
    bool killed = false;
    size_t answered = 0;
    // Run by the service's threads one at a time, with it locked.
    service.hearAnswers([&](const std::string& answeredPath, service::Store& store) {
        if (alongside) alongside(answeredPath, store);
        if (answeredPath != path || killed || answered++ < answeredFirst) return;
        killed = true;
        killNow();
    });
    // However long the machine takes to bring the game there: it ends by the kill or by its play, whose waits count its
    // own ticks.
    if (pid_ > 0 && !ended_) awaitTheEnd();
    // The hearer runs with the service locked, so that none runs on once this is done, and the game may be reaped.
    service.hearAnswers({});
    GameRun run = kill();
    run.killedWhileOut = killed && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    return run;
}

void StartedGame::awaitTheEnd() const {
    siginfo_t info{};
    while (waitid(P_PID, pid_, &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
}

void StartedGame::reap() {
    reaped_ = true;
    waitpid(pid_, &status_, 0);
    ended_ = true;
}

std::string StartedGame::output() const {
    std::ostringstream text;
    text << std::ifstream(output_).rdbuf();
    return text.str();
}

GameRun StartedGame::ended() const {
    GameRun run;
    run.output = output();
    if (pid_ > 0 && WIFSIGNALED(status_)) run.output += endedBySignal(WTERMSIG(status_));
    keepTheEnd(run.output);
    run.passed = pid_ > 0 && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    run.terminated = pid_ > 0 && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGTERM;
    return run;
}

}  // namespace support
