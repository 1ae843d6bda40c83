// ActivityViewImplement: the discount shop, its goods four to a row with the purchases the service still allows, and
// the popup that buys one of them in a chosen number. The purchase itself is the mall's.

#include <algorithm>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "pay/Purse.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/shop/mall/ShopCommonUI.h"

namespace {

// Sets both the width of a row and the number of cells after which a new one begins, so the two
// always agree.
constexpr int kCellsInRow = 4;
constexpr int kAccepted = 1;
// With this value the cell hides its count and the plus button has no upper limit.
constexpr int kNoBound = -1;  ///< A count of purchases that the service does not limit.
// What the table and the effect text hold where there is nothing to say; the cell shows an empty
// text instead.
constexpr const char* kNoText = "---";

/// The goods whose popup shows the item row of that number itself.
bool namedByItself(int goodId) {
    return goodId == 105 || goodId == 106 || goodId == 107 || goodId == 139;
}

// An item row that the table lacks gives an empty path.
std::string itemPicture(int itemRow) {
    const GoodAttr* item = qvData->dicItem.find(itemRow);
    return item ? "Items/" + std::to_string(item->image_id) + ".png" : std::string();
}

widgets::Text* textOf(engine::Node* parent, const char* name) {
    return widgets::require<widgets::Text>(parent, name);
}

void pressable(widgets::Button* button) {
    button->setPressedActionEnabled(true);
    button->setZoomScale(-0.1f);
}

}  // namespace

// Empties the list at once and fills it when the reply comes. The row size is taken from the
// template: cells 150 wide make rows of 600.
void ActivityViewImplement::updateDiscountShopNode() {
    discountListView->removeAllItems();
    const engine::Size cell = discountItemTemplate->getContentSize();
    const int rowWidth = static_cast<int>(cell.width * kCellsInRow);
    const int rowHeight = static_cast<int>(cell.height);
    // The rows have just been removed, so the pointer to the last one must go too, or
    // addDiscountCell would put its cells into a row no longer in the list.
    discountRow = nullptr;
    FormPost form(Endpoint::GetDiscountBuyInfo, "getdiscountbuyinfo");
    form.add("gamePackage", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform());
    form.send(lifetime.guard(
        [this, rowWidth, rowHeight](const FormReply& reply) { onDiscountBuyInfoReply(reply, rowWidth, rowHeight); }));
}

void ActivityViewImplement::onDiscountBuyInfoReply(const FormReply& reply, int rowWidth, int rowHeight) {
    // The tab lists only what the service does: without its list it stays empty, and the player is told why.
    const bool listed = reply.transferred && reply.parsed && reply.json.isObject() && reply.code() == kAccepted &&
                        reply.json.isMember("userDiscountBuyList");
    // Also reached when the transfer or the parsing failed, not only when the service answered
    // with a refusal.
    if (!listed) online::sayNotGranted(reply);
    if (listed) {
        // The records the service names, in table order; one it names twice is listed twice.
        std::vector<std::pair<size_t, DiscountShopMall*>> listed;
        for (const Json::Value& allowance : js::getArray(reply.json, "userDiscountBuyList")) {
            const int left = js::getInt(allowance, "fNum");
            // Goods with no purchases left are not listed. The unlimited value of -1 is not 0 and
            // passes.
            if (left == 0) continue;
            const int itemId = js::getInt(allowance, "itemID");
            // Counts the position in the table, which becomes the sorting key below.
            size_t at = 0;
            for (DiscountShopMall& record : qvData->discountShopMall) {
                // Writes the allowance into the shared table record, from which the cell and later
                // the popup read it. The pointers kept here and in the click handlers need the
                // table to stay in place while they are in use.
                if (record.itemID == itemId) listed.emplace_back(at, record.setFnum(left));
                ++at;
            }
        }
        // The service's order is replaced by the table's: records found at positions 5, 2 and 5
        // are listed as 2, 5, 5.
        std::ranges::stable_sort(listed, {}, &std::pair<size_t, DiscountShopMall*>::first);
        for (const auto& [at, record] : listed) addDiscountCell(*record, rowWidth, rowHeight);
        // Ends the last row, even one not yet full, so that no later cell joins it.
        discountRow = nullptr;
    }
    // Goes back to where the player was when opening the buy popup, since reloading the list after
    // a purchase has lost the position.
    discountListView->jumpToPercent(discountScrollPercent);
}

// Builds one cell and puts it into the current row, opening a new row when needed. Calls must
// follow the order of display, as each cell takes the next free place.
void ActivityViewImplement::addDiscountCell(DiscountShopMall& record, int rowWidth, int rowHeight) {
    HistoryGood good(record.good_id, record.level);
    auto* cell = discountItemTemplate->clone<widgets::Widget>();
    textOf(cell, "Text_yuanbao")->setText(std::to_string(record.discountCost));
    widgets::require<widgets::ImageView>(cell, "Image_icon")->loadTexture(itemPicture(record.good_id));
    textOf(cell, "Text_1")->setText(goodsTexts::kindWithAmount(good));
    textOf(cell, "Text_name")->setText(record.name == kNoText ? std::string() : record.name);
    const std::string effect = good.GetSpecialEffectInfo();
    textOf(cell, "Text_xiaoguo")->setText(effect == kNoText ? std::string() : effect);
    widgets::Text* left = textOf(cell, "Text_shuliang");
    widgets::Widget* leftLabel = widgets::require<widgets::Widget>(cell, "Text_shuliang1");
    // The number and its label are shown or hidden together, so that goods without a limit show
    // neither.
    const bool counted = record.fNum != kNoBound;
    left->setVisible(counted);
    leftLabel->setVisible(counted);
    if (counted) left->setText(std::to_string(record.fNum));

    auto* buy = widgets::require<widgets::Button>(cell, "Button_2");
    pressable(buy);
    // The handler keeps a pointer to the table record and not a copy, so a click reads the
    // allowance as it is then.
    buy->addClickEventListener([this, record = &record](widgets::Widget*) { onDiscountBuyButtonClick(record); });
    cell->setTouchEnabled(true);
    cell->addClickEventListener([this, record = &record](widgets::Widget*) { onDiscountCellClick(record); });

    // A row is full at four children, so the fifth cell starts the next row. The null test covers
    // the first cell of a fresh list.
    if (!discountRow || discountRow->numChildren() > kCellsInRow - 1) {
        discountRow = generateLayout(rowWidth, rowHeight);
        discountListView->pushBackCustomItem(discountRow);
    }
    // The number of children already there gives the column: cells 150 wide lie at 0, 150, 300 and
    // 450. The position has to be set before the cell is added, or it would count itself.
    cell->setPosition({cell->getContentSize().width * static_cast<float>(discountRow->numChildren()), 0});
    discountRow->addChild(cell);
}

void ActivityViewImplement::onDiscountCellClick(const DiscountShopMall* record) {
    HistoryGood good(record->good_id, record->level);
    good.WeaponDetail(this, nullptr, false, "", "");
}

// Opens the popup for one record and resets all its state. The plus, minus and confirm handlers
// work on the members set here and not on the record passed in.
void ActivityViewImplement::onDiscountBuyButtonClick(const DiscountShopMall* record) {
    // A list whose content is no higher than its view has nothing to scroll, so the position is
    // taken as 0 without asking for a percentage.
    const bool scrolls = discountListView->getInnerContainerSize().height != discountListView->getContentSize().height;
    discountScrollPercent = scrolls ? discountListView->getScrolledPercent() : 0;
    discountBuyCount = 1;
    discountBuyRecord = record;
    // Taken over as it is, with -1 for no limit; the plus handler tells the two cases apart.
    discountBuyBound = record->fNum;
    // One popup node serves every purchase and is taken off its parent on closing, so it is added
    // only when it has none.
    if (!discountBuyNode->getParent()) addChild(discountBuyNode);
    discountBuyBack.watch(discountBuyNode, [this] { onDiscountBuyCancelClick(); });

    const HistoryGood good(record->good_id, record->level);
    const int goodId = good.GetGoodID();
    // For the goods of namedByItself the name comes from the item row with the same number; for
    // others it comes from the record's own attributes. Either lookup may give null, and the name
    // is then left empty.
    const GoodAttr* named = namedByItself(goodId) ? qvData->dicItem.find(goodId) : good.getGoodAttr();
    textOf(discountBuyNode, "Text_MingZi")->setText(named ? named->name : std::string());
    widgets::require<widgets::ImageView>(discountBuyNode, "Image_icon")->loadTexture(itemPicture(goodId));
    textOf(discountBuyNode, "Text_money_0")->setText(purse::goldText());
    // Needs the record and the count set above, since the total is their product.
    showDiscountBuyCount();

    const std::pair<const char*, void (ActivityViewImplement::*)()> buttons[] = {
        {"Button_QuXiao", &ActivityViewImplement::onDiscountBuyCancelClick},
        {"Button_Jia", &ActivityViewImplement::onDiscountBuyPlusClick},
        {"Button_Jian", &ActivityViewImplement::onDiscountBuyMinusClick},
        {"Button_QueDing", &ActivityViewImplement::onDiscountBuyConfirmClick},
    };
    for (const auto& [name, handler] : buttons) {
        auto* button = widgets::require<widgets::Button>(discountBuyNode, name);
        pressable(button);
        button->addClickEventListener([this, handler](widgets::Widget*) { (this->*handler)(); });
    }
}

// Keeps the number and the total in step, so every change of the count has to end here. A cost of
// 30 and a count of 4 show 120; without a record the total is 0.
void ActivityViewImplement::showDiscountBuyCount() {
    textOf(discountBuyNode, "Text_ShuLiang")->setText(std::to_string(discountBuyCount));
    textOf(discountBuyNode, "Text_money")
        ->setText(std::to_string(discountBuyRecord ? discountBuyRecord->discountCost * discountBuyCount : 0));
}

void ActivityViewImplement::onDiscountBuyPlusClick() {
    ++discountBuyCount;
    // With a bound of 3, a click at 3 goes to 4 and is set back to 3. A bound of -1 fails the
    // first test and leaves the count free.
    if (discountBuyBound > 0 && discountBuyCount >= discountBuyBound) discountBuyCount = discountBuyBound;
    showDiscountBuyCount();
}

void ActivityViewImplement::onDiscountBuyMinusClick() {
    // The count never falls below 1, so a purchase of nothing cannot be chosen.
    discountBuyCount = std::max(discountBuyCount - 1, 1);
    showDiscountBuyCount();
}

void ActivityViewImplement::onDiscountBuyCancelClick() {
    // Only takes the popup off the screen. The record and the count stay in their members until
    // the next opening sets them anew.
    discountBuyNode->removeFromParent();
}

void ActivityViewImplement::onDiscountBuyConfirmClick() {
    // The purchase is started before the popup goes, and the popup closes without waiting for the
    // reply.
    if (discountBuyRecord) buyDiscountShopItem(discountBuyRecord, discountBuyRecord->itemID);
    discountBuyNode->removeFromParent();
}

// Takes the count from the member, so it buys the number last shown in the popup.
void ActivityViewImplement::buyDiscountShopItem(const DiscountShopMall* record, int itemId) {
    // The mall's purchase takes the gold and grants the goods on the service's yes; the screen then asks for the gold
    // and the list again.
    ShopCommonUI::purchaseDiscount(
        *record, itemId, discountBuyCount,
        lifetime.guard([this](const FormReply& reply, bool bought) { onBuyDiscountItemReply(reply, bought); }));
}

void ActivityViewImplement::onBuyDiscountItemReply(const FormReply& /*reply*/, bool bought) {
    // A purchase that came to no yes the mall's purchase has told, the service's refusal in its words too.
    if (!bought) return;
    refreshGoldPanel();
    // Asks the service for the list again, so the cells show the purchases now left and goods used
    // up disappear.
    updateDiscountShopNode();
}
