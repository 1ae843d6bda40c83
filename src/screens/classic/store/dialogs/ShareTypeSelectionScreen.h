#pragma once

#include "app/DialogScreen.h"

/// Asks where to share: the listener is sent `baseMessage` for the time line, and one more for a chat.
class ShareTypeSelectionScreen : public DialogScreen {
public:
    ShareTypeSelectionScreen(Screen* listener, int baseMessage);

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    void initControls();
    void choose(int messageType);

    ImagePtr m_background, m_timeLineIcon, m_chatIcon, m_closeIcon;
    Screen* m_listener;
    int m_baseMessage;
};
