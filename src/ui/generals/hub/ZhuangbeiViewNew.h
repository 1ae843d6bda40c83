#pragma once

class HistoryActor;

/// The equipment of the hub's general, one slot at a time (zhuang bei).
class ZhuangbeiViewNew {
public:
    /// Opens it over the hub, or gives the one that is open.
    static ZhuangbeiViewNew* getInstance();
    /// Shows that general; `kind` 1 the weapon, 2 the armour, 3 the assist item.
    void init(HistoryActor* general, int kind);
};
