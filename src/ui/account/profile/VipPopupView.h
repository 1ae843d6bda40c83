#pragma once

#include "ui/common/Popup.h"

/// Tells the player that his VIP level has risen.
class VipPopupView : public Popup {
public:
    static VipPopupView* getInstance();
    /// Shows it with the level that the service gave.
    bool init() override;
};
