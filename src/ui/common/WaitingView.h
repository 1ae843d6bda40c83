#pragma once

#include "platform/engine/scene/Layer.h"

/// The spinner that is up while a request is out. Shows and closes nest. It swallows touches at once, but is drawn only
/// after half a second.
class WaitingView : public engine::Layer {
public:
    static WaitingView* getInstance();
    bool init() override;

    void show();
    /// Does nothing when no wait is open.
    void close();
    /// The number of open waits.
    int isWaiting() const { return openCount_; }

    void update(float dt) override;

private:
    void appear();

    int openCount_ = 0;
    float elapsed_ = 0;
    engine::Node* overlay_ = nullptr;
    engine::Node* frame_ = nullptr;
    engine::Node* wheel_ = nullptr;
};
