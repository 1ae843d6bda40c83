#include "update/AutoUpdateWorker.h"

#include <nlohmann/json.hpp>

#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "core/Digest.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/GameHallConst.h"
#include "platform/engine/net/Downloader.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/TaskPool.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/engine/system/ZipReader.h"
#include "update/AutoUpdateWorkerDelegate.h"
#include "update/GameHallLayer.h"

using engine::FileUtils;

namespace {

constexpr int kStatusNewPackage = 100, kStatusUpToDate = 101;
constexpr const char* kAskedVersion = "0.1";
constexpr const char* kDownloadFolder = "games/.download/";

GameHallLayer* hall() {
    ChessApplication* application = ChessApplication::getInstance();
    return application ? application->getGameHallLayer() : nullptr;
}

/// "file_2" is an address, or a path on the update host.
std::string packageAddress(const std::string& file) {
    if (file.starts_with("http://") || file.starts_with("https://")) return file;
    return settings::url(settings::kUpdateHost, file.starts_with('/') ? file : "/" + file);
}

std::string fileDigest(const std::string& path) {
    const auto bytes = FileUtils::readBytes(path);
    if (!bytes) return {};
    return sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

/// Unpacks beside the installed folder, then swaps the two, so that a failure leaves the old module whole. False, and
/// `refusedEntry` set when an entry would land outside the folder, on a failure.
bool unpackInto(const std::string& archivePath, const std::string& folder, bool& refusedEntry) {
    engine::ZipReader::Refusal why = engine::ZipReader::Refusal::Unreadable;
    const auto archive = engine::ZipReader::open(archivePath, &why);
    refusedEntry = !archive && why == engine::ZipReader::Refusal::EntryOutside;
    if (!archive) return false;
    const std::string fresh = folder + ".new", old = folder + ".old";
    FileUtils::removeDirectory(fresh);
    if (!archive->extractTo(fresh + "/")) {
        FileUtils::removeDirectory(fresh);
        return false;
    }
    FileUtils::removeDirectory(old);
    const bool hadOne = FileUtils::isDirectoryExist(folder);
    if (hadOne && !FileUtils::renameFile(folder, old)) {
        FileUtils::removeDirectory(fresh);
        return false;
    }
    if (!FileUtils::renameFile(fresh, folder)) {
        if (hadOne) FileUtils::renameFile(old, folder);
        FileUtils::removeDirectory(fresh);
        return false;
    }
    FileUtils::removeDirectory(old);
    return true;
}

}  // namespace

AutoUpdateWorker* AutoUpdateWorker::create() {
    return engine::create<AutoUpdateWorker>();
}

AutoUpdateWorker::~AutoUpdateWorker() {
    *alive_ = false;
}

std::string AutoUpdateWorker::moduleFolder(const std::string& package) {
    return FileUtils::getWritablePath() + "games/" + package;
}

void AutoUpdateWorker::checkUpdate() {
    if (!delegate_ || inProgress_) return;
    if (!gameHallConst || !gameHallConst->EnableGameHallMode || delegate_->getDownloadType() != kModuleDownload) return;
    const std::string package = delegate_->getDownloadPackageName();
    inProgress_ = true;

    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = settings::url(settings::kUpdateHost, "/checkupdate");
    request.headers = {"Content-Type: application/json"};
    request.body = nlohmann::json{{"package_name", package}, {"version", kAskedVersion}, {"patch_version", 0}}.dump();
    engine::HttpClient::send(std::move(request), [this, alive = alive_, package](const engine::HttpResponse& answer) {
        if (*alive) onCheckAnswer(answer.code, answer.body, package);
    });
}

void AutoUpdateWorker::onCheckAnswer(int httpCode, const std::string& body, const std::string& package) {
    inProgress_ = false;
    if (httpCode == 0) {
        if (GameHallLayer* layer = hall()) layer->showRequestFail();
        return;
    }
    nlohmann::json answer;
    if (!js::parse(body, answer) || !answer.is_object()) return report(kCheckFailed);
    const auto& status = js::member(answer, "status");
    if (!status.is_number()) return report(kCheckFailed);
    if (status == kStatusUpToDate) return report(0);
    if (status != kStatusNewPackage) return report(kCheckFailed);

    const auto& version = js::member(answer, "patch_version");
    const auto& size = js::member(answer, "size_2");
    const auto& file = js::member(answer, "file_2");
    const auto& digest = js::member(answer, "sha256_2");
    if (!version.is_number() || !size.is_number() || !file.is_string() || !digest.is_string())
        return report(kCheckFailed);
    // The name becomes folders that are replaced, so it must be one plain folder name.
    if (!isPlainName(package)) return report(kCheckFailed);
    if (js::asInt(version) <= engine::UserDefault::getInt(package)) return report(0);

    found_ = {.package = package,
              .version = js::asInt(version),
              .size = js::asInt64(size, -1),
              .file = js::asString(file),
              .sha256 = js::asString(digest)};
    report(static_cast<int>(js::asInt64(size, -1)));
}

void AutoUpdateWorker::report(int code) {
    if (delegate_) delegate_->checkUpdateCB(code);
}

void AutoUpdateWorker::downloadUpdate() {
    if (inProgress_ || found_.package.empty()) return;
    inProgress_ = true;
    failureKey_ = kFailedDownloadKey;
    const std::string folder = FileUtils::getWritablePath() + kDownloadFolder;
    FileUtils::createDirectory(folder);
    const std::string archive = folder + found_.package + ".zip";
    auto lastBytes = std::make_shared<int64_t>(0);
    auto reachedEnd = std::make_shared<bool>(false);
    engine::Downloader::download(
        packageAddress(found_.file), archive,
        [this, alive = alive_, archive](const std::string& error) {
            if (!*alive) return;
            if (!error.empty()) {
                engine::log::warn("the module download failed: {}", error);
                FileUtils::removeFile(archive);
                if (GameHallLayer* layer = hall()) layer->showErrorMSG(LL("xiazaishibai"));
                return finish(false);
            }
            if (delegate_) delegate_->downloadCompleteCB();
            install(archive);
        },
        [this, alive = alive_, lastBytes, reachedEnd](int64_t received, int64_t expected) {
            if (!*alive || !delegate_ || expected <= 0) return;
            const float part = std::min(1.0f, static_cast<float>(received) / static_cast<float>(expected));
            delegate_->updateProgressingCB(part, static_cast<float>(received - *lastBytes));
            *lastBytes = received;
            if (part >= 1.0f && !std::exchange(*reachedEnd, true)) delegate_->downloadCompleteCB();
        });
}

void AutoUpdateWorker::install(const std::string& archive) {
    auto installed = std::make_shared<bool>(false);
    auto refusedEntry = std::make_shared<bool>(false);
    const Found package = found_;
    engine::TaskPool::enqueue(
        [installed, refusedEntry, package, archive] {
            if (fileDigest(archive) != package.sha256) {
                engine::log::warn("the package of {} does not have the digest it was announced with", package.package);
            } else {
                *installed = unpackInto(archive, moduleFolder(package.package), *refusedEntry);
            }
            FileUtils::removeFile(archive);
        },
        [this, alive = alive_, installed, refusedEntry, package] {
            if (!*alive) return;
            failureKey_ = *refusedEntry ? kRefusedPackageKey : kFailedDownloadKey;
            if (*installed) {
                // Patches of the old version do not fit the new one.
                FileUtils::removeDirectory(FileUtils::getWritablePath() + "patch_dir/" + package.package);
                engine::UserDefault::setInt(package.package, package.version);
            }
            finish(*installed);
        });
}

void AutoUpdateWorker::finish(bool succeeded) {
    inProgress_ = false;
    if (delegate_) delegate_->updateResultCB(succeeded);
}
