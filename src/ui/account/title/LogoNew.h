#pragma once

#include "ui/common/Popup.h"

/// A `LogoNew` exists, built or not.
inline bool isNewLogoFirstInit = false;

/// The title made from a UI package. The back key passes it by.
class LogoNew : public Popup {
public:
    /// Makes it without building it.
    static LogoNew* getInstance();
    /// Null when there is none.
    static LogoNew* current() { return singleNodeSlot<LogoNew>(); }

    /// Builds and shows it.
    bool init() override;
    void removeLogoNewScreen();
    /// Hides the real-name button when there is nothing to verify.
    void idVerifyBtnShow();

private:
    void loadResource();
    void setInfo();
    void setButton();
};
