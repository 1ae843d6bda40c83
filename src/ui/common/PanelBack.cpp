#include "ui/common/PanelBack.h"

#include "platform/widgets/Widget.h"
#include "ui/common/KeyBackController.h"

PanelBack::~PanelBack() {
    KeyBackController::getInstance()->popViewController(this);
}

void PanelBack::watch(widgets::Widget* panel, std::function<void()> close) {
    panel_ = panel;
    close_ = std::move(close);
    if (panel) KeyBackController::getInstance()->pushPanel(this);
}

void PanelBack::forget() {
    KeyBackController::getInstance()->popViewController(this);
    panel_ = {};
    close_ = {};
}

bool PanelBack::popView() {
    // A panel that its own buttons have hidden meanwhile lets the key go on to the screens.
    const bool shows = panel_ && panel_->getParent() && panel_->isVisibleInTree() && panel_->isRunning();
    const std::function<void()> close = close_;
    forget();
    if (!shows) return false;
    if (close) close();
    return true;
}
