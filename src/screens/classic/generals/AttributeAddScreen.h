#pragma once

#include <array>
#include <map>
#include <string>

#include "app/Screen.h"
#include "data/codes/AbilityCode.h"
#include "graphics/QVImage.h"

class HistoryActor;

/// Lets the player share points among a general's five abilities. It closes only when all of them are spent.
class AttributeAddScreen : public Screen {
public:
    /// Row n has the add button n * kRowIds and the reduce button kReduce after it.
    enum ButtonId { kReduce = 10, kRowIds = 20, kReset = 100, kConfirm = 110, kClose = 120 };

    /// The general's number counts from 1. For one who does not exist, there is nothing to spend.
    AttributeAddScreen(int general, int points);

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    void controlInit();
    const QVImage* picture(const std::string& name);
    void reset();
    void change(int ability, int units);
    void finish();
    int baseValue(int ability) const;
    void paintGrade(DBufferGraphics* graphics, int ability, int x, int y, int arrowY);

    int row_;  ///< of the general table
    HistoryActor* general_;
    int pointsGiven_, pointsLeft_ = 0;
    std::array<int, AbilityIndex::kCount> added_{};  ///< stored units, by ability index; below 0 when reduced
    std::map<std::string, ImagePtr> pictures_;
};
