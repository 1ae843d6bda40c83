#pragma once

/// The bar that pauses and closes a replay.
class ReplayAssistantController {
public:
    static ReplayAssistantController* getInstance();
    void show(bool visible);
};
