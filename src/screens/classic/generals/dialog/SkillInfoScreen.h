#pragma once

#include "app/DialogScreen.h"
#include "screens/classic/generals/dialog/DialogPictures.h"

struct SkillAttr;

/// The hand-drawn dialog of a strategy. A long press anywhere closes it.
class SkillInfoScreen : public DialogScreen {
public:
    /// `costPercent` is 0 for the table's MP cost.
    SkillInfoScreen(const SkillAttr* strategy, int costPercent);

    void onPaint(DBufferGraphics* graphics) override;
    bool RpointerPressed(int x, int y) override;
    void onMessage(Message* message) override;

private:
    static constexpr int kCloseId = 0;

    const SkillAttr& skill;
    int cost;
    DialogPictures pictures;
};
