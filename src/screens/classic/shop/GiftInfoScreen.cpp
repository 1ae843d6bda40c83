/*
 * Paints the name and remark of an exchange gift over the common info dialog. The constructor
 * copies both texts, so painting does not go back to the gift record, and the positions are
 * offsets from the dialog's corner.
 */
#include "screens/classic/shop/GiftInfoScreen.h"

#include "app/Localization.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "pay/LedgerRecords.h"
#include "screens/classic/shop/Drawing.h"
#include "state/History.h"

namespace {
constexpr int kGiftMark = 73;
}

GiftInfoScreen::GiftInfoScreen(const ExGiftAttr* gift)
    : InfoDialog(ScreenId::GiftInfo, history->mark_images[kGiftMark]), giftName(gift->giftName), remark(gift->remark) {}

void GiftInfoScreen::onPaint(DBufferGraphics* g) {
    InfoDialog::onPaint(g);
    const int x = rect.x, y = rect.y;
    g->setColor_RGB(shop::kWhite).drawString(giftName, x + 98, y + 47);
    drawGroupbox(g, LL("xiaoguo"), x + 49, y + 83, x + 324, y + 195, true);
    shop::drawWhiteBox(g, remark, x + 59, y + 105, 250, 105, false);
}
