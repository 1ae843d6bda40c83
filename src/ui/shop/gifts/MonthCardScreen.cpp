/*
 * Lists the player's month cards, sells them and collects their gifts. Opening asks the service
 * for the list, and its reply fills the rows; collecting and paying end by asking again, so the
 * rows follow the service's count and are not edited in place. Buying leads from a row through a
 * check with the service to a detail popup, and from there to the payment. Replies that grant
 * goods or settle a payment work without the instance and look up the open screen only to refresh
 * it.
 */
#include "ui/shop/MonthCardScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/JsonAccess.h"
#include "data/GoldMallRow.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/gifts/GiftPayment.h"
#include "ui/shop/gifts/MonthCards.h"

namespace {

// Shared by the screen and the detail popup.
constexpr int kDetailOrder = 1000;
constexpr const char* kGoodsFrame = "fgui/wupindikuang.png";
// Gifts are receipted with the whole count as the surplus and 0 as the number got.
const month_cards::Grant kScreenGrant{
    .receipt = [](const GoldMall& goods, int count) { MonthCardScreen::checkItem(&goods, 0, count, goods.gold_id); }};

// Gives null for a null parent, a missing part or a part of another type. Lookups can therefore be
// nested: if "n3" is missing, looking for "n0" inside it gives null as well.
template <class T = ui::Object>
T* child(const ui::Object* parent, std::string_view name) {
    return parent ? dynamic_cast<T*>(parent->getChild(name)) : nullptr;
}

void write(ui::Object* label, const std::string& text) {
    if (label) label->setText(text);
}

void show(ui::Object* part, bool on) {
    if (part) part->setVisible(on);
}

void tell(const std::string& text, ComformScreenController::ComformType buttons) {
    auto* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(text, {}, buttons);
    dialog->show(true);
}

/// The road of a card's purchase outlives the screen, so that a result after a close is still recorded.
GiftPayment& payment() {
    // Made on first use and kept for the run, together with the pending order's number. The hooks
    // capture nothing of a screen, so they work with none open.
    static GiftPayment road(
        {.waitFlag = &monthCardNeedCallback,
         .showRefusal = [](const std::string& text) { tell(text, ComformScreenController::TWO_BUTTONS); },
         .showOrderError = [](const std::string& text) { tell(text, ComformScreenController::ONE_BUTTON); }});
    return road;
}

/// Scales a popup's mask to cover the screen in both directions. It grows from the popup's middle, which is the
/// screen's: grown from its corner it would leave the top of a taller screen bare.
void coverScreen(ui::Object* view) {
    // A null view gives a null mask, so the next test returns before the view is read.
    ui::Object* mask = child(view, "mask");
    if (!mask || view->getScaleX() <= 0) return;
    const engine::Size visible = visibleSize();
    // The larger ratio covers both directions: a view of 1000 by 500 on a screen of 1200 by 800
    // gives 1.2 and 1.6, and 1.6 is taken.
    const float scaleMax = std::max(visible.width / view->getWidth(), visible.height / view->getHeight());
    mask->setPivot(0.5f, 0.5f, true);
    mask->setPosition(view->getContentSize().center());
    // The view's own scale applies to the mask too, so it is divided out: for 1.6 in a view scaled
    // by 0.8 the mask gets 2, and 2 times 0.8 is 1.6 again.
    mask->setScale(scaleMax / view->getScaleX());
}

}  // namespace

bool MonthCardScreen::init() {
    // The hook is filled once and holds a static method, so it stays valid after this screen
    // closes.
    if (!payResultHooks().monthCard) payResultHooks().monthCard = &MonthCardScreen::onPayResult;
    // A screen that is already open is not built a second time.
    if (isOpen()) return true;
    loadResource();
    return true;
}

void MonthCardScreen::loadResource() {
    ui::Component* root = openComponent("YueKaUI", "YueKaUI", {.zOrder = kDetailOrder});
    coverScreen(root);
    cardPanel = child<ui::Component>(root, "n0");
    bindClick(child(cardPanel, "n2"), [this] { close(); });
    // Collecting all stays off until the list's reply says that there is something to collect.
    enableCollectAll(false);
    getList();
}

// The popup hangs on a root of its own in the main scene, so closing the screen would not take it
// along.
void MonthCardScreen::close() {
    closeDetail();
    SinglePopup::close();
}

void MonthCardScreen::getList() {
    // Only the service lists the cards: without its list the screen has none, and says why, in the service's words
    // or the network's.
    const bool asked = month_cards::requestList(lifetime.guard([this](const ServiceReply& reply) {
        // A refusal returns before the list is touched, so the rows of an earlier reply stay.
        if (reply.code() <= 0) return online::sayNotGranted(reply);
        initListFromJson(reply.body());
    }));
    // Without a login nothing goes, which the network may have kept from the service.
    if (!asked && !online::serviceWasReached()) online::sayUnreachable();
}

// Turning the button off greys it and stops its touches, but leaves the click handler bound.
void MonthCardScreen::enableCollectAll(bool on) {
    ui::Object* button = child(cardPanel, "n5");
    if (!button) return;
    button->setGrayed(!on);
    button->setTouchable(on);
    if (on)
        bindClick(button, [this] {
            // What the reply grants is granted whether or not the screen is still open.
            month_cards::collectAll([](const ServiceReply& reply) {
                // Success needs both a positive code and status 1; a positive code with another
                // status is told as a failure and grants nothing.
                if (reply.code() <= 0 || js::getInt(reply.body(), "status") != 1)
                    return online::sayRefused(reply, LL("lingqushibai"));
                collectAll(reply.body());
                if (MonthCardScreen* screen = current()) screen->getList();
            });
        });
}

void MonthCardScreen::initListFromJson(const nlohmann::json& reply) {
    const nlohmann::json& message = js::member(reply, "message");
    if (auto* list = child<ui::List>(child(cardPanel, "n3"), "n0")) {
        // Rows are reused from the pool and may come from another card, so initYuekaFromJson sets
        // every part's visibility both ways.
        list->removeChildrenToPool();
        for (const nlohmann::json& card : js::getArray(message, "cardList"))
            initYuekaFromJson(list->addItemFromPool<ui::Object>(), card);
    }
    enableCollectAll(js::getBool(message, "isGetAll"));
}

void MonthCardScreen::fillRewards(ui::Object* component, const nlohmann::json& rewards) {
    auto* list = child<ui::List>(component, "n0");
    if (!list) return;
    // A reused row may still hold another card's rewards.
    list->removeChildrenToPool();
    for (const nlohmann::json& reward : month_cards::listOf(rewards)) {
        ui::Object* item = list->addItemFromPool<ui::Object>();
        if (auto* frame = child<ui::Loader>(item, "n0")) frame->setURL(kGoodsFrame);
        const int goodsId = js::getInt(reward, "goldID");
        if (auto* picture = child<ui::Loader>(item, "n2")) picture->setURL(history->getItemImageString(goodsId));
        write(child(item, "n1"), "*" + std::to_string(piecesOf(goodsId, js::getInt(reward, "num"))));
    }
}

void MonthCardScreen::initYuekaFromJson(ui::Object* item, const nlohmann::json& card) {
    const int cardId = js::getInt(card, "cardID", -1);
    // Named after the card, for the play files.
    item->setName("card_" + std::to_string(cardId));
    if (auto* picture = child<ui::Loader>(item, "n1"))
        picture->setURL(month_cards::pictureOf(js::member(card, "img_id")));
    fillRewards(child(item, "n5"), js::member(card, "reward_daily"));

    // A card without a status counts as not bought, so its row offers the purchase.
    const int status = js::getInt(card, "userStatus", month_cards::kNotBought);
    const bool bought = status != month_cards::kNotBought;
    ui::Object* days = child(item, "n4");
    // Three looks come out of this: not bought shows "n3" and "n10", a waiting gift shows "n4" and
    // "n9", and otherwise a bought card shows "n4" and "n8".
    show(child(item, "n3"), !bought);
    show(days, bought);
    show(child(item, "n10"), !bought);
    show(child(item, "n9"), status == month_cards::kGiftWaiting);
    show(child(item, "n8"), bought && status != month_cards::kGiftWaiting);
    if (!bought) {
        // The handler copies the card, because the JSON belongs to a reply that is gone by the
        // time of the click.
        bindClick(child(item, "n10"), [this, cardId, card] { checkUserBuyMonthCard(cardId, card); });
        return;
    }
    write(child(days, "n2"), std::to_string(js::getInt(card, "userCardDay")));
    // Extending a card passes the same check as a first purchase.
    month_cards::bindExtend(child(days, "n1"), card, [this, cardId, card] { checkUserBuyMonthCard(cardId, card); });
    if (status == month_cards::kGiftWaiting) bindClick(child(item, "n9"), [this, cardId] { collectOne(cardId); });
    // "n8" is visible only when no gift waits, and in that state this makes it deaf to touches.
    if (ui::Object* collected = child(item, "n8")) collected->setTouchable(status == month_cards::kGiftWaiting);
}

void MonthCardScreen::checkUserBuyMonthCard(int cardId, const nlohmann::json& card) {
    month_cards::checkPurchase(cardId, lifetime.guard([this, cardId, card](const ServiceReply& reply) {
        // Only status 1 with a positive code opens the popup. A positive code with another status
        // refreshes the list without a message.
        if (js::getInt(reply.body(), "status") == 1 && reply.code() > 0) return monthCardDetail(cardId, card);
        // The card may have been filled from another device: it shows the days that the service counts.
        if (reply.code() <= 0) online::sayNotGranted(reply);
        getList();
    }));
}

void MonthCardScreen::monthCardDetail(int, const nlohmann::json& card) {
    // An earlier popup goes first, so that detailRoot never loses track of one still on the scene.
    closeDetail();
    ui::Component* popup = ui::createObject("YueKaUI", "GouMaiUI");
    if (!popup) return;
    detailRoot = ui::Root::create(mainScene(), kDetailOrder);
    // Clicks end at this root and do not travel on to listeners above it.
    detailRoot->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    detailRoot->present(popup);
    coverScreen(popup);
    ui::Object* panel = child(popup, "n0");
    bindClick(child(panel, "n12"), [this] { closeDetail(); });
    // closeDetail also forgets this watch, so it does not outlast the popup.
    detailBack.watch(popup, [this] { closeDetail(); });
    if (auto* picture = child<ui::Loader>(panel, "n1"))
        picture->setURL(month_cards::pictureOf(js::member(card, "img_id")));
    if (auto* price = child<ui::Text>(panel, "n3")) {
        price->setText(LL("renminbi") + std::to_string(month_cards::priceOf(card)));
        engine::TextStyle style = price->getStyle();
        style.bold = true;
        price->setStyle(style);
        price->setColor({255, 255, 255});
    }
    fillRewards(child(panel, "n9"), js::member(card, "reward"));
    fillRewards(child(panel, "n10"), js::member(card, "reward_daily"));
    const QvGoodItem* goods = month_cards::goodsOf(card);
    const int priceFen = month_cards::priceInFen(card);
    // A card that the catalogue does not sell cannot be bought.
    if (!goods || priceFen < 0)
        return bindSilentClick(child(panel, "n13"), [] { GlobalPrompt::showGlobalPrompt(LL("shujucuowu")); });
    // The goods are copied and the price is fixed when the popup opens, so a later change of the
    // catalogue does not reach this button. The binding is silent because buy plays the click
    // sound itself.
    bindSilentClick(child(panel, "n13"),
                    [this, item = *goods, priceFen] { payment().buy(item, priceFen, [this] { closeDetail(); }); });
}

// Works with no popup open too, which close and monthCardDetail rely on.
void MonthCardScreen::closeDetail() {
    if (detailRoot) detailRoot->removeFromParent();
    detailRoot = nullptr;
    detailBack.forget();
}

void MonthCardScreen::collectOne(int cardId) {
    // The handler captures only the card-free reply path, not the screen, so a gift is granted
    // even if the screen closed in the meantime.
    month_cards::collectOne(cardId, [](const ServiceReply& reply) {
        if (reply.code() <= 0) {
            online::sayRefused(reply, LL("lingqushibai"));
        } else if (js::getInt(reply.body(), "status") == 1) {
            // The ledger's answer decides only about the toast; the gifts are granted either way.
            if (month_cards::takeLedger(reply.body())) GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
            month_cards::grantGifts(js::member(js::member(reply.body(), "message"), "rewardList"), kScreenGrant);
            engine::log::info("MonthCardScreen::collectOne: collect monthcard gifts pass");
        } else {
            online::sayRefused(reply, LL("lingqushibai"));
            engine::log::info("MonthCardScreen::collectOne: collect monthcard gifts fail");
        }
        // Runs after a refusal as well, so the row shows what the service now counts.
        if (MonthCardScreen* screen = current()) screen->getList();
    });
}

void MonthCardScreen::collectAll(const nlohmann::json& reply) {
    // The service has counted every card collected: a gift of no goods is passed over and the others still come.
    const nlohmann::json& cards = js::getArray(js::member(reply, "message"), "rewardList");
    // As in collectOne, the grants below do not depend on this answer.
    if (month_cards::takeLedger(reply)) {
        GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
        // Keeps the button from being pressed again before the next list arrives.
        if (MonthCardScreen* screen = current()) screen->enableCollectAll(false);
    }
    // Here "rewardList" holds one entry per card, each with its gifts in "cardRewardList", whereas
    // collectOne finds the gifts in "rewardList" directly.
    for (const nlohmann::json& card : cards) month_cards::grantGifts(js::member(card, "cardRewardList"), kScreenGrant);
    engine::log::info("MonthCardScreen::collectAll: collect monthcard gifts pass");
}

void MonthCardScreen::onPayResult(const ScreenResponse& result) {
    // Empty for a failed result and for one of another order; only the failed one refreshes the
    // list below.
    const std::optional<QvGoodItem> item = payment().takeResult(result);
    if (!item) {
        // A refused order leaves the cards as the service counts them, which another device may have filled.
        if (MonthCardScreen* screen = current(); screen && !result.isSuccess) screen->getList();
        return;
    }
    // One unit is counted as received, whatever number the goods item carries.
    GiftPayment::recordPaidOffer(*item, [id = item->id] { KQDa::SaveGoodsReceiveNum(id, 1); });
    if (MonthCardScreen* screen = current()) screen->getList();
}

// Static, because kScreenGrant calls it from replies that may arrive after the screen closed.
void MonthCardScreen::checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID) {
    // The goods task counts what a month card's receipt grants.
    GoodsReceipt{.goods = goods, .getNum = getNum, .surplusNum = surplusNum, .itemId = itemID, .recordsTask = true}
        .send();
}
