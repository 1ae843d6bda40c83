/*
 * Carries what an application store reports on to StatConfig, and answers a few general questions
 * of the platform layer. A purchase and its receipt are tied to their order by the pendingPayId
 * kept in Chess, so that has to be set before the store answers.
 */
#include "app/PlatformShims.h"

#include "app/Chess.h"
#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "pay/QvGamePay.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Log.h"

namespace {

/// The one code of a price refresh that is no failure.
constexpr int kRefreshFine = 100;

StatConfig& services() {
    return *Chess::getInstance()->getStatConfig();
}

}  // namespace

void ChessExit() {
    engine::Director::getInstance()->end();
}

std::string GetClientToken() {
    // The test makes this usable before the player data exists, as when Java asks early.
    return qvData ? qvData->playerToken : "";
}

void buyItemResultMain(const std::string& /*productId*/, bool ok) {
    // A copy of its own, so the pointer given to onPayResult stays good even if the handling
    // changes pendingPayId.
    const std::string payId = Chess::getInstance()->pendingPayId;
    services().onPayResult(StatConfig::PayStore, payId.c_str(), ok ? StatConfig::kPaySucceeded : 0,
                           ok ? "succeed" : "failed");
}

void sendReceiptToServerMain(const std::string& receipt) {
    services().IOSPayComplete(Chess::getInstance()->pendingPayId, receipt);
}

void refreshProductListResultMain(const std::string& result) {
    engine::log::debug("here is result in refresh product list result: {}", result);
    QvGamePay* catalogue = qvData->gamePay.get();
    if (catalogue) catalogue->loadItunesPrice(result);
    // Asked after loadItunesPrice, whose outcome it reports. Without a catalogue the result is
    // false, so the listener still gets an answer.
    services().onLoadItunesPriceResult(catalogue && catalogue->isItunesPriceLoadSuccess());
}

void refreshProductListErrorMain(int code) {
    engine::log::debug("here is log in refreshProduct list error: {}", code);
    // Code 100 ends here with no result sent; any other code is reported as a failed price load.
    if (code == kRefreshFine) return;
    engine::log::warn("refresh error！ code：{}", code);
    services().onLoadItunesPriceResult(false);
}

void restoreCompletedTransactionResultInMain(bool ok) {
    engine::log::info("restoring the store's purchases {}", ok ? "succeeded" : "failed");
    services().onRestoreIosProductResult(ok);
}

const char* responseToWebView() {
    engine::log::debug("responseToWebView been called");
    return "this is the response to js";
}
