#pragma once

/// The hand-drawn dialog of the historical notes.
class HistoricalInfoScreen {
public:
    static void open();
};
