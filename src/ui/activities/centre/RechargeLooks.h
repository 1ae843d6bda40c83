#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/ui/Object.h"

namespace ui {
class List;
}

/// What the recharge tabs of the activity centre show of their periods, rewards and sums.
namespace centre {

/// Both ends by month, day, hour and minute, in the services' time (UTC+8), as the activities name their days.
std::string periodText(int64_t begin, int64_t end);

/// The picture of a reward of an accumulated recharge or of a day's gift: 99997, a bag of ingots, shows item 109.
std::string rewardImage(int goldId);
/// The picture of a reward for a number of days: 100000 shows item 106, and a special goods that the game does not know
/// the default picture.
std::string dayCountRewardImage(int goldId);
/// Puts the label object of the package in front, then a digit picture ("<prefix><d>.png") for each decimal digit of
/// the amount in yuan and the word yuan; with `zeroHasDigits` false, an amount of 0 shows the label alone.
void showDigits(ui::List* list, const char* label, int amount, const std::string& prefix, bool zeroHasDigits);

/// Dots the activity tabs (by activity id) whose rewards wait to be claimed and undots the others; how many are dotted.
int markClaimableTabs(const std::map<int, ui::Object*>& tabs, const std::set<int>& claimable);

/// The buttons of a tier or gift row, which start hidden. While its rewards may be claimed, a reached row offers the
/// claim (with a red dot on the row), a claimed one shows its mark and the rest the go-recharge button; before then a
/// reached row shows the go-recharge button greyed and dead, the others nothing. The mark never takes a touch.
void showClaimButtons(ui::Object* row, ui::Object* claimed, ui::Object* claim, ui::Object* recharge, bool rewarding,
                      bool reached, bool wasClaimed);

}  // namespace centre
