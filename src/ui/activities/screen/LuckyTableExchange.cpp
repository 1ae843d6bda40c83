// ActivityViewImplement: the lucky table's exchange shop, where the points of the draws buy the offers of the exchange
// table, two to a row, each as often as the service still allows; and its popup that chooses how many.

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "platform/widgets/Widgets.h"
#include "state/HistoryGood.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/centre/LuckyDrawRequests.h"
#include "ui/common/ScreenTools.h"

using widgets::find;
using widgets::require;

namespace {

// Lists the exchange table's offers in the shop and lets the player buy several pieces of one.
// loadExchangeNode builds the entries, a tap on an entry's button opens the popup that sets
// exchangeQuantity, and confirming it sends exchangeItem; the reply then corrects the points and
// the one entry concerned. An offer's position in the table ties these steps together: it is the
// entry's tag, the key to what is left and what the handlers carry. What is left and the points
// both live in luckyTable, so the shop reads them there each time.
constexpr int kOffersInRow = 2;
/// The shop stands this far right of the middle of the page.
constexpr float kShopOffset = 50;

std::string goodsPicture(const GoldMall* mall) {
    // A mall row's good_id is used as the row of dicItem as it stands, without taking one off.
    const GoodAttr* attr = mall ? qvData->dicItem.find(mall->good_id) : nullptr;
    return loadMissedItemImgPath(attr ? fmt::format("Items/{}.png", attr->image_id) : "");
}

void showNumber(engine::Node* parent, const char* name, int value) {
    require<widgets::Text>(parent, name)->setText(std::to_string(value));
}

/// What may still be exchanged at a position of the table; none where the service named no such offer.
int exchangesLeft(const LuckyTurntable& table, int position) {
    // Raising negative answers to 0 lets callers test for "not zero" or "above zero" with the same
    // result.
    return std::max(0, table.exchangesLeft(position));
}

}  // namespace

void ActivityViewImplement::loadExchangeNode() {
    // Closing the shop only detaches its node, and the next opening attaches the same one again,
    // so something other than the parent has to keep it alive.
    if (!exchangeNode->getParent()) luckyTableNode->addChild(exchangeNode);
    exchangeBack.watch(exchangeNode, [this] { exchangeNode->removeFromParent(); });
    const auto* frame = require<widgets::Widget>(exchangeNode, "Image_1");
    const auto* panel = require<widgets::Widget>(exchangeNode, "Panel_1");
    // Half the difference of the scaled widths, plus the offset: a frame of 800 and a panel of 600
    // give 100 + 50 = 150.
    exchangeNode->setPositionX((frame->getWidth() * frame->getScaleX() - panel->getWidth() * panel->getScaleX()) / 2 +
                               kShopOffset);
    exchangeListView->removeAllItems();
    // The old rows have just been removed. If the pointer were kept, the first offers could be put
    // into a row that is no longer in the list.
    exchangeShopRow = nullptr;
    const int rowWidth = static_cast<int>(exchangeItemTemplate->getWidth() * kOffersInRow);
    const int rowHeight = static_cast<int>(exchangeItemTemplate->getHeight());

    const Table<DrawExchange>& offers = qvData->drawExchangeList;
    for (int position = 0; position < offers.size(); ++position) {
        // A new row opens at the first offer and whenever the current one is full: five offers
        // make rows of two, two and one.
        if (!exchangeShopRow || exchangeShopRow->numChildren() >= kOffersInRow) {
            exchangeShopRow = generateLayout(rowWidth, rowHeight);
            exchangeListView->pushBackCustomItem(exchangeShopRow);
        }
        auto* entry = exchangeItemTemplate->clone<widgets::Widget>();
        const int left = exchangesLeft(luckyTable, position);
        showNumber(entry, "Text_num", left);
        showNumber(entry, "Text_goldnum", offers[position].exchangeCost);
        const GoldMall* mall = goldMallRow(offers[position].itemID);
        auto* icon = require<widgets::ImageView>(entry, "Image_icon");
        icon->loadTexture(goodsPicture(mall));
        auto* exchange = require<widgets::Button>(entry, "Button_dh");
        givePressFeedback(exchange);
        // An offer of goods that the mall does not know can be neither shown nor taken.
        exchange->setEnabled(left != 0 && mall);
        require<widgets::Text>(entry, "itemName")
            ->setText(mall ? LuckyTurntable::packName(LuckyTurntable::goodsName(mall->gold_id), mall->gold_id) : "");
        // Both handlers read through the mall pointer, so they are bound only when there is one.
        // They keep that pointer, so the mall's row must stay in place for as long as the entries
        // can be tapped.
        if (mall) {
            icon->setTouchEnabled(true);
            bindSilentClick(icon, [this, mall] { onExchangeItemIconClick(mall); });
            bindSilentClick(exchange, [this, mall, position] { onExchangeItemButtonClick(mall, position); });
        }
        // onExchangeItemReply finds the entry again by this tag.
        entry->setTag(position);
        entry->setVisible(true);
        // The children are counted before this entry joins them: the first stands at 0 and the
        // second one entry's width to the right. Adding the entry first would push both one place
        // too far.
        entry->setPosition({entry->getWidth() * static_cast<float>(exchangeShopRow->numChildren()), 0});
        exchangeShopRow->addChild(entry);
    }
}

void ActivityViewImplement::onExchangeItemIconClick(const GoldMall* mall) {
    HistoryGood good(mall->good_id, mall->level);
    good.WeaponDetail(this, nullptr, false, "", "");
}

// Opens the popup for one offer, starting again from one piece whatever was chosen before. The
// popup's node is reused like the shop's.
void ActivityViewImplement::onExchangeItemButtonClick(const GoldMall* mall, int position) {
    exchangeQuantity = 1;
    if (!exchangeConfirmNode->getParent()) exchangeNode->addChild(exchangeConfirmNode);
    exchangeConfirmBack.watch(exchangeConfirmNode, [this] { exchangeConfirmNode->removeFromParent(); });
    engine::Node* popup = exchangeConfirmNode;
    require<widgets::ImageView>(popup, "Image_2")->loadTexture(goodsPicture(mall));
    require<widgets::Text>(popup, "Text_ixon_name")
        ->setText(LuckyTurntable::packName(LuckyTurntable::goodsName(mall->gold_id), mall->gold_id));
    showNumber(popup, "jin_qian_txt", qvData->drawExchangeList[position].exchangeCost);
    // Kept in a member so that the reply to an exchange can refresh the points shown here too.
    exchangeQuantityCurrencyText = require<widgets::Text>(popup, "rest_jinbi");
    exchangeQuantityCurrencyText->setText(std::to_string(luckyTable.exchangeNum));
    showExchangeQuantity();

    const auto button = [popup](const char* name) {
        auto* found = require<widgets::Button>(popup, name);
        givePressFeedback(found);
        return found;
    };
    bindSilentClick(button("Button_qx"), [this] { exchangeConfirmNode->removeFromParent(); });
    // What is left is read at each tap, so an exchange booked in the meantime lowers the limit.
    // With 3 left, the taps give 2, 3 and then 3 again.
    bindSilentClick(button("btn_jia"), [this, position] {
        exchangeQuantity = std::min(exchangeQuantity + 1, exchangesLeft(luckyTable, position));
        showExchangeQuantity();
    });
    bindSilentClick(button("btn_jian"), [this] {
        // The choice never falls below one piece, so this button cannot lead to an empty exchange.
        exchangeQuantity = std::max(exchangeQuantity - 1, 1);
        showExchangeQuantity();
    });
    bindSilentClick(button("Button_qd"), [this, position] {
        playClickSound();
        exchangeItem(position);
        exchangeConfirmNode->removeFromParent();
    });
}

void ActivityViewImplement::showExchangeQuantity() {
    showNumber(exchangeConfirmNode, "shu_liang_txt", exchangeQuantity);
}

void ActivityViewImplement::exchangeItem(int position) {
    const DrawExchange* offer = qvData->drawExchangeList.find(position);
    if (!offer) return;
    // Copied now because the popup may be opened for another offer before the reply comes, which
    // sets exchangeQuantity back to 1. The goods and the booking must use the count that was sent.
    const int count = exchangeQuantity, goldId = offer->itemID;
    lucky_draw::exchangeItem(luckyTable.drawId, *offer, count,
                             [watch = lifetime.watch(), this, position, count, goldId](const Json::Value& reply) {
                                 // The goods go to the backpack even if the screen has closed
                                 // since the request; only the update of the widgets depends on
                                 // the watch.
                                 getGoodsToBackpack(goldId, count, LL("duihuan"));
                                 if (watch) onExchangeItemReply(reply, position, count);
                             });
}

void ActivityViewImplement::onExchangeItemReply(const Json::Value& reply, int position, int count) {
    // A reply without the points keeps the number known so far.
    luckyTable.exchangeNum = js::getInt(reply, "exchangeNum", luckyTable.exchangeNum);
    // Booked before the loop below asks exchangesLeft, which would otherwise still give the number
    // from before this exchange.
    luckyTable.exchanged(position, count);
    const std::string points = std::to_string(luckyTable.exchangeNum);
    for (widgets::Text* text : {luckyCurrencyText, exchangeCurrencyText, exchangeQuantityCurrencyText})
        if (text) text->setText(points);
    // Changes only the matching entry instead of building the shop anew. With 3 left and 2 taken,
    // it shows 1 and can still be tapped; at 0 its button is disabled.
    for (widgets::Widget* row : exchangeListView->getItems())
        for (engine::Node* entry : row->getChildren()) {
            if (entry->getTag() != position) continue;
            const int left = exchangesLeft(luckyTable, position);
            require<widgets::Button>(entry, "Button_dh")->setEnabled(left > 0);
            showNumber(entry, "Text_num", left);
        }
}
