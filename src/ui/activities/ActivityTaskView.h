#pragma once

#include "ui/common/Popup.h"

/// The daily tasks: kind 1 lists the ordinary activities and 2 the newcomer's.
class ActivityTaskView : public Popup {
public:
    /// Made on first use; only then does a kind above 0 choose the list, which outlives the view.
    static ActivityTaskView* getInstance(int kind);
    /// Forgets the view without closing it.
    static void setNull();

    /// Asks for the activities; the panel is built when they arrive.
    bool init() override = 0;
    virtual void onPayResult(void* result) = 0;

    /// Takes the player's gold from the service, before a shop opens.
    static void getGoldNum();
};
