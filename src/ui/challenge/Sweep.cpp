/*
 * Runs the sweep of the selected stage, which asks the service for its rewards without a battle.
 * The sweep button fills panel "n51" with conditions, costs and rewards and then opens it through
 * page controller "c7"; confirming sends the request and closes the panel at once. The reply's
 * reward list drives the receipts and the popup, not the list drawn in the panel. The panel uses
 * both the selected stage record and the selected index, which must name the same stage.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "battle/control/rewards/RewardPopup.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/OwedReceipts.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/challenge/BattleChallengeViewImpl.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"

namespace {

/// Special items in this range are counted elsewhere, not held: the appearance, and up to 299999 past it, as the bag
/// lists none of them either.
constexpr GoldId::Range kUncounted{GoldId::kAvatars.first, 299999};
constexpr const char* kMet = "[color=#FF0000]";
constexpr const char* kUnmet = "[color=#5F3700]";

// Exactly 1 counts as fulfilled; a higher value does not.
bool isOne(int number) {
    return history->peekVar(number) == 1;
}

// An item counts as 0 when it lies in the uncounted range, is missing from the item table, has no
// count row or has a negative count.
int heldCount(int item) {
    if (kUncounted.contains(item)) return 0;
    if (!qvData->dicSpecialItem.contains(item)) return 0;
    const int* held = qvData->specialItemCounts.row(item);
    return held && *held > 0 ? *held : 0;
}

}  // namespace

void BattleChallengeViewImpl::initSweepLayer() {
    bindSilentClick(part("n51/mask"), [this] { mainView()->setPage("c7", 0); });
    sweepBack.watchPages(mainView(), mainView()->getController("c7"), 0);
}

// A stage without a sweep row cannot be swept, but a row with an empty `variate` can, as all_of
// holds for an empty range.
bool BattleChallengeViewImpl::checkStageCanSweep() const {
    const SweepData* sweep = qvData->dicSweep.row(js::getInt(selectedStageInfo, "gkid"));
    if (!sweep) return false;
    return std::ranges::all_of(sweep->variate, isOne);
}

void BattleChallengeViewImpl::updateSweepLayer() {
    const int stageId = js::getInt(selectedStageInfo, "gkid");
    // Tables read with rowOrEmpty yield an empty record for a missing stage, cost or item, so the
    // panel is still drawn.
    const SweepData& sweep = qvData->dicSweep.rowOrEmpty(stageId);
    auto* panel = part<ui::Component>("n51");
    panel->setPage("c1", checkStageCanSweep() ? 1 : 0);

    const int most = qvData->netWard.rowOrEmpty(stageId).maxRewardNum;
    // dicGk is indexed from 0 and the sweep tables by "gkid": stage 12 reads dicGk[11] here and
    // row 12 above.
    const SweepCostData& cost = qvData->dicSweepCost.rowOrEmpty(qvData->dicGk[selectedStageIndex].sweep_type);
    const std::string itemName = qvData->dicSpecialItem.rowOrEmpty(cost.specialItem).name;
    // The remaining count and the cost fields are members read as they stand; nothing is requested
    // here, so they must be up to date before the panel is drawn.
    panel->getChild("n13")->setText(checkedFormat(LL("saodangtiaojian1"), remainingRewardCount, most));
    panel->getChild("n14")->setText(checkedFormat(LL("saodangtiaojian2"), costText, costHeldCount, costPayNum));
    panel->getChild("n15")->setText(
        checkedFormat(LL("saodangtiaojian3"), itemName, heldCount(cost.specialItem), cost.sweep_cost));

    auto* rewards = panel->getChild<ui::List>("n4");
    rewards->removeChildrenToPool();
    const auto addCell = [&](const std::string& picture, std::function<void()> open) {
        ui::Object* cell = rewards->addItemFromPool();
        // Cells come from a pool, so these parts are hidden again on each one.
        for (const char* name : {"n2", "n3", "n4"}) cell->getChild(name)->setVisible(false);
        cell->getChild<ui::Loader>("n1")->setURL(picture);
        bindClick(cell, std::move(open));
    };
    for (const int special : sweep.reward_specialItem) {
        if (special == 0) continue;
        // The reward's number is first turned into the table's key by inSpecialItemList. The click
        // copies gold_id because it runs after this loop's `record` reference has ended.
        const SpecialItemList& record = qvData->dicSpecialItem.rowOrEmpty(qvData->inSpecialItemList(special));
        addCell(fmt::format("SpecialItem/{}.png", record.imgid),
                [id = record.gold_id] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    }
    for (const int item : sweep.reward_item) {
        // 0 marks an empty place. Item numbers count from 1, so 5 reads dicItem[4], and 0 would
        // give index -1.
        if (item == 0) continue;
        addCell(fmt::format("Items/{}.png", qvData->dicItem[item - 1].image_id),
                [index = item - 1] { GoodDetailView::getInstance()->loadGoodDetailFromGood(index); });
    }

    bindSilentClick(panel->getChild("n5"), [this] {
        // The request takes the stage number before the call returns, so closing the panel or
        // picking another stage afterwards does not change what is swept.
        sweepUserGKReward2024();
        mainView()->setPage("c7", 0);
    });
    for (const char* name : {"n6", "n12"})
        bindSilentClick(panel->getChild(name), [this] { mainView()->setPage("c7", 0); });

    // The label of condition 1 is written before the loop, and each round adds the label of the
    // next one, hence i + 2: after the first text (i = 0) comes label 2, and after the last text
    // none.
    std::string conditions = checkedFormat(LL("条件%d："), 1);
    for (int i = 0; i < sweep.info.size(); ++i) {
        // `info` may be longer than `variate`; a text without a variable is shown as unmet.
        const bool met = i < std::ssize(sweep.variate) && isOne(sweep.variate[i]);
        conditions += std::string(met ? kMet : kUnmet) + sweep.info[i] + "[/color]";
        if (i + 1 < sweep.info.size()) conditions += "\n" + checkedFormat(LL("条件%d："), i + 2);
    }
    panel->getChild("n11")->setText(conditions);
}

void BattleChallengeViewImpl::sweepUserGKReward2024() {
    const int stage = selectedStageIndex + 1;
    const int cycle = history->var(modConst->VAR_CYCLE), difficulty = history->var(modConst->VAR_DIFFICULTY);
    // The same three values go out twice, here and in the string at the end of the call, under
    // partly different keys, so a change to one belongs in the other too.
    const nlohmann::json body{{"gk_id", stage}, {"cycleNum", cycle}, {"difficulty", difficulty}};
    // The service owes the sweep's goods until their receipts fetch them: they are the player's whether or not the
    // screen is still open, and kept until their answers come, so that a lost answer loses none either.
    const Lifetime::Watch screen = lifetime.watch();
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::SweepUserGKReward2024), body,
        [this, screen](const ServiceReply& reply) {
            const nlohmann::json& message = js::member(reply.body(), "message");
            if (reply.code() == 1) {
                engine::log::debug("updateusergkreward = {}", js::dump(message));
                // Two answers must agree: the outer code has to be 1 and the inner "status" above
                // 0, else it is told as a refusal and nothing is fetched.
                if (js::getInt(message, "status") <= 0)
                    return online::sayRefused(reply, LL("wangluocuowuqingchongshi"));
                std::vector<BattleReward> granted;
                // Each entry gets its own receipt request, even if an item is listed twice, while
                // the popup shows them all together.
                for (const nlohmann::json& entry : js::getArray(message, "rewardList")) {
                    granted.push_back({js::getInt(entry, "itemID"), js::getInt(entry, "itemNum")});
                    owed_receipts::fetchReward(granted.back().goldId, granted.back().count, "sweep");
                }
                showRewardPopup(granted, [] {});
                history->reward_name.clear();
                qvData->getPlayerCreditsItemList();
                // `screen` is tested first because the view may be gone when the reply comes; only
                // a living view that is also the current one asks for its counts again.
                if (screen && current() == this) getUserStartGKInfo();
                return;
            }
            if (reply.code() == HttpManager::kNoStatus || reply.code() == HttpManager::kTransportFailed)
                online::sayRefused(reply, LL("wangluocuowuqingchongshi"));
        },
        fmt::format("&gkid={}&cycle={}&difficulty={}", stage, cycle, difficulty));
}
