#pragma once

/// The activity centre.
class ActivityTotalView {
public:
    /// Opens it.
    static ActivityTotalView* getInstance();
};
