/*
 * Draws the details of one item in panels: name, level and experience, kind and price, effects,
 * description, and the troops that can use it. What belongs to the single piece comes from the
 * dialog's own copy, while name, price and description come from the item table. onPaint fixes the
 * order and leaves level, price and troops to const helpers, which place their output relative to
 * the dialog's corner.
 */
#include "screens/classic/shop/GoodInfoScreen.h"

#include "app/Localization.h"
#include "data/ChessData.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"

// `item` is a reference into dicItem, so that table must outlive the dialog.
GoodInfoScreen::GoodInfoScreen(const HistoryGood* good)
    : InfoDialog(ScreenId::GoodInfo, history->GetGoodImage(good->GetGoodID())),
      piece(good),
      item(qvData->dicItem[good->GetGoodID()]) {}

void GoodInfoScreen::onPaint(DBufferGraphics* g) {
    InfoDialog::onPaint(g);
    const int x = rect.x, y = rect.y;
    g->setColor_RGB(shop::kWhite).drawString(item.name, x + 88, y + 37);
    if (!item.isAssist()) paintLevel(g);
    paintKindAndPrice(g);

    drawGroupbox(g, LL("xiaoguo"), x + 124, y + 83, x + 234, y + 135, true);
    g->setColor_RGB(shop::kWhite).drawString(shop::fitted(g, piece.GetGoodsAbilityInfo(), 103), x + 129, y + 95);
    if (piece.isSpecial()) g->drawString(shop::fitted(g, piece.GetSpecialEffectInfo(), 103), x + 129, y + 115);
    shop::drawWhiteBox(g, item.info, x + 49, y + 145, 185, 85, true);
    paintTroops(g);
}

void GoodInfoScreen::paintLevel(DBufferGraphics* g) const {
    const int x = rect.x, y = rect.y + 56;
    // At the cap the experience figure gives way to MAX.
    const bool full = piece.GetGoodLevel() >= shop::levelCapOf(piece);
    shop::drawLabelled(g, shop::spelt("lv", "Lv"), x + 88, std::to_string(piece.GetRealLevel()), x + 108, y);
    shop::drawLabelled(g, shop::spelt("exp", "Exp"), x + 133, full ? "MAX" : std::to_string(piece.GetGoodExp()),
                       x + 158, y);
}

void GoodInfoScreen::paintKindAndPrice(DBufferGraphics* g) const {
    constexpr int kFullyGrownWorth = 6;
    const int x = rect.x, y = rect.y;
    g->setColor_RGB(shop::kBrown).drawRect(x + 49, y + 83, x + 120, y + 135);
    g->setColor_RGB(shop::kWhite);
    shop::drawLabelled(g, LL("shuxing1"), x + 52, shop::fitted(g, piece.GetAttributeInfo(), 36), x + 84, y + 95);
    if (item.price == shop::kPricelessPrice || shop::isVoucher(item))
        return g->drawString(LL("bukemaimai"), x + 52, y + 115);
    // The test for a level above 1 keeps an item whose level_max is 1 or less at its plain price.
    // A price of 5 shows as 500, or as 3000 once the piece has reached level_max.
    const bool fullyGrown = piece.GetGoodLevel() > 1 && piece.GetGoodLevel() >= item.level_max;
    const int price = shop::buyPrice(item) * (fullyGrown ? kFullyGrownWorth : 1);
    shop::drawLabelled(g, LL("jiage1"), x + 52, std::to_string(price), x + 84, y + 115);
}

void GoodInfoScreen::paintTroops(DBufferGraphics* g) const {
    constexpr int kMostLines = 13;
    drawGroupbox(g, LL("kezhuangbeidebudui"), rect.x + 242, rect.y + 35, rect.x + 322, rect.y + 205, true);
    g->setColor_RGB(shop::kWhite);
    int lines = 0;
    const auto addLine = [&](const std::string& text) {
        // `lines` is raised before it is used, so the first text stands one font height below the
        // offset of 30.
        g->drawString(text, rect.x + 252, rect.y + 30 + ++lines * g->getCurrFontHeight());
    };
    if (item.cid[0] == GoodAttr::kEveryJob) return addLine(LL("suoyoubudui"));
    for (const OccupationType& jobClass : qvData->dicJobClass) {
        // After 13 lines the remaining classes are passed over.
        if (lines == kMostLines || !qvData->jobCanUseGood[jobClass.jobid][item.good_id]) continue;
        constexpr int kLineWidth = 68;
        const std::string whole = jobClass.name + LL("lei");
        // A name that is too wide with its suffix loses the suffix, and is then fitted to the same
        // 68.
        addLine(g->getStringWidth(whole) <= kLineWidth ? whole : shop::fitted(g, jobClass.name, kLineWidth));
    }
}
