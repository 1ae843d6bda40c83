#include "platform/engine/net/Downloader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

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
    std::function<bool(std::string_view)> namesTheFile;
    /// What it held from before, which the range asked for goes on from; read on the main thread by the progress.
    std::atomic<int64_t> kept = 0;
    std::string error;
    /// The answer was not the file: what the part held stays.
    bool notTheFile = false;

    ~PartFile() { closeFile(); }

    /// Opens it for a download that goes on from what it holds, or, without `resumes`, anew; what it holds is kept
    /// only where it is less than the whole.
    void open(bool resumes) {
        if (!resumes) FileUtils::removeFile(path);
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        const int64_t size = descriptor >= 0 ? ::lseek(descriptor, 0, SEEK_END) : 0;
        if (size > 0 && (maxBytes < 0 || size < maxBytes))
            kept = size;
        else
            startOver();
    }

    /// The answer is no file that the part may be gone on from or written over.
    bool refuse() {
        notTheFile = true;
        error = Downloader::kNotTheFile;
        return false;
    }

    /// The host answers with the whole. Going on from a part, the whole goes over it only where the answer names the
    /// file by a tag of the file's form, or is of the file's length under a tag of its own, and one whose tag is
    /// another than the part's is held to its own length.
    bool takeTheWhole(const std::vector<std::string>& head, const std::string& tag) {
        if (tag.empty()) return startOver();
        const std::optional<std::string> named = headerOf(head, "etag");
        if (!named) return kept > 0 ? refuse() : startOver();
        if (*named != "\"" + tag + "\"") {
            const std::optional<std::string> length = headerOf(head, "content-length");
            int64_t given = -1;
            if (length) std::from_chars(length->data(), length->data() + length->size(), given);
            if (kept > 0 && namesTheFile && !namesTheFile(bareTag(*named)) && given != maxBytes) return refuse();
            if (given >= 0) maxBytes = given;
        }
        return startOver();
    }

    /// The tag without its quotes, and without the mark of a weak one.
    static std::string_view bareTag(std::string_view tag) {
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') tag = tag.substr(1, tag.size() - 2);
        return tag;
    }

    /// The value of the header, which the head names in any case; none where it names none.
    static std::optional<std::string> headerOf(const std::vector<std::string>& head, std::string_view name) {
        for (const std::string& line : head) {
            if (line.size() <= name.size() || line[name.size()] != ':' ||
                !std::ranges::equal(std::string_view(line).substr(0, name.size()), name,
                                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
                continue;
            std::string_view value = std::string_view(line).substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            return std::string(value);
        }
        return std::nullopt;
    }

    /// Writes from the first byte on, over what the part held.
    bool startOver() {
        kept = 0;
        written = 0;
        if (descriptor >= 0 && ::ftruncate(descriptor, 0) == 0 && ::lseek(descriptor, 0, SEEK_SET) == 0) return true;
        error = "cannot write " + path;
        return false;
    }

    /// The host answers the rest from the part's end: the part's bytes are seen first, as though they came now.
    bool goOn(const std::vector<std::string>& head, const std::function<void(std::string_view)>& onBytes) {
        const std::string from = fmt::format("content-range: bytes {}-", kept.load());
        const bool thatRange = std::ranges::any_of(head, [&](const std::string& line) {
            return line.size() >= from.size() &&
                   std::ranges::equal(std::string_view(line).substr(0, from.size()), from,
                                      [](char a, char b) { return std::tolower(a) == b; });
        });
        if (kept == 0 || !thatRange) return refuse();
        std::string piece(size_t{1} << 16, '\0');
        for (int64_t at = 0; at < kept;) {
            const ssize_t count = ::pread(descriptor, piece.data(), std::min<int64_t>(piece.size(), kept - at), at);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                error = "cannot read " + path;
                return false;
            }
            if (onBytes) onBytes({piece.data(), static_cast<size_t>(count)});
            at += count;
        }
        written = kept;
        return ::lseek(descriptor, kept, SEEK_SET) == kept;
    }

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

constexpr int kPartialContent = 206;

}  // namespace

void Downloader::download(const std::string& url, const std::string& path, Done done, Progress progress,
                          DownloadOptions options) {
    auto part = std::make_shared<PartFile>();
    part->path = path + ".part";
    part->maxBytes = options.maxBytes;
    part->namesTheFile = std::move(options.namesTheFile);
    const bool resumes = !options.resumeTag.empty();
    part->open(resumes);
    if (part->kept > 0) {
        options.headers.push_back(fmt::format("Range: bytes={}-", part->kept.load()));
        options.headers.push_back(fmt::format("If-Range: \"{}\"", options.resumeTag));
    }
    HttpRequest request{.url = url,
                        .headers = std::move(options.headers),
                        .readTimeoutSeconds = options.stallSeconds,
                        .cancelled = std::move(options.cancelled)};
    if (progress)
        request.onProgress = [part, progress = std::move(progress)](int64_t received, int64_t expected) {
            const int64_t kept = part->kept;
            progress(kept + received, expected > 0 ? kept + expected : expected);
        };
    auto onBytes = std::make_shared<std::function<void(std::string_view)>>(std::move(options.onBytes));
    request.onHead = [part, onBytes, tag = options.resumeTag](int status, const std::vector<std::string>& head) {
        return status == kPartialContent ? part->goOn(head, *onBytes) : part->takeTheWhole(head, tag);
    };
    request.onData = [part, onBytes](std::string_view bytes) {
        if (!part->take(bytes)) return false;
        if (*onBytes) (*onBytes)(bytes);
        return true;
    };
    HttpClient::send(std::move(request), [path, part, resumes, done = std::move(done)](const HttpResponse& response) {
        std::string error = part->descriptor < 0 ? "cannot write " + part->path : part->error;
        if (error.empty()) error = response.error;
        if (error.empty() && !response.succeeded()) error = fmt::format("HTTP {}", response.code);
        if (error.empty() && !part->finish()) error = "cannot write " + part->path;
        part->closeFile();
        if (error.empty() && !FileUtils::renameFile(part->path, path)) error = "cannot write " + path;
        // What the network cut short, or the player gave up, is kept for the rest, and so is the part that an answer
        // which is not the file met; one that went wrong of itself leaves nothing.
        const bool goesOn =
            resumes && (part->error.empty() || part->notTheFile) && FileUtils::getFileSize(part->path) > 0;
        if (!error.empty() && !goesOn) FileUtils::removeFile(part->path);
        if (done) done(error, response);
    });
}

}  // namespace engine
