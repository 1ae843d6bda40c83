#pragma once

#include <string>

#include "ui/common/Popup.h"

/// The platform-coin dialog (tong bao bi): offered in place of the order dialog to a player who holds more platform
/// coins than the price in yuan, it pays with coins or hands the order back to the order dialog.
class PaySelectLayer : public SinglePopup<PaySelectLayer> {
public:
    enum Method { kNone = 0, kCoins = 1, kDirect = 2 };

    bool init() override;
    void show(bool on);
    /// `coins` is the deduction, one coin a yuan.
    void updateInfo2(const std::string& coins, const std::string& first = {}, const std::string& second = {},
                     int number = 0);
    /// The confirm button: pays by the chosen method; nothing while none is chosen.
    void checkQueding();

    Method method() const { return method_; }

private:
    Method method_ = kNone;
};
