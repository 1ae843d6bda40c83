#pragma once

#include <string>

namespace engine {

enum class MessageKind { Warning, Information };

/// Logs the text and, where there is a window, shows it until the player dismisses it.
void showMessageBox(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Warning);

/// Shows the text in a message window of its own until the player dismisses it, even before the game has a window, as
/// when the game ends before it starts. False, with the reason logged, where it cannot be shown, as with no display.
bool showMessageWindow(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Warning);

}  // namespace engine
