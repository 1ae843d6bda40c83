#pragma once

class HistoryActor;

/// The special skills of the hub's general (te ji).
class TejiViewNew {
public:
    /// Opens it over the hub, or gives the one that is open.
    static TejiViewNew* getInstance();
    /// Shows that general.
    void init(HistoryActor* general);
};
