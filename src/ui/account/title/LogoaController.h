#pragma once

#include "ui/common/Popup.h"

/// The title made from a layout. It takes the back key and ignores it.
class LogoaController : public SinglePopup<LogoaController> {
public:
    bool init() override;
    void addParent(engine::Node* parent) { parent_ = parent; }
    void show(bool visible);
    bool popView() override { return isOpen(); }

    /// Hides the real-name button when there is nothing to verify. Does nothing while the title is closed.
    static void idVerifyBtnShow();

private:
    void initcsbFiles();

    engine::Node* parent_ = nullptr;
};
