#pragma once

/// The gift offer that pops up.
class PopGift {
public:
    static PopGift* getInstance();

    void refreshPopGift();
    void initPopGiftBox();
};
