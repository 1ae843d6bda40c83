/*
 * Binds the recharge layout to the drop-panel classes, which do the showing and closing. The
 * controller creates its view once, when it is constructed, and `getInstance` gives everyone the
 * same controller.
 */
#pragma once

#include "platform/engine/base/Immortal.h"
#include "ui/common/notices/DropPanel.h"

class DispatchView : public DropPanel {
public:
    DispatchView() : DropPanel("you_xi_chong_zhi_main.csb", "close", false) {}
    static DispatchView* create() { return engine::create<DispatchView>(); }
};

/// The recharge panel: give it a parent, then show it.
class DispatchController final : public DropPanelController {
public:
    DispatchController() : DropPanelController(DispatchView::create(), kZOrder) {}
    static DispatchController* getInstance() { return &engine::immortal<DispatchController>(); }

private:
    static constexpr int kZOrder = 60;
};
