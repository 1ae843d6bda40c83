#pragma once

#include "net/FormPost.h"

struct PurchaseLimitGift;

/// "/getuserlimitgift": the limited gifts that the service offers the player now, as the limited-purchase screen and
/// the pop-up gifts' limit data ask for them, with the index of the current stage.
FormPost limitGiftListForm();
/// "/checkuserlimitgift": whether one more of the gift may be bought now.
FormPost limitGiftCheckForm(int goldId);
/// The first row of the limited-offer table with that id; null when there is none.
const PurchaseLimitGift* findLimitGift(int id);
