#pragma once

#include <functional>
#include <string>

class ScreenResponse;

/// The pop-up gift offers (libao tuijian): offers that the service configures and aims at players by labels. Those
/// that the rules pick pop up in a panel once; the rest wait in a gift box that the menu bar opens.
class PopGift {
public:
    static PopGift* getInstance();

    /// Shows or hides the gift box.
    virtual void show(bool visible) = 0;
    /// Asks for the offers again and pops what the rules pick.
    virtual void refreshPopGift() = 0;
    /// Asks for the offers again and opens the gift box.
    virtual void initPopGiftBox() = 0;
    /// The offers and the player's labels; `done` runs after any reply. Nothing happens while "POP_GIFT" is 0.
    virtual void getUserLabelAndGiftConfig(std::function<void()> done) = 0;
    virtual void onPayResult(const ScreenResponse& result) = 0;
    /// The id of a payment order that the service has just recorded.
    virtual void updatePayId(const std::string& payId) = 0;

protected:
    ~PopGift() = default;
};
