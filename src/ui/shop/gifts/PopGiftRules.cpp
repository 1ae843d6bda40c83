// The rules of the pop-up gifts: which offers may be bought now and at what price, which pop up, and which wait in
// the gift box.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/Localization.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widget.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

// Offers reach these rules in two loads: refreshData fetches labels and offers first and the limit
// and discount data after them, and updatePopGiftState then sorts what arrived. An offer that
// popped before goes to the box if it can still be bought; one that never popped must first pass
// the stage gate and its label rules. checkPopGiftCanBuy does more than answer: it writes the
// goods, price and remaining count into the offer, and the purchase code reads them from there.
// The end time it tests also drives the count-down texts.
constexpr int kFenInYuan = 100;
/// The price of charge goods that the pay catalogue does not price: 99999 fen.
constexpr int kUnpricedFen = 99999;
/// The forbidding marks of a label, half and full width ("！" is three bytes).
constexpr std::string_view kNot = "!", kFullWidthNot = "\xEF\xBC\x81";
// "PAY_ITEM_" contains "ITEM_", so checkUserLabel has to test the longer one first; otherwise
// every pay label would be taken for an item label.
constexpr std::string_view kPayItem = "PAY_ITEM_", kItem = "ITEM_", kHero = "HERO_";
constexpr const char* kCountDownKey = "refreshEndTime";

int64_t now() {
    return engine::Clock::nowSeconds();
}

const QvPayInfo::QvChargeItem* chargeOf(const QvGoodItem& goods) {
    return qvData->gamePay->getPayInfo()->findChargeItem(goods.charge_id);
}

/// The decimal number that starts at `position` of a label: blanks and one sign allowed, 0 without digits.
int numberAt(const std::string& label, size_t position) {
    // "ITEM_37" read from position 5 gives 37, while a bare "ITEM_" ends at position 5 and gives
    // 0. The parse is done in long long and clamped, so a number too long for an int becomes the
    // nearest int limit instead of wrapping.
    if (position >= label.size()) return 0;
    const long long n = std::strtoll(label.c_str() + position, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

/// Before the first listed gift for which `before` holds: equal ones keep the order they came in.
void insertBefore(std::vector<PopGiftPtr>& list, const PopGiftPtr& gift,
                  bool (*before)(const PopGiftData& listed, const PopGiftData& added)) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const PopGiftPtr& g) { return before(*g, *gift); });
    list.insert(at, gift);
}

// Builds a list in ascending priority: adding 3 to 1, 3, 7 puts it before the 7 and after the 3
// already there.
bool laterPriority(const PopGiftData& listed, const PopGiftData& added) {
    return listed.priority > added.priority;
}
// Builds a list with the latest end first: adding 700 to 900, 500 gives 900, 700, 500. It compares
// the configured endTime, not the shortened end that getPopGiftEndTime works out.
bool earlierEnd(const PopGiftData& listed, const PopGiftData& added) {
    return listed.endTime < added.endTime;
}

}  // namespace

// The earliest of the ends that apply, kept in offerEndTime as well for startCountDown. A window's
// end counts only once the window has begun. An offer shown for 2 hours that popped at 50000 ends
// at 57200, unless its configured endTime comes sooner.
int64_t PopGiftImpl::getPopGiftEndTime(PopGiftData& gift) {
    int64_t end = gift.endTime;
    if (gift.showType == kShowInWindow && gift.showStart < now()) end = std::min(end, gift.showEnd);
    if (gift.showType == kShowHoursAfterPop) end = std::min(end, gift.popTime + gift.showTime * kSecondsPerHour);
    gift.offerEndTime = end;
    return end;
}

bool PopGiftImpl::checkPopGiftCanBuyTime(PopGiftData& gift) {
    // An offer that never popped has not begun to run out.
    if (gift.popTime <= 0) return true;
    // The end second itself is already too late: an offer ending at 57200 can last be bought at
    // 57199.
    return now() < getPopGiftEndTime(gift);
}

// Clears the goods found by an earlier call, then fills them in again by the kind of goods. The
// goods, price and count are meant to be read only after a true answer, because a refusal can
// leave them half filled.
bool PopGiftImpl::checkPopGiftCanBuy(PopGiftData& gift) {
    gift.chargeGood.reset();
    gift.goldMallGood = nullptr;
    gift.discountGood = nullptr;
    gift.remainCount = gift.buyCount - gift.userBuyCount;
    if (gift.remainCount < 1 || !checkPopGiftCanBuyTime(gift)) return false;

    const QvGoodCharge& catalogue = *qvData->gamePay->getGoodCharge();
    QvAccountBuy& ledger = *qvData->accountBuy;
    switch (gift.goods()) {
        case PopGoods::Pack: {
            // A pack paid in yuanbao keeps the price it came with; only one paid in money takes
            // its price from the charge.
            if (gift.priceType != kPaidInMoney) return true;
            // The last charge goods of the id prices it.
            for (const QvGoodItem& goods : catalogue.items) {
                if (goods.id != gift.goldId) continue;
                gift.chargeGood = goods;
                const QvPayInfo::QvChargeItem* charge = chargeOf(goods);
                if (!charge) return false;
                // Whole yuan, rounded down: 680 fen becomes 6. startPay looks up the charge again
                // to get the exact amount.
                gift.price = charge->price / kFenInYuan;
            }
            return gift.chargeGood.has_value();
        }
        case PopGoods::MallGoods: {
            const GoldMall* goods = store::findMallGoods(gift.goldId);
            if (!goods) return false;
            // A negative rebuy is a purchase limit: with -3 the goods sell while the ledger counts
            // 0 to 2 purchases and are refused at 3. Zero means once only, and a positive value
            // sets no limit here.
            if (goods->rebuy < 0 && ledger.GetPayTimes(goods->gold_id) >= -goods->rebuy) return false;
            if (goods->rebuy == 0 && ledger.isBuy(goods->gold_id)) return false;
            gift.remainCount = 1;
            if (!qvData->dicItem.inRange(goods->good_id) || !store::getGkGoldMallgood(*goods)) return false;
            gift.goldMallGood = goods;
            return true;
        }
        case PopGoods::DiscountGoods: {
            const auto found = discountGoodMap.find(gift.goldId);
            // getDiscountData keeps only discounts with something left, so a sold-out one is
            // simply not found here.
            if (found == discountGoodMap.end()) return false;
            gift.discountGood = found->second;
            gift.remainCount = found->second->fNum;
            return true;
        }
        case PopGoods::ChargeGoods:
            for (const QvGoodItem& goods : catalogue.items) {
                if (goods.id != gift.goldId) continue;
                const bool once = goods.rebuy == 0;
                // Goods bought once and for all: a later entry of the id may still sell.
                if (once && ledger.GetPayTimes(goods.id) != 0) continue;
                gift.chargeGood = goods;
                const QvPayInfo::QvChargeItem* charge = chargeOf(goods);
                // Unlike a pack, charge goods without a catalogue price stay on sale, at 99999 /
                // 100 = 999 yuan.
                gift.price = (charge ? charge->price : kUnpricedFen) / kFenInYuan;
                if (once) gift.remainCount = 1;
                return true;
            }
            return false;
        case PopGoods::LimitedGoods: {
            const auto limit = limitGiftMap.find(gift.goldId);
            // getLimitData leaves out goods that have no charge and stores the price in whole yuan
            // already, so nothing is divided here.
            if (limit == limitGiftMap.end() || limit->second.sumLimit <= 0) return false;
            const QvGoodItem* goods = qvData->gamePay->getGoodChargeLimit()->getGoodItemById(gift.goldId);
            if (!goods) return false;
            gift.chargeGood = *goods;
            gift.price = limit->second.price;
            gift.remainCount = limit->second.sumLimit;
            return true;
        }
    }
    return false;
}

void PopGiftImpl::appendUserLabel(const std::string& label) {
    if (!label.empty()) userLabels.insert(label);
}

// Tells whether the player has what the label names when `want` is 1, and the reverse for any
// other value. Pay, item and hero labels are answered from the game's own state; every other label
// must equal one the service sent.
bool PopGiftImpl::checkUserLabel(const std::string& label, int want) {
    bool has = false;
    if (label.find(kPayItem) != std::string::npos) {
        has = qvData->accountBuy->isBuy(numberAt(label, kPayItem.size()));
    } else if (label.find(kItem) != std::string::npos) {
        // Filled at the first item label and reused for the rest of the pass. updatePopGiftState
        // empties it beforehand, so each pass sees the equipment as it is then.
        if (ownedItemIds.empty())
            for (const store::HeldEquipment& held : store::heldEquipment())
                ownedItemIds.insert(static_cast<uint16_t>(held.good->GetGoodID()));
        // Labels count from one and ids from zero: "ITEM_38" asks for item 37, and hero labels are
        // shifted the same way.
        const int item = numberAt(label, kItem.size()) - 1;
        has = ownedItemIds.contains(item) || history->getConsumeGoodNum(item) > 0;
    } else if (label.find(kHero) != std::string::npos) {
        if (partyHeroIds.empty())
            for (const HistoryActor* general : history->armyActors())
                partyHeroIds.insert(static_cast<uint16_t>(general->actorId));
        has = partyHeroIds.contains(numberAt(label, kHero.size()) - 1);
    } else {
        has = userLabels.contains(label);
    }
    return want == 1 ? has : !has;
}

// One group that holds is enough, but within a group every label must hold: {A, !B} or {C} accepts
// a player with A and without B, or anyone with C. An offer without groups matches nobody, while
// an empty group matches everybody.
bool PopGiftImpl::matchesRules(const PopGiftData& gift) {
    for (const std::set<std::string>& group : gift.ruleMatch) {
        bool holds = true;
        for (const std::string& label : group) {
            // Reached only while the labels before it held, so `holds` is still true and the group
            // passes without testing the rest.
            if (label == kAllUsers) break;
            // "!HERO_5" loses its one-byte mark and asks for "HERO_5" with 0, which holds when the
            // hero is absent. The full-width mark takes three bytes off instead.
            if (label.find(kNot) != std::string::npos)
                holds = checkUserLabel(label.substr(kNot.size()), 0);
            else if (label.find(kFullWidthNot) != std::string::npos)
                holds = checkUserLabel(label.substr(kFullWidthNot.size()), 0);
            else
                holds = checkUserLabel(label, 1);
            if (!holds) break;
        }
        if (holds) return true;
    }
    return false;
}

// Opens offers up to one stage ahead: at stage 4 a gkid of 5 passes and 6 does not. From
// CHALLENGE_GQ_START on nothing new pops; a negative value there lifts that bound.
bool PopGiftImpl::stageGateOpen(const PopGiftData& gift) const {
    const int stage = history->game_scene;
    const int lastStage = modConst->CHALLENGE_GQ_START;
    if (lastStage >= 0 && lastStage <= stage) return false;
    return gift.gkid <= stage + 1;
}

// Mode 0 may pop new offers and shows them; mode 1 passes over the never popped ones and only
// rebuilds the box lists. The hero and item sets are dropped first so that the labels are judged
// on current holdings.
void PopGiftImpl::updatePopGiftState(int mode) {
    popList.clear();
    rmbBoxList.clear();
    goldBoxList.clear();
    partyHeroIds.clear();
    ownedItemIds.clear();
    const auto putInBox = [this](const PopGiftPtr& gift) {
        insertBefore(gift->paidInYuanbao() ? goldBoxList : rmbBoxList, gift, earlierEnd);
    };
    for (const auto& [id, gift] : giftMap) {
        if (gift->popStatus == kPoppedBefore) {
            if (checkPopGiftCanBuy(*gift)) putInBox(gift);
            continue;
        }
        if (gift->popStatus != kNeverPopped || mode == 1 || !stageGateOpen(*gift) || !matchesRules(*gift)) continue;
        // Set before the check, because an offer without a pop time counts as not running out and
        // its end would not be tested.
        gift->popTime = now();
        if (!checkPopGiftCanBuy(*gift)) continue;
        insertBefore(popList, gift, laterPriority);
        putInBox(gift);
    }
    MenuBarController_yv* bar = MenuBarController_yv::getInstance();
    if (bar->getView()) bar->showBtnPopGift(!rmbBoxList.empty() || !goldBoxList.empty(), 0);
    if (mode != 0 || popList.empty()) return;
    popGiftView();
    // Marks the shown offers as popped, so the next pass sends them straight to the box instead of
    // popping them again.
    uploadPopLog(popList);
}

void PopGiftImpl::refreshEndTime(float) {
    const int64_t time = now();
    // An offer that has run out has its text hidden rather than left at its last value. Null keys
    // are passed over.
    for (const auto& [text, end] : countdownTexts) {
        if (!text) continue;
        text->setVisible(end > time);
        if (end > time) text->setText(KQDa::timestampToTimeString2(end - time, 3) + LL("libaoxiaoshi"));
    }
}

// getPopGiftEndTime must run first, since it sets the offerEndTime that the first text is made
// from. That text is written at once because the schedule only ticks a second later.
void PopGiftImpl::startCountDown(widgets::Widget* text, PopGiftData& gift) {
    countdownTexts[text] = getPopGiftEndTime(gift);
    text->setText(KQDa::timestampToTimeString2(gift.offerEndTime - now(), 3) + LL("libaoxiaoshi"));
    text->setVisible(true);
    schedule([this](float dt) { refreshEndTime(dt); }, 1.0f, kCountDownKey);
}

void PopGiftImpl::stopCountDown() {
    unschedule(kCountDownKey);
}

// The order matters: the limit and discount loads keep only goods listed in giftGoldIds, which the
// first load fills. With POP_GIFT at 0 the first load returns early and `then` is not run.
void PopGiftImpl::refreshData(std::function<void()> then) {
    getUserLabelAndGiftConfig([this, then = std::move(then)] { getLimitData(then); });
}

void PopGiftImpl::refreshPopGift() {
    if (modConst->POP_GIFT == 0) return;
    refreshData([this] { updatePopGiftState(0); });
}

// Mode 1 keeps offers from popping up while the box opens, and the box is loaded only after its
// lists are filled.
void PopGiftImpl::initPopGiftBox() {
    if (modConst->POP_GIFT == 0) return;
    refreshData([this] {
        updatePopGiftState(1);
        loadBoxResource();
    });
}
