/*
 * Sorts goods by a pair of numbers worked out for each item; the sort is stable, so equal pairs
 * keep their order.
 */
#include "screens/classic/equipment/rules/GoodsOrder.h"

#include <algorithm>
#include <utility>

#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "state/HistoryGood.h"

void sortGoods(std::vector<HistoryGood*>& goods, GoodsOrder order) {
    std::ranges::stable_sort(goods, {}, [order](HistoryGood* good) -> std::pair<int, int> {
        switch (order) {
            case GoodsOrder::Name: return {0, good->GetGoodID()};
            // Negated because the sort ascends: effects 30 and 5 become -30 and -5, so 30 comes
            // first.
            case GoodsOrder::Property: return {0, -StringToInt(good->GetEffectInfo())};
            case GoodsOrder::Type: return {qvData->dicItem[good->GetGoodID()].itid, good->GetGoodID()};
            case GoodsOrder::Owned: break;
        }
        return {};
    });
}
