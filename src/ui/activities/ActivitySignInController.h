#pragma once

namespace engine {
class Node;
}

/// The sign-in events: a tab for each event that runs, its days in rows of seven, a day's goods, and today's claim.
class ActivitySignInController {
public:
    /// Made with its view on first use and kept for the run.
    static ActivitySignInController* getInstance();

    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;

protected:
    ~ActivitySignInController() = default;
};
