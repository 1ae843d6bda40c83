#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/common/CollectResult.h"

/// One direct-buy pack (zhi gou shang pin) of the service's direct shop, as its card shows it.
struct ZhiGouShangPin {
    /// Pages of the card's "ctrl_btnType".
    enum ButtonType { kCollect = 1, kBuy = 3, kSoldOut = 4, kVipLocked = 6 };

    int sort = 0;
    std::string name, icon;
    std::string limitText;  ///< "每日仅限2/3次".
    std::string objectId;
    int price = 0;  ///< In yuan.
    int vip = 0;    ///< The VIP level that it needs.
    int key = 0;    ///< The row of the limited-offer table, and its goods.
    int goodType = 0;
    bool life = false;
    std::vector<CollectResult> goods;  ///< What it holds, by gold id.
    int64_t endTime = 0;               ///< Seconds.
    int receiveNum = 0;                ///< Paid and not received.
    int btnType = kBuy;
};
