#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Options.h"
#include "Preview.h"
#include "core/FolderLock.h"
#include "platform/engine/Runtime.h"

namespace service {
class Service;
}

namespace desktop {

/// A loopback port where nothing listens: every host's default under `--no-service`.
inline constexpr const char* kClosedHost = "http://127.0.0.1:1";

/// Shows the player, who may have started the game from the desktop with no terminal to read its log, why it ends.
using TellPlayer = std::function<void(const std::string& words)>;

/// The platform's own message window, titled with the program's name.
void tellInMessageWindow(const std::string& words);

/// Stands in for the phone: gives the game its folders, its clock, a frame and the services. One per process.
class Desktop {
public:
    /// A game in a window tells the player through `tellPlayer` what keeps it from starting, beside the log.
    explicit Desktop(Options options, TellPlayer tellPlayer = tellInMessageWindow);
    ~Desktop();

    /// Launches the game, or the preview. False, and logged, when it cannot start, as while another game runs on the
    /// same data folder, which this one then leaves as it was.
    bool start();

    /// Runs the play file if there is one, else until the player quits. Gives the exit status.
    int run();

    engine::Runtime& runtime() { return *runtime_; }

    /// Null when it is switched off or a real host is set.
    service::Service* service() { return service_.get(); }

private:
    void startService(const TellPlayer& tellPlayer);

    Options options_;
    FolderLock folderLock_;
    bool folderInUse_ = false;
    std::unique_ptr<service::Service> service_;
    std::unique_ptr<Preview> preview_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace desktop
