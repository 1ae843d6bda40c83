#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace banner {

/// One promotional picture. The members bear the names of their JSON keys.
struct QVGEBannerInfo {
    static constexpr int kAtBottom = 1;

    int id = 0;
    int type = 0;
    std::string imgUrl, jumpAndroidUrl, jumpiOSUrl;
    int showTimes = 0;
    int leftShowTimes = 0;  ///< On this device.
    std::string androidPackageInstall;
    std::string iOSPackageInstall;  ///< The banner is not shown on a device that can open this address.
    int showPosition = 0;
};

void to_json(nlohmann::json& value, const QVGEBannerInfo& info);
/// Throws the JSON library's error for a key that is missing or of another kind.
void from_json(const nlohmann::json& value, QVGEBannerInfo& info);

}  // namespace banner
