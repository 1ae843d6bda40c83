#pragma once

#include <string>

#include "screens/classic/shop/older/InfoDialog.h"

struct ExGiftAttr;

/// The name and the remark of an exchange gift.
class GiftInfoScreen : public InfoDialog {
public:
    explicit GiftInfoScreen(const ExGiftAttr* gift);

    void onPaint(DBufferGraphics* g) override;

private:
    std::string giftName, remark;
};
