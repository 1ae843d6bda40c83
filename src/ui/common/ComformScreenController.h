#pragma once

#include <functional>
#include <string>

/// The yes-or-no dialog.
class ComformScreenController {
public:
    enum EventType { CANCEL, CONFIRM };
    enum ComformType { ONE_BUTTON, TWO_BUTTONS, NO_BUTTON };

    static ComformScreenController* getInstance();

    void setDeterminMenue(const std::string& text, std::function<void(EventType)> callback, ComformType type);
    void show(bool visible);
};
