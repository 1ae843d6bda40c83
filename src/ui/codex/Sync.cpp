#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/Endpoint.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "ui/codex/IllustratedView.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kSynced = 1;
constexpr float kToastSeconds = 2;
constexpr int kToastOrder = ORDER_TOP;

/// A transfer that failed, or a reply without a status, is worth telling; a refusal is not.
void warnWhenLost(int code) {
    if (code != HttpManager::kNoStatus && code != HttpManager::kTransportFailed) return;
    addToRunningScene(GlobalPrompt::create(LL("wangluocuowuqingchongshi"), false, {}, kToastSeconds), kToastOrder);
}

const nlohmann::json& codexOf(const nlohmann::json& reply) {
    return js::member(js::member(reply, "message"), "tujian");
}

}  // namespace

IllustratedView::IllustratedView() {
    getIllustrateDataFromServer();
}

void IllustratedView::getIllustrateDataFromServer() {
    // The codex lives for the whole run, so the reply needs no guard.
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::GetTujianInfo), nlohmann::json(),
                                            [this](const ServiceReply& reply) {
                                                if (reply.code() != kSynced) return warnWhenLost(reply.code());
                                                heardFromService = true;
                                                const nlohmann::json& codex = codexOf(reply.body());
                                                setTaskList(js::member(codex, "tjTask"));
                                                setRewardList(js::member(codex, "tjAchievement"));
                                                setTaskComplete(js::member(codex, "my_task"));
                                                setRewardComplete(js::member(codex, "my_Achievement"));
                                                recalculateAdds();
                                            });
}

void IllustratedView::checkTaskCompleteToServer(const StateMap& states) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto& [id, state] : states) ids.push_back(id);
    HttpManager::getInstance()->postJsonNew(online::addressOf(Endpoint::ClientTujianCheck), {{"collIDs", ids}},
                                            [this](const ServiceReply& reply) {
                                                if (reply.code() != kSynced) return warnWhenLost(reply.code());
                                                setTaskComplete(js::member(codexOf(reply.body()), "my_task"));
                                                initListFromResponse();
                                            });
}
