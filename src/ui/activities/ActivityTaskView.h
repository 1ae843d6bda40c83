#pragma once

/// The tasks: kind 1 lists the daily ones and 2 the newcomer's.
class ActivityTaskView {
public:
    static ActivityTaskView* getInstance(int kind);
    void init();
};
