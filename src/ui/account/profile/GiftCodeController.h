#pragma once

#include <functional>
#include <string>

#include "ui/account/profile/AccountPopup.h"

/// What came of redeeming a code. The goods that it gave are already granted.
struct GiftCodeResult {
    bool reached = false;      ///< Some peer answered; where none did, the network is needed.
    bool transferred = false;  ///< The service answered, with its yes or its refusal.
    bool redeemed = false;
    std::string refusal;  ///< The service's words, when it said any.
};

/// Sends a code, trimmed, to the gift-code service; every screen that takes codes redeems them so. The same code sent
/// again by the same player while the word of its redemption still shows, as a triple tap sends it, is answered at
/// once, as a refusal that says the code was used, and grants nothing more.
void redeemGiftCode(const std::string& code, std::function<void(const GiftCodeResult&)> done);

/// The dialog that redeems a gift code: the service knows the codes, and each account redeems one once.
class GiftCodeController : public AccountPopup<GiftCodeController> {
public:
    /// Longer texts are no code; they are refused before anything is sent.
    static constexpr size_t kLongestCode = 32;

protected:
    void build() override;

private:
    void redeem(const std::string& typed);
};
