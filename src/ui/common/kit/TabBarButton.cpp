/*
 * Draws a tab, recognises taps on it and keeps a row of tabs in step. A tap goes from the touch
 * listener through `onClick` to the container's `select`, which reports the index and then updates
 * every tab's look.
 */
#include "ui/common/kit/TabBarButton.h"

#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/text/Label.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr float kFontSize = 15;
constexpr engine::Color3B kIdleInk{154, 58, 2};

}  // namespace

TabBarButton::TabBarButton(engine::Vec2 position, engine::Vec2 anchor, const std::string& title)
    : background_(engine::Sprite::create()), title_(engine::Label::createWithSystemFont(title, "Arial", kFontSize)) {
    // Comes first because it sets the texture, and the title is centred by the background's size
    // below.
    setActive(false);
    background_->setPosition(position);
    background_->setAnchorPoint(anchor);
    title_->setPosition(background_->getContentSize().center());
    background_->addChild(title_);
    addChild(background_);

    auto* touches = engine::TouchListener::create();
    touches->onTouchBegan = [this](engine::Touch& touch) { return background_->containsWorldPoint(touch.location); };
    touches->onTouchEnded = [this](engine::Touch& touch) {
        // The finger must also be lifted over the tab; sliding off it cancels the tap.
        if (onClick && background_->containsWorldPoint(touch.location)) onClick(this);
    };
    background_->addEventListener(touches);
}

void TabBarButton::setActive(bool active) {
    active_ = active;
    background_->setTexture(active ? "tab_Selected.png" : "tab_Unchecked.png");
    title_->setTextColor(active ? engine::color::kBlack : kIdleInk);
    // The sound belongs to the look, so `setActiveAtIndex` plays it as well as a tap.
    if (active)
        playUiEffect("clickTab.mp3");
    else
        background_->stopAllActions();
}

void TabBarButtonContainer::addButton(TabBarButton* tab) {
    tabs_.emplace_back(tab);
    // Replaces any earlier `onClick`. The guard ties the handler to the container's lifetime, as a
    // tab may outlive it.
    tab->onClick = lifetime_.guard([this](TabBarButton* tapped) { select(tapped); });
}

// An index that no tab has, such as -1, leaves all of them idle.
void TabBarButtonContainer::setActiveAtIndex(int index) {
    for (int position = 0; TabBarButton * tab : tabs_) tab->setActive(position++ == index);
}

void TabBarButtonContainer::select(const TabBarButton* tapped) {
    // Copies: the report may close the screen that owns this container.
    const auto report = onSelect;
    // From the report on, the loop uses only these locals; the copied references keep the tabs
    // alive.
    const auto tabs = tabs_;
    for (int index = 0; TabBarButton * tab : tabs) {
        if (tab == tapped && report) report(index);
        tab->setActive(tab == tapped);
        ++index;
    }
}
