#pragma once

namespace engine {
class Node;
}

/// The newcomer's sign-in of the layout menu bar: the days on pages of seven, a day's goods, and the claim.
class NewerSignInController {
public:
    /// Made with its view on first use and kept for the run.
    static NewerSignInController* getInstance();

    virtual void addParent(engine::Node* parent) = 0;
    virtual void show(bool visible) = 0;

protected:
    ~NewerSignInController() = default;
};
