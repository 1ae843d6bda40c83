// ActivityViewImplement: the two popups of the credits exchange tab. The detail shows what an exchange takes and
// gives; the exchange popup shows the same, takes a number of times and sends the exchange. Both page their goods five
// at a time.

#include <optional>

#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/mall/CreditsPopup.h"

namespace {

/// Counts from here on are written in tens of thousands.
constexpr int kFirstShortenedCount = 100000;

}  // namespace

// Since 100000 is the first shortened count, 99999 is still written out in full. The tab's preview
// writes its counts through this method too.
std::string ActivityViewImplement::showItemNum(int count) {
    return shortCountText(count, kFirstShortenedCount);
}

// Only shows what it is given: no entry, count or activity is stored here, unlike in
// showCreditsExchangeNode.
void ActivityViewImplement::showCreditsDetailNode(const Json::Value& consume, const Json::Value& production) {
    fillCreditsPopup(creditsDetailNode, consume, production);
    widgets::Widget* popup = creditsDetailNode;
    auto* close = widgets::require<widgets::Button>(popup, "Button_1");
    givePressFeedback(close);
    // The button and the watcher below run the same closing call, so the popup closes in one way
    // only.
    bindClick(close, [this, popup] { closeCreditsPopup(popup); });
    creditsDetailBack.watch(popup, [this, popup] { closeCreditsPopup(popup); });
}

void ActivityViewImplement::showCreditsExchangeNode(const Json::Value& entry, int acID, int activityIndex) {
    fillCreditsPopup(creditsExchangeNode, js::getArray(entry, "consume"), js::getArray(entry, "production"));
    // The entry is copied into the member, because the confirm click comes later and must not
    // depend on the caller's value.
    creditsExchangeEntry = entry;
    creditsExchangeActId = acID;
    creditsExchangeActivityIndex = activityIndex;
    // The count is handed over by address, so the popup and this screen work on one number: plus
    // and minus step it, and confirm sends it.
    credits::bindCount(creditsExchangeNode, {.times = &creditsExchangeCount,
                                             .confirm = [this] { onCreditsExchangeConfirmClick(); },
                                             .plus = [this] { onCreditsExchangeTimesPlusClick(); },
                                             .minus = [this] { onCreditsExchangeTimesMinusClick(); }});
}

// Shared by both popups, so a touch on their goods ends in showItemTip just as a touch on the
// tab's preview does.
void ActivityViewImplement::fillCreditsPopup(widgets::Widget* popup, const Json::Value& consume,
                                             const Json::Value& production) {
    credits::fillPopup(
        popup, consume, production,
        {.newPage = &ActivityViewImplement::generateLayout, .showGoods = [this](int id) { showItemTip(id); }});
}

void ActivityViewImplement::turnCreditsPage(widgets::PageView* pages, int step) {
    credits::turnPage(pages, step);
}

void ActivityViewImplement::closeCreditsPopup(widgets::Widget* popup) {
    credits::closePopup(popup);
}

// Steps the same member that bindCount was given, so the number shown and the number sent stay
// one.
void ActivityViewImplement::onCreditsExchangeTimesPlusClick() {
    credits::stepCount(creditsExchangeNode, creditsExchangeCount, 1, std::nullopt);
}

void ActivityViewImplement::onCreditsExchangeTimesMinusClick() {
    credits::stepCount(creditsExchangeNode, creditsExchangeCount, -1, std::nullopt);
}

// Relies on showCreditsExchangeNode having stored the entry, the activity id and the index. The
// count is read only now, after the last step of plus or minus.
void ActivityViewImplement::onCreditsExchangeConfirmClick() {
    sendCreditsExchangeRequest(creditsExchangeEntry, creditsExchangeCount, creditsExchangeActId,
                               creditsExchangeActivityIndex);
}
