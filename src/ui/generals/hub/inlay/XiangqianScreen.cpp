#include <stdexcept>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ScreenTools.h"
#include "ui/generals/details/GearRules.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/HubParts.h"
#include "ui/generals/hub/XiangqianViewNew.h"

namespace {

using hub::child;

constexpr int kOrder = 130;
enum PositionPage { kPositionChosen = 0, kNoPosition = 2 };
enum Page { kClosed, kOpen };
/// The type of the special effects that stand for one worn piece of a suit (tao zhuang).
constexpr int kSuitEffectType = 385;
constexpr float kBonusLinePitch = 56, kSuitHeaderHeight = 110;
const engine::Color3B kActiveBonus{255, 116, 40}, kInactiveBonus{131, 101, 86};

constexpr int kFittingKind = 900, kFirstJade = 901, kLastJade = 903, kFirstBead = 905, kLastBead = 907;

bool passes(int filter, int kind) {
    switch (filter) {
        case XiangqianViewNew::kFittings: return kind == kFittingKind;
        case XiangqianViewNew::kJades: return kind >= kFirstJade && kind <= kLastJade;
        case XiangqianViewNew::kBeads: return kind >= kFirstBead && kind <= kLastBead;
        default: return true;
    }
}

std::string seidPicture(const Seid& seid) {
    return "Seid/" + std::to_string(seid.imgid) + ".png";
}

}  // namespace

XiangqianViewNew* XiangqianViewNew::getInstance() {
    if (XiangqianViewNew* open = current()) return open;
    XiangqianViewNew* made = std::make_unique<XiangqianViewNew>().release();
    made->keepUntilFrameEnd();
    singleNodeSlot<XiangqianViewNew>() = made;
    return made;
}

XiangqianViewNew* XiangqianViewNew::current() {
    return singleNodeSlot<XiangqianViewNew>();
}

XiangqianViewNew::~XiangqianViewNew() = default;

void XiangqianViewNew::onClick(ui::Object* widget, std::function<void()> action) {
    widget->removeClickListener(this);
    widget->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
}

HistoryGood& XiangqianViewNew::worn(int slot) const {
    return slot == 1 ? actor->coat : slot == 2 ? actor->assist : actor->weapon;
}

std::string XiangqianViewNew::getItemPath(const std::string& path) {
    return loadMissedItemImgPath(path);
}

int XiangqianViewNew::init(HistoryActor* general) {
    actor = general;
    view = nullptr;
    loadResource();
    return 1;
}

void XiangqianViewNew::loadResource() {
    view = dynamic_cast<ui::Component*>(ui::createObject("WujiangNewUI", "view_erji_xiangQian"));
    if (!view) throw std::runtime_error("WujiangNewUI has no view_erji_xiangQian");
    root = ui::Root::create(mainScene(), kOrder);
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->present(view);
    onClick(child(view, "mask"), [this] { close(); });
    loadSeidPanel();
    loadLeftPanel();
    loadMiddlePanel();
    loadRightPanel();
    loadAbovePanel();
}

void XiangqianViewNew::close() {
    hub_events::post(hub_events::kRefreshMain);
    if (view) {
        view->setVisible(false);
        if (root) root->removeFromParentAndCleanup();
        root = nullptr;
        view = nullptr;
    }
    keepUntilFrameEnd();
    if (current() == this) singleNodeSlot<XiangqianViewNew>() = nullptr;
}

void XiangqianViewNew::loadAllPanel() {
    updateXiangqianPanel();
    loadSeidPanel();
    loadMiddlePanel();
    loadRightPanel();
    loadAbovePanel();
}

void XiangqianViewNew::loadLeftPanel() {
    inlayList = child<ui::List>(view, "list_equip");
    child(view, "btn_shaiXuan3");
    child(view, "list_shaiXuan2");
    inlayList->setItemRenderer([this](int row, ui::Object* item) { loadXiangqianList(row, item); });
    inlayList->setVirtual();
    inlayList->setNumItems(0);
    updateXiangqianPanel();
    view->setPage("c1", kNoPosition);
}

// Nothing fits before a position is chosen.
void XiangqianViewNew::loadXiangqianData() {
    inlayIds.clear();
    if (!gear.isNormalGood() || position < 0 || position >= HistoryGood::kEnchantSlots) return;
    int row = 0;
    for (const int id : gear::accessoriesFor(gear, position))
        if (passes(filterType, qvData->dicItem[id].itid)) inlayIds.emplace(row++, id);
}

void XiangqianViewNew::updateXiangqianPanel() {
    loadXiangqianData();
    inlayList->setNumItems(static_cast<int>(inlayIds.size()));
    inlayList->refreshVirtualList();

    auto* button = child<ui::Component>(view, "btn_shaiXuan3");
    onClick(button, [this, button] {
        const int page = view->getController("c3")->getSelectedIndex();
        if (page != kClosed && page != kOpen) return;
        const int next = page == kClosed ? kOpen : kClosed;
        view->setPage("c3", next);
        button->setPage("ctrl_selectType", next);
    });
    auto* entries = child<ui::List>(view, "list_shaiXuan2");
    entries->removeChildrenToPool();
    for (const auto& [kind, title] : {std::pair<int, std::string>{kFittings, "通用配件"},
                                      {kJades, "玉"},
                                      {kBeads, "灵珠"},
                                      {kAllInlays, LL("quanbu")}}) {
        ui::Object* entry = entries->addItemFromPool();
        entry->setText(title);
        onClick(entry, [this, kind, title] { chooseFilter(kind, title); });
    }
}

void XiangqianViewNew::chooseFilter(int kind, const std::string& title) {
    auto* button = child<ui::Component>(view, "btn_shaiXuan3");
    if (filterType != kind) {
        button->setText(title);
        filterType = kind;
        loadXiangqianData();
        inlayList->setNumItems(static_cast<int>(inlayIds.size()));
        inlayList->refreshVirtualList();
    }
    view->setPage("c3", kClosed);
    button->setPage("ctrl_selectType", kClosed);
}

void XiangqianViewNew::loadXiangqianList(int row, ui::Object* item) {
    const auto shown = inlayIds.find(row);
    if (shown == inlayIds.end()) return;
    const int id = shown->second;
    const HistoryGood inlay(id);
    child(item, "img")->setIcon(gear::picture(qvData->dicItem[id]));
    child(item, "num")->setText(std::to_string(history->getConsumeGoodNum(id)));
    child(item, "name")->setText(inlay.GetGoodsName(1));
    onClick(item, [this, id] {
        playClickSound();
        view->setPage("c4", kOpen);
        setDetailView(id);
    });
}

void XiangqianViewNew::loadMiddlePanel() {
    child(view, "n20");
    updateSuitPanel();
}

void XiangqianViewNew::loadSuitList() {
    suitCounts.clear();
    if (!actor) return;
    for (const int32_t id : actor->effects.seidElements) {
        const Seid* seid = qvData->dicSeid.row(id);
        if (seid && seid->type == kSuitEffectType) ++suitCounts[id];
    }
}

// Each suit with its bonuses by the number of pieces that wake them.
void XiangqianViewNew::updateSuitPanel() {
    loadSuitList();
    auto* suits = child<ui::List>(view, "n20");
    suits->removeChildrenToPool();
    if (qvData->dicSuiteffect.size() == 0 || !actor || actor->effects.seidElements.empty()) return;
    for (const auto& [id, count] : suitCounts) {
        const Seid& suit = qvData->dicSeid.rowOrEmpty(id);
        ui::Object* item = suits->addItemFromPool();
        child(item, "n0")->setIcon(seidPicture(suit));
        child(item, "n2")->setText(suit.sename);
        auto* lines = child<ui::List>(item, "n3");
        lines->removeChildrenToPool();
        int shown = 0;
        for (int row = 0; row < qvData->dicSuiteffect.size(); ++row) {
            const SuitEffect& bonus = qvData->dicSuiteffect[row];
            if (bonus.seid != id) continue;
            for (const int effect : bonus.effect_seid) {
                auto* line = child<ui::Text>(lines->addItemFromPool(), "n1");
                line->setText("（" + std::to_string(bonus.seid_num) + "件套）" +
                              qvData->dicSeid.rowOrEmpty(effect).Info);
                line->setTextColor(count >= bonus.seid_num ? kActiveBonus : kInactiveBonus);
                ++shown;
            }
        }
        if (shown > 1) {
            lines->setHeight(static_cast<float>(shown) * kBonusLinePitch);
            item->setHeight(kSuitHeaderHeight + static_cast<float>(shown) * kBonusLinePitch);
        }
    }
}
