#include "ui/common/PanelBack.h"

#include "platform/ui/Controller.h"
#include "platform/widgets/Widget.h"
#include "ui/common/KeyBackController.h"

PanelBack::~PanelBack() {
    KeyBackController::getInstance()->popViewController(this);
}

void PanelBack::watch(widgets::Widget* panel, std::function<void()> close) {
    panel_ = panel;
    close_ = std::move(close);
    // Hidden by its own buttons, the panel is hidden itself; a screen that hides as another opens over it keeps it.
    if (panel)
        KeyBackController::getInstance()->pushPanel(
            this, [this] { return panel_ && panel_->getParent() && panel_->isVisible(); });
}

void PanelBack::watchPages(widgets::Widget* view, ui::Controller* pages, int closed, std::function<void()> then) {
    if (!pages) return;
    pages->setOnChanged([this, view, pages, closed, then = std::move(then)](int page) {
        if (page == closed) return forget();
        watch(view, [pages, closed, then] {
            pages->setSelectedIndex(closed);
            if (then) then();
        });
    });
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

void BackOnScene::attach(engine::Node* panel, std::function<void()> close, Rank rank) {
    if (panel) panel->addChild(engine::create<BackOnScene>(std::move(close), rank));
}

BackOnScene::~BackOnScene() {
    KeyBackController::getInstance()->popViewController(this);
}

void BackOnScene::onEnter() {
    engine::Node::onEnter();
    if (rank_ == Rank::Dialog)
        KeyBackController::getInstance()->pushDialog(this);
    else
        KeyBackController::getInstance()->pushPanel(this);
}

void BackOnScene::onExit() {
    KeyBackController::getInstance()->popViewController(this);
    engine::Node::onExit();
}

bool BackOnScene::popView() {
    // The panel may go, and this node with it, while `close` runs.
    const std::function<void()> close = close_;
    if (close) close();
    return true;
}
