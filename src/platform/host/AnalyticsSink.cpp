#include "platform/host/AnalyticsSink.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string_view>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/Random.h"
#include "platform/engine/system/UserDefault.h"

namespace host {
namespace {

constexpr const char* kDeviceIdKey = "deviceId";
constexpr const char* kSeededDeviceId = "00000000seeded00";

constexpr const char* kDeviceIdFile = "device_id";
constexpr size_t kLongestDeviceId = 64;

AnalyticsSink* installed = nullptr;

/// Held while the id is decided, so that two threads that find none make one.
std::mutex& deciding() {
    return engine::immortal<std::mutex>();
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

bool AnalyticsSink::isDeviceId(std::string_view text) {
    return !text.empty() && text.size() <= kLongestDeviceId &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// The id stands in for a phone's own, which no damage to the game's settings changes, and it is the key of the
// game's encrypted stores and of the visitor's account. The settings name it too, for an older game: one that kept it
// there alone gives the file its id. An id of the settings that is no id at all is never used, nor copied over the
// file; and one that is an id is never written over by the file's, which may be a changed or another device's: the
// game's start has decided between them already, by what binds each.
std::string AnalyticsSink::deviceId() {
    const std::string folder = engine::FileUtils::getWritablePath();
    const std::string copy = folder.empty() ? "" : folder + kDeviceIdFile;
    const std::lock_guard lock(deciding());
    std::string id = copy.empty() ? "" : engine::FileUtils::readText(copy).value_or("");
    const bool kept = isDeviceId(id);
    if (!kept) id = engine::UserDefault::getString(kDeviceIdKey);
    if (!isDeviceId(id)) {
        std::random_device entropy;
        id = engine::Random::isFixed() ? kSeededDeviceId : fmt::format("{:08x}{:08x}", entropy(), entropy());
    }
    if (!isDeviceId(engine::UserDefault::getString(kDeviceIdKey))) engine::UserDefault::setString(kDeviceIdKey, id);
    if (!kept && !copy.empty() && !engine::FileUtils::writeFile(copy, id))
        engine::log::warn("the device id could not be kept in {}", copy);
    return id;
}

}  // namespace host
