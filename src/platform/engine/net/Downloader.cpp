#include "platform/engine/net/Downloader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>

#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/FileUtils.h"

namespace engine {
namespace {

/// The file that the body goes to while it arrives, written on the transfer's thread.
struct PartFile {
    std::string path;
    int descriptor = -1;
    int64_t written = 0;
    int64_t maxBytes = -1;
    std::string error;

    ~PartFile() { closeFile(); }

    bool take(std::string_view bytes) {
        if (maxBytes >= 0 && written + std::ssize(bytes) > maxBytes) {
            error = fmt::format("the body is longer than the {} bytes announced", maxBytes);
            return false;
        }
        while (!bytes.empty()) {
            const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                error = "cannot write " + path;
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(count));
            written += count;
        }
        return true;
    }

    bool finish() {
        const bool kept = ::fsync(descriptor) == 0;
        closeFile();
        return kept;
    }

    void closeFile() {
        if (descriptor >= 0) ::close(std::exchange(descriptor, -1));
    }
};

}  // namespace

void Downloader::download(const std::string& url, const std::string& path, Done done, Progress progress,
                          DownloadOptions options) {
    auto part = std::make_shared<PartFile>();
    part->path = path + ".part";
    part->maxBytes = options.maxBytes;
    FileUtils::removeFile(part->path);
    part->descriptor = ::open(part->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    HttpRequest request{.url = url,
                        .headers = std::move(options.headers),
                        .onProgress = std::move(progress),
                        .cancelled = std::move(options.cancelled)};
    request.onData = [part, onBytes = std::move(options.onBytes)](std::string_view bytes) {
        if (!part->take(bytes)) return false;
        if (onBytes) onBytes(bytes);
        return true;
    };
    HttpClient::send(std::move(request), [path, part, done = std::move(done)](const HttpResponse& response) {
        std::string error = part->descriptor < 0 ? "cannot write " + part->path : part->error;
        if (error.empty()) error = response.error;
        if (error.empty() && !response.succeeded()) error = fmt::format("HTTP {}", response.code);
        if (error.empty() && !part->finish()) error = "cannot write " + part->path;
        part->closeFile();
        if (error.empty() && !FileUtils::renameFile(part->path, path)) error = "cannot write " + path;
        if (!error.empty()) FileUtils::removeFile(part->path);
        if (done) done(error, response);
    });
}

}  // namespace engine
