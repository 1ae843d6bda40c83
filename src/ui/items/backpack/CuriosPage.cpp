/*
 * Draws the grid of curios beside a detail panel and, for a curio that is a gift box, fetches the
 * contents from the service. A request and its box screen are joined by events alone: the reply
 * stores the contents in a field and announces them, and the page's own listener picks that up and
 * opens the screen with the field. So `listen()` has to be in force before a box is asked for, and
 * `load()` has to run first because it sets the owner that guards the replies. When a box has been
 * opened, the same listener shows the goods and tells the backpack through `goodsArrived`.
 */
#include "ui/items/backpack/CuriosPage.h"

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/GoldId.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/backpack/BagCells.h"
#include "ui/items/backpack/BlindBox.h"
#include "ui/items/backpack/BlindBoxData.h"
#include "ui/items/backpack/BoxServices.h"
#include "ui/items/backpack/SelectBox.h"
#include "ui/items/backpack/SelectBoxData.h"

namespace {

/// The answer to a request for a box's contents.
constexpr int kBoxFound = 1;

}  // namespace

CuriosPage::CuriosPage(const std::vector<CuriosData>& curios, std::function<void()> goodsArrived)
    : curios(curios), goodsArrived(std::move(goodsArrived)) {}

CuriosPage::~CuriosPage() {
    // The listener holds a bare pointer to this page, so it must not outlast it.
    stopListening();
}

// The field has room for one listener: call `stopListening` before listening again, or the earlier
// one can no longer be removed.
void CuriosPage::listen() {
    boxListener = engine::EventDispatcher::getInstance()->addCustomEventListener(
        boxes::kEventName, [this](engine::EventCustom* event) { onBoxEvent(event); });
}

void CuriosPage::stopListening() {
    // The field is cleared in the same step, so a second stop, such as the destructor's after an
    // explicit one, does not hand over a listener that is already gone.
    engine::EventDispatcher::getInstance()->removeEventListener(std::exchange(boxListener, nullptr));
}

void CuriosPage::load(ui::Component* page, const Lifetime& lifetime) {
    owner = &lifetime;
    if (!page) return;
    openButton = page->getChild("btn_open");
    if (openButton) {
        openButton->setVisible(false);
        bindClick(openButton, [this] { getBoxData(); });
    }
    detail = std::make_unique<DetailView>();
    list = page->getChild<ui::List>("list_wuPin");
    list->setItemRenderer([this](int index, ui::Object* cell) { loadCell(index, cell); });
    list->setVirtual();
    list->setNumItems(static_cast<int>(curios.size()));
    info = page->getChild("view_info");
    detail->loadDetailView(dynamic_cast<ui::Component*>(info));
    if (curios.empty())
        info->setVisible(false);
    else
        list->setSelectedIndex(0);
    // `loadCell` fills the details only for the cell that is selected while it is drawn, so the
    // first curio is selected before the grid gets its final count.
    list->setNumItems(bag_cells::count(curios.size()));
}

void CuriosPage::refresh() {
    if (!list) return;
    if (!bag_cells::selects(list, curios.size())) list->setSelectedIndex(0);
    list->setNumItems(bag_cells::count(curios.size()));
}

void CuriosPage::loadCell(int index, ui::Object* cell) {
    if (!bag_cells::fill(cell, index, curios.size())) return;
    // A copy, because the click handler keeps it after this call, when the stock behind the
    // reference may have been reloaded.
    const CuriosData curio = curios[index];
    // Named after the goods, for the play files.
    cell->setName("curio_" + std::to_string(curio.goldId));
    if (auto* picture = cell->getChild<ui::Loader>("n1")) picture->setURL(curio.iconPath);
    bag_cells::write(cell, "n2", curio.countText);
    // Redrawing the selected cell also renews the details, so `refresh` shows a changed count
    // without a click.
    if (index == list->getSelectedIndex()) {
        detail->setCuriosDetailView(curio);
        showOpenButton(curio.goldId);
    }
    bindClick(cell, [this, curio] {
        showOpenButton(curio.goldId);
        detail->setCuriosDetailView(curio);
    });
}

void CuriosPage::showOpenButton(int goldId) {
    if (openButton) openButton->setVisible(GoldId::kBoxes.contains(goldId));
}

void CuriosPage::getBoxData() {
    // The selection may have lost its curio since the button was shown; the index is checked
    // before it reaches into the stock.
    if (!bag_cells::selects(list, curios.size()) || !owner) {
        if (openButton) openButton->setVisible(false);
        return;
    }
    requestBox(curios[list->getSelectedIndex()]);
}

void CuriosPage::requestBox(const CuriosData& curio) {
    // What a box holds is the service's: a read of it that came to no yes is told by the rule of every request, in
    // the service's words or the network's, and the box stays shut.
    const nlohmann::json body{{"boxID", curio.goldId}};
    // Whatever is not a blind box is asked for as an optional box, so this relies on the button
    // being shown for ids of `kBoxes` only.
    if (!GoldId::kBlindBoxes.contains(curio.goldId)) {
        HttpManager::getInstance()->postJsonNew(
            funConst->url(Endpoint::GetOptionalBoxInfo), body, owner->guard([this](const ServiceReply& reply) {
                if (reply.code() != kBoxFound) return online::sayNotGranted(reply);
                // A new object for each answer: SelectBox raises `pickLimit` in the one it was
                // given, and a reused one would carry bought picks over.
                selectBoxData = std::make_shared<SelectBoxData>();
                selectBoxData->loadJson(js::member(js::member(reply.body(), "message"), "box"));
                // Announced after the field is set, since `onBoxEvent` reads the contents from
                // there and opens nothing while it is empty.
                boxes::announce(boxes::kSelectBoxOpen);
            }));
        return;
    }
    HttpManager::getInstance()->postJsonNew(funConst->url(Endpoint::GetBindBoxInfo), body,
                                            owner->guard([this](const ServiceReply& reply) {
                                                const nlohmann::json& message = js::member(reply.body(), "message");
                                                if (reply.code() != kBoxFound || !message.is_object())
                                                    return online::sayNotGranted(reply);
                                                blindBoxData = std::make_shared<BlindBoxData>(message);
                                                boxes::announce(boxes::kBlindBoxOpen);
                                            }));
}

void CuriosPage::onBoxEvent(engine::EventCustom* event) {
    const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
    if (!inner) return;
    const std::string& what = inner->getEventName();
    if (what == boxes::kBlindBoxOpen && blindBoxData) BlindBox::getInstance()->init(blindBoxData);
    if (what == boxes::kSelectBoxOpen && selectBoxData) SelectBox::getInstance()->init(selectBoxData);
    // The goods are shown for an opened box only, and an answer without "goods" neither shows
    // anything nor runs `goodsArrived`.
    if (what != boxes::kBoxOpened) return;
    const auto* answer = static_cast<const nlohmann::json*>(inner->getUserData());
    if (!answer || !js::has(*answer, "goods")) return;
    // The bag has the goods already: the answer put them there, whichever screen shows them.
    CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(boxes::goodsOf(*answer), {});
    Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
    if (goodsArrived) goodsArrived();
}
