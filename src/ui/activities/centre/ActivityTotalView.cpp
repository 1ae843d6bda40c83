// ActivityTotalView: the frame, the tabs and their badges, the notice board, the gold and the text popup.

#include "ui/activities/ActivityTotalView.h"

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "net/StatConfig.h"
#include "pay/Purse.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/input/Events.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/activities/welfare/ActivityWelfareModel.h"
#include "ui/common/RedDots.h"

namespace {

// Opening loads the packages and the component, resets the per-visit state, hangs the badges on
// the tab bar and then has each panel fill itself, several of them from replies that arrive later.
// A panel with nothing to offer may take its tab off the bar, so tabs keep their page number apart
// from their position. The badge nodes read counts held in this view, and close() cuts them loose
// again. The gold is drawn from the local state first and once more when the service has answered.
// rootComponent is null while the centre is closed, and drawing methods test it.
constexpr const char* kPackage = "HuoDongUI";
constexpr const char* kFundRefresh = "AcFund_refresh";
// An upper bound: the loop over the tabs also stops at the number of buttons that the bar really
// has.
constexpr int kTabs = 7;
/// The page of the daily recharges.
constexpr int kDailyPage = 4;
// A reply with this code carries no gold to take over; onGoldPanelReply stops there, after the
// version has been handled.
constexpr int kNoGoldShown = 0;
constexpr int kVisitorAccount = 99, kPhoneAccount = 100;  ///< The stored account's kind.

}  // namespace

// The counts are cleared before the resources load, because the badges created on the way
// calculate from them.
bool ActivityTotalView::init() {
    welfareModel = ActivityWelfareModel::getInstance();
    accumulatedRechargeRedCount = dayRechargeRedCount = vipRebateRedCount = communityRedCount = 0;
    loadResource();
    return true;
}

void ActivityTotalView::loadResource() {
    ui::addPackage("fgui/CommonUI");
    ui::addPackage("fgui/" + std::string(kPackage));
    rootComponent = openComponent(kPackage, "view_huoDongUI", {.zOrder = ORDER_SCREEN});
    part("n0")->setIcon("fgui/bg_1.png");
    part("n1")->setIcon("fgui/bg_3.png");
    part("n18")->setIcon("fgui/bg_6.png");
    bind(part("n4"), [this] { close(); });
    // The listener receives one shared UI event whose user data is another event; the inner one's
    // name tells what happened. Only the fund refresh concerns this view.
    uiDataListener = engine::EventDispatcher::getInstance()->addCustomEventListener(
        online::kUiEvent, lifetime.guard([this](engine::EventCustom* event) {
            const auto* what = static_cast<engine::EventCustom*>(event->getUserData());
            if (!what || what->getEventName() != kFundRefresh) return;
            updateAcTotalList();
            updateAcFundPanel();
        }));
    turntable.spinRemainder = 0;
    // Read once per opening: the accumulated recharge compares this moment, not the current one,
    // with the reward window. It has to be set before initListFromResponse starts the panels.
    openTime = engine::Clock::nowSeconds();
    // With -1 no activity is chosen yet, so the first one of the list is taken.
    payActivityId = dayPayActivityId = -1;
    isRequesting = false;
    // Makes the first tap on the daily page read its sums anew in this visit.
    daySumsRead = false;
    // Goods of rewards that an earlier answer never confirmed.
    owed_receipts::resend();
    money_purchase::checkKept();
    initListFromResponse();
}

// The order is fixed by the tab bar: listeners and badges are attached by index while the bar is
// still complete, and only then do the panels run, which may remove tabs.
void ActivityTotalView::initListFromResponse() {
    auto* pages = rootComponent->getController("c1");
    tabList = part<ui::List>("n2");
    for (int i = 0; i < kTabs && i < tabList->numChildren(); ++i) {
        ui::Object* tab = tabList->getChildAt<ui::Object>(i);
        // A panel may take an earlier tab off the bar: the tab keeps its page, the highlight follows the button.
        tab->removeClickListener(this);
        tab->addClickListener(
            [this, tab, pages, i](ui::Event&) {
                // The position is looked up at the tap. If the tab with index 3 has been removed,
                // the one created as 5 now sits at 4: the highlight goes to 4 while the page stays
                // 5.
                tabList->setSelectedIndex(tabList->getChildIndex(tab));
                if (pages) pages->setSelectedIndex(i);
                if (i == kDailyPage) readDaySumsIfUnread();
            },
            this);
    }
    addTabDot(3, "huodongleichong", &ActivityTotalView::calcAccumulatedRechargeDot, dots.accumulatedRecharge);
    addTabDot(kDailyPage, "huodonglianchong", &ActivityTotalView::calcDayRechargeDot, dots.dayRecharge);
    addTabDot(5, "huodongxiaofeifanli", &ActivityTotalView::calcVipRebateDot, dots.vipRebate);
    addTabDot(6, "huodongshequ", &ActivityTotalView::calcCommunityDot, dots.community);
    tabList->setSelectedIndex(0);

    updateNoticePanel();
    initAcFundPanel();
    updateLuckyTurntablePanel();
    updateAccumulatedRechargePanel();
    updateDayRechargePanel();
    updateUserVipPanel();
    updateShequPanel();
    updateCurrencyPanel();
}

// `node` refers to the member in `dots`, so the view can later refresh, detach or drop the badge.
// The calculation calls the given member function on this view, which is why close() has to clear
// it.
void ActivityTotalView::addTabDot(int index, const char* name, RedDotData (ActivityTotalView::*count)() const,
                                  RedDotNode*& node) {
    node = RedDotNode::create(name);
    node->setUI(tabList->getChildAt<ui::Object>(index));
    node->setCalculateFunc([this, count] { return (this->*count)(); });
    RedDots::getInstance()->addDotNodeToParentByTag(node, eDotHuodong);
}

void ActivityTotalView::close() {
    if (rootComponent) rootComponent->removeFromParent();
    // Cleared at once, so that replies still under way find no component to draw on.
    rootComponent = nullptr;
    engine::EventDispatcher::getInstance()->removeEventListener(uiDataListener);
    uiDataListener = nullptr;
    // The badges' functions hold the centre: the tree keeps its counts only.
    for (RedDotNode* node : {dots.accumulatedRecharge, dots.dayRecharge, dots.vipRebate, dots.community})
        if (node) node->setCalculateFunc({});
    // Emptied only after the loop, which still needs the nodes. From here on a null entry tells
    // the panels that there is no badge to refresh.
    dots = {};
    closeRewardLayer();
    SinglePopup::close();
    online::postUiEvent("dot_huodong");
}

// Tells the caller whether there was an open centre to close.
bool ActivityTotalView::popView() {
    if (!isOpen()) return false;
    close();
    return true;
}

// Removing a button shifts the positions of those behind it. A name that is no longer on the bar
// changes nothing, so a repeated call does no harm.
void ActivityTotalView::removeTab(const char* button) {
    if (!tabList) return;
    if (ui::Object* tab = tabList->getChild(button)) tabList->removeChild(tab);
}

// Takes the node by reference and sets it to null, so a later reply neither refreshes nor detaches
// it a second time.
void ActivityTotalView::removeTabAndDot(const char* button, RedDotNode*& dot) {
    removeTab(button);
    if (!dot) return;
    if (RedDotNode* parent = dot->getParent()) parent->removeChild(dot);
    dot = nullptr;
}

// The old listener is removed first, because widgets are bound again on redraws and come back from
// pools; otherwise one tap would run several actions. `this` is the tag under which the listener
// is added and found.
void ActivityTotalView::bind(ui::Object* object, std::function<void()> action, bool sound) {
    if (!object) return;
    object->removeClickListener(this);
    object->addClickListener(
        [sound, action = std::move(action)](ui::Event&) {
            if (sound) playClickSound();
            action();
        },
        this);
}

// The flag is read at the tap, not at binding, so one button can be blocked during a request and
// work again after it. The sound is off here: the action plays its own, and a blocked tap stays
// silent.
void ActivityTotalView::bindGuarded(ui::Object* object, std::function<void()> action) {
    bind(
        object,
        [this, action = std::move(action)] {
            if (!isRequesting) action();
        },
        false);
}

// Notices

void ActivityTotalView::updateNoticePanel() {
    updateNotice(0);
}

void ActivityTotalView::updateNotice(int index) {
    // `index` must be a row of the notice table. The starting 0 needs no check of its own, since
    // an empty table returns before the row is read.
    if (!rootComponent) return;
    ui::Object* panel = part("n10");
    auto* list = ui::require<ui::List>(panel, "n17");
    const Table<Notice>& notices = qvData->dicGonggao;
    list->removeChildrenToPool();
    // One placeholder entry and its text stand in for the missing notices, so that the panel does
    // not keep the contents of the package.
    if (notices.empty()) {
        ui::Object* item = list->addItemFromPool();
        for (const char* label : {"n6", "n7"}) ui::require(item, label)->setText(LL("gonggao"));
        list->setSelectedIndex(0);
        ui::require(panel, "n1/n0")->setText(LL("zanwugonggao"));
        ui::require(panel, "n1/n2/n0")->setText(LL("zanwugonggao"));
        return;
    }
    for (int i = 0; i < notices.size(); ++i) {
        ui::Object* item = list->addItemFromPool();
        for (const char* label : {"n6", "n7"}) ui::require(item, label)->setText(notices[i].tag_name);
        bind(
            item,
            [this, index, i] {
                // The handler knows the index it was drawn with. Another entry redraws the whole
                // panel, which binds the entries afresh with the new index.
                if (i == index) return;
                playClickSound();
                updateNotice(i);
            },
            false);
    }
    list->setSelectedIndex(index);
    const Notice& notice = notices[index];
    ui::require(panel, "n1/n0")->setText(notice.title);
    ui::require(panel, "n1/n2/n0")->setText(notice.info);
    // The table names the pictures: one that would leave its folder, or is missing, keeps the package's own.
    const auto showBack = [panel](const char* loader, const std::string& name) {
        const std::string path = "img/GongGaoBg/" + name;
        if (isPlainName(name) && engine::FileUtils::isFileExist(path)) ui::require(panel, loader)->setIcon(path);
    };
    showBack("title_back", notice.title_back);
    showBack("info_back", notice.info_back);
}

// Gold

void ActivityTotalView::updateCurrencyPanel() {
    if (!rootComponent) return;
    // The gold that the game read shows at once, and stays when the service does not answer.
    showGold();
    refreshGoldPanel();
}

// Asks the service for the player's account record. An absent StatConfig sends an empty account
// name, and the request still goes out.
void ActivityTotalView::refreshGoldPanel() {
    const StatConfig* client = StatConfig::getInstance();
    FormPost(Endpoint::Download, "refreshGoldPanel")
        .add("qvid", client ? client->getAccountName() : "")
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("token", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign()
        .send([alive = lifetime.watch(), this](const FormReply& reply) {
            // The ledger and the gold are the player's, also once the centre has closed.
            onGoldPanelReply(reply);
            if (!alive) return;
            // Without a peer the centre says so, and keeps the gold that the game read.
            online::heard(reply);
            // Comes after onGoldPanelReply, so it shows the gold that the reply has just stored.
            showGold();
        });
}

// Handles two separate things: the version of the pay record, then the gold. The version is saved
// even when the reply brings no gold.
void ActivityTotalView::onGoldPanelReply(const FormReply& reply) {
    if (!reply.parsed) return;
    // The stores are written only when something in them changes: the same bytes again would only cost the disk.
    const int version = js::getInt(reply.json, "ver", qvData->payRecordVer);
    if (version != qvData->payRecordVer) {
        qvData->payRecordVer = version;
        qvData->saveAccountInfo(qvData->accountLoggedIn ? kPhoneAccount : kVisitorAccount, qvData->payRecordVer,
                                qvData->playerToken, qvData->isUpFail);
    }
    if (reply.code() == kNoGoldShown) return;
    Json::Value info;
    QvAccountBuy* ledger = qvData->accountBuy.get();
    // "info" is a string that itself holds JSON, so it is parsed a second time and must turn out
    // to be an object.
    if (!ledger || !js::parse(js::getString(reply.json, "info"), info) || !info.isObject()) return;
    // Read into a copy first, so that a damaged record takes nothing away.
    QvAccountBuy checked = *ledger;
    if (!checked.ParseJson(info, true)) return;
    // Taken before the ledger changes, as the comparison below needs the former content.
    const Json::Value stored = ledger->SavePayRecJson();
    ledger->ParseJson(info, true);
    // The history's gold and its mirror follow the ledger before the comparison, so they are
    // brought into line even when the ledger itself is unchanged. The mirror is read back from the
    // history after the gold has been set.
    history->SetGold(ledger->GetGoldNum());
    history->var(Var::GoldMirror) = history->GetGold();
    if (ledger->SavePayRecJson() == stored) return;
    ledger->SavePayRecord(false);
    ledger->SavePayRecordLocal(ledger->GetGoldNum());
}

void ActivityTotalView::showGold() {
    if (rootComponent) part("n3/text_yuanBaoShu")->setText(purse::goldText());
}

// Badges

namespace {

// A count of 3 gives {1, 3}, one badge with its number; 0 gives the empty data, which counts for
// nothing in the tree.
RedDotData countDot(int count) {
    return count > 0 ? RedDotData{1, count} : RedDotData{};
}

}  // namespace

// Returns the count of the last redraw without computing anew, so whoever changes the count has to
// refresh the dot afterwards, as updateAccumulatedRechargeList does.
RedDotData ActivityTotalView::calcAccumulatedRechargeDot() const {
    return countDot(accumulatedRechargeRedCount);
}

RedDotData ActivityTotalView::calcDayRechargeDot() const {
    return countDot(dayRechargeRedCount);
}

RedDotData ActivityTotalView::calcVipRebateDot() const {
    return countDot(vipRebateRedCount);
}

RedDotData ActivityTotalView::calcCommunityDot() const {
    return countDot(communityRedCount);
}

// The text popup

void ActivityTotalView::updateInfoPanel(const std::string& text) {
    if (!rootComponent) return;
    ui::Object* panel = part("n12");
    panel->setVisible(true);
    ui::require(panel, "view_text/text_miaoShu")->setText(text);
    // The close button and infoBack share this one action. It only hides the panel, which stays
    // part of the component and is filled again for the next text.
    const auto close = [panel] { panel->setVisible(false); };
    bind(ui::require(panel, "btn_close"), close);
    infoBack.watch(panel, close);
}

std::string ActivityTotalView::dateFormat(int32_t time) {
    return KQDa::dateFormat(time);
}
