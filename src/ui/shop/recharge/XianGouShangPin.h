#pragma once

#include <string>

/// One limited gift (xian gou shang pin): a row of the limited-offer table as the service offers it now.
struct XianGouShangPin {
    /// The page of "ctrl_btnType" when none may be bought any more.
    static constexpr int kSoldOut = 4;

    int index = 0;  ///< Row of the limited-offer table.
    int goldId = 0;
    std::string limitText;  ///< "每日仅限2次".
    int price = 0;          ///< In yuan.
    int receiveNum = 0;     ///< Paid and not received.
    int btnType = 0;
    bool isPayGift = false;
};
