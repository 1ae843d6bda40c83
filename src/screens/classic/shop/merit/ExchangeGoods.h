#pragma once

#include "state/HistoryGood.h"

class DBufferGraphics;
class QVImage;

/// One cell of the merit exchange.
class ExchangeGoods {
public:
    ExchangeGoods(const QVImage* frame, const QVImage* selectedFrame, const GoodAttr* item, int count, int merit,
                  int level);

    void setPoint(int x, int y);
    /// A hidden cell holds no point.
    bool contains(int x, int y) const;
    void onPaint(DBufferGraphics* g) const;
    /// Gives the player the general or the goods.
    void grant() const;

    int price;
    bool selected = false;
    /// For the detail view.
    HistoryGood sample;

private:
    const QVImage* frameImage;
    const QVImage* selectedImage;
    const GoodAttr* goods;
    int goodsCount, goodsLevel;
    bool hidden;
    int left = -100, top = -100;
};
