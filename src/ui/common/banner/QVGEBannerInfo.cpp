/*
 * Turns banner records into JSON and back through two tables that pair each key with its member,
 * so that reading and writing use the same keys. The JSON library finds both functions by the
 * record's namespace, so they have to stay in `banner`.
 */
#include "ui/common/banner/QVGEBannerInfo.h"

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"

namespace banner {
namespace {

using Info = QVGEBannerInfo;

// A field added here is written and also required on reading, so saved records without it no
// longer load.
constexpr std::pair<const char*, int Info::*> kNumbers[] = {{"id", &Info::id},
                                                            {"type", &Info::type},
                                                            {"showTimes", &Info::showTimes},
                                                            {"leftShowTimes", &Info::leftShowTimes},
                                                            {"showPosition", &Info::showPosition}};
constexpr std::pair<const char*, std::string Info::*> kTexts[] = {
    {"imgUrl", &Info::imgUrl},
    {"jumpAndroidUrl", &Info::jumpAndroidUrl},
    {"jumpiOSUrl", &Info::jumpiOSUrl},
    {"androidPackageInstall", &Info::androidPackageInstall},
    {"iOSPackageInstall", &Info::iOSPackageInstall}};

}  // namespace

void to_json(nlohmann::json& value, const QVGEBannerInfo& info) {
    value = nlohmann::json::object();
    for (const auto& [key, member] : kNumbers) value[key] = info.*member;
    for (const auto& [key, member] : kTexts) value[key] = info.*member;
}

// A missing key or a value of the wrong kind throws, and `addBannerInfo` then leaves the record
// out. Numbers are read as double first, so 3.0 is accepted as well as 3.
void from_json(const nlohmann::json& value, QVGEBannerInfo& info) {
    for (const auto& [key, member] : kNumbers) info.*member = js::asInt(nlohmann::json(value.at(key).get<double>()));
    for (const auto& [key, member] : kTexts) value.at(key).get_to(info.*member);
}

}  // namespace banner
