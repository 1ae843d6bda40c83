#include "net/client/DResponseProcess.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "net/PayResults.h"
#include "net/PaymentReports.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/scene/Node.h"
#include "state/History.h"
#include "ui/account/notices/NewNoticeLayer.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

DResponseProcess::DResponseProcess(StatConfig& client, FormReply reply, Process process)
    : DRunnable(true),
      client_(client),
      clientLives_(client.lifetime_.watch()),
      reply_(std::move(reply)),
      process_(std::move(process)) {}

void DResponseProcess::run() {
    if (clientLives_) process_(*this);
}

void DResponseProcess::respond(ResponseType type, bool succeeded) {
    ScreenResponse response(type);
    response.isSuccess = succeeded;
    response.content = reply_.text;
    response.reply = std::make_shared<const FormReply>(reply_);
    client_.deliver(response);
}

void DResponseProcess::processGetNoticeMessage() {
    // Whatever came back, the start-up spinner has waited long enough.
    mainScene()->removeChildByTag(Chess::kNoticeSpinnerTag);

    const Json::Value& notice = reply_.json;
    if (js::has(notice, "title")) qvData->noticeReceived = true;
    qvData->noticeTitle = js::getString(notice, "title", qvData->noticeTitle);
    qvData->noticeMainBody = js::getString(notice, "mainBody", qvData->noticeMainBody);
    qvData->noticeGameName = js::getString(notice, "gamename", qvData->noticeGameName);

    if (!NewNoticeLayer::wanted || js::getString(notice, "title", "nothing") == "nothing") return;
    NewNoticeLayer* layer = NewNoticeLayer::create();
    layer->setVisible(false);
    mainScene()->addChild(layer, 0, NewNoticeLayer::kTag);
}

void DResponseProcess::processGetEggsMessage() {
    if (reply_.parsed && qvData->accountBuy) qvData->accountBuy->ParseEggs(js::getArray(reply_.json, "results"));
}

void DResponseProcess::processGetAccessMessage() {
    for (const Json::Value& row : js::getArray(reply_.json, "results")) {
        if (const Json::Value& games = js::member(row, "games"); games.isArray())
            client_.onAssistGameFinished(js::dump(games));
        if (const Json::Value& news = js::member(row, "news"); news.isArray())
            client_.onYunyingFinished(js::dump(news));
    }
}

void DResponseProcess::processDownLoadBannerInfo() {
    // There is one pending banner, so only the newest is fetched: an older picture could arrive last.
    const Json::Value* newest = nullptr;
    int version = qvData->bannerVersion;
    for (const Json::Value& row : js::getArray(reply_.json, "results")) {
        if (js::getInt(row, "version", version) <= version) continue;
        version = js::getInt(row, "version");
        newest = &row;
    }
    if (!newest) return;
    qvData->bannerOpenUrl = js::getString(*newest, "openurl");
    qvData->bannerNewVersion = version;
    client_.downloadBannerImage(js::getString(js::member(*newest, "imageurl"), "url"));
}

bool DResponseProcess::processPayDownLoad() {
    QvAccountBuy* ledger = qvData->accountBuy.get();
    Json::Value info;
    // Read into a copy, so that a damaged record takes nothing away.
    QvAccountBuy updated = ledger ? *ledger : QvAccountBuy();
    const bool succeeded = ledger && reply_.code() > 0 && js::parse(js::getString(reply_.json, "info"), info) &&
                           info.isObject() && updated.ParseJson(info, true);
    if (succeeded) {
        ledger->ParseJson(info, true);
        ledger->SavePayRecord(true);
        // The playthrough's gold is written into the ledger at every save: it follows the service's word, or the next
        // save would put back what the download has just mended.
        if (history) history->SetGold(ledger->GetGoldNum());
        qvData->payRecordVer = js::getInt(reply_.json, "ver", qvData->payRecordVer);
        if (std::exchange(qvData->checkFailOnPayDownload, false) && funConst && funConst->OpenTransactionOrder &&
            qvData->checkFailRecord())
            payment_reports::resend();
    }
    respond(ResponseType::PayDownLoad, succeeded);
    return succeeded;
}

void DResponseProcess::processExchangeGiftList() {
    QvAccountBuy offered;
    const bool succeeded =
        qvData->accountBuy && reply_.code() == 1 && offered.ParseExGift(js::member(reply_.json, "list"));
    if (succeeded) qvData->accountBuy->GenerateExchangeGift(&offered);
    respond(ResponseType::ExchangeGift, succeeded);
}

void DResponseProcess::processTransactionOrder(const StatConfig::ResponseHandler& first) {
    ScreenResponse response(ResponseType::GetTransactionOrder);
    response.isSuccess = reply_.parsed;
    response.content = reply_.text;
    if (first) first(response);
    client_.deliver(response);
    client_.orderNumberAnswered();
}

void DResponseProcess::processRecordPayInfo(const StatConfig::Order& order) {
    // No money may move for an order that the server doesn't know. No channel opens then, and the screens that wait
    // for the result take a failure as the player's own cancel, so he hears here why nothing is paid.
    if (reply_.code() != 1) {
        const std::string message = online::refusalWords(reply_, LL("wangluocuowu"));
        online::sayRefused(reply_, LL("wangluocuowuqingchongshi"));
        deliverLimitHeard(reply_.json);
        return client_.finishPayment(order.channel, order.payId, 0, message);
    }
    deliverRecordedOrder(order.payId);
    // Platform coins are taken by the server as it records the order.
    if (order.channel == StatConfig::PayPlatformCoin) {
        qvData->getPlayerCreditsItemList();
        return client_.finishPayment(order.channel, order.payId, StatConfig::kPaySucceeded, {});
    }
    client_.startPayment(order);
}
