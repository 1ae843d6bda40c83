#pragma once

/// The class change of the hub's general (zhuan zhi).
class ZhuanZhiViewNew {
public:
    /// Opens it over the hub, for the current general, or gives the one that is open.
    static ZhuanZhiViewNew* getInstance();
};
