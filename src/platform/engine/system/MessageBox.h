#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class MessageKind { Warning, Information };

/// Logs the text and, where there is a window, shows it until the player dismisses it.
void showMessageBox(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Warning);

/// Shows the text in a message window of its own until the player dismisses it, even before the game has a window, as
/// when the game ends before it starts. False, with the reason logged, where it cannot be shown, as with no display.
/// Its lines end between words, and a path between its folders, so that the window stays within any screen; while it
/// shows, SIGTERM and SIGINT end the process.
bool showMessageWindow(const std::string& text, const std::string& title, MessageKind kind = MessageKind::Warning);

/// The text as the message window shows it, in lines of at most a few dozen letters.
std::string wrapForWindow(std::string_view text);

}  // namespace engine
