#include "ui/events/tower/TowerScreens.h"

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/common/GlobalPrompt.h"

namespace tower {
namespace {

constexpr int kNotEnoughCurrency = -2;
constexpr const char* kNoCurrency = "货币不足！";

}  // namespace

void post(Endpoint endpoint, nlohmann::json body, std::string_view checkText, HttpManager::JsonCallback onReply,
          HttpManager::Posting posting) {
    HttpManager* http = HttpManager::getInstance();
    const bool loggedIn = http->hasToken();
    HttpManager::JsonCallback unsent = onReply;
    if (http->postJsonNew(online::addressOf(endpoint), std::move(body), std::move(onReply), checkText, {}, posting))
        return;
    // The same post is still out, and its own answer tells the player what became of it.
    if (loggedIn) return;
    // Without a login nothing went out, so a purchase was never made: the player hears why it could not go, never
    // that it may have gone through. A read is answered as one that failed to reach the service, as any other.
    if (posting == HttpManager::Posting::Purchase) return online::sayNotSent();
    if (unsent) unsent(ServiceReply::notSent());
}

bool answered(const ServiceReply& reply, bool costs) {
    const int code = reply.code();
    if (code == 1) return true;
    if (costs && code == kNotEnoughCurrency) {
        GlobalPrompt::showGlobalPrompt(kNoCurrency);
    } else {
        // By the one rule: a refusal in words may carry no status, and is the service's all the same; no peer says once
        // that the network is needed, however many of the tower's requests found none.
        online::sayNotGranted(reply);
    }
    return false;
}

bool bought(const ServiceReply& reply, std::function<void()> reread) {
    if (reply.code() == 1) return true;
    if (reply.code() == kNotEnoughCurrency) {
        GlobalPrompt::showGlobalPrompt(kNoCurrency);
    } else {
        online::sayOwingPurchaseUnheard(reply, {}, std::move(reread));
    }
    return false;
}

std::string avatarPicture(int avatarId) {
    const AvatarData* row = qvData->dicAvatar.row(avatarId);
    return row ? "img/avatar/" + std::to_string(row->imgid) + ".png" : "";
}

std::string framePicture(int frameId) {
    const AvatarFrameData* row = qvData->dicAvatarFrame.row(frameId);
    return row ? "img/avatar_frame/" + std::to_string(row->imgid) + ".png" : "";
}

std::string badgePicture(int svipLevel) {
    return "img/SVIP/SVIP" + std::to_string(svipLevel) + ".png";
}

void showPlayer(widgets::Widget* button, const std::string& avatar, const std::string& frame,
                const std::string& badge) {
    if (!button) return;
    const std::pair<const char*, const std::string*> loaders[] = {
        {"load_touXiang", &avatar}, {"load_touXianKuang", &frame}, {"load_vip", &badge}};
    for (const auto& [name, picture] : loaders)
        if (ui::Object* loader = button->getChild(name)) loader->setIcon(*picture);
}

}  // namespace tower
