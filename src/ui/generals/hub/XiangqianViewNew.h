#pragma once

class HistoryActor;

/// The inlays of the hub's general's equipment (xiang qian).
class XiangqianViewNew {
public:
    /// Opens it over the hub, or gives the one that is open.
    static XiangqianViewNew* getInstance();
    /// Shows that general.
    void init(HistoryActor* general);
};
