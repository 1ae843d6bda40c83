// ActivityViewImplement: the exchange of the credits exchange tab. The service takes the credits and counts the goods
// as bought; their receipts then grant them, whether or not the screen still shows.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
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
    credits::sendExchange(entry, times, acID, true,
                          [this, watch = lifetime.watch(), entry, times, acID](const FormReply& reply) {
                              // An exchange that came to no yes the exchange has told.
                              if (!credits::exchanged(reply)) return;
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
}
