#include "platform/engine/system/MessageBox.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/engine/backend/SdlLibraries.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"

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

/// The write end of the pipe by which a signal reaches the watch of the message window.
std::atomic<int> signalled{-1};

void noteSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    if (const int pipe = signalled.load(); pipe >= 0) (void)::write(pipe, &byte, 1);
}

/// Ends the processes that this one started: the system may draw its message window in a child of its own, which would
/// stay on the screen after the game. The child has this process's handlers and no watch to hear them, so only a kill
/// ends it.
void endChildren() {
    std::error_code ignored;
    const std::string self = std::to_string(::getpid());
    for (auto entry = std::filesystem::directory_iterator("/proc", ignored);
         !ignored && entry != std::filesystem::directory_iterator(); entry.increment(ignored)) {
        std::ifstream stat(entry->path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The parent follows the state, after the program's name in parentheses, which may hold spaces.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string state, parent;
        if (fields >> state >> parent && parent == self)
            ::kill(static_cast<pid_t>(std::atoll(entry->path().filename().c_str())), SIGKILL);
    }
}

/// While the window shows, SIGTERM and SIGINT end the process, and the window with it, as they end any other program:
/// the window waits in a loop of its own, where nothing hears the quit that the game's window would make of them.
class SignalsEndTheProcess {
public:
    SignalsEndTheProcess() {
        if (::pipe(pipe_) != 0) return;
        signalled = pipe_[1];
        struct sigaction noted {};
        noted.sa_handler = noteSignal;
        sigemptyset(&noted.sa_mask);
        sigaction(SIGTERM, &noted, &term_);
        sigaction(SIGINT, &noted, &interrupt_);
        watch_ = std::thread([read = pipe_[0]] {
            unsigned char number = 0;
            while (::read(read, &number, 1) < 0 && errno == EINTR) {
            }
            if (number == 0) return;
            endChildren();
            std::signal(number, SIG_DFL);
            std::raise(number);
        });
    }
    ~SignalsEndTheProcess() {
        if (!watch_.joinable()) return;
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
        signalled = -1;
        const unsigned char done = 0;
        (void)::write(pipe_[1], &done, 1);
        watch_.join();
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    SignalsEndTheProcess(const SignalsEndTheProcess&) = delete;
    SignalsEndTheProcess& operator=(const SignalsEndTheProcess&) = delete;

private:
    int pipe_[2] = {-1, -1};
    struct sigaction term_ {
    }, interrupt_{};
    std::thread watch_;
};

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
    const Sdl* sdl = engine::sdl();
    if (!sdl) return false;
    const auto flags = kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    const SignalsEndTheProcess signals;
    if (sdl->showMessageBox(flags, title.c_str(), wrapForWindow(text).c_str(), nullptr) == 0) return true;
    log::warn("the message cannot be shown in a window: {}", sdl->getError());
    return false;
}

}  // namespace engine
