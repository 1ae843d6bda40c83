// The limited gifts (xian gou li bao): the gifts of the limited-offer table that the service offers now, each with the
// number that may still be bought in its period.

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/SafeName.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/common/WaitingView.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/gifts/LimitGiftForms.h"

namespace {

constexpr int kGoodsTask = 5;
constexpr int kCodeAccepted = 1;
// Stands in when a pay gift's offer names a picture that is not a plain name or that does not
// exist.
constexpr const char* kGiftPicture = "libao.png";
/// The label of each limit period, by "time_limit".
constexpr const char* kLimitPrefixes[] = {"终身仅限", "每日仅限", "每周仅限", "每月仅限"};

// Does nothing for a null widget, one that is no component, or a component without the controller,
// so callers need not check the layout first.
void setPage(widgets::Widget* widget, const char* controller, int page) {
    auto* component = dynamic_cast<ui::Component*>(widget);
    if (component && component->getController(controller)) component->setPage(controller, page);
}

void write(ui::Component* parent, const char* name, const std::string& text) {
    if (widgets::Widget* part = parent ? parent->getChild(name) : nullptr) part->setText(text);
}

// The period picks the prefix by its index: period 1 with sum 2 gives the daily prefix, a space,
// "2" and the unit for several, while sum 1 takes the singular unit. A period outside the table
// gives an empty label instead of reading past its end.
std::string limitLabel(int period, int sum) {
    if (period < 0 || period >= static_cast<int>(std::size(kLimitPrefixes))) return "";
    return LL(kLimitPrefixes[period]) + " " + std::to_string(sum) + LL(sum == 1 ? "xiangou_time" : "次");
}

// The sources are tried in order: the offer's picture, the table row's, then the item's own. Once
// an offer names a picture the row is not consulted, for a name that fails the checks gives the
// general gift picture.
std::string pictureOf(const PurchaseLimitGift& row, const NewPayGift* offer) {
    if (offer && !offer->imgName.empty())
        return isPlainName(offer->imgName) && engine::FileUtils::isFileExist(offer->imgName)
                   ? offer->imgName
                   : RechargeView::getItemPath(kGiftPicture);
    if (!row.image_name.empty() && isPlainName(row.image_name)) return "Custom/" + row.image_name;
    // An item with image_id 12 gives "Items/12.png"; an item that the table lacks gives
    // "Items/0.png".
    const GoodAttr* item = qvData->dicItem.find(row.good_id);
    return "Items/" + std::to_string(item ? item->image_id : 0) + ".png";
}

/// The card's limit and button for a gift of which `sum` may still be bought in its period.
void setLimit(XianGouShangPin& record, int period, int sum) {
    record.limitText = limitLabel(period, sum);
    // Collect is tested before sold out, because buying the last one brings both about: with
    // receiveNum 1 and sum 0 the card must still let the player take what was paid for.
    record.btnType = record.receiveNum > 0 ? ShenMiShangPin::kCollect
                     : sum == 0            ? XianGouShangPin::kSoldOut
                                           : ShenMiShangPin::kBuy;
}

}  // namespace

// Applies one limit answer to the lists already loaded, without reading them again. "extimes"
// marks the counts of a direct-buy pack and "sum_limit" those of a limited gift; an entry with
// both updates both lists.
void RechargeView::onLimitHeard(const Json::Value& entry) {
    RechargeView* shop = current();
    if (!shop) return;
    const int goldId = js::getInt(entry, "gold_id");
    if (entry.isMember("extimes"))
        shop->showZhiGouLimit(goldId, js::getInt(entry, "times"), js::getInt(entry, "extimes"));
    if (!entry.isMember("sum_limit")) return;
    // The search goes on after a match, since refreshXianGouLiBao adds a record for each table row
    // with the id, and so several records may share one goldId.
    for (size_t index = 0; index < shop->m_xianGouGoods.size(); ++index) {
        if (shop->m_xianGouGoods[index].goldId != goldId) continue;
        // Only the label and the button are worked out anew. The receiveNum is the one found when
        // the list was read, so a gift that waits to be collected keeps its Collect button
        // whatever the new sum is.
        setLimit(shop->m_xianGouGoods[index], js::getInt(entry, "time_limit"), js::getInt(entry, "sum_limit"));
        if (shop->m_listXianGou) shop->m_listXianGou->refreshVirtualList();
        const ShangPinUI& panel = shop->m_xianGouPanel;
        // The detail is filled again only if it is visible and shows this very gift: the loader
        // also sets m_shownXianGou and shows the panel, so without the test an answer about one
        // gift would replace the detail of another.
        if (panel.root && panel.root->isVisible() && shop->m_shownXianGou == static_cast<int>(index))
            shop->loadXianGouLiBaoShangPinXiangQing(static_cast<int>(index));
    }
}

// The name comes from the pay gift's offer, else from the table row, else from the item itself; an
// empty name counts as none and passes the choice on to the next source.
std::string RechargeView::xianGouName(const XianGouShangPin& record) {
    // record.index is a position in goodChargeLimit, not an id, so records hold good only while
    // that table keeps its order.
    const PurchaseLimitGift& row = qvData->goodChargeLimit[record.index];
    if (record.isPayGift)
        if (const auto offer = qvData->payGifts.find(record.goldId);
            offer != qvData->payGifts.end() && !offer->second.giftName.empty())
            return offer->second.giftName;
    if (!row.name.empty()) return row.name;
    return HistoryGood(row.good_id, 0).GetGoodsName(1);
}

// Prepares the tab with no gifts in it; the cards come with the answer to getXianGouData.
void RechargeView::loadXianGouLiBaoResource() {
    xianGouNeedReset = true;
    m_xianGouPanel.load(m_viewXianGouLiBao);
    m_listXianGou = m_viewXianGouLiBao ? m_viewXianGouLiBao->getChild<ui::List>("list_shangPin") : nullptr;
    if (m_listXianGou) {
        // The direct-buy packs and the limited gifts share this list and panel. The choice of
        // renderer must agree with the same test in getXianGouData, or the rows would be drawn
        // from the vector that was not filled.
        if (modConst->NEW_ZHIGOU == 1)
            m_listXianGou->setItemRenderer([this](int row, ui::Object* item) { loadZhiGouLiBaoList(row, item); });
        else
            m_listXianGou->setItemRenderer([this](int row, ui::Object* item) { loadXianGouLiBaoList(row, item); });
        // The renderer is set before the row count, because the rows are drawn through it.
        m_listXianGou->setVirtual();
        m_listXianGou->setNumItems(cardRowsFor(0));
    }
    m_xianGouPanel.hide();
    scheduleOnce([this](float) { getXianGouData(); }, 0, "getXianGouData");
}

// Starts a new read of the tab's list, as the tab loads and again after each collect. The payment
// report comes first, and its callback then asks either the direct shop or the limited gift
// service.
void RechargeView::getXianGouData() {
    // Counted as it is asked for, while the report below may hold it: an earlier read that answers meanwhile has been
    // taken the place of already.
    const int read = ++m_xianGouReads;
    // A payment that waits is reported first: the day's counts then count it.
    payment_reports::resend(lifetime.guard([this, read] {
        // The read number goes along, so that the direct shop's answer is tested against the same
        // m_xianGouReads as the one below.
        if (modConst->NEW_ZHIGOU == 1) return getZhiGouData(read);
        m_xianGouPanel.hide();
        WaitingView::getInstance()->show();
        FormPost form(online::apiAddress("/getuserlimitgift"), "getgiftlist");
        form.add("gamePackage", online::packageName())
            .add("platForm", qvData->getPlatform())
            .add("gameToken", qvData->playerToken)
            .add("gk_id", history->game_scene);
        form.send([read](const FormReply& reply) {
            // Closed before any test, so that the early returns below, for an outdated read or a
            // failure, cannot leave the waiting view up.
            WaitingView::getInstance()->close();
            // The shop reads the list as it opens, for the tab's badge, and its tab again: an answer to a read that a
            // later one has taken the place of tells nothing, neither its list nor its failure, which the later read's
            // answer decides; and a list that did not come is told only where the tab shows, whose cards it lacks.
            RechargeView* shop = current();
            // With reads 1 and 2 under way the counter stands at 2, so the answer to read 1 is
            // dropped even if it arrives last.
            if (shop && read != shop->m_xianGouReads) return;
            // Only the service lists the gifts: without its list the tab has no card, and says why.
            if (!reply.transferred || !reply.parsed || reply.code() != kCodeAccepted) {
                if (!shop || shop->shopType() == kXianGou) online::sayNotGranted(reply);
                return;
            }
            if (shop) {
                shop->refreshXianGouLiBao(js::getArray(reply.json, "itemList"));
                // The dot is refreshed after the list, since refreshXianGouLiBao has just counted
                // m_dotCountXianGou anew.
                RedDots::getInstance()->refreshSingleDot(shop->m_dotXianGouLiBao);
            }
        });
    }));
}

// Joins the service's items to the rows of the limited-offer table by gold_id. An item without a
// row yields no card, and the cards keep the service's order.
void RechargeView::refreshXianGouLiBao(const Json::Value& items) {
    m_xianGouGoods.clear();
    m_dotCountXianGou = 0;
    // Decides whose is_display counts: the table row's when set, otherwise the service item's.
    const bool locally = modConst->PURCHASELIMIT_LOCAL_DISPLAY_CONTROLL != 0;
    for (const Json::Value& item : items) {
        const int goldId = js::getInt(item, "gold_id");
        for (int index = 0; index < qvData->goodChargeLimit.size(); ++index) {
            const PurchaseLimitGift& row = qvData->goodChargeLimit[index];
            // The flag belongs to the item and not to the row, so a hidden item ends the search at
            // once. An item without the flag counts as shown.
            if (!locally && js::getInt(item, "is_display", 1) == 0) break;
            if (goldId != row.id) continue;
            // Leaves the row loop, so a hidden row also drops later rows with the same id.
            if (locally && row.is_display == 0) break;
            XianGouShangPin record{.index = index,
                                   .goldId = goldId,
                                   .receiveNum = KQDa::getGoodsReceiveNum(goldId),
                                   .isPayGift = qvData->payGifts.contains(goldId)};
            setLimit(record, js::getInt(item, "time_limit"), js::getInt(item, "sum_limit"));
            const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(row.charge_id);
            // A gift whose charge the catalogue lacks is priced as the mystery bag prices its own; it cannot be bought.
            record.price = wholeYuan(charge ? charge->price : ShenMiShangPin::kUnknownPrice);
            // Adds up purchases, not gifts: one gift with 1 waiting and another with 2 make 3.
            if (record.receiveNum > 0) m_dotCountXianGou += record.receiveNum;
            m_xianGouGoods.push_back(std::move(record));
        }
    }
    // The records and the badge count are complete by now; only the drawing needs the current shop
    // and its list.
    if (current() != this || !m_listXianGou) return;
    // The list counts rows of cards, not gifts. The refresh then redraws the rows even when their
    // number has not changed.
    m_listXianGou->setNumItems(cardRowsFor(static_cast<int>(m_xianGouGoods.size())));
    m_listXianGou->refreshVirtualList();
}

// Draws one row through drawCardRow, giving it one callback that opens the detail of an index and
// one that fills a card. The latter returns whether the gift still has something to collect.
void RechargeView::loadXianGouLiBaoList(int row, widgets::Widget* item) {
    const CardChoice choice{m_selXianGouCell, m_selXianGouRow, m_selXianGouCol, xianGouNeedReset, m_xianGouPanel};
    drawCardRow(
        item, row, static_cast<int>(m_xianGouGoods.size()), choice,
        [this](int index) { loadXianGouLiBaoShangPinXiangQing(index); },
        [this](ui::Component* card, int index) {
            const XianGouShangPin& record = m_xianGouGoods[index];
            const PurchaseLimitGift& gift = qvData->goodChargeLimit[record.index];
            const auto offer = qvData->payGifts.find(record.goldId);
            write(card, "text_shangPinMing", xianGouName(record));
            if (auto* loader = card->getChild<ui::Loader>("load_tuPian"))
                loader->setURL(getItemPath(
                    pictureOf(gift, record.isPayGift && offer != qvData->payGifts.end() ? &offer->second : nullptr)));
            // The pages are set outright on each draw, because a virtual list reuses its cards and
            // one may still carry the look of another gift.
            setPage(card, "ctrl_shengYuShuLiang", 0);
            setPage(card, "ctrl_reMai", 0);
            setPage(card, "ctrl_xianGou", 1);
            write(card, "text_xianGou", record.limitText);
            setPage(card, "ctrl_fenLei", 1);
            write(card, "text_biaoQian", LL("libao"));
            setPage(card, "ctrl_btnType", record.btnType);
            if (record.btnType == ShenMiShangPin::kBuy) write(card, "text_jiaGe", std::to_string(record.price));
            return record.receiveNum > 0;
        });
}

// Fills the shared detail panel for one gift and shows it. It serves a chosen card and also
// onLimitHeard, when the limit of the gift on show changes.
void RechargeView::loadXianGouLiBaoShangPinXiangQing(int index) {
    if (index < 0 || index >= static_cast<int>(m_xianGouGoods.size())) return;
    if (m_btnKanBan) m_btnKanBan->setVisible(false);
    m_shownXianGou = index;
    // A copy, which the Collect handler below can keep after m_xianGouGoods is rebuilt.
    const XianGouShangPin record = m_xianGouGoods[index];
    const ShangPinUI& panel = m_xianGouPanel;
    const PurchaseLimitGift& gift = qvData->goodChargeLimit[record.index];
    if (panel.ctrlGiftDetail) panel.ctrlGiftDetail->setSelectedIndex(0);
    if (panel.textShangPinMing) panel.textShangPinMing->setText(xianGouName(record));
    const auto offer = qvData->payGifts.find(record.goldId);
    // The offer is looked up again although the record says that there is one; without it the gift
    // is shown as a plain item.
    const NewPayGift* payGift = record.isPayGift && offer != qvData->payGifts.end() ? &offer->second : nullptr;
    if (panel.loadTuPian) panel.loadTuPian->setURL(getItemPath(pictureOf(gift, payGift)));
    if (payGift) {
        panel.fillPayGift(*payGift);
    } else {
        HistoryGood good(gift.good_id, 0);
        panel.fillItem(good, true);
    }
    if (panel.ctrlBtnType) panel.ctrlBtnType->setSelectedIndex(record.btnType);
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(gift.charge_id);
    if (record.btnType == ShenMiShangPin::kBuy) {
        // Kept in fen for the payment, while the label shows yuan. The record's own price is in
        // yuan already and must not be passed on to checkWetherCanPurchase.
        const int priceFen = charge ? charge->price : ShenMiShangPin::kUnknownPrice;
        if (panel.textJiaGe) panel.textJiaGe->setText(std::to_string(wholeYuan(priceFen)));
        // Without a charge there is nothing to pay for.
        if (charge)
            bindClick(panel.btnGouMai,
                      [this, goldId = record.goldId, priceFen] { checkWetherCanPurchase(goldId, priceFen, ""); });
        else if (panel.btnGouMai)
            panel.btnGouMai->removeClickListener(this);
    } else if (record.btnType == ShenMiShangPin::kCollect) {
        // The click is bound silently, as the handler plays the sound itself.
        bindSilentClick(panel.btnLingQu, [this, record] { onXianGouDetailCollectClick(record); });
    }
    panel.show();
}

// Grants one paid purchase of the gift, settles it in the receive counts, then reports it and
// reads the list again.
void RechargeView::onXianGouDetailCollectClick(const XianGouShangPin& record) {
    playClickSound();
    // The panel leaves its Collect page at once, without waiting for the new list.
    if (m_xianGouPanel.ctrlBtnType) m_xianGouPanel.ctrlBtnType->setSelectedIndex(ShenMiShangPin::kBought);
    const PurchaseLimitGift& gift = qvData->goodChargeLimit[record.index];
    if (funConst->OpenTransactionOrder) qvData->accountBuy->DeleteYBTimes(record.goldId, 1);
    // Read before the goods are granted, as the report below needs the count from before the
    // collect.
    const int before = KQDa::getGoodReceiveBeforeNum(record.goldId);
    StatConfig::getInstance()->onUseBuy(record.goldId, gift.num);
    KQDa::GenerateGoodsEffect(gift.good_id, gift.num, 0);
    // One click settles one purchase, whatever the gift holds: with gift.num 5, five pieces are
    // granted and 1 is passed here.
    KQDa::SaveGoodsReceiveNum(record.goldId, 1);
    qvData->saveTaskProgressByType(kGoodsTask, gift.good_id, gift.num, 0, true);
    KQDa::reportGoodsReceived(gift.good_id, record.goldId, gift.num, before, record.limitText, true, gift.name);
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    getXianGouData();
}

// Asks for the gift's limit first and starts the payment only from the callback. The price is in
// fen; the arguments are copied into the callback, so it does not depend on the caller's string.
void RechargeView::checkWetherCanPurchase(int goldId, int price, const std::string& objectId) {
    checkLimitGift(goldId, [goldId, price, objectId] {
        const QvGoodItem* goods = qvData->gamePay->getGoodChargeLimit()->getGoodItemById(goldId);
        if (!goods) return GlobalPrompt::showGlobalPrompt(LL("not_available"));
        // Looks up the open shop instead of holding on to this one, so nothing starts if no shop
        // is open when the callback runs.
        if (RechargeView* shop = current()) shop->startPay(*goods, price, 0, objectId);
    });
}
