#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "service/Config.h"
#include "service/Service.h"

namespace support {

/// What a start of the game as its own program left: whether it ended well, every step of its play having held, and
/// the end of what it wrote, for the test's message.
struct GameRun {
    bool passed = false;
    /// Whether it was killed while a call of its was out, the service having acted on it (`killWhenAnswered`).
    bool killedWhileOut = false;
    /// Whether SIGTERM ended it, as the system ends an app (a play's `terminate`).
    bool terminated = false;
    std::string output;
};

/// Starts the game as a player starts it again, its own program, headless and seeded, on the baked `variant` and the
/// data folder `folder`, whose "service" its own local service keeps, or against the service at `serviceAddress`, a
/// test's, which then keeps it; it plays `steps`, written into the folder as "steps.play", and ends. Where the test has
/// shortened its time-outs (`engine::HttpClient::limitTimeouts`, as `support::answerWith` does for a silent service),
/// the program's are shortened alike for its whole run. `resources`, a folder laid out as the content's folder of a
/// variant, such as one whose chapter a test has changed, stands in for the variant's own.
GameRun runGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                const std::string& serviceAddress = {}, const std::filesystem::path& resources = {});

/// The screen of every start of the game that `runGame` and `StartedGame` make while this stands, in pixels, as
/// "1024x768"; the game's own, 1350x600, once it goes.
class ScreenOfTheRuns {
public:
    explicit ScreenOfTheRuns(std::string size);
    ~ScreenOfTheRuns();
    ScreenOfTheRuns(const ScreenOfTheRuns&) = delete;
    ScreenOfTheRuns& operator=(const ScreenOfTheRuns&) = delete;
};

/// The seconds of the clock of a seeded run at its start: noon of 2 June 2025.
inline constexpr int64_t kSeededStart = 1'748'865'600;

/// A service of the test's for such starts of the game, which keeps its store in the "service" of the data folder
/// `folder`, as the program's own would, on the baked `variant`; its clock starts where a seeded run's does, and goes
/// as the test's time goes.
service::Config serviceOfRunsOn(const std::filesystem::path& folder, std::string_view variant);

/// The words of a key of the strings table, as the baked `variant` has them, for a test whose game is a process of its
/// own.
std::string bakedWords(std::string_view variant, const std::string& key);

/// Where a started game shows: headless where `display` is empty, else in a real window of that X display (":N", a
/// `VirtualDisplay`'s), whose frames go at the machine's pace and which a real mouse clicks.
struct GameWindow {
    std::string display;
    int width = 1350, height = 600;
};

/// The game started as `runGame` starts it, left to run while the test goes on: it ends by its steps, or the test kills
/// it by its process id where a play's `kill` cannot come, as while a tick waits for a request whose answer a service
/// of the test's holds. A game still running as this goes is killed.
class StartedGame {
public:
    StartedGame(std::string_view variant, const std::filesystem::path& folder, const std::string& steps,
                const std::string& serviceAddress = {}, const GameWindow& window = {});
    ~StartedGame();
    StartedGame(const StartedGame&) = delete;
    StartedGame& operator=(const StartedGame&) = delete;

    /// Whether the program is still running.
    bool running();
    /// What it has written so far.
    std::string output() const;
    /// Ends it at once with SIGKILL, as the system kills an app, and gives what it left: a run that passed only where
    /// it had ended well before the kill.
    GameRun kill();
    /// Waits for it to end by itself.
    GameRun wait();
    /// Sends SIGKILL at once, from any thread, and leaves the wait for its end to `kill` or `wait`.
    void killNow();
    /// Kills it from within `service` the moment the service has answered its call to `path` that follows the first
    /// `answeredFirst`, before that answer goes or while it is held: the kill lands after the service acted and before
    /// the game hears of it, however late the test's own thread comes to run. `alongside` hears every answer before
    /// that, as `Service::hearAnswers` does. Waits for the end, however long the machine takes to bring the game there,
    /// and gives what the game left; one that ended otherwise, by its play's own end or failure, was not killed while
    /// out.
    GameRun killWhenAnswered(service::Service& service, const std::string& path, size_t answeredFirst = 0,
                             const service::Service::AnswerHearer& alongside = {});

private:
    GameRun ended() const;
    /// Whether the process has ended, which leaves it to be reaped.
    bool exited() const;
    /// Waits for the process to end, and leaves it to be reaped: until then its id stays its own for a kill from
    /// another thread.
    void awaitTheEnd() const;
    /// Waits for the process's end and takes its status.
    void reap();

    std::filesystem::path output_;
    pid_t pid_ = -1;
    bool ended_ = false;
    /// Set before the process is reaped, after which its id may be another's.
    std::atomic<bool> reaped_ = false;
    int status_ = 0;
};

}  // namespace support
