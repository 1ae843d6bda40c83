// The discount shop: the items of the discount table that the services still sell to the player, and how many.
#include <algorithm>
#include <functional>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

// The reply code that comes with a usable list; both readers of the list check it again before
// going through its entries.
constexpr int kListed = 1;

/// The remaining counts: the same request decides whether the shop shows and what it lists. `replied` has the
/// service's list, or null where none came, which the player is then told of in the service's words or the network's.
void askBuyInfo(std::function<void(const Json::Value* listed)> replied) {
    FormPost(Endpoint::GetDiscountBuyInfo, "getdiscountbuyinfo")
        .add("gamePackage", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("platform", qvData->getPlatform())
        .send([replied = std::move(replied)](const FormReply& reply) {
            // The tests run left to right, so the JSON is looked into only once the reply has
            // arrived and parsed.
            if (reply.transferred && reply.parsed && reply.code() == kListed &&
                reply.json["userDiscountBuyList"].isArray())
                return replied(&reply.json);
            online::sayNotGranted(reply);
            replied(nullptr);
        });
}

// Subtracting pointers gives the row number, so `record` must point into the table's own rows; a
// pointer to a copy would give a meaningless result.
int tablePosition(const DiscountShopMall* record) {
    return static_cast<int>(record - qvData->discountShopMall.rows().data());
}

}  // namespace

// One entry is enough: its count must be other than 0, and the local table must know its item. An
// item that the service lists but the table lacks doesn't keep the tab.
bool ShoppingMallImpl::discountAvailable(const Json::Value& reply) {
    if (reply.empty() || js::getInt(reply, "code") != kListed) return false;
    for (const Json::Value& entry : js::getArray(reply, "userDiscountBuyList"))
        if (js::getInt(entry, "fNum") != 0 && qvData->discountShopMallMap.row(js::getInt(entry, "itemID"))) return true;
    return false;
}

// Both callers run this just before setGoldNum, so that goldText names the label on this page.
void ShoppingMallImpl::bindGoldText(ui::Component* page) {
    goldText = widgets::find(page, "view_goldNum/text_yuanBaoShu");
}

void ShoppingMallImpl::setDiscountMallBtn() {
    bindGoldText(discountPage);
    setGoldNum();
    askBuyInfo(lifetime.guard([this](const Json::Value* listed) {
        // The shop sells only what the service lists: without its list the tab goes.
        if (listed && discountAvailable(*listed)) return;
        // Looked up again when the reply comes, as the tab may be gone by then:
        // loadDiscountMallResource removes it when the shop is switched off.
        if (widgets::Widget* button = shopButton("btn_teHuiShangCheng")) shopList->removeChild(button);
    }));
}

void ShoppingMallImpl::loadDiscountMallResource() {
    discountCommonUI.loadCommonResource(discountPage, ShopCommonUI::kDiscountMall);
    widgets::Widget* button = shopButton("btn_teHuiShangCheng");
    // A switched-off shop loses its tab and skips the search setup below.
    if (modConst->Open_DiscountShop == 0) {
        if (button) shopList->removeChild(button);
        return;
    }
    if (button) bindSilentClick(button, [this] { loadDiscountMall(); });
    auto* input = ui::require<widgets::Widget>(discountPage, "view_souSuo/input_souSuo");
    // The factor applies to the current scale: 1 becomes 3, and 0.5 becomes 1.5.
    input->setScale(input->getScaleX() * 3, input->getScaleY() * 3);
    input->setText("");
    auto* search = ui::require<widgets::Widget>(discountPage, "view_souSuo/btn_souSuo");
    // Removing the listener tagged with `this` first keeps a repeated load from running the search
    // twice per click.
    search->removeClickListener(this);
    search->addClickListener([this](ui::Event&) { onDiscountSearchClick(); }, this);
}

void ShoppingMallImpl::loadDiscountMall() {
    widgets::Widget* button = shopButton("btn_teHuiShangCheng");
    if (!button) return;
    selectShopButton(button);
    view->setPage("ctrl_shopType", kDiscountMall);
    playClickSound();
    // Tapping the open shop's tab still selects it and plays the sound, but sends no new request.
    if (curShopKind == kDiscountMall) return;
    goldCommonUI.showGouMaiUI(false);
    coinCommonUI.showGouMaiUI(false);
    discountCommonUI.showGouMaiUI(false);
    setTalkUI(0);
    // Set before loading, so a second tap during the request stops at the check above.
    curShopKind = kDiscountMall;
    loadDiscountMallGoodsData();
}

void ShoppingMallImpl::loadDiscountMallGoodsData() {
    if (current() != this) return;
    loudKanBanTalk(3, 4);
    bindGoldText(discountPage);
    // The gold shows at once, and again after the reply, whether or not a list came.
    setGoldNum();
    askBuyInfo(lifetime.guard([this](const Json::Value* listed) {
        // Only the service knows what is still sold: without it the shop keeps what it listed before.
        if (listed) onDiscountBuyInfoReply(*listed);
        setGoldNum();
    }));
}

void ShoppingMallImpl::onDiscountBuyInfoReply(const Json::Value& reply) {
    // Rejected before the list is cleared, so a bad reply leaves the goods on show untouched.
    if (reply.empty() || js::getInt(reply, "code") != kListed) return;
    discountList.clear();
    for (const Json::Value& entry : js::getArray(reply, "userDiscountBuyList")) {
        const int left = js::getInt(entry, "fNum");
        if (left == 0) continue;
        // Walked by reference, so setFnum acts on the table's own record and not on a copy; the
        // sort below relies on that too.
        for (DiscountShopMall& record : qvData->discountShopMall)
            if (record.itemID == js::getInt(entry, "itemID")) discountList.push_back(record.setFnum(left));
    }
    // Puts the goods in table order whatever order the service sent: rows 7, 2, 5 become 2, 5, 7.
    std::ranges::stable_sort(discountList, {}, tablePosition);
    // Kept whole, because a search replaces discountList and an empty search restores it from
    // here.
    fullDiscountList = discountList;
    showDiscountList();
}

void ShoppingMallImpl::showDiscountList() {
    discountCommonUI.refreshVirtualList(static_cast<int>(discountList.size()), ShopCommonUI::kDiscountMall, true);
}

void ShoppingMallImpl::onDiscountSearchClick() {
    const std::optional<std::string> text = searchWords(discountPage, discountCommonUI);
    if (!text) {
        discountList = fullDiscountList;
        return showDiscountList();
    }
    std::vector<DiscountShopMall*> hits;
    // The search goes through the goods now listed, so a second search narrows the first one's
    // hits. The match is a plain substring and is case-sensitive.
    for (DiscountShopMall* record : discountList)
        if (record->name.find(*text) != std::string::npos) hits.push_back(record);
    // Without a hit the player gets a message and the current list stays.
    if (hits.empty()) return GlobalPrompt::showGlobalPrompt(LL("weisousuodao"));
    discountList = std::move(hits);
    showDiscountList();
}
