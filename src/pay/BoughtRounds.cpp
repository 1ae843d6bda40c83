/*
 * Walks the payment catalogue and, for goods that are bought and whose item is of kind
 * `BoughtRounds`, adds the rounds that the item's `seid` rows list in `special_effe`. Without
 * catalogue or ledger it adds nothing.
 */
#include "data/ChessData.h"
#include "data/codes/ItemKind.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "state/History.h"

void History::SetBuyRound() {
    if (!qvData->gamePay || !qvData->accountBuy) return;
    const QvGoodCharge& catalogue = *qvData->gamePay->getGoodCharge();
    for (int index = 0; index < catalogue.getGoodSize(); ++index) {
        const auto& goods = *catalogue.getGoodItem(index);
        const GoodAttr& item = qvData->dicItem[goods.goodIndex];
        if (item.ueid != ItemKind::BoughtRounds || !qvData->accountBuy->isBuy(goods.id)) continue;
        for (const int seid : item.seid)
            for (const int round : qvData->dicSeid.rowOrEmpty(seid).special_effe) AddBuyRound(round);
    }
}
