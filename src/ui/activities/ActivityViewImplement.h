#pragma once

/// The activity view.
class ActivityViewImplement {
public:
    static void getUserPayActivityList();
    static void getUserDayPayActivityList();
};
