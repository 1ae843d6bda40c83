// The older world-boss screen's controller: one for the whole run, with the screen's data, the back key while it
// shows, and the boss's HP fetched for battle scripts.

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/Var.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/KeyBackDelegate.h"
#include "ui/events/world_boss/WorldBossController.h"
#include "ui/events/world_boss/WorldBossData.h"
#include "ui/events/world_boss/WorldBossView.h"

namespace {

class WorldBossControllerImpl final : public WorldBossController, public KeyBackDelegate {
public:
    WorldBossControllerImpl() {
        bossView = WorldBossView::create();
        // The view's own wish to show or hide comes back through `show`, so the back-key
        // registration changes along with what is on screen.
        bossView->showHandler = [this](bool visible) { show(visible); };
        bossView->setWorldBossData(&bossData);
    }

    void setBossID(int id) override { bossData.setBossID(id); }

    void show(bool visible) override {
        if (!bossView) return;
        bossView->show(visible);
        if (visible)
            KeyBackController::getInstance()->pushViewController(this);
        else
            KeyBackController::getInstance()->popViewController(this);
    }

    bool popView() override {
        // With the view hidden there is nothing to close, hence false; otherwise the close goes
        // through `show(false)`, which also takes this controller off the back-key stack.
        if (!bossView || !bossView->isVisible()) return false;
        show(false);
        return true;
    }

    void addParent(engine::Node* parent) override {
        // The first non-null parent gets the view; later calls do nothing, so it is not added
        // twice.
        if (!bossView || added || !parent) return;
        added = true;
        constexpr int kZOrder = 60;
        parent->addChild(bossView, kZOrder);
    }

    void procVar6000() override {
        // The ID is 0 until `setBossID` has run; then no request goes out and the script variable
        // keeps its value.
        if (bossData.getCurBossID() < 1) return engine::log::info("procVar6000 cur bossID == 0");
        bossData.refreshWorldBoss(bossData.getCurBossID(), [](double hp) {
            const auto whole = static_cast<int64_t>(hp);
            // The variable gets the low 32 bits, read as signed: an HP of 5,000,000,000 arrives as
            // 705,032,704. `world_boss_hp` keeps the whole number.
            history->var(Var::WorldBossHp) = static_cast<int32_t>(static_cast<uint32_t>(whole));
            history->world_boss_hp = whole;
        });
    }

    WorldBossData& data() { return bossData; }
    WorldBossView* view() const { return bossView; }

private:
    WorldBossView* bossView = nullptr;
    WorldBossData bossData;
    bool added = false;
};

}  // namespace

WorldBossController* WorldBossController::getInstance() {
    return &engine::immortal<WorldBossControllerImpl>();
}
