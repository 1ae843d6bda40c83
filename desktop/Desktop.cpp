#include "Desktop.h"

#include <cstdlib>

#include "app/Entry.h"
#include "core/Settings.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/system/MessageBox.h"
#include "platform/engine/system/Random.h"
#include "play/Player.h"
#include "service/GameSecrets.h"
#include "service/Service.h"

namespace desktop {
namespace {

/// Where the clock of a seeded headless run starts: noon UTC on 2 June 2025.
constexpr int64_t kRepeatableStart = 1'748'865'600;
/// The smallest window whose screens stay readable: the stories are laid out for 900 by 400, and a window that shows
/// them at less than eight tenths shrinks their smallest text below what a player reads without leaning in.
constexpr int kLeastWindowWidth = 800, kLeastWindowHeight = 450;

}  // namespace

void tellInMessageWindow(const std::string& words) {
    engine::showMessageWindow(words, "qvgame");
}

Desktop::Desktop(Options options, TellPlayer tellPlayer) : options_(std::move(options)) {
    if (options_.verbose) engine::log::setThreshold(engine::log::Level::Debug);
    // Before anything reads or writes the folder.
    switch (folderLock_.take(options_.data)) {
        case FolderLock::Taken::Yes: break;
        case FolderLock::Taken::InUse: {
            const std::string words = fmt::format(
                "The game is already running with the data folder {}; this one leaves it alone.", options_.data);
            engine::log::error("{}", words);
            // A headless run has nobody to dismiss a window, and its log is read where it was started.
            if (!options_.headless && tellPlayer) tellPlayer(words);
            folderInUse_ = true;
            return;
        }
        case FolderLock::Taken::CannotLock:
            engine::log::warn("the data folder {} cannot be locked: another game may use it too", options_.data);
            break;
    }
    engine::FileUtils::setResourceRoot(options_.resources);
    engine::FileUtils::setWritablePath(options_.data);

    if (options_.headless)
        engine::Clock::drive(options_.seed ? kRepeatableStart : engine::Clock::nowSeconds());
    else
        engine::Audio::open();
    if (options_.seed) engine::Random::fixSeed(*options_.seed);
    if (options_.timeouts > 0) engine::HttpClient::limitTimeouts(options_.timeouts);

    startService(tellPlayer);
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.headless = options_.headless,
                                                                        .frameWidth = options_.width,
                                                                        .frameHeight = options_.height,
                                                                        .leastWidth = kLeastWindowWidth,
                                                                        .leastHeight = kLeastWindowHeight});
}

Desktop::~Desktop() {
    // It started nothing, and the game that holds the folder may run in this process.
    if (folderInUse_) return;
    engine::MainThread::shutDown();
    engine::Audio::close();
}

void Desktop::startService(const TellPlayer& tellPlayer) {
    // Without the local service nothing may answer, not even another game's service on the usual port. A host set by
    // its variable still wins, so a service run alone is reached through QVGAME_API_HOST and its neighbours.
    if (options_.noService) return settings::setDefaultHost(kClosedHost);
    // A service run alone serves every host, as this one would: those that no variable sets go where the API host
    // goes, not to the usual port, where another game's service may answer with accounts that are not this one's.
    if (std::getenv("QVGAME_API_HOST")) return settings::setDefaultHost(settings::get(settings::kApiHost));
    service_ = std::make_unique<service::Service>(service::Config{.dataFolder = options_.data + "/service",
                                                                  .resources = options_.resources,
                                                                  .secrets = service::gameSecrets(),
                                                                  .now = engine::Clock::nowSeconds,
                                                                  .packModulesAtStart = options_.packModules});
    // The usual port keeps cached addresses valid from one run to the next; headless runs may be many at once.
    const bool started = (!options_.headless && service_->start(service::kUsualPort)) || service_->start();
    if (started)
        settings::setDefaultHost(service_->address());
    else if (!service_->fault().empty()) {
        // The game goes on without its online side, and a player in a window would read why only in the log.
        const std::string words =
            fmt::format("The game's local service does not start: {}. The game goes on without its online features.",
                        service_->fault());
        engine::log::error("{}", words);
        if (!options_.headless && tellPlayer) tellPlayer(words);
    } else
        engine::log::error("the local service cannot listen on loopback");
}

bool Desktop::start() {
    if (folderInUse_) return false;
    if (options_.preview.empty()) return runtime_->start(MyMainAndroid());
    preview_ = std::make_unique<Preview>(options_.preview);
    if (!runtime_->start(*preview_)) return false;
    runtime_->step();
    return true;
}

int Desktop::run() {
    if (options_.playFile.empty()) return runtime_->run();
    return play::Player(*runtime_).runFile(options_.playFile);
}

}  // namespace desktop
