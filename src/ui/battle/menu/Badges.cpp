/*
 * Keeps the red dots of the battle's menu bar up to date and decides which of its event buttons
 * stand. Some dots follow a rule that `computeBadge` hands to `RedDots` and that works on local
 * data; others are lit directly by `lightBadge` when the service replies. `bindBadges` ties
 * buttons to their nodes, `refreshRedDots` and `askTheService` start the requests, and `onUiData`
 * repeats single parts when a change is announced. Replies that touch the bar come through
 * `lifetime.guard`, because they arrive later and capture `this`.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "data/codes/ItemKind.h"
#include "net/GiftCompletions.h"
#include "net/HttpManager.h"
#include "net/KQDa.h"
#include "net/LoginRefusal.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Clock.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "ui/account/profile/EMailController.h"
#include "ui/activities/ActivityTaskView.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/RedDots.h"
#include "ui/events/leaderboards/RankData.h"
#include "ui/events/leaderboards/RankNewView.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"
#include "ui/events/world_boss/WorldBossController.h"

namespace {

constexpr RedDotData kLitBadge{eRedDotNormal, 1};

void lightBadge(ui::Object* button, bool lit) {
    if (lit)
        RedDots::getInstance()->setRedDot(button, eRedDotNormal);
    else
        RedDots::getInstance()->removeRedDot(button);
}

// Does nothing if the node or the button is missing. An empty `rule` binds the button alone and
// leaves the node's present rule in place.
void computeBadge(eDotNode tag, ui::Object* button, RedDotNode::CalculateFunc rule) {
    RedDotNode* node = RedDots::getInstance()->getDotNodeByTag(tag);
    if (!node || !button) return;
    node->setUI(button);
    if (rule) node->setCalculateFunc(std::move(rule));
}

bool mallGoodsWait() {
    const auto waits = [](const GoldMall& goods) { return KQDa::getGoodsReceiveNum(goods.gold_id) > 0; };
    // Goods sorted into classes are looked up across all classes. Otherwise the history variable
    // picks the table: 0 is the basic one, and 2 reads `goldMallAdditional[1]`, so a value above 0
    // must have its additional table.
    if (!qvData->dicGoldMallClass.empty())
        return std::ranges::any_of(qvData->goldMallById, [&](const auto& entry) { return waits(*entry.second); });
    const int table = history->var(Var::GoldMall);
    return std::ranges::any_of(table == 0 ? qvData->dicGoldMall : qvData->goldMallAdditional[table - 1].rows, waits);
}

// Needs `accountBuy`, which `getShopDot` checks beforehand. Free items and those without a row in
// `dicItem` never wait.
bool chargedGoodsWait(const QvGoodItem& item) {
    const GoodAttr* goods = qvData->dicItem.find(item.goodIndex);
    if (item.isFree() || !goods) return false;
    const bool isGold = goods->ueid == static_cast<int>(ItemKind::Gold);
    if (isGold && !funConst->OpenTransactionOrder) return false;
    // Gold is counted by the account's own ledger, other goods by `KQDa`.
    const int count = isGold ? qvData->accountBuy->GetYBTimes(item.id) : KQDa::getGoodsReceiveNum(item.id);
    // An item that is not on display counts only if the account has bought it.
    return count > 0 && (item.is_display != 0 || qvData->accountBuy->isBuy(item.id));
}

// A gift waits while more have been granted than received before: 3 against 2 waits, 2 against 2
// does not. Gold gifts already used, and those that `gift_completions` reports as waiting, are
// left out first.
bool exchangeGiftWaits(const ExGiftAttr& gift) {
    const QvAccountBuy& ledger = *qvData->accountBuy;
    const int id = gift.giftID;
    if ((ledger.IsGoldExGift(id) && ledger.GetExGiftUsed(id) != 0) || gift_completions::waits(id)) return false;
    return ledger.GetExGiftTimes(id) > KQDa::getGoodReceiveBeforeNum(id);
}

RedDotData rechargeBadge() {
    // Whatever lights the shop's dot lights this one as well, so both buttons lead the player to
    // waiting goods.
    if (qvData->isGetAll > 0 || MainMenuBar::getShopDot()) return kLitBadge;
    if (qvData->accountBuy && std::ranges::any_of(qvData->accountBuy->exchangeGifts(), exchangeGiftWaits))
        return {eRedDotNormal, 0};
    return {};
}

bool listsAnything(const Json::Value& object, const char* key) {
    return !js::member(object, key).empty();
}

}  // namespace

// The mall is asked first because it needs neither `gamePay` nor `accountBuy`; the charged goods
// are skipped while one of these is null.
bool MainMenuBar::getShopDot() {
    if (mallGoodsWait()) return true;
    return qvData->gamePay && qvData->accountBuy &&
           std::ranges::any_of(qvData->gamePay->getGoodCharge()->items, chargedGoodsWait);
}

// Mail and activities get no rule here, since their dots are lit by the replies in
// `refreshEmailRed` and `getDotState`. The shop and the recharge button are worked out from local
// data.
void MainMenuBar::bindBadges() {
    computeBadge(eDotEmail, child("btn_youJian"), {});
    computeBadge(eDotHuodong, child("btn_huoDong"), {});
    computeBadge(eDotShangcheng, child("btn_shangCheng"), [] { return getShopDot() ? kLitBadge : RedDotData(); });
    computeBadge(eDotChongzhi, child("btn_chongZhi"), rechargeBadge);
}

// `refreshQianDao` has to run before the loop: through `offerTreasureHunt` it binds the rule of
// `eDotXunlongtanbao`, which the loop then evaluates.
void MainMenuBar::refreshRedDots() {
    getDotState();
    refreshEmailRed();
    refreshQianDao();
    for (const eDotNode tag : {eDotChongzhi, eDotShangcheng, eDotXunlongtanbao})
        RedDots::getInstance()->refreshSingleDotByTag(tag);
}

void MainMenuBar::askTheService() {
    getMonthCardState();
    setBtnPaiHangBang();
    getGoldNum();
    setBtnRenWu();
    refreshQianDao();
}

void MainMenuBar::onUiData(std::string_view key) {
    if (key == online::kOwedLoginMade) askTheService();
    if (key == "gamehead_refresh") refreshGameHeadImg();
    if (key == "gameBackground_refresh") refreshGameBackgroundImg();
    if (key == "dot_qiandao") refreshQianDao();
    if (key == EMailController::kMailChanged) refreshEmailRed();
    if (key == "dot_xunLongTanBao") RedDots::getInstance()->refreshSingleDotByTag(eDotXunlongtanbao);
    // One reply carries the dots of tasks and activities together, so either key asks for the
    // whole set.
    if (key == "dot_renwu" || key == "dot_huodong") getDotState();
}

void MainMenuBar::getMonthCardState() {
    if (!modConst->OPEN_YUEKA) return;
    // Only stores the answer, which `rechargeBadge` reads the next time it is computed. A code of
    // 0 or below clears it. The callback captures nothing of the bar and so goes without the
    // guard.
    const auto onReply = [](const ServiceReply& reply) {
        qvData->isGetAll = reply.code() > 0 && js::getBool(js::member(reply.body(), "message"), "isGetAll");
    };
    HttpManager::getInstance()->postJsonUnattended(funConst->url(Endpoint::GetUserMonthCardList), {}, onReply);
}

void MainMenuBar::getDotState() {
    const auto onReply = lifetime.guard([this](const ServiceReply& reply) {
        // With another code the dots stay as they were.
        if (reply.code() != 1) return;
        const nlohmann::json& dots = js::member(reply.body(), "dot_status");
        lightBadge(child("btn_qiTianLe"), js::getInt(dots, "new_act_task") >= 1);
        lightBadge(child("btn_renWuHuoDong"), js::getInt(dots, "day_task") >= 1);
        lightBadge(child("btn_huoDong"), js::getInt(dots, "act") >= 1);
    });
    // The bar asks for its badges on its own, as after a task's progress that a collect or a purchase brought: the
    // player waits on none of it, so no spinner takes the tap meant for the panel of what arrived.
    HttpManager::getInstance()->postJsonUnattended(funConst->url(Endpoint::GetUserRedDots), {}, onReply);
}

void MainMenuBar::refreshEmailRed() {
    if (!modConst->Open_Email_Code) return;
    // Cleared before asking and lit again only by an unread mail, one with status 0. If the
    // request fails, the dot therefore stays off.
    lightBadge(child("btn_youJian"), false);
    const auto onReply = lifetime.guard([this](const ServiceReply& reply) {
        const auto isUnread = [](const nlohmann::json& mail) { return js::getInt(mail, "status") == 0; };
        const nlohmann::json& mails = js::getArray(reply.body(), "message");
        if (reply.code() == HttpManager::kOk && std::any_of(mails.begin(), mails.end(), isUnread))
            lightBadge(child("btn_youJian"), true);
    });
    HttpManager::getInstance()->postJson("/getemaillist", {}, onReply, settings::get(settings::kApiHost), {},
                                         HttpManager::Wait::Unattended);
}

// Lists or removes the two sign-in buttons and sets their dots. The two states are asked for
// separately and their replies may come in either order, so each reply handles its own button
// alone.
void MainMenuBar::refreshQianDao() {
    offerTreasureHunt();
    const auto offer = [this](const char* name, bool open, bool waiting) {
        lightBadge(keepListed("list_shopBtn", name, open), waiting);
        bindSignInButtons();
    };
    if (!modConst->Open_QianDaoBtn) {
        // With the feature closed, both buttons leave the list and lose their dots, and the
        // service is not asked.
        for (const char* name : {"btn_xinShouQianDao", "btn_qianDao"}) offer(name, false, false);
        return;
    }
    // `offer` is captured by value, because the reply may come after this method has returned.
    qvData->getNewerSignInStatus(lifetime.guard([offer] {
        offer("btn_xinShouQianDao", js::getInt(qvData->replies->newerSignInStatus, "code") == 1,
              qvData->newerSignInAvailable);
    }));
    qvData->getActivitySignInStatus(lifetime.guard([offer] {
        offer("btn_qianDao", js::getInt(qvData->replies->activitySignInStatus, "code") == 1,
              qvData->activitySignInRedDot);
    }));
}

// At 0 or below the button is hidden and neither a rule nor a click is bound.
void MainMenuBar::offerTreasureHunt() {
    setShown("btn_xunLongTanBao", modConst->OPEN_XLTB > 0);
    if (modConst->OPEN_XLTB <= 0) return;
    ui::Object* button = child("btn_xunLongTanBao");
    computeBadge(eDotXunlongtanbao, button,
                 [] { return SearchDragonsCtrl::getInstance()->bIsRedDot() ? kLitBadge : RedDotData(); });
    // The activity's data is asked for first; the controller is reached only from that request's
    // callback.
    bindClick(button, [] {
        SearchDragonsCtrl::getInstance()->getSearchDragonsAct([] {
            XunLongTanBaoController::getInstance();
            Chess::getInstance()->menuBarReshow = false;
        });
    });
}

void MainMenuBar::loadWorldBossBtns() {
    const Json::Value& bosses = qvData->replies->worldBossList;
    if (js::getInt(bosses, "status") != 1) return;
    auto* buttons = ui::require<ui::List>(mainView, "list_worldBossBtns");
    for (const Json::Value& boss : js::getArray(bosses, "list")) {
        // Times are in seconds, and a boss whose end is the present second already counts as over.
        if (js::getInt64(boss, "end_time") <= engine::Clock::nowSeconds()) continue;
        ui::Component* button = buttons->addItemFromPool();
        const int id = js::getInt(boss, "id");
        button->setData(id);
        ui::require(button, "load_img")
            ->setIcon("worldboss/" + menu::pictureName(js::getLooseString(boss, "icon"), "boss") + ".png");
        const auto open = [id] {
            WorldBossController::getInstance()->setBossID(id);
            menu::showAndAttach<WorldBossController>();
        };
        bindFeature(button, {open, kKeepsBarAway});
    }
    // Comes after the loop, because `hasWorldBoss` counts the buttons just added.
    setShown("btn_shiJieBoss", hasWorldBoss());
}

// `NEW_WORLDBOSS` is enough by itself, while `OPEN_WORLDBOSS` also needs at least one boss in the
// list.
bool MainMenuBar::hasWorldBoss() const {
    return modConst->NEW_WORLDBOSS ||
           (modConst->OPEN_WORLDBOSS && ui::require(mainView, "list_worldBossBtns")->numChildren() > 0);
}

// Must run after a change to `list_actBtn`, whose emptiness decides the height. With an empty row
// the boss button sits at 362, its list at 386 and the gift at 507; otherwise they sit at 549, 573
// and 694. Without a boss the gift takes the boss button's own place.
void MainMenuBar::loadWorldBossLoc() {
    constexpr float kInActivityRow = 362, kBelowActivityRow = 549, kListInset = 24, kGiftBelowBoss = 145;
    ui::Object* boss = child("btn_shiJieBoss");
    if (!boss) return;
    const float y = ui::require(mainView, "list_actBtn")->numChildren() == 0 ? kInActivityRow : kBelowActivityRow;
    boss->setPositionY(y);
    ui::require(mainView, "list_worldBossBtns")->setPositionY(y + kListInset);
    if (ui::Object* gift = child("btn_popGift")) gift->setPositionY(hasWorldBoss() ? y + kGiftBelowBoss : y);
}

void MainMenuBar::setBtnPaiHangBang() {
    const auto offer = [this](bool open) {
        bindFeature(keepListed("list_actBtn", "btn_paiHangBang", open),
                    {[] { RankNewView::getInstance()->init(); }, kKeepsBarAway, "paihang-click"});
        loadWorldBossLoc();
    };
    // Offered at once by the setting alone, so the button stands while the boards are being read.
    // The reply then takes it away if both boards are empty.
    offer(modConst->RANKING_LIST != 0);
    if (!modConst->RANKING_LIST) return;
    RankData::readRankListQuietly(lifetime.guard([offer](Json::Value& reply) {
        const Json::Value& boards = js::member(reply, "message");
        offer(listsAnything(boards, "integralLbList") || listsAnything(boards, "expenseLbList"));
    }));
}

// One request for all activities serves both buttons, each with its own page number. The boss
// button is placed anew afterwards, since the row may have become empty or filled.
void MainMenuBar::setBtnRenWu() {
    constexpr int kAllActivities = -1, kActivityTasks = 1, kSevenDayTasks = 2;
    const auto offer = [this](const char* name, eDotNode badge, int page, bool open) {
        ui::Object* button = keepListed("list_actBtn", name, open);
        computeBadge(badge, button, {});
        bindFeature(button, {[page] { ActivityTaskView::getInstance(page)->init(); }, kKeepsBarAway, "task-click"});
    };
    const auto offerBoth = [this, offer](const Json::Value& tasks) {
        offer("btn_renWuHuoDong", eDotRenwuhuodong, kActivityTasks, listsAnything(tasks, "actList"));
        offer("btn_qiTianLe", eDotQitianle, kSevenDayTasks, listsAnything(tasks, "newuserList"));
        loadWorldBossLoc();
    };
    // With the tasks closed, an empty answer lists nothing for either button, so both are taken
    // away without a request.
    if (!modConst->OPEN_NEWTASKS) return offerBoth({});
    // The buttons stand as the last list left them until the service lists again: a read that did not come takes
    // none of them away.
    taskData.getActivityDataFromServer(kAllActivities, lifetime.guard(offerBoth));
}
