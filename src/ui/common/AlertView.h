#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The queued toast: one message at a time rises from the middle of the screen.
class AlertView : public engine::Layer {
public:
    enum BGType { BOX_BG1, BOX_BG2 };

    static AlertView* getInstance();
    bool init() override;

    void show(const std::string& text, BGType type = BOX_BG1, float seconds = 1);
    /// Queues a message, unless it is empty.
    void setDes(const std::string& text, BGType type, float seconds);
    /// Starts on the queue.
    void show();
    /// Drops the oldest message when the text is not empty.
    void removeDes(const std::string& text);
    void showAction();
    void closeAction();
    void close();
    /// Drops the view and its queue; `getInstance` then makes a new one.
    static void removeFromeRunningScene();

    void update(float dt) override;

    /// The messages not yet gone, the one showing first.
    std::vector<std::string> messages() const;

private:
    struct AlertMessage {
        std::string text, background;
        float seconds;
    };

    engine::Sprite* background_ = nullptr;
    engine::Label* label_ = nullptr;
    std::deque<AlertMessage> queue_;
    bool ready_ = true;
};
