/*
 * Keeps one list of open popups and numbers their openings, so that the back key can tell which
 * screen has come over which. Both openers build a view, store it and hand it to `open`, which
 * replaces the old content, puts the popup on the scene and enters it in the list. `close` takes
 * it off the list, the back key and the scene.
 */
#include "ui/common/Popup.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Package.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/MaskGrayLayer.h"

namespace {

struct OpenPopups {
    /// The one opened last at the end.
    std::vector<Popup*> popups;
    uint64_t lastOpening = 0;
};

std::vector<Popup*>& openPopups() {
    return engine::immortal<OpenPopups>().popups;
}

uint64_t& lastOpening() {
    return engine::immortal<OpenPopups>().lastOpening;
}

}  // namespace

// A popup may be destroyed without `close`, as when its parent goes; the list and the back key
// hold plain pointers, which must not outlive it.
Popup::~Popup() {
    std::erase(openPopups(), this);
    KeyBackController::getInstance()->popViewController(this);
}

Popup* Popup::newestShowing() {
    const std::vector<Popup*>& popups = openPopups();
    const auto shown = std::find_if(popups.rbegin(), popups.rend(),
                                    [](const Popup* popup) { return popup->isOpen() && popup->isVisibleInTree(); });
    return shown == popups.rend() ? nullptr : *shown;
}

uint64_t Popup::openings() {
    return lastOpening();
}

bool Popup::shownSince(uint64_t opening, const KeyBackDelegate* except) {
    return std::ranges::any_of(openPopups(), [opening, except](const Popup* popup) {
        // Strictly greater: what registered at opening 7 is covered by popup 8, but not by popup
        // 7.
        return popup != except && popup->opening_ > opening && popup->isOpen() && popup->isVisibleInTree();
    });
}

bool Popup::shownOverSince(uint64_t opening, const KeyBackDelegate* dialog) {
    // Null when the dialog is not a node; any newer popup that shows then counts as over it.
    const auto* beneath = dynamic_cast<const engine::Node*>(dialog);
    return std::ranges::any_of(openPopups(), [opening, dialog, beneath](const Popup* popup) {
        if (popup == dialog || popup->opening_ <= opening || !popup->isOpen() || !popup->isVisibleInTree())
            return false;
        // Z orders compare only between siblings: under one parent, a popup at 5 leaves a dialog
        // at 10 uncovered, while one at 10 covers it. With different parents the newer popup
        // counts as over.
        return !beneath || popup->getParent() != beneath->getParent() ||
               popup->getLocalZOrder() >= beneath->getLocalZOrder();
    });
}

void Popup::close() {
    std::erase(openPopups(), this);
    closedFrame_ = engine::Director::getInstance()->getTotalFrames();
    // Must precede the removal below, which may drop the last reference while a handler of this
    // popup still runs.
    keepUntilFrameEnd();
    lifetime.reset();
    KeyBackController::getInstance()->popViewController(this);
    removeFromParentAndCleanup();
}

bool Popup::popView() {
    if (!isOpen() || !isVisibleInTree()) return false;
    close();
    return true;
}

widgets::Widget* Popup::openLayout(const std::string& file, PopupOptions options) {
    widgets::Widget* layout = widgets::loadLayout(file);
    // Thrown before anything changes, so a view already open stays as it was.
    if (!layout) throw std::runtime_error("The layout " + file + " cannot be loaded");
    layout->setAnchorPoint(engine::anchor::kCenter);
    layout->setPosition(visibleSize().center());
    if (options.fitToScreen) fitToScreen(layout);
    view_ = layout;
    open(layout, options, engine::Director::getInstance()->getRunningScene());
    return layout;
}

ui::Component* Popup::openComponent(const std::string& package, const std::string& name, PopupOptions options) {
    ui::Component* made = ui::createObject(package, name);
    if (!made) throw std::runtime_error("The package " + package + " has no component " + name);
    ui::Root* root = ui::Root::create(nullptr);
    root->setShadesBeneath(options.shadesBeneath);
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->present(made);
    // Stored before `open`, which asks `component()` about the new view when it decides on the
    // toasts.
    view_ = made;
    open(root, options, mainScene());
    return made;
}

void Popup::open(engine::Node* content, const PopupOptions& options, engine::Node* scene) {
    // A view that opens over the whole screen, a package's across its width or a layout over its mask, takes away
    // the toasts of the screen beneath, as a dialog does. One that only builds its own view again keeps them, and
    // one still open keeps its place beneath the screens opened over it since: on the scene, on the back key and
    // among the popups.
    const bool stillOpen = isOpen();
    // Closed and opened again within frame 900 counts as a rebuild; opened in frame 901, it is a
    // new opening.
    const bool rebuilt = stillOpen || closedFrame_ == engine::Director::getInstance()->getTotalFrames();
    if (!rebuilt && (component() || options.mask)) {
        if (options.holdsToasts)
            GlobalPrompt::holdAll();
        else
            GlobalPrompt::withdrawEarlier();
    }
    if (!rebuilt) engine::EventDispatcher::getInstance()->noteScreenOpened();
    if (!rebuilt) KeyBackController::getInstance()->forgetHiddenPanels();
    // Raised before the back key registration below, which records the latest number: popup 5
    // registers with 5, so only popups from 6 on can cover it.
    if (!rebuilt) opening_ = ++lastOpening();
    removeAllChildren();
    setContentSize(visibleSize());
    setVisible(true);
    // Added before the content, so that it lies behind it.
    if (options.mask) addChild(MaskGrayLayer::create());
    addChild(content);
    if (engine::Node* parent = options.parent ? options.parent : scene) {
        if (getParent() == parent)
            setLocalZOrder(options.zOrder);
        else
            parent->addChild(this, options.zOrder);
    }
    if (options.backKey) KeyBackController::getInstance()->pushViewController(this, dynamic_cast<MouseDelegate*>(this));
    // A popup closed and reopened in one frame has left the list, so it goes to the end although
    // it keeps its opening number.
    if (stillOpen && std::ranges::count(openPopups(), this) > 0) return;
    std::erase(openPopups(), this);
    openPopups().push_back(this);
}
