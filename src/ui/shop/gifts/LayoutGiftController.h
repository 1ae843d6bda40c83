#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/scene/Node.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/KeyBackDelegate.h"

/// The controller of a gift screen of a layout file: one for the whole run, whose view is made once and added to the
/// first parent given, and which holds the back key while the view shows.
template <class Interface, class View>
class LayoutGiftController : public Interface, public KeyBackDelegate {
public:
    LayoutGiftController() {
        view_ = View::create();
        view_->closeCallback = [this](bool visible) { this->show(visible); };
    }

    void addParent(engine::Node* parent) override {
        if (!view_ || added_ || !parent) return;
        added_ = true;
        constexpr int kZOrder = 60;
        parent->addChild(view_.get(), kZOrder);
    }

    void show(bool visible) override {
        // The story's hub gave its menu bar's touches to the screen.
        if (MenuBarController_yv* bar = MenuBarController_yv::getInstance();
            !visible && history->inStory() && bar->getView())
            bar->setMenuBarTouchEnable(true);
        if (!view_) return;
        view_->show(visible);
        if (visible) {
            KeyBackController::getInstance()->pushViewController(this);
            onShown();
        } else {
            KeyBackController::getInstance()->popViewController(this);
        }
    }

    void updateData() override {
        if (view_ && view_->isVisible()) view_->updateData();
    }

    bool popView() override {
        if (!view_ || !view_->isVisible()) return false;
        if (view_->closeNewestPanel()) return true;
        show(false);
        return true;
    }

    View* view() const { return view_.get(); }

protected:
    virtual void onShown() {}

private:
    engine::Ref<View> view_;
    bool added_ = false;
};
