// The mall's frame: its package, the shop buttons with their red dots, showing and closing, the gold count, the
// shopkeeper's talk, and the small rules that its shops share.
#include "ui/shop/mall/ShoppingMallImpl.h"
#include "pay/Purse.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "data/records/GoodAttr.h"
#include "data/records/ItemRecords.h"
#include "data/records/NoticeRecords.h"
#include "data/records/ShopRecords.h"
#include "net/HttpManager.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/common/RedDots.h"
#include "ui/common/badges/RedDotNode.h"

namespace {

// Builds the mall's window and keeps what its shops have in common: the shop buttons, the current
// shop, the gold text and the shopkeeper's bubble. init() sends the first requests and calls
// loadResource(), which finds the pages, loads the resources of the four shops and shows the
// window. loadCommonShop() turns the shop table into buttons and red dots, whose numbers come from
// countsToCollect. setGoldNum(), setTalkUI() and loudKanBanTalk() first compare current() with
// this, so a mall that has left the single slot changes nothing. remove() detaches the dots,
// releases the claim and empties that slot.
constexpr int kZOrder = ORDER_SCREEN;
/// The shop of a mall without a shop table.
constexpr int kSingleShop = 1;
/// Talk lines of the mall in the talk table.
constexpr int kMallTalk = 3;
/// Shop 3 is the world boss's, which the newer boss screen sells in.
constexpr int kWorldBossShop = 3;
// The values are also the pages of ctrl_talk, so setTalkUI() passes a side to setPage() as it is.
enum TalkSide { kNoTalk = 0, kLeftBubble = 1, kRightBubble = 2 };
enum StageRule { kFromStage = 1, kAtStages = 2 };

/// The shopkeeper's line of a tab; kept while the mall lives on, restarted by each new tab.
int talkLineIndex = 0;

}  // namespace

ShoppingMall* ShoppingMall::getInstance() {
    return singleNode<ShoppingMallImpl>();
}

ShoppingMall* ShoppingMall::current() {
    return singleNodeSlot<ShoppingMallImpl>();
}

bool ShoppingMallImpl::init() {
    // A payment that waits is reported first: the gold and the gifts then count it.
    payment_reports::resend(lifetime.guard([this] {
        qvData->getGamePayGiftInfo();
        getGoldNum();
    }));
    qvData->getCreditsExchangeListAndExchangeConditionList();
    qvData->getPlayerCreditsItemList();
    curShopKind = kNoShop;
    loadResource();
    return true;
}

void ShoppingMallImpl::loadResource() {
    view = openComponent("ShangChengUI", "view_shangChengUI", {.zOrder = kZOrder, .backKey = false});
    // Hidden while it is filled, and so that show(true) at the end sees a change; otherwise show()
    // would return before taking the claim.
    setVisible(false);
    bindClick(part("btn_fanHui"), [this] {
        StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        remove();
    });
    part("load_bg")->setIcon("MissingDefaults/ShoppingMall/bg_1.png");
    part("load_deskBg")->setIcon("MissingDefaults/ShoppingMall/bg_2.png");
    part("load_duiHuan_deskBg")->setIcon("MissingDefaults/ShoppingMall/bg_22.png");
    part("load_desk")->setIcon("MissingDefaults/ShoppingMall/bg_6.png");
    view->setPage("ctrl_talk", kNoTalk);

    goldPage = part<ui::Component>("view_yuanBaoShangCheng");
    coinPage = part<ui::Component>("view_jinBiShangCheng");
    exchangePage = part<ui::Component>("view_duiHuanShangCheng");
    discountPage = part<ui::Component>("view_teHuiShangCheng");
    shopList = part<ui::List>("list_shopType");
    shopList->setVisible(false);
    // Without activities when the mall opens, the exchange shop stays away for this opening.
    if (widgets::Widget* exchange = shopButton("btn_duiHuanShangCheng");
        exchange && qvData->replies->creditsActivities.empty())
        shopList->removeChild(exchange);
    setCollectAllBtn();
    setDiscountMallBtn();
    shopList->setVisible(true);

    loadGoldMallResource();
    loadCoppersMallResource();
    loadExchangeMallResource();
    loadDiscountMallResource();
    shopList->setSelectedIndex(0);
    // loadCommonShop() leaves shopButtons empty when the player may enter none of the listed
    // shops; the mall then opens on the coin shop.
    if (!shopButtons.empty())
        loadCommonMall();
    else
        loadCoppersMall();
    show(true);
}

widgets::Widget* ShoppingMallImpl::shopButton(const char* name) const {
    return shopList ? shopList->getChild(name) : nullptr;
}

void ShoppingMallImpl::selectShopButton(widgets::Widget* button) {
    const int index = shopList->getChildIndex(button);
    if (index >= 0) shopList->setSelectedIndex(index);
}

// Without a shop table, the layout's own button serves as the single shop. With one, that button
// is taken out and each open shop gets a button from the pool.
void ShoppingMallImpl::loadCommonShop() {
    curShopId = kSingleShop;
    shopButtons.clear();
    widgets::Widget* single = shopButton("btn_yuanBaoShangCheng");
    if (qvData->dicGoldMallClass.empty()) {
        if (single) {
            bindClick(single, [this] { loadCommonMall(kSingleShop); });
            shopButtons[kSingleShop] = single;
        }
        RedDotNode* node = setDotNode("goldmall", nullptr, single, shopDot(kSingleShop));
        RedDots::getInstance()->addDotNodeToParentByTag(node, eDotShangcheng);
        shopDotNodes[kSingleShop] = node;
        return;
    }
    if (single) shopList->removeChild(single);
    shopDotNodes.clear();
    const std::vector<int>& order = qvData->goldMallClassIds;
    // Walks the order backwards because each button goes in at index 0 and pushes the earlier ones
    // down. Ids {4, 1, 2} are added as 2, 1, 4, so the list reads 4, 1, 2 again.
    for (int position = static_cast<int>(order.size()) - 1; position >= 0; --position) {
        const int shopId = order[position];
        if (shopId == kWorldBossShop && modConst->NEW_WORLDBOSS == 1) continue;
        const MallClass* shop = qvData->dicGoldMallClass.row(shopId);
        if (!shop) continue;
        // A shop opens at VIP level vip_open or, if it doesn't charge gold, as soon as the bag
        // holds some of its currency. At VIP 2, a shop with vip_open 5 opens once the player has 1
        // of that currency.
        const bool open = qvData->vipLv >= shop->vip_open ||
                          (shop->gold_id != kGoldCurrency && qvData->getGoodCountFromBagByGoldId(shop->gold_id) > 0);
        if (!open) continue;
        auto* button = shopList->getFromPool();
        shopList->addChildAt(button, 0);
        shopButtons[shopId] = button;
        bindClick(button, [this, shopId] { loadCommonMall(shopId); });
        for (const char* text : {"n2", "n3"})
            if (auto* field = button->getChild(text)) field->setText(shop->name);
        RedDotNode* node = setDotNode(fmt::format("mall_{}", position), nullptr, button, shopDot(shopId));
        RedDots::getInstance()->addDotNodeToParentByTag(node, eDotShangcheng);
        shopDotNodes[shopId] = node;
        if (position == 0) curShopId = shopId;
    }
}

// Returns a function, so the dot counts what waits at the moment it is calculated. Negative counts
// are left out: {1: 2, 2: -1, 3: 3} gives 5 and a lit dot.
std::function<RedDotData()> ShoppingMallImpl::shopDot(int shopId) {
    return [this, shopId] {
        int waiting = 0;
        if (const auto found = countsToCollect.find(shopId); found != countsToCollect.end())
            for (const auto& [category, count] : found->second)
                if (count >= 0) waiting += count;
        return waiting > 0 ? RedDotData{1, waiting} : RedDotData{0, -1};
    };
}

// Uses find() so that asking about an unknown shop or category adds no entry to the map. Both give
// 0, while a stored negative count comes back unchanged.
int ShoppingMallImpl::countToCollect(int shopId, int category) const {
    const auto shop = countsToCollect.find(shopId);
    if (shop == countsToCollect.end()) return 0;
    const auto found = shop->second.find(category);
    return found == shop->second.end() ? 0 : found->second;
}

// A call that changes nothing returns early, so each showing takes the claim once and each hiding
// releases it once.
void ShoppingMallImpl::show(bool visible) {
    if (!view || isVisible() == visible) return;
    setVisible(visible);
    if (visible)
        fguiClaim_.take();
    else
        fguiClaim_.release();
}

// goldText is forgotten and the dots leave the tree before close(), since they refer to widgets of
// this view.
void ShoppingMallImpl::remove() {
    RedDots::getInstance()->refreshSingleDotByTag(eDotShangcheng);
    RedDots::getInstance()->refreshSingleDotByTag(eDotChongzhi);
    history->var(Var::GoldMall) = 0;
    goldText = nullptr;
    // The shops' dots count with this screen and draw on its buttons: they leave the tree with it.
    for (auto& [shopId, node] : shopDotNodes)
        if (RedDotNode* parent = node ? node->getParent() : nullptr) parent->removeChild(node);
    shopDotNodes.clear();
    fguiClaim_.release();
    close();
    if (current() == this) singleNodeSlot<ShoppingMallImpl>().reset();
    // The callback leaves the member before it runs, so a second closing started from inside it
    // finds none to call.
    if (onClosed) std::exchange(onClosed, {})();
    MenuBarController_yv::getInstance()->dealUIStack();
}

// Takes a count only from a reply with a positive code and status 1. A missing goldNum reads as -1
// and leaves the gold as it was, while 0 is stored. The handler captures nothing from the mall, so
// it doesn't need the window to be open.
void ShoppingMallImpl::getGoldNum() {
    const auto onReply = [](const ServiceReply& reply) {
        if (reply.code() <= 0 || js::getInt(reply.body(), "status", 0) != 1) return;
        const int gold = js::getInt(js::member(reply.body(), "message"), "goldNum", -1);
        if (gold >= 0) history->SetGold(gold, 0);
    };
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetUserGoldNum), {}, onReply);
}

// Shows the purse in the shop's own currency, with its picture and the count from the bag, or else
// in gold.
void ShoppingMallImpl::setGoldNum() {
    if (current() != this || !view || !goldText || !goldText->isVisible()) return;
    auto* purse = goldPage->getChild<ui::Component>("view_goldNum");
    ui::Controller* payType = purse ? purse->getController("ctrl_payType") : nullptr;
    // The shown shop's currency belongs to the yuanbao page alone: the discount page, which shares the gold text,
    // charges gold whichever yuanbao shop was chosen before it.
    const bool yuanBaoPage = goldText == widgets::find(goldPage, "view_goldNum/text_yuanBaoShu");
    const int currency = yuanBaoPage ? getCurShopCostCurrencyId() : kGoldCurrency;
    if (payType && !qvData->dicGoldMallClass.empty() && currency != kGoldCurrency) {
        payType->setSelectedIndex(1);
        purse->getChild("load_img")->setIcon(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(currency)));
        goldText->setText(std::to_string(qvData->getGoodCountFromBagByGoldId(currency)));
        return;
    }
    // Needed after a shop with its own currency, whose page would otherwise stay beside the gold
    // count.
    if (payType && !qvData->dicGoldMallClass.empty()) payType->setSelectedIndex(0);
    goldText->setText(purse::goldText());
}

int ShoppingMallImpl::getCurShopCostCurrencyId() const {
    const MallClass* shop = qvData->dicGoldMallClass.row(curShopId);
    return shop ? shop->gold_id : kGoldCurrency;
}

std::vector<MallGood> ShoppingMallImpl::getMallGoodList(int kind) const {
    return kind == ShopCommonUI::kCoinMall ? coinList : shownList;
}

void ShoppingMallImpl::hideBuyPanels() {
    goldCommonUI.showGouMaiUI(false);
    coinCommonUI.showGouMaiUI(false);
    if (modConst->Open_DiscountShop != 0) discountCommonUI.showGouMaiUI(false);
}

// The id's range picks the table, and the record there gives the picture's number: an item with
// image_id 12 becomes Items/12.png. An id without a range or record leaves the path empty, and
// loadDefaultItemImg() receives it like that.
std::string ShoppingMallImpl::getImgPath(int id) {
    const auto numbered = [](const char* folder, int number) { return fmt::format("{}{}.png", folder, number); };
    const auto imageOf = [](const Json::Value& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? js::getInt(list[index], "img_id") : -1;
    };
    std::string path;
    const OnlineReplies& replies = *qvData->replies;
    // Tested before the plain items, whose test has only an upper bound and would also catch any
    // special id below the avatars.
    if (GoldId::kSpecialItems.contains(id)) {
        if (qvData->inSpecialItemList(id) != -1)
            if (const SpecialItemList* special = qvData->dicSpecialItem.row(id))
                path = numbered("SpecialItem/", special->imgid);
    } else if (id < GoldId::kAvatars.first) {
        if (const GoodAttr* item = qvData->dicItem.find(qvData->inItemList(id)))
            path = numbered("Items/", item->image_id);
    } else if (GoldId::kAvatars.contains(id)) {
        if (const int image = imageOf(replies.gameHeadList, qvData->inGameHeadData(id)); image >= 0)
            path = numbered("img/avatar/", image);
    } else if (GoldId::kFrames.contains(id)) {
        if (const int image = imageOf(replies.gameHeadFrameList, qvData->inGameHeadFrameData(id)); image >= 0)
            path = numbered("img/avatar_frame/", image);
    } else if (GoldId::kScenes.contains(id)) {
        if (const int image = imageOf(replies.kanbanSceneList, qvData->inGameKanbanSceneData(id)); image >= 0)
            path = numbered("img/KanBanBg/", image);
    } else if (GoldId::kCharacters.contains(id)) {
        if (const int image = imageOf(replies.kanbanCharaList, qvData->inGameKanbanCharaData(id)); image >= 0)
            path = numbered("img/KanBanFace/", image);
    }
    return ShopCommonUI::loadDefaultItemImg(path);
}

std::string ShoppingMallImpl::showItemNum(int n) {
    constexpr int kShortenedFrom = 10000;
    return shortCountText(n, kShortenedFrom);
}

// gk_id holds a rule followed by stages; without both, or with another rule, the goods pass at
// every stage. game_scene is one behind those stage numbers: at game_scene 4 the stage is 5, so
// {1, 5} passes and {2, 3, 7} doesn't.
bool ShoppingMallImpl::getGkGoldMallgood(const GoldMall& goods) {
    const NumberList& stages = goods.gk_id;
    if (stages.size() < 2) return true;
    const int stage = history->game_scene + 1;
    if (stages[0] == kFromStage) return stage >= stages[1];
    if (stages[0] == kAtStages) {
        for (int i = 1; i < stages.size(); ++i)
            if (stages[i] == stage) return true;
        return false;
    }
    return true;
}

// Closes the buy panes and starts the tab's talk from its first line. Without a talk table the
// bubble stays as it is; with a table but no lines for the tab, the bubble and the shopkeeper's
// button are hidden.
void ShoppingMallImpl::loudKanBanTalk(int /*screen*/, int tab) {
    if (current() != this) return;
    goldCommonUI.showGouMaiUI(false);
    coinCommonUI.showGouMaiUI(false);
    discountCommonUI.showGouMaiUI(false);
    talkLineIndex = 0;
    if (qvData->kanbanTalk.empty()) return;
    const auto* screen = qvData->kanbanTalk.row(kMallTalk);
    const std::vector<KanBanTalk>* lines = screen ? screen->row(tab) : nullptr;
    if (!lines || lines->empty()) return setTalkUI(kNoTalk);
    part("btn_kanBan")->setVisible(true);
    setTalkText(lines->front());
    // The click keeps its own copy of the lines, so it doesn't depend on the table staying in
    // place. With three lines the index goes 0, 1, 2 and back to 0.
    bindSilentClick(part("btn_kanBan"), [this, group = *lines] {
        ++talkLineIndex;
        if (talkLineIndex >= static_cast<int>(group.size())) talkLineIndex = 0;
        setTalkText(group[talkLineIndex]);
    });
}

// Any value other than the two bubbles means no talk and hides the shopkeeper's button, which the
// next bubble brings back.
void ShoppingMallImpl::setTalkUI(int side) {
    if (current() != this || !view || !view->getController("ctrl_talk")) return;
    if (side == kLeftBubble || side == kRightBubble) {
        view->setPage("ctrl_talk", side);
        part("btn_kanBan")->setVisible(true);
        return;
    }
    view->setPage("ctrl_talk", kNoTalk);
    part("btn_kanBan")->setVisible(false);
}

// Path 1 speaks from the left, any other value from the right. An empty line still switches the
// bubble but leaves its text alone.
void ShoppingMallImpl::setTalkText(const KanBanTalk& line) {
    const int side = line.path == 1 ? kLeftBubble : kRightBubble;
    setTalkUI(side);
    if (!line.content.empty()) part(side == kLeftBubble ? "text_zuo" : "text_you")->setText(line.content);
}
