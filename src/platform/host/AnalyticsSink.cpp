#include "platform/host/AnalyticsSink.h"

#include <fmt/format.h>

#include <cstdlib>
#include <random>

#include "platform/engine/system/Random.h"
#include "platform/engine/system/UserDefault.h"

namespace host {
namespace {

constexpr const char* kDeviceIdKey = "deviceId";
constexpr const char* kSeededDeviceId = "00000000seeded00";

AnalyticsSink* installed = nullptr;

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
    static AnalyticsSink silent;
    return installed ? *installed : silent;
}

void AnalyticsSink::install(AnalyticsSink* sink) {
    installed = sink;
}

std::string AnalyticsSink::deviceId() {
    std::string id = engine::UserDefault::getString(kDeviceIdKey);
    if (id.empty()) {
        std::random_device entropy;
        id = engine::Random::isFixed() ? kSeededDeviceId : fmt::format("{:08x}{:08x}", entropy(), entropy());
        engine::UserDefault::setString(kDeviceIdKey, id);
    }
    return id;
}

}  // namespace host
