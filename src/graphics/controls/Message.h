#pragma once

#include <memory>

class QVControl;

/// What a control tells its screen.
struct Message {
    Message(int code, QVControl* from) : type(code), sender(from) {}

    /// The sender's id plus one of its offsets, such as `Button::kReleased`.
    int type;
    int param = 0;
    /// Null when a dialog reports to the screen that opened it.
    QVControl* sender;
};

inline std::unique_ptr<Message> CreateMessage(int type, QVControl* sender) {
    return std::make_unique<Message>(type, sender);
}

inline void DelMessage(std::unique_ptr<Message>& message) {
    message.reset();
}
