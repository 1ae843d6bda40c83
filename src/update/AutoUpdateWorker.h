#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/base/Ref.h"

class AutoUpdateWorkerDelegate;

/// Asks the update service whether a module has a newer package, downloads it, tests its SHA-256 and unpacks it into
/// the module's folder. The folder that was there stays until the new one is whole.
class AutoUpdateWorker : public engine::RefCounted {
public:
    static constexpr int kCheckFailed = -1;
    static constexpr int kModuleDownload = 1;
    /// The strings of why a download came to nothing: it failed, or the hall refused its package.
    static constexpr const char* kFailedDownloadKey = "xiazaishibai";
    static constexpr const char* kRefusedPackageKey = "hall_package_refused";

    static AutoUpdateWorker* create();
    ~AutoUpdateWorker() override;

    /// Not held: the delegate outlives the worker.
    void setDelegator(AutoUpdateWorkerDelegate* delegate) { delegate_ = delegate; }
    bool isInProgress() const { return inProgress_; }

    void checkUpdate();
    /// Fetches what the last check found.
    void downloadUpdate();

    /// Where a downloaded module lives: writable + "games/" + package.
    static std::string moduleFolder(const std::string& package);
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

    void onCheckAnswer(int httpCode, const std::string& body, const std::string& package);
    void report(int code);
    void install(const std::string& archive);
    void finish(bool succeeded);

    AutoUpdateWorkerDelegate* delegate_ = nullptr;
    bool inProgress_ = false;
    const char* failureKey_ = kFailedDownloadKey;
    Found found_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
