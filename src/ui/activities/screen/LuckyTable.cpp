// ActivityViewImplement: the lucky table's page, the service's description of the wheel that fills it, the page shown
// when there is no wheel, and the count-down to the wheel's end.

#include <algorithm>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/centre/LuckyDrawRequests.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

using widgets::find;
using widgets::require;

namespace {

// Fills the lucky table's page from the service's answer and keeps it in step with the wheel's
// end. getuserdrawinfo asks, and onUserDrawInfoReply reads the answer into luckyTable, isFree and
// drawEndTime before it has updateLuckyTableNode bind the buttons and lay out the prizes. That
// ends in CountDownCtrl, which starts the one-second timer; from then on testCountDown counts down
// and shows or hides the page by the clock. The order matters, since the widgets and the
// count-down read the state that the reply has just set.
constexpr float kCountDownStep = 1.0f;
constexpr const char* kCountDownKey = "luckyTableCountDown";
/// The item row that a wheel prize shows when the gold mall has no row at all.
constexpr int kNoMallRow = 0;

void pressable(widgets::Button* button, std::function<void()> action) {
    givePressFeedback(button);
    bindClick(button, std::move(action));
}

void showNumber(widgets::Text* text, int value) {
    if (text) text->setText(std::to_string(value));
}

/// The item row of a prize: the gold mall's row of its id, else the mall's first; the ingot bags are item 107.
int prizeRow(int goldId) {
    // getGoodID counts items from 1 while dicItem's rows count from 0, so item 107 is row 106. The
    // fallback below needs no such step, because a mall row's good_id is already a row.
    const int item = LuckyTurntable::getGoodID(goldId);
    if (item > 0) return item - 1;
    return qvData->dicGoldMall.empty() ? kNoMallRow : qvData->dicGoldMall[0].good_id;
}

}  // namespace

void ActivityViewImplement::getuserdrawinfo() {
    // This request passes kNoDraw, since the draw's id only comes with the answer; the draws, the
    // ticket and the log then send luckyTable.drawId. It is also sent again after a draw, to bring
    // the page up to date.
    lucky_draw::drawForm(online::apiAddress("/getUserDrawInfo_new"), "Post_Exchange_Gift", lucky_draw::kNoDraw)
        .withSpinner()
        .send(lifetime.guard([this](const FormReply& reply) { onUserDrawInfoReply(reply); }));
}

void ActivityViewImplement::onUserDrawInfoReply(const FormReply& reply) {
    const Json::Value& info = reply.json;
    // Without the service's wheel the page offers no draw.
    if (!lucky_draw::infoCame(reply)) {
        // The notice takes the page's place only when this setting is 1. With another value the
        // page stays as it was, and in both cases nothing is read from the reply.
        if (modConst->OPEN_ACTIVITY_GONGGAO == 1) {
            luckyTableNode->setVisible(false);
            updateNoExist();
        }
        return;
    }
    // This has to come first: hasGold, the numbers and the draw id used below are all what this
    // call read.
    luckyTable.readDrawInfo(info);
    // A reply without the player's gold says nothing of it: neither the ledger nor the gold change then.
    if (luckyTable.hasGold) {
        recharge_activity::takeLedger(info, "saveInfo");
        history->SetGold(luckyTable.goldNum, 0);
    }
    // A reply that leaves out isFree or drawEndTime keeps the value known so far, so a partial
    // answer neither takes the free ticket away nor ends the wheel.
    if (js::member(info, "isFree").isBool()) isFree = js::member(info, "isFree").asBool();
    drawEndTime = js::getInt(info, "drawEndTime", drawEndTime);

    showNumber(luckyGoldText, luckyTable.goldNum);
    showNumber(luckyCurrencyText, luckyTable.exchangeNum);
    showNumber(exchangeCurrencyText, luckyTable.exchangeNum);
    showNumber(drawTicketText, luckyTable.drawNum);
    if (js::member(info, "context").isString())
        if (auto* text = find<widgets::Text>(find<widgets::Widget>(luckyTableNode, "ListView_13"), "Text_122"))
            text->setText(luckyTable.context);
    getTicketButton->setEnabled(isFree);
    updateLuckyTableNode();
    // The exchange clears the flag as it reads it, so an entry is reported once. The replies that
    // follow a draw come through here too and must not count as new entries.
    if (std::exchange(reportLuckyTableEntry, false))
        KQDa::onEvent("Turntable-in", {{"p0", std::to_string(luckyTable.drawId)}});
}

void ActivityViewImplement::updateNoExist() {
    noExistNode->setVisible(true);
    auto* title = require<widgets::Text>(noExistNode, "Text_noExist_title");
    auto* info = require<widgets::Text>(noExistNode, "Text_noExist_info");
    // Row 0 of the notice table supplies the text; the built-in words below stand in when that row
    // is missing.
    if (const ActDefaultInfo* notice = qvData->dicActdefaultinfo.find(0)) {
        title->setText(notice->title);
        info->setText(notice->info);
        return;
    }
    title->setText(LL("幸运转盘公告"));
    info->setText(LL("暂未开放，敬请期待。"));
}

// Runs after each reply that brought a wheel, so whatever it sets must bear being set again. It
// must follow readDrawInfo, because the button texts, the prizes and the numbers come from
// luckyTable.
void ActivityViewImplement::updateLuckyTableNode() {
    pressable(static_cast<widgets::Button*>(getTicketButton), [this] { getdrawtick(); });
    drawOnceButton = require<widgets::Button>(luckyTableNode, "Button_turn1time");
    pressable(drawOnceButton, [this] {
        userdraw();
        Chess::getInstance()->getStatConfig()->onEvent("DrawOnce");
    });
    luckyTable.turnRoundNum = 0;
    drawOnceButton->setEnabled(true);
    require<widgets::Text>(drawOnceButton, "Text_button_turn1")->setText(getDrawRequirementString(false));
    drawTenButton = require<widgets::Button>(luckyTableNode, "Button_turn10times");
    pressable(drawTenButton, [this] {
        userDraw10Times();
        Chess::getInstance()->getStatConfig()->onEvent("DrawTenTimes");
    });
    require<widgets::Text>(drawTenButton, "Text_button_turn10")->setText(getDrawRequirementString(true));
    // Until this is set, standCountsUpright does nothing and spinWheel goes straight to its result
    // without a spin.
    wheelImage = require<widgets::Widget>(luckyTableNode, "Image_146");
    require<widgets::ListView>(luckyTableNode, "ListView_13")->setScrollBarEnabled(false);
    exchangeShopButton = require<widgets::Button>(luckyTableNode, "Button_duihuan");
    pressable(exchangeShopButton, [this] { loadExchangeNode(); });

    const std::vector<DrawItem>& prizes = luckyTable.drawItems;
    for (int slot = 0; slot < LuckyTurntable::kPrizes; ++slot) {
        // Slots count from 0 but the widgets are named from 1: slot 0 is Image_1 with num_1.
        auto* icon = require<widgets::ImageView>(wheelImage, "Image_" + std::to_string(slot + 1));
        auto* count = require<widgets::Text>(wheelImage, "num_" + std::to_string(slot + 1));
        // A wheel of fewer prizes leaves its other places empty.
        const bool held = slot < std::ssize(prizes);
        icon->setVisible(held);
        count->setVisible(held);
        if (!held) continue;
        icon->loadTexture(LuckyTurntable::prizeImage(prizes[slot].itemID));
        icon->setTouchEnabled(true);
        // The handler keeps the slot and not the prize, so a tap looks up whatever prize the
        // latest reply put there.
        bindSilentClick(icon, [this, slot] { onLuckyTablePrizeIconClick(slot); });
        count->setText(std::to_string(piecesOf(prizes[slot].itemID, prizes[slot].itemNum)));
    }
    standCountsUpright();
    // Must come after exchangeShopButton is found above, since CountDownCtrl disables that button
    // when the wheel has ended.
    CountDownCtrl();
    showNumber(luckyGoldText, luckyTable.goldNum);
    showNumber(luckyCurrencyText, luckyTable.exchangeNum);
    showNumber(drawTicketText, luckyTable.drawNum);
}

// Each count hangs on its icon and the icon on the wheel, so it turns with both. Setting it to
// minus their sum cancels this: a wheel at 90 and an icon at 45 degrees give -135, and the number
// reads level. A spin changes the wheel's angle, so spinWheel calls this again when it stops.
void ActivityViewImplement::standCountsUpright() {
    if (!wheelImage) return;
    for (int slot = 1; slot <= LuckyTurntable::kPrizes; ++slot) {
        widgets::Widget* icon = require<widgets::Widget>(wheelImage, "Image_" + std::to_string(slot));
        require<widgets::Widget>(icon, "num_" + std::to_string(slot))
            ->setRotation(-(wheelImage->getRotation() + icon->getRotation()));
    }
}

void ActivityViewImplement::onLuckyTablePrizeIconClick(int slot) {
    // The handler may outlast the wheel it was bound for: a later reply with fewer prizes leaves
    // this slot without one.
    if (slot >= std::ssize(luckyTable.drawItems)) return;
    const int row = prizeRow(luckyTable.drawItems[slot].itemID);
    if (!qvData->dicItem.inRange(row)) return;
    // The detail writes back into the item it shows, so the item lives on with the screen.
    if (!detailGood) detailGood = std::make_unique<HistoryGood>(row, 0);
    *detailGood = HistoryGood(row, 0);
    detailGood->WeaponDetail(this, nullptr, false, "", "");
}

// The count-down

void ActivityViewImplement::initCountDown(long endTime) {
    // Both times are cut to 32 bits before the subtraction. An end of 1000 at a clock of 940 gives
    // 60 seconds.
    countDownSeconds = static_cast<int32_t>(endTime) - static_cast<int32_t>(engine::Clock::nowSeconds());
    // The leading :: picks the free function that formats the seconds; the member of the same name
    // is the text widget.
    countDownText->setText(::countDownText(countDownSeconds));
}

// Sets the count from the clock, which also corrects any drift of the ticks. The page changes only
// while the lucky table is the selected one, but the timer is scheduled in either case.
void ActivityViewImplement::CountDownCtrl() {
    const int64_t now = engine::Clock::nowSeconds();
    if (drawEndTime >= now && luckyTableSelected) {
        luckyTableNode->setVisible(true);
        initCountDown(drawEndTime);
    } else if (luckyTableSelected) {
        luckyTableNode->setVisible(false);
        exchangeShopButton->setEnabled(false);
    }
    countDownPanel->setVisible(false);
    drawEndedPanel->setVisible(false);
    schedule([this](float dt) { testCountDown(dt); }, kCountDownStep, kCountDownKey);
}

// The count drops by one a tick without asking the clock, while the page's visibility does ask it.
// With an end of 100 and a start at 98, the ticks at 99 and 100 show 1 and 0, and the page is
// still up at 100 because the end itself counts as running. The tick at 101 finds zero and calls
// CountDownCtrl, which hides the page. The count then stays at zero, so each tick asks again, and
// a later drawEndTime starts it anew.
void ActivityViewImplement::testCountDown(float) {
    const int64_t now = engine::Clock::nowSeconds();
    if (countDownSeconds == 0) {
        CountDownCtrl();
    } else {
        --countDownSeconds;
        countDownText->setText(::countDownText(countDownSeconds));
    }
    if (luckyTableSelected) {
        const bool running = drawEndTime >= now;
        luckyTableNode->setVisible(running);
        if (exchangeShopButton) exchangeShopButton->setEnabled(running);
    }
    countDownPanel->setVisible(false);
    drawEndedPanel->setVisible(false);
}
