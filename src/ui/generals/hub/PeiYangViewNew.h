#pragma once

/// The cultivation of the hub's general: training points, tasks, fruit and the wash (pei yang).
class PeiYangViewNew {
public:
    /// Opens it over the hub, for the current general, or gives the one that is open.
    static PeiYangViewNew* getInstance();
};
