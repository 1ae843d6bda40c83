// ActivityViewImplement: the dates and count-downs of the activity screen's pages.

#include "core/TimeUtils.h"
#include "net/KQDa.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"

std::string ActivityViewImplement::dateFormat(int seconds) {
    return KQDa::dateFormat(seconds);
}

// Counts whole seconds from now to endTime; at or past the end the value is zero or negative. It
// is stored even when no text node is there to show it.
void ActivityViewImplement::initTeamBuyCountDown(long endTime) {
    teamBuyCountDownSeconds = static_cast<int32_t>(endTime) - static_cast<int32_t>(engine::Clock::nowSeconds());
    if (teamBuyCountDownText) teamBuyCountDownText->setText(::countDownText(teamBuyCountDownSeconds));
}
