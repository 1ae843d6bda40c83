/*
 * Checks how the battle overlay splits a boss's HP into stacked bars and which units get a row.
 * The fixture prepares history with the boss list, the bar size and the enemy side, and build()
 * then creates the overlay from it, so a test that changes history does so before build(). Blows
 * go in through setWorldBossHpChange, and the texts are read after the runtime has stepped through
 * the drain.
 */
#include <gmock/gmock.h>

#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/OnlineWorld.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/world_boss/WorldBossNew_xvImpl.h"

namespace {

// The sample's boss is the Ash Champion, general 19; his unit number in the battle is 18.
constexpr int kChampion = 18, kRow = kChampion + 1;

// The overlay is a singleton, so the destructor closes and drops it to keep one test's rows and HP
// out of the next.
class BossHpBar : public support::OnlineWorld {
protected:
    BossHpBar() {
        history->InitHistory();
        history->world_boss_id = 1;
        // The boss is named twice on purpose, to show that a repeated id adds no second row.
        history->world_boss_id_list = "19&19";
        history->world_boss_map[kRow] = 100;
        history->battle_enemy.add(history->actor(kChampion));
    }
    ~BossHpBar() override {
        WorldBossNew_xv::getInstance()->close();
        WorldBossNew_xv::setNull();
    }

    /// As the battle's first round builds it.
    WorldBossNew_xvImpl& build(int64_t hp) {
        auto* overlay = WorldBossNew_xv::getInstance();
        overlay->addParent(mainScene());
        overlay->setWorldBossMaxHp(hp, kChampion);
        overlay->setWorldBossHp(hp, kChampion);
        overlay->show(true);
        return static_cast<WorldBossNew_xvImpl&>(*overlay);
    }
    static std::string rowText(WorldBossNew_xvImpl& overlay, std::string_view name) {
        return ui::require(overlay.view(), "n0/" + std::string(name))->getText();
    }
};

}  // namespace

TEST_F(BossHpBar, ABlowDrainsTheFrontBarAndCrossesAsManyBarsAsItSpans) {
    WorldBossNew_xvImpl& overlay = build(250);
    EXPECT_EQ(ui::require<ui::List>(overlay.view(), "n1")->numChildren(), 0) << "a unit named twice has one row";
    EXPECT_EQ(std::pair(rowText(overlay, "n6"), rowText(overlay, "n5")),
              std::pair(std::string("50/100"), std::string("x3")));

    // With bars of 100, 250 HP is two full bars and a front one of 50. The blows run on from each
    // other: 220, then 60, then 140 because a negative change heals, and 140 again for a change of
    // 0.
    const struct {
        int64_t change;
        const char* front;
        const char* bars;
    } blows[] = {{30, "20/100", "x3"}, {160, "60/100", "x1"}, {-80, "40/100", "x2"}, {0, "40/100", "x2"}};
    for (const auto& blow : blows) {
        overlay.setWorldBossHpChange(blow.change, kChampion);
        runtime.step(90);
        EXPECT_EQ(rowText(overlay, "n6"), blow.front) << blow.change;
        EXPECT_EQ(rowText(overlay, "n5"), blow.bars) << blow.change;
    }
    EXPECT_EQ(overlay.hpOfUnits().at(kRow), 140);

    overlay.setWorldBossHpChange(1000, kChampion);
    // This blow empties the remaining bars, so it gets more steps than the ones before.
    runtime.step(240);
    EXPECT_EQ(overlay.hpOfUnits().at(kRow), 0) << "the HP stops at 0";
    EXPECT_FALSE(ui::require(overlay.view(), "n0")->isVisible());
}

TEST_F(BossHpBar, OnlyLivingBossesOfTheEnemyHaveARow) {
    history->world_boss_map[kRow] = 0;
    WorldBossNew_xvImpl& overlay = build(7);
    EXPECT_EQ(rowText(overlay, "n6"), "1/1") << "a bar size of 0 counts as 1";
    EXPECT_EQ(rowText(overlay, "n5"), "x7");

    history->actor(kChampion)->battleState = Presence::OffField;
    // Setting the HP again after the unit has left the field is what takes its row away.
    overlay.setWorldBossHp(7, kChampion);
    EXPECT_FALSE(ui::require(overlay.view(), "n0")->isVisible());
    overlay.setWorldBossHpChange(3, kChampion);
    runtime.step(60);
    EXPECT_EQ(overlay.hpOfUnits().at(kRow), 7) << "a unit without a row keeps its value";
}
