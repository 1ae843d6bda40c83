#pragma once

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/ServiceAnswer.h"
#include "platform/engine/base/Ref.h"

class AutoUpdateWorkerDelegate;
namespace engine {
class Cancellation;
struct HttpResponse;
}  // namespace engine

/// Asks the update service whether a module has a newer package, downloads it, tests its size and SHA-256 and unpacks
/// it into the module's folder. The folder that was there stays until the new one is whole and would start.
class AutoUpdateWorker : public engine::RefCounted {
public:
    static constexpr int kCheckFailed = -1;
    static constexpr int kModuleDownload = 1;
    /// The strings of why a download came to nothing: it failed, or the hall refused its package, which would write
    /// outside its folder or does not hold the whole module.
    static constexpr const char* kFailedDownloadKey = "xiazaishibai";
    static constexpr const char* kRefusedPackageKey = "hall_package_refused";
    static constexpr const char* kIncompletePackageKey = "hall_package_incomplete";
    static constexpr const char* kOtherGameKey = "hall_package_other_game";
    static constexpr const char* kRefusalKeys[] = {kRefusedPackageKey, kIncompletePackageKey, kOtherGameKey};
    /// The update host had no place for the download just now.
    static constexpr const char* kBusyServiceKey = "hall_download_busy";
    /// The update host sent the download on beyond the redirects that are followed, or to an address that is not one
    /// of the web.
    static constexpr const char* kSentOnKey = "hall_download_sent_on";
    /// The update service refused the download in words of its own, which the string names.
    static constexpr const char* kRefusedDownloadKey = "hall_download_refused";
    /// A page of another peer came in place of the package or of the update service's refusal.
    static constexpr const char* kUnansweredDownloadKey = "hall_request_failed";
    /// An update host of its own, not the game's service, does not know the account's token.
    static constexpr const char* kUnknownAccountKey = "hall_download_unknown_account";
    /// The network passes none of the download's bytes: it goes on by itself once it is back.
    static constexpr const char* kStalledKey = "hall_download_stalled";
    /// The update host was too busy to go on with the download just now: it goes on by itself a moment later.
    static constexpr const char* kBusyGoesOnKey = "hall_download_busy_goes_on";
    /// The network did not come back for the download's tries: what came is kept, and Download goes on from there.
    static constexpr const char* kCutKey = "hall_download_cut";
    /// How long the update host may send nothing before the download is taken as stalled, how often in a row it then
    /// goes on by itself with no byte coming, and the pause before each try: together about a minute of a network
    /// that passes nothing, as a phone's between cells.
    static constexpr int kStallSeconds = 5, kTriesWithNothing = 8;
    static constexpr float kPauseSeconds = 2;

    static AutoUpdateWorker* create();
    ~AutoUpdateWorker() override;

    /// Not held: the delegate outlives the worker.
    void setDelegator(AutoUpdateWorkerDelegate* delegate) { delegate_ = delegate; }
    bool isInProgress() const { return inProgress_; }

    void checkUpdate();
    /// Gives the check that is out up, as the player closed the module that asked: the request ends, and its answer
    /// reaches nobody.
    void giveUpCheck();
    /// A check is out, and no download.
    bool isChecking() const { return checkGivenUp_ != nullptr; }
    /// Fetches what the last check found. Where the service refuses the download's token as one that it does not
    /// know, the delegate logs in again, once, and the download goes again under the new login (`loginEnded`).
    void downloadUpdate();
    /// Gives the running download up; it ends as a failure that the player asked for, and tells nothing.
    void cancelDownload();
    /// The bytes are still coming, the download waits for the network to go on or for its login: the download can
    /// be given up.
    bool isDownloading() const { return cancelled_ != nullptr || goesOn_ || awaitsLogin_ || owedToLogin_; }
    /// The download waits for the login that the refusal of its token asked for.
    bool awaitsLogin() const { return awaitsLogin_; }
    /// A login has ended. With a token the download that waited for it goes again, and so does one whose login came
    /// to nothing before, once: the player's Retry of that login goes on with the download that it was for. Without a
    /// token the waiting download ends, and the login's own words tell the player why; it is owed to the next login
    /// until another check or download, or the player gives it up.
    void loginEnded(bool loggedIn);
    /// The download ended without words of its own: the player gave it up, or the login that it waited for came to
    /// nothing, which told its own.
    bool wasCancelled() const { return wasCancelled_; }
    /// How the update service answered the last check: what the player reads when it found no package.
    const ServiceAnswer& lastCheck() const { return lastCheck_; }
    /// The size of the package that the last check announced.
    int64_t announcedSize() const { return found_.size; }
    /// The SHA-256 of the package that the last check announced, by which one refused before is known again.
    const std::string& announcedDigest() const { return found_.sha256; }
    /// Whether the last download came whole as announced and its package was refused, so that the same bytes would
    /// be refused again.
    bool packageRefused() const { return isRefusal(failureKey_); }
    /// Whether the words of a download that installed nothing say that its package was refused: every key of such a
    /// refusal is one of `kRefusalKeys`, by the key's text, as one literal may lie at another address in each file
    /// that names it.
    static bool isRefusal(std::string_view key) {
        return std::ranges::any_of(kRefusalKeys, [key](std::string_view refusal) { return key == refusal; });
    }

    /// Where a downloaded module lives: writable + "games/" + package.
    static std::string moduleFolder(const std::string& package);
    /// The version of the module that is installed, 0 for none: as the hall's settings keep it under the package's
    /// name, or, where they keep nothing, as they do once they are lost, as its folder proves by what it holds, or
    /// none where it cannot, which is kept in the settings again: a version that the folder cannot prove is offered
    /// for download.
    static int installedVersion(const std::string& package);
    /// Takes the folder from its name at once and removes its files on a task of the pool, as a module's thousands of
    /// files take seconds to remove; a kill meanwhile leaves them under no name that the hall reads, and
    /// `tidyModuleFolders` removes them at the next start.
    static void removeFolder(const std::string& folder);
    /// Puts back a module that a kill took away in the middle of its swap, and removes what an install left half made
    /// or half removed, and what the downloads' folder holds but the parts that a download may still go on from.
    static void tidyModuleFolders();
    /// The string that tells the player why the last download installed nothing.
    const char* failureKey() const { return failureKey_; }
    /// What the player reads of why: the string of `failureKey`, with the service's words where it refused in them.
    std::string failureWords() const;

private:
    struct Found {
        std::string package;
        int version = 0;
        int64_t size = 0;
        std::string file;
        std::string sha256;
    };

    void onCheckAnswer(const engine::HttpResponse& response, const std::string& package);
    /// The package that a check's answer of a newer one names, whatever version is installed.
    static std::optional<Found> announced(const nlohmann::json& answer, const std::string& package);
    /// Asks the update service about the module, for a check or once a download has come.
    void postCheck(const std::string& package, std::shared_ptr<engine::Cancellation> givenUp,
                   std::function<void(const engine::HttpResponse&)> answered);
    void report(int code);
    void fetch();
    /// Where the package comes to, and its part while it comes: named by the digest announced, so that the part of
    /// another package is never gone on from.
    std::string archivePath() const;
    /// The network cut the download, or the host was too busy to go on with it, after its first bytes came: it goes
    /// on by itself a moment later, unless it has tried as often as it may with no byte coming.
    bool goOnLater(const std::string& archive, const std::string& error, const engine::HttpResponse& answer);
    /// Tells the player, every second until bytes come again, why the download waits: the string `key`, that the
    /// network stopped or that the host is busy; none stops telling.
    void tellTheStall(const char* key);
    /// The whole came and is not the package announced: the host's package changed while it came, or is damaged.
    /// The update service is asked again, and a package that it now announces with the digest that came is installed.
    void checkWhatCame(const std::string& archive, const std::string& digest);
    void onDownloaded(const std::string& archive, const std::string& error, const engine::HttpResponse& answer,
                      const std::string& digest);
    /// Why a download that the host did not answer with the package came to nothing, by its status and its body.
    const char* refusalKey(const std::string& error, const engine::HttpResponse& answer);
    void install(const std::string& archive);
    void finish(bool succeeded);

    AutoUpdateWorkerDelegate* delegate_ = nullptr;
    bool inProgress_ = false;
    const char* failureKey_ = kFailedDownloadKey;
    /// The service's words of its refusal, for `kRefusedDownloadKey`.
    std::string refusalWords_;
    bool awaitsLogin_ = false;
    /// The download ended as its login came to nothing, and goes on after the next login.
    bool owedToLogin_ = false;
    /// This download has logged in again once already.
    bool loggedInAgain_ = false;
    std::shared_ptr<engine::Cancellation> cancelled_;
    /// Set to give the check that is out up; null while none is.
    std::shared_ptr<engine::Cancellation> checkGivenUp_;
    bool wasCancelled_ = false;
    /// The download waits to go on from its part.
    bool goesOn_ = false;
    /// Tries in a row that brought no byte, and the size of the part as the last try began.
    int triesWithNothing_ = 0;
    int64_t partAtTheTry_ = 0;
    /// What the stall's words say while they are told.
    const char* stallKey_ = nullptr;
    /// This download has asked again what the package is, once the whole came as another.
    bool checkedWhatCame_ = false;
    Found found_;
    ServiceAnswer lastCheck_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
