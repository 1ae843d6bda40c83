#pragma once

#include "ui/common/Popup.h"

/// The leaderboards of the menu bar: recharge, spending and score boards, each board's places and rewards.
class RankNewView : public Popup {
public:
    /// The screen, made on first use without being built; the caller runs `init`.
    static RankNewView* getInstance();
    static void setNull();

    /// Builds the view anew and asks for the boards.
    bool init() override = 0;
    /// Hiding keeps the screen and what it has learnt; the menu bar's next opening builds it again.
    virtual void show(bool visible) = 0;
};
