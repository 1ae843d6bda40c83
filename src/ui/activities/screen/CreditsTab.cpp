// ActivityViewImplement: the credits exchange tab, one credits activity with a row for each of its exchanges: a
// preview of what it takes and gives, the exchanges left, and its detail and exchange buttons.

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/OnlineReplies.h"
#include "net/KQDa.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/CreditsGoods.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/mall/CreditsRules.h"

namespace {

/// The preview of a row holds this many cells; the detail shows the rest.
constexpr int kPreviewCells = 8;
// Marks a cost the player cannot meet, and also the text of the exchanges left once there are
// none.
constexpr engine::Color3B kShort{255, 0, 0};

// Shown while the preconditions fail. The button stays touchable with this look, so that a click
// can tell the reason.
const char* const kCannotYetLook = "btn_ty_PList/tab_cktj.png";
const char* const kExchangeLook = "btn_ty_PList/btn_duihuan.png";
// Shown when the preconditions hold but a cost is not met; the button then takes no touch.
const char* const kTooFewLook = "btn_ty_PList/btn_djbz_h.png";

/// The cell joins the preview while it has room.
void addToPreview(widgets::ListView* preview, widgets::Widget* cell) {
    // A cell that finds no room is simply left out, so callers can keep looping over their goods
    // without counting them.
    if (preview->numChildren() < kPreviewCells) preview->pushBackCustomItem(cell);
}

// Clones the row's hidden model, which is why the copy has to be made visible again.
widgets::Widget* cellFrom(widgets::Widget* model, const std::string& picture, const std::string& count) {
    auto* cell = model->clone<widgets::Widget>();
    cell->setVisible(true);
    // Goods that no table names keep the template's picture.
    if (!picture.empty()) widgets::require<widgets::Widget>(cell, "Image_icon_1")->setPicture(picture);
    widgets::require<widgets::Text>(cell, "Text_1")->setText(count);
    return cell;
}

// The same picture goes to both arguments, so the button does not change its picture between the
// two states.
void setLook(widgets::Button* button, const char* look) {
    button->loadTextures(look, look);
}

}  // namespace

int ActivityViewImplement::numOfCreditsItem(int goodsId) {
    return credits::held(goodsId);
}

// Used twice with different needs: the row only wants the answer and drops the reason, while the
// click shows the reason in a dialog.
bool ActivityViewImplement::isCreditsPreConditionOk(const Json::Value& entry, std::string& reason) {
    return credits::preconditionsHold(entry, reason, {.countsUnnamed = true});
}

void ActivityViewImplement::updateCreditsNode(int index) {
    // Both replies are needed before drawing: the rows compare held goods with costs and test the
    // preconditions. Until then the tab is left as it was.
    if (!qvData->creditsItemsReceived || !qvData->creditsConditionReceived) return;
    const Json::Value& activities = qvData->replies->creditsActivities;
    // Tested before anything is changed, so an index out of range keeps the rows and the activity
    // index already there.
    if (index < 0 || index >= js::size(activities)) return;
    creditsActivityIndex = index;
    creditsListView->removeAllItems();

    const Json::Value& activity = js::at(activities, index);
    const int acID = js::getInt(activity, "acID");
    KQDa::onEvent("PointsExchange-in", {{"p0", std::to_string(acID)}});
    widgets::require<widgets::Text>(creditsNode, "Text_ShiJian")
        ->setText(timetToTimeString2(js::getInt64(activity, "beginTime"), kMonthDayAndTime) + " - " +
                  timetToTimeString2(js::getInt64(activity, "endTime"), kMonthDayAndTime));
    widgets::require<widgets::Text>(creditsNode, "Text_JieShao")->setText(js::getString(activity, "acDes"));

    // Looked up with find, so an activity without a list adds no entry to the shared map and goes
    // on with a null value instead.
    const auto found = qvData->replies->creditsExchangeLists.find(acID);
    // This is a copy local to the call. The rows' click handlers outlive it and therefore keep
    // copies of their own entry.
    const Json::Value entries = found == qvData->replies->creditsExchangeLists.end() ? Json::Value() : found->second;
    for (int at = 0; at < js::size(entries); ++at) {
        const Json::Value& entry = js::at(entries, at);
        auto* row = creditsItemTemplate->clone<widgets::Widget>();
        row->setVisible(true);
        // The preview has to be filled first: showCreditsExchange counts its cells to decide on
        // the detail button, and needs the answer whether all costs are met.
        const bool enough = fillCreditsPreview(row, entry);
        showCreditsExchange(row, entry, enough, acID, index);
        creditsListView->pushBackCustomItem(row);
    }
}

// Puts the costs, a separator and then the gains into the preview, and returns whether the player
// holds enough for every cost. Costs beyond the preview's room are still compared, so the answer
// does not depend on what is visible.
bool ActivityViewImplement::fillCreditsPreview(widgets::Widget* row, const Json::Value& entry) {
    auto* preview = widgets::require<widgets::ListView>(row, "ListView_1");
    preview->setTouchEnabled(false);
    auto* model = widgets::require<widgets::Widget>(row, "Panel_0");
    // The model serves only as a pattern for the cells and must not appear itself.
    model->setVisible(false);

    bool enough = true;
    for (const Json::Value& cost : js::getArray(entry, "consume")) {
        const int id = js::getInt(cost, "id"), needed = js::getInt(cost, "num");
        const int owned = numOfCreditsItem(id);
        widgets::Widget* cell =
            cellFrom(model, credits_goods::specialPicture(id), showItemNum(owned) + "/" + showItemNum(needed));
        // The full numbers are compared, not the shortened texts. With 3 held and 5 needed the
        // cell reads "3/5" in red, and this one cost makes the whole exchange fall short.
        if (owned < needed) {
            enough = false;
            widgets::require<widgets::Text>(cell, "Text_1")->setColor(kShort);
        }
        bindSilentClick(cell, [this, id] { showItemTip(id); });
        addToPreview(preview, cell);
    }
    auto* separator = widgets::require<widgets::Widget>(row, "Panel_2");
    separator->setVisible(false);
    // The separator takes one of the eight places. With three costs in an empty preview it is the
    // fourth cell, which leaves room for four gains.
    auto* shownSeparator = separator->clone<widgets::Widget>();
    shownSeparator->setVisible(true);
    addToPreview(preview, shownSeparator);
    for (const Json::Value& gain : js::getArray(entry, "production")) {
        const int id = js::getInt(gain, "id");
        // Gains can be goods of any kind, so they take the general picture lookup, while costs use
        // the one for special items.
        widgets::Widget* cell =
            cellFrom(model, credits_goods::picture(id), "x" + showItemNum(piecesOf(id, js::getInt(gain, "num"))));
        bindSilentClick(cell, [this, id] { showItemTip(id); });
        addToPreview(preview, cell);
    }
    return enough;
}

// Sets up the row's two buttons and the count of exchanges left. It expects the preview of the
// same row to be filled already.
void ActivityViewImplement::showCreditsExchange(widgets::Widget* row, const Json::Value& entry, bool enough, int acID,
                                                int index) {
    auto* preview = widgets::require<widgets::ListView>(row, "ListView_1");
    auto* detail = widgets::require<widgets::Button>(row, "Button_2");
    givePressFeedback(detail);
    // The preview never takes a cell once it holds eight, so a full one is the sign that goods may
    // have been left out. The button therefore also appears when the goods fill it exactly.
    detail->setVisible(preview->numChildren() >= kPreviewCells);
    // The entry is captured by value, because the list it comes from ends with updateCreditsNode,
    // long before a click.
    bindSilentClick(detail, [this, entry] {
        showCreditsDetailNode(js::getArray(entry, "consume"), js::getArray(entry, "production"));
    });

    const int allowed = js::getInt(entry, "exchangeTime"), done = js::getInt(entry, "userExTimes");
    const bool anyLeft = done < allowed;
    auto* left = widgets::require<widgets::Text>(row, "Text_19");
    // With 5 allowed and 2 done the text says 3. If more were done than allowed, it says 0 and not
    // a negative number.
    left->setText(checkedFormat(LL("shengyutuihuancishu"), anyLeft ? allowed - done : 0));
    if (!anyLeft) left->setColor(kShort);

    auto* exchange = widgets::require<widgets::Button>(row, "Button_13");
    // The click gets the numbers as they were when the row was drawn. Only the preconditions are
    // tested anew in onCreditsExchangeButtonClick; what the player holds is not counted again
    // there.
    bindSilentClick(exchange, [this, entry, enough, allowed, done, acID, index] {
        onCreditsExchangeButtonClick(entry, enough, allowed, done, acID, index);
    });
    std::string unused;
    // The preconditions come before the costs: a row that fails both shows the look for
    // preconditions and stays touchable, so the player can learn the reason.
    if (!isCreditsPreConditionOk(entry, unused)) {
        setLook(exchange, kCannotYetLook);
        exchange->setTouchEnabled(true);
    } else if (enough) {
        setLook(exchange, kExchangeLook);
        exchange->setTouchEnabled(true);
    } else {
        setLook(exchange, kTooFewLook);
        exchange->setTouchEnabled(false);
    }
    // None left is none left, whatever else holds.
    if (!anyLeft) exchange->setEnabled(false);
}

void ActivityViewImplement::onCreditsExchangeButtonClick(const Json::Value& entry, bool enoughHeld, int exchangeTime,
                                                         int userExTimes, int acID, int activityIndex) {
    // The button is bound with bindSilentClick, so the sound is played here.
    playClickSound();
    std::string reason;
    // Tested again at the click, since the answer may have changed after the row was drawn, and
    // because the row threw its reason away.
    if (!isCreditsPreConditionOk(entry, reason)) {
        ComformScreenController* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(reason, {}, ComformScreenController::ONE_BUTTON);
        dialog->show(true);
        return;
    }
    if (enoughHeld && exchangeTime >= userExTimes) showCreditsExchangeNode(entry, acID, activityIndex);
}
