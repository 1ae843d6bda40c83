/*
 * Runs the recharge screen: its three tabs, their red dots, the gold label, the waiting overlay
 * and the mascot's talk. The init method hooks up payment results, opens the screen hidden and
 * lets loadResource find the widgets, after which show(true) reveals it. A tap on a tab goes to
 * switchTab, which hides the other tabs' panels, reloads data where needed and only then records
 * the new type in m_shopType. Badges and the overlay are attached outside the view, so close has
 * to detach them before the base class closes the popup.
 */
#include "ui/shop/RechargeView.h"
#include "pay/Purse.h"
#include "ui/shop/GoodsCollect.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "net/PaymentReports.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"

namespace {

constexpr const char* kMissingItem = "MissingDefaults/Items/item.png";
/// The talk lines of this screen in the mascot table.
constexpr int kRechargeTalk = 2;
/// Pages of "ctrl_talk".
constexpr int kNoBubble = 0, kLeftBubble = 1, kRightBubble = 2;
constexpr int kLeftPath = 1;
/// The overlay lies over everything else of the game.
constexpr int kWaitOrder = 999999;

void setPage(ui::Component* component, const char* controller, int page) {
    if (component && component->getController(controller)) component->setPage(controller, page);
}

/// The tab buttons' rows: what a switch to each tab reloads, and the mascot's tab in the talk table.
struct Tab {
    const char* button;
    int talkTab;
};
// Rows stand in the order of the shop types, because bindTabs and switchTab index this table by
// type.
constexpr Tab kTabs[] = {{"btn_shenMiKouDai", 1}, {"btn_xianGouLiBao", 2}, {"btn_yueKa", 3}};

}  // namespace

bool RechargeView::init() {
    // Fills only hooks that are still empty, so opening the shop again leaves them as they are.
    listenForPayResults();
    m_view = openComponent("ChongZhiUI", "view_chongZhiUI", {.zOrder = ORDER_CONFIRM, .backKey = false});
    show(false);
    loadResource();
    // Asked in the next tick, so that the frame shows without waiting for the service.
    scheduleOnce([](float) { qvData->getGamePayGiftInfo(); }, 0, "payGifts");
    return true;
}

void RechargeView::loadResource() {
    m_waitView = ui::createObject("CommonUI", "view_wait");
    if (m_waitView) {
        ui::Root* overlay = ui::Root::create(mainScene(), kWaitOrder);
        // Stops a click on the overlay from travelling further while the waiting view is up.
        overlay->addClickListener([](ui::Event& event) { event.stopPropagation(); });
        overlay->present(m_waitView.get());
        m_waitView->setVisible(false);
    }
    m_viewShenMiKouDai = dynamic_cast<ui::Component*>(m_view->getChild("view_shenMiKouDai"));
    m_viewXianGouLiBao = dynamic_cast<ui::Component*>(m_view->getChild("view_xianGouLiBao"));
    m_ctrlShopType = m_view->getController("ctrl_shopType");
    constexpr std::pair<const char*, const char*> kGrounds[] = {
        {"load_bg", "MissingDefaults/Recharge/bg_1.png"},
        {"load_zhuoMian", "MissingDefaults/Recharge/bg_8.png"},
        {"load_chuChuang", "MissingDefaults/Recharge/bg_6.png"}};
    for (const auto& [name, picture] : kGrounds)
        if (auto* loader = m_view->getChild<ui::Loader>(name)) loader->setURL(picture);
    m_ctrlTalk = m_view->getController("ctrl_talk");
    // Needs m_ctrlTalk from the line above; without a controller setTalkUI returns and changes
    // nothing.
    setTalkUI(kNoBubble);
    m_listShopType = m_view->getChild<ui::List>("list_shangChengLeiXing");
    m_btnKanBan = m_view->getChild("btn_kanBan");
    m_btnYiJianLingQu = m_view->getChild("btn_yiJianLingQu");

    const auto tabButton = [this](const char* name) {
        return m_listShopType ? m_listShopType->getChild(name) : nullptr;
    };
    addBadge(m_dotShenMiKouDai, "shenmikoudai", tabButton("btn_shenMiKouDai"), m_dotCountShenMi);
    addBadge(m_dotXianGouLiBao, "xiangoulibao", tabButton("btn_xianGouLiBao"), m_dotCountXianGou);
    m_btnYueKa = tabButton("btn_yueKa");
    m_btnYueKaQuanBuLingQu = m_view->getChild("btn_yueKaQuanBuLingQu");
    // Its counter stays at 0: the cards show their own dots.
    addBadge(m_dotYueKa, "yueka", m_btnYueKa, m_dotCountYueKa);
    setRechargeShopType(kShenMi);
    if (auto* gold = dynamic_cast<ui::Component*>(m_view->getChild("view_yuanBaoShu")))
        m_textYuanBaoShu = gold->getChild("text_yuanBaoShu");
    setPage(m_view, "ctrl_yueKaGouMaiErJi", 0);
    loadShenMiKouDaiResource();
    loadXianGouLiBaoResource();
    // The month-card tab is hidden first and checkYueKaExist runs after it; in the reverse order
    // the tab would end up hidden whatever the check did.
    if (m_btnYueKa) m_btnYueKa->setVisible(false);
    checkYueKaExist();
    loadYueKaResource();
    setBtnClickEvent();
    loudKanBanTalk(kRechargeTalk, 1);
}

void RechargeView::addBadge(RedDotNode*& node, const char* name, widgets::Widget* button, const int& counter) {
    node = RedDotNode::create(name);
    node->setUI(button);
    // Captures the counter by reference, so each recalculation reads the member's current value.
    // The dot only tells whether something waits: a counter of 3 gives the same result as 1. As
    // the reference points into the screen, close must clear this function.
    node->setCalculateFunc([&counter]() -> RedDotData {
        if (counter > 0) return {eRedDotNormal, 1};
        return {};
    });
    RedDots::getInstance()->addDotNodeToParentByTag(node, eDotChongzhi);
}

void RechargeView::show(bool on) {
    if (current() != this || !m_view) return;
    m_view->setVisible(on);
    on ? fgui.take() : fgui.release();
    if (on) payment_reports::resend();
}

void RechargeView::close() {
    // Both parent dots are refreshed while the badges still have their widgets and functions,
    // which the loop below takes away.
    RedDots::getInstance()->refreshSingleDotByTag(eDotChongzhi);
    RedDots::getInstance()->refreshSingleDotByTag(eDotShangcheng);
    // The badge lives on in the tree; it must not reach this screen's widgets any more.
    for (RedDotNode* badge : {m_dotShenMiKouDai, m_dotXianGouLiBao, m_dotYueKa}) {
        if (!badge) continue;
        badge->setUI(nullptr);
        badge->setCalculateFunc({});
    }
    // Cleared because setGoldNum tests this pointer before it writes the label.
    m_textYuanBaoShu = nullptr;
    fgui.release();
    // The overlay is a child of the main scene, so closing the popup would leave it there.
    if (m_waitView && m_waitView->getParent()) m_waitView->getParent()->removeFromParent();
    // Comes after the last use of a member; the line that follows needs nothing from this object.
    SinglePopup::close();
    MenuBarController_yv::getInstance()->dealUIStack();
}

void RechargeView::setRechargeShopType(int type) {
    m_shopType = type;
    if (m_listShopType) m_listShopType->setSelectedIndex(type);
    // A controller without pages has no index to select.
    if (m_ctrlShopType && m_ctrlShopType->getPageCount() > 0) m_ctrlShopType->setSelectedIndex(type);
}

void RechargeView::showWaiting(bool on) {
    if (!m_waitView) return;
    m_waitView->setVisible(on);
    if (auto* spinner = dynamic_cast<ui::MovieClip*>(m_waitView->getChild("n2"))) spinner->setPlaying(true);
}

void RechargeView::setGoldNum() {
    // Captures nothing of the screen, so a reply that arrives after closing can still update the
    // stored gold.
    const auto onReply = [](const ServiceReply& reply) {
        if (reply.code() <= 0 || js::getInt(reply.body(), "status", 0) != 1) return;
        // A missing goldNum reads as -1 and is dropped below, whereas a true balance of 0 is
        // stored.
        const int gold = js::getInt(js::member(reply.body(), "message"), "goldNum", -1);
        if (gold >= 0) history->SetGold(gold);
    };
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetUserGoldNum), {}, onReply);
    // Shows the amount known now, without waiting for the reply.
    if (current() == this && m_view && m_textYuanBaoShu) m_textYuanBaoShu->setText(purse::goldText());
}

void RechargeView::setBtnClickEvent() {
    bindSilentClick(m_view->getChild("btn_fanHui"), [this] { close(); });
    if (m_btnYiJianLingQu) {
        // The answer is taken once, at binding time, so this method has to run again when the owed
        // goods change, as collectAllGoods does on its reply.
        const bool waits = checkCollect();
        setPage(dynamic_cast<ui::Component*>(m_btnYiJianLingQu), "ctrl_state", waits ? 0 : 1);
        if (waits)
            bindClick(m_btnYiJianLingQu, [this] { collectAllGoods(); });
        else
            bindSilentClick(m_btnYiJianLingQu, [] { goods_collect::collectOwed(); });
    }
    if (m_btnYueKaQuanBuLingQu) bindClick(m_btnYueKaQuanBuLingQu, [this] { collectAllYueKaGifts(); });
    bindTabs();
}

void RechargeView::bindTabs() {
    if (!m_listShopType) return;
    for (int type = kShenMi; type <= kYueKa; ++type) {
        widgets::Widget* button = m_listShopType->getChild(kTabs[type].button);
        if (button) bindClick(button, [this, type] { switchTab(type); });
    }
}

void RechargeView::switchTab(int type) {
    // The other tab's chosen card loses its highlight, and its panel hides.
    ui::Component* other = type == kShenMi ? m_selXianGouCell : m_selShenMiCell;
    if (other && other->getController("button")) other->setPage("button", 0);
    if (type != kXianGou) m_xianGouPanel.hide();
    if (type != kShenMi) m_shenMiPanel.hide();
    if (type != kYueKa && m_yueKaDetail) m_yueKaDetail->setVisible(false);
    // Month cards reload on every tap of their tab; the other two reload only when the tap really
    // changes the tab.
    if (type == kYueKa) {
        m_selYueKaId = -1;
        getYueKaData();
    }
    if (m_shopType != type && type == kShenMi) {
        shenMiNeedReset = true;
        m_shenMiPanel.hide();
        getShenMiData();
    }
    if (m_shopType != type && type == kXianGou) {
        xianGouNeedReset = true;
        m_xianGouPanel.hide();
        getXianGouData();
    }
    // Stays behind the comparisons above: they need the old m_shopType to see that the tab has
    // changed.
    setRechargeShopType(type);
    loudKanBanTalk(kRechargeTalk, kTabs[type].talkTab);
}

// ---- The mascot's talk

void RechargeView::loudKanBanTalk(int, int tab) {
    // Starts the new tab at its first line, since the old index could lie beyond a shorter list.
    kanBanTalkIndex = 0;
    if (qvData->kanbanTalk.empty()) return;
    const auto type = qvData->kanbanTalk.find(kRechargeTalk);
    // When the screen has no lines, this holds a default iterator that must not be used; the
    // condition below tests the type first and so never reaches it.
    const auto lines = type == qvData->kanbanTalk.end() ? decltype(type->second.end()){} : type->second.find(tab);
    if (type == qvData->kanbanTalk.end() || lines == type->second.end() || lines->second.empty())
        return setTalkUI(kNoBubble);
    if (m_btnKanBan) m_btnKanBan->setVisible(true);
    setTalkText(lines->second.front());
    // The lines are copied into the handler, which keeps them valid if the table is reloaded. Each
    // tap moves one line on and wraps at the end: with three lines the index runs 0, 1, 2, 0.
    bindSilentClick(m_btnKanBan, [this, talk = lines->second] {
        if (++kanBanTalkIndex >= static_cast<int>(talk.size())) kanBanTalkIndex = 0;
        setTalkText(talk[kanBanTalkIndex]);
    });
}

void RechargeView::setTalkUI(int page) {
    if (!m_ctrlTalk) return;
    // A page outside the controller's range falls back to no bubble.
    m_ctrlTalk->setSelectedIndex(page >= 0 && page < m_ctrlTalk->getPageCount() ? page : kNoBubble);
    const int shown = m_ctrlTalk->getSelectedIndex();
    // Points m_talkText at the text of the bubble that shows; with no bubble it keeps its previous
    // value.
    if (shown == kLeftBubble) m_talkText = m_view->getChild("text_zuo");
    if (shown == kRightBubble) m_talkText = m_view->getChild("text_you");
}

void RechargeView::setTalkText(const KanBanTalk& line) {
    // Must run before the text is set, because it chooses which text object receives the line. Any
    // path other than 1 goes to the right bubble.
    setTalkUI(line.path == kLeftPath ? kLeftBubble : kRightBubble);
    if (m_talkText && !line.content.empty()) m_talkText->setText(line.content);
}

std::string RechargeView::initCountDown(long endTime) {
    // The end time is in seconds, and the rest turns negative once it has passed. With 93784
    // seconds left the parts are 1 day, 02 hours and 03 minutes; the remaining 4 seconds are not
    // shown.
    const long left = endTime - static_cast<long>(engine::Clock::nowSeconds());
    const TimeSpan span = splitSeconds(left);
    const long days = static_cast<long>(span.days), hours = static_cast<long>(span.hours),
               minutes = static_cast<long>(span.minutes);
    // Hours and minutes have two digits at least, after the sign of an end that has passed.
    const auto twoDigits = [](long value) {
        // The sign is written apart because a width of two would count it as a digit: -5 becomes
        // -05, not -5.
        return fmt::format("{}{:02}", value < 0 ? "-" : "", value < 0 ? -value : value);
    };
    return std::to_string(days) + LL("天") + twoDigits(hours) + LL("时") + twoDigits(minutes) + LL("分");
}

std::string RechargeView::getItemPath(const std::string& path) {
    // An empty path and a path without a file both give the placeholder picture, so callers always
    // get a path to load.
    return path.empty() || !engine::FileUtils::isFileExist(path) ? kMissingItem : path;
}
