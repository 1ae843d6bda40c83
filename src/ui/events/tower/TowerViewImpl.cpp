/*
 * Lists the open towers and opens the floors of the one tapped. init merely sends the request; a
 * good reply fills towerIds and then builds the screen, so the list and buttons do not exist
 * before it. The chosen tower goes into history before its floors open, since sweeps and resets
 * there read it back for their refresh. A floor still set in history skips the choice and opens
 * the floors at once.
 */
#include "ui/events/tower/TowerViewImpl.h"

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/events/tower/TowerScreens.h"
#include "ui/events/tower/TowerStageViewImpl.h"

namespace {

/// More towers than fit on the screen get the scroll buttons.
constexpr int kTowersOnScreen = 4;
constexpr float kScrollSeconds = 0.5f;

}  // namespace

TowerView* TowerView::getInstance() {
    return tower::instance<TowerView, TowerViewImpl>();
}

void TowerView::setNull() {
    tower::forget<TowerView>();
}

bool TowerViewImpl::init() {
    getTowerList();
    return true;
}

void TowerViewImpl::show(bool visible) {
    if (!mainComponent || !isOpen()) {
        init();
        return;
    }
    setVisible(visible);
    mainComponent->setPosition(visibleSize().center());
}

// Empties the slot only if it still holds this screen, as a newer one may have taken it after
// setNull.
void TowerViewImpl::close() {
    TowerView::close();
    if (singleNodeSlot<TowerView>() == this) singleNodeSlot<TowerView>().reset();
}

void TowerViewImpl::getTowerList() {
    auto fill = lifetime.guard([this](const nlohmann::json& reply) {
        for (const nlohmann::json& id : js::getArray(js::member(js::member(reply, "message"), "tower"), "towerIDs"))
            towerIds[js::asInt(id)] = js::asInt(id);
        loadResource();
    });
    // The guard covers just the filling of the screen; the reset of tower_war_id on failure runs
    // even when the screen has gone.
    tower::post(Endpoint::GetTower, nlohmann::json(), {}, [fill](const ServiceReply& reply) mutable {
        if (tower::answered(reply, false)) return fill(reply.body());
        // Without the list there is no way back to the floor, and the next story battle must not count as one.
        history->tower_war_id = 0;
    });
}

void TowerViewImpl::loadResource() {
    mainComponent = openComponent(tower::kPackage, "view_TowerMainUI", {.backKey = false});
    part("n0")->setIcon("MissingDefaults/Tower/bg_1.png");
    bindSilentClick(part("n4"), [this] { close(); });
    initListFromResponse();
}

void TowerViewImpl::initListFromResponse() {
    // Comes first, because the two updates use the list and buttons it looks up.
    initTowerLayer();
    updateTowerListPanel();
    updateButtonPanel();
}

void TowerViewImpl::initTowerLayer() {
    towerList = part<ui::List>("n1");
    leftButton = part("n2");
    rightButton = part("n3");
}

void TowerViewImpl::updateTowerListPanel() {
    towerList->removeChildrenToPool();
    // Goes by the table's order, not the reply's; an open tower without a table row is not shown.
    for (const auto& [id, row] : qvData->dicTower) {
        if (!towerIds.contains(id)) continue;
        ui::Object* item = towerList->addItemFromPool();
        widgets::require<ui::Object>(item, "n0")->setIcon("img/Tower/" + row.stagebg);
        widgets::require<ui::Object>(item, "n6")->setIcon("img/Tower/t_" + row.stagebg);
        bindSilentClick(item, [id] {
            history->tower_id = id;
            openFloors(id);
        });
    }
    // Back from a tower battle: straight to its floors.
    if (history->tower_war_id >= 1) openFloors(history->tower_id);
}

void TowerViewImpl::openFloors(int towerId) {
    TowerStageView* floors = TowerStageView::getInstance();
    floors->init();
    auto* impl = static_cast<TowerStageViewImpl*>(floors);
    // The id is set after init, which zeroes it, and before the request, which sends it.
    impl->setTowerID(towerId);
    impl->initListFromResponse();
}

void TowerViewImpl::updateButtonPanel() {
    const bool scrolls = static_cast<int>(qvData->dicTower.size()) > kTowersOnScreen;
    leftButton->setVisible(scrolls);
    rightButton->setVisible(scrolls);
    towerList->setTouchEffect(false);
    bindSilentClick(leftButton, [this] { towerList->scrollToPercent(0, kScrollSeconds); });
    bindSilentClick(rightButton, [this] { towerList->scrollToPercent(100, kScrollSeconds); });
}
