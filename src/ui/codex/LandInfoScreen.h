#pragma once

/// The hand-drawn dialog of the terrains.
class LandInfoScreen {
public:
    static void open();
};
