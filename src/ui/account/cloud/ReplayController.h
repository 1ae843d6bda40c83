#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

/// One uploaded replay.
struct ReplayConfigData {
    std::string headURL, gamePlayerName, stageName, replayFile;
    int grade = 0;  ///< The uploader's level.
    int rounds = 0, viewers = 0, score = 0;
};

/// The online replays: uploads one, lists them and fetches one to watch.
class ReplayController {
public:
    static constexpr int kAny = -1;
    enum SortType { kNewest = 0, kMostWatched = 1 };

    static ReplayController* getInstance();

    void addParent(engine::Node* node) { parent = node; }
    /// A checkpoint narrows the first list to that stage. Without a mode, the game's own is taken.
    void show(bool visible, int checkpoint, int mode);

    void sendHttpUploadReplay(int checkpoint, int mode, int rounds, const std::string& bytes,
                              std::function<void(bool)> done);
    void sendHttpGetReplayList(bool currentStageOnly, SortType sortType);
    void sendHttpGetReplayFile(const std::string& name);
    void downloadAndShowReplay(int row);

    const std::vector<ReplayConfigData>& replays() const { return model; }

    // The list's two switches, which last from one opening to the next.
    bool stageFilter = false;
    SortType sortType = kNewest;

private:
    engine::Node* parent = nullptr;
    std::vector<ReplayConfigData> model;
    int listedCheckpoint = kAny;
    int listedMode = kAny;
};
