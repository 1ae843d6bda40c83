/*
 * Draws the bosses' HP in battle as stacked bars, one row per listed boss unit still on the field,
 * and animates blows and healing bar by bar. Callers count units from 0, while the maps here are
 * keyed from 1. updateWorldBossHpPanel rebuilds the rows from the stored values and is the one
 * place that fills rowUnits and rowBars, which the setters consult. setWorldBossHpChange stores
 * the new value at once, lets tweens run from the old bar to the new one, and ends with that
 * rebuild, so the texts catch up when the motion stops.
 */
#include "ui/events/world_boss/WorldBossNew_xvImpl.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kOverlayOrder = 50;
// A change within the front bar is one tween of 0.5 s. One that crosses bars takes 0.2 s per bar,
// so a blow through the front bar, a full one and part of a third runs 0.6 s.
constexpr float kDrainSeconds = 0.5f, kStepSeconds = 0.2f;
/// A boss of difficulties counts the bars destroyed at its highest difficulty, instead of the bars left.
constexpr int kBossOfDifficulties = 2, kCountingDifficulty = 10;
/// Front and back picture of the bars, by the bar count modulo 3.
constexpr const char* kBarPictures[] = {"MissingDefaults/WorldBoss/xt_1.png", "MissingDefaults/WorldBoss/xt_2.png",
                                        "MissingDefaults/WorldBoss/xt_3.png"};

}  // namespace

WorldBossNew_xv* WorldBossNew_xv::getInstance() {
    auto& slot = singleNodeSlot<WorldBossNew_xv>();
    if (!slot) {
        WorldBossNew_xvImpl* made = std::make_unique<WorldBossNew_xvImpl>().release();
        made->keepUntilFrameEnd();
        // The slot holds the object before init runs, so a getInstance call made during init finds
        // this one instead of building a second.
        slot = made;
        made->init();
    }
    return slot;
}

void WorldBossNew_xv::setNull() {
    auto& held = singleNodeSlot<WorldBossNew_xv>();
    // This comes before the slot lets go, because the close listener gets here from a callback of
    // the very object being dropped, which must outlive that call.
    if (held) held->keepUntilFrameEnd();
    held.reset();
}

bool WorldBossNew_xvImpl::init() {
    // Lets addParent attach the overlay again after show has reopened it.
    added = false;
    loadResource();
    return true;
}

void WorldBossNew_xvImpl::loadResource() {
    openComponent("NewWorldBossUI", "view_xv_main", {.backKey = false});
    // init runs again on a reopening, so the listener is made once; a second one would handle the
    // same event twice.
    if (!closeListener) {
        closeListener = engine::CustomListener::create(kCloseEvent, [this](engine::EventCustom*) {
            close();
            // An overlay that has already been replaced must not empty the slot of its successor.
            if (singleNodeSlot<WorldBossNew_xv>() == this) setNull();
        });
        addEventListener(closeListener);
    }
    firstRow = part<ui::Component>("n0");
    rowList = part<ui::List>("n1");
}

void WorldBossNew_xvImpl::addParent(engine::Node* parent) {
    if (added || !parent) return;
    added = true;
    if (getParent() != parent || getLocalZOrder() != kOverlayOrder) parent->addChild(this, kOverlayOrder);
}

void WorldBossNew_xvImpl::show(bool visible) {
    if (!isOpen()) {
        init();
        return;
    }
    view()->setVisible(visible);
}

bool WorldBossNew_xvImpl::counting() const {
    const WorldBossNewData* boss = qvData->dicWorldbossInfo.row(history->world_boss_id);
    return boss && boss->boss_type == kBossOfDifficulties && history->var(Var::ChallengeEntry) == kCountingDifficulty;
}

// Falls back to 1 for a unit without an entry or with a size of 0, since barsOf and the round
// counts divide by the result.
int64_t WorldBossNew_xvImpl::barSize(int unit) const {
    const auto found = history->world_boss_map.find(unit);
    const int64_t size = found == history->world_boss_map.end() ? 0 : found->second;
    return size == 0 ? 1 : size;
}

// With bars of 100, 250 HP gives 3 bars with 50 in front, and 200 HP gives 2 with a full 100. When
// counting, 250 damage gives 2 destroyed and 50 left in the next. At 0 HP the count is 0 but the
// front comes out as 100; fillRow hides that row.
WorldBossNew_xvImpl::Bars WorldBossNew_xvImpl::barsOf(int unit) const {
    const auto found = bossHp.find(unit);
    const int64_t hp = found == bossHp.end() ? 0 : found->second;
    const int64_t size = barSize(unit);
    if (counting()) {
        const int64_t destroyed = hp / size;
        return {destroyed, (destroyed + 1) * size - hp};
    }
    const auto left = static_cast<int64_t>(std::ceil(static_cast<double>(hp) / static_cast<double>(size)));
    return {left, hp - (left - 1) * size};
}

// The value is stored only for a unit that already has a row, and rows come from the panel update
// at the end, so an earlier update must have listed the unit. When counting, the stored number is
// damage dealt and therefore starts at 0.
void WorldBossNew_xvImpl::setWorldBossHp(int64_t hp, int unit) {
    if (rowUnits.contains(unit + 1)) bossHp[unit + 1] = counting() ? 0 : hp;
    updateWorldBossHpPanel();
}

void WorldBossNew_xvImpl::setWorldBossMaxHp(int64_t hp, int unit) {
    if (rowUnits.contains(unit + 1)) bossMaxHp[unit + 1] = hp;
    updateWorldBossHpPanel();
}

// The id list holds numbers from 1 joined by '&', hence the + 1 on actorId. The ordered map drops
// repeats and gives ascending rows. rowBars is cleared too, since its pointers belong to rows that
// go back to the pool.
void WorldBossNew_xvImpl::updateWorldBossHpPanel() {
    rowList->removeChildrenToPool();
    firstRow->setVisible(false);
    rowUnits.clear();
    rowBars.clear();
    for (const std::string& piece : qv_utils::split(history->world_boss_id_list, '&')) {
        const int unit = std::atoi(piece.c_str());
        for (const HistoryActor* enemy : history->battle_enemy)
            if (enemy->actorId + 1 == unit && enemy->battleState != Presence::OffField) rowUnits[unit] = 1;
    }
    bool first = true;
    for (const auto& [unit, shown] : rowUnits) {
        ui::Component* row = first ? firstRow : rowList->addItemFromPool<ui::Component>();
        fillRow(row, unit, first);
        first = false;
    }
}

void WorldBossNew_xvImpl::fillRow(ui::Component* row, int unit, bool first) {
    auto* bar = widgets::require<ui::ProgressBar>(row, "n2");
    rowBars[unit] = bar;
    const int64_t size = barSize(unit);
    const Bars bars = barsOf(unit);
    barCounts[unit] = static_cast<int>(bars.count);

    row->setVisible(true);
    // When counting, 0 is a boss not yet hurt, so its row stays; otherwise 0 HP is a dead one.
    if (!counting() && bossHp[unit] < 1) row->setVisible(false);
    widgets::require<ui::Object>(row, "n6")->setText(fmt::format("{}/{}", bars.front, size));
    widgets::require<ui::Object>(row, "n5")->setText(fmt::format("x{}", bars.count));
    bar->setMax(static_cast<double>(size));
    bar->setValue(static_cast<double>(bars.front));
    widgets::require<ui::Object>(row, "n7")->setIcon(history->getFaceImgPath(unit - 1));

    const WorldBossNewData* boss = qvData->dicWorldbossInfo.row(history->world_boss_id);
    // The effects belong to the boss record, not to a unit, so their icons stand on the first row
    // alone.
    const bool effects = first && boss && !boss->map_seid.empty() && boss->map_seid[0] != 0;
    widgets::require<ui::Object>(row, "n3")->setVisible(effects);
    auto* icons = widgets::require<ui::List>(row, "n8");
    icons->setVisible(effects);
    icons->removeChildrenToPool();
    if (!effects) return;
    for (const int seid : boss->map_seid) {
        if (seid == 0) continue;
        widgets::require<ui::Object>(icons->addItemFromPool(), "n1")
            ->setIcon(fmt::format("Seid/{}.png", qvData->dicSeid.rowOrEmpty(seid).imgid));
    }
}

void WorldBossNew_xvImpl::paintBars(ui::ProgressBar* bar, int count) {
    // Count 4 leaves 1: xt_2 in front, xt_3 behind. A blow beyond the HP left can step the count
    // below zero, where C++ gives a remainder such as -1, which must not index the array.
    const int remainder = count % 3;
    if (remainder < 0) return;
    const char* front = kBarPictures[remainder];
    const char* back = kBarPictures[(remainder + 1) % 3];
    bar->loadTexture(front);
    if (ui::Object* shown = bar->getChild("bar")) shown->setIcon(front);
    if (ui::Object* behind = bar->getChild("bar2")) behind->setIcon(back);
}

void WorldBossNew_xvImpl::setWorldBossHpChange(int64_t change, int unit) {
    if (history->world_boss_id < 1 || !qvData->dicWorldbossInfo.row(history->world_boss_id)) return;
    const int boss = unit + 1;
    // Read before the stored HP changes, because the tween starts from the front bar on the
    // screen.
    const Bars before = barsOf(boss);
    if (rowUnits.contains(boss)) {
        int64_t& hp = bossHp[boss];
        hp = std::max<int64_t>(counting() ? hp + change : hp - change, 0);
    }
    const auto found = rowBars.find(boss);
    if (found == rowBars.end()) return;
    ui::ProgressBar* bar = found->second;
    const int64_t size = barSize(boss);
    const int64_t front = before.front;
    auto refresh = lifetime.guard([this] { updateWorldBossHpPanel(); });

    if (change >= 1 && change < front)
        return bar->tweenValue(static_cast<double>(front - change), kDrainSeconds, refresh);
    if (change >= 1) {
        // Bars of 100, 250 HP, a blow of 180: the front 50 drains first, then 130 / 100 + 1 gives
        // 2 rounds, a full bar down to 0 and one from 100 to 70, the HP left.
        const int64_t rounds = (change - front) / size + 1;
        return bar->tweenValue(0, kStepSeconds,
                               lifetime.guard([this, bar, rounds, unit] { TweenToRepeat(bar, rounds, unit); }));
    }
    if (front - change <= size) return bar->tweenValue(static_cast<double>(front - change), kDrainSeconds, refresh);
    // Healing 180 from 250 HP: 50 + 180 = 230 passes the bar's 100, so 130 / 100 + 1 gives 2
    // rounds, one bar filled whole and one up to 30, the front of 430 HP.
    const int64_t rounds = (front - change - size) / size + 1;
    bar->tweenValue(bar->getMax(), kStepSeconds,
                    lifetime.guard([this, bar, rounds, unit] { TweenToRepeat2(bar, rounds, unit); }));
}

// A bar of the next colour comes up full and drains, as many times as the blow spans bars.
void WorldBossNew_xvImpl::TweenToRepeat(ui::ProgressBar* bar, int64_t rounds, int unit) {
    const int boss = unit + 1;
    const int count = barCounts[boss] + (counting() ? 1 : -1);
    barCounts[boss] = count;
    paintBars(bar, count);
    const int64_t size = barSize(boss);
    bar->setValue(static_cast<double>(size));
    // The stored HP already has the whole blow taken off, so this is where the last round stops,
    // not the state after the present bar.
    const int64_t target = barsOf(boss).front;
    if (rounds < 2)
        return bar->tweenValue(static_cast<double>(target), kStepSeconds,
                               lifetime.guard([this] { updateWorldBossHpPanel(); }));
    bar->tweenValue(0, kStepSeconds,
                    lifetime.guard([this, bar, rounds, unit] { TweenToRepeat(bar, rounds - 1, unit); }));
}

// Healing fills bars again, the same way up.
void WorldBossNew_xvImpl::TweenToRepeat2(ui::ProgressBar* bar, int64_t rounds, int unit) {
    const int boss = unit + 1;
    const int count = barCounts[boss] + 1;
    barCounts[boss] = count;
    paintBars(bar, count);
    bar->setValue(0);
    const int64_t size = barSize(boss), hp = bossHp[boss];
    const int64_t target = counting() ? hp - (hp / size) * size : barsOf(boss).front;
    if (rounds < 2)
        return bar->tweenValue(static_cast<double>(target), kStepSeconds,
                               lifetime.guard([this] { updateWorldBossHpPanel(); }));
    bar->tweenValue(bar->getMax(), kStepSeconds,
                    lifetime.guard([this, bar, rounds, unit] { TweenToRepeat2(bar, rounds - 1, unit); }));
}
