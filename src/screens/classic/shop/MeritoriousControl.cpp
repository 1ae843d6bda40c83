/*
 * Changes the merit counters in `history` and opens the two merit screens. Gains go through
 * SetMeritorious, which raises the balance and the total together; earn wraps it with an analytics
 * event, and spend sends its own. The object has no state, so its methods work on the shared
 * history.
 */
#include "screens/classic/shop/MeritoriousControl.h"

#include "app/Chess.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/base/Immortal.h"
#include "screens/classic/shop/merit/MeritoriousServiceScreen.h"
#include "screens/classic/shop/merit/MeritoriousSumScreen.h"
#include "state/History.h"

namespace {

// Call this after the balance has changed: the new value is read from history here, while the old
// one must be handed in.
void reportChange(const char* type, int points, int before, const char* reason) {
    analytics::post("medal_change", {{"medal_change_type", type},
                                     {"medal_change_num", points},
                                     {"medal_change_before", before},
                                     {"medal_change_after", history->merit_points},
                                     {"medal_change_reason", reason}});
}

}  // namespace

MeritoriousControl* MeritoriousControl::getControl() {
    return &engine::immortal<MeritoriousControl>();
}

void MeritoriousControl::SetMeritorious(int points) {
    history->merit_points += points;
    history->merit_total += points;
}

void MeritoriousControl::earn(int points, const char* reason) {
    const int before = history->merit_points;
    SetMeritorious(points);
    reportChange("get", points, before, reason);
}

// Leaves merit_total alone, so spending does not lessen the gain that the summary counts.
void MeritoriousControl::spend(int points, const char* reason) {
    const int before = history->merit_points;
    history->merit_points -= points;
    reportChange("consume", points, before, reason);
}

void MeritoriousControl::ADDMeritoriousScreen(int scheme) {
    Chess::getInstance()->open<MeritoriousServiceScreen>(scheme);
}

void MeritoriousControl::ADDSumScreen() {
    Chess::getInstance()->open<MeritoriousSumScreen>();
}

void MeritoriousControl::BattleWinSummaryMeritorious() {
    // An award of 0 sends no event, but the summary still opens.
    if (const int award = history->var(Var::MeritAward); award != 0) earn(award, "BattleWinSummaryMeritorious");
    ADDSumScreen();
}
