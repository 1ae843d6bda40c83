// ActivityViewImplement: the exchange of the credits exchange tab. The service takes the credits and counts the goods
// as bought; their receipts then grant them, whether or not the screen still shows.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/mall/CreditsRules.h"

namespace {

constexpr float kRedrawDelay = 0.01f;
constexpr const char* kRedrawKey = "updateCreditsNode";
/// How often and how long the redraw looks again for the fresh counts.
constexpr float kRetryDelay = 0.1f;
constexpr int kMostRetries = 50;

}  // namespace

void ActivityViewImplement::sendCreditsExchangeRequest(const Json::Value& entry, int times, int acID, int) {
    credits::sendExchange(
        entry, times, acID, true, [this, watch = lifetime.watch(), entry, times, acID](const FormReply& reply) {
            // An exchange that came to no yes the exchange has told, and has read the counts
            // again where it may have been made: the rows and the popup left open show them.
            if (!credits::exchanged(reply)) {
                if (!watch || !credits::unheard(reply)) return;
                creditsRedrawRetries = kMostRetries;
                return scheduleOnce([this](float) { onScheduledUpdateCreditsNode(); }, kRedrawDelay, kRedrawKey);
            }
            onCreditsExchangeReply(reply, entry, times, acID);
            if (const std::string said = online::reasonOf(reply.json); !said.empty())
                GlobalPrompt::showGlobalPrompt(said);
            // The screen may have closed meanwhile: the goods are the player's all the same.
            if (!watch) return;
            closeCreditsPopup(creditsExchangeNode);
            creditsRedrawRetries = kMostRetries;
            scheduleOnce([this](float) { onScheduledUpdateCreditsNode(); }, kRedrawDelay, kRedrawKey);
        });
}

void ActivityViewImplement::onCreditsExchangeReply(const FormReply& reply, const Json::Value& entry, int times,
                                                   int acID) {
    credits::takeExchange(reply, entry, times, acID,
                          [](const GoldMall& row, int count) { checkBoughtItem(&row, count, LL("jifenduihuan")); });
}

void ActivityViewImplement::onScheduledUpdateCreditsNode() {
    // The counts were asked for again just now: drawn before they come, the rows would keep the old ones.
    if ((!qvData->creditsItemsReceived || !qvData->creditsConditionReceived) && creditsRedrawRetries-- > 0)
        return scheduleOnce([this](float) { onScheduledUpdateCreditsNode(); }, kRetryDelay, kRedrawKey);
    updateCreditsNode(creditsActivityIndex);
    // A popup still open shows its exchange as the counts now have it, drawn anew; gone from the list, it closes.
    if (!creditsExchangeNode->isVisible()) return;
    closeCreditsPopup(creditsExchangeNode);
    const auto found = qvData->replies->creditsExchangeLists.find(creditsExchangeActId);
    const Json::Value entries = found == qvData->replies->creditsExchangeLists.end() ? Json::Value() : found->second;
    for (int k = 0; k < js::size(entries); ++k)
        if (js::getInt(js::at(entries, k), "conditionID") == js::getInt(creditsExchangeEntry, "conditionID"))
            return showCreditsExchangeNode(js::at(entries, k), creditsExchangeActId, creditsExchangeActivityIndex);
}
