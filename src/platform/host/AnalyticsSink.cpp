#include "platform/host/AnalyticsSink.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string_view>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/system/UserDefault.h"

namespace host {
namespace {

constexpr const char* kDeviceIdKey = "deviceId";
constexpr const char* kSeededDeviceId = "00000000seeded00";

constexpr const char* kDeviceIdFile = "device_id";
constexpr size_t kLongestDeviceId = 64;

AnalyticsSink* installed = nullptr;

bool isDeviceId(std::string_view text) {
    return !text.empty() && text.size() <= kLongestDeviceId &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

/// The file that holds the copy of the id in this process, once written or found: the folder may change in tests.
struct Copy {
    std::mutex mutex;
    std::string path;
};

Copy& copied() {
    return engine::immortal<Copy>();
}

struct ToText {
    std::string operator()(const std::vector<std::string>& texts) const {
        return fmt::to_string(fmt::join(texts, ","));
    }
    std::string operator()(DateTime time) const { return fmt::to_string(time.seconds); }
    std::string operator()(const auto& value) const { return fmt::to_string(value); }
};

}  // namespace

std::string Property::asText() const {
    return std::visit(ToText(), value_);
}

int64_t Property::asNumber() const {
    if (const bool* flag = std::get_if<bool>(&value_)) return *flag;
    return std::strtoll(asText().c_str(), nullptr, 10);
}

bool Property::asBool() const {
    const std::string text = asText();
    return !text.empty() && text != "0" && text != "false";
}

AnalyticsSink& AnalyticsSink::current() {
    AnalyticsSink& silent = engine::immortal<AnalyticsSink>();
    return installed ? *installed : silent;
}

void AnalyticsSink::install(AnalyticsSink* sink) {
    installed = sink;
}

// The id stands in for a phone's own, which no damage to the game's settings changes, and it is the key of the
// game's encrypted stores: a copy in a file of its own outlives settings that are lost or damaged, and the stores
// still open. An id of the settings that is no id at all is never used, nor copied over the copy.
std::string AnalyticsSink::deviceId() {
    const std::string folder = engine::FileUtils::getWritablePath();
    const std::string copy = folder.empty() ? "" : folder + kDeviceIdFile;
    std::string id = engine::UserDefault::getString(kDeviceIdKey);
    if (!isDeviceId(id)) {
        if (!copy.empty()) id = engine::FileUtils::readText(copy).value_or("");
        if (!isDeviceId(id)) {
            std::random_device entropy;
            id = engine::Random::isFixed() ? kSeededDeviceId : fmt::format("{:08x}{:08x}", entropy(), entropy());
        }
        engine::UserDefault::setString(kDeviceIdKey, id);
    }
    if (copy.empty()) return id;
    const std::lock_guard lock(copied().mutex);
    if (copied().path != copy && (engine::FileUtils::readText(copy) == id || engine::FileUtils::writeFile(copy, id)))
        copied().path = copy;
    return id;
}

}  // namespace host
