#include "update/AutoUpdateWorker.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/LoginRefusal.h"
#include "net/ServiceAnswer.h"
#include "net/ServiceTimeouts.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/net/Downloader.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/FolderSwap.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/TaskPool.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/engine/system/ZipReader.h"
#include "update/AutoUpdateWorkerDelegate.h"
#include "update/GameHallLayer.h"
#include "update/ModulePackage.h"

using engine::FileUtils;

namespace {

constexpr int kStatusNewPackage = 100, kStatusUpToDate = 101;
constexpr const char* kAskedVersion = "0.1";
constexpr const char* kDownloadFolder = "games/.download/";
/// What has come of a package, beside the name that it comes to.
constexpr const char* kPartSuffix = ".part";
constexpr const char* kGoOnTimer = "goOnWithTheDownload";
constexpr const char* kStallTimer = "tellTheStall";
/// The hall shows a message for a second and a half: told each second, the words of the stall stay.
constexpr float kStallWordsEvery = 1;

/// The digest that a part may be named by and gone on from under: 64 hex digits, as the update service gives it.
bool isDigest(const std::string& text) {
    return text.size() == 64 &&
           std::ranges::all_of(text, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

/// How long a part is kept for the rest of its download, which a later start may go on with: past it the download is
/// taken as given up, and its part goes at the next start.
constexpr auto kPartKeptFor = std::chrono::days(7);

/// Whether the name in the downloads' folder is a part that a download may go on from: a package's, under the digest
/// that the update service announced it by.
bool isPartOfAnAnnouncedPackage(const std::string& name) {
    const std::string ending = std::string(".zip") + kPartSuffix;
    if (!name.ends_with(ending)) return false;
    const std::string stem = name.substr(0, name.size() - ending.size());
    const size_t dash = stem.rfind('-');
    return dash != std::string::npos && isPlainName(stem.substr(0, dash)) && isDigest(stem.substr(dash + 1));
}

bool isOlderThan(const std::string& path, std::chrono::file_clock::duration age) {
    std::error_code failed;
    const auto written = std::filesystem::last_write_time(path, failed);
    return failed || written < std::chrono::file_clock::now() - age;
}

/// Removes what the downloads' folder holds of the package but the file `kept`: what no package that the update
/// service announces names any more.
void removeDownloadsOf(const std::string& package, const std::string& kept) {
    const std::string folder = FileUtils::getWritablePath() + kDownloadFolder;
    for (const std::string& name : FileUtils::listFiles(folder))
        if ((name.starts_with(package + "-") || name.starts_with(package + ".zip")) && folder + name != kept)
            FileUtils::removeFile(folder + name);
}

GameHallLayer* hall() {
    ChessApplication* application = ChessApplication::getInstance();
    return application ? application->getGameHallLayer() : nullptr;
}

/// "file_2" is an address, or a path on the update host.
std::string packageAddress(const std::string& file) {
    if (file.starts_with("http://") || file.starts_with("https://")) return file;
    return settings::url(settings::kUpdateHost, file.starts_with('/') ? file : "/" + file);
}

/// Who asks, so that the update host gives each player a place of his own among the downloads that it serves at once.
/// Only the update host hears the account's token: an address elsewhere is a host that the game does not log in to,
/// and so is one that the update host sends the download on to, which hears no header of the request's.
std::vector<std::string> downloadHeaders(const std::string& address) {
    const std::string host = settings::url(settings::kUpdateHost, "/");
    if (!qvData || qvData->playerToken.empty() || !address.starts_with(host)) return {};
    return {"token: " + qvData->playerToken};
}

/// The answers of a host that is too busy for the download now and would take it a moment later.
bool isBusy(int status) {
    return status == 503 || status == 429;
}

/// A redirect that came as the answer: the download was sent on further than it is followed, or to no web address.
bool isSentOn(int status) {
    return status >= 300 && status < 400;
}

constexpr const char* kFreshSuffix = ".new";
constexpr const char* kOldSuffix = ".old";
/// What is being removed lies here, below the games folder, under no name that the hall reads.
constexpr const char* kRemovedFolder = "games/.removed/";

std::string gamesFolder() {
    return FileUtils::getWritablePath() + "games/";
}

/// Moves the folder out of its name at once, into the folder of what is being removed, and gives where it lies now,
/// for `removeInBackground`; where it cannot be moved, its own name. Nothing for a folder that is not there.
std::optional<std::string> setAside(const std::string& folder) {
    if (!FileUtils::isDirectoryExist(folder)) return std::nullopt;
    static int sequence = 0;
    const std::string removed = FileUtils::getWritablePath() + kRemovedFolder;
    FileUtils::createDirectory(removed);
    std::string aside;
    do aside = removed + std::to_string(++sequence);
    while (FileUtils::isDirectoryExist(aside));
    return FileUtils::renameFile(folder, aside) ? aside : folder;
}

void removeInBackground(const std::vector<std::string>& folders) {
    const std::string removed = FileUtils::getWritablePath() + kRemovedFolder;
    for (const std::string& folder : folders)
        engine::TaskPool::enqueue([folder, removed] {
            FileUtils::removeDirectory(folder);
            // The folder of what is being removed goes too, once nothing else lies in it.
            FileUtils::removeFile(removed);
        });
}

/// Unpacks beside the installed folder. False, and `refusedEntry` set when an entry would land outside the folder, on a
/// failure.
bool unpackBeside(const std::string& archivePath, const std::string& fresh, bool& refusedEntry) {
    engine::ZipReader::Refusal why = engine::ZipReader::Refusal::Unreadable;
    const auto archive = engine::ZipReader::open(archivePath, &why);
    refusedEntry = !archive && why == engine::ZipReader::Refusal::EntryOutside;
    FileUtils::removeDirectory(fresh);
    if (!archive) return false;
    if (archive->extractTo(fresh + "/")) return true;
    FileUtils::removeDirectory(fresh);
    return false;
}

/// Swaps the whole new folder in, in one step where the file system can: the old one is then left under the new one's
/// name. Else it is moved aside first, and comes back when the second rename fails; a kill between the two leaves only
/// the aside, which the next start puts back. What is left of the old one is handed to `gone`.
bool swapIn(const std::string& fresh, const std::string& folder, std::vector<std::string>& gone) {
    const std::string old = folder + kOldSuffix;
    if (const auto left = setAside(old)) gone.push_back(*left);
    const bool hadOne = FileUtils::isDirectoryExist(folder);
    if (hadOne && engine::swapFolders(fresh, folder)) return true;
    if (hadOne && !FileUtils::renameFile(folder, old)) return false;
    if (!FileUtils::renameFile(fresh, folder)) {
        if (hadOne) FileUtils::renameFile(old, folder);
        return false;
    }
    if (const auto left = setAside(old)) gone.push_back(*left);
    return true;
}

}  // namespace

AutoUpdateWorker* AutoUpdateWorker::create() {
    return engine::create<AutoUpdateWorker>();
}

AutoUpdateWorker::~AutoUpdateWorker() {
    *alive_ = false;
    engine::Scheduler::getInstance()->unscheduleAllForTarget(this);
}

void AutoUpdateWorker::removeFolder(const std::string& folder) {
    if (const auto aside = setAside(folder)) removeInBackground({*aside});
}

std::string AutoUpdateWorker::moduleFolder(const std::string& package) {
    return FileUtils::getWritablePath() + "games/" + package;
}

int AutoUpdateWorker::installedVersion(const std::string& package) {
    if (!engine::UserDefault::getString(package).empty()) return engine::UserDefault::getInt(package);
    const std::optional<int> recorded = module_package::recordedVersion(moduleFolder(package));
    if (!recorded) return 0;
    if (*recorded > 0)
        engine::log::warn("the settings keep no version of {}: its folder holds version {}", package, *recorded);
    else
        engine::log::warn(
            "the settings keep no version of {}, and its folder does not prove the one that its record "
            "names: it is offered for download",
            package);
    engine::UserDefault::setInt(package, *recorded);
    return *recorded;
}

void AutoUpdateWorker::checkUpdate() {
    if (!delegate_ || inProgress_) return;
    if (!gameHallConst || !gameHallConst->EnableGameHallMode || delegate_->getDownloadType() != kModuleDownload) return;
    const std::string package = delegate_->getDownloadPackageName();
    inProgress_ = true;
    // What a new check finds takes the place of the download that a login owed.
    owedToLogin_ = false;
    auto givenUp = std::make_shared<engine::Cancellation>();
    checkGivenUp_ = givenUp;
    postCheck(package, givenUp, [this, package, givenUp](const engine::HttpResponse& answer) {
        if (givenUp->isCancelled()) return;
        checkGivenUp_.reset();
        onCheckAnswer(answer, package);
    });
}

void AutoUpdateWorker::postCheck(const std::string& package, std::shared_ptr<engine::Cancellation> givenUp,
                                 std::function<void(const engine::HttpResponse&)> answered) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = settings::url(settings::kUpdateHost, "/checkupdate");
    request.headers = {"Content-Type: application/json"};
    request.body = nlohmann::json{{"package_name", package}, {"version", kAskedVersion}, {"patch_version", 0}}.dump();
    // The update service may keep the player as long as the game's own services may.
    request.connectTimeoutSeconds = online::kConnectSeconds;
    request.readTimeoutSeconds = online::kReadSeconds;
    request.cancelled = std::move(givenUp);
    engine::HttpClient::send(std::move(request),
                             [alive = alive_, answered = std::move(answered)](const engine::HttpResponse& answer) {
                                 if (*alive) answered(answer);
                             });
}

void AutoUpdateWorker::giveUpCheck() {
    if (!checkGivenUp_) return;
    std::exchange(checkGivenUp_, nullptr)->cancel();
    inProgress_ = false;
}

void AutoUpdateWorker::onCheckAnswer(const engine::HttpResponse& response, const std::string& package) {
    inProgress_ = false;
    nlohmann::json answer;
    if (!js::parse(response.body, answer)) answer = nullptr;
    lastCheck_ = ServiceAnswer::read(response, answer);
    if (!lastCheck_.reached()) {
        if (GameHallLayer* layer = hall()) layer->showRequestFail();
        return;
    }
    if (!lastCheck_.answered() || !answer.is_object()) return report(kCheckFailed);
    const auto& status = js::member(answer, "status");
    if (!status.is_number()) return report(kCheckFailed);
    // A module that is up to date has no download to go on with.
    if (status == kStatusUpToDate) {
        removeDownloadsOf(package, "");
        return report(0);
    }
    if (status != kStatusNewPackage) return report(kCheckFailed);

    const std::optional<Found> found = announced(answer, package);
    if (!found) return report(kCheckFailed);
    if (found->version <= installedVersion(package)) {
        removeDownloadsOf(package, "");
        return report(0);
    }
    // A package has bytes; a size of none cannot be held to what arrives.
    if (found->size <= 0) return report(kCheckFailed);
    found_ = *found;
    // The hall hears a size above 0; the whole figure stays in `announcedSize`.
    report(static_cast<int>(std::min<int64_t>(found_.size, std::numeric_limits<int>::max())));
}

std::optional<AutoUpdateWorker::Found> AutoUpdateWorker::announced(const nlohmann::json& answer,
                                                                   const std::string& package) {
    const auto& version = js::member(answer, "patch_version");
    const auto& size = js::member(answer, "size_2");
    const auto& file = js::member(answer, "file_2");
    const auto& digest = js::member(answer, "sha256_2");
    if (!version.is_number() || !size.is_number() || !file.is_string() || !digest.is_string()) return std::nullopt;
    // The name becomes folders that are replaced, so it must be one plain folder name.
    if (!isPlainName(package)) return std::nullopt;
    return Found{.package = package,
                 .version = js::asInt(version),
                 .size = js::asInt64(size, -1),
                 .file = js::asString(file),
                 .sha256 = js::asString(digest)};
}

void AutoUpdateWorker::report(int code) {
    if (delegate_) delegate_->checkUpdateCB(code);
}

void AutoUpdateWorker::downloadUpdate() {
    if (inProgress_ || found_.package.empty()) return;
    loggedInAgain_ = false;
    owedToLogin_ = false;
    triesWithNothing_ = 0;
    checkedWhatCame_ = false;
    // The part of another package of the module is gone on from no more.
    removeDownloadsOf(found_.package, archivePath() + kPartSuffix);
    fetch();
}

std::string AutoUpdateWorker::archivePath() const {
    const std::string folder = FileUtils::getWritablePath() + kDownloadFolder;
    return folder + found_.package + (isDigest(found_.sha256) ? "-" + found_.sha256 : std::string()) + ".zip";
}

void AutoUpdateWorker::fetch() {
    inProgress_ = true;
    goesOn_ = false;
    wasCancelled_ = false;
    failureKey_ = kFailedDownloadKey;
    refusalWords_.clear();
    FileUtils::createDirectory(FileUtils::getWritablePath() + kDownloadFolder);
    const std::string archive = archivePath();
    partAtTheTry_ = std::max<int64_t>(0, FileUtils::getFileSize(archive + kPartSuffix));
    auto lastBytes = std::make_shared<int64_t>(0);
    // The digest is taken as the bytes arrive, on the transfer's thread, and read once the download is done.
    auto digest = std::make_shared<Sha256Context>();
    cancelled_ = std::make_shared<engine::Cancellation>();
    const int64_t announced = found_.size;
    const std::string address = packageAddress(found_.file);
    engine::Downloader::download(
        address, archive,
        [this, alive = alive_, archive, digest](const std::string& error, const engine::HttpResponse& answer) {
            if (*alive) onDownloaded(archive, error, answer, error.empty() ? bytesToHexString(digest->digest()) : "");
        },
        // The end is told once, when the whole package has come and holds what was announced.
        [this, alive = alive_, lastBytes, announced](int64_t received, int64_t expected) {
            if (!*alive || !delegate_) return;
            if (received > partAtTheTry_) tellTheStall(nullptr);
            if (expected <= 0) expected = announced;
            const float part = std::min(1.0f, static_cast<float>(received) / static_cast<float>(expected));
            delegate_->updateProgressingCB(part, static_cast<float>(received - *lastBytes));
            *lastBytes = received;
        },
        {.maxBytes = announced,
         .onBytes = [digest](std::string_view bytes) { digest->update(bytes); },
         .cancelled = cancelled_,
         .headers = downloadHeaders(address),
         // The part is gone on from under the digest that the update service names the package by.
         .resumeTag = isDigest(found_.sha256) ? found_.sha256 : std::string(),
         // The service names a package by its digest; a host of files that tags the package its own way sends it at
         // the length announced, where a portal tags its page too.
         .namesTheFile = [](std::string_view tag) { return isDigest(std::string(tag)); },
         .stallSeconds = kStallSeconds});
}

bool AutoUpdateWorker::goOnLater(const std::string& archive, const std::string& error,
                                 const engine::HttpResponse& answer) {
    const int64_t part = FileUtils::getFileSize(archive + kPartSuffix);
    // The network's failure, not the part's own nor the host's refusal; the host too busy now would go on later. An
    // answer that is not the package, such as a portal's page where the network is not yet the internet, is no more
    // than the network's failure: the part stays, and the download goes on once the package answers.
    const bool cut = (answer.code == 0 && answer.error == error) || error == engine::Downloader::kNotTheFile;
    if (wasCancelled_ || part <= 0 || (!cut && !isBusy(answer.code))) return false;
    if (part > partAtTheTry_) triesWithNothing_ = 0;
    if (++triesWithNothing_ > kTriesWithNothing) {
        failureKey_ = isBusy(answer.code) ? kBusyServiceKey : kCutKey;
        return false;
    }
    engine::log::info("the module download stopped at {} bytes ({}), and goes on in a moment", part, error);
    // The bar holds what came, which is kept.
    if (delegate_ && found_.size > 0)
        delegate_->updateProgressingCB(std::min(1.0f, static_cast<float>(part) / static_cast<float>(found_.size)), 0);
    goesOn_ = true;
    // The host that answered, too busy for the rest now, is told as busy, not as a network that stopped.
    tellTheStall(isBusy(answer.code) ? kBusyGoesOnKey : kStalledKey);
    engine::Scheduler::getInstance()->scheduleOnce(
        [this, alive = alive_](float) {
            if (*alive && goesOn_) fetch();
        },
        this, kPauseSeconds, kGoOnTimer);
    return true;
}

void AutoUpdateWorker::tellTheStall(const char* key) {
    auto* scheduler = engine::Scheduler::getInstance();
    const char* was = std::exchange(stallKey_, key);
    if (!key) return scheduler->unschedule(kStallTimer, this);
    const auto tell = [this](float) {
        if (GameHallLayer* layer = hall(); layer && stallKey_) layer->showErrorMSG(LL(stallKey_));
    };
    // Words that change are told at once; the same words go on each second.
    if (was != key) tell(0);
    if (!scheduler->isScheduled(kStallTimer, this)) scheduler->schedule(tell, this, kStallWordsEvery, kStallTimer);
}

void AutoUpdateWorker::checkWhatCame(const std::string& archive, const std::string& digest) {
    checkedWhatCame_ = true;
    postCheck(found_.package, cancelled_ = std::make_shared<engine::Cancellation>(),
              [this, archive, digest](const engine::HttpResponse& response) {
                  const bool givenUp = !cancelled_ || cancelled_->isCancelled();
                  nlohmann::json answer;
                  const std::optional<Found> now = js::parse(response.body, answer) && response.succeeded() &&
                                                           js::member(answer, "status") == kStatusNewPackage
                                                       ? announced(answer, found_.package)
                                                       : std::nullopt;
                  if (!givenUp && now && now->sha256 == digest && now->size == FileUtils::getFileSize(archive)) {
                      engine::log::info("the module's package changed while it came: version {} came whole",
                                        now->version);
                      found_ = *now;
                  }
                  onDownloaded(archive, givenUp ? engine::HttpResponse::kCancelled : "", response, digest);
              });
}

void AutoUpdateWorker::cancelDownload() {
    if (cancelled_) cancelled_->cancel();
    owedToLogin_ = false;
    if (std::exchange(goesOn_, false)) {
        // The part stays for the download that the player starts again: only a package that is another replaces it.
        engine::Scheduler::getInstance()->unschedule(kGoOnTimer, this);
        wasCancelled_ = true;
        return finish(false);
    }
    if (!std::exchange(awaitsLogin_, false)) return;
    wasCancelled_ = true;
    finish(false);
}

void AutoUpdateWorker::loginEnded(bool loggedIn) {
    if (loggedIn) {
        const bool waited = std::exchange(awaitsLogin_, false), owed = std::exchange(owedToLogin_, false);
        if (!waited && !owed) return;
        engine::log::info("the module download goes again under the new login");
        return fetch();
    }
    if (!std::exchange(awaitsLogin_, false)) return;
    // The login's own words tell why, and its Retry logs in again: the download ends without words of its own, and
    // goes on once that login has a token.
    owedToLogin_ = true;
    wasCancelled_ = true;
    finish(false);
}

std::string AutoUpdateWorker::failureWords() const {
    if (failureKey_ == std::string_view(kRefusedDownloadKey)) return checkedFormat(LL(failureKey_), refusalWords_);
    return LL(failureKey_);
}

const char* AutoUpdateWorker::refusalKey(const std::string& error, const engine::HttpResponse& answer) {
    // An answer that was no success is the host's refusal; an error of a success is the transfer's own.
    if (error.empty() || answer.code == 0 || answer.succeeded()) return kFailedDownloadKey;
    if (isBusy(answer.code)) return kBusyServiceKey;
    if (isSentOn(answer.code)) return kSentOnKey;
    const ServiceAnswer read = ServiceAnswer::read(answer);
    if (!read.answered()) return kUnansweredDownloadKey;
    if (read.reason().empty()) return kFailedDownloadKey;
    refusalWords_ = read.reason();
    return kRefusedDownloadKey;
}

void AutoUpdateWorker::onDownloaded(const std::string& archive, const std::string& error,
                                    const engine::HttpResponse& answer, const std::string& digest) {
    wasCancelled_ = cancelled_ && cancelled_->isCancelled();
    cancelled_.reset();
    if (!error.empty() && goOnLater(archive, error, answer)) return;
    if (error.empty() && digest != found_.sha256 && !checkedWhatCame_) return checkWhatCame(archive, digest);
    std::string why = error;
    if (why.empty() && digest != found_.sha256) why = "the package does not have the digest it was announced with";
    if (why.empty() && FileUtils::getFileSize(archive) != found_.size) why = "the package is not the size announced";
    if (!why.empty()) {
        engine::log::warn("the module download failed: {}", why);
        FileUtils::removeFile(archive);
        // A token that the service does not know is logged in again once, by the hall's own login, and the download
        // goes again with the new one. An update host of its own that does not know it never gave it: the service
        // still knows the account, and a login would bring the same.
        const bool unknownToken = !wasCancelled_ && online::refusesTheToken(answer);
        const bool hostOfItsOwn = online::toAnUpdateHostOfItsOwn(answer.request);
        if (unknownToken && !hostOfItsOwn && !std::exchange(loggedInAgain_, true) && delegate_ &&
            delegate_->logInForTheDownload()) {
            awaitsLogin_ = true;
            return;
        }
        // A token refused again after that login, or by a host of its own, is told in the game's words: the
        // service's own, "unknown token", mean nothing to the player.
        if (failureKey_ != kCutKey) failureKey_ = unknownToken ? kUnknownAccountKey : refusalKey(error, answer);
        if (GameHallLayer* layer = hall(); layer && !wasCancelled_) layer->showErrorMSG(failureWords());
        return finish(false);
    }
    if (delegate_) delegate_->downloadCompleteCB();
    install(archive);
}

void AutoUpdateWorker::install(const std::string& archive) {
    /// What the pool's task found, read on the main thread once it is done.
    struct Unpacked {
        bool whole = false;
        bool refusedEntry = false;
        std::string fault;      ///< why it would not play as the module
        std::string otherGame;  ///< why it is not the game that the hall lists
        bool recorded = false;
    };
    auto unpacked = std::make_shared<Unpacked>();
    const Found package = found_;
    const std::string listedGame = delegate_ ? delegate_->getDownloadGameName() : std::string();
    const std::string folder = moduleFolder(package.package), fresh = folder + kFreshSuffix;
    const std::string installedFolder = FileUtils::isDirectoryExist(folder) ? folder : std::string();
    // Reading every table, scene, picture and sound of a module takes seconds for a large one: the window goes on
    // drawing the hall's "Installing" meanwhile.
    engine::TaskPool::enqueue(
        [unpacked, archive, fresh, package, listedGame, installedFolder] {
            unpacked->whole = unpackBeside(archive, fresh, unpacked->refusedEntry);
            FileUtils::removeFile(archive);
            if (!unpacked->whole) return;
            unpacked->fault = module_package::fault(fresh, package.package, installedFolder);
            // A first download has no installed version to be held to but the hall's list.
            if (unpacked->fault.empty() && installedFolder.empty())
                unpacked->otherGame = module_package::listedFault(fresh, listedGame);
            // The record of the files is made from what was unpacked, before anything can change it.
            unpacked->recorded = unpacked->fault.empty() && unpacked->otherGame.empty() &&
                                 module_package::writeRecord(fresh, package.version);
        },
        [this, alive = alive_, unpacked, package, folder, fresh] {
            if (!*alive) return;
            failureKey_ = unpacked->refusedEntry ? kRefusedPackageKey : kFailedDownloadKey;
            bool installed = false;
            std::vector<std::string> gone;
            if (unpacked->whole && !unpacked->fault.empty()) {
                engine::log::warn("the package of {} would not play as the module: {}", package.package,
                                  unpacked->fault);
                failureKey_ = kIncompletePackageKey;
            } else if (unpacked->whole && !unpacked->otherGame.empty()) {
                engine::log::warn("the package of {} is not the module listed: {}", package.package,
                                  unpacked->otherGame);
                failureKey_ = kOtherGameKey;
            } else if (unpacked->whole && !unpacked->recorded) {
                engine::log::warn("the record of the files of {} could not be written", package.package);
            } else if (unpacked->whole) {
                installed = swapIn(fresh, folder, gone);
            }
            // The version swapped out, or the one refused.
            if (const auto left = setAside(fresh)) gone.push_back(*left);
            if (installed) {
                // Patches of the old version do not fit the new one.
                if (const auto left = setAside(FileUtils::getWritablePath() + "patch_dir/" + package.package))
                    gone.push_back(*left);
                engine::UserDefault::setInt(package.package, package.version);
            }
            // The player hears of the new version, which is in place, before its old files go.
            finish(installed);
            removeInBackground(gone);
        });
}

void AutoUpdateWorker::tidyModuleFolders() {
    const std::string games = gamesFolder();
    for (std::string name : FileUtils::listFiles(games)) {
        if (!name.ends_with('/')) continue;
        name.pop_back();
        if (name.ends_with(kOldSuffix)) {
            const std::string module = games + name.substr(0, name.size() - std::string_view(kOldSuffix).size());
            if (!FileUtils::isDirectoryExist(module) && FileUtils::renameFile(games + name, module)) continue;
            FileUtils::removeDirectory(games + name);
        } else if (name.ends_with(kFreshSuffix)) {
            FileUtils::removeDirectory(games + name);
        }
    }
    // A part of a package under its digest is kept for its download to go on, across starts, for as long as its
    // package is announced (the check that names another removes it) and it is not too old; all else goes.
    const std::string downloads = FileUtils::getWritablePath() + kDownloadFolder;
    for (const std::string& name : FileUtils::listFiles(downloads)) {
        if (isPartOfAnAnnouncedPackage(name) && !isOlderThan(downloads + name, kPartKeptFor)) continue;
        if (name.ends_with('/'))
            FileUtils::removeDirectory(downloads + name);
        else
            FileUtils::removeFile(downloads + name);
    }
    if (FileUtils::listFiles(downloads).empty()) FileUtils::removeDirectory(downloads);
    FileUtils::removeDirectory(FileUtils::getWritablePath() + kRemovedFolder);
}

void AutoUpdateWorker::finish(bool succeeded) {
    inProgress_ = false;
    goesOn_ = false;
    cancelled_.reset();
    tellTheStall(nullptr);
    if (delegate_) delegate_->updateResultCB(succeeded);
}
