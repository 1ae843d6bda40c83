/*
 * Shows the three packs of one gift as pages and starts the payment for the page in view. The
 * service's reply names a gift and marks its bought packs; onReply finds that gift in qvData's
 * table and copies its banners, texts, goods ids and prices into arrays indexed by page. loadPage
 * draws from those arrays alone, and buy reads them at the same page_, so the pack paid for is the
 * one on screen. Until a first list arrives the goods ids are zero and the pages show no pack.
 */
#include "ui/shop/gifts/NewGiftView.h"

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/NewGiftController.h"
#include "ui/shop/ShoppingMallController_yv.h"
#include "ui/shop/gifts/LayoutGiftController.h"

namespace {

constexpr int kFenInYuan = 100;
constexpr const char* kPageButtons[] = {"button_page1", "button_page2", "button_page3"};
constexpr const char* kBoughtKeys[] = {"id1Bought", "id2Bought", "id3Bought"};

// Null when the table has no such gift; onReply then leaves the pages as they were.
const NewGift* findGift(int giftId) {
    for (const NewGift& gift : qvData->dicNewgift)
        if (gift.giftid == giftId) return &gift;
    return nullptr;
}

class NewGiftControllerImpl final : public LayoutGiftController<NewGiftController, NewGiftView> {};

NewGiftControllerImpl* controller() {
    return &engine::immortal<NewGiftControllerImpl>();
}

}  // namespace

NewGiftController* NewGiftController::getInstance() {
    return controller();
}

NewGiftView* NewGiftView::instance() {
    return controller()->view();
}

NewGiftView* NewGiftView::create() {
    // Made even when its layout is missing: the screen then shows nothing, and its buttons are not there to press.
    auto* view = std::make_unique<NewGiftView>().release();
    view->keepUntilFrameEnd();
    view->init();
    return view;
}

// The layout is loaded before the first loadPage, which returns at once when there is no root.
bool NewGiftView::init() {
    addMask();
    if (!Layer::init()) return false;
    initcsbFiles();
    // The goods ids are still zero here, so this hides the banner, price, buy button and page
    // buttons until a reply fills them.
    loadPage(0);
    setVisible(false);
    updateData();
    return true;
}

void NewGiftView::initcsbFiles() {
    widgets::Widget* screen = loadRoot("ty_tuijianlibao.csb");
    if (!screen) return;
    detail_ = widgets::loadLayout("ty_tuijianxiangqing.csb");
    if (detail_) {
        screen->addChild(detail_);
        detail_->setVisible(false);
    }
    // The page number is captured by value, so each button keeps its own.
    for (int page = 0; page < kPages; ++page)
        bindSilentClick(widgets::find(screen, kPageButtons[page]), [this, page] { loadPage(page); });
    bindClick(widgets::find(screen, "button_close"), [this] { close(); });
    bindSilentClick(widgets::find(screen, "Image_12"), [this] {
        if (!detail_) return;
        detail_->setVisible(true);
        // Written on opening and not when bound, because page_ and the texts change later.
        if (widgets::Widget* text = widgets::find(detail_, "Text_2")) text->setText(details_[page_]);
    });
    if (detail_) {
        bindClick(widgets::find(detail_, "button_close"), [this] { detail_->setVisible(false); });
        bindSilentClick(widgets::find(detail_, "image_banner"), [this] { detail_->setVisible(false); });
    }
    bindSilentClick(widgets::find(screen, "button_goumai"), [this] { buy(); });
}

// The price passed on is the one stored when the list came, in fen and not in the yuan shown on
// the page.
void NewGiftView::buy() {
    if (bought_[page_]) return;
    const QvGoodItem* goods = qvData->gamePay->getGoodCharge()->getGoodItemById(goodsIds_[page_]);
    // A page whose goods the catalogue lacks has nothing to pay for.
    if (!goods) return GlobalPrompt::showGlobalPrompt(LL("shujucuowu"));
    if (!ShoppingMallController_yv::getInstance()->startPay(*goods, prices_[page_]))
        GlobalPrompt::showGlobalPrompt(LL("not_available"));
}

void NewGiftView::updateData() {
    HttpManager::getInstance()->postJson(
        "/getnewgiftinfo", nullptr,
        [view = engine::Ref<NewGiftView>(this)](const ServiceReply& reply) {
            // The packs are the service's to list: without its list the screen says why, and offers what it
            // listed before, or none.
            const nlohmann::json& message = js::member(reply.body(), "message");
            if (reply.code() != HttpManager::kOk || !message.is_object()) return online::sayNotGranted(reply);
            std::array<int, kPages> bought{};
            // All three marks are gathered first, so onReply replaces the whole set at once.
            for (int page = 0; page < kPages; ++page) bought[page] = js::getInt(message, kBoughtKeys[page]);
            view->onReply(js::getInt(message, "giftID"), bought);
        },
        settings::get(settings::kApiHost));
}

void NewGiftView::onReply(int giftId, const std::array<int, kPages>& bought) {
    const NewGift* gift = findGift(giftId);
    if (!gift) return;
    for (int page = 0; page < kPages; ++page) {
        const NewGiftContent& pack = gift->gift[page];
        banners_[page] = pack.banner;
        details_[page] = pack.msg;
        prices_[page] = getPrice(pack.good_chargeid);
        goodsIds_[page] = pack.good_chargeid;
    }
    bought_ = bought;
    // The first pack not bought; the page stays when all are.
    int page = page_;
    // Going down from the last page leaves the lowest page that is not bought. With marks 1, 0, 0
    // the page becomes 2, then 1, and page 0 is passed over, so the second pack opens.
    for (int p = kPages - 1; p >= 0; --p)
        if (bought_[p] != 1) page = p;
    loadPage(page);
}

// A goods id of 0 means no goods and skips the lookup; goods or a charge item that cannot be found
// also give 0.
int NewGiftView::getPrice(int goodsId) {
    if (goodsId == 0) return 0;
    const QvGoodItem* goods = qvData->gamePay->getGoodCharge()->getGoodItemById(goodsId);
    const QvPayInfo::QvChargeItem* charge =
        goods ? qvData->gamePay->getPayInfo()->findChargeItem(goods->charge_id) : nullptr;
    return charge ? charge->price : 0;
}

void NewGiftView::loadPage(int page) {
    widgets::Widget* screen = root();
    // The range is checked before page_ is set, because buy and the details panel index the arrays
    // with page_ unchecked.
    if (!screen || page < 0 || page >= kPages) return;
    page_ = page;
    const bool isBought = bought_[page] != 0;
    // A page that no list of the service filled has no pack: no banner, no details, no price, and nothing to buy.
    const bool listed = goodsIds_[page] != 0;
    if (auto* banner = widgets::find<widgets::ImageView>(screen, "image_banner")) {
        banner->setVisible(listed);
        if (listed) banner->loadTexture(banners_[page]);
    }
    if (widgets::Widget* details = widgets::find(screen, "Image_12")) details->setVisible(listed);
    // Once the pack is bought these two texts go, and the price text carries the bought label in
    // their place.
    for (const char* name : {"Text_5", "Text_5_0"})
        if (widgets::Widget* text = widgets::find(screen, name)) text->setVisible(listed && !isBought);
    if (widgets::Widget* price = widgets::find(screen, "Text_5_0_0")) {
        price->setVisible(listed);
        // Whole yuan, the remainder dropped: 1250 fen reads "12".
        price->setText(isBought ? LL("已购买") : std::to_string(prices_[page] / kFenInYuan));
    }
    if (auto* buy = widgets::find<widgets::Button>(screen, "button_goumai")) {
        buy->setVisible(listed);
        // A bought pack keeps its button in view, but disabled and dimmed.
        buy->setEnabled(listed && !isBought);
        buy->setBright(!isBought);
    }
    for (int p = 0; p < kPages; ++p)
        if (auto* button = widgets::find<widgets::Button>(screen, kPageButtons[p])) button->setHighlighted(p == page);
    // Each page button depends on its own pack, so a gift with two packs shows two buttons.
    if (widgets::Widget* third = widgets::find(screen, kPageButtons[2])) third->setVisible(goodsIds_[2] != 0);
    if (widgets::Widget* second = widgets::find(screen, kPageButtons[1])) second->setVisible(goodsIds_[1] != 0);
    if (widgets::Widget* first = widgets::find(screen, kPageButtons[0])) first->setVisible(goodsIds_[0] != 0);
}

// True means that the details were open and have been closed; false means there was nothing to
// close.
bool NewGiftView::closeNewestPanel() {
    if (!detail_ || !detail_->isVisible()) return false;
    detail_->setVisible(false);
    return true;
}

void NewGiftView::show(bool visible) {
    // Closed in both directions, so that the screen never comes back with old details over it.
    if (detail_ && detail_->isVisible()) detail_->setVisible(false);
    if (!visible) return liftRootOut();
    dropRootIn();
    // Asked again at each showing. The earlier packs stay on screen until the reply, which may
    // also turn to another page.
    updateData();
}
