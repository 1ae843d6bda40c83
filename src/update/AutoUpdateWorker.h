#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/ServiceAnswer.h"
#include "platform/engine/base/Ref.h"

class AutoUpdateWorkerDelegate;
namespace engine {
struct HttpResponse;
}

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

    static AutoUpdateWorker* create();
    ~AutoUpdateWorker() override;

    /// Not held: the delegate outlives the worker.
    void setDelegator(AutoUpdateWorkerDelegate* delegate) { delegate_ = delegate; }
    bool isInProgress() const { return inProgress_; }

    void checkUpdate();
    /// Fetches what the last check found.
    void downloadUpdate();
    /// Gives the running download up; it ends as a failure that the player asked for, and tells nothing.
    void cancelDownload();
    /// The bytes are still coming: the download can be given up.
    bool isDownloading() const { return cancelled_ != nullptr; }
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
    /// name, or, where they keep nothing, as they do once they are lost, as its folder's record was written, which is
    /// kept in the settings again.
    static int installedVersion(const std::string& package);
    /// Takes the folder from its name at once and removes its files on a task of the pool, as a module's thousands of
    /// files take seconds to remove; a kill meanwhile leaves them under no name that the hall reads, and
    /// `tidyModuleFolders` removes them at the next start.
    static void removeFolder(const std::string& folder);
    /// Puts back a module that a kill took away in the middle of its swap, and removes what an install left half made
    /// or half removed.
    static void tidyModuleFolders();
    /// The string that tells the player why the last download installed nothing.
    const char* failureKey() const { return failureKey_; }

private:
    struct Found {
        std::string package;
        int version = 0;
        int64_t size = 0;
        std::string file;
        std::string sha256;
    };

    void onCheckAnswer(const engine::HttpResponse& response, const std::string& package);
    void report(int code);
    void onDownloaded(const std::string& archive, const std::string& error, int status, const std::string& digest);
    void install(const std::string& archive);
    void finish(bool succeeded);

    AutoUpdateWorkerDelegate* delegate_ = nullptr;
    bool inProgress_ = false;
    const char* failureKey_ = kFailedDownloadKey;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    bool wasCancelled_ = false;
    Found found_;
    ServiceAnswer lastCheck_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
