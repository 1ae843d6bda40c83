// The recharge shop's month cards (yue ka): the cards two to a row, the chosen card's details, a stacked purchase of
// a bought card, and today's gifts collected one card or all cards at a time.

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "net/HttpManager.h"
#include "net/PaymentReports.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/RedDots.h"
#include "ui/common/WaitingView.h"
#include "ui/shop/GoodsCollect.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/gifts/MonthCards.h"

namespace {

// At least two rows of two stand in the list, so there are four places even with fewer cards;
// loadYueKaList hides the places left over.
constexpr int kCardsPerRow = 2, kLeastRows = 2;
/// Pages of "ctrl_state" of a card, of the collect-all button, and of the detail's "ctrl_showType".
constexpr int kNotBoughtPage = 0, kBoughtPage = 1;
constexpr int kGiftsWait = 0, kNothingWaits = 1;
constexpr int kBuyPage = 0, kCollectPage = 1, kCollectedPage = 2;
const char* const kCardButtons[] = {"btn_yueKa1", "btn_yueKa2"};

void setPage(ui::Object* object, const char* controller, int page) {
    if (auto* component = dynamic_cast<ui::Component*>(object); component && component->getController(controller))
        component->setPage(controller, page);
}

// Gives null for a null parent, a missing child or a child of another type, so lookups can be
// nested and handed on to write or setPage unchecked.
template <class T = ui::Object>
T* child(const ui::Object* parent, std::string_view name) {
    return parent ? dynamic_cast<T*>(parent->getChild(name)) : nullptr;
}

void write(ui::Object* label, const std::string& text) {
    if (label) label->setText(text);
}

int cardIdOf(const nlohmann::json& card) {
    return js::getInt(card, "cardID", -1);
}

/// The service's own words for a refusal, else the network's.
/// Mall goods come through the shop's own goods receipt.
const month_cards::Grant kShopGrant{
    .receipt = [](const GoldMall& goods, int count) { RechargeView::checkItem(&goods, 0, count, goods.gold_id); }};

}  // namespace

// Finds the tab's parts, leaves no card chosen and starts the first read. The places stay empty,
// and the detail hidden, until there is something to show.
void RechargeView::loadYueKaResource() {
    m_selYueKaId = -1;
    m_viewYueKa = dynamic_cast<ui::Component*>(m_view->getChild("view_yueKa"));
    if (!m_viewYueKa) return;
    m_yueKaDetail = child<ui::Component>(m_viewYueKa, "view_yueKaGouMai");
    if (m_yueKaDetail) m_yueKaDetail->setVisible(false);
    m_listYueKa = m_viewYueKa->getChild<ui::List>("list_shangPin");
    if (m_listYueKa) {
        m_listYueKa->setItemRenderer([this](int row, ui::Object* item) { loadYueKaList(row, item); });
        m_listYueKa->setVirtual();
        m_listYueKa->setNumItems(kLeastRows);
    }
    // Hidden until an answer tells whether gifts wait; bindYueKaCollectAll then shows it.
    if (m_btnYueKaQuanBuLingQu) m_btnYueKaQuanBuLingQu->setVisible(false);
    if (modConst->OPEN_YUEKA == 0 && m_btnYueKa) m_btnYueKa->setVisible(false);
    getYueKaData();
}

// Uses the list request only to learn whether the tab can be offered; the cards in the answer are
// not kept here, as getYueKaData reads them for itself.
void RechargeView::checkYueKaExist() {
    if (modConst->OPEN_YUEKA == 0) {
        if (m_btnYueKa) m_btnYueKa->setVisible(false);
        return;
    }
    // The tab is offered once the service lists the cards; without its list the shop says why.
    month_cards::requestList(lifetime.guard([this](const ServiceReply& reply) {
        if (m_btnYueKa) m_btnYueKa->setVisible(reply.code() > 0);
        if (reply.code() <= 0) online::sayNotGranted(reply);
    }));
}

// The one way by which the tab gets new data: after loading, a purchase or a collect it reads the
// whole list again instead of altering single cards.
void RechargeView::getYueKaData() {
    if (modConst->OPEN_YUEKA == 0) return;
    // A payment that waits is reported first: a card bought then shows so.
    payment_reports::resend([] {
        // The callback holds no shop, because qvData->isGetAll is to be updated even when the
        // screen has closed; the shop is looked up only for the drawing.
        month_cards::requestList([](const ServiceReply& reply) {
            if (reply.code() < 1) {
                online::sayNotGranted(reply);
                // After a failure no gift is taken to wait, while the cards already on show stay
                // as they are.
                qvData->isGetAll = 0;
                return;
            }
            const nlohmann::json& message = js::member(reply.body(), "message");
            qvData->isGetAll = js::getBool(message, "isGetAll") ? 1 : 0;
            RechargeView* shop = current();
            if (!shop) return;
            // A new array takes the place of the old one as a whole. Click handlers are not
            // disturbed, since they hold copies of their cards.
            shop->m_yueKaData = std::make_shared<nlohmann::json>(js::getArray(message, "cardList"));
            shop->bindYueKaCollectAll(qvData->isGetAll == 1);
            shop->refreshYueKaList();
            if (shop->m_dotYueKa) RedDots::getInstance()->refreshSingleDot(shop->m_dotYueKa);
        });
    });
}

// The button works in both states: while gifts wait it collects those of all cards, otherwise it
// asks for goods still owed. It is bound anew after each read because the state may have changed.
void RechargeView::bindYueKaCollectAll(bool giftsWait) {
    if (!m_btnYueKaQuanBuLingQu) return;
    m_btnYueKaQuanBuLingQu->setVisible(true);
    setPage(m_btnYueKaQuanBuLingQu, "ctrl_state", giftsWait ? kGiftsWait : kNothingWaits);
    if (giftsWait)
        bindClick(m_btnYueKaQuanBuLingQu, [this] { collectAllYueKaGifts(); });
    else
        bindSilentClick(m_btnYueKaQuanBuLingQu, [] { goods_collect::collectOwed(); });
}

void RechargeView::refreshYueKaList() {
    if (!m_listYueKa) return;
    const int cards = m_yueKaData ? static_cast<int>(m_yueKaData->size()) : 0;
    // Up to 4 cards take the least two rows; beyond that an odd card gets a row of its own: 5
    // cards give (5 + 1) / 2 = 3 rows, 6 give 7 / 2 = 3, and 7 give 4.
    m_listYueKa->setNumItems(cards <= 2 * kCardsPerRow ? kLeastRows : (cards + 1) / kCardsPerRow);
    m_listYueKa->refreshVirtualList();
}

// Fills the two buttons of one row. The list reuses its rows, so each state set for one card has
// to be set back for another: visibility, highlight, page and red dot.
void RechargeView::loadYueKaList(int row, ui::Object* item) {
    for (int side = 0; side < kCardsPerRow; ++side) {
        auto* button = child<ui::Component>(item, kCardButtons[side]);
        if (!button) continue;
        // Row 1, side 1 is position 3. With three cards that lies past the end, so the button is
        // hidden.
        const size_t position = static_cast<size_t>(row * kCardsPerRow + side);
        if (!m_yueKaData || position >= m_yueKaData->size()) {
            button->setVisible(false);
            continue;
        }
        // A copy, since the handlers below keep the card while a later answer may replace
        // m_yueKaData.
        const nlohmann::json card = (*m_yueKaData)[position];
        // With no card chosen there is neither a detail to show nor a highlighted button to
        // remember.
        if (m_selYueKaId == -1) {
            if (m_yueKaDetail) m_yueKaDetail->setVisible(false);
            m_selYueKaCell = nullptr;
        }
        // The choice is remembered by card id, not by button, so it outlasts a new read. Filling
        // the detail here is also what brings it up to date: after a collect, the refreshed list
        // moves it from its Collect page to the collected one.
        if (m_selYueKaId == cardIdOf(card)) {
            loadYueKaXiangQing(card);
            m_selYueKaCell = button;
            setPage(button, "button", 1);
        } else {
            setPage(button, "button", 0);
        }
        if (js::getInt(card, "userStatus", month_cards::kNotBought) == month_cards::kNotBought) {
            setPage(button, "ctrl_state", kNotBoughtPage);
            write(child(button, "text_price"), std::to_string(month_cards::priceOf(card)));
        } else {
            setPage(button, "ctrl_state", kBoughtPage);
            write(child(button, "text_leftDays"), std::to_string(js::getInt(card, "userCardDay")));
            // A bought card can be bought again on top of its remaining days, by way of the popup.
            month_cards::bindExtend(child(button, "btn_buy"), card, [this, card] { loadYueKaDieJiaGouMai(card); });
        }
        if (auto* picture = child<ui::Loader>(button, "load_tuPian")) {
            picture->setURL(month_cards::pictureOf(js::member(card, "img_id")));
            bindClick(picture, [this, button, card] {
                m_selYueKaId = cardIdOf(card);
                // The old button is dimmed before the new one is lit; the other way round, a
                // second click on the same card would leave it dark. On the first choice the old
                // button is null, which setPage ignores.
                setPage(m_selYueKaCell, "button", 0);
                m_selYueKaCell = button;
                setPage(button, "button", 1);
                loadYueKaXiangQing(card);
            });
        }
        // Named after the card, for the play files.
        button->setName(kCardButtons[side]);
        // Needed because the same button may have been hidden earlier, when its place had no card.
        button->setVisible(true);
        if (js::getInt(card, "userStatus", month_cards::kNotBought) == month_cards::kGiftWaiting)
            RedDots::getInstance()->setRedDot(button, eRedDotNormal, 0);
        else
            RedDots::getInstance()->removeRedDot(button);
    }
}

// Shows one of three pages by the card's status: buy, collect, or collected for any other status.
// A card without a status counts as not bought.
void RechargeView::loadYueKaXiangQing(const nlohmann::json& card) {
    if (!m_yueKaDetail) return;
    if (m_btnKanBan) m_btnKanBan->setVisible(false);
    loadYueKaDetail(m_yueKaDetail, card);
    const int status = js::getInt(card, "userStatus", month_cards::kNotBought);
    if (status == month_cards::kNotBought) {
        setPage(m_yueKaDetail, "ctrl_showType", kBuyPage);
        ui::Object* buy = child(m_yueKaDetail, "btn_gouMai");
        write(child(buy, "text_jiaGe"), std::to_string(month_cards::priceOf(card)));
        if (buy) bindClick(buy, [this, card] { checkUserCanBuyYueKa(card); });
    } else if (status == month_cards::kGiftWaiting) {
        setPage(m_yueKaDetail, "ctrl_showType", kCollectPage);
        if (ui::Object* collect = child(m_yueKaDetail, "btn_lingQu")) {
            // Undoes the lock that the click below sets, which would otherwise outlast the collect
            // and block the next gift.
            collect->setTouchable(true);
            bindClick(collect, [this, collect, card] {
                // Keeps a second click from sending another request while the first is under way.
                // The button is freed when the list is read again and the detail is filled for a
                // card whose gift still waits.
                collect->setTouchable(false);
                collectOneYueKa(card);
            });
        }
    } else {
        setPage(m_yueKaDetail, "ctrl_showType", kCollectedPage);
        if (ui::Object* collected = child(m_yueKaDetail, "btn_yiLingQu")) {
            collected->setGrayed(true);
            collected->setTouchable(false);
        }
    }
    m_yueKaDetail->setVisible(true);
}

// Fills the picture and the two reward lists, which the detail panel and the popup for a stacked
// purchase have in common.
void RechargeView::loadYueKaDetail(ui::Component* component, const nlohmann::json& card) {
    if (!component) return;
    if (auto* picture = child<ui::Loader>(component, "load_tuPian")) {
        // The picture for the chosen card is preferred; if its path is empty or the file does not
        // exist, the ordinary one is tried.
        std::string path = month_cards::pictureOf(js::member(card, "img_sel_id"));
        if (path.empty() || !engine::FileUtils::isFileExist(path))
            path = month_cards::pictureOf(js::member(card, "img_id"));
        if (!path.empty() && engine::FileUtils::isFileExist(path)) picture->setURL(path);
    }
    // Each list in the layout is paired with the card's key that fills it, the first reward and
    // the daily one.
    const std::pair<const char*, const char*> kLists[] = {{"list_liJiHuoDe", "reward"},
                                                          {"list_meiRiHuoDe", "reward_daily"}};
    for (const auto& [name, key] : kLists) {
        auto* list = child<ui::List>(component, name);
        if (!list) continue;
        // The items go back to the pool first, or the rewards of the card shown before would stay
        // above the new ones.
        list->removeChildrenToPool();
        for (const nlohmann::json& reward : js::getArray(card, key)) {
            const int goodsId = js::getInt(reward, "goldID");
            ui::Object* item = list->addItemFromPool<ui::Object>();
            if (auto* picture = child<ui::Loader>(item, "load_tuPian"))
                picture->setURL(getItemPath(history->getItemImageString(goodsId)));
            // The count passes through piecesOf, so the number on show may differ from the "num"
            // that the card gives.
            write(child(item, "text_shuLiang"), std::to_string(piecesOf(goodsId, js::getInt(reward, "num"))));
            bindSilentClick(item, [goodsId] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
        }
    }
}

// Opens the popup by a page of the shop's own view and fills it like the detail. Buying and
// cancelling both close it by setting page 0.
void RechargeView::loadYueKaDieJiaGouMai(const nlohmann::json& card) {
    setPage(m_view, "ctrl_yueKaGouMaiErJi", 1);
    auto* popup = child<ui::Component>(m_view, "view_yueKa_dieJiaGouMai");
    loadYueKaDetail(popup, card);
    ui::Object* buy = child(popup, "btn_gouMai");
    write(child(buy, "text_jiaGe"), std::to_string(month_cards::priceOf(card)));
    if (buy)
        bindClick(buy, [this, card] {
            checkUserCanBuyYueKa(card);
            setPage(m_view, "ctrl_yueKaGouMaiErJi", 0);
        });
    if (ui::Object* cancel = child(popup, "btn_quXiao"))
        bindClick(cancel, [this] { setPage(m_view, "ctrl_yueKaGouMaiErJi", 0); });
}

// Asks the service whether the card may be bought now and starts the payment only from its answer.
// The price is in fen, unlike the one that the buttons show.
void RechargeView::checkUserCanBuyYueKa(const nlohmann::json& card) {
    if (!month_cards::goodsOf(card)) GlobalPrompt::showGlobalPrompt(LL("shujucuowu"));
    month_cards::checkPurchase(cardIdOf(card), [card](const ServiceReply& reply) {
        // Two tests, as an answer may succeed as a request, with a code of 1 or more, and still
        // say by its status that the card cannot be bought.
        if (reply.code() < 1 || js::getInt(reply.body(), "status") != 1) {
            // The card may have been filled from another device: it shows the days that the service counts.
            if (reply.code() < 1) online::sayRefused(reply);
            if (RechargeView* shop = current()) shop->getYueKaData();
            return;
        }
        // Looked up when the answer comes, not carried over from the click; a negative price stops
        // the purchase just as missing goods do.
        const QvGoodItem* goods = month_cards::goodsOf(card);
        const int price = month_cards::priceInFen(card);
        if (!goods || price < 0) return GlobalPrompt::showGlobalPrompt(LL("shujucuowu"));
        // The purchase outlives the screen; only its start needs one.
        if (RechargeView* shop = current()) {
            // The name and the month card mark go along with the goods, so the payment is started
            // as one for a month card.
            shop->startPay(*goods, price, 0, "", {.name = month_cards::nameOf(card), .monthCard = true});
            shop->getYueKaData();
        }
    });
}

// Collects today's gift of one card; the caller has already locked its button.
void RechargeView::collectOneYueKa(const nlohmann::json& card) {
    WaitingView::getInstance()->show();
    // What the reply grants is granted whether or not the shop is still open.
    month_cards::collectOne(cardIdOf(card), [](const ServiceReply& reply) {
        if (reply.code() < 1 || js::getInt(reply.body(), "status") != 1) {
            online::sayRefused(reply, LL("lingqushibai"));
        } else {
            month_cards::takeLedger(reply.body());
            // Here "rewardList" holds the rewards themselves, whereas collectAllYueKaGifts gets a
            // list of cards, each with its own rewards.
            month_cards::grantGifts(js::member(js::member(reply.body(), "message"), "rewardList"), kShopGrant);
        }
        // Read again after a refusal too: the list then shows the state that the service holds,
        // and its redraw frees the locked Collect button if the gift still waits.
        if (RechargeView* shop = current()) shop->getYueKaData();
        WaitingView::getInstance()->close();
    });
}

// Collects today's gifts of all cards with one request, then grants them card by card from the
// nested lists.
void RechargeView::collectAllYueKaGifts() {
    WaitingView::getInstance()->show();
    month_cards::collectAll([](const ServiceReply& reply) {
        if (reply.code() < 1 || js::getInt(reply.body(), "status") != 1) {
            online::sayRefused(reply, LL("lingqushibai"));
        } else {
            month_cards::takeLedger(reply.body());
            GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
            for (const nlohmann::json& card : js::getArray(js::member(reply.body(), "message"), "rewardList"))
                month_cards::grantGifts(js::member(card, "cardRewardList"), kShopGrant);
        }
        if (RechargeView* shop = current()) {
            // Shows at once that nothing waits; the answer to the read below then sets the page
            // and the click by what the service says.
            setPage(shop->m_btnYueKaQuanBuLingQu, "ctrl_state", kNothingWaits);
            shop->getYueKaData();
        }
        // Outside the test for the shop, so the waiting view closes even when the screen has gone.
        WaitingView::getInstance()->close();
    });
}

// Builds the receipt and sends it. For month card gifts kShopGrant passes 0 as getNum, the granted
// count as surplusNum and the goods' gold_id as itemID.
void RechargeView::checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID) {
    GoodsReceipt{.goods = goods, .getNum = getNum, .surplusNum = surplusNum, .itemId = itemID, .spinner = true}.send();
}
