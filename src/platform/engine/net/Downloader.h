#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Cancellation;
struct HttpResponse;

struct DownloadOptions {
    /// A body longer than this fails the download as soon as it is; below 0 there is no limit.
    int64_t maxBytes = -1;
    /// Sees each piece as it is written, on the transfer's own thread, as a digest taken while it arrives would.
    std::function<void(std::string_view)> onBytes;
    /// Cancelled from any thread to give the download up. A host that keeps the download waiting does not hold the
    /// screen.
    std::shared_ptr<const Cancellation> cancelled;
    /// "Name: value", sent with the request.
    std::vector<std::string> headers;
    /// When set, the part that a download cut short or given up leaves is kept, and the next download to the same path
    /// asks for the rest from its end under this tag ("If-Range"). A host that answers with the whole under a tag of
    /// its own ("ETag"), as one does whose file has changed since, is read from its first byte over the part, and,
    /// where the tag is another, is held to the length that it gives in place of `maxBytes`: the file that it is now
    /// comes whatever its size. An answer without a tag, such as a portal's page, or with another range than the
    /// rest, is no file: the download fails with `kNotTheFile` and the part stays as it was. `onBytes` sees the part's
    /// bytes first once the host answers the rest. A download refused as longer than its limit leaves nothing.
    std::string resumeTag;
    /// Whether a tag is of the form that names such a file, as a digest names a package; unset, every tag is. Going on
    /// from a part, a whole under a tag of another form, as a web server gives every page it serves, is the file only
    /// where it is as long as `maxBytes`: else it is no file, as a page without a tag is, and the part stays.
    std::function<bool(std::string_view)> namesTheFile;
    /// How long the host may send nothing before the download is given up as stalled.
    int stallSeconds = 60;
};

class Downloader {
public:
    /// Hears an empty text on success, else the reason, and the host's answer: its HTTP status (0 for none), and for
    /// one that was no success its body, the refusal's words or the page in their place, none of which went to the
    /// file.
    using Done = std::function<void(const std::string& error, const HttpResponse& answer)>;
    using Progress = std::function<void(int64_t received, int64_t expected)>;
    /// The error of an answer that is not the file whose part the download goes on from (`DownloadOptions::resumeTag`).
    static constexpr const char* kNotTheFile = "the host answered with something other than the file";

    /// Fetches the address into the file piece by piece, never holding it whole; the file is only replaced by a whole
    /// download. Both callbacks run on the main thread, `done` exactly once; the progress counts the part kept from
    /// before among what was received.
    static void download(const std::string& url, const std::string& path, Done done, Progress progress = {},
                         DownloadOptions options = {});
};

}  // namespace engine
