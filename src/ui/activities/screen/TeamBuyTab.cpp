// ActivityViewImplement: the group-buy tab (tuan gou): its items with their five tiers, the free ticket of each day of
// the buy period, the cash back of the rebate period, the purchase, and the information that offers the tab.

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "pay/QvGamePay.h"
#include "pay/TeamBuyPayInfo.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "state/Var.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/activities/screen/TeamBuyRules.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

using widgets::require;

namespace {

constexpr const char* kTag = "Post_Exchange_Gift";
// The service's own codes. -1 withdraws the tab in onTeamBuyInfoReply; any other failing code
// leaves the tab as it was.
constexpr int kSucceeded = 1, kWithdrawn = -1;
constexpr float kToastSeconds = 2;
constexpr const char* kLitLamp = "img_ty_PList/img_xstg_1.png";
constexpr const char* kUnlitLamp = "img_ty_PList/img_xstg_2.png";
constexpr const char* kTicketClaimFile = "gcpt.dat";
constexpr const char* kCashbackClaimFile = "gybt.dat";
constexpr const char* kRefreshKey = "testCountDown2";

int64_t now() {
    return engine::Clock::nowSeconds();
}

/// The group-buy forms begin with the game's package and token; each then has its own order.
FormPost teamBuyForm(Endpoint endpoint) {
    FormPost post(endpoint, kTag);
    post.add("gamePackage", online::packageName()).add("gameToken", qvData->playerToken);
    return post;
}

bool succeeded(const FormReply& reply) {
    // The shape is tested before the code, so once this holds the callers can read the reply's
    // fields by name.
    return reply.parsed && reply.json.isObject() && !reply.json.empty() && reply.code() == kSucceeded;
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, kToastSeconds);
}

/// Dimmed and deaf, or bright and touchable.
void setActive(widgets::Widget* button, bool active) {
    if (button) button->setEnabled(active);
}

void setNumber(widgets::Text* text, int value) {
    if (text) text->setText(std::to_string(value));
}

/// The player's gold and the ledger follow a reply only where its "saveInfo" says what the gold is: a reply without one
/// would leave the player with none.
bool takeSavedGold(const Json::Value& reply, int& gold) {
    const std::optional<int> saved = recharge_activity::ledgerGold(reply, "saveInfo");
    // Returning here leaves the caller's gold, the ledger and the history as they were, so the
    // page goes on showing the last known amount.
    if (!saved) return false;
    gold = *saved;
    recharge_activity::takeLedger(reply, "saveInfo");
    history->SetGold(gold, 0);
    // The mirror is copied from what the history now holds, not from the reply, so the two agree
    // after the change. getcashback repeats this pair for its own gold.
    history->var(Var::GoldMirror) = history->GetGold();
    return true;
}

void writeClaimFile(const char* name, int64_t moment) {
    // A failed write is logged and nothing more. The caller has already set its member, so the
    // claim still counts on this page until the file is read again.
    if (!ChessWriteFile(name, team_buy::claimTimeBytes(moment)))
        engine::log::warn("the group buy's claim time could not be written to {}", name);
}

}  // namespace

// Requests

const TbPackageId* ActivityViewImplement::teamBuyPackage() {
    // Null without a payment object. Each caller tests for that before it reads groupBuyID.
    return qvData->gamePay ? qvData->gamePay->getTeamBuyPayInfo()->getTbPackageId() : nullptr;
}

// Either time is 0 when its file is absent or damaged. testCountDown2 then sees a ticket claim
// older than today, so the button can light during the buy period.
void ActivityViewImplement::getLocalTeamBuyTime() {
    lastTickClaimTime = team_buy::readClaimFile(kTicketClaimFile);
    lastCashbackTime = team_buy::readClaimFile(kCashbackClaimFile);
}

/// A catalogue without a package names no group buy, so there is nothing to ask about.
void ActivityViewImplement::getTeamBuyinfo() {
    const TbPackageId* package = teamBuyPackage();
    if (!package || package->groupBuyID == 0) {
        teamBuyShown = false;
        return;
    }
    teamBuyForm(Endpoint::GetGroupBuyInfo)
        .add("platForm", qvData->getPlatform())
        .add("groupBuyID", package->groupBuyID)
        .withSpinner()
        .sendWhateverStatus(lifetime.guard([this](const FormReply& reply) { onTeamBuyInfoReply(reply); }));
}

void ActivityViewImplement::getTickDay() {
    const TbPackageId* package = teamBuyPackage();
    if (!package) return;
    // Dark at once, not at the reply. The next tick of testCountDown2 sets it again from
    // lastTickClaimTime, so a refused claim brings the button back while the buy period runs.
    setActive(tickClaimButton, false);
    teamBuyForm(Endpoint::GetTickDay)
        .add("groupBuyID", package->groupBuyID)
        .add("platForm", qvData->getPlatform())
        .sendWhateverStatus([watch = lifetime.watch(), this](const FormReply& reply) {
            // The day's ticket is claimed once the service says so, whether or not the page still shows.
            if (succeeded(reply)) {
                // Taken from the same now() that testCountDown2 turns into the day's midnight, so
                // the claim and the day are measured by one clock.
                lastTickClaimTime = now();
                writeClaimFile(kTicketClaimFile, lastTickClaimTime);
                teamBuyTicketNum = js::getInt(reply.json, "tickNum");
            }
            if (watch) onTickDayReply(reply);
        });
}

void ActivityViewImplement::getcashback() {
    const TbPackageId* package = teamBuyPackage();
    if (!package) return;
    // The group buy goes out as "groupID" here and as "groupBuyID" in the other forms, which is
    // why teamBuyForm does not add it for them.
    teamBuyForm(Endpoint::GetCashback)
        .add("platForm", qvData->getPlatform())
        .add("groupID", package->groupBuyID)
        .sendWhateverStatus([watch = lifetime.watch(), this](const FormReply& reply) {
            if (succeeded(reply)) {
                // A time inside the rebate period is what keeps both claim buttons dark from the
                // next tick on.
                lastCashbackTime = now();
                writeClaimFile(kCashbackClaimFile, lastCashbackTime);
                teamBuyTicketNum = js::getInt(reply.json, "tickNum");
                // The gold comes as a plain number here, not through "saveInfo". A reply without a
                // numeric one leaves the player's gold alone.
                if (js::member(reply.json, "goldNum").isNumeric()) {
                    goldNum = js::getInt(reply.json, "goldNum");
                    history->SetGold(goldNum, 0);
                    history->var(Var::GoldMirror) = history->GetGold();
                }
                // The fields must be cleared, not just the labels: testCountDown2 writes them back
                // to the page every second.
                refundGold = refundTickets = 0;
            }
            if (watch) onCashbackReply(reply);
        });
}

void ActivityViewImplement::buygroupbuyitem(int row) {
    // The row is the entry's place in the catalogue. The reply looks it up again by number, so no
    // pointer into the catalogue is held while the request is out.
    const TeamBuy* entry = qvData->groupBuyConfig.find(row);
    const TbPackageId* package = teamBuyPackage();
    if (!package || !entry) return;
    teamBuyForm(Endpoint::BuyGroupBuyItem)
        .add("platForm", qvData->getPlatform())
        .add("groupBuyID", package->groupBuyID)
        .add("itemID", entry->itemID)
        .asPurchase()
        .sendWhateverStatus([watch = lifetime.watch(), this, row](const FormReply& reply) {
            // What was paid is the account's even when the screen has gone.
            if (succeeded(reply)) {
                takeSavedGold(reply.json, goldNum);
                teamBuyTicketNum = js::getInt(reply.json, "tickNum");
                // The player's own purchase is counted here, so the bar and lamps can move without
                // asking for the whole information again.
                if (TeamBuy* bought = qvData->groupBuyConfig.find(row)) ++bought->nowBuyNumber;
            } else {
                // The failure is told here, before the page is looked for, so it is heard even
                // when the screen has gone. onBuyGroupBuyItemReply therefore stays silent about
                // it.
                online::sayPurchaseUnheard(reply, LL("goumaishibai"));
            }
            if (watch) onBuyGroupBuyItemReply(reply, row);
        });
}

// Replies

void ActivityViewImplement::onTeamBuyInfoReply(const FormReply& reply) {
    // A failure is told before the early returns below. Then a reply that never came leads back to
    // tab 1, one that does not parse changes nothing, and a good one fills the fields and redraws
    // the page.
    if (!succeeded(reply)) tellTeamBuyInfoNotHad(reply);
    if (!reply.transferred) {
        updateTabBarNode();
        handleTabBarClickEvent(1, nullptr);
        return;
    }
    if (!reply.parsed) return;
    if (succeeded(reply)) {
        const int id = js::getInt(reply.json, "groupBuyID");
        const TbPackageId* package = teamBuyPackage();
        // Without a package this is 0, so a positive id from the service counts as newer than ours
        // and asks for an update.
        const int ours = package ? package->groupBuyID : 0;
        if (id == ours) {
            buyBeginTime = js::getInt(reply.json, "buyBeginTime");
            buyEndTime = js::getInt(reply.json, "buyEndTime");
            rebateBeginTime = js::getInt(reply.json, "rebateBeginTime");
            rebateEndTime = js::getInt(reply.json, "rebateEndTime");
            const int64_t moment = now();
            teamBuyTicketNum = js::getInt(reply.json, "tickNum");
            takeSavedGold(reply.json, goldNum);
            for (const Json::Value& item : js::getArray(reply.json, "groupItemList")) {
                const int itemId = js::getInt(item, "itemID");
                // The counts are written into the shared catalogue by reference, because progress,
                // reachedTier and the drawing read them from there. An item that the catalogue
                // lacks is passed over.
                for (TeamBuy& entry : qvData->groupBuyConfig)
                    if (entry.itemID == itemId) {
                        entry.nowBuyNumber = static_cast<uint16_t>(truncateToInt(js::getDouble(item, "nowBuyNumber")));
                        break;
                    }
            }
            // Must be set before updateTeamBuyNode, which works out the refunds and the rows
            // already bought from this list.
            userBuyList = js::getArray(reply.json, "userBuyList");
            if (team_buy::within(moment, buyBeginTime, buyEndTime) ||
                team_buy::within(moment, rebateBeginTime, rebateEndTime)) {
                // Reached in the buy or the rebate period. Outside both, the flag keeps the value
                // it had.
                teamBuyShown = true;
                updateTeamBuyNode();
            }
        } else {
            // The service runs another group buy than the one this copy of the game knows.
            showTeamBuyUnavailable(id > ours ? "gengxinbendiziyuan" : "qingqiushibai");
        }
    } else if (reply.code() == kWithdrawn) {
        teamBuyShown = false;
    }
    // Comes last, once teamBuyShown has its final value for this reply.
    updateTabBarNode();
}

void ActivityViewImplement::tellTeamBuyInfoNotHad(const FormReply& reply) {
    // The service's "code" -1 without a word is its answer that no group buy runs, which withdraws the tab and is no
    // failure; any other answer that is no yes, its refusal in words included, is told by the screens' one rule.
    const bool withdrawn = reply.transferred && reply.parsed && reply.code() == kWithdrawn;
    if (!withdrawn || !online::reasonOf(reply.json).empty()) online::sayNotGranted(reply);
}

void ActivityViewImplement::showTeamBuyUnavailable(const char* prompt) {
    // The drawing has to come first: it looks up the labels and buttons written below, and it
    // makes the list visible, which is then hidden again.
    updateTeamBuyNode();
    teamBuyShown = true;
    toast(LL(prompt));
    if (teamBuyListView) teamBuyListView->setVisible(false);
    teamBuyPeriodText->setText(LL("huodongshangweikaishi"));
    teamBuyCountDownText->setText(" ");
    for (widgets::Text* text : {teamBuyTicketText, teamBuyGoldText, refundGoldText, refundTicketText})
        text->setText("0");
    setActive(tickClaimButton, false);
    setActive(cashbackButton, false);
}

// A claim or a purchase that came to no yes is told once: the service's refusal in its words or the page's word for
// it, and anything else in the network's.
void ActivityViewImplement::onTickDayReply(const FormReply& reply) {
    if (!succeeded(reply)) return online::sayRefused(reply, LL("lingqushibai"));
    setNumber(teamBuyTicketText, teamBuyTicketNum);
    toast("领取成功");
}

// getcashback has already stored the new amounts and cleared the refunds, so only the labels and
// the button have to catch up here.
void ActivityViewImplement::onCashbackReply(const FormReply& reply) {
    if (!succeeded(reply)) return online::sayRefused(reply, LL("lingqushibai"));
    setNumber(teamBuyTicketText, teamBuyTicketNum);
    setNumber(teamBuyGoldText, goldNum);
    setActive(cashbackButton, false);
    setNumber(refundGoldText, refundGold);
    setNumber(refundTicketText, refundTickets);
    toast(LL("lingquchenggong"));
}

void ActivityViewImplement::onBuyGroupBuyItemReply(const FormReply& reply, int row) {
    if (!succeeded(reply)) return;
    setNumber(teamBuyTicketText, teamBuyTicketNum);
    toast(LL("goumaichenggong"));
    // The refunds wait for the next drawing of the page.
    if (!teamBuyListView || row >= teamBuyListView->numChildren()) return;
    // updateTeamBuyNode adds one list item for each catalogue entry in the same order, so the
    // entry's number is also its place in the list.
    widgets::Widget* item = teamBuyListView->getItem(row);
    refreshTeamBuyTiers(item, row);
    // An item is bought once. Until the service's list names this purchase, nothing else marks the
    // row as bought, so the button is turned off by hand.
    setActive(require<widgets::Widget>(item, "Button_gm"), false);
}

// The page

void ActivityViewImplement::updateTeamBuyNode() {
    // The list may be absent, so it is searched for and its uses are guarded, while the other
    // widgets are required.
    teamBuyListView = widgets::find<widgets::ListView>(teamBuyNode, "ListView_tuangou");
    if (teamBuyListView) {
        // Each information reply draws the page anew; without this the rows would pile up.
        teamBuyListView->removeAllItems();
        teamBuyListView->setVisible(true);
        teamBuyListView->setScrollBarEnabled(false);
    }
    require<widgets::ListView>(teamBuyNode, "ListView_1")->setScrollBarEnabled(false);
    teamBuyTicketText = require<widgets::Text>(teamBuyNode, "Text_choujiang");
    teamBuyGoldText = require<widgets::Text>(teamBuyNode, "Text_yuanbao");
    teamBuyPeriodText = require<widgets::Text>(teamBuyNode, "Text_hdswks_0");
    teamBuyCountDownText = require<widgets::Text>(teamBuyNode, "Text_time_0");
    refundGoldText = require<widgets::Text>(teamBuyNode, "Text_yuanbao1");
    refundTicketText = require<widgets::Text>(teamBuyNode, "Text_tuangouquan");
    tickClaimButton = require<widgets::Button>(teamBuyNode, "Button_8");
    cashbackButton = require<widgets::Button>(teamBuyNode, "Button_8_0");
    for (widgets::Button* button : {tickClaimButton, cashbackButton}) {
        givePressFeedback(button);
    }
    tickClaimButton->setVisible(true);
    tickClaimButton->addClickEventListener([this](widgets::Widget*) { onClaimTickDayClick(); });
    cashbackButton->addClickEventListener([this](widgets::Widget*) { onClaimCashbackClick(); });

    // Starts at zero on each drawing and runs through all rows, so drawing twice does not double
    // the refunds. Order matters: rows giving 8 and 20 make 28, a third whose gold comes to none
    // or less empties that, and a fourth counts from zero.
    team_buy::Refunds refunds;
    const int64_t moment = now();
    for (int entry = 0; entry < qvData->groupBuyConfig.size(); ++entry) {
        // The template panel is cloned and stays untouched, ready for the next row and the next
        // drawing.
        auto* row = teamBuyItemNode->getChildByName<widgets::Widget>("Panel_1")->clone<widgets::Widget>();
        drawTeamBuyRow(row, entry);
        auto* buy = require<widgets::Button>(row, "Button_gm");
        // This call both adds to the refunds and answers whether the item was bought, so it must
        // run for every row. Joined with the period test below in one condition, it could be
        // skipped, and in the rebate period the refunds would be missing.
        if (team_buy::addRefunds(qvData->groupBuyConfig[entry], userBuyList, refunds)) setActive(buy, false);
        if (!team_buy::within(moment, buyBeginTime, buyEndTime)) setActive(buy, false);
        buy->addClickEventListener([this, entry](widgets::Widget*) { onTeamBuyPurchaseClick(entry); });
        if (teamBuyListView) teamBuyListView->pushBackCustomItem(row);
    }
    // Handed over after the last row, since a later row can still empty the totals.
    refundGold = refunds.gold;
    refundTickets = refunds.tickets;
    setNumber(refundGoldText, refundGold);
    setNumber(refundTicketText, refundTickets);
    // The exchange returns the old flag, so the timer starts with the first drawing and later ones
    // do not add another.
    if (!std::exchange(scheduledTeamBuy, true)) schedule([this](float dt) { testCountDown2(dt); }, 1.0f, kRefreshKey);
}

// Draws what stays fixed for a row, then leaves the bar and lamps to refreshTeamBuyTiers, which a
// purchase calls again by itself.
void ActivityViewImplement::drawTeamBuyRow(widgets::Widget* row, int entry) {
    const TeamBuy& item = qvData->groupBuyConfig[entry];
    auto* buy = require<widgets::Button>(row, "Button_gm");
    givePressFeedback(buy);

    // A goods that the mall lacks keeps the template's picture and has nothing to describe.
    int position = 0;
    for (const GoldMall& mall : qvData->dicGoldMall) {
        if (mall.gold_id == item.itemID) {
            auto* icon = require<widgets::Widget>(row, "icon");
            // A mall row whose goods are not in the item table keeps the template's picture too,
            // but its icon can still be tapped.
            if (const GoodAttr* goods = qvData->dicItem.find(mall.good_id))
                icon->setPicture(fmt::format("{}{}{}", "Items/", goods->image_id, ".png"));
            icon->setTouchEnabled(true);
            // The position is captured by value at the first match, and onTeamBuyItemIconClick
            // finds the mall row again by it.
            icon->addClickEventListener([this, position](widgets::Widget*) { onTeamBuyItemIconClick(position); });
            break;
        }
        ++position;
    }
    for (int tier = 1; tier <= team_buy::kTiers; ++tier) {
        auto* node = require<widgets::Widget>(row, fmt::format("FileNode_{}", tier));
        require<widgets::Text>(node, "Text_renshu")
            ->setText(std::to_string(team_buy::tierBuyers(item, tier)) + LL("人"));
        setNumber(require<widgets::Text>(node, "Text_jiage"), team_buy::tierPrice(item, tier));
    }
    // A purchase gives "itemNum" of the goods' row of the gold mall: the row counts the pieces that the bag gains.
    setNumber(require<widgets::Text>(row, "geshu"), piecesOf(item.itemID, item.itemNum));
    // The price of tier 1, whichever tier the buyers have reached.
    setNumber(require<widgets::Text>(row, "Text_yb"), item.buyCost1ST);
    refreshTeamBuyTiers(row, entry);
}

void ActivityViewImplement::refreshTeamBuyTiers(widgets::Widget* row, int entry) {
    const TeamBuy& item = qvData->groupBuyConfig[entry];
    // The bar follows the exact share and the lamps go in steps: 500 of 1000 buyers give 50
    // percent and light lamps 1 to 3.
    require<widgets::LoadingBar>(row, "LoadingBar")->setPercent(static_cast<float>(team_buy::progress(item) * 100));
    const int lit = team_buy::litLamps(item);
    for (int tier = 1; tier <= team_buy::kTiers; ++tier)
        require<widgets::Widget>(row, fmt::format("FileNode_{}/Image_bg", tier))
            ->setPicture(tier <= lit ? kLitLamp : kUnlitLamp);
}

void ActivityViewImplement::testCountDown2(float) {
    // Runs each second and rewrites the labels from the fields, so a change to a field reaches the
    // page within a second, and text set on a label alone does not last.
    setNumber(teamBuyGoldText, goldNum);
    setNumber(teamBuyTicketText, teamBuyTicketNum);
    setNumber(refundGoldText, refundGold);
    setNumber(refundTicketText, refundTickets);
    // One reading serves every comparison below, so the periods and the day cannot disagree within
    // a tick.
    const int64_t moment = now();
    const bool buying = team_buy::within(moment, buyBeginTime, buyEndTime);
    const bool rebating = team_buy::within(moment, rebateBeginTime, rebateEndTime);
    // Should the two periods overlap, the buy period wins the text and the countdown.
    if (buying) {
        teamBuyPeriodText->setText(LL("lituangoujieshu"));
        initTeamBuyCountDown(buyEndTime);
    } else if (rebating) {
        teamBuyPeriodText->setText(LL("lifanhuanyuanbaojieshu"));
        initTeamBuyCountDown(rebateEndTime);
    } else {
        teamBuyNode->setVisible(false);
    }
    // One free ticket a local day; one cash back a rebate period.
    setActive(tickClaimButton, lastTickClaimTime < team_buy::localMidnight(moment) && buying);
    setActive(cashbackButton, rebating);
    // Must follow the lines above, as it overrides them. With a rebate period from 1000 to 2000, a
    // cash back at 1500 turns both buttons off, while one at 900 belongs to an earlier period and
    // changes nothing. Unlike within, neither end counts.
    if (rebateBeginTime < lastCashbackTime && lastCashbackTime < rebateEndTime) {
        setActive(tickClaimButton, false);
        setActive(cashbackButton, false);
    }
}

// Handlers

void ActivityViewImplement::onClaimTickDayClick() {
    getTickDay();
}

void ActivityViewImplement::onClaimCashbackClick() {
    getcashback();
}

void ActivityViewImplement::onTeamBuyItemIconClick(int goldMallPosition) {
    const GoldMall* mall = qvData->dicGoldMall.find(goldMallPosition);
    if (!mall) return;
    // Made at the first tap and overwritten at later ones. As a member it outlives this call while
    // its detail view shows.
    if (!detailGood) detailGood = std::make_unique<HistoryGood>(mall->good_id, 0);
    *detailGood = HistoryGood(mall->good_id, 0);
    detailGood->WeaponDetail(this, nullptr, false, "", "");
}

void ActivityViewImplement::onTeamBuyPurchaseClick(int row) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    // The row travels with the answer, since the dialog is a shared instance that knows nothing of
    // the list. Nothing is sent before the player confirms.
    dialog->setDeterminMenue(
        LL("quedinggoumaima"),
        lifetime.guard([this, row](ComformScreenController::EventType event) { onTeamBuyPurchaseConfirm(row, event); }),
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

void ActivityViewImplement::onTeamBuyPurchaseConfirm(int row, int event) {
    // Any other event, such as the second button, ends here without a request.
    if (event == ComformScreenController::CONFIRM) buygroupbuyitem(row);
}
