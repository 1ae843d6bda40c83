#include "ui/shop/gifts/LimitGiftForms.h"

#include "data/ChessData.h"
#include "state/History.h"

namespace {

FormPost limitGiftForm(const char* path, const char* tag) {
    FormPost form(online::apiAddress(path), tag);
    form.add("gamePackage", online::packageName())
        .add("platForm", qvData->getPlatform())
        .add("gameToken", qvData->playerToken);
    return form;
}

}  // namespace

FormPost limitGiftListForm() {
    FormPost form = limitGiftForm("/getuserlimitgift", "getgiftlist");
    form.add("gk_id", history->game_scene);
    return form;
}

FormPost limitGiftCheckForm(int goldId) {
    FormPost form = limitGiftForm("/checkuserlimitgift", "checkWetherCanPurchase");
    form.add("goldID", goldId);
    return form;
}

const PurchaseLimitGift* findLimitGift(int id) {
    for (const PurchaseLimitGift& row : qvData->goodChargeLimit)
        if (row.id == id) return &row;
    return nullptr;
}
