#pragma once

/// While the computer weighs its actions nobody moves, appears or leaves, and it asks thousands of times who stands on
/// a cell. For as long as the index is open, the first general of each army on each cell of the map is known without
/// searching the armies. Opened and closed in pairs; an inner pair changes nothing.
class StandingIndex {
public:
    static void open();
    static void close();
};
