#include "platform/engine/system/MessageBox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/SharedLibrary.h"

namespace engine {
namespace {

/// The system's message window is as wide as its longest line, and a long reason, a path in it, would run off both
/// edges of the screen: its lines end between words within this many letters, which the smallest screen shows.
constexpr size_t kLettersInALine = 72;

size_t lettersIn(std::string_view text) {
    size_t letters = 0;
    for (const char c : text) letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return letters;
}

/// How many bytes of the word make up at most `letters` letters, cut after a '/' where there is one, so that a long
/// path breaks between its folders; never in the middle of a letter.
size_t cutOf(std::string_view word, size_t letters) {
    size_t end = 0, counted = 0;
    while (end < word.size() && counted < letters) {
        ++end;
        while (end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) ++end;
        ++counted;
    }
    if (end >= word.size()) return word.size();
    const size_t slash = word.substr(0, end).rfind('/');
    return slash != std::string_view::npos && slash > 0 ? slash + 1 : end;
}

/// What a program started to show a message window finds in its environment: the text, the title, and whether it
/// warns.
constexpr const char* kTextVariable = "QVGAME_MESSAGE_WINDOW_TEXT";
constexpr const char* kTitleVariable = "QVGAME_MESSAGE_WINDOW_TITLE";
constexpr const char* kWarningVariable = "QVGAME_MESSAGE_WINDOW_WARNING";

/// Shows the message window that the program was started for, and ends the program when it is dismissed: 0 when it
/// showed, 1 with the reason written to its output when it could not.
[[noreturn]] void showAsAsked(const char* text) {
    SharedLibrary library(kSdlLibrary);
    decltype(&SDL_ShowSimpleMessageBox) show = nullptr;
    decltype(&SDL_GetError) error = nullptr;
    std::string reason;
    if (library && library.find("SDL_ShowSimpleMessageBox", show) && library.find("SDL_GetError", error)) {
        const char* title = std::getenv(kTitleVariable);
        const auto flags = std::getenv(kWarningVariable) ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
        if (show(flags, title ? title : "", text, nullptr) == 0) ::_exit(EXIT_SUCCESS);
        reason = error();
    } else
        reason = library.error();
    (void)::write(STDOUT_FILENO, reason.data(), reason.size());
    ::_exit(EXIT_FAILURE);
}

/// The system draws its message window in a child that it forks, and the child of a process whose other threads run
/// (the sound's, the requests', one just started) can wait forever for a lock that one of them held at the fork, as
/// the memory allocator's of a thread that was starting: the window never showed, and the game waited for it. So the
/// game starts its own program afresh to show the window, and that program shows it here, before its main, where no
/// thread of its own runs yet.
[[maybe_unused]] const bool startedToShow = [] {
    if (const char* text = std::getenv(kTextVariable)) showAsAsked(text);
    return false;
}();

/// The write end of the pipe by which a signal reaches the wait for the message window.
std::atomic<int> signalled{-1};

void noteSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    if (const int pipe = signalled.load(); pipe >= 0) (void)::write(pipe, &byte, 1);
}

/// While the window shows, SIGTERM and SIGINT end the process, and the window with it, as they end any other program:
/// the game waits for the window, where nothing hears the quit that its own window would make of them.
class SignalsEndTheProcess {
public:
    SignalsEndTheProcess() {
        if (::pipe2(pipe_, O_CLOEXEC) != 0) return;
        signalled = pipe_[1];
        struct sigaction noted {};
        noted.sa_handler = noteSignal;
        sigemptyset(&noted.sa_mask);
        sigaction(SIGTERM, &noted, &term_);
        sigaction(SIGINT, &noted, &interrupt_);
    }
    ~SignalsEndTheProcess() {
        if (pipe_[0] < 0) return;
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
        signalled = -1;
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    SignalsEndTheProcess(const SignalsEndTheProcess&) = delete;
    SignalsEndTheProcess& operator=(const SignalsEndTheProcess&) = delete;

    /// Readable once a signal has come; -1 where none can be heard.
    int heard() const { return pipe_[0]; }

    /// Ends the process by the signal that came, as it would have without the wait.
    [[noreturn]] void endBy() const {
        unsigned char number = SIGTERM;
        (void)::read(pipe_[0], &number, 1);
        std::signal(number, SIG_DFL);
        std::raise(number);
        ::_exit(128 + number);
    }

private:
    int pipe_[2] = {-1, -1};
    struct sigaction term_ {
    }, interrupt_{};
};

/// The environment of the program that shows the window: this one's, with what it is to show.
class WindowEnvironment {
public:
    WindowEnvironment(const std::string& text, const std::string& title, MessageKind kind) {
        own_ = {std::string(kTextVariable) + "=" + text, std::string(kTitleVariable) + "=" + title};
        if (kind == MessageKind::Warning) own_.push_back(std::string(kWarningVariable) + "=1");
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view entry = *variable;
            const std::string_view name = entry.substr(0, entry.find('='));
            if (name != kTextVariable && name != kTitleVariable && name != kWarningVariable)
                entries_.push_back(*variable);
        }
        for (std::string& entry : own_) entries_.push_back(entry.data());
        entries_.push_back(nullptr);
    }
    char* const* entries() { return entries_.data(); }

private:
    std::vector<std::string> own_;
    std::vector<char*> entries_;
};

/// Starts the program afresh to show the window, in a process group of its own, which also holds the child that
/// draws the window: a kill of the group leaves nothing on the screen. Its output is the write end `output`. The
/// error number of a start that failed, or 0.
int startShowing(const std::string& text, const std::string& title, MessageKind kind, int output, pid_t& shower) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    // Nor does it hold the game's files, its folder's lock among them.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    WindowEnvironment environment(wrapForWindow(text), title, kind);
    char* const arguments[] = {program_invocation_name, nullptr};
    const int failed =
        ::posix_spawn(&shower, "/proc/self/exe", &actions, &attributes, arguments, environment.entries());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed;
}

}  // namespace

std::string wrapForWindow(std::string_view text) {
    std::string lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view paragraph = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        size_t used = 0;
        while (!paragraph.empty()) {
            const size_t space = paragraph.find(' ');
            std::string_view word = paragraph.substr(0, space);
            paragraph.remove_prefix(space == std::string_view::npos ? paragraph.size() : space + 1);
            while (!word.empty()) {
                const size_t letters = lettersIn(word);
                if (used > 0 && used + 1 + letters > kLettersInALine) {
                    lines += '\n';
                    used = 0;
                } else if (used > 0) {
                    lines += ' ';
                    ++used;
                }
                const size_t cut = letters > kLettersInALine - used ? cutOf(word, kLettersInALine - used) : word.size();
                lines += word.substr(0, cut);
                used += lettersIn(word.substr(0, cut));
                word.remove_prefix(cut);
                if (!word.empty()) {
                    lines += '\n';
                    used = 0;
                }
            }
        }
        if (end != std::string_view::npos) lines += '\n';
    }
    return lines;
}

void showMessageBox(const std::string& text, const std::string& title, MessageKind kind) {
    if (kind == MessageKind::Warning)
        log::warn("{}", text);
    else
        log::info("{}", text);
    // Nobody is there to dismiss it in a driven run, nor without a window.
    const Sdl* sdl = sdlIfLoaded();
    if (Clock::isDriven() || !sdl || !sdl->wasInit(SDL_INIT_VIDEO)) return;
    showMessageWindow(text, title, kind);
}

bool showMessageWindow(const std::string& text, const std::string& title, MessageKind kind) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        log::warn("the message cannot be shown in a window: {}", std::strerror(errno));
        return false;
    }
    // Before the window can show, so that no signal ends the game and leaves the window behind.
    const SignalsEndTheProcess signals;
    pid_t shower = -1;
    const int failed = startShowing(text, title, kind, output[1], shower);
    ::close(output[1]);
    std::string reason;
    if (failed != 0)
        reason = fmt::format("the program cannot be started: {}", std::strerror(failed));
    else {
        // Until the window is dismissed, its process and the one that draws it close the pipe as they end.
        pollfd watched[] = {{.fd = output[0], .events = POLLIN}, {.fd = signals.heard(), .events = POLLIN}};
        for (;;) {
            if (::poll(watched, signals.heard() < 0 ? 1 : 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (watched[1].revents & POLLIN) {
                ::kill(-shower, SIGKILL);
                while (::waitpid(shower, nullptr, 0) < 0 && errno == EINTR) {
                }
                signals.endBy();
            }
            if (watched[0].revents == 0) continue;
            char buffer[256];
            const ssize_t read = ::read(output[0], buffer, sizeof buffer);
            if (read > 0)
                reason.append(buffer, static_cast<size_t>(read));
            else if (read == 0 || errno != EINTR)
                break;
        }
        int status = 0;
        while (::waitpid(shower, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS)
            reason.clear();
        else if (reason.empty())
            reason = WIFSIGNALED(status) ? fmt::format("its program ended by signal {}", WTERMSIG(status))
                                         : "its program failed";
    }
    ::close(output[0]);
    if (failed == 0 && reason.empty()) return true;
    log::warn("the message cannot be shown in a window: {}", reason);
    return false;
}

}  // namespace engine
