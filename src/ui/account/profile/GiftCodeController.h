#pragma once

#include <string>

#include "ui/account/profile/AccountPopup.h"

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
