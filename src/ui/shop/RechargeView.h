#pragma once

/// The recharge shop.
class RechargeView {
public:
    static RechargeView* getInstance();

    void show(bool visible);
};
