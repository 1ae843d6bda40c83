#pragma once

#include "ui/common/Popup.h"

/// Where the battle's popups lie on the main scene.
inline constexpr int kBattlePopupOrder = 59;

/// They open on the main scene; this hangs an open one on another node.
void moveOpenPopup(Popup& popup, engine::Node* parent);

/// A banner that drops in over a grey mask, and leaves after a second or two or on the back key.
class BattlePopup : public Popup {
public:
    void show(bool visible);
    void addParent(engine::Node* parent) { moveOpenPopup(*this, parent); }
    bool popView() override;

protected:
    /// Opens the layout with `openBanner` and fills it.
    virtual void initcsbFiles() = 0;
    virtual void enter() { dropIn(view()); }
    /// Once a second, from 1.
    virtual void testCountDown(int /*seconds*/) { show(false); }
    /// The next `getInstance` makes a new one, while this one is still on its way out.
    virtual void forget() = 0;

    void openBanner(const std::string& file);
    /// Springs a node down to a fifth of its size.
    static void shrink(engine::Node* node, float period);

private:
    int ticks = 0;
    bool leaving = false;
};

template <class T>
class SingleBattlePopup : public BattlePopup {
public:
    static T* getInstance() { return singleNode<T>(); }
    /// Null when there is none.
    static T* current() { return singleNodeSlot<T>(); }

private:
    void forget() override {
        if (current() == this) singleNodeSlot<T>().reset();
    }
};
