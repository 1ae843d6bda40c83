#pragma once

#include <json/value.h>

/// The activity view.
class ActivityViewImplement {
public:
    static void getUserPayActivityList();
    static void getUserDayPayActivityList();

    /// The player's activity rewards; a "status" of 0 is still to be claimed.
    static inline Json::Value userRewardList;
};
