#pragma once

#include <functional>

#include "net/FormPost.h"

struct PurchaseLimitGift;

/// "/getuserlimitgift": the limited gifts that the service offers the player now, as the limited-purchase screen and
/// the pop-up gifts' limit data ask for them, with the index of the current stage.
FormPost limitGiftListForm();
/// "/checkuserlimitgift": asks whether one more of the gift may be bought now, for every screen that sells the limited
/// gifts, and reads the answer by the one rule of refusals: `allowed` runs on the service's yes. At the limit of the
/// gift's period the screens that show the gift hear what is left, the player is told that the limit is reached, and
/// `atTheLimit` runs. Any other answer, none too, starts nothing and is told by `online::sayRefused`: the service's
/// refusal in its words (a refusal of the limit's code without any as the limit reached), anything else in the
/// network's.
void checkLimitGift(int goldId, std::function<void()> allowed, std::function<void()> atTheLimit = {});
/// The first row of the limited-offer table with that id; null when there is none.
const PurchaseLimitGift* findLimitGift(int id);
