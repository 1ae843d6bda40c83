// The exchange tab of the mall view: one credits activity, its dates and description, and a row for each of its
// exchanges with the credits it takes (held against needed), the goods it gives, the exchanges left and a button that
// follows the row's state. The goods' detail popup lives here too.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "platform/ui/Ui.h"
#include "state/HistoryGood.h"
#include "ui/activities/screen/CreditsGoods.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GoodDetailScreen.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/mall/CreditsRules.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

/// Pages of a row's "ctrl_exchangeBtnType".
enum RowState { kExchangeable = 0, kTooFewCredits = 1, kNoneLeft = 2, kConditionsUnmet = 3 };
/// Counts from here on are written in tens of thousands.
constexpr int kFirstShortenedCount = 100000;
constexpr int kDetailZOrder = 1000;

bool isSpecialItem(int goodsId) {
    return goodsId > GoldId::kSpecialItems.first && GoldId::kSpecialItems.contains(goodsId);
}

void turn(ui::Component* owner, std::string_view controller, int page) {
    if (ui::Controller* found = owner ? owner->getController(controller) : nullptr)
        if (found->getSelectedIndex() != page) found->setSelectedIndex(page);
}

void rebind(widgets::Widget* widget, const void* tag, std::function<void()> action) {
    if (!widget) return;
    widget->removeClickListener(tag);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, tag);
}

void tellWhy(const std::string& reason) {
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(reason, {}, ComformScreenController::ONE_BUTTON);
    dialog->show(true);
}

}  // namespace

int ShoppingMallViewImp::numOfCreditsItem(int id) {
    return credits::held(id);
}

bool ShoppingMallViewImp::isCreditsPreConditionOk(Json::Value entry, std::string& message) {
    // The view names no charge goods, and counts a bought goods that the item table does not know.
    return credits::preconditionsHold(entry, message, {.countsUnnamed = true});
}

std::string ShoppingMallViewImp::showItemNum(int count) {
    return shortCountText(count, kFirstShortenedCount);
}

std::string ShoppingMallViewImp::rewardImagePath(int id) {
    return credits_goods::picture(id);
}

void ShoppingMallViewImp::refreshConditionList(int index) {
    refreshGoldNum();
    auto* rows = ui::require<ui::List>(shop(), "list_exchangeGoods");
    rows->removeChildrenToPool();
    const Json::Value& activities = qvData->replies->creditsActivities;
    // The list may have come again, shorter, since the tabs were made or the exchange was sent.
    if (index < 0 || index >= js::size(activities)) return;
    const Json::Value& activity = js::at(activities, index);
    const int acID = js::getInt(activity, "acID");
    shop()
        ->getChild("text_activityTime")
        ->setText(timetToTimeString2(js::getInt64(activity, "beginTime"), kMonthDayAndTime) + " - " +
                  timetToTimeString2(js::getInt64(activity, "endTime"), kMonthDayAndTime));
    shop()->getChild("text_activityDescription")->setText(js::getString(activity, "acDes"));

    const auto found = qvData->replies->creditsExchangeLists.find(acID);
    const Json::Value entries = found == qvData->replies->creditsExchangeLists.end() ? Json::Value() : found->second;
    for (int k = 0; k < js::size(entries); ++k) {
        const Json::Value& entry = js::at(entries, k);
        auto* row = rows->addItemFromPool<ui::Component>();
        auto* costs = ui::require<ui::List>(row, "list_coast");
        auto* gains = ui::require<ui::List>(row, "list_get");
        costs->removeChildrenToPool();
        gains->removeChildrenToPool();

        bool enough = true;
        for (const Json::Value& cost : js::getArray(entry, "consume")) {
            const int id = js::getInt(cost, "id"), needed = js::getInt(cost, "num"), held = numOfCreditsItem(id);
            auto* cell = costs->addItemFromPool<ui::Component>();
            cell->getChild("text_num")->setText(showItemNum(held) + "/" + showItemNum(needed));
            widgets::Widget* icon = cell->getChild("load_img");
            icon->setIcon(credits_goods::specialPicture(id));
            rebind(icon, this, [this, id] { showRewardDetail(id); });
            if (held < needed) enough = false;
        }
        for (const Json::Value& gain : js::getArray(entry, "production")) {
            const int id = js::getInt(gain, "id");
            auto* cell = gains->addItemFromPool<ui::Component>();
            // A reused cell shows no picture of the goods it showed before.
            cell->getChild("load_img")->setIcon(rewardImagePath(id));
            cell->getChild("text_num")->setText("x" + showItemNum(piecesOf(id, js::getInt(gain, "num"))));
            rebind(cell, this, [this, id] { showRewardDetail(id); });
        }

        const int exchangeTime = js::getInt(entry, "exchangeTime"), userExTimes = js::getInt(entry, "userExTimes");
        widgets::Widget* left = row->getChild("text_leftTimes");
        left->setText(checkedFormat(LL("shengyutuihuancishu"), exchangeTime - userExTimes));
        std::string unused;
        const bool conditionsMet = isCreditsPreConditionOk(entry, unused);
        if (!conditionsMet && exchangeTime > userExTimes) {
            turn(row, "ctrl_exchangeBtnType", kConditionsUnmet);
            rebind(row->getChild("btn_cktj"), this, [this, entries, k] { onCheckConditionsClick(entries, k); });
        } else if (!enough) {
            turn(row, "ctrl_exchangeBtnType", kTooFewCredits);
        } else if (exchangeTime > userExTimes) {
            turn(row, "ctrl_exchangeBtnType", kExchangeable);
            if (widgets::Widget* exchange = row->getChild("btn_exchange"); !exchange->isTouchEnabled())
                exchange->setTouchEnabled(true);
        } else {
            turn(row, "ctrl_exchangeBtnType", kNoneLeft);
            left->setText(checkedFormat(LL("shengyutuihuancishu"), 0));
        }
        rebind(row->getChild("btn_exchange"), this, [this, entries, k, enough, exchangeTime, userExTimes, acID, index] {
            onExchangeClick(entries, k, enough, exchangeTime, userExTimes, acID, index);
        });
    }
}

void ShoppingMallViewImp::onCheckConditionsClick(const Json::Value& entries, int k) {
    playClickSound();
    std::string reason;
    if (!isCreditsPreConditionOk(js::at(entries, k), reason)) tellWhy(reason);
}

void ShoppingMallViewImp::onExchangeClick(const Json::Value& entries, int k, bool enough, int exchangeTime,
                                          int userExTimes, int acID, int index) {
    showWaiting(true);
    playClickSound();
    // The purchases may have changed since the list was drawn; the credits and counts are those it shows.
    std::string reason;
    if (!isCreditsPreConditionOk(js::at(entries, k), reason))
        tellWhy(reason);
    else if (enough && exchangeTime >= userExTimes)
        showCreditsExchangeNode(js::at(entries, k), acID, index);
    showWaiting(false);
}

void ShoppingMallViewImp::showRewardDetail(int id) {
    if (isSpecialItem(id)) return GoodDetailScreen::getInstance()->initDetailScreen(2, nullptr, id);
    if (id < GoldId::kAvatars.first) {
        const int item = qvData->inItemList(id);
        if (item == -1 || !qvData->dicItem.inRange(item)) return;
        // The detail keeps the item it shows, so the item lives on with the view.
        detailGood = HistoryGood(item, 0);
        detailGood->WeaponDetail(this, nullptr, false, "", "");
        return;
    }
    const bool described = id <= GoldId::kCharacters.last;
    const std::string picture = rewardImagePath(id);
    const std::string name = described ? qvData->getGoodNameByGoldID(id) : std::string();
    const std::string info = described ? qvData->getGoodInfoByGoldID(id) : std::string();

    ui::Component* background = ui::createObject("Global", "view_zhenpinDetail_bg");
    if (!background) return;
    auto* panel = ui::require<ui::Component>(background, "view_zhenpindetail");
    ui::Root* root = ui::Root::create(mainScene(), kDetailZOrder);
    root->present(background);
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });

    detailTouched = false;
    panel->setTouchEnabled(true);
    for (const char* name : {"load_bg", "load_img", "view_text_description"})
        if (widgets::Widget* part = panel->getChild(name))
            part->addClickListener([](ui::Event&) { detailTouched = true; });
    // A touch on the panel keeps the popup; one on the background around it closes it, and its root goes too.
    background->addClickListener([root](ui::Event&) {
        if (std::exchange(detailTouched, false)) return;
        root->removeFromParent();
    });
    for (const char* loader : {"load_img", "text_"})
        if (widgets::Widget* image = panel->getChild(loader)) image->setIcon(picture);
    panel->getChild("text_name")->setText(name);
    if (auto* description = panel->getChild<ui::Component>("view_text_description"))
        description->getChild("text_description")->setText(info);
}
