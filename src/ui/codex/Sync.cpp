#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/Endpoint.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "ui/codex/IllustratedView.h"

namespace {

constexpr int kSynced = 1;

const nlohmann::json& codexOf(const nlohmann::json& reply) {
    return js::member(js::member(reply, "message"), "tujian");
}

}  // namespace

IllustratedView::IllustratedView() {
    getIllustrateDataFromServer();
}

bool IllustratedView::getIllustrateDataFromServer() {
    // The codex lives for the whole run, so the reply needs no guard.
    reading = HttpManager::getInstance()->postJsonNew(
        online::addressOf(Endpoint::GetTujianInfo), nlohmann::json(), [this](const ServiceReply& reply) {
            reading = false;
            if (reply.code() != kSynced) return tellNotSynced(reply);
            heardFromService = true;
            const nlohmann::json& codex = codexOf(reply.body());
            setTaskList(js::member(codex, "tjTask"));
            setRewardList(js::member(codex, "tjAchievement"));
            setTaskComplete(js::member(codex, "my_task"));
            setRewardComplete(js::member(codex, "my_Achievement"));
            recalculateAdds();
            // An answer that comes while the codex shows fills it at once, and reports what the player has done, as
            // the next opening would.
            if (!isOpen()) return;
            if (const StateMap fulfilled = calcTaskComplete(); !fulfilled.empty()) checkTaskCompleteToServer(fulfilled);
            updateMainUI();
        });
    return reading;
}

void IllustratedView::checkTaskCompleteToServer(const StateMap& states) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& [id, state] : states) ids.push_back(id);
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::ClientTujianCheck), {{"collIDs", ids}},
                                            [this](const ServiceReply& reply) {
                                                if (reply.code() != kSynced) return tellNotSynced(reply);
                                                setTaskComplete(js::member(codexOf(reply.body()), "my_task"));
                                                if (isOpen()) initListFromResponse();
                                            });
}

void IllustratedView::tellNotSynced(const ServiceReply& reply) const {
    // The read made as a game starts, before anyone looks, waits for the codex to open: that opening reads again.
    if (isOpen()) online::sayNotGranted(reply);
}
