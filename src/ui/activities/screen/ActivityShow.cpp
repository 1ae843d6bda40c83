// ActivityViewImplement: opening and closing, the reset of each opening, the per-frame texts and the gold panel.

#include "app/Chess.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "pay/Purse.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"

namespace act = engine::act;

namespace {

constexpr float kSlideInSeconds = 0.6f, kSlideInPeriod = 0.5f, kSlideOutSeconds = 0.1f;
constexpr int kAccountNeedingLogin = 99, kLoggedInAccount = 100;
constexpr int kNoLedger = 0;

// Accepts null because teamBuyListView starts out as null.
void emptyList(widgets::ListView* list) {
    if (list) list->removeAllItems();
}

}  // namespace

// Closing empties the lists, cuts off pending replies and slides the panel out before hiding the
// view. Opening puts the panel back above the screen, resets the pages, picks a tab and slides it
// in. The per-frame update runs between the two.
void ActivityViewImplement::show(bool visible) {
    if (!visible) {
        maskLayer->setTouchEnabled(false);
        closeRewardTip();
        for (widgets::ListView* list :
             {discountListView.get(), tabListView, topUpListView.get(), dayPayListView.get(), dayNumListView.get(),
              teamBuyListView, personalAchievementListView.get(), globalAchievementListView.get(),
              globalRankListView.get(), creditsListView.get()})
            emptyList(list);
        // Rows are gone, so are the replies that would mark them.
        lifetime.reset();
        getUserPayActivityList();
        getUserDayPayActivityList();
        qvData->getCreditsExchangeListAndExchangeConditionList();
        // Also ends a slide-in that is still running, so its closing callbacks do not fire on a
        // screen that is going away.
        rootNode->stopAllActions();
        rootNode->runAction(act::sequence(
            {act::moveBy(kSlideOutSeconds, {0, visibleSize.height}), act::call([this] { setVisible(false); })}));
        playPanelSound(false);
        unscheduleUpdate();
        return;
    }
    visibleSize = ::visibleSize();
    maskLayer->setContentSize(visibleSize);
    const float panelHeight = rootNode->getContentSize().height;
    // Drops a slide-out still under way; its last step would otherwise hide the screen just
    // opened.
    rootNode->stopAllActions();
    // The slide is relative, so it needs this exact start. With a screen 720 high and a panel 600
    // high the centre starts at 1320 and moves by -(360 + 600), ending at 360, the middle.
    rootNode->setPosition(visibleSize.width * 0.5f, visibleSize.height + panelHeight);
    maskLayer->setTouchEnabled(true);
    openTime = engine::Clock::nowSeconds();
    // Has to come before the tab is chosen, since it hides the pages and would hide the chosen one
    // again. It also still reads the tab indexes left from the last opening.
    reload();
    updateTabBarNode();
    handleTabBarClickEvent(1, nullptr);
    setVisible(true);
    rootNode->runAction(act::sequence(
        {act::ease(engine::Ease::ElasticOut,
                   act::moveBy(kSlideInSeconds, {0, -(visibleSize.height * 0.5f + panelHeight)}), kSlideInPeriod),
         act::call([this] {
             if (signInDataCallback) signInDataCallback();
             if (publicNoticeCallback) publicNoticeCallback();
         })}));
    playPanelSound(true);
    scheduleUpdate();
}

void ActivityViewImplement::reload() {
    discountScrollPercent = 0;
    // -1 stands for no credits activity chosen yet.
    creditsActivityIndex = -1;
    achievementModel = std::make_unique<AchievementLists>();
    for (engine::Node* page :
         {achievementNode.get(), personalAchievementNode.get(), globalAchievementNode.get(), globalRankNode.get(),
          teamBuyNode.get(), topUpNode.get(), dayPayTopUpNode.get(), noticeNode.get(), luckyTableNode.get(),
          discountNode.get(), static_cast<engine::Node*>(countDownPanel), static_cast<engine::Node*>(drawEndedPanel),
          userVipNode.get()})
        page->setVisible(false);
    getLocalTeamBuyTime();
    // The bar of the last opening: its first activity tab, when that is an accumulated recharge.
    if (!tabActivityIndexes.empty() && payTabCount > 0) {
        // The id is stored before the sum is asked for, so that the call below finds it in place.
        // The check for an empty list guards front().
        payActivityId = js::getInt(js::at(payActivityList, tabActivityIndexes.front()), "payActivityID");
        gerUserActSumMoney();
    }
    getTeamBuyinfo();
}

void ActivityViewImplement::setDrawCost(engine::Node* button, const char* line, bool tenDraws) {
    if (auto* text = widgets::find<widgets::Text>(button, line)) text->setText(getDrawRequirementString(tenDraws));
}

// Works out the draw costs afresh on each call, so nothing has to announce that they changed. The
// wheel page and the result popup are handled separately, each while it shows.
void ActivityViewImplement::update(float) {
    if (luckyTableNode->isVisible()) {
        setDrawCost(drawOnceButton, "Text_button_turn1", false);
        setDrawCost(drawTenButton, "Text_button_turn10", true);
    }
    auto* result = widgets::find<widgets::Widget>(luckyTableNode, "FileNode_ZhuanPan_getItem/Panel_1");
    // The close button hides the popup node, not the panel inside it, so visibility is tested on
    // the parent.
    if (result && result->getParent()->isVisible()) {
        setDrawCost(widgets::find(result, "Button_turn1time"), "Text_button_turn1", false);
        setDrawCost(widgets::find(result, "Button_turn10times"), "Text_button_turn10", true);
    }
}

void ActivityViewImplement::refreshGoldPanel() {
    // The gold that the game read shows at once, and stays when the service does not answer.
    if (auto* gold = widgets::find<widgets::Text>(discountNode, "Text_6")) gold->setText(purse::goldText());
    FormPost form(Endpoint::Download, "refreshGoldPanel");
    form.add("qvid", Chess::getInstance()->getStatConfig()->getAccountName())
        .add("gamePackage", online::packageName())
        .add("imei", "")
        .add("token", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .sign();
    // The reply may arrive after the screen has closed. The records are then still updated, and
    // watch keeps the code from touching the page's nodes.
    form.sendWhateverStatus([watch = lifetime.watch(), this](const FormReply& reply) {
        // Only the service's records, with their code, say what the ledger holds: a refusal or JSON of another shape
        // changes neither the records' version nor the gold that the game read, which stays on the panel.
        const Json::Value& code = js::member(reply.json, "code");
        // A code below 0 is a refusal, 0 means there is no ledger, and anything above 0 goes on to
        // read one.
        if (!reply.parsed || !code.isInt() || code.asInt() < kNoLedger) return;
        qvData->payRecordVer = js::getInt(reply.json, "ver", qvData->payRecordVer);
        qvData->saveAccountInfo(qvData->payRecordsBeforeLogin ? kAccountNeedingLogin : kLoggedInAccount,
                                qvData->payRecordVer, qvData->playerToken, qvData->isUpFail);
        // The ledger is the account's whether or not the page still shows; the text only while it does.
        auto* gold = watch ? widgets::find<widgets::Text>(discountNode, "Text_6") : nullptr;
        if (reply.code() == kNoLedger) {
            if (gold) gold->setText("0");
            return;
        }
        Json::Value ledger;
        // "info" is a string that itself holds JSON, so it is parsed separately. The ledger is
        // tried on a scratch object first, so that one that does not parse leaves the account's
        // own records alone.
        QvAccountBuy scratch;
        if (!js::parse(js::getString(reply.json, "info"), ledger) || !scratch.ParseJson(ledger, true) ||
            !qvData->accountBuy)
            return;
        qvData->accountBuy->ParseJson(ledger, true);
        const int held = qvData->accountBuy->GetGoldNum();
        // The mirror is copied from what history returns after the set, so the two agree. The
        // panel's text comes last, when the new amount is in place.
        history->SetGold(held, 0);
        history->var(Var::GoldMirror) = history->GetGold();
        qvData->accountBuy->SavePayRecord(false);
        qvData->accountBuy->SavePayRecordLocal(held);
        if (gold) gold->setText(purse::goldText());
    });
}
