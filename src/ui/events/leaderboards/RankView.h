#pragma once

#include <json/value.h>

#include <functional>

#include "platform/engine/scene/Layer.h"

class RankData;

/// The view of the older leaderboard screen: the boards in two lists at the side, the chosen board's places and
/// rewards in the middle.
class RankView : public engine::Layer {
public:
    /// Built and initialised, also when that fails; the caller keeps it.
    static RankView* create();

    virtual void show(bool visible) = 0;
    /// Takes a board list that differs from the one it has; the next tick draws it.
    virtual void updateRightPanel(const Json::Value& list) = 0;
    /// Chooses that board now when the list holds it, else once a list that holds it comes.
    virtual void preferBoard(int lbNum) = 0;
    /// The toast of a script's score upload.
    virtual void showUploadScoreSuccess(bool taken) = 0;

    void setRankData(RankData* data) { rankData = data; }

    /// The buttons that close the screen call it with false.
    std::function<void(bool)> closeCallback;

protected:
    RankData* rankData = nullptr;
};
