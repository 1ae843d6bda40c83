// ActivityTotalView: the welfare page, with the fund activities on the tab bar, the funds, their price and time left,
// and a row for each login day's reward.

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "data/ChessData.h"
#include "net/KQDa.h"
#include "pay/QvGamePay.h"
#include "platform/ui/Ui.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/MoneyPurchase.h"
#include "ui/activities/welfare/ActivityWelfareModel.h"
#include "ui/common/CountDown.h"
#include "ui/common/GoodDetailView.h"

namespace {

// The child of tabList that serves the first fund activity. updateAcFundPanel removes it when the
// model lists no funds at all.
constexpr const char* kWelfareTab = "btn_jijin";
constexpr int kWelfarePage = 1;
// Pages of the buy button's "c1" controller. showAcFundBuy picks one by the fund's status: 0 is
// for sale, any other value shows the bought page.
enum BuyPage { kForSale = 0, kBought = 1 };
// The one status with which login days count towards a reward. The buy button is looser, since it
// takes every non-zero status as bought.
constexpr int kBoughtStatus = 1;
/// A gold-mall id that shows the picture of item 109.
constexpr int kBagOfIngots = 99997, kBagOfIngotsItem = 108;

// Gives null while there is no gamePay, so callers must test the result before they read a price
// from it.
const QvGoodItem* fundGoods(const AcFundData& fund) {
    return qvData->gamePay ? qvData->gamePay->getGoodCharge()->getGoodItemById(fund.key) : nullptr;
}

// kBagOfIngotsItem is a zero-based row of dicItem, so row 108 holds item 109. The range test comes
// before the row is read, because the table may be shorter than that.
std::string rewardIcon(int gid) {
    if (gid == kBagOfIngots)
        return loadMissedItemImgPath(qvData->dicItem.inRange(kBagOfIngotsItem)
                                         ? fmt::format("Items/{}.png", qvData->dicItem[kBagOfIngotsItem].image_id)
                                         : "");
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(gid));
}

}  // namespace

// Puts the page into its waiting state: hidden parts first, then the request, and 0 as the fund
// number. 0 stands for "none chosen yet", which updateAcFundPanel replaces by the first fund's
// number.
void ActivityTotalView::initAcFundPanel() {
    ui::Object* hidden = part("n17/n25");
    hidden->setVisible(false);
    bind(
        hidden, [] {}, false);
    // No fund to buy until the service has named one: without a network the button could only stand there empty.
    part("n17/n26")->setVisible(false);
    welfareModel->getAcDataNetwork();
    acFundIndex = 0;
}

// Spreads the fund activities over the tab bar. The first one found takes over the fixed tab, and
// each further one gets a button from the pool. fundActivityButtons remembers the pooled ones so
// that the next reload can hand them back; it is cleared right after, as the pool may then give
// the same objects out again.
void ActivityTotalView::updateAcTotalList() {
    if (!rootComponent) return;
    // Each reload draws the fund activities anew: the buttons of the last one go first.
    for (ui::Object* added : fundActivityButtons) tabList->removeChildToPool(added);
    fundActivityButtons.clear();
    ui::Object* first = tabList->getChild(kWelfareTab);
    // The activity id has to be set before the panel is drawn, because updateAcFundPanel asks the
    // model for it. The handlers below copy this lambda and their own aid, so they don't depend on
    // the loop's variables.
    const auto choose = [this](int aid) {
        rootComponent->setPage("c1", kWelfarePage);
        welfareModel->setAid(aid);
        updateAcFundPanel();
    };
    bool firstTaken = false;
    for (const auto& [aid, activity] : welfareModel->getAcData()) {
        if (activity->type != AcData::kFundActivity) continue;
        // Without the fixed tab there is no place to insert further buttons after, and nothing to
        // bind the first activity to.
        if (!first) return;
        if (!firstTaken) {
            firstTaken = true;
            bind(
                first, [choose, aid = aid] { choose(aid); }, false);
            continue;
        }
        ui::Object* button = tabList->getFromPool();
        // Each button goes directly behind the fixed tab and pushes the earlier ones on: with
        // activities A, B and C met in that order, the bar reads A, C, B.
        tabList->addChildAt(button, tabList->getChildIndex(first) + 1);
        fundActivityButtons.push_back(button);
        bind(
            button, [choose, aid = aid] { choose(aid); }, false);
    }
}

// Draws the chosen fund of the chosen activity. The order matters: a valid fund number is settled
// first, then the tabs, which mark that number as selected, then time, price and rewards. It runs
// again whenever a fund tab or an activity button is tapped, so every step must cope with what an
// earlier drawing left behind.
void ActivityTotalView::updateAcFundPanel() {
    if (!rootComponent) return;
    const auto activities = welfareModel->getAcFundList();
    if (activities.empty()) removeTab(kWelfareTab);
    const auto found = activities.find(welfareModel->getAid());
    // Covers an empty list, an activity without funds and an id that is no fund activity. From
    // here on funds has at least one entry, which the begin() below relies on.
    if (found == activities.end() || found->second.empty()) return;
    // This refers into the local copy `activities`, so it holds for the length of this call and
    // must not be captured by a handler.
    const ActivityWelfareModel::Funds& funds = found->second;
    ui::Object* panel = part("n17");
    // The first fund drawn brings the buy button back, as the page first showed it.
    if (acFundIndex <= 0) ui::require(panel, "n26")->setVisible(true);
    // A fund number kept from another activity names none of this one's.
    if (acFundIndex <= 0 || !funds.contains(acFundIndex)) acFundIndex = funds.begin()->first;

    fillAcFundTabs(panel, funds);

    const std::shared_ptr<AcFundData> fund = funds.at(acFundIndex);
    // The countdown is in milliseconds and may have run below zero. It is clamped so that the text
    // ends at zero: 90500 is passed on as 90 seconds, -3000 as 0.
    const int64_t left = std::max<int64_t>(fund->countdown, 0);
    ui::require(panel, "n23")->setText(timeLeftText(left / 1000));

    const auto activity = welfareModel->getAcData().at(welfareModel->getAid());
    // A fund without an entry in myGoods gets a null state, and status, login days and claims are
    // all read from that.
    const auto mine = activity->myGoods.find(acFundIndex);
    const Json::Value state = mine == activity->myGoods.end() ? Json::Value() : mine->second;
    const int status = js::getInt(state, "status");
    // False means that the fund is for sale but has no price, and the reward rows are then not
    // filled.
    if (!showAcFundBuy(panel, *fund, status, left)) return;
    fillAcFundRewards(panel, *fund, state, status);
}

// Rebuilds the fund tabs from the pool. acFundIndex must already be a key of funds, as the
// selected tab is found through it.
void ActivityTotalView::fillAcFundTabs(ui::Object* panel, const std::map<int, std::shared_ptr<AcFundData>>& funds) {
    auto* tabs = ui::require<ui::List>(panel, "n2");
    tabs->removeChildrenToPool();
    for (const auto& [number, fund] : funds) {
        ui::Object* tab = tabs->addItemFromPool();
        for (const char* label : {"n6", "n7"}) ui::require(tab, label)->setText(fund->str);
        bind(
            tab,
            [this, number = number] {
                // Storing the number first makes the redraw show this fund; being a key of the
                // same activity, it passes the check there.
                acFundIndex = number;
                updateAcFundPanel();
            },
            false);
    }
    // Fund numbers need not be consecutive, so the list position is the key's distance from the
    // start: with funds 2, 5 and 9, number 5 selects position 1.
    tabs->setSelectedIndex(static_cast<int>(std::distance(funds.begin(), funds.find(acFundIndex))));
}

// Sets up the buy button for either state; false tells the caller that no price could be found for
// a fund still on sale.
bool ActivityTotalView::showAcFundBuy(ui::Object* panel, const AcFundData& fund, int status, int64_t left) {
    auto* buy = ui::require<ui::Component>(panel, "n26");
    if (status == 0) {
        const QvGoodItem* goods = fundGoods(fund);
        // -1 marks missing goods, so one test for a negative price covers them as well as a
        // negative answer from priceFen. A price of 0 passes as a real one.
        const int price = goods ? money_purchase::priceFen(*goods) : -1;
        // Goods or a charge that the catalogue lacks cannot be bought.
        buy->setVisible(left > 0 && price >= 0);
        if (price < 0) return false;
        ui::require(buy, "n1")->setText(fmt::format("{} {}", wholeYuan(price), LL("yuan")));
        buy->setPage("c1", kForSale);
        bind(
            buy,
            [this, key = fund.key, name = fund.str] {
                // The goods are looked up again at the tap instead of keeping the pointer from the
                // drawing, and nothing is paid when they are no longer found.
                if (const QvGoodItem* item = qvData->gamePay->getGoodCharge()->getGoodItemById(key))
                    welfareModel->startPay(item, welfareModel->getAid(), acFundIndex, name);
            },
            false);
    } else {
        buy->setPage("c1", kBought);
        // The button is shared by all funds, so a purchase handler bound for a fund on sale would
        // otherwise still start a payment from the bought page.
        buy->removeClickListener(this);
    }
    return true;
}

// Fills one row for each level with its goods, its text and exactly one of three marks: n6
// claimed, n7 ready to claim, n8 not yet. With status 1, loginNum 3 and loginReceived [1, 2, 0],
// rows 1 and 2 show n6, row 3 shows n7 and row 4 shows n8.
void ActivityTotalView::fillAcFundRewards(ui::Object* panel, const AcFundData& fund, const Json::Value& state,
                                          int status) {
    auto* rows = ui::require<ui::List>(panel, "n3");
    rows->removeChildrenToPool();
    for (const auto& [level, rewards] : fund.levelRewards) {
        ui::Object* row = rows->addItemFromPool();
        auto* cells = ui::require<ui::List>(row, "n5");
        // A row from the pool may still carry the cells of the level it showed before, so its
        // inner list is emptied too.
        cells->removeChildrenToPool();
        for (const auto& [gid, num] : rewards) {
            ui::Object* cell = cells->addItemFromPool();
            ui::require(cell, "load_tuPian")->setIcon(rewardIcon(gid));
            ui::require(cell, "text_shuLiang")->setText(std::to_string(num));
            bindGuarded(cell, [gid = gid] { GoodDetailView::getInstance()->loadGoodDetail(gid); });
        }
        const auto text = fund.levelTexts.find(level);
        ui::require(row, "n1")->setText(text == fund.levelTexts.end() ? "" : text->second);
        // Levels count from 1 and the array from 0. Level 3 is claimed when element 2 holds 3, so
        // a 0 in that place means unclaimed.
        const bool claimed = js::asInt(js::at(js::getArray(state, "loginReceived"), level - 1)) == level;
        const bool reached = status == kBoughtStatus && js::getInt(state, "loginNum") >= level;
        ui::require(row, "n6")->setVisible(claimed);
        ui::require(row, "n7")->setVisible(!claimed && reached);
        ui::require(row, "n8")->setVisible(!claimed && !reached);
        bind(
            ui::require(row, "n7"),
            [this, level = level] {
                // The fund number is read at the tap, while the level is the row's own copy. No
                // claim goes out while the model reports getIsClick.
                if (!welfareModel->getIsClick())
                    welfareModel->getAcDataRewardNetwork(welfareModel->getAid(), acFundIndex, level);
            },
            false);
    }
}
