#include "ui/items/Backpack.h"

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

/// A list shows this many rows at least, the rest of them empty, while it holds no more than `kFewRecords`.
constexpr int kLeastRows = 20, kFewRecords = 15;
/// The answer to a request for a box's contents.
constexpr int kBoxFound = 1;

int rowsFor(size_t records) {
    return records <= kFewRecords ? kLeastRows : static_cast<int>(records);
}

void setPage(ui::Object* row, const char* controller, int page) {
    if (auto* component = dynamic_cast<ui::Component*>(row); component && component->getController(controller))
        component->setPage(controller, page);
}

void write(ui::Object* parent, const char* name, const std::string& text) {
    if (ui::Object* part = parent->getChild(name)) part->setText(text);
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(
        text, [] {}, 2);
}

/// Whether a list's selection is one of its first `records` rows.
bool selects(const ui::List* list, size_t records) {
    return list && static_cast<unsigned>(list->getSelectedIndex()) < records;
}

}  // namespace

bool Backpack::init() {
    loadResources();
    auto* dispatcher = engine::EventDispatcher::getInstance();
    blindBoxListener = dispatcher->addCustomEventListener(
        boxes::kEventName, [this](engine::EventCustom* event) { onBlindBoxEvent(event); });
    goldNumListener = dispatcher->addCustomEventListener("EVENT_GOLD_NUM_UPDATE", [this](engine::EventCustom* event) {
        const auto* inner = static_cast<const engine::EventCustom*>(event->getUserData());
        if (inner && inner->getEventName() == "gold_num_update") setGoldNum();
    });
    return true;
}

Backpack::~Backpack() {
    removeListeners();
}

void Backpack::removeListeners() {
    auto* dispatcher = engine::EventDispatcher::getInstance();
    dispatcher->removeEventListener(std::exchange(blindBoxListener, nullptr));
    dispatcher->removeEventListener(std::exchange(goldNumListener, nullptr));
}

void Backpack::close() {
    removeListeners();
    SinglePopup::close();
}

void Backpack::show(bool visible) {
    if (view()) view()->setVisible(visible);
}

void Backpack::loadResources() {
    ui::Component* root = openComponent("BeiBaoUI", "view_beiBaoUI", {.backKey = false});
    show(false);
    bindClick(root->getChild("btn_fanHui"), [this] { close(); });
    openButton = part("view_zhenBao/btn_open");
    openButton->setVisible(false);
    bindClick(openButton, [this] { getBoxData(); });
    equipmentView = dynamic_cast<ui::Component*>(root->getChild("view_zhuangBei"));
    propView = dynamic_cast<ui::Component*>(root->getChild("view_daoJu"));
    curiosView = dynamic_cast<ui::Component*>(root->getChild("view_zhenBao"));
    goldText = part("view_yuanBao/text_yuanBaoShu");
    if (auto* background = root->getChild<ui::Loader>("load_bg"))
        background->setURL("MissingDefaults/Backpack/bg_1.png");
    if (auto* tabs = root->getChild<ui::List>("list_fenLei")) tabs->setSelectedIndex(0);

    stock.loadEquipmentData();
    stock.loadPropData();
    stock.loadCruiosaData();
    loadEquipmentView();
    loadPropView();
    loadCuriosView();
    setGoldNum();
}

// ---- The three pages

void Backpack::loadEquipmentView() {
    if (!equipmentView) return;
    equipDetailView = std::make_unique<DetailView>();
    equipItemList = equipmentView->getChild<ui::List>("list_wuPin");
    equipItemList->setItemRenderer([this](int index, ui::Object* row) { loadEquipList(index, row); });
    equipItemList->setVirtual();
    equipItemList->setNumItems(static_cast<int>(equipShowList.size()));
    equipCategoryList = equipmentView->getChild<ui::List>("list_fenLei");
    equipCategoryList->setSelectedIndex(0);
    equipCategoryList->addListener(
        ui::EventType::ClickItem, [this](ui::Event& event) { setEquipShowList(event.index); }, this);
    equipInfoView = equipmentView->getChild("view_info");
    equipDetailView->loadDetailView(dynamic_cast<ui::Component*>(equipInfoView));
    setEquipShowList(0);
}

void Backpack::loadPropView() {
    if (!propView) return;
    propDetailView = std::make_unique<DetailView>();
    propItemList = propView->getChild<ui::List>("list_wuPin");
    propShowList = stock.props(0);
    propItemList->setItemRenderer([this](int index, ui::Object* row) { loadPropList(index, row); });
    propItemList->setVirtual();
    propItemList->setNumItems(static_cast<int>(propShowList.size()));
    propCategoryList = propView->getChild<ui::List>("list_fenLei");
    propCategoryList->setSelectedIndex(0);
    propCategoryList->addListener(
        ui::EventType::ClickItem, [this](ui::Event& event) { setPropShowList(event.index); }, this);
    propInfoView = propView->getChild("view_info");
    propDetailView->loadDetailView(dynamic_cast<ui::Component*>(propInfoView));
    if (propShowList.empty())
        propInfoView->setVisible(false);
    else
        propItemList->setSelectedIndex(0);
    propItemList->setNumItems(rowsFor(propShowList.size()));
}

void Backpack::loadCuriosView() {
    if (!curiosView) return;
    curiosDetailView = std::make_unique<DetailView>();
    curiosItemList = curiosView->getChild<ui::List>("list_wuPin");
    curiosItemList->setItemRenderer([this](int index, ui::Object* row) { loadCuriosList(index, row); });
    curiosItemList->setVirtual();
    curiosItemList->setNumItems(static_cast<int>(stock.curios().size()));
    curiosInfoView = curiosView->getChild("view_info");
    curiosDetailView->loadDetailView(dynamic_cast<ui::Component*>(curiosInfoView));
    if (stock.curios().empty())
        curiosInfoView->setVisible(false);
    else
        curiosItemList->setSelectedIndex(0);
    curiosItemList->setNumItems(rowsFor(stock.curios().size()));
}

void Backpack::setEquipShowList(int category) {
    equipShowList = stock.equipment(category);
    if (!equipItemList) return;
    equipItemList->setNumItems(rowsFor(equipShowList.size()));
    if (equipShowList.empty()) {
        equipInfoView->setVisible(false);
    } else {
        equipItemList->setSelectedIndex(0);
        equipItemList->scrollToView(0);
    }
    equipItemList->refreshVirtualList();
}

void Backpack::setPropShowList(int category) {
    propShowList = stock.props(category);
    if (!propItemList) return;
    propItemList->setNumItems(rowsFor(propShowList.size()));
    if (propShowList.empty()) {
        propInfoView->setVisible(false);
    } else {
        propItemList->setSelectedIndex(0);
        propItemList->scrollToView(0);
    }
    propItemList->refreshVirtualList();
}

void Backpack::setGoldNum() {
    if (current() != this || !view() || !goldText || !goldText->isVisible()) return;
    goldText->setText(std::to_string(history->GetGold()));
}

// ---- Rows

void Backpack::loadEquipList(int index, ui::Object* row) {
    if (static_cast<size_t>(index) >= equipShowList.size()) {
        setPage(row, "ctrl_blank", 1);
        row->setTouchable(false);
        return;
    }
    row->setTouchable(true);
    setPage(row, "ctrl_blank", 0);
    const GoodData data = equipShowList[index];
    setPage(row, "ctrl_actName", data.holderName.empty() ? 0 : 1);
    if (!data.holderName.empty())
        if (ui::Object* holder = row->getChild("view_actorName")) write(holder, "text_name", data.holderName);
    if (auto* picture = row->getChild<ui::Loader>("n1")) picture->setURL(data.iconPath);
    setPage(row, "ctrl_lv", data.amountText.empty() ? 1 : 0);
    if (!data.amountText.empty()) write(row, "n3", data.amountText);
    if (index == equipItemList->getSelectedIndex()) equipDetailView->setDetailView(data);
    bindClick(row, [this, data] { equipDetailView->setDetailView(data); });
}

void Backpack::loadPropList(int index, ui::Object* row) {
    if (static_cast<size_t>(index) >= propShowList.size()) {
        setPage(row, "ctrl_blank", 1);
        row->setTouchable(false);
        return;
    }
    row->setTouchable(true);
    setPage(row, "ctrl_blank", 0);
    const GoodData data = propShowList[index];
    if (auto* picture = row->getChild<ui::Loader>("n1")) picture->setURL(data.iconPath);
    write(row, "n2", data.amountText);
    if (index == propItemList->getSelectedIndex()) propDetailView->setDetailView(data);
    bindClick(row, [this, data] { propDetailView->setDetailView(data); });
}

void Backpack::loadCuriosList(int index, ui::Object* row) {
    const std::vector<CuriosData>& curios = stock.curios();
    if (static_cast<size_t>(index) >= curios.size()) {
        setPage(row, "ctrl_blank", 1);
        row->setTouchable(false);
        return;
    }
    row->setTouchable(true);
    setPage(row, "ctrl_blank", 0);
    const CuriosData data = curios[index];
    // Named after the goods, for the play files.
    row->setName("curio_" + std::to_string(data.goldId));
    if (auto* picture = row->getChild<ui::Loader>("n1")) picture->setURL(data.iconPath);
    write(row, "n2", data.countText);
    if (index == curiosItemList->getSelectedIndex()) {
        curiosDetailView->setCuriosDetailView(data);
        showOpenButton(data.goldId);
    }
    bindClick(row, [this, data] {
        showOpenButton(data.goldId);
        curiosDetailView->setCuriosDetailView(data);
    });
}

void Backpack::showOpenButton(int goldId) {
    openButton->setVisible(GoldId::kBoxes.contains(goldId));
}

void Backpack::updateLayer() {
    stock.loadEquipmentData();
    stock.loadPropData();
    stock.loadCruiosaData();
    if (curiosItemList) {
        if (!selects(curiosItemList, stock.curios().size())) curiosItemList->setSelectedIndex(0);
        curiosItemList->setNumItems(rowsFor(stock.curios().size()));
    }
    if (propCategoryList) setPropShowList(propCategoryList->getSelectedIndex());
    if (equipCategoryList) setEquipShowList(equipCategoryList->getSelectedIndex());
}

// ---- Boxes

void Backpack::getBoxData() {
    if (!selects(curiosItemList, stock.curios().size())) return openButton->setVisible(false);
    requestBox(stock.curios()[curiosItemList->getSelectedIndex()]);
}

void Backpack::requestBox(const CuriosData& curio) {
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

void Backpack::onBlindBoxEvent(engine::EventCustom* event) {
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
