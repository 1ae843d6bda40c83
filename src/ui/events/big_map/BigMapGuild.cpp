// The guild's introduction pages of the big map.

#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/big_map/BigMapGuildController.h"
#include "ui/events/big_map/BigMapGuildView.h"

namespace {

constexpr int kGuildOrder = 60;
constexpr const char* kCurrent = "BM_Guild_dot1.png";
constexpr const char* kOther = "BM_Guild_dot2.png";

}  // namespace

// The view reports its exit button through `showCallback`, which leads back to this controller's
// `show`. The extra `retain` holds the view for the controller, whether or not a parent has been
// given yet.
BigMapGuildController::BigMapGuildController() : view(BigMapGuildView::create()) {
    if (!view) return;
    view->retain();
    view->showCallback = [this](bool visible) { show(visible); };
}

BigMapGuildController* BigMapGuildController::getInstance() {
    return &engine::immortal<BigMapGuildController>();
}

void BigMapGuildController::addParent(engine::Node* parent) {
    if (!view || addedToParent || !parent) return;
    // Set only once a parent has been accepted, so a call with a null parent doesn't use up the
    // single chance to be added.
    addedToParent = true;
    parent->addChild(view, kGuildOrder);
}

void BigMapGuildController::show(bool visible) {
    if (view) view->show(visible);
}

// True only if the guild pages were open and this call closed them, so a caller can tell whether
// there was something to close.
bool BigMapGuildController::popView() {
    if (!view || !view->isVisible()) return false;
    show(false);
    return true;
}

BigMapGuildView* BigMapGuildView::create() {
    return engine::create<BigMapGuildView>();
}

bool BigMapGuildView::init() {
    if (!Layer::init()) return false;
    const engine::Size screen = visibleSize();
    root = widgets::loadLayout("yv_big_map_guild_layer.csb");
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(screen.width / 2, screen.height / 2);
    addChild(root);
    // The button doesn't hide the view itself, so it does nothing until `showCallback` is set.
    bindSilentClick(widgets::require(root, "btn_exit"), [this] {
        if (showCallback) showCallback(false);
    });
    pageView = widgets::require<widgets::PageView>(root, "PageView_1");
    pageView->addListener(
        widgets::EventType::Changed, [this](widgets::Event&) { changePageState(); }, this);
    dot1 = widgets::require<widgets::ImageView>(root, "dot1");
    dot2 = widgets::require<widgets::ImageView>(root, "dot2");
    markDots(0);
    return true;
}

void BigMapGuildView::show(bool visible) {
    setVisible(visible);
    if (!visible) return;
    // The dots are set here as well, so they match the first page without waiting for the page
    // view's `Changed` event.
    pageView->scrollToPage(0);
    markDots(0);
}

void BigMapGuildView::changePageState() {
    markDots(pageView->getCurrentPageIndex());
}

// Pages count from 0: on page 1, `dot2` takes the current picture and `dot1` the other.
void BigMapGuildView::markDots(int page) {
    // A third page, if a layout had one, leaves the dots as they are.
    if (page == 0) {
        dot1->loadTexture(kCurrent);
        dot2->loadTexture(kOther);
    } else if (page == 1) {
        dot1->loadTexture(kOther);
        dot2->loadTexture(kCurrent);
    }
}
