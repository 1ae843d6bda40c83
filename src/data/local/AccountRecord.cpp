/*
 * Packs the stored account into JSON text for the achievements manager, tells whether failed
 * purchases are on record, and posts a type and value for the player to the server. The post
 * returns at once, and its reply comes to a callback that acts on a single status: it shows a
 * dialog, and confirming that ends the program.
 */
#include "data/local/AccountRecord.h"

#include <fmt/format.h>
#include <json/value.h>

#include <cstdlib>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/net/HttpClient.h"
#include "ui/account/achievements/AchievementsManager.h"
#include "ui/common/CommonPopScreen.h"

namespace {

constexpr int kLoggedInElsewhere = -99;

// A failed request, a reply that does not parse and any other status are dropped silently, so
// being offline does not disturb the game.
void onUserDataState(const engine::HttpResponse& response) {
    Json::Value reply;
    if (!response.succeeded() || !js::parse(response.body, reply)) return;
    if (js::getInt(reply, "status") != kLoggedInElsewhere) return;

    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("yididenglu"), CommonPopScreen::TYPE_CONFIRM,
                                                           [](CommonPopScreen::EventType event) {
                                                               if (event == CommonPopScreen::EVENT_CONFIRM)
                                                                   std::exit(EXIT_SUCCESS);
                                                           });
}

}  // namespace

Json::Value SaveJson(int resultCode, int verCode, const std::string& token, bool isUpFail) {
    Json::Value record;
    record["result_code"] = resultCode;
    record["token"] = token;
    record["verCode"] = verCode;
    record["isUpFail"] = isUpFail;
    return record;
}

// The record is handed over as text with a line break at its end; nothing is written to a file
// here.
void ChessData::saveAccountInfo(int resultCode, int verCode, const std::string& token, bool uploadFailed) {
    const std::string text = js::dump(SaveJson(resultCode, verCode, token, uploadFailed)) + '\n';
    AchievementsManager::getInstance()->setAccountInfo(text);
}

// Without an `accountBuy` object the answer is false, the same as for an empty list of failures.
bool ChessData::checkFailRecord() const {
    return accountBuy && accountBuy->GetFailRecordSize() > 0;
}

void ChessData::updateGameData(int type, int value) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = funConst->url(Endpoint::UpdateUserDataState);
    request.tag = "updateuserdatastate";
    request.body = fmt::format("playerToken={}&gamePackage={}&gameToken={}&platform={}&type={}&value={}",
                               getVerifyToken(), funConst->PackageName, playerToken, getPlatform(), type, value);
    engine::HttpClient::send(std::move(request), onUserDataState);
}
