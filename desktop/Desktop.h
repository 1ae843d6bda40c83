#pragma once

#include <memory>

#include "FolderLock.h"
#include "Options.h"
#include "Preview.h"
#include "platform/engine/Runtime.h"

namespace service {
class Service;
}

namespace desktop {

/// A loopback port where nothing listens: every host's default under `--no-service`.
inline constexpr const char* kClosedHost = "http://127.0.0.1:1";

/// Stands in for the phone: gives the game its folders, its clock, a frame and the services. One per process.
class Desktop {
public:
    explicit Desktop(Options options);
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
    void startService();

    Options options_;
    FolderLock folderLock_;
    bool folderInUse_ = false;
    std::unique_ptr<service::Service> service_;
    std::unique_ptr<Preview> preview_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace desktop
