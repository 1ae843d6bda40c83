#pragma once

/// The generals' training.
class CharactorTrainView {
public:
    static CharactorTrainView* getInstance();

    bool init();
    void show(bool visible);
};
