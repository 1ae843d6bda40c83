// The direct-buy packs (zhi gou li bao): the service's direct shop in place of the limited gifts, each pack with its
// limit in its period, the VIP level it needs and its end.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/shop/RechargeView.h"

namespace {

constexpr int kGoodsTask = 5;
constexpr int kAccepted = 1, kTooLittleMoney = -2;

/// The limit's label and the kind's, by "goodType"; a lifetime or timed limit by "life".
struct Kind {
    const char* prefix;
    const char* label;
};
constexpr Kind kLifetime{"终身仅限", "zhongshen"}, kTimed{"限时仅限", "xianshi"};
constexpr Kind kPeriods[] = {
    {"每日仅限", "meirixiangou"}, {"每周仅限", "meizhouxiangou"}, {"每月仅限", "meiyuexiangou"}};
enum GoodType { kLifeOrTimed = 1, kDaily = 2, kMonthly = 4 };

const Kind* kindOf(int goodType, bool life) {
    if (goodType == kLifeOrTimed) return life ? &kLifetime : &kTimed;
    if (goodType >= kDaily && goodType <= kMonthly) return &kPeriods[goodType - kDaily];
    return nullptr;
}

void setPage(widgets::Widget* widget, const char* controller, int page) {
    auto* component = dynamic_cast<ui::Component*>(widget);
    if (component && component->getController(controller)) component->setPage(controller, page);
}

void write(widgets::Widget* parent, const char* name, const std::string& text) {
    if (widgets::Widget* part = parent ? parent->getChild(name) : nullptr) part->setText(text);
}

/// The limited-offer row of a pack: the last of its key.
const PurchaseLimitGift* rowOf(int key) {
    const PurchaseLimitGift* found = nullptr;
    for (const PurchaseLimitGift& row : qvData->goodChargeLimit)
        if (row.id == key) found = &row;
    return found;
}

/// In fen: 0 for a pack that no row names; one whose row's charge the catalogue lacks is priced as the mystery bag
/// prices its own, and cannot be bought.
int priceOf(int key) {
    const PurchaseLimitGift* row = rowOf(key);
    if (!row) return 0;
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(row->charge_id);
    return charge ? charge->price : ShenMiShangPin::kUnknownPrice;
}

std::string pictureOf(const ZhiGouShangPin& pack) {
    return RechargeView::getItemPath(isPlainName(pack.icon) ? "Custom/" + pack.icon + ".png" : "");
}

std::string vipLock(int vip) {
    return "VIP" + std::to_string(vip) + LL("解锁");
}

/// The card's limit and button for a pack of which `taken` of its `times` are spent in its period.
void setLimit(ZhiGouShangPin& pack, int times, int taken) {
    const int left = times - taken;
    if (const Kind* kind = kindOf(pack.goodType, pack.life))
        pack.limitText = fmt::format("{} {}/{}{}", LL(kind->prefix), left, times, LL("次"));
    pack.btnType = pack.vip > qvData->vipLv ? ZhiGouShangPin::kVipLocked
                   : pack.receiveNum > 0    ? ZhiGouShangPin::kCollect
                   : left == 0              ? ZhiGouShangPin::kSoldOut
                                            : ZhiGouShangPin::kBuy;
}

}  // namespace

void RechargeView::getZhiGouData(int read) {
    m_xianGouPanel.hide();
    // Without a login nothing goes: where the network kept the login from the service, the tab has no gift, and says
    // why.
    if (!HttpManager::getInstance()->postJsonNew(
            funConst->url(Endpoint::GetActDirectShop), nlohmann::json::object(),
            [read](const ServiceReply& reply) { onZhiGouDataReply(reply, read); }) &&
        !online::serviceWasReached())
        online::sayUnreachable();
}

void RechargeView::onZhiGouDataReply(const ServiceReply& reply, int read) {
    // The shop reads the list as it opens, for the tab's badge, and its tab again: an answer to a read that a later one
    // has taken the place of tells nothing, neither its list nor its failure, which the later read's answer decides;
    // and a list that did not come is told, by the one rule, only where the tab shows, whose cards it lacks.
    RechargeView* shop = current();
    if (shop && read != shop->m_xianGouReads) return;
    if (reply.code() == kTooLittleMoney) return GlobalPrompt::showGlobalPrompt("货币不足！");
    if (reply.code() != kAccepted) {
        if (!shop || shop->shopType() == kXianGou) online::sayNotGranted(reply);
        return;
    }
    const nlohmann::json& directShop = js::member(js::member(reply.body(), "message"), "directShop");
    zhiGouAid = js::getInt(directShop, "aid");
    if (!shop) return;
    shop->refreshZhiGouLiBao(directShop);
    RedDots::getInstance()->refreshSingleDot(shop->m_dotXianGouLiBao);
}

void RechargeView::refreshZhiGouLiBao(const nlohmann::json& directShop) {
    m_zhiGouGoods.clear();
    m_dotCountXianGou = 0;
    for (const nlohmann::json& item : js::getArray(directShop, "showShopList")) {
        ZhiGouShangPin pack{.sort = js::getInt(item, "sort"),
                            .name = js::getString(item, "str"),
                            .icon = js::getString(item, "icon"),
                            .objectId = js::getString(item, "objectId"),
                            .price = wholeYuan(priceOf(js::getInt(item, "key"))),
                            .vip = js::getInt(item, "vip"),
                            .key = js::getInt(item, "key"),
                            .goodType = js::getInt(item, "goodType"),
                            .life = js::getBool(item, "life"),
                            .endTime = static_cast<int64_t>(js::getDouble(item, "endTimeStamp") / 1000.0),
                            .receiveNum = KQDa::getGoodsReceiveNum(js::getInt(item, "gold_id"))};
        setLimit(pack, js::getInt(item, "times"), js::getInt(item, "extimes"));
        for (const nlohmann::json& goods : js::getArray(item, "goods"))
            pack.goods.push_back({js::getInt(goods, "gid"), js::getInt(goods, "num")});
        if (pack.receiveNum > 0) m_dotCountXianGou += pack.receiveNum;
        m_zhiGouGoods.push_back(std::move(pack));
    }
    if (current() != this || !m_listXianGou) return;
    m_listXianGou->setNumItems(cardRowsFor(static_cast<int>(m_zhiGouGoods.size())));
    m_listXianGou->refreshVirtualList();
}

void RechargeView::showZhiGouLimit(int key, int times, int taken) {
    for (size_t index = 0; index < m_zhiGouGoods.size(); ++index) {
        if (m_zhiGouGoods[index].key != key) continue;
        setLimit(m_zhiGouGoods[index], times, taken);
        if (m_listXianGou) m_listXianGou->refreshVirtualList();
        // The pack's detail, where it shows, loses its Buy as its card does.
        if (m_xianGouPanel.root && m_xianGouPanel.root->isVisible() && m_shownXianGou == static_cast<int>(index))
            loadZhiGouLiBaoShangPinXiangQing(static_cast<int>(index));
    }
}

void RechargeView::loadZhiGouLiBaoList(int row, widgets::Widget* item) {
    const CardChoice choice{m_selXianGouCell, m_selXianGouRow, m_selXianGouCol, xianGouNeedReset, m_xianGouPanel};
    drawCardRow(
        item, row, static_cast<int>(m_zhiGouGoods.size()), choice,
        [this](int index) { loadZhiGouLiBaoShangPinXiangQing(index); },
        [this](ui::Component* card, int index) {
            const ZhiGouShangPin& pack = m_zhiGouGoods[index];
            write(card, "text_shangPinMing", pack.name);
            if (auto* loader = card->getChild<ui::Loader>("load_tuPian")) loader->setURL(pictureOf(pack));
            setPage(card, "ctrl_shengYuShuLiang", 0);
            setPage(card, "ctrl_reMai", 0);
            setPage(card, "ctrl_xianGou", 1);
            write(card, "text_xianGou", pack.limitText);
            setPage(card, "ctrl_fenLei", 1);
            if (const Kind* kind = kindOf(pack.goodType, pack.life)) write(card, "text_biaoQian", LL(kind->label));
            setPage(card, "ctrl_btnType", pack.btnType);
            write(card, "btn_vip", vipLock(pack.vip));
            if (pack.btnType == ZhiGouShangPin::kBuy) write(card, "text_jiaGe", fmt::format("{}", pack.price));
            return pack.receiveNum > 0;
        });
}

void RechargeView::loadZhiGouLiBaoShangPinXiangQing(int index) {
    if (index < 0 || index >= static_cast<int>(m_zhiGouGoods.size())) return;
    if (m_btnKanBan) m_btnKanBan->setVisible(false);
    m_shownXianGou = index;
    const ZhiGouShangPin pack = m_zhiGouGoods[index];
    const ShangPinUI& panel = m_xianGouPanel;
    if (panel.textShangPinMing) panel.textShangPinMing->setText(pack.name);
    // The pack's own description, as its offer gives it, never what the card chosen before left there.
    if (panel.textMiaoShuShuXing) {
        const auto offer = qvData->payGifts.find(pack.key);
        panel.textMiaoShuShuXing->setText(offer != qvData->payGifts.end() ? offer->second.giftInfo : "");
    }
    if (panel.loadTuPian) panel.loadTuPian->setURL(pictureOf(pack));
    if (panel.ctrlGiftDetail) {
        panel.ctrlGiftDetail->setSelectedIndex(1);
        bindClick(panel.btnGiftDetail,
                  [goods = pack.goods] { CommonPopScreen::getInstance()->updateGiftDetail(goods); });
    }
    if (panel.ctrlInfoType) panel.ctrlInfoType->setSelectedIndex(1);
    if (panel.listBtns) panel.listBtns->setVisible(false);
    if (panel.ctrlDengJi) panel.ctrlDengJi->setSelectedIndex(0);
    if (panel.textRestTime) {
        panel.textRestTime->setVisible(!pack.life);
        if (!pack.life)
            panel.textRestTime->setText(checkedFormat(LL("zhigoushengyushijian"), initCountDown(pack.endTime)));
    }
    for (widgets::Widget* text : {panel.textN1, panel.textN2})
        if (text) text->setText("");
    if (panel.ctrlBtnType) panel.ctrlBtnType->setSelectedIndex(pack.btnType);
    if (pack.btnType == ZhiGouShangPin::kVipLocked) {
        write(panel.btnN22, "text_jiaGe", vipLock(pack.vip));
    } else if (pack.btnType == ZhiGouShangPin::kBuy) {
        const int priceFen = priceOf(pack.key);
        if (panel.textJiaGe) panel.textJiaGe->setText(std::to_string(wholeYuan(priceFen)));
        if (priceFen == ShenMiShangPin::kUnknownPrice) {
            if (panel.btnGouMai) panel.btnGouMai->removeClickListener(this);
            return panel.show();
        }
        bindClick(panel.btnGouMai, [this, key = pack.key, priceFen, objectId = pack.objectId] {
            // A pack whose goods the catalogue lacks cannot be paid for.
            const QvGoodItem* goods = qvData->gamePay->getGoodChargeLimit()->getGoodItemById(key);
            if (!goods) return GlobalPrompt::showGlobalPrompt(LL("shujucuowu"));
            startPay(*goods, priceFen, zhiGouAid, objectId);
        });
    } else if (pack.btnType == ZhiGouShangPin::kCollect) {
        bindClick(panel.btnLingQu, [this, pack] { onZhiGouDetailCollectClick(pack); });
    }
    panel.show();
}

void RechargeView::onZhiGouDetailCollectClick(const ZhiGouShangPin& pack) {
    // A pack that the limited-offer table does not know has nothing to grant.
    const PurchaseLimitGift* row = rowOf(pack.key);
    if (!row) return GlobalPrompt::showGlobalPrompt(LL("shujucuowu"));
    if (m_xianGouPanel.ctrlBtnType) m_xianGouPanel.ctrlBtnType->setSelectedIndex(ShenMiShangPin::kBought);
    KQDa::GenerateGoodsEffect(row->good_id, row->num, 0);
    KQDa::SaveGoodsReceiveNum(pack.key, 1);
    qvData->saveTaskProgressByType(kGoodsTask, row->good_id, row->num, 0, true);
    // Unlike the shop's other collects, this one reports 0 before the collect and no count after it.
    analytics::post("item_changed", {{"good_id", row->good_id + 1},
                                     {"gold_id", pack.key},
                                     {"change_type", LL("huoqu")},
                                     {"change_num", row->num},
                                     {"change_before", 0},
                                     {"change_reason", pack.limitText},
                                     {"good_name", row->name}});
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    getXianGouData();
}
