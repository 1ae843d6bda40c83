/*
 * Press-and-lift buttons: the menu's touch listener finds the item under the finger, moves the
 * selection along with it and activates the selected item on lifting. Items hold flags and
 * pictures, and each change to one of these runs showState, which picks the texture.
 */
#include "platform/engine/scene/Menu.h"

#include "platform/engine/input/EventListener.h"
#include "platform/engine/render/TextureCache.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    auto* item = engine::create<MenuItemImage>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    normalImage_ = TextureCache::getInstance()->addImage(file);
    showState();
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    selectedImage_ = TextureCache::getInstance()->addImage(file);
    showState();
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    disabledImage_ = TextureCache::getInstance()->addImage(file);
    showState();
}

void MenuItemImage::setEnabled(bool enabled) {
    enabled_ = enabled;
    showState();
}

void MenuItemImage::setSelected(bool selected) {
    selected_ = selected;
    showState();
}

void MenuItemImage::activate() {
    // Calls a copy, since the callback may replace callback_ through setCallback while it runs.
    if (const Callback callback = callback_; enabled_ && callback) callback(this);
}

void MenuItemImage::showState() {
    Texture* image = normalImage_;
    if (!enabled_ && disabledImage_) image = disabledImage_;
    if (enabled_ && selected_ && selectedImage_) image = selectedImage_;
    if (image != getTexture()) setTexture(image);
}

Menu::Menu() {
    // A layer is placed by its corner, so item positions count from mid-screen: a 960 by 640 layer
    // goes to (480, 320).
    setPosition(getContentSize().center());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch& touch) {
        select(enabled_ ? itemAt(touch.location) : nullptr);
        return selected_ != nullptr;
    };
    listener->onTouchMoved = [this](Touch& touch) { select(itemAt(touch.location)); };
    listener->onTouchCancelled = [this](Touch&) { select(nullptr); };
    listener->onTouchEnded = [this](Touch&) {
        // This reference outlives the select(nullptr) below, which clears selected_ and the
        // highlight before the callback runs. An item taken out of the menu during the touch fails
        // the parent test and is not activated.
        const Ref<MenuItemImage> item = selected_;
        select(nullptr);
        if (item && item->getParent() == this) item->activate();
    };
    addEventListener(listener);
}

Menu* Menu::create(std::initializer_list<MenuItemImage*> items) {
    auto* menu = engine::create<Menu>();
    for (MenuItemImage* item : items) menu->addChild(item);
    return menu;
}

MenuItemImage* Menu::itemAt(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Backwards through the drawing order, so the frontmost of overlapping items wins.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* item = dynamic_cast<MenuItemImage*>(*child);
        if (item && item->isEnabled() && item->isVisibleInTree() && item->containsWorldPoint(worldPoint) &&
            !item->isClippedAt(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItemImage* item) {
    if (selected_ == item) return;
    // selected_ holds a reference, so an item removed in mid-touch can still be reset here.
    if (selected_) selected_->setSelected(false);
    selected_ = item;
    if (selected_) selected_->setSelected(true);
}

}  // namespace engine
