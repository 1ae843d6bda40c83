/*
 * Runs the screen of an optional box, from ticking goods to sending the choice. The state is in
 * `picks`, keyed by position, and in `boxData`, whose `pickLimit` grows with each pick bought;
 * rows, counter and confirm button are redrawn from these two. Buying a pick only raises the limit
 * and adds up the cost here, and nothing is sent until the player confirms. The service's answer
 * then changes the stock first and closes the screen after, if it is still there.
 */
#include "ui/items/backpack/SelectBox.h"

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/items/backpack/BoxServices.h"
#include "ui/items/backpack/SelectBoxData.h"

namespace {

/// The package is drawn at three times the size at which it shows.
constexpr float kViewScale = 0.34f;
constexpr int kOpened = 1;
constexpr const char* kTooLittleGold = "元宝数量不足！";
// For a limit that already covers every good of the box, so that another pick would have nothing
// to take.
constexpr const char* kEveryItemPicked = "已达到上限！";
/// Of "EVENT_GAME_UI_DATA".
constexpr const char* kRefreshEvent = "selectBox_refreshUI";

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, 2);
}

std::string pictureOf(int goodsId) {
    std::string path, name;
    CommonPopScreen::getImgPath(goodsId, path, name);
    return path;
}

}  // namespace

bool SelectBox::init(std::shared_ptr<SelectBoxData> data) {
    // True in every case, so the result does not tell whether a screen was built. `boxData` is set
    // once and not cleared here: an instance serves one box.
    if (!data || boxData || view()) return true;
    boxData = std::move(data);
    loadResource();
    return true;
}

SelectBox::~SelectBox() {
    removeRefreshListener();
}

void SelectBox::removeRefreshListener() {
    engine::EventDispatcher::getInstance()->removeEventListener(std::exchange(refreshListener, nullptr));
}

void SelectBox::close() {
    // Before the base closes the popup, so that a refresh event cannot reach the parts of a
    // closing screen.
    removeRefreshListener();
    SinglePopup::close();
}

void SelectBox::loadResource() {
    ui::Component* root = openComponent("ZiXuanLiBaoUI", "view_ziXuanLiBao", {.backKey = false});
    root->setScale(kViewScale);
    bindSilentClick(root->getChild("n9"), [this] { close(); });
    pickedCount = extraCost = 0;
    initListFromResponse();
}

void SelectBox::initListFromResponse() {
    ui::Component* root = component();
    itemList = root->getChild<ui::List>("n6");
    itemList->removeChildrenToPool();
    countText = root->getChild("n8");
    confirmButton = root->getChild("btn_queDing");
    bindSilentClick(confirmButton, [this] { openBoxToServer(); });
    ui::Object* extraPick = root->getChild("n10");
    if (boxData->boxMoney <= 0)
        for (const char* name : {"n10", "n11", "n13"}) root->getChild(name)->setVisible(false);
    bindSilentClick(extraPick, [this] { openExtraSelectLayer(); });
    picks.clear();
    // Needs the list, the counter and the confirm button looked up above, and `picks` emptied,
    // since each row takes its tick from there.
    refreshUI();
    removeRefreshListener();
    refreshListener = engine::EventDispatcher::getInstance()->addCustomEventListener(
        "EVENT_GAME_UI_DATA", [this](engine::EventCustom* event) {
            const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
            if (inner && inner->getEventName() == kRefreshEvent) refreshUI();
        });
}

// Rebuilds the rows from the pool; the ticks come back from `picks`, so a refresh loses no choice.
void SelectBox::refreshUI() {
    itemList->removeChildrenToPool();
    for (const auto& [position, item] : boxData->items) setItemNode(itemList->addItemFromPool(), item, position);
    refreshConfirmButton();
    component()->getChild("n11")->setText(std::to_string(boxData->boxMoney));
    if (auto* gold = component()->getChild<ui::Loader>("n13"))
        gold->setURL(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(ChessData::kGoldCurrency)));
}

void SelectBox::setItemNode(ui::Object* row, const SelectItemData& item, int position) {
    ui::Object* icon = row->getChild("n0");
    ui::Object* tick = row->getChild("n2");
    if (auto* picture = icon->getChild<ui::Loader>("n1")) picture->setURL(pictureOf(item.gid));
    icon->getChild("n4")->setText(std::to_string(item.num));
    for (const char* hidden : {"mask", "n14", "n12"})
        if (ui::Object* part = icon->getChild(hidden)) part->setVisible(false);
    bindSilentClick(icon, [goodsId = item.gid] { GoodDetailView::getInstance()->loadGoodDetail(goodsId); });
    // Set both ways, as a pooled row may still carry another item's tick. `contains` comes first
    // because `picks[position]` alone would add an entry.
    if (auto* button = dynamic_cast<ui::Button*>(tick))
        button->setSelected(picks.contains(position) && picks[position]);
    // Keyed by position, so the same goods offered twice count as two picks.
    bindSilentClick(tick, [this, tick, position, goodsId = item.gid] { onItemCheckClick(tick, position, goodsId); });
}

void SelectBox::onItemCheckClick(ui::Object* tick, int position, int goodsId) {
    auto* button = dynamic_cast<ui::Button*>(tick);
    // The state after the click: a refused tick has to be taken back by hand. With a limit of 2
    // and two picked, a third tick is undone, while unticking still goes through.
    const bool ticked = button && button->isSelected();
    if (pickedCount >= boxData->pickLimit && ticked) {
        button->setSelected(false);
        return;
    }
    picks[position] = ticked ? goodsId : 0;
    refreshConfirmButton();
}

void SelectBox::refreshConfirmButton() {
    // Counted anew from the map, where unticked entries stay as 0: {0: 501, 1: 0, 2: 733} makes 2.
    pickedCount = static_cast<int>(std::ranges::count_if(picks, [](const auto& pick) { return pick.second != 0; }));
    countText->setText(std::to_string(pickedCount) + "/" + std::to_string(boxData->pickLimit));
    // Exactly the limit, not merely up to it, so a pick just bought locks the button until one
    // more item is ticked.
    const bool complete = pickedCount == boxData->pickLimit;
    confirmButton->setGrayed(!complete);
    confirmButton->setTouchable(complete);
}

void SelectBox::openExtraSelectLayer() {
    component()->setPage("c1", 1);
    ui::Object* panel = component()->getChild("n12");
    panel->getChild("text_2")->setText(std::to_string(boxData->boxMoney));
    bindSilentClick(panel->getChild("btn_queDing"), [this] { onExtraPickConfirm(); });
    bindSilentClick(panel->getChild("btn_quXiao"), [this] { component()->setPage("c1", 0); });
}

void SelectBox::onExtraPickConfirm() {
    // A limit above the number of items could never be met, and the confirm button would stay
    // locked.
    if (boxData->pickLimit >= static_cast<int>(boxData->items.size())) return toast(kEveryItemPicked);
    // Picks bought earlier are not yet paid, so their cost counts too. With 100 gold and a price
    // of 40 the checks ask for 40, 80 and then 120, and the third pick is refused.
    if (history->GetGold() < extraCost + boxData->boxMoney) return toast(kTooLittleGold);
    ++boxData->pickLimit;
    component()->setPage("c1", 0);
    extraCost += boxData->boxMoney;
    refreshConfirmButton();
}

void SelectBox::openBoxToServer() {
    nlohmann::json free = nlohmann::json::array(), extra = nlohmann::json::array();
    // In order of position, not of ticking: the first `freeNum` goods are free and the rest are
    // bought. With 2 free and ticks at 0, 3 and 5, the goods at 5 go into `extra`.
    for (const auto& [position, goodsId] : picks) {
        if (goodsId == 0) continue;
        (static_cast<int>(free.size()) < boxData->freeNum ? free : extra).push_back(goodsId);
    }
    // The picks beyond the free ones are bought with yuanbao, and an opening that buys some whose answer was not
    // heard may have been made.
    const bool paid = !extra.empty();
    // The reply works on copies of the box id and `paid`; only the closing of the screen is tied
    // to its lifetime.
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::OpenOptionalBox),
        {{"boxID", boxData->boxID}, {"num", 1}, {"gid", free}, {"extra", extra}},
        [box = boxData->boxID, paid,
         shown = lifetime.guard([this] { closeLayer(); })](const ServiceReply& reply) mutable {
            // The screen stays open to try again, and the player hears why: a refusal in the service's words, an
            // answer that never came in the network's, by the one rule of refusals.
            if (reply.code() != kOpened && paid) return online::sayOwingPurchaseUnheard(reply, {});
            if (reply.code() != kOpened) return online::sayNotGranted(reply);
            // The box and what it gave stand whatever became of the screen.
            const nlohmann::json& opened = js::at(js::getArray(reply.body(), "curGoods"), 0);
            // The box's own id stands in when the answer's first entry names no goods.
            const int goodsId = js::getInt(opened, "gid", box);
            if (int* held = qvData->specialItemCounts.row(goodsId))
                --*held;
            else
                qvData->specialItemCounts[goodsId] = js::getInt(opened, "num");
            boxes::takeOpenedGoods(reply.body());
            shown();
        },
        {}, {}, paid ? HttpManager::Posting::Purchase : HttpManager::Posting::Plain);
}

void SelectBox::closeLayer() {
    history->getGoldNum();
    close();
}
