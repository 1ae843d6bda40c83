#include "ui/activities/MoneyPurchase.h"

#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "net/AntiAddiction.h"
#include "net/KQDa.h"
#include "net/KeptList.h"
#include "net/PayResults.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "pay/SelectPayController.h"
#include "platform/engine/system/Log.h"
#include "screens/classic/store/StoreRules.h"
#include "state/HistoryGood.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace money_purchase {
namespace {

/// An order of an activity in flight, from its start to the channel's result; oldest first.
struct Kept {
    static constexpr KeptListId kList = KeptListId::ActivityOrders;
    int buyer = 0;
    std::string orderNo;
    int goldId = 0;
    std::string goods;

    void fields(auto& f) {
        f("buyer", buyer);
        f("orderNo", orderNo);
        f("goldId", goldId);
        f.ifSet("goods", goods);
    }
};

using Orders = kept_list::Entries<Kept>;

Orders orders() {
    return kept_list::load<Kept>();
}

const QvGoodItem* findGoods(int goldId) {
    return qvData->gamePay ? qvData->gamePay->getGoodCharge()->getGoodItemById(goldId) : nullptr;
}

void tell(const std::string& text, ComformScreenController::ComformType buttons) {
    auto* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(text, {}, buttons);
    dialog->show(true);
}

bool& flagOf(Buyer buyer) {
    return buyer == Buyer::DailyTask ? activityTaskNeedCallback : activityTotalNeedCallback;
}

void handlePayment(const Request& request) {
    const QvGoodItem* goods = findGoods(request.goldId);
    if (!goods) return;
    SelectPayController* payment = SelectPayController::getInstance();
    payment->show(false);
    if (!GoldId::kPayable.contains(goods->id)) return tell(LL("dingdanhaocuowu"), ComformScreenController::ONE_BUTTON);
    payment->setGoldNumAndGoldId(std::max(goods->num, 0), goods->id, request.goods);
    std::string orderNo;
    const bool started =
        request.activity >= 0
            ? payment->startPay2(orderNo, goods->id, goods->charge_id, false, SelectPayController::kCataloguePrice,
                                 request.activity, request.fund)
            : payment->startPay(orderNo, goods->id, goods->charge_id, false, SelectPayController::kCataloguePrice);
    if (!started) return;
    Orders kept = orders();
    kept.add({static_cast<int>(request.buyer), orderNo, goods->id, request.goods});
    kept_list::store(kept);
    flagOf(request.buyer) = true;
}

/// The kept order that a result names: by its own number, else, when it bears the number that the service gave the
/// order under way, the last one kept, which is that order; never an older one that a player left unpaid.
int orderOf(const Orders& kept, Buyer buyer, const std::string& tag) {
    if (tag.empty()) return -1;
    const auto isBuyers = [&](int i) { return kept[i].buyer == static_cast<int>(buyer); };
    for (int i = 0; i < std::ssize(kept); ++i)
        if (isBuyers(i) && kept[i].orderNo == tag) return i;
    const int last = static_cast<int>(std::ssize(kept)) - 1;
    if (last >= 0 && isBuyers(last) && tag == SelectPayController::getInstance()->tradeNo() &&
        !kept[last].orderNo.empty())
        return last;
    return -1;
}

/// The kept orders without the one at `index`.
void forget(Orders kept, int index) {
    kept.letGo(kept[index]);
    kept_list::store(kept);
}

}  // namespace

int priceFen(const QvGoodItem& goods) {
    if (!qvData->gamePay) return -1;
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(goods.charge_id);
    return charge ? charge->price : -1;
}

void buy(const Request& request) {
    const QvGoodItem* goods = findGoods(request.goldId);
    if (!goods || priceFen(*goods) < 0) return;
    if (IdentityVerifyController::stopsPayment()) return;
    if (modConst->Open_addiction_prevention == 0) return handlePayment(request);
    // The minors' limit is in money really paid: the charge's price, not a hundredth of it.
    const anti_addiction::Manner manner =
        request.buyer == Buyer::DailyTask ? anti_addiction::kDailyTasks : anti_addiction::kWelfareFunds;
    anti_addiction::canPay(
        priceFen(*goods), manner, [request] { handlePayment(request); },
        [](const std::string& reason) { tell(reason, ComformScreenController::TWO_BUTTONS); });
}

std::optional<int> complete(Buyer buyer, const ScreenResponse& result, const std::string& reason) {
    const Orders kept = orders();
    const int index = orderOf(kept, buyer, result.tag);
    if (index < 0) return std::nullopt;
    // A payment that ended unpaid is done with: its goods are not owed, and no later result is its.
    forget(kept, index);
    if (!result.isSuccess) return std::nullopt;
    const int goldId = kept[index].goldId;
    const std::string sold = kept[index].goods;
    if (funConst->OpenTransactionOrder && qvData->accountBuy) qvData->accountBuy->DeleteFailRecord(result.tag);

    const QvGoodItem* goods = findGoods(goldId);
    if (!goods) return goldId;
    // Goods that name no item of their own, such as a fund's, give only what the activity gives for them.
    const GoodAttr* item = qvData->dicItem.find(goods->goodIndex);
    if (item) {
        KQDa::GenerateGoodsEffect(goods->goodIndex, goods->num, 0);
        KQDa::GenerateLocksEffect(goods->goodIndex);
    }
    if (buyer == Buyer::WelfareFund) qvData->getExtraPayGiftItems(goods->id, false);
    if (item && item->ueid == store::kRookiePackKind)
        store::recordRookiePack(*goods);
    else if (qvData->accountBuy)
        qvData->accountBuy->AddPayTimes(goods->id, true, 0);
    ActivityViewImplement::getUserPayActivityList();
    ActivityViewImplement::getUserDayPayActivityList();
    const int before = KQDa::getGoodReceiveBeforeNum(goods->id);
    KQDa::SaveGoodsReceiveNum(goods->id, 1);
    if (item) KQDa::reportGoodsReceived(goods->goodIndex, goods->id, goods->num, before, reason, true);
    // The player is told what was bought by the name it was sold under, and what arrived in the bag.
    if (!sold.empty())
        GlobalPrompt::showGlobalPrompt(checkedFormat(LL("bought_named"), sold));
    else if (item)
        GlobalPrompt::showGlobalPrompt(
            checkedFormat(LL("recharge_bought"), HistoryGood(goods->goodIndex).GetGoodsName(goods->num)));
    return goldId;
}

int waiting(Buyer buyer) {
    int count = 0;
    for (const Kept& order : orders()) count += order.buyer == static_cast<int>(buyer);
    return count;
}

void checkKept() {
    (void)orders();
}

}  // namespace money_purchase
