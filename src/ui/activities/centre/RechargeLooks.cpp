/*
 * Turns the recharge tabs' data into texts, pictures, digit rows, red dots and button states. The
 * functions keep no state of their own: they work on the objects handed to them and on the tables
 * in qvData. Lists and rows may be drawn repeatedly, so showDigits first clears what it added
 * before, and showClaimButtons sets the recharge button's grey and touch each time it shows it.
 */
#include "ui/activities/centre/RechargeLooks.h"

#include <algorithm>
#include <vector>

#include "core/ImagePaths.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "platform/ui/Ui.h"
#include "ui/common/RedDots.h"

namespace centre {
namespace {

constexpr const char* kPackage = "HuoDongUI";
/// The word after the digits of an amount.
constexpr const char* kYuanLabel = "item_digitsYuan";
constexpr int kBagOfIngots = 99997, kBagOfIngotsItem = 108;
// A zero-based row like the one above, so this is item 106.
constexpr int kGoldRewardItem = 105;

std::string itemPicture(int itemRow) {
    return loadMissedItemImgPath(
        qvData->dicItem.inRange(itemRow) ? "Items/" + std::to_string(qvData->dicItem[itemRow].image_id) + ".png" : "");
}

}  // namespace

std::string periodText(int64_t begin, int64_t end) {
    return TimestampToTimeString3(begin, kMonthDayAndTime) + " - " + TimestampToTimeString3(end, kMonthDayAndTime);
}

std::string rewardImage(int goldId) {
    if (goldId == kBagOfIngots) return itemPicture(kBagOfIngotsItem);
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goldId));
}

std::string dayCountRewardImage(int goldId) {
    if (goldId == GoldId::kGold) return itemPicture(kGoldRewardItem);
    // The gold id was handled above, so this concerns higher ids missing from the special items.
    // Lower ids go to the ordinary lookup, and 99997 gets no special picture here, unlike in
    // rewardImage.
    if (goldId > GoldId::kGold && qvData->inSpecialItemList(goldId) == -1) return loadMissedItemImgPath("");
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goldId));
}

// An amount of 120 gives the label, the pictures 1, 2 and 0, and the yuan word. The children are
// copied before the loop because removing one changes the list being walked.
void showDigits(ui::List* list, const char* label, int amount, const std::string& prefix, bool zeroHasDigits) {
    // The labels are no items of the pool: those of the last drawing go first, or the pool would hand them out as
    // digits.
    for (ui::Object* child : std::vector<ui::Object*>(list->getWidgets()))
        if (child->getName() == label || child->getName() == kYuanLabel) child->removeFromParent();
    list->removeChildrenToPool();
    if (ui::Object* front = ui::createObject<ui::Object>(kPackage, label)) {
        front->setName(label);
        list->addChildAt(front, 0);
    }
    if (amount <= 0 && !zeroHasDigits) return;
    // A negative amount that gets this far is drawn as 0. The digit is a character, so it is
    // appended to the prefix as it reads.
    for (const char digit : std::to_string(std::max(amount, 0)))
        ui::require(list->addItemFromPool(), "n1")->setIcon(prefix + digit + ".png");
    // An amount of money reads "6 yuan", as every price does.
    if (ui::Object* yuan = ui::createObject<ui::Object>(kPackage, kYuanLabel)) {
        yuan->setName(kYuanLabel);
        list->addChild(yuan);
    }
}

// Claimable ids without a tab are not counted, so the result is the number of dots really shown.
int markClaimableTabs(const std::map<int, ui::Object*>& tabs, const std::set<int>& claimable) {
    int dotted = 0;
    for (const auto& [id, tab] : tabs) {
        if (claimable.contains(id)) {
            RedDots::getInstance()->setRedDot(tab, eRedDotNormal, 0);
            ++dotted;
        } else {
            RedDots::getInstance()->removeRedDot(tab);
        }
    }
    return dotted;
}

// This makes buttons visible but hides none, so the caller must hide all three first. `reached` is
// tested before `wasClaimed`: a row with both true offers the claim, so a claimed row has to come
// with `reached` false.
void showClaimButtons(ui::Object* row, ui::Object* claimed, ui::Object* claim, ui::Object* recharge, bool rewarding,
                      bool reached, bool wasClaimed) {
    if (!rewarding) {
        if (reached) {
            recharge->setVisible(true);
            recharge->setGrayed(true);
            recharge->setTouchable(false);
        }
    } else if (reached) {
        claim->setVisible(true);
        RedDots::getInstance()->setRedDot(row, eRedDotNormal, 0);
    } else if (wasClaimed) {
        claimed->setVisible(true);
    } else {
        recharge->setVisible(true);
        // Undoes the grey and dead state that the same button may have from the time before
        // claiming began.
        recharge->setGrayed(false);
        recharge->setTouchable(true);
    }
    claimed->setTouchable(false);
}

}  // namespace centre
