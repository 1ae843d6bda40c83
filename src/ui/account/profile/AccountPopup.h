#pragma once

#include <string>

#include "ui/common/Popup.h"

/// How the screens of the player's account open and close: `addParent` chooses where the next opening goes, once until
/// the screen is hidden; showing puts its layout there at one z-order and answers the back key; hiding forgets both,
/// and in the story lets the menu bar take touches again.
template <class T, int ZOrder = 60>
class AccountPopup : public SinglePopup<T> {
public:
    static constexpr int kZOrder = ZOrder;

    void addParent(engine::Node* parent) {
        if (!this->isOpen() && !parent_) parent_ = parent;
    }
    void show(bool visible) {
        if (!visible) return hide();
        if (!this->isOpen()) build();
        this->view()->setVisible(true);
        refresh();
    }
    bool popView() override {
        if (!this->isOpen()) return false;
        hide();
        return true;
    }

protected:
    /// Opens the layout on the chosen parent, with a mask behind it.
    widgets::Widget* openOn(const std::string& layout) {
        engine::Node* parent = parent_;
        parent_ = nullptr;
        return this->openLayout(layout, {.zOrder = kZOrder, .mask = true, .parent = parent});
    }
    /// Builds the view and binds its buttons.
    virtual void build() = 0;
    /// Fills it, at every showing.
    virtual void refresh() {}

private:
    void hide();

    engine::Node* parent_ = nullptr;
};

/// In the story the menu bar gave up its touches to the screen.
void giveTheMenuBarItsTouches();

template <class T, int ZOrder>
void AccountPopup<T, ZOrder>::hide() {
    parent_ = nullptr;
    if (this->isOpen()) this->close();
    giveTheMenuBarItsTouches();
}
