/*
 * Shows the forecast of a duel before the attack and passes the player's answer on to the battle.
 * show fills the panel from the previewed damage, fades it in and then starts the animations,
 * which reuse the two damage values stored by reloadInfo. Both buttons and the back key go through
 * answer, while show(false) closes the panel without an answer.
 */
#include "ui/battle/HeroBattleController.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/BattleControler.h"
#include "platform/engine/actions/Actions.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/battle/UITools.h"

namespace act = engine::act;

namespace {

constexpr int kDuelPanelOrder = 80;
constexpr engine::Size kDuelHpBar{467, 42}, kDuelAbilityBar{288, 29};

/// The bar for a share of the whole; empty when the whole is nothing.
engine::Size shareOfBar(engine::Size bar, int64_t share, int64_t whole) {
    // The cast keeps the division from being a whole-number one: 30 of 120 on a bar 467 wide gives
    // 116.75, not 0.
    return {whole > 0 ? static_cast<float>(share) / static_cast<float>(whole) * bar.width : 0, bar.height};
}

}  // namespace

void HeroBattleController::show(bool shown) {
    if (!shown) return close();
    // With the battle, its AI or either general missing, nothing opens and no answer is given.
    if (!battleController || !battleAI || !history->cur_actor || !history->target_actor) return;

    constexpr float kFadeSeconds = 0.6f;
    openLayout("z_battle.csb", {.zOrder = kDuelPanelOrder, .parent = parent});
    reloadInfo();
    widgets::Widget* panel = part("Panel_1");
    // Starts transparent for the fade. The looping animations wait for its end, and reloadInfo has
    // to run before them.
    panel->setOpacity(0);
    panel->runAction(act::sequence({act::fadeIn(kFadeSeconds), act::call([this] { reloadAni(); })}));
}

bool HeroBattleController::popView() {
    if (!isOpen()) return false;
    answer(&BattleControler::cancelAttack);
    return true;
}

void HeroBattleController::answer(void (BattleControler::*choice)()) {
    close();
    // The panel closes first. The choice is passed on only if the remembered battle is still the
    // current one; otherwise the answer has no effect.
    if (BattleControler::getInstance() == battleController) (battleController->*choice)();
}

void HeroBattleController::reloadInfo() {
    attackDamage = battleAI->previewDamage;
    counterDamage = battleAI->previewCounterDamage;
    // Equal damage counts against the attacker: with 40 on both sides this is false, and the
    // attacker gets the worse-off pictures.
    const bool targetWorseOff = attackDamage > counterDamage;
    // Each side is given the damage it takes, so the attacker gets the counter-attack's.
    showSide(Corner::Attacker, *history->cur_actor, counterDamage, !targetWorseOff);
    showSide(Corner::Target, *history->target_actor, attackDamage, targetWorseOff);
    showAbilities(*history->cur_actor, *history->target_actor);
    bindSilentClick(part("Button_1"), [this] { answer(&BattleControler::doAttack); });
    bindSilentClick(part("Button_2"), [this] { answer(&BattleControler::cancelAttack); });
}

void HeroBattleController::showSide(Corner corner, const HistoryActor& general, int damage, bool worseOff) {
    widgets::Widget* face = side(corner);
    face->setPicture(UITools::getFaceByHero(&general));

    // The loss is capped at the hit points left, so the kept bar does not turn negative. With 30
    // of 120 points and 10 damage, 77.83 of the bar is kept and 38.92 taken; with 50 damage
    // nothing is kept and 116.75 is taken.
    const int64_t hp = general.GetCurHp(), total = general.getTotalHP(), lost = std::min<int64_t>(damage, hp);
    const engine::Size kept = shareOfBar(kDuelHpBar, hp - lost, total), taken = shareOfBar(kDuelHpBar, lost, total);
    widgets::require(face, "Image_5")->setContentSize(kept);
    widgets::require(face, "Text_1")->setText(fmt::format("{} / {}", hp, total));
    // Both bars grow away from the middle of the panel.
    widgets::Widget* loss = widgets::require(face, "Image_28");
    loss->setContentSize(taken);
    // With those 10 damage, the attacker's loss bar is put at -38.92, its own width to the left,
    // and the target's at 116.75, where both bars together end.
    loss->setPosition(corner == Corner::Attacker ? -taken.width : kept.width + taken.width, 0);

    // The better-off side keeps the pictures of the layout.
    if (!worseOff) return;
    widgets::require(face, "Image_7")->setPicture("battle/ls.png");
    widgets::require(face, "Image_8")->setPicture("battle/down.png");
}

void HeroBattleController::showAbilities(HistoryActor& attacker, HistoryActor& target) {
    // The order fixes the widget numbers: attack fills p1 and op1, luck p5 and op5. A row added or
    // moved here needs the same change in the layout.
    constexpr int (HistoryActor::*kRows[])() = {&HistoryActor::getAttackValue, &HistoryActor::getDefenceValue,
                                                &HistoryActor::getIntellegenceValue, &HistoryActor::getAgileValue,
                                                &HistoryActor::getLuckyValue};
    for (int row = 1; const auto ability : kRows) {
        // The larger value fills the bar and the other is drawn in proportion: 60 against 80 gives
        // widths of 216 and 288. Two zeros leave both bars empty.
        const int own = (attacker.*ability)(), other = (target.*ability)(), larger = std::max(own, other);
        part(fmt::format("dbg/p{}", row))->setContentSize(shareOfBar(kDuelAbilityBar, own, larger));
        setText(fmt::format("dbg/value{}", row), std::to_string(own));
        part(fmt::format("dbg/op{}", row))->setContentSize(shareOfBar(kDuelAbilityBar, other, larger));
        setText(fmt::format("dbg/op{}/value", row), std::to_string(other));
        ++row;
    }
}

void HeroBattleController::reloadAni() {
    constexpr float kTurnSeconds = 0.2f, kTurnDegrees = 3, kTiltSeconds = 0.34f, kTilt = 30, kBeat = 0.3f, kBob = 20;
    constexpr int kHalfOpaque = 127;
    // Three degrees in 0.2 seconds make a full turn in 24 seconds.
    part("circle")->runAction(act::repeatForever(act::rotateBy(kTurnSeconds, kTurnDegrees)));
    for (const Corner corner : {Corner::Attacker, Corner::Target}) {
        // The sign mirrors the movement for the two sides. When the attack does more damage, the
        // attacker's face moves up 30 and its arrow bobs up first, while the target's go down;
        // with the larger counter-attack it is the other way round.
        const float sign = corner == Corner::Attacker ? 1 : -1;
        const float tilt = sign * (attackDamage < counterDamage ? -kTilt : kTilt);
        const float bob = sign * (attackDamage > counterDamage ? kBob : -kBob);
        widgets::Widget* face = side(corner);
        face->runAction(act::moveBy(kTiltSeconds, {0, tilt}));
        widgets::require(face, "Image_8")
            ->runAction(
                act::repeatForever(act::sequence({act::moveBy(kBeat, {0, bob}), act::moveBy(kBeat, {0, -bob})})));
        // The loss bar pulses between half and full opacity, to set the points at stake apart from
        // those that stay.
        widgets::require(face, "Image_28")
            ->runAction(act::repeatForever(act::sequence({act::fadeTo(kBeat, kHalfOpaque), act::fadeIn(kBeat)})));
    }
}
