#pragma once

/// The popup for a new VIP level.
class VipPopupView {
public:
    static VipPopupView* getInstance();
    void init();
};
