#pragma once

#include <string>

#include "ui/common/Popup.h"

/// The real-name verification. Only success or the back key closes it.
class IdentityVerifyController : public SinglePopup<IdentityVerifyController> {
public:
    /// In the settings store; true once the player is verified.
    static constexpr const char* kVerifiedKey = "identityVerified";

    void addParent(engine::Node* parent) { parent_ = parent; }
    /// The dialog is the same wherever it opens.
    void setInShoppingmall(bool /*inMall*/) {}
    void show(bool visible);
    void hideCloseBtn();
    bool popView() override;

    static void httpSendIdentityVerify(const std::string& name, const std::string& cardNumber);

    /// Whether a payment waits for the player's verification: the game's constants ask for one
    /// (`Pay_Without_Verify` of 0) and he has none yet. The titles show their verify button for as long.
    static bool paymentNeedsVerification();
    /// Opens the dialog where a payment waits for the verification, and says whether it does; the player buys again
    /// once verified. Every purchase asks this before it orders.
    static bool stopsPayment();

private:
    void initcsbFiles();
    void confirm();

    engine::Node* parent_ = nullptr;
};
