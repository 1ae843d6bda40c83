#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
namespace widgets {
class Button;
class Widget;
}  // namespace widgets

// What the layout and package screens have in common.

/// Where a screen lies on the scene.
enum NewScreenOrder { ORDER_SCREEN = 100, ORDER_CONFIRM = 150, ORDER_TOP = 99999 };

engine::Size visibleSize();
/// The units of the running screen that one unit of the game's screen takes: 1 in the game, more over the game hall,
/// which lays out its own screens at a design size some times the game's. A screen laid out for the game's scales by
/// it to stand as large there as in the game.
float gameScreenScale();
/// Scales a layout down, never up, until the whole of it shows on the screen. The layouts are made for the camp's
/// screen, at least 900 by 400; the battle's is 640 wide on a screen of 4:3.
void fitToScreen(engine::Node* layout);
/// The scene that the game's layers are on; the running one when there is no application.
engine::Node* mainScene();
void addToRunningScene(engine::Node* node, int zOrder);

/// Plays the click sound and then runs `action`. Binding again replaces the handler; a null widget is skipped.
void bindClick(widgets::Widget* widget, std::function<void()> action);
void bindSilentClick(widgets::Widget* widget, std::function<void()> action);
/// The button shrinks a little while it is held.
void givePressFeedback(widgets::Button* button);

/// Plays a file while the sound setting is on.
void playUiEffect(const std::string& file);
/// "Shop_Open.mp3" or "Shop_Close.mp3".
void playPanelSound(bool opening);
/// Lets a layout fall from above the screen to its middle, with the opening sound.
void dropIn(engine::Node* layout);
void dropInSilently(engine::Node* layout);
/// Sends it up again, with the closing sound, and then calls `done`.
void liftOut(engine::Node* layout, std::function<void()> done);

/// A picture of the shared resources; an empty sprite when the file is missing.
engine::Sprite* createSharedSprite(const std::string& name);

/// Holds the one node of its class, or null.
template <class T>
engine::Ref<T>& singleNodeSlot() {
    return engine::immortal<engine::Ref<T>>();
}

/// The one node of its class, made on first use. Its `init` may already ask for it.
template <class T>
T* singleNode() {
    if (T* held = singleNodeSlot<T>()) return held;
    T* made = std::make_unique<T>().release();
    made->keepUntilFrameEnd();
    singleNodeSlot<T>() = made;
    made->init();
    return made;
}

/// Some package screen is open.
inline bool fguiOn = false;

/// The first screen to open sets `fguiOn`, and only that one clears it.
class FguiClaim {
public:
    void take() {
        if (!fguiOn) fguiOn = owned_ = true;
    }
    void release() {
        if (owned_) fguiOn = owned_ = false;
    }
    bool owned() const { return owned_; }

private:
    bool owned_ = false;
};
