// The mystery bag (shen mi kou dai): the catalogue's goods for money and the account's exchange gifts, four to a row,
// and the goods card that shows the chosen one.

#include <json/value.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/FormPost.h"
#include "net/GiftCompletions.h"
#include "net/KQDa.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "screens/classic/store/StoreRules.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/common/WaitingView.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/shop/RechargeView.h"

namespace {

/// Longer replies are taken for damaged.
constexpr size_t kLongestReply = 100000;
constexpr const char* kGiftPicture = "libao.png";
/// Pages of "ctrl_infoType" and "ctrl_dengJi".
constexpr int kGiftInfo = 1, kNoLevel = 0;

// Does nothing when the widget is no component or has no controller of that name.
void setPage(widgets::Widget* widget, const char* controller, int page) {
    auto* component = dynamic_cast<ui::Component*>(widget);
    if (component && component->getController(controller)) component->setPage(controller, page);
}

void setPage(ui::Controller* controller, int page) {
    if (controller) controller->setSelectedIndex(page);
}

void write(widgets::Widget* widget, const std::string& text) {
    if (widget) widget->setText(text);
}

void write(ui::Component* parent, const char* name, const std::string& text) {
    if (widgets::Widget* part = parent ? parent->getChild(name) : nullptr) part->setText(text);
}

void showPart(widgets::Widget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

QvAccountBuy& ledger() {
    return *qvData->accountBuy;
}

// A charge id that the payment info does not list gives the unknown price rather than an error.
int priceOf(const QvGoodItem& goods) {
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(goods.charge_id);
    return charge ? charge->price : ShenMiShangPin::kUnknownPrice;
}

/// Purchases less receipts; gold packs wait in the ledger's own count, and only with transaction orders.
int waitingOf(const QvGoodItem& goods, const GoodAttr& item) {
    if (item.ueid != ItemKind::Gold) return KQDa::getGoodsReceiveNum(goods.id);
    return funConst->OpenTransactionOrder ? ledger().GetYBTimes(goods.id) : 0;
}

// The order of the tests matters. Goods never bought show the buy button whatever `waiting` says,
// a rookie pack is settled by its pay count alone, and for the rest a waiting receipt comes before
// buying again. Rookie packs can also change the ledger here, while the list is being built.
int buttonOf(const QvGoodItem& goods, const GoodAttr& item, int waiting) {
    if (!ledger().isBuy(goods.id)) return ShenMiShangPin::kBuy;
    if (item.ueid == store::kRookiePackKind) {
        // A rookie pack is had once; one paid for again counts once, with its contents entered.
        if (ledger().GetPayTimes(goods.id) > 1) {
            // The count is set back before the contents are entered, so the next refresh finds 1
            // and does not enter them again.
            ledger().SetPayTimes(goods.id, 1);
            for (const RookiePack& pack : qvData->dicRookiePack)
                if (pack.good_id == goods.goodIndex)
                    for (int bought : pack.items_buy_id.rows()) ledger().AddPayTimes(bought + 20000, true, 0);
        }
        return ledger().GetPayTimes(goods.id) >= 1 ? ShenMiShangPin::kBought : ShenMiShangPin::kBuy;
    }
    if (waiting > 0) return ShenMiShangPin::kCollect;
    return goods.rebuy ? ShenMiShangPin::kBuy : ShenMiShangPin::kBought;
}

/// The service's offers arrive apart from the list, and may have changed since it was built.
const NewPayGift* payGiftOf(const ShenMiShangPin& record) {
    // The pointer leads into `payGifts`, so use it at once and do not keep it across a change of
    // that map.
    if (!record.isPayGift || !record.goodItem) return nullptr;
    const auto found = qvData->payGifts.find(record.goodItem->id);
    return found == qvData->payGifts.end() ? nullptr : &found->second;
}

}  // namespace

void RechargeView::loadShenMiKouDaiResource() {
    // Takes effect when the next card with goods is drawn, since blank cards never reach
    // `CardChoice::mark`.
    shenMiNeedReset = true;
    m_shenMiPanel.load(m_viewShenMiKouDai);
    m_listShenMi = m_viewShenMiKouDai ? m_viewShenMiKouDai->getChild<ui::List>("list_shangPin") : nullptr;
    if (m_listShenMi) {
        m_listShenMi->setItemRenderer([this](int row, ui::Object* item) { loadShenMiKouDaiList(row, item); });
        m_listShenMi->setVirtual();
        // Two blank rows stand in the grid until the first reply fills it.
        m_listShenMi->setNumItems(cardRowsFor(0));
    }
    m_shenMiPanel.hide();
    scheduleOnce([this](float) { getShenMiData(); }, 0, "getShenMiData");
}

// Runs when the tab loads, after a payment is started and after goods are collected. The request
// goes out from the callback of the payment reports, and its reply ends in `onShenMiDataReply`,
// which rebuilds the list.
void RechargeView::getShenMiData() {
    // A payment that waits is reported first: the gold and the gifts that it brought then show.
    payment_reports::resend(lifetime.guard([this] {
        gift_completions::resend();
        WaitingView::getInstance()->show();
        setGoldNum();
        FormPost form(Endpoint::GetGoods, "Post_Exchange_Gift");
        form.add("qvid", StatConfig::getInstance()->getAccountName())
            .add("gamePackage", online::packageName())
            .add("platForm", qvData->getPlatform())
            .add("token", qvData->playerToken)
            .add("claims", gift_completions::openClaims());
        // The account's token lets the service leave out the gifts that the account has had, by its own record.
        form.send(lifetime.guard([this](const FormReply& reply) {
            // The exchange gifts, and the list that they head, come only from the service: without it the tab keeps
            // those it listed before, and says why.
            const bool listed = reply.transferred && reply.parsed && reply.json.isArray();
            if (!listed) online::sayNotGranted(reply);
            // A failed reply is passed on as an empty body instead of being dropped, because
            // `onShenMiDataReply` is what closes the waiting view opened above.
            onShenMiDataReply(listed ? reply.text : "");
        }));
    }));
}

// The waiting view is closed before any test, so no early return leaves it open. An empty,
// overlong or unreadable body returns before the refresh, and the goods listed earlier stay.
void RechargeView::onShenMiDataReply(const std::string& body) {
    WaitingView::getInstance()->close();
    if (body.empty()) return;
    if (body.size() >= kLongestReply) return GlobalPrompt::showGlobalPrompt(LL("wangluocuowu"));
    Json::Value gifts;
    if (!js::parse(body, gifts)) return;
    // The gifts are parsed into a ledger of their own and merged into the account's only when that
    // succeeds. If `ParseExGift` refuses them, the list is still rebuilt from what the account's
    // ledger already holds.
    QvAccountBuy offered;
    if (offered.ParseExGift(gifts)) {
        ledger().GenerateExchangeGift(&offered);
        ledger().SavePayRecord(true);
    }
    refreshShenMiKouDai();
    RedDots::getInstance()->refreshSingleDot(m_dotShenMiKouDai);
}

// Rebuilds the list and its red dot count from the ledger and the catalogue. Gifts and waiting
// goods are put in front, the rest behind, so the front part comes out reversed: gifts G1 and G2,
// then goods A, B (waiting), C and D (waiting) give D, B, G2, G1, A, C.
void RechargeView::refreshShenMiKouDai() {
    m_dotCountShenMi = 0;
    m_shenMiGoods.clear();
    for (const ExGiftAttr& gift : ledger().exchangeGifts()) {
        // A negative count is taken as 0; otherwise 3 gifts with -1 received would leave 4 to
        // collect instead of 3.
        const int received = std::max(KQDa::getGoodReceiveBeforeNum(gift.giftID), 0);
        const int left = ledger().GetExGiftTimes(gift.giftID) - received;
        // A gift is left out when none remain, when it is a gold gift already used, or when
        // `gift_completions` still waits on it.
        if (left <= 0 || (ledger().IsGoldExGift(gift.giftID) && ledger().GetExGiftUsed(gift.giftID)) ||
            gift_completions::waits(gift.giftID))
            continue;
        ShenMiShangPin record{.type = ShenMiShangPin::kExchangeGift,
                              .exGift = gift,
                              .receiveNum = left,
                              .btnType = ShenMiShangPin::kGift};
        m_shenMiGoods.insert(m_shenMiGoods.begin(), std::move(record));
        m_dotCountShenMi += left;
    }
    for (const QvGoodItem& goods : qvData->gamePay->getGoodCharge()->items) {
        const GoodAttr* item = qvData->dicItem.find(goods.goodIndex);
        if (goods.isFree() || !item) continue;
        const int waiting = waitingOf(goods, *item);
        // Goods taken off display stay listed while a paid one waits, so that it can still be
        // collected.
        if (!goods.is_display && !(ledger().isBuy(goods.id) && waiting > 0)) continue;
        // The record points at the catalogue's entry instead of copying it, so the list has to be
        // rebuilt whenever the catalogue's items are replaced or moved.
        ShenMiShangPin record{.goodItem = &goods,
                              .good = HistoryGood(goods.goodIndex),
                              .price = priceOf(goods),
                              .receiveNum = waiting,
                              .btnType = buttonOf(goods, *item, waiting),
                              .isPayGift = qvData->payGifts.contains(goods.id)};
        if (waiting > 0) {
            m_dotCountShenMi += waiting;
            m_shenMiGoods.insert(m_shenMiGoods.begin(), std::move(record));
        } else {
            m_shenMiGoods.push_back(std::move(record));
        }
    }
    // The records and the dot count are up to date by now even if this view is not the current
    // one; only the drawing is left out.
    if (current() != this || !m_listShenMi) return;
    // The list counts rows, not goods: 9 goods make 3 rows.
    m_listShenMi->setNumItems(cardRowsFor(static_cast<int>(m_shenMiGoods.size())));
    m_listShenMi->refreshVirtualList();
}

// Runs for a row as the list draws it. The choice is put together anew each time, but it refers to
// the view's fields and so carries over from row to row.
void RechargeView::loadShenMiKouDaiList(int row, widgets::Widget* item) {
    const CardChoice choice{m_selShenMiCell, m_selShenMiRow, m_selShenMiCol, shenMiNeedReset, m_shenMiPanel};
    drawCardRow(
        item, row, static_cast<int>(m_shenMiGoods.size()), choice,
        [this](int index) { loadShenMiKouDaiShangPinXiangQing(index); },
        [this](ui::Component* card, int index) {
            const ShenMiShangPin& record = m_shenMiGoods[index];
            if (record.type != ShenMiShangPin::kGoods && record.exGift && record.receiveNum > 0) {
                write(card, "text_shangPinMing", record.exGift->giftName);
                if (auto* picture = card->getChild<ui::Loader>("load_tuPian")) picture->setURL(kGiftPicture);
                setPage(card, "ctrl_btnType", ShenMiShangPin::kGift);
                setPage(card, "ctrl_fenLei", 1);
                write(card, "text_biaoQian", LL("libao"));
            } else if (record.type == ShenMiShangPin::kGoods) {
                // The item exists, because `refreshShenMiKouDai` leaves out goods that `dicItem`
                // does not hold.
                const GoodAttr& attr = qvData->dicItem[record.goodItem->goodIndex];
                std::string picture = "Items/" + std::to_string(attr.image_id) + ".png";
                std::string name = HistoryGood(record.good).GetGoodsName(record.goodItem->num);
                if (const NewPayGift* offer = payGiftOf(record)) {
                    // The picture's name comes with the offer, so it has to be a plain name and an
                    // existing file; otherwise the common gift picture is shown.
                    picture = isPlainName(offer->imgName) && engine::FileUtils::isFileExist(offer->imgName)
                                  ? offer->imgName
                                  : kGiftPicture;
                    if (!offer->giftName.empty()) name = offer->giftName;
                    setPage(card, "ctrl_fenLei", 1);
                    write(card, "text_biaoQian", LL("libao"));
                } else {
                    HistoryGood good(record.good);
                    const std::string kind = goodsTexts::kindTag(good);
                    // "---" means that the goods have no kind to show, and the tag's page goes to
                    // 0.
                    setPage(card, "ctrl_fenLei", kind == "---" ? 0 : 1);
                    if (kind != "---") write(card, "text_biaoQian", kind);
                }
                if (auto* loader = card->getChild<ui::Loader>("load_tuPian")) loader->setURL(getItemPath(picture));
                write(card, "text_shangPinMing", name);
                write(card, "text_jiaGe", std::to_string(wholeYuan(record.price)));
                setPage(card, "ctrl_btnType", record.btnType);
            }
            // The list reuses its cards, so these pages are set at each draw and not left as the
            // last goods had them.
            setPage(card, "ctrl_xianGou", 0);
            setPage(card, "ctrl_reMai", 0);
            setPage(card, "ctrl_shengYuShuLiang", 0);
            return record.receiveNum > 0;
        });
}

// ---- The goods card

void RechargeView::loadShenMiKouDaiShangPinXiangQing(int index) {
    // A tap keeps the index from when its card was drawn, and the list may have become shorter
    // since.
    if (index < 0 || index >= static_cast<int>(m_shenMiGoods.size())) return;
    showPart(m_btnKanBan, false);
    const ShenMiShangPin record = m_shenMiGoods[index];
    // Cleared first, because `fillPayGift` and `fillItem` only turn this page on. Without it, the
    // contents of a bundle would stay on offer for the next goods chosen.
    setPage(m_shenMiPanel.ctrlGiftDetail, 0);
    if (record.type != ShenMiShangPin::kGoods && record.exGift)
        fillShenMiGift(record);
    else if (record.type == ShenMiShangPin::kGoods)
        fillShenMiGoods(record);
    m_shenMiPanel.show();
}

// The caller has checked that `exGift` is set.
void RechargeView::fillShenMiGift(const ShenMiShangPin& record) {
    if (record.receiveNum <= 0) return;
    const ShangPinUI& panel = m_shenMiPanel;
    write(panel.textShangPinMing, record.exGift->giftName);
    if (panel.loadTuPian) panel.loadTuPian->setURL(kGiftPicture);
    setPage(panel.ctrlDengJi, kNoLevel);
    setPage(panel.ctrlInfoType, kGiftInfo);
    showPart(panel.listBtns, true);
    showPart(panel.textRestTime, false);
    write(panel.textMiaoShuShuXing, record.exGift->remark);
    setPage(panel.ctrlBtnType, ShenMiShangPin::kCollect);
    if (!panel.btnLingQu) return;
    // The same button serves gifts and goods, and `onShenMiDetailCollectClick` leaves it grey, so
    // it is made usable again here.
    panel.btnLingQu->setGrayed(false);
    panel.btnLingQu->setTouchable(true);
    // The id is captured by value, as the record is the caller's local copy and is gone by the
    // time of the tap.
    bindClick(panel.btnLingQu, [this, giftId = record.exGift->giftID] { collectLiBao(giftId); });
}

void RechargeView::fillShenMiGoods(const ShenMiShangPin& record) {
    const ShangPinUI& panel = m_shenMiPanel;
    const QvGoodItem& goods = *record.goodItem;
    // A copy, since `fillItem` takes a good that it may change while the record is const.
    HistoryGood good = record.good;
    const GoodAttr& item = qvData->dicItem[goods.goodIndex];
    std::string name = good.GetGoodsName(goods.num);
    std::string picture = "Items/" + std::to_string(item.image_id) + ".png";
    if (const NewPayGift* offer = payGiftOf(record)) {
        if (!offer->giftName.empty()) name = offer->giftName;
        picture = isPlainName(offer->imgName) && engine::FileUtils::isFileExist(offer->imgName) ? offer->imgName
                                                                                                : kGiftPicture;
        panel.fillPayGift(*offer);
    } else {
        panel.fillItem(good, false);
    }
    // Written after the fill, for both kinds of goods: `fillPayGift` and `fillItem` leave the
    // name, the picture and the button page to the tab.
    write(panel.textShangPinMing, name);
    if (panel.loadTuPian) panel.loadTuPian->setURL(getItemPath(picture));
    setPage(panel.ctrlBtnType, record.btnType);
    // Goods already bought match neither branch: their button page is set, and no tap is bound.
    if (record.btnType == ShenMiShangPin::kBuy || record.btnType == 0) {
        write(panel.textJiaGe, std::to_string(wholeYuan(record.price)));
        // `goods` refers to the catalogue's entry, not to the local record, so it still holds
        // after this method returns; the price and the name are copied.
        bindClick(panel.btnGouMai, [this, &goods, price = record.price, name] {
            startPay(goods, price, 0, "", {.name = name});
            getShenMiData();
        });
    } else if (record.btnType == ShenMiShangPin::kCollect && panel.btnLingQu) {
        panel.btnLingQu->setGrayed(false);
        panel.btnLingQu->setTouchable(true);
        bindSilentClick(panel.btnLingQu, [this, &goods] { onShenMiDetailCollectClick(goods); });
    }
}

void RechargeView::onShenMiDetailCollectClick(const QvGoodItem& goods) {
    // Greyed first, so that a second tap before the list returns grants nothing.
    m_shenMiPanel.btnLingQu->setGrayed(true);
    m_shenMiPanel.btnLingQu->setTouchable(false);
    playClickSound();
    // `waitingOf` reads this count for gold packs, so one less here means one less waiting at the
    // next refresh.
    if (funConst->OpenTransactionOrder) ledger().DeleteYBTimes(goods.id, 1);
    // Read before `SaveGoodsReceiveNum` adds this receipt, so that the report carries the count
    // from before it: with 2 received earlier, it says 2 and not 3.
    const int before = KQDa::getGoodReceiveBeforeNum(goods.id);
    StatConfig::getInstance()->onUseBuy(goods.id, goods.num);
    // Gold packs skip the item effect; other goods take effect through it, `num` at a time.
    if (qvData->dicItem[goods.goodIndex].ueid != ItemKind::Gold)
        KQDa::GenerateGoodsEffect(goods.goodIndex, goods.num, 0);
    KQDa::SaveGoodsReceiveNum(goods.id, 1);
    KQDa::reportGoodsReceived(goods.goodIndex, goods.id, goods.num, before, "商城领取", true);
    // Asks for the list again, and its refresh counts what still waits without the one just
    // collected.
    getShenMiData();
}
