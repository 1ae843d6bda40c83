#pragma once

#include <map>

#include "platform/engine/input/EventListener.h"
#include "ui/events/world_boss/WorldBossNew_xv.h"

namespace ui {
class List;
}

class WorldBossNew_xvImpl : public WorldBossNew_xv {
public:
    static constexpr const char* kCloseEvent = "CLOSE_TUBIAN";

    bool init() override;
    void addParent(engine::Node* parent) override;
    void show(bool visible) override;
    void setWorldBossHp(int64_t hp, int unit) override;
    void setWorldBossMaxHp(int64_t hp, int unit) override;
    void setWorldBossHpChange(int64_t change, int unit) override;

    /// The HP (or, when counting, the damage) that the rows show, by unit number from 1.
    const std::map<int, int64_t>& hpOfUnits() const { return bossHp; }
    const std::map<int, int>& barsOfUnits() const { return barCounts; }

private:
    /// How a row reads its value: the HP left, or the damage dealt to a boss that counts bars destroyed.
    struct Bars {
        int64_t count = 0;
        int64_t front = 0;
    };

    void loadResource();
    void updateWorldBossHpPanel();
    void fillRow(ui::Component* row, int unit, bool first);
    bool counting() const;
    int64_t barSize(int unit) const;
    Bars barsOf(int unit) const;
    void paintBars(ui::ProgressBar* bar, int count);
    void TweenToRepeat(ui::ProgressBar* bar, int64_t rounds, int unit);
    void TweenToRepeat2(ui::ProgressBar* bar, int64_t rounds, int unit);

    bool added = false;
    engine::Ref<engine::CustomListener> closeListener;
    ui::Component* firstRow = nullptr;
    ui::List* rowList = nullptr;
    std::map<int, int64_t> bossHp;
    std::map<int, int64_t> bossMaxHp;
    std::map<int, int> rowUnits;
    std::map<int, ui::ProgressBar*> rowBars;
    std::map<int, int> barCounts;
};
