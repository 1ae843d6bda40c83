/*
 * Holds one offer of the merit exchange: it paints the goods with count and price, tests whether a
 * point hits its frame, and hands the goods over. The owner positions it, sets its selected flag
 * and takes the payment, for grant charges nothing.
 */
#include "screens/classic/shop/merit/ExchangeGoods.h"

#include "app/Localization.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "graphics/DBufferGraphics.h"
#include "screens/classic/shop/Drawing.h"
#include "state/History.h"

namespace {

constexpr int kFrameLeft = 13, kFrameTop = 5;
constexpr int kCaptionWidth = 64;
constexpr int kPriceColor = 0xBA2300;

}  // namespace

// Missing pictures, a missing item or a count of 0 or less make a hidden cell, which is neither
// painted nor hit. The sample is then still a valid, empty piece.
ExchangeGoods::ExchangeGoods(const QVImage* frame, const QVImage* selectedFrame, const GoodAttr* item, int count,
                             int merit, int level)
    : price(merit),
      sample(item ? HistoryGood(item->good_id, level) : HistoryGood()),
      frameImage(frame),
      selectedImage(selectedFrame),
      goods(item),
      goodsCount(count),
      goodsLevel(level),
      hidden(!frame || !selectedFrame || !item || count <= 0) {}

void ExchangeGoods::setPoint(int x, int y) {
    left = x;
    top = y;
}

bool ExchangeGoods::contains(int x, int y) const {
    // The hidden test comes first because frameImage may be null in a hidden cell.
    return !hidden && isPointerInBound(x, y, left + kFrameLeft, top + kFrameTop, frameImage->width, frameImage->height);
}

void ExchangeGoods::onPaint(DBufferGraphics* g) const {
    if (hidden) return;
    g->drawImage(selected ? selectedImage : frameImage, left + kFrameLeft, top + kFrameTop);
    g->drawImage(history->GetGoodImage(goods->good_id), left + 19, top + 11);
    const bool named = modConst->HIDE_MERITORIOUS_GOODS_NAME == 0;
    if (named) {
        const std::string amount = "x" + std::to_string(goodsCount);
        // The name gets what the amount leaves of the caption: with an amount 20 wide, 44 remain.
        const std::string name = shop::fitted(g, goods->name, kCaptionWidth - g->getStringWidth(amount));
        g->drawString(name, left + 19, top + 57);
        g->drawString(amount, left + 21 + g->getStringWidth(name), top + 56);
    }
    g->setColor_RGB(kPriceColor);
    shop::drawLabelled(g, LL("gongxun"), left + 14, std::to_string(price), left + 45, top + (named ? 77 : 62));
    // Cells are painted one after another with the same graphics, and the next one's caption
    // counts on white.
    g->setColor_RGB(shop::kWhite);
}

// Must not be called on a hidden cell, whose goods may be null. Since contains rejects such cells,
// a tap cannot select them.
void ExchangeGoods::grant() const {
    if (goods->ueid == ItemKind::General) {
        // Power holds the general's number counted from 1, so power 1 means actor 0. The general
        // joins once, whatever the count.
        history->DealActorJoin(goods->power - 1, goodsLevel, false);
    } else if (goods->useItem) {
        history->setConsumeGoodNum(goods->good_id, goodsCount, 0);
    } else {
        // Each piece of equipment is an entry of its own with its own level, so a count of 3 adds
        // three.
        for (int given = 0; given < goodsCount; ++given) history->addGood(HistoryGood(goods->good_id, goodsLevel));
    }
}
