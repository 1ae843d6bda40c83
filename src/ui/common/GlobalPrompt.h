#pragma once

#include <functional>
#include <string>

/// The toast.
class GlobalPrompt {
public:
    static void showGlobalPrompt(const std::string& text, std::function<void()> onClose = {}, float seconds = 2);
};
