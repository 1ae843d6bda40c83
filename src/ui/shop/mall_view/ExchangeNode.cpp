// The mall view's exchange popup and its request. The popup counts from 1 up to the exchanges left; the service takes
// the credits and counts the goods as bought, and the view's goods receipts then grant them, with the view open or not.
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/mall/CreditsPopup.h"
#include "ui/shop/mall/CreditsRules.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

constexpr float kToastSeconds = 2.0f;
constexpr float kRefreshDelay = 1.02f;
constexpr const char* kRefreshKey = "refreshConditionList";
/// How often and how long the open popup looks again for the fresh counts.
constexpr float kRetryDelay = 0.1f;
constexpr int kMostRetries = 50;
constexpr const char* kPopupKey = "refreshExchangePopup";

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, kToastSeconds);
}

/// The popup that is still open after an exchange that came to no yes shows the exchange as the service's counts, read
/// again since, now have it: an exchange made unheard has taken credits and an exchange left, and a second tap on the
/// figures of before would be refused. Gone from the list, the exchange closes its popup.
void refreshOpenPopup(ShoppingMallViewImp& view, const Json::Value& entry, int acID, int index, int retries) {
    if (!view.creditsExchangeNode || !view.creditsExchangeNode->isVisible()) return;
    // The counts were asked for again: drawn before they come, the popup would keep the old ones.
    if ((!qvData->creditsItemsReceived || !qvData->creditsConditionReceived) && retries > 0)
        return view.scheduleOnce(
            [&view, entry, acID, index, retries](float) { refreshOpenPopup(view, entry, acID, index, retries - 1); },
            kRetryDelay, kPopupKey);
    const auto found = qvData->replies->creditsExchangeLists.find(acID);
    const Json::Value entries = found == qvData->replies->creditsExchangeLists.end() ? Json::Value() : found->second;
    // Closed first, so that its pages of goods are drawn anew rather than after the old ones.
    credits::closePopup(view.creditsExchangeNode);
    for (int k = 0; k < js::size(entries); ++k)
        if (js::getInt(js::at(entries, k), "conditionID") == js::getInt(entry, "conditionID"))
            return view.showCreditsExchangeNode(js::at(entries, k), acID, index);
}

}  // namespace

widgets::Widget* ShoppingMallViewImp::generateLayout(int width, int height) {
    widgets::Panel* page = widgets::Panel::create();
    page->setContentSize({static_cast<float>(width), static_cast<float>(height)});
    return page;
}

void ShoppingMallViewImp::showCreditsExchangeNode(Json::Value entry, int acID, int index) {
    widgets::Widget* popup = creditsExchangeNode;
    credits::fillPopup(
        popup, js::getArray(entry, "consume"), js::getArray(entry, "production"),
        {.newPage = &ShoppingMallViewImp::generateLayout, .showGoods = [this](int id) { showRewardDetail(id); }});
    exchangeTimesLeft = js::getInt(entry, "exchangeTime") - js::getInt(entry, "userExTimes");
    credits::bindCount(popup,
                       {.times = &exchangeTimes, .most = exchangeTimesLeft, .confirm = [this, entry, acID, index] {
                            sendCreditsExchangeRequest(entry, exchangeTimes, acID, index);
                        }});
}

void ShoppingMallViewImp::sendCreditsExchangeRequest(const Json::Value& entry, int times, int acID, int index) {
    credits::sendExchange(entry, times, acID, false,
                          [watch = lifetime.watch(), view = this, entry, times, acID, index](const FormReply& reply) {
                              onCreditsExchangeReply(reply, entry, times, watch ? view : nullptr, acID, index);
                          });
}

void ShoppingMallViewImp::onCreditsExchangeReply(const FormReply& reply, const Json::Value& entry, int times,
                                                 ShoppingMallViewImp* view, int acID, int index) {
    if (credits::exchanged(reply)) {
        // The goods are granted whether or not the view still shows.
        credits::takeExchange(reply, entry, times, acID, [view](const GoldMall& goods, int count) {
            if (view)
                view->checkItem(goods, 0, count);
            else
                receiptOf(goods, 0, count).send();
        });
        if (const std::string said = online::reasonOf(reply.json); !said.empty()) toast(said);
        if (view) credits::closePopup(view->creditsExchangeNode);
    }
    if (view)
        view->scheduleOnce(
            [view, entry, acID, index, unheard = credits::unheard(reply)](float) {
                view->refreshConditionList(index);
                if (unheard) refreshOpenPopup(*view, entry, acID, index, kMostRetries);
            },
            kRefreshDelay, kRefreshKey);
}
