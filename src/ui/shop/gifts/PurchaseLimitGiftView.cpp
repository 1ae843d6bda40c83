// The limited packs: the list of cards from the service's reply, buying one through the mall view, collecting one pack
// or every one that waits, and what a card contains.

#include "ui/shop/gifts/PurchaseLimitGiftView.h"

#include <optional>
#include <utility>
#include "pay/Purse.h"

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "net/data/PayGiftsEvent.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/PurchaseLimitGiftController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/gifts/LayoutGiftController.h"
#include "ui/shop/gifts/LimitGiftForms.h"

namespace {

// kPackGift is the giftType that packOf accepts, and kGoodsTask is the progress type that a
// collected gift is counted under.
constexpr int kCardsInRow = 4, kGoodsTask = 5, kPackGift = 2;
constexpr int kAccepted = 1;
constexpr int kFenInYuan = 100, kMostShown = 9999;
/// The label of each limit period, by "time_limit".
constexpr const char* kPeriods[] = {"终身仅限", "每日仅限", "每周仅限", "每月仅限"};
constexpr const char* kCollectAllReason = "一键领取";

// The label for a card's "time_limit": 1 gives the daily one, while -1 or 4 falls outside the
// table and gives an empty text. The same label later goes into the report of a collected gift.
std::string periodLabel(int period) {
    return period >= 0 && period < static_cast<int>(std::size(kPeriods)) ? kPeriods[period] : "";
}

// Null both for an id without a row and for a row of another giftType. Callers read null as "not a
// pack": the card then shows "---" for its words, and collecting brings no extra items.
const NewPayGift* packOf(int goldId) {
    const NewPayGift* gift = qvData->payGifts.row(goldId);
    return gift && gift->giftType == kPackGift ? gift : nullptr;
}

// Goods without a row fall back to picture 0, so the result is still a path.
std::string itemPicture(int goodsIndex) {
    const GoodAttr* item = qvData->dicItem.find(goodsIndex);
    return "Items/" + std::to_string(item ? item->image_id : 0) + ".png";
}

// A part that the layout lacks is skipped, so one missing label does not stop the rest of the card
// from being filled.
void write(widgets::Widget* parent, const char* name, const std::string& text) {
    if (widgets::Widget* part = widgets::find(parent, name)) part->setText(text);
}

// May be null. The purchase callbacks look the goods up again when they run instead of holding a
// pointer across the service's answer.
const QvGoodItem* limitedGoods(int goldId) {
    return qvData->gamePay->getGoodChargeLimit()->getGoodItemById(goldId);
}

class PurchaseLimitGiftControllerImpl final
    : public LayoutGiftController<PurchaseLimitGiftController, PurchaseLimitGiftView> {
protected:
    void onShown() override { KQDa::onEvent("Timelimit-gift"); }
};

PurchaseLimitGiftControllerImpl* controller() {
    return &engine::immortal<PurchaseLimitGiftControllerImpl>();
}

}  // namespace

PurchaseLimitGiftController* PurchaseLimitGiftController::getInstance() {
    return controller();
}

PurchaseLimitGiftView* PurchaseLimitGiftView::instance() {
    return controller()->view();
}

PurchaseLimitGiftView* PurchaseLimitGiftView::create() {
    // Made even when its layout is missing: the screen then shows nothing, and its buttons are not there to press.
    auto* view = std::make_unique<PurchaseLimitGiftView>().release();
    // The unique_ptr has already released the view, so from here its life hangs on this call and
    // on whoever takes the returned pointer.
    view->keepUntilFrameEnd();
    view->init();
    return view;
}

PurchaseLimitGiftView::~PurchaseLimitGiftView() {
    // The listener's lambda holds a bare `this`, so it must not outlive the view.
    engine::EventDispatcher::getInstance()->removeEventListener(giftsArrived_);
}

bool PurchaseLimitGiftView::init() {
    addMask();
    if (!Layer::init()) return false;
    // A pack's card shows the gift's words, which a start without the service has not read yet when the list comes.
    giftsArrived_ = engine::EventDispatcher::getInstance()->addCustomEventListener(
        online::kUiEvent, [this](engine::EventCustom* event) {
            // The UI event is an envelope: its user data points to the inner event, whose name
            // tells what happened.
            const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
            // A hidden view or an empty list has no cards to fill again; show() asks for a fresh
            // list anyway.
            if (inner && inner->getEventName() == kPayGiftsArrived && isVisible() && !itemList_.empty())
                loadGiftList(Json::Value(itemList_));
        });
    // The hook captures nothing and looks the view up at each call, so it holds no pointer that
    // could go stale, and a call without a view does nothing.
    payResultHooks().mallViewLimit = [](const Json::Value& entry) {
        if (PurchaseLimitGiftView* view = instance()) view->showLimit(entry);
    };
    initcsbFiles();
    setVisible(false);
    return true;
}

void PurchaseLimitGiftView::initcsbFiles() {
    widgets::Widget* screen = loadRoot("ty_XianGouLiBao.csb");
    if (!screen) return;
    bindClick(widgets::find(screen, "Button_close"), [this] { close(); });
    // cardSource_ owns the loaded layout, while cardTemplate_ is a bare pointer into it. The
    // source must therefore be kept as long as cards are cloned from the template.
    cardSource_ = widgets::loadLayout("ty_ShangCheng_3.csb");
    cardTemplate_ = cardSource_ ? widgets::find(cardSource_.get(), "Panel_1") : nullptr;
    bindSilentClick(widgets::find(screen, "Button_1"), [this] { getAllItems(); });
}

// Hiding returns before any request is made. Showing starts a whole new refresh, so cards from the
// last visit are replaced once the answers come.
void PurchaseLimitGiftView::show(bool visible) {
    if (!visible) return liftRootOut();
    dropRootIn();
    scheduleUpdate();
    updateData();
}

void PurchaseLimitGiftView::updateData() {
    // A card offers its pack as bought or to buy by the pay records: the list waits for them, and on records that did
    // not come it offers no pack, and the player hears why.
    const uint64_t refresh = ++refreshes_;
    // The state goes back to Awaited, and a list held for an earlier refresh is dropped, before
    // either request is sent, so neither answer can meet leftovers.
    records_ = Records::Awaited;
    listed_.reset();
    // The callback holds a counted reference, which keeps the view alive until the answer comes,
    // even if the screen was closed meanwhile.
    StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken, [view = engine::Ref<PurchaseLimitGiftView>(this),
                                                                        refresh](const FormReply& reply, bool taken) {
        // If the screen is refreshed twice quickly, refreshes_ is 2 when the first answer arrives
        // with 1, and that answer is ignored.
        if (refresh != view->refreshes_) return;
        view->records_ = taken ? Records::Came : Records::NotHad;
        if (!taken) {
            online::sayNotGranted(reply);
            // A list that came first is thrown away and an empty one is loaded, which clears cards
            // left from an earlier refresh.
            view->listed_.reset();
            return view->loadGiftList(Json::Value(Json::arrayValue));
        }
        // The held list is taken out of listed_ as it is used, so it is loaded once. If the list
        // has not come yet, showListed loads it later, because records_ is already Came.
        if (view->listed_) view->loadGiftList(*std::exchange(view->listed_, std::nullopt));
    });
    // Sent without waiting for the records. The two answers may come in either order, and
    // showListed sorts that out.
    getGiftList();
}

// The gold is read again at each update, so the figure follows a purchase without a reload of the
// list.
void PurchaseLimitGiftView::update(float) {
    if (widgets::Widget* gold = root() ? widgets::find(root(), "Text_yuanbao") : nullptr)
        gold->setText(purse::goldText());
}

void PurchaseLimitGiftView::getGiftList() {
    limitGiftListForm().send([view = engine::Ref<PurchaseLimitGiftView>(this)](const FormReply& reply) {
        // Only the service lists the packs: without its list the screen has no card, and says why.
        if (!reply.transferred || !reply.parsed || reply.code() != kAccepted) return online::sayNotGranted(reply);
        view->showListed(js::getArray(reply.json, "itemList"));
    });
}

// Records that came let the list through; awaited ones hold it, a later list replacing an earlier
// one; records not had drop it, and the empty list loaded with that failure stays.
void PurchaseLimitGiftView::showListed(const Json::Value& itemList) {
    switch (records_) {
        case Records::Came: return loadGiftList(itemList);
        case Records::Awaited: listed_ = itemList; return;
        case Records::NotHad: return;
    }
}

void PurchaseLimitGiftView::showLimit(const Json::Value& entry) {
    // An entry without a count changes nothing.
    if (!entry.isMember("sum_limit")) return;
    bool shown = false;
    // The loop does not stop at the first match, so entries that repeat a gold_id get the same
    // count.
    for (Json::Value& listed : itemList_)
        if (js::getInt(listed, "gold_id") == js::getInt(entry, "gold_id")) {
            listed["sum_limit"] = entry["sum_limit"];
            shown = true;
        }
    // The cards are rebuilt from the stored entries, so loadIcon chooses the button anew: a count
    // that became 0 turns "buy" into "sold out". A copy is passed because loadGiftList overwrites
    // itemList_ with its argument.
    if (shown) loadGiftList(Json::Value(itemList_));
}

void PurchaseLimitGiftView::loadGiftList(const Json::Value& itemList) {
    // Stored before the list widget is looked up, since showLimit and the gifts' listener work
    // from these entries.
    itemList_ = itemList;
    auto* list = root() ? widgets::find<widgets::ListView>(root(), "ListView_29") : nullptr;
    if (!list) return;
    list->removeAllItems();
    // cards_ holds bare pointers to widgets that sat in the removed rows, so it is emptied along
    // with them.
    cards_.clear();
    // Gifts that are not shown are left out before the layout is worked out, so they leave no gap
    // in a row.
    for (const Json::Value& entry : itemList)
        if (widgets::Widget* card = loadIcon(entry)) cards_.push_back(card);
    widgets::Widget* row = nullptr;
    // The first card's size serves for the whole grid. With cards 200 wide, k = 5 opens no row, as
    // 5 % 4 is 1, and lands at x = 200 in the second row.
    for (size_t k = 0; k < cards_.size(); ++k) {
        const engine::Size card = cards_.front()->getContentSize();
        if (k % kCardsInRow == 0) {
            row = widgets::Layout::create();
            row->setContentSize({static_cast<float>(static_cast<int>(card.width * kCardsInRow)),
                                 static_cast<float>(static_cast<int>(card.height))});
            list->pushBackCustomItem(row);
        }
        cards_[k]->setPosition(card.width * static_cast<float>(k % kCardsInRow), 0);
        row->addChild(cards_[k]);
    }
}

widgets::Widget* PurchaseLimitGiftView::loadIcon(const Json::Value& entry) {
    // Chooses whose is_display counts: with the mod constant set, the local gift row decides and
    // the entry's flag is ignored; otherwise the entry decides and the row's flag is ignored.
    const bool locally = modConst->PURCHASELIMIT_LOCAL_DISPLAY_CONTROLL != 0;
    if (!locally && js::getInt(entry, "is_display") == 0) return nullptr;
    const int goldId = js::getInt(entry, "gold_id");
    const PurchaseLimitGift* found = findLimitGift(goldId);
    if (!found || (locally && found->is_display == 0) || !cardTemplate_) return nullptr;
    // The click handlers below keep a pointer to this row, so it must stay in place as long as the
    // card can be pressed.
    const PurchaseLimitGift& gift = *found;
    // Without its charge there is no price, and the gift is not offered.
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(gift.charge_id);
    if (!charge) return nullptr;
    const NewPayGift* pack = packOf(gift.id);

    // Cloned after the last check that can refuse the gift, so a refused one leaves no widget
    // behind.
    widgets::Widget* card = cardTemplate_->clone();
    // Later names win: the goods' own, then the gift's, then the pack's, with empty ones passed
    // over.
    std::string name = HistoryGood(gift.good_id, 0).GetGoodsName(1);
    if (!gift.name.empty()) name = gift.name;
    if (pack && !pack->giftName.empty()) name = pack->giftName;
    std::string picture = itemPicture(gift.good_id);
    if (!gift.image_name.empty() && isPlainName(gift.image_name)) picture = "Custom/" + gift.image_name;
    // The pack's picture is used as a path as it stands, without the "Custom/" folder, and must
    // exist; otherwise the picture chosen so far stays.
    if (pack && !pack->imgName.empty() && isPlainName(pack->imgName) && engine::FileUtils::isFileExist(pack->imgName))
        picture = pack->imgName;
    const int sumLimit = js::getInt(entry, "sum_limit");
    const std::string label = periodLabel(js::getInt(entry, "time_limit"));

    write(card, "Text_icon_name", name);
    write(card, "Text_leixing", LL("礼包"));
    write(card, "Text_xiaoguo", pack ? pack->giftInfo : "---");
    // Fen to yuan: a price of 600 shows as 6.
    write(card, "Text_68", std::to_string(charge->price / kFenInYuan) + " " + LL("yuan"));
    if (auto* image = widgets::find<widgets::ImageView>(card, "Image_icon"))
        image->loadTexture(loadMissedItemImgPath(picture));
    write(card, "Text_2_0", std::to_string(sumLimit));
    write(card, "Text_2", LL(label));

    widgets::Widget* collect = widgets::find(card, "Button_lq");
    widgets::Widget* buy = widgets::find(card, "Button_23");
    widgets::Widget* soldOut = widgets::find(card, "Button_3");
    widgets::Widget* price = widgets::find(card, "Text_68");
    // Leaves one of the three buttons visible, and the price beside "buy" alone. It captures by
    // reference, so it must not be stored in a click handler.
    const auto showOnly = [&](widgets::Widget* shown) {
        for (widgets::Widget* button : {collect, buy, soldOut})
            if (button) button->setVisible(button == shown);
        if (price) price->setVisible(shown == buy);
    };
    // A paid pack that waits comes before the limit: with sum_limit 0 and one purchase not
    // collected, the card offers "collect" and not "sold out".
    if (GetGoodsReceiveNum(gift.id) > 0) {
        showOnly(collect);
        // The label is copied into the handler, which runs long after this function has returned.
        bindSilentClick(collect, [this, row = &gift, label, isPack = pack != nullptr, collect] {
            collectOne(*row, label, isPack, collect);
        });
    } else {
        showOnly(sumLimit == 0 ? soldOut : buy);
    }
    bindSilentClick(card, [this, row = &gift, isPack = pack != nullptr] { openDetail(*row, isPack); });
    bindSilentClick(buy, [this, id = gift.id, fen = charge->price] { checkWetherCanPurchase(id, fen); });
    return card;
}

void PurchaseLimitGiftView::checkWetherCanPurchase(int goldId, int price) {
    // The first callback goes on to pay, the second handles a refusal at the limit. Both capture
    // plain numbers and not the view.
    checkLimitGift(
        goldId,
        [goldId, price] {
            const QvGoodItem* goods = limitedGoods(goldId);
            // Only a purchase that starts is reported.
            if (!goods || !ShoppingMallController_yv::getInstance()->startPay(*goods, price))
                return GlobalPrompt::showGlobalPrompt(LL("not_available"));
            KQDa::onEvent("Goldmall-in");
            timelimitgiftbuycb = true;
            KQDa::onEvent("Timelimit-gift-buy", {{"p0", goods->charge_id}, {"p1", "1"}});
        },
        [goldId] {
            const QvGoodItem* goods = limitedGoods(goldId);
            // The refusal is reported while the flag from a started purchase is set, and the flag
            // is then cleared, so a further refusal is not reported until another purchase starts.
            if (!timelimitgiftbuycb || !goods) return;
            KQDa::onEvent("Time-limit-callback", {{"p0", "Error"}, {"p1", goods->charge_id}, {"p2", "已达到购买上限"}});
            timelimitgiftbuycb = false;
        });
}

void PurchaseLimitGiftView::collectOne(const PurchaseLimitGift& gift, const std::string& label, bool isPack,
                                       widgets::Widget* button) {
    playClickSound();
    if (funConst->OpenTransactionOrder) qvData->accountBuy->DeleteYBTimes(gift.id, 1);
    // Read before the collection is saved below, so that the report carries the count from before
    // it.
    const int before = KQDa::getGoodReceiveBeforeNum(gift.id);
    StatConfig::getInstance()->onUseBuy(gift.id, gift.num);
    GenerateGoodsEffect(gift.good_id, gift.num, 0);
    // Records one collection, which lowers what is pending by one. With two purchases waiting, one
    // still waits after this, and the reloaded card offers "collect" again.
    SaveGoodsReceiveNum(gift.id);
    qvData->saveTaskProgressByType(kGoodsTask, gift.good_id, gift.num, 0, true);
    KQDa::reportGoodsReceived(gift.good_id, gift.id, gift.num, before, label, true, gift.name);
    if (isPack) qvData->getExtraPayGiftItems(gift.id, true);
    // Stops a second press while the new list is on its way; the reload replaces this card with a
    // fresh clone.
    if (button) button->setEnabled(false);
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    // Asks for the list alone and leaves records_ as it is, so a list that follows records already
    // had is shown at once.
    getGiftList();
}

void PurchaseLimitGiftView::GenerateGoodsEffect(int goodsIndex, int count, int level) {
    KQDa::GenerateGoodsEffect(goodsIndex, count, level, GoodsGrant{.secondGeneralAsGoods = true});
}

void PurchaseLimitGiftView::SaveGoodsReceiveNum(int goldId) {
    KQDa::SaveGoodsReceiveNum(goldId, 1);
}

int PurchaseLimitGiftView::GetGoodsReceiveNum(int goldId) {
    return store::GetGoodsReceiveNum(goldId);
}
