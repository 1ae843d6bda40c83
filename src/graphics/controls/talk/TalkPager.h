#pragma once

#include <string>
#include <vector>

/// Pages through the lines of a talk item, three at a time, and types each page out.
struct TalkPager {
    static constexpr int kLinesPerPage = 3;

    TalkPager() { startPage(); }

    /// Completes a page that is being typed, or else turns it. True when that was the item's last page.
    bool turn(const std::vector<std::string>& lines);
    /// What shows of the page in this frame. Call it once a frame: it types, and counts the frames of a complete page.
    std::vector<std::string> advance(const std::vector<std::string>& lines, int tick);
    /// Whether the page is to turn by itself now. `autoPlay` does not wait for the player.
    bool isDue(bool autoPlay, bool mayFastForward);
    /// Blinks the pointer while the player has to turn the pages.
    static void blinkCursor(int tick);

    int pageIndex = 0;
    bool complete = false;
    int typedBytes = 0;  ///< of the line being typed
    int typedLine = 0;
    int shownTicks = 0;  ///< frames for which the page has been complete

private:
    void startPage();
};
