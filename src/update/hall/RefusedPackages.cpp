/*
 * Keeps one record a module in the user defaults, under a prefix and the module's name. Writing
 * and reading put a record to the same two checks, so whatever is stored here is accepted when
 * read back, unless it was changed or the known reasons were.
 */
#include "update/hall/RefusedPackages.h"

#include <algorithm>

#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "update/AutoUpdateWorker.h"

namespace hall {
namespace {

constexpr const char* kKeyPrefix = "refused_package_";
constexpr size_t kDigestLength = 64;

std::string keyOf(const std::string& module) {
    return kKeyPrefix + module;
}

// Only lowercase hex passes: the same digest in capitals is refused.
bool isDigest(std::string_view text) {
    return text.size() == kDigestLength &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// Kept as the digest, a blank and the reason's key.
std::optional<RefusedPackage> refusedPackage(const std::string& module) {
    const std::string kept = engine::UserDefault::getString(keyOf(module));
    if (kept.empty()) return std::nullopt;
    const size_t blank = kept.find(' ');
    RefusedPackage package;
    // Without a blank both fields stay empty, and the empty digest fails the length check below.
    if (blank != std::string::npos) package = {kept.substr(0, blank), kept.substr(blank + 1)};
    if (isDigest(package.sha256) && AutoUpdateWorker::isRefusal(package.why)) return package;
    engine::log::warn("the record of the refused package of {} is damaged, and is dropped: \"{}\"", module, kept);
    forgetRefused(module);
    return std::nullopt;
}

void rememberRefused(const std::string& module, const RefusedPackage& package) {
    // A package refused here leaves the module's earlier record in place.
    if (!isDigest(package.sha256) || !AutoUpdateWorker::isRefusal(package.why)) return;
    engine::UserDefault::setString(keyOf(module), package.sha256 + " " + package.why);
}

void forgetRefused(const std::string& module) {
    engine::UserDefault::remove(keyOf(module));
}

}  // namespace hall
