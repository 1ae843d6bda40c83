#pragma once

#include <functional>
#include <string>

/// The common popup.
class CommonPopScreen {
public:
    enum ScreenType { TYPE_CONFIRM_CANCEL = 0, TYPE_CONFIRM = 1, TYPE_NO_BUTTON = 2 };
    enum EventType { EVENT_CONFIRM = 0, EVENT_CANCEL = 1, EVENT_CONFIRM_CHECKED = 2 };

    /// A new popup on every call.
    static CommonPopScreen* getInstance();

    void updateInfoConfirmLayer(const std::string& text, ScreenType type, std::function<void(EventType)> callback);
};
