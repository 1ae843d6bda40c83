#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/input/EventListener.h"
#include "platform/engine/input/LongPress.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/Sprite.h"

/// The layer through which frames, touches and keys reach the hand-drawn screens.
class ChessLayer : public engine::Layer {
public:
    static ChessLayer* create() { return engine::create<ChessLayer>(); }
    ~ChessLayer() override;

    bool init() override;
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::Transform& toWorld) override;

    /// Switches the whole event dispatcher with it: while off, nobody hears keys or custom events either.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const;
    void regEvent();
    void removeEvent();

    /// The sprite that shows the frame buffer.
    engine::Sprite* getA() const { return bufferSprite; }
    /// Between the world and the frame buffer, whose origin is its top left corner.
    engine::Vec2 worldToBuffer(engine::Vec2 worldPoint) const;
    engine::Vec2 bufferToWorld(engine::Vec2 point) const;

private:
    bool onTouchBegan(engine::Vec2 point);
    void onTouchMoved(engine::Vec2 point);
    void onTouchEnded(engine::Vec2 point);
    /// The touch was taken back, as when the window loses sight of the mouse or the scene changes under the finger: the
    /// press is held no longer, on the screens too, and nothing is released there.
    void onTouchCancelled();
    /// A mouse moved with no button held: a hover, which a finger cannot give.
    void onMouseMoved(engine::Vec2 point) const;
    void onKeyPressed(engine::KeyCode key);
    /// Whether a Back that no newer screen took goes on to the hand-drawn screens.
    static bool handDrawnHearBack();
    void onKeyReleased(engine::KeyCode key);
    void reportOnlineTime(float dt);

    engine::TouchListener* touchListener = nullptr;
    engine::MouseListener* mouseListener = nullptr;
    /// The mouse's buttons held down: a move then drags, as a finger does.
    int mouseButtonsHeld = 0;
    engine::Sprite* bufferSprite = nullptr;
    std::vector<engine::Ref<engine::EventListener>> customListeners;
    /// A finger held still becomes a right press once it is a long press.
    engine::LongPress press;
    bool rightPressDue = false;
    /// Frames until a finger held still shows the logo; 0 is idle.
    int framesToLogo = 0;
    engine::Vec2 touchStart;
    float onlineSeconds = 0;
    int lastAgeReportSecond = -1;
};
