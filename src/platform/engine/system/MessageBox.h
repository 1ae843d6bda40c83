#pragma once

#include <string>

namespace engine {

enum class MessageKind { Warning, Information };

/// Logs the text and, where there is a window, shows it until the player dismisses it.
void showMessageBox(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Warning);

}  // namespace engine
