#pragma once

#include <sys/types.h>

#include <string>

namespace support {

/// An X display of its own on a virtual screen (Xvfb), for a game in a real window that a real mouse clicks: the
/// server takes a number that nobody else on the machine holds, and is ended with the object.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N", as `DISPLAY` names it; empty where the server did not start.
    const std::string& name() const { return name_; }

    /// Clicks the left button of the mouse `times` over the visible window of the display, at its pixel `x`, `y`,
    /// `delayMs` milliseconds apart, as a player's double click does (xdotool); false where there is no such window.
    bool click(int x, int y, int times, int delayMs) const;

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace support
