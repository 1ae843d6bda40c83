#pragma once

#include <string>
#include <vector>

#include "platform/engine/scene/Layer.h"
#include "ui/common/banner/QVGEBannerInfo.h"

namespace engine {
struct HttpResponse;
}
namespace widgets {
class Button;
}

/// Shows one of the community server's banners across the top or the bottom of the screen. The list and the pictures
/// are kept in the writable directory.
class BannerController : public engine::Layer {
public:
    static BannerController* getInstance();
    bool init() override;

    /// True chooses a banner and uses up one of its showings; with none to show, nothing appears.
    void show(bool visible);
    bool isShown() const { return _bannerLayer->isVisible(); }

private:
    bool getRandomBanner();
    void placeBanner(const std::string& picture);
    void _bannerBtnOnClick();

    void downloadBannerInfo();
    void onDownLoadBannerInfoFinished(const engine::HttpResponse& response);
    void updateBannerInfo(const nlohmann::json& data);

    // Storage
    /// A record that cannot be read is left out.
    void addBannerInfo(nlohmann::json object, bool fromServer);
    void saveBannerInfo() const;
    void decodeLocalBannerInfo();
    static std::string imagePath(int id);
    static void downloadBannerImage(const std::string& url, int id);
    static void removeExpiredBannerImage(int id);

    std::vector<banner::QVGEBannerInfo> _bannerList;
    banner::QVGEBannerInfo _curBanner;
    engine::Ref<engine::Node> _bannerLayer;
    widgets::Button* _bannerBtn = nullptr;
    widgets::Button* _closeBtn = nullptr;
    bool _isHidden = false;
};
