#pragma once

/// The VIP levels and their privileges.
class VipView {
public:
    static VipView* getInstance();

    bool init();
    void show(bool visible);
};
