#include "ui/items/BackpackNew.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/codes/GoldId.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/items/backpack/BlindBox.h"
#include "ui/items/backpack/BlindBoxData.h"
#include "ui/items/backpack/BoxServices.h"
#include "ui/items/backpack/SelectBox.h"
#include "ui/items/backpack/SelectBoxData.h"

namespace {

/// A grid shows this many cells at least, the rest of them blank, while it holds fewer than `kFullGrid` records.
constexpr int kLeastCells = 20, kFullGrid = 16;
/// The answer to a request for a box's contents.
constexpr int kBoxFound = 1;

int cellsFor(size_t records) {
    return records < kFullGrid ? kLeastCells : static_cast<int>(records);
}

void setPage(ui::Object* object, const char* controller, int page) {
    if (auto* component = dynamic_cast<ui::Component*>(object); component && component->getController(controller))
        component->setPage(controller, page);
}

void write(ui::Object* parent, const char* name, const std::string& text) {
    if (ui::Object* part = parent ? parent->getChild(name) : nullptr) part->setText(text);
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, 2);
}

bool selects(const ui::List* list, size_t records) {
    return list && static_cast<unsigned>(list->getSelectedIndex()) < records;
}

}  // namespace

bool BackpackNew::init() {
    loadResources();
    auto* dispatcher = engine::EventDispatcher::getInstance();
    boxListener = dispatcher->addCustomEventListener(boxes::kEventName,
                                                     [this](engine::EventCustom* event) { onBoxEvent(event); });
    goldListener = dispatcher->addCustomEventListener("EVENT_GOLD_NUM_UPDATE", [this](engine::EventCustom* event) {
        const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
        if (inner && inner->getEventName() == "gold_num_update") setGoldNum();
    });
    return true;
}

BackpackNew::~BackpackNew() {
    removeListeners();
}

void BackpackNew::removeListeners() {
    auto* dispatcher = engine::EventDispatcher::getInstance();
    dispatcher->removeEventListener(std::exchange(boxListener, nullptr));
    dispatcher->removeEventListener(std::exchange(goldListener, nullptr));
}

void BackpackNew::close() {
    removeListeners();
    SinglePopup::close();
}

void BackpackNew::show(bool visible) {
    if (current() == this && view()) view()->setVisible(visible);
}

void BackpackNew::loadResources() {
    root = openComponent("BeibaoNewUI", "view_beiBaoUI", {.backKey = false});
    show(false);
    bindClick(root->getChild("btn_fanHui"), [this] { close(); });
    openButton = optionalPart<ui::Object>("view_zhenBao/btn_open");
    if (openButton) {
        openButton->setVisible(false);
        bindClick(openButton, [this] { getBoxData(); });
    }
    equipView = dynamic_cast<ui::Component*>(root->getChild("view_zhuangBei"));
    propView = dynamic_cast<ui::Component*>(root->getChild("view_daoJu"));
    curiosView = dynamic_cast<ui::Component*>(root->getChild("view_zhenBao"));
    if (ui::Object* gold = root->getChild("view_yuanBao")) goldText = gold->getChild("text_yuanBaoShu");
    if (auto* background = root->getChild<ui::Loader>("load_bg"))
        background->setURL("MissingDefaults/Backpack/bg_1.png");
    if (auto* tabs = root->getChild<ui::List>("list_fenLei")) {
        tabs->setSelectedIndex(0);
        for (int tab = 1; tab <= 3; ++tab)
            if (ui::Object* button = tabs->getChildAt(tab)) bindClick(button, [this] { setPropShowList(0); });
    }
    equipFilter = {};
    stock.loadEquipmentData(equipFilter);
    stock.loadPropData();
    stock.loadCruiosaData();
    loadGoodListView();
    setGoldNum();
}

void BackpackNew::loadGoodListView() {
    loadEquipmentView();
    loadPropView();
    loadCuriosView();
}

void BackpackNew::setGoldNum() {
    if (current() != this || !view() || !goldText || !goldText->isVisible()) return;
    goldText->setText(std::to_string(history->GetGold()));
}

void BackpackNew::updateLayer() {
    stock.loadEquipmentData(equipFilter);
    stock.loadPropData();
    stock.loadCruiosaData();
    if (curiosList) {
        if (!selects(curiosList, stock.curios().size())) curiosList->setSelectedIndex(0);
        curiosList->setNumItems(cellsFor(stock.curios().size()));
    }
    setPropShowList(propCategoryList ? propCategoryList->getSelectedIndex() : 0);
}

// ---- The consumables and the curios

void BackpackNew::loadPropView() {
    if (!propView) return;
    propDetail = std::make_unique<DetailView>();
    propList = propView->getChild<ui::List>("list_wuPin");
    propShowList = stock.props(BackpackNewStock::kFirstPropPage);
    propList->setItemRenderer([this](int index, ui::Object* cell) { loadPropList(index, cell); });
    propList->setVirtual();
    propList->setNumItems(static_cast<int>(propShowList.size()));
    propCategoryList = propView->getChild<ui::List>("list_fenLei");
    if (propCategoryList) {
        propCategoryList->setSelectedIndex(0);
        propCategoryList->addListener(
            ui::EventType::ClickItem, [this](ui::Event& event) { setPropShowList(event.index); }, this);
    }
    propInfo = propView->getChild("view_info");
    propDetail->loadDetailView(dynamic_cast<ui::Component*>(propInfo));
    if (propShowList.empty())
        propInfo->setVisible(false);
    else
        propList->setSelectedIndex(0);
    propList->setNumItems(cellsFor(propShowList.size()));
}

void BackpackNew::setPropShowList(int) {
    const ui::Controller* page = root ? root->getController("ctrl_bagType") : nullptr;
    propShowList = stock.props(page ? page->getSelectedIndex() : 0);
    if (!propList) return;
    propList->setNumItems(cellsFor(propShowList.size()));
    if (propShowList.empty()) {
        if (propInfo) propInfo->setVisible(false);
    } else {
        if (propInfo) propInfo->setVisible(true);
        propList->setSelectedIndex(0);
        propList->scrollToView(0);
    }
    propList->refreshVirtualList();
}

void BackpackNew::loadPropList(int index, ui::Object* cell) {
    if (static_cast<size_t>(index) >= propShowList.size()) {
        setPage(cell, "ctrl_blank", 1);
        cell->setTouchable(false);
        return;
    }
    cell->setTouchable(true);
    setPage(cell, "ctrl_blank", 0);
    const GoodData item = propShowList[index];
    write(cell, "n2", item.amountText);
    if (auto* picture = cell->getChild<ui::Loader>("n1")) picture->setURL(item.iconPath);
    if (index == propList->getSelectedIndex()) propDetail->setDetailView(item);
    bindClick(cell, [this, item] { propDetail->setDetailView(item); });
}

void BackpackNew::loadCuriosView() {
    if (!curiosView) return;
    curiosDetail = std::make_unique<DetailView>();
    curiosList = curiosView->getChild<ui::List>("list_wuPin");
    curiosList->setItemRenderer([this](int index, ui::Object* cell) { loadCuriosList(index, cell); });
    curiosList->setVirtual();
    curiosList->setNumItems(static_cast<int>(stock.curios().size()));
    curiosInfo = curiosView->getChild("view_info");
    curiosDetail->loadDetailView(dynamic_cast<ui::Component*>(curiosInfo));
    if (stock.curios().empty())
        curiosInfo->setVisible(false);
    else
        curiosList->setSelectedIndex(0);
    curiosList->setNumItems(cellsFor(stock.curios().size()));
}

void BackpackNew::loadCuriosList(int index, ui::Object* cell) {
    const std::vector<CuriosData>& curios = stock.curios();
    if (static_cast<size_t>(index) >= curios.size()) {
        setPage(cell, "ctrl_blank", 1);
        cell->setTouchable(false);
        return;
    }
    cell->setTouchable(true);
    setPage(cell, "ctrl_blank", 0);
    const CuriosData curio = curios[index];
    // Named after the goods, for the play files.
    cell->setName("curio_" + std::to_string(curio.goldId));
    if (auto* picture = cell->getChild<ui::Loader>("n1")) picture->setURL(curio.iconPath);
    write(cell, "n2", curio.countText);
    if (index == curiosList->getSelectedIndex()) {
        curiosDetail->setCuriosDetailView(curio);
        showOpenButton(curio.goldId);
    }
    bindClick(cell, [this, curio] {
        showOpenButton(curio.goldId);
        curiosDetail->setCuriosDetailView(curio);
    });
}

void BackpackNew::showOpenButton(int goldId) {
    if (openButton) openButton->setVisible(GoldId::kBoxes.contains(goldId));
}

// ---- Boxes

void BackpackNew::getBoxData() {
    if (!selects(curiosList, stock.curios().size())) {
        if (openButton) openButton->setVisible(false);
        return;
    }
    requestBox(stock.curios()[curiosList->getSelectedIndex()]);
}

void BackpackNew::requestBox(const CuriosData& curio) {
    const nlohmann::json body{{"boxID", curio.goldId}};
    if (!GoldId::kBlindBoxes.contains(curio.goldId)) {
        HttpManager::getInstance()->postJsonNew(
            funConst->url(Endpoint::GetOptionalBoxInfo), body, lifetime.guard([this](int code, nlohmann::json& reply) {
                if (code == HttpManager::kNoStatus || code == HttpManager::kTransportFailed)
                    return toast(LL("wangluocuowuqingchongshi"));
                if (code != kBoxFound) return;
                selectBoxData = std::make_shared<SelectBoxData>();
                selectBoxData->loadJson(js::member(js::member(reply, "message"), "box"));
                boxes::announce(boxes::kSelectBoxOpen);
            }));
        return;
    }
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::GetBindBoxInfo), body, lifetime.guard([this](int code, nlohmann::json& reply) {
            if (code <= 0) {
                if (const std::string error = boxes::innerError(reply); !error.empty()) toast(error);
                return;
            }
            if (js::getInt(reply, "status") != kBoxFound) return toast(js::getLooseString(reply, "err_message"));
            const nlohmann::json& message = js::member(reply, "message");
            if (!message.is_object()) return;
            blindBoxData = std::make_shared<BlindBoxData>(message);
            boxes::announce(boxes::kBlindBoxOpen);
        }));
}

void BackpackNew::onBoxEvent(engine::EventCustom* event) {
    const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
    if (!inner) return;
    const std::string& what = inner->getEventName();
    if (what == boxes::kBlindBoxOpen && blindBoxData) BlindBox::getInstance()->init(blindBoxData);
    if (what == boxes::kSelectBoxOpen && selectBoxData) SelectBox::getInstance()->init(selectBoxData);
    if (what != boxes::kBoxOpened) return;
    const auto* answer = static_cast<const nlohmann::json*>(inner->getUserData());
    if (!answer || !js::has(*answer, "goods")) return;
    // The bag has the goods already: the answer put them there, whichever screen shows them.
    CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(boxes::goodsOf(*answer), {});
    Chess::getInstance()->getStatConfig()->downloadPayRecoder(qvData->playerToken);
    updateLayer();
}
