/*
 * Each job's outputs are spread over the variants, stamped and compared with the ledger that the
 * constructor read; if a copy is stale or absent, the job runs and its files go to the staging
 * folder. Calls of `publish` may overlap: they only read `before_` and record their results under
 * the mutex. `finish` takes no lock, so it must wait until the last `publish` has returned.
 */
#include "Publisher.h"

#include <algorithm>

#include "core/SecretFile.h"

namespace bake {
namespace {

constexpr const char* kLedger = "ledger.txt";
constexpr const char* kStaging = "unpublished";

// One place where an output lands; `output` indexes `Job::outputs` and, equally, the files that
// `make` returns.
struct Copy {
    std::string path;
    std::size_t output;
    bool encrypted;
    std::string stamp;
};

// False means that the link was refused, and the caller writes the bytes instead; trouble with the
// folder or the old file still throws.
bool linkFile(const fs::path& existing, const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::remove(path);
    std::error_code error;
    fs::create_hard_link(existing, path, error);
    return !error;
}

}  // namespace

Bytes encrypted(const Bytes& plain) {
    return SecretFile().encryptData(plain);
}

Publisher::Publisher(fs::path out, Fingerprint tool) : out_(std::move(out)), staging_(out_ / kStaging), tool_(tool) {
    fs::remove_all(staging_);
    if (!fs::exists(out_ / kLedger)) return;
    for (const auto& line : split(readFile(out_ / kLedger), '\n')) {
        const auto tab = line.find('\t');
        // The ledger has the stamp first, but the map is keyed by path. The empty piece after the
        // last line end has no tab and is skipped.
        if (tab != std::string::npos) before_.emplace(line.substr(tab + 1), line.substr(0, tab));
    }
}

void Publisher::publish(const Job& job, const std::vector<const Variant*>& variants) {
    const std::string stamp = Fingerprint(job.inputs).add(tool_).text();
    std::vector<Copy> copies;
    for (std::size_t i = 0; i < job.outputs.size(); ++i) {
        const std::string& output = job.outputs[i];
        if (output.empty()) continue;
        for (const Variant* variant : variants) {
            // The suffix makes a file stale when only its encryption was switched, though its
            // inputs are the same.
            const auto stamped = [&](bool secret) { return secret ? stamp + "e" : stamp; };
            const bool secret = variant->encrypts(output);
            copies.push_back({variant->name + "/GameResources/" + output, i, secret, stamped(secret)});
            // The hall's module is not packaged: the local service offers it for download.
            if (!variant->moduleFolder.empty() && output != "configure.txt") {
                const bool sealed = variant->encrypts(output, true);
                copies.push_back(
                    {variant->name + "/modules/" + variant->moduleFolder + "/" + output, i, sealed, stamped(sealed)});
            }
        }
    }

    const bool upToDate = std::ranges::all_of(copies, [&](const Copy& copy) {
        const auto known = before_.find(copy.path);
        return known != before_.end() && known->second == copy.stamp && fs::exists(out_ / copy.path);
    });
    if (!upToDate) {
        const std::vector<Bytes> files = job.make();
        // Two variants that want output 0 plain cost one write and one link; a third that wants it
        // encrypted has another key and gets its own write.
        std::map<std::pair<std::size_t, bool>, fs::path> written;
        for (const Copy& copy : copies) {
            const fs::path path = staging_ / copy.path;
            const auto [first, isFirst] = written.emplace(std::pair(copy.output, copy.encrypted), path);
            if (!isFirst && linkFile(first->second, path)) continue;
            writeFile(path, copy.encrypted ? encrypted(files.at(copy.output)) : files.at(copy.output));
        }
    }

    const std::lock_guard lock(mutex_);
    for (const Copy& copy : copies) {
        // Copies that are up to date are recorded too, or `finish` would remove them as no longer
        // published.
        now_[copy.path] = copy.stamp;
        if (upToDate) continue;
        made_.insert(job.outputs[copy.output]);
        staged_.push_back(copy.path);
    }
}

void Publisher::finish() {
    // A bake that is interrupted from here on leaves files that the old ledger no longer describes.
    fs::remove(out_ / kLedger);
    for (const std::string& path : staged_) {
        fs::create_directories((out_ / path).parent_path());
        fs::rename(staging_ / path, out_ / path);
    }
    fs::remove_all(staging_);
    for (const auto& [path, stamp] : before_) {
        if (now_.contains(path)) continue;
        fs::remove(out_ / path);
        // A folder that no longer holds anything would still say that something lies there.
        std::error_code ignored;
        // Climbs until a folder still holds something, and never past the output folder itself.
        for (fs::path folder = (out_ / path).parent_path(); folder != out_ && fs::is_empty(folder, ignored);
             folder = folder.parent_path())
            fs::remove(folder, ignored);
    }
    std::string ledger;
    for (const auto& [path, stamp] : now_) ledger.append(stamp).append("\t").append(path).append("\n");
    writeFile(out_ / kLedger, ledger);
}

void Publisher::discard() {
    fs::remove_all(staging_);
}

}  // namespace bake
