/*
 * Shows the merit gained in the battle and the accumulated points. Both are only read for
 * painting; the close button resets the battle's figure and leaves the balance alone.
 */
#include "screens/classic/shop/merit/MeritoriousSumScreen.h"

#include "app/Localization.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/DImageButton.h"
#include "graphics/controls/Message.h"
#include "screens/classic/shop/Drawing.h"
#include "state/History.h"

MeritoriousSumScreen::MeritoriousSumScreen()
    : PictureDialog(ScreenId::MeritoriousSum, "ui/MeritoriousServiceScreen/sum_bg.png") {
    addControl<DImageButton>(at(305, 13), 0, closeImage.get());
}

void MeritoriousSumScreen::onPaint(DBufferGraphics* g) {
    PictureDialog::onPaint(g);
    const int x = rect.x, y = rect.y;
    g->setColor_RGB(shop::kWhite).setFont(kFont16);
    shop::drawLabelled(g, LL("benzhanyihuodegongxun"), x + 100, std::to_string(history->merit_total), x + 220, y + 88);
    shop::drawLabelled(g, LL("leijizonggongxun"), x + 110, std::to_string(history->merit_points), x + 200, y + 126);
    g->resetFont();
}

void MeritoriousSumScreen::onMessage(Message* message) {
    if (message->type != DImageButton::kReleased) return;
    // The points are not added to the balance here; this only empties the battle's counter, so
    // that the next sum starts from 0.
    history->merit_total = 0;
    close();
}
