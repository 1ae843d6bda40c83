#include "ui/account/cloud/CloudForm.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/LoginRefusal.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Base64.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/WaitingView.h"

namespace {

constexpr int kConnectSeconds = 6;
constexpr int kAccepted = 1;

/// The service takes values as they stand, so only what would add a field or be read as an escape is escaped.
std::string escaped(std::string_view value) {
    std::string text;
    for (const char c : value) text += c == '&' ? "%26" : c == '%' ? "%25" : std::string(1, c);
    return text;
}

CloudReply replyOf(const engine::HttpResponse& response) {
    CloudReply reply{.httpCode = response.code, .transferred = response.succeeded()};
    reply.parsed = js::parse(response.body, reply.json);
    if (!reply.parsed) reply.json = Json::Value();
    reply.answer = ServiceAnswer::read(response, reply.json);
    return reply;
}

/// A save comes as Base64 text: JSON in its place is the service's word on the request, and any other page one of
/// another peer, such as a portal's with status 200. Neither is a save, damaged or not.
bool isSaveText(std::string_view text) {
    const auto bytes = engine::base64Decode(text);
    return bytes && !bytes->empty();
}

}  // namespace

bool CloudReply::accepted() const {
    return transferred && js::getInt(json, "code") == kAccepted;
}

std::string CloudReply::message() const {
    return online::reasonOf(json);
}

bool CloudReply::refusedByTheService() const {
    return answer.answered() && json.isObject() &&
           (!answer.reason().empty() || js::member(json, "code").isIntegral() ||
            js::member(json, "status").isIntegral());
}

void CloudReply::sayNotHad(const std::string& fallback) const {
    if (!answer.reached()) return online::sayUnreachable();
    if (!refusedByTheService()) return GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
    GlobalPrompt::showGlobalPrompt(online::refusalWords(json, fallback.empty() ? LL("qingqiushibai") : fallback));
}

CloudForm::CloudForm(Endpoint endpoint, std::string tag, Token token)
    : endpoint_(endpoint), tag_(std::move(tag)), token_(token) {
    add("gamePackage", online::packageName()).add("platform", qvData->getPlatform());
}

CloudForm& CloudForm::add(std::string_view name, std::string_view value) {
    signed_ += fmt::format("&{}={}", name, escaped(value));
    return *this;
}

CloudForm& CloudForm::add(std::string_view name, int64_t value) {
    return add(name, std::to_string(value));
}

CloudForm& CloudForm::addAccount() {
    return add("qvid", StatConfig::getInstance()->getAccountName());
}

CloudForm& CloudForm::addSummary() {
    add("sceneName", history->scene_name).add("eventName", history->event_name).add("lv", history->main_level);
    return addAccount();
}

CloudForm& CloudForm::withFile(std::string base64) {
    file_ = "&saveFile=" + std::move(base64);
    return *this;
}

std::string CloudForm::body() const {
    // The game token that the player has as the form goes: one that the service refused for want of a login goes again
    // with the login's.
    const std::string signedText = "gameToken=" + escaped(qvData->playerToken) + signed_;
    const std::string token = "playerToken=" + escaped(qvData->getVerifyToken());
    const bool inFront = token_ == Token::InFront || token_ == Token::BothEnds;
    const bool behind = token_ == Token::Behind || token_ == Token::BothEnds;
    return fmt::format("{}{}{}{}&validateCode={}", inFront ? token + "&" : "", signedText, behind ? "&" + token : "",
                       file_, ChessMD5::ToKqMD5(signedText));
}

CloudForm& CloudForm::quietly() {
    spinner_ = false;
    return *this;
}

void CloudForm::post(std::function<void(const engine::HttpResponse&)> callback) const {
    if (spinner_) WaitingView::getInstance()->show();
    online::sendCall(
        [form = *this] {
            return engine::HttpRequest{.method = engine::HttpRequest::Method::Post,
                                       .url = online::addressOf(form.endpoint_),
                                       .body = form.body(),
                                       .tag = form.tag_,
                                       .connectTimeoutSeconds = kConnectSeconds};
        },
        [callback = std::move(callback), spinner = spinner_](const engine::HttpResponse& response) {
            if (spinner) WaitingView::getInstance()->close();
            callback(response);
        });
}

void CloudForm::send(std::function<void(const CloudReply&)> callback) const {
    post([callback = std::move(callback)](const engine::HttpResponse& response) {
        const CloudReply reply = replyOf(response);
        const int status = reply.transferred ? js::getInt(reply.json, "status") : 0;
        if (status == HttpManager::kLoggedInElsewhere) return online::showAndQuit(LL("yididenglu"));
        if (status != HttpManager::kSilent) callback(reply);
    });
}

void CloudForm::download(bool withDialog, std::function<void(const std::string&)> callback) const {
    post([withDialog, callback = std::move(callback)](const engine::HttpResponse& response) {
        // The word of the wait closes as the request ends, however it ends; a question that has taken its place since
        // stays to be answered.
        ComformScreenController* shown = ComformScreenController::getInstance();
        if (withDialog && shown->isShown() && shown->getMessage() == LL("正在下载云存档")) shown->show(false);
        // On its way through the form every "+" has become a blank.
        std::string text = response.body;
        std::ranges::replace(text, ' ', '+');
        if (response.code == kHttpOk && isSaveText(text)) return callback(text);
        // A save that never came is not said to be damaged.
        online::sayNotGranted(FormReply::from(response));
    });
    if (!withDialog) return;
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(LL("正在下载云存档"), {}, ComformScreenController::NO_BUTTON);
    dialog->show(true);
}
