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

private:
    void initcsbFiles();
    void confirm();

    engine::Node* parent_ = nullptr;
};
