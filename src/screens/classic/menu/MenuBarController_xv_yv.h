#pragma once

#include "ui/common/KeyBackDelegate.h"

namespace engine {
class Node;
}
class MenuBarView_xv_yv;

/// The door to the menu bar of a battle. It is shown like the main-interface bar, and the back key hides it.
class MenuBarController_xv_yv final : public KeyBackDelegate {
public:
    static MenuBarController_xv_yv* getInstance();

    /// Does nothing while the bar has a parent.
    void addParent(engine::Node* parent);
    bool popView() override;
    /// While a replay plays, the bar is hidden whatever is asked.
    void setViewVisible(bool visible);
    bool viewIsVisible() const;
    /// This bar has no second-level (er ji) menu.
    void showErjiCaidan() {}
    void setViewWaitCommand(bool waiting);
    void setViewShowChoiceBox(bool shown);

    MenuBarView_xv_yv* getView() const { return view; }

private:
    void init();

    MenuBarView_xv_yv* view = nullptr;
    bool added = false;
};
