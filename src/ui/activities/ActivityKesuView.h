#pragma once

/// The community activities; asking for the view opens it.
class ActivityKesuView {
public:
    static ActivityKesuView* getInstance(int tab);
};
