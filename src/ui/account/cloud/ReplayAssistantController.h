#pragma once

#include <string>

/// The bar over a playing replay: whose it is, pause, go on and close. It leaves when the playback ends.
class ReplayAssistantController {
public:
    static ReplayAssistantController* getInstance();

    void show(bool visible);
    bool isShown() const;
    /// The uploader's name, for the next opening.
    void setReplayInfo(std::string name) { replayInfo = std::move(name); }

private:
    std::string replayInfo;
};
