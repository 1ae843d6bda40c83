#pragma once

/// The skins of the hub's general (pi fu).
class PiFuViewNew {
public:
    /// Opens it over the hub, for the current general, or gives the one that is open.
    static PiFuViewNew* getInstance();
};
