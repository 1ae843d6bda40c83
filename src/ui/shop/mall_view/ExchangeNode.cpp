// The mall view's exchange popup and its request. The popup counts from 1 up to the exchanges left; the service takes
// the credits and counts the goods as bought, and the view's goods receipts then grant them, with the view open or not.
#include "app/Localization.h"
#include "core/JsonAccess.h"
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

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, kToastSeconds);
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
        view->scheduleOnce([view, index](float) { view->refreshConditionList(index); }, kRefreshDelay, kRefreshKey);
}
