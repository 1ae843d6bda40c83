#include "ui/account/profile/VipView.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/Endpoint.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/OwedReceipts.h"
#include "pay/QvAccountBuy.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/FeatureMainUI.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "state/HistoryGood.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/RechargeView.h"

namespace {

constexpr int kAnswered = 1;

/// The service owes what it granted until the receipts fetch it, which are kept until their answers come.
void fetch(const Json::Value& goods, const std::string& reason) {
    for (const Json::Value& entry : goods)
        if (entry.isObject())
            owed_receipts::fetchReward(js::getInt(entry, "gold_id"), std::max(js::getInt(entry, "num", 1), 0), reason);
}

/// What a list of goods brings, by name and count, as the player reads it: "Elixir x2, Seal of Rank".
std::string namesOf(const Json::Value& goods) {
    std::vector<std::string> names;
    for (const Json::Value& entry : goods) {
        if (!entry.isObject()) continue;
        const int goldId = js::getInt(entry, "gold_id"), count = std::max(js::getInt(entry, "num", 1), 0);
        // Each count brings every row that the mall sells under the gold id, as the bag receives them.
        for (const GoldMall& row : qvData->dicGoldMall)
            if (row.gold_id == goldId)
                if (std::string name = HistoryGood(row.good_id).GetGoodsName(row.num * count); !name.empty())
                    names.push_back(std::move(name));
    }
    return fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

VipView* VipView::getInstance() {
    engine::Ref<VipView>& held = singleNodeSlot<VipView>();
    if (!held) held = std::make_unique<VipView>().release();
    return held;
}

bool VipView::init() {
    openLayout("Vip.csb", {.zOrder = ORDER_SCREEN, .mask = true});
    onClick("Button_close", [this] { close(); });
    onClick("Button_recharge", [this] { openRecharge(); });
    levels = Json::Value(Json::arrayValue);
    showLevels();
    request();
    return true;
}

void VipView::show(bool visible) {
    if (visible && !isOpen()) {
        init();
        return;
    }
    if (isOpen()) setVisible(visible);
}

bool VipView::popView() {
    if (!isOpen() || !isVisible()) return false;
    close();
    return true;
}

void VipView::request() {
    setText("Text_hint", LL("vip_loading"));
    FormPost(Endpoint::GetUserVipInfo, "Get_Vip_Levels")
        .addPlayer()
        .signKq()
        .send(lifetime.guard([this](const FormReply& reply) {
            // The panel says why the levels are not here as the player hears it, in the service's words or the
            // network's. Its hint is the telling: a toast of the same refusal beside it would tell it twice.
            if (!reply.parsed || reply.code() != kAnswered) return setText("Text_hint", online::refusalWords(reply));
            setText("Text_hint", "");
            levels = js::getArray(reply.json, "levels");
            // The level that the shops keep goods for is the one shown here.
            qvData->payMoney = js::getInt(reply.json, "payMoney");
            qvData->vipLv = MenuBarView_yv::viplevel = js::getInt(reply.json, "vipLevel");
            showLevels();
        }));
}

void VipView::showLevels() {
    const int own = MenuBarView_yv::viplevel;
    setText("Text_level", fmt::format("VIP {}", own));
    setText("Text_paid", checkedFormat(LL("vip_paid_yuan"), qvData->payMoney));
    auto* list = part<widgets::ListView>("ListView_levels");
    list->removeAllItems();
    for (const Json::Value& entry : levels) {
        const int level = js::getInt(entry, "level");
        widgets::Widget* row = widgets::require(widgets::loadLayout("VipRow.csb"), "Panel_row");
        row->removeFromParent();
        widgets::require(row, "Text_name")->setText(fmt::format("VIP {}", level));
        widgets::require(row, "Text_need")->setText(checkedFormat(LL("vip_needs_yuan"), js::getInt(entry, "payMoney")));
        widgets::require(row, "Text_privilege")->setText(js::getString(entry, "privilege"));
        auto* reward = widgets::require(row, "Button_reward");
        const bool reached = level <= own;
        const bool taken = js::getBool(entry, "rewardTaken"), bought = js::getBool(entry, "giftBought");
        offer(reward, reached, taken, level);
        reward->setText(LL(taken ? "vip_taken" : "vip_reward"));
        auto* gift = widgets::require(row, "Button_gift");
        const int price = js::getInt(entry, "giftPrice");
        offer(gift, reached, bought, level, Gift{price, namesOf(js::getArray(entry, "gift"))});
        gift->setText(bought ? LL("vip_bought") : checkedFormat(LL("vip_gift_price"), price));
        list->pushBackCustomItem(row);
    }
}

// A level not reached yet looks greyed, and a tap on it says what reaches it; what is taken is done with. A gift costs
// gold, which is spent only once the player has said yes to its price, and gold that is short is said at once.
void VipView::offer(widgets::Widget* button, bool reached, bool done, int level, std::optional<Gift> gift) {
    button->setEnabled(!done);
    button->setBright(reached && !done);
    bindClick(button, [this, reached, level, gift] {
        if (!reached) return GlobalPrompt::showGlobalPrompt(checkedFormat(LL("vip_locked"), level));
        if (!gift) return claim(level, false);
        auto* dialog = ComformScreenController::getInstance();
        const bool affordable = !qvData->accountBuy || qvData->accountBuy->GetGoldNum() >= gift->price;
        const auto answered = lifetime.guard([this, level, affordable](ComformScreenController::EventType answer) {
            if (answer != ComformScreenController::CONFIRM) return;
            affordable ? claim(level, true) : openRecharge();
        });
        dialog->setDeterminMenue(affordable ? checkedFormat(LL("vip_gift_question"), level, gift->goods, gift->price)
                                            : LL("qianwangchongzhi"),
                                 answered, ComformScreenController::TWO_BUTTONS);
        dialog->show(true);
    });
}

void VipView::claim(int level, bool gift) {
    auto refresh = lifetime.guard([this] { request(); });
    // What the service grants is the player's whether or not the screen is still open.
    FormPost(gift ? Endpoint::ExchangeVipGift : Endpoint::GetVipReward, gift ? "Exchange_Vip_Gift" : "Get_Vip_Reward")
        .addPlayer()
        .add("vipLevel", level)
        .signKq()
        .asPurchase()
        .send([refresh, gift](const FormReply& reply) mutable {
            // A gift is bought with yuanbao, and one whose answer was not heard may have been bought: the levels are
            // read again once the purse is, and what the gift brings comes by the road of what the service owes.
            if ((!reply.parsed || reply.code() != kAnswered) && gift)
                return online::sayOwingPurchaseUnheard(reply, LL("wangluocuowuqingchongshi"), refresh);
            if (!reply.parsed || reply.code() != kAnswered)
                return online::sayRefused(reply, LL("wangluocuowuqingchongshi"));
            if (gift) KQDa::addGold(-js::getInt(reply.json, "price"));
            const Json::Value& goods = js::getArray(reply.json, "goods");
            fetch(goods, LL(gift ? "vip_gift" : "vip_reward"));
            GlobalPrompt::showGlobalPrompt(checkedFormat(LL("vip_granted"), namesOf(goods)));
            refresh();
        });
}

void VipView::openRecharge() {
    // The recharge shop brings this screen back when it closes.
    MenuBarController_yv::getInstance()->pushBackUIStack(FeatureMainUI::Vip);
    close();
    RechargeView::getInstance()->show(true);
}
